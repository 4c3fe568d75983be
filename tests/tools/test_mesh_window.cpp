// The "Mesh" window's "Convert " frame: its buttons run the conversions of
// the active document window.
#include "commands/CommandsFixture.h"
#include "mesh/frmMesh.h"
#include "model/clsMesh.h"
#include "shell/modView.h"

#include <QGroupBox>
#include <QPushButton>

using namespace testsupport;
using platform::MsgResult;

class MeshWindow : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        // The toggle flips visibility, so it runs only when the window is hidden; calling it
        // unconditionally would close a window that is already shown.
        if (!modView::MeshOptionsWindowVisible)
            modView::ToggleMeshOptionsWindow();
        Win = qobject_cast<frmMesh*>(modView::GetToolWindow(modView::ToolWindow::MeshOptions));
        ASSERT_TRUE(Win);
    }
    void TearDown() override
    {
        // Hidden only if still shown, so that the next SetUp's toggle opens the window instead of
        // closing it.
        if (modView::MeshOptionsWindowVisible)
            modView::ToggleMeshOptionsWindow();  // the flag outlives the frame
        CommandTest::TearDown();
    }

    frmMesh* Win = nullptr;
};

TEST_F(MeshWindow, ConvertButtonsRunTheirCommandsOnTheActiveDocument)
{
    EXPECT_TRUE(Win->isVisible());
    EXPECT_EQ(Win->windowTitle(), "Mesh");
    const auto* frame = qobject_cast<QGroupBox*>(Win->cmdConvertOutlineToSegment->parentWidget());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->title(), "Convert ");
    EXPECT_EQ(frame, Win->cmdConvertSegmentToOutline->parentWidget());
    // The scripted answer is matched on this exact text, so it must be the dialog's text word for
    // word.
    const QString refusal = QStringLiteral("Unable to Convert: You must create Segments First");
    const struct {
        QPushButton* button;
        const char* name;
        const char* caption;
        const char* step;
    } table[] = {
        {Win->cmdConvertOutlineToSegment, "cmdConvertOutlineToSegment", "Outline To Segment",
         "Convert Outline To Segment/Redo"},
        {Win->cmdConvertSegmentToOutline, "cmdConvertSegmentToOutline", "Segment To Outline",
         "Convert Segment To Outline/Redo"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.button->objectName(), row.name);
        EXPECT_EQ(row.button->text(), row.caption);
        // With no segments, each click must show exactly the refusal, answered OK, and record no
        // undo step.
        ScriptedMessages messages{{refusal, MsgResult::OK}};
        QTest::mouseClick(row.button, Qt::LeftButton);
        ASSERT_EQ(messages.Shown().size(), 1);
        EXPECT_EQ(messages.Shown()[0].Text, refusal);
        EXPECT_TRUE(Steps().isEmpty());
    }
    // One segment line in the document is enough for neither button to refuse.
    W->GetMeshEngine()->CreateSegmentLine(W->CanvasSurface(), 10, 10, 10, 50, 4);
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Comparing the redraw count before and after each click shows that the conversion
        // repainted the canvas.
        const int before = RedrawCount();
        QTest::mouseClick(row.button, Qt::LeftButton);
        EXPECT_EQ(Steps().last(), row.step);
        EXPECT_GT(RedrawCount(), before);
    }
    // Two steps in all: one per conversion click, since the refused clicks recorded none.
    EXPECT_EQ(Steps().size(), 2);
}
