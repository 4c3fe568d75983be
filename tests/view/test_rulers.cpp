#include "ViewFixture.h"

#include "model/SettingsValues.h"
#include "platform/Colour.h"

#include <QAction>
#include <QToolButton>
#include <cmath>

using namespace testsupport;
using platform::RGB;

namespace {

QAction* ItemOf(frmPattern* w, const char* name) { return modGlobal::FindMenuItem(w, QString::fromLatin1(name)); }

class Rulers : public ViewTest {
protected:
    // Ruler pixels: 'F' foreground, 'B' background, '?' anything else.
    static char At(const platform::PictureBox* r, int x, int y)
    {
        const std::int32_t c = r->Surface().Point(x, y);
        return c == modSettings::RulerColorFG ? 'F' : c == modSettings::RulerColorBG ? 'B' : '?';
    }
    // Top ruler column x from row `from` to row 14 (the base line row).
    std::string Column(int x) const
    {
        std::string s;
        for (int y = 0; y < 15; ++y)
            s += At(W->GetHRuler(), x, y);
        return s;
    }
    std::string Row(int y) const
    {
        std::string s;
        for (int x = 0; x < 15; ++x)
            s += At(W->GetVRuler(), x, y);
        return s;
    }
    // Whether any foreground pixel lies in the top ruler's box.
    bool Ink(int x1, int x2, int y1, int y2) const
    {
        for (int x = x1; x <= x2; ++x)
            for (int y = y1; y <= y2; ++y)
                if (At(W->GetHRuler(), x, y) == 'F')
                    return true;
        return false;
    }
    // The first column right of x with label ink (rows 0 to 10).
    int FirstInk(int x) const
    {
        for (int i = x + 1; i < x + 20; ++i)
            if (Ink(i, i, 0, 10))
                return i;
        return -1;
    }
    bool GridAt(int x, int y) const { return W->CanvasPicture()->Surface().Point(x, y) == modSettings::ColorGrid; }
    // The label ink at the tick `at` of the top (left) ruler, as 'F' and '.'
    // rows, from beside the tick to a few pixels past the label `text`.
    // With `drawn` the same box of a picture on which `text` alone was
    // written as the ruler writes its labels.
    std::string LabelInk(bool top, int at, const QString& text, bool drawn) const
    {
        const platform::PictureBox* ruler = top ? W->GetHRuler() : W->GetVRuler();
        platform::ImageSurface own(ruler->size());
        own.BackColor = modSettings::RulerColorBG;
        own.ForeColor = modSettings::RulerColorFG;
        own.Cls();
        own.FontName = QStringLiteral("Arial");
        own.FontSize = 6.5;
        QRect box;
        if (top) {
            own.CurrentX = at;
            own.CurrentY = 0;
            own.Print(text);
            box = QRect(at + 1, 0, int(std::ceil(own.TextWidth(text))) + 4, 11);
        } else {
            own.CurrentY = at;
            for (const QChar c : text) {
                own.CurrentX = 0;
                own.Print(QString(c));
            }
            box = QRect(0, at + 1, 11, int(std::ceil(own.CurrentY)) - at + 4);
        }
        const platform::Surface* from = drawn ? &own : &ruler->Surface();
        std::string rows;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x)
                rows += from->Point(x, y) == modSettings::RulerColorFG ? 'F' : '.';
            rows += '\n';
        }
        return rows;
    }
    // Whether the ruler shows exactly the label `text` at its tick `at`.
    void ExpectLabel(bool top, int at, const QString& text) const
    {
        const std::string drawn = LabelInk(top, at, text, true);
        ASSERT_NE(drawn.find('F'), std::string::npos) << text.toStdString();
        EXPECT_EQ(LabelInk(top, at, text, false), drawn)
            << (top ? "top " : "left ") << at << " \"" << text.toStdString() << '"';
    }
};

const std::string Full = "FFFFFFFFFFFFFFF";
const std::string Half = "BBBBBBBBFFFFFFF";
const std::string Tenth = "BBBBBBBBBBBFFFF";
const std::string None = "BBBBBBBBBBBBBBF";

}  // namespace

