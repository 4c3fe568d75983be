/*
 * Wraps each drawing step of a window's redraw as a virtual call on a frmPattern, so a window's
 * redraw can run through a replaceable set of steps. Each default step takes the window's
 * document, canvas sampler, ruler or render engine. When that object is absent it draws nothing,
 * so a step may be called on any window at any time. Most steps draw onto the window's canvas
 * surface.
 */
#include "RedrawSteps.h"

#include "frmPattern.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/PictureBox.h"
#include "render/clsDirectX.h"
#include "view/clsRuler.h"
#include "view/modNavigator.h"

RedrawSteps::~RedrawSteps() = default;

void RedrawSteps::DrawNavigatorViewRectangle(frmPattern& w) { modNavigator::DrawNavigatorViewRectangle(&w); }

void RedrawSteps::DrawSetArea(frmPattern& w, double X1, double Y1, double X2, double Y2)
{
    // The document takes the canvas rectangle (X1, Y1)-(X2, Y2) it draws into.
    if (const auto mesh = w.GetMeshEngine())
        mesh->DrawSetArea(X1, Y1, X2, Y2);
}

void RedrawSteps::ClearScreen(frmPattern& w) { w.ClearScreen(); }

void RedrawSteps::DrawBackGround(frmPattern& w)
{
    if (const clsSampler* sampler = w.GetPatternSampler())
        sampler->DrawBackGround(w.CanvasSurface(), w.GetContainer()->size());
}

void RedrawSteps::DrawRuler(frmPattern& w)
{
    if (const auto ruler = w.getRuler())
        ruler->DrawRuler(&w, w.GetHRuler(), w.GetVRuler());
}

void RedrawSteps::DrawMeshTiles(frmPattern& w)
{
    if (const auto mesh = w.GetMeshEngine())
        mesh->DrawMeshTiles(w.CanvasSurface());
}

void RedrawSteps::DrawMeshPoints(frmPattern& w, bool ShowPoints, bool ShowPointNumbers)
{
    if (const auto mesh = w.GetMeshEngine())
        mesh->DrawMeshPoints(w.CanvasSurface(), ShowPoints, ShowPointNumbers);
}

void RedrawSteps::DrawMeshGizmo(frmPattern& w, bool ShowGizmo)
{
    if (const auto mesh = w.GetMeshEngine())
        mesh->DrawMeshGizmo(w.CanvasSurface(), ShowGizmo);
}

// Over the render engine's picture, at the zoom and shift it rendered with.
void RedrawSteps::DrawElementGizmo(frmPattern& w, bool ShowGizmo)
{
    const auto mesh = w.GetMeshEngine();
    const auto engine = w.GetRenderEngine();
    // Needs both the document and the engine; the gizmo lines up only with the zoom and offsets
    // the engine last rendered with.
    if (mesh && engine)
        mesh->DrawElementGizmo(w.CanvasSurface(), ShowGizmo, engine->RenderZoom, engine->OffsetX, engine->OffsetY);
}

// The window's own document, at its zoom and draw area.
void RedrawSteps::RefreshElements(frmPattern& w)
{
    if (const auto mesh = w.GetMeshEngine())
        mesh->RefreshElements(&w, false, false);
}

void RedrawSteps::DrawSegments(frmPattern& w, bool CrossSectionDetail)
{
    if (const auto mesh = w.GetMeshEngine())
        mesh->DrawSegments(w.CanvasSurface(), CrossSectionDetail);
}

void RedrawSteps::DrawSegmentPoints(frmPattern& w, bool ShowPoints, bool ShowPointNumbers,
                                    bool CrossSectionDetail)
{
    if (const auto mesh = w.GetMeshEngine())
        mesh->DrawSegmentPoints(w.CanvasSurface(), ShowPoints, ShowPointNumbers, CrossSectionDetail);
}

void RedrawSteps::DrawSegmentGizmo(frmPattern& w, bool ShowGizmo)
{
    if (const auto mesh = w.GetMeshEngine())
        mesh->DrawSegmentGizmo(w.CanvasSurface(), ShowGizmo);
}

void RedrawSteps::DrawInfoText(frmPattern& w)
{
    if (const auto mesh = w.GetMeshEngine())
        mesh->DrawInfoText(w.CanvasSurface());
}

void RedrawSteps::DrawMassCenter(frmPattern& w, double X, double Y)
{
    if (const auto mesh = w.GetMeshEngine())
        mesh->DrawMassCenter(w.CanvasSurface(), X, Y);
}

void RedrawSteps::DrawSymmetryLine(frmPattern& w)
{
    if (const auto mesh = w.GetMeshEngine())
        mesh->DrawSymmetryLine(w.CanvasSurface(), &w);
}

void RedrawSteps::DrawUserPoints(frmPattern& w)
{
    if (const auto mesh = w.GetMeshEngine())
        mesh->DrawUserPoints(w.CanvasSurface(), &w);
}

void RedrawSteps::RenderRefresh(frmPattern& w)
{
    // The colour is not used by the engine.
    if (const auto engine = w.GetRenderEngine())
        engine->Refresh(w.CanvasSurface(), modSettings::ColorViewportBG);
}

void RedrawSteps::DrawGuides(frmPattern& w)
{
    if (const auto ruler = w.getRuler())
        ruler->DrawGuides(&w);
}

void RedrawSteps::DrawOrigin(frmPattern& w)
{
    platform::PictureBox* pic = w.CanvasPicture();
    // The origin mark is clipped to the canvas picture's own width and height.
    if (const auto ruler = w.getRuler())
        ruler->DrawOrigin(pic->Surface(), pic->width(), pic->height(), &w);
}
