#include "DrawingToolLatch.h"

namespace modUI {

bool DrawingToolLatch = false;

}  // namespace modUI
