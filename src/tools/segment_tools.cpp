// Segment tools and transformations of the selection. Still to come: until
// then each leaves the document as it is.
#include "model/clsMesh.h"

void clsMesh::CondenseObjectPoints() {}
void clsMesh::CloneObject(IPatternWindow* Target) {}
void clsMesh::DivideObject(IPatternWindow* Target) {}
void clsMesh::FlipObjectHorizontal(IPatternWindow* Target) {}
void clsMesh::FlipObjectVerical(IPatternWindow* Target) {}
void clsMesh::ReorderObjectPoints() {}
void clsMesh::RelaxObject() {}
void clsMesh::SmoothObject() {}
void clsMesh::WeldSegments(IPatternWindow* Target, std::int32_t SourceSegmentIndex, std::int32_t TargetSegmentIndex) {}
void clsMesh::CreateSegmentFromOutline(IPatternWindow* Target, std::int32_t SliceCount) {}
void clsMesh::CreateOutlineFromSegment(IPatternWindow* Target, std::int32_t SliceCount) {}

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

std::int32_t clsMesh::UserDrawSegment(platform::Surface& Target, double X, double Y, std::int32_t Index)
{
    return Index;
}

bool clsMesh::SetSegmentPositionInArrayFromMouse(std::int32_t& TargetIndex, double X, double Y)
{
    TargetIndex = 0;
    return false;
}

void clsMesh::CreateSegmentLine(platform::Surface& Target, double X0, double Y0, double X, double Y,
                                std::int32_t SubDivision)
{
}

void clsMesh::CreateNGon(platform::Surface& Target, double X0, double Y0, double R, std::int32_t SubDivisions,
                         double Revolution)
{
}

std::int32_t clsMesh::PaintSegment(IPatternWindow* Target, std::int32_t Index, double X, double Y,
                                   bool LimitPointCount, const QString& MaxPointCount)
{
    return Index;
}
