// A document window with a canvas of a chosen size, for the zoom, navigator
// and canvas dialog tests.
#pragma once

#include "docwin/DocWinFixture.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/PictureBox.h"
#include "view/modNavigator.h"

#include <QScrollBar>

namespace testsupport {

class ZoomTest : public DocWinTest {
protected:
    // A new drawing window whose canvas is Width x Height pixels at zoom 1,
    // scrolled to the top left.
    frmPattern* NewCanvas(float Width, float Height)
    {
        frmPattern* w = NewByKey();
        if (!w)
            return nullptr;
        w->GetPatternSampler()->Initialize(w, Width, Height, QString(), true, false, 72);
        modNavigator::SetZoom(w, 100, 0, 0);
        Flush();
        return w;
    }
    static double MeshZoom(frmPattern* w) { return w->GetMeshEngine()->ZoomFactor; }
    static double CanvasZoom(frmPattern* w) { return w->GetPatternSampler()->ZoomFactor; }
    static QSize View(frmPattern* w) { return w->GetContainer()->size(); }
    static QPoint Scroll(frmPattern* w) { return {w->GetHScroll()->value(), w->GetVScroll()->value()}; }
    static QSize Picture(frmPattern* w) { return w->CanvasPicture()->size(); }
};

}  // namespace testsupport
