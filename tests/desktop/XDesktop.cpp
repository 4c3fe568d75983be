/*
 * A test's own X client: one xcb connection that reads what the window manager publishes on
 * windows and on the root, asks it for changes with client messages, and presses keys and buttons
 * through XTEST or sends key events straight to a window. Every method shares the connection, the
 * chosen screen's root, a cache of atoms and a cache of keycodes. Nothing here may be called when
 * the connection failed, since m_c is then null. The waits run Qt's event loop, so the program
 * under test keeps taking in what the server sends while a test waits.
 */
#include "Keysyms.h"
#include "XDesktop.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace desktop {
namespace {
// Owns an xcb reply, which xcb allocates with malloc and so must be freed with std::free; Take
// wraps a reply that may be null, so early returns leak nothing.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T>
Reply<T> Take(T* r)
{
    return Reply<T>(r, &std::free);
}
}  // namespace

XDesktop::XDesktop()
{
    int screen = 0;
    // xcb_connect reads the display from the environment and sets screen to the screen it names,
    // for example 1 for ":0.1".
    m_c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(m_c)) {
        // A failed connection still has to be disconnected; m_c is left null, which the destructor
        // checks.
        xcb_disconnect(m_c);
        m_c = nullptr;
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
    // Walks the roots to the screen xcb_connect chose, so m_root is that screen's root.
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&it);
    m_root = it.data->root;
}

XDesktop::~XDesktop()
{
    if (!m_c)
        return;
    // The server may drop what a connection sent just before it closed:
    // what was sent is taken in first.
    std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    xcb_disconnect(m_c);
}

// The platform window's own: it may have been made anew since the widget
// took its id.
Window XDesktop::Of(QWidget* w)
{
    return static_cast<Window>(w->windowHandle() ? w->windowHandle()->winId() : w->winId());
}

// Asks the server once per name and keeps the answer; a failed lookup gives 0 and is not cached,
// so it is asked again next time.
std::uint32_t XDesktop::Atom(const char* name)
{
    const QByteArray key(name);
    if (const auto it = m_atoms.constFind(key); it != m_atoms.constEnd())
        return *it;
    // only_if_exists is 0, so the server makes the atom when it does not know the name yet.
    auto r = Take(xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, key.size(), name), nullptr));
    const std::uint32_t atom = r ? r->atom : 0;
    if (atom)
        m_atoms.insert(key, atom);
    return atom;
}

// Reads at most 1024 items, since xcb counts the length in 4-byte units; a missing property and
// one of another format both give an empty list.
QList<std::uint32_t> XDesktop::Property32(Window w, const char* name)
{
    QList<std::uint32_t> out;
    auto r = Take(xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, w, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (!r || r->format != 32)
        return out;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    // The value length is in bytes, so it is divided by 4: 12 bytes give 3 items.
    const int n = xcb_get_property_value_length(r.get()) / 4;
    for (int i = 0; i < n; ++i)
        out.append(v[i]);
    return out;
}

QString XDesktop::WindowManager()
{
    // No check window means no EWMH window manager runs, and the name is empty; the name is read
    // up to 256 units of 4 bytes.
    const QList<std::uint32_t> check = Property32(m_root, "_NET_SUPPORTING_WM_CHECK");
    if (check.isEmpty())
        return QString();
    auto r = Take(xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, check.first(), Atom("_NET_WM_NAME"), XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr));
    if (!r)
        return QString();
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                             xcb_get_property_value_length(r.get()));
}

WmState XDesktop::State(Window w)
{
    // The first item is the ICCCM state (1 normal, 3 iconic); a window the manager has not taken
    // on has no WM_STATE and counts as withdrawn.
    const QList<std::uint32_t> v = Property32(w, "WM_STATE");
    if (v.isEmpty())
        return WmState::Withdrawn;
    return static_cast<WmState>(v.first());
}

QList<QString> XDesktop::NetState(Window w)
{
    QList<QString> out;
    // Each atom costs a round trip for its name, and an atom whose name cannot be got is left out.
    for (std::uint32_t atom : Property32(w, "_NET_WM_STATE")) {
        auto r = Take(xcb_get_atom_name_reply(m_c, xcb_get_atom_name(m_c, atom), nullptr));
        if (r)
            out.append(QString::fromLatin1(xcb_get_atom_name_name(r.get()), xcb_get_atom_name_name_length(r.get())));
    }
    return out;
}

