// Stateless geometry and 1-based array helpers shared by the whole program.
//
// Coordinates are unzoomed canvas units; x grows to the right and y grows
// downwards. Arrays hold entries 0..n: entry 0 is never read as a record and
// never moved. Counts are trusted only as far as the real container goes.
#pragma once

#include "Records.h"

#include <QList>
#include <cstdint>

class QObject;

namespace modMath {

// ---- Geometry --------------------------------------------------------------

// Distance between two points; 0 when a square overflows.
double GetDistance(double x1, double y1, double x2, double y2);

// Slope m and intercept c of the line through two points. Two x values less
// than 1e-9 apart make the line vertical: m = c = 1e9.
void GetLineEquation(double x1, double y1, double x2, double y2, double& m, double& c);

// Unsigned angle between two lines given by their slopes, 0 to the right
// angle. A slope with |m| >= 1e9 stands for a vertical line.
double GetAngleBetweenSlopes(double m1, double m2);

// Quadrant (1..4, counted with "up" as smaller y) of (x2, y2) seen from
// (x1, y1); 0 when the point lies on an axis through the origin.
std::int32_t GetQuadrant(double x1, double y1, double x2, double y2);

// Turns (px, py) about (cx, cy) by `degrees`; a positive angle turns
// clockwise on the screen. `window` is not read (may be nullptr).
void RotatePoint(QObject* window, double cx, double cy, double& px, double& py, double degrees);

// Scales (px, py) about (cx, cy). With `absolute` the factors are the scale
// (1 keeps the point); otherwise they are increments (0 keeps the point).
// `window` is not read (may be nullptr).
void ScalePoint(QObject* window, double cx, double cy, double& px, double& py, double fx,
                double fy, bool absolute);

// Mirrors the selected points among 1..n in a vertical axis (ax1 == ax2), a
// horizontal one (ay1 == ay2), or through the point (ax1, ay1) when both
// hold. Any other axis changes nothing.
void MirrorSelectedPoints(VertexList& points, std::int32_t n, double ax1, double ay1, double ax2,
                          double ay2);

// Centres. The result's Color and Size are 0 and it is not selected. With no
// point to average, X and Y are NaN: callers must then skip whatever they
// would do with the centre and never store it.
Vertex GetMeshCenter(const QList<Segment>& rows, std::int32_t n);
// Leaves point n out when it closes the polygon (first and last point equal
// after half-to-even rounding of each coordinate).
Vertex GetPolygonCenter(const VertexList& points, std::int32_t n);
Vertex GetElementCenter(const Element& element);

// Roots of a·x² + b·x + c = 0; x1 takes (-b + √D) / 2a. When there is no real
// root, a is 0 or a root is not finite, x1 and x2 keep their values.
void SolveQuadratic(double a, double b, double c, double& x1, double& x2);

// Finds the first i >= 1 with 2^i >= v, sets v to 2^(i-1) and returns i.
// A v that is not finite is left as it is and 0 is returned.
std::int32_t GetPowerOfTwoBelow(double& v);

// True when d, rounded half to even, lies outside the signed 32-bit range or
// is not a number.
bool IsNotLong(double d);

// ---- Arrays ------------------------------------------------------------------

// Comb sort (shrink 1.3, rule of eleven) of values 1..n; equal values are
// never exchanged. Without n, sorts up to the list's highest index.
void CombSort(QList<float>& values, bool descending);
void CombSort(QList<float>& values, std::int32_t n, bool descending);
void CombSort(QList<float>& values, std::int32_t n) = delete;  // say the order

// Puts meshes 1..n in ascending order of their mean Y (single precision);
// meshes with equal means keep their order.
void SortMeshesByMeanY(QList<Mesh>& meshes, std::int32_t n);

// Inserts a new point (Color = modSettings::ColorMeshPoint, Size 5, not
// selected) at `index`; n grows by 1. The index is read after n has grown,
// so passing n itself as the index appends. Valid indexes are 1..n+1 (n
// before the call); any other index changes nothing.
void InsertPoint(std::int32_t& index, double x, double y, VertexList& points, std::int32_t& n);

// Remove the entry at `index` (1..n), moving the later ones down; n shrinks
// by 1 and the list then holds exactly entries 0..n. Any other index changes
// nothing.
void RemovePoint(std::int32_t index, VertexList& points, std::int32_t& n);
void RemoveInfoTextRecord(std::int32_t index, QList<InfoText>& records, std::int32_t& n);
void RemoveSegmentRecord(std::int32_t index, CowList<Segment>& records, std::int32_t& n);
void RemoveMeshRecord(std::int32_t index, QList<Mesh>& records, std::int32_t& n);
void RemoveElementRecord(std::int32_t index, CowList<Element>& records, std::int32_t& n);

// Index of the first selected point among start..n, or 0.
std::int32_t GetNextSelectedPoint(std::int32_t start, const VertexList& points, std::int32_t n);

// Puts a new point (as InsertPoint makes them) at the midpoint of every edge
// between the first and the last selected point. Fewer than two selected
// points change nothing.
void SubdivideSelectedPoints(VertexList& points, std::int32_t& n);

// Removes the points that stood at positions 2, 4, 6, ... except the last
// point of the list.
void RemoveAlternatePoints(VertexList& points, std::int32_t& n);

// Reverses points 1..PointCount of the segment; nothing else changes.
void ReversePoints(Segment& segment);

// Swaps rows and columns of the mesh's point grid. New rows take the Color of
// old row 1 and have no name and no cross sections; the mesh keeps its name.
// A mesh without rows is not changed.
void TransposeMeshGrid(Mesh& mesh);

// True when the ordered pairs (i, j), i != j, of exactly coinciding points
// among 1..n number at least n.
bool HasCoincidentPoints(const VertexList& points, std::int32_t n);

}  // namespace modMath
