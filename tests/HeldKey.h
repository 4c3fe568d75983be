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

    void Press(QWidget* to)
    {
        ++Presses()[ScanCode()];
        First() = ScanCode();
        Send(to, QEvent::KeyPress, false);
        First() = 0;
    }
    // The press, sent to another program.
    void PressElsewhere() { ++Presses()[ScanCode()]; }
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
    // The release, and what it posted.
    void Release(QWidget* to)
    {
        Clock() += 10;
        Send(to, QEvent::KeyRelease, false);
        QCoreApplication::sendPostedEvents();
    }
    // The release, sent to another program or reaching no widget (its
    // window gone, or blocked by a modal one).
    void ReleaseUnseen() { Clock() += 10; }

    // Which press of its key on the keyboard an event of HeldKey belongs to.
    static platform::KeyPlace Place(const QKeyEvent& e)
    {
        const quint32 scan = e.nativeScanCode();
        return {Presses().value(scan), scan == First() && e.type() != QEvent::KeyRelease};
    }

private:
    static quint64& Clock()
    {
        static quint64 at = 0;
        return at;
    }
    // The presses of each key so far.
    static QHash<quint32, quint32>& Presses()
    {
        static QHash<quint32, quint32> presses;
        return presses;
    }
    // The key whose press is being sent.
    static quint32& First()
    {
        static quint32 scan = 0;
        return scan;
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

// The keyboard as the window system tells it while one is alive: which
// press of its key each event of HeldKey belongs to, as X tells it.
class ScriptedKeyboard {
public:
    ScriptedKeyboard()
    {
        platform::SetKeyboardProbe({[](const QKeyEvent& e) -> std::optional<platform::KeyPlace> {
            if (e.nativeScanCode() == 0)
                return std::nullopt;
            return HeldKey::Place(e);
        }});
    }
    ~ScriptedKeyboard() { platform::SetKeyboardProbe({}); }
    ScriptedKeyboard(const ScriptedKeyboard&) = delete;
    ScriptedKeyboard& operator=(const ScriptedKeyboard&) = delete;
};

// The window system HeldKey's keys come from while one is alive, telling no
// key's place: for X's repeats, X without XInput (a probe that places
// nothing); for flagged ones, a window system without a probe (Wayland,
// offscreen).
class UnplacedKeyboard {
public:
    explicit UnplacedKeyboard(Repeats repeats) : m_x(repeats == Repeats::X)
    {
        if (m_x)
            platform::SetKeyboardProbe({[](const QKeyEvent&) { return std::optional<platform::KeyPlace>(); }});
    }
    ~UnplacedKeyboard()
    {
        if (m_x)
            platform::SetKeyboardProbe({});
    }
    UnplacedKeyboard(const UnplacedKeyboard&) = delete;
    UnplacedKeyboard& operator=(const UnplacedKeyboard&) = delete;

private:
    bool m_x;
};

}  // namespace testsupport