TEST_F(Rulers, ANewWindowsSwitchesAndTheirTicks)
{
    const std::vector<std::pair<const char*, bool (clsView::*)() const>> switches = {
        {"mnuViewPoints", &clsView::ViewPoints},         {"mnuViewObjectGizmo", &clsView::ViewObjectGizmo},
        {"mnuViewBackGround", &clsView::ViewBackGround}, {"mnuViewRulers", &clsView::ViewRulers},
        {"mnuViewGuides", &clsView::ViewGuides},         {"mnuSnapToGuides", &clsView::SnapToGuides},
        {"mnuViewGrid", &clsView::ViewGrid},             {"mnuSnapToGrid", &clsView::SnapToGrid},
        {"mnuViewPointNumbers", &clsView::ViewPointNumbers}};
    for (std::size_t i = 0; i < switches.size(); ++i) {
        const auto& [name, get] = switches[i];
        const bool on = i < 6;
        EXPECT_EQ((View().*get)(), on) << name;
        EXPECT_EQ(ItemOf(W, name)->isChecked(), on) << name;
        // Twice from the menu gives back the switch and its tick.
        ItemOf(W, name)->trigger();
        EXPECT_EQ((View().*get)(), !on) << name;
        EXPECT_EQ(ItemOf(W, name)->isChecked(), !on) << name;
        ItemOf(W, name)->trigger();
        EXPECT_EQ((View().*get)(), on) << name;
        EXPECT_EQ(ItemOf(W, name)->isChecked(), on) << name;
    }
    View().ToggleRulers(W);
    EXPECT_FALSE(W->GetHRuler()->isVisible());
    EXPECT_FALSE(W->GetVRuler()->isVisible());
    EXPECT_FALSE(W->GetRulerOptions()->isVisible());
    View().ToggleRulers(W);
    EXPECT_TRUE(W->GetHRuler()->isVisible());
    EXPECT_TRUE(W->GetVRuler()->isVisible());
    EXPECT_TRUE(W->GetRulerOptions()->isVisible());
}

TEST_F(Rulers, TheRulersAreFifteenPixelsAsLongAsTheView)
{
    Redraw();
    EXPECT_EQ(W->GetHRuler()->size(), QSize(W->GetContainer()->width(), 15));
    EXPECT_EQ(W->GetVRuler()->size(), QSize(15, W->GetContainer()->height()));
    EXPECT_EQ(W->GetRulerOptions()->size(), QSize(15, 15));
    // A ruler position is the view position beneath it.
    EXPECT_EQ(W->GetHRuler()->mapTo(W, QPoint(0, 0)).x(), W->GetContainer()->mapTo(W, QPoint(0, 0)).x());
    EXPECT_EQ(W->GetVRuler()->mapTo(W, QPoint(0, 0)).y(), W->GetContainer()->mapTo(W, QPoint(0, 0)).y());
    ASSERT_GT(W->GetContainer()->width(), 450);
    ASSERT_GT(W->GetContainer()->height(), 250);
}

TEST_F(Rulers, FullHalfAndTenthTicksAtFullSize)
{
    View().ToggleGrid(W);
    Redraw();
    // Full ticks with labels at 0, 100, 200; half ticks between; tenths.
    EXPECT_EQ(Column(100), Full);
    EXPECT_EQ(Column(200), Full);
    EXPECT_EQ(Column(50), Half);
    EXPECT_EQ(Column(150), Half);
    EXPECT_EQ(Column(30), Tenth);
    EXPECT_EQ(Column(35), None);
    EXPECT_TRUE(Ink(101, 125, 0, 10));  // " 100"
    EXPECT_FALSE(Ink(151, 175, 0, 7));  // no label on a half tick
    EXPECT_EQ(Row(100), Full);
    EXPECT_EQ(Row(50), Half);
    EXPECT_EQ(Row(30), Tenth);
    // Grid lines at the half steps; none at the tenths below the fine-grid zoom.
    for (const int x : {50, 100, 150, 200})
        EXPECT_TRUE(GridAt(x, 25)) << x;
    for (const int x : {30, 75, 120})
        EXPECT_FALSE(GridAt(x, 25)) << x;
    EXPECT_TRUE(GridAt(25, 50));
    EXPECT_TRUE(GridAt(25, 100));
    EXPECT_FALSE(GridAt(25, 70));
    EXPECT_EQ(W->CanvasPicture()->Surface().Point(75, 25), modSettings::ColorViewportBG);
}

TEST_F(Rulers, BelowFullSizeTicksAlternateAndEveryTickHasAGridLine)
{
    Zoom(0.5);
    View().ToggleGrid(W);
    Redraw();
    // n = 2: ticks every 100 screen pixels, labels 0, 400, 800 on every other.
    EXPECT_EQ(Column(100), Half);
    EXPECT_EQ(Column(200), Full);
    EXPECT_EQ(Column(300), Half);
    EXPECT_EQ(Column(400), Full);
    EXPECT_EQ(Column(50), None);  // no half or tenth passes
    EXPECT_EQ(Column(10), None);
    EXPECT_FALSE(Ink(101, 125, 0, 7));
    EXPECT_TRUE(Ink(201, 225, 0, 10));  // " 400"
    EXPECT_EQ(Row(100), Half);
    EXPECT_EQ(Row(200), Full);
    for (const int x : {100, 200, 300})
        EXPECT_TRUE(GridAt(x, 25)) << x;
    EXPECT_FALSE(GridAt(50, 25));
    EXPECT_TRUE(GridAt(25, 100));
}

