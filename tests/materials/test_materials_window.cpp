// The materials window and the material parameters dialog on a real
// document window.
#include "FailingSync.h"
#include "MaterialsFixture.h"
#include "PropertiesSupport.h"
#include "TestSupport.h"

#include "model/SettingsValues.h"
#include "platform/Colour.h"
#include "platform/FileViewers.h"

#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <sys/stat.h>

using namespace testsupport;
using platform::MsgResult;

namespace {
// Remove Material and Clear Materials ask this same question.
const QString ClearQuestion = QStringLiteral("Do you really want to clear Materials?");
// The tile test's cases sit just inside and just outside these ends.
const QString TileMessage = QStringLiteral("Enter a Numeric Value between 0.0039 and 1024");
const QString Truncated = QStringLiteral("The file ends before its JPEG picture does: it is truncated.");

// Writes a JPEG picture at `path` and cuts it to half its bytes.
QString CutJpeg(const QString& path)
{
    // Every pixel gets a different colour, so the saved JPEG carries real data to cut. x & 255
    // keeps red in range for x up to 299, and y stays below 200.
    QImage picture(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x & 255, y, (x ^ y) & 255));
    EXPECT_TRUE(picture.save(path, "JPEG"));
    QFile file(path);
    // Halving the bytes cuts the file inside its data, which the preview tests expect to see
    // reported as truncated. EXPECT is used rather than ASSERT because this helper returns a
    // value.
    EXPECT_TRUE(file.resize(file.size() / 2));
    return path;
}
}  // namespace

TEST_F(MaterialsTest, MenuItemShowsTheListOfTheActiveDocument)
{
    EXPECT_TRUE(Win->isVisible());
    EXPECT_TRUE(MenuItem()->isChecked());
    EXPECT_EQ(MenuItem()->text(), "Materials");
    QStringList headers;
    for (int c = 0; c < List()->columnCount(); ++c)
        headers << List()->headerItem()->text(c);
    // Rows reads column 1, the "Name" column.
    EXPECT_EQ(headers, (QStringList{"Color", "Name", "U", "V", "Texture"}));
    const struct {
        QAbstractButton* button;
        const char* name;
        const char* tip;
    } buttons[] = {
        {Win->cmdAssingMaterialToSelection, "cmdAssingMaterialToSelection", "Assign Material to selected Element(s)"},
        {Win->cmdPreview, "cmdPreview", "Preview Texture"},
        {Win->cmdAdd, "cmdAdd", "Add Material"},
        {Win->cmdLoadMaterials, "cmdLoadMaterials", "Load Materials"},
        {Win->cmdSaveMaterial, "cmdSaveMaterial", "Save Materials"},
        {Win->cmdDelete, "cmdDelete", "Remove Material"},
        {Win->cmdReset, "cmdReset", "Clear Materials"},
    };
    // lastLeft starts at -1 so a button at x = 0 passes. Each button must lie right of the one
    // before it, in the order of the table.
    int lastLeft = -1;
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.button->objectName(), b.name);
        EXPECT_EQ(b.button->toolTip(), b.tip);
        // A button may be icon-only as long as it has an accessible name.
        EXPECT_FALSE(b.button->accessibleName().isEmpty() && b.button->text().isEmpty());
        EXPECT_GT(b.button->x(), lastLeft);  // left to right along the bottom
        lastLeft = b.button->x();
    }
    EXPECT_EQ(Win->cmdAssingMaterialToSelection->text(), "Assign Material");

    // The colour (200, 10, 20) comes back below, both as the swatch text's colour and as the
    // painted pixel.
    Doc()->NewMaterial("Wood", platform::RGB(200, 10, 20), "/tmp/wood.bmp", 2.5, 0.5);
    Doc()->getMaterials(Win);
    ASSERT_EQ(List()->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = List()->topLevelItem(0);
    EXPECT_EQ(row->text(0), modGlobal::GetColorSwatchText());
    EXPECT_TRUE(row->font(0).bold());
    EXPECT_EQ(row->foreground(0).color(), QColor(200, 10, 20));
    EXPECT_EQ(row->text(1), "Wood");
    // Tile values are shown without trailing zeros, as 2.5 and 0.5.
    EXPECT_EQ(row->text(2), "2.5");
    EXPECT_EQ(row->text(3), "0.5");
    EXPECT_EQ(row->text(4), "/tmp/wood.bmp");

    // Each activation lays the list out and names the document.
    Win->setWindowTitle("Materials");
    // The title is reset first, so the check proves that activation sets it. Flush delivers the
    // activation.
    QApplication::setActiveWindow(Win);
    Flush();
    EXPECT_EQ(Win->windowTitle(), "Materials - [Untitled]");
    EXPECT_EQ(List()->palette().color(QPalette::Base), platform::ToQColor(modSettings::ColorViewportBG));
    EXPECT_EQ(List()->palette().color(QPalette::Text), platform::ToQColor(modSettings::GuideColor));
    // The Name column takes two sixths of the list width. The U column is 25 pixels wide.
    EXPECT_EQ(List()->columnWidth(1), List()->width() * 2 / 6);
    EXPECT_EQ(List()->columnWidth(2), 25);

    // The swatch is painted in the material's colour (on a row that is not
    // the current one, which the style tints).
    List()->clearSelection();
    // Both the selection and the current index are cleared so the style does not tint row 0. The
    // sample is taken 6 pixels into the swatch cell, at its middle height.
    List()->setCurrentIndex(QModelIndex());
    const QImage shot = List()->viewport()->grab().toImage();
    const QRect cell = List()->visualRect(List()->model()->index(0, 0));
    EXPECT_EQ(shot.pixelColor(cell.left() + 6, cell.center().y()), QColor(200, 10, 20));

    // Esc in the window, then the menu item again, toggle it.
    QTest::keyClick(List(), Qt::Key_Escape);
    // Esc hides the window and unchecks the menu item. After that, each trigger toggles the
    // window.
    EXPECT_FALSE(Win->isVisible());
    EXPECT_FALSE(MenuItem()->isChecked());
    MenuItem()->trigger();
    EXPECT_TRUE(Win->isVisible());
    MenuItem()->trigger();
    EXPECT_FALSE(Win->isVisible());
}

