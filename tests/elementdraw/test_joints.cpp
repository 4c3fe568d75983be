// Joint outlines and joint corner handles.
#include "ElementDrawFixture.h"

#include <limits>

using namespace elementdraw;
using elementtest::RegularElement;

namespace {

// One tile from (100, 100) to (140, 130) with a joint of 10 on every side.
Element Jointed(bool leftRight, bool topBottom)
{
    // RegularElement gives the tile; each JointList puts the joint at index 1 behind an empty
    // entry 0. The left and right joints reach 10 out in x and the top and bottom joints 10 out in
    // y, so every outer edge lies at 90, 140 or 150.
    Element e = RegularElement(1, 1, 100, 100, 40, 30);
    e.JointsLeft = JointList({Joint({{100, 100}, {90, 100}, {90, 130}, {100, 130}})});
    e.JointsRight = JointList({Joint({{140, 100}, {150, 100}, {150, 130}, {140, 130}})});
    e.JointsTop = JointList({Joint({{100, 100}, {140, 100}, {140, 90}, {100, 90}})});
    e.JointsBottom = JointList({Joint({{100, 130}, {140, 130}, {140, 140}, {100, 140}})});
    // These flags alone pick the sides: left and right are drawn only with the first, top and
    // bottom only with the second, whatever joints are stored.
    e.JointsLeftRightCreated = leftRight;
    e.JointsTopBottomCreated = topBottom;
    return e;
}

// An element whose left joint of row 1 is `j`.
Element WithLeft(const JointTile& j)
{
    // Only the left list is set here, so the cases below can name the 1-2 edge of that one joint
    // by its two ends.
    Element e = RegularElement(1, 1, 0, 0, 10, 10);
    e.JointsLeft = JointList({j});
    e.JointsLeftRightCreated = true;
    return e;
}

}  // namespace

TEST_F(ElementDrawTest, TheFlagsDecideWhichSidesAreOutlinedInTheirOrder)
{
    // Expected 16 lines: 8 from the first element's left and right joints, 8 from the second's top
    // and bottom, none from the third. Each edge number is drawn for both sides of a pair before
    // the next edge number.
    Use({Jointed(true, false), Jointed(false, true), Jointed(false, false)});
    pic->ForeColor = kBlue;
    doc.DrawJointTiles(*pic);
    EXPECT_EQ(Lines(*pic, Call::Pen),
              (QStringList{// L 4-1, R 4-1, L 1-2, R 1-2, L 2-3, R 2-3, L 3-4, R 3-4
                           "100,130-100,100", "140,130-140,100", "100,100-90,100", "140,100-150,100",
                           "90,100-90,130", "150,100-150,130", "90,130-100,130", "150,130-140,130",
                           // T and B likewise
                           "100,90-100,100", "100,140-100,130", "100,100-140,100", "100,130-140,130",
                           "140,100-140,90", "140,130-140,140", "140,90-100,90", "140,140-100,140"}));
    // The earlier kBlue is replaced, and the joint colour stays on the picture afterwards.
    for (const Call& c : pic->Calls)
        EXPECT_EQ(c.colour, modSettings::ColorJoint);
    EXPECT_EQ(pic->ForeColor, modSettings::ColorJoint);
    // (90, 115) lies on the left joint's outer 2-3 edge and (120, 140) on the bottom joint's 3-4
    // edge.
    EXPECT_EQ(At(90, 115), modSettings::ColorJoint);
    EXPECT_EQ(At(120, 140), modSettings::ColorJoint);
}

