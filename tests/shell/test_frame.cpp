/*
 * Tests the main frame and the program's start. They cover how the splash closes, the two start
 * entries, and the SIGXFSZ disposition of a started child process. They also cover the toolbar and
 * its images, which buttons each output mode enables, the menu bar following the active document,
 * the message log's capacity, progress holding, painting, cancel and quit, and the close
 * confirmation. Splash and Startup tests build the frame through the program's entry points and
 * take frmmain::Instance() into a unique_ptr so it is destroyed when the test ends. MainFrame
 * tests get a fresh frame from ShellTest. Process-wide values changed by a test, such as the close
 * interval, the URL handler, toolbar actions and tool-window factories, are put back before it
 * ends because later tests share them.
 */
#include "HeldKey.h"
#include "ShellFixture.h"
#include "TestSupport.h"
#include "model/SettingsValues.h"
#include "shell/ImageLists.h"
#include "shell/MessageLog.h"
#include "shell/Toolbar.h"
#include "shell/frmSplash.h"
#include "shell/modProgress.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <csignal>

using namespace testsupport;

namespace {
// Sorted, so comparing with an expected list does not depend on the order of the button map.
QStringList EnabledKeys(const frmmain& f)
{
    QStringList out;
    for (auto it = f.ToolbarButtons().cbegin(); it != f.ToolbarButtons().cend(); ++it) {
        if (it.value()->isEnabled())
            out.append(it.key());
    }
    out.sort();
    return out;
}

// Finds the tool button widget, not the action, because some clicks must land on a given part of
// the widget, such as its menu arrow. Returns null when no toolbar widget carries that key's
// action.
QToolButton* ButtonOf(const frmmain& f, const QString& key)
{
    for (QAction* a : f.Toolbar()->actions()) {
        auto* b = qobject_cast<QToolButton*>(f.Toolbar()->widgetForAction(a));
        if (b && b->defaultAction() == f.ToolbarButton(key))
            return b;
    }
    return nullptr;
}

// Empty when the object has no accessible interface, so a check for a non-empty name fails for it.
QString AccessibleName(QObject* o)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(QAccessible::Name) : QString();
}
}  // namespace

TEST(Splash, ClosesOnTimerClickOrKeyButNotOnTheAddress)
{
    UrlCatcher urls;
    // https URLs go to urls.Open instead of a browser, which lets the test count the address
    // clicks.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "Open");
    using Close = std::function<void(frmSplash&)>;
    // Each case is a name, a close interval and what closes the splash. The timer case does
    // nothing and relies on its 30 ms timer. The others use 60000 ms, so only the click or key can
    // close in time.
    const std::vector<std::tuple<const char*, int, Close>> cases = {
        {"timer", 30, [](frmSplash&) {}},
        {"click", 60000, [](frmSplash& s) { QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(20, 20)); }},
        {"key", 60000, [](frmSplash& s) { QTest::keyClick(&s, Qt::Key_A); }},
    };
    for (const auto& [name, interval, close] : cases) {
        SCOPED_TRACE(name);
        // Static and read when the splash is built, as the interval check below shows, so it is
        // set before each construction.
        frmSplash::SetCloseInterval(interval);
        frmSplash s;
        s.show();
        EXPECT_EQ(s.lblInfo()->text(), QStringLiteral("Corvane 1.0.0"));
        EXPECT_EQ(s.TimerClose()->interval(), interval);
        // The short timer may have fired already on a loaded machine.
        if (interval > 30) {
            // A click on the address opens it through the URL handler but must leave the splash
            // open; only the two long-interval cases click, hence two URLs at the end.
            QTest::mouseClick(s.lblURL(), Qt::LeftButton);
            EXPECT_TRUE(s.isVisible());
        }
        close(s);
        // Closing may go through events, so the check polls for up to 5 s instead of testing at
        // once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !s.isVisible(); }, 5000));
    }
    // Puts back the interval used by the rest of the process and removes the handler, so later
    // tests open no URLs here.
    frmSplash::SetCloseInterval(5000);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(urls.Urls.size(), 2);
    EXPECT_EQ(urls.Urls[0].scheme(), QStringLiteral("https"));
}