TEST_F(MaterialsTest, AddMaterialProposesTheNextNameAndMarksTheDocumentChanged)
{
    AddMaterials(2);
    // The changed mark is cleared so the checks below show what sets it.
    W->SetChanged(false);
    // Cancel: nothing added, the document changed all the same.
    ASSERT_TRUE(Add([](frmMaterialParameters* d) {
        EXPECT_EQ(d->windowTitle(), "Material Parameters");
        // Index 0 marks a new material. An edit gets the material's 1-based index.
        EXPECT_EQ(d->getMaterialIndex(), 0);
        // With two materials the proposed name is "Material 3".
        EXPECT_EQ(d->txtName->text(), "Material 3");
        EXPECT_EQ(d->txtTileU->text(), "1");
        EXPECT_EQ(d->txtTileV->text(), "1");
        EXPECT_EQ(d->txtTextureFileName->text(), "");
        EXPECT_EQ(d->cmdOK->text(), "&OK");
        EXPECT_EQ(d->cmdCancel->text(), "&Cancel");
        // U is changed before Cancel, and the next opening shows "1" again.
        d->txtTileU->setText("7");
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    }));
    EXPECT_EQ(Doc()->MaterialCount, 2);
    EXPECT_TRUE(W->getChanged());
    // Cancel records no step even though the document is marked changed.
    EXPECT_TRUE(Steps().isEmpty());

    // An emptied name stores the proposed one; the new row is selected. The
    // next opening starts from the designed texts again.
    W->SetChanged(false);
    ASSERT_TRUE(Add([](frmMaterialParameters* d) {
        EXPECT_EQ(d->txtTileU->text(), "1");
        // An empty name stores the proposed "Material 3". U stays at 1 because only V was set.
        d->txtName->clear();
        d->txtTextureFileName->setText("/tmp/t.bmp");
        d->txtTileV->setText("2.5");
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    }));
    EXPECT_EQ(Names(), (QStringList{"M1", "M2", "Material 3"}));
    const Material m = Doc()->GetMaterial(3);
    EXPECT_EQ(m.TextureFileName, "/tmp/t.bmp");
    EXPECT_EQ(m.TileU, 1);
    EXPECT_EQ(m.TileV, 2.5);
    EXPECT_EQ(Rows(), (QStringList{"M1", "M2", "*Material 3"}));
    EXPECT_TRUE(W->getChanged());
    EXPECT_EQ(Steps(), QStringList{"Add Material/MaterialToElement"});
}

TEST_F(MaterialsTest, ANewMaterialIsTheLastRowSelectedAndInView)
{
    // With 40 rows the list scrolls, so the new row must be brought into view.
    AddMaterials(40);
    ClickRow(0);
    ASSERT_TRUE(Add([](frmMaterialParameters* d) {
        d->picColor->SetColor(platform::RGB(1, 2, 3));
        // Enter in the name box accepts the dialog like OK.
        QTest::keyClick(d->txtName, Qt::Key_Return);  // Enter is OK
    }));
    ASSERT_EQ(List()->topLevelItemCount(), 41);
    // SelectedIndex is 1-based, so the 41st row gives 41.
    EXPECT_EQ(Win->SelectedIndex(), 41);
    EXPECT_EQ(Doc()->GetMaterial(41).Color, platform::RGB(1, 2, 3));
    const QRect last = List()->visualItemRect(List()->topLevelItem(40));
    // The last row's rectangle must lie inside the viewport from top to bottom.
    EXPECT_GE(last.top(), 0);
    EXPECT_LE(last.bottom(), List()->viewport()->height());
}

TEST_F(MaterialsTest, EditMaterialByDoubleClickStoresTheChanges)
{
    AddMaterials(2);
    // Row 1 holds M2.
    ClickRow(1);
    W->SetChanged(false);
    const auto dclick = [this] {
        const QPoint at = List()->visualItemRect(List()->topLevelItem(1)).center();
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, at);
    };
    // The colour box takes this colour when it is clicked.
    ScriptedColors colours{platform::RGB(9, 8, 7)};
    ASSERT_TRUE(WithDialog(dclick, [](frmMaterialParameters* d) {
        // The dialog shows M2's values from AddMaterials: tiles 2 and 4, texture t2.bmp and colour
        // 0x20.
        EXPECT_EQ(d->getMaterialIndex(), 2);
        EXPECT_EQ(d->txtName->text(), "M2");
        EXPECT_EQ(d->txtTileU->text(), "2");
        EXPECT_EQ(d->txtTileV->text(), "4");
        EXPECT_EQ(d->txtTextureFileName->text(), "t2.bmp");
        EXPECT_EQ(d->picColor->Color(), 0x20);
        QTest::mouseClick(d->picColor, Qt::LeftButton);
        // An emptied name on edit becomes "Material 2". The proposal follows the edited index, not
        // the count plus one.
        d->txtName->clear();
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    }));
    EXPECT_EQ(Names(), (QStringList{"M1", "Material 2"}));
    EXPECT_EQ(Doc()->GetMaterial(2).Color, platform::RGB(9, 8, 7));
    EXPECT_EQ(Rows(), (QStringList{"M1", "*Material 2"}));
    EXPECT_TRUE(W->getChanged());
    EXPECT_EQ(Steps(), QStringList{"Edit Material/MaterialToElement"});

    // Cancel edits nothing and records nothing.
    ASSERT_TRUE(WithDialog(dclick, [](frmMaterialParameters* d) {
        d->txtName->setText("Gone");
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    }));
    EXPECT_EQ(Names(), (QStringList{"M1", "Material 2"}));
    // The one step is still the earlier edit.
    EXPECT_EQ(Steps().size(), 1);
}

