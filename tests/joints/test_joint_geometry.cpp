// The corners of left/right and top/bottom joints.
#include "JointElements.h"
#include "ScriptedDialogs.h"

#include <cmath>
#include <functional>

using namespace testsupport;

namespace {

using Quads = std::vector<std::vector<QPointF>>;

// One table row for Check: a name for the failure trace, the element that becomes the document's
// only element, a pointer to the strip to read back, and the expected quads for joints 1, 2, … in
// order; entry 0 of the strip is never compared.
struct Case {
    const char* Name;
    Element E;
    // Read with .* on the built element; its value also picks the creation call, so JointsLeft and
    // JointsRight cases build left/right joints and every other value builds top/bottom ones.
    const QList<JointTile> Element::*Strip;
    Quads Expected;  // joints 1, 2, ...
};

// Runs every case with the same joint size and zoom, 10 and 1 unless given, and compares expected
// quad k with strip entry k + 1.
void Check(const std::vector<Case>& cases, double size = 10, double zoom = 1)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh document per case, so strips built for one case cannot show up in the next.
        auto d = Document({c.E});
        if (c.Strip == &Element::JointsLeft || c.Strip == &Element::JointsRight)
            d->CreateJointsLeftRight(nullptr, size, zoom);
        else
            d->CreateJointsTopBottom(nullptr, size, zoom);
        const QList<JointTile>& strip = d->ElementList().at(1).*c.Strip;
        // Entry 0 plus one entry per joint: two expected quads need a strip of size 3. A failing
        // ASSERT returns from Check, so the cases after it are not run either.
        ASSERT_EQ(strip.size(), qsizetype(c.Expected.size()) + 1);
        for (std::size_t k = 0; k < c.Expected.size(); ++k) {
            SCOPED_TRACE(k + 1);
            ExpectQuad(strip.at(qsizetype(k) + 1), c.Expected[k]);
        }
    }
}

// The tile corners of the joint quads of one side: inner edge (a, b),
// outer corners (o1, o2), and the tile's centre.
struct SideCorners {
    const QList<JointTile> Element::*Strip;
    int A, B, O1, O2;
};
// Indexed by the side number s of ExpectAllOutside, so the order must match TileOf's switch: 0
// left, 1 right, 2 top, 3 bottom. On the left, for example, corners 2 and 3 form the inner edge
// and 1 and 4 are the outer corners.
const SideCorners Sides[] = {
    {&Element::JointsLeft, 2, 3, 1, 4},
    {&Element::JointsRight, 1, 4, 2, 3},
    {&Element::JointsTop, 4, 3, 1, 2},
    {&Element::JointsBottom, 1, 2, 4, 3},
};

// Each of corners 1 to 4 is divided by 4 before adding, and Points[0] is left out; a square from
// (0, 0) to (1, 1) gives (0.5, 0.5).
QPointF Centre(const Tile& t)
{
    QPointF c;
    for (int k = 1; k <= 4; ++k)
        c += QPointF(t.Points[k].X, t.Points[k].Y) / 4;
    return c;
}

// Picks the tile that joint k borders: in the first column, the last column (TileXCount), the
// first row or the last row (TileYCount). Any side number above 2 takes the last row.
const Tile& TileOf(const Element& e, int side, std::int32_t k)
{
    switch (side) {
    case 0: return e.Tiles.Ref(1, k);
    case 1: return e.Tiles.Ref(e.TileXCount, k);
    case 2: return e.Tiles.Ref(k, 1);
    default: return e.Tiles.Ref(k, e.TileYCount);
    }
}

// Every outer corner lies on the other side of its quad's edge than the
// quad's tile.
void ExpectAllOutside(const Element& e)
{
    for (int s = 0; s < 4; ++s) {
        const SideCorners& side = Sides[s];
        const QList<JointTile>& strip = e.*side.Strip;
        // Starts at 1 to skip entry 0; joint k is checked against tile k of the same side.
        for (qsizetype k = 1; k < strip.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "side " << s << " joint " << k);
            const JointTile& j = strip.at(k);
            const QPointF a = At(j, side.A), b = At(j, side.B);
            // The sign of SideOf for the tile centre marks the tile's half-plane. Each product
            // below must be strictly negative, so an outer corner lying exactly on the edge's line
            // (a zero) fails as well.
            const double tile = SideOf(a, b, Centre(TileOf(e, s, std::int32_t(k))));
            EXPECT_LT(SideOf(a, b, At(j, side.O1)) * tile, 0);
            EXPECT_LT(SideOf(a, b, At(j, side.O2)) * tile, 0);
        }
    }
}

}  // namespace

