// The splash window: shown at start and for About; closes after its timer
// interval, on a click or on the release of a key pressed in it.
#pragma once

#include <QDialog>

class QLabel;
class QTimer;

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // The version text, then the close timer started afresh; runs at each showing.
    void Initialize();

    QLabel* lblInfo() const { return m_lblInfo; }
    QLabel* lblURL() const { return m_lblURL; }
    QTimer* TimerClose() const { return m_timerClose; }

    // The timer's interval for windows made from now on (5000 ms; tests shorten it).
    static void SetCloseInterval(int ms);
    // Help > About: this window, modal.
    static void ShowAbout();

    // Shows the window modal and waits until it closes; returns at once when
    // it closed while showing.
    int exec() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void CloseSplash();

    QLabel* m_lblInfo = nullptr;
    QLabel* m_lblURL = nullptr;
    QTimer* m_timerClose = nullptr;
};
