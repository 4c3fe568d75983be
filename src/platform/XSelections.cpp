#include "XSelections.h"

#if QT_CONFIG(xcb)
#include "XConnection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <algorithm>
#include <cstdlib>
#include <poll.h>
#include <xcb/xfixes.h>

namespace platform {
namespace {

// A transfer in parts goes on as long as its parts keep coming, within the
// read's time, and up to a size far above any text a box takes.
constexpr std::uint32_t MaxBytes = 64u << 20;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

}  // namespace

// The reads wait for an owner's answer as Qt's own clipboard does, without
// taking in any event meanwhile: on a connection of their own, so that no
// event of Qt's connection is taken in or held back during a wait. Qt's
// event loop run during a wait would take in the X input extension's raw
// key events ahead of the key events it holds back, and the program would
// no longer know a key typed meanwhile from a repeat. The user's input waits
// in Qt's queue, in order, for after the paste.
XSelections::XSelections(xcb_connection_t* qt)
{
    int screen = 0;
    m_c = xcb_connect(nullptr, &screen);
    // The same server as Qt's: an atom made here is there.
    const QByteArray probe = "CORVANE_SELECTIONS_" + QByteArray::number(QCoreApplication::applicationPid());
    const xcb_atom_t made = xcb_connection_has_error(m_c) ? xcb_atom_t(XCB_NONE) : XAtom(m_c, probe.constData());
    if (made == XCB_NONE || XAtom(qt, probe.constData(), true) != made) {
        xcb_disconnect(m_c);
        m_c = nullptr;
        return;
    }
    // The atoms are the server's, the same on each connection.
    m_clipboard = XAtom(m_c, "CLIPBOARD");
    m_targets = XAtom(m_c, "TARGETS");
    m_incr = XAtom(m_c, "INCR");
    m_utf8Mime = XAtom(m_c, "text/plain;charset=utf-8");
    m_utf8 = XAtom(m_c, "UTF8_STRING");
    m_text = XAtom(m_c, "TEXT");
    m_plain = XAtom(m_c, "text/plain");
    m_html = XAtom(m_c, "text/html");
    m_stamp = XAtom(m_c, "CORVANE_SELECTION_TIME");
    xcb_screen_iterator_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c));
    for (int i = 0; i < screen && root.rem > 1; ++i)
        xcb_screen_next(&root);
    m_root = root.data->root;
    NewWindow();
    // The server tells a window of its own when a selection changes hands.
    m_watch = xcb_generate_id(m_c);
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_watch, m_root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(m_c, &xcb_xfixes_id);
    if (xfixes && xfixes->present) {
        std::free(xcb_xfixes_query_version_reply(m_c, xcb_xfixes_query_version(m_c, 5, 0), nullptr));
        m_xfixesEvent = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
        for (const xcb_atom_t selection : {m_clipboard, xcb_atom_t(XCB_ATOM_PRIMARY)})
            xcb_xfixes_select_selection_input(m_c, m_watch, selection,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }
    xcb_flush(m_c);
    // Between reads, late answers and changes of hands are taken in as they
    // come: an owner sending late parts goes on once each is taken away.
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_c), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
        if (!m_reading)
            Drain();
    });
}

XSelections::~XSelections()
{
    m_notifier.reset();
    if (m_c)
        xcb_disconnect(m_c);
}

void XSelections::Drain()
{
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
        Handle(e);
        std::free(e);
    }
}

// A text by the type its owner wrote, whatever was asked for.
QString XSelections::Decoded(xcb_atom_t type, const QByteArray& data) const
{
    if (type == XCB_ATOM_STRING)
        return QString::fromLatin1(data);
    if (type == m_utf8 || type == m_utf8Mime)
        return QString::fromUtf8(data);
    if (type == m_html) {
        // UTF-16 where it starts with its byte order mark, as browsers give it.
        const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(data);
        QStringDecoder decode(bom.value_or(QStringConverter::Utf8));
        return decode(data);
    }
    // text/plain names no encoding: UTF-8 where the bytes are, else Latin-1.
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(data);
    return utf8.hasError() ? QString::fromLatin1(data) : text;
}

