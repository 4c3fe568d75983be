// The view switches of one document window. Every switch starts off; each
// toggle inverts its switch, ticks the matching menu item of the window and
// redraws the window.
#pragma once

class ICanvasWindow;
class clsRuler;

class clsView {
public:
    void ToggleRulers(ICanvasWindow* Window);
    void ToggleGuides(ICanvasWindow* Window, clsRuler* Ruler);
    void ToggleGrid(ICanvasWindow* Window);
    void ToggleSnapToGrid(ICanvasWindow* Window);
    void ToggleSnapToGuides(ICanvasWindow* Window);
    void TogglePoints(ICanvasWindow* Window);
    void TogglePointNumbers(ICanvasWindow* Window);
    void ToggleObjectGizmo(ICanvasWindow* Window);
    void ToggleBackGround(ICanvasWindow* Window);

    bool ViewRulers() const { return Rulers; }
    bool ViewGuides() const { return Guides; }
    bool ViewGrid() const { return Grid; }
    bool ViewBackGround() const { return BackGround; }
    bool ViewObjectGizmo() const { return ObjectGizmo; }
    bool ViewPoints() const { return Points; }
    bool ViewPointNumbers() const { return PointNumbers; }
    bool SnapToGrid() const { return GridSnap; }
    bool SnapToGuides() const { return GuideSnap; }

private:
    bool Rulers = false;
    bool Guides = false;
    bool Grid = false;
    bool GridSnap = false;
    bool GuideSnap = false;
    bool Points = false;
    bool PointNumbers = false;
    bool ObjectGizmo = false;
    bool BackGround = false;
};
