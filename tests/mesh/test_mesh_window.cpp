// The "Mesh" window: its controls and defaults, its lengths, showing and
// hiding it, and the buttons of its "Convert " frame.
#include "ListSupport.h"
#include "MeshFixture.h"
#include "ScreenSupport.h"
#include "model/clsSampler.h"
#include "platform/Screen.h"
#include "shell/ToolModes.h"
#include "view/clsRuler.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <algorithm>

using namespace testsupport;
using platform::MsgResult;

using MeshWindow = MeshWindowTest;

TEST_F(MeshWindow, ConvertButtonsRunTheirCommandsOnTheActiveDocument)
{
    EXPECT_TRUE(Win->isVisible());
    EXPECT_EQ(Win->windowTitle(), "Mesh");
    // Both convert buttons sit in one group box, whose title has a trailing space.
    const auto* frame = qobject_cast<QGroupBox*>(Win->cmdConvertOutlineToSegment->parentWidget());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->title(), "Convert ");
    EXPECT_EQ(frame, Win->cmdConvertSegmentToOutline->parentWidget());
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
        // Without segments, each button shows the refusal once and records no step.
        ScriptedMessages messages{{refusal, MsgResult::OK}};
        QTest::mouseClick(row.button, Qt::LeftButton);
        ASSERT_EQ(messages.Shown().size(), 1);
        EXPECT_EQ(messages.Shown()[0].Text, refusal);
        EXPECT_TRUE(Steps().isEmpty());
    }
    // Draws a segment through the mesh engine, adding no history step of its own, so the convert
    // commands have something to work on.
    W->GetMeshEngine()->CreateSegmentLine(W->CanvasSurface(), 10, 10, 10, 50, 4);
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const int before = RedrawCount();
        QTest::mouseClick(row.button, Qt::LeftButton);
        EXPECT_EQ(Steps().last(), row.step);
        EXPECT_GT(RedrawCount(), before);
    }
    // Two steps in all, one per convert click.
    EXPECT_EQ(Steps().size(), 2);
}

namespace {

// Walks up the parent chain to the nearest QGroupBox and returns its title. Returns an empty
// string when no ancestor is a group box.
QString FrameOf(const QWidget* control)
{
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (const auto* box = qobject_cast<const QGroupBox*>(w))
            return box->title();
    }
    return {};
}

bool HasLabel(const QWidget* frame, const QString& text)
{
    // findChildren searches the whole subtree, so a label nested inside inner widgets still
    // counts. The text must match exactly.
    for (const QLabel* l : frame->findChildren<QLabel*>()) {
        if (l->text() == text)
            return true;
    }
    return false;
}

}  // namespace