void XSelections::Sync()
{
    std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    Drain();
}

XSelections::Holding XSelections::Held() const
{
    return {int(m_late.size()), int(m_kept.size()), int(m_names.size()), int(m_windows.size())};
}

int XSelections::Index(xcb_atom_t selection) const
{
    return selection == m_clipboard ? 0 : selection == XCB_ATOM_PRIMARY ? 1 : -1;
}

quint64 XSelections::Hands(xcb_atom_t selection) const
{
    const int at = Index(selection);
    return at < 0 ? 0 : m_hands[at];
}

// A debt is its owner's on one selection and format, while the selection
// stays in its hands; an owner whose transfer in parts stopped owes every
// format of that selection.
bool XSelections::Owes(xcb_window_t owner, xcb_atom_t selection, xcb_atom_t target) const
{
    using State = Late::State;
    return std::any_of(m_late.begin(), m_late.end(), [&](const Late& l) {
        return l.Owner == owner && l.Selection == selection && l.Hands == Hands(selection)
            && ((l.Now == State::Owed && l.Target == target) || l.Now == State::Stalled || l.Now == State::Cut);
    });
}

// Whether a request made on the window for the selection at that time has
// had no answer.
bool XSelections::Unanswered(xcb_window_t window, xcb_atom_t selection, xcb_timestamp_t time) const
{
    return std::any_of(m_late.begin(), m_late.end(), [&](const Late& l) {
        return l.Window == window && l.Selection == selection && l.Time == time
            && (l.Now == Late::State::Owed || l.Now == Late::State::Excused);
    });
}

// An unmapped window that takes no input: the owners write their answers to
// its properties, and the server tells it when they do. It is the one the
// requests are made for from now on; past the bound, the oldest goes, and
// with it what was waited for there.
void XSelections::NewWindow()
{
    const xcb_window_t window = xcb_generate_id(m_c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, window, m_root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    m_windows.append(Requestor{window});
    if (m_windows.size() > MostWindows) {
        const xcb_window_t oldest = m_windows.takeFirst().Window;
        xcb_destroy_window(m_c, oldest);
        m_late.removeIf([&](const Late& l) { return l.Window == oldest; });
    }
}

bool XSelections::Ours(xcb_window_t window) const
{
    return std::any_of(m_windows.begin(), m_windows.end(), [&](const Requestor& r) { return r.Window == window; });
}

// A property name the window has never used: whatever comes late to the
// properties of earlier requests can never be taken for a new one's answer.
// Where the window has used them all, the requests go on on a new window.
xcb_atom_t XSelections::NewProperty()
{
    if (m_windows.constLast().Used == MostNames)
        NewWindow();
    const int used = m_windows.last().Used++;
    if (used == m_names.size())
        m_names.append(XAtom(m_c, QByteArray("CORVANE_SELECTION_" + QByteArray::number(used)).constData()));
    return m_names.at(used);
}

// A whole late answer from the owner asked, with no change of hands since,
// stands in for that owner's answers to later requests of its selection and
// format that run out. Without XFixes no change of hands is told, so
// nothing is kept.
void XSelections::Keep(const Late& l, const Answer& given)
{
    if (l.Hands != Hands(l.Selection) || m_xfixesEvent < 0)
        return;
    m_kept.removeIf([&](const Kept& k) { return k.Selection == l.Selection && k.Target == l.Target; });
    m_kept.append({l.Selection, l.Target, l.Hands, given});
}

// The property's value, deleted once read: none where it is not there or
// is larger than a read takes.
std::optional<QByteArray> XSelections::Take(xcb_window_t window, xcb_atom_t property, xcb_atom_t* type)
{
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, MaxBytes / 4), nullptr),
        &std::free);
    if (!r || r->type == XCB_NONE)
        return std::nullopt;
    *type = r->type;
    if (r->bytes_after > 0) {
        xcb_delete_property(m_c, window, property);
        return std::nullopt;
    }
    return QByteArray(static_cast<const char*>(xcb_get_property_value(r.get())), xcb_get_property_value_length(r.get()));
}

