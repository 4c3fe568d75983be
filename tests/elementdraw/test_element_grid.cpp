// Element grid boxes and their slice captions.
#include "ElementDrawFixture.h"

using namespace elementdraw;
using elementtest::RegularElement;

namespace {

// An element whose grid box runs from (minX, minY) to (maxX, maxY) in
// nx x ny cells.
Element Boxed(double minX, double minY, double maxX, double maxY, std::int32_t nx, std::int32_t ny,
              std::int32_t slice = 1, std::int32_t material = 0)
{
    Element e;
    e.Grid.MinX = minX;
    e.Grid.MinY = minY;
    e.Grid.MaxX = maxX;
    e.Grid.MaxY = maxY;
    e.Grid.TilesX = nx;
    e.Grid.TilesY = ny;
    e.Grid.TileWidth = (maxX - minX) / nx;
    e.Grid.TileHeight = (maxY - minY) / ny;
    e.SliceIndex = slice;
    e.MaterialIndex = material;
    return e;
}

}  // namespace

TEST_F(ElementDrawTest, AGridOfThreeByTwoDrawsItsBoxAndFiveLinesUnderTheCaption)
{
    Use({Boxed(20, 50, 140, 110, 3, 2)});
    doc.DrawSetArea(300, 250, 399, 299);  // not read
    modSettings::ColorGrid = kBlue;
    doc.DrawElementGrid(*pic);
    EXPECT_EQ(Lines(*pic, Call::Line), (QStringList{"60,50-60,110", "100,50-100,110", "140,50-140,110",
                                                    "20,80-140,80", "20,110-140,110"}));
    for (const Call& c : pic->Calls)
        EXPECT_EQ(c.colour, kBlue);
    // The box's left and top sides; its right and bottom come from the last
    // lines.
    EXPECT_EQ(At(20, 70), kBlue);
    EXPECT_EQ(At(40, 50), kBlue);
    EXPECT_EQ(At(140, 70), kBlue);
    EXPECT_EQ(At(40, 110), kBlue);
    EXPECT_EQ(At(40, 70), kWhite);
    EXPECT_EQ(pic->ForeColor, kBlue);
    EXPECT_EQ(pic->FontName, QStringLiteral("Arial"));
    EXPECT_EQ(pic->FontSize, 8);
    EXPECT_FALSE(pic->FontBold);
    // On the picture-method path as well.
    pic->AutoRedraw = true;
    pic->Calls.clear();
    doc.DrawElementGrid(*pic);
    EXPECT_EQ(pic->Of(Call::Line).size(), 5u);
}

TEST_F(ElementDrawTest, CaptionsSitTwoTextLinesAboveTheZoomedBoxWithTheMaterialAsStored)
{
    Use({Boxed(100, 80, 300, 200, 2, 2, 12, 2), Boxed(400, 200, 500, 300, 1, 1, 3, 0),
         Boxed(600, 200, 700, 300, 1, 1, 4, 99)},
        {MaterialOf(QStringLiteral("Wood"), kGreen), MaterialOf(QStringLiteral(" Soft Leather "), kGreen)});
    doc.ZoomFactor = 0.5;
    doc.DrawElementGrid(*pic);
    pic->FontName = QStringLiteral("Arial");
    pic->FontSize = 8;
    pic->FontBold = false;
    const double h = platform::Single(pic->TextHeight(QStringLiteral("X")));
    ASSERT_GT(h, 5);
    const std::vector<Call> texts = pic->Of(Call::Text);
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0].text, QStringLiteral("Slice 12"));
    EXPECT_DOUBLE_EQ(texts[0].x1, 50);
    EXPECT_DOUBLE_EQ(texts[0].y1, platform::Single(40 - 2 * h));
    EXPECT_EQ(texts[1].text, QStringLiteral(" Soft Leather "));
    EXPECT_DOUBLE_EQ(texts[1].x1, 50);
    EXPECT_DOUBLE_EQ(texts[1].y1, platform::Single(40 - h));
    // No material: an empty line; a material that is not in the list: the
    // same, not the name before it.
    EXPECT_EQ(texts[2].text, QStringLiteral("Slice 3"));
    EXPECT_EQ(texts[3].text, QString());
    EXPECT_EQ(texts[4].text, QStringLiteral("Slice 4"));
    EXPECT_EQ(texts[5].text, QString());
    // Ink of "Slice 12" just above the box's corner.
    bool ink = false;
    for (int y = int(40 - 2 * h); y < 40; ++y)
        for (int x = 50; x < 90; ++x)
            ink = ink || At(x, y) == modSettings::ColorGrid;
    EXPECT_TRUE(ink);
}

TEST_F(ElementDrawTest, WithoutElementsOrTilesOnlyTheSettingsBoxAndCaptionAreDrawn)
{
    Use({});
    pic->ForeColor = kGreen;
    doc.DrawElementGrid(*pic);
    EXPECT_TRUE(pic->Calls.empty());
    EXPECT_EQ(pic->ForeColor, kGreen);
    EXPECT_EQ(pic->FontSize, 8);

    Element none = Boxed(20, 50, 140, 110, 1, 1);
    none.Grid.TilesX = none.Grid.TilesY = 0;
    Use({none});
    doc.DrawElementGrid(*pic);
    EXPECT_TRUE(pic->Of(Call::Line).empty());
    EXPECT_EQ(pic->Of(Call::Text).size(), 2u);
    EXPECT_EQ(At(20, 70), modSettings::ColorGrid);

    // A grid over which no corner was gathered has no box to draw, whatever
    // its counts say.
    Element noBox = Boxed(60, 150, 140, 210, 1, 1);
    noBox.Grid.TilesX = 2000000000;
    noBox.Grid.NoBox = true;
    Use({noBox});
    pic->Calls.clear();
    doc.DrawElementGrid(*pic);
    EXPECT_TRUE(pic->Calls.empty());
    EXPECT_EQ(At(60, 170), kWhite);
}
