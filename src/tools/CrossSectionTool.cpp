// The cross-section assign tool takes two left releases: the first on a
// drawn segment picks the shape, the second on an outline segment assigns
// the shape to it as cross section, or refuses one of another point count
// with a warning. Either way the tool then gives way to the select tool.
#include "model/clsMesh.h"
#include "platform/Dialogs.h"
#include "shell/CanvasTool.h"
#include "shell/ToolModes.h"
#include "shell/frmPattern.h"

namespace {

class CrossSectionTool final : public CanvasTool {
public:
    QString Cursor() const override
    {
        return modUI::ToolClickStep == 0 ? QStringLiteral("CrossSectionSegment") : QStringLiteral("CrossSectionAssign");
    }

    void Release(frmPattern& Window, const ToolEvent& e) override
    {
        const std::shared_ptr<clsMesh> mesh = Window.GetMeshEngine();
        if (e.EndedMoveDrag || !mesh)
            return;
        ToolState& s = Window.Tool;
        if (modUI::ToolClickStep == 0) {
            s.CrossSectionShapeSegment = mesh->getSegmentIndexFromMouse(e.X, e.Y);
            if (s.CrossSectionShapeSegment > 0)
                modUI::ToolClickStep = 1;
            return;
        }
        s.CrossSectionOutlineSegment = mesh->getSegmentIndexFromMouse(e.X, e.Y);
        if (s.CrossSectionOutlineSegment == 0)
            return;
        const std::int32_t n = mesh->CrossSectionGetPointCount(s.CrossSectionOutlineSegment);
        const std::int32_t m = mesh->SegmentGetPointCount(s.CrossSectionShapeSegment);
        if (n == m || n <= 0) {
            const QString action = QStringLiteral("Assign Cross Section");
            if (limits::GrowthAllowed(*mesh, mesh->CrossSectionAssignGrowth(s.CrossSectionOutlineSegment,
                                                                            s.CrossSectionShapeSegment),
                                      action)) {
                mesh->CrossSectionAssign(s.CrossSectionOutlineSegment, s.CrossSectionShapeSegment);
                Window.AddHistoryStep(action, QStringLiteral("CrossSectionSegment"));
            }
        } else {
            platform::MsgBox(QStringLiteral("Invalid Cross Section: Please Provide a Cross Section with ") +
                                 QString::number(n) + QStringLiteral("  Points"),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        }
        modUI::ToolClickStep = 0;
        modUI::ToggleCrossSectionAssign();
        modUI::ToggleMouseSelect();
    }
};

}  // namespace

namespace CanvasTools {
CanvasTool& CrossSectionAssign() { return ToolObject<CrossSectionTool>(); }
}  // namespace CanvasTools