TEST_F(MaterialsTest, TileBoxesRefuseWhatIsOutOfRange)
{
    AddMaterials(1);
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"0.004", true}, {"1024", true}, {"0.0039", false}, {"1025", false}, {"abc", false}};
    for (const auto& c : cases) {
        for (const bool tileV : {false, true}) {
            SCOPED_TRACE(std::string(c.text) + (tileV ? " V" : " U"));
            // A refused case expects exactly the range message, answered OK. An accepted case has
            // nothing scripted.
            ScriptedMessages messages;
            if (!c.accepted)
                messages.Add(TileMessage, MsgResult::OK);
            ASSERT_TRUE(Add([&](frmMaterialParameters* d) {
                QLineEdit* box = tileV ? d->txtTileV : d->txtTileU;
                box->setFocus();
                box->setText(c.text);
                // Leaving the box checks it.
                d->txtName->setFocus(Qt::TabFocusReason);
                EXPECT_EQ(box->text(), c.accepted ? QString(c.text) : QStringLiteral("1"));
                if (!c.accepted) {
                    EXPECT_EQ(QApplication::focusWidget(), box);
                    EXPECT_EQ(box->selectedText(), "1");
                }
                // Esc closes without storing, so MaterialCount stays 1.
                QTest::keyClick(d, Qt::Key_Escape);
            }));
            if (!c.accepted) {
                EXPECT_EQ(messages.Shown().value(0).Icon, platform::MsgIcon::Exclamation);
            }
        }
    }
    EXPECT_EQ(Doc()->MaterialCount, 1);

    // Enter with a refused value: the message, "1", the dialog stays open
    // and nothing is stored.
    for (const char* text : {"5000", "abc"}) {
        SCOPED_TRACE(text);
        ScriptedMessages messages{{TileMessage, MsgResult::OK}};
        ASSERT_TRUE(Add([&](frmMaterialParameters* d) {
            d->txtTileV->setFocus();
            d->txtTileV->setText(text);
            QTest::keyClick(d->txtTileV, Qt::Key_Return);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->txtTileV->text(), "1");
            EXPECT_EQ(QApplication::focusWidget(), d->txtTileV);
            QTest::keyClick(d, Qt::Key_Escape);
        }));
        EXPECT_EQ(Doc()->MaterialCount, 1);
    }
    // Refused values and Esc record nothing.
    EXPECT_TRUE(Steps().isEmpty());
}

TEST_F(MaterialsTest, WithoutASelectedRowTheRowCommandsDoNothing)
{
    AddMaterials(2);
    SetElements({1}, {1});
    List()->clearSelection();
    List()->setCurrentIndex(QModelIndex());
    OpenedUrls urls;
    // Nothing is scripted, so the test expects no message at all.
    ScriptedMessages none;
    EXPECT_FALSE(WithDialog(
        [this] {
            // The double-click lands near the bottom of the viewport, below both rows, so it hits
            // no item and opens no dialog.
            const QPoint below(5, List()->viewport()->height() - 5);
            QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, below);
        },
        [](frmMaterialParameters*) {}));
    // With no row selected these buttons make no step, delete nothing, assign nothing and open no
    // URL.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(Win->cmdAssingMaterialToSelection),
                               static_cast<QAbstractButton*>(Win->cmdDelete),
                               static_cast<QAbstractButton*>(Win->cmdPreview)})
        QTest::mouseClick(b, Qt::LeftButton);
    Flush();
    EXPECT_TRUE(Steps().isEmpty());
    EXPECT_EQ(Doc()->MaterialCount, 2);
    EXPECT_EQ(ElementMaterials(), std::vector<std::int32_t>{1});
    EXPECT_TRUE(urls.Urls.isEmpty());
}

