/*
 * Draws one copy as nine fixed passes in Run: segment vertices, segments, mesh lines, mesh
 * vertices, elements, element vertices, joints, joint vertices, then info texts. Every pass works
 * through the Page's shared drawing state, so a width, colour or font set by one stays in force
 * for the next unless changed. Model points reach the page through At, which scales by S and drops
 * points that cannot be shown; Handle, Line and Number skip such points. Lists are walked 1-based
 * up to recs::Bound of the list and its count.
 */
#include "PrintOptions.h"
#include "PrintPasses.h"

#include "PrintPage.h"

#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Surface.h"  // Single

#include <QStringList>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

namespace print {

namespace {

struct PagePoint {
    double X;
    double Y;
};

class Passes {
public:
    Passes(const clsMesh& d, print::Page& page, const PrintOptions& o, double s) : D(d), Page(page), O(o), S(s) {}

    void Run()
    {
        // Width and fonts are set before each option check, so a later pass inherits them even
        // when this one is off.
        Width();
        Page.FontName = QStringLiteral("Arial");
        Page.FontBold = false;
        Page.FontSize = 7;
        if (O.PrintSegmentPoints)
            SegmentPoints();

        Width();
        Page.FontName = QStringLiteral("Arial");
        Page.FontBold = true;
        Page.FontSize = 12;
        if (O.PrintSegments)
            Segments();

        // From here Pen sets the width again and puts a settings colour in ForeColor.
        Pen(modSettings::ColorMesh);
        if (O.PrintMesh)
            MeshLines();

        Pen(modSettings::ColorMeshPoint);
        Page.FontBold = false;
        Page.FontSize = 7;
        Page.FontName = QStringLiteral("Arial");
        if (O.PrintMeshPoints)
            MeshPoints();

        Pen(modSettings::ColorElement);
        if (O.PrintElements)
            Elements();

        Pen(modSettings::ColorElementPoint);
        if (O.PrintElementPoints)
            ElementPoints();

        Pen(modSettings::ColorJoint);
        if (O.PrintJoints)
            Joints();

        Pen(modSettings::ColorJointPoint);
        if (O.PrintJointPoints)
            JointPoints();

        // Info texts always print; no option covers them.
        InfoTexts();
    }

private:
    // The page position of a model point: each coordinate times s, handed
    // over in single precision; nothing when one is not finite or beyond a
    // single's range.
    std::optional<PagePoint> At(const Vertex& v) const
    {
        // Example: v = (100, 50) with s = 2.5 maps to (250, 125).
        const double x = v.X * S, y = v.Y * S;
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > FLT_MAX || std::fabs(y) > FLT_MAX)
            return std::nullopt;
        return PagePoint{platform::Single(x), platform::Single(y)};
    }

    // The line width: LineSize at the nearest whole number, halves to even;
    // one that is no 16-bit width of at least 1 leaves the width in force.
    void Width()
    {
        // Example: 2.5 rounds to 2 and 3.5 to 4; 0.4 rounds to 0 and leaves DrawWidth at 1, or at
        // what an earlier pass left.
        const double w = std::nearbyint(O.LineSize);
        if (std::isfinite(w) && w >= 1 && w <= 32767)
            Page.DrawWidth = int(w);
    }
    void Pen(Colour c)
    {
        Width();
        Page.ForeColor = c;
    }

    // Uses the ForeColor in force at the time of the call.
    void Line(const Vertex& a, const Vertex& b) { Line(a, b, Page.ForeColor); }
    void Line(const Vertex& a, const Vertex& b, Colour c)
    {
        const auto p = At(a), q = At(b);
        // If either end cannot be mapped, the whole line is skipped.
        if (p && q)
            Page.Line(p->X, p->Y, q->X, q->Y, c);
    }
    // The handle square: 5 page pixels about the point, whatever s is.
    void Handle(const Vertex& v)
    {
        // Boxes are drawn in ForeColor, so a handle takes the colour the pass set; it spans 10
        // page pixels edge to edge.
        if (const auto p = At(v))
            Page.Box(platform::Single(p->X - 5), platform::Single(p->Y - 5), platform::Single(p->X + 5),
                     platform::Single(p->Y + 5));
    }

    // A positive whole number as printed: a blank in its sign's place, then
    // its digits.
    void Number(const Vertex& v, std::int32_t n)
    {
        const auto p = At(v);
        if (!p)
            return;
        // The number's cell starts at the point itself, so the leading blank shifts the digits
        // away from the handle's centre.
        Page.CurrentX = p->X;
        Page.CurrentY = p->Y;
        Page.Print(QStringLiteral(" ") + QString::number(n));
    }

