#include "DocWinFixture.h"
#include "PropertiesSupport.h"
#include "SampleDocument.h"
#include "ScreenSupport.h"
#include "ScriptedDialogs.h"
#include "SliderSupport.h"
#include "TestSupport.h"
#include "ToolWindowFlags.h"
#include "platform/PictureBox.h"
#include "print/PrintFixture.h"
#include "print/frmPrint.h"
#include "render/frmMaterial.h"
#include "render/frmRender.h"
#include "select/frmObjectProperties.h"
#include "shell/clsHistory.h"
#include "shell/frmHistory.h"
#include "shell/frmProperties.h"
#include "shell/modProgress.h"
#include "shell/modView.h"
#include "view/CanvasProperties.h"
#include "view/clsRuler.h"
#include "view/frmGuides.h"
#include "view/frmNavigator.h"
#include "view/modNavigator.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCursor>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>

using namespace testsupport;
using modView::ToolWindow;

namespace {

QAction* ItemOf(frmPattern* w, const char* name) { return modGlobal::FindMenuItem(w, QString::fromLatin1(name)); }

QWidget* Tool(ToolWindow which) { return modView::GetToolWindow(which); }

class ToolWindowsWithDocuments : public DocWinTest {
protected:
    void TearDown() override
    {
        platform::SetFileDialogHandler({});
        ClearToolWindowFlags();
        DocWinTest::TearDown();
    }
    // The history's step count and position: an edit or an undo changes it.
    static QPoint Steps(frmPattern* w)
    {
        const auto h = w->getHistoryEngine();
        return {h->StepCount, h->Position};
    }
    QString LastStep(frmPattern* w) const
    {
        const auto h = w->getHistoryEngine();
        return h->GetStep(h->StepCount).Action;
    }
};

// Windows opened on the short screens, each checked in reach on the screen
// of the test.
class OnShortScreens : public ToolWindowsWithDocuments {
protected:
    void SetUp() override
    {
        ToolWindowsWithDocuments::SetUp();
        // Canvas Properties is shown where it was placed and checked.
        modView::SetCanvasPropertiesHandler([this](frmCanvasProperties& d) {
            d.show();
            Check(&d);
        });
    }
    void TearDown() override
    {
        modView::SetCanvasPropertiesHandler([](frmCanvasProperties&) {});
        platform::SetMonotonicSource({});
        ToolWindowsWithDocuments::TearDown();
    }
    // Wheel clicks go by this clock: Pause() sets a new turn apart from the
    // clicks before it.
    void StopTheClock()
    {
        platform::SetMonotonicSource([this] { return Now; });
    }
    void Pause() { Now += 1000; }
    // The window lies in reach on the screen of the test.
    void Check(QWidget* window)
    {
        ++Checked;
        EXPECT_EQ(OutOfReachOnceSettled(window, Room), QStringList()) << window->windowTitle().toStdString();
    }
    // Runs the gesture and checks the modal dialog it opens, then closes it.
    void CheckModal(const std::function<void()>& gesture)
    {
        const int before = Checked;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* d = QApplication::activeModalWidget()) {
                poll.stop();
                Check(d);
                d->close();
            }
        });
        poll.start();
        gesture();
        EXPECT_EQ(Checked, before + 1);
    }

    // One wheel click at the point (global), after a pause, towards the end
    // the form's scroll area is not at; returns whether the form moved.
    bool FlickAwayFromTheEnd(QWidget* form, const QPoint& at)
    {
        QScrollBar* bar = form->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)->verticalScrollBar();
        const int scrolled = bar->value();
        Pause();
        TurnWheel(form, at, scrolled < bar->maximum() ? -120 : 120);
        return bar->value() != scrolled;
    }
    // Nothing has the focus.
    static void ClearFocus()
    {
        if (QWidget* f = QApplication::focusWidget())
            f->clearFocus();
    }
    // Rendering Options and the Mesh window, each shown on the screen of
    // 800 x 500 at double scale, where it scrolls: the body is run for each
    // list shown on each tab, and says whether it took the list; the list is
    // put back afterwards. Returns how many lists each window gave.
    QMap<QString, int> ForEachListOfRenderingAndMesh(const std::function<bool(QWidget*, QComboBox*)>& body);

    QRect Room;
    int Checked = 0;
    std::int64_t Now = 1000;
};

// A control that steps its value on a wheel turn, and that value.
bool StepsOnWheel(const QWidget* c)
{
    return qobject_cast<const QComboBox*>(c) || qobject_cast<const QAbstractSpinBox*>(c)
        || qobject_cast<const QTabBar*>(c)
        || (qobject_cast<const QAbstractSlider*>(c) && !qobject_cast<const QScrollBar*>(c));
}

QString ValueOf(const QWidget* c)
{
    if (const auto* box = qobject_cast<const QComboBox*>(c))
        return QString::number(box->currentIndex()) + QLatin1Char(' ') + box->currentText();
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(c))
        return QString::number(slider->value());
    if (const auto* tabs = qobject_cast<const QTabBar*>(c))
        return QString::number(tabs->currentIndex());
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(c))
        return spin->text();
    return {};
}

// A list's item and text, put back after a turn that stepped it.
struct ListState {
    explicit ListState(QComboBox* box) : Box(box), Index(box->currentIndex()), Text(box->currentText()) {}
    ~ListState() { Restore(); }
    void Restore() const
    {
        Box->setCurrentIndex(Index);
        if (Box->isEditable())
            Box->setEditText(Text);
    }
    QComboBox* Box;
    int Index;
    QString Text;
};

// The shown tool window placed at the top-left of the test's screen, where
// it lies in reach, or null.
QWidget* ShowAt(ToolWindow which, const QRect& room)
{
    QCursor::setPos(room.topLeft() + QPoint(5, 5));
    modView::Toggle(which);
    QWidget* form = modView::GetToolWindow(which);
    if (!form || !form->isVisible()) {
        ADD_FAILURE() << "not shown: " << int(which);
        return nullptr;
    }
    const QStringList out = OutOfReachOnceSettled(form, room);
    EXPECT_EQ(out, QStringList()) << form->windowTitle().toStdString();
    return out.isEmpty() ? form : nullptr;
}

