// Work over the rows of a picture, spread over a few threads: each part
// takes its own rows, so the result is that of doing the parts one by one.
#pragma once

#include <cstdint>
#include <functional>

namespace render {

// The parts work on `rows` rows is spread over: up to the machine's threads
// (at most 4), none under 32 rows, at least 1.
int SpreadParts(std::int64_t rows);
// Runs work(0) .. work(parts - 1) at once, part 0 on this thread and the
// others on the pool's; returns when all are done.
void Spread(int parts, const std::function<void(int)>& work);
// The most parts; 0 (the start) lets the machine's threads choose. Tests
// compare 1 with more.
void SetMaxParts(int parts);

}  // namespace render
