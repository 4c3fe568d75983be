// The program's own reads of the X selections (CLIPBOARD and PRIMARY): a
// requestor window of its own, a property name never used before on it for
// each request, and only the answer to that request taken.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <functional>

#if QT_CONFIG(xcb)
#include <cstdint>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

class QSocketNotifier;

namespace platform {

// How long an owner's answer, or the next part of it, is waited for.
constexpr int OwnerWaitMs = 5000;
// How long a transfer in parts may go on, whatever its parts do.
constexpr int TransferMs = 10000;
// How long one read may hold the program, whatever its owner does.
constexpr int ReadMs = 15000;
// The property names a requestor window uses, each once, and how many of
// those windows the reader keeps.
constexpr int MostNames = 64;
constexpr int MostWindows = 4;

class XSelections {
public:
    // What one read gave. RanOut: it gave nothing, as its owner let a wait
    // run out or owes an answer.
    struct Read {
        QString Text;
        QString Html;
        bool RanOut = false;
    };

    // Reads on a connection of its own to the server of Qt's connection;
    // Connected() says whether it could open one.
    explicit XSelections(xcb_connection_t* qt);
    ~XSelections();
    XSelections(const XSelections&) = delete;
    XSelections& operator=(const XSelections&) = delete;

    bool Connected() const { return m_c != nullptr; }

    // Takes in what the server has told so far: changes of hands, late
    // answers.
    void Sync();

    // The text of the clipboard (or of PRIMARY), and its HTML where `html`
    // and the owner offers it. Nothing at once where nobody owns it, where
    // its owner owes its list of formats, or during another read. A gesture
    // made at `gesture` (the server's time; 0 where unknown) during the last
    // read of the selection, which has not changed hands since, gets what
    // that read gave, asking nothing.
    Read ReadText(bool clipboard, bool html, xcb_timestamp_t gesture = 0);

    // Called when the clipboard (true) or PRIMARY changes hands.
    std::function<void(bool clipboard)> ChangedHands;

    // What the reader holds: requests whose answer may still come, late
    // answers kept, the property names it has made, and its windows.
    struct Holding {
        int Late = 0;
        int Kept = 0;
        int Names = 0;
        int Windows = 0;
    };
    Holding Held() const;

private:
    // RanOut: no answer within the wait; the read goes on to the next
    // format. Stuck: a transfer in parts stopped; the read ends there.
    enum class Outcome { Given, Refused, RanOut, Stuck };
    // How a wait ended: its answer came, its own wait ran out, or the read's
    // or the transfer's time did.
    enum class Waited { Came, RanOut, Over };
    struct Answer {
        Outcome How = Outcome::Refused;
        xcb_atom_t Type = XCB_NONE;
        QByteArray Data;
    };
    // A request whose answer, or the rest of it, may still come to its
    // property.
    struct Late {
        enum class State {
            Owed,     // no answer yet; its owner owes it
            Excused,  // no answer yet, and none owed
            Stalled,  // in parts, the next late; taken as they come
            Parts,    // in parts, taken as they come
            Cut,      // in parts, given up: nothing more is taken
        };
        xcb_window_t Window;
        xcb_atom_t Selection, Target, Property;
        xcb_timestamp_t Time;
        xcb_window_t Owner;
        // How often the selection had changed hands when it was asked: a
        // debt ends, and an answer serves no read, once that has grown.
        quint64 Hands;
        State Now;
    };
    // A late answer of the selection's owner.
    struct Kept {
        xcb_atom_t Selection, Target;
        quint64 Hands;
        Answer Given;
    };
    // A window the owners write their answers to, and how many of the
    // property names it has used.
    struct Requestor {
        xcb_window_t Window;
        int Used = 0;
    };
    // The last read of a selection: when it ran, and what it gave.
    struct LastRead {
        quint64 Hands;
        xcb_timestamp_t From, To;
        bool Html;
        Read Gave;
    };

    Read Gather(xcb_atom_t selection, xcb_window_t owner, bool html);
    Answer Ask(xcb_atom_t selection, xcb_atom_t target, xcb_window_t owner);
    xcb_timestamp_t ServerTime();
    Waited Await(bool part);
    QString Decoded(xcb_atom_t type, const QByteArray& data) const;
    int Index(xcb_atom_t selection) const;
    quint64 Hands(xcb_atom_t selection) const;
    bool Owes(xcb_window_t owner, xcb_atom_t selection, xcb_atom_t target) const;
    bool Unanswered(xcb_window_t window, xcb_atom_t selection, xcb_timestamp_t time) const;
    void Handle(const xcb_generic_event_t* e);
    void Drain();
    std::optional<QByteArray> Take(xcb_window_t window, xcb_atom_t property, xcb_atom_t* type);
    xcb_window_t Window() const { return m_windows.constLast().Window; }
    void NewWindow();
    bool Ours(xcb_window_t window) const;
    xcb_atom_t NewProperty();
    void Keep(const Late& l, const Answer& given);
    void LateAnswer(const xcb_selection_notify_event_t& n);
    void LatePart(xcb_window_t window, xcb_atom_t property);

    xcb_connection_t* m_c = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    xcb_window_t m_root = 0;
    // The window told of changes of hands.
    xcb_window_t m_watch = 0;
    // The window requests are made for now is the last.
    QList<Requestor> m_windows;
    xcb_atom_t m_clipboard = XCB_NONE, m_targets = XCB_NONE, m_incr = XCB_NONE, m_utf8Mime = XCB_NONE,
               m_utf8 = XCB_NONE, m_text = XCB_NONE, m_plain = XCB_NONE, m_html = XCB_NONE, m_stamp = XCB_NONE;
    int m_xfixesEvent = -1;
    QList<xcb_atom_t> m_names;
    QList<Late> m_late;
    QList<Kept> m_kept;
    // Per selection, CLIPBOARD first: how often it has changed hands, and
    // its last read.
    quint64 m_hands[2] = {};
    std::optional<LastRead> m_last[2];
    // The request being waited for, and what the wait is for.
    struct Current {
        xcb_window_t Window;
        xcb_atom_t Selection, Target, Property;
        xcb_timestamp_t Time;
        bool Part = false;
        bool Came = false;
        xcb_atom_t Answered = XCB_NONE;
    };
    std::optional<Current> m_current;
    bool m_reading = false;
    // When the read under way, and the transfer in parts under way, must
    // have ended.
    QDeadlineTimer m_readEnds;
    QDeadlineTimer m_transferEnds;
};

}  // namespace platform
#endif
