#include "ScreenSupport.h"
#include "ShellFixture.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

using namespace testsupport;
using modView::ToolWindow;

namespace {
class ToolWindows : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        modView::RegisterToolWindow(ToolWindow::Navigator, [this] {
            ++Made;
            auto* w = new QWidget;
            w->setWindowTitle("Navigator");
            w->resize(200, 150);
            return w;
        });
    }
    void TearDown() override
    {
        modView::RegisterToolWindow(ToolWindow::Navigator, {});
        ShellTest::TearDown();
    }
    QWidget* Navigator() { return modView::GetToolWindow(ToolWindow::Navigator); }
    QAction* Tick(FakeDocument* d) { return modGlobal::FindMenuItem(d, "mnuViewNavigator"); }
    int Made = 0;
};
}  // namespace

TEST_F(ToolWindows, ToggleShowsAtThePointerAndHidesKeepingOneWindow)
{
    FakeDocument* doc = AddDocument();
    modGlobal::SetActiveDocumentWindow(doc);
    QCursor::setPos(100, 120);
    modView::ToggleNavigatorWindow();
    QWidget* w = Navigator();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), Frame.get());
    EXPECT_EQ(w->pos(), QPoint(100, 120));
    EXPECT_TRUE(modView::NavigatorWindowVisible);
    EXPECT_TRUE(Tick(doc)->isChecked());
    EXPECT_EQ(doc->Refreshes, 1);

    modView::ToggleNavigatorWindow();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(modView::NavigatorWindowVisible);
    EXPECT_FALSE(Tick(doc)->isChecked());
    EXPECT_EQ(doc->Refreshes, 1);  // hiding does not redraw
    EXPECT_EQ(Navigator(), w);
    EXPECT_EQ(Made, 1);
}

TEST_F(ToolWindows, CloseBoxAndEscHideInsteadOfClosing)
{
    modView::ToggleNavigatorWindow();
    QWidget* w = Navigator();
    EXPECT_FALSE(w->close());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(modView::NavigatorWindowVisible);

    modView::ToggleNavigatorWindow();
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(modView::NavigatorWindowVisible);
    EXPECT_EQ(Navigator(), w);
}

// A window manager minimises a tool window's frame with it: a minimised tool
// window is out of sight, never minimised by the window manager.
TEST_F(ToolWindows, MinimisedWindowIsRestoredNotHidden)
{
    modView::ToggleNavigatorWindow();
    QWidget* w = Navigator();
    w->move(150, 90);
    FakeDocument* doc = AddDocument();
    modGlobal::SetActiveDocumentWindow(doc);
    modView::MinimizeToolWindows();
    EXPECT_TRUE(modView::IsToolWindowMinimized(ToolWindow::Navigator));
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->isMinimized());
    EXPECT_FALSE(Frame->isMinimized());
    EXPECT_TRUE(modView::NavigatorWindowVisible);
    EXPECT_FALSE(Tick(doc)->isChecked());  // out of sight, unticked
    modView::ToggleNavigatorWindow();
    EXPECT_FALSE(modView::IsToolWindowMinimized(ToolWindow::Navigator));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(Tick(doc)->isChecked());
    EXPECT_EQ(w->pos(), QPoint(150, 90));  // restored in place
    EXPECT_TRUE(modView::NavigatorWindowVisible);
    modView::ToggleNavigatorWindow();
    EXPECT_FALSE(w->isVisible());

    // Minimising the frame minimises the shown tool windows.
    modView::ToggleNavigatorWindow();
    Frame->showMinimized();
    EXPECT_TRUE(modView::IsToolWindowMinimized(ToolWindow::Navigator));
    EXPECT_FALSE(w->isVisible());
}

