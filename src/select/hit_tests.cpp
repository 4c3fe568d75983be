// Finding the points under the pointer or inside a band.
#include "model/PatternWindow.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"

bool clsMesh::SnapMouseToUserPoint(clsSelection* SelectionEngine, IPatternWindow* Target, float X0, float Y0,
                                   float& X, float& Y, const QString& SelectionMode, bool& Selected)
{
    return false;
}

bool clsMesh::SnapMouseToSegmentPoint(clsSelection* SelectionEngine, IPatternWindow* Target, float X0, float Y0,
                                      float& X, float& Y, const QString& SelectionMode, bool& Selected)
{
    return false;
}

bool clsMesh::SnapMouseToInfoText(clsSelection* SelectionEngine, IPatternWindow* Target, float X0, float Y0,
                                  float& X, float& Y, const QString& SelectionMode, bool& Selected)
{
    return false;
}

bool clsMesh::SnapMouseToMeshPoint(clsSelection* SelectionEngine, IPatternWindow* Target, float X0, float Y0,
                                   float& X, float& Y, const QString& SelectionMode, bool& Selected)
{
    return false;
}

bool clsMesh::SnapMouseToElementPoint(clsSelection* SelectionEngine, IPatternWindow* Target, float X0, float Y0,
                                      float& X, float& Y, const QString& SelectionMode, bool& Selected)
{
    return false;
}

std::int32_t clsMesh::getSegmentIndexFromMouse(double X, double Y) const { return 0; }

bool clsSampler::SnapMouseToSymmetry(IPatternWindow* Target, float& X, float& Y) const { return false; }
