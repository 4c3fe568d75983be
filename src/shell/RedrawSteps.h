// The drawing steps of a document window's redraw, one call each, in the
// order RefreshWindow makes them. The window holds one set; the default set
// calls the drawers of the document, the canvas, the rulers and the render
// engine. A test puts in a set that records the calls.
#pragma once

class frmPattern;

class RedrawSteps {
public:
    virtual ~RedrawSteps();

    virtual void DrawNavigatorViewRectangle(frmPattern& w);
    virtual void DrawSetArea(frmPattern& w, double X1, double Y1, double X2, double Y2);
    virtual void ClearScreen(frmPattern& w);
    virtual void DrawBackGround(frmPattern& w);
    virtual void DrawRuler(frmPattern& w);
    virtual void DrawMeshTiles(frmPattern& w);
    virtual void DrawMeshPoints(frmPattern& w, bool ShowPoints, bool ShowPointNumbers);
    virtual void DrawSegments(frmPattern& w, bool CrossSectionDetail);
    virtual void DrawSegmentPoints(frmPattern& w, bool ShowPoints, bool ShowPointNumbers,
                                   bool CrossSectionDetail);
    virtual void DrawMeshGizmo(frmPattern& w, bool ShowGizmo);
    virtual void DrawSegmentGizmo(frmPattern& w, bool ShowGizmo);
    virtual void DrawSymmetryLine(frmPattern& w);
    virtual void DrawUserPoints(frmPattern& w);
    virtual void DrawInfoText(frmPattern& w);
    // The render engine's last picture shown again.
    virtual void RenderRefresh(frmPattern& w);
    virtual void DrawElementGizmo(frmPattern& w, bool ShowGizmo);
    // The element layout drawn into the window.
    virtual void RefreshElements(frmPattern& w);
    virtual void DrawGuides(frmPattern& w);
    virtual void DrawOrigin(frmPattern& w);
    // The pivot mark at canvas pixels (X, Y).
    virtual void DrawMassCenter(frmPattern& w, double X, double Y);
};