bool XDesktop::Maximised(Window w)
{
    const QList<QString> s = NetState(w);
    // Both directions are needed; a window maximised in one direction only is not counted.
    return s.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"))
        && s.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

QRect XDesktop::Geometry(Window w)
{
    auto g = Take(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr));
    // The origin is read relative to the root, so any frame around the window is left out; if
    // either reply fails, for example because the window is gone, the rect is empty.
    auto at = Take(xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, w, m_root, 0, 0), nullptr));
    if (!g || !at)
        return {};
    return {at->dst_x, at->dst_y, g->width, g->height};
}

std::optional<QMargins> XDesktop::FrameExtents(Window w)
{
    const QList<std::uint32_t> v = Property32(w, "_NET_FRAME_EXTENTS");  // left, right, top, bottom
    if (v.size() != 4)
        return std::nullopt;
    // QMargins takes left, top, right, bottom, so the top and right swap: {2, 3, 20, 4} gives left
    // 2, top 20, right 3, bottom 4.
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

Window XDesktop::TransientFor(Window w)
{
    const QList<std::uint32_t> v = Property32(w, "WM_TRANSIENT_FOR");
    return v.isEmpty() ? 0 : v.first();
}

QRect XDesktop::Screen() { return Geometry(m_root); }

QRect XDesktop::WorkArea()
{
    // x, y, width, height for each desktop: the first one's.
    const QList<std::uint32_t> v = Property32(m_root, "_NET_WORKAREA");
    // With fewer than four values, the whole screen is used.
    if (v.size() < 4)
        return Screen();
    // The values are read as signed for QRect, and the area is clipped to the screen.
    return QRect(std::int32_t(v[0]), std::int32_t(v[1]), std::int32_t(v[2]), std::int32_t(v[3])).intersected(Screen());
}

std::optional<QSize> XDesktop::BaseSize(Window w)
{
    // flags, x, y, width, height, min, max, increment, aspects, base, gravity
    const QList<std::uint32_t> v = Property32(w, "WM_NORMAL_HINTS");
    // ICCCM's flag for a base size; base width and height are items 15 and 16, so 17 items are
    // needed.
    constexpr std::uint32_t PBaseSize = 1u << 8;
    if (v.size() < 17 || !(v[0] & PBaseSize))
        return std::nullopt;
    return QSize(std::int32_t(v[15]), std::int32_t(v[16]));
}

bool XDesktop::Allows(Window w, const char* action)
{
    // The action is an atom name such as "_NET_WM_ACTION_MAXIMIZE_VERT", looked up in the window's
    // list.
    return Property32(w, "_NET_WM_ALLOWED_ACTIONS").contains(Atom(action));
}

Window XDesktop::Active()
{
    const QList<std::uint32_t> v = Property32(m_root, "_NET_ACTIVE_WINDOW");
    return v.isEmpty() ? 0 : v.first();
}

Window XDesktop::Focus()
{
    auto r = Take(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    return r ? r->focus : 0;
}

QList<Window> XDesktop::Stacking() { return Property32(m_root, "_NET_CLIENT_LIST_STACKING"); }

// Managed windows are usually reparented into frames, so each window is first climbed to the
// root's child holding it, and then the two are compared in the root's own child order.
bool XDesktop::Above(Window w, Window other)
{
    // The root window's child that holds each.
    const auto topLevel = [this](Window x) -> Window {
        // Ends at the root's child; when a query fails, for example on a window gone during the
        // walk, the result is 0 and Above is false.
        for (;;) {
            auto r = Take(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, x), nullptr));
            if (!r)
                return 0;
            if (r->parent == m_root)
                return x;
            x = r->parent;
        }
    };
    const Window a = topLevel(w);
    const Window b = topLevel(other);
    auto r = Take(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr));
    if (!r || !a || !b)
        return false;
    // Bottom to top.
    const xcb_window_t* children = xcb_query_tree_children(r.get());
    const xcb_window_t* end = children + xcb_query_tree_children_length(r.get());
    const xcb_window_t* at = std::find(children, end, a);
    // True only when other's holder comes before w's: with children {b, x, a}, at points to a, and
    // b is found before it.
    return at != end && std::find(children, at, b) != at;
}