QScrollArea* AreaOf(QWidget* form) { return form->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly); }

// The values of every list of the window.
QString ListValues(const QWidget* form)
{
    QStringList values;
    for (const QComboBox* list : form->findChildren<QComboBox*>())
        values << list->objectName() + QLatin1Char('=') + ValueOf(list);
    return values.join(QStringLiteral("; "));
}

// A form of the shared scroll area, 900 pixels tall, placed and shown on the
// area, with a list view of 100 items at the given height of its controls.
struct FormWithListView {
    FormWithListView(const QRect& room, int listTop)
    {
        Form.setWindowFlags(Qt::Tool);
        QWidget* content = modView::ScrollingContent(&Form);
        content->setFixedSize(300, 900);
        List = new QListWidget(content);
        List->setGeometry(10, listTop, 280, 100);
        for (int i = 0; i < 100; ++i)
            List->addItem(QString::number(i));
        modView::PlaceForm(&Form, room.topLeft());
        Form.show();
    }
    QScrollBar* Bar() const { return AreaOf(const_cast<QWidget*>(&Form))->verticalScrollBar(); }
    QWidget Form;
    QListWidget* List = nullptr;
};

// Scrolls the whole control into sight and returns its centre.
QPoint IntoSight(QScrollArea* area, QWidget* c)
{
    const QRect r(c->mapTo(area->widget(), QPoint()), c->size());
    area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
    return c->mapToGlobal(c->rect().center());
}

}  // namespace

QMap<QString, int> OnShortScreens::ForEachListOfRenderingAndMesh(
    const std::function<bool(QWidget*, QComboBox*)>& body)
{
    QMap<QString, int> taken;
    Room = ScaledScreen()->availableGeometry();
    for (ToolWindow which : {ToolWindow::RenderingOptions, ToolWindow::MeshOptions}) {
        QWidget* form = ShowAt(which, Room);
        if (!form)
            continue;
        SCOPED_TRACE(form->windowTitle().toStdString());
        QScrollArea* area = AreaOf(form);
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
        Activate(form);
        auto* tabs = area->widget()->findChild<QTabBar*>();
        QSet<QComboBox*> seen;
        for (int t = 0; t < (tabs ? tabs->count() : 1); ++t) {
            if (tabs)
                tabs->setCurrentIndex(t);
            for (QComboBox* list : area->widget()->findChildren<QComboBox*>()) {
                // A list outside the tab pages shows on every tab.
                if (!list->isVisibleTo(form) || seen.contains(list))
                    continue;
                seen.insert(list);
                SCOPED_TRACE(list->objectName().toStdString());
                const ListState keep(list);
                if (body(form, list))
                    ++taken[form->windowTitle()];
            }
        }
        if (tabs)
            tabs->setCurrentIndex(0);
        modView::Toggle(which);
    }
    return taken;
}

// Save, Save As and Open: the shown tool windows stay shown where they
// stand (never hidden or minimised) while the file dialog is open, nothing
// else is minimised, and afterwards they are where they were, after Cancel
// as after a choice.
TEST_F(ToolWindowsWithDocuments, FileDialogsLeaveTheToolWindowsWhereTheyStand)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    modView::ToggleHistoryWindow();
    modView::ToggleGuidesWindow();
    QWidget* history = Tool(ToolWindow::History);
    QWidget* guides = Tool(ToolWindow::Guides);
    ASSERT_TRUE(history && guides);
    history->move(300, 200);
    guides->move(700, 150);
    const QRect historyAt = history->geometry();
    const QRect guidesAt = guides->geometry();
    Activate(Frame.get());

    struct Case {
        const char* name;
        std::function<void()> command;
        bool choose;  // a file is chosen, else Cancel
    };
    const QString saved = Path("aside.xml");
    const Case cases[] = {
        {"Ctrl+S cancelled", [&] { QTest::keyClick(Frame.get(), Qt::Key_S, Qt::ControlModifier); }, false},
        {"Ctrl+S saving", [&] { QTest::keyClick(Frame.get(), Qt::Key_S, Qt::ControlModifier); }, true},
        {"Save As", [&] { ItemOf(Active(), "mnuFileSaveAs")->trigger(); }, false},
        {"Ctrl+O cancelled", [&] { QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier); }, false},
        {"Ctrl+O opening", [&] { QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int dialogs = 0;
        platform::SetFileDialogHandler([&](const platform::FileDialogCall&) {
            ++dialogs;
            for (QWidget* t : {history, guides}) {
                EXPECT_TRUE(t->isVisible());
                EXPECT_FALSE(t->isMinimized());
            }
            EXPECT_EQ(history->geometry(), historyAt);
            EXPECT_EQ(guides->geometry(), guidesAt);
            EXPECT_FALSE(Frame->isMinimized());
            for (frmPattern* d : Windows())
                EXPECT_FALSE(d->SubWindow()->isMinimized());
            EXPECT_TRUE(modView::HistoryWindowVisible);
            EXPECT_TRUE(modView::GuidesWindowVisible);
            return c.choose ? saved : QString();
        });
        c.command();
        platform::SetFileDialogHandler({});
        Flush();
        EXPECT_EQ(dialogs, 1);
        EXPECT_FALSE(Frame->isMinimized());
        for (QWidget* t : {history, guides}) {
            EXPECT_TRUE(t->isVisible());
            EXPECT_FALSE(t->isMinimized());
        }
        EXPECT_EQ(history->geometry(), historyAt);
        EXPECT_EQ(guides->geometry(), guidesAt);
    }
    EXPECT_EQ(Active()->getFileName(), saved);

    // F9 minimises the tool windows by hiding them; the frame and the
    // document window stay as they are, and each toggle brings its window
    // back in place.
    frmPattern* active = Active();
    // The window opened last ticks the tool windows in sight too.
    EXPECT_TRUE(ItemOf(active, "mnuViewHistory")->isChecked());
    EXPECT_TRUE(ItemOf(active, "mnuViewGuideDialog")->isChecked());
    QTest::keyClick(active, Qt::Key_F9);
    EXPECT_FALSE(history->isVisible());
    EXPECT_FALSE(guides->isVisible());
    EXPECT_TRUE(modView::IsToolWindowMinimized(ToolWindow::History));
    EXPECT_FALSE(Frame->isMinimized());
    EXPECT_FALSE(active->SubWindow()->isMinimized());
    // The Window menu ticks what is in sight.
    EXPECT_FALSE(ItemOf(active, "mnuViewHistory")->isChecked());
    EXPECT_FALSE(ItemOf(active, "mnuViewGuideDialog")->isChecked());
    ItemOf(active, "mnuViewHistory")->trigger();
    EXPECT_TRUE(history->isVisible());
    EXPECT_EQ(history->geometry(), historyAt);
    EXPECT_TRUE(modView::HistoryWindowVisible);
    EXPECT_TRUE(ItemOf(active, "mnuViewHistory")->isChecked());
    EXPECT_FALSE(guides->isVisible());
    EXPECT_FALSE(ItemOf(active, "mnuViewGuideDialog")->isChecked());
}

