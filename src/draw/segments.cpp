// Segment outlines, labels, cross sections, slice lines, point handles and
// the direction gizmo.
#include "DrawHelpers.h"
#include "modDrawing.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Numeric.h"
#include "platform/PictureBox.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using drawhelpers::kRed;
using drawhelpers::PointAt;
using drawhelpers::Scaled;

namespace {

// Whether two cross sections have the same point positions.
bool SamePoints(const CrossSection& a, const CrossSection& b)
{
    const std::int32_t n = recs::Bound(a.Points, a.PointCount);
    if (n != recs::Bound(b.Points, b.PointCount))
        return false;
    for (std::int32_t k = 1; k <= n; ++k) {
        const Vertex &p = a.Points.at(k), &q = b.Points.at(k);
        if (p.X != q.X || p.Y != q.Y)
            return false;
    }
    return true;
}

// The top wireframe: each copy's own edges and the lines joining equal
// points of neighbouring copies (from point 2 on). The copies are usually
// all alike: in copy mode a copy equal to the one before adds no pixel (its
// edges are drawn already, in the same colour, and its joins have no
// length), so it is passed over.
void DrawTopWireframe(platform::PictureBox* t, const Segment& s, double z, std::int32_t colour)
{
    const bool copyMode = t->Mode == platform::DrawMode::Copy;
    const std::int32_t n = recs::Bound(s.CrossSectionsTop, s.CrossSectionTopCount);
    bool sameAsPrevious = false;
    for (std::int32_t j = 1; j <= n; ++j) {
        const CrossSection& c = s.CrossSectionsTop.at(j);
        const CrossSection* next = j + 1 <= n ? &s.CrossSectionsTop.at(j + 1) : nullptr;
        const bool sameAsNext = next && copyMode && SamePoints(c, *next);
        if (sameAsNext)
            next = nullptr;
        const std::int32_t pn = recs::Bound(c.Points, c.PointCount);
        for (std::int32_t k = 2; k <= pn && (next || !sameAsPrevious); ++k) {
            const Scaled a = Scaled::Of(c.Points.at(k - 1), z), b = Scaled::Of(c.Points.at(k), z);
            if (!sameAsPrevious)
                t->Line(a.x, a.y, b.x, b.y, colour);
            if (next) {
                if (const Vertex* v = PointAt(next->Points, next->PointCount, k)) {
                    const Scaled e = Scaled::Of(*v, z);
                    t->Line(b.x, b.y, e.x, e.y, colour);
                }
            }
        }
        sameAsPrevious = sameAsNext;
    }
}

}  // namespace

