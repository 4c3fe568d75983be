// The element window on the real windows: what a build opens and every
// redraw draws, its switches, zoom, scrolling and thumbnail, joints built
// and removed there, and its file.
#include "elements/ElementRecords.h"
#include "mesh/MeshFixture.h"
#include "platform/PictureBox.h"
#include "model/modMath.h"
#include "shell/MessageLog.h"
#include "view/frmNavigator.h"
#include "view/modNavigator.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <cmath>

using namespace testsupport;
using elementtest::GridMesh;

namespace {

constexpr std::int32_t kTiles = platform::RGB(0, 0, 160);
constexpr std::int32_t kGrid = platform::RGB(150, 150, 150);

class ElementLayoutWindow : public MeshWindowTest {
protected:
    void SetUp() override
    {
        MeshWindowTest::SetUp();
        modSettings::ColorElement = kTiles;
        Win->txtElementSliceCount->setText(QStringLiteral("1"));
    }
    void TearDown() override
    {
        if (modView::NavigatorWindowVisible)
            modView::ToggleNavigatorWindow();
        for (frmPattern* w : Windows())
            if (w)
                w->SetChanged(false);
        MeshWindowTest::TearDown();
    }
    // The element window that a build opened.
    frmPattern* ElementWindow() const
    {
        for (frmPattern* w : Windows())
            if (w != W && w->getOutputMode() == OutputMode::Element)
                return w;
        return nullptr;
    }
    static QAction* Item(frmPattern* w, const char* name)
    {
        return modGlobal::FindMenuItem(w, QString::fromLatin1(name));
    }
    // The pixel of w's canvas at canvas point (x, y), at the window's zoom.
    static std::int32_t At(frmPattern* w, double x, double y)
    {
        const double z = w->GetMeshEngine()->ZoomFactor;
        return w->CanvasSurface().Point(std::nearbyint(x * z), std::nearbyint(y * z));
    }
    // Whether a pixel within one of canvas point (x, y) has the colour.
    static bool Near(frmPattern* w, double x, double y, std::int32_t colour)
    {
        const double z = w->GetMeshEngine()->ZoomFactor;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (w->CanvasSurface().Point(std::nearbyint(x * z) + dx, std::nearbyint(y * z) + dy) == colour)
                    return true;
        return false;
    }
    // Whether any pixel of the picture box has the colour.
    static bool Any(frmPattern* w, const QRect& box, std::int32_t colour)
    {
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (w->CanvasSurface().Point(x, y) == colour)
                    return true;
        return false;
    }
    // Past the redraw the display speed holds back after the visible part
    // of the window changed.
    static void Settle(frmPattern* w)
    {
        Flush();
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->RedrawWaiting(); }));
    }
    // A drawing whose one mesh makes an element of 4 x 2 tiles from
    // (40, 25) to (1000, 600).
    void BuildFromGrid()
    {
        W->GetMeshEngine()->AddMesh(GridMesh(3, 5, 40, 25, 240, 287.5));
        W->CreateElements();
    }
};

}  // namespace

