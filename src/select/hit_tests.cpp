// Finding the points under the pointer or inside a band. Each test scans its
// points once, reading them run by run; only a hit in "Select" mode writes.
#include "PointFlags.h"
#include "model/PatternWindow.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"

#include <cmath>

using namespace selflags;

namespace {

enum class Mode { Select, SnapMouse, Other };

// The box of one call, fixed on entry, and the last point hit.
class HitBox {
public:
    HitBox(float X0, float Y0, float X, float Y, double zoom, const QString& mode)
        : m_left(double(X0) - 5), m_right(double(X) + 5), m_top(double(Y0) - 5), m_bottom(double(Y) + 5),
          m_zoom(zoom),
          m_mode(mode == QLatin1String("Select")      ? Mode::Select
                 : mode == QLatin1String("SnapMouse") ? Mode::SnapMouse
                                                      : Mode::Other)
    {
    }

    Mode How() const { return m_mode; }

    // Whether the zoomed point lies in the box, borders included; a hit
    // becomes the last one.
    bool Test(const Vertex& v)
    {
        const double px = v.X * m_zoom;
        const double py = v.Y * m_zoom;
        if (!(px >= m_left && px <= m_right && py >= m_top && py <= m_bottom))
            return false;
        m_hit = true;
        m_x = px;
        m_y = py;
        return true;
    }

    // Calls onHit(index) for each point 1..count in the box, in order.
    template <class OnHit>
    void Scan(const VertexList& points, std::int32_t count, OnHit onHit)
    {
        ForEachRun(points, count, [&](const Vertex* run, qsizetype first, qsizetype n) {
            for (qsizetype k = 0; k < n; ++k) {
                if (Test(run[k]))
                    onHit(std::int32_t(first + k), run[k]);
            }
        });
    }

    // What a hit point does by the mode: "Select" inverts its flag (`flag`,
    // reached only then), "SnapMouse" reports it.
    template <class Flag>
    void Act(const Vertex& v, bool& Selected, Flag flag) const
    {
        if (m_mode == Mode::Select) {
            bool& f = flag();
            f = !f;
        } else if (m_mode == Mode::SnapMouse) {
            Selected = Selected || v.Selected;
        }
    }

    // Puts X, Y on the last hit; true when there was one.
    bool Finish(float& X, float& Y) const
    {
        if (m_hit) {
            X = float(m_x);
            Y = float(m_y);
        }
        return m_hit;
    }

private:
    double m_left;
    double m_right;
    double m_top;
    double m_bottom;
    double m_zoom;
    Mode m_mode;
    bool m_hit = false;
    double m_x = 0;
    double m_y = 0;
};

}  // namespace

bool clsMesh::SnapMouseToUserPoint(clsSelection* SelectionEngine, IPatternWindow* Target, float X0, float Y0,
                                   float& X, float& Y, const QString& SelectionMode, bool& Selected)
{
    HitBox box(X0, Y0, X, Y, ZoomFactor, SelectionMode);
    box.Scan(UserPoints, UserPointCount, [&](std::int32_t i, const Vertex& v) {
        box.Act(v, Selected, [&]() -> bool& { return UserPoints[i].Selected; });
    });
    return box.Finish(X, Y);
}

bool clsMesh::SnapMouseToSegmentPoint(clsSelection* SelectionEngine, IPatternWindow* Target, float X0, float Y0,
                                      float& X, float& Y, const QString& SelectionMode, bool& Selected)
{
    HitBox box(X0, Y0, X, Y, ZoomFactor, SelectionMode);
    const std::int32_t segments = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= segments; ++i) {
        // Writes reach a copy of the record when it is shared; `s` then
        // still reads the unchanged positions.
        const Segment& s = Segments.at(i);
        const auto outline = [&](std::int32_t j, const Vertex& v) {
            box.Act(v, Selected, [&]() -> bool& { return Segments[i].Points[j].Selected; });
        };
        if (s.CrossSectionCount <= 0) {
            box.Scan(s.Points, s.PointCount, outline);
            continue;
        }
        // Each outline point, then the points of its own cross section.
        const std::int32_t crossSections = recs::Bound(s.CrossSections, s.CrossSectionCount);
        const std::int32_t n = recs::Bound(s.Points, s.PointCount);
        for (std::int32_t j = 1; j <= n; ++j) {
            if (box.Test(s.Points.at(j)))
                outline(j, s.Points.at(j));
            if (j > crossSections)
                continue;
            const CrossSection& c = s.CrossSections.at(j);
            box.Scan(c.Points, c.PointCount, [&](std::int32_t k, const Vertex& v) {
                box.Act(v, Selected, [&]() -> bool& { return Segments[i].CrossSections[j].Points[k].Selected; });
            });
        }
    }
    return box.Finish(X, Y);
}

