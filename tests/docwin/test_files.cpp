#include "DocWinFixture.h"
#include "FailingSync.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/PictureBox.h"
#include "platform/SaveFile.h"
#include "shell/clsHistory.h"
#include "view/clsRuler.h"
#include "view/clsView.h"

#include <QDir>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using namespace testsupport;
using platform::MsgResult;

namespace {

QAction* ItemOf(frmPattern* w, const char* name) { return modGlobal::FindMenuItem(w, QString::fromLatin1(name)); }

void ClickCanvas(frmPattern* w) { QTest::mouseClick(w->CanvasPicture(), Qt::LeftButton, {}, QPoint(40, 30)); }

// The canvas picture fits the viewport, touching it on one side.
void ExpectFitted(frmPattern* w)
{
    const QSize pic = w->CanvasPicture()->size();
    const QSize view = w->GetContainer()->size();
    EXPECT_LE(pic.width(), view.width());
    EXPECT_LE(pic.height(), view.height());
    EXPECT_TRUE(std::abs(pic.width() - view.width()) <= 1 || std::abs(pic.height() - view.height()) <= 1)
        << pic.width() << "x" << pic.height() << " in " << view.width() << "x" << view.height();
    EXPECT_EQ(w->CanvasPicture()->pos(), QPoint(0, 0));
    EXPECT_EQ(w->GetMeshEngine()->ZoomFactor, w->GetPatternSampler()->ZoomFactor);
    EXPECT_TRUE(w->SubWindow()->isMaximized());
}

}  // namespace

class FileCommands : public DocWinTest {
protected:
    // The window with `materials` materials saved to `path` by Ctrl+S, then
    // changed by one more: what the save wrote.
    QByteArray SavedThenChanged(frmPattern* w, const QString& path, int materials)
    {
        for (int i = 1; i <= materials; ++i)
            w->GetMeshEngine()->NewMaterial(QStringLiteral("Oak %1").arg(i), 0x204060, "", 1, 1);
        {
            ScriptedFiles files{path};
            QTest::keyClick(Frame.get(), Qt::Key_S, Qt::ControlModifier);
        }
        w->GetMeshEngine()->NewMaterial("Pine", 0, "", 1, 1);
        w->SetChanged(true);
        return BytesOf(path);
    }
};

