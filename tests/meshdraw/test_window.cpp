// Meshes in a drawing window: the redraw's draw area, the three View
// switches, deleting, and the navigator's thumbnail.
#include "docwin/DocWinFixture.h"
#include "MeshDrawFixture.h"
#include "mesh/frmMesh.h"
#include "platform/PictureBox.h"
#include "shell/modView.h"
#include "view/frmNavigator.h"
#include "view/modNavigator.h"
#include "model/modMath.h"
#include "render/clsDirectX.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <cmath>

using namespace testsupport;
using meshdraw::MakeMesh;

namespace {

// Mesh lines are drawn in this green so their pixels can be told apart from handles, numbers and
// gizmos.
constexpr std::int32_t kLines = platform::RGB(0, 128, 0);

class MeshWindow : public DocWinTest {
protected:
    // Sets the mesh colour before the window is created, then lets queued events run so the canvas
    // can be read.
    void SetUp() override
    {
        DocWinTest::SetUp();
        modSettings::ColorMesh = kLines;
        W = NewByKey();
        ASSERT_TRUE(W);
        Flush();
    }
    // Navigator and mesh option windows are modView state that would carry into the next test, so
    // each is closed if a test left it open.
    void TearDown() override
    {
        if (modView::NavigatorWindowVisible)
            modView::ToggleNavigatorWindow();
        if (modView::MeshOptionsWindowVisible)
            modView::ToggleMeshOptionsWindow();
        DocWinTest::TearDown();
    }
    // Toggles only when the window is hidden, since the call switches it either way; returns null
    // if the tool window is not a frmMesh.
    static frmMesh* ShowMeshWindow()
    {
        if (!modView::MeshOptionsWindowVisible)
            modView::ToggleMeshOptionsWindow();
        return qobject_cast<frmMesh*>(modView::GetToolWindow(modView::ToolWindow::MeshOptions));
    }
    // Whether a pixel within one pixel of (x, y) has the colour.
    bool Near(double x, double y, std::int32_t colour) const
    {
        // Rounds to the nearest pixel and takes the 3 x 3 box starting one pixel up and left, so
        // the given point is its centre.
        return Any(QRect(int(std::nearbyint(x)) - 1, int(std::nearbyint(y)) - 1, 3, 3), colour);
    }
    // Reads the window's canvas in canvas coordinates, so scrolling doesn't shift the point.
    std::int32_t At(int x, int y) const { return W->CanvasSurface().Point(x, y); }
    // Whether any pixel of the box has the colour.
    bool Any(const QRect& box, std::int32_t colour) const
    {
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (At(x, y) == colour)
                    return true;
        return false;
    }
    // Looks a menu item up in W by its object name.
    QAction* Item(const char* name) const { return modGlobal::FindMenuItem(W, QString::fromLatin1(name)); }
    // A 2 x 2 mesh from (100, 100) to (300, 300), its label at (200, 200).
    void AddSquareMesh()
    {
        W->GetMeshEngine()->AddMesh(MakeMesh({{V(100, 100), V(300, 100)}, {V(100, 300), V(300, 300)}}));
        // The window is redrawn at once so its pixels show the new mesh.
        W->RefreshWindow(true);
    }
    frmPattern* W = nullptr;
};

}  // namespace

TEST_F(MeshWindow, TheRedrawTakesTheScrolledVisiblePartAsTheDrawArea)
{
    // A 3000 x 2000 picture is larger than the container, so both scroll bars can move.
    W->GetPatternSampler()->Initialize(W, 3000, 2000, QString(), true, false, 72);
    // A container of 800 x 600.
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(W->parentWidget());
    ASSERT_TRUE(sub);
    sub->showNormal();
    Flush();
    // The sub window adds a frame around the container, so each pass grows it by the remaining
    // difference; at most three passes are tried before the size is asserted.
    for (int k = 0; k < 3 && W->GetContainer()->size() != QSize(800, 600); ++k) {
        sub->resize(sub->size() + QSize(800, 600) - W->GetContainer()->size());
        Flush();
    }
    ASSERT_EQ(W->GetContainer()->size(), QSize(800, 600));
    W->GetHScroll()->setValue(300);
    W->GetVScroll()->setValue(120);
    Flush();
    ASSERT_EQ(W->CanvasPicture()->pos(), QPoint(-300, -120));
    W->RefreshWindow(true);
    // The draw area is the scroll position plus the container size: (300, 120) to (300 + 800, 120
    // + 600).
    EXPECT_EQ(W->GetMeshEngine()->DrawAreaRect(), (DrawRect{300, 120, 1100, 720}));
}