TEST_F(ElementDrawTest, JointEdgesZoomAndRoundOnThePenAndGoUnroundedToThePicture)
{
    // At zoom 2, corner 1 (10, 20) becomes (20, 40) and corner 2 (30, 20) becomes (60, 40), which
    // gives the 1-2 edge at index 1.
    Element e = WithLeft(Joint({{10, 20}, {30, 20}, {30, 20}, {10, 20}}));
    Element zeroRows = Jointed(true, false);
    // With no rows, none of this element's joints are drawn, so only e's 4 edges remain.
    zeroRows.TileYCount = 0;
    Use({e, zeroRows});
    doc.ZoomFactor = 2;
    doc.DrawJointTiles(*pic);
    EXPECT_EQ(Lines(*pic, Call::Pen).value(1), QStringLiteral("20,40-60,40"));
    EXPECT_EQ(Lines(*pic, Call::Pen).size(), 4);  // nothing of the element without rows
    EXPECT_EQ(At(40, 40), modSettings::ColorJoint);

    // Zoom 2 maps 6.75 to 13.5 and 6.25 to 12.5. Edge 4-1 runs from corner 4 to corner 1, and the
    // pen rounds these halves to even: 14 and 12.
    Use({WithLeft(Joint({{6.25, 20}, {30, 20}, {30, 20}, {6.75, 20}}))});
    doc.ZoomFactor = 2;
    pic->Calls.clear();
    doc.DrawJointTiles(*pic);
    // The second pass goes through the picture methods and is recorded as Line calls with the
    // unrounded values.
    pic->AutoRedraw = true;
    doc.DrawJointTiles(*pic);
    EXPECT_EQ(Lines(*pic, Call::Pen).value(0), QStringLiteral("14,40-12,40"));  // 13.5 and 12.5
    EXPECT_EQ(Lines(*pic, Call::Line).value(0), QStringLiteral("13.5,40-12.5,40"));
    EXPECT_EQ(pic->Of(Call::Line).front().colour, modSettings::ColorJoint);
}

TEST_F(ElementDrawTest, AJointEdgeIsDrawnWhenTheBoxOfItsEndsMeetsTheArea)
{
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        bool drawn;
    };
    const Case cases[] = {
        {"one end inside", 90, 50, 150, 50, true},
        {"crossing with both ends outside", -10, 50, 150, 50, true},
        {"an end on the corner", 100, 100, 150, 150, true},
        {"wholly beside", 110, 50, 150, 50, false},
    };
    // The area is 0..100 inclusive. An edge is kept when its end box meets the area: -10..150
    // crosses it, while 110..150 starts past 100.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Use({WithLeft(Joint({{c.x1, c.y1}, {c.x2, c.y2}, {c.x2, c.y2}, {c.x1, c.y1}}))});
        doc.DrawSetArea(0, 0, 100, 100);
        pic->Calls.clear();
        doc.DrawJointTiles(*pic);
        EXPECT_EQ(Lines(*pic, Call::Pen).contains(QStringLiteral("%1,%2-%3,%4").arg(c.x1).arg(c.y1).arg(c.x2).arg(c.y2)),
                  c.drawn);
    }
}

TEST_F(ElementDrawTest, HandlesKeepThePointTestWhileEdgesUseTheirBox)
{
    // Corners 1 and 2 inside, 3 and 4 below the area.
    Use({WithLeft(Joint({{50, 90}, {90, 90}, {90, 150}, {50, 150}}))});
    // Edge 4-1 spans y 90..150 and so meets the area. Edge 3-4 lies wholly at y 150 and is
    // skipped, and corners 3 and 4 get no handle because each handle tests its own point.
    doc.DrawSetArea(0, 0, 100, 100);
    doc.DrawJointTiles(*pic);
    doc.DrawJointPoints(*pic, true);
    EXPECT_EQ(Lines(*pic, Call::Pen), (QStringList{"50,150-50,90", "50,90-90,90", "90,90-90,150"}));
    const std::int32_t handle = modSettings::ColorJointPoint;
    EXPECT_EQ(At(45, 90), handle);
    EXPECT_EQ(At(85, 90), handle);
    EXPECT_EQ(At(90, 120), modSettings::ColorJoint);  // the 2-3 edge
    EXPECT_EQ(At(85, 150), kWhite);                  // no 3-4 edge, no handles there
    EXPECT_EQ(At(45, 150), kWhite);
    EXPECT_EQ(pic->ForeColor, handle);
}

