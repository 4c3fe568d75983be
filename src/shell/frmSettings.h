// The "Settings" dialog: colours, rulers and guides, display. Nothing reaches
// the store before OK or Apply.
#pragma once

#include <QDialog>

class ColorBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;

class frmSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmSettings(QWidget* parent = nullptr);
    ~frmSettings() override;

    // The dialog that is open, or nullptr.
    static frmSettings* Current();

    // Fills every control from the globals, selects the action's tab and
    // places the dialog at the mouse pointer.
    void Prepare(const QString& action);
    // Writes every control whose value converts to the store.
    void StoreValues();
    // Apply, then close.
    void OK();
    // Enter (13) confirms; other keys are left to the controls.
    bool KeyWindow(int keyCode, Qt::KeyboardModifiers shift);

    QTabWidget* TabStrip = nullptr;
    QGroupBox* FrameColorSettings = nullptr;
    QGroupBox* FrameRulerSettings = nullptr;
    QGroupBox* frameDisplay = nullptr;
    ColorBox* picColorViewportBG = nullptr;
    ColorBox* picColorMeshPoint = nullptr;
    ColorBox* picColorMesh = nullptr;
    ColorBox* picColorMeshGizmo = nullptr;
    ColorBox* picColorElementPoint = nullptr;
    ColorBox* picColorElement = nullptr;
    ColorBox* picColorJointPoint = nullptr;
    ColorBox* picColorJoint = nullptr;
    QComboBox* cboModeRuler = nullptr;
    ColorBox* picColorRulerBG = nullptr;
    ColorBox* picColorRulerFG = nullptr;
    ColorBox* picColorGuide = nullptr;
    ColorBox* picColorGrid = nullptr;
    QLineEdit* txtRulerFineGrid = nullptr;
    QSlider* SliderDisplayUpdateSpeed = nullptr;
    QLineEdit* txtSnapRadius = nullptr;
    QLineEdit* txtHistorySteps = nullptr;
    QComboBox* cboRenderer = nullptr;
    QCheckBox* chkDisplayPopupInfo = nullptr;
    QPushButton* cmdDXDiag = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};
