// Element building from meshes: tiles, slices, the matrix and the progress.
#include "ElementRecords.h"
#include "docwin/DocWinFixture.h"
#include "model/DocumentLimits.h"
#include "model/modMath.h"
#include "platform/PictureBox.h"

using namespace elementtest;
using namespace testsupport;

namespace {

class ElementBuild : public DocWinTest {
protected:
    // A document holding the meshes as 1..n.
    static std::shared_ptr<clsMesh> WithMeshes(const QList<Mesh>& meshes)
    {
        auto doc = std::make_shared<clsMesh>();
        doc->Initialize();
        for (const Mesh& m : meshes)
            doc->AddMesh(m);
        return doc;
    }
    // Two meshes of 3 rows x 4 points whose base elements span x 0..100.
    static std::shared_ptr<clsMesh> TwoMeshes()
    {
        return WithMeshes({GridMesh(3, 4, 0, 0, 20, 10), GridMesh(3, 4, 40, 100, 20, 10)});
    }
    static QList<std::int32_t> MatrixRow(const clsMesh& doc, std::int32_t row)
    {
        QList<std::int32_t> out;
        for (std::int32_t s = 1; s <= doc.ElementMatrixNX; ++s)
            out << doc.ElementMatrixData().At(s, row);
        return out;
    }
    // The log lines written since `from` characters.
    QStringList LogSince(qsizetype from) const
    {
        return Frame->MessagesText().mid(from).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

}  // namespace

TEST_F(ElementBuild, TwoMeshesAsThreeSlicesTenApart)
{
    auto doc = TwoMeshes();
    const qsizetype log = Frame->MessagesText().size();
    ASSERT_TRUE(doc->CreateElements(nullptr, 3, 10, false, false, false));
    EXPECT_EQ(doc->ElementCount, 6);
    EXPECT_EQ(doc->ElementMatrixNX, 3);
    EXPECT_EQ(doc->ElementMatrixNY, 2);
    EXPECT_EQ(MatrixRow(*doc, 1), (QList<std::int32_t>{1, 3, 4}));
    EXPECT_EQ(MatrixRow(*doc, 2), (QList<std::int32_t>{2, 5, 6}));
    const Element e1 = doc->GetElement(1);
    EXPECT_EQ(e1.TileXCount, 3);
    EXPECT_EQ(e1.TileYCount, 2);
    EXPECT_EQ(e1.ParentIndex, 1);
    EXPECT_EQ(e1.SliceIndex, 1);
    EXPECT_EQ(e1.TileDrawColor, modSettings::ColorElement);
    EXPECT_EQ(e1.TileDrawSize, 1);
    EXPECT_EQ(e1.PointDrawColor, modSettings::ColorElementPoint);
    EXPECT_EQ(e1.PointDrawSize, 3);
    // Tile (2, 1): rows 1 and 2, points 2 and 3; only X and Y copied.
    const Quad& q = e1.Tiles.Ref(2, 1).Points;
    EXPECT_EQ(q[1], (Vertex{20, 0, 0, 0, false}));
    EXPECT_EQ(q[2], (Vertex{40, 0, 0, 0, false}));
    EXPECT_EQ(q[3], (Vertex{40, 10, 0, 0, false}));
    EXPECT_EQ(q[4], (Vertex{20, 10, 0, 0, false}));
    EXPECT_EQ(e1.Grid.Width, 60);
    for (const auto& [index, parent, slice, shift] :
         std::vector<std::tuple<int, int, int, double>>{{3, 1, 2, 110}, {4, 1, 3, 220}, {5, 2, 2, 110}, {6, 2, 3, 220}}) {
        SCOPED_TRACE(index);
        const Element e = doc->GetElement(index);
        const Element base = doc->GetElement(parent);
        EXPECT_EQ(e.ParentIndex, parent);
        EXPECT_EQ(e.SliceIndex, slice);
        EXPECT_EQ(e.TileXCount, 3);
        EXPECT_EQ(e.TileYCount, 2);
        for (std::int32_t r = 1; r <= 2; ++r)
            for (std::int32_t p = 1; p <= 3; ++p)
                for (std::size_t k = 1; k <= 4; ++k) {
                    EXPECT_EQ(e.Tiles.Ref(p, r).Points[k].X, base.Tiles.Ref(p, r).Points[k].X + shift);
                    EXPECT_EQ(e.Tiles.Ref(p, r).Points[k].Y, base.Tiles.Ref(p, r).Points[k].Y);
                }
        EXPECT_EQ(e.Grid.MinX, base.Grid.MinX + shift);
    }
    // The log: both phases, a line per base element, then ready.
    EXPECT_EQ(LogSince(log), (QStringList{"Building Elements", "Building Slices", "Building Slices",
                                          "Building Slices", "Application Ready"}));
    // The meshes are untouched; one element window was opened.
    EXPECT_EQ(doc->MeshCount, 2);
    EXPECT_EQ(Windows().size(), 1);
}

// The slice step is the width of the base column alone, wherever the column
// lies: here it spans x 30..130, so W = 100 and the step 110.
TEST_F(ElementBuild, TheSliceStepIsTheColumnsWidthWhereverItLies)
{
    auto doc = WithMeshes({GridMesh(3, 4, 30, 0, 20, 10), GridMesh(3, 4, 70, 100, 20, 10)});
    ASSERT_TRUE(doc->CreateElements(nullptr, 3, 10, false, false, false));
    ASSERT_EQ(doc->ElementCount, 6);
    for (const auto& [index, parent, shift] :
         std::vector<std::tuple<int, int, double>>{{3, 1, 110}, {4, 1, 220}, {5, 2, 110}, {6, 2, 220}}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(doc->GetElement(index).Tiles.Ref(1, 1).Points[1].X,
                  doc->GetElement(parent).Tiles.Ref(1, 1).Points[1].X + shift);
    }
}

TEST_F(ElementBuild, NumberingOfThreePiecesOfFourSlices)
{
    auto doc = WithMeshes({GridMesh(2, 2, 0, 0, 10, 10), GridMesh(2, 2, 0, 50, 10, 10), GridMesh(2, 2, 0, 90, 10, 10)});
    doc->CreateElements(nullptr, 4, 2, false, true, false);
    EXPECT_EQ(doc->ElementCount, 12);
    EXPECT_EQ(MatrixRow(*doc, 1), (QList<std::int32_t>{1, 4, 5, 6}));
    EXPECT_EQ(MatrixRow(*doc, 2), (QList<std::int32_t>{2, 7, 8, 9}));
    EXPECT_EQ(MatrixRow(*doc, 3), (QList<std::int32_t>{3, 10, 11, 12}));
}

TEST_F(ElementBuild, OrderYPutsTheHighestMeshFirstAndKeepsTheDocumentOrder)
{
    const Mesh low = GridMesh(2, 3, 0, 200, 10, 10);
    const Mesh high = GridMesh(2, 2, 0, 10, 10, 10);
    auto doc = WithMeshes({low, high});
    doc->CreateElements(nullptr, 1, 0, false, true, false);
    EXPECT_EQ(doc->GetElement(1).TileXCount, 1);  // from `high`
    EXPECT_EQ(doc->GetElement(2).TileXCount, 2);
    EXPECT_EQ(doc->GetMesh(1), low);
    doc->CreateElements(nullptr, 1, 0, false, false, false);
    EXPECT_EQ(doc->GetElement(1).TileXCount, 2);
    // Equal means keep the document order.
    QList<Mesh> equal{Mesh{}, GridMesh(2, 2, 0, 0, 10, 10), GridMesh(2, 3, 0, 0, 10, 10), GridMesh(2, 4, 0, 0, 10, 10)};
    const QList<Mesh> before = equal;
    modMath::SortMeshesByMeanY(equal, 3);
    EXPECT_EQ(equal, before);
}

TEST_F(ElementBuild, MeshesAsSlicesOfOnePiece)
{
    auto doc = WithMeshes({GridMesh(2, 2, 0, 0, 10, 10), GridMesh(2, 3, 0, 0, 10, 10), GridMesh(3, 2, 0, 0, 10, 10),
                           GridMesh(2, 2, 50, 0, 10, 10)});
    doc->CreateElements(nullptr, 1, 1e9, false, false, true);
    EXPECT_EQ(doc->ElementCount, 4);
    EXPECT_EQ(doc->ElementMatrixNX, 4);
    EXPECT_EQ(doc->ElementMatrixNY, 1);
    for (std::int32_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(doc->ElementMatrixData().At(i, 1), i);
        EXPECT_EQ(doc->GetElement(i).ParentIndex, 1);
        EXPECT_EQ(doc->GetElement(i).SliceIndex, i);
    }
    EXPECT_EQ(doc->GetElement(4).Tiles.Ref(1, 1).Points[1].X, 50);  // no shift
}

TEST_F(ElementBuild, SelectionTakesMeshesWithASelectedPoint)
{
    Mesh picked = GridMesh(2, 3, 0, 0, 10, 10);
    picked.Segments[2].Points[1].Selected = true;
    auto doc = WithMeshes({GridMesh(2, 2, 0, 0, 10, 10), picked});
    doc->CreateElements(nullptr, 2, 0, true, false, false);
    EXPECT_EQ(doc->ElementCount, 2);
    EXPECT_EQ(doc->GetElement(1).TileXCount, 2);
    // Corners are never selected, whatever the mesh points are.
    EXPECT_FALSE(doc->GetElement(1).Tiles.Ref(1, 1).Points[4].Selected);
    const int windows = Windows().size();

    // Nothing selected: every element goes, no window, both phases logged.
    doc->DeselectAllObjects();
    const qsizetype log = Frame->MessagesText().size();
    doc->CreateElements(nullptr, 2, 0, true, false, false);
    EXPECT_EQ(doc->ElementCount, 0);
    EXPECT_EQ(doc->ElementMatrixNY, 0);
    EXPECT_EQ(Windows().size(), windows);
    EXPECT_EQ(LogSince(log), (QStringList{"Building Elements", "Building Slices", "Application Ready"}));
}

TEST_F(ElementBuild, SliceCountsOneZeroAndNegative)
{
    for (const std::int32_t count : {1, 0, -2}) {
        SCOPED_TRACE(count);
        auto doc = TwoMeshes();
        const qsizetype log = Frame->MessagesText().size();
        doc->CreateElements(nullptr, count, 10, false, false, false);
        EXPECT_EQ(doc->ElementCount, 2);
        EXPECT_EQ(doc->ElementMatrixNX, std::max(count, 0));
        EXPECT_EQ(doc->ElementMatrixNY, 2);
        EXPECT_EQ(doc->ElementMatrixData().UpperX(), std::max(count, 0));
        EXPECT_EQ(doc->ElementMatrixData().At(1, 1), count == 1 ? 1 : 0);
        EXPECT_EQ(LogSince(log), (QStringList{"Building Elements", "Building Slices", "Building Slices",
                                              "Building Slices", "Application Ready"}));
    }
}

TEST_F(ElementBuild, MeshesWithoutTilesAndShortRows)
{
    Mesh noRows;
    noRows.Segments.append(Segment{});
    Mesh shortRow = GridMesh(3, 4, 0, 0, 10, 10);
    shortRow.Segments[2].PointCount = 2;  // row 2 of a hand-made file
    shortRow.Segments[3].Points.resize(3);  // its count says more than it holds
    auto doc = WithMeshes({GridMesh(1, 4, 0, 0, 10, 10), GridMesh(3, 1, 0, 0, 10, 10), noRows, shortRow});
    doc->CreateElements(nullptr, 2, 5, false, false, false);
    ASSERT_EQ(doc->ElementCount, 8);
    const std::vector<std::pair<int, int>> counts = {{3, 0}, {0, 2}, {0, 0}, {3, 2}};
    for (std::int32_t i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc->GetElement(i).TileXCount, counts[i - 1].first);
        EXPECT_EQ(doc->GetElement(i).TileYCount, counts[i - 1].second);
        EXPECT_EQ(doc->GetElement(i + 4).ParentIndex, i);  // sliced all the same
        // Without tiles, base and slice hold no cells, as a file read leaves them.
        if (i <= 3) {
            EXPECT_TRUE(doc->GetElement(i).Tiles == Grid2D<Tile>());
            EXPECT_TRUE(doc->GetElement(i + 4).Tiles == Grid2D<Tile>());
        }
    }
    const Element e = doc->GetElement(4);
    // Row 2 has two points: tile (2, 2) and (3, 2) keep their corners at 0.
    EXPECT_EQ(e.Tiles.Ref(1, 2).Points[2].X, 10);
    EXPECT_EQ(e.Tiles.Ref(2, 2).Points[1], Vertex{});
    // Row 3 holds two points: corners from its points 3 and 4 stay at 0.
    EXPECT_EQ(e.Tiles.Ref(2, 2).Points[3], Vertex{});
    EXPECT_EQ(e.Tiles.Ref(3, 1).Points[3], Vertex{});
    EXPECT_EQ(e.Tiles.Ref(1, 2).Points[3].X, 10);
}

TEST_F(ElementBuild, RebuildingGivesTheSameElements)
{
    auto doc = TwoMeshes();
    doc->CreateElements(nullptr, 3, 10, false, true, false);
    const clsMesh first = *doc;
    doc->CreateElements(nullptr, 3, 10, false, true, false);
    EXPECT_TRUE(doc->SameData(first));
}

TEST_F(ElementBuild, ABuildPastTheTileLimitWarnsAndChangesNothing)
{
    auto doc = TwoMeshes();
    doc->CreateElements(nullptr, 2, 10, false, false, false);
    const clsMesh before = *doc;
    for (const auto& [slices, useMeshes] : std::vector<std::pair<int, bool>>{{2000000000, false}, {2000000000, true}}) {
        ScriptedMessages messages{{"10,000,000"}};
        EXPECT_FALSE(doc->CreateElements(nullptr, slices, 10, false, false, useMeshes));
        EXPECT_TRUE(doc->SameData(before));
    }
    // The document after the build counts: 2,000,002 points in 2 rows of
    // one mesh, the symmetry point and the user points, then 7 elements of
    // 1,000,000 tiles and 7 matrix cells. 10,000,000 entries exactly are
    // allowed; one more is not.
    auto big = WithMeshes({GridMesh(2, 1'000'001, 0, 0, 1, 1)});
    VertexList users(999'980 + 1);
    big->CopyUserPoints(users);
    big->UserPointCount = 999'980;
    EXPECT_EQ(limits::DocumentEntries(*big), 2'999'986);
    EXPECT_TRUE(big->ElementBuildWithinLimit(7, false, false));
    users.append(Vertex{});
    big->CopyUserPoints(users);
    big->UserPointCount = 999'981;
    ScriptedMessages messages{{"10,000,000 points or tiles"}};
    EXPECT_FALSE(big->ElementBuildWithinLimit(7, false, false));
}

TEST_F(ElementBuild, ALayoutLeftOfAndAboveTheOriginMovesInsideTheElementWindowsCanvas)
{
    // x -10..-5 and y -30..-25: the window's copy moves by whole pixels to
    // start at the margin, and the canvas repeats it beyond the far side.
    auto doc = WithMeshes({GridMesh(2, 2, -10, -30, 5, 5)});
    doc->CreateElements(nullptr, 1, 0, false, false, false);
    frmPattern* e = Active();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->getOutputMode(), OutputMode::Element);
    const ElementGrid g = e->GetMeshEngine()->GetElement(1).Grid;
    EXPECT_EQ(g.MinX, 32);
    EXPECT_EQ(g.MinY, 32);
    EXPECT_EQ(g.MaxX, 37);
    EXPECT_EQ(g.MaxY, 37);
    EXPECT_EQ(e->GetPatternSampler()->GetCanvasWidth(), 69);
    EXPECT_EQ(e->GetPatternSampler()->GetCanvasHeight(), 69);
    EXPECT_EQ(e->CanvasPicture()->size() / e->GetMeshEngine()->ZoomFactor, QSize(69, 69));
    // The drawing keeps its elements where its mesh lies.
    EXPECT_EQ(doc->GetElement(1).Grid.MinX, -10);
    EXPECT_EQ(doc->GetElement(1).Grid.MinY, -30);
}
