/*
 * Tests the File Properties tool window: the rows it lists for a document, the text report its
 * save button writes, and how its "Window" row follows zooming. The fixture wraps the steps each
 * test repeats. Load asks modView to fill the window and then reads back its rows. SaveTo answers
 * the next file dialog with a path, clicks the save button and checks that exactly one save dialog
 * with a text-file filter was shown. Expected rows are built with Head and Row, and expected
 * report lines with Pad and Dashes joined by CRLF.
 */
#include "CommandsFixture.h"
#include "FileSizeLimit.h"
#include "PropertiesSupport.h"
#include "SampleDocument.h"
#include "model/clsMesh.h"
#include "platform/NumberText.h"
#include "render/clsDirectX.h"
#include "shell/ToolModes.h"
#include "shell/frmProperties.h"
#include "shell/frmmain.h"
#include "shell/modView.h"
#include "view/frmNavigator.h"

#include <QFile>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

using namespace testsupport;

namespace {

// Pads a name to the report's value column. In every expected report below, the name length plus
// the blanks comes to 24, e.g. "File" 4 + 20 and "Segment Properties" 18 + 6.
QString Pad(const QString& name, int blanks) { return name + QString(blanks, QLatin1Char(' ')); }
// The line the report writes for an empty row, and the line repeated around the footer.
const QString Dashes(64, QLatin1Char('-'));

// The third field marks the row bold; a header row has no value.
PropertyRow Head(const char* name) { return {QString::fromLatin1(name), QString(), true}; }
PropertyRow Row(const char* name, const QString& value) { return {QString::fromLatin1(name), value}; }

// Returns a marker rather than an empty array when the file cannot be opened, so a missing file
// never matches an expected empty content.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

class FileProperties : public CommandTest {
protected:
    // qobject_cast gives null when the tool window is absent or of another type, which the callers
    // check.
    frmProperties* Window()
    {
        return qobject_cast<frmProperties*>(modView::GetToolWindow(modView::ToolWindow::FileProperties));
    }
    // Returns an empty list when no window exists, so a test fails on the comparison instead of
    // crashing.
    QList<PropertyRow> Load(frmPattern* w)
    {
        modView::LoadFileProperties(w);
        return Window() ? Window()->Rows() : QList<PropertyRow>();
    }
    void SaveTo(const QString& path)
    {
        ScriptedFiles files{path};
        Window()->cmdSaveProperties->click();
        ASSERT_EQ(files.Calls().size(), 1);
        EXPECT_TRUE(files.Calls()[0].Save);
        EXPECT_EQ(files.Calls()[0].Filter, QStringLiteral("Text Files | *.txt"));
    }
};

TEST_F(FileProperties, ANewDocumentListsZeroCountsAndItsReportHasTheFooter)
{
    ASSERT_TRUE(Window());
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("File Properties"));
    // Each default-constructed row is the blank separator that ends a group.
    const QList<PropertyRow> expected = {
        Head("File"),
        Row("Filename", ""),
        Row("Window", W->windowTitle()),
        {},
        Head("Segment Properties"),
        Row("SegmentCount", "0"),
        {},
        Head("Mesh Properties"),
        Row("MeshCount", "0"),
        {},
        Head("Element Properties"),
        Row("ElementCount", "0"),
        Row("Flat Size [Pixel]", "0x0"),
        {},
        Head("Material Properties"),
        Row("MaterialCount", "0"),
    };
    EXPECT_EQ(Load(W), expected);
    // Bold rows show bold in the list.
    EXPECT_TRUE(Window()->ListProperties->topLevelItem(0)->font(0).bold());
    EXPECT_FALSE(Window()->ListProperties->topLevelItem(1)->font(0).bold());

    const QString path = Path("report.txt");
    SaveTo(path);
    const QString crlf = QStringLiteral("\r\n");
    // Each line is the name padded to 24 columns, then the value, and the blank rows print as
    // Dashes. After the rows come four empty lines and a footer of two dash lines, the name and
    // two dash lines, with CRLF after every line, the last included.
    const QStringList lines = {
        Pad("File", 20),
        Pad("Filename", 16),
        Pad("Window", 18) + W->windowTitle(),
        Dashes,
        Pad("Segment Properties", 6),
        Pad("SegmentCount", 12) + "0",
        Dashes,
        Pad("Mesh Properties", 9),
        Pad("MeshCount", 15) + "0",
        Dashes,
        Pad("Element Properties", 6),
        Pad("ElementCount", 12) + "0",
        Pad("Flat Size [Pixel]", 7) + "0x0",
        Dashes,
        Pad("Material Properties", 5),
        Pad("MaterialCount", 11) + "0",
        "", "", "", "",
        Dashes, Dashes,
        "Quarnel",
        Dashes, Dashes,
    };
    EXPECT_EQ(QString::fromLocal8Bit(ReadFile(path)), lines.join(crlf) + crlf);
}

