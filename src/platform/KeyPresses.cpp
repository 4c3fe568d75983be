#include "KeyPresses.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace platform {
namespace {

// Sees every key before its receiver does.
class KeyPressWatch : public QObject {
public:
    using QObject::QObject;

    bool Had(const QWidget* w, const QKeyEvent* release) const
    {
        const int key = release->key();
        const QWidget* had = release->isAutoRepeat() ? m_pressed.value(key).data()
                           : m_released.Key == key   ? m_released.By.data()
                                                     : nullptr;
        return w && had && had == w->window();
    }

    void OnLastRelease(QWidget* w, const QKeyEvent* release, std::function<void()> act)
    {
        if (release->isAutoRepeat() || !Had(w, release))
            return;
        // No press can repeat a release without a timestamp.
        if (release->timestamp() == 0) {
            act();
            return;
        }
        // An X server sends a repeat as a release and a press with one
        // timestamp, together; Qt flags both only when it finds the press
        // queued behind the release, and may deliver it after the events
        // posted meanwhile. The release is the last one when no such press
        // came once what the window system sent is taken in.
        QMetaObject::invokeMethod(
            this,
            [repeated = m_released.Repeated, window = QPointer<QWidget>(w), act = std::move(act)] {
                QGuiApplication::sync();
                if (!*repeated && window && window->isVisible())
                    act();
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Keys held while the program loses the keyboard are let go elsewhere.
        if (e->type() == QEvent::ApplicationDeactivate) {
            m_pressed.clear();
            return false;
        }
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        if (!watched->isWidgetType()) {
            // A key from the window system reaches the window's handle
            // before its widgets.
            m_event = nullptr;
            return false;
        }
        auto* receiver = static_cast<QWidget*>(watched);
        // A key a widget passes on reaches its parent as the same event.
        const bool passedOn = e == m_event && m_receiver && !m_receiver->isWindow()
                           && m_receiver->parentWidget() == receiver;
        m_event = e;
        m_receiver = receiver;
        const auto* key = static_cast<QKeyEvent*>(e);
        if (passedOn || key->isAutoRepeat())
            return false;
        if (e->type() == QEvent::KeyPress) {
            // A press with the timestamp of its key's last release is a
            // repeat that Qt did not flag: the key stays with its first press.
            const bool repeat = key->timestamp() != 0 && key->key() == m_released.Key
                             && key->timestamp() == m_released.At;
            if (repeat)
                *m_released.Repeated = true;
            m_pressed.insert(key->key(), repeat ? m_released.By.data() : receiver->window());
        } else {
            m_released = {key->key(), key->timestamp(), m_pressed.take(key->key()), std::make_shared<bool>(false)};
        }
        return false;
    }

private:
    // The window of each key held down.
    QHash<int, QPointer<QWidget>> m_pressed;
    // The key last released, its time, the window that had its press, and
    // whether a press repeated it.
    struct Release {
        int Key = 0;
        quint64 At = 0;
        QPointer<QWidget> By;
        std::shared_ptr<bool> Repeated = std::make_shared<bool>(false);
    } m_released;
    // The key event last seen and the widget it reached.
    const QEvent* m_event = nullptr;
    QPointer<QWidget> m_receiver;
};

QPointer<KeyPressWatch>& Watch()
{
    static QPointer<KeyPressWatch> watch;
    return watch;
}

}  // namespace

void WatchKeyPresses()
{
    if (Watch() || !qApp)
        return;
    Watch() = new KeyPressWatch(qApp);
    qApp->installEventFilter(Watch());
}

bool HadKeyPress(const QWidget* w, const QKeyEvent* release)
{
    return Watch() && release && Watch()->Had(w, release);
}

void OnLastKeyRelease(QWidget* w, const QKeyEvent* release, std::function<void()> act)
{
    if (Watch() && release)
        Watch()->OnLastRelease(w, release, std::move(act));
}

}  // namespace platform
