/*
 * Shows the active document window's undo history as a two-column list and turns row clicks, Up
 * and Down releases and the Clear button into moves of that window's clsHistory. One shared
 * HistoryListModel follows clsHistory::Changed: additions, clears and listings rebuild its rows,
 * while moves restyle them and select the current step. Its SelectionChanged signal drives the
 * view's selection. The active frmPattern is looked up afresh on every action, and each activation
 * re-lists its history.
 */
#include "frmHistory.h"

#include "ImageLists.h"
#include "clsHistory.h"
#include "frmPattern.h"
#include "modView.h"
#include "platform/DesignLayout.h"
#include "platform/KeyPresses.h"
#include "platform/Numeric.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolButton>

// ---- The rows -------------------------------------------------------------------

HistoryListModel& HistoryListModel::Instance()
{
    // Lives until the program ends, like the pictures its rows show.
    static auto* model = new HistoryListModel;
    return *model;
}

// Each call adds one connection, and every followed history writes the same rows, so the list
// shows whichever history changed last. The connection ends when History is destroyed, since it is
// the sender.
void HistoryListModel::Follow(const clsHistory& History)
{
    connect(&History, &clsHistory::Changed, this, [this, h = &History](clsHistory::Change What) {
        switch (What) {
        case clsHistory::Change::Added:
        case clsHistory::Change::Cleared:
        case clsHistory::Change::Listed: {
            // Row r shows step r + 1, as GetSteps starts at step 1.
            const QList<HistoryStep> steps = h->GetSteps();
            QList<Row> rows;
            rows.reserve(steps.size());
            for (const HistoryStep& step : steps)
                rows.append({step.Action, step.ImageIndex});
            SetRows(std::move(rows));
            break;
        }
        case clsHistory::Change::Undone:
        case clsHistory::Change::Redone:
        case clsHistory::Change::Picked:
            // Steps up to Position are done and later ones undone. Position 2 of 4 marks rows 0
            // and 1 done (black) and rows 2 and 3 undone (grey, bold).
            MarkPosition(h->Position);
            // Position 0 lies outside 1..rows, so Select leaves the selection as it was.
            Select(h->Position);
            break;
        case clsHistory::Change::Trimmed:  // the step that follows refills
            break;
        }
    });
}

void HistoryListModel::SetRows(QList<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // The selection is 1-based, so the row count selects the newest step; an empty list gives 0
    // and sends no signal.
    m_selected = int(m_rows.size());
    endResetModel();
    if (m_selected > 0)
        emit SelectionChanged(m_selected);
}

void HistoryListModel::MarkPosition(int Position)
{
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i].Style = i + 1 <= Position ? RowStyle::Done : RowStyle::Undone;
    // Both columns change: column 0 carries the check mark, and column 1 the colour and font.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 1));
}

void HistoryListModel::Select(int Index)
{
    // Index is 1-based like history positions; anything outside 1..rows, 0 included, changes
    // nothing.
    if (Index < 1 || Index > m_rows.size())
        return;
    m_selected = Index;
    emit SelectionChanged(Index);
}

int HistoryListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int HistoryListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant HistoryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    if (index.column() == 0) {
        if (role == Qt::DecorationRole)
            return frmHistory::ImageListActions().Icon(row.ImageIndex);
        // A Plain row gives no check state, so it shows no check box.
        if (role == Qt::CheckStateRole && row.Style != RowStyle::Plain)
            return row.Style == RowStyle::Done ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return row.Action;
    case Qt::ForegroundRole:
        if (row.Style == RowStyle::Plain)
            return {};
        return row.Style == RowStyle::Done ? QColor(0, 0, 0) : QColor(200, 200, 200);
    case Qt::FontRole: {
        if (row.Style == RowStyle::Plain)
            return {};
        QFont f;
        f.setBold(row.Style == RowStyle::Undone);
        return f;
    }
    default: return {};
    }
}

