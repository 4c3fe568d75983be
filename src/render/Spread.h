// Work over the rows of a picture, spread over a few threads: each part
// takes its own rows, so the result is that of doing the parts one by one.
#pragma once

#include <cstdint>
#include <functional>

namespace render {

// The parts work on `rows` rows is spread over: two for each of the threads
// (the machine's, at most 4), none under 32 rows, at least 1.
int SpreadParts(std::int64_t rows);
// Runs work(0) .. work(parts - 1), each part on this thread or a helper
// thread, whichever comes first; returns when all are done. Work spread
// from within a part is done on that part's thread.
void Spread(int parts, const std::function<void(int)>& work);
// Starts work(0) .. work(parts - 1) on the helper threads and returns at
// once. One such piece of work at a time: the next, or Spread, waits for it.
void SpreadLater(int parts, std::function<void(int)> work);
// Returns when the work SpreadLater started is done, doing the parts no
// helper has begun; at once when there is none.
void WaitLater();
// Tells the helper threads that work is on its way, so that they are awake
// when it comes.
void Rouse();
// The most parts; 0 (the start) lets the machine's threads choose. Tests
// compare 1 with more.
void SetMaxParts(int parts);

}  // namespace render
