// Counting the selection and finding objects under the pointer. Still to
// come with the selection tools: until then nothing is selected or found.
#include "model/clsMesh.h"

std::int32_t clsMesh::GetSelectedPointCount() const { return 0; }

std::int32_t clsMesh::getSegmentIndexFromMouse(double X, double Y) const { return 0; }

void clsMesh::getObjectProperties(QTreeWidget* ListObjects, IPatternWindow* Window) const {}
