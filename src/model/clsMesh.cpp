/*
 * Implements the document's life cycle, its record accessors and its simple edits. Each list's
 * count is set next to its list (in Clone and Reset). Every indexed access goes through the recs
 * helpers, which check the index against that count first. Draw-area tests read the rectangle that
 * DrawSetArea last stored.
 */
#include "clsMesh.h"

#include "DrawingServices.h"
#include "PatternWindow.h"
#include "platform/Random.h"

#include <cmath>

// A new object's zoom is 0 until this runs; 1 is what Zoom gives for F = 100.
void clsMesh::Initialize() { ZoomFactor = 1; }

void clsMesh::Reset(IPatternWindow* Target)
{
    UserPoints.clear();
    Segments.clear();
    Meshes.clear();
    Elements.clear();
    Materials.clear();
    // The counts are zeroed with their lists so that the recs bounds checks agree with the
    // now-empty containers.
    UserPointCount = MaterialCount = SegmentCount = MeshCount = ElementCount = 0;
    Symmetry.X = Symmetry.Y = 0;
    Symmetry.Color = 0;
    Symmetry.Size = 0;
    // Target may be null, in which case only the data is reset.
    if (Target)
        Target->HideSymmetryLine();
}

std::shared_ptr<clsMesh> clsMesh::Clone() const
{
    // Each count is copied beside its list so the clone's recs checks match its own lists;
    // DrawArea keeps its default.
    auto c = std::make_shared<clsMesh>();
    c->UserPointCount = UserPointCount;
    c->CopyUserPoints(UserPoints);
    c->SegmentCount = SegmentCount;
    c->CopySegments(Segments);
    c->SegmentPaintRadius = SegmentPaintRadius;
    c->CopySymmetry(Symmetry);
    c->MeshCount = MeshCount;
    c->CopyMeshes(Meshes);
    c->ElementCount = ElementCount;
    c->CopyElements(Elements);
    c->ElementMatrixNX = ElementMatrixNX;
    c->ElementMatrixNY = ElementMatrixNY;
    c->CopyElementMatrix(ElementMatrix);
    c->MaterialCount = MaterialCount;
    c->CopyMaterials(Materials);
    c->InfoTextCount = InfoTextCount;
    c->CopyInfoTexts(InfoTexts);
    c->ZoomFactor = ZoomFactor;
    return c;
}

// Implicitly shared lists: the copy detaches on its first change (the
// segment and element lists per entry: only the entries changed).
void clsMesh::CopyUserPoints(const VertexList& list) { UserPoints = list; }
void clsMesh::CopySegments(const CowList<Segment>& list) { Segments = list; }
void clsMesh::CopyMeshes(const QList<Mesh>& list) { Meshes = list; }
void clsMesh::CopyElements(const CowList<Element>& list) { Elements = list; }
void clsMesh::CopyElementMatrix(const Grid2D<std::int32_t>& matrix) { ElementMatrix = matrix; }
void clsMesh::CopyMaterials(const CowList<Material>& list) { Materials = list; }
void clsMesh::CopyInfoTexts(const QList<InfoText>& list) { InfoTexts = list; }
void clsMesh::CopySymmetry(const Vertex& point) { Symmetry = point; }

Segment clsMesh::GetSegment(std::int32_t Index) const
{
    return recs::Get(Segments, SegmentCount, Index);
}

void clsMesh::AddSegment(const Segment& s)
{
    recs::Append(Segments, SegmentCount, s);
    // Whatever colour s carried is replaced; last() is the entry Append just added.
    Segments.last().Color = modDrawing::GetRandomColor();
}

Segment clsMesh::ReplaceSegment(std::int32_t Index, const Segment& s)
{
    if (!recs::Valid(Segments, SegmentCount, Index))
        return {};
    Segments.replace(Index, s);
    Segment& target = Segments[Index];
    // Each channel is 255 times RandomUnit() truncated to an integer; the three are packed with
    // red in the lowest byte.
    const std::int32_t r = std::int32_t(255.0 * platform::RandomUnit());
    const std::int32_t g = std::int32_t(255.0 * platform::RandomUnit());
    const std::int32_t b = std::int32_t(255.0 * platform::RandomUnit());
    // For example, r = 10, g = 20, b = 30 gives 10 + 5120 + 1966080 = 1971210.
    target.Color = r + 256 * g + 65536 * b;
    return {};
}

Mesh clsMesh::GetMesh(std::int32_t Index) const { return recs::Get(Meshes, MeshCount, Index); }

void clsMesh::AddMesh(const Mesh& m) { recs::Append(Meshes, MeshCount, m); }

Element clsMesh::GetElement(std::int32_t Index) const
{
    return recs::Get(Elements, ElementCount, Index);
}

Vertex clsMesh::GetUserPoint(std::int32_t Index) const
{
    return recs::Get(UserPoints, UserPointCount, Index);
}

std::int32_t clsMesh::SegmentGetPointCount(std::int32_t Index) const
{
    // Gives 0 rather than failing when Index names no segment.
    return recs::Valid(Segments, SegmentCount, Index) ? Segments.at(Index).PointCount : 0;
}

void clsMesh::EditSegment(std::int32_t Index, const QString& Name, Colour Color)
{
    if (!recs::Valid(Segments, SegmentCount, Index))
        return;
    Segment& s = Segments[Index];
    s.Color = Color;
    s.Name = Name;
}

void clsMesh::EditMesh(std::int32_t Index, const QString& Name)
{
    if (recs::Valid(Meshes, MeshCount, Index))
        Meshes[Index].Name = Name;
}

void clsMesh::EditElement(std::int32_t Index, const QString& Name)
{
    if (recs::Valid(Elements, ElementCount, Index))
        Elements[Index].Name = Name;
}

void clsMesh::ElementZOrder(double Value)
{
    const std::int32_t n = recs::Bound(Elements, ElementCount);
    // Walks indexes 1..n inclusive, with n from recs::Bound, so entry 0 never receives the Z
    // order.
    for (std::int32_t i = 1; i <= n; ++i) {
        if (ElementSelected(i))
            Elements[i].ZOrder = Value;
    }
}

bool clsMesh::SameData(const clsMesh& o) const
{
    // The scalar counts are compared first, so documents of different sizes are told apart before
    // any list comparison runs.
    return UserPointCount == o.UserPointCount && SegmentCount == o.SegmentCount
        && SegmentPaintRadius == o.SegmentPaintRadius && MeshCount == o.MeshCount
        && ElementCount == o.ElementCount && ElementMatrixNX == o.ElementMatrixNX
        && ElementMatrixNY == o.ElementMatrixNY && MaterialCount == o.MaterialCount
        && InfoTextCount == o.InfoTextCount && ZoomFactor == o.ZoomFactor
        && UserPoints == o.UserPoints && Segments == o.Segments && Symmetry == o.Symmetry
        && Meshes == o.Meshes && Elements == o.Elements && ElementMatrix == o.ElementMatrix
        && Materials == o.Materials && InfoTexts == o.InfoTexts;
}

void clsMesh::DrawSetArea(double X1, double Y1, double X2, double Y2)
{
    // The corners are stored as passed, with no reordering.
    DrawArea = {X1, Y1, X2, Y2};
}

bool clsMesh::IsInDrawArea(double X, double Y) const
{
    // Comparisons with NaN are false, so a NaN coordinate is outside.
    return X >= DrawArea.X1 && X <= DrawArea.X2 && Y >= DrawArea.Y1 && Y <= DrawArea.Y2;
}
