/*
 * Tests the info texts of clsMesh: InfoTextSet creates or changes a text box from a picture point,
 * measures it with the font it puts on the surface, and InfoTextGet finds the box under a picture
 * point. The fixture holds a document and an 800 x 600 PictureBox; LineHeight and Width measure
 * with QFontMetricsF on that same picture, so expected sizes match what InfoTextSet measures.
 * Found starts with values no lookup would return, so a miss can be seen to leave each output as
 * it was.
 */
#include "SampleDocument.h"
#include "platform/PictureBox.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

struct InfoTextFixture : ::testing::Test {
    clsMesh d;
    platform::PictureBox pic;
    void SetUp() override
    {
        d.Initialize();
        pic.resize(800, 600);
    }

    // Creates a text at picture point (x, y); returns its index.
    std::int32_t Add(double x, double y, const QString& text, double size = 12)
    {
        std::int32_t index = 0;
        return d.InfoTextSet(pic.Surface(), index, x, y, text, "Arial", size, false, 0xFF, false);
    }

    double LineHeight(double size, bool bold = false)
    {
        QFont f("Arial");
        f.setPointSizeF(size);
        f.setBold(bold);
        return QFontMetricsF(f, &pic).height();
    }
    double Width(const QString& s, double size)
    {
        QFont f("Arial");
        f.setPointSizeF(size);
        return QFontMetricsF(f, &pic).horizontalAdvance(s);
    }
};

struct Found {
    std::int32_t Index = 0;
    // Non-default starting values, so an output left unwritten is visible.
    QString Text = "untouched";
    QString FontName = "untouched";
    double FontSize = -7;
    bool FontBold = true;
    Colour Color = 12345;
    bool LockSize = true;
    bool operator==(const Found&) const = default;
};

Found Get(const clsMesh& d, double x, double y)
{
    Found f;
    d.InfoTextGet(x, y, f.Index, f.Text, f.FontName, f.FontSize, f.FontBold, f.Color, f.LockSize);
    return f;
}

}  // namespace

TEST_F(InfoTextFixture, NewTextIsPlacedAtTheUnzoomedPointAndMeasured)
{
    d.AddInfoText(InfoText{});
    d.ZoomFactor = 2;
    std::int32_t index = 0;
    double size = 12;
    // At zoom 2 the picture point (200, 100) is stored as (100, 50); the new text gets index 2,
    // after the one already added.
    const std::int32_t r = d.InfoTextSet(pic.Surface(), index, 200, 100, "Hello", "Arial", size, true, 0xFF00, true);
    EXPECT_EQ(d.InfoTextCount, 2);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(r, 2);
    const InfoText t = d.InfoTextList().at(2);
    EXPECT_EQ(t.Text, "Hello");
    EXPECT_EQ(t.FontName, "Arial");
    EXPECT_EQ(t.FontSize, 12);
    EXPECT_TRUE(t.FontBold);
    EXPECT_EQ(t.Color, 0xFF00);
    EXPECT_TRUE(t.LockSize);
    EXPECT_GT(t.Width, 0);
    EXPECT_EQ(t.Height, LineHeight(12, true));
    // Corners run 1 to 4 from the top left: (x, y), (x + Width, y), (x + Width, y + Height), (x, y
    // + Height).
    EXPECT_EQ(t.Points[1], (Vertex{100, 50, 0, 0, false}));
    EXPECT_EQ(t.Points[2], (Vertex{100 + t.Width, 50, 0, 0, false}));
    EXPECT_EQ(t.Points[3], (Vertex{100 + t.Width, 50 + t.Height, 0, 0, false}));
    EXPECT_EQ(t.Points[4], (Vertex{100, 50 + t.Height, 0, 0, false}));
    // The picture keeps the text's font.
    EXPECT_EQ(pic.Surface().FontName, "Arial");
    EXPECT_EQ(pic.Surface().FontSize, 12);
    EXPECT_TRUE(pic.Surface().FontBold);
}