TEST(JointGeometry, LeftAndRightCornersOfTheExamples)
{
    const QPointF o(0, 0);
    // Each edge's direction angle plus π/2: π/4 + π/2 = 3π/4 for (0,0)→(10,10) and π/2 + π/2 = π
    // for (10,10)→(10,20). Their mean 7π/8 places joint 1's corner 4 and joint 2's corner 1 at the
    // same point, 10 from (10, 10); the last corner {0, 20} takes π alone.
    const double t1 = 7 * Pi / 8;  // between 3π/4 and π
    // The same on the right edge, with π/2 taken off: edges at π/2 and π/4 give 0 and −π/4, mean
    // −π/8, and the last corner (30, 20) uses −π/4 alone.
    const double r1 = -Pi / 8;     // between 0 and -π/4
    Check({
        {"bend of the left edge",
         ColumnElement({{0, 0}, {10, 10}, {10, 20}}, 20),
         &Element::JointsLeft,
         {{Along(o, 10, t1), {0, 0}, {10, 10}, Along({10, 10}, 10, t1)},
          {Along(o, 10, t1) + QPointF(10, 10), {10, 10}, {10, 20}, {0, 20}}}},
        {"bend of the right edge",
         GridElement({{{0, 0}, {20, 0}}, {{0, 10}, {20, 10}}, {{10, 20}, {30, 20}}}),
         &Element::JointsRight,
         {{{20, 0}, Along({20, 0}, 10, r1), Along({20, 10}, 10, r1), {20, 10}},
          {{20, 10}, Along({20, 10}, 10, r1), Along({30, 20}, 10, -Pi / 4), {30, 20}}}},
        {"vertical left edge running down", ColumnElement({{100, 50}, {100, 80}}, 30), &Element::JointsLeft,
         {{{90, 50}, {100, 50}, {100, 80}, {90, 80}}}},
        {"vertical left edge running up (flipped tile), still left", ColumnElement({{100, 80}, {100, 50}}, 30),
         &Element::JointsLeft, {{{90, 80}, {100, 80}, {100, 50}, {90, 50}}}},
        {"vertical right edge", GridElement({{{10, 0}, {20, 0}}, {{10, 10}, {20, 10}}}), &Element::JointsRight,
         {{{20, 0}, {30, 0}, {30, 10}, {20, 10}}}},
        {"straight sides: a rectangle each side", GridElement({{{0, 0}, {5, 0}}, {{0, 10}, {5, 10}}}),
         &Element::JointsRight, {{{5, 0}, {15, 0}, {15, 10}, {5, 10}}}},
    });
    // The slanted upward left edge (a flipped tile to its right) now keeps
    // its strip away from the tile.
    const double n = std::atan2(-10.0, 1.0) + Pi / 2 + Pi;
    // atan2(−10, 1) ≈ −1.4711; adding π/2 gives ≈ 0.0997, and adding π gives ≈ 3.2413. Going 10
    // along that angle from (0, 10) gives about (−9.9504, 9.0050), left of the edge, as the two
    // checks below confirm.
    Check({{"slanted upward left edge", ColumnElement({{0, 10}, {1, 0}}, 10), &Element::JointsLeft,
            {{Along({0, 10}, 10, n), {0, 10}, {1, 0}, Along({1, 0}, 10, n)}}}});
    EXPECT_NEAR(Along({0, 10}, 10, n).x(), -9.9504, 1e-4);
    EXPECT_NEAR(Along({0, 10}, 10, n).y(), 9.0050, 1e-4);
}