// The server's time now: that of a change to a property of the window,
// taking in whatever else comes meanwhile.
xcb_timestamp_t XSelections::ServerTime()
{
    const xcb_window_t window = Window();
    xcb_change_property(m_c, XCB_PROP_MODE_APPEND, window, m_stamp, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(m_c);
    while (xcb_generic_event_t* e = xcb_wait_for_event(m_c)) {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        if ((e->response_type & ~0x80) == XCB_PROPERTY_NOTIFY && p->window == window && p->atom == m_stamp) {
            const xcb_timestamp_t time = p->time;
            std::free(e);
            return time;
        }
        Handle(e);
        std::free(e);
    }
    return XCB_CURRENT_TIME;
}

// Waits for the answer to the current request, or for its next part,
// taking in whatever else comes meanwhile: at most a wait, and never past
// the read's end, nor, for a part, past the transfer's.
XSelections::Waited XSelections::Await(bool part)
{
    m_current->Part = part;
    m_current->Came = false;
    xcb_flush(m_c);
    const QDeadlineTimer deadline(OwnerWaitMs);
    for (;;) {
        Drain();
        if (m_current->Came)
            return Waited::Came;
        const bool over = m_readEnds.hasExpired() || (part && m_transferEnds.hasExpired());
        qint64 left = std::min(deadline.remainingTime(), m_readEnds.remainingTime());
        if (part)
            left = std::min(left, m_transferEnds.remainingTime());
        if (over || left <= 0 || xcb_connection_has_error(m_c))
            return over ? Waited::Over : Waited::RanOut;
        pollfd p{xcb_get_file_descriptor(m_c), POLLIN, 0};
        poll(&p, 1, int(left));
    }
}

XSelections::Answer XSelections::Ask(xcb_atom_t selection, xcb_atom_t target, xcb_window_t owner)
{
    const xcb_atom_t property = NewProperty();
    const xcb_window_t window = Window();
    // At a time of its own, which the owner's answer may repeat: a refusal
    // of an earlier request, which names no property, is told by it.
    const xcb_timestamp_t time = ServerTime();
    xcb_convert_selection(m_c, window, selection, target, property, time);
    m_current = Current{window, selection, target, property, time};
    Answer a;
    // Its answer, or the rest of it, may still come.
    const auto late = [&](Late::State now, Outcome how) {
        m_late.append({window, selection, target, property, time, owner, Hands(selection), now});
        m_current.reset();
        a.How = how;
        return a;
    };
    if (Await(false) != Waited::Came) {
        // An answer the owner gave late before stands in for this one.
        for (const Kept& k : std::as_const(m_kept)) {
            if (k.Selection == selection && k.Target == target && k.Hands == Hands(selection)) {
                late(Late::State::Owed, Outcome::RanOut);
                return k.Given;
            }
        }
        return late(Late::State::Owed, Outcome::RanOut);
    }
    if (m_current->Answered == XCB_NONE) {
        m_current.reset();
        return a;
    }
    xcb_atom_t type = XCB_NONE;
    std::optional<QByteArray> data = Take(window, property, &type);
    if (data && type == m_incr) {
        // In parts: each is asked for by deleting the last, and the last is
        // empty.
        m_transferEnds.setRemainingTime(TransferMs);
        QByteArray all;
        xcb_atom_t partsType = XCB_NONE;
        for (;;) {
            const Waited waited = Await(true);
            // A part late past its wait: the rest is taken away as it comes.
            if (waited == Waited::RanOut)
                return late(Late::State::Stalled, Outcome::Stuck);
            // Given up at the read's or the transfer's end: nothing more of
            // it is taken, and the owner's transfer stalls there.
            if (waited == Waited::Over)
                return late(Late::State::Cut, Outcome::Stuck);
            std::optional<QByteArray> piece = Take(window, property, &type);
            if (piece && piece->isEmpty()) {
                data = std::move(all);
                type = partsType;
                break;
            }
            // Given up too where a part is missing or the whole is too large.
            if (!piece || std::uint32_t(all.size() + piece->size()) > MaxBytes)
                return late(Late::State::Cut, Outcome::Stuck);
            if (partsType == XCB_NONE)
                partsType = type;
            all += *piece;
        }
    }
    m_current.reset();
    if (data) {
        a.How = Outcome::Given;
        a.Type = type;
        a.Data = std::move(*data);
    }
    return a;
}

XSelections::Read XSelections::ReadText(bool clipboard, bool html, xcb_timestamp_t gesture)
{
    if (m_reading)
        return {};
    const xcb_atom_t selection = clipboard ? m_clipboard : xcb_atom_t(XCB_ATOM_PRIMARY);
    Reply<xcb_get_selection_owner_reply_t> o(
        xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, selection), nullptr), &std::free);
    const xcb_window_t owner = o ? o->owner : xcb_window_t(XCB_NONE);
    Drain();
    std::optional<LastRead>& last = m_last[Index(selection)];
    // Server times: within half their range of each other.
    const auto after = [](xcb_timestamp_t a, xcb_timestamp_t b) { return std::int32_t(a - b) > 0; };
    if (last && gesture != 0 && last->Hands == Hands(selection) && (last->Html || !html) && after(gesture, last->From)
        && after(last->To, gesture))
        return last->Gave;
    if (owner == XCB_NONE)
        return {};
    if (Owes(owner, selection, m_targets))
        return {{}, {}, true};
    m_reading = true;
    m_readEnds.setRemainingTime(ReadMs);
    const auto done = qScopeGuard([this] {
        m_reading = false;
        Drain();
    });
    const quint64 hands = Hands(selection);
    const xcb_timestamp_t from = ServerTime();
    const Read read = Gather(selection, owner, html);
    last = hands == Hands(selection) ? std::optional(LastRead{hands, from, ServerTime(), html, read}) : std::nullopt;
    return read;
}

