// The program's own connection to the X server, where it runs on one.
#pragma once

#include <QGuiApplication>
#if QT_CONFIG(xcb)
#include <QByteArray>
#include <QHash>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {

// Qt's connection; nothing off X.
inline xcb_connection_t* XConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The root window of the connection's first screen.
inline xcb_window_t XRoot(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// The program's own top-level window shown in the X window; none for
// another's.
inline QWindow* OwnTopLevel(xcb_window_t window)
{
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->handle() && w->winId() == WId(window))
            return w;
    }
    return nullptr;
}

// The atom of the name, asked once: atoms are the server's, so the same on
// every connection to it. With `onlyIfExists` none is made and the server
// is always asked, on `c` itself: it tells whether `c` is on a server where
// the name exists. XCB_ATOM_NONE where the server gives none.
inline xcb_atom_t XAtom(xcb_connection_t* c, const char* name, bool onlyIfExists = false)
{
    static QHash<QByteArray, xcb_atom_t> atoms;
    const QByteArray key(name);
    if (const auto it = atoms.constFind(key); !onlyIfExists && it != atoms.constEnd())
        return *it;
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, onlyIfExists, std::uint16_t(key.size()), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    if (atom != XCB_ATOM_NONE && !onlyIfExists)
        atoms.insert(key, atom);
    return atom;
}

}  // namespace platform
#endif