TEST_F(MeshWindow, AMeshShowsItsLinesLabelHandlesAndGizmoAndTheViewItemsSwitchThem)
{
    AddSquareMesh();
    const std::int32_t handle = modSettings::ColorMeshPoint, gizmo = modSettings::ColorMeshGizmo;
    // The number box starts 6 pixels right of and below corner (300, 300) of the last point.
    const QRect label(200, 200, 30, 20), number(306, 306, 12, 14);
    auto expectShown = [&](bool handles, bool numbers, bool gizmos) {
        EXPECT_EQ(At(200, 100), kLines);
        EXPECT_TRUE(Any(label, kLines));
        // (295, 300) is 5 pixels left of the last corner: the handle outline when handles are
        // shown, otherwise the bottom mesh line under it.
        EXPECT_EQ(At(295, 300), handles ? handle : kLines);
        EXPECT_EQ(Any(number, handle), numbers);
        // The gizmo's axes run 25 pixels along the top and left edges from the origin corner (100,
        // 100) and cover the lines there.
        EXPECT_EQ(At(125, 100), gizmos ? gizmo : kLines);
        EXPECT_EQ(At(100, 125), gizmos ? gizmo : kLines);
    };
    // A new window starts with handles and gizmos shown and numbers hidden; each menu trigger
    // flips one of the three.
    expectShown(true, false, true);
    Item("mnuViewPoints")->trigger();
    expectShown(false, false, true);
    Item("mnuViewPointNumbers")->trigger();
    expectShown(false, true, true);
    Item("mnuViewObjectGizmo")->trigger();
    expectShown(false, true, false);
    Item("mnuViewPoints")->trigger();
    Item("mnuViewPointNumbers")->trigger();
    Item("mnuViewObjectGizmo")->trigger();
    expectShown(true, false, true);
}

TEST_F(MeshWindow, ARadialMeshFromTheMeshWindowShowsAndItsDeleteButtonClearsIt)
{
    frmMesh* win = ShowMeshWindow();
    ASSERT_TRUE(win);
    const auto doc = W->GetMeshEngine();
    doc->AddSegment(MakeSegment({}, {V(40, 100), V(60, 200), V(80, 300)}));
    Vertex axis;
    axis.X = 300;
    // A symmetry point at x 300 serves as the axis the mesh is built around from the three-point
    // segment.
    doc->CopySymmetry(axis);
    QTest::mouseClick(win->cmdCreateMesh, Qt::LeftButton);
    ASSERT_EQ(doc->MeshCount, 1);
    const Mesh mesh = doc->GetMesh(1);
    ASSERT_GE(mesh.SegmentCount, 2);
    ASSERT_GE(mesh.Segments.at(2).PointCount, 3);
    // o and a are the first two points of row 1, which set the gizmo's x direction; p and q are
    // points 2 and 3 of row 2.
    const Vertex& o = mesh.Segments.at(1).Points.at(1);
    const Vertex& a = mesh.Segments.at(1).Points.at(2);
    const Vertex& p = mesh.Segments.at(2).Points.at(2);
    const Vertex& q = mesh.Segments.at(2).Points.at(3);
    const Vertex centre = modMath::GetMeshCenter(mesh.Segments, mesh.SegmentCount);
    const double ux = (a.X - o.X) / std::hypot(a.X - o.X, a.Y - o.Y), uy = (a.Y - o.Y) / std::hypot(a.X - o.X, a.Y - o.Y);
    auto shows = [&](bool lines, bool handles, bool gizmo) {
        EXPECT_EQ(Near((p.X + q.X) / 2, (p.Y + q.Y) / 2, kLines), lines);
        EXPECT_EQ(At(int(std::nearbyint(p.X)), int(std::nearbyint(p.Y))) == modSettings::ColorMeshPoint, handles);
        // 30 pixels from o along the unit vector towards a lies inside the 50-pixel x axis of the
        // gizmo.
        EXPECT_EQ(Near(o.X + 30 * ux, o.Y + 30 * uy, modSettings::ColorMeshGizmo), gizmo);
    };
    // The new mesh is selected: filled red handles and a red label.
    shows(true, true, true);
    EXPECT_TRUE(Any(QRect(int(centre.X), int(centre.Y), 20, 12), platform::RGB(255, 0, 0)));
    Item("mnuViewPoints")->trigger();
    shows(true, false, true);
    Item("mnuViewObjectGizmo")->trigger();
    shows(true, false, false);
    Item("mnuViewPoints")->trigger();
    Item("mnuViewObjectGizmo")->trigger();
    shows(true, true, true);

    // The scripted message answers Yes to the delete prompt so the click really removes the mesh.
    ScriptedMessages answers({{QStringLiteral("delete Mesh"), platform::MsgResult::Yes}});
    QTest::mouseClick(win->cmdDeleteMesh, Qt::LeftButton);
    EXPECT_EQ(doc->MeshCount, 0);
    // With the only mesh gone, the window no longer shows its lines, handles or gizmo.
    shows(false, false, false);
}

