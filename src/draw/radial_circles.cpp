// The preview circles of a radial mesh. Still to come: draws nothing yet.
#include "model/clsMesh.h"

void clsMesh::DrawCircles(platform::Surface& Target) const {}
