// The "Mesh" tool window. So far it holds the "Convert " frame; what the
// document window's commands read of it is here too.
#pragma once

#include <QWidget>

class QPushButton;

class frmMesh : public QWidget {
    Q_OBJECT
public:
    explicit frmMesh(QWidget* parent = nullptr);
    // Makes the tool-window registry know the window; called once at start.
    static void Register();

    // The slice spacing typed in txtElementSliceSpacing (default "2"), in
    // canvas pixels; 0 when it is not a number.
    static double getElementSliceSpacing();

    QPushButton* cmdConvertOutlineToSegment = nullptr;
    QPushButton* cmdConvertSegmentToOutline = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
};
