/*
 * Acts as an X11 selection owner for tests. It connects to the X server through xcb, creates a 1×1
 * input-only window, takes CLIPBOARD, PRIMARY or both as the Offer says, and answers
 * SelectionRequest events on its own thread in Serve. Answers and Offer choose the behaviour:
 * which targets get text, whether requests are refused or ignored, slow or incremental (INCR)
 * replies, quitting after an answer, or holding a text request until Continue. The test thread
 * hands over new text and a one-shot callback under mutexes. The destructor sets m_stop and joins
 * the thread before disconnecting.
 */
#include "ClipboardOwner.h"

#include <QDeadlineTimer>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <utility>
#include <xcb/xcb.h>

namespace desktop {
namespace {

// Interns the atom, creating it if it is new, and returns XCB_NONE when no reply comes.
xcb_atom_t Intern(xcb_connection_t* c, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return r ? r->atom : XCB_NONE;
}

// Milliseconds of the monotonic clock, used to stamp the Continue call.
std::int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// CLIPBOARD first, then PRIMARY; the list is empty when the offer takes neither.
QList<std::uint32_t> ClipboardOwner::Selections() const
{
    QList<std::uint32_t> selections;
    if (m_offer.TakesClipboard)
        selections << m_atoms.Clipboard;
    if (m_offer.TakesSelection)
        selections << XCB_ATOM_PRIMARY;
    return selections;
}

// Uses m_time, which is CurrentTime unless the constructor stamped it; passing XCB_NONE gives the
// selections up.
void ClipboardOwner::SetOwner(std::uint32_t window)
{
    for (xcb_atom_t selection : Selections())
        xcb_set_selection_owner(m_c, window, selection, m_time);
}

// The time of a change to its own window's property, as the server stamps it.
std::uint32_t ClipboardOwner::ServerTime()
{
    // Appending zero bytes still changes the property, so the server sends a PropertyNotify
    // carrying its time. The window selected property-change events when it was created.
    xcb_change_property(m_c, XCB_PROP_MODE_APPEND, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(m_c);
    // Other events read while waiting are dropped.
    while (xcb_generic_event_t* e = xcb_wait_for_event(m_c)) {
        const bool notice = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        const std::uint32_t time = notice ? reinterpret_cast<xcb_property_notify_event_t*>(e)->time : 0;
        std::free(e);
        if (notice)
            return time;
    }
    // Reached only when the wait fails, for example on a broken connection.
    return XCB_CURRENT_TIME;
}

// A reply to GetInputFocus comes only after the server has handled every request sent before it.
void ClipboardOwner::RoundTrip() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

ClipboardOwner::ClipboardOwner(Answers answers, QByteArray text) : ClipboardOwner(answers, text, text) {}

ClipboardOwner::ClipboardOwner(Answers answers, QByteArray clipboardText, QByteArray selectionText)
    : ClipboardOwner(answers, std::move(clipboardText), std::move(selectionText), Offer{})
{
}

ClipboardOwner::ClipboardOwner(Answers answers, QByteArray clipboardText, QByteArray selectionText, Offer offer)
    : m_answers(answers), m_text(std::move(clipboardText)), m_selectionText(std::move(selectionText)), m_offer(offer)
{
    int screen = 0;
    // A null display name takes the server named in DISPLAY.
    m_c = xcb_connect(nullptr, &screen);
    // On failure m_gone is set and no thread is started, so Continue returns at once and the
    // destructor skips the disconnect.
    if (xcb_connection_has_error(m_c)) {
        xcb_disconnect(m_c);
        m_c = nullptr;
        m_gone = true;
        return;
    }
    // Latin1Only overrides OnlyTarget and OnlyType with STRING.
    const char* only = m_offer.Latin1Only ? "STRING" : m_offer.OnlyTarget;
    const char* onlyType = m_offer.Latin1Only ? "STRING" : m_offer.OnlyType;
    const auto named = [this](const char* name) { return name ? Intern(m_c, name) : xcb_atom_t(XCB_NONE); };
    // The order follows the members of Atoms. Absent names stay XCB_NONE, and so does an empty
    // RefusalNames, which is not interned.
    m_atoms = {Intern(m_c, "CLIPBOARD"),   Intern(m_c, "TARGETS"),
               Intern(m_c, "UTF8_STRING"), Intern(m_c, "TEXT"),
               Intern(m_c, "text/plain;charset=utf-8"), Intern(m_c, "INCR"),
               named(only), named(onlyType), named(m_offer.NamesTarget),
               m_offer.RefusalNames && *m_offer.RefusalNames ? named(m_offer.RefusalNames) : xcb_atom_t(XCB_NONE),
               named(m_offer.Refuses),
               named(m_offer.IgnoresTarget), named(m_offer.IgnoresSelection)};
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
    // Steps to the screen number that xcb_connect reported.
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&it);
    m_window = xcb_generate_id(m_c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // The window needs property-change events so that ServerTime sees its own notify.
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, it.data->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    if (m_offer.Stamped)
        m_time = ServerTime();
    // Ownership is taken before the thread starts, so requests are queued at the server until
    // Serve reads them.
    SetOwner(m_window);
    m_owns = true;
    for (xcb_atom_t selection : Selections()) {
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> r(
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, selection), nullptr), &std::free);
        // m_owns stays true only if every selection reads back this window as its owner.
        m_owns = m_owns && r && r->owner == m_window;
    }
    // Started last, once the connection, atoms and window are in place.
    m_thread = std::thread([this] { Serve(); });
}

ClipboardOwner::~ClipboardOwner()
{
    // Serve looks at m_stop at least every 50 ms, when its poll times out.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_c)
        xcb_disconnect(m_c);
}

void ClipboardOwner::TakeAgain()
{
    // The round trip makes the new ownership take effect on the server before the method returns.
    SetOwner(m_window);
    RoundTrip();
}

void ClipboardOwner::SetText(const QByteArray& text)
{
    const std::lock_guard<std::mutex> hold(m_textLock);
    // One text replaces both the CLIPBOARD and the PRIMARY answers.
    m_text = m_selectionText = text;
}

void ClipboardOwner::OnNextRequest(std::function<void()> call)
{
    const std::lock_guard<std::mutex> hold(m_onRequestLock);
    // The callback runs once, on the serving thread, at the next SelectionRequest and before that
    // request is answered.
    m_onRequest = std::move(call);
}

bool ClipboardOwner::Continue()
{
    // A non-zero m_continueAt releases both a Stopped owner and a request held by StopsAtText.
    m_continueAt = SteadyMs();
    const QDeadlineTimer deadline(30000);
    // Waits at most 30 s for Serve to set m_continued and returns false if it never does.
    while (!m_continued && !m_gone && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return m_continued;
}

void ClipboardOwner::Serve()
{
    const int fd = xcb_get_file_descriptor(m_c);
    // When stopped, nothing is read until Continue has been called, so requests wait at the
    // server.
    bool stopped = m_answers == Answers::Stopped;
    while (!m_stop) {
        if (stopped) {
            const std::int64_t at = m_continueAt;
            if (at == 0 || SteadyMs() < at) {
                // Reads nothing.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            // Every request that waited is in.
            RoundTrip();
        }
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
            if ((e->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                m_lastProperty = reinterpret_cast<const xcb_selection_request_event_t*>(e)->property;
                // True only for the very first request, counting those that arrive during a
                // transfer in parts.
                const bool first = m_requests++ == 0;
                std::function<void()> call;
                {
                    const std::lock_guard<std::mutex> hold(m_onRequestLock);
                    // Taking the callback out under the lock makes it run for this request only.
                    call = std::exchange(m_onRequest, {});
                }
                if (call)
                    call();
                if (m_offer.DelayMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(m_offer.DelayMs));
                const auto* r = reinterpret_cast<const xcb_selection_request_event_t*>(e);
                // A text request, meaning anything other than TARGETS, blocks here until Continue
                // is called or the owner stops.
                const bool stopsHere = m_offer.StopsAtText && !m_continued && r->target != m_atoms.Targets;
                while (stopsHere && m_continueAt == 0 && !m_stop)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // Stopped at its text until it ends, it ends without answering.
                const bool ends = stopsHere && m_continueAt == 0;
                // Never answers nothing, and OnceThenQuit answers only the first request. Ignored
                // requests, and a held request ended by stopping, get no answer.
                if (m_answers != Answers::Never && (m_answers != Answers::OnceThenQuit || first) && !Ignores(r)
                    && !ends) {
                    Answer(e);
                    // Answer may have closed the connection (a last answer); then there is nothing
                    // to round-trip.
                    if (!m_gone) {
                        RoundTrip();
                        ++m_answered;
                    }
                }
                // After a held request, later requests pass straight through and Continue returns
                // true.
                if (stopsHere) {
                    RoundTrip();
                    m_continued = true;
                }
            }
            std::free(e);
            // Answer disconnected, so the thread ends.
            if (m_gone)
                return;
        }
        if (stopped) {
            // Its answers are on their way before anything sent after
            // Continue() returns.
            RoundTrip();
            stopped = false;
            m_continued = true;
        }
        // A dead connection would make the poll below spin, so the thread ends instead.
        if (xcb_connection_has_error(m_c))
            return;
        // Wakes for the next request, or to see whether it is to stop.
        pollfd p{fd, POLLIN, 0};
        // Sleeps up to 50 ms, or until the server sends something.
        poll(&p, 1, 50);
    }
}

// IgnoresTarget drops that target on any selection. IgnoresSelection drops every request on that
// selection except TARGETS.
bool ClipboardOwner::Ignores(const void* request) const
{
    const auto* r = static_cast<const xcb_selection_request_event_t*>(request);
    const Atoms& a = m_atoms;
    return (a.IgnoresTarget != XCB_NONE && r->target == a.IgnoresTarget)
        || (a.IgnoresSelection != XCB_NONE && r->selection == a.IgnoresSelection && r->target != a.Targets);
}

// Refusal wins first. If a single target is set, only that one gets text. Otherwise STRING,
// UTF8_STRING and TEXT do, and the UTF-8 MIME name does when it is offered and not refused.
bool ClipboardOwner::GivesText(std::uint32_t target) const
{
    const Atoms& a = m_atoms;
    if (m_offer.RefusesAll || (a.Refuses != XCB_NONE && target == a.Refuses))
        return false;
    if (a.Only != XCB_NONE)
        return target == a.Only;
    return target == XCB_ATOM_STRING || target == a.Utf8 || target == a.Text
        || (m_offer.Utf8Mime && !m_offer.RefusesUtf8Mime && target == a.Utf8Mime);
}

void ClipboardOwner::Answer(const void* event)
{
    const auto* r = static_cast<const xcb_selection_request_event_t*>(event);
    const Atoms& a = m_atoms;
    const bool text = GivesText(r->target);
    // OnceThenQuit always ends after this answer; TextThenQuit ends only when this answer carries
    // text.
    const bool last = m_answers == Answers::OnceThenQuit || (m_answers == Answers::TextThenQuit && text);
    // It is gone before anyone can ask again: the selections are no one's
    // by the time its answer arrives.
    if (last)
        SetOwner(XCB_NONE);
    // A request without a property is answered in the property named by its target.
    const xcb_atom_t property = r->property != XCB_NONE ? r->property : r->target;
    bool given = true;
    QByteArray data;
    {
        const std::lock_guard<std::mutex> hold(m_textLock);
        // PRIMARY requests get the selection text; any other selection gets the clipboard text.
        data = r->selection == XCB_ATOM_PRIMARY ? m_selectionText : m_text;
    }
    // OnlyType overrides the type. TEXT is answered as UTF8_STRING, and anything else in its own
    // target type.
    const xcb_atom_t type = a.OnlyType != XCB_NONE ? a.OnlyType : r->target == a.Text ? a.Utf8 : r->target;
    if (m_offer.RefusesAll) {
        given = false;
    } else if (r->target == a.Targets) {
        // Without an only-target, all five are listed, the MIME name only when Utf8Mime is set, so
        // at most five fit in offered. With one, just TARGETS and that target are listed.
        const xcb_atom_t targets[] = {a.Targets, a.Utf8Mime, a.Utf8, XCB_ATOM_STRING, a.Text};
        // TARGETS first, then the UTF-8 text's name where it is offered.
        xcb_atom_t offered[5];
        std::uint32_t count = 0;
        for (const xcb_atom_t t : targets) {
            if ((t != a.Utf8Mime || m_offer.Utf8Mime) && a.Only == XCB_NONE)
                offered[count++] = t;
        }
        if (a.Only != XCB_NONE) {
            offered[count++] = a.Targets;
            offered[count++] = a.Only;
        }
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, r->requestor, property, XCB_ATOM_ATOM, 32, count, offered);
    } else if (text && (m_answers == Answers::Slowly || m_offer.PartBytes > 0)) {
        // Late, but within the wait for the answer; then its parts.
        if (m_answers == Answers::Slowly)
            std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // The requestor's property deletes signal that the next part can be written, so this
        // client asks to hear of them.
        xcb_change_window_attributes(m_c, r->requestor, XCB_CW_EVENT_MASK, &events);
        const std::uint32_t size = static_cast<std::uint32_t>(data.size());
        // The INCR property carries the total size in bytes as a single 32-bit value.
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, r->requestor, property, a.Incr, 32, 1, &size);
    } else if (text) {
        // The whole text goes in one 8-bit property.
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, r->requestor, property, type, 8,
                            static_cast<std::uint32_t>(data.size()), data.constData());
    } else {
        // A target that gets no text is refused with property None.
        given = false;
    }
    xcb_selection_notify_event_t n;
    std::memset(&n, 0, sizeof n);
    n.response_type = XCB_SELECTION_NOTIFY;
    // TimeZero sends CurrentTime instead of the request's time.
    n.time = m_offer.TimeZero ? XCB_CURRENT_TIME : r->time;
    n.requestor = r->requestor;
    n.selection = r->selection;
    // NamesTarget replaces the target in answers that give data, and RefusalNames in refusals;
    // otherwise the request's target is echoed.
    n.target = given && a.NamesTarget != XCB_NONE ? a.NamesTarget
             : !given && m_offer.RefusalNames                ? a.RefusalNames
                                                             : r->target;
    n.property = given ? property : XCB_NONE;
    // With an empty event mask the event goes to the client that created the requestor window.
    xcb_send_event(m_c, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
    xcb_flush(m_c);
    // Parts follow the notify. Slowly splits the text in three, so 10 bytes give (10 + 2) / 3 =
    // 4-byte parts: 4, 4 and 2, then an empty part, 700 ms apart.
    if (text && m_offer.PartBytes > 0)
        GiveInParts(r, type, data, m_offer.PartBytes, m_offer.PartMs);
    else if (text && m_answers == Answers::Slowly)
        GiveInParts(r, type, data, (data.size() + 2) / 3, 700);
    if (last) {
        // The server has passed the answer on before the connection ends.
        RoundTrip();
        // Disconnecting drops ownership of anything still held, and m_gone tells Serve and
        // Continue that it is over.
        xcb_disconnect(m_c);
        m_c = nullptr;
        m_gone = true;
    }
}

}  // namespace desktop