TEST_F(FileCommands, SaveSaveAgainSaveAsAndOpenAgain)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    w->GetMeshEngine()->NewMaterial("Oak", 0x204060, "", 1, 1);
    w->getRuler()->OriginX = 12;
    ClickCanvas(w);
    w->BuildWindowName();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Untitled* - Mesh & Segments @ 100%"));

    const QString plate = Path("plate.xml");
    {
        ScriptedFiles files{plate};
        QTest::keyClick(Frame.get(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(files.Calls().size(), 1);
        EXPECT_TRUE(files.Calls()[0].Save);
        EXPECT_EQ(files.Calls()[0].Filter, QStringLiteral("Corvane | *.xml"));
    }
    EXPECT_TRUE(QFileInfo::exists(plate));
    EXPECT_EQ(w->getFileName(), plate);
    EXPECT_FALSE(w->getChanged());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("plate - Mesh & Segments @ 100%"));
    EXPECT_TRUE(Frame->MessagesText().contains(QStringLiteral("\r\nSaving File")));

    // A second save writes the same file without asking.
    QFile::remove(plate);
    {
        ScriptedFiles none;
        EXPECT_TRUE(w->Save(false));
        EXPECT_TRUE(none.Calls().isEmpty());
    }
    EXPECT_TRUE(QFileInfo::exists(plate));

    // Save As asks every time, offering the name chosen last.
    const QString copy = Path("copy.xml");
    {
        ScriptedFiles files{copy};
        ItemOf(w, "mnuFileSaveAs")->trigger();
        ASSERT_EQ(files.Calls().size(), 1);
        EXPECT_EQ(files.Calls()[0].InitialPath, plate);
    }
    EXPECT_EQ(w->getFileName(), copy);
    EXPECT_EQ(w->DialogFileName(), copy);

    // Open makes a new window, captioned with the base name, unchanged,
    // fitted on screen, with the steps "New File" and "Open File".
    {
        ScriptedFiles files{plate};
        QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(files.Calls().size(), 1);
        EXPECT_FALSE(files.Calls()[0].Save);
        EXPECT_EQ(files.Calls()[0].Filter, QStringLiteral("Corvane | *.xml"));
    }
    Flush();
    frmPattern* opened = Active();
    ASSERT_TRUE(opened);
    ASSERT_NE(opened, w);
    EXPECT_EQ(Windows().size(), 2);
    EXPECT_EQ(opened->getFileName(), plate);
    EXPECT_FALSE(opened->getChanged());
    EXPECT_TRUE(opened->windowTitle().startsWith(QStringLiteral("plate - Mesh & Segments @ ")));
    EXPECT_TRUE(Frame->MessagesText().contains(QStringLiteral("\r\nLoading File")));
    ExpectFitted(opened);
    const auto history = opened->getHistoryEngine();
    ASSERT_EQ(history->StepCount, 2);
    EXPECT_EQ(history->GetStep(1).Action, QStringLiteral("New File"));
    EXPECT_EQ(history->GetStep(2).Action, QStringLiteral("Open File"));
    EXPECT_EQ(history->GetStep(2).IconKey, QStringLiteral("Open"));
    EXPECT_EQ(opened->GetMeshEngine()->MaterialCount, 1);
    EXPECT_EQ(opened->GetMeshEngine()->GetMaterial(1).Name, QStringLiteral("Oak"));
    EXPECT_EQ(opened->getRuler()->OriginX, 12);
    // The two windows are separate documents.
    EXPECT_NE(opened->GetMeshEngine().get(), w->GetMeshEngine().get());
}

TEST_F(FileCommands, AFileSavedFromAnElementWindowOpensAsAnElementWindow)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    w->SetOutputMode(OutputMode::Element);
    const QString file = Path("set.2/part");
    QDir().mkpath(Path("set.2"));
    {
        ScriptedFiles files{file};
        EXPECT_TRUE(w->Save(false));
    }
    EXPECT_EQ(w->windowTitle(), QStringLiteral("part - Elements @ 100%"));
    EXPECT_EQ(w->getFileName(), file + ".xml");

    {
        ScriptedFiles files{file + ".xml"};
        Frame->ToolbarButton("Open")->trigger();
    }
    Flush();
    frmPattern* opened = Active();
    ASSERT_TRUE(opened && opened != w);
    EXPECT_EQ(opened->getOutputMode(), OutputMode::Element);
    EXPECT_TRUE(opened->windowTitle().startsWith(QStringLiteral("part - Elements @ ")));
    EXPECT_TRUE(ItemOf(opened, "mnuToolsRenderElementPreview")->isEnabled());
    EXPECT_FALSE(ItemOf(opened, "mnuEditPaint")->isEnabled());
    EXPECT_FALSE(ItemOf(opened, "mnuToolsSmooth")->isEnabled());
    EXPECT_TRUE(ItemOf(opened, "mnuToolsClone")->isEnabled());
    EXPECT_FALSE(opened->GetView()->ViewGrid());
    EXPECT_FALSE(Frame->ToolbarButton("SegmentPaint")->isEnabled());
    EXPECT_TRUE(Frame->ToolbarButton("Clone")->isEnabled());
}

TEST_F(FileCommands, CancelledOpenKeepsAnEmptyFittedWindow)
{
    {
        ScriptedFiles files{QString()};
        QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
    }
    Flush();
    frmPattern* w = Active();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Untitled - Mesh & Segments @ ")));
    EXPECT_EQ(w->getHistoryEngine()->StepCount, 1);
    ExpectFitted(w);
}