TEST_F(MaterialsTest, RemoveAndClearAskAndKeepElementsOnTheirMaterials)
{
    AddMaterials(3);
    // Five elements, with material indexes 1, 2, 3, 0 and 2.
    SetElements({1, 2, 3, 0, 2});
    // A base step gives one step before the commands and a state for HistoryStateBack to return
    // to.
    W->AddHistoryStep("Setup", "New");
    const std::vector<std::int32_t> before{1, 2, 3, 0, 2};

    // No: nothing changes, nothing is recorded.
    ClickRow(1);
    for (QToolButton* b : {Win->cmdDelete, Win->cmdReset}) {
        SCOPED_TRACE(b->objectName().toStdString());
        // Both buttons ask with Yes and No. Answering No keeps the names and the single step.
        ScriptedMessages messages{{ClearQuestion, MsgResult::No}};
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(messages.Shown().value(0).Buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(Names(), (QStringList{"M1", "M2", "M3"}));
        EXPECT_EQ(Steps().size(), 1);
    }

    // Removing material 2: its users lose it, users of the third follow it.
    {
        ScriptedMessages messages{{ClearQuestion, MsgResult::Yes}};
        const int redraws = RedrawCount();
        QTest::mouseClick(Win->cmdDelete, Qt::LeftButton);
        // Removing a material leaves the redraw count unchanged.
        EXPECT_EQ(RedrawCount(), redraws);  // no redraw
    }
    EXPECT_EQ(Names(), (QStringList{"M1", "M3"}));
    // Before removal the indexes are {1, 2, 3, 0, 2}. Removing material 2 sets its users, the 2nd
    // and 5th elements, to 0. The 3rd element follows M3 down to index 2, giving {1, 0, 2, 0, 0}.
    EXPECT_EQ(ElementMaterials(), (std::vector<std::int32_t>{1, 0, 2, 0, 0}));
    EXPECT_EQ(Steps().last(), "Delete Materials/RecycleBin");
    // The row that took the removed one's place is selected.
    EXPECT_EQ(Rows(), (QStringList{"M1", "*M3"}));
    // Undo brings back both the materials and the element indexes.
    W->HistoryStateBack();
    EXPECT_EQ(Names(), (QStringList{"M1", "M2", "M3"}));
    EXPECT_EQ(ElementMaterials(), before);

    // Clearing: every material goes, every element loses its own.
    {
        ScriptedMessages messages{{ClearQuestion, MsgResult::Yes}};
        QTest::mouseClick(Win->cmdReset, Qt::LeftButton);
    }
    EXPECT_EQ(Doc()->MaterialCount, 0);
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    EXPECT_EQ(ElementMaterials(), (std::vector<std::int32_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Steps().last(), "Delete Materials/RecycleBin");
}

TEST_F(MaterialsTest, RemovingTheSelectedLastMaterialLeavesNoRowSelected)
{
    // Removing the selected last row selects nothing, so SelectedIndex is 0.
    AddMaterials(2);
    ClickRow(1);
    ScriptedMessages messages{{ClearQuestion, MsgResult::Yes}};
    QTest::mouseClick(Win->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(Rows(), (QStringList{"M1"}));
    EXPECT_EQ(Win->SelectedIndex(), 0);
}

TEST_F(MaterialsTest, AssignMaterialRecordsOneStepAndRedraws)
{
    AddMaterials(2);
    // Elements 1 and 3 are selected. Clicking row 1 picks M2, so both become 2 and the middle
    // element keeps 1.
    SetElements({0, 1, 0}, {1, 3});
    W->AddHistoryStep("Setup", "New");
    ClickRow(1);
    const int redraws = RedrawCount();
    QTest::mouseClick(Win->cmdAssingMaterialToSelection, Qt::LeftButton);
    EXPECT_EQ(ElementMaterials(), (std::vector<std::int32_t>{2, 1, 2}));
    EXPECT_EQ(Steps(), (QStringList{"Setup/New", "Apply Material To Element/MaterialToElement"}));
    // Unlike removal, assignment redraws.
    EXPECT_GT(RedrawCount(), redraws);
    W->HistoryStateBack();
    EXPECT_EQ(ElementMaterials(), (std::vector<std::int32_t>{0, 1, 0}));
}

// Adding, editing and loading are steps of their own: undoing a later
// command gives back what it took and keeps what came before it.
TEST_F(MaterialsTest, UndoAfterRemoveOrAssignKeepsTheMaterialsAddedEditedOrLoaded)
{
    // The saved file holds only M1 and is loaded again below.
    const QString file = Path("one.xml");
    AddMaterials(1);
    {
        ScriptedFiles files{file};
        QTest::mouseClick(Win->cmdSaveMaterial, Qt::LeftButton);
    }
    // Deleting on the document directly records no step. The list is then refilled by hand.
    Doc()->DeleteMaterials();
    Doc()->getMaterials(Win);
    const auto undo = [this] { modGlobal::FindMenuItem(W, QStringLiteral("mnuEditUndo"))->trigger(); };

    const struct {
        const char* how;
        QString name;
        std::function<void()> add;
    } ways[] = {
        {"dialog", "Walnut",
         [this] {
             ASSERT_TRUE(Add([](frmMaterialParameters* d) {
                 d->txtName->setText("Walnut");
                 QTest::mouseClick(d->cmdOK, Qt::LeftButton);
             }));
         }},
        {"file", "M1",
         [&] {
             ScriptedFiles files{file};
             QTest::mouseClick(Win->cmdLoadMaterials, Qt::LeftButton);
         }},
    };
    // For each way the test adds, removes, then undoes the removal, and the material comes back. A
    // second undo takes back the add or load itself, which shows it was a step of its own and
    // leaves no material for the next way.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        way.add();
        ASSERT_EQ(Names(), QStringList{way.name});
        ClickRow(0);
        {
            ScriptedMessages m{{ClearQuestion, MsgResult::Yes}};
            QTest::mouseClick(Win->cmdDelete, Qt::LeftButton);
        }
        ASSERT_EQ(Doc()->MaterialCount, 0);
        undo();
        EXPECT_EQ(Names(), QStringList{way.name});
        // The list is waited for rather than read at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Rows() == QStringList{way.name}; }));
        // Back to no material for the next way.
        undo();
        ASSERT_EQ(Doc()->MaterialCount, 0);
    }

    // Add, edit, assign, undo: the assignment goes, the edit stays.
    SetElements({0}, {1});
    W->AddHistoryStep("Setup", "New");
    // OK on the proposed values adds "Material 1".
    ASSERT_TRUE(Add([](frmMaterialParameters* d) { QTest::mouseClick(d->cmdOK, Qt::LeftButton); }));
    ClickRow(0);
    ScriptedColors colours{platform::RGB(200, 100, 50)};
    ASSERT_TRUE(WithDialog(
        [this] {
            const QPoint at = List()->visualItemRect(List()->topLevelItem(0)).center();
            QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, at);
        },
        [](frmMaterialParameters* d) {
            d->txtName->setText("Oak");
            QTest::mouseClick(d->picColor, Qt::LeftButton);
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        }));
    QTest::mouseClick(Win->cmdAssingMaterialToSelection, Qt::LeftButton);
    ASSERT_EQ(ElementMaterials(), std::vector<std::int32_t>{1});
    // Undo takes back only the assignment. Oak and its colour stay, because the edit is a step of
    // its own.
    undo();
    EXPECT_EQ(ElementMaterials(), std::vector<std::int32_t>{0});
    EXPECT_EQ(Names(), QStringList{"Oak"});
    EXPECT_EQ(Doc()->GetMaterial(1).Color, platform::RGB(200, 100, 50));
    EXPECT_EQ(Steps().mid(Steps().size() - 3),
              (QStringList{"Add Material/MaterialToElement", "Edit Material/MaterialToElement",
                           "Apply Material To Element/MaterialToElement"}));
}

TEST_F(MaterialsTest, SavedMaterialsLoadTwiceIntoAnotherDocument)
{
    AddMaterials(2);
    const QString file = Path("materials.xml");
    {
        ScriptedFiles files{file};
        QTest::mouseClick(Win->cmdSaveMaterial, Qt::LeftButton);
        // One save dialog is asked for, with this filter.
        ASSERT_EQ(files.Calls().size(), 1);
        EXPECT_TRUE(files.Calls()[0].Save);
        EXPECT_EQ(files.Calls()[0].Filter, "Corvane | *.xml");
    }
    EXPECT_TRUE(Log().contains("Saving Materials"));
    // Saving materials records no step.
    EXPECT_TRUE(Steps().isEmpty());

    frmPattern* other = NewByKey();
    ASSERT_TRUE(other && other != W);
    // The new window becomes active, so the list is refilled empty.
    EXPECT_EQ(List()->topLevelItemCount(), 0);  // refilled for the new window
    {
        // Three answers: the file twice, then an empty string for a cancelled dialog.
        ScriptedFiles files{file, file, QString()};
        for (int i = 0; i < 3; ++i) {
            other->SetChanged(false);
            QTest::mouseClick(Win->cmdLoadMaterials, Qt::LeftButton);
            EXPECT_TRUE(other->getChanged());  // also after a cancelled dialog
        }
        EXPECT_FALSE(files.Calls().value(0).Save);
        EXPECT_EQ(files.Calls().value(0).Filter, "Corvane | *.xml");
    }
    EXPECT_TRUE(Log().contains("Loading Materials"));
    // Each load is a step; the cancelled dialog records none.
    EXPECT_EQ(Steps(other), (QStringList{"Load Materials/MaterialToElement", "Load Materials/MaterialToElement"}));
    // Loading appends, so two loads give M1, M2, M1, M2. W's own list is untouched.
    EXPECT_EQ(Names(other), (QStringList{"M1", "M2", "M1", "M2"}));
    EXPECT_EQ(Rows(), (QStringList{"M1", "M2", "M1", "M2"}));
    EXPECT_EQ(Names(), (QStringList{"M1", "M2"}));
}

// A file size limit stands in for a full disk: Save Materials onto an old
// file or to a new name names the reason and leaves the old file as it was
// and no temporary file, for a file whose bytes all wait for the end of the
// save, for one whose bytes fail on their way, and for bytes the disk
// refuses only when they are synced.
TEST_F(MaterialsTest, MaterialsThatCannotBeSavedWholeLeaveTheOldFile)
{
    const struct {
        const char* name;
        int materials;
        bool syncFails;  // else the file size limit
        const char* reason;
    } cases[] = {{"small", 2, false, "File too large"},
                 {"large", 3000, false, "File too large"},
                 {"sync", 2, true, "Input/output error"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, so FileNamesIn sees only that case's files.
        ASSERT_TRUE(QDir(Dir.path()).mkdir(c.name));
        const QString folder = Path(c.name);
        const QString file = folder + "/materials.xml";
        Doc()->DeleteMaterials();
        // Clearing first makes each case start with exactly c.materials materials.
        AddMaterials(c.materials);
        {
            ScriptedFiles files{file};
            QTest::mouseClick(Win->cmdSaveMaterial, Qt::LeftButton);
        }
        // The good save is kept. One more material then makes the new save differ from it.
        const QByteArray old = BytesOf(file);
        ASSERT_TRUE(old.endsWith("</File>"));
        AddMaterials(1);
        const QString reason = QStringLiteral("Could not save \"%1\": ") + QLatin1String(c.reason);
        {
            // The first save goes onto the existing file and the second to a new name. Each is
            // expected to fail with a message naming its file.
            ScriptedFiles files{file, folder + "/other.xml"};
            ScriptedMessages m{{reason.arg(file)}, {reason.arg(folder + "/other.xml")}};
            {
                // The limit is half the old file's size. It ends with this scope, before the file
                // checks below.
                FailingDisk disk(c.syncFails, old.size() / 2);
                ASSERT_TRUE(disk.Set());
                QTest::mouseClick(Win->cmdSaveMaterial, Qt::LeftButton);
                QTest::mouseClick(Win->cmdSaveMaterial, Qt::LeftButton);
            }
            ASSERT_EQ(m.Shown().size(), 2);
            EXPECT_EQ(m.Shown()[0].Icon, platform::MsgIcon::Critical);
        }
        // The old file keeps every byte, and neither a temporary file nor other.xml is left
        // behind.
        EXPECT_EQ(BytesOf(file), old);
        EXPECT_EQ(FileNamesIn(folder), QStringList{"materials.xml"});
    }
}

TEST_F(MaterialsTest, ActivationRefillsTheListAndTheWindowTakesTheCaption)
{
    AddMaterials(2);
    frmPattern* other = NewByKey();
    ASSERT_TRUE(other);
    AddMaterials(1, other);
    Win->setWindowTitle("Materials");
    // Activating W's subwindow refills the list with W's materials and names W in the title.
    Frame->findChild<QMdiArea*>()->setActiveSubWindow(W->SubWindow());
    Flush();
    EXPECT_EQ(Rows(), (QStringList{"M1", "M2"}));
    EXPECT_EQ(Win->windowTitle(), "Materials - [Untitled]");  // names the active document
    Frame->findChild<QMdiArea*>()->setActiveSubWindow(other->SubWindow());
    Flush();
    EXPECT_EQ(Rows(), (QStringList{"M1"}));
    Win->setWindowTitle("Materials");
    // Activating the materials window itself also sets the title.
    QApplication::setActiveWindow(Win);
    Flush();
    EXPECT_EQ(Win->windowTitle(), "Materials - [Untitled]");
}

// Closing documents: with one of two closed the title names the other; with
// none open it is "Materials" alone and the list is empty.
TEST_F(MaterialsTest, WithNoDocumentOpenTheTitleIsMaterialsAlone)
{
    {
        ScriptedFiles files{Path(QStringLiteral("first.xml"))};
        // Save As gives W the name "first", which shows once the untitled window is closed.
        modGlobal::FindMenuItem(W, QStringLiteral("mnuFileSaveAs"))->trigger();
    }
    AddMaterials(2);
    frmPattern* other = NewByKey();
    ASSERT_TRUE(other);
    AddMaterials(1, other);
    // The title update is waited for rather than read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Win->windowTitle() == "Materials - [Untitled]"; }))
        << Win->windowTitle().toStdString();

    modGlobal::FindMenuItem(other, QStringLiteral("mnuFileClose"))->trigger();
    Flush();
    ASSERT_EQ(Windows(), QList<frmPattern*>{W});
    EXPECT_TRUE(QTest::qWaitFor([&] { return Win->windowTitle() == "Materials - [first]"; }))
        << Win->windowTitle().toStdString();
    EXPECT_EQ(Rows(), (QStringList{"M1", "M2"}));

    modGlobal::FindMenuItem(W, QStringLiteral("mnuFileClose"))->trigger();
    Flush();
    ASSERT_TRUE(Windows().isEmpty());
    // With no document open, the title is plain and the list is empty.
    EXPECT_EQ(Win->windowTitle(), "Materials");
    EXPECT_TRUE(Rows().isEmpty());
    // Activated with no document, it names none.
    QApplication::setActiveWindow(Win);
    Flush();
    EXPECT_EQ(Win->windowTitle(), "Materials");
}

// Ctrl+O of a document with a material: the shown window names the opened
// file and lists its material, then follows undo and the next command.
TEST_F(MaterialsTest, TheListAndCaptionFollowAnOpenedFileUndoAndCommands)
{
    {
        ScriptedFiles files{FixturePath(QStringLiteral("every_item.xml"))};
        // Ctrl+O opens the scripted file in a new window, which becomes active.
        QTest::keyClick(W, Qt::Key_O, Qt::ControlModifier);
    }
    frmPattern* opened = Active();
    ASSERT_TRUE(opened && opened != W);
    ASSERT_EQ(Doc(opened)->MaterialCount, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Win->windowTitle() == "Materials - [every_item]"; }))
        << Win->windowTitle().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Rows() == QStringList{"Wood"}; }));

    // Clearing the materials (a command) and undoing it.
    {
        ScriptedMessages m{{"Do you really want to clear Materials?", platform::MsgResult::Yes}};
        QTest::mouseClick(Win->cmdReset, Qt::LeftButton);
    }
    ASSERT_EQ(Doc(opened)->MaterialCount, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Rows().isEmpty(); }));
    modGlobal::FindMenuItem(opened, QStringLiteral("mnuEditUndo"))->trigger();
    ASSERT_EQ(Doc(opened)->MaterialCount, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Rows() == QStringList{"Wood"}; }));
    // A command on the document that leaves the materials alone keeps them listed.
    Doc(opened)->NewMaterial(QStringLiteral("Oak"), 0x20, QString(), 1, 1);
    modGlobal::FindMenuItem(opened, QStringLiteral("mnuSelectAll"))->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Rows() == QStringList({"Wood", "Oak"}); }));
}