// A key pressed in another window, or held in another program, does not close
// the splash on its release; one held in the splash closes it on its real
// release.
TEST(Splash, ClosesOnlyOnTheReleaseOfAKeyPressedInIt)
{
    // 60000 ms keeps the timer from closing the splash while the key cases run.
    frmSplash::SetCloseInterval(60000);
    frmSplash s;
    QLineEdit other;
    ScriptedKeyboard keyboard;
    // Each case gives a name, where the key was pressed (null meaning another program), how
    // repeats arrive, how many repeats, and whether the splash must stay open after the release.
    const std::vector<std::tuple<const char*, QWidget*, Repeats, int, bool>> cases = {
        {"pressed in another window", &other, Repeats::X, 0, true},
        {"held in another program, repeats from X", nullptr, Repeats::X, 3, true},
        {"held in another program, repeats flagged in pairs", nullptr, Repeats::FlaggedPairs, 3, true},
        {"held in the splash, repeats from X", &s, Repeats::X, 3, false},
        {"held in the splash, repeats flagged in pairs", &s, Repeats::FlaggedPairs, 3, false},
        {"pressed in the splash", &s, Repeats::X, 0, false},
    };
    for (const auto& [name, pressedIn, repeats, count, open] : cases) {
        SCOPED_TRACE(name);
        s.show();
        // A new HeldKey per case, so no press or repeat state carries into the next case.
        HeldKey held(Qt::Key_A, repeats);
        if (pressedIn)
            held.Press(pressedIn);
        else
            held.PressElsewhere();
        // Repeats and the release go to the splash in every case; only where the press began
        // decides whether the release closes it.
        held.Repeat(&s, count);
        EXPECT_TRUE(s.isVisible());
        held.Release(&s);
        EXPECT_EQ(s.isVisible(), open);
    }
    frmSplash::SetCloseInterval(5000);
}

// Before the program's event loop runs, showing a splash lets events
// through: a close timer of 0 ms fires there, before the splash waits, and
// the wait ends with it, at the start and for About alike. A wait that does
// not end is ended after 30 s, and the test fails.
TEST(Splash, ClosesWhenItsTimerFiresBeforeItWaits)
{
    // Both the stored settings and the loaded values are cleared, so Main starts from defaults.
    QSettings(QStringLiteral("Corvane"), QStringLiteral("Corvane")).clear();
    modSettings::ClearValues();
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"start", &modGlobal::Main},
        {"about", &frmSplash::ShowAbout},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        // With 0 ms the timer fires during the events run when the splash is shown, which is the
        // path the test checks.
        frmSplash::SetCloseInterval(0);
        bool stuck = false;
        // Fires only if run() has not returned within 30 s: it marks the test stuck and ends every
        // splash dialog it finds, so the loop can go on.
        QTimer rescue;
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* s = qobject_cast<frmSplash*>(w)) {
                    // Only hiding a shown dialog ends its wait.
                    stuck = true;
                    s->show();
                    s->done(QDialog::Rejected);
                }
            }
        });
        rescue.start(30000);
        // Returns only once the splash's wait has ended.
        run();
        rescue.stop();
        frmSplash::SetCloseInterval(5000);
        EXPECT_FALSE(stuck);
        // Each entry, start or About, must leave a visible frame instance.
        ASSERT_TRUE(frmmain::Instance());
        EXPECT_TRUE(frmmain::Instance()->isVisible());
    }
    // Takes the frame the entry points left, so it is destroyed when the test ends.
    std::unique_ptr<frmmain> frame(frmmain::Instance());
}

