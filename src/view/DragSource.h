// What the mouse takes hold of on a document window's canvas: a guide, which
// the canvas draws and finds by position, or the symmetry line.
#pragma once

#include <cstdint>

struct DragSource {
    enum Kind { None, HGuide, VGuide, SymmetryLine };
    Kind What = None;
    std::int32_t Index = 0;  // the guide's number

    bool IsGuide() const { return What == HGuide || What == VGuide; }
    bool operator==(const DragSource&) const = default;

    static DragSource Guide(bool Horizontal, std::int32_t Index)
    {
        return {Horizontal ? HGuide : VGuide, Index};
    }
};