// While File Properties is shown, it and the document window's caption
// follow each command of the materials window at once: no click on File
// Properties, no redraw of the document window.
TEST_F(MaterialsTest, FilePropertiesAndTheChangedMarkFollowEveryCommand)
{
    AddMaterials(1);
    SetElements({0}, {1});
    const QString materials = Path("materials.xml");
    {
        ScriptedFiles files{materials};
        QTest::mouseClick(Win->cmdSaveMaterial, Qt::LeftButton);
    }
    // File Properties is shown for W while this object lives.
    const FilePropertiesShown shown(W);
    ASSERT_TRUE(FilePropertiesWindow() && FilePropertiesWindow()->isVisible());
    QAction* save = modGlobal::FindMenuItem(W, QStringLiteral("mnuFileSave"));
    {
        ScriptedFiles files{Path("doc.xml")};
        // The first save names the file doc.xml. Later triggers save under that name with no
        // dialog.
        save->trigger();
    }
    // name builds a dialog step that types the text and presses OK.
    const auto name = [](const QString& text) {
        return [text](frmMaterialParameters* d) {
            d->txtName->setText(text);
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        };
    };
    const auto answeredYes = [](QAbstractButton* button) {
        ScriptedMessages m{{ClearQuestion, MsgResult::Yes}};
        QTest::mouseClick(button, Qt::LeftButton);
    };
    // The cases run in order, each on what the one before left behind. The edit renames M1 to
    // Pine. Row 1 is Oak at index 2. The load appends M1. Row 0 removes Pine, and Clear empties
    // the list.
    const struct {
        const char* Command;
        std::function<void()> Run;
        QStringList Materials;
    } cases[] = {
        {"Add Material", [&] { ASSERT_TRUE(Add(name("Oak"))); }, {"M1", "Oak"}},
        {"double-click (edit)",
         [&] {
             ClickRow(0);
             const QPoint at = List()->visualItemRect(List()->topLevelItem(0)).center();
             ASSERT_TRUE(WithDialog([&] { QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, at); },
                                    name("Pine")));
         },
         {"Pine", "Oak"}},
        {"Assign Material",
         [&] {
             ClickRow(1);
             QTest::mouseClick(Win->cmdAssingMaterialToSelection, Qt::LeftButton);
             ASSERT_EQ(ElementMaterials(), std::vector<std::int32_t>{2});
         },
         {"Pine", "Oak"}},
        {"Load Materials",
         [&] {
             ScriptedFiles files{materials};
             QTest::mouseClick(Win->cmdLoadMaterials, Qt::LeftButton);
         },
         {"Pine", "Oak", "M1"}},
        {"Remove Material",
         [&] {
             ClickRow(0);
             answeredYes(Win->cmdDelete);
         },
         {"Oak", "M1"}},
        {"Clear Materials", [&] { answeredYes(Win->cmdReset); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        // Saving before each case clears the mark, so a "*" afterwards shows that the command set
        // it.
        save->trigger();
        ASSERT_TRUE(W->windowTitle().startsWith("doc - ")) << W->windowTitle().toStdString();
        ASSERT_EQ(FilePropertyValue("Window"), W->windowTitle());
        // The user works in the materials window, not in File Properties.
        QApplication::setActiveWindow(Win);
        c.Run();
        ASSERT_EQ(Names(), c.Materials);
        // This waits for the count, the list of names and the caption in File Properties to
        // follow.
        const bool followed = QTest::qWaitFor([&] {
            return FilePropertyValue("MaterialCount") == QString::number(c.Materials.size()) &&
                   FilePropertyMaterials() == c.Materials && FilePropertyValue("Window") == W->windowTitle();
        });
        EXPECT_TRUE(followed) << FilePropertyValue("MaterialCount").toStdString() << " "
                              << FilePropertyMaterials().join(", ").toStdString() << ", Window "
                              << FilePropertyValue("Window").toStdString();
        EXPECT_TRUE(W->windowTitle().startsWith("doc* - ")) << W->windowTitle().toStdString();
        EXPECT_TRUE(W->getChanged());
    }
    // A document marked already: the caption stays, the list follows.
    const QString caption = W->windowTitle();
    QApplication::setActiveWindow(Win);
    ASSERT_TRUE(Add(name("Ash")));
    EXPECT_TRUE(QTest::qWaitFor([] { return FilePropertyMaterials() == QStringList{"Ash"}; }))
        << FilePropertyMaterials().join(", ").toStdString();
    EXPECT_EQ(W->windowTitle(), caption);
}

// "Preview Texture" shows the texture in a picture window of the program's
// own, the desktop not asked; Esc closes it. A file that cannot be shown
// is named in a message, a JPEG cut short with the truncation.
TEST_F(MaterialsTest, PreviewShowsTheTextureInAPictureWindow)
{
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The left half, x below 15, is red and the rest is blue. The checks sample x = 2 and x = 27.
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 20; ++y)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    const QString texture = Path(QStringLiteral("wood.bmp"));
    ASSERT_TRUE(picture.save(texture));
    const QString notAPicture = Path(QStringLiteral("notes.bmp"));
    {
        QFile f(notAPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture");
    }
    const QString fifo = Path(QStringLiteral("pipe.bmp"));
    // A FIFO named .bmp is not a regular file. mkfifo returns 0 on success.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString cut = CutJpeg(Path(QStringLiteral("cut.jpg")));
    Doc()->NewMaterial("Wood", 0, texture, 1, 1);
    // A web address as texture must be refused without anything being opened.
    Doc()->NewMaterial("Web", 0, "http://example.com/x.bmp", 1, 1);
    Doc()->NewMaterial("Notes", 0, notAPicture, 1, 1);
    Doc()->NewMaterial("Pipe", 0, fifo, 1, 1);
    Doc()->NewMaterial("Cut", 0, cut, 1, 1);
    Doc()->getMaterials(Win);
    OpenedUrls urls;

    ClickRow(0);
    QTest::mouseClick(Win->cmdPreview, Qt::LeftButton);
    platform::PictureWindow* shown = platform::CurrentPictureWindow();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("wood.bmp"));
    EXPECT_EQ(shown->parentWidget(), Win);  // kept above the materials window
    const QImage drawn = shown->Picture()->grab().toImage();
    ASSERT_EQ(drawn.size(), picture.size());
    EXPECT_EQ(drawn.pixel(2, 10), qRgb(255, 0, 0));
    EXPECT_EQ(drawn.pixel(27, 10), qRgb(0, 0, 255));
    const QPointer<platform::PictureWindow> first(shown);
    // Esc closes the window, and the QPointer turns null once the window is deleted.
    QTest::keyClick(shown, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }));

    const struct {
        int Row;
        QString Message;
    } refused[] = {
        {1, QStringLiteral("Unable to Load Texture: http://example.com/x.bmp")},
        {2, QStringLiteral("Unable to Load Texture: ") + notAPicture},
        {3, QStringLiteral("Unable to Load Texture: ") + fifo + QStringLiteral("\nDirectX Error: Not a regular file")},
        {4, QStringLiteral("Unable to Load Texture: ") + cut +
                QStringLiteral("\nDirectX Error: Corrupt JPEG data: premature end of data segment\nAdditional Info: ") +
                Truncated},
    };
    // Each refused row shows its message and leaves no picture window open.
    for (const auto& c : refused) {
        ClickRow(c.Row);
        ScriptedMessages m{{c.Message}};
        QTest::mouseClick(Win->cmdPreview, Qt::LeftButton);
        EXPECT_FALSE(platform::CurrentPictureWindow()) << c.Row;
    }
    EXPECT_TRUE(urls.Urls.isEmpty());
}

