// Transformations of the selection: centres, move, rotate, scale, flip,
// clone and condense. Each kind of point turns about its own centre unless a
// pivot is given; only records holding a selected point are written to.
#include "model/PatternWindow.h"
#include "model/clsMesh.h"
#include "platform/NumberText.h"
#include "platform/Numeric.h"
#include "platform/Surface.h"
#include "shell/MessageLog.h"
#include "tools/SelectedPoints.h"

#include <cmath>

namespace {

bool Finite(double v) { return std::isfinite(v); }

// A transformation whose result would not be finite changes nothing and
// says so in the log.
void NotFinite(const QString& command)
{
    // The message names the command, so the log shows which transformation was refused.
    modUI::AddMessage(
        QStringLiteral("%1: a coordinate would not be finite; nothing was changed").arg(command));
}

// The picture point (X, Y) in document units; false when not finite.
bool Unzoomed(double X, double Y, double Zoom, std::optional<Vertex>& Point)
{
    // A Zoom of 0 makes the point infinite or NaN; then Point is left as it was and false is
    // returned.
    Vertex p;
    p.X = X / Zoom;
    p.Y = Y / Zoom;
    if (!Finite(p.X) || !Finite(p.Y))
        return false;
    Point = p;
    return true;
}

// The highest outline point that may carry a cross section.
std::int32_t CrossSectionBound(const Segment& s)
{
    // Example: 5 points and 3 cross-section entries give 3, so neither an entry without a point
    // nor a point without an entry is read.
    return std::min(recs::Bound(s.Points, s.PointCount), recs::Bound(s.CrossSections, s.CrossSectionCount));
}

bool AnyCrossSectionPoint(const Segment& s)
{
    const std::int32_t n = CrossSectionBound(s);
    for (std::int32_t j = 1; j <= n; ++j) {
        const CrossSection& c = s.CrossSections.at(j);
        if (selpts::Any(c.Points, c.PointCount))
            return true;
    }
    return false;
}

bool AnyRowPoint(const Mesh& m)
{
    const std::int32_t rows = recs::Bound(m.Segments, m.SegmentCount);
    for (std::int32_t r = 1; r <= rows; ++r) {
        if (selpts::Any(m.Segments.at(r).Points, m.Segments.at(r).PointCount))
            return true;
    }
    return false;
}

// Calls f(tile) for every tile of the element's columns and rows in use.
template <class E, class F>
void EachTile(E& e, F&& f)
{
    // Columns and rows stop at both the element's counts and the grid's upper bounds; f gets the
    // 1-based column i and row j.
    const std::int32_t nx = std::min(e.TileXCount, e.Tiles.UpperX());
    const std::int32_t ny = std::min(e.TileYCount, e.Tiles.UpperY());
    for (std::int32_t i = 1; i <= nx; ++i) {
        for (std::int32_t j = 1; j <= ny; ++j)
            f(i, j);
    }
}

bool AnyCorner(const Element& e)
{
    bool any = false;
    EachTile(e, [&](std::int32_t i, std::int32_t j) {
        const Quad& q = e.Tiles.Ref(i, j).Points;
        // Corners are numbered 1 to 4.
        for (int k = 1; k <= 4; ++k)
            any = any || q[k].Selected;
    });
    return any;
}

// The picture a text box is measured on: the window's, else a blank one.
struct Measuring {
    // Without a window, or when the window gives no measuring surface, Get makes a 1 by 1 image on
    // its first call and hands out the same one afterwards.
    explicit Measuring(IPatternWindow* Target) : Window(Target ? Target->MeasuringSurface() : nullptr) {}
    platform::Surface& Get()
    {
        if (Window)
            return *Window;
        if (!Own)
            Own = std::make_unique<platform::ImageSurface>(QSize(1, 1));
        return *Own;
    }
    platform::Surface* Window;
    std::unique_ptr<platform::ImageSurface> Own;
};

}  // namespace

// ---- Centres ----------------------------------------------------------------

std::optional<Vertex> clsMesh::GetUserPointsCenter() const
{
    selpts::Mean m;
    selpts::Read(UserPoints, UserPointCount, [&](const Vertex& p) { m.Add(p); });
    return m.Centre();
}

