// Meshes and cross sections. Still to come: until then each leaves the
// document as it is.
#include "model/clsMesh.h"

void clsMesh::CreateRadialMesh(IPatternWindow* Target, std::int32_t SubDivisions, bool Selection) {}
void clsMesh::CreateLinearMesh(IPatternWindow* Target, std::int32_t SubDivisions, bool Selection) {}
void clsMesh::CreateMeshTool(IPatternWindow* Target, std::int32_t SubDivisions, bool Selection) {}
void clsMesh::FlipMeshNormals() {}
void clsMesh::RemoveCrossSections(bool AllCrossSections) {}
std::int32_t clsMesh::CrossSectionGetPointCount(std::int32_t SegmentIndex) const { return 0; }
void clsMesh::CrossSectionAssign(std::int32_t OutlineSegmentIndex, std::int32_t CrossSectionSegmentIndex) {}
