// What the view code needs of the document window that holds a canvas area:
// its document, its view objects, the redraw and the few operations that the
// rulers, guides, zoom and canvas dialog start. The document window
// implements it.
#pragma once

#include "DragSource.h"
#include "model/PatternWindow.h"

#include <QString>
#include <memory>

class CanvasArea;
class QWidget;
class clsMesh;
class clsRuler;
class clsSampler;
class clsView;
namespace platform { class Surface; }

class ICanvasWindow : public IPatternWindow {
public:
    // The active document window, or nullptr.
    static ICanvasWindow* Active();

    // The canvas picture, rulers, corner box, axis strip and scroll bars.
    virtual CanvasArea* Area() const = 0;
    // The sub-window of the frame that shows the window, else the window.
    virtual QWidget* OuterWindow() const = 0;

    // ---- The document and the view objects -----------------------------------
    virtual std::shared_ptr<clsSampler> GetPatternSamplerShared() const = 0;
    virtual std::shared_ptr<clsMesh> GetMeshEngine() const = 0;
    virtual std::shared_ptr<clsRuler> getRuler() const = 0;
    virtual std::shared_ptr<clsView> GetView() const = 0;

    // ---- Operations -------------------------------------------------------------
    // Lays the area out after the canvas picture changed; the canvas is drawn
    // again after the event.
    virtual void ResizeWindow() = 0;
    // True while the window holds its redraws back: a drawing asked now is
    // left to the one redraw that ends the hold.
    virtual bool RedrawHeld() = 0;
    // Shows the canvas the canvas object now holds, then a full redraw.
    virtual void ApplyCanvas() = 0;
    virtual void SetChanged(bool Value) = 0;
    // One history step of the window after an edit.
    virtual void AddHistoryStep(const QString& Action, const QString& IconKey) = 0;
    // Ticks (or clears) the window's menu item with that object name.
    virtual void CheckMenuItem(const QString& Name, bool Checked) = 0;
    // A guide or the symmetry line dragged over (dropped on) the canvas at
    // (X, Y), zoomed canvas pixels.
    virtual void DragOver(const DragSource& Source, float X, float Y) = 0;
    virtual void DragDrop(const DragSource& Source, float X, float Y) = 0;
    // Paints the window's rendered picture stretched over the whole of
    // Target; nothing when it has none.
    virtual void DrawOutputPicture(platform::Surface& Target) const {}
};
