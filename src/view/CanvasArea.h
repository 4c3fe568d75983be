// The canvas area of a document window: the canvas picture in its viewport,
// the two rulers with the corner box between them, the symmetry axis strip
// on the canvas and the two scroll bars, laid out over the whole area.
#pragma once

#include <QPointer>
#include <QWidget>

class ICanvasWindow;
class QScrollBar;
class QToolButton;
namespace platform { class PictureBox; }

class CanvasArea : public QWidget {
    Q_OBJECT
public:
    // Thickness of the scroll bars, pixels.
    static constexpr int ScrollBarSize = 17;

    CanvasArea(ICanvasWindow* Window, QWidget* parent);

    // The document window that holds the area.
    ICanvasWindow* Window() const { return m_window; }

    // The viewport that clips the canvas picture.
    QWidget* Container() const { return m_container; }
    platform::PictureBox* picPattern() const { return m_picPattern; }
    platform::PictureBox* HRuler() const { return m_hRuler; }
    platform::PictureBox* VRuler() const { return m_vRuler; }
    // The corner box between the rulers.
    QToolButton* RulerOptions() const { return m_rulerOptions; }
    // The 1-pixel axis strip on the canvas picture.
    QWidget* SymmetryLine() const { return m_symmetryLine; }
    QScrollBar* HScroll() const { return m_hScroll; }
    QScrollBar* VScroll() const { return m_vScroll; }

    // The rulers along the top and left (when shown), the viewport to the
    // right of and below them, the scroll bars at its right and bottom; the
    // scroll ranges from the canvas picture's size. Ends with ViewChanged.
    void LayOut();
    // Shows or hides the rulers and their corner box, and lays out.
    void ShowRulers(bool Visible);
    // Places the axis strip on the canvas picture (picture pixels) and shows
    // or hides it.
    void PlaceSymmetryLine(double Top, double Left, double Height, bool Visible);
    void HideSymmetryLine();

signals:
    // The visible part of the canvas picture may have changed.
    void ViewChanged();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Moves the canvas picture to the scroll bars' values.
    void ScrollCanvas();

    ICanvasWindow* m_window;
    QWidget* m_container = nullptr;
    platform::PictureBox* m_picPattern = nullptr;
    QWidget* m_symmetryLine = nullptr;
    platform::PictureBox* m_hRuler = nullptr;
    platform::PictureBox* m_vRuler = nullptr;
    QToolButton* m_rulerOptions = nullptr;
    QScrollBar* m_hScroll = nullptr;
    QScrollBar* m_vScroll = nullptr;
};

// A document window held across events: null once its canvas area is gone.
class CanvasWindowPointer {
public:
    CanvasWindowPointer(ICanvasWindow* Window = nullptr);
    ICanvasWindow* get() const { return m_area ? m_area->Window() : nullptr; }
    operator ICanvasWindow*() const { return get(); }
    ICanvasWindow* operator->() const { return get(); }

private:
    QPointer<CanvasArea> m_area;
};
