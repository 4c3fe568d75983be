// The limits on what a document may hold, shared by the commands that make
// points or tiles and by the file reader: whatever a command lets a user
// make, a file of it reads back.
#pragma once

#include <QString>
#include <cstdint>

class clsMesh;
struct Segment;

namespace limits {

// The most list entries (points, tiles, matrix cells and every other list
// item) a document holds, counted as the file reader counts them. A file
// past it is refused, and so is a command or a build that would take the
// document past it.
inline constexpr std::int64_t MaxDocumentEntries = 10'000'000;
// The most points one segment or mesh row that a command makes may hold.
inline constexpr std::int64_t MaxRowPoints = 1'000'000;

// The entries a file of the document holds, the guides' count added.
std::int64_t DocumentEntries(const clsMesh& document, std::int64_t guides = 0);

// The entries one segment takes as an item of a file's list: itself, its
// points, its cross sections and theirs.
std::int64_t SegmentEntries(const Segment& segment);

// What a command makes before it runs: the longest segment or row, and the
// entries it adds at least.
struct Growth {
    std::int64_t LongestRow = 0;
    std::int64_t Entries = 0;
};

// The refusal texts of a command ("Smooth Objects") and of a file.
QString RowRefusal(const QString& command);
QString DocumentRefusal(const QString& command);
QString FileRefusal(const QString& path);

// True when a row of that many points is within the limit; otherwise the
// refusal is shown and false given.
bool RowAllowed(std::int64_t points, const QString& command);
// True when a document of `before` entries may become one of `after`: within
// the limit, or no larger than it was. Otherwise the refusal is shown and
// false given.
bool DocumentAllowed(std::int64_t before, std::int64_t after, const QString& command);
// Both, for a command that makes `growth` in the document.
bool GrowthAllowed(const clsMesh& document, const Growth& growth, const QString& command,
                   std::int64_t guides = 0);

}  // namespace limits
