// The small screens the test main gives beside the default one, and what of
// a window placed on a screen lies out of the user's reach.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QStringList>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

namespace testsupport {

inline constexpr char SmallScreenName[] = "Small";
inline constexpr int SmallScreenLeft = 4000;
inline constexpr char ScaledScreenName[] = "Scaled";
inline constexpr int ScaledScreenLeft = 8000;
inline constexpr char TinyScreenName[] = "Tiny";
inline constexpr int TinyScreenLeft = 12000;

inline QScreen* ScreenNamed(const char* name)
{
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->name() == QLatin1String(name))
            return s;
    }
    return nullptr;
}

// 1024 x 600, far right of the default screen.
inline QScreen* SmallScreen() { return ScreenNamed(SmallScreenName); }

// 800 x 500 logical pixels at double scale (1600 x 1000 device pixels),
// right of the small one.
inline QScreen* ScaledScreen() { return ScreenNamed(ScaledScreenName); }

// 640 x 400, right of the scaled one: shorter than the tallest windows.
inline QScreen* TinyScreen() { return ScreenNamed(TinyScreenName); }

// The short screens.
inline QList<QScreen*> ShortScreens() { return {SmallScreen(), ScaledScreen(), TinyScreen()}; }

// The pointer near each corner of an area, 5 pixels in.
inline QList<QPoint> NearCorners(const QRect& r)
{
    return {r.topLeft() + QPoint(5, 5), r.topRight() + QPoint(-5, 5), r.bottomLeft() + QPoint(5, -5),
            r.bottomRight() - QPoint(5, 5)};
}

// The window's frame where it leaves the area, and each control shown in it
// (button, text box, list) that lies outside the area once scrolled into
// sight in the scroll areas that hold it.
inline QStringList OutOfReach(QWidget* window, const QRect& room)
{
    QStringList faults;
    const QRect frame = window->frameGeometry();
    if (!room.contains(frame))
        faults << QStringLiteral("frame %1,%2 %3x%4")
                      .arg(frame.x())
                      .arg(frame.y())
                      .arg(frame.width())
                      .arg(frame.height());
    for (QWidget* c : window->findChildren<QWidget*>()) {
        const bool control =
            qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c);
        if (!control || !c->isVisibleTo(window))
            continue;
        QRect sight = room;
        for (QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                // The whole control: ensureWidgetVisible shows a text box's
                // cursor only.
                const QRect r(c->mapTo(area->widget(), QPoint()), c->size());
                area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
                sight &= QRect(area->viewport()->mapToGlobal(QPoint()), area->viewport()->size());
            }
        }
        if (!sight.contains(QRect(c->mapToGlobal(QPoint()), c->size())))
            faults << c->objectName() + QLatin1Char(' ') + c->accessibleName();
    }
    return faults;
}

// What of the window lies out of reach once its layout has settled: a
// window shown for the first time may still have layout requests queued.
inline QStringList OutOfReachOnceSettled(QWidget* window, const QRect& room)
{
    QStringList faults;
    if (QTest::qWaitFor([&] {
            faults = OutOfReach(window, room);
            return faults.isEmpty();
        }))
        return {};
    return faults;
}

// A wheel turn at a point of the window (global coordinates), given as the
// system gives it: the first widget under the pointer and up its parents
// that takes the focus from the wheel takes it, and the turn goes to the
// widget under the pointer, then to each parent while the one before leaves
// it unused. (Qt passes a turn on so only for the system's own events.)
inline void TurnWheel(QWidget* window, const QPoint& at, int angle)
{
    QWidget* under = window->childAt(window->mapFromGlobal(at));
    if (!under)
        under = window;
    for (QWidget* f = under; f; f = f->parentWidget()) {
        if (f->isEnabled() && (f->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) {
            f->setFocus(Qt::MouseFocusReason);
            break;
        }
        if (f->isWindow() || f->hasFocus())
            break;
    }
    for (QWidget* w = under; w; w = w->parentWidget()) {
        QWheelEvent e(QPointF(w->mapFromGlobal(at)), QPointF(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        const bool used = QApplication::sendEvent(w, &e);
        if ((used && e.isAccepted()) || w->isWindow())
            break;
    }
}

}  // namespace testsupport
