// Canvas drawing of the symmetry line and the user points.
#include "model/clsMesh.h"
#include "platform/PictureBox.h"

void clsMesh::DrawSymmetryLine(platform::PictureBox* Target) const {}

void clsMesh::DrawUserPoints(platform::PictureBox* Target) const {}
