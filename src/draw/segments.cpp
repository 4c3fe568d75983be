// Segment outlines, labels, cross sections, slice lines, point handles and
// the direction gizmo.
#include "DrawHelpers.h"
#include "modDrawing.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Numeric.h"
#include "platform/SurfaceRun.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using drawhelpers::kRed;
using drawhelpers::Ahead;

namespace {

using platform::PixelPoint;

// A model point in the whole picture pixels its drawing takes: scaled, then
// handed over in single precision.
inline PixelPoint PixelOf(const Vertex& v, double z)
{
    return PixelPoint::OfSingle(v.X * z, v.Y * z);
}

// The box around points that have pixels.
struct Box {
    std::int64_t x1 = std::numeric_limits<std::int64_t>::max(), y1 = x1;
    std::int64_t x2 = std::numeric_limits<std::int64_t>::min(), y2 = x2;
    void Add(const PixelPoint& p)
    {
        if (!p.Valid())
            return;
        x1 = std::min(x1, p.x);
        y1 = std::min(y1, p.y);
        x2 = std::max(x2, p.x);
        y2 = std::max(y2, p.y);
    }
    void Add(const Box& b)
    {
        x1 = std::min(x1, b.x1);
        y1 = std::min(y1, b.y1);
        x2 = std::max(x2, b.x2);
        y2 = std::max(y2, b.y2);
    }
    // Whether a line between points of the box can leave a pixel in the run.
    bool In(const platform::Surface::Run& run) const { return run.Touches(x1, y1, x2, y2); }
    // Whether the run's store holds the whole box.
    bool Within(const platform::Surface::Run& run) const { return run.Holds(x1, y1, x2, y2); }
};

// The points 1..n of a list that exist, in pixels (entry k - 1 for point k).
struct PixelList {
    const VertexList* source = nullptr;  // point k is source->at(k)
    std::vector<PixelPoint> points;
    Box box;
    bool inside = false;  // every point has a pixel inside the run's store
    bool allSelected = true;
    bool anySelected = false;