TEST_F(InfoTextFixture, LineBreaksAreStoredAsMarkersAndComeBack)
{
    const std::int32_t i = Add(0, 0, "Hello\nWide world");
    const InfoText t = d.InfoTextList().at(i);
    // Each line break is stored as the $vbcrlf$ marker; the height is two lines and the width that
    // of the wider line, "Wide world".
    EXPECT_EQ(t.Text, "Hello$vbcrlf$Wide world");
    EXPECT_EQ(t.Height, 2 * LineHeight(12));
    EXPECT_EQ(t.Width, Width("Wide world", 12));
    // At zoom 1 the point (1, 1) lies in the box, and the markers come back as "\n".
    EXPECT_EQ(Get(d, 1, 1).Text, "Hello\nWide world");

    // CR LF is a line break too, and markers typed by the user become one.
    const std::int32_t j = Add(0, 300, "a\r\nb");
    EXPECT_EQ(d.InfoTextList().at(j).Text, "a$vbcrlf$b");
    const std::int32_t k = Add(400, 300, "x$vbcrlf$y$vbcrlf$z");
    EXPECT_EQ(d.InfoTextList().at(k).Height, 3 * LineHeight(12));
    EXPECT_EQ(Get(d, 401, 301).Text, "x\ny\nz");
    // A lone CR breaks the line as well, so the box and the stored text agree.
    const std::int32_t m = Add(0, 500, "p\rq");
    EXPECT_EQ(d.InfoTextList().at(m).Text, "p$vbcrlf$q");
    EXPECT_EQ(d.InfoTextList().at(m).Height, 2 * LineHeight(12));
}

// Very large sizes are measured in proportion: the box grows with the size
// and never turns inside out.
TEST_F(InfoTextFixture, VeryLargeFontsMeasureInProportion)
{
    const std::int32_t small = Add(0, 0, "Hello", 1000);
    double previousW = d.InfoTextList().at(small).Width;
    double previousH = d.InfoTextList().at(small).Height;
    for (double size : {30000.0, 100000.0, 1.0e6}) {
        SCOPED_TRACE(size);
        const std::int32_t i = Add(0, 0, "Hello", size);
        const InfoText t = d.InfoTextList().at(i);
        EXPECT_GT(t.Width, previousW);
        EXPECT_GT(t.Height, previousH);
        // Height per point size stays the same as at size 1000, to within 1e-6, up to a size of
        // one million.
        EXPECT_NEAR(t.Height / size, d.InfoTextList().at(small).Height / 1000, 1e-6);
        previousW = t.Width;
        previousH = t.Height;
    }
}

TEST_F(InfoTextFixture, FontSizesTooSmallBecomeTwo)
{
    for (double bad : {0.0, 1e-12, -3.0, std::nan("")}) {
        SCOPED_TRACE(bad);
        std::int32_t index = 0;
        // size is written back: each value here, NaN included, comes back as 2.
        double size = bad;
        d.InfoTextSet(pic.Surface(), index, 0, 0, "T", "Arial", size, false, 0, false);
        EXPECT_EQ(size, 2);
        EXPECT_EQ(d.InfoTextList().at(index).FontSize, 2);
        EXPECT_EQ(d.InfoTextList().at(index).Height, LineHeight(2));
    }
}