// A failed Open leaves the screen as it was, apart from its message: no new
// window stays, the window active before is active again, unchanged, and no
// history step is recorded.
TEST_F(FileCommands, AFailedOpenLeavesTheScreenAsItWas)
{
    const QString broken = Path("broken.xml");
    const QString svg = Path("picture.svg");
    const QString fifo = Path("pipe.xml");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<File><Canvas>");
        QFile g(svg);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>");
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString past = Path("past.xml");
    {
        QFile f(past);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<File><Segments><SegmentCount>2000000000</SegmentCount><Segment2000000000/>"
                "</Segments></File>");
    }
    const struct {
        QString File;
        QString Message;
    } cases[] = {
        {broken, QStringLiteral("\"") + broken + "\" is not a well-formed XML file"},
        {svg, QStringLiteral("\"") + svg + "\" is not a Corvane file"},
        {fifo, QStringLiteral("Could not open \"") + fifo + "\": Not a regular file"},
        {past, QStringLiteral("\"") + past + "\": its lists pass the limit of 10,000,000"},
    };

    // Without a window: none stays.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        {
            ScriptedFiles files{c.File};
            ScriptedMessages m{{c.Message, MsgResult::OK}};
            QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
            ASSERT_EQ(m.Shown().size(), 1);
            EXPECT_EQ(m.Shown()[0].Icon, platform::MsgIcon::Critical);
        }
        Flush();
        EXPECT_TRUE(Windows().isEmpty());
        EXPECT_EQ(modGlobal::ActiveDocumentWindow(), nullptr);
        EXPECT_EQ(Frame->menuBar()->actions().size(), 2);  // the frame's own menus
    }

    // With a window, not maximised, from the frame's key, the toolbar and
    // the window's own File > Open.
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    ClickCanvas(w);
    w->SubWindow()->showNormal();
    w->SubWindow()->setGeometry(10, 20, 300, 200);
    Flush();
    const QRect geometry = w->SubWindow()->geometry();
    const std::int32_t steps = w->getHistoryEngine()->StepCount;
    const QString caption = w->windowTitle();
    const std::function<void()> opens[] = {
        [this] { QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier); },
        [this] { Frame->ToolbarButton("Open")->trigger(); },
        [w] { ItemOf(w, "mnuFileOpen")->trigger(); },
    };
    for (const auto& open : opens) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.File.toStdString());
            {
                ScriptedFiles files{c.File};
                ScriptedMessages m{{c.Message, MsgResult::OK}};
                open();
            }
            Flush();
            EXPECT_EQ(Windows(), QList<frmPattern*>{w});
            EXPECT_EQ(Active(), w);
            EXPECT_EQ(Frame->MdiArea()->activeSubWindow(), w->SubWindow());
            EXPECT_FALSE(w->SubWindow()->isMaximized());
            EXPECT_EQ(w->SubWindow()->geometry(), geometry);
            EXPECT_EQ(w->getHistoryEngine()->StepCount, steps);
            EXPECT_EQ(w->windowTitle(), caption);
            EXPECT_TRUE(w->getChanged());
        }
    }
}

TEST_F(FileCommands, AFailedSaveKeepsTheWindowChangedAndOpen)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    ClickCanvas(w);
    const QString nowhere = Path("missing/folder/plan.xml");
    {
        ScriptedFiles files{nowhere};
        ScriptedMessages m{{"plan.xml", MsgResult::OK}};
        EXPECT_FALSE(w->Save(false));
    }
    EXPECT_TRUE(w->getChanged());
    EXPECT_TRUE(w->getFileName().isEmpty());
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Untitled*")));

    // The close check saves, the save fails again: the window stays.
    {
        ScriptedFiles files{nowhere};
        ScriptedMessages m{{"The File has been changed. Do you want to save changes?", MsgResult::Yes},
                           {"plan.xml", MsgResult::OK}};
        ItemOf(w, "mnuFileClose")->trigger();
    }
    Flush();
    EXPECT_EQ(Windows(), QList<frmPattern*>{w});
    EXPECT_TRUE(w->getChanged());
}