TEST_F(ElementLayoutWindow, TheWindowDrawsItsOwnCopyByItsSwitchesAndZoom)
{
    // No elements: nothing opens, nothing is drawn.
    W->GetMeshEngine()->RefreshElements(W, true, false);
    W->GetMeshEngine()->RefreshElements(W, false, false);
    EXPECT_EQ(Windows().size(), 1);

    BuildFromGrid();
    frmPattern* e = ElementWindow();
    ASSERT_TRUE(e);
    EXPECT_EQ(Active(), e);
    EXPECT_EQ(e->CanvasPicture()->size(), QSize(1040, 625));
    EXPECT_EQ(W->GetMeshEngine()->DrawAreaRect(), (DrawRect{0, 0, 1040, 625}));
    const std::shared_ptr<clsMesh> copy = e->GetMeshEngine();
    const std::int32_t handle = modSettings::ColorElementPoint, gizmo = modSettings::ColorMeshGizmo;
    // Tile edges over the grid, the caption above the box, the corner
    // handle, the gizmo along the first row and the label at the centre.
    auto shows = [&](bool handles, bool gizmos) {
        EXPECT_EQ(At(e, 400, 25), kTiles);
        EXPECT_EQ(At(e, 40, 400), kTiles);
        EXPECT_TRUE(Any(e, QRect(40, 0, 40, 25), kGrid));
        EXPECT_EQ(At(e, 35, 25), handles ? handle : e->CanvasSurface().BackColor);
        EXPECT_EQ(At(e, 65, 25), gizmos ? gizmo : kTiles);
        EXPECT_TRUE(Any(e, QRect(520, 312, 20, 14), kTiles));
    };
    {
        SCOPED_TRACE("opened");
        shows(true, true);
    }
    Item(e, "mnuViewPoints")->trigger();
    {
        SCOPED_TRACE("Vertices off");
        shows(false, true);
    }
    Item(e, "mnuViewObjectGizmo")->trigger();
    {
        SCOPED_TRACE("Object Gizmo off");
        shows(false, false);
    }
    Item(e, "mnuViewPoints")->trigger();
    Item(e, "mnuViewObjectGizmo")->trigger();

    // A redraw of the window opens nothing, keeps the draw area its redraw
    // set and marks nothing changed; Selection changes nothing.
    e->SetChanged(false);
    const DrawRect area = copy->DrawAreaRect();
    EXPECT_EQ(area.X1, 0);
    EXPECT_EQ(area.X2, e->GetContainer()->width());
    e->ClearScreen();
    copy->RefreshElements(e, false, true);
    const QImage withSelection = e->CanvasSurface().Store().copy();
    e->ClearScreen();
    copy->RefreshElements(e, false, false);
    EXPECT_EQ(e->CanvasSurface().Store(), withSelection);
    EXPECT_EQ(Windows().size(), 2);
    EXPECT_EQ(copy->DrawAreaRect(), area);
    EXPECT_FALSE(e->getChanged());

    // Zoom In draws the copy at the window's zoom; the drawing window's
    // zoom has nothing to do with it.
    SetZoom(W, 3);
    Item(e, "mnuViewZoomIn")->trigger();
    const double z = copy->ZoomFactor;
    ASSERT_GT(z, 1);
    e->GetHScroll()->setValue(0);
    e->GetVScroll()->setValue(0);
    Flush();
    e->RefreshWindow(true);
    EXPECT_EQ(At(e, 40, 200), kTiles);
    EXPECT_EQ(At(e, 200, 25), kTiles);
    EXPECT_NE(e->CanvasSurface().Point(40, 200), kTiles);

    // Edits in one window do not reach the other.
    W->GetMeshEngine()->DeleteElements();
    e->RefreshWindow(true);
    EXPECT_EQ(copy->ElementCount, 1);
    EXPECT_EQ(At(e, 40, 200), kTiles);
    copy->EditElement(1, QStringLiteral("Front"));
    EXPECT_EQ(W->GetMeshEngine()->ElementCount, 0);
}

TEST_F(ElementLayoutWindow, AMaterialBeyondTheListDrawsInTheElementColour)
{
    BuildFromGrid();
    frmPattern* e = ElementWindow();
    ASSERT_TRUE(e);
    const std::shared_ptr<clsMesh> copy = e->GetMeshEngine();
    QList<Material> materials{Material{}, Material{}, Material{}};
    materials[1].Color = materials[2].Color = platform::RGB(200, 0, 200);
    copy->CopyMaterials(materials);
    copy->MaterialCount = 2;
    CowList<Element> elements = copy->ElementList();
    Element one = elements.at(1);
    one.MaterialIndex = 99;
    elements[1] = one;
    copy->CopyElements(elements);
    e->RefreshWindow(true);
    EXPECT_EQ(At(e, 400, 25), kTiles);
    one.MaterialIndex = 2;
    elements[1] = one;
    copy->CopyElements(elements);
    e->RefreshWindow(true);
    EXPECT_EQ(At(e, 400, 25), platform::RGB(200, 0, 200));
}

