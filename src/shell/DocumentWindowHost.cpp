/*
 * Keeps the shell's one active document window and finds menu items by object name in a window's
 * menus. ModView hears only of real changes, and a window's destructor clears the pointer to it.
 */
#include "DocumentWindowHost.h"

#include "modView.h"

#include <QAction>
#include <QMenu>

namespace modGlobal {
namespace {
IDocumentWindow* g_active = nullptr;

// Depth first, in menu order: an action matches by its own name or by its submenu's name before
// that submenu's items are searched.
QAction* FindIn(QMenu* menu, const QString& name)
{
    for (QAction* a : menu->actions()) {
        if (a->objectName() == name)
            return a;
        if (QMenu* sub = a->menu()) {
            if (sub->objectName() == name)
                return a;
            if (QAction* found = FindIn(sub, name))
                return found;
        }
    }
    return nullptr;
}
}  // namespace

IDocumentWindow* ActiveDocumentWindow() { return g_active; }
void SetActiveDocumentWindow(IDocumentWindow* window)
{
    if (window == g_active)
        return;
    g_active = window;
    modView::ActiveDocumentChanged(window);
}

QAction* FindMenuItem(const IDocumentWindow* window, const QString& name)
{
    if (!window)
        return nullptr;
    for (QMenu* m : window->WindowMenus()) {
        if (QAction* a = m ? FindIn(m, name) : nullptr)
            return a;
    }
    return nullptr;
}

}  // namespace modGlobal

IDocumentWindow::~IDocumentWindow()
{
    if (modGlobal::ActiveDocumentWindow() == this)
        modGlobal::SetActiveDocumentWindow(nullptr);
}