std::optional<Vertex> clsMesh::GetSegmentPointsCenter() const
{
    selpts::Mean m;
    // One mean over the selected points of every segment, so all outlines share one centre.
    const std::int32_t n = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= n; ++i)
        selpts::Read(Segments.at(i).Points, Segments.at(i).PointCount, [&](const Vertex& p) { m.Add(p); });
    return m.Centre();
}

std::optional<Vertex> clsMesh::GetCrossSectionPointsCenter(std::int32_t SegmentIndex) const
{
    if (!recs::Valid(Segments, SegmentCount, SegmentIndex))
        return std::nullopt;
    const Segment& s = Segments.at(SegmentIndex);
    selpts::Mean m;
    // Every entry up to CrossSectionCount is read, including entries past the segment's last
    // point.
    const std::int32_t n = recs::Bound(s.CrossSections, s.CrossSectionCount);
    for (std::int32_t j = 1; j <= n; ++j) {
        const CrossSection& c = s.CrossSections.at(j);
        const std::int32_t count = recs::Bound(c.Points, c.PointCount);
        if (count == 0)
            continue;
        const Vertex& first = c.Points.at(1);
        const Vertex& last = c.Points.at(count);
        // A last point that closes the outline onto point 1 is not counted.
        const bool closing = count == c.PointCount && platform::RoundHalfEven(last.X) == platform::RoundHalfEven(first.X) &&
                             platform::RoundHalfEven(last.Y) == platform::RoundHalfEven(first.Y);
        // Example: a last point (2.5, 0.4) and first point (2, 0) both round to (2, 0), so the
        // last point is left out. The check applies only when the bound equals PointCount.
        selpts::Read(c.Points, closing ? count - 1 : count, [&](const Vertex& p) { m.Add(p); });
    }
    return m.Centre();
}

std::optional<Vertex> clsMesh::GetMeshPointsCenter() const
{
    selpts::Mean m;
    const std::int32_t n = recs::Bound(Meshes, MeshCount);
    for (std::int32_t i = 1; i <= n; ++i) {
        const Mesh& mesh = Meshes.at(i);
        const std::int32_t rows = recs::Bound(mesh.Segments, mesh.SegmentCount);
        for (std::int32_t r = 1; r <= rows; ++r)
            selpts::Read(mesh.Segments.at(r).Points, mesh.Segments.at(r).PointCount, [&](const Vertex& p) { m.Add(p); });
    }
    return m.Centre();
}

std::optional<Vertex> clsMesh::GetElementPointsCenter() const
{
    selpts::Mean m;
    const std::int32_t n = recs::Bound(Elements, ElementCount);
    for (std::int32_t e = 1; e <= n; ++e) {
        const Element& el = Elements.at(e);
        EachTile(el, [&](std::int32_t i, std::int32_t j) {
            const Quad& q = el.Tiles.Ref(i, j).Points;
            for (int k = 1; k <= 4; ++k) {
                if (q[k].Selected)
                    m.Add(q[k]);
            }
        });
    }
    return m.Centre();
}

// ---- The walk over the kinds -------------------------------------------------------

namespace {

// Entry i of a list: writable when writing, else read only, so that a walk
// that only looks copies nothing.
template <bool Write, class L>
decltype(auto) At(L& list, std::int32_t i)
{
    // Write uses the list's operator[] for a writable reference; otherwise
    // std::as_const(list).at(i) reads without asking for write access.
    if constexpr (Write)
        return (list[i]);
    else
        return (std::as_const(list).at(i));
}

// Applies op to the selected points 1..count; without Write to copies of
// them, telling only whether every result is finite.
template <bool Write, class L, class Op>
bool EachSelected(L& points, std::int32_t count, const Op& op)
{
    if constexpr (Write) {
        // The result is true without checking, because the write pass is only taken after the read
        // pass found every result finite.
        selpts::Write(points, count, op);
        return true;
    } else {
        bool finite = true;
        selpts::Read(points, count, [&](const Vertex& p) {
            // Each point is transformed on a copy, so the read pass leaves the document untouched.
            Vertex q = p;
            op(q);
            finite = finite && Finite(q.X) && Finite(q.Y);
        });
        return finite;
    }
}

}  // namespace

template <class Op>
bool clsMesh::TransformSelected(unsigned Kinds, const std::optional<Vertex>& Pivot, const Op& Apply)
{
    // The read pass runs the whole walk on copies. Only if every result is finite does the write
    // pass repeat it, so a transformation reaches all selected points or none.
    if (!WalkSelected<false>(Kinds, Pivot, Apply))
        return false;
    // Each centre reads only its own kind and is taken before that kind moves, so the write pass
    // sees the same centres as the read pass.
    WalkSelected<true>(Kinds, Pivot, Apply);
    return true;
}