// A file size limit stands in for a full disk. A small document's bytes all
// wait for the end of the save, a large one's fail on their way; a disk
// may also refuse them only when they are synced. Either way every road
// that saves names the reason, leaves the old file as it was and no
// temporary file, and keeps the window open and changed. (Nothing is
// checked while the limit holds: a failure could not be printed.)
TEST_F(FileCommands, ASaveThatCannotBeWrittenWholeKeepsTheOldFileAndTheWindow)
{
    const struct {
        const char* name;
        int materials;
        bool syncFails;  // else the file size limit
        const char* reason;
    } cases[] = {{"small", 1, false, "File too large"},
                 {"large", 3000, false, "File too large"},
                 {"sync", 1, true, "Input/output error"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(Dir.path()).mkdir(c.name));
        const QString folder = Path(c.name);
        const QString path = folder + "/plan.xml";
        const QPointer<frmPattern> w = NewByKey();
        ASSERT_TRUE(w);
        const QByteArray old = SavedThenChanged(w, path, c.materials);
        ASSERT_TRUE(old.endsWith("</File>"));
        const QString reason = QStringLiteral("Could not save \"%1\": ") + QLatin1String(c.reason);
        {
            ScriptedFiles files{path, folder + "/copy.xml"};
            ScriptedMessages m{{reason.arg(path)},
                               {reason.arg(path)},
                               {reason.arg(folder + "/copy.xml")},
                               {"The File has been changed", MsgResult::Yes},
                               {reason.arg(path)},
                               {"Do you really want to Quit Corvane?", MsgResult::Yes},
                               {"The File has been changed", MsgResult::Yes},
                               {reason.arg(path)}};
            bool quit = true;
            {
                FailingDisk disk(c.syncFails, old.size() / 2);
                ASSERT_TRUE(disk.Set());
                ItemOf(w, "mnuFileSave")->trigger();
                ItemOf(w, "mnuFileSaveAs")->trigger();  // onto the file
                ItemOf(w, "mnuFileSaveAs")->trigger();  // to a new name
                if (w)
                    ItemOf(w, "mnuFileClose")->trigger();
                quit = Frame->close();
            }
            EXPECT_FALSE(quit);
            for (const platform::MsgCall& shown : m.Shown())
                EXPECT_EQ(shown.Icon, shown.Text.startsWith("Could not save") ? platform::MsgIcon::Critical
                                                                               : platform::MsgIcon::Exclamation);
        }
        Flush();
        EXPECT_EQ(BytesOf(path), old);
        EXPECT_EQ(FileNamesIn(folder), QStringList{"plan.xml"});
        ASSERT_TRUE(w);
        EXPECT_TRUE(Windows().contains(w));
        EXPECT_EQ(Quits, 0);
        EXPECT_TRUE(w->getChanged());
        EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("plan* - "))) << w->windowTitle().toStdString();
        EXPECT_EQ(w->getFileName(), path);
        ScriptedMessages m{{"The File has been changed", MsgResult::No}};
        w->CloseWindow();
        Flush();
    }
}

