// A material made in the materials window, assigned to an element picked on
// the canvas, and seen in a preview rendered from the rendering options
// window.
#include "MaterialsFixture.h"

#include "TestSupport.h"
#include "render/clsDirectX.h"
#include "render/frmRender.h"
#include "rendering/RenderingFixture.h"
#include "shell/ToolModes.h"

#include <QComboBox>
#include <QToolBar>

using namespace testsupport;
using renderingtest::Near;
using renderingtest::Px;

namespace {

class MaterialsEndToEnd : public MaterialsTest {
protected:
    void TearDown() override
    {
        modView::RenderingOptionsWindowVisible = false;
        MaterialsTest::TearDown();
    }
    QWidget* ToolbarButton(const char* key) const
    {
        return Frame->Toolbar()->widgetForAction(Frame->ToolbarButton(QString::fromLatin1(key)));
    }
};

}  // namespace

TEST_F(MaterialsEndToEnd, AnAssignedTextureShowsInThePreviewOnlyOnItsElement)
{
    // An element window of two elements without material, two 20 × 20 tiles
    // each: element 1 from (100, 100), element 2 from (160, 100).
    W = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Element, false));
    ASSERT_TRUE(W);
    Flush();
    ASSERT_EQ(Active(), W);
    renderingtest::SetLayout(*Doc(), {renderingtest::Regular(2, 1, 100, 100, 20, 20),
                                      renderingtest::Regular(2, 1, 160, 100, 20, 20)});
    SetZoom(W, 1);
    EXPECT_EQ(List()->topLevelItemCount(), 0);

    // "Add Material" with the texture picked through "...".
    const QString texture = FixturePath(QStringLiteral("texture_red_blue.gif"));  // 2 × 1: red | blue
    {
        ScriptedFiles files{texture};
        ASSERT_TRUE(Add([](frmMaterialParameters* d) {
            d->txtName->setFocus();
            d->txtName->selectAll();
            QTest::keyClicks(d->txtName, QStringLiteral("Checks"));
            QTest::mouseClick(d->cmdBrowseTextureFileName, Qt::LeftButton);
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        }));
    }
    ASSERT_EQ(Names(), QStringList{"Checks"});
    EXPECT_EQ(Doc()->GetMaterial(1).TextureFileName, texture);
    EXPECT_EQ(Rows(), QStringList{"*Checks"});

    // Element 1 picked by a click on its first corner with the select tool,
    // then "Assign Material".
    if (!modUI::MouseSelectToolActive)
        QTest::mouseClick(ToolbarButton("MouseSelect"), Qt::LeftButton);
    ASSERT_TRUE(modUI::MouseSelectToolActive);
    Click(Qt::LeftButton, 100, 100);
    ASSERT_TRUE(Doc()->ElementSelected(1));
    ASSERT_FALSE(Doc()->ElementSelected(2));
    QTest::mouseClick(Win->cmdAssingMaterialToSelection, Qt::LeftButton);
    EXPECT_EQ(ElementMaterials(), (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(Steps().last(), "Apply Material To Element/MaterialToElement");

    // A preview from the rendering options window (the toolbar's "Render"),
    // a border of 10 pixels.
    QTest::mouseClick(ToolbarButton("Render"), Qt::LeftButton);
    Flush();
    frmRender* form = frmRender::Instance();
    ASSERT_TRUE(form && form->isVisible());
    ASSERT_EQ(form->cboRenderMode->currentText(), "Preview");
    form->txtBorder->setFocus();
    form->txtBorder->selectAll();
    QTest::keyClicks(form->txtBorder, QStringLiteral("10"));
    form->cboBorderDimension->setFocus();
    form->cboBorderDimension->lineEdit()->selectAll();
    QTest::keyClicks(form->cboBorderDimension, QStringLiteral("Pixels"));
    {
        ScriptedMessages messages{{"Rendering Task has been completed."}};
        QTest::mouseClick(form->cmdRender, Qt::LeftButton);
    }
    Flush();
    frmPattern* preview = Active();
    ASSERT_TRUE(preview && preview != W);
    ASSERT_EQ(preview->getOutputMode(), OutputMode::Render);
    ASSERT_TRUE(preview->GetRenderEngine());
    const QImage& picture = preview->GetRenderEngine()->CurrentOutputPicture;

    // The layout from (100, 100) lies 10 pixels in: element 1 at 10..50,
    // element 2 at 70..110. The texture spans element 1: red on its left
    // quarter, blue on its right; element 2 stays black.
    struct Point {
        int X, Y;
        std::uint32_t Colour;
    };
    const Point points[] = {
        {20, 20, renderingtest::Red},  {40, 20, renderingtest::Blue}, {80, 20, 0},
        {100, 20, 0},                  {60, 20, 0},
    };
    for (const Point& p : points) {
        const std::uint32_t seen = Px(picture, p.X, p.Y);
        EXPECT_TRUE(Near(seen, p.Colour)) << p.X << "," << p.Y << " " << std::hex << seen;
    }
}