TEST_F(FileProperties, ObjectsGetTheirOwnRows)
{
    auto doc = MakeFullDocument();
    doc->ElementGridInitialize(1);
    const Element first = doc->GetElement(1);
    W->SetMeshEngine(doc);
    const QList<PropertyRow> rows = Load(W);
    const auto at = [&rows](const PropertyRow& r) { return rows.indexOf(r); };
    // Each segment gets its own "S<i> Vertices" row, and these rows follow one another in segment
    // order.
    EXPECT_GE(at(Row("S1 Vertices", "3")), 0);
    EXPECT_EQ(at(Row("S2 Vertices", "2")), at(Row("S1 Vertices", "3")) + 1);
    EXPECT_GE(at(Row("M1 Vertices", "4")), 0);
    const int e1 = at(Head("E1"));
    ASSERT_GE(e1, 0);
    // An element lists its header, its tile counts, its vertex count and its flat size, and the
    // next element's header follows. VertexCount is tiles × 4: 2 × 3 × 4 = 24.
    EXPECT_EQ(rows[e1 + 1], Row("NX x NY", "2x3"));
    EXPECT_EQ(rows[e1 + 2], Row("VertexCount", "24"));
    EXPECT_EQ(rows[e1 + 3].Name, QStringLiteral("Flat Size [Pixel]"));
    // The flat size is the grid's width and height, each rounded to a whole pixel.
    EXPECT_EQ(rows[e1 + 3].Value, QString::number(qRound64(first.Grid.Width)) + "x" +
                                      QString::number(qRound64(first.Grid.Height)));
    EXPECT_EQ(rows[e1 + 4], Head("E2"));
    // The material rows end the list: the count, then one row per material with its texture file.
    EXPECT_EQ(rows.last(), Row("Wood", "wood.bmp"));
    EXPECT_EQ(rows[rows.size() - 2], Row("MaterialCount", "1"));
}

TEST_F(FileProperties, CountsUseTheLocaleGroupingButTheMaterialCountDoesNot)
{
    // Kept so the default locale can be put back right after Load and later tests are not run
    // under the US locale.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto doc = std::make_shared<clsMesh>();
    doc->Initialize();
    Element e;
    e.TileXCount = 25;
    e.TileYCount = 10;
    e.Grid.Width = 1234.5;
    e.Grid.Height = 1235.5;
    // Entry 0 of each list is unused, so one element needs a two-entry list and 1000 materials
    // need 1001.
    doc->ElementCount = 1;
    doc->CopyElements({Element{}, e});
    QList<Material> materials(1001);
    doc->MaterialCount = 1000;
    doc->CopyMaterials(materials);
    W->SetMeshEngine(doc);
    const QList<PropertyRow> rows = Load(W);
    QLocale::setDefault(before);
    // 25 × 10 tiles × 4 gives 1000 vertices, shown with the thousands separator, while the
    // material count of 1000 is shown bare.
    EXPECT_TRUE(rows.contains(Row("VertexCount", "1,000")));
    EXPECT_TRUE(rows.contains(Row("Flat Size [Pixel]", "1,234x1,236")));  // halves to even
    EXPECT_TRUE(rows.contains(Row("MaterialCount", "1000")));
}

TEST_F(FileProperties, ReportLinesForLongAndEmptyNames)
{
    const QList<PropertyRow> rows = {
        Row("A name of exactly 24 chr", "v"),
        Row("A name longer than twenty-four", "w"),
        Row("", "tex.bmp"),
        {},
    };
    const QStringList lines = QString(frmProperties::ReportText(rows)).split(QStringLiteral("\r\n"));
    // A name of exactly 24 characters gets no blanks. A longer name is not cut, and its value
    // follows it directly.
    EXPECT_EQ(lines[0], QStringLiteral("A name of exactly 24 chrv"));
    EXPECT_EQ(lines[1], QStringLiteral("A name longer than twenty-fourw"));
    // A row with an empty name prints the dash line in place of the name, then its value. A fully
    // empty row prints the dash line alone.
    EXPECT_EQ(lines[2], Dashes + "tex.bmp");
    EXPECT_EQ(lines[3], Dashes);
}

