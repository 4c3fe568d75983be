// Element tile edges, labels and corner handles.
#include "ElementDrawFixture.h"

#include <limits>

using namespace elementdraw;
using elementtest::Corners;
using elementtest::RegularElement;
using elementtest::TileElement;

namespace {

// One tile with corners 1..4 at (10, 10), (50, 10), (50, 40), (10, 40).
Element OneTile() { return RegularElement(1, 1, 10, 10, 40, 30); }

// An element with corner `k` of tile (c, r) selected.
Element Selected(Element e, std::int32_t c, std::int32_t r, int k)
{
    e.Tiles.Ptr(c, r)->Points[k].Selected = true;
    return e;
}

}  // namespace

TEST_F(ElementDrawTest, OneTileAndTwoColumnsDrawTheirEdgesInOrderThenTheLabel)
{
    Use({OneTile(), RegularElement(2, 1, 100, 100, 40, 30)});
    doc.DrawElementTiles(*pic);
    EXPECT_EQ(Lines(*pic, Call::Pen), (QStringList{// 1-4, 1-2, 2-3, 3-4
                                                   "10,10-10,40", "10,10-50,10", "50,10-50,40", "50,40-10,40",
                                                   // first column: 1-4, 1-2, 3-4; second: all four
                                                   "100,100-100,130", "100,100-140,100", "140,130-100,130",
                                                   "140,100-140,130", "140,100-180,100", "180,100-180,130",
                                                   "180,130-140,130"}));
    // Each label follows its element's edges, at the mean of the corners.
    ASSERT_EQ(pic->Calls.size(), 13u);
    EXPECT_EQ(pic->Calls[4].kind, Call::Text);
    EXPECT_EQ(pic->Calls[4].text, QStringLiteral("E1"));
    EXPECT_DOUBLE_EQ(pic->Calls[4].x1, 30);
    EXPECT_DOUBLE_EQ(pic->Calls[4].y1, 25);
    EXPECT_EQ(pic->Calls[12].text, QStringLiteral("E2"));
    EXPECT_DOUBLE_EQ(pic->Calls[12].x1, 140);
    EXPECT_EQ(At(30, 10), modSettings::ColorElement);
    EXPECT_EQ(pic->DrawWidth, 1);
    EXPECT_EQ(pic->DrawStyle, platform::LineStyle::Solid);
    EXPECT_EQ(pic->FontName, QStringLiteral("Arial"));
    EXPECT_EQ(pic->FontSize, 10);
    EXPECT_TRUE(pic->FontBold);
}

TEST_F(ElementDrawTest, AtZoomTwoThePenRoundsHalvesToEvenAndThePictureMethodDoesNot)
{
    Use({TileElement(1, 1, [](std::int32_t, std::int32_t) {
        return Corners({{10.25, 20}, {40, 20}, {40, 30}, {10.25, 30}});
    })});
    doc.ZoomFactor = 2;
    doc.DrawElementTiles(*pic);
    pic->AutoRedraw = true;
    doc.DrawElementTiles(*pic);
    EXPECT_EQ(Lines(*pic, Call::Pen).value(0), QStringLiteral("20,40-20,60"));
    EXPECT_EQ(Lines(*pic, Call::Line).value(0), QStringLiteral("20.5,40-20.5,60"));
    EXPECT_EQ(Lines(*pic, Call::Line).size(), 4);
    for (const Call& c : pic->Of(Call::Line))
        EXPECT_EQ(c.colour, modSettings::ColorElement);
}