// Past a file size limit the system sends SIGXFSZ, whose default action
// ends the program. The program's start ignores it, so the save fails like
// a full disk and the program lives: checked in a child of this test
// program, where the signal takes its default action first.
TEST_F(FileCommands, AFileSizeLimitFailsASaveWithoutEndingTheProgram)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=FileCommands.DISABLED_ChildSavesPastAFileSizeLimit")});
    ASSERT_TRUE(child.waitForFinished(-1));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST_F(FileCommands, DISABLED_ChildSavesPastAFileSizeLimit)
{
    std::signal(SIGXFSZ, SIG_DFL);
    platform::IgnoreFileSizeSignal();
    const QString path = Path("plan.xml");
    const QPointer<frmPattern> w = NewByKey();
    ASSERT_TRUE(w);
    const QByteArray old = SavedThenChanged(w, path, 100);
    ASSERT_TRUE(old.endsWith("</File>"));
    {
        ScriptedMessages m{{QStringLiteral("Could not save \"%1\": File too large").arg(path)}};
        rlimit kept{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
        const rlimit small{rlim_t(old.size() / 2), kept.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        QTest::keyClick(Frame.get(), Qt::Key_S, Qt::ControlModifier);
        setrlimit(RLIMIT_FSIZE, &kept);
    }
    EXPECT_EQ(BytesOf(path), old);
    EXPECT_EQ(FileNamesIn(Dir.path()), QStringList{"plan.xml"});
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->getChanged());
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("plan* - "))) << w->windowTitle().toStdString();
    ScriptedMessages m{{"The File has been changed", MsgResult::No}};
    w->CloseWindow();
    Flush();
}

TEST_F(FileCommands, CloseAsksForAChangedWindow)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    // Unchanged: closes without a question.
    {
        ScriptedMessages none;
        QTest::keyClick(Frame.get(), Qt::Key_Q, Qt::ControlModifier);
    }
    Flush();
    EXPECT_TRUE(Windows().isEmpty());
    EXPECT_EQ(modGlobal::ActiveDocumentWindow(), nullptr);

    w = NewByKey();
    ClickCanvas(w);
    EXPECT_TRUE(w->getChanged());
    {
        // Cancel, by the window's close box.
        ScriptedMessages m{{"The File has been changed. Do you want to save changes?", MsgResult::Cancel}};
        w->SubWindow()->close();
        ASSERT_EQ(m.Shown().size(), 1);
        EXPECT_EQ(m.Shown()[0].Buttons, platform::MsgButtons::YesNoCancel);
        EXPECT_EQ(m.Shown()[0].Icon, platform::MsgIcon::Exclamation);
    }
    Flush();
    EXPECT_EQ(Windows(), QList<frmPattern*>{w});
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->getChanged());
    EXPECT_EQ(Active(), w);
    {
        // Yes, then the save dialog cancelled.
        ScriptedFiles files{QString()};
        ScriptedMessages m{{"The File has been changed", MsgResult::Yes}};
        w->CloseWindow();
    }
    Flush();
    EXPECT_EQ(Windows(), QList<frmPattern*>{w});
    EXPECT_TRUE(w->getChanged());
    {
        // No: it closes and the changes are lost.
        ScriptedMessages m{{"The File has been changed", MsgResult::No}};
        w->CloseWindow();
    }
    Flush();
    EXPECT_TRUE(Windows().isEmpty());
    EXPECT_EQ(modGlobal::ActiveDocumentWindow(), nullptr);
    // The frame shows its own menus again.
    ASSERT_EQ(Frame->menuBar()->actions().size(), 2);
    EXPECT_EQ(Frame->menuBar()->actions().first()->text(), QStringLiteral("File"));

    // Yes with a file chosen saves and closes.
    w = NewByKey();
    ClickCanvas(w);
    {
        ScriptedFiles files{Path("kept.xml")};
        ScriptedMessages m{{"The File has been changed", MsgResult::Yes}};
        w->CloseWindow();
    }
    Flush();
    EXPECT_TRUE(Windows().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Path("kept.xml")));
}

