#include "KeyPresses.h"
#include "XConnection.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>
#if QT_CONFIG(xcb)
#include <xcb/xinput.h>
// xkb.h names a member "explicit".
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#endif

namespace platform {
namespace {

KeyboardProbe& TestProbe()
{
    static KeyboardProbe probe;
    return probe;
}

// The window system's own, where it has one.
KeyboardProbe& SystemProbe()
{
    static KeyboardProbe probe;
    return probe;
}

const KeyboardProbe& Probe() { return TestProbe().Place ? TestProbe() : SystemProbe(); }

// The window a key that reached `w` is typed in: a popup that hands its keys
// to a box (a completion list) is the box's window.
QWidget* KeyWindow(const QWidget* w)
{
    QWidget* top = w->window();
    for (int depth = 0; depth < 8 && top->windowType() == Qt::Popup && top->focusProxy(); ++depth)
        top = top->focusProxy()->window();
    return top;
}

// Whether a key that reached `receiver` reached `window`: a popup opened
// over the window is part of it.
bool LandsIn(const QWidget* receiver, const QWidget* window)
{
    const QWidget* top = KeyWindow(receiver);
    for (int depth = 0; top && depth < 8; ++depth) {
        if (top == window)
            return true;
        if (top->windowType() != Qt::Popup)
            return false;
        top = top->parentWidget() ? top->parentWidget()->window() : QApplication::activeWindow();
    }
    return false;
}

// Sees every key before its receiver does.
class KeyPressWatch : public QObject {
public:
    using QObject::QObject;
    ~KeyPressWatch() override { SystemProbe() = {}; }

    // What the window system's probe watches.
    std::unique_ptr<QAbstractNativeEventFilter> Native;

    bool Had(const QWidget* w, const QKeyEvent* release) const
    {
        if (!w)
            return false;
        if (release->isAutoRepeat()) {
            const auto k = Find(m_down.begin(), m_down.end(), release);
            return k != m_down.end() && k->Window && k->Window == KeyWindow(w);
        }
        return m_released.Window && m_released.Window == KeyWindow(w) && m_released.Is(release);
    }

    void OnLastRelease(QWidget* w, const QKeyEvent* release, const std::function<void()>& act)
    {
        if (release->isAutoRepeat() || m_released.Acted || !Had(w, release) || !w->isVisible())
            return;
        m_released.Acted = true;
        act();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease && e->type() != QEvent::ShortcutOverride)
            return false;
        if (!watched->isWidgetType()) {
            // A key from the window system reaches the window's handle
            // before its widgets.
            m_event = nullptr;
            return false;
        }
        auto* receiver = static_cast<QWidget*>(watched);
        // A key a widget passes on reaches its parent as the same event.
        const bool passedOn = e == m_event && m_receiver && !m_receiver->isWindow()
                           && m_receiver->parentWidget() == receiver;
        m_event = e;
        m_receiver = receiver;
        if (passedOn)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        const std::optional<KeyPlace> place = PlaceOf(*key);
        if (e->type() == QEvent::KeyRelease ? Release(receiver, key, place) : Press(receiver, key, place))
            return false;
        e->accept();
        return true;
    }

private:
    // What a press of a key that is down is: its first press, a repeat in
    // the first press's window, or a repeat held back.
    enum class Kind { First, Repeat, HeldBack };

    // A key held down, and the window of its first press (none: pressed
    // elsewhere).
    struct Down {
        quint32 Scan = 0;
        int Code = 0;
        QPointer<QWidget> Window;
        // Its first press was seen as a shortcut override; the press itself
        // comes next unless a shortcut took it.
        bool PressDue = false;
        // Which press of the key on the keyboard it is.
        std::optional<quint32> Press;
        // The press event judged last, by its time stamp, and what it was:
        // the same event passed on, or its override's press, is that one.
        quint64 Time = 0;
        Kind Last = Kind::First;

        // The native scan code names a key; where an event has none (the
        // offscreen platform, Qt's own shortcut override of a sent press),
        // the key code does.
        bool Is(const QKeyEvent* e) const
        {
            if (Scan != 0 && e->nativeScanCode() != 0)
                return Scan == e->nativeScanCode();
            return Code != 0 && Code == e->key();
        }
    };
    using Keys = std::vector<Down>;