TEST_F(MeshWindow, ControlsCaptionsAndDefaults)
{
    EXPECT_EQ(Win->windowTitle(), "Mesh");
    // The window has a fixed size and offers no maximize button.
    EXPECT_TRUE(Win->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_FALSE(Win->windowFlags() & Qt::WindowMaximizeButtonHint);
    // Each row names a text box, the caption of the label beside it, its default text and the
    // title of the group box around it.
    const struct {
        QLineEdit* box;
        const char* name;
        const char* label;
        const char* text;
        const char* frame;
    } boxes[] = {
        {Win->txtConvertSliceCount, "txtConvertSliceCount", "Number of Slices", "8", "Convert "},
        {Win->txtSubdivisionX, "txtSubdivisionX", "Subdivision (if applicable)", "3", "Mesh"},
        {Win->txtElementSliceCount, "txtElementSliceCount", "No. of Slices", "8", "Elements from Mesh"},
        {Win->txtElementSliceSpacing, "txtElementSliceSpacing", "Spacing", "2", "Elements from Mesh"},
        {Win->txtElemensFromCrossSectionSubdivision, "txtElemensFromCrossSectionSubdivision", "Subdivisions", "3",
         "Cross Section"},
        {Win->txtJointSize, "txtJointSize", "Joint Size", "1", "Joints"},
    };
    for (const auto& row : boxes) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.box->objectName(), row.name);
        EXPECT_EQ(row.box->text(), row.text);
        EXPECT_EQ(FrameOf(row.box), row.frame);
        // The label is searched for under the box's own parent, and the box's accessible name must
        // repeat that label.
        EXPECT_TRUE(HasLabel(row.box->parentWidget(), row.label));
        EXPECT_EQ(row.box->accessibleName(), row.label);
        EXPECT_TRUE(row.box->alignment() & Qt::AlignRight);
    }
    // The checked column gives the starting state: only the Radial option and the two joint side
    // boxes start ticked.
    const struct {
        QAbstractButton* button;
        const char* name;
        const char* caption;
        const char* frame;
        bool checked;
    } buttons[] = {
        {Win->cmdConvertOutlineToSegment, "cmdConvertOutlineToSegment", "Outline To Segment", "Convert ", false},
        {Win->cmdConvertSegmentToOutline, "cmdConvertSegmentToOutline", "Segment To Outline", "Convert ", false},
        {Win->chkMeshSelectedOnly, "chkMeshSelectedOnly", "Selected Segment Only", "Mesh", false},
        {Win->cmdCreateMesh, "cmdCreateMesh", "Radial Mesh", "Mesh", false},
        {Win->cmdLinearMesh, "cmdLinearMesh", "Linear Mesh", "Mesh", false},
        {Win->cmdDeleteMesh, "cmdDeleteMesh", "", "Mesh", false},
        {Win->cmdCreateMeshFromSegments, "cmdCreateMeshFromSegments", "Mesh From Segments", "Mesh", false},
        {Win->chkElementSelectedMeshOnly, "chkElementSelectedMeshOnly", "Selected Mesh", "Elements from Mesh", false},
        {Win->cmdCreateElements, "cmdCreateElements", "Create Elements", "Elements from Mesh", false},
        {Win->cmdAssignCrossSection, "cmdAssignCrossSection", "Assign Cross Section", "Cross Section", false},
        {Win->cmdDeleteCrossSections, "cmdDeleteCrossSections", "", "Cross Section", false},
        {Win->optCrossSectionRadial, "optCrossSectionRadial", "Radial", "Cross Section", true},
        {Win->optCrossSectionLinear, "optCrossSectionLinear", "Linear", "Cross Section", false},
        {Win->cmdCrossSectionCreateElements, "cmdCrossSectionCreateElements", "Create Elements", "Cross Section",
         false},
        {Win->chkJointLeftRight, "chkJointLeftRight", "Left and  Right", "Joints", true},
        {Win->chkJointTopBottom, "chkJointTopBottom", "Top and Bottom", "Joints", true},
        {Win->cmdCreateJoints, "cmdCreateJoints", "Create Joints", "Joints", false},
        {Win->cmdDeleteJoints, "cmdDeleteJoints", "", "Joints", false},
    };
    for (const auto& row : buttons) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.button->objectName(), row.name);
        EXPECT_EQ(row.button->text(), row.caption);
        EXPECT_EQ(FrameOf(row.button), row.frame);
        EXPECT_EQ(row.button->isChecked(), row.checked);
        // The three buttons with empty captions are the delete buttons. Each must still show an
        // icon and carry an accessible name.
        if (!*row.caption) {
            EXPECT_FALSE(row.button->icon().isNull());
            EXPECT_FALSE(row.button->accessibleName().isEmpty());
        }
    }
    EXPECT_TRUE(Win->cmdAssignCrossSection->isCheckable());
    EXPECT_EQ(Win->cmdAssignCrossSection->toolTip(), "Show Detailed Cross Section");
    // Both unit boxes list the same four units in this order, start on cm and are editable.
    for (QComboBox* unit : {Win->cboJointDimension, Win->cboElementSliceSpacingDimension}) {
        SCOPED_TRACE(unit->objectName().toStdString());
        QStringList items;
        for (int i = 0; i < unit->count(); ++i)
            items << unit->itemText(i);
        EXPECT_EQ(items, QStringList({"Pixels", "cm", "mm", "Inch"}));
        EXPECT_EQ(unit->currentText(), "cm");
        EXPECT_TRUE(unit->isEditable());
        // On the item it shows: one Down key shows the next unit.
        QTest::keyClick(unit, Qt::Key_Down);
        EXPECT_EQ(unit->currentText(), "mm");
        QTest::keyClick(unit, Qt::Key_Up);
        EXPECT_EQ(unit->currentText(), "cm");
    }
    EXPECT_EQ(ListsOffTheirItem(Win), "");
    EXPECT_EQ(FrameOf(Win->cboJointDimension), "Joints");
    EXPECT_EQ(FrameOf(Win->cboElementSliceSpacingDimension), "Elements from Mesh");

    // The tab strip shows one of its two frames in the same place.
    ASSERT_EQ(Win->TabStripElements->count(), 2);
    EXPECT_EQ(Win->TabStripElements->tabText(0), "Elements");
    EXPECT_EQ(Win->TabStripElements->tabText(1), "Cross Section");
    EXPECT_EQ(Win->TabStripElements->currentIndex(), 0);
    EXPECT_TRUE(Win->fraElements->isVisible());
    EXPECT_FALSE(Win->fraCrossSection->isVisible());
    // Turns the assign mode on before the tab switch, so the test can check that the tab click
    // leaves it on.
    QTest::mouseClick(Win->cmdAssignCrossSection, Qt::LeftButton);
    ASSERT_TRUE(modUI::CrossSectionAssignToolActive);
    QTest::mouseClick(Win->TabStripElements, Qt::LeftButton, {}, Win->TabStripElements->tabRect(1).center());
    EXPECT_EQ(Win->TabStripElements->currentIndex(), 1);
    EXPECT_FALSE(Win->fraElements->isVisible());
    EXPECT_TRUE(Win->fraCrossSection->isVisible());
    EXPECT_TRUE(modUI::CrossSectionAssignToolActive);  // the tab leaves the mode alone
    EXPECT_TRUE(Win->cmdAssignCrossSection->isChecked());
    // A second click on this checkable button turns the mode off and unchecks the button.
    QTest::mouseClick(Win->cmdAssignCrossSection, Qt::LeftButton);
    EXPECT_FALSE(modUI::CrossSectionAssignToolActive);
    EXPECT_FALSE(Win->cmdAssignCrossSection->isChecked());
    QTest::mouseClick(Win->TabStripElements, Qt::LeftButton, {}, Win->TabStripElements->tabRect(0).center());
    EXPECT_TRUE(Win->fraElements->isVisible());
    EXPECT_FALSE(Win->fraCrossSection->isVisible());
}

