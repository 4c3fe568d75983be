// Mesh point handles and numbers; mesh and element gizmos.
#include "MeshDrawFixture.h"
#include "model/modMath.h"

#include <cmath>

using namespace meshdraw;
using testsupport::V;

namespace {

// Gathers the string of each Text call the surface recorded, in drawing order, so a test can
// compare all drawn numbers or axis labels as one list.
QStringList Texts(const RecordingSurface& pic)
{
    QStringList out;
    for (const Call& c : pic.Of(Call::Text))
        out << c.text;
    return out;
}

}  // namespace

TEST_F(MeshDrawTest, HandlesAreNumberedByRowAndTheNumbersRestartPerMesh)
{
    // Handle numbers are row numbers, not point numbers: the 3 x 4 grid gives four 1s, four 2s and
    // four 3s, then the second mesh starts again at 1 for its two points.
    Add(GridMesh(3, 4, 20, 20, 30));
    Add(GridMesh(1, 2, 20, 200, 30));
    doc.DrawMeshPoints(*pic, true, true);
    EXPECT_EQ(Texts(*pic),
              (QStringList{"1", "1", "1", "1", "2", "2", "2", "2", "3", "3", "3", "3", "1", "1"}));
    const std::vector<Call> texts = pic->Of(Call::Text);
    // The sixth text belongs to the point at (50, 50), row 2 point 2 of the first grid; its number
    // is drawn 3 pixels right of and below the point, so (53, 53).
    EXPECT_EQ(texts[5].x1, 20 + 30 + 3);  // row 2, point 2
    EXPECT_EQ(texts[5].y1, 50 + 3);
    for (int r = 0; r < 3; ++r)
        for (int p = 0; p < 4; ++p) {
            // Each handle is an outline square: 5 pixels left of the point carries the point
            // colour while the point itself keeps the white background.
            EXPECT_EQ(At(15 + 30 * p, 20 + 30 * r), modSettings::ColorMeshPoint);  // the left edge
            EXPECT_EQ(At(20 + 30 * p, 20 + 30 * r), kWhite);                       // hollow
        }
    // After drawing, the surface is left with a 7-point font that is not bold.
    EXPECT_EQ(pic->FontSize, 7);
    EXPECT_FALSE(pic->FontBold);
}

TEST_F(MeshDrawTest, TheTwoSwitchesGiveHandlesNumbersBothOrNothing)
{
    Add(MakeMesh({{V(50, 50)}}));
    struct Case {
        bool points, numbers;
    };
    // All four combinations run; each one clears the surface and sets ForeColor to green first, so
    // the check below shows that ForeColor ends as the point colour even when neither handles nor
    // numbers are drawn.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        pic->Cls();
        pic->Calls.clear();
        pic->ForeColor = kGreen;
        doc.DrawMeshPoints(*pic, c.points, c.numbers);
        EXPECT_EQ(At(45, 50) == modSettings::ColorMeshPoint, c.points) << c.points << c.numbers;
        EXPECT_EQ(Texts(*pic), c.numbers ? QStringList{"1"} : QStringList{}) << c.points << c.numbers;
        EXPECT_EQ(pic->ForeColor, modSettings::ColorMeshPoint);
    }
}

TEST_F(MeshDrawTest, ASelectedPointIsRedAndTheNextIsInThePointColourWhateverItsOwn)
{
    // The point colour is changed to blue so it can be told apart from the vertex's own green.
    modSettings::ColorMeshPoint = kBlue;
    Vertex own = V(100, 50);
    own.Color = kGreen;
    own.Size = 3;
    Add(MakeMesh({{V(50, 50, true), own}}));
    doc.DrawMeshPoints(*pic, true, true);
    // The selected first point gets a filled red square, so its centre is red rather than white.
    EXPECT_EQ(At(50, 50), kRed);  // filled
    EXPECT_EQ(At(95, 50), kBlue);
    EXPECT_EQ(At(100, 50), kWhite);
    // The second vertex has Size 3, yet the pixel 4 right of it is still outline colour, so the
    // square ignores the vertex's own size.
    EXPECT_EQ(At(104, 50), kBlue);  // a +-5 square, not +-3
    const std::vector<Call> texts = pic->Of(Call::Text);
    ASSERT_EQ(texts.size(), 2u);
    // Each number takes its handle's colour: red for the selected point, the point colour for the
    // other.
    EXPECT_EQ(texts[0].colour, kRed);
    EXPECT_EQ(texts[1].colour, kBlue);
}