std::string XDesktop::Describe()
{
    // One line per managed window, bottom to top, for a failing test's message; state 1 reads
    // "normal", 3 "iconic", and any other "withdrawn".
    std::string out;
    const Window active = Active();
    for (Window w : Stacking()) {
        auto r = Take(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, w, Atom("_NET_WM_NAME"), XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
        const QString name = r ? QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                                                   xcb_get_property_value_length(r.get()))
                               : QString();
        const int state = static_cast<int>(State(w));
        out += "\n  " + name.toStdString() + " [" + (state == 1 ? "normal" : state == 3 ? "iconic" : "withdrawn")
             + (w == active ? ", active" : "") + "]";
    }
    return out.empty() ? "\n  (no managed windows)" : out;
}

void XDesktop::SendToRoot(Window w, const char* type, std::uint32_t d0, std::uint32_t d1, std::uint32_t d2)
{
    // Zeroed, so the data words that are not set and the padding go out as 0.
    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = Atom(type);
    ev.data.data32[0] = d0;
    ev.data.data32[1] = d1;
    ev.data.data32[2] = d2;
    // Sent to the root with both substructure masks, as EWMH asks, so that the window manager,
    // which selects redirect on the root, receives it.
    xcb_send_event(m_c, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(m_c);
}

// An ICCCM request to iconify: the message names the iconic state.
void XDesktop::Iconify(Window w) { SendToRoot(w, "WM_CHANGE_STATE", static_cast<std::uint32_t>(WmState::Iconic)); }

// As a pager asks it (source 2), for the window active now.
void XDesktop::Activate(Window w) { SendToRoot(w, "_NET_ACTIVE_WINDOW", 2, XCB_CURRENT_TIME, Active()); }

void XDesktop::Maximise(Window w)
{
    // _NET_WM_STATE_ADD, both directions, from a pager.
    SendToRoot(w, "_NET_WM_STATE", 1, Atom("_NET_WM_STATE_MAXIMIZED_VERT"), Atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

// Adds a window state and then removes it, each time waiting until the window manager has written
// the change to _NET_WM_STATE, so it returns only once the manager has acted on both messages;
// false when either change does not show within WaitFor's limit.
bool XDesktop::Barrier(Window w)
{
    // A state with nothing to show that the window manager keeps (Fluxbox
    // keeps no pager's): a window demanding attention flashes, and Openbox
    // 3.6 goes on flashing a window it has let go when asked twice within a
    // flash.
    const char* name = "_NET_WM_STATE_SKIP_PAGER";
    // Falls back when the manager does not list the pager state in _NET_SUPPORTED.
    if (!Property32(m_root, "_NET_SUPPORTED").contains(Atom(name)))
        name = "_NET_WM_STATE_SKIP_TASKBAR";
    const QString state = QLatin1String(name);
    for (std::uint32_t action : {1u, 0u}) {  // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
        SendToRoot(w, "_NET_WM_STATE", action, Atom(name));
        // After the add (1), waits for the state to be there; after the remove (0), for it to be
        // gone.
        if (!WaitFor([&] { return NetState(w).contains(state) == (action == 1); }))
            return false;
    }
    return true;
}

// Waits for the window to be mapped as normal, then makes up to three attempts: each takes in the
// program's pending events, passes a barrier on main, and asks for activation. False if a step
// fails or all three attempts give no active window.
bool XDesktop::ActivateAndWait(QWidget* w, QWidget* main, bool keyboard)
{
    const Window id = Of(w);
    if (!WaitFor([&] { return State(id) == WmState::Normal; }))
        return false;
    for (int clicks = 1; clicks <= 3; ++clicks) {
        if (!TakenIn(id) || !Barrier(Of(main)))
            return false;
        Activate(id);
        // A click that did not take is followed by another: the limit only
        // says when to click again.
        if (WaitFor([&] { return Active() == id; }, 5000))
            return WaitFor([&] { return Active() == id && (!keyboard || Focus() == id) && w->isActiveWindow(); });
    }
    return false;
}

// Found codes are cached; a miss fetches the whole keyboard mapping again and is not cached, and a
// keysym on no key gives 0.
std::uint8_t XDesktop::Keycode(std::uint32_t keysym)
{
    if (const auto it = m_keycodes.constFind(keysym); it != m_keycodes.constEnd())
        return *it;
    const xcb_setup_t* setup = xcb_get_setup(m_c);
    // The server's whole keycode range, for example 8 to 255 giving 248 keycodes.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto r = Take(xcb_get_keyboard_mapping_reply(
        m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, count), nullptr));
    if (!r)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r.get());
    const int per = r->keysyms_per_keycode;
    for (int k = 0; k < count; ++k) {
        for (int i = 0; i < per; ++i) {
            // Keycode min + k holds per keysyms, one per column; a match in any column counts, so
            // a shifted symbol gives its key's code without Shift.
            if (syms[k * per + i] == keysym)
                return m_keycodes[keysym] = static_cast<std::uint8_t>(setup->min_keycode + k);
        }
    }
    return 0;
}