// The entry after the splash, as tests use it.
TEST(Startup, StartMainFrameSkipsTheSplash)
{
    QSettings(QStringLiteral("Corvane"), QStringLiteral("Corvane")).clear();
    // Builds the frame as Main does after the splash, without showing one.
    modGlobal::StartMainFrame();
    std::unique_ptr<frmmain> frame(frmmain::Instance());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Corvane"));
    EXPECT_TRUE(frame->MessagesText().startsWith(QStringLiteral("Application Messages")));
    EXPECT_TRUE(frame->MessagesText().endsWith(QStringLiteral("Application Ready")));
    // With no document window only New and Open are enabled.
    EXPECT_EQ(EnabledKeys(*frame), (QStringList{"New", "Open"}));
}

// The whole start: splash, frame, style values, settings, toolbar, log.
TEST(Startup, MainShowsTheReadyFrame)
{
    QSettings(QStringLiteral("Corvane"), QStringLiteral("Corvane")).clear();
    modSettings::ClearValues();
    // 1 ms lets the splash close almost at once rather than after the 5000 ms default restored
    // below.
    frmSplash::SetCloseInterval(1);
    modGlobal::Main();
    frmSplash::SetCloseInterval(5000);
    std::unique_ptr<frmmain> frame(frmmain::Instance());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Corvane"));
    EXPECT_TRUE(frame->isVisible());
    // The log text joins lines with \r\n; the widget shows the same lines with \n, as the next
    // check expects.
    EXPECT_EQ(frame->MessagesText(), QStringLiteral("Application Messages\r\n\r\nApplication Ready"));
    EXPECT_EQ(frame->Messages()->toPlainText(), QStringLiteral("Application Messages\n\nApplication Ready"));
    EXPECT_EQ(EnabledKeys(*frame), (QStringList{"New", "Open"}));
    // These are the values Main loads after the settings were cleared.
    EXPECT_EQ(modSettings::HistorySteps, 255);
    EXPECT_EQ(modGlobal::UserPointColor, 255);
    EXPECT_EQ(modGlobal::SamplerTraceColor, 65280);
    EXPECT_TRUE(modGlobal::SymmetryLineLabelled);
}

// The program users start ignores SIGXFSZ, so that a file size limit
// (ulimit -f) fails a save as a full disk does instead of ending it.
TEST(Startup, TheProgramIgnoresTheFileSizeSignal)
{
    // The program built next to the test binary; the test needs it and fails with its path if it
    // is not executable.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/corvane");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and XDG_CONFIG_HOME point into a temporary directory, so the started program neither
    // reads nor writes the user's settings.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("HOME"), home.path());
    QProcess corvane;
    corvane.setProcessEnvironment(env);
    // Forwarded channels put the child's output into the test's output.
    corvane.setProcessChannelMode(QProcess::ForwardedChannels);
    corvane.start(program, {});
    ASSERT_TRUE(corvane.waitForStarted());
    // The signals a process ignores, one bit each from signal 1 on.
    const auto ignored = [&corvane] {
        // Reads the child's status under /proc (Linux); false while it cannot be opened, so the
        // wait below tries again.
        QFile status(QStringLiteral("/proc/%1/status").arg(corvane.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        // SigIgn is a hex mask with signal n in bit n-1; on Linux SIGXFSZ is 25, so bit 24 is
        // tested.
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("SigIgn:"))
                return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGXFSZ - 1) & 1) != 0;
        }
        return false;
    };
    // The program sets the disposition during its start, after the process exists, so the test
    // polls for up to 60 s.
    EXPECT_TRUE(QTest::qWaitFor(ignored, 60000));
    // The program would keep running, so it is killed and reaped before the test ends.
    corvane.kill();
    corvane.waitForFinished(-1);
}

// Gives each test a fresh shown frame from ShellTest.
class MainFrame : public ShellTest {};

