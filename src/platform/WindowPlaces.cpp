#include "WindowPlaces.h"

#include "XConnection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>

namespace platform {

void TakeWindowPlacesFromServer()
{
#if QT_CONFIG(xcb)
    class ServerPlaces : public QObject, public QAbstractNativeEventFilter {
    public:
        explicit ServerPlaces(xcb_connection_t* c)
            : QObject(qApp), m_c(c), m_root(XRoot(c))
        {
            qApp->installNativeEventFilter(this);
        }
        bool nativeEventFilter(const QByteArray& kind, void* message, qintptr*) override
        {
            if (kind != "xcb_generic_event_t")
                return false;
            auto* e = static_cast<xcb_generic_event_t*>(message);
            // A window manager's own report (sent, not the server's) of a
            // window of the program's own on the desktop: its place, in
            // the root window's pixels, asked of the server as Qt asks it
            // for the server's own reports.
            if (e->response_type != (XCB_CONFIGURE_NOTIFY | 0x80))
                return false;
            auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(e);
            if (configure->event != configure->window || !OwnTopLevel(configure->window))
                return false;
            xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
                m_c, xcb_translate_coordinates(m_c, configure->window, m_root, 0, 0), nullptr);
            if (at) {
                configure->x = at->dst_x;
                configure->y = at->dst_y;
            }
            std::free(at);
            return false;
        }

    private:
        xcb_connection_t* m_c;
        xcb_window_t m_root;
    };
    static QPointer<ServerPlaces> taking;
    xcb_connection_t* c = XConnection();
    if (!taking && c)
        taking = new ServerPlaces(c);
#endif
}

}  // namespace platform
