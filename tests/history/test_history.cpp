#include "HeldKey.h"
#include "SampleDocument.h"
#include "docwin/DocWinFixture.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "shell/ImageLists.h"
#include "shell/Toolbar.h"
#include "shell/clsHistory.h"
#include "shell/frmHistory.h"
#include "platform/PictureBox.h"
#include "shell/modView.h"
#include "view/CanvasProperties.h"
#include "view/modNavigator.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

using namespace testsupport;
using platform::MsgResult;

namespace {

struct RowState {
    QString Action;
    bool Checked;
    bool Bold;
    QColor Colour;
    bool operator==(const RowState&) const = default;
};

void PrintTo(const RowState& r, std::ostream* os)
{
    *os << r.Action.toStdString() << (r.Checked ? " checked" : "") << (r.Bold ? " bold" : "") << " "
        << r.Colour.name().toStdString();
}

}  // namespace

class History : public DocWinTest {
protected:
    void SetUp() override
    {
        DocWinTest::SetUp();
        W = NewByKey();
        ASSERT_TRUE(W);
        W->SetRedrawSteps(Redraws);
    }
    void TearDown() override
    {
        modView::HistoryWindowVisible = false;
        DocWinTest::TearDown();
    }

    std::shared_ptr<clsHistory> H() const { return W->getHistoryEngine(); }
    // The names of the window's segments: the state each test step leaves.
    static QString State(frmPattern* w)
    {
        QStringList names;
        for (std::int32_t i = 1; i <= w->GetMeshEngine()->SegmentCount; ++i)
            names << w->GetMeshEngine()->GetSegment(i).Name;
        return names.join(QLatin1Char(','));
    }
    QString State() const { return State(W); }
    // An edit (a segment named after it) and its step.
    void Record(const QString& name, frmPattern* w = nullptr)
    {
        w = w ? w : W;
        Segment s;
        s.Name = name;
        w->GetMeshEngine()->AddSegment(s);
        w->getHistoryEngine()->Add(w, name, QStringLiteral("PointMove"));
    }
    void Clear()
    {
        ScriptedMessages m{{"Do you really want to clear History?", MsgResult::Yes}};
        W->ClearHistory();
    }
    frmHistory* Window() const
    {
        return qobject_cast<frmHistory*>(modView::GetToolWindow(modView::ToolWindow::History));
    }
    QAbstractItemModel* Model() const { return Window()->ListHistory()->model(); }
    QStringList Rows() const
    {
        QStringList out;
        for (int r = 0; r < Model()->rowCount(); ++r)
            out << Model()->index(r, 1).data().toString();
        return out;
    }
    QList<RowState> Marks() const
    {
        QList<RowState> out;
        for (int r = 0; r < Model()->rowCount(); ++r) {
            const QModelIndex text = Model()->index(r, 1);
            out.append({text.data().toString(), Model()->index(r, 0).data(Qt::CheckStateRole) == Qt::Checked,
                        text.data(Qt::FontRole).value<QFont>().bold(), text.data(Qt::ForegroundRole).value<QColor>()});
        }
        return out;
    }
    // The selected row, 1-based; 0 for none.
    int SelectedRow() const
    {
        const QModelIndexList sel = Window()->ListHistory()->selectionModel()->selectedRows();
        return sel.size() == 1 ? sel.first().row() + 1 : 0;
    }
    bool Plain() const
    {
        for (int r = 0; r < Model()->rowCount(); ++r) {
            if (Model()->index(r, 0).data(Qt::CheckStateRole).isValid() ||
                Model()->index(r, 1).data(Qt::ForegroundRole).isValid() ||
                Model()->index(r, 1).data(Qt::FontRole).isValid())
                return false;
        }
        return true;
    }
    void ClickRow(int row)
    {
        QTreeView* list = Window()->ListHistory();
        const QRect r = list->visualRect(list->model()->index(row - 1, 1));
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

    frmPattern* W = nullptr;
    std::shared_ptr<RedrawCounter> Redraws = std::make_shared<RedrawCounter>();
};

TEST_F(History, ARecordingAfterUndoReplacesTheUndoneSteps)
{
    const QColor black(0, 0, 0), grey(200, 200, 200);
    Clear();
    EXPECT_EQ(H()->StepCount, 0);
    EXPECT_TRUE(Rows().isEmpty());
    for (const char* name : {"A", "B", "C", "D"})
        Record(name);
    EXPECT_EQ(Rows(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(SelectedRow(), 4);
    EXPECT_TRUE(Plain());

    // Undo by the toolbar and by the menu.
    Frame->ToolbarButton("Undo")->trigger();
    modGlobal::FindMenuItem(W, "mnuEditUndo")->trigger();
    EXPECT_EQ(H()->Position, 2);
    EXPECT_EQ(State(), "A,B");
    EXPECT_EQ(Marks(), (QList<RowState>{{"A", true, false, black},
                                        {"B", true, false, black},
                                        {"C", false, true, grey},
                                        {"D", false, true, grey}}));
    EXPECT_EQ(SelectedRow(), 2);

    Record("X");
    EXPECT_EQ(Rows(), (QStringList{"A", "B", "X"}));
    EXPECT_TRUE(Plain());
    EXPECT_EQ(SelectedRow(), 3);
    EXPECT_EQ(H()->Position, 3);
    W->HistoryStateBack();
    EXPECT_EQ(State(), "A,B");
    // Redo by the menu's key.
    QTest::keyClick(W, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(State(), "A,B,X");
}

TEST_F(History, UndoAtTheStartAndRedoAtTheEndChangeNothing)
{
    Record("A");
    W->HistoryStateBack();
    ASSERT_EQ(H()->Position, 1);
    const auto doc = W->GetMeshEngine();
    const int redraws = Redraws->Count;
    W->HistoryStateBack();
    EXPECT_EQ(H()->Position, 1);
    EXPECT_EQ(W->GetMeshEngine(), doc);
    EXPECT_EQ(Redraws->Count, redraws);

    // Redo at the last step: a change that recorded no step stays.
    W->HistoryStateForward();
    ASSERT_EQ(State(), "A");
    Segment extra;
    extra.Name = "B";
    W->GetMeshEngine()->AddSegment(extra);
    W->GetMeshEngine()->ZoomFactor = 3;
    const auto edited = W->GetMeshEngine();
    const int before = Redraws->Count;
    W->HistoryStateForward();
    EXPECT_EQ(H()->Position, 2);
    EXPECT_EQ(W->GetMeshEngine(), edited);
    EXPECT_EQ(State(), "A,B");
    EXPECT_EQ(W->GetMeshEngine()->ZoomFactor, 3);
    EXPECT_EQ(Redraws->Count, before);

    // An empty history: neither undo nor redo changes anything.
    Clear();
    const auto kept = W->GetMeshEngine();
    const int cleared = Redraws->Count;
    W->HistoryStateBack();
    EXPECT_EQ(H()->Position, 1);
    EXPECT_EQ(W->GetMeshEngine(), kept);
    W->HistoryStateForward();
    EXPECT_EQ(W->GetMeshEngine(), kept);
    EXPECT_EQ(Redraws->Count, cleared);
    EXPECT_EQ(State(), "A,B");
    // The next recording is step 1.
    Record("B");
    EXPECT_EQ(H()->StepCount, 1);
    EXPECT_EQ(H()->Position, 1);
    EXPECT_EQ(Rows(), QStringList{"B"});
}

// Undo, Redo and a History pick that leave the saved step mark the document
// changed: its caption shows "*" and closing asks.
TEST_F(History, LeavingTheSavedStepMarksTheDocumentChangedAndClosingAsks)
{
    const QString file = Path("lines.xml");
    const auto saveAs = [&] {
        ScriptedFiles files{file};
        modGlobal::FindMenuItem(W, "mnuFileSaveAs")->trigger();
        ASSERT_FALSE(W->getChanged());
        ASSERT_FALSE(W->windowTitle().contains(QLatin1Char('*')));
    };
    const auto closeAsks = [&] { ExpectCloseAsks(W, QStringLiteral("lines")); };
    Record("A");
    Record("B");
    modView::ToggleHistoryWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window()->isVisible(); }));

    const struct {
        const char* gesture;
        std::function<void()> leave;
        QString state;
    } cases[] = {
        {"toolbar Undo", [&] { Frame->ToolbarButton("Undo")->trigger(); }, "A"},
        {"Ctrl+Z", [&] { QTest::keyClick(W, Qt::Key_Z, Qt::ControlModifier); }, "A"},
        {"History row", [&] { ClickRow(1); }, ""},
        {"Redo after an undo and a save",
         [&] {
             W->HistoryStateBack();
             saveAs();
             QTest::keyClick(W, Qt::Key_Y, Qt::ControlModifier);
         },
         "A,B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        H()->SetPosition(W, 3);
        saveAs();
        c.leave();
        EXPECT_EQ(State(), c.state);
        closeAsks();
    }
    // Quitting asks too.
    H()->SetPosition(W, 3);
    saveAs();
    QTest::keyClick(W, Qt::Key_Z, Qt::ControlModifier);
    {
        ScriptedMessages m{{"Do you really want to Quit Corvane?", MsgResult::Yes},
                           {"The File has been changed. Do you want to save changes?", MsgResult::Cancel}};
        EXPECT_FALSE(Frame->close());
        EXPECT_EQ(m.Shown().size(), 2u);
    }
    EXPECT_EQ(Windows(), QList<frmPattern*>{W});

    // Zoom In after the last step, then Redo, or Down on the History list's
    // last row: the zoom and the document stay, and nothing is marked.
    H()->SetPosition(W, 3);
    saveAs();
    modGlobal::FindMenuItem(W, "mnuViewZoomIn")->trigger();
    const double zoom = W->GetMeshEngine()->ZoomFactor;
    ASSERT_GT(zoom, 1);
    W->SetChanged(false);
    QTest::keyClick(W, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(Window()->ListHistory(), Qt::Key_Down);
    EXPECT_EQ(W->GetMeshEngine()->ZoomFactor, zoom);
    EXPECT_EQ(State(), "A,B");
    EXPECT_EQ(H()->Position, 3);
    EXPECT_FALSE(W->getChanged());
}

TEST_F(History, TheLimitDropsTheOldestSteps)
{
    struct Case {
        const char* Name;
        std::int32_t Limit;
        int Undos;            // after recording A..E
        std::int32_t Lower;   // limit set before the last recording; 0 keeps it
        QStringList Expected; // after recording X
        QString UndoShows;    // state after one undo from X
    };
    const std::vector<Case> cases = {
        {"the oldest goes", 3, 0, 0, {"D", "E", "X"}, "A,B,C,D,E"},
        // The undone steps go before the limit is applied.
        {"redo part first", 5, 3, 0, {"A", "B", "X"}, "A,B"},
        {"lowered limit trims", 255, 0, 2, {"E", "X"}, "A,B,C,D,E"},
        {"limit one", 1, 0, 0, {"X"}, "A,B,C,D,E,X"},
        {"limit zero keeps one", 0, 0, 0, {"X"}, "A,B,C,D,E,X"},
        {"negative limit keeps one", -4, 0, 0, {"X"}, "A,B,C,D,E,X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        W = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Pattern, false));
        ASSERT_TRUE(W);
        Clear();
        modSettings::HistorySteps = c.Limit;
        for (const char* name : {"A", "B", "C", "D", "E"})
            Record(name);
        EXPECT_LE(H()->StepCount, std::max(1, c.Limit));
        for (int i = 0; i < c.Undos; ++i)
            W->HistoryStateBack();
        if (c.Lower)
            modSettings::HistorySteps = c.Lower;
        Record("X");
        EXPECT_EQ(Rows(), c.Expected);
        EXPECT_EQ(H()->StepCount, c.Expected.size());
        EXPECT_EQ(H()->Position, H()->StepCount);
        for (int i = 1; i <= H()->StepCount; ++i)
            EXPECT_EQ(H()->GetStep(i).Action, c.Expected[i - 1]);
        W->HistoryStateBack();
        EXPECT_EQ(State(), c.UndoShows);
    }
}

TEST_F(History, TheDefaultLimitKeeps255Steps)
{
    for (int i = 1; i <= 255; ++i)
        Record(QString::number(i));
    EXPECT_EQ(H()->StepCount, 255);
    EXPECT_EQ(Rows().first(), "1");  // "New File" went
    EXPECT_EQ(Rows().size(), 255);
}

TEST_F(History, ClickingARowOrAnArrowKeyRestoresThatStep)
{
    modView::ToggleHistoryWindow();
    ASSERT_TRUE(Window()->isVisible());
    EXPECT_EQ(Window()->windowTitle(), "History");
    EXPECT_EQ(Model()->headerData(1, Qt::Horizontal).toString(), "Action");
    EXPECT_TRUE(Model()->headerData(0, Qt::Horizontal).toString().isEmpty());
    Clear();
    for (const char* name : {"A", "B", "C"})
        Record(name);
    Flush();
    EXPECT_EQ(Rows(), (QStringList{"A", "B", "C"}));

    ClickRow(1);
    EXPECT_EQ(H()->Position, 1);
    EXPECT_EQ(State(), "A");
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(Marks()[1].Bold, true);

    // Clicking the current row puts copies of it back and redraws.
    const auto doc = W->GetMeshEngine();
    const int redraws = Redraws->Count;
    ClickRow(1);
    EXPECT_NE(W->GetMeshEngine(), doc);
    EXPECT_EQ(State(), "A");
    EXPECT_GT(Redraws->Count, redraws);

    // Down redoes, Up undoes; the selection follows the position.
    QTreeView* list = Window()->ListHistory();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(H()->Position, 2);
    EXPECT_EQ(State(), "A,B");
    EXPECT_EQ(SelectedRow(), 2);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(H()->Position, 3);
    EXPECT_EQ(SelectedRow(), 3);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(State(), "A,B");
    EXPECT_EQ(SelectedRow(), 2);

    // A pick of another step marks the document changed and leaves the
    // mode alone.
    W->SetChanged(false);
    ClickRow(3);
    EXPECT_TRUE(W->getChanged());
    EXPECT_EQ(W->getOutputMode(), OutputMode::Pattern);

    // With no active document window the list is empty and a click or a
    // key does nothing.
    modGlobal::SetActiveDocumentWindow(nullptr);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(list->isEnabled());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(40, 8));
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(H()->Position, 3);
}

// An arrow key moves through the history when released after a press in the
// window: once for a key held there whose repeats came from X, at each
// release where the repeats came as flagged releases and presses. A key
// pressed in another window or held in another program moves nothing.
TEST_F(History, AnArrowPressedInAnotherWindowMovesNothingOnItsRelease)
{
    modView::ToggleHistoryWindow();
    Clear();
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"})
        Record(name);
    Flush();
    ClickRow(1);
    ASSERT_EQ(H()->Position, 1);
    QTreeView* list = Window()->ListHistory();
    QLineEdit other;
    ScriptedKeyboard keyboard;
    const std::vector<std::tuple<const char*, QWidget*, Repeats, int>> cases = {
        {"pressed in another window", &other, Repeats::X, 1},
        {"held in the list, repeats from X", list, Repeats::X, 2},
        {"held in the list, repeats flagged in pairs", list, Repeats::FlaggedPairs, 6},
        {"held in another program, repeats from X", nullptr, Repeats::X, 6},
        {"held in another program, repeats flagged in pairs", nullptr, Repeats::FlaggedPairs, 6},
    };
    for (const auto& [name, pressedIn, repeats, position] : cases) {
        SCOPED_TRACE(name);
        HeldKey held(Qt::Key_Down, repeats);
        if (pressedIn)
            held.Press(pressedIn);
        else
            held.PressElsewhere();
        held.Repeat(list, pressedIn == &other ? 0 : 3);
        held.Release(list);
        EXPECT_EQ(H()->Position, position);
    }
}

TEST_F(History, TheClearButtonAsksFirst)
{
    modView::ToggleHistoryWindow();
    Record("A");
    {
        ScriptedMessages m{{"Do you really want to clear History?", MsgResult::No}};
        QTest::mouseClick(Window()->ResetButton(), Qt::LeftButton);
        ASSERT_EQ(m.Shown().size(), 1);
        EXPECT_EQ(m.Shown()[0].Buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(m.Shown()[0].Icon, platform::MsgIcon::Exclamation);
    }
    EXPECT_EQ(H()->StepCount, 2);
    const int pictures = frmHistory::ImageListActions().Count();
    {
        ScriptedMessages m{{"Do you really want to clear History?", MsgResult::Yes}};
        QTest::mouseClick(Window()->ResetButton(), Qt::LeftButton);
    }
    EXPECT_EQ(H()->StepCount, 0);
    EXPECT_EQ(H()->Position, 0);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(State(), "A");  // the drawing stays
    EXPECT_EQ(frmHistory::ImageListActions().Count(), pictures);
    EXPECT_EQ(Window()->ResetButton()->accessibleName(), "Clear History");
}

TEST_F(History, EscAndTheCloseBoxHideTheWindowWithItsRows)
{
    Record("A");
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "close box");
        modView::ToggleHistoryWindow();
        ASSERT_TRUE(Window()->isVisible());
        if (esc)
            QTest::keyClick(Window()->ListHistory(), Qt::Key_Escape);
        else
            Window()->close();
        EXPECT_FALSE(Window()->isVisible());
        EXPECT_FALSE(modView::HistoryWindowVisible);
        EXPECT_EQ(Rows(), (QStringList{"New File", "A"}));
    }
}

TEST_F(History, TheListFollowsTheActiveWindow)
{
    Record("A");
    Record("B");
    W->HistoryStateBack();
    frmPattern* first = W;
    frmPattern* second = NewByKey();
    ASSERT_NE(second, first);
    Record("Z", second);
    EXPECT_EQ(Rows(), (QStringList{"New File", "Z"}));

    // Back to the first: its steps, all plain, the last selected whatever its position.
    first->SubWindow()->mdiArea()->setActiveSubWindow(first->SubWindow());
    Flush();
    ASSERT_EQ(Active(), first);
    EXPECT_EQ(Rows(), (QStringList{"New File", "A", "B"}));
    EXPECT_TRUE(Plain());
    EXPECT_EQ(SelectedRow(), 3);
    EXPECT_EQ(first->getHistoryEngine()->Position, 2);

    // After the last window has closed the list is empty, also when the
    // window is shown, until a document window is active again.
    for (frmPattern* w : {second, first}) {
        w->SetChanged(false);
        w->CloseWindow();
        Flush();
    }
    EXPECT_FALSE(Active());
    EXPECT_TRUE(Rows().isEmpty());
    modView::ToggleHistoryWindow();
    Window()->PrepareWindow();
    EXPECT_TRUE(Rows().isEmpty());
    NewByKey();
    EXPECT_EQ(Rows(), (QStringList{"New File"}));
}

// A row's check mark and icon fit the first column side by side, and the
// Action column keeps its design width beside the scroll bar.
TEST_F(History, IconsAndTextsFitTheirColumns)
{
    modView::ToggleHistoryWindow();
    for (const char* name : {"Convert Segment To Outline", "B", "C"})
        Record(name);
    W->HistoryStateBack();
    QTreeView* list = Window()->ListHistory();
    ASSERT_TRUE(Model()->index(1, 0).data(Qt::CheckStateRole).isValid());
    const int first = list->columnWidth(0);
    EXPECT_GE(list->columnWidth(1), 217 - (frmHistory::ActionImageSize + 5) - 7);  // twips 3255, 100
    const int room = list->width() - 2 * list->frameWidth() -
                     list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    EXPECT_LE(list->columnWidth(0) + list->columnWidth(1), room);
    list->resizeColumnToContents(0);
    EXPECT_GE(first, list->columnWidth(0));
    // The list and its button stay inside the window's frame.
    EXPECT_TRUE(Window()->rect().contains(list->parentWidget()->geometry()));
    EXPECT_TRUE(list->parentWidget()->rect().contains(list->geometry()));
    EXPECT_TRUE(list->parentWidget()->rect().contains(Window()->ResetButton()->geometry()));
}

TEST_F(History, StepsShareTheDocumentsListsAndNeverChange)
{
    Record("A");
    const HistoryStep step = H()->GetStep(2);
    ASSERT_TRUE(step.Mesh);
    EXPECT_NE(step.Mesh.get(), W->GetMeshEngine().get());
    // The copy shares the lists: no point has been copied.
    EXPECT_EQ(step.Mesh->SegmentList().constData(), W->GetMeshEngine()->SegmentList().constData());

    // An edit detaches the window's document, never the step.
    Segment s = W->GetMeshEngine()->GetSegment(1);
    s.Name = "changed";
    W->GetMeshEngine()->ReplaceSegment(1, s);
    EXPECT_EQ(step.Mesh->GetSegment(1).Name, "A");
    EXPECT_EQ(H()->GetStep(2).Mesh->GetSegment(1).Name, "A");

    // A restore hands out copies: editing them leaves the step as it was.
    W->HistoryStateForward();
    EXPECT_NE(W->GetMeshEngine().get(), H()->GetStep(2).Mesh.get());
    EXPECT_NE(W->GetPatternSampler(), H()->GetStep(2).Sampler.get());
    W->GetMeshEngine()->AddSegment(Segment{});
    EXPECT_EQ(H()->GetStep(2).Mesh->SegmentCount, 1);
}

TEST_F(History, EachStepAddsItsPicture)
{
    const int before = frmHistory::ImageListActions().Count();
    Record("A");
    W->getHistoryEngine()->Add(W, "Info Text", "InfoText");
    W->getHistoryEngine()->Add(W, "Assign Cross Section", "CrossSectionSegment");
    ASSERT_EQ(frmHistory::ImageListActions().Count(), before + 3);
    const auto image = [](const QIcon& i) { return i.pixmap(16, 16).toImage(); };
    const std::vector<std::pair<int, QIcon>> expected = {
        {2, ImageLists::Toolbar().Icon("PointMove")},
        {3, ImageLists::Cursors().Icon("InfoText")},
        {4, ImageLists::Cursors().Icon("CrossSectionSegment")},
    };
    for (const auto& [i, icon] : expected) {
        SCOPED_TRACE(i);
        const HistoryStep step = H()->GetStep(i);
        EXPECT_EQ(step.ImageIndex, before + i - 1);
        EXPECT_EQ(image(frmHistory::ImageListActions().Icon(step.ImageIndex)), image(icon));
        const QIcon shown = Model()->index(i - 1, 0).data(Qt::DecorationRole).value<QIcon>();
        EXPECT_EQ(image(shown), image(icon));
    }
}

// A window that is given its document after it was made keeps that document
// in its first step, so undoing back to the start does not empty it.
TEST_F(History, AnElementWindowsFirstStepHoldsItsDocument)
{
    Record("A");
    for (OutputMode::Kind mode : {OutputMode::Element, OutputMode::Render}) {
        SCOPED_TRACE(mode);
        auto* e = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(mode, false));
        ASSERT_TRUE(e);
        e->SetMeshEngine(W->GetMeshEngine()->Clone());
        e->SetPatternSampler(W->GetPatternSampler()->Clone());
        e->getHistoryEngine()->ReplaceFirstStep(e);
        e->SetChanged(true);
        ASSERT_EQ(e->getHistoryEngine()->StepCount, 1);
        EXPECT_EQ(e->getHistoryEngine()->GetStep(1).Action, "New File");
        EXPECT_EQ(e->getHistoryEngine()->GetStep(1).Mesh->SegmentCount, 1);
        e->HistoryStateForward();
        EXPECT_EQ(State(e), "A");
        // Once the window has more steps, its first one stays.
        Record("B", e);
        e->GetMeshEngine()->Reset(nullptr);
        e->getHistoryEngine()->ReplaceFirstStep(e);
        EXPECT_EQ(e->getHistoryEngine()->GetStep(1).Mesh->SegmentCount, 1);
    }
}

// A window that File > Open filled starts from the opened document: Undo
// from "Open File", a second Undo, and a pick of "New File" keep it, and a
// save after them writes it again.
TEST_F(History, UndoAfterOpenKeepsTheOpenedDocument)
{
    modView::ToggleHistoryWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window()->isVisible(); }));
    const auto content = [](frmPattern* w) {
        const auto m = w->GetMeshEngine();
        QStringList out{State(w)};
        for (std::int32_t i = 1; i <= m->ElementCount; ++i)
            out << QStringLiteral("%1x%2").arg(m->GetElement(i).TileXCount).arg(m->GetElement(i).TileYCount);
        return out.join(QLatin1Char('/'));
    };
    const auto open = [&](const QString& file) {
        ScriptedFiles files{file};
        QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
        Flush();
        return Active();
    };

    Record("A");
    Record("B");
    frmPattern* layout = NewByKey();
    ASSERT_TRUE(layout);
    layout->SetOutputMode(OutputMode::Element);
    const auto doc = layout->GetMeshEngine();
    doc->CopyElements({Element{}, MakeElement(2, 3, 0, 0), MakeElement(1, 1, 100, 0)});
    doc->ElementCount = 2;
    const struct {
        const char* kind;
        frmPattern* source;
        QString content;
    } kinds[] = {{"drawing", W, "A,B"}, {"layout", layout, "/2x3/1x1"}};
    for (const auto& k : kinds) {
        const QString file = Path(QString::fromLatin1(k.kind) + ".xml");
        {
            ScriptedFiles files{file};
            modGlobal::FindMenuItem(k.source, "mnuFileSaveAs")->trigger();
        }
        ASSERT_EQ(content(k.source), k.content);
        const struct {
            const char* gesture;
            std::function<void(frmPattern*)> go;
        } gestures[] = {
            {"Undo", [](frmPattern* w) { QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier); }},
            {"Undo twice",
             [](frmPattern* w) {
                 QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
                 QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
             }},
            {"History row", [&](frmPattern*) { ClickRow(1); }},
        };
        for (const auto& g : gestures) {
            SCOPED_TRACE(std::string(k.kind) + ", " + g.gesture);
            frmPattern* opened = open(file);
            ASSERT_TRUE(opened && opened != k.source);
            EXPECT_EQ(Rows(), (QStringList{"New File", "Open File"}));
            g.go(opened);
            EXPECT_EQ(opened->getHistoryEngine()->Position, 1);
            EXPECT_EQ(content(opened), k.content);
            modGlobal::FindMenuItem(opened, "mnuFileSave")->trigger();
            EXPECT_FALSE(opened->getChanged());
            opened->CloseWindow();
            Flush();
            frmPattern* again = open(file);
            ASSERT_TRUE(again);
            EXPECT_EQ(content(again), k.content);
            again->CloseWindow();
            Flush();
        }
    }
}

