// The "Rendering Options" window on the real frame: its toggles, controls
// and first states, the slice switch, the input check, the border, and its
// buttons.
#include "ListSupport.h"
#include "OpenedFiles.h"
#include "RenderingFixture.h"

#include "model/SettingsValues.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "render/frmMaterial.h"
#include "shell/ColorBox.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QUrl>

using namespace renderingtest;
using testsupport::ScriptedColors;
using testsupport::ScriptedFiles;
using testsupport::ScriptedMessages;
using platform::MsgResult;

namespace {

// Extends the rendering fixture with two helpers. One looks up the View menu's rendering options
// item, whose checked state the tests compare with the window's visibility. The other reads a
// combo box's item texts.
class OptionsWindow : public RenderingTest {
protected:
    QAction* MenuItem() const { return modGlobal::FindMenuItem(W, QStringLiteral("mnuViewRenderingOptions")); }
    // Collects every item text in index order, so a whole list can be compared with one expected
    // QStringList; an empty box gives an empty list.
    static QStringList Items(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
};

}  // namespace

// Opens the window and checks how it first appears: its title, the menu check, each list's items
// and shown item, the text fields, eight check boxes and four colours. It then hides and shows the
// window with the toolbar button, Escape and Close.
TEST_F(OptionsWindow, CtrlRAndTheToolbarButtonToggleItWithItsFirstStates)
{
    frmRender* form = OpenOptions();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Rendering Options");
    EXPECT_TRUE(MenuItem()->isChecked());
    EXPECT_EQ(Items(form->cboRenderer),
              (QStringList{"Hardware", "DirectX Reference Renderer", "Software (3rd party plugin required)"}));
    EXPECT_EQ(form->cboRenderer->currentText(), "Hardware");
    EXPECT_EQ(Items(form->cboTextureFiltering),
              (QStringList{"Anistropic (Best Quality)", "Linear (Normal Quality)", "Flat Cubic (Low Quality)",
                           "Gaussian Cubic (Low Quality)", "Point", "None (not recommended)"}));
    EXPECT_EQ(form->cboTextureFiltering->currentText(), "Anistropic (Best Quality)");
    EXPECT_EQ(Items(form->cboRenderMode), (QStringList{"Preview", "Production"}));
    EXPECT_EQ(form->cboRenderMode->currentText(), "Preview");
    EXPECT_EQ(Items(form->cboRenderViewPortSize), (QStringList{"320x240", "640x480", "800x600", "1024x768"}));
    EXPECT_EQ(form->cboRenderViewPortSize->currentText(), "640x480");
    EXPECT_EQ(Items(form->cboBorderDimension), (QStringList{"Pixels", "cm", "mm", "Inch"}));
    EXPECT_EQ(form->cboBorderDimension->currentText(), "cm");
    // Each list is on the item it shows: one Down key shows the next item.
    EXPECT_EQ(testsupport::ListsOffTheirItem(form), "");
    // Down moves from cm to mm and Up returns to cm, so the shown text and the current index
    // agree.
    QTest::keyClick(form->cboBorderDimension, Qt::Key_Down);
    EXPECT_EQ(form->cboBorderDimension->currentText(), "mm");
    QTest::keyClick(form->cboBorderDimension, Qt::Key_Up);
    EXPECT_EQ(form->cboBorderDimension->currentText(), "cm");
    EXPECT_EQ(form->txtScaleMin->text(), "1");
    EXPECT_EQ(form->txtScaleMax->text(), "1");
    EXPECT_EQ(form->txtBorder->text(), "1");
    // The slice number reads 0 and is disabled while Render All Slices is checked at first.
    EXPECT_EQ(form->txtRenderSliceNumber->text(), "0");
    EXPECT_FALSE(form->txtRenderSliceNumber->isEnabled());
    EXPECT_FALSE(form->lblRenderSliceNumber->isEnabled());
    EXPECT_EQ(form->txtOutputFileName->text(), "");
    // Each tuple holds a box, its caption and its first checked state; every box must sit in the
    // group box titled Render.
    const QList<std::tuple<QCheckBox*, const char*, bool>> checks = {
        {form->chkRendeAllSlices, "Render All Slices", true},
        {form->chkShowMesh, "Render Mesh", false},
        {form->chkShowComplexMesh, "Render Complex Mesh", false},
        {form->chkRenderJoints, "Render Joints", false},
        {form->chkRenderSliceInfo, "Render Slice Info", true},
        {form->chkRenderRadialJointDelimiter, "Render Radial Joint Delimiter", true},
        {form->chkRenderTangentialJointDelimiter, "Render Tangential Joint Delimiter", false},
        {form->chkBlendJoints, "Blend Joints with Object Texture", false},
    };
    for (const auto& [box, caption, on] : checks) {
        EXPECT_EQ(box->text(), caption);
        EXPECT_EQ(box->isChecked(), on) << caption;
        EXPECT_EQ(qobject_cast<QGroupBox*>(box->parentWidget())->title(), "Render");
    }
    // The background starts black, and the mesh, joint and slice-info swatches start at the same
    // grey.
    EXPECT_EQ(form->picRenderBackgroundColor->Color(), 0x000000);
    EXPECT_EQ(form->picMeshColor->Color(), 0x808080);
    EXPECT_EQ(form->picJointColor->Color(), 0x808080);
    EXPECT_EQ(form->picSliceInfoColor->Color(), 0x808080);
    EXPECT_EQ(form->cmdAssingMaterialToSelection->toolTip(), "Show Materials");
    EXPECT_EQ(form->cmdRender->text(), "Render");
    EXPECT_EQ(form->cmdClose->text(), "&Close");
    EXPECT_EQ(form->cmdBrowseOutputFile->text(), "...");
    EXPECT_TRUE(form->cmdBrowseOutputFile->font().bold());
    EXPECT_FALSE(form->cmdOutputPreview->accessibleName().isEmpty());

    // The toolbar Render button hides the open window and clears the menu check; a second trigger
    // shows the window again.
    Frame->ToolbarButton(QStringLiteral("Render"))->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(MenuItem()->isChecked());
    Frame->ToolbarButton(QStringLiteral("Render"))->trigger();
    EXPECT_TRUE(form->isVisible());
    // Escape, and Close after reopening, each hide the window; Close also leaves the module's
    // visibility flag and the menu check off.
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    OpenOptions();
    QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(modView::RenderingOptionsWindowVisible);
    EXPECT_FALSE(MenuItem()->isChecked());
}

// Unchecking Render All Slices enables the number and its label and puts 1 in it. Checking it
// again disables the field and resets it to 0, dropping the 2 typed meanwhile.
TEST_F(OptionsWindow, RenderAllSlicesSwitchesTheSliceNumber)
{
    frmRender* form = OpenOptions();
    Click(form->chkRendeAllSlices);
    EXPECT_TRUE(form->txtRenderSliceNumber->isEnabled());
    EXPECT_TRUE(form->lblRenderSliceNumber->isEnabled());
    EXPECT_EQ(form->txtRenderSliceNumber->text(), "1");
    Type(form->txtRenderSliceNumber, "2");
    Click(form->chkRendeAllSlices);
    EXPECT_FALSE(form->txtRenderSliceNumber->isEnabled());
    EXPECT_EQ(form->txtRenderSliceNumber->text(), "0");
}

// The renderer list takes the setting when the window opens, so the later change back to Hardware
// does not move it off the Reference Renderer.
TEST_F(OptionsWindow, ARendererSettingChangedLaterDoesNotReachTheWindow)
{
    modSettings::DefaultRenderer = QStringLiteral("DirectX Reference Renderer");
    frmRender* form = OpenOptions();
    EXPECT_EQ(form->cboRenderer->currentText(), "DirectX Reference Renderer");
    modSettings::DefaultRenderer = QStringLiteral("Hardware");
    EXPECT_EQ(form->cboRenderer->currentText(), "DirectX Reference Renderer");
}

// The two files created here trigger the overwrite question. out0002.bmp is the second slice's
// file for out.bmp when all slices render. single.bmp is written under the name as typed when one
// slice renders.
TEST_F(OptionsWindow, InputCheckAsksOnceForAnyFileTheRenderWouldWrite)
{
    frmRender* form = OpenOptions();
    // Each temporary QFile opened for writing creates an empty file and is closed at the end of
    // its statement.
    QFile(Path("out0002.bmp")).open(QIODevice::WriteOnly);
    QFile(Path("single.bmp")).open(QIODevice::WriteOnly);
    struct Case {
        QString Mode, Name;
        bool AllSlices;
        QString Message;
        MsgResult Answer;
        bool Result;
    };
    const QString overwrite = "The Output File already exists. Do you want to overwrite?";
    // Each row gives the mode, the output name, the slice switch, the question expected (empty for
    // none), the scripted answer and InputCheck's result. A Cancel to the overwrite question makes
    // the check fail. Both Preview rows pass even with an empty name.
    const Case cases[] = {
        {"Production", "", true, "You must specify the Output Filename", MsgResult::OK, false},
        {"Production", Path("out.bmp"), true, overwrite, MsgResult::OK, true},  // slice 2's file exists
        {"Production", Path("out.bmp"), true, overwrite, MsgResult::Cancel, false},
        {"Production", Path("new.bmp"), true, "", MsgResult::OK, true},
        {"Production", Path("single.bmp"), false, overwrite, MsgResult::Cancel, false},
        {"Production", Path("out.bmp"), false, "", MsgResult::OK, true},  // one slice: the name as typed
        {"Preview", "", true, "", MsgResult::OK, true},
        {"Preview", Path("single.bmp"), false, "", MsgResult::OK, true},
        {"production", "", true, "", MsgResult::OK, true},  // lower case passes here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.Mode + " " + c.Name).toStdString());
        form->cboRenderMode->setCurrentText(c.Mode);
        form->txtOutputFileName->setText(c.Name);
        // The switch is clicked only when it differs from the case, since each click also rewrites
        // the slice number field.
        if (form->chkRendeAllSlices->isChecked() != c.AllSlices)
            Click(form->chkRendeAllSlices);
        // A fresh script for each case; a case with no expected text scripts nothing.
        ScriptedMessages messages;
        if (!c.Message.isEmpty())
            messages.Add(c.Message, c.Answer);
        EXPECT_EQ(form->InputCheck(), c.Result);
    }
}

// With a drawing window active, Render shows the refusal and opens no window. With no active
// document, InputCheck alone shows the same refusal and returns false.
TEST_F(OptionsWindow, RenderIsRefusedForADrawingWindowOrNone)
{
    frmRender* form = OpenOptions();
    frmPattern* drawing = NewByKey();
    ASSERT_TRUE(drawing);
    const int windows = int(Windows().size());
    {
        ScriptedMessages messages{{"Unable to Render: Only Elements and Render Previews can be processed."}};
        QTest::mouseClick(form->cmdRender, Qt::LeftButton);
    }
    EXPECT_EQ(Windows().size(), windows);
    modGlobal::SetActiveDocumentWindow(nullptr);
    ScriptedMessages messages{{"Unable to Render: Only Elements and Render Previews can be processed."}};
    EXPECT_FALSE(form->InputCheck());
}

// The border turns into pixels by its unit: 1 cm and 10 mm both give dpi / 2.54, about 37.8 at 96
// dpi. One inch gives dpi, and Pixels passes through, so 12.5 stays 12.5. Text that does not
// parse, or none, gives 0.
TEST_F(OptionsWindow, TheBorderFollowsItsUnitAtTheScreensDensity)
{
    frmRender* form = OpenOptions();
    const double dpi = platform::ScreenDpi();
    const QList<std::tuple<QString, QString, double>> cases = {
        {"1", "cm", dpi / 2.54}, {"10", "mm", dpi / 2.54}, {"1", "Inch", dpi},
        {"12.5", "Pixels", 12.5}, {"abc", "cm", 0},      {"", "Pixels", 0},
    };
    // The text is typed before the unit is chosen, and getBorder is read after both.
    for (const auto& [text, unit, pixels] : cases) {
        Type(form->txtBorder, text);
        form->cboBorderDimension->setCurrentText(unit);
        EXPECT_FLOAT_EQ(frmRender::getBorder(), float(pixels)) << text.toStdString() << unit.toStdString();
    }
    // With no active document the border is 0 whatever is typed.
    modGlobal::SetActiveDocumentWindow(nullptr);
    Type(form->txtBorder, "5");
    EXPECT_EQ(frmRender::getBorder(), 0);
}

// The scripted save dialog first answers a name, then an empty string for Cancel, which leaves the
// field on the name already picked. The first call must be a save dialog with the bitmap filter.
TEST_F(OptionsWindow, TheButtonsBrowseOpenColourAndShowMaterials)
{
    frmRender* form = OpenOptions();
    {
        ScriptedFiles files{Path("picked.bmp"), ""};
        QTest::mouseClick(form->cmdBrowseOutputFile, Qt::LeftButton);
        EXPECT_EQ(form->txtOutputFileName->text(), Path("picked.bmp"));
        QTest::mouseClick(form->cmdBrowseOutputFile, Qt::LeftButton);  // cancelled
        EXPECT_EQ(form->txtOutputFileName->text(), Path("picked.bmp"));
        ASSERT_EQ(files.Calls().size(), 2);
        EXPECT_TRUE(files.Calls().at(0).Save);
        EXPECT_EQ(files.Calls().at(0).Filter, "Bitmap | *.bmp");
    }
    {
        // Only an existing local file is opened.
        OpenedFiles opened;
        // Neither the missing output file nor the folder opens anything; the existing texture file
        // is handed over once, as a local-file URL.
        QTest::mouseClick(form->cmdOutputPreview, Qt::LeftButton);  // not there yet
        form->txtOutputFileName->setText(Dir.path());               // a folder
        QTest::mouseClick(form->cmdOutputPreview, Qt::LeftButton);
        EXPECT_TRUE(opened.Urls.isEmpty());
        form->txtOutputFileName->setText(Texture1);
        QTest::mouseClick(form->cmdOutputPreview, Qt::LeftButton);
        EXPECT_EQ(opened.Urls, QList<QUrl>{QUrl::fromLocalFile(Texture1)});
    }
    {
        // The colour picker answers one colour, then nullopt for a cancelled choice, which keeps
        // the colour already set.
        ScriptedColors colours{0x123456, std::nullopt};
        QTest::mouseClick(form->picJointColor, Qt::LeftButton);
        EXPECT_EQ(form->picJointColor->Color(), 0x123456);
        QTest::mouseClick(form->picJointColor, Qt::LeftButton);
        EXPECT_EQ(form->picJointColor->Color(), 0x123456);
    }
    // The Materials button toggles the materials tool window: the first click shows it, the second
    // hides it.
    QTest::mouseClick(form->cmdAssingMaterialToSelection, Qt::LeftButton);
    QWidget* materials = modView::GetToolWindow(modView::ToolWindow::Materials);
    ASSERT_TRUE(materials);
    EXPECT_TRUE(materials->isVisible());
    QTest::mouseClick(form->cmdAssingMaterialToSelection, Qt::LeftButton);
    EXPECT_FALSE(materials->isVisible());
}

// While the options window is shown with its stay-on-top flag, a message box prepared by
// ModalTitleBar also gets that flag. Once Escape hides the window, a new box does not.
TEST_F(OptionsWindow, AMessageShownWhileItIsOpenStaysAboveIt)
{
    frmRender* form = OpenOptions();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    {
        // This box lives only in this block, so it is gone before the window is hidden and the
        // second box is built.
        QMessageBox box(Frame.get());
        platform::ModalTitleBar(&box);
        EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    QTest::keyClick(form->txtBorder, Qt::Key_Escape);
    Flush();
    ASSERT_FALSE(form->isVisible());
    QMessageBox box(Frame.get());
    platform::ModalTitleBar(&box);
    EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}
