// The render commands of the document window.
#include "shell/frmPattern.h"

void frmPattern::Render() {}

void frmPattern::RenderElementPreview() {}