    // A key of the same scan code before one of the same key code.
    template <class It>
    static It Find(It begin, It end, const QKeyEvent* e, bool sent = false)
    {
        const It same = std::find_if(begin, end, [e, sent](const Down& d) {
            return d.Scan != 0 && d.Scan == e->nativeScanCode() && !(sent && d.Press);
        });
        return same != end ? same : std::find_if(begin, end, [e, sent](const Down& d) {
            return d.Is(e) && !(sent && d.Press);
        });
    }
    // The key down that the event is of. A key another program sent (a
    // scan code, but no press on the keyboard) is none that the keyboard
    // holds down.
    Down* Take(const QKeyEvent* e, const std::optional<KeyPlace>& place)
    {
        const auto it = Find(m_down.begin(), m_down.end(), e, !place && e->nativeScanCode() != 0);
        if (it == m_down.end())
            return nullptr;
        if (it->Scan == 0)
            it->Scan = e->nativeScanCode();
        if (it->Code == 0)
            it->Code = e->key();
        return &*it;
    }
    void Forget(const Down* down) { m_down.erase(m_down.begin() + (down - m_down.data())); }
    // The key down that the event is of; a key pressed anew since (its
    // release went elsewhere, or reached no widget) is let go. Where the
    // window system tells no place, Qt flags every repeat: a press it does
    // not flag is a new one.
    Down* Held(const QKeyEvent* e, const std::optional<KeyPlace>& place)
    {
        Down* down = Take(e, place);
        if (!down)
            return nullptr;
        // The event judged last (an override's press, the same press passed
        // on) is of the same press.
        const bool judged = e->timestamp() == down->Time;
        const bool anew = place ? (down->Press ? *down->Press != place->Press : place->First && !judged)
                                : !Probe().Place && e->type() != QEvent::KeyRelease && !e->isAutoRepeat() && !judged;
        if (anew) {
            Forget(down);
            return nullptr;
        }
        return down;
    }

    // Whether a press, or its shortcut override, goes on to its receiver.
    bool Press(QWidget* receiver, const QKeyEvent* key, const std::optional<KeyPlace>& place)
    {
        const bool override = key->type() == QEvent::ShortcutOverride;
        const Down* same = Take(key, place);
        if (same && !override && same->Scan != 0 && same->Scan == key->nativeScanCode()) {
            // An override without a scan code cannot name a key held
            // elsewhere, known by its scan code alone: what the override
            // noted gives way to what the press names.
            std::erase_if(m_down, [key](const Down& d) { return d.Scan == 0 && d.PressDue && d.Code == key->key(); });
        }
        Down* down = Held(key, place);
        if (!down) {
            // A first press; a repeat of a press the program did not have
            // is no window's.
            const bool repeat = place ? !place->First : key->isAutoRepeat();
            m_down.push_back({key->nativeScanCode(), key->key(), repeat ? nullptr : KeyWindow(receiver),
                              override && !repeat, place ? std::optional(place->Press) : std::nullopt,
                              key->timestamp(), repeat ? Kind::HeldBack : Kind::First});
            return !repeat;
        }
        if (!down->Press && place) {
            // Noted by an override without a place: the press tells
            // whether the program had it.
            if (down->PressDue && !override && !place->First) {
                down->Window = nullptr;
                down->Last = Kind::HeldBack;
            }
            down->Press = place->Press;
        }
        if (!override)
            down->PressDue = false;
        if (key->timestamp() != down->Time) {
            const QWidget* window = down->Window;
            down->Time = key->timestamp();
            down->Last = window && window->isVisible() && LandsIn(receiver, window) ? Kind::Repeat : Kind::HeldBack;
        }
        switch (down->Last) {
        case Kind::First:
            return true;
        case Kind::HeldBack:
            return false;
        case Kind::Repeat:
            break;
        }
        if (key->isAutoRepeat())
            return true;
        // Qt's widgets and shortcuts see a repeat as one: no shortcut is
        // tried on the override, and the press comes again, flagged.
        if (!override) {
            QKeyEvent repeat(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                             key->nativeVirtualKey(), key->nativeModifiers(), key->text(), true, key->count(),
                             key->device());
            repeat.setTimestamp(key->timestamp());
            QCoreApplication::sendEvent(receiver, &repeat);
        }
        return false;
    }

    // Whether a release goes on to its receiver.
    bool Release(const QWidget* receiver, const QKeyEvent* key, const std::optional<KeyPlace>& place)
    {
        Down* down = Held(key, place);
        if (key->isAutoRepeat()) {
            // A repeat's: the key stays down.
            return down && down->Window && down->Window->isVisible() && LandsIn(receiver, down->Window);
        }
        if (!down) {
            // Of a press the program did not have, where it is known.
            m_released = {};
            return !place;
        }
        m_released = {*down};
        m_released.Acted = false;
        Forget(down);
        return m_released.Window && LandsIn(receiver, m_released.Window);
    }

