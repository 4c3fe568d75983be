// A box's context menu on the X server, opened and used with the pointer.
#pragma once

#include "Keysyms.h"
#include "XDesktop.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPoint>
#include <QTest>
#include <gtest/gtest.h>

namespace desktop {

// The menu open on the screen, once it is; none where none opened.
inline QMenu* ShownMenu()
{
    QMenu* menu = nullptr;
    const bool open = XDesktop::WaitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->isVisible();
    });
    return open && QTest::qWaitForWindowExposed(menu) ? menu : nullptr;
}

// Opens the context menu with a right click at the point of the screen: its
// Paste item, or none where no menu opened.
inline QAction* OpenContextMenu(XDesktop& x, QPoint at)
{
    x.Click(keys::RightButton, at.x(), at.y());
    QMenu* menu = ShownMenu();
    EXPECT_TRUE(menu);
    return menu ? menu->findChild<QAction*>(QStringLiteral("edit-paste")) : nullptr;
}

// A menu's item, chosen with the pointer: returns once the menu is gone.
inline void Choose(XDesktop& x, QAction* action)
{
    ASSERT_TRUE(action && action->isEnabled());
    auto* menu = qobject_cast<QMenu*>(action->parent());
    ASSERT_TRUE(menu);
    const QPoint item = menu->mapToGlobal(menu->actionGeometry(action).center());
    x.Click(keys::LeftButton, item.x(), item.y());
    EXPECT_TRUE(XDesktop::WaitFor([] { return !QApplication::activePopupWidget(); }));
}

// The menu's Paste, chosen with the pointer.
inline void ChoosePaste(XDesktop& x, QAction* paste) { Choose(x, paste); }

// The context menu's Paste, chosen with the pointer.
inline void PasteFromContextMenu(XDesktop& x, QPoint at) { ChoosePaste(x, OpenContextMenu(x, at)); }

}  // namespace desktop