TEST_F(ElementDrawTest, ATileIsDrawnWholeWhenItsBoxMeetsTheArea)
{
    struct Case {
        const char* name;
        DrawRect area;
        int edges;
    };
    const Case cases[] = {
        {"only corner 3 inside", {45, 35, 100, 100}, 4},
        {"a small area inside the tile", {20, 20, 30, 30}, 4},
        {"corner 1 on the border", {0, 0, 10, 10}, 4},
        {"beside the tile", {60, 0, 100, 100}, 0},
        {"corners not in order", {100, 100, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Use({OneTile()});
        doc.DrawSetArea(c.area.X1, c.area.Y1, c.area.X2, c.area.Y2);
        doc.DrawElementTiles(*pic);
        doc.DrawElementPoints(*pic, true);
        EXPECT_EQ(Lines(*pic, Call::Pen).size(), c.edges);
        // Handles go with the edges, also beyond the area.
        EXPECT_EQ(At(5, 10) == modSettings::ColorElementPoint, c.edges > 0);
        EXPECT_EQ(At(45, 40) == modSettings::ColorElementPoint, c.edges > 0);
        // The label is printed whatever the area.
        EXPECT_EQ(Texts(*pic), QStringList{"E1"});
    }
}

TEST_F(ElementDrawTest, SelectionAndMaterialsColourTilesAndLabels)
{
    constexpr std::int32_t kBrown = platform::RGB(120, 60, 0);
    Element unknown = RegularElement(1, 1, 200, 10, 40, 30);
    unknown.MaterialIndex = 99;
    Element second = RegularElement(1, 1, 100, 10, 40, 30);
    second.MaterialIndex = 2;
    Element selectedSecond = Selected(RegularElement(1, 1, 300, 10, 40, 30), 1, 1, 2);
    selectedSecond.MaterialIndex = 2;
    Use({Selected(OneTile(), 1, 1, 3), second, unknown, selectedSecond},
        {MaterialOf(QStringLiteral("Wood"), kBlue), MaterialOf(QStringLiteral("Leather"), kBrown)});
    modSettings::ColorElement = kGreen;
    pic->ForeColor = kBlue;  // not carried into the next element
    for (bool autoRedraw : {false, true}) {
        SCOPED_TRACE(autoRedraw);
        pic->Calls.clear();
        pic->AutoRedraw = autoRedraw;
        doc.DrawElementTiles(*pic);
        std::vector<std::int32_t> edges, labels;
        for (const Call& c : pic->Calls)
            (c.kind == Call::Text ? labels : edges).push_back(c.colour);
        ASSERT_EQ(edges.size(), 16u);
        ASSERT_EQ(labels.size(), 4u);
        // Selected without material: edges in ColorElement, label red.
        EXPECT_EQ(edges[0], kGreen);
        EXPECT_EQ(labels[0], kRed);
        // Material 2: both in its colour.
        EXPECT_EQ(edges[4], kBrown);
        EXPECT_EQ(labels[1], kBrown);
        // Material 99 of 2 counts as none, not as the element before.
        EXPECT_EQ(edges[8], kGreen);
        EXPECT_EQ(labels[2], kGreen);
        EXPECT_EQ(edges[12], kBrown);
        EXPECT_EQ(labels[3], kRed);
        // The last label's colour stays.
        EXPECT_EQ(pic->ForeColor, kRed);
        EXPECT_EQ(At(220, 10), kGreen);
    }
}

TEST_F(ElementDrawTest, LabelsAreTheNameAsStoredOrEAndTheIndexAlsoWhenOutsideTheArea)
{
    QList<Element> elements;
    for (int i = 1; i <= 7; ++i)
        elements.append(RegularElement(1, 1, 10 + 50 * i, 10, 40, 30));
    elements[2].Name = QStringLiteral(" Back  ");
    elements[6] = Selected(elements[6], 1, 1, 1);
    Use(elements);
    doc.DrawSetArea(0, 200, 399, 299);
    doc.DrawElementTiles(*pic);
    EXPECT_TRUE(pic->Of(Call::Pen).empty());
    EXPECT_EQ(Texts(*pic), (QStringList{"E1", "E2", " Back  ", "E4", "E5", "E6", "E7"}));
    EXPECT_EQ(pic->Of(Call::Text).back().colour, kRed);
    EXPECT_EQ(pic->ForeColor, kRed);
}

TEST_F(ElementDrawTest, HandlesOnEveryGridPointWithTheLastRowsInnerPointsTwice)
{
    // Two columns: the point (50, 40) is corner 3 of tile 1 (selected here)
    // and corner 4 of tile 2, whose plain handle is drawn after.
    Element e = RegularElement(2, 1, 10, 10, 40, 30);
    e = Selected(e, 1, 1, 3);
    Use({e});
    pic->ForeColor = kBlue;
    doc.DrawElementPoints(*pic, false);
    EXPECT_EQ(At(5, 10), kWhite);
    EXPECT_EQ(pic->ForeColor, kBlue);
    doc.DrawElementPoints(*pic, true);
    const std::int32_t handle = modSettings::ColorElementPoint;
    for (const QPoint& p : {QPoint(10, 10), QPoint(50, 10), QPoint(90, 10), QPoint(10, 40), QPoint(90, 40)}) {
        SCOPED_TRACE(p.x() * 1000 + p.y());
        EXPECT_EQ(At(p.x() - 5, p.y()), handle);
        EXPECT_EQ(At(p.x(), p.y()), kWhite);
    }
    EXPECT_EQ(At(50, 40), kRed);
    EXPECT_EQ(At(49, 39), kRed);
    EXPECT_EQ(At(45, 40), handle);
    EXPECT_EQ(pic->ForeColor, handle);
    EXPECT_TRUE(pic->Calls.empty());
}

TEST_F(ElementDrawTest, WithoutElementsOnlyTheSettingsChange)
{
    Use({});
    pic->ForeColor = kBlue;
    pic->DrawWidth = 3;
    doc.DrawElementTiles(*pic);
    EXPECT_TRUE(pic->Calls.empty());
    EXPECT_EQ(pic->ForeColor, kBlue);
    EXPECT_EQ(pic->DrawWidth, 1);
    EXPECT_TRUE(pic->FontBold);
}

TEST_F(ElementDrawTest, ElementsWithoutTilesAndUnusableCornersDrawOnlyWhatTheyCan)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Element none;                         // no tiles: nothing, its label included
    Element counted = none;
    counted.TileXCount = counted.TileYCount = 5;  // counts without tiles
    Element bad = TileElement(1, 1, [&](std::int32_t, std::int32_t) {
        return Corners({{nan, 10}, {50, 10}, {50, 1e12}, {10, 40}});
    });
    Use({none, counted, bad});
    doc.DrawSetArea(-1e300, -1e300, 1e300, 1e300);
    for (bool autoRedraw : {false, true}) {
        SCOPED_TRACE(autoRedraw);
        pic->Calls.clear();
        pic->AutoRedraw = autoRedraw;
        doc.DrawElementTiles(*pic);
        doc.DrawElementPoints(*pic, true);
        // Of the bad tile only 2-3 and 3-4 have usable ends... none: corner 3
        // is past 32 bits, corner 1 is not a number.
        EXPECT_TRUE(pic->Of(autoRedraw ? Call::Line : Call::Pen).empty());
        // Nor has its label a place: the bad tile's centre is no number.
        EXPECT_TRUE(pic->Of(Call::Text).empty());
    }
    EXPECT_EQ(At(45, 10), modSettings::ColorElementPoint);  // corner 2's handle
}
