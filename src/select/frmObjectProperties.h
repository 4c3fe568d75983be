// The object list: the segments and meshes of the active drawing window, or
// the elements of an element window, one row each with its type, name and a
// colour swatch; a row is selected while its object has a selected point.
// Clicking rows selects their objects; double-clicking one opens its
// parameters dialog. Keys typed in the list (Esc aside) are the active
// document window's.
#pragma once

#include <QWidget>

class ObjectListView;
class QTreeWidget;

class frmObjectProperties : public QWidget {
    Q_OBJECT
public:
    explicit frmObjectProperties(QWidget* parent = nullptr);

    // Gives modView's tool-window registry the factory of this window; it
    // is empty while there is no document window.
    static void Register();

    // Column widths and the list's colours.
    void PrepareWindow();
    // Refills the list from the active document window.
    void Refill();

    QTreeWidget* ListObjects() const;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    ObjectListView* List = nullptr;
};
