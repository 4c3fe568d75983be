/*
 * Checks the ruler's conversions between pixels and the units cm, mm, Inch and Pixels, and between
 * lengths and their text. It also checks the mouse position readout, the marks the readout inverts
 * on both rulers, and how setting the origin relists the guides. Conversions depend on the canvas
 * resolution set through the fixture. The readout and the origin both work in unzoomed canvas
 * pixels measured from the ruler origin. The Changed helper finds where a ruler image differs from
 * an earlier copy, which is how the tests locate the marks.
 */
#include "ViewFixture.h"

#include "view/frmGuides.h"

#include <QTreeWidget>

using namespace testsupport;

namespace {
class Units : public ViewTest {};

// The columns (rows) in which the ruler differs from `before`.
QList<int> Changed(const platform::PictureBox* r, const QImage& before, bool columns)
{
    const QImage now = r->Surface().Store();
    QList<int> out;
    const int n = columns ? now.width() : now.height();
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < (columns ? now.height() : now.width()); ++j) {
            const QPoint p = columns ? QPoint(i, j) : QPoint(j, i);
            if (now.pixel(p) != before.pixel(p)) {
                out.append(i);
                break;
            }
        }
    }
    return out;
}
}  // namespace

TEST_F(Units, LengthsInEveryUnitAtTheCanvasResolution)
{
    struct Case {
        double Dpi;
        double Pixels;
        const char* Unit;
        const char* Text;
    };
    // At 100 dpi, 100 pixels is one inch, so 2.54 cm or 25.4 mm; at 200 dpi the same pixels make
    // half of that. Pixel text is rounded to two decimals (123.456 gives 123.46). Unit names match
    // only in their exact case, so "CM" and "pixels" give "0 " with no unit, and a zero resolution
    // gives 0 in the unit.
    const Case cases[] = {
        {100, 100, "cm", "2.54 cm"},          {100, 100, "mm", "25.4 mm"},
        {100, 100, "Inch", "1 Inch"},         {100, 100, "Pixels", "100 Pixel"},
        {200, 100, "cm", "1.27 cm"},          {72, 123.456, "Pixels", "123.46 Pixel"},
        {100, -50, "cm", "-1.27 cm"},         {100, 100, "CM", "0 "},
        {100, 100, "pixels", "0 "},           {0, 100, "cm", "0 cm"},
    };
    for (const Case& c : cases) {
        Resolution(c.Dpi);
        EXPECT_EQ(Ruler().PixelToUnitString(W, c.Pixels, c.Unit), QString::fromLatin1(c.Text)) << c.Dpi << c.Unit;
    }
    Resolution(100);
    // In pixels the value comes back through a float, so it equals the float rounding of 123.456
    // rather than the double.
    EXPECT_EQ(Ruler().PixelToUnit(W, 123.456, "Pixels"), double(123.456f));
    EXPECT_DOUBLE_EQ(Ruler().UnitToPixel(W, "cm", 2.54), 100);
    EXPECT_DOUBLE_EQ(Ruler().UnitToPixel(W, "mm", 25.4), 100);
    EXPECT_DOUBLE_EQ(Ruler().UnitToPixel(W, "Inch", 1), 100);
    EXPECT_EQ(Ruler().UnitToPixel(W, "Pixels", 7.5), 7.5);
    // An unknown unit, and below it a zero resolution, give 0 in both directions.
    EXPECT_EQ(Ruler().UnitToPixel(W, "CM", 1), 0);
    EXPECT_EQ(Ruler().PixelToUnit(W, 100, "CM"), 0);
    Resolution(0);
    EXPECT_EQ(Ruler().PixelToUnit(W, 100, "cm"), 0);
    EXPECT_EQ(Ruler().UnitToPixel(W, "cm", 1), 0);
}