template <bool Write, class Op>
bool clsMesh::WalkSelected(unsigned Kinds, const std::optional<Vertex>& Pivot, const Op& Apply)
{
    bool finite = true;
    if (Kinds & KindUser) {
        // A kind with no centre is skipped. A given Pivot replaces every centre.
        if (const std::optional<Vertex> c = Pivot ? Pivot : GetUserPointsCenter())
            finite &= EachSelected<Write>(UserPoints, UserPointCount, [&](Vertex& p) { Apply(p, *c); });
    }
    if (Kinds & (KindOutline | KindCross)) {
        // With KindCross alone there is no outline centre, so outline points stay put while cross
        // sections move.
        const std::optional<Vertex> c = (Kinds & KindOutline) ? (Pivot ? Pivot : GetSegmentPointsCenter())
                                                              : std::nullopt;
        const std::int32_t n = recs::Bound(Segments, SegmentCount);
        for (std::int32_t i = 1; i <= n; ++i) {
            const Segment& read = Segments.at(i);
            const bool outline = c && selpts::Any(read.Points, read.PointCount);
            // One centre for all cross sections of the segment, taken before
            // any of them moves.
            std::optional<Vertex> cx;
            if ((Kinds & KindCross) && AnyCrossSectionPoint(read))
                cx = Pivot ? Pivot : GetCrossSectionPointsCenter(i);
            if (!outline && !cx)
                continue;
            // Only segments with something to move go through At, so in the write pass untouched
            // segments are never asked for write access.
            auto& s = At<Write>(Segments, i);
            if (outline)
                finite &= EachSelected<Write>(s.Points, s.PointCount, [&](Vertex& p) { Apply(p, *c); });
            if (!cx)
                continue;
            const std::int32_t m = CrossSectionBound(s);
            for (std::int32_t j = 1; j <= m; ++j) {
                if (!selpts::Any(s.CrossSections.at(j).Points, s.CrossSections.at(j).PointCount))
                    continue;
                auto& x = At<Write>(s.CrossSections, j);
                finite &= EachSelected<Write>(x.Points, x.PointCount, [&](Vertex& p) { Apply(p, *cx); });
            }
        }
    }
    if (Kinds & KindMesh) {
        if (const std::optional<Vertex> c = Pivot ? Pivot : GetMeshPointsCenter()) {
            const std::int32_t n = recs::Bound(Meshes, MeshCount);
            for (std::int32_t i = 1; i <= n; ++i) {
                // Meshes and rows without a selected point are passed over, so only those holding
                // one are written.
                if (!AnyRowPoint(Meshes.at(i)))
                    continue;
                auto& mesh = At<Write>(Meshes, i);
                const std::int32_t rows = recs::Bound(mesh.Segments, mesh.SegmentCount);
                for (std::int32_t r = 1; r <= rows; ++r) {
                    if (!selpts::Any(mesh.Segments.at(r).Points, mesh.Segments.at(r).PointCount))
                        continue;
                    auto& row = At<Write>(mesh.Segments, r);
                    finite &= EachSelected<Write>(row.Points, row.PointCount, [&](Vertex& p) { Apply(p, *c); });
                }
            }
        }
    }
    if (Kinds & KindTile) {
        if (const std::optional<Vertex> c = Pivot ? Pivot : GetElementPointsCenter()) {
            const std::int32_t n = recs::Bound(Elements, ElementCount);
            for (std::int32_t e = 1; e <= n; ++e) {
                if (!AnyCorner(Elements.at(e)))
                    continue;
                auto& el = At<Write>(Elements, e);
                EachTile(el, [&](std::int32_t i, std::int32_t j) {
                    const Quad& q = el.Tiles.Ref(i, j).Points;
                    // A tile is touched only when one of its corners is selected. The read branch
                    // checks each moved corner on a copy.
                    if (!(q[1].Selected || q[2].Selected || q[3].Selected || q[4].Selected))
                        return;
                    if constexpr (Write) {
                        Quad& w = el.Tiles.Ptr(i, j)->Points;
                        for (int k = 1; k <= 4; ++k) {
                            if (w[k].Selected)
                                Apply(w[k], *c);
                        }
                    } else {
                        for (int k = 1; k <= 4; ++k) {
                            Vertex v = q[k];
                            if (v.Selected) {
                                Apply(v, *c);
                                finite = finite && Finite(v.X) && Finite(v.Y);
                            }
                        }
                    }
                });
                // ElementGridInitialize runs once for each written element, after all its tiles
                // have moved.
                if constexpr (Write)
                    ElementGridInitialize(e);
            }
        }
    }
    // In the write pass the tile branch leaves finite unchanged, and both callers ignore the
    // result.
    return finite;
}

