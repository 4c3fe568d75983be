// The "Rendering Options" tool window: renderer, filtering, mode, viewport,
// scale, border, slices, output file, what to draw and its colours. Its
// "Render" button renders the active document window.
#pragma once

#include <QWidget>

class ColorBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmRender : public QWidget {
    Q_OBJECT
public:
    explicit frmRender(QWidget* parent = nullptr);
    // Makes the tool-window registry know the window; called once at start.
    static void Register();
    // The window, made hidden with its first states on first use; nullptr
    // without a frame.
    static frmRender* Instance();

    // Fills the lists and sets their first texts.
    void PrepareWindow();
    // Whether a render may start; shows the message of the first rule that
    // fails.
    bool InputCheck();
    // The border in pixels of the screen; 0 when the text is no number or
    // there is no document window.
    static float getBorder();

    QComboBox* cboRenderer = nullptr;
    QComboBox* cboTextureFiltering = nullptr;
    QComboBox* cboRenderMode = nullptr;
    QComboBox* cboRenderViewPortSize = nullptr;
    QLineEdit* txtScaleMin = nullptr;
    QLineEdit* txtScaleMax = nullptr;
    QLineEdit* txtBorder = nullptr;
    QComboBox* cboBorderDimension = nullptr;
    QCheckBox* chkRendeAllSlices = nullptr;
    QLabel* lblRenderSliceNumber = nullptr;
    QLineEdit* txtRenderSliceNumber = nullptr;
    QLineEdit* txtOutputFileName = nullptr;
    QToolButton* cmdBrowseOutputFile = nullptr;
    QToolButton* cmdOutputPreview = nullptr;
    QCheckBox* chkShowMesh = nullptr;
    QCheckBox* chkShowComplexMesh = nullptr;
    QCheckBox* chkRenderJoints = nullptr;
    QCheckBox* chkRenderSliceInfo = nullptr;
    QCheckBox* chkRenderRadialJointDelimiter = nullptr;
    QCheckBox* chkRenderTangentialJointDelimiter = nullptr;
    QCheckBox* chkBlendJoints = nullptr;
    QToolButton* cmdAssingMaterialToSelection = nullptr;
    ColorBox* picRenderBackgroundColor = nullptr;
    ColorBox* picMeshColor = nullptr;
    ColorBox* picJointColor = nullptr;
    ColorBox* picSliceInfoColor = nullptr;
    QPushButton* cmdRender = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void RenderAllSlicesClicked();
};
