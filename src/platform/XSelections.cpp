#include "XSelections.h"

#if QT_CONFIG(xcb)
#include "XConnection.h"

#include <QEventLoop>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <xcb/xfixes.h>

namespace platform {
namespace {

// A transfer in parts goes on as long as its parts keep coming, each within
// a wait; what bounds it is its size: an owner that never ends it is cut off
// here, far above any text a box takes.
constexpr std::uint32_t MaxBytes = 64u << 20;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

QString Decoded(xcb_atom_t target, const QByteArray& data, xcb_connection_t* c)
{
    if (target == XCB_ATOM_STRING)
        return QString::fromLatin1(data);
    if (target == XAtom(c, "text/html")) {
        // UTF-16 where it starts with its byte order mark, as browsers give it.
        const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(data);
        QStringDecoder decode(bom.value_or(QStringConverter::Utf8));
        return decode(data);
    }
    return QString::fromUtf8(data);
}

}  // namespace

XSelections::XSelections(xcb_connection_t* c)
    : m_c(c), m_clipboard(XAtom(c, "CLIPBOARD")), m_targets(XAtom(c, "TARGETS")), m_incr(XAtom(c, "INCR"))
{
    // An unmapped window that takes no input: the owners write their answers
    // to its properties, and the server tells it when they do.
    m_window = xcb_generate_id(c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, -1, -1,
                      1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    // The server tells the window when a selection changes hands.
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (xfixes && xfixes->present) {
        std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
        m_xfixesEvent = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
        for (const xcb_atom_t selection : {m_clipboard, xcb_atom_t(XCB_ATOM_PRIMARY)})
            xcb_xfixes_select_selection_input(c, m_window, selection,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }
    xcb_flush(c);
    qApp->installNativeEventFilter(this);
}

XSelections::~XSelections()
{
    if (qApp)
        qApp->removeNativeEventFilter(this);
}

bool XSelections::Owes(xcb_window_t owner) const
{
    for (const Late& l : m_late) {
        if (l.Owed && l.Owner == owner)
            return true;
    }
    return false;
}

xcb_atom_t XSelections::NewProperty()
{
    if (!m_free.isEmpty())
        return m_free.takeLast();
    return XAtom(m_c, QByteArray("CORVANE_SELECTION_" + QByteArray::number(m_properties++)).constData());
}

void XSelections::Free(xcb_atom_t property)
{
    if (property != XCB_NONE && !m_free.contains(property))
        m_free.append(property);
}

// The property's value, deleted once read: none where it is not there or
// is larger than a read takes.
std::optional<QByteArray> XSelections::Take(xcb_atom_t property, xcb_atom_t* type)
{
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 1, m_window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, MaxBytes / 4), nullptr),
        &std::free);
    if (!r || r->type == XCB_NONE)
        return std::nullopt;
    *type = r->type;
    if (r->bytes_after > 0) {
        xcb_delete_property(m_c, m_window, property);
        return std::nullopt;
    }
    return QByteArray(static_cast<const char*>(xcb_get_property_value(r.get())), xcb_get_property_value_length(r.get()));
}

// Waits for the answer to the current request, or for its next part. The
// paste is synchronous: the box takes what it gave at once. The events come
// on Qt's connection, read by Qt into its own queue, so the wait runs Qt's
// event loop without the user's input (Qt keeps the keys and clicks queued,
// in order, for after the wait), and the filter below takes the events meant
// for this window. Windows repaint meanwhile, and other programs' requests
// for the program's own copy are answered.
bool XSelections::Await(bool part)
{
    m_current->Part = part;
    m_current->Came = false;
    xcb_flush(m_c);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(OwnerWaitMs);
    m_loop = &loop;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_loop = nullptr;
    return m_current->Came;
}

XSelections::Answer XSelections::Ask(xcb_atom_t selection, xcb_atom_t target, xcb_window_t owner)
{
    const xcb_atom_t property = NewProperty();
    xcb_delete_property(m_c, m_window, property);
    xcb_convert_selection(m_c, m_window, selection, target, property, XCB_CURRENT_TIME);
    m_current = Current{selection, target, property};
    Answer a;
    const auto ranOut = [&](bool parts) {
        m_late.append({selection, target, property, owner, true, parts});
        m_current.reset();
        a.How = Outcome::RanOut;
        return a;
    };
    if (!Await(false))
        return ranOut(false);
    if (m_current->Answered == XCB_NONE) {
        m_current.reset();
        Free(property);
        return a;
    }
    xcb_atom_t type = XCB_NONE;
    std::optional<QByteArray> data = Take(property, &type);
    if (data && type == m_incr) {
        // In parts: each is asked for by deleting the last, and the last is
        // empty.
        QByteArray all;
        for (;;) {
            if (!Await(true))
                return ranOut(true);
            std::optional<QByteArray> piece = Take(property, &type);
            if (!piece || piece->isEmpty()) {
                data = piece ? std::optional<QByteArray>(all) : std::nullopt;
                break;
            }
            all += *piece;
            if (std::uint32_t(all.size()) > MaxBytes) {
                // Its further parts are taken away as they come.
                m_late.append({selection, target, property, owner, false, true});
                m_current.reset();
                return a;
            }
        }
    }
    m_current.reset();
    Free(property);
    if (data) {
        a.How = Outcome::Given;
        a.Type = type;
        a.Data = std::move(*data);
    }
    return a;
}

