/*
 * Checks the document window's redraw by swapping its drawing steps for a Recorder that logs each
 * call with its switches, so one redraw is a list of strings to compare. The fixture replaces the
 * tick count with the field Now, so the tests decide exactly how far apart two redraws are and can
 * drive the thinning that DisplayUpdateSpeed controls. SetUp opens a window, flushes its pending
 * events and only then installs the recorder. Run clears the log, calls RefreshWindow and returns
 * what was drawn, and Area builds the draw-area entry expected for the current scroll position.
 */
#include "DocWinFixture.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/PictureBox.h"
#include "render/clsDirectX.h"
#include "shell/RedrawSteps.h"
#include "view/clsView.h"

#include <QScrollBar>

using namespace testsupport;

namespace {

// Records each drawing step with the switches it was given.
class Recorder : public RedrawSteps {
public:
    // One entry per step in call order, each a step name followed by its switches; Run clears it
    // before every redraw.
    QStringList Calls;
    // Optional hook run from inside DrawSegments, which lets a test ask for a redraw while one is
    // in progress.
    std::function<void(frmPattern&)> DuringSegments;

    void DrawNavigatorViewRectangle(frmPattern&) override { Calls << "NavigatorView"; }
    void DrawSetArea(frmPattern&, double X1, double Y1, double X2, double Y2) override
    {
        // The draw area is logged as left, top, right, bottom, in the format Area builds for
        // comparison.
        Calls << QStringLiteral("Area %1 %2 %3 %4").arg(X1).arg(Y1).arg(X2).arg(Y2);
    }
    void ClearScreen(frmPattern&) override { Calls << "Clear"; }
    void DrawBackGround(frmPattern&) override { Calls << "Background"; }
    void DrawRuler(frmPattern&) override { Calls << "Ruler"; }
    void DrawMeshTiles(frmPattern&) override { Calls << "MeshTiles"; }
    // QString::arg formats each bool as 1 or 0, so "MeshPoints 10" means the first switch is on
    // and the second off.
    void DrawMeshPoints(frmPattern&, bool p, bool n) override { Calls << QStringLiteral("MeshPoints %1%2").arg(p).arg(n); }
    void DrawSegments(frmPattern& w, bool d) override
    {
        Calls << QStringLiteral("Segments %1").arg(d);
        if (DuringSegments)
            DuringSegments(w);
    }
    void DrawSegmentPoints(frmPattern&, bool p, bool n, bool d) override
    {
        Calls << QStringLiteral("SegmentPoints %1%2%3").arg(p).arg(n).arg(d);
    }
    void DrawMeshGizmo(frmPattern&, bool g) override { Calls << QStringLiteral("MeshGizmo %1").arg(g); }
    void DrawSegmentGizmo(frmPattern&, bool g) override { Calls << QStringLiteral("SegmentGizmo %1").arg(g); }
    void DrawSymmetryLine(frmPattern&) override { Calls << "Symmetry"; }
    void DrawUserPoints(frmPattern&) override { Calls << "UserPoints"; }
    void DrawInfoText(frmPattern&) override { Calls << "InfoText"; }
    void RenderRefresh(frmPattern&) override { Calls << "RenderRefresh"; }
    void DrawElementGizmo(frmPattern&, bool g) override { Calls << QStringLiteral("ElementGizmo %1").arg(g); }
    void RefreshElements(frmPattern&) override { Calls << "Elements"; }
    void DrawGuides(frmPattern&) override { Calls << "Guides"; }
    void DrawOrigin(frmPattern&) override { Calls << "Origin"; }
    void DrawMassCenter(frmPattern&, double X, double Y) override { Calls << QStringLiteral("MC %1 %2").arg(X).arg(Y); }
};

}  // namespace

