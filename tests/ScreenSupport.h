// The small screen the test main gives beside the default one, and what of a
// window placed on a screen lies out of the user's reach.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace testsupport {

inline constexpr char SmallScreenName[] = "Small";
inline constexpr int SmallScreenLeft = 4000;

// 1024 x 600, far right of the default screen.
inline QScreen* SmallScreen()
{
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->name() == QLatin1String(SmallScreenName))
            return s;
    }
    return nullptr;
}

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
                area->ensureWidgetVisible(c, 0, 0);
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

}  // namespace testsupport
