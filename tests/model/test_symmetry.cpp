/*
 * Tests how clsMesh stores its symmetry axis and user points: each is set from a window position
 * divided by ZoomFactor, while a zero zoom leaves the axis as it was and stores a point at 0,0.
 */
#include "SampleDocument.h"
#include "FakePatternWindow.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testsupport;

TEST(Symmetry, SetTakesTheUnzoomedPositionAndThePictureHeight)
{
    clsMesh d;
    d.Initialize();
    d.ZoomFactor = 1.5;
    d.CopySymmetry(Vertex{0, 0, 0, 0, true});
    platform::ImageSurface pic(QSize(640, 480));
    d.SetSymmetry(pic, nullptr, 300, 255, 1, true);
    // 300 / 1.5 gives X 200, and Y takes the picture's height of 480, not a given value.
    EXPECT_EQ(d.GetSymmetry(), (Vertex{200, 480, 255, 1, true}));

    d.SetSymmetry(pic, nullptr, 0, 255, 1, false);  // no axis
    EXPECT_EQ(d.GetSymmetry().X, 0);

    d.ZoomFactor = 0;  // a failed division keeps the old axis
    d.SetSymmetry(pic, nullptr, 90, 255, 1, false);
    EXPECT_EQ(d.GetSymmetry().X, 0);
}

TEST(Symmetry, DeleteKeepsColourSizeAndSelection)
{
    clsMesh d;
    d.Initialize();
    platform::ImageSurface pic(QSize(100, 70));
    d.SetSymmetry(pic, nullptr, 40, 0xFF0000, 4, true);
    d.CopySymmetry([&] { Vertex v = d.GetSymmetry(); v.Selected = true; return v; }());
    FakePatternWindow w;
    // Deleting resets only the position and hides the axis once on the given window.
    d.DeleteSymmetry(&w);
    EXPECT_EQ(d.GetSymmetry(), (Vertex{0, 0, 0xFF0000, 4, true}));
    EXPECT_EQ(w.hidden, 1);
    // A null window is accepted.
    d.DeleteSymmetry(nullptr);
}

TEST(UserPoints, AppendedUnzoomedInOrder)
{
    clsMesh d;
    d.Initialize();
    d.ZoomFactor = 2;
    platform::ImageSurface pic(QSize(640, 480));
    for (auto [x, y] : {std::pair{10.0, 20.0}, {30.0, 40.0}, {50.0, 60.0}})
        d.SetUserPoint(pic, nullptr, x, y, 255, 3, true);
    EXPECT_EQ(d.UserPointCount, 3);
    // Each position is halved at zoom 2, so 10,20 becomes 5,10, and points keep the order they
    // were added in.
    EXPECT_EQ(d.UserPointList(), Points({Vertex{5, 10, 255, 3, false}, Vertex{15, 20, 255, 3, false},
                                         Vertex{25, 30, 255, 3, false}}));
    d.ZoomFactor = 0;
    d.SetUserPoint(pic, nullptr, 10, std::nan(""), 255, 3, true);
    // The fourth point, added at zero zoom with a NaN y, is stored at 0,0.
    EXPECT_EQ(d.GetUserPoint(4), (Vertex{0, 0, 255, 3, false}));
}