TEST_F(InfoTextFixture, EmptyTextIsNamedByItsIndex)
{
    for (int i = 0; i < 4; ++i)
        Add(0, 0, "t");
    // Index 4 changes the fourth text; empty text is replaced by "InfoText" plus that index, while
    // the string passed in stays empty.
    std::int32_t index = 4;
    double size = 10;
    const QString empty;
    d.InfoTextSet(pic.Surface(), index, 0, 0, empty, "Arial", size, false, 0, false);
    EXPECT_EQ(d.InfoTextList().at(4).Text, "InfoText4");
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(InfoTextFixture, ChangingATextKeepsCornerOne)
{
    d.ZoomFactor = 2;
    std::int32_t index = Add(40, 60, "Text", 10);
    const InfoText before = d.InfoTextList().at(index);
    double size = 20;
    // The new point (300, 300) is ignored for an existing text: corner 1 stays at (40, 60) / 2 =
    // (20, 30), and only the box size follows the new font size.
    d.InfoTextSet(pic.Surface(), index, 300, 300, "Text", "Arial", size, false, 0, false);
    const InfoText after = d.InfoTextList().at(index);
    EXPECT_EQ(after.Points[1], before.Points[1]);
    EXPECT_EQ(after.Points[1].X, 20);
    EXPECT_GT(after.Points[3].X, before.Points[3].X);
    EXPECT_GT(after.Points[3].Y, before.Points[3].Y);
    EXPECT_EQ(after.Points[3].X, 20 + after.Width);
    EXPECT_EQ(d.InfoTextCount, 1);
}

TEST_F(InfoTextFixture, CornerFlagsAreKeptOnChange)
{
    InfoText t;
    t.Points[2] = Vertex{0, 0, 0xAB, 3, true};
    d.AddInfoText(t);
    std::int32_t index = 1;
    double size = 10;
    d.InfoTextSet(pic.Surface(), index, 0, 0, "x", "Arial", size, false, 0, false);
    // Selected, Color and Size of an existing corner survive the change; only the position is
    // rewritten.
    const Vertex c = d.InfoTextList().at(1).Points[2];
    EXPECT_TRUE(c.Selected);
    EXPECT_EQ(c.Color, 0xAB);
    EXPECT_EQ(c.Size, 3);
}

TEST_F(InfoTextFixture, IndexBeyondTheListWritesNothingButSetsTheFont)
{
    Add(0, 0, "one");
    const auto before = d.Clone();
    std::int32_t index = 5;
    double size = 0;
    // An index past the list or below it is returned unchanged and writes nothing, but the surface
    // still gets the font, with size 0 clamped to 2.
    EXPECT_EQ(d.InfoTextSet(pic.Surface(), index, 0, 0, "x", "Courier", size, true, 0, false), 5);
    index = -1;
    EXPECT_EQ(d.InfoTextSet(pic.Surface(), index, 0, 0, "x", "Courier", size, true, 0, false), -1);
    EXPECT_TRUE(d.SameData(*before));
    EXPECT_EQ(pic.Surface().FontName, "Courier");
    EXPECT_EQ(pic.Surface().FontSize, 2);
    EXPECT_TRUE(pic.Surface().FontBold);
}

TEST_F(InfoTextFixture, GetFindsEdgesAndTheLastOverlappingBoxAndMissesLeaveOutputs)
{
    d.ZoomFactor = 2;
    // Boxes set by hand so that the edges are known.
    const auto box = [](const QString& text, double x1, double y1, double x3, double y3) {
        InfoText t;
        t.Text = text;
        t.FontName = "Arial";
        t.FontSize = 9;
        t.Color = 0x0000FF;
        t.Points[1] = V(x1, y1);
        t.Points[3] = V(x3, y3);
        return t;
    };
    d.AddInfoText(box("first", 10, 10, 50, 30));
    d.AddInfoText(box("second", 40, 20, 80, 60));
    d.AddInfoText(box("third", 200, 200, 210, 210));

    // At zoom 2 the point (20, 20) becomes (10, 10), exactly corner 1 of the first box, which
    // counts as inside.
    EXPECT_EQ(Get(d, 20, 20), (Found{1, "first", "Arial", 9, false, 0x0000FF, false}));  // corner 1 at zoom 2
    EXPECT_EQ(Get(d, 420, 420).Index, 3);  // corner 3
    // (90, 50) becomes (45, 25), inside both of the first two boxes; the later one, 2, is
    // returned.
    EXPECT_EQ(Get(d, 90, 50).Index, 2);   // inside both
    EXPECT_EQ(Get(d, 160, 120).Index, 2);
    EXPECT_EQ(Get(d, 30, 100), Found{});  // inside none: all outputs untouched
    // (100.01, 30) becomes (50.005, 15), just right of the first box's edge at 50 and above the
    // second, so nothing is found.
    EXPECT_EQ(Get(d, 100.01, 30), Found{});
}