TEST_F(MainFrame, ToolbarHasEveryButtonWithTooltipIconAndAccessibleName)
{
    QStringList keys;
    int separators = 0;
    // Walks the toolbar in order; separators are counted, and every other entry must be a tool
    // button with a default action.
    for (QAction* a : Frame->Toolbar()->actions()) {
        if (a->isSeparator()) {
            ++separators;
            continue;
        }
        auto* b = qobject_cast<QToolButton*>(Frame->Toolbar()->widgetForAction(a));
        ASSERT_TRUE(b && b->defaultAction());
        QAction* button = b->defaultAction();
        keys.append(button->objectName());
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(button->toolTip().isEmpty());
        EXPECT_FALSE(button->icon().isNull());
        // The accessible name read by assistive tools must equal the tooltip.
        EXPECT_EQ(AccessibleName(b), button->toolTip());
    }
    EXPECT_EQ(separators, 7);
    EXPECT_EQ(keys.size(), 35);
    EXPECT_EQ(keys.first(), QStringLiteral("New"));
    EXPECT_EQ(keys.last(), QStringLiteral("Render"));
    EXPECT_EQ(Frame->ToolbarButton("ZoomFitOnScreen")->toolTip(), QStringLiteral("Fit on Screen  (Ctrl +Enter)"));
    EXPECT_EQ(Frame->ToolbarButton("Rotate90CW")->toolTip(),
              QStringLiteral("Rotate 90\u00B0 Clockwise (Down Arrow)"));
    EXPECT_TRUE(Frame->ToolbarButton("PointMove")->isCheckable());
    EXPECT_FALSE(Frame->ToolbarButton("Clone")->isCheckable());

    // The image lists hold more images than there are buttons: 38 toolbar and 38 disabled images
    // for 35 buttons, and the pressed list has 37 because it lacks CreateSegment.
    EXPECT_EQ(ImageLists::Toolbar().Count(), 38);
    EXPECT_EQ(ImageLists::ToolbarDisabled().Count(), 38);
    EXPECT_EQ(ImageLists::ToolbarPressed().Count(), 37);
    EXPECT_FALSE(ImageLists::ToolbarPressed().Contains("CreateSegment"));
    EXPECT_EQ(ImageLists::Cursors().Count(), 21);
    // Every key of every list must render a non-null 24-pixel image.
    for (const ImageList* list : {&ImageLists::Toolbar(), &ImageLists::ToolbarPressed(),
                                  &ImageLists::ToolbarDisabled(), &ImageLists::Cursors()}) {
        for (const QString& k : list->Keys())
            EXPECT_FALSE(list->Icon(k).pixmap(24).toImage().isNull()) << k.toStdString();
    }
    // RecycleBin is the last of 38 at index 37, so index 39 is past the end and gives a null icon.
    EXPECT_EQ(ImageLists::Toolbar().IndexOf("RecycleBin"), 37);
    EXPECT_TRUE(ImageLists::Toolbar().Icon(39).isNull());
}

TEST_F(MainFrame, ButtonsFollowTheOutputMode)
{
    // Render mode enables only these; element mode enables every button except those in
    // elementOff.
    const QStringList renderOn = {"New", "Open", "Save", "Navigator", "ZoomFitOnScreen", "ZoomSelect",
                                  "ZoomIn", "ZoomOut", "ZoomFitOriginalSize", "Render"};
    const QStringList elementOff = {"CreateSegment", "SegmentPaint", "SegmentPolygon", "SegmentLine",
                                    "SegmentCircle", "Symmetry", "Smooth", "Relax", "SegmentDivide",
                                    "SegmentWeld", "ReorderPoints", "SegmentReorder", "Sampler"};
    // Sorted like the lists EnabledKeys returns, so the comparisons match.
    QStringList all = Frame->ToolbarButtons().keys();
    all.sort();
    QStringList elementOn = all;
    for (const QString& k : elementOff)
        elementOn.removeAll(k);
    QStringList sortedRender = renderOn;
    sortedRender.sort();
    // Empty text and text that names no mode both leave only New and Open, as for no document.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"PatternOutput", all},
        {"ElementOutput", elementOn},
        {"RenderOutput", sortedRender},
        {"", {"New", "Open"}},
        {"Other", {"New", "Open"}},
    };
    for (const auto& [mode, enabled] : cases) {
        SCOPED_TRACE(mode.toStdString());
        // The document only has to report a mode; UpdateToolbarButtons reads it to enable the
        // buttons.
        FakeDocument doc(OutputMode::FromText(mode));
        modUI::UpdateToolbarButtons(&doc);
        EXPECT_EQ(EnabledKeys(*Frame), enabled);
    }
    // A null document gives the same two buttons as an unknown mode.
    modUI::UpdateToolbarButtons(nullptr);
    EXPECT_EQ(EnabledKeys(*Frame), (QStringList{"New", "Open"}));
}