QVariant HistoryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 1)
        return QStringLiteral("Action");
    return {};
}

// ---- The list ---------------------------------------------------------------------

// The arrow keys move through the history when released after a press in
// this window; their presses do not move the selection by themselves.
class HistoryListView : public QTreeView {
public:
    using QTreeView::QTreeView;
    std::function<void(int)> OnArrowReleased;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // The press is swallowed so QTreeView does not move the current row itself. The release
        // moves the history, whose Changed signal then moves the selection.
        if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
            e->accept();
            return;
        }
        QTreeView::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
            e->accept();
            // platform::HadKeyPress decides whether this view saw the matching press; otherwise
            // the release does nothing.
            if (OnArrowReleased && platform::HadKeyPress(this, e))
                OnArrowReleased(e->key());
            return;
        }
        QTreeView::keyReleaseEvent(e);
    }
};

namespace {

// Converts design twips to whole pixels, rounding halves to even.
int Px(double twips) { return int(platform::RoundHalfEven(platform::DesignLayout::Pixels(twips))); }

// Design widths of the list and of its icon column, pixels.
constexpr double ListWidthTwips = 3255;
constexpr int DesignIconColumn = frmHistory::ActionImageSize + 5;

// The history of the active document window, with the window.
std::pair<frmPattern*, std::shared_ptr<clsHistory>> ActiveHistory()
{
    frmPattern* w = frmPattern::ActiveDocumentWindow();
    return {w, w ? w->getHistoryEngine() : nullptr};
}

}  // namespace

// ---- The window -------------------------------------------------------------------

frmHistory::frmHistory(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("History"));
    setAccessibleName(QStringLiteral("History"));
    setWindowFlags((windowFlags() & ~Qt::WindowMaximizeButtonHint) | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Taller than a short screen: the controls scroll there.
    QWidget* content = modView::ScrollingContent(this);
    platform::DesignLayout layout(content, 3540, 7200);

    auto* frame = new QFrame(content);
    frame->setObjectName(QStringLiteral("Frame"));
    frame->setAccessibleName(QStringLiteral("History"));
    frame->setFrameShape(QFrame::Box);
    layout.Place(frame, 0, 0, 3495, 7095);

    platform::WatchKeyPresses();
    List = new HistoryListView(frame);
    List->setObjectName(QStringLiteral("ListHistory"));
    List->setAccessibleName(QStringLiteral("History Steps"));
    List->setModel(&HistoryListModel::Instance());
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setItemsExpandable(false);
    List->setAllColumnsShowFocus(true);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setIconSize(QSize(ActionImageSize, ActionImageSize));
    List->header()->setStretchLastSection(false);
    List->header()->setSectionsMovable(false);
    layout.Place(List, 120, 240, ListWidthTwips, 6255);
    // The icon column takes what a check mark and an icon need; the Action
    // column keeps its design width beside the scroll bar.
    const int actionColumn = Px(ListWidthTwips) - DesignIconColumn - Px(100);
    // The list is made wide enough for the style's icon column beside the design action column, so
    // a wider check mark widens the list rather than squeezing the text.
    layout.Need(List, QSize(IconColumnWidth() + actionColumn + Px(100) + platform::DesignLayout::ListChrome(List), 0));
    List->OnArrowReleased = [this](int key) { ArrowReleased(key); };
    connect(List, &QAbstractItemView::clicked, this, &frmHistory::RowClicked);
    // The model, not the view, decides the selected row; ShowSelection copies it into the view.
    connect(&HistoryListModel::Instance(), &HistoryListModel::SelectionChanged, this, &frmHistory::ShowSelection);

    cmdReset = new QToolButton(frame);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    cmdReset->setToolTip(QStringLiteral("Clear History"));
    cmdReset->setAccessibleName(QStringLiteral("Clear History"));
    cmdReset->setIcon(ImageLists::Toolbar().Icon(QStringLiteral("RecycleBin")));
    layout.Place(cmdReset, 3000, 6600, 375, 375);
    layout.Apply();
    // Set after Apply, once the button has its laid-out size; the icon leaves 3 pixels on each
    // side.
    cmdReset->setIconSize(cmdReset->size() - QSize(6, 6));
    connect(cmdReset, &QToolButton::clicked, this, [] {
        // The active window is looked up at click time; with none, the click does nothing.
        if (frmPattern* w = frmPattern::ActiveDocumentWindow())
            w->ClearHistory();
    });

    // Runs after Apply, so List->width() is the laid-out width that the columns divide.
    PrepareWindow();
}