TEST_F(FileCommands, RenderWindowsNeverAskAndTheFrameCloseAsksEveryChangedWindow)
{
    frmPattern* render = NewByKey();
    render->SetOutputMode(OutputMode::Render);
    render->SetChanged(true);
    {
        // Its save asks for a picture file every time; without a picture nothing is written.
        ScriptedFiles files{Path("shot.bmp")};
        EXPECT_FALSE(render->Save(false));
        ASSERT_EQ(files.Calls().size(), 1);
        EXPECT_EQ(files.Calls()[0].Filter, QStringLiteral("Bitmap | *.bmp"));
    }
    EXPECT_TRUE(render->getFileName().isEmpty());
    EXPECT_TRUE(render->QueryClose());

    frmPattern* drawing = NewByKey();
    ClickCanvas(drawing);
    {
        ScriptedMessages m{{"Do you really want to Quit Corvane?", MsgResult::Yes},
                           {"The File has been changed", MsgResult::Cancel}};
        EXPECT_FALSE(Frame->close());
    }
    EXPECT_EQ(Windows().size(), 2);
    EXPECT_EQ(Quits, 0);
    {
        ScriptedMessages m{{"Do you really want to Quit Corvane?", MsgResult::Yes},
                           {"The File has been changed", MsgResult::No}};
        EXPECT_TRUE(Frame->close());
    }
    Flush();
    EXPECT_TRUE(Windows().isEmpty());
    EXPECT_EQ(Quits, 1);
}

// Every edit records a history step; the step marks the document changed,
// so closing asks whatever made the edit (menu, key or tool window).
TEST_F(FileCommands, EditsRecordedInTheHistoryMarkTheWindowChanged)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->getChanged());
    w->GetMeshEngine()->NewMaterial("Pine", 0, "", 1, 1);
    w->getHistoryEngine()->Add(w, QStringLiteral("Delete Objects"), QStringLiteral("RecycleBin"));
    EXPECT_TRUE(w->getChanged());
    EXPECT_EQ(w->getHistoryEngine()->GetStep(2).Mesh->MaterialCount, 1);
    {
        ScriptedMessages m{{"The File has been changed", MsgResult::Cancel}};
        EXPECT_FALSE(w->QueryClose());
    }
}

// A window goes through the event loop, and what an operation holds of it
// stays alive.
TEST_F(FileCommands, AClosedWindowIsDeletedLaterAndItsEnginesLiveOnWhileHeld)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    QPointer<frmPattern> guard(w);
    const std::shared_ptr<clsMesh> mesh = w->GetMeshEngine();
    const std::shared_ptr<clsSampler> sampler = w->GetPatternSamplerShared();
    w->CloseWindow();
    EXPECT_TRUE(guard);
    EXPECT_EQ(w->GetPatternSampler(), nullptr);
    Flush();
    EXPECT_FALSE(guard);
    mesh->NewMaterial("Still here", 0, "", 1, 1);
    EXPECT_EQ(mesh->MaterialCount, 1);
    EXPECT_EQ(mesh.use_count(), 1);
    EXPECT_GT(sampler->GetCanvasWidth(), 0);
}

// A document opened from a file shows its segments, axis and user points on
// the canvas.
TEST_F(FileCommands, AnOpenedDocumentShowsItsSegmentsOnTheCanvas)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    auto mesh = w->GetMeshEngine();
    Segment s;
    s.Points = {Vertex{}, Vertex{100, 100, 255, 5, false}, Vertex{100, 200, 255, 5, false},
                Vertex{400, 200, 255, 5, false}};
    s.PointCount = 3;
    mesh->AddSegment(s);
    mesh->EditSegment(1, QStringLiteral("Edge"), platform::RGB(0, 0, 255));
    const QString file = Path("edge.xml");
    {
        ScriptedFiles files{file};
        ASSERT_TRUE(w->Save(false));
    }
    {
        ScriptedFiles files{file};
        QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
    }
    Flush();
    frmPattern* opened = Active();
    ASSERT_TRUE(opened && opened != w);
    opened->RefreshWindow(true);
    const double zoom = opened->GetMeshEngine()->ZoomFactor;
    platform::PictureBox* pic = opened->CanvasPicture();
    const QRect vis = pic->Surface().VisibleRect();
    // Along the second edge (row y = 200 * zoom) the segment's blue shows.
    const int y = int(std::nearbyint(200 * zoom));
    int blue = 0;
    for (int x = int(110 * zoom); x < int(390 * zoom); ++x) {
        if (vis.contains(x, y) && pic->Surface().Point(x, y) == platform::RGB(0, 0, 255))
            ++blue;
    }
    EXPECT_GT(blue, 10);
}

