// The records of a render scene as the render device draws them: vertices,
// tiles and joint delimiters, laid out so that each array is handed to the
// device as it lies (32 bytes a vertex).
#pragma once

#include <cstdint>

// One pre-transformed, lit, textured vertex.
struct RenderVertex {
    float X = 0;    // back-buffer x in pixels
    float Y = 0;    // back-buffer y in pixels, downwards
    float Z = 0;    // depth
    float RHW = 0;  // reciprocal homogeneous w
    std::uint32_t Diffuse = 0;  // 0xAARRGGBB
    std::uint32_t Specular = 0;
    float TU = 0;
    float TV = 0;
};
static_assert(sizeof(RenderVertex) == 32);

// A point handed to the vertex builder.
struct RenderPoint {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

// The vertices of one tile: four triangles fanned about its centre, and its
// outline as one line strip (corners 0 1 2 3 0 2 3 1).
struct RenderTile {
    RenderVertex Triangles[12];
    RenderVertex Outline[8];
};
static_assert(sizeof(RenderTile) == 640);

// A line across a joint: radial and tangential, one line strip each.
struct JointDelimiter {
    RenderVertex Radial[2];
    RenderVertex Tangential[2];
};
static_assert(sizeof(JointDelimiter) == 128);