TEST(JointGeometry, TopAndBottomCornersOfTheExamples)
{
    // Edge angles 0 and π/4 plus π/2 give π/2 and 3π/4, with mean 5π/8. The top lambda subtracts
    // 10 along the angle, so a corner moves up: top((0, 0), π/2) is (0, −10), as in the straight
    // case.
    const double t = 5 * Pi / 8;
    auto top = [](QPointF c, double a) { return c - QPointF(10 * std::cos(a), 10 * std::sin(a)); };
    // A zero-length edge is expected as a quad of four equal corners. A joint after a collapsed
    // first column keeps corner 1 at the collapsed point while its far corners sit at full width.
    Check({
        {"straight top", RowElement({{0, 0}, {10, 0}, {20, 0}}, {0, 10}), &Element::JointsTop,
         {{{0, -10}, {10, -10}, {10, 0}, {0, 0}}, {{10, -10}, {20, -10}, {20, 0}, {10, 0}}}},
        {"bend of the top", RowElement({{0, 0}, {10, 0}, {20, 10}}, {0, 10}), &Element::JointsTop,
         {{top({0, 0}, t), top({10, 0}, t), {10, 0}, {0, 0}},
          {top({10, 0}, t), top({20, 10}, 3 * Pi / 4), {20, 10}, {10, 0}}}},
        {"single bottom edge", GridElement({{{0, 20}, {10, 20}}, {{0, 30}, {10, 30}}}), &Element::JointsBottom,
         {{{0, 30}, {10, 30}, {10, 40}, {0, 40}}}},
        {"top running up", RowElement({{0, 10}, {0, 0}}, {10, 0}), &Element::JointsTop,
         {{{-10, 10}, {-10, 0}, {0, 0}, {0, 10}}}},
        {"top running down", RowElement({{0, 0}, {0, 10}}, {-10, 0}), &Element::JointsTop,
         {{{10, 0}, {10, 10}, {0, 10}, {0, 0}}}},
        // Mended: a strip on the element's side in the written rules.
        {"top 1e-10 off vertical, running up", RowElement({{0, 10}, {1e-10, 0}}, {10, 0}), &Element::JointsTop,
         {{{-10, 10}, {-10 + 1e-10, 0}, {1e-10, 0}, {0, 10}}}},
        {"top running right to left (mirrored)", RowElement({{10, 0}, {0, 0}}, {0, 10}), &Element::JointsTop,
         {{{10, -10}, {0, -10}, {0, 0}, {10, 0}}}},
        // Mended: a collapsed last edge gives no direction.
        {"collapsed last column", RowElement({{0, 0}, {10, 0}, {10, 0}}, {0, 10}), &Element::JointsTop,
         {{{0, -10}, {10, -10}, {10, 0}, {0, 0}}, {{10, 0}, {10, 0}, {10, 0}, {10, 0}}}},
        {"collapsed first column: the next joint tapers to it", RowElement({{5, 0}, {5, 0}, {15, 0}}, {0, 10}),
         &Element::JointsTop, {{{5, 0}, {5, 0}, {5, 0}, {5, 0}}, {{5, 0}, {15, -10}, {15, 0}, {5, 0}}}},
        {"collapsed bottom edge", RowElement({{5, 0}, {5, 0}, {15, 0}}, {0, 10}), &Element::JointsBottom,
         {{{5, 10}, {5, 10}, {5, 10}, {5, 10}}, {{5, 10}, {15, 10}, {15, 20}, {5, 10}}}},
    });
    // Corners 1e-12 apart are not collapsed.
    auto d = Document({RowElement({{5, 0}, {5 + 1e-12, 0}, {15, 0}}, {0, 10})});
    // A collapsed joint would keep corner 1 at y 0, as in the cases above; here it must lie the
    // full width above, at y −10.
    d->CreateJointsTopBottom(nullptr, 10, 1);
    EXPECT_NEAR(d->ElementList().at(1).JointsTop.at(1).Points[1].Y, -10, 1e-7);
}

