// The select tool: a left drag draws the rubber band, and the release
// selects what lies in it (the window's selection at the release).
#include "shell/CanvasTool.h"

namespace {

class SelectTool final : public CanvasTool {
public:
    QString Cursor() const override { return QStringLiteral("MouseSelect"); }
    bool DrawsBand() const override { return true; }
};

}  // namespace

namespace CanvasTools {
CanvasTool& Select() { return ToolObject<SelectTool>(); }
}  // namespace CanvasTools
