// A box's context menu on the X server, opened and used with the pointer.
#pragma once

#include "XDesktop.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPoint>
#include <QTest>
#include <gtest/gtest.h>

namespace desktop {

// Opens the context menu with a right click at the point of the screen: its
// Paste item, or none where no menu opened.
inline QAction* OpenContextMenu(XDesktop& x, QPoint at)
{
    constexpr std::uint8_t RightButton = 3;
    x.Click(RightButton, at.x(), at.y());
    QMenu* menu = nullptr;
    const bool open = XDesktop::WaitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->isVisible();
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(open && QTest::qWaitForWindowExposed(menu));
    return open ? menu->findChild<QAction*>(QStringLiteral("edit-paste")) : nullptr;
}

// The context menu's Paste, chosen with the pointer: returns once the menu
// is gone.
inline void PasteFromContextMenu(XDesktop& x, QPoint at)
{
    constexpr std::uint8_t LeftButton = 1;
    QAction* paste = OpenContextMenu(x, at);
    ASSERT_TRUE(paste && paste->isEnabled());
    auto* menu = qobject_cast<QMenu*>(paste->parent());
    ASSERT_TRUE(menu);
    const QPoint item = menu->mapToGlobal(menu->actionGeometry(paste).center());
    x.Click(LeftButton, item.x(), item.y());
    EXPECT_TRUE(XDesktop::WaitFor([] { return !QApplication::activePopupWidget(); }));
}

}  // namespace desktop