    // Points 1..count of `list`, whether all or any of them are selected,
    // and whether the run's store holds them all.
    void Assign(const VertexList& list, std::int32_t count, double z,
                const platform::Surface::Run& run, Ahead& ahead)
    {
        const std::int32_t n = recs::Bound(list, count);
        source = &list;
        points.resize(std::size_t(n));
        // Kept in locals while the points are written.
        PixelPoint* out = points.data();
        Box b;
        bool valid = true, all = true, any = false;
        list.forEachRun(1, qsizetype(n) + 1, [&](const Vertex* from, qsizetype first, qsizetype len) {
            PixelPoint* to = out + (first - 1);
            for (qsizetype k = 0; k < len; ++k) {
                ahead.Step();
                const Vertex& v = from[k];
                const PixelPoint p = PixelOf(v, z);
                to[k] = p;
                valid = valid && p.Valid();
                b.Add(p);
                all = all && v.Selected;
                any = any || v.Selected;
            }
        });
        box = b;
        inside = valid && b.Within(run);
        allSelected = all;
        anySelected = any;
    }
    // Point k of the list.
    const Vertex* Source(std::int32_t k) const { return &source->at(k); }
    std::int32_t Count() const { return std::int32_t(points.size()); }
    const PixelPoint& operator[](std::int32_t k) const { return points[std::size_t(k - 1)]; }
};

// Lines between points of lists: straight into the store when it holds all
// of them.
struct Lines {
    platform::Surface::Run& run;
    bool inside;
    void operator()(const PixelPoint& a, const PixelPoint& b, std::int32_t colour) const
    {
        if (inside)
            run.LineInside(a, b, colour);
        else
            run.Line(a, b, colour);
    }
};

// The end of the last line handed to the picture, which becomes its current
// position once the drawing is through.
struct LastEnd {
    const Vertex* vertex = nullptr;
    void Apply(platform::Surface& t, double z) const
    {
        if (vertex) {
            t.CurrentX = platform::Single(vertex->X * z);
            t.CurrentY = platform::Single(vertex->Y * z);
        }
    }
};

// The top wireframe of copies 1..n: each copy's own edges and the lines
// joining equal points of neighbouring copies (from point 2 on). All of it
// is one colour, so in copy mode an edge that the copy before drew already,
// pixel for pixel, adds nothing and is passed over; joins between points on
// the same pixel have no length. Neighbouring copies mostly lie on the same
// pixels, so the points that moved are marked first and only their lines
// are looked at.
void DrawTopWireframe(platform::Surface::Run& run, bool copyMode,
                      const std::vector<PixelList>& copies, std::int32_t n, std::int32_t colour,
                      LastEnd& last, std::vector<char>& movedFrom, std::vector<char>& movedTo)
{
    // movedFrom[k]: point k of this copy is not where it is in the copy
    // before (always so outside copy mode); movedTo[k]: nor in the next.
    movedFrom.assign(copies[std::size_t(std::min(n, 1))].points.size() + 1, 1);
    for (std::int32_t j = 1; j <= n; ++j) {
        const PixelList& a = copies[std::size_t(j)];
        const PixelList* next = j + 1 <= n ? &copies[std::size_t(j + 1)] : nullptr;
        const std::int32_t pn = a.Count();
        const std::int32_t joins = next ? std::min(pn, next->Count()) : 0;
        movedTo.assign(std::size_t(pn) + 1, 1);
        for (std::int32_t k = 1; k <= joins; ++k)
            movedTo[std::size_t(k)] = a[k] != (*next)[k];
        if (pn >= 2 && a.box.In(run)) {
            const Lines line{run, a.inside};
            for (std::int32_t k = 2; k <= pn; ++k) {
                if (movedFrom[std::size_t(k - 1)] || movedFrom[std::size_t(k)])
                    line(a[k - 1], a[k], colour);
            }
        }
        if (joins >= 2) {
            Box both = a.box;
            both.Add(next->box);
            if (both.In(run)) {
                const Lines line{run, a.inside && next->inside};
                for (std::int32_t k = 2; k <= joins; ++k) {
                    if (movedTo[std::size_t(k)])
                        line(a[k], (*next)[k], colour);
                }
            }
        }
        // The last line of this copy: its join at its last point, or its
        // last edge.
        if (joins >= 2 && joins == pn)
            last.vertex = next->Source(pn);
        else if (pn >= 2)
            last.vertex = a.Source(pn);
        // What moved from this copy to the next is what moved to the next
        // from this one; points beyond this copy count as moved.
        if (copyMode) {
            movedTo.resize(std::max(movedTo.size(), std::size_t(next ? next->Count() : 0) + 1), 1);
            std::swap(movedFrom, movedTo);
        } else {
            movedFrom.assign(std::size_t(next ? next->Count() : 0) + 1, 1);
        }
    }
}

}  // namespace