TEST_F(Rulers, AtFourTimesTheGridFollowsTheTenthTicks)
{
    Zoom(4);
    View().ToggleGrid(W);
    Redraw();
    EXPECT_EQ(Column(400), Full);
    EXPECT_EQ(Column(200), Half);
    EXPECT_EQ(Column(40), Tenth);
    EXPECT_EQ(Column(80), Tenth);
    EXPECT_EQ(Column(20), None);
    for (const int x : {40, 80, 120, 200, 400})
        EXPECT_TRUE(GridAt(x, 25)) << x;
    for (const int x : {20, 60, 100})
        EXPECT_FALSE(GridAt(x, 25)) << x;
    EXPECT_TRUE(GridAt(25, 40));

    // A fine-grid zoom above 4 leaves only the half steps.
    modSettings::RuleFineGrid = 8;
    Redraw();
    EXPECT_FALSE(GridAt(40, 25));
    EXPECT_TRUE(GridAt(200, 25));
}

TEST_F(Rulers, TicksMoveWithScrollingAndLabelsLeftOfTheOriginAreNegative)
{
    View().ToggleGrid(W);
    Ruler().OriginX = 200;
    W->GetHScroll()->setValue(30);
    Flush();
    Redraw();
    // Canvas 100 (label -100) and 300 (label 100) show at 70 and 270.
    EXPECT_EQ(Column(70), Full);
    EXPECT_EQ(Column(170), Full);
    EXPECT_EQ(Column(270), Full);
    EXPECT_EQ(Column(120), Half);
    EXPECT_EQ(Column(100), Tenth);
    // "-100" starts with its sign at the tick, " 100" one blank further.
    ASSERT_GT(FirstInk(70), 70);
    EXPECT_GT(FirstInk(270) - 270, FirstInk(70) - 70);
    // The grid stays on canvas positions.
    EXPECT_TRUE(GridAt(100, 25));
    EXPECT_TRUE(GridAt(150, 25));
    EXPECT_FALSE(GridAt(130, 25));
}

TEST_F(Rulers, CentimetresAndMillimetresShareTheirTicks)
{
    // 72 dpi on a 96 dpi screen: 28.35 screen pixels per cm, at zoom 2 56.7.
    Resolution(72);
    Zoom(2);
    for (const char* unit : {"cm", "mm"}) {
        modSettings::RulerMode = QString::fromLatin1(unit);
        Redraw();
        EXPECT_EQ(Column(57), Full) << unit;    // 56.69
        EXPECT_EQ(Column(113), Full) << unit;   // 113.39
        EXPECT_EQ(Column(28), Half) << unit;    // 28.35
        EXPECT_EQ(Column(17), Tenth) << unit;   // 17.01
        EXPECT_EQ(Column(40), Tenth) << unit;   // 39.69
    }
}

TEST_F(Rulers, NoGridAndNoOriginCrossWhileTheRulersAreOff)
{
    View().ToggleGrid(W);
    Ruler().OriginX = 70;
    Ruler().OriginY = 90;
    const auto cross = [this] {
        int n = 0;
        for (int y = 0; y < 20; ++y)
            n += W->CanvasPicture()->Surface().Point(70, y) == modSettings::GuideColor ? 1 : 0;
        return n;
    };
    Redraw();
    EXPECT_TRUE(GridAt(20, 25));  // lines stand at the origin plus whole steps
    EXPECT_TRUE(GridAt(120, 25));
    EXPECT_FALSE(GridAt(50, 25));
    EXPECT_GT(cross(), 5);   // the dash-dot origin cross
    EXPECT_LT(cross(), 20);
    View().ToggleRulers(W);
    Redraw();
    EXPECT_FALSE(GridAt(20, 25));
    EXPECT_EQ(cross(), 0);
}

