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
// How long one read may hold the program, whatever its owner does.
constexpr int ReadMs = 10000;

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

private:
    // RanOut: the owner owes the answer, or the rest of it (its wait ran
    // out, or the read gave its transfer up); the read gives nothing.
    enum class Outcome { Given, Refused, RanOut };
    // How a wait ended: its answer came, its own wait ran out, or the read's.
    enum class Waited { Came, RanOut, ReadOver };
    struct Answer {
        Outcome How = Outcome::Refused;
        xcb_atom_t Type = XCB_NONE;
        QByteArray Data;
    };
    // A request whose wait ran out. Its property stays its own until the
    // owner has written its last to it, or, where its transfer was given
    // up, until the owner is gone.
    struct Late {
        xcb_atom_t Selection, Target, Property;
        xcb_timestamp_t Time;
        xcb_window_t Owner;
        // It still owes the answer; it sends its answer in parts; the reader
        // takes none of its parts any more.
        bool Owed = true;
        bool Parts = false;
        bool GivenUp = false;
    };

    Answer Ask(xcb_atom_t selection, xcb_atom_t target, xcb_window_t owner);
    xcb_timestamp_t ServerTime();
    Waited Await(bool part);
    QString Decoded(xcb_atom_t type, const QByteArray& data) const;
    bool Unanswered(xcb_atom_t selection, xcb_atom_t target) const;
    void Handle(const xcb_generic_event_t* e);
    void Drain();
    std::optional<QByteArray> Take(xcb_atom_t property, xcb_atom_t* type);
    xcb_atom_t NewProperty();
    void Free(xcb_atom_t property);
    bool Owes(xcb_window_t owner) const;
    void LateAnswer(const xcb_selection_notify_event_t& n);
    void LatePart(xcb_atom_t property);
    void DropGone(xcb_atom_t selection);

    xcb_connection_t* m_c = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    xcb_window_t m_window = 0;
    xcb_atom_t m_clipboard = XCB_NONE, m_targets = XCB_NONE, m_incr = XCB_NONE, m_utf8Mime = XCB_NONE,
               m_utf8 = XCB_NONE, m_text = XCB_NONE, m_plain = XCB_NONE, m_html = XCB_NONE, m_stamp = XCB_NONE;
    int m_xfixesEvent = -1;
    QList<xcb_atom_t> m_free;
    int m_properties = 0;
    QList<Late> m_late;
    // The request being waited for, and what the wait is for.
    struct Current {
        xcb_atom_t Selection, Target, Property;
        xcb_timestamp_t Time;
        bool Part = false;
        bool Came = false;
        xcb_atom_t Answered = XCB_NONE;
    };
    std::optional<Current> m_current;
    bool m_reading = false;
    // When the read under way must have ended.
    QDeadlineTimer m_readEnds;
};

}  // namespace platform
#endif
