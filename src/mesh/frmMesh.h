// The "Mesh" tool window: slice counts, subdivisions, spacing and joint
// sizes, and the buttons that turn outlines into meshes, meshes into
// elements and elements into joints. The buttons run the commands of the
// active document window, which read their numbers from these boxes.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

class frmMesh : public QWidget {
    Q_OBJECT
public:
    explicit frmMesh(QWidget* parent = nullptr);
    // Makes the tool-window registry know the window; called once at start.
    static void Register();

    // The joint size typed in txtJointSize in the unit of cboJointDimension,
    // in canvas pixels at the active document window's canvas resolution; 0
    // when the text is not a number or there is no active document window.
    static double getJointSize();
    // The slice spacing of txtElementSliceSpacing and its unit box, the same way.
    static double getElementSliceSpacing();
    // Refills both unit boxes with "cm" shown: the joint size's, then the spacing's.
    static void PrepareWindow();

    // "Convert "
    QLineEdit* txtConvertSliceCount = nullptr;
    QPushButton* cmdConvertOutlineToSegment = nullptr;
    QPushButton* cmdConvertSegmentToOutline = nullptr;
    // "Mesh"
    QLineEdit* txtSubdivisionX = nullptr;
    QCheckBox* chkMeshSelectedOnly = nullptr;
    QPushButton* cmdCreateMesh = nullptr;
    QPushButton* cmdLinearMesh = nullptr;
    QPushButton* cmdDeleteMesh = nullptr;
    QPushButton* cmdCreateMeshFromSegments = nullptr;
    // The tab strip and its two frames
    QTabBar* TabStripElements = nullptr;
    QGroupBox* fraElements = nullptr;
    QLineEdit* txtElementSliceCount = nullptr;
    QLineEdit* txtElementSliceSpacing = nullptr;
    QComboBox* cboElementSliceSpacingDimension = nullptr;
    QCheckBox* chkElementSelectedMeshOnly = nullptr;
    QPushButton* cmdCreateElements = nullptr;
    QGroupBox* fraCrossSection = nullptr;
    QPushButton* cmdAssignCrossSection = nullptr;
    QLineEdit* txtElemensFromCrossSectionSubdivision = nullptr;
    QPushButton* cmdDeleteCrossSections = nullptr;
    QRadioButton* optCrossSectionRadial = nullptr;
    QRadioButton* optCrossSectionLinear = nullptr;
    QPushButton* cmdCrossSectionCreateElements = nullptr;
    // "Joints"
    QLineEdit* txtJointSize = nullptr;
    QComboBox* cboJointDimension = nullptr;
    QCheckBox* chkJointLeftRight = nullptr;
    QCheckBox* chkJointTopBottom = nullptr;
    QPushButton* cmdCreateJoints = nullptr;
    QPushButton* cmdDeleteJoints = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FillUnitBoxes();
    void ShowTab(int index);
    void CrossSectionCreateElements();
};