    void SegmentPoints()
    {
        const auto& list = D.SegmentList();
        // Handles take each segment's colour; the number is the 1-based vertex index within the
        // segment.
        for (std::int32_t i = 1, n = recs::Bound(list, D.SegmentCount); i <= n; ++i) {
            const Segment& seg = list.at(i);
            Page.ForeColor = seg.Color;
            for (std::int32_t j = 1, m = recs::Bound(seg.Points, seg.PointCount); j <= m; ++j) {
                const Vertex& p = seg.Points.at(j);
                Handle(p);
                if (O.PrintPointNumbers)
                    Number(p, j);
            }
        }
    }

    void Segments()
    {
        const auto& list = D.SegmentList();
        for (std::int32_t i = 1, n = recs::Bound(list, D.SegmentCount); i <= n; ++i) {
            const Segment& seg = list.at(i);
            Page.ForeColor = seg.Color;
            const std::int32_t m = recs::Bound(seg.Points, seg.PointCount);
            for (std::int32_t j = 1; j <= m - 1; ++j) {
                const Vertex& a = seg.Points.at(j);
                // The label goes at the middle vertex by integer division: 5 points put it at j =
                // 2 and 2 points at j = 1, while one point draws no line and no label. It sits 25
                // model units past the vertex in X and Y before scaling, and is drawn in the
                // segment colour.
                if (j == m / 2) {
                    const Vertex label{a.X + 25, a.Y + 25};
                    if (const auto p = At(label)) {
                        Page.CurrentX = p->X;
                        Page.CurrentY = p->Y;
                        Page.Print(QStringLiteral("S") + QString::number(i));
                    }
                }
                // Print flushed the held polyline, so after a label the segment's lines start a
                // new one.
                Line(a, seg.Points.at(j + 1), seg.Color);
            }
        }
    }

    // Two rounds over the meshes: first along each row in the mesh colour, then across rows at
    // equal point index, each cross line in its upper row's own colour.
    void MeshLines()
    {
        const auto& meshes = D.MeshList();
        const std::int32_t count = recs::Bound(meshes, D.MeshCount);
        for (std::int32_t i = 1; i <= count; ++i) {
            const Mesh& mesh = meshes.at(i);
            for (std::int32_t r = 1, rows = recs::Bound(mesh.Segments, mesh.SegmentCount); r <= rows; ++r) {
                const Segment& row = mesh.Segments.at(r);
                for (std::int32_t p = 1, m = recs::Bound(row.Points, row.PointCount); p <= m - 1; ++p)
                    Line(row.Points.at(p), row.Points.at(p + 1));
            }
        }
        for (std::int32_t i = 1; i <= count; ++i) {
            const Mesh& mesh = meshes.at(i);
            const std::int32_t rows = recs::Bound(mesh.Segments, mesh.SegmentCount);
            if (rows < 1)
                continue;
            const Segment& first = mesh.Segments.at(1);
            // The point count of the first row sets the columns. A column links two rows only
            // where both hold that index, so rows of 4, 4 and 3 points join all three rows at
            // index 3 but only rows 1 and 2 at index 4.
            for (std::int32_t p = 1, m = recs::Bound(first.Points, first.PointCount); p <= m; ++p) {
                // Consecutive cross lines share an end, so they join into one polyline where
                // neighbouring rows have the same colour.
                for (std::int32_t r = 1; r <= rows - 1; ++r) {
                    const Segment& a = mesh.Segments.at(r);
                    const Segment& b = mesh.Segments.at(r + 1);
                    if (recs::Valid(a.Points, a.PointCount, p) && recs::Valid(b.Points, b.PointCount, p))
                        Line(a.Points.at(p), b.Points.at(p), a.Color);
                }
            }
        }
    }

    void MeshPoints()
    {
        const auto& meshes = D.MeshList();
        for (std::int32_t i = 1, count = recs::Bound(meshes, D.MeshCount); i <= count; ++i) {
            const Mesh& mesh = meshes.at(i);
            for (std::int32_t k = 1, rows = recs::Bound(mesh.Segments, mesh.SegmentCount); k <= rows; ++k) {
                const Segment& row = mesh.Segments.at(k);
                for (std::int32_t p = 1, m = recs::Bound(row.Points, row.PointCount); p <= m; ++p) {
                    Handle(row.Points.at(p));
                    // The number printed is the row index k, so every vertex of a row shows the
                    // same number.
                    if (O.PrintPointNumbers)
                        Number(row.Points.at(p), k);
                }
            }
        }
    }

    // Each tile (x, y) of every element, columns outer, rows inner; `visit`
    // is told whether the tile is in the last column and the last row.
    template <class F>
    void Tiles(const F& visit) const
    {
        const auto& list = D.ElementList();
        for (std::int32_t e = 1, n = recs::Bound(list, D.ElementCount); e <= n; ++e) {
            const Element& el = list.at(e);
            // The walk is limited by both the stored counts and the array's upper bounds.
            const std::int32_t nx = std::min(el.TileXCount, el.Tiles.UpperX());
            const std::int32_t ny = std::min(el.TileYCount, el.Tiles.UpperY());
            for (std::int32_t x = 1; x <= nx; ++x) {
                for (std::int32_t y = 1; y <= ny; ++y)
                    visit(el.Tiles.Ref(x, y).Points, x == el.TileXCount, y == el.TileYCount);
            }
        }
    }