// A file dialog asked by a tool window's own button is that window's: the
// dialog is its child, and the window stays shown under it, as do the other
// shown tool windows, each out of the band on top until it is answered.
TEST_F(ToolWindowsWithDocuments, AToolWindowsOwnFileDialogIsItsOwn)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    // Something to print, on the printer that asks for a file.
    SetSegments(*w->GetMeshEngine(), {ColourSegment(0, {V(100, 100), V(140, 100)})});
    print::SetPrinterSource([] { return QList<print::Printer>{{print::PdfPrinterName(), &print::OpenPdfPrinter}}; });
    const struct {
        const char* Name;
        ToolWindow Which;
        std::function<void(QWidget*)> Ask;
    } cases[] = {
        {"Rendering Options' ...", ToolWindow::RenderingOptions,
         [](QWidget* t) { QTest::mouseClick(qobject_cast<frmRender*>(t)->cmdBrowseOutputFile, Qt::LeftButton); }},
        {"File Properties' Save", ToolWindow::FileProperties,
         [](QWidget* t) { QTest::mouseClick(qobject_cast<frmProperties*>(t)->cmdSaveProperties, Qt::LeftButton); }},
        {"Materials' Load", ToolWindow::Materials,
         [](QWidget* t) { QTest::mouseClick(qobject_cast<frmMaterial*>(t)->cmdLoadMaterials, Qt::LeftButton); }},
        {"Materials' Save", ToolWindow::Materials,
         [](QWidget* t) { QTest::mouseClick(qobject_cast<frmMaterial*>(t)->cmdSaveMaterial, Qt::LeftButton); }},
        {"Print to PDF", ToolWindow::Print,
         [](QWidget* t) {
             auto* print = qobject_cast<frmPrint*>(t);
             print->cboPrinter->setCurrentIndex(print->cboPrinter->findText(print::PdfPrinterName()));
             QTest::mouseClick(print->cmdPrint, Qt::LeftButton);
         }},
    };
    modView::ToggleHistoryWindow();
    QWidget* history = Tool(ToolWindow::History);
    ASSERT_TRUE(history && history->isVisible());
    // Activated once: kept on top since.
    Activate(history);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        modView::Toggle(c.Which);
        QWidget* asking = Tool(c.Which);
        ASSERT_TRUE(asking && asking->isVisible());
        Activate(asking);
        RealDialogs real;
        const bool ran = WhileModal([&] { c.Ask(asking); }, [&](QWidget* d) {
            EXPECT_TRUE(qobject_cast<QFileDialog*>(d)) << d->metaObject()->className();
            EXPECT_EQ(d->parentWidget(), asking);
            for (QWidget* t : {asking, history}) {
                EXPECT_TRUE(t->isVisible());
                EXPECT_FALSE(t->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            }
        });
        EXPECT_TRUE(ran) << "no file dialog";
        for (QWidget* t : {asking, history}) {
            EXPECT_TRUE(t->isVisible());
            EXPECT_TRUE(t->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        }
        modView::Toggle(c.Which);
    }
    print::SetPrinterSource({});
}

// A window manager that minimises the frame minimises its tool windows with
// it and leaves them minimised. Once the frame is back, a tool window's key
// shows it in its normal state and leaves the frame as it is, time after
// time. A file dialog leaves a minimised one as it is.
TEST_F(ToolWindowsWithDocuments, ToolWindowsMinimisedWithTheFrameComeBackNormal)
{
    ASSERT_TRUE(NewByKey());
    Activate(Frame.get());
    QTest::keyClick(Frame.get(), Qt::Key_R, Qt::ControlModifier);
    QWidget* render = Tool(ToolWindow::RenderingOptions);
    ASSERT_TRUE(render && render->isVisible());
    const QRect at = render->geometry();
    const Qt::WindowStates frameState = Frame->windowState();
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        render->setWindowState(Qt::WindowMinimized);
        Frame->showMinimized();
        EXPECT_FALSE(render->isVisible());
        // Restored as a task bar restores it.
        Frame->setWindowState(frameState);
        Activate(Frame.get());
        QTest::keyClick(Frame.get(), Qt::Key_R, Qt::ControlModifier);
        EXPECT_TRUE(render->isVisible());
        EXPECT_FALSE(render->isMinimized());
        EXPECT_EQ(render->geometry(), at);
        EXPECT_EQ(Frame->windowState(), frameState);
        EXPECT_TRUE(modView::RenderingOptionsWindowVisible);
    }
    render->setWindowState(Qt::WindowMinimized);
    platform::SetFileDialogHandler([](const platform::FileDialogCall&) { return QString(); });
    Activate(Frame.get());
    QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(render->isMinimized());
    EXPECT_EQ(Frame->windowState(), frameState);
}