TEST_F(MainFrame, ButtonsRunTheirActionsAndTheUndoArrowTogglesHistory)
{
    int undos = 0;
    // Replaces what Undo runs with a counter; an empty function is set back at the end.
    modUI::SetToolbarAction("Undo", [&] { ++undos; });
    QWidget* history = nullptr;
    // The History factory keeps the widget it creates, so the test can check that widget's
    // visibility.
    modView::RegisterToolWindow(modView::ToolWindow::History, [&] { return history = new QWidget; });
    FakeDocument doc;
    modUI::UpdateToolbarButtons(&doc);

    QToolButton* undo = ButtonOf(*Frame, "Undo");
    ASSERT_TRUE(undo);
    // Asks the style where the menu arrow of a menu-button popup lies; the rect depends on the
    // style, so an empty one fails the test instead of clicking the wrong place.
    QStyleOptionToolButton opt;
    opt.initFrom(undo);
    opt.features = QStyleOptionToolButton::MenuButtonPopup;
    opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    const QRect arrow = undo->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, undo);
    ASSERT_FALSE(arrow.isEmpty());
    // A click on the arrow opens the history window and does not run Undo.
    QTest::mouseClick(undo, Qt::LeftButton, {}, arrow.center());
    EXPECT_TRUE(modView::HistoryWindowVisible);
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->isVisible());
    EXPECT_EQ(undos, 0);
    // A click 3 pixels from the left edge hits the main part and runs Undo once.
    QTest::mouseClick(undo, Qt::LeftButton, {}, QPoint(3, undo->height() / 2));
    EXPECT_EQ(undos, 1);
    // A second click on the arrow hides the history window again.
    QTest::mouseClick(undo, Qt::LeftButton, {}, arrow.center());
    EXPECT_FALSE(modView::HistoryWindowVisible);
    EXPECT_FALSE(history->isVisible());

    // Tool-window buttons work without a document window.
    Frame->ToolbarButton("Sampler")->trigger();
    EXPECT_TRUE(modView::SamplerWindowVisible);
    // Clears the Undo action and the factory, so later tests see neither.
    modUI::SetToolbarAction("Undo", {});
    modView::RegisterToolWindow(modView::ToolWindow::History, {});
}

TEST_F(MainFrame, MenuBarFollowsTheActiveDocument)
{
    // The texts of the menu bar's top-level menus, in order.
    const auto titles = [&] {
        QStringList t;
        for (QAction* a : Frame->menuBar()->actions())
            t.append(a->text());
        return t;
    };
    EXPECT_EQ(titles(), (QStringList{"File", "Help"}));
    EXPECT_EQ(Frame->findChild<QAction*>("MnuFileNew")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(Frame->findChild<QAction*>("mnuHelpUserManual")->shortcut(), QKeySequence("F1"));
    FakeDocument* doc = AddDocument();
    // With a document active, the menu bar shows only that document's WindowMenus, here its View
    // menu.
    Frame->MdiArea()->setActiveSubWindow(Frame->MdiArea()->subWindowList().first());
    EXPECT_EQ(titles(), (QStringList{"View"}));
    // Deleting the sub-window also deletes the document, so doc must not be used again; processing
    // events lets the frame bring back File and Help.
    delete Frame->MdiArea()->subWindowList().first();
    (void)doc;
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(), (QStringList{"File", "Help"}));
}