    void Elements()
    {
        // Each tile adds edges 1-4 and 1-2; edge 2-3 is added only in the last column and edge 3-4
        // only in the last row, closing the outline on those sides.
        Tiles([this](const Quad& p, bool lastColumn, bool lastRow) {
            Line(p[1], p[4]);
            Line(p[1], p[2]);
            if (lastColumn)
                Line(p[2], p[3]);
            if (lastRow)
                Line(p[3], p[4]);
        });
    }

    void ElementPoints()
    {
        Tiles([this](const Quad& p, bool lastColumn, bool lastRow) {
            // Mirrors Elements: vertex 1 of every tile, vertices 4 and 3 in the last row, and
            // vertex 2 in the last column.
            Handle(p[1]);
            if (lastRow) {
                Handle(p[4]);
                Handle(p[3]);
            }
            if (lastColumn)
                Handle(p[2]);
        });
    }

    // Each pair of joint quads of every element: left and right per tile
    // row, then top and bottom per tile column, each side under its flag.
    template <class F>
    void JointPairs(const F& visit) const
    {
        const auto& list = D.ElementList();
        for (std::int32_t e = 1, n = recs::Bound(list, D.ElementCount); e <= n; ++e) {
            const Element& el = list.at(e);
            // The pairs both lists hold: a count alone does not bound the walk.
            if (el.JointsLeftRightCreated) {
                // The smaller of the two bounds is taken, so neither list is read past its bound.
                const std::int32_t rows =
                    std::min(recs::Bound(el.JointsLeft, el.TileYCount), recs::Bound(el.JointsRight, el.TileYCount));
                for (std::int32_t r = 1; r <= rows; ++r)
                    visit(el.JointsLeft.at(r).Points, el.JointsRight.at(r).Points);
            }
            if (el.JointsTopBottomCreated) {
                const std::int32_t columns =
                    std::min(recs::Bound(el.JointsTop, el.TileXCount), recs::Bound(el.JointsBottom, el.TileXCount));
                for (std::int32_t c = 1; c <= columns; ++c)
                    visit(el.JointsTop.at(c).Points, el.JointsBottom.at(c).Points);
            }
        }
    }

    void Joints()
    {
        JointPairs([this](const Quad& a, const Quad& b) {
            // The closing edge 4-1 comes first, then edges 1-2, 2-3 and 3-4, for both quads of the
            // pair.
            Line(a[4], a[1]);
            Line(b[4], b[1]);
            for (int k = 1; k <= 3; ++k) {
                Line(a[k], a[k + 1]);
                Line(b[k], b[k + 1]);
            }
        });
    }

    void JointPoints()
    {
        JointPairs([this](const Quad& a, const Quad& b) {
            // Eight handles per pair, all in the joint point colour.
            for (int k = 1; k <= 4; ++k) {
                Handle(a[k]);
                Handle(b[k]);
            }
        });
    }

    void InfoTexts()
    {
        const auto& list = D.InfoTextList();
        for (std::int32_t t = 1, n = recs::Bound(list, D.InfoTextCount); t <= n; ++t) {
            const InfoText& text = list.at(t);
            // Each text sets bold, name and colour before the corner check, so a skipped text
            // still leaves its font state behind.
            Page.FontBold = text.FontBold;
            Page.FontName = text.FontName;
            Page.ForeColor = text.Color;
            const float size = float(text.FontSize);
            // A size that is zero, negative or not finite once made a float keeps the size in
            // force: 7 points from the mesh vertex pass, or the previous text's size.
            if (std::isfinite(size) && size > 0)
                Page.FontSize = size;
            const auto corner = At(text.Points[1]);
            if (!corner)
                continue;
            Page.CurrentY = corner->Y;
            // Split on the literal $vbcrlf$, keeping empty parts. Print moves the cursor down even
            // for an empty line, so a blank line keeps its height, and each line restarts at the
            // corner's X.
            for (const QString& line : text.Text.split(QStringLiteral("$vbcrlf$"), Qt::KeepEmptyParts)) {
                Page.CurrentX = corner->X;
                Page.Print(line);
            }
        }
    }

    // References to the caller's objects: a Passes lives only for one PrintCopy call.
    const clsMesh& D;
    print::Page& Page;
    const PrintOptions& O;
    const double S;
};

}  // namespace

void PrintCopy(const clsMesh& document, print::Page& page, const PrintOptions& options, double s)
{
    Passes(document, page, options, s).Run();
}

}  // namespace print