// Keys typed in a tool window reach that window, not the document's menu
// shortcuts; the shortcuts still act while the frame is active.
TEST_F(ToolWindowsWithDocuments, AKeyInAToolWindowReachesItBeforeTheDocumentsShortcuts)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    w->getRuler()->NewVGuide(w, 10, true);
    w->getRuler()->NewVGuide(w, 20, true);
    const QPoint steps = Steps(w);

    // Del in the Guides window removes the chosen guide and nothing else.
    modView::ToggleGuidesWindow();
    auto* guides = frmGuides::Instance();
    ASSERT_TRUE(guides && guides->isVisible());
    Activate(guides);
    QTreeWidget* list = guides->ListGuides;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("VGuide1"));
    EXPECT_EQ(Steps(w), steps);

    // Other shortcut keys of the document do nothing in the tool windows.
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Steps(w), steps);

    modView::ToggleHistoryWindow();
    auto* history = qobject_cast<frmHistory*>(Tool(ToolWindow::History));
    ASSERT_TRUE(history);
    Activate(history);
    history->ListHistory()->setFocus();
    QTest::keyClick(history->ListHistory(), Qt::Key_Delete);
    QTest::keyClick(history->ListHistory(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Steps(w), steps);

    modView::ToggleNavigatorWindow();
    auto* navigator = qobject_cast<frmNavigator*>(Tool(ToolWindow::Navigator));
    ASSERT_TRUE(navigator);
    Activate(navigator);
    for (QWidget* control : {static_cast<QWidget*>(navigator->SliderZoom), static_cast<QWidget*>(navigator->txtZoomValue)}) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Delete);
        QTest::keyClick(control, Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(Steps(w), steps);

    // A tool window still to come: its own keys and mnemonics work, the
    // document's shortcuts do not reach past it.
    int deletes = 0, applies = 0;
    struct DeletingList : QListWidget {
        std::function<void()> OnDelete;
        void keyPressEvent(QKeyEvent* e) override
        {
            if (e->key() == Qt::Key_Delete)
                OnDelete();
            else
                QListWidget::keyPressEvent(e);
        }
    };
    DeletingList* rows = nullptr;
    modView::RegisterToolWindow(ToolWindow::Print, [&] {
        auto* t = new QWidget;
        rows = new DeletingList;
        rows->setParent(t);
        rows->OnDelete = [&] { ++deletes; };
        auto* apply = new QPushButton(QStringLiteral("&Apply"), t);
        apply->move(0, 120);
        QObject::connect(apply, &QPushButton::clicked, [&] { ++applies; });
        return t;
    });
    modView::TogglePrintWindow();
    QWidget* later = Tool(ToolWindow::Print);
    ASSERT_TRUE(later && rows);
    Activate(later);
    rows->setFocus();
    QTest::keyClick(rows, Qt::Key_Delete);
    QTest::keyClick(rows, Qt::Key_A, Qt::AltModifier);
    // A mnemonic clicks its button after a short flash.
    EXPECT_TRUE(QTest::qWaitFor([&] { return applies > 0; }));
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(Steps(w), steps);
    modView::TogglePrintWindow();
    modView::RegisterToolWindow(ToolWindow::Print, {});

    // With the frame active, Del is the document's Delete again.
    Activate(Frame.get());
    w->setFocus();
    QTest::keyClick(Frame.get(), Qt::Key_Delete);
    EXPECT_EQ(Steps(w), steps + QPoint(1, 1));
    EXPECT_EQ(LastStep(w), QStringLiteral("Delete Objects"));
    EXPECT_EQ(guides->ListGuides->topLevelItemCount(), 1);
}

// A click on a tool window off its controls, or on its `...` tool button
// (its file dialog cancelled), leaves the focus and the caret in the box,
// as on a window without a scroll area.
TEST_F(ToolWindowsWithDocuments, AClickOffTheControlsOfAToolWindowLeavesTheFocusInItsBox)
{
    ASSERT_TRUE(NewByKey());
    modView::ToggleRenderingOptionsWindow();
    auto* render = qobject_cast<frmRender*>(Tool(ToolWindow::RenderingOptions));
    ASSERT_TRUE(render);
    Activate(render);
    int asked = 0;
    platform::SetFileDialogHandler([&asked](const platform::FileDialogCall&) {
        ++asked;
        return QString();
    });
    QLineEdit* box = render->txtScaleMin;
    QWidget* content = render->findChild<QScrollArea*>()->widget();
    const struct {
        const char* Name;
        QWidget* Clicked;
        QPoint At;
    } clicks[] = {
        {"off the controls", content, QPoint(1, 1)},
        {"...", render->cmdBrowseOutputFile, render->cmdBrowseOutputFile->rect().center()},
    };
    // Where Qt itself selects, so the box selects nothing later.
    box->setFocus(Qt::TabFocusReason);
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.Name);
        box->setText(QStringLiteral("123456"));
        box->setCursorPosition(2);
        QTest::mouseClick(c.Clicked, Qt::LeftButton, {}, c.At);
        ASSERT_TRUE(QTest::qWaitFor([render] { return render->isVisible() && render->isActiveWindow(); }));
        const QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(box->hasFocus()) << (focus ? focus->metaObject()->className() : "nothing");
        EXPECT_EQ(box->cursorPosition(), 2);
        EXPECT_FALSE(box->hasSelectedText());
    }
    EXPECT_EQ(asked, 1);
    modView::ToggleRenderingOptionsWindow();
}

