// Building elements from meshes, and the size of the element layout. Still
// to come: until then no element is built and the size keeps its inputs.
#include "model/clsMesh.h"

void clsMesh::CreateElements(IPatternWindow* Target, std::int32_t ElementSliceCount, double ElementSliceSpacing,
                             bool Selection, bool OrderY, bool UseMeshes)
{
}

void clsMesh::ElementOutputSize(float& X0, float& Y0, float& Width, float& Height, bool AddBorder) const {}