void XDesktop::KeyDown(std::uint32_t keysym)
{
    xcb_test_fake_input(m_c, XCB_KEY_PRESS, Keycode(keysym), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_c);
}

void XDesktop::KeyUp(std::uint32_t keysym)
{
    xcb_test_fake_input(m_c, XCB_KEY_RELEASE, Keycode(keysym), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_c);
}

// The modifier, when nonzero, is held around both the press and the release of the key.
void XDesktop::Key(std::uint32_t keysym, std::uint32_t modifierKeysym)
{
    if (modifierKeysym)
        KeyDown(modifierKeysym);
    KeyDown(keysym);
    KeyUp(keysym);
    if (modifierKeysym)
        KeyUp(modifierKeysym);
}

namespace {
// A character's key: Latin-1 keysyms are the characters' codes; a capital
// is its small letter's key with Shift.
std::uint32_t KeysymOf(QChar c, bool& shift)
{
    // Holds for Latin-1 letters: 'A' gives shift true and keysym 0x61, that is KeyA; a character
    // that is not upper case keeps its own code.
    shift = c.isUpper();
    return c.toLower().unicode();
}
}  // namespace

void XDesktop::Type(const QString& text, int msPerKey)
{
    // XTEST input goes where the server's focus is, as a user's typing does.
    for (const QChar c : text) {
        bool shift = false;
        const std::uint32_t keysym = KeysymOf(c, shift);
        if (shift)
            KeyDown(keys::KeyShift);
        Key(keysym);
        if (shift)
            KeyUp(keys::KeyShift);
        // Sleeps the calling thread without running Qt's events.
        QThread::msleep(static_cast<unsigned long>(msPerKey));
    }
}

// Sends a press and then a release straight to w with SendEvent, bypassing the focus; the server
// marks them as sent, and Shift is given in the state rather than pressed.
void XDesktop::SendKey(Window w, std::uint32_t keysym, bool shift)
{
    const std::uint8_t code = Keycode(keysym);
    for (const std::uint8_t type : {std::uint8_t(XCB_KEY_PRESS), std::uint8_t(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t e;
        std::memset(&e, 0, sizeof e);
        e.response_type = type;
        e.detail = code;
        e.time = XCB_CURRENT_TIME;
        e.root = m_root;
        e.event = w;
        e.child = XCB_NONE;
        e.state = shift ? XCB_MOD_MASK_SHIFT : 0;
        e.same_screen = 1;
        // Without propagation, the event reaches only the clients that selected that mask on w.
        xcb_send_event(m_c, 0, w, type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&e));
    }
    xcb_flush(m_c);
}

void XDesktop::SendText(Window w, const QString& text)
{
    for (const QChar c : text) {
        bool shift = false;
        const std::uint32_t keysym = KeysymOf(c, shift);
        SendKey(w, keysym, shift);
    }
}

void XDesktop::MovePointer(int x, int y)
{
    // An absolute move in root coordinates, clipped to 16 bits.
    xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
    xcb_flush(m_c);
}

void XDesktop::Click(std::uint8_t button, int x, int y)
{
    // Move, press and release follow with no wait; the release happens wherever the pointer is.
    ButtonDown(button, x, y);
    ButtonUp(button);
}

void XDesktop::ButtonDown(std::uint8_t button, int x, int y)
{
    MovePointer(x, y);
    xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_c);
}

