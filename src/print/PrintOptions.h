// The settings of one print.
#pragma once

#include <QString>
#include <cstdint>

class IPatternWindow;

struct PrintOptions {
    QString TargetPrinter;              // device name, compared exactly
    std::int32_t NumberOfCopies = 0;    // one page each
    IPatternWindow* Source = nullptr;   // its canvas resolution scales the page
    double LineSize = 0;                // page pixels
    bool PrintSegments = false;
    bool PrintSegmentPoints = false;
    bool PrintMesh = false;
    bool PrintMeshPoints = false;
    bool PrintElements = false;
    bool PrintElementPoints = false;
    bool PrintJoints = false;
    bool PrintJointPoints = false;
    bool PrintPointNumbers = false;     // beside segment and mesh points
};
