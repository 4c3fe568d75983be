#include "KeyPresses.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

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
                           : m_releasedKey == key    ? m_releasedBy.data()
                                                     : nullptr;
        return w && had && had == w->window();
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
            m_pressed.insert(key->key(), receiver->window());
        } else {
            m_releasedKey = key->key();
            m_releasedBy = m_pressed.take(key->key());
        }
        return false;
    }

private:
    // The window of each key held down.
    QHash<int, QPointer<QWidget>> m_pressed;
    // The key last released and the window that had its press.
    int m_releasedKey = 0;
    QPointer<QWidget> m_releasedBy;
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

}  // namespace platform