// A file dialog leaves the shown tool windows where they stand, shown and
// ticked, out of the band on top while it is up and back in it after; an
// activation meanwhile puts a window there only once the dialog is closed;
// nested dialogs act once; a window toggled off meanwhile stays hidden; one
// that a trace put aside stays out through a dialog.
TEST_F(ToolWindows, FileDialogsKeepShownToolWindowsUnderThem)
{
    FakeDocument* doc = AddDocument();
    modGlobal::SetActiveDocumentWindow(doc);
    modView::ToggleNavigatorWindow();
    QWidget* w = Navigator();
    w->setGeometry(120, 80, 210, 160);
    const QRect at = w->geometry();
    const auto activate = [](QWidget* window) {
        window->activateWindow();
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    };
    const auto onTop = [w] { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
    ASSERT_TRUE(activate(w));
    ASSERT_TRUE(onTop());
    ASSERT_TRUE(activate(Frame.get()));

    struct {
        bool Shown = false, Ticked = false, OnTop = true, OnTopOnceActive = true, InnerLeftItUnder = false;
        QRect At;
    } during;
    int depth = 0;
    platform::SetFileDialogHandler([&](const platform::FileDialogCall&) {
        if (++depth == 1) {
            during.Shown = w->isVisible() && !w->isMinimized();
            during.Ticked = Tick(doc)->isChecked();
            during.OnTop = onTop();
            during.At = w->geometry();
            EXPECT_TRUE(activate(w));
            during.OnTopOnceActive = onTop();
            EXPECT_TRUE(platform::GetOpenFileName(nullptr, "Open", "Corvane | *.xml").isEmpty());
            during.InnerLeftItUnder = !onTop();
        }
        --depth;
        return QString();
    });
    EXPECT_TRUE(platform::GetSaveFileName(nullptr, "Save As", "Corvane | *.xml").isEmpty());
    EXPECT_TRUE(during.Shown);
    EXPECT_TRUE(during.Ticked);
    EXPECT_EQ(during.At, at);
    EXPECT_FALSE(during.OnTop);
    EXPECT_FALSE(during.OnTopOnceActive);
    EXPECT_TRUE(during.InnerLeftItUnder);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(onTop());
    EXPECT_EQ(w->geometry(), at);

    // Toggled off meanwhile: hidden it stays, and shows on top again.
    platform::SetFileDialogHandler([&](const platform::FileDialogCall&) {
        modView::ToggleNavigatorWindow();
        return QString();
    });
    platform::GetOpenFileName(nullptr, "Open", "Corvane | *.xml");
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(modView::NavigatorWindowVisible);
    EXPECT_FALSE(Tick(doc)->isChecked());
    EXPECT_TRUE(onTop());
    modView::ToggleNavigatorWindow();
    EXPECT_TRUE(w->isVisible());

    platform::SetFileDialogHandler([](const platform::FileDialogCall&) { return QString(); });
    modView::StepAsideToolWindows();
    EXPECT_TRUE(platform::GetOpenFileName(nullptr, "Open", "Corvane | *.xml").isEmpty());
    EXPECT_FALSE(w->isVisible());  // the trace still holds it
    modView::BringBackToolWindows();
    EXPECT_TRUE(w->isVisible());
    platform::SetFileDialogHandler({});
}

TEST_F(ToolWindows, WithoutDocumentOrWindowOnlyTheFlagChanges)
{
    modView::ToggleGuidesWindow();  // nothing registered
    EXPECT_TRUE(modView::GuidesWindowVisible);
    EXPECT_EQ(modView::GetToolWindow(ToolWindow::Guides), nullptr);
    modView::ToggleGuidesWindow();
    EXPECT_FALSE(modView::GuidesWindowVisible);
    modView::ToggleNavigatorWindow();  // no active document: no tick, no redraw
    EXPECT_TRUE(Navigator()->isVisible());
}

// The frame lies wholly on the pointer's screen, at the first show too,
// before which the frame is not known: pulled back from the right and bottom
// edges, and from the top and left where the form is larger than the screen.
TEST_F(ToolWindows, PlaceFormAtCursorKeepsTheFrameOnTheScreen)
{
    const QScreen* small = SmallScreen();
    ASSERT_TRUE(small);
    const QRect room = small->availableGeometry();
    for (const QSize size : {QSize(200, 100), QSize(room.width() + 30, room.height() + 40)}) {
        for (const QPoint& pointer : NearCorners(room)) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " at " << pointer.x() << ","
                                            << pointer.y());
            QWidget form;
            form.resize(size);
            QCursor::setPos(pointer);
            modView::PlaceFormAtCursor(&form);
            form.show();
            const QRect frame = form.frameGeometry();
            EXPECT_GT(frame.height(), form.height());
            EXPECT_EQ(frame.left(), std::max(room.left(), std::min(pointer.x(), room.right() + 1 - frame.width())));
            EXPECT_EQ(frame.top(), std::max(room.top(), std::min(pointer.y(), room.bottom() + 1 - frame.height())));
        }
    }

    // A form sized by its layout, never shown yet, is placed at the size it
    // shows with (as the Mesh window is).
    QWidget laidOut;
    auto* layout = new QVBoxLayout(&laidOut);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* tall = new QWidget;
    tall->setFixedSize(100, room.height() * 3 / 4);
    layout->addWidget(tall);
    QCursor::setPos(NearCorners(room)[3]);
    modView::PlaceFormAtCursor(&laidOut);
    laidOut.show();
    EXPECT_EQ(laidOut.frameGeometry().bottomRight(), room.bottomRight());
}