class Redraw : public DocWinTest {
protected:
    void SetUp() override
    {
        DocWinTest::SetUp();
        // The lambda captures the fixture, so moving Now is the only way time passes for the
        // window.
        platform::SetTickCountSource([this] { return Now; });
        W = NewByKey();
        ASSERT_TRUE(W);
        // Flushed before the recorder goes in, so redraws left pending from opening the window are
        // not logged.
        Flush();
        W->SetRedrawSteps(Rec);
    }
    void TearDown() override
    {
        // DisplayUpdateSpeed is a global setting, so it is put back for the tests that follow.
        modSettings::DisplayUpdateSpeed = modSettings::Defaults::DisplayUpdateSpeed;
        DocWinTest::TearDown();
    }
    // The calls of one redraw.
    QStringList Run(bool now)
    {
        Rec->Calls.clear();
        W->RefreshWindow(now);
        return Rec->Calls;
    }
    QString Area() const
    {
        // When scrolled, the canvas picture sits at a negative offset in its container, so
        // negating that offset gives the visible part. For example, a picture at (-200, 0) in a
        // 640x480 container gives "Area 200 0 840 480".
        const QWidget* c = W->GetContainer();
        const QPoint p = W->CanvasPicture()->pos();
        return QStringLiteral("Area %1 %2 %3 %4").arg(-p.x()).arg(-p.y()).arg(-p.x() + c->width()).arg(-p.y() + c->height());
    }

    // Each test moves Now forward before it expects a full redraw, because at the default speed of
    // 0 a call in the same tick as the last full one is thinned.
    std::int32_t Now = 100000;
    std::shared_ptr<Recorder> Rec = std::make_shared<Recorder>();
    frmPattern* W = nullptr;
};

TEST_F(Redraw, DrawingWindowDrawsItsLayersInOrder)
{
    // These are the layers for the view switches a new window starts with, in the order they are
    // drawn.
    const QStringList layers = {"Ruler",        "MeshTiles",      "MeshPoints 10", "Segments 0",
                                "SegmentPoints 101", "MeshGizmo 1", "SegmentGizmo 1", "Symmetry",
                                "UserPoints",   "InfoText",       "Guides",        "Origin"};
    Now += 1000;
    EXPECT_EQ(Run(true), QStringList({"NavigatorView", Area(), "Clear", "Background"}) + layers);
    // Not forced: the background is painted over the old drawing.
    Now += 1000;
    EXPECT_EQ(Run(false), QStringList({"NavigatorView", Area(), "Background"}) + layers);
    // Background off: cleared every time.
    W->GetView()->ToggleBackGround(W);
    Now += 1000;
    EXPECT_EQ(Run(false), QStringList({"NavigatorView", Area(), "Clear"}) + layers);

    // Scrolled: the draw area is the part in view.
    W->GetView()->TogglePointNumbers(W);
    W->GetView()->ToggleObjectGizmo(W);
    W->GetView()->ToggleRulers(W);
    // Scrolled to the far right, so the area no longer starts at 0 and Area has to follow the
    // picture's position.
    W->GetHScroll()->setValue(W->GetHScroll()->maximum());
    Now += 1000;
    const QStringList calls = Run(true);
    EXPECT_EQ(calls.mid(1, 1), QStringList{Area()});
    // Starting at index 3 skips NavigatorView, the area and Clear; Ruler is gone because the
    // rulers were toggled off.
    EXPECT_EQ(calls.mid(3), (QStringList{"MeshTiles", "MeshPoints 11", "Segments 0", "SegmentPoints 111",
                                         "MeshGizmo 0", "SegmentGizmo 0", "Symmetry", "UserPoints", "InfoText",
                                         "Guides"}));
}