namespace {

// Counts the full redraws of a window, noting the canvas size and the
// guides present at each, and draws as usual.
class FullRedraws : public RedrawSteps {
public:
    QList<QSize> Sizes;
    QList<std::int32_t> Guides;
    void DrawSetArea(frmPattern& w, double X1, double Y1, double X2, double Y2) override
    {
        Sizes << w.CanvasPicture()->size();
        Guides << w.getRuler()->HGuideCount + w.getRuler()->VGuideCount;
        RedrawSteps::DrawSetArea(w, X1, Y1, X2, Y2);
    }
};

}  // namespace

// An Open draws the new window in full once, after the document is in place
// and fitted, whichever way it is asked for; a cancelled Open draws the
// fitted empty window once. What shows is the whole document.
TEST_F(FileCommands, AnOpenDrawsTheWindowOnceWithTheDocumentInPlace)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    Segment s;
    s.Points = {Vertex{}, Vertex{100, 100, 255, 5, false}, Vertex{400, 100, 255, 5, false}};
    s.PointCount = 2;
    w->GetMeshEngine()->AddSegment(s);
    w->GetMeshEngine()->EditSegment(1, QStringLiteral("Edge"), platform::RGB(0, 0, 255));
    w->getRuler()->AddHGuide(300);
    w->getRuler()->AddVGuide(500);
    const QString file = Path("guided.xml");
    {
        ScriptedFiles files{file};
        ASSERT_TRUE(w->Save(false));
    }

    const struct {
        const char* Way;
        QString File;
        std::function<void()> Open;
    } cases[] = {
        {"frame key", file, [this] { QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier); }},
        {"window menu", file, [w] { ItemOf(w, "mnuFileOpen")->trigger(); }},
        {"cancelled", QString(), [this] { QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Way);
        // The new window is active when the file is chosen.
        auto redraws = std::make_shared<FullRedraws>();
        platform::SetFileDialogHandler([&](const platform::FileDialogCall&) {
            if (frmPattern* made = Active(); made && made != w)
                made->SetRedrawSteps(redraws);
            return c.File;
        });
        c.Open();
        Flush();
        platform::SetFileDialogHandler({});
        frmPattern* opened = Active();
        ASSERT_TRUE(opened && opened != w);
        ExpectFitted(opened);
        platform::PictureBox* pic = opened->CanvasPicture();
        const platform::Surface& surface = pic->Surface();
        ASSERT_EQ(redraws->Sizes.size(), 1);
        EXPECT_EQ(redraws->Sizes[0], pic->size());
        EXPECT_EQ(redraws->Guides[0], c.File.isEmpty() ? 0 : 2);

        if (!c.File.isEmpty()) {
            // The segment, the horizontal guide and the vertical one.
            const double z = opened->GetMeshEngine()->ZoomFactor;
            const auto at = [z](double v) { return int(std::nearbyint(v * z)); };
            EXPECT_NE(surface.Point(at(250), at(100)), surface.BackColor);
            EXPECT_EQ(surface.Point(at(200), at(300)), modSettings::GuideColor);
            EXPECT_NE(surface.Point(at(500), at(200)), surface.BackColor);
        }
        // The same picture as a full redraw now gives.
        const QImage shown = surface.Store().copy();
        opened->RefreshWindow(true);
        EXPECT_EQ(surface.Store(), shown);
        opened->CloseWindow();
        Flush();
    }
}