namespace desktop {

// Writes the text part by part into the requestor's property. Each write waits for the requestor
// to delete that property, first the INCR value and then each part, and the transfer ends with an
// empty part.
void ClipboardOwner::GiveInParts(const void* request, std::uint32_t type, const QByteArray& data, qsizetype part,
                                 int msApart)
{
    const auto* r = static_cast<const xcb_selection_request_event_t*>(request);
    const xcb_window_t requestor = r->requestor;
    const xcb_atom_t property = r->property != XCB_NONE ? r->property : r->target;
    // The last part is empty: the answer ends there, unless it has none.
    const QByteArray endless(part, 'a');
    bool written = false;
    // With 10 bytes in parts of 4, the offset goes 0, 4, 8 and 10. At 10, mid() returns an empty
    // part, which ends the transfer. Empty text ends at once. Endless keeps writing full blocks
    // until m_stop.
    for (qsizetype at = 0; (m_offer.Endless || at <= data.size()) && !m_stop;) {
        // Each part once the requestor has taken the last one.
        bool taken = false;
        while (!taken && !m_stop && !xcb_connection_has_error(m_c)) {
            xcb_generic_event_t* e = xcb_poll_for_event(m_c);
            if (!e) {
                pollfd p{xcb_get_file_descriptor(m_c), POLLIN, 0};
                poll(&p, 1, 50);
                continue;
            }
            if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* n = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                taken = n->window == requestor && n->atom == property && n->state == XCB_PROPERTY_DELETE;
                // The first delete only clears the INCR property, so it is not counted as a part
                // taken.
                if (taken && written)
                    ++m_partsTaken;
            } else if ((e->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                // Asked meanwhile: it cannot answer before its transfer ends.
                ++m_requests;
            }
            std::free(e);
        }
        // HoldsFirstPart waits for m_released before writing the first part.
        if (m_partsGiven == 0 && m_offer.HoldsFirstPart) {
            while (!m_released && !m_stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // msApart is the pause before every part, the first included.
        std::this_thread::sleep_for(std::chrono::milliseconds(msApart));
        const QByteArray piece = m_offer.Endless ? endless : data.mid(at, part);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, requestor, property, type, 8,
                            static_cast<std::uint32_t>(piece.size()), piece.constData());
        xcb_flush(m_c);
        written = true;
        ++m_partsGiven;
        if (piece.isEmpty())
            break;
        at += piece.size();
    }
}

}  // namespace desktop