void clsMesh::DrawSegments(platform::Surface& Target, bool CrossSectionDetail) const
{
    Target.DrawWidth = 1;
    Target.DrawStyle = platform::LineStyle::Solid;
    Target.FontName = QStringLiteral("Arial");
    Target.FontBold = true;
    Target.FontSize = 10;
    const double z = ZoomFactor;
    const std::int32_t meshColour = modSettings::ColorMesh;
    const bool copyMode = Target.Mode == platform::DrawMode::Copy;
    platform::Surface::Run run(Target);
    std::vector<PixelList> sections, tops;
    std::vector<char> movedFrom, movedTo;
    LastEnd last;
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        const Segment& s = Segments.at(i);
        const std::int32_t outline = SegmentSelectedWhole(i) ? kRed : s.Color;
        Target.ForeColor = outline;
        const std::int32_t csn =
            s.CrossSectionCount > 0 ? recs::Bound(s.CrossSections, s.CrossSectionCount) : 0;

        if (s.CrossSectionCount > 0) {
            // Both lists in pixels, read side by side.
            const std::int32_t tn = recs::Bound(s.CrossSectionsTop, s.CrossSectionTopCount);
            if (sections.size() < std::size_t(csn) + 1)
                sections.resize(std::size_t(csn) + 1);
            if (tops.size() < std::size_t(tn) + 1)
                tops.resize(std::size_t(tn) + 1);
            std::int32_t longest = 0;
            bool anySelected = false;
            Ahead aheadC, aheadT;
            for (std::int32_t k = 1; k <= std::max(csn, tn); ++k) {
                aheadC.Start(s.CrossSections, csn, k + 6);
                aheadT.Start(s.CrossSectionsTop, tn, k + 6);
                if (k <= csn) {
                    const CrossSection& c = s.CrossSections.at(k);
                    PixelList& l = sections[std::size_t(k)];
                    l.Assign(c.Points, c.PointCount, z, run, aheadC);
                    longest = std::max(longest, l.Count());
                    anySelected = anySelected || l.anySelected;
                }
                if (k <= tn) {
                    const CrossSection& c = s.CrossSectionsTop.at(k);
                    tops[std::size_t(k)].Assign(c.Points, c.PointCount, z, run, aheadT);
                }
            }
            DrawTopWireframe(run, copyMode, tops, tn, meshColour, last, movedFrom, movedTo);
            // Slice lines at the points where slices begin: every
            // (SubDivisions + 1)-th point of the first cross section.
            if (csn >= 1) {
                const CrossSection& first = s.CrossSections.at(1);
                const std::int64_t step = std::max<std::int64_t>(std::int64_t(first.SubDivisions) + 1, 1);
                const std::int64_t lastIndex = std::min(first.PointCount, longest);
                for (std::int64_t j64 = 1; j64 <= lastIndex; j64 += step) {
                    const auto j = std::int32_t(j64);
                    // Some cross section has point j: without a selected
                    // point there the slice is not selected.
                    const std::int32_t colour = anySelected && SliceSelected(i, j) ? kRed : s.Color;
                    for (std::int32_t k = 1; k < csn; ++k) {
                        const PixelList& a = sections[std::size_t(k)];
                        const PixelList& b = sections[std::size_t(k + 1)];
                        if (j <= a.Count() && j <= b.Count()) {
                            Lines{run, a.inside && b.inside}(a[j], b[j], colour);
                            last.vertex = b.Source(j);
                        }
                    }
                }
            }
        }

        const std::int32_t pn = recs::Bound(s.Points, s.PointCount);
        const std::int32_t lastPoint = std::min(s.PointCount, std::max(pn, csn));
        const std::int32_t labelAt = s.PointCount / 2;
        PixelPoint from = pn >= 1 ? PixelOf(s.Points.at(1), z) : PixelPoint{};
        for (std::int32_t j = 1; j <= lastPoint; ++j) {
            if (j == labelAt && j <= pn) {
                const Vertex& p = s.Points.at(j);
                Target.CurrentX = platform::Single((p.X + 25) * z);
                Target.CurrentY = platform::Single((p.Y + 25) * z);
                Target.ForeColor = SegmentSelected(i) ? kRed : s.Color;
                Target.Print(s.Name.isEmpty() ? QStringLiteral("S%1").arg(i) : s.Name);
                Target.ForeColor = outline;
                last.vertex = nullptr;
            }
            if (j < pn) {
                const PixelPoint to = PixelOf(s.Points.at(j + 1), z);
                run.Line(from, to, outline);
                from = to;
                last.vertex = &s.Points.at(j + 1);
            }
            if (j <= csn) {
                const PixelList& c = sections[std::size_t(j)];
                const std::int32_t cpn = c.Count();
                if (cpn >= 2) {
                    if (c.box.In(run)) {
                        // Not every point selected: not a selected cross section.
                        const std::int32_t colour =
                            c.allSelected && CrossSectionSelected(i, j) ? kRed : meshColour;
                        const Lines line{run, c.inside};
                        for (std::int32_t k = 1; k < cpn; ++k)
                            line(c[k], c[k + 1], colour);
                    }
                    last.vertex = c.Source(cpn);
                }
            }
        }
    }
    last.Apply(Target, z);
}