TEST_F(Rulers, AnUnknownUnitOrAnUnusableResolutionNeverHangsTheRedraw)
{
    // "CM" is no unit (the store gives cm for it): the rulers show pixels.
    modSettings::RulerMode = QStringLiteral("CM");
    View().ToggleGrid(W);
    Redraw();
    EXPECT_EQ(Column(100), Full);
    EXPECT_TRUE(GridAt(50, 25));

    // Resolutions that give no step or a tiny one: only background and base line.
    modSettings::RulerMode = QStringLiteral("cm");
    for (const double dpi : {-72.0, 0.0, 1e-9, 0.5}) {
        Resolution(dpi);
        Redraw();
        EXPECT_EQ(Column(100), None) << dpi;
        EXPECT_FALSE(GridAt(50, 25)) << dpi;
    }
    // Far-off origins come back at once too.
    modSettings::RulerMode = QStringLiteral("Pixels");
    for (const float origin : {-1e30f, 1e30f}) {
        Ruler().OriginX = origin;
        Redraw();
        EXPECT_EQ(Column(100), None);
    }
    Ruler().OriginX = -3e6f;
    Redraw();
    EXPECT_EQ(Column(100), Full);
    EXPECT_EQ(Column(150), Half);
}

TEST_F(Rulers, ALabelThatWouldOverlapTheOneBeforeItIsLeftOut)
{
    // 72 dpi in millimetres: a labelled tick every 28.35 pixels, less than
    // three stacked characters on the left ruler.
    Resolution(72);
    modSettings::RulerMode = QStringLiteral("mm");
    Redraw();
    const platform::PictureBox* r = W->GetVRuler();
    const double line = r->Surface().TextHeight(QString());
    ASSERT_GT(3 * line, 28.35 + 1);
    ASSERT_LT(3 * line, 2 * 28.35 - 1);
    // Label ink in rows [from, to): columns 0 to 6, past the rows of ticks
    // long enough to reach column 9.
    const auto ink = [&](double from, double to) {
        for (int y = int(std::ceil(from)); y < int(std::ceil(to)); ++y) {
            if (At(r, 9, y) == 'F')
                continue;
            for (int x = 0; x <= 6; ++x)
                if (At(r, x, y) == 'F')
                    return true;
        }
        return false;
    };
    const auto tick = [](int k) { return std::nearbyint(k * 28.3464567); };
    // Two digits fit: 10, 20, 30 all show.
    for (const int k : {1, 2, 3})
        EXPECT_TRUE(ink(tick(k) + 1, tick(k) + line)) << k;
    // 100 shows; 110 would run into it and is left out; 120 shows, 130 not.
    EXPECT_TRUE(ink(tick(10) + 1, tick(10) + line));
    EXPECT_FALSE(ink(tick(10) + 3 * line, tick(12))) << "110";
    EXPECT_TRUE(ink(tick(12) + 1, tick(12) + line));
    EXPECT_FALSE(ink(tick(12) + 3 * line, tick(14))) << "130";
    // Every tick stays.
    for (int k = 1; k <= 14; ++k)
        EXPECT_EQ(Row(int(tick(k))), Full) << k;
}

// Each label reads its tick's distance from the origin in the unit: top
// labels after a blank that holds the sign's place, left labels one
// character per line.
TEST_F(Rulers, LabelsReadTheirValues)
{
    struct Case {
        const char* Unit;
        double Zoom;
        double Dpi;
        float OriginX;
        std::vector<std::pair<int, const char*>> Top;   // tick, label
        std::vector<std::pair<int, const char*>> Left;
    };
    const Case cases[] = {
        {"Pixels", 1, 72, 0, {{0, " 0"}, {100, " 100"}, {200, " 200"}, {400, " 400"}}, {{100, "100"}, {300, "300"}}},
        // Every other tick below full size: the labels step by 400.
        {"Pixels", 0.5, 72, 0, {{200, " 400"}, {400, " 800"}}, {{200, "400"}}},
        // Left of the origin the labels are negative.
        {"Pixels", 1, 72, 250, {{50, "-200"}, {150, "-100"}, {350, " 100"}}, {{200, "200"}}},
        // 127 dpi at zoom 2: 100 screen pixels a centimetre.
        {"cm", 2, 127, 0, {{100, " 1"}, {200, " 2"}, {300, " 3"}}, {{100, "1"}, {200, "2"}}},
        {"mm", 2, 127, 0, {{100, " 10"}, {200, " 20"}, {300, " 30"}}, {{100, "10"}, {200, "20"}}},
        // 96 dpi at zoom 1: 96 screen pixels an inch.
        {"Inch", 1, 96, 0, {{96, " 1"}, {192, " 2"}}, {{96, "1"}, {192, "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Unit << " at " << c.Zoom << ", origin " << c.OriginX);
        modSettings::RulerMode = QString::fromLatin1(c.Unit);
        Resolution(c.Dpi);
        Zoom(c.Zoom);
        Ruler().OriginX = c.OriginX;
        Redraw();
        for (const auto& [at, text] : c.Top)
            ExpectLabel(true, at, QString::fromLatin1(text));
        for (const auto& [at, text] : c.Left)
            ExpectLabel(false, at, QString::fromLatin1(text));
    }
}