// After the last document window has closed, Guides, History and Navigator
// show nothing, File Properties only its empty file rows, and none takes
// input; the next document window fills them again.
TEST_F(ToolWindowsWithDocuments, ToolWindowsShowNothingWithoutADocumentWindow)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    w->getRuler()->NewVGuide(w, 10, true);
    modView::ToggleGuidesWindow();
    modView::ToggleHistoryWindow();
    modView::ToggleNavigatorWindow();
    modView::ToggleFilePropertiesWindow();
    auto* guides = frmGuides::Instance();
    auto* history = qobject_cast<frmHistory*>(Tool(ToolWindow::History));
    auto* navigator = qobject_cast<frmNavigator*>(Tool(ToolWindow::Navigator));
    auto* properties = qobject_cast<frmProperties*>(Tool(ToolWindow::FileProperties));
    ASSERT_TRUE(guides && history && navigator && properties);
    modNavigator::DrawNavigator(w);
    ASSERT_EQ(guides->ListGuides->topLevelItemCount(), 1);
    ASSERT_GT(history->ListHistory()->model()->rowCount(), 0);
    ASSERT_FALSE(navigator->Thumbnail.isNull());
    ASSERT_FALSE(properties->Rows().isEmpty());

    w->SetChanged(false);
    w->CloseWindow();
    Flush();
    ASSERT_TRUE(Windows().isEmpty());
    EXPECT_EQ(guides->ListGuides->topLevelItemCount(), 0);
    EXPECT_EQ(history->ListHistory()->model()->rowCount(), 0);
    EXPECT_TRUE(navigator->Thumbnail.isNull());
    EXPECT_EQ(navigator->txtZoomValue->text(), QStringLiteral("%"));
    const QList<PropertyRow> fileRowsOnly = {{"File", "", true}, {"Filename", ""}, {"Window", ""}, {}};
    EXPECT_EQ(properties->Rows(), fileRowsOnly);
    const QList<QWidget*> controls = {guides->ListGuides, guides->cmdAdd, guides->cmdDelete, guides->cmdReset,
                                      history->ListHistory(), history->ResetButton(), navigator->SliderZoom,
                                      navigator->txtZoomValue, navigator->picNavigator,
                                      properties->ListProperties};
    for (QWidget* c : controls)
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    // Its activation shows nothing either.
    Activate(history);
    EXPECT_EQ(history->ListHistory()->model()->rowCount(), 0);
    // Esc still hides a window.
    QTest::keyClick(guides, Qt::Key_Escape);
    EXPECT_FALSE(guides->isVisible());

    // The next document window fills them.
    frmPattern* next = NewByKey();
    ASSERT_TRUE(next);
    for (QWidget* c : controls)
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_GT(history->ListHistory()->model()->rowCount(), 0);
    EXPECT_FALSE(navigator->Thumbnail.isNull());
    EXPECT_GT(properties->Rows().size(), fileRowsOnly.size());
}

