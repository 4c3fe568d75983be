#include "clsView.h"

#include "platform/MenuNames.h"
#include "shell/frmPattern.h"

#include <QAction>

namespace {

// Ticks the window's menu item of a switch and redraws the window.
void Show(frmPattern* window, const char* menuItem, bool value)
{
    if (QAction* item = modGlobal::FindMenuItem(window, QString::fromLatin1(menuItem))) {
        item->setCheckable(true);
        item->setChecked(value);
    }
    window->RefreshWindow(true);
}

// Inverts the switch, then ticks and redraws.
void Flip(bool& value, frmPattern* window, const char* menuItem)
{
    value = !value;
    if (window)
        Show(window, menuItem, value);
}

}  // namespace

void clsView::ToggleRulers(frmPattern* Window)
{
    Rulers = !Rulers;
    if (!Window)
        return;
    Window->ShowRulers(Rulers);
    Show(Window, MenuNames::mnuViewRulers, Rulers);
}

void clsView::ToggleGuides(frmPattern* Window, clsRuler*) { Flip(Guides, Window, MenuNames::mnuViewGuides); }
void clsView::ToggleGrid(frmPattern* Window) { Flip(Grid, Window, MenuNames::mnuViewGrid); }
void clsView::ToggleSnapToGrid(frmPattern* Window) { Flip(GridSnap, Window, MenuNames::mnuSnapToGrid); }
void clsView::ToggleSnapToGuides(frmPattern* Window) { Flip(GuideSnap, Window, MenuNames::mnuSnapToGuides); }
void clsView::TogglePoints(frmPattern* Window) { Flip(Points, Window, MenuNames::mnuViewPoints); }
void clsView::TogglePointNumbers(frmPattern* Window) { Flip(PointNumbers, Window, MenuNames::mnuViewPointNumbers); }
void clsView::ToggleObjectGizmo(frmPattern* Window) { Flip(ObjectGizmo, Window, MenuNames::mnuViewObjectGizmo); }
void clsView::ToggleBackGround(frmPattern* Window) { Flip(BackGround, Window, MenuNames::mnuViewBackGround); }