// A form never shown is centred at the size it shows with, not the size a
// new widget has before its layout sized it.
TEST_F(ToolWindows, PlaceFormCentredCentresTheFormAtTheSizeItShowsWith)
{
    const QScreen* small = SmallScreen();
    ASSERT_TRUE(small);
    const QRect room = small->availableGeometry();
    // A window shown before: its frame is the estimate.
    QWidget shown;
    shown.resize(100, 50);
    QCursor::setPos(room.topLeft());
    modView::PlaceFormAtCursor(&shown);
    shown.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.frameGeometry() != shown.geometry(); }));
    const QRect over = room.marginsRemoved(QMargins(10, 20, 30, 40));
    QWidget laidOut;
    auto* layout = new QVBoxLayout(&laidOut);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* box = new QWidget;
    box->setFixedSize(120, 80);
    layout->addWidget(box);
    modView::PlaceFormCentred(&laidOut, over);
    laidOut.show();
    const QRect frame = laidOut.frameGeometry();
    EXPECT_LT(frame.width(), 200);
    EXPECT_LE(std::abs(frame.center().x() - over.center().x()), 1) << frame.left() << " to " << frame.right();
    EXPECT_LE(std::abs(frame.center().y() - over.center().y()), 1) << frame.top() << " to " << frame.bottom();
}

// Whatever size the window system reported for a form before it is placed
// again with its real frame, it is placed no larger than the screen's room:
// a window manager may make a window as large as the X server allows.
TEST_F(ToolWindows, PlaceFormNeverGivesASizeLargerThanTheRoom)
{
    const QScreen* small = SmallScreen();
    ASSERT_TRUE(small);
    const QRect room = small->availableGeometry();
    QWidget form;
    form.resize(200, 100);
    QCursor::setPos(NearCorners(room)[0]);
    modView::PlaceFormAtCursor(&form);
    form.resize(32767, 32767);
    form.show();
    EXPECT_TRUE(room.contains(form.frameGeometry()))
        << form.frameGeometry().width() << "x" << form.frameGeometry().height();
    form.resize(32767, 32767);
    modView::PlaceFormAtCursor(&form);
    EXPECT_TRUE(room.contains(form.frameGeometry()))
        << form.frameGeometry().width() << "x" << form.frameGeometry().height();
}

// A form with scrolling content taller than the screen is made as tall as
// the screen; its controls scroll into reach. On a larger screen it shows
// whole again.
TEST_F(ToolWindows, ScrollingContentTallerThanTheScreenScrolls)
{
    const QScreen* small = SmallScreen();
    ASSERT_TRUE(small);
    const QRect room = small->availableGeometry();
    QWidget form;
    auto* column = new QVBoxLayout(modView::ScrollingContent(&form));
    auto* top = new QPushButton("Top");
    auto* filler = new QWidget;
    filler->setFixedSize(150, room.height() + 100);
    auto* bottom = new QPushButton("Bottom");
    column->addWidget(top);
    column->addWidget(filler);
    column->addWidget(bottom);
    const int whole = form.sizeHint().height();
    for (const QPoint& pointer : NearCorners(room)) {
        SCOPED_TRACE(testing::Message() << pointer.x() << "," << pointer.y());
        QCursor::setPos(pointer);
        modView::PlaceFormAtCursor(&form);
        form.show();
        EXPECT_EQ(form.frameGeometry().height(), room.height());
        EXPECT_EQ(OutOfReachOnceSettled(&form, room), QStringList());
        form.hide();
    }
    const QRect big = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(whole, big.height());
    QCursor::setPos(big.topLeft());
    modView::PlaceFormAtCursor(&form);
    form.show();
    EXPECT_EQ(form.height(), whole);
    EXPECT_EQ(OutOfReachOnceSettled(&form, big), QStringList());
}

TEST_F(ToolWindows, SetTopMostWindowChangesTheBand)
{
    QWidget w;
    w.show();
    EXPECT_EQ(modWindowState::SetTopMostWindow(&w, true), 1);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(modWindowState::SetTopMostWindow(&w, false), 0);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    QWidget child(&w);
    EXPECT_EQ(modWindowState::SetTopMostWindow(&child, true), 0);
}