void clsMesh::DrawSegments(platform::PictureBox* Target, bool CrossSectionDetail) const
{
    if (!Target)
        return;
    Target->DrawWidth = 1;
    Target->DrawStyle = platform::LineStyle::Solid;
    Target->FontName = QStringLiteral("Arial");
    Target->FontBold = true;
    Target->FontSize = 10;
    const double z = ZoomFactor;
    const std::int32_t meshColour = modSettings::ColorMesh;
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        const Segment& s = Segments.at(i);
        const std::int32_t outline = SegmentSelectedWhole(i) ? kRed : s.Color;
        Target->ForeColor = outline;
        const std::int32_t csn =
            s.CrossSectionCount > 0 ? recs::Bound(s.CrossSections, s.CrossSectionCount) : 0;

        if (s.CrossSectionCount > 0) {
            DrawTopWireframe(Target, s, z, meshColour);
            // Slice lines at the points where slices begin: every
            // (SubDivisions + 1)-th point of the first cross section.
            if (csn >= 1) {
                const CrossSection& first = s.CrossSections.at(1);
                const std::int64_t step = std::max<std::int64_t>(std::int64_t(first.SubDivisions) + 1, 1);
                std::int32_t longest = 0;
                for (std::int32_t k = 1; k <= csn; ++k) {
                    const CrossSection& c = s.CrossSections.at(k);
                    longest = std::max(longest, recs::Bound(c.Points, c.PointCount));
                }
                const std::int64_t last = std::min(first.PointCount, longest);
                std::vector<std::pair<std::int32_t, std::int32_t>> slices;  // point index, colour
                bool oneColour = true;
                for (std::int64_t j = 1; j <= last; j += step) {
                    const auto pj = std::int32_t(j);
                    slices.push_back({pj, SliceSelected(i, pj) ? kRed : s.Color});
                    oneColour = oneColour && slices.back().second == slices.front().second;
                }
                auto slicePiece = [&](std::int32_t k, std::int32_t j, std::int32_t colour) {
                    const CrossSection& a = s.CrossSections.at(k);
                    const CrossSection& b = s.CrossSections.at(k + 1);
                    const Vertex* va = PointAt(a.Points, a.PointCount, j);
                    const Vertex* vb = PointAt(b.Points, b.PointCount, j);
                    if (va && vb) {
                        const Scaled sa = Scaled::Of(*va, z), sb = Scaled::Of(*vb, z);
                        Target->Line(sa.x, sa.y, sb.x, sb.y, colour);
                    }
                };
                if (oneColour && Target->Mode == platform::DrawMode::Copy) {
                    // Lines of one colour give the same pixels in any order:
                    // walk each cross section once.
                    for (std::int32_t k = 1; k < csn; ++k) {
                        for (const auto& [j, colour] : slices)
                            slicePiece(k, j, colour);
                    }
                } else {
                    for (const auto& [j, colour] : slices) {
                        for (std::int32_t k = 1; k < csn; ++k)
                            slicePiece(k, j, colour);
                    }
                }
            }
        }

        const std::int32_t pn = recs::Bound(s.Points, s.PointCount);
        const std::int32_t last = std::min(s.PointCount, std::max(pn, csn));
        const std::int32_t labelAt = s.PointCount / 2;
        for (std::int32_t j = 1; j <= last; ++j) {
            if (j == labelAt && j <= pn) {
                const Vertex& p = s.Points.at(j);
                Target->CurrentX = float((p.X + 25) * z);
                Target->CurrentY = float((p.Y + 25) * z);
                Target->ForeColor = SegmentSelected(i) ? kRed : s.Color;
                Target->Print(s.Name.isEmpty() ? QStringLiteral("S%1").arg(i) : s.Name);
                Target->ForeColor = outline;
            }
            if (j < pn) {
                const Scaled a = Scaled::Of(s.Points.at(j), z), b = Scaled::Of(s.Points.at(j + 1), z);
                Target->Line(a.x, a.y, b.x, b.y);
            }
            if (j <= csn) {
                const CrossSection& c = s.CrossSections.at(j);
                const std::int32_t colour = CrossSectionSelected(i, j) ? kRed : meshColour;
                const std::int32_t cpn = recs::Bound(c.Points, c.PointCount);
                for (std::int32_t k = 1; k < cpn; ++k) {
                    const Scaled a = Scaled::Of(c.Points.at(k), z), b = Scaled::Of(c.Points.at(k + 1), z);
                    Target->Line(a.x, a.y, b.x, b.y, colour);
                }
            }
        }
    }
}