TEST(JointGeometry, ShortWayRoundKeepsTheSharedCornerOutside)
{
    // Up, then steeply up and right: normals 2π (here 0) and about 0.05.
    const Element e = RowElement({{0, 0}, {0, -10}, {1, -30}}, {10, 0});
    auto d = Document({e});
    d->CreateJointsTopBottom(nullptr, 10, 1);
    const JointTile& j = d->ElementList().at(1).JointsTop.at(1);
    // Edge (0,0)→(0,−10) has angle −π/2, and adding π/2 gives 0 (that is, 2π). Edge
    // (0,−10)→(1,−30) gives atan2(−20, 1) + π/2 ≈ 0.05. The short-way mean t ≈ 0.025 puts the
    // shared corner near (−9.997, −0.25); averaging from 2π would give about π + 0.025 instead.
    const double t = (0 + std::atan2(-20.0, 1.0) + Pi / 2) / 2;
    ExpectQuad(j, {{-10 * std::cos(t), -10 * std::sin(t)}, QPointF(0, -10) - QPointF(10 * std::cos(t), 10 * std::sin(t)),
                   {0, -10}, {0, 0}});
    // −10·cos(0.025) ≈ −9.997, so this bound holds only for the short-way mean.
    EXPECT_LT(j.Points[2].X, -9.99);  // the tiles lie at x > 0
    ExpectAllOutside(d->ElementList().at(1));
}

TEST(JointGeometry, ZoomScalesTheCornersButNotTheWidth)
{
    // Zoom 2 doubles the coordinates: x 100 becomes 200 and the edge length 10 becomes 20. The
    // strips still stay 10 wide, and JointSize stores 10 / 2 = 5.
    auto d = Document({ColumnElement({{100, 0}, {100, 10}}, 10), RowElement({{0, 0}, {10, 0}}, {0, 10})});
    d->CreateJointsLeftRight(nullptr, 10, 2);
    d->CreateJointsTopBottom(nullptr, 10, 2);
    ExpectQuad(d->ElementList().at(1).JointsLeft.at(1), {{190, 0}, {200, 0}, {200, 20}, {190, 20}});
    ExpectQuad(d->ElementList().at(2).JointsTop.at(1), {{0, -10}, {20, -10}, {20, 0}, {0, 0}});
    EXPECT_EQ(d->ElementList().at(1).JointSize, 5);
    EXPECT_EQ(d->ElementList().at(2).JointSize, 5);
}

TEST(JointGeometry, ZeroAndNegativeSizes)
{
    auto d = Document({ColumnElement({{100, 0}, {100, 10}}, 10)});
    // Size 0 gives a flat quad lying on the edge itself.
    d->CreateJointsLeftRight(nullptr, 0, 1);
    ExpectQuad(d->ElementList().at(1).JointsLeft.at(1), {{100, 0}, {100, 0}, {100, 10}, {100, 10}});
    d->CreateJointsLeftRight(nullptr, -10, 1);  // kept: on the element's side
    // With −10 the outer corners land at x 110 instead of 90, and JointSize keeps the sign.
    ExpectQuad(d->ElementList().at(1).JointsLeft.at(1), {{110, 0}, {100, 0}, {100, 10}, {110, 10}});
    EXPECT_EQ(d->ElementList().at(1).JointSize, -10);
}

