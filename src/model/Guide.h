// A ruler guide. A deleted guide stays in its array as an inactive entry.
#pragma once

struct Guide {
    float X = 0;  // vertical guide position, unzoomed canvas pixels
    float Y = 0;  // horizontal guide position
    bool Selected = false;
    bool Active = false;
    bool operator==(const Guide&) const = default;
};
