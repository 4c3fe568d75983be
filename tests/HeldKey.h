// A key held down as Qt delivers it from an X server: the press, after the
// repeat delay a release and a press with one timestamp for each repeat, and
// the last release. Qt flags a repeat only when it finds the repeat's press
// queued behind its release; otherwise both come unflagged, and the press may
// come after the events posted meanwhile.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <memory>
#include <vector>

namespace testsupport {

enum class Repeat { Flagged, Unflagged };

class HeldKey {
public:
    explicit HeldKey(Qt::Key key) : m_key(key), m_at(Clock() += 10000) {}

    void Press(QWidget* to) { Send(to, QEvent::KeyPress, false); }
    // The repeats, 660 ms after the press and 40 ms apart, to `to`.
    void Repeats(QWidget* to, const std::vector<Repeat>& repeats)
    {
        for (const Repeat r : repeats) {
            m_at += m_repeats++ == 0 ? 660 : 40;
            const bool flagged = r == Repeat::Flagged;
            Send(to, QEvent::KeyRelease, flagged);
            if (flagged) {
                Send(to, QEvent::KeyPress, true);
            } else {
                QCoreApplication::postEvent(to, Event(QEvent::KeyPress, false));
                QCoreApplication::sendPostedEvents();
            }
        }
    }
    // The last release, to `to`, and what it posted.
    void Release(QWidget* to)
    {
        m_at += 10;
        Send(to, QEvent::KeyRelease, false);
        QCoreApplication::sendPostedEvents();
    }

private:
    // Timestamps never met twice in one run.
    static quint64& Clock()
    {
        static quint64 at = 0;
        return at;
    }
    QKeyEvent* Event(QEvent::Type type, bool repeat) const
    {
        auto* e = new QKeyEvent(type, m_key, Qt::NoModifier, QString(), repeat);
        e->setTimestamp(m_at);
        return e;
    }
    void Send(QWidget* to, QEvent::Type type, bool repeat) const
    {
        const std::unique_ptr<QKeyEvent> e(Event(type, repeat));
        QCoreApplication::sendEvent(to, e.get());
    }

    Qt::Key m_key;
    // The time of the last event, ms.
    quint64 m_at;
    int m_repeats = 0;
};

}  // namespace testsupport
