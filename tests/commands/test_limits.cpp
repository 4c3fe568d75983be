// The limits on what a document may hold: counted as the file reader counts,
// and kept by the commands that add points on the real window.
#include "CommandsFixture.h"
#include "SampleDocument.h"
#include "model/DocumentLimits.h"
#include "model/XmlIndex.h"
#include "model/clsMesh.h"
#include "model/modXML.h"
#include "platform/Surface.h"
#include "shell/modGlobal.h"
#include "view/clsRuler.h"

#include <QTemporaryDir>

using namespace testsupport;

namespace {

class Limits : public CommandTest {
protected:
    std::shared_ptr<clsMesh> Doc() const { return W->GetMeshEngine(); }
    // A segment of n points along y = 0, all selected or none.
    static Segment Line(std::int32_t n, bool selected)
    {
        Segment s;
        s.Points.reserve(qsizetype(n) + 1);
        s.Points.append(Vertex{});
        for (std::int32_t j = 1; j <= n; ++j)
            s.Points.append(V(j, 0, selected));
        s.PointCount = n;
        return s;
    }
    static Mesh OneRowMesh(std::int32_t n, bool selected)
    {
        Mesh m;
        m.Segments = {Segment{}, Line(n, selected)};
        m.SegmentCount = 1;
        return m;
    }
};

}  // namespace

// What the commands count is what reading the saved file counts: every list
// of every section, guides and cross sections included.
TEST_F(Limits, DocumentEntriesAreThoseTheReaderTakes)
{
    auto doc = MakeFullDocument();
    Segment s = MakeSegment(QStringLiteral("Sections"), {V(0, 0), V(1, 1)});
    s.CrossSections = {CrossSection{}, CrossSection{}, CrossSection{}};
    s.CrossSections[1].Points = Points({V(0, 0), V(1, 0), V(2, 0)});
    s.CrossSections[1].PointCount = 3;
    s.CrossSectionCount = 2;
    s.CrossSectionsTop = s.CrossSections;
    s.CrossSectionTopCount = 1;
    doc->AddSegment(s);
    W->SetMeshEngine(doc);
    W->getRuler()->AddHGuide(10);
    W->getRuler()->AddHGuide(20);
    W->getRuler()->AddVGuide(30);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("count.xml"));
    ASSERT_TRUE(doc->Save(*W, path));
    auto tree = modXML::OpenXmlDocument(path);
    ASSERT_TRUE(tree);
    QList<Guide> h, v;
    std::int32_t hCount = 0, vCount = 0;
    float originX = 0, originY = 0;
    modXML::ReadRulerSection(*tree, h, hCount, v, vCount, originX, originY);
    Vertex symmetry;
    modXML::ReadSymmetrySection(*tree, symmetry);
    VertexList users;
    CowList<Segment> segments;
    QList<Mesh> meshes;
    CowList<Material> materials;
    QList<InfoText> texts;
    CowList<Element> elements;
    Grid2D<std::int32_t> matrix;
    std::int32_t n = 0, nx = 0, ny = 0;
    modXML::ReadUserPointsSection(*tree, users, n);
    modXML::ReadSegmentsSection(*tree, segments, n);
    modXML::ReadMeshSection(*tree, meshes, n);
    modXML::ReadMaterialsSection(*tree, materials, n);
    modXML::ReadInfoTextSection(*tree, texts, n);
    modXML::ReadElementsSection(*tree, elements, n, matrix, nx, ny);
    EXPECT_GT(tree->In->EntryTotal, 20);
    EXPECT_EQ(limits::DocumentEntries(*doc, 3), tree->In->EntryTotal);
}

