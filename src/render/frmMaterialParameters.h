// The "Material Parameters" dialog: colour, name, tiling and texture of one
// material, new (index 0) or existing. Made by each opener, so every opening
// starts from the designed texts; shown modally and gone when it closes.
#pragma once

#include <QDialog>
#include <cstdint>

class ColorBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmMaterialParameters : public QDialog {
    Q_OBJECT
public:
    explicit frmMaterialParameters(QWidget* parent = nullptr);
    ~frmMaterialParameters() override;

    // The dialog that is open, or nullptr.
    static frmMaterialParameters* Current();

    // 0: OK adds a material; n > 0: OK changes material n.
    void SetMaterialIndex(std::int32_t Value) { MaterialIndex = Value; }
    std::int32_t getMaterialIndex() const { return MaterialIndex; }
    // Checks both tile boxes as leaving them does (a refused one keeps the
    // dialog open); then stores the values on the active document, refills
    // the materials list and closes the dialog.
    void OK();

    ColorBox* picColor = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtTileU = nullptr;
    QLineEdit* txtTileV = nullptr;
    QLineEdit* txtTextureFileName = nullptr;
    QToolButton* cmdBrowseTextureFileName = nullptr;
    QToolButton* cmdTexturePreview = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The bounds of the tiling factors.
    static constexpr double TileMinimum = 1.0 / 255.0;
    static constexpr double TileMaximum = 1024;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The tiling check of one box; false when it was refused.
    bool CheckTile(QLineEdit* box);

    std::int32_t MaterialIndex = 0;
};