TEST_F(MainFrame, LogIsEmptiedOnceItHoldsTheCapacity)
{
    // The log starts with a header and a blank line, joined by \r\n.
    modUI::AddMessage("first");
    EXPECT_EQ(Frame->MessagesText(), QStringLiteral("Application Messages\r\n\r\nfirst"));
    // One character short of the capacity: the next message is appended.
    int room = modUI::MessageLogCapacity - int(Frame->MessagesText().size()) - 2;
    modUI::AddMessage(QString(room - 1, QLatin1Char('x')));
    modUI::AddMessage("a");
    EXPECT_EQ(Frame->MessagesText().size(), modUI::MessageLogCapacity + 2);
    // Exactly the capacity: emptied first.
    modUI::AddMessage("Next");
    // "Next" found the log above capacity, so it was emptied to "\r\nNext", 6 characters; room + 6
    // + 2 then fills the log to exactly the capacity.
    room = modUI::MessageLogCapacity - 6 - 2;
    modUI::AddMessage(QString(room, QLatin1Char('x')));
    ASSERT_EQ(Frame->MessagesText().size(), modUI::MessageLogCapacity);
    modUI::AddMessage("Last");
    // At exactly the capacity the log is emptied before "Last" is added, and the header is not
    // written again.
    EXPECT_EQ(Frame->MessagesText(), QStringLiteral("\r\nLast"));
    EXPECT_EQ(Frame->Messages()->toPlainText(), QStringLiteral("\nLast"));
}

// Progress lines are in the log's text at once and reach the widget
// together when events run, at the end, or with the next line not held:
// the widget then shows what line by line would have shown, also across
// the log being emptied at its capacity.
TEST_F(MainFrame, HeldProgressLinesReachTheWidgetAsLineByLine)
{
    // True when the widget's text equals the log with \r\n changed to \n.
    const auto widgetShowsLog = [this] {
        QString log = Frame->MessagesText();
        return Frame->Messages()->toPlainText() == log.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    HeldClock clock;  // no events run at the steps
    // A range of 1 to 10, with cancel allowed, as the last argument's effect in a later test
    // shows.
    modProgress::StartProgress("Tracing", 1, 10, true);
    ASSERT_TRUE(widgetShowsLog());
    EXPECT_TRUE(modProgress::UpdateProgress(1, "Step 1"));
    EXPECT_TRUE(modProgress::UpdateProgress(2, "Step 2"));
    EXPECT_TRUE(Frame->MessagesText().endsWith("\r\nTracing\r\nStep 1\r\nStep 2"));
    // The log already holds both steps, but the widget still ends at the start line until events
    // run.
    EXPECT_TRUE(Frame->Messages()->toPlainText().endsWith("\nTracing"));  // held
    QCoreApplication::processEvents();
    EXPECT_TRUE(widgetShowsLog());

    // Across the capacity, then a line not held.
    const QString line(1000, QLatin1Char('x'));
    // About 100,000 characters of held lines; the later check that the widget starts with a
    // newline and x shows the log was emptied on the way.
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(modProgress::UpdateProgress(3, line + QString::number(i)));
    // A line that is not held brings the held lines to the widget with it.
    modUI::AddMessage("Busy");
    EXPECT_TRUE(widgetShowsLog());
    EXPECT_TRUE(Frame->Messages()->toPlainText().startsWith("\nxxx"));

    // Cancel and the end: nothing held is lost.
    EXPECT_TRUE(modProgress::UpdateProgress(4, "Step 4"));
    // After a cancel, updates return false and log nothing.
    modProgress::CancelProgress();
    EXPECT_FALSE(modProgress::UpdateProgress(5, "Step 5"));
    // Ending appends "Application Ready" and brings every held line to the widget.
    modProgress::EndProgress();
    EXPECT_TRUE(Frame->MessagesText().endsWith("\r\nBusy\r\nStep 4\r\nApplication Ready"));
    EXPECT_TRUE(widgetShowsLog());
}

// A step sets the bar's value at once but paints it, and the frame with
// it, only when events run: at the first step the gate's interval after
// they last ran.
TEST_F(MainFrame, TheBarPaintsItsStepsWhenEventsRun)
{
    // Counts paint events on the bar without stopping them.
    struct Paints : QObject {
        int Count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            Count += e->type() == QEvent::Paint;
            return false;
        }
    } paints;
    QProgressBar* bar = Frame->ProgressBar();
    HeldClock clock;
    modProgress::StartProgress("Tracing", 1, 10, true);
    // Installed after StartProgress, so the paints of the start are not counted.
    bar->installEventFilter(&paints);
    for (int v = 2; v <= 9; ++v) {
        EXPECT_TRUE(modProgress::UpdateProgress(v, "Step"));
        EXPECT_EQ(bar->value(), v);
    }
    // The held clock never reaches the gate's interval during steps 2 to 9, so no events run and
    // nothing is painted.
    EXPECT_EQ(paints.Count, 0);
    // Advancing by exactly the interval makes the next step run events, which paints the bar.
    clock.Now += platform::EventGate::Interval;
    EXPECT_TRUE(modProgress::UpdateProgress(10, "Step"));
    EXPECT_GE(paints.Count, 1);
    modProgress::EndProgress();
    bar->removeEventFilter(&paints);
}

