// The History tool window: the steps of the active document window's undo
// history, a click or an arrow key moves to a step, a button clears it.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QTreeView>
#include <QWidget>

class ImageList;
class QToolButton;
class clsHistory;

// The rows of the History list. They belong to the program, not to the
// window: a History window made later shows the rows built last. Without a
// document window there are none. They follow what the histories announce:
// a recording, a clear or a list request refills them from that history, a
// move marks them.
class HistoryListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class RowStyle { Plain, Done, Undone };
    struct Row {
        QString Action;
        int ImageIndex = 0;  // in frmHistory::ImageListActions
        RowStyle Style = RowStyle::Plain;
    };

    static HistoryListModel& Instance();

    // Listens to History's announcements for as long as it lives.
    void Follow(const clsHistory& History);

    // New rows, all plain; the last one selected.
    void SetRows(QList<Row> rows);
    // Rows up to Position (1-based) done: black, checked; the later ones
    // undone: grey, bold, unchecked.
    void MarkPosition(int Position);
    // Selects row Index (1-based); an index outside the rows is ignored.
    void Select(int Index);
    // The selected row (1-based), 0 for none.
    int Selected() const { return m_selected; }
    const QList<Row>& Rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void SelectionChanged(int Index);

private:
    using QAbstractTableModel::QAbstractTableModel;
    QList<Row> m_rows;
    int m_selected = 0;
};

class HistoryListView;

class frmHistory : public QWidget {
    Q_OBJECT
public:
    explicit frmHistory(QWidget* parent = nullptr);

    // Gives modView's tool-window registry the factory of this window.
    static void Register();
    // The pictures of every step recorded in any window; only ever grows,
    // so a step's index stays valid while the program runs.
    static const ImageList& ImageListActions();
    // Size of a picture in the list, pixels.
    static constexpr int ActionImageSize = 16;

    // Column widths, then the list of the active document window's history.
    void PrepareWindow();

    QTreeView* ListHistory() const;
    QToolButton* ResetButton() const { return cmdReset; }

protected:
    void changeEvent(QEvent* e) override;

private:
    // Width of the list's icon column.
    int IconColumnWidth() const;
    void RowClicked(const QModelIndex& index);
    void ArrowReleased(int Key);
    void ShowSelection(int Index);

    HistoryListView* List = nullptr;
    QToolButton* cmdReset = nullptr;
};
