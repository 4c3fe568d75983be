// The canvas properties dialog of a document window: size in a unit or from
// a paper size, resolution, background picture, centring and the symmetry
// axis.
#pragma once

#include "CanvasArea.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmCanvasProperties : public QDialog {
    Q_OBJECT
public:
    explicit frmCanvasProperties(QWidget* parent = nullptr);

    // Fills the controls from the window's canvas; the dialog applies to
    // that window.
    void Fill(ICanvasWindow* Target);
    // True when the typed values may be applied; shows the refusal otherwise.
    bool InputCheck();
    // Checks and applies the values to the window's canvas; true when applied.
    bool Apply();
    // Width, height and units from the chosen paper size and orientation.
    void SetPaperSize();
    void LoadPaperSizes();
    // Enter (13) acts as OK; other keys pass on.
    void KeyWindow(int KeyCode, int Shift);
    // The "..." button: picks a picture and sizes the canvas to it.
    void BrowseBackGroundPicture();

    QLineEdit* txtBackGroundPictureFileName = nullptr;
    QPushButton* cmdBrowseBackGroundPicture = nullptr;
    QPushButton* cmdPreview = nullptr;
    QCheckBox* chkCenterBackGroundImage = nullptr;
    QLineEdit* txtResolution = nullptr;
    QComboBox* cboPaperSizes = nullptr;
    QRadioButton* optPortrait = nullptr;
    QRadioButton* optLandScape = nullptr;
    QLineEdit* txtWidth = nullptr;
    QLineEdit* txtHeight = nullptr;
    QComboBox* cboCanvasDimension[2] = {nullptr, nullptr};  // width, height
    QCheckBox* chkSetSymmetryAxis = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The typed resolution in dots per inch, when it is one that may be
    // applied (a number of at least 1 that fits 32 bits).
    bool TypedResolution(double& Dpi) const;
    // The typed side in pixels at the given resolution.
    bool SideInPixels(int Index, double Dpi, float& Pixels) const;

    CanvasWindowPointer Target;
};

namespace modView {

// Fills the dialog from the window's canvas, places it at the pointer and
// shows it modally; returns once it has closed.
void ShowCanvasProperties(ICanvasWindow* Window);

// Tests drive the dialog: with a handler installed the filled dialog is
// handed to it instead of being shown modally, and closed afterwards. An
// empty handler restores the modal dialog.
using CanvasPropertiesHandler = std::function<void(frmCanvasProperties&)>;
void SetCanvasPropertiesHandler(CanvasPropertiesHandler Handler);

}  // namespace modView