// File Properties shows the active document right after an Open and a Save.
TEST_F(ToolWindowsWithDocuments, FilePropertiesFollowOpenAndSave)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    modView::ToggleFilePropertiesWindow();
    auto* properties = qobject_cast<frmProperties*>(Tool(ToolWindow::FileProperties));
    ASSERT_TRUE(properties);
    const auto value = [](const char* name) { return FilePropertyValue(QString::fromLatin1(name)); };
    const QString file = Path("props.xml");
    {
        ScriptedFiles files{file};
        QTest::keyClick(Frame.get(), Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_EQ(value("Filename"), file);
    EXPECT_EQ(value("Window"), w->windowTitle());

    {
        ScriptedFiles files{file};
        QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
    }
    Flush();
    frmPattern* opened = Active();
    ASSERT_NE(opened, w);
    EXPECT_EQ(value("Filename"), file);
    EXPECT_EQ(value("Window"), opened->windowTitle());
}

// Every tool window and dialog on the short screens (1024 x 600, 800 x 500
// at double scale, and 640 x 400, shorter than the tallest): opened by the gesture that opens it, with the
// pointer near each corner, its frame lies on the screen and every control
// is on it or in a scroll area that scrolls to it.
TEST_F(OnShortScreens, EveryToolWindowAndDialogOpensInReach)
{
    // A document with objects for the object list.
    frmPattern* w = nullptr;
    {
        ScriptedFiles files{FixturePath(QStringLiteral("selection.xml"))};
        QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
        Flush();
        w = Active();
    }
    ASSERT_TRUE(w);
    ASSERT_GT(w->GetMeshEngine()->SegmentCount, 0);

    // Tool windows through their menu items, or their keys; a second
    // gesture hides them again. (The Mesh window and Program Settings have
    // tests of their own that go through their tabs.)
    const auto key = [this, w](Qt::Key k, Qt::KeyboardModifiers m) {
        return [this, w, k, m] {
            QApplication::setActiveWindow(Frame.get());
            QTest::keyClick(w, k, m);
        };
    };
    const auto item = [w](const char* name) { return [w, name] { ItemOf(w, name)->trigger(); }; };
    struct ToolCase {
        ToolWindow Which;
        std::function<void()> Gesture;
    };
    const ToolCase tools[] = {
        {ToolWindow::RenderingOptions, key(Qt::Key_R, Qt::ControlModifier)},
        {ToolWindow::Sampler, item("mnuViewSampler")},
        {ToolWindow::Navigator, item("mnuViewNavigator")},
        {ToolWindow::Numeric, item("mnuViewMRS")},
        {ToolWindow::SegmentPrimitives, item("mnuEditCreateSegment")},
        {ToolWindow::Print, item("mnuWindowPrint")},
        {ToolWindow::FileProperties, item("mnuFileProperties")},
        {ToolWindow::Materials, item("mnuWindowMaterial")},
        {ToolWindow::History, item("mnuViewHistory")},
        {ToolWindow::Guides, item("mnuViewGuideDialog")},
        {ToolWindow::ObjectProperties, key(Qt::Key_F4, {})},
    };
    // Dialogs through the gestures that open them; a tool window they need
    // is opened first and hidden afterwards.
    struct DialogCase {
        const char* Name;
        std::function<void()> Gesture;
        bool Modal;
    };
    const DialogCase dialogs[] = {
        {"Canvas Properties", item("mnuCanvasProperties"), false},
        {"Info Text",
         [&] {
             if (!modUI::InfoTextToolActive)
                 ItemOf(w, "mnuEditInfoText")->trigger();
             QTest::mouseClick(w->CanvasPicture(), Qt::LeftButton, {}, QPoint(40, 30));
         },
         true},
        {"Guide Parameters from the Guides window",
         [&] {
             modView::ToggleGuidesWindow();
             frmGuides::Instance()->cmdAdd->click();
         },
         true},
        {"Material Parameters",
         [&] {
             modView::ToggleMaterialsWindow();
             qobject_cast<frmMaterial*>(Tool(ToolWindow::Materials))->cmdAdd->click();
         },
         true},
        {"Object Parameters",
         [&] {
             modView::ToggleObjectPropertiesWindow();
             QTreeWidget* list = qobject_cast<frmObjectProperties*>(Tool(ToolWindow::ObjectProperties))->ListObjects();
             ASSERT_GT(list->topLevelItemCount(), 0);
             const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
         },
         true},
    };

    for (QScreen* screen : ShortScreens()) {
        ASSERT_TRUE(screen);
        Room = screen->availableGeometry();
        for (const QPoint& pointer : NearCorners(Room)) {
            SCOPED_TRACE(testing::Message() << screen->name().toStdString() << " " << pointer.x() << ","
                                            << pointer.y());
            for (const ToolCase& t : tools) {
                QCursor::setPos(pointer);
                t.Gesture();
                QWidget* shown = Tool(t.Which);
                ASSERT_TRUE(shown && shown->isVisible()) << int(t.Which);
                Check(shown);
                t.Gesture();
                EXPECT_FALSE(shown->isVisible()) << int(t.Which);
            }
            for (const DialogCase& d : dialogs) {
                SCOPED_TRACE(d.Name);
                QCursor::setPos(pointer);
                if (d.Modal) {
                    CheckModal(d.Gesture);
                } else {
                    const int before = Checked;
                    d.Gesture();
                    EXPECT_EQ(Checked, before + 1);
                }
                // The tool windows the gesture used go out of sight again.
                for (ToolWindow which : {ToolWindow::Guides, ToolWindow::Materials, ToolWindow::ObjectProperties}) {
                    if (QWidget* t = Tool(which); t && t->isVisible())
                        modView::Toggle(which);
                }
            }
        }
    }
}

// The main frame maximised on each short screen, with a document window from
// New and the progress strip of a running operation: the frame lies on the
// screen and the strip's Cancel button is on it.
TEST_F(OnShortScreens, TheFrameWithADocumentAndProgressFitsTheScreen)
{
    for (QScreen* screen : ShortScreens()) {
        ASSERT_TRUE(screen);
        SCOPED_TRACE(screen->name().toStdString());
        Room = screen->availableGeometry();
        Frame->showNormal();
        Frame->setGeometry(Room);
        Frame->showMaximized();
        // New places its Canvas Properties at the pointer.
        QCursor::setPos(Room.center());
        QApplication::setActiveWindow(Frame.get());
        frmPattern* w = NewByKey();
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->SubWindow()->isMaximized());
        modProgress::StartProgress(QStringLiteral("Working"), 1, 10, true);
        ASSERT_TRUE(Frame->CancelProgressButton()->isVisible());
        Check(Frame.get());
        modProgress::EndProgress();
        w->SubWindow()->close();
        Flush();
    }
}

