// The "Settings" dialog: colours, rulers and guides, display. Nothing reaches
// the store before OK or Apply.
#pragma once

#include "model/SettingsValues.h"

#include <QDialog>
#include <type_traits>

class ColorBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;

// The widget class of each kind of settings control.
template <modSettings::Control C>
using SettingsControl = std::conditional_t<
    C == modSettings::Control::ColourBox, ColorBox,
    std::conditional_t<C == modSettings::Control::List, QComboBox,
                       std::conditional_t<C == modSettings::Control::SpeedSlider, QSlider,
                                          std::conditional_t<C == modSettings::Control::CheckBox, QCheckBox,
                                                             QLineEdit>>>>;

class frmSettings : public QDialog {
    Q_OBJECT
protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

public:
    explicit frmSettings(QWidget* parent = nullptr);
    ~frmSettings() override;

    // The dialog that is open, or nullptr.
    static frmSettings* Current();

    // Fills every control from the globals, selects the action's tab and
    // places the dialog at the mouse pointer.
    void Prepare(const QString& action);
    // Writes every control whose value converts to the store; false, with
    // nothing written, when a number is one the program cannot use (it is
    // refused as a number out of range).
    bool StoreValues();
    // Apply, then close.
    void OK();
    // Enter (13) confirms; other keys are left to the controls.
    bool KeyWindow(int keyCode, Qt::KeyboardModifiers shift);

    QTabWidget* TabStrip = nullptr;
    QGroupBox* FrameColorSettings = nullptr;
    QGroupBox* FrameRulerSettings = nullptr;
    QGroupBox* frameDisplay = nullptr;
    // One control per setting, named as its row names it (picColorMesh,
    // cboModeRuler, txtRulerFineGrid, SliderDisplayUpdateSpeed, ...).
#define CORVANE_SETTING_CONTROL(Name, Group, K, Value, Tab, Shown, Object, ...) \
    SettingsControl<modSettings::Control::Shown>* Object = nullptr;
    CORVANE_SETTINGS(CORVANE_SETTING_CONTROL)
#undef CORVANE_SETTING_CONTROL
    QPushButton* cmdDXDiag = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
};
