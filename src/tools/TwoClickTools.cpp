// The line and circle tools take two clicks: the first press stores the
// start (the centre), the first release and the second press count on, and
// the second release draws from the start to the release point and records
// the step.
#include "model/clsMesh.h"
#include "model/modMath.h"
#include "platform/NumberText.h"
#include "shell/CanvasTool.h"
#include "shell/ToolModes.h"
#include "shell/ToolWindowControls.h"
#include "shell/frmPattern.h"

using modView::ToolWindow;

namespace {

// Each subclass passes pointers to its own started flag and start coordinates inside the window's
// ToolState, so line and circle keep separate pending starts per window, while the click counter
// modUI::ToolClickStep is one shared global. With the counter at 0 the sequence runs: press 1
// stores the start (counter 0), release 1 raises it to 1, press 2 raises it to 2, and release 2
// finds it at 2, resets both and draws.
class TwoClickTool : public CanvasTool {
public:
    TwoClickTool(bool ToolState::*Started, double ToolState::*X, double ToolState::*Y)
        : m_started(Started), m_x(X), m_y(Y)
    {
    }

    // A press outside the drawing area changes nothing. Every path returns false.
    bool Press(frmPattern& Window, const ToolEvent& e) override
    {
        if (!e.Drawing)
            return false;
        ToolState& s = Window.Tool;
        // A start is already stored, so this is the second press. It only advances the counter;
        // the stored start stays as it is.
        if (s.*m_started) {
            modUI::ToolClickStep += 1;
        } else {
            s.*m_started = true;
            s.*m_x = e.X;
            s.*m_y = e.Y;
        }
        return false;
    }

    void Release(frmPattern& Window, const ToolEvent& e) override
    {
        ToolState& s = Window.Tool;
        // A release with no stored start, such as one after a press outside the drawing area, is
        // ignored.
        if (!(s.*m_started))
            return;
        if (modUI::ToolClickStep < 2) {
            modUI::ToolClickStep += 1;
            return;
        }
        // The flag and the counter are cleared before drawing, so the next press begins a new
        // start whatever Draw does.
        s.*m_started = false;
        modUI::ToolClickStep = 0;
        Draw(Window, s.*m_x, s.*m_y, e.X, e.Y);
    }

protected:
    // The segment from the first click (X0, Y0) to the second release (X, Y).
    virtual void Draw(frmPattern& Window, double X0, double Y0, double X, double Y) = 0;

private:
    // These are offsets into ToolState and are dereferenced against Window.Tool on each event.
    // They are not pointers into any one window.
    bool ToolState::*m_started;
    double ToolState::*m_x;
    double ToolState::*m_y;
};

class LineTool final : public TwoClickTool {
public:
    LineTool() : TwoClickTool(&ToolState::LineStarted, &ToolState::LineStartX, &ToolState::LineStartY) {}
    QString Cursor() const override { return QStringLiteral("SegmentLine"); }

protected:
    void Draw(frmPattern& Window, double X0, double Y0, double X, double Y) override
    {
        // The subdivision count comes from the line-subdivisions box of the SegmentPrimitives tool
        // window, with "8" passed as the fallback text. Text that is not an integer gives no
        // value, and then no line is created.
        const std::optional<std::int32_t> subdivision = platform::ToLong(modView::ControlText(
            ToolWindow::SegmentPrimitives, ControlNames::txtLineSubdivisions, QStringLiteral("8")));
        const std::shared_ptr<clsMesh> mesh = Window.GetMeshEngine();
        if (mesh && subdivision)
            mesh->CreateSegmentLine(Window.CanvasSurface(), X0, Y0, X, Y, *subdivision);
        // The history step is recorded even when no mesh or no valid count let the line be made.
        Window.AddHistoryStep(QStringLiteral("Create Line"), QStringLiteral("SegmentLine"));
    }
};

class CircleTool final : public TwoClickTool {
public:
    // For the circle the stored start is the centre, and the release point only sets the radius.
    CircleTool() : TwoClickTool(&ToolState::CircleStarted, &ToolState::CircleCenterX, &ToolState::CircleCenterY) {}
    QString Cursor() const override { return QStringLiteral("SegmentCircle"); }

protected:
    // The radius runs from the centre to the release point.
    void Draw(frmPattern& Window, double X0, double Y0, double X, double Y) override
    {
        const double r = modMath::GetDistance(X0, Y0, X, Y);
        const std::optional<std::int32_t> subdivisions = platform::ToLong(modView::ControlText(
            ToolWindow::SegmentPrimitives, ControlNames::txtNGonSubdivisions, QStringLiteral("32")));
        // The number of turns is read as a real number with "1" as the fallback text. It is passed
        // straight to CreateNGon together with the subdivision count.
        const std::optional<double> revolution = platform::ToDouble(
            modView::ControlText(ToolWindow::SegmentPrimitives, ControlNames::txtRevolution, QStringLiteral("1")));
        const std::shared_ptr<clsMesh> mesh = Window.GetMeshEngine();
        // The n-gon is made only when all three values parsed and a mesh exists. The step below is
        // recorded either way.
        if (mesh && subdivisions && revolution)
            mesh->CreateNGon(Window.CanvasSurface(), X0, Y0, r, *subdivisions, *revolution);
        Window.AddHistoryStep(QStringLiteral("Create NGon or Circle"), QStringLiteral("SegmentCircle"));
    }
};

}  // namespace

namespace CanvasTools {
CanvasTool& Line() { return ToolObject<LineTool>(); }
CanvasTool& Circle() { return ToolObject<CircleTool>(); }
}  // namespace CanvasTools
