// Meshes in a drawing window: the redraw's draw area, the three View
// switches, deleting, and the navigator's thumbnail.
#include "docwin/DocWinFixture.h"
#include "MeshDrawFixture.h"
#include "platform/PictureBox.h"
#include "shell/modView.h"
#include "view/frmNavigator.h"
#include "view/modNavigator.h"

#include <QMdiSubWindow>

using namespace testsupport;
using meshdraw::MakeMesh;

namespace {

constexpr std::int32_t kLines = platform::RGB(0, 128, 0);

class MeshWindow : public DocWinTest {
protected:
    void SetUp() override
    {
        DocWinTest::SetUp();
        modSettings::ColorMesh = kLines;
        W = NewByKey();
        ASSERT_TRUE(W);
        Flush();
    }
    void TearDown() override
    {
        if (modView::NavigatorWindowVisible)
            modView::ToggleNavigatorWindow();
        DocWinTest::TearDown();
    }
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
    QAction* Item(const char* name) const { return modGlobal::FindMenuItem(W, QString::fromLatin1(name)); }
    // A 2 x 2 mesh from (100, 100) to (300, 300), its label at (200, 200).
    void AddSquareMesh()
    {
        W->GetMeshEngine()->AddMesh(MakeMesh({{V(100, 100), V(300, 100)}, {V(100, 300), V(300, 300)}}));
        W->RefreshWindow(true);
    }
    frmPattern* W = nullptr;
};

}  // namespace

TEST_F(MeshWindow, TheRedrawTakesTheScrolledVisiblePartAsTheDrawArea)
{
    W->GetPatternSampler()->Initialize(W, 3000, 2000, QString(), true, false, 72);
    // A container of 800 x 600.
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(W->parentWidget());
    ASSERT_TRUE(sub);
    sub->showNormal();
    Flush();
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
    EXPECT_EQ(W->GetMeshEngine()->DrawAreaRect(), (DrawRect{300, 120, 1100, 720}));
}

TEST_F(MeshWindow, AMeshShowsItsLinesLabelHandlesAndGizmoAndTheViewItemsSwitchThem)
{
    AddSquareMesh();
    const std::int32_t handle = modSettings::ColorMeshPoint, gizmo = modSettings::ColorMeshGizmo;
    const QRect label(200, 200, 30, 20), number(306, 306, 12, 14);
    auto expectShown = [&](bool handles, bool numbers, bool gizmos) {
        EXPECT_EQ(At(200, 100), kLines);
        EXPECT_TRUE(Any(label, kLines));
        EXPECT_EQ(At(295, 300), handles ? handle : kLines);
        EXPECT_EQ(Any(number, handle), numbers);
        EXPECT_EQ(At(125, 100), gizmos ? gizmo : kLines);
        EXPECT_EQ(At(100, 125), gizmos ? gizmo : kLines);
    };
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

TEST_F(MeshWindow, DeletingTheMeshClearsItFromTheCanvas)
{
    AddSquareMesh();
    ASSERT_EQ(At(200, 100), kLines);
    ScriptedMessages answers({{QStringLiteral("delete Mesh"), platform::MsgResult::Yes}});
    W->DeleteMesh();
    EXPECT_EQ(W->GetMeshEngine()->MeshCount, 0);
    EXPECT_NE(At(200, 100), kLines);
    EXPECT_NE(At(295, 300), modSettings::ColorMeshPoint);
    EXPECT_NE(At(125, 100), modSettings::ColorMeshGizmo);
}

TEST_F(MeshWindow, TheNavigatorThumbnailShowsTheMeshLines)
{
    AddSquareMesh();
    modView::ToggleNavigatorWindow();
    auto* nav = qobject_cast<frmNavigator*>(modView::GetToolWindow(modView::ToolWindow::Navigator));
    ASSERT_TRUE(nav);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(nav));
    modNavigator::DrawNavigator(W);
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
    EXPECT_TRUE(near(200 * s, 100 * s));  // row 1
    EXPECT_TRUE(near(100 * s, 200 * s));  // column 1
    EXPECT_FALSE(near(200 * s, 200 * s));
    EXPECT_FALSE(thumb.AutoRedraw);
    // The document's own zoom and the window's draw area are left alone.
    EXPECT_EQ(W->GetMeshEngine()->ZoomFactor, 1);
}