TEST_F(MeshWindow, FocusSelectsTheWholeTextInFourBoxes)
{
    QApplication::setActiveWindow(Win);
    const struct {
        QLineEdit* box;
        bool selects;
    } table[] = {
        {Win->txtConvertSliceCount, true},   {Win->txtSubdivisionX, true},
        {Win->txtElementSliceCount, true},   {Win->txtJointSize, true},
        {Win->txtElementSliceSpacing, false}, {Win->txtElemensFromCrossSectionSubdivision, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.box->objectName().toStdString());
        // Cleared first, so a selection left over from earlier cannot satisfy the check.
        row.box->deselect();
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(row.box, &in);
        QCoreApplication::processEvents();  // the selection posted by the focus
        // Boxes that select on focus must hold their whole text selected; the other two must have
        // nothing selected.
        EXPECT_EQ(row.box->selectedText(), row.selects ? row.box->text() : QString());
    }
}

// Lengths typed in a unit are canvas pixels at the active window's canvas
// resolution, as the rulers measure them; the unit word matched exactly.
TEST_F(MeshWindow, LengthsInPixelsAtTheCanvasResolution)
{
    // At 72 dpi, 2.54 cm, 25.4 mm and 1 Inch all give 72 pixels, 1 cm gives 72 / 2.54 ≈ 28.35 and
    // -2 Inch gives -144. Pixels pass through unchanged. CM and px are not unit words, so the
    // number is taken as pixels. Unreadable, empty, 1e39 and inf texts give 0.
    const struct {
        double dpi;
        const char* unit;
        const char* text;
        double pixels;
    } table[] = {
        {72, "cm", "2.54", 72},    {72, "mm", "25.4", 72},   {72, "Inch", "1", 72},    {300, "cm", "2.54", 300},
        {300, "mm", "25.4", 300},  {300, "Inch", "1", 300},  {72, "cm", "1", 72 / 2.54}, {72, "Inch", "-2", -144},
        {72, "Pixels", "1", 1},    {300, "Pixels", "2.5", 2.5}, {300, "CM", "1", 1},    {300, "px", "1", 1},
        {72, "cm", "abc", 0},      {72, "cm", "", 0},        {72, "Pixels", "1e39", 0}, {72, "Pixels", "inf", 0},
    };
    // The screen's density plays no part.
    for (const double screen : {96.0, 120.0}) {
        platform::SetScreenDpiOverride(screen);
        for (const auto& row : table) {
            SCOPED_TRACE(testing::Message() << screen << " " << row.dpi << " " << row.unit << " " << row.text);
            // Only the canvas resolution enters the conversion. Both getters are fed the same unit
            // and text and must agree.
            W->GetPatternSampler()->SetCanvasResolution(row.dpi);
            Win->cboJointDimension->setCurrentText(QString::fromLatin1(row.unit));
            Win->txtJointSize->setText(QString::fromLatin1(row.text));
            EXPECT_NEAR(frmMesh::getJointSize(), row.pixels, 1e-4);
            Win->cboElementSliceSpacingDimension->setCurrentText(QString::fromLatin1(row.unit));
            Win->txtElementSliceSpacing->setText(QString::fromLatin1(row.text));
            EXPECT_NEAR(frmMesh::getElementSliceSpacing(), row.pixels, 1e-4);
        }
    }
    // Puts back the screen density the other tests run with.
    platform::SetScreenDpiOverride(96);

    // PrepareWindow shows "cm" in both unit boxes again; 1 cm measures 1 cm
    // on the rulers.
    W->GetPatternSampler()->SetCanvasResolution(72);
    Win->txtJointSize->setText("1");
    Win->cboElementSliceSpacingDimension->setCurrentText("mm");
    // PrepareWindow resets both unit boxes to cm and keeps four items. The joint text stays 1, so
    // the size is 1 cm at 72 dpi, about 28.35 pixels.
    frmMesh::PrepareWindow();
    EXPECT_EQ(Win->cboJointDimension->currentText(), "cm");
    EXPECT_EQ(Win->cboElementSliceSpacingDimension->currentText(), "cm");
    EXPECT_EQ(Win->cboJointDimension->count(), 4);
    EXPECT_NEAR(frmMesh::getJointSize(), 72 / 2.54, 1e-5);
    // The ruler turns those pixels back into exactly 1 cm on the same window.
    EXPECT_NEAR(W->getRuler()->PixelToUnit(W, frmMesh::getJointSize(), "cm"), 1, 1e-6);

    // The values are converted when read, at the canvas of the window active
    // then.
    frmPattern* other = NewByKey();
    ASSERT_TRUE(other && other != W);
    other->GetPatternSampler()->SetCanvasResolution(300);
    // Makes w the active MDI subwindow, lets the activation events run and reports whether
    // Active() now returns w.
    const auto activate = [](frmPattern* w) {
        w->SubWindow()->mdiArea()->setActiveSubWindow(w->SubWindow());
        Flush();
        return Active() == w;
    };
    ASSERT_TRUE(activate(other));
    // The same text and unit, now read with the 300 dpi window active, give 300 / 2.54 ≈ 118.11
    // pixels. Switching back gives about 28.35 again.
    EXPECT_NEAR(frmMesh::getJointSize(), 300 / 2.54, 1e-4);
    ASSERT_TRUE(activate(W));
    EXPECT_NEAR(frmMesh::getJointSize(), 72 / 2.54, 1e-5);

    // Without a document window both are 0.
    other->close();
    W->close();
    Flush();
    ASSERT_FALSE(frmPattern::ActiveDocumentWindow());
    // With every document window closed, both getters return 0.
    EXPECT_EQ(frmMesh::getJointSize(), 0);
    EXPECT_EQ(frmMesh::getElementSliceSpacing(), 0);
}