// ---- Move, rotate, scale --------------------------------------------------------

void clsMesh::MoveObject(clsSelection*, IPatternWindow*, double X0, double Y0, double X, double Y, bool Absolute)
{
    const double z = ZoomFactor;
    // Example: at zoom 2, a drag from (10, 10) to (30, 50) moves by (10, 20). With Absolute, every
    // selected point goes to (15, 25), the unzoomed end point.
    const double dx = (X - X0) / z;
    const double dy = (Y - Y0) / z;
    const double tx = X / z;
    const double ty = Y / z;
    if (Absolute ? !(Finite(tx) && Finite(ty)) : !(Finite(dx) && Finite(dy)))
        return;
    // The centre argument is ignored, so the Vertex{} pivot passed below only spares the centre
    // lookups.
    const auto move = [&](Vertex& p, const Vertex&) {
        if (Absolute) {
            p.X = tx;
            p.Y = ty;
        } else {
            p.X += dx;
            p.Y += dy;
        }
    };
    // Every kind moves by the same offset: the centre plays no part. The
    // texts' corners too must stay finite.
    const std::int32_t n = recs::Bound(InfoTexts, InfoTextCount);
    // Text corners are checked on copies before anything moves, and written only after
    // TransformSelected succeeds, so a refusal anywhere leaves both texts and points unchanged.
    for (std::int32_t i = 1; i <= n; ++i) {
        if (!InfoTextSelected(i))
            continue;
        for (int k = 1; k <= 4; ++k) {
            Vertex v = InfoTexts.at(i).Points[k];
            move(v, v);
            if (!Finite(v.X) || !Finite(v.Y))
                return NotFinite(QStringLiteral("Move"));
        }
    }
    if (!TransformSelected(KindUser | KindOutline | KindCross | KindMesh | KindTile, Vertex{}, move))
        return NotFinite(QStringLiteral("Move"));
    for (std::int32_t i = 1; i <= n; ++i) {
        if (!InfoTextSelected(i))
            continue;
        Quad& q = InfoTexts[i].Points;
        for (int k = 1; k <= 4; ++k)
            move(q[k], q[k]);
    }
}

void clsMesh::RotateObject(clsSelection*, IPatternWindow*, double Theta, double RotationX0, double RotationY0,
                           bool UseRotationCenter)
{
    std::optional<Vertex> pivot;
    // A rotation centre that does not unzoom to a finite point, or a non-finite angle, returns
    // without a log message.
    if (UseRotationCenter && !Unzoomed(RotationX0, RotationY0, ZoomFactor, pivot))
        return;
    if (!Finite(Theta))
        return;
    // Theta is in degrees. Example: Theta 90 takes (c.X + 10, c.Y) to (c.X, c.Y + 10), since the
    // cosine is 0 and the sine is 1.
    const double t = Theta * platform::Pi / 180;
    const double cs = std::cos(t);
    const double sn = std::sin(t);
    // Texts are not part of this walk and keep their place.
    const bool finite = TransformSelected(KindUser | KindOutline | KindCross | KindMesh | KindTile, pivot,
                                          [cs, sn](Vertex& p, const Vertex& c) {
                                              const double dx = p.X - c.X;
                                              const double dy = p.Y - c.Y;
                                              p.X = c.X + dx * cs - dy * sn;
                                              p.Y = c.Y + dx * sn + dy * cs;
                                          });
    if (!finite)
        NotFinite(QStringLiteral("Rotate"));
}