    Keys m_down;
    // The key last released and whether a window acted on it.
    struct Released : Down {
        bool Acted = true;
    } m_released;
    // The key event last seen and the widget it reached.
    const QEvent* m_event = nullptr;
    QPointer<QWidget> m_receiver;
};

QPointer<KeyPressWatch>& Watch()
{
    static QPointer<KeyPressWatch> watch;
    return watch;
}

#if QT_CONFIG(xcb)
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Every press on the keyboard, wherever it goes: the X server sends the
// program a raw event for each (none for a repeat), just before the key
// event of the press when the program has the keyboard. Each key event
// the program gets is placed before Qt takes it in.
class XKeyPlaces : public QAbstractNativeEventFilter {
public:
    explicit XKeyPlaces(int xinput) : m_xinput(xinput) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        const int kind = e->response_type & ~0x80;
        if (kind == XCB_GE_GENERIC) {
            const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(e);
            if (raw->extension != m_xinput
                || (raw->event_type != XCB_INPUT_RAW_KEY_PRESS && raw->event_type != XCB_INPUT_RAW_KEY_RELEASE))
                return false;
            m_pressed = 0;
            if (raw->event_type == XCB_INPUT_RAW_KEY_PRESS && raw->detail < m_presses.size()) {
                ++m_presses[raw->detail];
                m_pressed = raw->detail;
            }
            return true;
        }
        if (kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE) {
            const auto* k = reinterpret_cast<const xcb_key_press_event_t*>(e);
            const bool press = kind == XCB_KEY_PRESS;
            // A key another program sent has no press on the keyboard: it is
            // a press of its own, as Qt takes it.
            const bool sent = e->response_type & 0x80;
            std::optional<KeyPlace> place;
            if (!sent) {
                place = KeyPlace{m_presses[k->detail], press && m_pressed == k->detail};
                m_pressed = 0;
            }
            m_seen.push_back({press, k->detail, k->time, place});
            if (m_seen.size() > 256)
                m_seen.pop_front();
        } else if (kind == XCB_FOCUS_IN || kind == XCB_FOCUS_OUT) {
            // A press sent to another window or program before the focus
            // came here.
            m_pressed = 0;
        }
        return false;
    }
    std::optional<KeyPlace> Place(const QKeyEvent& key) const
    {
        const bool press = key.type() != QEvent::KeyRelease;
        for (auto it = m_seen.rbegin(); it != m_seen.rend(); ++it) {
            if (it->Press == press && it->Code == key.nativeScanCode() && it->Time == key.timestamp())
                return it->Place;
        }
        return std::nullopt;
    }

private:
    struct Seen {
        bool Press;
        quint32 Code;
        quint64 Time;
        std::optional<KeyPlace> Place;
    };
    int m_xinput;
    std::deque<Seen> m_seen;
    std::array<quint32, 256> m_presses{};
    // The key whose raw press came last, with nothing after it yet.
    quint32 m_pressed = 0;
};

// Repeats as presses alone, and one release when the key is let go (XKB's
// detectable auto-repeat, on Qt's own connection, whose XKB Qt has set up);
// the raw presses of every key, from XInput 2, which Qt has set up too.
void WatchX(KeyPressWatch* watch)
{
    xcb_connection_t* c = XConnection();
    if (!c)
        return;
    // Qt flags no repeat from X: each key's state tells, whether the server
    // places the presses or not.
    SystemProbe().Place = [](const QKeyEvent&) { return std::optional<KeyPlace>(); };
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(c, &xcb_xkb_id);
    if (xkb && xkb->present) {
        const std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
        const Reply<xcb_xkb_per_client_flags_reply_t> r(
            xcb_xkb_per_client_flags_reply(
                c, xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr),
            &std::free);
        if (!r || !(r->value & flag))
            qWarning("The X server sends a held key's repeats with releases");
    }
    const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(c, &xcb_input_id);
    if (!xinput || !xinput->present)
        return;
    // Raw events come to the root window only; Qt selects its own there for
    // all devices, these are for the master devices.
    struct {
        xcb_input_event_mask_t Head;
        std::uint32_t Mask;
    } raw{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
          XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE};
    const xcb_window_t root = XRoot(c);
    const Reply<xcb_generic_error_t> error(
        xcb_request_check(c, xcb_input_xi_select_events_checked(c, root, 1, &raw.Head)), &std::free);
    if (error) {
        qWarning("The X server does not tell every key press");
        return;
    }
    auto* places = new XKeyPlaces(xinput->major_opcode);
    watch->Native.reset(places);
    qApp->installNativeEventFilter(places);
    SystemProbe().Place = [places](const QKeyEvent& key) -> std::optional<KeyPlace> {
        if (key.nativeScanCode() == 0)
            return std::nullopt;
        return places->Place(key);
    };
}
#endif

}  // namespace

void WatchKeyPresses()
{
    if (Watch() || !qApp)
        return;
    KeyPressWatch* watch = new KeyPressWatch(qApp);
    Watch() = watch;
    qApp->installEventFilter(watch);
#if QT_CONFIG(xcb)
    WatchX(watch);
#endif
}

bool HadKeyPress(const QWidget* w, const QKeyEvent* release)
{
    return Watch() && release && Watch()->Had(w, release);
}

void OnLastKeyRelease(QWidget* w, const QKeyEvent* release, const std::function<void()>& act)
{
    if (Watch() && release)
        Watch()->OnLastRelease(w, release, act);
}

void SetKeyboardProbe(KeyboardProbe probe) { TestProbe() = std::move(probe); }

std::optional<KeyPlace> PlaceOf(const QKeyEvent& key)
{
    return Probe().Place ? Probe().Place(key) : std::nullopt;
}

}  // namespace platform
