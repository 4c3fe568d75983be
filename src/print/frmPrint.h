// The "Print" tool window: printer, copies, line size and the kinds of
// objects to print; its "Print" button prints the active document.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class frmPrint : public QWidget {
    Q_OBJECT
public:
    explicit frmPrint(QWidget* parent = nullptr);
    // Makes the tool-window registry know the window; called once at start.
    static void Register();
    // The window, made hidden on first use; nullptr without a frame.
    static frmPrint* Instance();

    // Fills the printer list with every installed printer, selecting none.
    void LoadPrinters();

    QComboBox* cboPrinter = nullptr;
    QLineEdit* txtNumberOfCopies = nullptr;
    QCheckBox* chkSegments = nullptr;
    QCheckBox* chkSegmentPoints = nullptr;
    QCheckBox* chkMesh = nullptr;
    QCheckBox* chkMeshPoints = nullptr;
    QCheckBox* chkElements = nullptr;
    QCheckBox* chkElementPoints = nullptr;
    QCheckBox* chkJoints = nullptr;
    QCheckBox* chkJointPoints = nullptr;
    QCheckBox* chkPointNumbers = nullptr;
    QLineEdit* txtDrawWidth = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
};