void clsMesh::ScaleObject(clsSelection*, IPatternWindow* Target, double XValue, double YValue, double ScaleX0,
                          double ScaleY0, bool UseScaleCenter, bool Absolute)
{
    std::optional<Vertex> pivot;
    if (UseScaleCenter && !Unzoomed(ScaleX0, ScaleY0, ZoomFactor, pivot))
        return;
    if (!Finite(XValue) || !Finite(YValue))
        return;
    // XValue and YValue are percentages. With Absolute, 50 means half size; without it they are
    // changes, so 50 gives a factor of 1.5 and -50 gives 0.5.
    const double fx = Absolute ? XValue / 100 : 1 + XValue / 100;
    const double fy = Absolute ? YValue / 100 : 1 + YValue / 100;
    const bool finite = TransformSelected(KindUser | KindOutline | KindCross | KindMesh | KindTile, pivot,
                                          [fx, fy](Vertex& p, const Vertex& c) {
                                              p.X = c.X + fx * (p.X - c.X);
                                              p.Y = c.Y + fy * (p.Y - c.Y);
                                          });
    if (!finite)
        return NotFinite(QStringLiteral("Scale"));
    // Texts grow or shrink from their corner 1 by the mean of the factors.
    Measuring surface(Target);
    const std::int32_t n = recs::Bound(InfoTexts, InfoTextCount);
    for (std::int32_t i = 1; i <= n; ++i) {
        // Texts with LockSize keep their size.
        if (!InfoTextSelected(i) || InfoTexts.at(i).LockSize)
            continue;
        const InfoText t = InfoTexts.at(i);
        const double sum = Absolute ? XValue + YValue : (100 + XValue) + (100 + YValue);
        // Example: relative values 20 and 40 give (120 + 140) × FontSize / 200, 1.3 times the
        // size; absolute values 50 and 150 keep the size.
        double size = sum * t.FontSize / 200;
        if (!Finite(size))
            continue;
        std::int32_t index = i;
        // Setting the text again at its unchanged corner 1 measures it anew, on the window's
        // surface or on the blank one.
        InfoTextSet(surface.Get(), index, t.Points[1].X, t.Points[1].Y, t.Text, t.FontName, size, t.FontBold,
                    t.Color, t.LockSize);
    }
}

// ---- Flips ------------------------------------------------------------------------

namespace {

// The counts typed in the mesh tool window, when both are whole numbers.
std::optional<std::pair<std::int32_t, std::int32_t>> CrossSectionCounts(IPatternWindow* Target)
{
    // Without a window the counts are taken as 8 slices and 3 subdivisions. Text that ToLong
    // cannot read gives no counts.
    const QString slices = Target ? Target->MeshSliceCountText() : QStringLiteral("8");
    const QString subdivisions = Target ? Target->MeshSubdivisionText() : QStringLiteral("3");
    const std::optional<std::int32_t> a = platform::ToLong(slices);
    const std::optional<std::int32_t> b = platform::ToLong(subdivisions);
    if (!a || !b)
        return std::nullopt;
    return std::make_pair(*a, *b);
}

// Whether any segment holds cross sections.
bool AnyCrossSections(const CowList<Segment>& segments, std::int32_t count)
{
    const std::int32_t n = recs::Bound(segments, count);
    for (std::int32_t i = 1; i <= n; ++i) {
        // A CrossSectionCount of 1 or more counts, whether or not the entries hold points.
        if (segments.at(i).CrossSectionCount >= 1)
            return true;
    }
    return false;
}

}  // namespace

limits::Growth clsMesh::FlipGrowth(IPatternWindow* Target) const
{
    // Follows FlipSelected: growth is checked only when cross sections will be rebuilt, that is
    // when some exist and both counts can be read.
    const bool hadCrossSections = AnyCrossSections(Segments, SegmentCount);
    const auto counts = hadCrossSections ? CrossSectionCounts(Target) : std::nullopt;
    return counts ? CrossSectionGrowth(counts->first, counts->second) : limits::Growth{};
}

