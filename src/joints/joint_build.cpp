// Joint building: one strip of quads outside each side of every element.
//
// An edge's direction is taken from its first corner to its second; its
// normal points away from its tile (turned by a half turn on a mirrored
// tile), so strips lie outside whatever the element's orientation. The
// outer corner shared by two quads lies along the bisector of the two
// edges' normals and is computed once.
#include "JointGeometry.h"

#include "model/clsMesh.h"
#include "model/modMath.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "shell/frmPattern.h"
#include "shell/modProgress.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace joints {

double EdgeAngle(const Vertex& p, const Vertex& q)
{
    if (p.X == q.X && p.Y == q.Y)
        return Pi / 2;
    return std::atan2(q.Y - p.Y, q.X - p.X);
}

bool Mirrored(const Quad& c)
{
    double area = 0;
    for (int k = 1; k <= 4; ++k) {
        const Vertex& a = c[k];
        const Vertex& b = c[k % 4 + 1];
        area += a.X * b.Y - b.X * a.Y;
    }
    return area < 0;
}

double Bisector(double own, std::optional<double> next)
{
    if (!next)
        return own;
    const double d = std::remainder(*next - own, 2 * Pi);
    if (!(std::abs(d) < Pi - 1e-9))
        return own;  // opposite normals (or no number): the edge's own
    return own + d / 2;
}

}  // namespace joints

namespace {

using joints::Pi;

// The tile grid an element really holds: counts bounded by its tile array.
struct TileSpan {
    std::int32_t Columns = 0;
    std::int32_t Rows = 0;
};

TileSpan SpanOf(const Element& e)
{
    return {std::clamp(e.TileXCount, 0, std::max(e.Tiles.UpperX(), 0)),
            std::clamp(e.TileYCount, 0, std::max(e.Tiles.UpperY(), 0))};
}

// One side of an element: which tile carries edge k, which of its corners
// start and end the edge, which joint corners hold the outer start, the outer
// end and the inner start and end, and on which side of the normal the outer
// corners lie.
struct Side {
    bool AlongRows;          // edge k is row k (left, right) or column k (top, bottom)
    bool LastLine;           // the last column (right) or last row (bottom) carries it
    int From, To;            // tile corners: the edge runs From -> To
    int OuterFrom, OuterTo;  // joint corners of the outer start and end
    int InnerFrom, InnerTo;  // joint corners on the element's edge
    double NormalTurn;       // added to the edge angle
    double Outward;          // +1: outer corners along the direction, -1: against it
    bool Collapses;          // a zero-length edge shrinks its quad to a point
};

constexpr Side Left{true, false, 1, 4, 1, 4, 2, 3, Pi / 2, 1, false};
constexpr Side Right{true, true, 2, 3, 2, 3, 1, 4, -Pi / 2, 1, false};
constexpr Side Top{false, false, 1, 2, 1, 2, 4, 3, Pi / 2, -1, true};
constexpr Side Bottom{false, true, 4, 3, 4, 3, 1, 2, Pi / 2, 1, true};

const Tile& EdgeTile(const Element& e, const TileSpan& span, const Side& side, std::int32_t k)
{
    if (side.AlongRows)
        return e.Tiles.Ref(side.LastLine ? span.Columns : 1, k);
    return e.Tiles.Ref(k, side.LastLine ? span.Rows : 1);
}

bool ZeroLength(const Tile& t, const Side& side)
{
    const Vertex& p = t.Points[side.From];
    const Vertex& q = t.Points[side.To];
    return p.X == q.X && p.Y == q.Y;
}

double Normal(const Tile& t, const Side& side)
{
    const double n = joints::EdgeAngle(t.Points[side.From], t.Points[side.To]) + side.NormalTurn;
    return joints::Mirrored(t.Points) ? n + Pi : n;
}

void SetXY(Vertex& v, double x, double y)
{
    v.X = x;
    v.Y = y;
}

// One side's strip of an element, entries 0..count; only entry 0 when the
// element holds no tile, and so no edge. Empty when a corner would not be a
// finite number.
std::optional<QList<JointTile>> BuildStrip(const Element& e, const Side& side, double s, double zoom)
{
    const TileSpan span = SpanOf(e);
    const bool tiles = span.Columns > 0 && span.Rows > 0;
    const std::int32_t count = !tiles ? 0 : side.AlongRows ? span.Rows : span.Columns;
    QList<JointTile> strip(qsizetype(count) + 1);
    bool finite = true;
    auto put = [&](Vertex& v, double x, double y) {
        finite = finite && std::isfinite(x) && std::isfinite(y);
        SetXY(v, x, y);
    };
    for (std::int32_t k = 1; k <= count; ++k) {
        const Tile& t = EdgeTile(e, span, side, k);
        const Vertex& p = t.Points[side.From];
        const Vertex& q = t.Points[side.To];
        Quad& quad = strip[k].Points;
        if (side.Collapses && ZeroLength(t, side)) {
            for (int corner = 1; corner <= 4; ++corner)
                put(quad[corner], p.X * zoom, p.Y * zoom);
            continue;
        }
        std::optional<double> next;
        if (k < count) {
            const Tile& n = EdgeTile(e, span, side, k + 1);
            if (!ZeroLength(n, side))
                next = Normal(n, side);
        }
        const double dir = joints::Bisector(Normal(t, side), next);
        const double dx = s * std::cos(dir);
        const double dy = s * std::sin(dir);
        auto outer = [&](Vertex& v, const Vertex& c) {
            if (side.Outward < 0)
                put(v, (c.X - dx) * zoom, (c.Y - dy) * zoom);
            else
                put(v, (dx + c.X) * zoom, (dy + c.Y) * zoom);
        };
        if (k > 1) {
            const Vertex& shared = strip[k - 1].Points[side.OuterTo];
            SetXY(quad[side.OuterFrom], shared.X, shared.Y);
        } else {
            outer(quad[side.OuterFrom], p);
        }
        outer(quad[side.OuterTo], q);
        put(quad[side.InnerFrom], p.X * zoom, p.Y * zoom);
        put(quad[side.InnerTo], q.X * zoom, q.Y * zoom);
    }
    if (!finite)
        return std::nullopt;
    return strip;
}

struct SidePair {
    const Side& First;
    const Side& Second;
    QList<JointTile> Element::*FirstStrip;
    QList<JointTile> Element::*SecondStrip;
    bool Element::*Created;
};

constexpr SidePair LeftRight{Left, Right, &Element::JointsLeft, &Element::JointsRight,
                             &Element::JointsLeftRightCreated};
constexpr SidePair TopBottom{Top, Bottom, &Element::JointsTop, &Element::JointsBottom,
                             &Element::JointsTopBottomCreated};

// The joint size in model units at the zoom; nothing when the build would
// change nothing.
std::optional<double> ModelJointSize(double jointSize, double renderZoom)
{
    if (!std::isfinite(renderZoom) || !(renderZoom > 0) || !std::isfinite(jointSize))
        return std::nullopt;
    const double s = jointSize * 1 / renderZoom;
    if (!std::isfinite(s))
        return std::nullopt;
    return s;
}

// Both strips of an element, or false when either would not be sound.
bool BuildPair(const Element& e, const SidePair& pair, double s, double renderZoom, QList<JointTile>& first,
               QList<JointTile>& second)
{
    std::optional<QList<JointTile>> a = BuildStrip(e, pair.First, s, renderZoom);
    std::optional<QList<JointTile>> b = BuildStrip(e, pair.Second, s, renderZoom);
    if (!a || !b)
        return false;
    first = std::move(*a);
    second = std::move(*b);
    return true;
}

// Every element, one progress step each; Cancel stops before the next one.
// Each element takes its new strips only when both are sound.
void BuildJoints(CowList<Element>& elements, std::int32_t elementCount, IPatternWindow* target,
                 double jointSize, double renderZoom, const SidePair& pair)
{
    const std::optional<double> s = ModelJointSize(jointSize, renderZoom);
    if (!s)
        return;
    const frmPattern::BusyGuard busy(dynamic_cast<frmPattern*>(target));
    const QString message = QStringLiteral("Creating Joints");
    const std::int32_t n = recs::Bound(elements, elementCount);
    modProgress::StartProgress(message, 1, n, true);
    for (std::int32_t i = 1; i <= n; ++i) {
        if (!modProgress::UpdateProgress(i, message))
            break;
        // The list cannot change while the window is busy; the bound holds
        // all the same.
        if (i > recs::Bound(elements, elementCount))
            break;
        QList<JointTile> first, second;
        if (!BuildPair(elements.at(i), pair, *s, renderZoom, first, second))
            continue;
        Element& w = elements[i];
        w.*pair.FirstStrip = std::move(first);
        w.*pair.SecondStrip = std::move(second);
        w.JointSize = *s;
        w.*pair.Created = true;
    }
    modProgress::EndProgress();
}

}  // namespace