void frmHistory::Register()
{
    // Makes the window on demand; the second callback, given the window, empties the shared rows.
    modView::RegisterToolWindow(
        modView::ToolWindow::History, [] { return new frmHistory; },
        [](QWidget*) { HistoryListModel::Instance().SetRows({}); });
}

const ImageList& frmHistory::ImageListActions() { return ImageLists::HistoryActions(); }

QTreeView* frmHistory::ListHistory() const { return List; }

// A row's check mark and icon side by side, with the style's margins.
int frmHistory::IconColumnWidth() const
{
    QStyleOptionViewItem option;
    option.initFrom(List);
    // Measures a checked item with an icon in the list's style and font, because the check mark's
    // width depends on the style; the design width stays the minimum.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
    option.checkState = Qt::Checked;
    option.decorationSize = List->iconSize();
    option.font = List->font();
    const QSize item = List->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), List);
    return std::max(DesignIconColumn, item.width());
}

// The columns share the room beside the vertical scroll bar.
void frmHistory::PrepareWindow()
{
    const int first = IconColumnWidth();
    const int room = List->width() - platform::DesignLayout::ListChrome(List);
    List->setColumnWidth(0, first);
    // Column 1 takes the rest, less a Px(100) gap, and never goes below zero.
    List->setColumnWidth(1, std::max(0, room - first - Px(100)));
    const auto [window, history] = ActiveHistory();
    // Listed rebuilds the rows and selects the newest step; with no history, the model's own
    // selection is shown again.
    if (history)
        history->BuildHistoryList();
    else
        ShowSelection(HistoryListModel::Instance().Selected());
}

void frmHistory::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Each activation re-lists, so after switching documents the list shows the newly active
    // window's history.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        PrepareWindow();
        modWindowState::SetTopMostWindow(this, true);
    }
}

void frmHistory::ShowSelection(int Index)
{
    // Index is 1-based; 0 or a value past the last row gives an invalid index and no change.
    const QModelIndex row = List->model()->index(Index - 1, 0);
    if (!row.isValid())
        return;
    List->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    List->scrollTo(row);
}

void frmHistory::RowClicked(const QModelIndex& index)
{
    const auto [window, history] = ActiveHistory();
    if (!history || !index.isValid() || !List->selectionModel()->hasSelection())
        return;
    if (window && window->RefusedWhileBusy())
        return;
    // Row r is step r + 1; SetPosition's Picked signal then restyles the rows and selects it.
    history->SetPosition(window, index.row() + 1);
}

void frmHistory::ArrowReleased(int Key)
{
    const auto [window, history] = ActiveHistory();
    if (!history)
        return;
    if (window && window->RefusedWhileBusy())
        return;
    HistoryListModel& rows = HistoryListModel::Instance();
    if (Key == Qt::Key_Down) {
        // The model's selection moves first, and the history's Redone then selects Position again.
        // For example, Position 3 of 5 becomes 4, with rows 0 to 3 done. At the last step,
        // Select(count + 1) is refused and Forward does nothing.
        rows.Select(rows.Selected() + 1);
        history->Forward(window);
    } else {
        rows.Select(rows.Selected() - 1);
        // At step 1, Select(0) is refused and Back only sets Position to 1 without emitting, so
        // nothing is restored.
        history->Back(window);
    }
}
