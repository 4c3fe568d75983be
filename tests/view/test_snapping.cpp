/*
 * Checks that the ruler object moves a mouse point onto a nearby guide or onto the grid of the
 * ruler unit. Each test builds its guides or settings through the ruler and view of the fixture's
 * window. It then passes a point by reference and checks both the returned flag and the
 * coordinates written back. The view's Guides, Snap to Guides and Snap to Grid switches are
 * toggled to show when snapping is switched off.
 */
#include "ViewFixture.h"

#include "model/SettingsValues.h"

using namespace testsupport;

namespace {
class Snapping : public ViewTest {};
}  // namespace

TEST_F(Snapping, ToGuides)
{
    // Horizontal guides 1 (deleted), 2 at 103, 3 at 100; vertical 1 at 40.
    for (const double y : {10.0, 103.0, 100.0})
        Ruler().NewHGuide(W, y, true);
    Ruler().NewVGuide(W, 40, true);
    Ruler().UnloadHGuide(W, 1);
    // Guide 3 keeps its number after guide 1 is unloaded, so the cases below can tell the two
    // remaining guides apart by number.
    ASSERT_EQ(GuidePixel(true, 3), 100);

    struct Case {
        float X, Y;
        bool Snapped;
        float ToX, ToY;
        const char* What;
    };
    // The attracting band reaches 5 pixels each way. 96 is 4 from 100 and snaps, and 108 is
    // exactly 5 from 103 and snaps. 94.5 and 108.5 lie 5.5 away and stay put. At 101 both guides
    // are in reach, and guide 2 at 103 is taken although guide 3 at 100 is nearer.
    const Case cases[] = {
        {300, 96, true, 300, 100, "within the radius below"},
        {300, 106, true, 300, 103, "the lower number wins over the nearer"},
        {300, 101, true, 300, 103, "guide 2 before guide 3"},
        {300, 108, true, 300, 103, "the upper bound is included"},
        {300, 108.5f, false, 300, 108.5f, "just outside"},
        {300, 94.5f, false, 300, 94.5f, "outside below"},
        {300, 10, false, 300, 10, "a deleted guide does not attract"},
        {44, 97, true, 40, 100, "both directions in one call"},
        {35, 300, true, 40, 300, "vertical alone"},
    };
    for (const Case& c : cases) {
        // SnapMouseToGuides overwrites x and y when it snaps, so each case works on its own copy;
        // the unsnapped cases expect the input back unchanged.
        float x = c.X, y = c.Y;
        EXPECT_EQ(Ruler().SnapMouseToGuides(W, x, y), c.Snapped) << c.What;
        EXPECT_EQ(x, c.ToX) << c.What;
        EXPECT_EQ(y, c.ToY) << c.What;
    }

    // Hidden controls still attract while a drawing tool hides them; the
    // Guides switch or the snap switch off stops it.
    float x = 300, y = 99;
    // With the Guides view switch off, the point is no longer attracted; the second toggle
    // switches it back on before the snap switch is tried.
    View().ToggleGuides(W, &Ruler());
    EXPECT_FALSE(Ruler().SnapMouseToGuides(W, x, y));
    View().ToggleGuides(W, &Ruler());
    View().ToggleSnapToGuides(W);
    EXPECT_FALSE(Ruler().SnapMouseToGuides(W, x, y));
    EXPECT_EQ(y, 99);
    View().ToggleSnapToGuides(W);
    EXPECT_TRUE(Ruler().SnapMouseToGuides(W, x, y));
}

TEST_F(Snapping, ToTheGridOfTheRulerUnit)
{
    // Only the snap switch is turned on, so these cases show that the grid snap works without the
    // grid being drawn.
    View().ToggleSnapToGrid(W);  // the Grid view switch stays off
    struct Case {
        const char* Unit;
        double Zoom;
        float OriginX, OriginY;
        float X, Y;
        bool Snapped;
        float ToX, ToY;
    };
    // At zoom 1 in pixels the grid step is 50 and a coordinate is rounded to the nearest multiple
    // of it. A point snaps only when one axis is near a line, and then both axes are rounded: at
    // (103, 37) x is 3 from 100, so y goes from 37 to 50 as well. At (120, 37) x is 20 away and y
    // is 13 away, so nothing moves. In cm at 100 dpi the step is 0.5 cm, about 19.69 pixels: 21
    // rounds to 1 step and 300 to 15 steps, which is 7.5 cm.
    const Case cases[] = {
        {"Pixels", 1, 0, 0, 103, 37, true, 100, 50},   // x near: y moves too
        {"Pixels", 1, 0, 0, 120, 37, false, 120, 37},  // neither near
        {"Pixels", 1, 0, 0, 74, 51, true, 50, 50},
        {"Pixels", 1, 0, 0, 75, 48, true, 100, 50},    // half-way to the even multiple
        {"Pixels", 1, 0, 0, 25, 48, true, 0, 50},
        {"Pixels", 2, 0, 0, 203, 130, true, 200, 100},  // 100 zoomed pixels apart
        {"Pixels", 1, 10, 20, 62, 71, true, 60, 70},    // from the origin
        {"cm", 1, 0, 0, 21, 300, true, float(0.5 / 2.54 * 100), float(7.5 / 2.54 * 100)},
        {"CM", 1, 0, 0, 103, 37, false, 103, 37},       // no unit, no grid
    };
    Resolution(100);
    for (const Case& c : cases) {
        modSettings::RulerMode = QString::fromLatin1(c.Unit);
        // The zoom is set on the mesh engine directly rather than through the fixture's Zoom,
        // since only the value the snap reads is needed.
        W->GetMeshEngine()->ZoomFactor = c.Zoom;
        Ruler().OriginX = c.OriginX;
        Ruler().OriginY = c.OriginY;
        float x = c.X, y = c.Y;
        EXPECT_EQ(Ruler().SnapMouseToGrid(W, x, y), c.Snapped) << c.Unit << " " << c.X << "," << c.Y;
        EXPECT_NEAR(x, c.ToX, 1e-3) << c.Unit << " " << c.X;
        EXPECT_NEAR(y, c.ToY, 1e-3) << c.Unit << " " << c.Y;
    }
    // Switching the snap off again refuses a point that snapped in the first case and leaves it
    // where it was.
    View().ToggleSnapToGrid(W);
    float x = 103, y = 37;
    modSettings::RulerMode = QStringLiteral("Pixels");
    EXPECT_FALSE(Ruler().SnapMouseToGrid(W, x, y));
    EXPECT_EQ(x, 103);
}
