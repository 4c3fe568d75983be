// The rendering options and materials windows are known from start-up, so
// the toolbar reaches them while no document window is open.
#include "docwin/DocWinFixture.h"
#include "render/frmMaterial.h"
#include "render/frmRender.h"
#include "shell/modView.h"

#include <QToolBar>
#include <QToolButton>

using namespace testsupport;

namespace {

class StartUp : public DocWinTest {
protected:
    void TearDown() override
    {
        modView::RenderingOptionsWindowVisible = false;
        modView::MaterialsWindowVisible = false;
        DocWinTest::TearDown();
    }
    // The frame of a fresh start, with neither window registered before it.
    void Restart()
    {
        Frame.reset();
        Flush();
        modView::RegisterToolWindow(modView::ToolWindow::RenderingOptions, {});
        modView::RegisterToolWindow(modView::ToolWindow::Materials, {});
        modGlobal::StartMainFrame();
        Frame.reset(frmmain::Instance());
        ASSERT_TRUE(Frame);
        QApplication::setActiveWindow(Frame.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
    }
    QWidget* RenderButton() const
    {
        return Frame->Toolbar()->widgetForAction(Frame->ToolbarButton(QStringLiteral("Render")));
    }
};

}  // namespace

TEST_F(StartUp, AfterTheLastDocumentClosesTheRenderButtonShowsTheOptionsAndMaterials)
{
    ASSERT_NO_FATAL_FAILURE(Restart());
    // Right after start the button is off.
    EXPECT_FALSE(Frame->ToolbarButton(QStringLiteral("Render"))->isEnabled());

    // A drawing opened and closed: the toolbar keeps the drawing's state.
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    modGlobal::FindMenuItem(w, QStringLiteral("mnuFileClose"))->trigger();
    Flush();
    ASSERT_TRUE(Windows().isEmpty());
    ASSERT_FALSE(Active());
    ASSERT_TRUE(Frame->ToolbarButton(QStringLiteral("Render"))->isEnabled());

    QTest::mouseClick(RenderButton(), Qt::LeftButton);
    Flush();
    EXPECT_TRUE(modView::RenderingOptionsWindowVisible);
    frmRender* form = frmRender::Instance();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());

    // Its "Show Materials" shows the materials window.
    QTest::mouseClick(form->cmdAssingMaterialToSelection, Qt::LeftButton);
    Flush();
    EXPECT_TRUE(modView::MaterialsWindowVisible);
    QWidget* materials = modView::GetToolWindow(modView::ToolWindow::Materials);
    ASSERT_TRUE(qobject_cast<frmMaterial*>(materials));
    EXPECT_TRUE(materials->isVisible());

    // The button hides the options window again.
    QTest::mouseClick(RenderButton(), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}
