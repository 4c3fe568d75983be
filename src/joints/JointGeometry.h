// The direction rules of joint strips.
#pragma once

#include "model/Records.h"

#include <optional>

namespace joints {

constexpr double Pi = 3.14159265358979;

// The direction of the edge from p to q; a zero-length edge points down
// (Pi / 2).
double EdgeAngle(const Vertex& p, const Vertex& q);

// True when corners 1-2-3-4 run counter-clockwise on the screen (y down):
// a mirrored tile. A tile of zero area is not mirrored.
bool Mirrored(const Quad& corners);

// The direction halfway between two normals, the short way round; the own
// normal when there is no next one or the two are opposite.
double Bisector(double own, std::optional<double> next);

}  // namespace joints
