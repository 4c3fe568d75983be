// The navigator: one tool window for the whole program, showing a thumbnail
// of the active document window's canvas with a red frame over the part the
// window shows, and a slider and percent box for its zoom.
#pragma once

#include "CanvasArea.h"

#include <QImage>
#include <QSlider>
#include <QWidget>
#include <functional>

class QGroupBox;
class QLineEdit;
namespace platform { class PictureBox; }

// The zoom slider; a key or a released mouse button on it applies its value.
class NavigatorSlider : public QSlider {
public:
    using QSlider::QSlider;
    std::function<void()> OnApply;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class frmNavigator : public QWidget {
    Q_OBJECT
public:
    explicit frmNavigator(QWidget* parent = nullptr);

    // Design size, minimum size, and distances of the layout (pixels).
    static QSize DefaultSize();
    static QSize MinimumSize();
    // Twips (1/1440 inch) as screen pixels.
    static double Pixels(double Twips);

    // Enforces the minimum size, lays the window out and redraws.
    void ResizeWindow();
    // No thumbnail, no zoom: there is no document window.
    void ShowNothing();

    // Controls.
    platform::PictureBox* picNavigator = nullptr;
    QGroupBox* frameOptions = nullptr;
    QLineEdit* txtZoomValue = nullptr;
    NavigatorSlider* SliderZoom = nullptr;

    // The thumbnail as last drawn (the persistent layer under the view
    // rectangle) and the document window it shows.
    QImage Thumbnail;
    CanvasWindowPointer Shown;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LayOut();
    void ZoomValueEntered();
    void ApplySlider();
};
