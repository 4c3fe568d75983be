// The object list. Still to come with the object list window.
#include "model/clsMesh.h"

void clsMesh::getObjectProperties(QTreeWidget* ListObjects, IPatternWindow* Window) const {}