bool clsMesh::SnapMouseToInfoText(clsSelection* SelectionEngine, IPatternWindow* Target, float X0, float Y0,
                                  float& X, float& Y, const QString& SelectionMode, bool& Selected)
{
    HitBox box(X0, Y0, X, Y, ZoomFactor, SelectionMode);
    const std::int32_t texts = recs::Bound(InfoTexts, InfoTextCount);
    for (std::int32_t i = 1; i <= texts; ++i) {
        const Quad& corners = InfoTexts.at(i).Points;
        if (!(box.Test(corners[1]) || box.Test(corners[2]) || box.Test(corners[3]) || box.Test(corners[4])))
            continue;
        // Hit once, at its first corner in the box, and toggled whole.
        if (box.How() == Mode::Select) {
            if (InfoTextSelected(i))
                DeselectInfoText(i);
            else
                SelectInfoText(i);
        } else if (box.How() == Mode::SnapMouse) {
            Selected = Selected || InfoTextSelected(i);
        }
    }
    return box.Finish(X, Y);
}

bool clsMesh::SnapMouseToMeshPoint(clsSelection* SelectionEngine, IPatternWindow* Target, float X0, float Y0,
                                   float& X, float& Y, const QString& SelectionMode, bool& Selected)
{
    HitBox box(X0, Y0, X, Y, ZoomFactor, SelectionMode);
    const std::int32_t meshes = recs::Bound(Meshes, MeshCount);
    for (std::int32_t m = 1; m <= meshes; ++m) {
        const Mesh& mesh = Meshes.at(m);
        const std::int32_t rows = recs::Bound(mesh.Segments, mesh.SegmentCount);
        for (std::int32_t r = 1; r <= rows; ++r) {
            const Segment& row = mesh.Segments.at(r);
            box.Scan(row.Points, row.PointCount, [&](std::int32_t p, const Vertex& v) {
                box.Act(v, Selected, [&]() -> bool& { return Meshes[m].Segments[r].Points[p].Selected; });
            });
        }
    }
    return box.Finish(X, Y);
}

bool clsMesh::SnapMouseToElementPoint(clsSelection* SelectionEngine, IPatternWindow* Target, float X0, float Y0,
                                      float& X, float& Y, const QString& SelectionMode, bool& Selected)
{
    HitBox box(X0, Y0, X, Y, ZoomFactor, SelectionMode);
    const std::int32_t elements = recs::Bound(Elements, ElementCount);
    for (std::int32_t e = 1; e <= elements; ++e) {
        // Every tile's copy of a corner on its own; joints are not tested.
        ForEachTile(Elements.at(e), [&](const Tile& t, std::int32_t x, std::int32_t y) {
            for (int k = 1; k <= 4; ++k) {
                if (box.Test(t.Points[k])) {
                    box.Act(t.Points[k], Selected,
                            [&]() -> bool& { return Elements[e].Tiles.Ptr(x, y)->Points[k].Selected; });
                }
            }
        });
    }
    return box.Finish(X, Y);
}

std::int32_t clsMesh::getSegmentIndexFromMouse(double X, double Y) const
{
    // The margin is 5 canvas pixels, so it grows with the zoom on screen.
    const double mx = X / ZoomFactor;
    const double my = Y / ZoomFactor;
    if (!std::isfinite(mx) || !std::isfinite(my))
        return 0;
    const std::int32_t segments = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= segments; ++i) {
        const Segment& s = Segments.at(i);
        bool near = false;
        ForEachRun(s.Points, s.PointCount, [&](const Vertex* run, qsizetype, qsizetype n) {
            for (qsizetype k = 0; k < n && !near; ++k) {
                near = mx - 5 <= run[k].X && run[k].X <= mx + 5 && my - 5 <= run[k].Y && run[k].Y <= my + 5;
            }
        });
        if (near)
            return i;
    }
    return 0;
}

bool clsSampler::SnapMouseToSymmetry(IPatternWindow* Target, float& X, float& Y) const
{
    // Only while the document has an axis, and onto where it is now.
    const std::shared_ptr<clsMesh> document = Target ? Target->GetMeshEngine() : nullptr;
    if (!document || document->SymmetryPoint().X == 0)
        return false;
    const double axis = document->SymmetryPoint().X * document->ZoomFactor;
    if (!std::isfinite(axis) || std::abs(axis) > 1e30)
        return false;
    const float L = float(axis);
    if (!(L - 5.0f <= X && X <= L + 5.0f))
        return false;
    X = L;
    return true;
}
