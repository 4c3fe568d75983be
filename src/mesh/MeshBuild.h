// Small pieces the mesh builders share.
#pragma once

#include "model/Records.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"

#include <cstdint>

namespace meshbuild {

// A new mesh point: the mesh point colour of the moment, not selected.
inline Vertex Point(double X, double Y, double Size)
{
    Vertex v;
    v.X = X;
    v.Y = Y;
    v.Color = modSettings::ColorMeshPoint;
    v.Size = Size;
    v.Selected = false;
    return v;
}

// A row ready to receive Count points after its empty entry 0.
inline Segment Row(Colour Color, std::int64_t Count)
{
    Segment row;
    row.Color = Color;
    row.Points.reserve(qsizetype(Count > 0 ? Count : 0) + 1);
    row.Points.append(Vertex{});
    return row;
}

// Appends a point to a row made by Row.
inline void Add(Segment& row, const Vertex& v)
{
    row.Points.append(v);
    row.PointCount = std::int32_t(row.Points.size() - 1);
}

// The points of one row of 2 * Steps + 1 points; none for Steps < 0.
inline std::int64_t RowLength(std::int64_t Steps) { return Steps < 0 ? 0 : 2 * Steps + 1; }

}  // namespace meshbuild
