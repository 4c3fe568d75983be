// The "Sampler" tool window: switches the sampler-point and colour-pick
// tools, deletes the sampler points, holds the tracer's settings and starts
// the trace on the active document window. One for the program, made hidden
// on first use; closing hides it.
#pragma once

#include <QWidget>

class ColorBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;

class frmSampling : public QWidget {
    Q_OBJECT
public:
    explicit frmSampling(QWidget* parent = nullptr);

    // Makes the tool-window registry build this window for the sampler.
    static void Register();

    // The trace on the active document window: it is maximised, the tool
    // windows are put out of sight, the trace runs, and this window comes back.
    void StartSample();

    QPushButton* cmdPoints = nullptr;
    QToolButton* cmdDeleteUserPoints = nullptr;
    QLineEdit* txtSampleRadius = nullptr;
    QLineEdit* txtSampleAngle = nullptr;
    QSlider* SliderStartAngle = nullptr;
    QRadioButton* optCCW = nullptr;
    QRadioButton* optCW = nullptr;
    ColorBox* picSampleColor = nullptr;
    QToolButton* cmdGetColor = nullptr;
    QSlider* SliderColorTolerance = nullptr;
    QPushButton* cmdSample = nullptr;
};