TEST_F(ElementDrawTest, CollapsedSharedAndSelectedCorners)
{
    Element e = RegularElement(1, 2, 100, 100, 40, 30);
    // The left joints of rows 1 and 2 share (100, 130), selected in row 1
    // only; row 1's right joint collapsed onto (200, 100); row 2 has none.
    JointTile first = Joint({{100, 100}, {90, 100}, {90, 130}, {100, 130}});
    // Points[4] is row 1's copy of (100, 130). Row 2's corner 1 is the same point and is drawn
    // later without the selection.
    first.Points[4].Selected = true;
    e.JointsLeft = JointList({first, Joint({{100, 130}, {90, 130}, {90, 160}, {100, 160}})});
    // All four corners coincide, so the edges have no length, yet the corner handles still show 5
    // pixels to the left.
    e.JointsRight = JointList({Joint({{200, 100}, {200, 100}, {200, 100}, {200, 100}})});
    e.JointsLeftRightCreated = true;
    Use({e});
    doc.DrawJointTiles(*pic);
    // The collapsed joint's four edges have no length: no pixel.
    EXPECT_EQ(At(200, 100), kWhite);
    EXPECT_EQ(At(90, 145), modSettings::ColorJoint);
    doc.DrawJointPoints(*pic, true);
    const std::int32_t handle = modSettings::ColorJointPoint;
    EXPECT_EQ(At(195, 100), handle);
    EXPECT_EQ(At(200, 100), kWhite);
    // The red handle of row 1's copy, then the plain outline of row 2's.
    EXPECT_EQ(At(100, 130), kRed);
    EXPECT_EQ(At(97, 130), kRed);
    EXPECT_EQ(At(95, 130), handle);
    // Handles off: the colour is set all the same.
    pic->Cls();
    pic->ForeColor = kBlue;
    doc.DrawJointPoints(*pic, false);
    EXPECT_EQ(At(95, 100), kWhite);
    EXPECT_EQ(pic->ForeColor, handle);
}

TEST_F(ElementDrawTest, ShortJointListsAndUnusableCornersAreNeverReadPastOrDrawn)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The right list is empty, the top list holds only entry 0, and TileYCount is far past every
    // list. The drawers must stop at each list's own length.
    Element shortLists = RegularElement(3, 3, 100, 100, 10, 10);
    shortLists.JointsLeft = JointList({Joint({{100, 100}, {90, 100}, {90, 110}, {100, 110}})});
    shortLists.JointsRight.clear();
    shortLists.JointsTop = {JointTile{}};
    shortLists.JointsLeftRightCreated = shortLists.JointsTopBottomCreated = true;
    shortLists.TileYCount = std::numeric_limits<std::int32_t>::max();
    // Corner 1's x is NaN and corner 2's y is infinite, so edges 4-1, 1-2 and 2-3 each have an
    // unusable end; only 3-4, from (20, 30) to (10, 30), is drawn.
    Element bad = WithLeft(Joint({{nan, 10}, {20, inf}, {20, 30}, {10, 30}}));
    Use({shortLists, bad});
    // An area this large lets only the corner values decide what is drawn.
    doc.DrawSetArea(-1e300, -1e300, 1e300, 1e300);
    for (bool autoRedraw : {false, true}) {
        SCOPED_TRACE(autoRedraw);
        pic->Calls.clear();
        pic->AutoRedraw = autoRedraw;
        doc.DrawJointTiles(*pic);
        doc.DrawJointPoints(*pic, true);
        // Four edges of the one left joint, and 3-4 of the bad one.
        EXPECT_EQ(pic->Calls.size(), 5u);
    }
    // (12, 30) is on the bad joint's 3-4 edge. A handle is still drawn for its usable corner 3.
    EXPECT_EQ(At(12, 30), modSettings::ColorJoint);
    EXPECT_EQ(At(15, 25), modSettings::ColorJointPoint);  // corner 3's handle
}