void clsMesh::CreateJointsLeftRight(IPatternWindow* Target, double JointSize, double RenderZoom)
{
    BuildJoints(Elements, ElementCount, Target, JointSize, RenderZoom, LeftRight);
}

void clsMesh::CreateJointsTopBottom(IPatternWindow* Target, double JointSize, double RenderZoom)
{
    BuildJoints(Elements, ElementCount, Target, JointSize, RenderZoom, TopBottom);
}

bool clsMesh::JointStrips(const Element& E, bool TopBottomSides, double JointSize, double RenderZoom,
                          QList<JointTile>& First, QList<JointTile>& Second)
{
    const std::optional<double> s = ModelJointSize(JointSize, RenderZoom);
    return s && BuildPair(E, TopBottomSides ? TopBottom : LeftRight, *s, RenderZoom, First, Second);
}

void clsMesh::CreateJointsOLD(IPatternWindow*, double, bool, bool, double, bool) {}

void clsMesh::DebugJoints() const
{
    const std::int32_t n = recs::Bound(Elements, ElementCount);
    for (std::int32_t i = 1; i <= n; ++i) {
        const Element& e = Elements.at(i);
        const TileSpan span = SpanOf(e);
        if (span.Columns < 1)
            continue;
        for (std::int32_t r = 1; r <= span.Rows; ++r) {
            const Quad& t = e.Tiles.Ref(1, r).Points;
            if (!t[4].Selected)
                continue;
            double m1 = 0, c1 = 0, m2 = 0, c2 = 0;
            modMath::GetLineEquation(t[1].X, t[1].Y, t[4].X, t[4].Y, m1, c1);
            if (r < span.Rows) {
                const Quad& u = e.Tiles.Ref(1, r + 1).Points;
                modMath::GetLineEquation(u[1].X, u[1].Y, u[4].X, u[4].Y, m2, c2);
            }
            const QString crlf = QStringLiteral("\r\n");
            platform::MsgBox(QStringLiteral("m1: ") + platform::NumberText(m1) + crlf + QStringLiteral("c1: ") +
                                 platform::NumberText(c1) + crlf + crlf + QStringLiteral("m2: ") +
                                 platform::NumberText(m2) + crlf + QStringLiteral("c2: ") + platform::NumberText(c2),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        }
    }
}