// A step that holds another canvas brings the window's canvas picture,
// scroll range, rulers, axis strip and zoom back with it.
TEST_F(History, UndoRedoAndAPickShowTheRestoredCanvas)
{
    modSettings::RulerMode = QStringLiteral("Pixels");
    modView::ToggleHistoryWindow();
    // The canvas dialog of the window, confirmed with a size and the axis switch.
    const auto canvas = [this](int width, int height, bool axis) {
        modView::SetCanvasPropertiesHandler([&](frmCanvasProperties& d) {
            d.txtWidth->setText(QString::number(width));
            d.txtHeight->setText(QString::number(height));
            d.chkSetSymmetryAxis->setChecked(axis);
            d.cmdOK->click();
        });
        modGlobal::FindMenuItem(W, QStringLiteral("mnuCanvasProperties"))->trigger();
        modView::SetCanvasPropertiesHandler([](frmCanvasProperties&) {});
        Flush();
    };
    canvas(300, 200, false);
    canvas(3000, 2000, true);
    ASSERT_EQ(Rows(), (QStringList{"New File", "Canvas Properties", "Canvas Properties"}));
    const QSize view = W->GetContainer()->size();
    ASSERT_LT(view.width(), 3000);
    ASSERT_GT(view.width(), 300);

    // What the window shows for a canvas of `size` at `zoom`, axis or not.
    const auto shows = [&](const QSize& size, double zoom, bool axis) {
        const QSize picture(int(size.width() * zoom), int(size.height() * zoom));
        EXPECT_EQ(W->CanvasPicture()->size(), picture);
        EXPECT_EQ(W->GetMeshEngine()->ZoomFactor, zoom);
        EXPECT_EQ(W->GetHScroll()->maximum(), std::max(0, picture.width() - view.width()));
        EXPECT_EQ(W->GetVScroll()->maximum(), std::max(0, picture.height() - view.height()));
        EXPECT_EQ(W->GetHScroll()->isEnabled(), picture.width() > view.width());
        EXPECT_EQ(W->CanvasPicture()->pos(), -QPoint(W->GetHScroll()->value(), W->GetVScroll()->value()));
        EXPECT_EQ(W->GetSymmetryLine()->isVisible(), axis);
        if (axis) {
            EXPECT_EQ(W->GetSymmetryLine()->height(), picture.height());
        }
        // The top ruler counts from the canvas's left edge as it is now.
        const int tick = 100 - W->GetHScroll()->value() % 100;
        EXPECT_EQ(W->GetHRuler()->Surface().Point(tick, 2), modSettings::RulerColorFG) << tick;
        EXPECT_EQ(W->GetHRuler()->Surface().Point(tick + 50, 2), modSettings::RulerColorBG) << tick;
    };
    shows({3000, 2000}, 1, true);
    W->GetHScroll()->setValue(1234);
    Flush();

    QAction* undo = modGlobal::FindMenuItem(W, QStringLiteral("mnuEditUndo"));
    QAction* redo = modGlobal::FindMenuItem(W, QStringLiteral("mnuEditRedo"));
    undo->trigger();
    Flush();
    {
        SCOPED_TRACE("undo");
        shows({300, 200}, 1, false);
        EXPECT_EQ(W->GetHScroll()->value(), 0);
    }
    redo->trigger();
    Flush();
    {
        SCOPED_TRACE("redo");
        shows({3000, 2000}, 1, true);
    }
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    ClickRow(1);
    Flush();
    {
        SCOPED_TRACE("pick");
        shows(screen, 1, false);
    }
    // A zoom records no step: the pick brings the step's zoom back too.
    ClickRow(3);
    modNavigator::SetZoom(W, 50, 0, 0);
    Flush();
    ASSERT_EQ(W->CanvasPicture()->size(), QSize(1500, 1000));
    ClickRow(3);
    Flush();
    {
        SCOPED_TRACE("pick after zoom");
        shows({3000, 2000}, 1, true);
    }
}
