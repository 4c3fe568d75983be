#include "frmMesh.h"

#include "shell/ToolWindowControls.h"
#include "shell/modSettings.h"

// Taken as pixels until the window brings its unit box.
double frmMesh::getElementSliceSpacing()
{
    using namespace modView;
    return modSettings::ToDouble(ControlText(ToolWindow::MeshOptions, "txtElementSliceSpacing", QStringLiteral("2")))
        .value_or(0);
}
