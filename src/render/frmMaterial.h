// The "Materials" tool window: the materials of the active document, and
// the buttons that add, edit, remove, clear, assign, preview, save and load
// them.
#pragma once

#include <QIcon>
#include <QWidget>
#include <cstdint>

class QPushButton;
class QToolButton;
class QTreeWidget;

class frmMaterial : public QWidget {
    Q_OBJECT
public:
    explicit frmMaterial(QWidget* parent = nullptr);
    // Makes the tool-window registry know the window.
    static void Register();

    // The dialog for the selected material; then the document is changed.
    void EditMaterial();
    // The dialog for a new material; then the document is changed.
    void AddMaterial();
    // Writes the active document's materials to a chosen materials file.
    void SaveMaterials();
    // Appends the materials of a chosen file to the active document.
    void LoadMaterials();
    // Column widths, list colours and caption.
    void PrepareWindow();
    // The caption: "Materials - [" and the active document's name "]"; with
    // no document, "Materials".
    void ShowCaption();

    // 1-based index of the selected row, 0 when none.
    std::int32_t SelectedIndex() const;
    // Selects row Index (1-based) and scrolls it into view; no row for an
    // index outside the list.
    void SelectRow(std::int32_t Index);

    // A picture of the materials windows' buttons, by name.
    static QIcon MaterialIcon(const char* name);

    QTreeWidget* ListMaterials = nullptr;
    QPushButton* cmdAssingMaterialToSelection = nullptr;
    QToolButton* cmdPreview = nullptr;
    QToolButton* cmdAdd = nullptr;
    QToolButton* cmdLoadMaterials = nullptr;
    QToolButton* cmdSaveMaterial = nullptr;
    QToolButton* cmdDelete = nullptr;
    QToolButton* cmdReset = nullptr;

protected:
    void changeEvent(QEvent* e) override;
};