// The element of a one-row mesh has no tiles and so no place on the
// canvas: it draws nothing, not even its label at the canvas corner, while
// the piece beside it draws its tiles and its label.
TEST_F(ElementLayoutWindow, AnElementWithoutTilesDrawsNothingItsLabelIncluded)
{
    W->GetMeshEngine()->AddMesh(GridMesh(1, 4, 40, 300, 30, 0));
    W->GetMeshEngine()->AddMesh(GridMesh(2, 2, 100, 100, 60, 60));
    W->CreateElements();
    frmPattern* e = ElementWindow();
    ASSERT_TRUE(e);
    const std::shared_ptr<clsMesh> copy = e->GetMeshEngine();
    ASSERT_EQ(copy->ElementCount, 2);
    QList<std::int32_t> rows{copy->GetElement(1).TileYCount, copy->GetElement(2).TileYCount};
    std::sort(rows.begin(), rows.end());
    ASSERT_EQ(rows, (QList<std::int32_t>{0, 1}));
    e->RefreshWindow(true);
    EXPECT_EQ(At(e, 160, 130), kTiles);
    EXPECT_TRUE(Any(e, QRect(131, 131, 24, 18), kTiles));  // the piece's label at its centre
    EXPECT_FALSE(Any(e, QRect(0, 0, 40, 24), kTiles));     // none at the corner
}

TEST_F(ElementLayoutWindow, ScrollingDrawsTheNewlyShownPartAndTheThumbnailShowsGridsAndTiles)
{
    BuildFromGrid();
    frmPattern* e = ElementWindow();
    ASSERT_TRUE(e);
    SetZoom(e, 4);
    // Row 2 of the tiles at y = 312.5, 1250 picture pixels down.
    e->GetVScroll()->setValue(1100);
    e->GetHScroll()->setValue(500);
    Flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return At(e, 200, 312.5) == kTiles; }));
    const DrawRect area = e->GetMeshEngine()->DrawAreaRect();
    EXPECT_EQ(area.X1, 500);
    EXPECT_EQ(area.Y1, 1100);

    // The last tile's far corner pulled in: the grid box's lower right
    // corner then has no tile edge near it.
    const std::shared_ptr<clsMesh> copy = e->GetMeshEngine();
    CowList<Element> elements = copy->ElementList();
    Element one = elements.at(1);
    Tile last = one.Tiles.Ref(4, 2);
    last.Points[3].X = 900;
    last.Points[3].Y = 500;
    one.Tiles.Set(4, 2, last);
    elements[1] = one;
    copy->CopyElements(elements);
    copy->ElementGridInitialize(1);
    ASSERT_EQ(copy->GetElement(1).Grid.MaxX, 1000);
    ASSERT_EQ(copy->GetElement(1).Grid.MaxY, 600);

    modView::ToggleNavigatorWindow();
    auto* nav = qobject_cast<frmNavigator*>(modView::GetToolWindow(modView::ToolWindow::Navigator));
    ASSERT_TRUE(nav);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(nav));
    modNavigator::DrawNavigator(e);
    const double s = modNavigator::NavigatorScale;
    ASSERT_GT(s, 0);
    const platform::Surface& thumb = nav->picNavigator->Surface();
    auto near = [&](double x, double y, std::int32_t colour) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (thumb.Point(std::nearbyint(x * s) + dx, std::nearbyint(y * s) + dy) == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(near(400, 25, kTiles));
    EXPECT_TRUE(near(520, 600, kTiles));
    EXPECT_TRUE(near(1000, 580, kGrid));
    EXPECT_TRUE(near(980, 600, kGrid));
    EXPECT_FALSE(thumb.AutoRedraw);
    EXPECT_EQ(e->GetMeshEngine()->ZoomFactor, 4);
}