// The owner's formats, then its text in the first format it gives, then its
// HTML where asked; a format it owes is skipped.
XSelections::Read XSelections::Gather(xcb_atom_t selection, xcb_window_t owner, bool html)
{
    Read read;
    const Answer targets = Ask(selection, m_targets, owner);
    if (targets.How == Outcome::RanOut || targets.How == Outcome::Stuck)
        return {{}, {}, true};
    // What it offers; where it does not tell, every text is asked for.
    QList<xcb_atom_t> offered;
    const bool listed = targets.How == Outcome::Given && targets.Type == XCB_ATOM_ATOM;
    if (listed) {
        const auto* atoms = reinterpret_cast<const xcb_atom_t*>(targets.Data.constData());
        offered = QList<xcb_atom_t>(atoms, atoms + targets.Data.size() / qsizetype(sizeof(xcb_atom_t)));
    }
    bool stuck = false;
    const auto read1 = [&](xcb_atom_t target, QString* into) {
        if (stuck || (listed && !offered.contains(target)) || m_readEnds.hasExpired())
            return false;
        if (Owes(owner, selection, target)) {
            read.RanOut = true;
            return false;
        }
        const Answer a = Ask(selection, target, owner);
        read.RanOut = read.RanOut || a.How == Outcome::RanOut || a.How == Outcome::Stuck;
        stuck = a.How == Outcome::Stuck;
        if (a.How == Outcome::Given)
            *into = Decoded(a.Type, a.Data);
        return a.How == Outcome::Given;
    };
    bool given = false;
    for (const xcb_atom_t target : {m_utf8Mime, m_utf8, xcb_atom_t(XCB_ATOM_STRING), m_text, m_plain}) {
        if ((given = read1(target, &read.Text)))
            break;
    }
    if (html)
        given = read1(m_html, &read.Html) || given;
    if (given)
        read.RanOut = false;
    return read;
}