TEST_F(MainFrame, ProgressCancelStopsUpdatesUntilTheNextStart)
{
    QProgressBar* bar = Frame->ProgressBar();
    // The progress frame stays hidden until a progress starts.
    EXPECT_TRUE(Frame->ProgressFrame()->isHidden());
    modProgress::StartProgress("Tracing", 1, 360, true);
    EXPECT_FALSE(Frame->ProgressFrame()->isHidden());
    EXPECT_TRUE(Frame->CancelProgressButton()->isEnabled());
    // A busy cursor is set while progress runs and removed at the end.
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 360);
    EXPECT_TRUE(modProgress::UpdateProgress(5, "Step 5"));
    EXPECT_EQ(bar->value(), 5);
    EXPECT_TRUE(Frame->MessagesText().endsWith("\r\nTracing\r\nStep 5"));

    // Clicking Cancel makes the next update return false, leaving both the log and the bar where
    // they were.
    QTest::mouseClick(Frame->CancelProgressButton(), Qt::LeftButton);
    const QString logged = Frame->MessagesText();
    EXPECT_FALSE(modProgress::UpdateProgress(6, "Step 6"));
    EXPECT_EQ(Frame->MessagesText(), logged);
    EXPECT_EQ(bar->value(), 5);
    modProgress::EndProgress();
    EXPECT_TRUE(Frame->ProgressFrame()->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Frame->MessagesText().endsWith("\r\nApplication Ready"));

    // A new start clears the request; a range of 1 to 1 stays 1 to 2.
    modProgress::StartProgress("Again", 1, 1, false);
    // A false last argument disables the cancel button.
    EXPECT_FALSE(Frame->CancelProgressButton()->isEnabled());
    EXPECT_EQ(bar->minimum(), 1);
    // A range of 1 to 1 is widened to 1 to 2.
    EXPECT_EQ(bar->maximum(), 2);
    EXPECT_TRUE(modProgress::UpdateProgress(1, "One"));
    EXPECT_EQ(bar->value(), 1);
    // An update out of the range still returns true but leaves the bar's value unchanged.
    EXPECT_TRUE(modProgress::UpdateProgress(99, "Out of range"));
    EXPECT_EQ(bar->value(), 1);
    modProgress::EndProgress();
}

