// The "Info Text" dialog: the text, font and colour of the info text to
// create or change. The document window fills it before showing it modally;
// Apply and OK store it in the active document.
#pragma once

#include <QDialog>
#include <cstdint>

class ColorBox;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmInfoText : public QDialog {
    Q_OBJECT
public:
    explicit frmInfoText(QWidget* parent = nullptr);

    // The anchor point of the text, zoomed picture pixels.
    void SetX0(double Value) { X0 = Value; }
    void SetY0(double Value) { Y0 = Value; }
    // The info text edited; 0 = a new one.
    void setInfoTextIndex(std::int32_t Value) { InfoTextIndex = Value; }
    double getX0() const { return X0; }
    double getY0() const { return Y0; }
    std::int32_t getInfoTextIndex() const { return InfoTextIndex; }

    QPlainTextEdit* txtText = nullptr;
    QLineEdit* txtFontName = nullptr;
    QLineEdit* txtFontSize = nullptr;
    QPushButton* chkFontBold = nullptr;  // stays down while bold
    QCheckBox* chkLockSize = nullptr;
    ColorBox* picFontColor = nullptr;
    QPushButton* cmdBrowseFont = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdClose = nullptr;

    // Stores the fields as the text being edited and records the step.
    void Apply();
    // The font dialog, from and back into the font fields.
    void BrowseFont();

private:
    double X0 = 0;
    double Y0 = 0;
    std::int32_t InfoTextIndex = 0;
};
