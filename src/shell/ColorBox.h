// A colour box: shows a colour as its background; a click (or Space) asks
// for a new one through modGlobal::ShowColorDialog when connected to it.
#pragma once

#include <QFrame>
#include <cstdint>

class ColorBox : public QFrame {
    Q_OBJECT
public:
    explicit ColorBox(QWidget* parent = nullptr);
    std::int32_t Color() const { return m_color; }  // 0x00BBGGRR
    void SetColor(std::int32_t colour);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::int32_t m_color = 0;
};