void clsMesh::DrawSegmentPoints(platform::PictureBox* Target, bool ShowPoints, bool ShowPointNumbers,
                                bool CrossSectionDetail) const
{
    if (!Target)
        return;
    Target->DrawWidth = 1;
    Target->FontName = QStringLiteral("Arial");
    Target->FontBold = false;
    Target->FontSize = 7;
    const double z = ZoomFactor;
    auto number = [ShowPointNumbers](std::int32_t n) {
        return ShowPointNumbers ? QString::number(n) : QString();
    };
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        const Segment& s = Segments.at(i);
        Target->ForeColor = s.Color;
        const std::int32_t pn = recs::Bound(s.Points, s.PointCount);
        for (std::int32_t j = 1; j <= pn; ++j) {
            const Vertex& p = s.Points.at(j);
            modDrawing::DrawVertex(number(j), Target, p.X * z, p.Y * z, p.Selected, ShowPoints,
                                   ShowPointNumbers);
        }
        // The cross-section handles lie on top of all of the segment's
        // outline handles; drawn once per segment.
        if (s.PointCount < 1)
            continue;
        const std::int32_t remembered = Target->ForeColor;
        Target->ForeColor = modSettings::ColorMeshPoint;
        const std::int32_t csn = recs::Bound(s.CrossSections, s.CrossSectionCount);
        for (std::int32_t k = 1; k <= csn; ++k) {
            const CrossSection& c = s.CrossSections.at(k);
            const std::int32_t cpn = recs::Bound(c.Points, c.PointCount);
            bool anySelected = false;
            if (CrossSectionDetail) {
                for (std::int32_t l = 1; l <= cpn; ++l) {
                    const Vertex& p = c.Points.at(l);
                    anySelected = anySelected || p.Selected;
                    modDrawing::DrawVertex(number(l), Target, p.X * z, p.Y * z, p.Selected,
                                           ShowPoints || p.Selected, ShowPointNumbers);
                }
                // Without a selected point every mark of this cross section
                // is one colour: in copy mode the thinned marks would redraw
                // pixels that already have it.
                if (!anySelected && Target->Mode == platform::DrawMode::Copy)
                    continue;
            }
            // The points at which slices begin, numbered by their place;
            // after the detailed pass they keep the number it printed.
            const bool label = ShowPointNumbers && !CrossSectionDetail;
            const std::int64_t step = std::max<std::int64_t>(std::int64_t(c.SubDivisions) + 1, 1);
            std::int32_t n = 0;
            for (std::int64_t m = 1; m <= cpn; m += step) {
                ++n;
                const Vertex& p = c.Points.at(std::int32_t(m));
                modDrawing::DrawVertex(label ? QString::number(n) : QString(), Target, p.X * z,
                                       p.Y * z, p.Selected, ShowPoints || p.Selected, label);
            }
        }
        Target->ForeColor = remembered;
    }
}

void clsMesh::DrawSegmentGizmo(platform::PictureBox* Target, bool ShowGizmo) const
{
    if (!Target || !ShowGizmo)
        return;
    Target->ForeColor = modSettings::ColorMeshGizmo;
    Target->DrawWidth = 1;
    Target->DrawStyle = platform::LineStyle::Solid;
    Target->FontName = QStringLiteral("Arial");
    Target->FontSize = 8;
    Target->FontBold = false;
    constexpr double pi = platform::Pi;
    const double z = ZoomFactor;
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        const Segment& s = Segments.at(i);
        if (s.PointCount < 2 || recs::Bound(s.Points, s.PointCount) < 2)
            continue;
        const double x1 = s.Points.at(1).X * z, y1 = s.Points.at(1).Y * z;
        const double x2 = s.Points.at(2).X * z, y2 = s.Points.at(2).Y * z;
        const double dx = x2 - x1, dy = y2 - y1;
        const double d = drawhelpers::Distance(x1, y1, x2, y2);
        double a;
        if (dx == 0)
            a = dy >= 0 ? pi / 2 : 3 * pi / 2;
        else
            a = std::atan(dy / dx) + (dx < 0 ? pi : 0);
        const double tx = x1 + d * std::cos(a), ty = y1 + d * std::sin(a);
        const double b1 = a - 3 * pi / 4, b2 = b1 - pi / 2;
        Target->Line(float(tx), float(ty), float(tx + 7 * std::cos(b1)), float(ty + 7 * std::sin(b1)));
        Target->Line(float(tx), float(ty), float(tx + 7 * std::cos(b2)), float(ty + 7 * std::sin(b2)));
        Target->Line(float(x1), float(y1), float(tx), float(ty));
    }
}
