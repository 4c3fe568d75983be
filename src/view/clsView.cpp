/*
 * Each toggle inverts one of the window's view switches, then goes through two helpers: Show ticks
 * the menu item and redraws the window, and Flip does the inversion before calling Show. The
 * switch is inverted even when no window is given, so its state changes while the menu and the
 * drawing stay as they were.
 */
#include "clsView.h"

#include "CanvasArea.h"
#include "CanvasWindow.h"
#include "platform/MenuNames.h"

namespace {

// Ticks the window's menu item of a switch and redraws the window.
void Show(ICanvasWindow* window, const char* menuItem, bool value)
{
    window->CheckMenuItem(QString::fromLatin1(menuItem), value);
    window->RefreshWindow(true);
}

// Inverts the switch, then ticks and redraws.
void Flip(bool& value, ICanvasWindow* window, const char* menuItem)
{
    // The switch is flipped before the null check, so a call without a window still changes what
    // the getters report.
    value = !value;
    if (window)
        Show(window, menuItem, value);
}

}  // namespace

void clsView::ToggleRulers(ICanvasWindow* Window)
{
    // Rulers are widgets of the area and not only drawing, so the area must show or hide them
    // before the tick and the redraw.
    Rulers = !Rulers;
    if (!Window)
        return;
    Window->Area()->ShowRulers(Rulers);
    Show(Window, MenuNames::mnuViewRulers, Rulers);
}

void clsView::ToggleGuides(ICanvasWindow* Window, clsRuler*) { Flip(Guides, Window, MenuNames::mnuViewGuides); }
void clsView::ToggleGrid(ICanvasWindow* Window) { Flip(Grid, Window, MenuNames::mnuViewGrid); }
void clsView::ToggleSnapToGrid(ICanvasWindow* Window) { Flip(GridSnap, Window, MenuNames::mnuSnapToGrid); }
void clsView::ToggleSnapToGuides(ICanvasWindow* Window) { Flip(GuideSnap, Window, MenuNames::mnuSnapToGuides); }
void clsView::TogglePoints(ICanvasWindow* Window) { Flip(Points, Window, MenuNames::mnuViewPoints); }
void clsView::TogglePointNumbers(ICanvasWindow* Window) { Flip(PointNumbers, Window, MenuNames::mnuViewPointNumbers); }
void clsView::ToggleObjectGizmo(ICanvasWindow* Window) { Flip(ObjectGizmo, Window, MenuNames::mnuViewObjectGizmo); }
void clsView::ToggleBackGround(ICanvasWindow* Window) { Flip(BackGround, Window, MenuNames::mnuViewBackGround); }
