// The program's own reads of the X selections (CLIPBOARD and PRIMARY): a
// requestor window of its own, a property of its own for each request, and
// only the answer to that request taken.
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
// How many requests whose answer may still come the reader keeps track of,
// and how many property names it makes.
constexpr int MostLate = 32;
constexpr int MostNames = 2 * MostLate;

class XSelections {
public:
    // What one read gave. RanOut: the wait for an answer ran out; the owner
    // owes that answer and is asked nothing until it comes, or until the
    // selection changes hands.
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
    // its owner owes an answer, or during another read.
    Read ReadText(bool clipboard, bool html);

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
    // RanOut: the owner owes the answer, or the rest of it (its wait ran
    // out, or the read gave its transfer up); the read gives nothing.
    enum class Outcome { Given, Refused, RanOut };
    // How a wait ended: its answer came, its own wait ran out, or the read's
    // or the transfer's time did.
    enum class Waited { Came, RanOut, Over };
    struct Answer {
        Outcome How = Outcome::Refused;
        xcb_atom_t Type = XCB_NONE;
        QByteArray Data;
    };
    // A request whose answer, or the rest of it, may still come: its wait
    // ran out, or a refusal taken for it may have been an earlier one's. Its
    // property stays its own until the owner has written its last to it,
    // or, where its transfer was given up, until the owner is gone.
    struct Late {
        xcb_window_t Window;
        xcb_atom_t Selection, Target, Property;
        xcb_timestamp_t Time;
        xcb_window_t Owner;
        // Its owner owes the answer; it sends its answer in parts; the
        // reader takes none of its parts any more; the selection has not
        // changed hands since it was asked.
        bool Owed = true;
        bool Parts = false;
        bool GivenUp = false;
        bool SameHands = true;
    };
    // A late answer of the selection's owner, serving its next reads.
    struct Kept {
        xcb_atom_t Selection, Target;
        xcb_window_t Owner;
        Answer Given;
    };
    // A window the owners write their answers to, and the property names
    // never to be used on it again.
    struct Requestor {
        xcb_window_t Window;
        QList<xcb_atom_t> Retired;
    };

    Answer Ask(xcb_atom_t selection, xcb_atom_t target, xcb_window_t owner);
    xcb_timestamp_t ServerTime();
    Waited Await(bool part);
    QString Decoded(xcb_atom_t type, const QByteArray& data) const;
    qsizetype Unanswered(xcb_window_t window, xcb_atom_t selection, xcb_atom_t target,
                         std::optional<xcb_timestamp_t> time = std::nullopt) const;
    void Handle(const xcb_generic_event_t* e);
    void Drain();
    std::optional<QByteArray> Take(xcb_window_t window, xcb_atom_t property, xcb_atom_t* type);
    xcb_window_t Window() const { return m_windows.constLast().Window; }
    void NewWindow();
    bool Ours(xcb_window_t window) const;
    xcb_atom_t NewProperty();
    void Hold(const Late& late);
    void Forget(qsizetype at);
    void Keep(const Late& l, const Answer& given);
    bool Owes(xcb_window_t owner, xcb_atom_t selection) const;
    void LateAnswer(const xcb_selection_notify_event_t& n);
    void LatePart(xcb_window_t window, xcb_atom_t property);
    void DropGone(xcb_atom_t selection);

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
    // The request being waited for, and what the wait is for.
    struct Current {
        xcb_window_t Window;
        xcb_atom_t Selection, Target, Property;
        xcb_timestamp_t Time;
        bool Part = false;
        bool Came = false;
        xcb_atom_t Answered = XCB_NONE;
        // Its refusal may have been an earlier request's.
        bool Unsure = false;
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