namespace {

// The midpoint of the two corners of a joint farthest from the element
// along y (the outer edge of a top or bottom joint), canvas pixels.
QPointF OuterMid(const JointTile& j, bool top)
{
    std::array<int, 4> k{1, 2, 3, 4};
    std::sort(k.begin(), k.end(), [&](int a, int b) { return j.Points[a].Y < j.Points[b].Y; });
    const int a = top ? k[0] : k[2], b = top ? k[1] : k[3];
    return {(j.Points[a].X + j.Points[b].X) / 2, (j.Points[a].Y + j.Points[b].Y) / 2};
}

}  // namespace

TEST_F(ElementLayoutWindow, ALinearMeshsLayoutWithJointsUndoDeleteSaveOpenAndClose)
{
    // A linear mesh of three rows of five points, about the axis x = 500.
    const auto doc = W->GetMeshEngine();
    Vertex axis;
    axis.X = 500;
    doc->CopySymmetry(axis);
    doc->AddSegment(MakeSegment({{100, 100}, {150, 300}, {120, 500}}));
    Win->txtSubdivisionX->setText(QStringLiteral("3"));
    QTest::mouseClick(Win->cmdLinearMesh, Qt::LeftButton);
    ASSERT_EQ(doc->MeshCount, 1);
    QTest::mouseClick(Win->cmdCreateElements, Qt::LeftButton);
    ASSERT_EQ(doc->ElementCount, 1);
    ASSERT_EQ(Windows().size(), 2);
    frmPattern* e = ElementWindow();
    ASSERT_TRUE(e);
    EXPECT_EQ(Active(), e);
    EXPECT_TRUE(e->windowTitle().startsWith(QStringLiteral("Untitled* - Elements"))) << e->windowTitle().toStdString();
    const std::shared_ptr<clsMesh> copy = e->GetMeshEngine();
    const Element built = copy->GetElement(1);
    ASSERT_EQ(built.TileXCount, 4);
    ASSERT_EQ(built.TileYCount, 2);
    // The side between the first two tiles of row 1: no joint covers it.
    const Quad& middle = built.Tiles.Ref(2, 1).Points;
    const double z = copy->ZoomFactor;
    auto layoutShown = [&](frmPattern* w) {
        // The box's left side beside the narrower second row, the caption
        // above it, the side between two tiles and the label. The box is
        // the window's own: a file read builds the joints and then the
        // grids, which then hold the joints.
        const ElementGrid g = w->GetMeshEngine()->GetElement(1).Grid;
        EXPECT_TRUE(Near(w, g.MinX, (g.MinY + g.MaxY) / 2 - 20, kGrid));
        const double zw = w->GetMeshEngine()->ZoomFactor;
        EXPECT_TRUE(Any(w, QRect(int(g.MinX * zw), int(g.MinY * zw) - 24, 40, 22), kGrid));
        EXPECT_TRUE(Near(w, (middle[1].X + middle[4].X) / 2, (middle[1].Y + middle[4].Y) / 2, kTiles));
        const Vertex c = modMath::GetElementCenter(built);
        const QRect label(int(c.X * zw), int(c.Y * zw), 20, 12);
        // Red when the element is selected, else in the tile colour.
        const bool selected = w->GetMeshEngine()->ElementSelected(1);
        EXPECT_TRUE(Any(w, label, selected ? platform::RGB(255, 0, 0) : kTiles));
        if (!selected) {
            EXPECT_FALSE(Any(w, label, platform::RGB(255, 0, 0)));
        }
    };
    Settle(e);
    {
        SCOPED_TRACE("built");
        ASSERT_FALSE(e->GetMeshEngine()->ElementSelected(1));
        layoutShown(e);
    }
    // Selected, with the handles off: red there can only be the label.
    Item(e, "mnuSelectAll")->trigger();
    Item(e, "mnuViewPoints")->trigger();
    Settle(e);
    {
        SCOPED_TRACE("selected");
        ASSERT_TRUE(e->GetMeshEngine()->ElementSelected(1));
        layoutShown(e);
    }
    Item(e, "mnuViewPoints")->trigger();
    Item(e, "mnuSelectNone")->trigger();
    Settle(e);

    // "Create Joints" there, 10 pixels: outlines 10 canvas pixels outside.
    Win->cboJointDimension->setCurrentText(QStringLiteral("Pixels"));
    Win->txtJointSize->setText(QStringLiteral("10"));
    QTest::mouseClick(Win->cmdCreateJoints, Qt::LeftButton);
    ASSERT_TRUE(e->GetMeshEngine()->GetElement(1).JointsTopBottomCreated);
    EXPECT_EQ(W->GetMeshEngine()->GetElement(1).JointsTop.size(), 0);
    const QPointF top = OuterMid(e->GetMeshEngine()->GetElement(1).JointsTop.at(2), true);
    const QPointF bottom = OuterMid(e->GetMeshEngine()->GetElement(1).JointsBottom.at(2), false);
    EXPECT_NEAR(top.y(), 90, 0.5);
    EXPECT_NEAR(bottom.y(), 510, 0.5);
    const std::int32_t joint = modSettings::ColorJoint;
    auto jointsShown = [&](frmPattern* w, bool shown) {
        EXPECT_EQ(Near(w, top.x(), top.y(), joint), shown);
        EXPECT_EQ(Near(w, bottom.x(), bottom.y(), joint), shown);
    };
    {
        SCOPED_TRACE("joints");
        jointsShown(e, true);
        layoutShown(e);
        // A joint's inner edge lies over the tile edge.
        EXPECT_TRUE(Near(e, (middle[1].X + middle[2].X) / 2, (middle[1].Y + middle[2].Y) / 2, joint));
    }
    Item(e, "mnuEditUndo")->trigger();
    {
        SCOPED_TRACE("undone");
        jointsShown(e, false);
    }
    Item(e, "mnuEditRedo")->trigger();
    {
        SCOPED_TRACE("redone");
        jointsShown(e, true);
    }

    // Saved and opened again: the same layout and joints.
    const QString path = Path(QStringLiteral("layout.xml"));
    {
        ScriptedFiles files{path};
        Item(e, "mnuFileSave")->trigger();
    }
    EXPECT_FALSE(e->getChanged());
    {
        ScriptedFiles files{path};
        QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
        Flush();
    }
    ASSERT_EQ(Windows().size(), 3);
    frmPattern* opened = Active();
    ASSERT_TRUE(opened && opened != e && opened != W);
    EXPECT_EQ(opened->getOutputMode(), OutputMode::Element);
    SetZoom(opened, z);
    Settle(opened);
    EXPECT_NEAR(opened->GetMeshEngine()->GetElement(1).Grid.MinY, 90, 0.5);
    {
        SCOPED_TRACE("opened");
        layoutShown(opened);
        jointsShown(opened, true);
    }

    // The joint delete button, answered Yes.
    QApplication::setActiveWindow(e->window());
    e->SubWindow()->mdiArea()->setActiveSubWindow(e->SubWindow());
    Flush();
    ASSERT_EQ(Active(), e);
    {
        ScriptedMessages messages{{QStringLiteral("Do you really want to delete Joints?"), platform::MsgResult::Yes}};
        QTest::mouseClick(Win->cmdDeleteJoints, Qt::LeftButton);
    }
    EXPECT_FALSE(e->GetMeshEngine()->GetElement(1).JointsTopBottomCreated);
    {
        SCOPED_TRACE("deleted");
        jointsShown(e, false);
        layoutShown(e);
    }

    // Closing asks.
    {
        ScriptedMessages messages{
            {QStringLiteral("The File has been changed. Do you want to save changes?"), platform::MsgResult::No}};
        e->CloseWindow();
        Flush();
    }
    EXPECT_EQ(Windows().size(), 2);
}
