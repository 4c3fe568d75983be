// The zoom tool's keys: with Ctrl, numeric-pad + and - zoom in and out and
// Enter fits the canvas on the screen; without the zoom tool they do not zoom.
#include "zoom/ZoomFixture.h"

using namespace testsupport;

class ZoomTool : public ZoomTest {};

TEST_F(ZoomTool, CtrlKeysZoomWhileTheToolIsArmed)
{
    frmPattern* w = NewCanvas(2000, 1500);
    ASSERT_TRUE(w);
    const auto key = [w](Qt::Key k, Qt::KeyboardModifiers mods) {
        QTest::keyClick(w, k, mods);
        Flush();
    };
    key(Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier);  // no zoom tool
    EXPECT_DOUBLE_EQ(MeshZoom(w), 1);

    modUI::ToggleZoomSelect();
    key(Qt::Key_Plus, Qt::KeypadModifier);  // without Ctrl
    EXPECT_DOUBLE_EQ(MeshZoom(w), 1);
    key(Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(MeshZoom(w), 2);
    key(Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(MeshZoom(w), 1);
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_LT(MeshZoom(w), 1);
    EXPECT_DOUBLE_EQ(CanvasZoom(w), MeshZoom(w));
    EXPECT_TRUE(modUI::ZoomSelectToolActive);
}
