#include "clsView.h"

#include "shell/frmPattern.h"

#include <QAction>

namespace {

// Inverts the switch, ticks the window's menu item and redraws the window.
void Flip(bool& value, frmPattern* window, const char* menuItem)
{
    value = !value;
    if (!window)
        return;
    if (QAction* item = modGlobal::FindMenuItem(window, QString::fromLatin1(menuItem))) {
        item->setCheckable(true);
        item->setChecked(value);
    }
    window->RefreshWindow(true);
}

}  // namespace

void clsView::ToggleRulers(frmPattern* Window)
{
    if (Window)
        Window->ShowRulers(!Rulers);
    Flip(Rulers, Window, "mnuViewRulers");
}

void clsView::ToggleGuides(frmPattern* Window, clsRuler*) { Flip(Guides, Window, "mnuViewGuides"); }
void clsView::ToggleGrid(frmPattern* Window) { Flip(Grid, Window, "mnuViewGrid"); }
void clsView::ToggleSnapToGrid(frmPattern* Window) { Flip(GridSnap, Window, "mnuSnapToGrid"); }
void clsView::ToggleSnapToGuides(frmPattern* Window) { Flip(GuideSnap, Window, "mnuSnapToGuides"); }
void clsView::TogglePoints(frmPattern* Window) { Flip(Points, Window, "mnuViewPoints"); }
void clsView::TogglePointNumbers(frmPattern* Window) { Flip(PointNumbers, Window, "mnuViewPointNumbers"); }
void clsView::ToggleObjectGizmo(frmPattern* Window) { Flip(ObjectGizmo, Window, "mnuViewObjectGizmo"); }
void clsView::ToggleBackGround(frmPattern* Window) { Flip(BackGround, Window, "mnuViewBackGround"); }