// Smooth about doubles the selected run: a two-point segment holds 524,289
// points after 19 smooths, and the 20th, which would make 1,048,577, is
// refused with its message; nothing changes and no step is recorded.
TEST_F(Limits, SmoothPastTheRowLimitIsRefused)
{
    Doc()->AddSegment(MakeSegment(QStringLiteral("s"), {V(0, 0, true), V(100, 0, true)}));
    QAction* smooth = modGlobal::FindMenuItem(W, QStringLiteral("mnuToolsSmooth"));
    ASSERT_TRUE(smooth);
    for (int i = 1; i <= 19; ++i)
        smooth->trigger();
    ASSERT_EQ(Doc()->SegmentGetPointCount(1), 524'289);
    const QStringList steps = Steps();
    const Segment before = Doc()->GetSegment(1);
    {
        ScriptedMessages messages{
            {"Unable to Smooth Objects: a segment or mesh row would hold more than 1,000,000 points."}};
        smooth->trigger();
    }
    EXPECT_EQ(Doc()->SegmentGetPointCount(1), 524'289);
    EXPECT_EQ(Doc()->GetSegment(1).Points, before.Points);
    EXPECT_EQ(Steps(), steps);
}

// Mesh rows grow the same way: a row of n points becomes one of 2n - 1.
TEST_F(Limits, SmoothOfMeshRowsKeepsTheRowLimit)
{
    for (const auto& [points, allowed] : std::vector<std::pair<std::int32_t, bool>>{{500'000, true}, {500'001, false}}) {
        SCOPED_TRACE(points);
        auto doc = std::make_shared<clsMesh>();
        doc->Initialize();
        doc->AddMesh(OneRowMesh(points, true));
        W->SetMeshEngine(doc);
        const int steps = int(Steps().size());
        {
            ScriptedMessages messages;
            if (!allowed)
                messages.Add(QStringLiteral("1,000,000 points"), platform::MsgResult::OK);
            W->SmoothObjects();
        }
        EXPECT_EQ(doc->GetMesh(1).Segments.at(1).PointCount, allowed ? 2 * points - 1 : points);
        EXPECT_EQ(int(Steps().size()), steps + (allowed ? 1 : 0));
    }
}

// Weld puts the source's points in place of one target point.
TEST_F(Limits, WeldPastTheRowLimitIsRefused)
{
    for (const auto& [source, allowed] : std::vector<std::pair<std::int32_t, bool>>{{400'001, true}, {400'002, false}}) {
        SCOPED_TRACE(source);
        auto doc = std::make_shared<clsMesh>();
        doc->Initialize();
        doc->AddSegment(Line(600'000, true));
        doc->AddSegment(Line(source, false));
        W->SetMeshEngine(doc);
        W->Tool.WeldTargetSegment = 1;
        W->Tool.WeldSourceSegment = 2;
        {
            ScriptedMessages messages;
            if (!allowed)
                messages.Add(QStringLiteral("Unable to Weld Objects: a segment or mesh row"), platform::MsgResult::OK);
            W->WeldObject();
        }
        EXPECT_EQ(doc->SegmentCount, allowed ? 1 : 2);
        EXPECT_EQ(doc->SegmentGetPointCount(1), allowed ? 1'000'000 : 600'000);
    }
}

// The profile conversions copy whole segments; the circle builder makes a
// segment of subdivisions + 1 points.
TEST_F(Limits, BuildersPastTheRowLimitAreRefused)
{
    Doc()->AddSegment(Line(1'000'001, true));
    {
        ScriptedMessages messages{{"Unable to Convert Outline To Segment: a segment or mesh row"}};
        W->CreateSegmentFromOutline();
    }
    EXPECT_EQ(Doc()->SegmentCount, 1);
    EXPECT_TRUE(Steps().isEmpty());
    {
        ScriptedMessages messages{{"Unable to Create NGon or Circle: a segment or mesh row"}};
        Doc()->CreateNGon(W->CanvasSurface(), 0, 0, 10, 1'000'000, 1);
    }
    EXPECT_EQ(Doc()->SegmentCount, 1);
    Doc()->CreateNGon(W->CanvasSurface(), 0, 0, 10, 999'999, 1);
    ASSERT_EQ(Doc()->SegmentCount, 2);
    EXPECT_EQ(Doc()->SegmentGetPointCount(2), 1'000'000);
}

// A command whose result would take the document past what a file holds is
// refused, whatever the size of its own build: Clone copies the selected
// segment of 1,000,000 points. The element matrix fills the rest cheaply.
TEST_F(Limits, ACommandThatWouldPassTheFileLimitChangesNothing)
{
    for (const auto& [cells, allowed] : std::vector<std::pair<std::int32_t, bool>>{{7'999'997, true}, {7'999'998, false}}) {
        SCOPED_TRACE(cells);
        auto doc = std::make_shared<clsMesh>();
        doc->Initialize();
        doc->CopyElementMatrix(Grid2D<std::int32_t>(1, cells));
        doc->ElementMatrixNX = 1;
        doc->ElementMatrixNY = cells;
        doc->AddSegment(Line(1'000'000, true));
        W->SetMeshEngine(doc);
        ASSERT_EQ(limits::DocumentEntries(*doc), 1 + cells + 1 + 1'000'000);
        const int steps = int(Steps().size());
        {
            ScriptedMessages messages;
            if (!allowed)
                messages.Add(QStringLiteral("Unable to Clone Objects: the document would hold more than 10,000,000 "
                                            "points or tiles"),
                             platform::MsgResult::OK);
            W->CloneObject();
        }
        EXPECT_EQ(doc->SegmentCount, allowed ? 2 : 1);
        EXPECT_EQ(int(Steps().size()), steps + (allowed ? 1 : 0));
        if (allowed) {
            EXPECT_EQ(limits::DocumentEntries(*doc), limits::MaxDocumentEntries);
        }
    }
}

// A flip gives the selected outline points circles when a segment has cross
// sections: 310,000 points of 33-point circles would pass the file limit, so
// neither the flip nor the circles happen.
TEST_F(Limits, AFlipWhoseCirclesWouldPassTheFileLimitChangesNothing)
{
    auto doc = std::make_shared<clsMesh>();
    doc->Initialize();
    Segment a = MakeSegment(QStringLiteral("a"), {V(0, 0), V(1, 1)});
    a.CrossSections = {CrossSection{}, CrossSection{}};
    a.CrossSectionCount = 1;
    doc->AddSegment(a);
    doc->AddSegment(Line(310'000, true));
    W->SetMeshEngine(doc);
    {
        ScriptedMessages messages{
            {"Unable to Flip Objects Vertically: the document would hold more than 10,000,000 points or tiles"}};
        W->FlipVertical();
    }
    EXPECT_EQ(doc->GetSegment(2).CrossSectionCount, 0);
    EXPECT_EQ(doc->GetSegment(2).Points.at(1).X, 1);
    EXPECT_TRUE(Steps().isEmpty());
}
