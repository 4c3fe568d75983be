// Segment tools and transformations of the selection. Still to come: until
// then each leaves the document as it is.
#include "model/clsMesh.h"

void clsMesh::CondenseObjectPoints() {}
void clsMesh::CloneObject(IPatternWindow* Target) {}
void clsMesh::FlipObjectHorizontal(IPatternWindow* Target) {}
void clsMesh::FlipObjectVerical(IPatternWindow* Target) {}

void clsMesh::MoveObject(clsSelection* SelectionEngine, IPatternWindow* Target, double X0, double Y0, double X,
                         double Y, bool Absolute)
{
}

void clsMesh::RotateObject(clsSelection* SelectionEngine, IPatternWindow* Target, double Theta, double RotationX0,
                           double RotationY0, bool UseRotationCenter)
{
}

void clsMesh::ScaleObject(clsSelection* SelectionEngine, IPatternWindow* Target, double XValue, double YValue,
                          double ScaleX0, double ScaleY0, bool UseScaleCenter, bool Absolute)
{
}