TEST(JointGeometry, SharedCornersAreCopiesAndTheRestStaysZero)
{
    // Four points per row and three rows make three tile columns and two tile rows. That gives
    // left/right strips of 3 entries and top/bottom strips of 4, entry 0 included.
    const Element e = GridElement({{{0, 0}, {10, 1}, {20, 0}, {30, 2}},
                                   {{1, 10}, {11, 11}, {19, 10}, {31, 12}},
                                   {{0, 20}, {10, 21}, {21, 20}, {30, 22}}});
    auto d = Document({e});
    d->CreateJointsLeftRight(nullptr, 3, 1);
    {
        const Element& b = d->ElementList().at(1);
        EXPECT_TRUE(b.JointsLeftRightCreated);
        EXPECT_FALSE(b.JointsTopBottomCreated);
        EXPECT_TRUE(b.JointsTop.isEmpty());  // the other kind left alone
        EXPECT_EQ(b.JointsLeft.size(), 3);
        EXPECT_EQ(b.JointsRight.size(), 3);
    }
    d->CreateJointsTopBottom(nullptr, 3, 1);
    const Element& b = d->ElementList().at(1);
    EXPECT_EQ(b.JointsLeft.size(), 3);
    EXPECT_EQ(b.JointsTop.size(), 4);
    EXPECT_EQ(b.JointsBottom.size(), 4);
    // Bit for bit.
    EXPECT_EQ(b.JointsLeft.at(2).Points[1], b.JointsLeft.at(1).Points[4]);
    EXPECT_EQ(b.JointsRight.at(2).Points[2], b.JointsRight.at(1).Points[3]);
    for (int k = 2; k <= 3; ++k) {
        EXPECT_EQ(b.JointsTop.at(k).Points[1], b.JointsTop.at(k - 1).Points[2]);
        EXPECT_EQ(b.JointsBottom.at(k).Points[4], b.JointsBottom.at(k - 1).Points[3]);
    }
    // Only corners 1 to 4 carry geometry. Entry 0, each joint's Points[0], and the Color, Size and
    // Selected fields of each corner must stay at their defaults.
    for (const QList<JointTile>* strip : {&b.JointsLeft, &b.JointsRight, &b.JointsTop, &b.JointsBottom}) {
        EXPECT_EQ(strip->at(0), JointTile{});
        for (const JointTile& j : *strip) {
            EXPECT_EQ(j.Points[0], Vertex{});
            for (int k = 1; k <= 4; ++k) {
                EXPECT_EQ(j.Points[k].Color, 0);
                EXPECT_EQ(j.Points[k].Size, 0);
                EXPECT_FALSE(j.Points[k].Selected);
            }
        }
    }
}

TEST(JointGeometry, MirrorImagesAndTheTurnedCopyKeepEveryStripOutside)
{
    const std::vector<std::vector<QPointF>> rows = {{{0, 0}, {10, 1}, {20, 0}, {30, 2}},
                                                    {{1, 10}, {11, 11}, {19, 10}, {31, 12}},
                                                    {{0, 20}, {10, 21}, {21, 20}, {30, 22}}};
    // Mirroring either axis reverses the turning order of the grid's points, while the half turn
    // keeps it. Every strip must therefore land outside for both windings.
    const std::vector<std::pair<const char*, std::function<QPointF(QPointF)>>> maps = {
        {"as drawn", [](QPointF p) { return p; }},
        {"mirrored left to right", [](QPointF p) { return QPointF(-p.x(), p.y()); }},
        {"mirrored top to bottom", [](QPointF p) { return QPointF(p.x(), -p.y()); }},
        {"turned 180 degrees", [](QPointF p) { return -p; }},
    };
    for (const auto& [name, map] : maps) {
        SCOPED_TRACE(name);
        auto moved = rows;
        for (auto& row : moved)
            for (QPointF& p : row)
                p = map(p);
        auto d = Document({GridElement(moved)});
        d->CreateJointsLeftRight(nullptr, 3, 1);
        d->CreateJointsTopBottom(nullptr, 3, 1);
        ExpectAllOutside(d->ElementList().at(1));
    }
}

TEST(JointGeometry, ElementsWithoutTilesHaveNoJointEntries)
{
    // Rows without a column and columns without a row, each with its grid
    // sized to its counts or holding no cells (as a file read leaves it),
    // and no tiles at all: every strip holds entry 0 alone, and the flags
    // and the size are set.
    Element rowsOnly;
    rowsOnly.TileYCount = 3;
    rowsOnly.Tiles.Resize(0, 3);
    Element rowsRead;
    rowsRead.TileYCount = 3;
    Element columnsOnly;
    columnsOnly.TileXCount = 2;
    columnsOnly.Tiles.Resize(2, 0);
    Element columnsRead;
    columnsRead.TileXCount = 2;
    auto d = Document({rowsOnly, rowsRead, columnsOnly, columnsRead, Element{}});
    d->CreateJointsLeftRight(nullptr, 10, 1);
    d->CreateJointsTopBottom(nullptr, 10, 1);
    for (std::int32_t i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const Element& e = d->ElementList().at(i);
        for (const QList<JointTile>* strip : {&e.JointsLeft, &e.JointsRight, &e.JointsTop, &e.JointsBottom})
            EXPECT_TRUE(*strip == QList<JointTile>(1)) << "entry 0 alone, empty";
        EXPECT_TRUE(e.JointsLeftRightCreated);
        EXPECT_TRUE(e.JointsTopBottomCreated);
        EXPECT_EQ(e.JointSize, 10);
        // Nor do the strips a render would build.
        QList<JointTile> first, second;
        for (const bool topBottom : {false, true}) {
            // Both the left/right (false) and top/bottom (true) variants must succeed and must
            // return lists holding only entry 0.
            ASSERT_TRUE(clsMesh::JointStrips(e, topBottom, 12, 2, first, second));
            EXPECT_EQ(first.size(), 1);
            EXPECT_EQ(second.size(), 1);
        }
    }
}

