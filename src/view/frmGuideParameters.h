// The guide parameters dialog: a direction and a position (ruler unit, from
// the origin) for a new guide, or a new position for an existing one. Made
// by each opener, shown modally and gone when it closes.
#pragma once

#include <QDialog>
#include <cstdint>

class QLineEdit;
class QPushButton;
class QRadioButton;

class frmGuideParameters : public QDialog {
    Q_OBJECT
public:
    explicit frmGuideParameters(QWidget* parent = nullptr);
    ~frmGuideParameters() override;

    // The dialog that is open, or nullptr.
    static frmGuideParameters* Current();

    // 0: the dialog creates a guide; n > 0: it moves guide n.
    void SetGuideIndex(std::int32_t Index) { GuideIndex = Index; }
    std::int32_t getGuideIndex() const { return GuideIndex; }
    // Shows a guide's position (ruler unit) in the user's locale. OK with
    // the text as shown leaves the guide where it is, unrounded.
    void SetPosition(double Position);
    // Creates or moves the guide on the active document window when the
    // position converts to a pixel (a move only when the text is not the
    // one shown), rebuilds the guide list and closes the dialog.
    void OK();

    QRadioButton* optV = nullptr;
    QRadioButton* optH = nullptr;
    QLineEdit* txtPosition = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::int32_t GuideIndex = 0;
    QString ShownPosition;
};