TEST_F(FileProperties, CancellingLeavesTheFileAndSavingReplacesItWhole)
{
    const QString path = Path("old.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(10000, 'x'));
    }
    Load(W);
    {
        // An empty answer stands for a cancelled dialog; nothing may be written.
        ScriptedFiles files{QString()};
        Window()->SaveProperties();
    }
    EXPECT_EQ(ReadFile(path), QByteArray(10000, 'x'));
    SaveTo(path);
    const QByteArray report = ReadFile(path);
    EXPECT_TRUE(report.startsWith("File    "));
    // No run of 101 x's remains, so the report replaced the 10,000-byte file whole and did not
    // just overwrite its start.
    EXPECT_FALSE(report.contains('x' + QByteArray(100, 'x')));
    EXPECT_TRUE(report.endsWith("Quarnel\r\n" + Dashes.toLatin1() + "\r\n" + Dashes.toLatin1() + "\r\n"));
}

// A report that cannot be written whole says why with the path, and leaves
// the old file as it was and no temporary file: past a file size limit
// (a full disk's stand-in), and in a folder that lies under a regular file
// (which no user can make).
TEST_F(FileProperties, AReportThatCannotBeWrittenWholeSaysWhyAndLeavesTheOldFile)
{
    Load(W);
    // A full save first measures the report, so that a limit of half that size is sure to stop the
    // write partway.
    SaveTo(Path("whole.txt"));
    const qint64 size = QFile(Path("whole.txt")).size();
    ASSERT_GT(size, 100);
    const QString path = Path("old.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(10, 'x'));
    }
    {
        ScriptedFiles files{path};
        ScriptedMessages m{{"Could not save \"" + path + "\": File too large"}};
        {
            // The limit is scoped to this block, so it is lifted before the later writes and
            // reads.
            FileSizeLimit limit(size / 2);
            ASSERT_TRUE(limit.Set());
            Window()->cmdSaveProperties->click();
        }
        ASSERT_EQ(m.Shown().size(), 1);
        EXPECT_EQ(m.Shown()[0].Icon, platform::MsgIcon::Critical);
    }
    EXPECT_EQ(ReadFile(path), QByteArray(10, 'x'));
    // A folder cannot exist under a regular file, so this save fails whatever the user's rights.
    const QString under = Path("old.txt/report.txt");
    {
        ScriptedFiles files{under};
        ScriptedMessages m{{"Could not save \"" + under + "\": "}};
        Window()->cmdSaveProperties->click();
        ASSERT_EQ(m.Shown().size(), 1);
        // The message must carry some reason after the colon; its text depends on the system, so
        // only its length is checked.
        EXPECT_GT(m.Shown()[0].Text.size(), QString("Could not save \"" + under + "\": ").size());
    }
    EXPECT_EQ(ReadFile(path), QByteArray(10, 'x'));
    // Only the two earlier files remain, so neither failed save left a temporary file behind.
    EXPECT_EQ(FileNamesIn(Dir.path()), (QStringList{"old.txt", "whole.txt"}));
}

TEST_F(FileProperties, ARenderWindowAddsTheEngineRowsAndASeparator)
{
    W->setRenderEngine(std::make_shared<clsDirectX>());
    const QList<PropertyRow> rows = Load(W);
    QList<PropertyRow> engineRows;
    clsDirectX().LoadProperties(engineRows);
    // Six rows besides the engine's: the three file rows, two separators and the Segment
    // Properties header.
    ASSERT_GE(rows.size(), 6 + engineRows.size());
    EXPECT_EQ(rows[3], PropertyRow{});
    EXPECT_EQ(rows.mid(4, engineRows.size()), engineRows);
    EXPECT_EQ(rows[4 + engineRows.size()], PropertyRow{});  // the engine's rows, then a separator
    EXPECT_EQ(rows[5 + engineRows.size()], Head("Segment Properties"));
}

TEST_F(FileProperties, WithoutADocumentOnlyTheFileRows)
{
    // With no active document window, Load of null gives only the file rows, and the Window value
    // is empty.
    modGlobal::SetActiveDocumentWindow(nullptr);
    EXPECT_EQ(Load(nullptr), (QList<PropertyRow>{Head("File"), Row("Filename", ""), Row("Window", ""), {}}));
}

