// A drawing window per test, its recorded history steps, a count of its
// redraws, and mouse events sent straight to its canvas.
#pragma once

#include "docwin/DocWinFixture.h"
#include "platform/PictureBox.h"
#include "shell/RedrawSteps.h"
#include "shell/clsHistory.h"

#include <QMouseEvent>

namespace testsupport {

// Counts the redraws; draws nothing.
class QuietRedrawCounter : public RedrawCounter {
public:
    void DrawSetArea(frmPattern&, double, double, double, double) override {}
    void ClearScreen(frmPattern&) override {}
    void DrawBackGround(frmPattern&) override {}
    void DrawRuler(frmPattern&) override {}
    void DrawGuides(frmPattern&) override {}
    void DrawOrigin(frmPattern&) override {}
    void DrawMeshTiles(frmPattern&) override {}
    void DrawMeshPoints(frmPattern&, bool, bool) override {}
    void DrawMeshGizmo(frmPattern&, bool) override {}
};

class CommandTest : public DocWinTest {
protected:
    void SetUp() override
    {
        DocWinTest::SetUp();
        W = NewByKey();
        ASSERT_TRUE(W);
        Watch(W);
    }
    void Watch(frmPattern* w)
    {
        Redraws = std::make_shared<QuietRedrawCounter>();
        w->SetRedrawSteps(Redraws);
    }
    // The steps recorded after "New File": "Action/Icon".
    static QStringList Steps(frmPattern* w)
    {
        QStringList out;
        const auto history = w->getHistoryEngine();
        for (int i = 2; i <= history->StepCount; ++i)
            out << history->GetStep(i).Action + QLatin1Char('/') + history->GetStep(i).IconKey;
        return out;
    }
    QStringList Steps() const { return Steps(W); }
    int RedrawCount() const { return Redraws->Count; }

    // A mouse event on the canvas at (x, y).
    void Mouse(QEvent::Type type, Qt::MouseButton button, int x, int y, Qt::KeyboardModifiers mods = {},
               Qt::MouseButtons held = {})
    {
        QWidget* canvas = W->CanvasPicture();
        const QPointF local(x, y);
        QMouseEvent e(type, local, canvas->mapToGlobal(local), button,
                      type == QEvent::MouseButtonPress ? (held | button) : held, mods);
        QApplication::sendEvent(canvas, &e);
    }
    void Click(Qt::MouseButton button, int x, int y, Qt::KeyboardModifiers mods = {})
    {
        Mouse(QEvent::MouseButtonPress, button, x, y, mods);
        Mouse(QEvent::MouseButtonRelease, button, x, y, mods);
    }

    frmPattern* W = nullptr;
    std::shared_ptr<RedrawCounter> Redraws;
};

}  // namespace testsupport
