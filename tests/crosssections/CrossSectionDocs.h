// Small documents with outlines, drawn shapes and cross sections.
#pragma once

#include "mesh/MeshFixture.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace xstest {

using Points = std::vector<std::pair<double, double>>;

// A cross section of the given points (entry 0 empty).
inline CrossSection Section(const Points& points, bool selected = false)
{
    CrossSection c;
    c.Points.append(Vertex{});
    for (const auto& [x, y] : points)
        c.Points.append(Vertex{x, y, 0, 5, selected});
    c.PointCount = std::int32_t(points.size());
    return c;
}

// The points of a cross section as (x, y) pairs.
inline Points PointsOf(const CrossSection& c)
{
    Points out;
    for (std::int32_t k = 1; k <= c.PointCount; ++k)
        out.emplace_back(c.Points.at(k).X, c.Points.at(k).Y);
    return out;
}

inline void ExpectNear(const Points& got, const Points& want, double tolerance)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].first, want[k].first, tolerance) << "point " << k + 1;
        EXPECT_NEAR(got[k].second, want[k].second, tolerance) << "point " << k + 1;
    }
}

// Gives segment i of doc the cross sections as both lists.
inline void GiveCrossSections(clsMesh& doc, int i, const QList<CrossSection>& sections, bool top = true)
{
    Segment s = doc.GetSegment(i);
    s.CrossSections = {CrossSection{}};
    for (const CrossSection& c : sections)
        s.CrossSections.append(c);
    s.CrossSectionCount = std::int32_t(sections.size());
    if (top) {
        s.CrossSectionsTop = s.CrossSections;
        s.CrossSectionTopCount = s.CrossSectionCount;
    }
    doc.ReplaceSegment(i, s);
}

// Whether any point of the document (cross sections included) is selected.
inline bool AnythingSelected(const clsMesh& doc)
{
    for (int i = 1; i <= doc.SegmentCount; ++i) {
        const Segment& s = doc.SegmentList().at(i);
        if (doc.SegmentSelected(i))
            return true;
        for (int k = 1; k <= s.CrossSectionCount; ++k) {
            if (doc.CrossSectionPointSelected(i, k))
                return true;
        }
    }
    for (int m = 1; m <= doc.MeshCount; ++m) {
        if (doc.MeshSelected(m))
            return true;
    }
    for (int e = 1; e <= doc.ElementCount; ++e) {
        if (doc.ElementSelected(e))
            return true;
    }
    return false;
}

}  // namespace xstest
