// The "Guides" tool window: the guides of the active document window with
// their positions; adds, edits, removes and clears guides. One for the
// program, made hidden on first use; closing hides it.
#pragma once

#include <QString>
#include <QWidget>

class QToolButton;
class QTreeWidget;

class frmGuides : public QWidget {
    Q_OBJECT
public:
    explicit frmGuides(QWidget* parent = nullptr);

    // The window, made on first use (not shown); nullptr without a main
    // frame. The first call registers it with the tool-window registry.
    static frmGuides* Instance();

    // "Add Guide": the parameters dialog for a new guide, "Vertical" chosen.
    void AddGuide();
    // "Clear Guides": asks first, then removes every guide of the active
    // document window and redraws it.
    void ClearGuides();
    // "Remove Guide": the guide of the selected row; nothing without one.
    void DeleteGuide();
    // The parameters dialog for the guide of the selected row; nothing
    // without one.
    void EditGuide();
    // Selects the row of the current guide and makes its guide the selected
    // guide of the active document window; nothing when no row has its name.
    void SelectGuide();
    void SetCurrentGuideName(const QString& Name) { CurrentGuideName = Name; }
    QString getCurrentGuideName() const { return CurrentGuideName; }
    // Shows the parameters dialog modally, centred over this window.
    void ShowGuideParameters(class frmGuideParameters& Dialog);
    // Column widths from the room in the list.
    void PrepareWindow();

    // Rows of the list, written by the ruler of a document window.
    void ClearRows();
    void AddRow(const QString& Name, const QString& Position);

    QTreeWidget* ListGuides = nullptr;
    QToolButton* cmdAdd = nullptr;
    QToolButton* cmdDelete = nullptr;
    QToolButton* cmdReset = nullptr;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The name of the selected row, empty without one.
    QString SelectedName() const;
    // The room one column of the list needs.
    int ColumnNeed() const;

    QString CurrentGuideName;
};