TEST_F(MeshWindow, ARenderWindowShowsTheElementGizmoAtTheEnginesZoomAndShift)
{
    const auto doc = W->GetMeshEngine();
    // Slot 0 is unused; element 1 holds the tiles, and ElementCount 1 counts just that one.
    doc->CopyElements(CowList<Element>{Element{}, MakeElement(2, 2, 99, 99)});
    doc->ElementCount = 1;
    auto engine = std::make_shared<clsDirectX>();
    engine->RenderZoom = 0.5;
    engine->OffsetX = 40;
    engine->OffsetY = 20;
    W->SetOutputMode(OutputMode::Render);
    W->setRenderEngine(engine);
    W->RefreshWindow(true);
    // The first tile's corner 1 at (100, 100): (140, 120) x 0.5.
    const std::int32_t gizmo = modSettings::ColorMeshGizmo;
    // Corner 1 at (100, 100) plus the engine's offset (40, 20) and times its zoom 0.5 gives (70,
    // 60); 25 pixels along each axis is inside the 50-pixel gizmo.
    EXPECT_TRUE(Near(70 + 25, 60, gizmo));  // x along the top edge
    EXPECT_TRUE(Near(70, 60 + 25, gizmo));  // y along the left edge
    // Where the gizmo would sit without the engine's zoom and shift, there is none.
    EXPECT_FALSE(Near(100 + 25, 100, gizmo));
}

TEST_F(MeshWindow, TheNavigatorThumbnailShowsTheMeshLines)
{
    AddSquareMesh();
    modView::ToggleNavigatorWindow();
    auto* nav = qobject_cast<frmNavigator*>(modView::GetToolWindow(modView::ToolWindow::Navigator));
    ASSERT_TRUE(nav);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(nav));
    modNavigator::DrawNavigator(W);
    // The navigator draws the picture scaled by NavigatorScale, so canvas points are multiplied by
    // s before checking.
    const double s = modNavigator::NavigatorScale;
    ASSERT_GT(s, 0);
    const platform::Surface& thumb = nav->picNavigator->Surface();
    auto near = [&](double x, double y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (thumb.Point(std::nearbyint(x) + dx, std::nearbyint(y) + dy) == kLines)
                    return true;
        return false;
    };
    // The top row's middle and the left column's middle lie on mesh lines; the square's centre at
    // (200, 200) does not.
    EXPECT_TRUE(near(200 * s, 100 * s));  // row 1
    EXPECT_TRUE(near(100 * s, 200 * s));  // column 1
    EXPECT_FALSE(near(200 * s, 200 * s));
    EXPECT_FALSE(thumb.AutoRedraw);
    // The document's own zoom and the window's draw area are left alone.
    EXPECT_EQ(W->GetMeshEngine()->ZoomFactor, 1);
}
