// A key held down as Qt delivers it. From X, whose server sends a held key's
// repeats as presses alone: the press, after the repeat delay a press for
// each repeat, none flagged, and one release. Elsewhere: each repeat as a
// release and a press, both flagged. Each event carries the key's own scan
// code and a timestamp later than any before it in the run.
#pragma once

#include "platform/KeyPresses.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QList>
#include <QSet>
#include <QWidget>
#include <optional>

namespace testsupport {

enum class Repeats { X, FlaggedPairs };

class HeldKey {
public:
    explicit HeldKey(Qt::Key key, Repeats repeats = Repeats::X, const QString& text = QString(),
                     Qt::KeyboardModifiers modifiers = {})
        : m_key(key), m_repeats(repeats), m_text(text), m_modifiers(modifiers)
    {
        Clock() += 10000;
    }

    // A scan code for each key of the tests.
    static quint32 ScanCode(Qt::Key key) { return 8 + quint32(key & 0xffff) % 240; }
    quint32 ScanCode() const { return ScanCode(m_key); }
    // The time of the last event, ms.
    static quint64 Time() { return Clock(); }

    void Press(QWidget* to) { Send(to, QEvent::KeyPress, false); }
    // `count` repeats, 660 ms after the press and 40 ms apart, to `to`.
    void Repeat(QWidget* to, int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            Clock() += m_count++ == 0 ? 660 : 40;
            if (m_repeats == Repeats::X) {
                Send(to, QEvent::KeyPress, false);
            } else {
                Send(to, QEvent::KeyRelease, true);
                Send(to, QEvent::KeyPress, true);
            }
        }
    }
    void Release(QWidget* to)
    {
        Clock() += 10;
        Send(to, QEvent::KeyRelease, false);
        ++Releases()[ScanCode()];
    }
    // The release, sent by the window system but reaching no widget (its
    // window gone, or blocked by a modal one).
    void ReleaseUnseen()
    {
        Clock() += 10;
        ++Releases()[ScanCode()];
    }
    // The releases of the key sent so far.
    static quint32 ReleasesOf(quint32 scanCode) { return Releases().value(scanCode); }

private:
    static quint64& Clock()
    {
        static quint64 at = 0;
        return at;
    }
    static QHash<quint32, quint32>& Releases()
    {
        static QHash<quint32, quint32> releases;
        return releases;
    }
    void Send(QWidget* to, QEvent::Type type, bool repeat) const
    {
        QKeyEvent e(type, m_key, m_modifiers, ScanCode(), 0, 0, m_text, repeat);
        e.setTimestamp(Clock());
        QCoreApplication::sendEvent(to, &e);
    }

    Qt::Key m_key;
    Repeats m_repeats;
    QString m_text;
    Qt::KeyboardModifiers m_modifiers;
    int m_count = 0;
};

// The keyboard as the window system tells it while one is alive: the keys
// down when the program gets the keyboard back, read at a time among the
// timestamps of HeldKey's events; a key event's place is its timestamp and
// the releases HeldKey sent of its key before it.
class ScriptedKeyboard {
public:
    ScriptedKeyboard()
    {
        platform::KeyboardProbe probe;
        // Activations outside Back() read nothing.
        probe.Read = [this]() -> std::optional<platform::KeysDown> {
            if (!m_back)
                return std::nullopt;
            return platform::KeysDown{m_down, m_at};
        };
        // Qt's shortcut override of a press has the press's timestamp.
        probe.Place = [](const QKeyEvent& e) -> std::optional<platform::KeyPlace> {
            if (e.timestamp() == 0)
                return std::nullopt;
            platform::KeyPlace place{quint32(e.timestamp()), std::nullopt};
            if (e.nativeScanCode() != 0)
                place.Releases = HeldKey::ReleasesOf(e.nativeScanCode());
            return place;
        };
        platform::SetKeyboardProbe(probe);
    }
    ~ScriptedKeyboard() { platform::SetKeyboardProbe({}); }
    ScriptedKeyboard(const ScriptedKeyboard&) = delete;
    ScriptedKeyboard& operator=(const ScriptedKeyboard&) = delete;

    // The program gets the keyboard back with the keys `down` held, read
    // after the last event, or `later` ms after it.
    void Back(const QList<Qt::Key>& down, quint64 later = 0)
    {
        m_down.clear();
        for (const Qt::Key k : down)
            m_down.insert(HeldKey::ScanCode(k));
        m_at = quint32(HeldKey::Time() + 1 + later);
        m_back = true;
        QEvent activate(QEvent::ApplicationActivate);
        QCoreApplication::sendEvent(qApp, &activate);
        m_back = false;
    }

private:
    bool m_back = false;
    QSet<quint32> m_down;
    quint32 m_at = 0;
};

}  // namespace testsupport