// On each short screen, every tool window that scrolls there: a wheel turn
// over a list, spin box, slider or tab strip, scrolled into sight, scrolls
// the window and leaves the control's value and the focus as they were,
// whether the user has clicked the control or not. Where Rendering Options
// fits the screen, a turn over a list steps it, clicked or not.
TEST_F(OnShortScreens, AWheelTurnOverAControlScrollsTheWindowFocusOrNot)
{
    StopTheClock();
    QScreen* big = QGuiApplication::primaryScreen();
    Room = big->availableGeometry();
    QCursor::setPos(Room.topLeft() + QPoint(5, 5));
    ASSERT_TRUE(NewByKey());
    const ToolWindow scrolling[] = {ToolWindow::RenderingOptions, ToolWindow::MeshOptions, ToolWindow::Numeric,
                                    ToolWindow::SegmentPrimitives, ToolWindow::Sampler, ToolWindow::Print,
                                    ToolWindow::FileProperties, ToolWindow::Materials, ToolWindow::History,
                                    ToolWindow::Guides};
    QMap<QString, int> turned;  // controls turned, by screen and window
    for (QScreen* screen : ShortScreens()) {
        ASSERT_TRUE(screen);
        Room = screen->availableGeometry();
        for (ToolWindow which : scrolling) {
            QWidget* form = ShowAt(which, Room);
            ASSERT_TRUE(form);
            const QString where = screen->name() + QLatin1Char(' ') + form->windowTitle();
            SCOPED_TRACE(where.toStdString());
            QScrollArea* area = AreaOf(form);
            QScrollBar* bar = area->verticalScrollBar();
            if (bar->maximum() > 0) {
                Activate(form);
                auto* tabs = area->widget()->findChild<QTabBar*>();
                const int tab = tabs ? tabs->currentIndex() : 0;
                for (int t = 0; t < (tabs ? tabs->count() : 1); ++t) {
                    if (tabs)
                        tabs->setCurrentIndex(t);
                    for (QWidget* c : area->widget()->findChildren<QWidget*>()) {
                        if (!StepsOnWheel(c) || !c->isVisibleTo(form) || !c->isEnabled())
                            continue;
                        SCOPED_TRACE(c->objectName().toStdString());
                        for (const bool clicked : {false, true}) {
                            SCOPED_TRACE(clicked ? "clicked" : "not clicked");
                            const QPoint at = IntoSight(area, c);
                            ClearFocus();
                            if (clicked)
                                c->setFocus(Qt::MouseFocusReason);
                            const QString value = ValueOf(c);
                            EXPECT_TRUE(FlickAwayFromTheEnd(form, at));
                            EXPECT_EQ(ValueOf(c), value);
                            EXPECT_EQ(c->hasFocus(), clicked);
                        }
                        ++turned[where];
                    }
                }
                if (tabs)
                    tabs->setCurrentIndex(tab);
            }
            modView::Toggle(which);
            EXPECT_FALSE(form->isVisible());
        }
    }
    // Every list of Rendering Options and of the Mesh window was turned on
    // the screen of 800 x 500 at double scale.
    const QString scaled = QLatin1String(ScaledScreenName);
    EXPECT_GE(turned.value(scaled + QStringLiteral(" Rendering Options")), 5);
    EXPECT_GE(turned.value(scaled + QStringLiteral(" Mesh")), 2);
    EXPECT_GT(turned.value(QLatin1String(TinyScreenName) + QStringLiteral(" Transform")), 0);

    // Where the window fits, a turn steps the list and gives it the focus;
    // clicked, it steps on the wheel too.
    Room = big->availableGeometry();
    auto* render = qobject_cast<frmRender*>(ShowAt(ToolWindow::RenderingOptions, Room));
    ASSERT_TRUE(render);
    ASSERT_EQ(AreaOf(render)->verticalScrollBar()->maximum(), 0);
    Activate(render);
    ClearFocus();
    {
        const ListState keep(render->cboRenderMode);
        ASSERT_EQ(render->cboRenderMode->currentText(), "Preview");
        const QPoint at = render->cboRenderMode->mapToGlobal(render->cboRenderMode->rect().center());
        Pause();
        TurnWheel(render, at, -120);
        EXPECT_EQ(render->cboRenderMode->currentText(), "Production");
        EXPECT_TRUE(render->cboRenderMode->hasFocus());
        render->cboRenderMode->clearFocus();
        QLineEdit* text = render->cboRenderMode->lineEdit();
        QTest::mouseClick(text, Qt::LeftButton, {}, text->mapFromGlobal(at));
        ASSERT_TRUE(render->cboRenderMode->hasFocus());
        Pause();
        TurnWheel(render, at, 120);
        EXPECT_EQ(render->cboRenderMode->currentText(), "Preview");
    }
    modView::ToggleRenderingOptionsWindow();
}

// On the screen of 800 x 500 at double scale, in Rendering Options and the
// Mesh window, each list that lies a wheel click's scroll or more below the
// window's top, given the focus as a click gives it, with the window scrolled
// so that the pointer, a click's scroll above the list, is in sight and a
// flick down brings the list under it: flicks of the wheel with pauses
// between them scroll the window down over the list and back up to its top,
// and no list of the window changes.
TEST_F(OnShortScreens, FlicksOfTheWheelScrollTheWindowAndStepNoList)
{
    StopTheClock();
    const QMap<QString, int> turned = ForEachListOfRenderingAndMesh([&](QWidget* form, QComboBox* list) {
        QScrollArea* area = AreaOf(form);
        QScrollBar* bar = area->verticalScrollBar();
        const int click = std::min(bar->maximum(), QApplication::wheelScrollLines() * bar->singleStep());
        const int centre = list->mapTo(area->widget(), list->rect().center()).y();
        if (click <= 0 || centre < click)
            return false;
        // The pointer in the middle of the window, or as near as it goes.
        bar->setValue(std::clamp(centre - click - area->viewport()->height() / 2, 0, bar->maximum() - click));
        const QPoint above = list->mapToGlobal(list->rect().center()) - QPoint(0, click);
        EXPECT_TRUE(area->viewport()->rect().contains(area->viewport()->mapFromGlobal(above)));
        EXPECT_FALSE(list->rect().contains(list->mapFromGlobal(above)));
        const QString values = ListValues(form);
        list->setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(list->hasFocus());
        for (int flick = 0; flick < 3; ++flick) {
            Pause();
            TurnWheel(form, above, -120);
            EXPECT_EQ(ListValues(form), values) << "flick down " << flick;
            if (flick == 0) {
                EXPECT_TRUE(list->rect().contains(list->mapFromGlobal(above)));
            }
        }
        for (int flick = 0; flick < 20 && bar->value() > 0; ++flick) {
            Pause();
            TurnWheel(form, above, 120);
            EXPECT_EQ(ListValues(form), values) << "flick up " << flick;
        }
        EXPECT_EQ(bar->value(), 0);
        EXPECT_TRUE(list->hasFocus());
        return true;
    });
    EXPECT_GE(turned.value(QStringLiteral("Rendering Options")), 4);
    EXPECT_EQ(turned.value(QStringLiteral("Mesh")), 2);
}