// The dialog's preview does the same, in a window the modal dialog does not
// block; an empty name does nothing, a JPEG cut short shows the truncation.
TEST_F(MaterialsTest, TheDialogsPreviewShowsTheTexture)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString texture = Path(QStringLiteral("leaf.bmp"));
    ASSERT_TRUE(picture.save(texture));
    const QString cut = CutJpeg(Path(QStringLiteral("cut.jpg")));
    OpenedUrls urls;
    bool shownOverDialog = false;
    ASSERT_TRUE(Add([&](frmMaterialParameters* d) {
        {
            ScriptedMessages none;
            // With an empty texture name the preview shows no message and no window.
            QTest::mouseClick(d->cmdTexturePreview, Qt::LeftButton);
            EXPECT_FALSE(platform::CurrentPictureWindow());
        }
        d->txtTextureFileName->setText(cut);
        {
            ScriptedMessages m{{QStringLiteral("Unable to Load Texture: ") + cut}};
            QTest::mouseClick(d->cmdTexturePreview, Qt::LeftButton);
            EXPECT_TRUE(m.Shown().value(0).Text.endsWith(QStringLiteral("\nAdditional Info: ") + Truncated));
            EXPECT_FALSE(platform::CurrentPictureWindow());
        }
        ScriptedMessages none;
        d->txtTextureFileName->setText(texture);
        QTest::mouseClick(d->cmdTexturePreview, Qt::LeftButton);
        platform::PictureWindow* shown = platform::CurrentPictureWindow();
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("leaf.bmp"));
        // The parent is recorded here and checked after the dialog closes.
        shownOverDialog = shown->parentWidget() == d;
        EXPECT_EQ(shown->Picture()->grab().toImage().pixel(4, 4), qRgb(0, 255, 0));
    }));
    EXPECT_TRUE(shownOverDialog);
    EXPECT_TRUE(urls.Urls.isEmpty());
}

