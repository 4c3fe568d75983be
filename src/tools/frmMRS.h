// The numeric transform window "Transform": moves, rotates and scales the
// selection of the active document window by typed numbers.
#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;

class frmMRS : public QWidget {
    Q_OBJECT
public:
    frmMRS();
    // Makes the window known to the tool-window registry (once).
    static void Register();

    void MoveObject();
    void RotateObject(double Angle);
    void ScaleObject();

    QLineEdit* txtMoveX = nullptr;
    QLineEdit* txtMoveY = nullptr;
    QCheckBox* chkMoveAbsolute = nullptr;
    QPushButton* cmdMove = nullptr;
    QSlider* slideTheta = nullptr;
    QLineEdit* txtTheta = nullptr;
    QLineEdit* txtRotateX0 = nullptr;
    QLineEdit* txtRotateY0 = nullptr;
    QCheckBox* chkUseRotationCenter = nullptr;
    QPushButton* cmdRotate = nullptr;
    QLineEdit* txtScaleX = nullptr;
    QLineEdit* txtScaleY = nullptr;
    QCheckBox* chkScaleAbsolute = nullptr;
    QCheckBox* chkScaleUniform = nullptr;
    QLineEdit* txtScaleX0 = nullptr;
    QLineEdit* txtScaleY0 = nullptr;
    QCheckBox* chkUseScaleCenter = nullptr;
    QPushButton* cmdScale = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};