XSelections::Read XSelections::ReadText(bool clipboard, bool html)
{
    Read read;
    if (m_reading)
        return read;
    const xcb_atom_t selection = clipboard ? m_clipboard : xcb_atom_t(XCB_ATOM_PRIMARY);
    Reply<xcb_get_selection_owner_reply_t> o(
        xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, selection), nullptr), &std::free);
    const xcb_window_t owner = o ? o->owner : xcb_window_t(XCB_NONE);
    if (owner == XCB_NONE || Owes(owner))
        return read;
    m_reading = true;
    const auto done = qScopeGuard([this] { m_reading = false; });

    const Answer targets = Ask(selection, m_targets, owner);
    if (targets.How == Outcome::RanOut) {
        read.RanOut = true;
        return read;
    }
    // What it offers; where it does not tell, every text is asked for.
    QList<xcb_atom_t> offered;
    const bool listed = targets.How == Outcome::Given && targets.Type == XCB_ATOM_ATOM;
    if (listed) {
        const auto* atoms = reinterpret_cast<const xcb_atom_t*>(targets.Data.constData());
        offered = QList<xcb_atom_t>(atoms, atoms + targets.Data.size() / qsizetype(sizeof(xcb_atom_t)));
    }
    const auto read1 = [&](xcb_atom_t target, QString* into) {
        if (listed && !offered.contains(target))
            return Outcome::Refused;
        const Answer a = Ask(selection, target, owner);
        if (a.How == Outcome::Given)
            *into = Decoded(target, a.Data, m_c);
        return a.How;
    };
    for (const xcb_atom_t target :
         {XAtom(m_c, "text/plain;charset=utf-8"), XAtom(m_c, "UTF8_STRING"), xcb_atom_t(XCB_ATOM_STRING)}) {
        const Outcome how = read1(target, &read.Text);
        if (how == Outcome::RanOut) {
            read.RanOut = true;
            return read;
        }
        if (how == Outcome::Given)
            break;
    }
    if (html && read1(XAtom(m_c, "text/html"), &read.Html) == Outcome::RanOut)
        return {{}, {}, true};
    return read;
}

// An answer to a request whose wait ran out, or to none of the reader's.
void XSelections::LateAnswer(const xcb_selection_notify_event_t& n)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_late.size() && at < 0; ++i) {
        const Late& l = m_late.at(i);
        if (n.property != XCB_NONE ? l.Property == n.property
                                   : l.Selection == n.selection && l.Target == n.target && !l.Parts)
            at = i;
    }
    if (at < 0) {
        // Whose it is cannot be told: the owners that owe an answer for that
        // selection have given one.
        for (Late& l : m_late) {
            if (l.Selection == n.selection)
                l.Owed = false;
        }
        return;
    }
    Late& l = m_late[at];
    l.Owed = false;
    if (n.property == XCB_NONE) {
        Free(l.Property);
        m_late.removeAt(at);
        return;
    }
    xcb_atom_t type = XCB_NONE;
    Take(n.property, &type);
    if (type == m_incr) {
        l.Parts = true;
        return;
    }
    Free(l.Property);
    m_late.removeAt(at);
}

// A part written to a property whose transfer the reader no longer takes:
// taken away, so the owner goes on to its end; the empty last frees it.
void XSelections::LatePart(xcb_atom_t property)
{
    for (qsizetype i = 0; i < m_late.size(); ++i) {
        Late& l = m_late[i];
        if (l.Property != property || !l.Parts)
            continue;
        xcb_atom_t type = XCB_NONE;
        const std::optional<QByteArray> piece = Take(property, &type);
        l.Owed = false;
        if (piece && piece->isEmpty()) {
            Free(l.Property);
            m_late.removeAt(i);
        }
        return;
    }
}

bool XSelections::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type != "xcb_generic_event_t")
        return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    const int kind = e->response_type & ~0x80;
    if (kind == m_xfixesEvent) {
        const auto* x = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(e);
        if (x->window != m_window)
            return false;
        // An owner that owed an answer for it need not give it now.
        for (Late& l : m_late) {
            if (l.Selection == x->selection)
                l.Owed = false;
        }
        if (ChangedHands && (x->selection == m_clipboard || x->selection == XCB_ATOM_PRIMARY))
            ChangedHands(x->selection == m_clipboard);
        return true;
    }
    if (kind == XCB_SELECTION_NOTIFY) {
        const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(e);
        if (n->requestor != m_window)
            return false;
        if (m_current && !m_current->Part && !m_current->Came && n->selection == m_current->Selection
            && n->target == m_current->Target && (n->property == m_current->Property || n->property == XCB_NONE)) {
            m_current->Came = true;
            m_current->Answered = n->property;
            if (m_loop)
                m_loop->quit();
        } else {
            LateAnswer(*n);
        }
        return true;
    }
    if (kind == XCB_PROPERTY_NOTIFY) {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        if (p->window != m_window)
            return false;
        if (p->state != XCB_PROPERTY_NEW_VALUE)
            return true;
        if (m_current && m_current->Part && p->atom == m_current->Property) {
            m_current->Came = true;
            if (m_loop)
                m_loop->quit();
        } else if (!m_current || p->atom != m_current->Property) {
            LatePart(p->atom);
        }
        return true;
    }
    return false;
}

}  // namespace platform
#endif