TEST_F(Units, LengthTextsReadBackAsTheirNumber)
{
    // Only the leading number is read, and any unit text after it is ignored. Surrounding spaces
    // and a sign are accepted, and empty or non-numeric text reads as 0.
    const std::pair<const char*, double> cases[] = {{"2.54 cm", 2.54}, {"12 mm", 12},   {"0.5 Inch", 0.5},
                                                    {"100 Pixel", 100}, {"3 Pixels", 3}, {"7", 7},
                                                    {"", 0},            {"abc", 0},     {" -1.5 cm ", -1.5}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(clsRuler::ValueFromString(text), value) << text;
}

TEST_F(Units, ADecimalCommaLocaleWritesAndReadsTheComma)
{
    // The comma is both written and read under the default locale, so a German default makes 2.54
    // read and write as "2,54".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Resolution(100);
    EXPECT_EQ(Ruler().PixelToUnitString(W, 100, "cm"), QStringLiteral("2,54 cm"));
    EXPECT_EQ(clsRuler::ValueFromString(QStringLiteral("2,54 cm")), 2.54);
}

TEST_F(Units, MouseReadoutLogsThePointerFromTheOriginInTheRulerUnit)
{
    modSettings::RulerMode = QStringLiteral("Pixels");
    Zoom(2);
    Ruler().OriginX = 10;
    Ruler().OriginY = 20;
    // Zoom 2 and origin (10, 20): the screen point (100, 60) is canvas (50, 30), so the readout is
    // 50 - 10 = 40 and 30 - 20 = 10. The next call gives 10 / 2 - 10 = -5 and 40 / 2 - 20 = 0.
    Ruler().RenderMousePosition(W, 100, 60);
    EXPECT_EQ(LastLog(), QStringLiteral("X:40 Pixel Y:10 Pixel"));
    Ruler().RenderMousePosition(W, 10, 40);
    EXPECT_EQ(LastLog(), QStringLiteral("X:-5 Pixel Y:0 Pixel"));

    modSettings::RulerMode = QStringLiteral("cm");
    Resolution(100);
    // x is 110 - 10 = 100 pixels and y is -30 - 20 = -50 pixels, which at 100 dpi read as 2.54 cm
    // and -1.27 cm.
    Ruler().RenderMousePosition(W, 2 * (10 + 100), 2 * (20 - 50));
    EXPECT_EQ(LastLog(), QStringLiteral("X:2.54 cm Y:-1.27 cm"));
}

TEST_F(Units, TheMouseMarksAreOneInversionPerRulerAndForgottenAtARepaint)
{
    Redraw();
    platform::PictureBox* h = W->GetHRuler();
    platform::PictureBox* v = W->GetVRuler();
    // copy() takes a deep copy, so later drawing on the live surface does not change the reference
    // image.
    const QImage painted = h->Surface().Store().copy();
    const QImage paintedV = v->Surface().Store().copy();

    // The first readout marks the pointer only: no stray mark at 0.
    Ruler().RenderMousePosition(W, 100, 60);
    EXPECT_EQ(Changed(h, painted, true), QList<int>{100});
    EXPECT_EQ(Changed(v, paintedV, false), QList<int>{60});
    // Only column 150 differs from the painting, so the second readout undid its earlier inversion
    // at 100 before marking the new place.
    Ruler().RenderMousePosition(W, 150, 70);
    EXPECT_EQ(Changed(h, painted, true), QList<int>{150});
    EXPECT_EQ(Changed(v, paintedV, false), QList<int>{70});

    // A repaint wipes the marks; the next readout leaves none behind.
    Redraw();
    const QImage repainted = h->Surface().Store().copy();
    // The repaint drew over the mark, so the ruler equals its first painting again.
    EXPECT_TRUE(Changed(h, painted, true).isEmpty());
    Ruler().RenderMousePosition(W, 80, 30);
    // Only column 80 differs, so the readout after a repaint did not invert the old place at 150 a
    // second time; doing so would leave a stray mark there.
    EXPECT_EQ(Changed(h, repainted, true), QList<int>{80});
    EXPECT_EQ(Changed(v, paintedV, false), QList<int>{30});

    // Scrolled: the mark stands at the pointer's place on the ruler.
    Zoom(2);
    W->GetHScroll()->setValue(40);
    Flush();
    Redraw();
    const QImage scrolled = h->Surface().Store().copy();
    Ruler().RenderMousePosition(W, 140, 30);
    // With a scroll of 40 the pointer at 140 is marked at ruler column 140 - 40 = 100.
    EXPECT_EQ(Changed(h, scrolled, true), QList<int>{100});
}

TEST_F(Units, SetOriginStoresTheUnzoomedPointAndRelistsTheGuides)
{
    modSettings::RulerMode = QStringLiteral("Pixels");
    Zoom(2);
    Ruler().NewVGuide(W, 150, true);  // canvas x 150 from origin 0
    // Zoom 2 halves the screen point, so the stored origin is (50, 30). The guide at canvas x 150
    // is then listed 150 - 50 = 100 pixels from it.
    Ruler().SetOrigin(W, 100, 60);
    EXPECT_EQ(Ruler().OriginX, 50);
    EXPECT_EQ(Ruler().OriginY, 30);
    QTreeWidget* list = frmGuides::Instance()->ListGuides;
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("100 Pixel"));
}