// Quit during a long operation makes the operation stop at its next step,
// in this phase and in any later one.
TEST_F(MainFrame, QuitDuringProgressStopsTheOperation)
{
    modProgress::StartProgress("Rendering", 1, 10, true);
    EXPECT_TRUE(modProgress::UpdateProgress(1, "Step 1"));
    // Quitting during progress calls the quit handler and leaves a quit request that fails this
    // and later updates; TearDown clears it.
    modGlobal::QuitApplication();
    EXPECT_EQ(Quits, 1);
    EXPECT_FALSE(modProgress::UpdateProgress(2, "Step 2"));
    modProgress::StartProgress("Next phase", 1, 10, false);
    EXPECT_FALSE(modProgress::UpdateProgress(1, "Step 1"));
    modProgress::EndProgress();
}

TEST_F(MainFrame, QuitOutsideAnOperationLeavesProgressAlone)
{
    modGlobal::QuitApplication();
    EXPECT_EQ(Quits, 1);
    // Outside an operation, quitting leaves no request, so the next progress runs normally.
    EXPECT_FALSE(modProgress::QuitRequested());
    modProgress::StartProgress("Tracing", 1, 10, true);
    EXPECT_TRUE(modProgress::UpdateProgress(1, "Step 1"));
    modProgress::EndProgress();
}

TEST_F(MainFrame, CloseAsksToQuitThenEveryDocumentBeforeAnyCloses)
{
    FakeDocument* first = AddDocument();
    // The second document refuses to close.
    FakeDocument* second = AddDocument(OutputMode::Pattern, false);
    {
        // Answering No to the quit question keeps the frame open and asks no document.
        ScriptedMessages m{{"Do you really want to Quit Corvane?", platform::MsgResult::No}};
        EXPECT_FALSE(Frame->close());
        EXPECT_EQ(m.Shown().first().Text, QStringLiteral("Do you really want to Quit Corvane?"));
        EXPECT_EQ(m.Shown().first().Buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(m.Shown().first().Icon, platform::MsgIcon::Exclamation);
    }
    EXPECT_TRUE(Frame->isVisible());
    EXPECT_EQ(first->Asked + second->Asked, 0);
    {
        // The second window stops the close: both stay.
        ScriptedMessages m{{"Do you really want to Quit Corvane?", platform::MsgResult::Yes}};
        // Each document is asked before any closes; one refusal keeps both windows.
        EXPECT_FALSE(Frame->close());
    }
    EXPECT_EQ(first->Asked, 1);
    EXPECT_EQ(second->Asked, 1);
    EXPECT_EQ(Frame->MdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(Quits, 0);
    second->AllowClose = true;
    {
        ScriptedMessages m{{"Do you really want to Quit Corvane?", platform::MsgResult::Yes}};
        EXPECT_TRUE(Frame->close());
    }
    // Closed sub-windows are deleted later; sending the deferred deletes now empties the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Frame->MdiArea()->subWindowList().isEmpty());
    // The quit handler runs only once the close has gone through.
    EXPECT_EQ(Quits, 1);
}

TEST_F(MainFrame, QuitEndsAtOnceWithoutAsking)
{
    FakeDocument* doc = AddDocument();
    // Quit from the menu calls the quit handler at once and asks no document.
    Frame->findChild<QAction*>("mnuFileQuit")->trigger();
    EXPECT_EQ(Quits, 1);
    EXPECT_EQ(doc->Asked, 0);
}

TEST_F(MainFrame, NamedControlsHaveAccessibleNames)
{
    for (QWidget* w : Frame->findChildren<QWidget*>()) {
        // Skips unnamed widgets, Qt's own widgets (named with a qt_ prefix) and widgets hidden
        // within the frame.
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_") || !w->isVisibleTo(Frame.get()))
            continue;
        EXPECT_FALSE(AccessibleName(w).isEmpty()) << w->objectName().toStdString();
    }
    EXPECT_EQ(AccessibleName(Frame->CancelProgressButton()), QStringLiteral("Cancel"));
    EXPECT_EQ(AccessibleName(Frame.get()), QStringLiteral("Corvane"));
}

