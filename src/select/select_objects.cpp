// Selecting and clearing whole objects.
#include "model/clsMesh.h"

void clsMesh::SelectAllObjects() {}
void clsMesh::DeselectAllObjects() {}
void clsMesh::SelectWholeObject(IPatternWindow* Target) {}
void clsMesh::SelectUserPoints(IPatternWindow* Target) {}
void clsMesh::SelectSegment(IPatternWindow* Target, std::int32_t Index) {}
void clsMesh::DeselectSegment(IPatternWindow* Target, std::int32_t Index) {}
void clsMesh::SelectCrossSection(IPatternWindow* Target, std::int32_t SegmentIndex, std::int32_t CrossSectionIndex) {}
void clsMesh::DeselectCrossSection(std::int32_t SegmentIndex, std::int32_t CrossSectionIndex) {}
void clsMesh::SelectSlice(std::int32_t SegmentIndex) {}
void clsMesh::SelectMesh(std::int32_t MeshIndex) {}
void clsMesh::DeselectMesh(IPatternWindow* Target, std::int32_t Index) {}
void clsMesh::SelectElement(std::int32_t Index) {}
void clsMesh::SelectInfoText(std::int32_t Index) {}
void clsMesh::DeselectInfoText(std::int32_t Index) {}