void XDesktop::ButtonUp(std::uint8_t button)
{
    xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_c);
}

// QTest::qWaitFor runs the event loop between checks, so the program keeps working while a test
// waits.
bool XDesktop::WaitFor(const std::function<bool()>& condition, int ms) { return QTest::qWaitFor(condition, ms); }

void XDesktop::SetAutoRepeat(bool on)
{
    const std::uint32_t mode = on ? XCB_AUTO_REPEAT_MODE_ON : XCB_AUTO_REPEAT_MODE_OFF;
    // A server-wide keyboard setting that outlives the connection, which is why the fixture puts
    // back the value it read.
    xcb_change_keyboard_control(m_c, XCB_KB_AUTO_REPEAT_MODE, &mode);
    xcb_flush(m_c);
}

bool XDesktop::AutoRepeat()
{
    auto r = Take(xcb_get_keyboard_control_reply(m_c, xcb_get_keyboard_control(m_c), nullptr));
    // False as well when there is no reply.
    return r && r->global_auto_repeat;
}

// A plain top-level window of this connection at 100,100, 300 by 200, named in both WM_NAME and
// _NET_WM_NAME; it returns once the map is sent, not once the manager shows it.
Window XDesktop::OpenWindow(const char* name)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    const Window w = xcb_generate_id(m_c);
    const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, m_root, 100, 100, 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_EVENT_MASK, &events);
    const auto length = static_cast<std::uint32_t>(std::strlen(name));
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, length, name);
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 8, length, name);
    xcb_map_window(m_c, w);
    xcb_flush(m_c);
    return w;
}

void XDesktop::CloseWindow(Window w)
{
    xcb_destroy_window(m_c, w);
    xcb_flush(m_c);
}

// Unlike WaitFor, runs no events: it polls every 5 ms for something another thread makes true,
// checks at least once even when ms is 0, and gives false once the deadline passes.
bool XDesktop::WaitWhileBusy(const std::function<bool()>& condition, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

namespace {
// Tells when the program takes in a change of the window's property.
class PropertyChangeSeen : public QAbstractNativeEventFilter {
public:
    PropertyChangeSeen(Window w, std::uint32_t atom) : m_window(w), m_atom(atom)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        // The mask drops the bit the server sets on sent events.
        if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            // Once set, Seen stays true; returning false lets the program handle every event as
            // usual.
            Seen = Seen || (p->window == m_window && p->atom == m_atom);
        }
        return false;
    }
    bool Seen = false;

private:
    Window m_window;
    std::uint32_t m_atom;
};
}  // namespace

// Changes a mark property on the program's window and waits until the program's own connection
// reports that change; since one client's events arrive in order, everything the server sent it
// about earlier changes is in by then.
bool XDesktop::TakenIn(Window w)
{
    const std::uint32_t atom = Atom("_CORVANE_TEST_MARK");
    PropertyChangeSeen seen(w, atom);
    const std::uint32_t mark = 1;
    // Each call writes the property, and every write makes a notice, even with the same value.
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom, XCB_ATOM_CARDINAL, 32, 1, &mark);
    xcb_flush(m_c);
    if (!WaitFor([&seen] { return seen.Seen; }))
        return false;
    // And what those reports queued in the program.
    QCoreApplication::processEvents();
    return true;
}

// A zero-length append changes nothing but still makes a PropertyNotify carrying the server's
// time; the window is destroyed right after. Gives 0 if no notice is found.
std::uint32_t XDesktop::ServerTime()
{
    // The notice of a change to a window of its own carries the time.
    const Window w = xcb_generate_id(m_c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, m_root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_change_property(m_c, XCB_PROP_MODE_APPEND, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_destroy_window(m_c, w);
    // The notice is in before the answer to a later request.
    std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    std::uint32_t time = 0;
    // Drains every queued event of this connection; all but the notice are dropped.
    while (xcb_generic_event_t* e = xcb_poll_for_queued_event(m_c)) {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == w)
            time = p->time;
        std::free(e);
    }
    return time;
}

}  // namespace desktop
