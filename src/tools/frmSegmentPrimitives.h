// The "Segment" tool window: a line or ring from typed coordinates, and the
// settings of the line, circle and freehand tools.
#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

class frmSegmentPrimitives : public QWidget {
    Q_OBJECT
public:
    explicit frmSegmentPrimitives(QWidget* parent = nullptr);
    // Makes the tool-window registry know the window; called once at start.
    static void Register();

    // The paint radius in canvas pixels; 0 when the text is not a number.
    double ConvertSegmentPaintRadiusToPixel() const;
    void CreateLine();
    void CreateNGon();

    QLineEdit* txtLineX0 = nullptr;
    QLineEdit* txtLineY0 = nullptr;
    QLineEdit* txtLineX1 = nullptr;
    QLineEdit* txtLineY1 = nullptr;
    QLineEdit* txtLineSubdivisions = nullptr;
    QPushButton* cmdCreateLine = nullptr;
    QLineEdit* txtNGonX0 = nullptr;
    QLineEdit* txtNGonY0 = nullptr;
    QLineEdit* txtNGonRadius = nullptr;
    QLineEdit* txtNGonSubdivisions = nullptr;
    QLineEdit* txtRevolution = nullptr;
    QPushButton* cmdCreateNGon = nullptr;
    QLineEdit* txtSegmetnDrawRadius = nullptr;
    QCheckBox* chkLimitPointCount = nullptr;
    QLineEdit* txtLinePointLimit = nullptr;
    QPushButton* cmdSegmentPaint = nullptr;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Esc hides the window; true when the event was Esc.
    bool EscapeHides(QEvent* e);
};
