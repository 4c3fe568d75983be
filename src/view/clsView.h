// The view switches of one document window. Every switch starts off; each
// toggle inverts its switch, ticks the matching menu item of the window and
// redraws the window.
#pragma once

class frmPattern;
class clsRuler;

class clsView {
public:
    void ToggleRulers(frmPattern* Window);
    void ToggleGuides(frmPattern* Window, clsRuler* Ruler);
    void ToggleGrid(frmPattern* Window);
    void ToggleSnapToGrid(frmPattern* Window);
    void ToggleSnapToGuides(frmPattern* Window);
    void TogglePoints(frmPattern* Window);
    void TogglePointNumbers(frmPattern* Window);
    void ToggleObjectGizmo(frmPattern* Window);
    void ToggleBackGround(frmPattern* Window);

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
