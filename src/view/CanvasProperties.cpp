#include "CanvasProperties.h"

namespace modView {

void ShowCanvasProperties(frmPattern* Window) {}

}  // namespace modView