TEST_F(Redraw, ElementRenderAndOtherWindowsDrawTheirOwnSteps)
{
    W->SetOutputMode(OutputMode::Element);
    // Element mode draws the elements in place of the mesh and segment layers; with a render
    // engine set, RenderRefresh comes right after Clear.
    EXPECT_EQ(Run(true), (QStringList{"NavigatorView", Area(), "Clear", "Ruler", "Elements", "Guides", "Origin"}));
    W->setRenderEngine(std::make_shared<clsDirectX>());
    EXPECT_EQ(Run(true),
              (QStringList{"NavigatorView", Area(), "Clear", "RenderRefresh", "Ruler", "Elements", "Guides", "Origin"}));

    W->SetOutputMode(OutputMode::Render);
    EXPECT_EQ(Run(true), (QStringList{"NavigatorView", Area(), "RenderRefresh", "Ruler", "ElementGizmo 1", "Guides",
                                      "Origin"}));
    W->setRenderEngine(nullptr);
    EXPECT_EQ(Run(true), (QStringList{"NavigatorView", Area(), "Ruler", "Guides", "Origin"}));

    W->SetOutputMode(OutputMode());
    EXPECT_EQ(Run(true), (QStringList{"NavigatorView", Area(), "Guides", "Origin"}));
}

TEST_F(Redraw, CallsTooSoonAfterAFullRedrawAreThinned)
{
    // A thinned call still draws these three steps, so a full redraw is anything longer than three
    // calls.
    const QStringList thin = {"NavigatorView", "Guides", "Origin"};
    modSettings::DisplayUpdateSpeed = 500;
    Now += 10000;
    EXPECT_GT(Run(false).size(), 3);  // full
    Now += 100;
    // With T as the first full redraw, T+100 is thinned, the forced call at T+200 restarts the
    // count, T+600 and T+700 are thinned, and T+701 is full. So a redraw is full only when more
    // than DisplayUpdateSpeed ticks have passed since the last full one.
    EXPECT_EQ(Run(false), thin);
    Now += 100;
    EXPECT_GT(Run(true).size(), 3);  // forced: full, and the count starts again
    Now += 400;
    EXPECT_EQ(Run(false), thin);
    Now += 100;
    EXPECT_EQ(Run(false), thin);  // exactly 500 after the last full one
    Now += 1;
    EXPECT_GT(Run(false).size(), 3);

    // The default 0 thins only a call in the same tick.
    modSettings::DisplayUpdateSpeed = 0;
    // Now is unchanged since the last full redraw, so the difference is 0, which does not exceed
    // 0.
    EXPECT_EQ(Run(false), thin);
    Now += 1;
    EXPECT_GT(Run(false).size(), 3);

    // A difference beyond 32 bits is not compared: full.
    modSettings::DisplayUpdateSpeed = 500;
    Now = std::numeric_limits<std::int32_t>::max() - 10;
    Run(true);
    // Going from just under the 32-bit maximum to just over the minimum makes the tick difference
    // overflow. The expectation is a full redraw.
    Now = std::numeric_limits<std::int32_t>::min() + 10;
    EXPECT_GT(Run(false).size(), 3);
}

TEST_F(Redraw, TheCaptionIsRebuiltOnEveryCallAndThePivotMarkAlsoOnThinnedCalls)
{
    modSettings::DisplayUpdateSpeed = 500;
    W->SetChanged(true);
    Now += 10000;
    Run(true);
    EXPECT_EQ(W->windowTitle(), QStringLiteral("Untitled* - Mesh & Segments @ 100%"));
    W->SetChanged(false);
    W->GetMeshEngine()->ZoomFactor = 0.5;
    modUI::TogglePointRotate();
    W->Tool.RotatePivotFixed = true;
    W->Tool.RotatePivotX = 30;
    W->Tool.RotatePivotY = 40;
    Now += 1;
    // The pivot (30, 40) divided by the zoom of 0.5 gives the mark at 60 80.
    EXPECT_EQ(Run(false), (QStringList{"NavigatorView", "Guides", "Origin", "MC 60 80"}));
    EXPECT_EQ(W->windowTitle(), QStringLiteral("Untitled - Mesh & Segments @ 50%"));
    // Pinned but not armed: no mark. The scale tool's pivot likewise (a
    // change of tool frees it, so it is pinned after arming).
    modUI::TogglePointScale();
    W->Tool.ScalePivotFixed = true;
    W->Tool.ScalePivotX = 10;
    W->Tool.ScalePivotY = 5;
    // The scale pivot (10, 5) divided by the zoom of 0.5 gives "MC 20 10".
    EXPECT_EQ(Run(false), (QStringList{"NavigatorView", "Guides", "Origin", "MC 20 10"}));
    // A zoom of 0 marks nothing rather than dividing by it.
    W->GetMeshEngine()->ZoomFactor = 0;
    EXPECT_EQ(Run(false), (QStringList{"NavigatorView", "Guides", "Origin"}));
}