TEST(JointGeometry, ZoomsAndSizesThatDoNotDivideChangeNothing)
{
    auto d = Document({ColumnElement({{100, 0}, {100, 10}}, 10)});
    d->CreateJointsLeftRight(nullptr, 4, 1);
    // A full copy of the element with its size-4 left/right strips. Every bad pair below must
    // leave it equal, strips, flags and size included.
    const auto before = d->ElementList().at(1);
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    // Besides zero, negative, NaN and infinite values, 1e300 / 1e−300 would be 1e600, which is
    // beyond the double range.
    for (const auto& [size, zoom] : std::vector<std::pair<double, double>>{
             {10, 0}, {10, -1}, {10, nan}, {10, inf}, {nan, 1}, {inf, 1}, {1e300, 1e-300}}) {
        SCOPED_TRACE(testing::Message() << size << " / " << zoom);
        d->CreateJointsLeftRight(nullptr, size, zoom);
        d->CreateJointsTopBottom(nullptr, size, zoom);
        EXPECT_EQ(d->ElementList().at(1), before);
    }
    // A strip whose corners would overflow leaves the element as it was.
    auto far = Document({ColumnElement({{1e308, 0}, {1e308, 10}}, -1e307)});
    far->CreateJointsLeftRight(nullptr, -1e308, 1);
    // The flag stays false, so this fresh element is not marked as having left/right joints.
    EXPECT_FALSE(far->ElementList().at(1).JointsLeftRightCreated);
}

TEST(JointGeometry, CountsBeyondTheTileGridAreNotRead)
{
    // One real tile, with counts set beyond it. The strips still hold entry 0 plus one joint each,
    // and the right strip lies at x 10 to 20.
    Element e = ColumnElement({{0, 0}, {0, 10}}, 10);
    e.TileXCount = 5;
    e.TileYCount = 9;
    auto d = Document({e});
    d->CreateJointsLeftRight(nullptr, 10, 1);
    d->CreateJointsTopBottom(nullptr, 10, 1);
    const Element& b = d->ElementList().at(1);
    EXPECT_EQ(b.JointsLeft.size(), 2);
    EXPECT_EQ(b.JointsTop.size(), 2);
    ExpectQuad(b.JointsRight.at(1), {{10, 0}, {20, 0}, {20, 10}, {10, 10}});
}

TEST(JointGeometry, DebugJointsShowsTheSlopesAtSelectedCorners)
{
    Element e = ColumnElement({{0, 0}, {0, 10}, {10, 20}}, 10);
    // Two selected corners, and two messages are expected below.
    e.Tiles.Ptr(1, 1)->Points[4].Selected = true;
    e.Tiles.Ptr(1, 2)->Points[4].Selected = true;
    auto d = Document({e});
    QStringList shown;
    {
        ScriptedMessages messages{{"m1: ", platform::MsgResult::OK}, {"m1: ", platform::MsgResult::OK}};
        d->DebugJoints();
        for (const platform::MsgCall& c : messages.Shown()) {
            EXPECT_EQ(c.Icon, platform::MsgIcon::Exclamation);
            shown << c.Text;
        }
    }
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], "m1: 1000000000\r\nc1: 1000000000\r\n\r\nm2: 1\r\nc2: 10");
    EXPECT_EQ(shown[1], "m1: 1\r\nc1: 10\r\n\r\nm2: 0\r\nc2: 0");
    d->CreateJointsOLD(nullptr, 10, true, true, 1, true);
    EXPECT_TRUE(d->ElementList().at(1).JointsLeft.isEmpty());
}