// Mirrors the selected outline, mesh and tile points of each kind across the
// line through its centre (Vertical: a vertical line). The selected outline
// points then get circular cross sections once, if any segment had some.
void clsMesh::FlipSelected(IPatternWindow* Target, bool Vertical)
{
    // Taken before anything is flipped, so whether cross sections are rebuilt depends on the
    // document as it was.
    const bool hadCrossSections = AnyCrossSections(Segments, SegmentCount);
    const auto mirror = [Vertical](Vertex& p, const Vertex& c) {
        // p + 2(c - p) is 2c - p, so with c.X 10, p.X 3 becomes 17. Vertical mirrors X across the
        // vertical line through the centre.
        if (Vertical)
            p.X = p.X + 2 * (c.X - p.X);
        else
            p.Y = p.Y + 2 * (c.Y - p.Y);
    };
    // The read pass covers all three kinds before any is written, so a refusal leaves the document
    // unchanged.
    if (!WalkSelected<false>(KindOutline | KindMesh | KindTile, std::nullopt, mirror))
        return NotFinite(QStringLiteral("Flip"));
    // Outline points are written first so that BuildCrossSection runs on the flipped outline.
    // Meshes and tiles follow, each about its own centre.
    WalkSelected<true>(KindOutline, std::nullopt, mirror);
    if (hadCrossSections) {
        if (const auto counts = CrossSectionCounts(Target))
            BuildCrossSection(counts->first, counts->second);
    }
    WalkSelected<true>(KindMesh | KindTile, std::nullopt, mirror);
}

void clsMesh::FlipObjectHorizontal(IPatternWindow* Target) { FlipSelected(Target, false); }
void clsMesh::FlipObjectVerical(IPatternWindow* Target) { FlipSelected(Target, true); }

// ---- Clone and condense ------------------------------------------------------------

void clsMesh::CloneObject(IPatternWindow*)
{
    // Copies are offset by 30 units in each direction: (5, 5) becomes (35, 35).
    const auto shift = [](Vertex& p) {
        p.X += 30;
        p.Y += 30;
    };
    // n is taken before the loop, so copies appended at the end are not cloned again.
    std::int32_t n = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= n; ++i) {
        if (!SegmentSelected(i))
            continue;
        // The copy is taken before the source is deselected, so its cross sections keep their
        // selection while all its outline points become selected.
        Segment copy = Segments.at(i);
        const std::int32_t points = recs::Bound(copy.Points, copy.PointCount);
        for (std::int32_t j = 1; j <= points; ++j) {
            shift(copy.Points[j]);
            copy.Points[j].Selected = true;
        }
        Segment& source = Segments[i];
        // Afterwards only the copies' points stay selected, so the next transformation acts on
        // them.
        selpts::SetAll(source.Points, source.PointCount, false);
        const std::int32_t sections = recs::Bound(source.CrossSections, source.CrossSectionCount);
        for (std::int32_t j = 1; j <= sections; ++j) {
            if (selpts::Any(source.CrossSections.at(j).Points, source.CrossSections.at(j).PointCount))
                selpts::SetAll(source.CrossSections[j].Points, source.CrossSections[j].PointCount, false);
        }
        AddSegment(copy);
    }
    n = recs::Bound(Meshes, MeshCount);
    for (std::int32_t i = 1; i <= n; ++i) {
        if (!MeshSelected(i))
            continue;
        Mesh copy = Meshes.at(i);
        const std::int32_t rows = recs::Bound(copy.Segments, copy.SegmentCount);
        for (std::int32_t r = 1; r <= rows; ++r) {
            Segment& row = copy.Segments[r];
            const std::int32_t points = recs::Bound(row.Points, row.PointCount);
            for (std::int32_t j = 1; j <= points; ++j) {
                shift(row.Points[j]);
                row.Points[j].Selected = true;
            }
            // Each original row is deselected as its copy's row is selected.
            selpts::SetAll(Meshes[i].Segments[r].Points, Meshes[i].Segments[r].PointCount, false);
        }
        AddMesh(copy);
    }
    n = recs::Bound(InfoTexts, InfoTextCount);
    for (std::int32_t i = 1; i <= n; ++i) {
        if (!InfoTextSelected(i))
            continue;
        InfoText copy = InfoTexts.at(i);
        for (int k = 1; k <= 4; ++k) {
            shift(copy.Points[k]);
            copy.Points[k].Selected = true;
            InfoTexts[i].Points[k].Selected = false;
        }
        // Text copies are appended with their four corners shifted and selected, and the
        // originals' corners deselected.
        recs::Append(InfoTexts, InfoTextCount, copy);
    }
}

// Moves every selected outline, mesh and tile point onto the mean of its kind, so each kind
// collapses to one point. User points and cross sections are not in the walk.
void clsMesh::CondenseObjectPoints()
{
    // Condensed tiles get their grid box again, as after the other transformations.
    TransformSelected(KindOutline | KindMesh | KindTile, std::nullopt, [](Vertex& p, const Vertex& c) {
        p.X = c.X;
        p.Y = c.Y;
    });
}
