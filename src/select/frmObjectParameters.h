// The object parameters dialog: a new name for a segment, mesh or element of
// the active document window and, for a segment, a new colour. Shown
// modally by the object list; Enter commits it, Esc leaves everything as it
// was.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class ColorBox;
class QLineEdit;
class QPushButton;

class frmObjectParameters : public QDialog {
    Q_OBJECT
public:
    explicit frmObjectParameters(QWidget* parent = nullptr);
    ~frmObjectParameters() override;

    // The dialog that is open, or nullptr.
    static frmObjectParameters* Current();

    // The object being edited.
    void SetObjectType(const QString& Value) { ObjectType = Value; }
    void SetObjectIndex(std::int32_t Value) { ObjectIndex = Value; }
    // Renames (and recolours) the object through the active window's
    // selection engine, which records "Edit Object", and closes the dialog.
    void OK();

    QLineEdit* txtName = nullptr;
    ColorBox* picColor = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    // The dialog sees every key before its controls: Enter and Esc act when
    // released, after a press in the dialog.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Meshes and elements take their colours from the program settings.
    void ChooseColor();

    QString ObjectType;
    std::int32_t ObjectIndex = 0;
};