// An answer to a request no longer waited for, or to none of the reader's:
// it is the request's whose window and property it names; a refusal names
// no property, and is the request's of its window, selection and time.
void XSelections::LateAnswer(const xcb_selection_notify_event_t& n)
{
    const auto at = std::find_if(m_late.begin(), m_late.end(), [&](const Late& l) {
        return l.Window == n.requestor && (l.Now == Late::State::Owed || l.Now == Late::State::Excused)
            && (n.property != XCB_NONE ? l.Property == n.property : l.Selection == n.selection && l.Time == n.time);
    });
    if (at == m_late.end() && n.property == XCB_NONE) {
        // A refusal whose request cannot be told: the selection's owner owes
        // that format no more.
        for (Late& l : m_late) {
            if (l.Now == Late::State::Owed && l.Selection == n.selection && l.Target == n.target
                && l.Hands == Hands(n.selection))
                l.Now = Late::State::Excused;
        }
    }
    if (at == m_late.end())
        return;
    Answer given;
    if (n.property != XCB_NONE) {
        std::optional<QByteArray> data = Take(n.requestor, n.property, &given.Type);
        if (given.Type == m_incr) {
            at->Now = Late::State::Parts;
            return;
        }
        if (!data) {
            m_late.erase(at);
            return;
        }
        given.How = Outcome::Given;
        given.Data = std::move(*data);
    }
    Keep(*at, given);
    m_late.erase(at);
}

// A part written to a property whose transfer the reader no longer waits
// for: taken away, so the owner goes on to its end; the empty last ends it.
// A transfer given up is left as it stands.
void XSelections::LatePart(xcb_window_t window, xcb_atom_t property)
{
    const auto at = std::find_if(m_late.begin(), m_late.end(), [&](const Late& l) {
        return l.Window == window && l.Property == property
            && (l.Now == Late::State::Stalled || l.Now == Late::State::Parts);
    });
    if (at == m_late.end())
        return;
    xcb_atom_t type = XCB_NONE;
    const std::optional<QByteArray> piece = Take(window, property, &type);
    at->Now = Late::State::Parts;
    if (piece && piece->isEmpty())
        m_late.erase(at);
}

void XSelections::Handle(const xcb_generic_event_t* e)
{
    const int kind = e->response_type & ~0x80;
    if (kind == m_xfixesEvent) {
        const auto* x = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(e);
        const int at = Index(x->selection);
        if (at < 0)
            return;
        // Its debts end, and nothing given before serves a read any more.
        ++m_hands[at];
        m_kept.removeIf([&](const Kept& k) { return k.Selection == x->selection; });
        m_last[at].reset();
        if (ChangedHands)
            ChangedHands(at == 0);
    } else if (kind == XCB_SELECTION_NOTIFY) {
        const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(e);
        // To a window destroyed: nothing is waited for there.
        if (!Ours(n->requestor))
            return;
        // The answer to the current request names its window and property,
        // whatever target it names. A refusal names no property: one to its
        // window for its selection is its own, whatever target it names,
        // unless its time is exactly an earlier request's still unanswered.
        // Owners often send time 0.
        if (m_current && !m_current->Part && !m_current->Came && n->requestor == m_current->Window) {
            const Current& c = *m_current;
            if (n->property != XCB_NONE ? n->property == c.Property
                                        : n->selection == c.Selection
                                              && (n->time == c.Time || !Unanswered(c.Window, c.Selection, n->time))) {
                m_current->Came = true;
                m_current->Answered = n->property;
                return;
            }
        }
        LateAnswer(*n);
    } else if (kind == XCB_PROPERTY_NOTIFY) {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        if (p->state != XCB_PROPERTY_NEW_VALUE)
            return;
        if (m_current && p->window == m_current->Window && p->atom == m_current->Property) {
            m_current->Came = m_current->Came || m_current->Part;
            return;
        }
        LatePart(p->window, p->atom);
    }
}

}  // namespace platform
#endif