TEST_F(MaterialsTest, BrowseFillsTheTextureNameAndCancelKeepsIt)
{
    // The first browse returns a path. The second returns empty, which stands for a cancel and
    // keeps the earlier text.
    ScriptedFiles files{"/tmp/chosen.jpg", QString()};
    ASSERT_TRUE(Add([](frmMaterialParameters* d) {
        QTest::mouseClick(d->cmdBrowseTextureFileName, Qt::LeftButton);
        EXPECT_EQ(d->txtTextureFileName->text(), "/tmp/chosen.jpg");
        QTest::mouseClick(d->cmdBrowseTextureFileName, Qt::LeftButton);
        EXPECT_EQ(d->txtTextureFileName->text(), "/tmp/chosen.jpg");
        EXPECT_TRUE(d->cmdBrowseTextureFileName->font().bold());
        // Key_Enter accepts the dialog as OK does.
        QTest::keyClick(d, Qt::Key_Enter);
    }));
    EXPECT_EQ(files.Calls().value(0).Filter, "Image Files | *.bmp; *.jpg; *.gif");
    EXPECT_EQ(Doc()->GetMaterial(1).TextureFileName, "/tmp/chosen.jpg");
}

TEST_F(MaterialsTest, WhileTheWindowIsBusyItsMaterialsDoNotChange)
{
    AddMaterials(2);
    SetElements({0}, {1});
    ClickRow(0);
    // W counts as busy while the guard lives.
    const frmPattern::BusyGuard busy(W);
    // Nothing is scripted, so the test expects no file dialog.
    ScriptedFiles noDialog;
    EXPECT_FALSE(Add([](frmMaterialParameters*) {}));
    EXPECT_FALSE(WithDialog(
        [this] {
            const QPoint at = List()->visualItemRect(List()->topLevelItem(0)).center();
            QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, at);
        },
        [](frmMaterialParameters*) {}));
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(Win->cmdAssingMaterialToSelection),
                               static_cast<QAbstractButton*>(Win->cmdDelete),
                               static_cast<QAbstractButton*>(Win->cmdReset),
                               static_cast<QAbstractButton*>(Win->cmdLoadMaterials)})
        QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(Names(), (QStringList{"M1", "M2"}));
    EXPECT_EQ(ElementMaterials(), std::vector<std::int32_t>{0});
    EXPECT_TRUE(Steps().isEmpty());
    // Six commands are ignored, each logged once: Add, the double-click and the four buttons.
    EXPECT_EQ(Log().count("Busy: command ignored"), 6);
}