TEST_F(Redraw, ARedrawAskedForDuringARedrawReturnsAtOnce)
{
    int nested = 0;
    // Both a forced and an unforced refresh are asked for mid-draw; nested counts any calls they
    // add, which must be none.
    Rec->DuringSegments = [&](frmPattern& w) {
        const qsizetype before = Rec->Calls.size();
        w.RefreshWindow(true);
        w.RefreshWindow(false);
        nested += int(Rec->Calls.size() - before);
    };
    const QStringList calls = Run(true);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(calls.count("NavigatorView"), 1);
    EXPECT_EQ(calls.last(), QStringLiteral("Origin"));
    // The guard is cleared afterwards.
    Rec->DuringSegments = {};
    // Moved on one tick so this redraw is not thinned and really shows whether the guard was left
    // set.
    Now += 1;
    EXPECT_EQ(Run(true).count("Segments 0"), 1);
}

// The canvas shows its back store; a scroll renews the store and the canvas
// is drawn again from the event loop, never inside the paint.
TEST_F(Redraw, ScrollingRedrawsTheRenewedStoreAfterTheEvent)
{
    // A red background picture over the whole canvas.
    W->SetRedrawSteps(nullptr);  // the real drawers
    clsSampler* canvas = W->GetPatternSampler();
    // The picture is the canvas's own size, so any pixel in view should come out red.
    QImage red(int(canvas->GetCanvasWidth()), int(canvas->GetCanvasHeight()), QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(Path("red.bmp")));
    canvas->Initialize(W, float(red.width()), float(red.height()), Path("red.bmp"), false, false, 72);
    Now += 1;
    W->RefreshWindow(true);
    ASSERT_GT(W->GetHScroll()->maximum(), 0);
    W->GetHScroll()->setValue(W->GetHScroll()->maximum());
    // repaint paints at once, from whatever the store holds after the scroll.
    W->CanvasPicture()->repaint();
    Now += 1;
    Flush();
    const QRect vis = W->CanvasPicture()->Surface().VisibleRect();
    EXPECT_EQ(vis.left(), W->GetHScroll()->maximum());
    EXPECT_EQ(W->CanvasPicture()->Surface().Point(vis.left() + 3, vis.top() + 3), platform::RGB(255, 0, 0));
    // The store is the container's size, so it holds only the part of the canvas in view.
    EXPECT_EQ(W->CanvasPicture()->Surface().Store().size(), W->GetContainer()->size());

    // With a long interval the renewed store is drawn once the interval has
    // passed, by a forced redraw.
    W->SetRedrawSteps(Rec);
    modSettings::DisplayUpdateSpeed = 50;
    Now += 1;
    W->RefreshWindow(true);
    Rec->Calls.clear();
    W->GetHScroll()->setValue(0);
    QCoreApplication::processEvents();
    // The scroll's own redraw comes within the 50-tick interval of the forced one, so it is
    // thinned.
    EXPECT_EQ(Rec->Calls, (QStringList{"NavigatorView", "Guides", "Origin"}));
    // With the background on, Clear is logged only by a forced full redraw, so its arrival shows
    // the later redraw came from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Rec->Calls.contains("Clear"); }, 5000));
}
