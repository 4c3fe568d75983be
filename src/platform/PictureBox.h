// A picture on screen: a thin widget that owns a drawing surface sized to
// the part of it that its parent shows, and paints that surface.
#pragma once

#include "Surface.h"

#include <QWidget>
#include <memory>

namespace platform {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // What is drawn on the picture. Its size is the widget's; its viewport
    // is the parent widget.
    platform::Surface& Surface();
    const platform::Surface& Surface() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;

private:
    class WidgetSurface;
    std::unique_ptr<WidgetSurface> m_surface;
};

}  // namespace platform
