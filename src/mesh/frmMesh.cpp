#include "frmMesh.h"

#include "platform/NumberText.h"
#include "shell/ToolWindowControls.h"

// Taken as pixels until the window brings its unit box.
double frmMesh::getElementSliceSpacing()
{
    using namespace modView;
    return platform::ToDouble(
               ControlText(ToolWindow::MeshOptions, ControlNames::txtElementSliceSpacing, QStringLiteral("2")))
        .value_or(0);
}