// Esc in any control, or the close box, hides the window and clears the tick
// of "Mesh Options"; Ctrl+M brings it back at the pointer with its values.
TEST_F(MeshWindow, EscAndCloseBoxHideCtrlMShowsAgainAtThePointer)
{
    // The View menu item whose tick follows whether the mesh window is shown.
    QAction* tick = modGlobal::FindMenuItem(W, "mnuViewMeshOptions");
    ASSERT_TRUE(tick);
    // Typed before hiding and checked after Ctrl+M, to show that hiding keeps the controls'
    // contents.
    Win->txtSubdivisionX->setText("7");
    // Controls of several kinds, including the combo box's line edit, a check box and a button.
    // This shows that Esc works wherever the focus is.
    const QList<QWidget*> controls = {Win->txtConvertSliceCount, Win->txtSubdivisionX, Win->txtJointSize,
                                      Win->cboJointDimension->lineEdit(), Win->chkJointLeftRight,
                                      Win->cmdCreateMesh, Win->txtElementSliceSpacing};
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        // Shown again before each control, because the previous Esc hid it.
        if (!modView::MeshOptionsWindowVisible)
            modView::ToggleMeshOptionsWindow();
        ASSERT_TRUE(Win->isVisible());
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_FALSE(Win->isVisible());
        EXPECT_FALSE(modView::MeshOptionsWindowVisible);
        EXPECT_FALSE(tick->isChecked());
    }
    modView::ToggleMeshOptionsWindow();
    // close() returns false. The close box hides the window and clears the flag and the tick; it
    // does not close the window.
    EXPECT_FALSE(Win->close());
    EXPECT_FALSE(Win->isVisible());
    EXPECT_FALSE(modView::MeshOptionsWindowVisible);
    EXPECT_FALSE(tick->isChecked());

    // At the pointer, kept whole on the pointer's screen: what that gives
    // depends on the window's real size, which the fonts decide.
    const QPoint pointer(140, 110);
    QCursor::setPos(pointer);
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    ASSERT_TRUE(screen);
    const QRect s = screen->geometry();
    const QSize size = Win->frameGeometry().size();
    QApplication::setActiveWindow(Frame.get());
    QTest::keyClick(W, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(Win->isVisible());
    EXPECT_TRUE(tick->isChecked());
    // Each coordinate is the pointer's unless the frame would run past the screen's right or
    // bottom edge. For example, on a screen starting at 0 and 1024 wide, a 300-wide frame keeps x
    // = min(140, 724) = 140.
    EXPECT_EQ(Win->pos(), QPoint(std::min(pointer.x(), s.right() + 1 - size.width()),
                                 std::min(pointer.y(), s.bottom() + 1 - size.height())));
    // The text typed before hiding is still there after Ctrl+M shows the window.
    EXPECT_EQ(Win->txtSubdivisionX->text(), "7");
    // GetToolWindow returns this same object for MeshOptions, so showing the window again reuses
    // it.
    EXPECT_EQ(qobject_cast<frmMesh*>(modView::GetToolWindow(modView::ToolWindow::MeshOptions)), Win);

    // With the pointer in the screen's corner the window fills the corner.
    modView::ToggleMeshOptionsWindow();
    ASSERT_FALSE(Win->isVisible());
    // The pointer sits on the corner itself. The clamp on both axes puts the frame's bottom-right
    // on the screen's bottom-right.
    QCursor::setPos(s.bottomRight());
    QTest::keyClick(W, Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(Win->isVisible());
    EXPECT_EQ(Win->frameGeometry().bottomRight(), s.bottomRight());
}

// On a 1024 x 600 screen, an 800 x 500 one at double scale and a 640 x 400
// one, with the pointer near each corner, Ctrl+M opens the window wholly on
// the screen, its frame included, and every control of either tab can be
// scrolled into reach.
TEST_F(MeshWindow, OpensWhollyOnASmallScreenWithEveryControlInReach)
{
    for (const QScreen* small : ShortScreens()) {
        ASSERT_TRUE(small);
        const QRect room = small->availableGeometry();
        // The pointer positions are taken from the available area, not the full screen geometry,
        // so the frame must fit the room.
        for (const QPoint& pointer : NearCorners(room)) {
            SCOPED_TRACE(testing::Message() << small->name().toStdString() << " " << pointer.x() << "," << pointer.y());
            // The window is shown at the start and after each Ctrl+M, so this toggle first hides
            // it.
            modView::ToggleMeshOptionsWindow();
            ASSERT_FALSE(Win->isVisible());
            QCursor::setPos(pointer);
            QApplication::setActiveWindow(Frame.get());
            QTest::keyClick(W, Qt::Key_M, Qt::ControlModifier);
            ASSERT_TRUE(Win->isVisible());
            // With the order {1, 0}, the first pass checks tab 0 and selects tab 1. The second
            // pass checks tab 1 and selects tab 0, leaving tab 0 for the next pointer.
            for (int tab : {1, 0}) {
                // OutOfReachOnceSettled must return an empty list for the tab shown: every control
                // can be scrolled into reach.
                EXPECT_EQ(OutOfReachOnceSettled(Win, room), QStringList());
                QTest::mouseClick(Win->TabStripElements, Qt::LeftButton, {},
                                  Win->TabStripElements->tabRect(tab).center());
                ASSERT_EQ(Win->TabStripElements->currentIndex(), tab);
            }
        }
    }
}

TEST_F(MeshWindow, ToolbarMeshButtonTogglesTheWindow)
{
    // The toolbar action is looked up by its caption, Mesh.
    QAction* button = Frame->ToolbarButton(QStringLiteral("Mesh"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->toolTip(), "Show/Hide Mesh Options (Ctrl + M)");
    ASSERT_TRUE(Win->isVisible());
    button->trigger();
    EXPECT_FALSE(Win->isVisible());
    EXPECT_FALSE(modView::MeshOptionsWindowVisible);
    // The second trigger shows the window again and also ticks the View menu item.
    button->trigger();
    EXPECT_TRUE(Win->isVisible());
    EXPECT_TRUE(modGlobal::FindMenuItem(W, "mnuViewMeshOptions")->isChecked());
}