TEST_F(MeshDrawTest, PointsOnTheBorderAreDrawnAndTheZoomedPositionIsUnrounded)
{
    // At zoom 2 the x values become 20.5, 100 and 100.02 against a draw area from 0 to 100.
    Add(MakeMesh({{V(10.25, 20), V(50, 20), V(50.01, 20)}}));
    doc.ZoomFactor = 2;
    doc.DrawSetArea(0, 0, 100, 100);
    doc.DrawMeshPoints(*pic, false, true);
    const std::vector<Call> texts = pic->Of(Call::Text);
    ASSERT_EQ(texts.size(), 2u);  // 100.02 is outside
    // 20.5 plus the 3-pixel offset gives 23.5, unrounded; the y of 20 becomes 40 + 3.
    EXPECT_EQ(texts[0].x1, 23.5);
    EXPECT_EQ(texts[0].y1, 43);
    // The point at 100 lies on the area's right border and is still numbered.
    EXPECT_EQ(texts[1].x1, 103);
}

namespace {

// The x axis is drawn tip-barb, tip-barb, origin-tip; the y axis
// origin-tip, tip-barb, tip-barb.
struct Gizmo {
    // The origin, then the x tip and the y tip, all in surface coordinates.
    double ox, oy, xtx, xty, ytx, yty;
    std::vector<Call> lines;
};
// Picks out the gizmo whose six lines start at index first: line first + 2 runs from the origin to
// the x tip and line first + 3 from the origin to the y tip. The caller must hold at least first +
// 6 lines.
Gizmo Read(const std::vector<Call>& lines, std::size_t first)
{
    const Call& xAxis = lines[first + 2];
    const Call& yAxis = lines[first + 3];
    return {xAxis.x1, xAxis.y1, xAxis.x2, xAxis.y2, yAxis.x2, yAxis.y2,
            std::vector<Call>(lines.begin() + first, lines.begin() + first + 6)};
}

}  // namespace

TEST_F(MeshDrawTest, GizmoAxesAreFiftyPixelsWithSevenPixelBarbsAtAnyZoom)
{
    struct Case {
        // The x axis points from the origin towards a and the y axis from the origin towards b,
        // each scaled to 50 pixels.
        Vertex a, b;       // row 1 point 2, row 2 point 1; the origin at (100, 100)
        double xdx, xdy;   // the x tip from the origin
        double ydx, ydy;
    };
    for (double z : {1.0, 2.0}) {
        for (const Case& c : {Case{V(130, 100), V(100, 150), 50, 0, 0, 50},     // right, down
                              Case{V(70, 100), V(100, 80), -50, 0, 0, -50},     // left, up
                              Case{V(100, 100), V(100, 100), 0, 50, 0, 50}}) {  // on the origin: down
            clsMesh d;
            d.Initialize();
            d.ZoomFactor = z;
            d.AddMesh(MakeMesh({{V(100, 100), c.a}, {c.b}}));
            pic->Calls.clear();
            d.DrawMeshGizmo(*pic, true);
            const std::vector<Call> lines = pic->Of(Call::Line);
            ASSERT_EQ(lines.size(), 6u);
            const Gizmo g = Read(lines, 0);
            // The origin moves with the zoom, but the axis lengths compared below stay at 50, so
            // the gizmo size is in screen pixels.
            EXPECT_FLOAT_EQ(g.ox, 100 * z);
            EXPECT_NEAR(g.xtx - g.ox, c.xdx, 1e-4) << z;
            EXPECT_NEAR(g.xty - g.oy, c.xdy, 1e-4) << z;
            EXPECT_NEAR(g.ytx - g.ox, c.ydx, 1e-4) << z;
            EXPECT_NEAR(g.yty - g.oy, c.ydy, 1e-4) << z;
            for (int k : {0, 1, 4, 5})
                EXPECT_NEAR(std::hypot(lines[k].x2 - lines[k].x1, lines[k].y2 - lines[k].y1), 7, 1e-4);
            EXPECT_EQ(Texts(*pic), (QStringList{"x", "y"}));
            // The x label is drawn at the x tip's position.
            EXPECT_EQ(pic->Of(Call::Text)[0].x1, float(g.xtx));
        }
    }
    // Pointing right: the barbs end at about (-4.95, -4.95) and (-4.95, 4.95) from the tip.
    const std::vector<Call> right = [&] {
        pic->Calls.clear();
        clsMesh d;
        d.Initialize();
        d.AddMesh(MakeMesh({{V(100, 100), V(130, 100)}, {V(100, 150)}}));
        d.DrawMeshGizmo(*pic, true);
        return pic->Of(Call::Line);
    }();
    // A 7-pixel barb at 45 degrees back from a tip pointing right covers 7 x cos 45, about 4.95,
    // in each direction.
    EXPECT_NEAR(right[0].x2 - right[0].x1, -4.95, 0.01);
    EXPECT_NEAR(right[0].y2 - right[0].y1, -4.95, 0.01);
    EXPECT_NEAR(right[1].y2 - right[1].y1, 4.95, 0.01);
    // After drawing, the surface keeps the gizmo colour and an 8-point font.
    EXPECT_EQ(pic->ForeColor, modSettings::ColorMeshGizmo);
    EXPECT_EQ(pic->FontSize, 8);
}

