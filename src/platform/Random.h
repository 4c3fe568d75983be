// One uniform generator for the whole run, seeded once; tests seed it.
#pragma once

#include <cstdint>

namespace platform {

// A uniform number in [0, 1).
double RandomUnit();
void SeedRandom(std::uint32_t seed);

}  // namespace platform