// In Rendering Options and the Mesh window on the screen of 800 x 500 at
// double scale, each list scrolled into sight: a real click in its text, a
// pause, and a wheel click with the pointer resting there scroll the window
// and change no list; the list keeps the focus, and a Down key steps it.
TEST_F(OnShortScreens, AClickedListLeavesTheWheelToTheWindow)
{
    StopTheClock();
    const QMap<QString, int> clicked = ForEachListOfRenderingAndMesh([&](QWidget* form, QComboBox* list) {
        QScrollArea* area = AreaOf(form);
        QLineEdit* text = list->lineEdit();
        if (list->count() < 2 || !text)
            return false;
        const QPoint at = IntoSight(area, list);
        ClearFocus();
        QTest::mouseClick(text, Qt::LeftButton, {}, text->mapFromGlobal(at));
        EXPECT_TRUE(list->hasFocus());
        const QString values = ListValues(form);
        EXPECT_TRUE(FlickAwayFromTheEnd(form, at));
        EXPECT_EQ(ListValues(form), values);
        EXPECT_TRUE(list->hasFocus());
        const int index = list->currentIndex();
        QTest::keyClick(list, index + 1 < list->count() ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_NE(list->currentIndex(), index);
        return true;
    });
    EXPECT_GE(clicked.value(QStringLiteral("Rendering Options")), 5);
    EXPECT_GE(clicked.value(QStringLiteral("Mesh")), 2);
}

// The Transform window's Angle slider clicked on its handle, on the 640 x 400
// screen, and the Mesh window's tab strip reached by Tab, on the screen of
// 800 x 500 at double scale: a wheel turn over them scrolls the window and
// keeps their value and the focus.
TEST_F(OnShortScreens, AClickedSliderAndATabbedToTabStripLeaveTheWheelToTheWindow)
{
    StopTheClock();
    struct Case {
        QScreen* Screen;
        ToolWindow Which;
        const char* Control;
    };
    const Case cases[] = {{TinyScreen(), ToolWindow::Numeric, "slideTheta"},
                          {ScaledScreen(), ToolWindow::MeshOptions, "TabStripElements"}};
    for (const Case& k : cases) {
        ASSERT_TRUE(k.Screen);
        Room = k.Screen->availableGeometry();
        QWidget* form = ShowAt(k.Which, Room);
        ASSERT_TRUE(form);
        SCOPED_TRACE(k.Control);
        QScrollArea* area = AreaOf(form);
        QScrollBar* bar = area->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        auto* c = area->widget()->findChild<QWidget*>(QLatin1String(k.Control));
        ASSERT_TRUE(c);
        Activate(form);
        ClearFocus();
        QPoint at = IntoSight(area, c);
        if (auto* slider = qobject_cast<QSlider*>(c)) {
            const QPoint handle = SliderHandleCentre(slider);
            QTest::mousePress(slider, Qt::LeftButton, {}, handle);
            QTest::mouseRelease(slider, Qt::LeftButton, {}, handle);
            at = slider->mapToGlobal(handle);
        } else {
            // Tab from the first control until the strip has the focus.
            area->widget()->findChild<QLineEdit*>()->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < 60 && !c->hasFocus(); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            at = IntoSight(area, c);
        }
        ASSERT_TRUE(c->hasFocus());
        const QString value = ValueOf(c);
        EXPECT_TRUE(FlickAwayFromTheEnd(form, at));
        EXPECT_EQ(ValueOf(c), value);
        EXPECT_TRUE(c->hasFocus());
        modView::Toggle(k.Which);
    }
}

// A form of the shared scroll area taller than the 640 x 400 screen, with a
// list view of its own a click's scroll below the pointer: a turn that
// scrolls the form goes on scrolling it when the list comes under the
// pointer, and the list stays; a new turn over the list scrolls the list.
TEST_F(OnShortScreens, AWheelTurnThatScrollsTheWindowPassesOverAListViewItBringsUnderThePointer)
{
    StopTheClock();
    Room = TinyScreen()->availableGeometry();
    FormWithListView form(Room, 150);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form.Form));
    QScrollBar* bar = form.Bar();
    QScrollBar* own = form.List->verticalScrollBar();
    const int click = QApplication::wheelScrollLines() * bar->singleStep();
    ASSERT_GE(bar->maximum(), 3 * click);
    const QPoint onList = form.List->mapToGlobal(form.List->rect().center());
    const QPoint above = onList - QPoint(0, click);
    ASSERT_FALSE(form.List->rect().contains(form.List->mapFromGlobal(above)));
    const int expected[] = {1, 2, 3, 2, 1, 0};
    for (int i = 0; i < 6; ++i) {
        Now += 100;
        TurnWheel(&form.Form, above, i < 3 ? -120 : 120);
        EXPECT_EQ(bar->value(), expected[i] * click) << "click " << i;
        EXPECT_EQ(own->value(), 0) << "click " << i;
    }
    Pause();
    TurnWheel(&form.Form, onList, -120);
    EXPECT_GT(own->value(), 0);
    EXPECT_EQ(bar->value(), 0);

    // With the list near the form's foot: a turn that has brought the form
    // to its end stays the form's over the list, though the form moves no
    // more.
    FormWithListView low(Room, 780);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&low.Form));
    QScrollBar* lowBar = low.Bar();
    QScrollBar* lowOwn = low.List->verticalScrollBar();
    ASSERT_GE(lowBar->maximum(), click);
    lowBar->setValue(lowBar->maximum());
    const QPoint atEnd = low.List->mapToGlobal(low.List->rect().center());
    lowBar->setValue(lowBar->maximum() - click);
    ASSERT_FALSE(low.List->rect().contains(low.List->mapFromGlobal(atEnd)));
    Pause();
    for (int i = 0; i < 4; ++i) {
        Now += 100;
        TurnWheel(&low.Form, atEnd, -120);
        EXPECT_EQ(lowBar->value(), lowBar->maximum()) << "click " << i;
        EXPECT_EQ(lowOwn->value(), 0) << "click " << i;
    }
}

// The same form with the list view near its top, both at their tops: a
// wheel click up over the list moves neither, so it begins no turn of the
// form's, and a click down at once scrolls the list and leaves the form.
TEST_F(OnShortScreens, AWheelClickThatMovesNothingLeavesTheTurnToTheListView)
{
    StopTheClock();
    Room = TinyScreen()->availableGeometry();
    FormWithListView form(Room, 10);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form.Form));
    QScrollBar* bar = form.Bar();
    QScrollBar* own = form.List->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const QPoint onList = form.List->mapToGlobal(form.List->rect().center());
    Now += 100;
    TurnWheel(&form.Form, onList, 120);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(own->value(), 0);
    Now += 100;
    TurnWheel(&form.Form, onList, -120);
    EXPECT_GT(own->value(), 0);
    EXPECT_EQ(bar->value(), 0);
}