TEST_F(MeshDrawTest, GizmosSkipOneRowMeshesAndShowTheTransposedAxesSwapped)
{
    // Neither of the first two meshes gets a gizmo, so the six lines all belong to the third mesh.
    Add(MakeMesh({{V(10, 10), V(20, 10)}}));                           // one row
    Add(MakeMesh({{V(10, 10)}, {V(10, 20)}}));                          // one point a row
    Add(MakeMesh({{V(100, 100), V(160, 100)}, {V(100, 160), V(160, 160)}}));
    doc.DrawMeshGizmo(*pic, true);
    ASSERT_EQ(pic->Of(Call::Line).size(), 6u);
    const Gizmo before = Read(pic->Of(Call::Line), 0);
    EXPECT_EQ(before.ox, 100);

    Mesh m = doc.GetMesh(3);
    // Transposing swaps the grid's rows and columns, so the point that gave the x axis now gives
    // the y axis.
    modMath::TransposeMeshGrid(m);
    doc.DeleteMeshIndex(0);
    Add(m);
    pic->Calls.clear();
    doc.DrawMeshGizmo(*pic, true);
    const Gizmo after = Read(pic->Of(Call::Line), 0);
    EXPECT_EQ(after.ox, before.ox);
    EXPECT_EQ(after.oy, before.oy);
    // The origin stays put and the two tips trade places.
    EXPECT_NEAR(after.xtx, before.ytx, 1e-4);
    EXPECT_NEAR(after.xty, before.yty, 1e-4);
    EXPECT_NEAR(after.ytx, before.xtx, 1e-4);
    EXPECT_NEAR(after.yty, before.xty, 1e-4);
}

TEST_F(MeshDrawTest, WithTheSwitchOffGizmosTouchNothing)
{
    Add(MakeMesh({{V(10, 10), V(20, 10)}, {V(10, 20)}}));
    pic->ForeColor = kGreen;
    pic->FontSize = 12;
    pic->DrawWidth = 3;
    // With the switch off, neither gizmo call draws or changes any surface setting.
    doc.DrawMeshGizmo(*pic, false);
    doc.DrawElementGizmo(*pic, false, 1, 0, 0);
    EXPECT_TRUE(pic->Calls.empty());
    EXPECT_EQ(pic->ForeColor, kGreen);
    EXPECT_EQ(pic->FontSize, 12);
    EXPECT_EQ(pic->DrawWidth, 3);
    // On, without objects: only the settings.
    clsMesh none;
    none.Initialize();
    // Switched on with no elements, nothing is drawn, but colour, width 1 and font size 8 are
    // still set on the surface.
    none.DrawElementGizmo(*pic, true, 1, 0, 0);
    EXPECT_TRUE(pic->Calls.empty());
    EXPECT_EQ(pic->ForeColor, modSettings::ColorMeshGizmo);
    EXPECT_EQ(pic->DrawWidth, 1);
    EXPECT_EQ(pic->FontSize, 8);
}

TEST_F(MeshDrawTest, TheElementGizmoAddsTheOffsetThenScalesByBothZooms)
{
    // The element list has an unused slot 0, an empty element 1 and a real element 2; with
    // ElementCount 2 the empty first element is passed over and the gizmo comes from element 2.
    CowList<Element> list{Element{}, Element{}, testsupport::MakeElement(2, 2, 9, 19)};
    doc.CopyElements(list);
    doc.ElementCount = 2;  // the first has no tiles
    doc.ZoomFactor = 2;
    // The window zoom 0.5 and the offset (5, 1) are applied on top of the document zoom 2.
    doc.DrawElementGizmo(*pic, true, 0.5, 5, 1);
    const std::vector<Call> lines = pic->Of(Call::Line);
    ASSERT_EQ(lines.size(), 6u);
    const Gizmo g = Read(lines, 0);
    // Corner 1 at (10, 20) gets the offset first, then both zooms: (10 + 5) x 2 x 0.5 = 15.
    EXPECT_EQ(g.ox, 15);   // (10 + 5) x 2 x 0.5
    EXPECT_EQ(g.oy, 21);   // (20 + 1) x 2 x 0.5
    EXPECT_NEAR(g.xtx - g.ox, 50, 1e-4);  // along the top edge
    EXPECT_NEAR(g.yty - g.oy, 50, 1e-4);  // along the left edge
}