// A name typed without an extension is saved with its filter's, so that
// Open, which lists "*.xml", finds the document again.
TEST_F(FileCommands, ANameTypedWithoutAnExtensionGetsTheFiltersExtension)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    ClickCanvas(w);
    {
        ScriptedFiles files{Path("plan")};
        QTest::keyClick(Frame.get(), Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_TRUE(QFileInfo::exists(Path("plan.xml")));
    EXPECT_FALSE(QFileInfo::exists(Path("plan")));
    EXPECT_EQ(w->getFileName(), Path("plan.xml"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("plan - Mesh & Segments @ 100%"));

    // A name with an extension of its own keeps it.
    {
        ScriptedFiles files{Path("plan.v2")};
        ItemOf(w, "mnuFileSaveAs")->trigger();
    }
    EXPECT_EQ(w->getFileName(), Path("plan.v2"));

    // The render window's picture: ".bmp".
    frmPattern* render = NewByKey();
    render->SetOutputMode(OutputMode::Render);
    {
        ScriptedFiles files{Path("shot")};
        render->Save(false);
    }
    EXPECT_EQ(render->DialogFileName(), Path("shot.bmp"));
}

// Every file dialog opens where the user last chose a file; Save As of a
// document in the document's own folder, on its name.
TEST_F(FileCommands, DialogsOpenInTheFolderLastUsed)
{
    QDir(Dir.path()).mkpath("first");
    QDir(Dir.path()).mkpath("second");
    const QString first = Path("first/a.xml");
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    {
        ScriptedFiles files{first};
        EXPECT_TRUE(w->Save(false));
    }
    // A new window's first save: the folder of that file.
    frmPattern* other = NewByKey();
    ASSERT_TRUE(other);
    {
        ScriptedFiles files{Path("second/b.xml")};
        QTest::keyClick(Frame.get(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(files.Calls().size(), 1);
        EXPECT_EQ(files.Calls()[0].InitialPath, Path("first"));
    }
    // Open: the folder last used, now the second.
    {
        ScriptedFiles files{QString()};
        QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(files.Calls().size(), 1);
        EXPECT_EQ(files.Calls()[0].InitialPath, Path("second"));
    }
    Flush();
    // Save As of the first document: its own folder and name.
    {
        ScriptedFiles files{QString()};
        ItemOf(w, "mnuFileSaveAs")->trigger();
        ASSERT_EQ(files.Calls().size(), 1);
        EXPECT_EQ(files.Calls()[0].InitialPath, first);
    }
}

// The real dialog: it opens in the folder last used, a typed name gets the
// extension, and the overwrite question is about the file written.
TEST_F(FileCommands, TheSaveDialogAddsTheExtensionBeforeAskingToOverwrite)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    platform::SetLastFileFolder(Dir.path());
    QString shownIn;
    bool asked = false;
    const auto type = [&](const QString& name) {
        QTimer::singleShot(0, [&, name] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shownIn = dialog->directory().absolutePath();
            auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(box);
            box->setText(name);
            // The question about an existing file, answered Yes.
            QTimer::singleShot(0, [&] {
                if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    asked = question->text().contains(QStringLiteral("plan.xml"));
                    question->button(QMessageBox::Yes)->click();
                }
            });
            QTest::keyClick(box, Qt::Key_Return);
        });
    };
    type(QStringLiteral("plan"));
    EXPECT_TRUE(w->Save(false));
    EXPECT_EQ(shownIn, QDir(Dir.path()).absolutePath());
    EXPECT_EQ(w->getFileName(), QDir(Dir.path()).absoluteFilePath("plan.xml"));
    EXPECT_TRUE(QFileInfo::exists(Path("plan.xml")));
    EXPECT_FALSE(asked);

    type(QStringLiteral("plan"));
    EXPECT_TRUE(w->Save(true));
    EXPECT_TRUE(asked);
    EXPECT_FALSE(QFileInfo::exists(Path("plan")));
    platform::SetLastFileFolder(QString());
}
