// Stand-in until the document window exists: no window is made.
#include "DocumentWindowHost.h"

namespace modGlobal {

IDocumentWindow* CreatePatternWindow(const QString&, bool) { return nullptr; }

}  // namespace modGlobal