// While File Properties is shown, its "Window" row follows every way of
// zooming at once, without a click on it.
TEST_F(FileProperties, TheWindowRowFollowsEveryZoom)
{
    const auto item = [this](const char* name) { return modGlobal::FindMenuItem(W, QString::fromLatin1(name)); };
    const FilePropertiesShown shown(W);
    ASSERT_TRUE(FilePropertiesWindow() && FilePropertiesWindow()->isVisible());
    // Set by the navigator's typed-percent case and used by the slider case after it, so those two
    // must stay in this order.
    frmNavigator* navigator = nullptr;
    const struct {
        const char* Gesture;
        std::function<void()> Run;
    } cases[] = {
        {"menu Zoom In", [&] { item("mnuViewZoomIn")->trigger(); }},
        {"Ctrl+0", [&] { QTest::keyClick(W, Qt::Key_0, Qt::ControlModifier); }},
        {"toolbar Zoom In", [&] { Frame->ToolbarButton(QStringLiteral("ZoomIn"))->trigger(); }},
        {"menu Zoom Out", [&] { item("mnuViewZoomOut")->trigger(); }},
        {"menu Fit on Screen", [&] { item("mnuViewFitOnScreen")->trigger(); }},
        {"menu Original Size", [&] { item("mnuViewOriginalSize")->trigger(); }},
        {"toolbar Zoom Out", [&] { Frame->ToolbarButton(QStringLiteral("ZoomOut"))->trigger(); }},
        {"toolbar Fit on Screen", [&] { Frame->ToolbarButton(QStringLiteral("ZoomFitOnScreen"))->trigger(); }},
        {"toolbar Original Size", [&] { Frame->ToolbarButton(QStringLiteral("ZoomFitOriginalSize"))->trigger(); }},
        {"zoom tool Ctrl+click",
         [&] {
             // Z selects the zoom tool, and it stays active for the numeric-pad and rectangle
             // cases that follow.
             QTest::keyClick(W, Qt::Key_Z);
             ASSERT_TRUE(modUI::ZoomSelectToolActive);
             Click(Qt::LeftButton, 30, 30, Qt::ControlModifier);
         }},
        {"zoom tool Ctrl+numeric pad +",
         [&] { QTest::keyClick(W, Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier); }},
        {"zoom tool rectangle",
         [&] {
             // A drag with the zoom tool still active zooms to the dragged rectangle.
             Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 100, 100);
             Mouse(QEvent::MouseMove, Qt::NoButton, 300, 250, {}, Qt::LeftButton);
             Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 300, 250);
         }},
        {"navigator's typed percent",
         [&] {
             // N toggles the navigator, so it is pressed only while the navigator is hidden.
             if (!modView::NavigatorWindowVisible)
                 QTest::keyClick(W, Qt::Key_N);
             navigator = qobject_cast<frmNavigator*>(modView::GetToolWindow(modView::ToolWindow::Navigator));
             ASSERT_TRUE(navigator && navigator->isVisible());
             navigator->txtZoomValue->setText(QStringLiteral("250"));
             QTest::keyClick(navigator->txtZoomValue, Qt::Key_Return);
         }},
        {"navigator's slider", [&] { QTest::keyClick(navigator->SliderZoom, Qt::Key_Left); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Gesture);
        const double before = W->GetMeshEngine()->ZoomFactor;
        c.Run();
        const double zoom = W->GetMeshEngine()->ZoomFactor;
        // Every gesture must change the zoom; otherwise an unchanged title would pass the check
        // without proving anything.
        ASSERT_NE(zoom, before);
        const QString shown = QStringLiteral(" @ ") + platform::DecimalText(zoom * 100, 2) + QStringLiteral("%");
        // qWaitFor keeps processing events while it polls, so updates queued by the gesture can
        // reach the title and the listed row before the check gives up.
        const bool followed = QTest::qWaitFor(
            [&] { return W->windowTitle().endsWith(shown) && FilePropertyValue("Window") == W->windowTitle(); });
        EXPECT_TRUE(followed) << W->windowTitle().toStdString() << " listed as "
                              << FilePropertyValue("Window").toStdString();
    }
    // Hides the navigator again, if it is still shown, through the program's own toggle.
    if (modView::NavigatorWindowVisible)
        modView::ToggleNavigatorWindow();  // the program's, as File Properties
}
