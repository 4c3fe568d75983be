// The tool windows: each exists once, is made on first use by the factory its
// subsystem registers, stays above other windows, and hides instead of
// closing (its close box and Esc call its toggle).
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

class IDocumentWindow;
class QVBoxLayout;
class QWidget;

namespace modView {

// Visible flags: the last toggle, not the window's state (a minimised window
// keeps its flag).
extern bool RenderingOptionsWindowVisible;
extern bool SamplerWindowVisible;
extern bool MeshOptionsWindowVisible;
extern bool NavigatorWindowVisible;
extern bool NumericWindowVisible;
extern bool SegmentPrimitivesWindowVisible;
extern bool PrintWindowVisible;
extern bool FilePropertiesWindowVisible;
extern bool MaterialsWindowVisible;
extern bool HistoryWindowVisible;
extern bool GuidesWindowVisible;
extern bool ObjectPropertiesWindowVisible;

enum class ToolWindow {
    RenderingOptions,  // frmRender "Rendering Options"
    Sampler,           // frmSampling "Sampler"
    MeshOptions,       // frmMesh "Mesh"
    Navigator,         // frmNavigator "Navigator"
    Numeric,           // frmMRS "Transform"
    SegmentPrimitives, // frmSegmentPrimitives "Segment"
    Print,             // frmPrint "Print"
    FileProperties,    // frmProperties "File Properties"
    Materials,         // frmMaterial "Materials"
    History,           // frmHistory "History"
    Guides,            // frmGuides "Guides"
    ObjectProperties,  // frmObjectProperties "Object Properties"
};

// The factory makes the window (any parent); it is made a tool window of the
// main frame. A window that shows the active document gives `empty`, which
// clears it while there is no document window; meanwhile its controls take
// no input.
void RegisterToolWindow(ToolWindow which, std::function<QWidget*()> factory,
                        std::function<void(QWidget*)> empty = {});
// The window, made hidden on first use; nullptr without a factory or a frame.
QWidget* GetToolWindow(ToolWindow which);
// Minimised by MinimizeToolWindows (or with the frame): out of sight, its
// flag kept, until its toggle restores it.
bool IsToolWindowMinimized(ToolWindow which);
// The active document window changed; without one the windows that show a
// document are emptied, with one their controls take input again.
void ActiveDocumentChanged(IDocumentWindow* window);
// Hides the shown tool windows for a while (the sampler's trace), and
// brings them back as they were. Calls may nest; the outermost pair acts.
// Meanwhile a window's toggle brings that one back at once.
void StepAsideToolWindows();
void BringBackToolWindows();
// Keeps the tool windows under a file dialog for its time, mapped where they
// stand: out of the band on top, and back in it as the dialog closes (an
// activation meanwhile waits till then). Wayland has no such band: a dialog
// maps above the windows there, and they are left as they are. Calls may
// nest; the outermost pair acts.
void KeepToolWindowsUnder();
void PutToolWindowsBackOnTop();
// Whether the window is a tool window put aside now: hidden for a while, not
// closed.
bool IsPutAside(const QWidget* window);
// Ticks the window's tool-window menu items that are in sight, unticks the
// hidden, minimised and put-aside ones.
void UpdateMenuTicks(IDocumentWindow* window);

void ToggleRenderingOptionsWindow();
void ToggleSamplerWindow();
void ToggleMeshOptionsWindow();
void ToggleNavigatorWindow();
void ToggleNumericWindow();
void ToggleSegmentPrimitivesWindow();
void TogglePrintWindow();
void ToggleFilePropertiesWindow();
void ToggleMaterialsWindow();
void ToggleHistoryWindow();
void ToggleGuidesWindow();
void ToggleObjectPropertiesWindow();
void Toggle(ToolWindow which);

// Moves the form's top-left corner to the mouse pointer (PlaceForm). Does
// not show it.
void PlaceFormAtCursor(QWidget* form);
// Moves the form's frame (the window manager's title bar and borders) with
// its top-left corner to the point, pulled back so that the frame lies
// wholly on the available area of the point's screen. Before the first show
// the frame is estimated from a window already shown; once shown with its
// real frame the form is placed again. A form with ScrollingContent taller
// than the screen is made as tall as the screen and its controls scroll;
// any other keeps its title bar on the screen. Does not show it.
void PlaceForm(QWidget* form, QPoint at);
// PlaceForm with the form's frame centred over the rectangle.
void PlaceFormCentred(QWidget* form, const QRect& over);
// A dialog placed with PlaceForm centred over the window that owns it,
// else over the screen's room.
void PlaceDialog(QWidget* dialog);
// Gives the form one scroll area that fills it and returns the widget that
// holds its controls. The form is as large as its controls need and cannot
// be resized; PlaceForm shortens it on a screen too small for it. While it
// scrolls, the wheel scrolls it and never steps a list, spin box, slider or
// tab strip, with the focus or without, and a turn that has moved it goes on
// scrolling it, whatever comes under the pointer.
QWidget* ScrollingContent(QWidget* form);
// A column layout on the widget of ScrollingContent, with the margins a
// layout takes on the form itself, so its controls stay where they were.
QVBoxLayout* ScrollingLayout(QWidget* form);
// Minimises every shown tool window: it is hidden, never minimised through
// the window manager, which would take the frame along with it.
void MinimizeToolWindows();
// Refills the file properties window for the document window.
void LoadFileProperties(IDocumentWindow* window);

}  // namespace modView

namespace modWindowState {

// Puts the window into the band of windows that stay on top (or out of it),
// without moving, sizing or activating it. A tool window that a file dialog
// keeps under it goes on top as the dialog closes. Returns 1 when put on top,
// else 0.
int SetTopMostWindow(QWidget* window, bool OnTop);

}  // namespace modWindowState