void clsMesh::DrawSegmentPoints(platform::Surface& Target, bool ShowPoints, bool ShowPointNumbers,
                                bool CrossSectionDetail) const
{
    Target.DrawWidth = 1;
    Target.FontName = QStringLiteral("Arial");
    Target.FontBold = false;
    Target.FontSize = 7;
    const double z = ZoomFactor;
    // A one-pixel solid pen draws the handles straight into the store.
    const bool direct = Target.DrawStyle == platform::LineStyle::Solid;
    platform::Surface::Run run(Target);
    auto vertex = [&](const QString& label, const Vertex& p, bool showHandle, bool showLabel) {
        if (direct)
            modDrawing::DrawVertex(label, Target, run, p.X * z, p.Y * z, p.Selected, showHandle, showLabel);
        else
            modDrawing::DrawVertex(label, Target, p.X * z, p.Y * z, p.Selected, showHandle,
                                   showLabel);
    };
    auto number = [ShowPointNumbers](std::int32_t n) {
        return ShowPointNumbers ? QString::number(n) : QString();
    };
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        const Segment& s = Segments.at(i);
        Target.ForeColor = s.Color;
        const std::int32_t pn = recs::Bound(s.Points, s.PointCount);
        for (std::int32_t j = 1; j <= pn; ++j)
            vertex(number(j), s.Points.at(j), ShowPoints, ShowPointNumbers);
        // The cross-section handles lie on top of all of the segment's
        // outline handles; drawn once per segment.
        if (s.PointCount < 1)
            continue;
        const std::int32_t remembered = Target.ForeColor;
        Target.ForeColor = modSettings::ColorMeshPoint;
        const std::int32_t csn = recs::Bound(s.CrossSections, s.CrossSectionCount);
        Ahead ahead;
        for (std::int32_t k = 1; k <= csn; ++k) {
            ahead.Start(s.CrossSections, csn, k + 4);
            const CrossSection& c = s.CrossSections.at(k);
            const std::int32_t cpn = recs::Bound(c.Points, c.PointCount);
            const VertexList& points = c.Points;
            bool anySelected = false;
            if (CrossSectionDetail) {
                for (std::int32_t l = 1; l <= cpn; ++l) {
                    ahead.Step();
                    const Vertex& p = points.at(l);
                    anySelected = anySelected || p.Selected;
                    vertex(number(l), p, ShowPoints || p.Selected, ShowPointNumbers);
                }
                // Without a selected point every mark of this cross section
                // is one colour: in copy mode the thinned marks would redraw
                // pixels that already have it.
                if (!anySelected && Target.Mode == platform::DrawMode::Copy)
                    continue;
            }
            // The points at which slices begin, numbered by their place;
            // after the detailed pass they keep the number it printed.
            const bool label = ShowPointNumbers && !CrossSectionDetail;
            const std::int64_t step = std::max<std::int64_t>(std::int64_t(c.SubDivisions) + 1, 1);
            std::int32_t n = 0;
            for (std::int64_t m = 1; m <= cpn; m += step) {
                ahead.Step();
                ++n;
                const Vertex& p = points.at(m);
                vertex(label ? QString::number(n) : QString(), p, ShowPoints || p.Selected, label);
            }
        }
        Target.ForeColor = remembered;
    }
}

void clsMesh::DrawSegmentGizmo(platform::Surface& Target, bool ShowGizmo) const
{
    if (!ShowGizmo)
        return;
    drawhelpers::GizmoPen(Target);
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
        Target.Line(float(tx), float(ty), float(tx + 7 * std::cos(b1)), float(ty + 7 * std::sin(b1)));
        Target.Line(float(tx), float(ty), float(tx + 7 * std::cos(b2)), float(ty + 7 * std::sin(b2)));
        Target.Line(float(x1), float(y1), float(tx), float(ty));
    }
}
