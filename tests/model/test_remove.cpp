/*
 * Tests the remove and delete calls of clsMesh. Helpers fill the document's lists so that entry 0
 * is a placeholder and entries 1..count are in use. Each case runs one call, flattens the whole
 * document to one line with Describe, and compares that line with an expected string.
 * ExpectConsistent then checks that every count fits its list and that no matrix cell or parent
 * index names a missing element. Further tests cover clones, whole-list deletes, DeleteJoints and
 * counts larger than their lists.
 */
#include "SampleDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace testsupport;

namespace {

// A segment whose points sit at x = the given numbers; a trailing '*' in the
// description marks a selected point.
Segment Seg(const QString& name, std::initializer_list<double> xs, std::initializer_list<double> selected = {})
{
    // Points start with a placeholder entry 0. A point is selected when its x appears in
    // `selected`, so selection goes by value.
    Segment s;
    s.Name = name;
    s.Points = {Vertex{}};
    for (double x : xs)
        s.Points.append(V(x, 0, std::find(selected.begin(), selected.end(), x) != selected.end()));
    // The count excludes the placeholder, so it equals the number of xs given.
    s.PointCount = std::int32_t(xs.size());
    return s;
}

// Cross sections "XS1".."XSn" on both lists, one per point.
Segment WithCrossSections(Segment s)
{
    s.CrossSections = {CrossSection{}};
    // Cross section j is named XSj and pairs with point j. The top list is an identical copy, so a
    // removal must change both the same way.
    for (std::int32_t j = 1; j <= s.PointCount; ++j) {
        CrossSection xs;
        xs.Name = QStringLiteral("XS%1").arg(j);
        s.CrossSections.append(xs);
    }
    s.CrossSectionCount = s.PointCount;
    s.CrossSectionsTop = s.CrossSections;
    s.CrossSectionTopCount = s.PointCount;
    return s;
}

// Two segments of two points each. `selected` marks only the second point of segment 1, which the
// expected strings show is enough for RemoveMesh to take the whole mesh.
Mesh MeshOf(const QString& name, bool selected = false)
{
    Mesh m;
    m.Name = name;
    m.Segments = {Segment{}, MakeSegment({}, {V(0, 0), V(1, 0, selected)}), MakeSegment({}, {V(0, 1), V(1, 1)})};
    m.SegmentCount = 2;
    return m;
}

// Space-joined names of entries from 1 to recs::Bound(list, count), leaving out the placeholder.
template <class L>
QString Names(const L& list, std::int32_t count)
{
    QStringList out;
    for (std::int32_t i = 1; i <= recs::Bound(list, count); ++i)
        out << list.at(i).Name;
    return out.join(' ');
}

// Gives "name:x,x*", followed by "(bottom|top)" cross-section names when either count is non-zero,
// e.g. "A:1,4(XS1 XS4|XS1 XS4)".
QString Describe(const Segment& s)
{
    QStringList pts;
    for (std::int32_t p = 1; p <= recs::Bound(s.Points, s.PointCount); ++p)
        pts << QString::number(s.Points.at(p).X) + (s.Points.at(p).Selected ? "*" : "");
    QString out = s.Name + ':' + pts.join(',');
    if (s.CrossSectionCount || s.CrossSectionTopCount)
        out += '(' + Names(s.CrossSections, s.CrossSectionCount) + '|'
            + Names(s.CrossSectionsTop, s.CrossSectionTopCount) + ')';
    return out;
}

// The whole document in one line: segments, meshes, elements (name^parent/
// slice), element matrix rows, user points and info texts.
QString Describe(const clsMesh& d)
{
    QStringList segs;
    for (std::int32_t i = 1; i <= recs::Bound(d.SegmentList(), d.SegmentCount); ++i)
        segs << Describe(d.SegmentList().at(i));
    QStringList els;
    for (std::int32_t i = 1; i <= recs::Bound(d.ElementList(), d.ElementCount); ++i) {
        const Element& e = d.ElementList().at(i);
        els << QStringLiteral("%1^%2/%3").arg(e.Name).arg(e.ParentIndex).arg(e.SliceIndex);
    }
    QStringList rows;
    // Matrix cells are read from 1..UpperX by 1..UpperY, joined with ',' within a row and ';'
    // between rows.
    const auto& mx = d.ElementMatrixData();
    for (std::int32_t j = 1; j <= mx.UpperY(); ++j) {
        QStringList row;
        for (std::int32_t i = 1; i <= mx.UpperX(); ++i)
            row << QString::number(mx.At(i, j));
        rows << row.join(',');
    }
    QStringList ups;
    for (std::int32_t i = 1; i <= recs::Bound(d.UserPointList(), d.UserPointCount); ++i)
        ups << QString::number(d.UserPointList().at(i).X);
    QStringList texts;
    for (std::int32_t i = 1; i <= recs::Bound(d.InfoTextList(), d.InfoTextCount); ++i)
        texts << d.InfoTextList().at(i).Text;
    // A document with nothing in it reads "S[] M[] E[] X[] U[] T[]".
    return QStringLiteral("S[%1] M[%2] E[%3] X[%4] U[%5] T[%6]")
        .arg(segs.join(' '), Names(d.MeshList(), d.MeshCount), els.join(' '), rows.join(';'),
             ups.join(','), texts.join(','));
}

// Every count matches its list: entries 0..count, or no entries at all.
template <class L>
void ExpectCountMatches(const char* what, const L& list, std::int32_t count)
{
    // Either form passes: count + 1 entries, or an empty list with count 0.
    EXPECT_TRUE(list.size() == qsizetype(count) + 1 || (list.isEmpty() && count == 0))
        << what << ": " << list.size() << " entries for count " << count;
}

void ExpectConsistent(const clsMesh& d)
{
    ExpectCountMatches("segments", d.SegmentList(), d.SegmentCount);
    ExpectCountMatches("meshes", d.MeshList(), d.MeshCount);
    ExpectCountMatches("elements", d.ElementList(), d.ElementCount);
    ExpectCountMatches("user points", d.UserPointList(), d.UserPointCount);
    ExpectCountMatches("info texts", d.InfoTextList(), d.InfoTextCount);
    // mid(1) skips the placeholder segment.
    for (const Segment& s : d.SegmentList().mid(1)) {
        ExpectCountMatches("points", s.Points, s.PointCount);
        ExpectCountMatches("cross sections", s.CrossSections, s.CrossSectionCount);
        ExpectCountMatches("top cross sections", s.CrossSectionsTop, s.CrossSectionTopCount);
    }
    // No matrix cell and no parent index names a missing element.
    for (std::int32_t v : d.ElementMatrixData().Data())
        EXPECT_TRUE(v >= 0 && v <= d.ElementCount) << "matrix names element " << v;
    // Parent 0 is allowed; the expected strings show it once an element's parent has been removed.
    for (const Element& e : d.ElementList().mid(1))
        EXPECT_TRUE(e.ParentIndex >= 0 && e.ParentIndex <= d.ElementCount);
}

void SetSegments(clsMesh& d, const QList<Segment>& segs)
{
    // Prepends the placeholder and sets the count to the number of segments given.
    d.CopySegments(QList<Segment>{Segment{}} + segs);
    d.SegmentCount = std::int32_t(segs.size());
}

Element Elem(const QString& name, std::int32_t parent, std::int32_t slice, bool selected = false)
{
    Element e = MakeElement(1, 1, 0, 0);
    e.Name = name;
    e.ParentIndex = parent;
    e.SliceIndex = slice;
    // The tile is copied, its Points[3] is marked, and the tile is written back with Set. The
    // cases rely on RemoveElement treating that mark as a selected element.
    if (selected) {
        Tile t = e.Tiles.At(1, 1);
        t.Points[3].Selected = true;
        e.Tiles.Set(1, 1, t);
    }
    return e;
}

// Two pieces of three slices, numbered as element building numbers them:
// matrix rows 1,3,4 and 2,5,6. `selected` names the elements to select.
void SetLayout(clsMesh& d, std::initializer_list<int> selected)
{
    // True when element i is among those to select.
    const auto sel = [&](int i) { return std::find(selected.begin(), selected.end(), i) != selected.end(); };
    QList<Element> els{Element{}};
    // Parents are 1 and 2, the first element of each row, and slices count along the row.
    els << Elem("e1", 1, 1, sel(1)) << Elem("e2", 2, 1, sel(2)) << Elem("e3", 1, 2, sel(3))
        << Elem("e4", 1, 3, sel(4)) << Elem("e5", 2, 2, sel(5)) << Elem("e6", 2, 3, sel(6));
    d.CopyElements(els);
    d.ElementCount = 6;
    Grid2D<std::int32_t> mx(3, 2);
    // cells is 0-based while the matrix is 1-based, hence the - 1 offsets.
    const int cells[2][3] = {{1, 3, 4}, {2, 5, 6}};
    for (int j = 1; j <= 2; ++j)
        for (int i = 1; i <= 3; ++i)
            mx.Set(i, j, cells[j - 1][i - 1]);
    // NX and NY are set to match the 3 by 2 matrix just copied.
    d.CopyElementMatrix(mx);
    d.ElementMatrixNX = 3;
    d.ElementMatrixNY = 2;
}

void SetMeshes(clsMesh& d, const QList<Mesh>& meshes)
{
    d.CopyMeshes(QList<Mesh>{Mesh{}} + meshes);
    d.MeshCount = std::int32_t(meshes.size());
}

}  // namespace

TEST(Remove, Cases)
{
    using Step = std::function<void(clsMesh&)>;
    // One case: setup and act steps on a fresh document, and the Describe line expected
    // afterwards.
    struct Case {
        const char* name;
        Step setup;
        Step act;
        const char* expected;
    };
    // Five segments: B and C are fully selected, while A, D and E have no selected points.
    const Step five = [](clsMesh& d) {
        SetSegments(d, {Seg("A", {1}), Seg("B", {2, 3}, {2, 3}), Seg("C", {4}, {4}), Seg("D", {5}), Seg("E", {6})});
    };
    // The expected strings show the rule. RemoveSegment(0) works on every segment; there it also
    // drops segments with no points and removes B and C. A positive k works only on segment k:
    // with k = 2, B goes while C stays even though it is selected, and with k = 5 nothing changes
    // because E has no selection. Indices outside 0..5 change nothing.
    const std::vector<Case> cases = {
        {"nothing selected removes only empty segments",
         [](clsMesh& d) { SetSegments(d, {Seg("A", {1, 2}), Seg("B", {}), Seg("C", {3}), Seg("D", {})}); },
         [](clsMesh& d) { d.RemoveSegment(0); }, "S[A:1,2 C:3] M[] E[] X[] U[] T[]"},
        {"segments 2 and 3 fully selected", five, [](clsMesh& d) { d.RemoveSegment(0); },
         "S[A:1 D:5 E:6] M[] E[] X[] U[] T[]"},
        {"RemoveSegment(k) stops after segment k", five, [](clsMesh& d) { d.RemoveSegment(2); },
         "S[A:1 C:4* D:5 E:6] M[] E[] X[] U[] T[]"},
        {"RemoveSegment(k) of the last segment", five, [](clsMesh& d) { d.RemoveSegment(5); },
         "S[A:1 B:2*,3* C:4* D:5 E:6] M[] E[] X[] U[] T[]"},
        {"partly selected segment keeps its other points in order",
         [](clsMesh& d) { SetSegments(d, {Seg("A", {1}, {1}), Seg("B", {4, 5, 6, 7, 8}, {5, 7, 8})}); },
         [](clsMesh& d) { d.RemoveSegment(2); }, "S[A:1* B:4,6] M[] E[] X[] U[] T[]"},
        {"adjacent selected points all go",
         [](clsMesh& d) { SetSegments(d, {Seg("A", {1, 2, 3, 4}, {1, 2, 3})}); },
         [](clsMesh& d) { d.RemoveSegment(0); }, "S[A:4] M[] E[] X[] U[] T[]"},
        {"index beyond the list removes nothing", five, [](clsMesh& d) { d.RemoveSegment(6); },
         "S[A:1 B:2*,3* C:4* D:5 E:6] M[] E[] X[] U[] T[]"},
        {"negative index removes nothing", five, [](clsMesh& d) { d.RemoveSegment(-1); },
         "S[A:1 B:2*,3* C:4* D:5 E:6] M[] E[] X[] U[] T[]"},
        {"cross sections go with their points",
         [](clsMesh& d) { SetSegments(d, {WithCrossSections(Seg("A", {1, 2, 3, 4}, {2, 3}))}); },
         [](clsMesh& d) { d.RemoveSegment(1); },
         "S[A:1,4(XS1 XS4|XS1 XS4)] M[] E[] X[] U[] T[]"},
        {"cross sections beyond the points stay",
         [](clsMesh& d) {
             // Point 1 is selected. Cutting to two points leaves XS3 with no point, and the
             // expected line keeps it while XS1 goes with point 1.
             Segment s = WithCrossSections(Seg("A", {1, 2, 3}, {1}));
             s.PointCount = 2;  // the third cross section belongs to no point
             s.Points.removeLast();
             SetSegments(d, {s});
         },
         [](clsMesh& d) { d.RemoveSegment(0); }, "S[A:2(XS2 XS3|XS2 XS3)] M[] E[] X[] U[] T[]"},
        {"a mesh with one selected point goes",
         [](clsMesh& d) { SetMeshes(d, {MeshOf("m1"), MeshOf("m2", true), MeshOf("m3", true), MeshOf("m4")}); },
         [](clsMesh& d) { d.RemoveMesh(); }, "S[] M[m1 m4] E[] X[] U[] T[]"},
        {"DeleteMeshIndex(2) of four",
         [](clsMesh& d) { SetMeshes(d, {MeshOf("m1"), MeshOf("m2"), MeshOf("m3"), MeshOf("m4")}); },
         [](clsMesh& d) { d.DeleteMeshIndex(2); }, "S[] M[m1 m3 m4] E[] X[] U[] T[]"},
        {"DeleteMeshIndex(0) removes every mesh",
         [](clsMesh& d) { SetMeshes(d, {MeshOf("m1", true), MeshOf("m2")}); },
         [](clsMesh& d) { d.DeleteMeshIndex(0); }, "S[] M[] E[] X[] U[] T[]"},
        {"DeleteMeshIndex beyond the list",
         [](clsMesh& d) { SetMeshes(d, {MeshOf("m1"), MeshOf("m2")}); },
         [](clsMesh& d) { d.DeleteMeshIndex(3); }, "S[] M[m1 m2] E[] X[] U[] T[]"},
        {"DeleteMeshIndex leaves the elements and the matrix",
         [](clsMesh& d) {
             // Removing m1 must renumber only the meshes and leave the elements and matrix as they
             // were.
             SetMeshes(d, {MeshOf("m1"), MeshOf("m2")});
             SetLayout(d, {});
         },
         [](clsMesh& d) { d.DeleteMeshIndex(1); },
         "S[] M[m2] E[e1^1/1 e2^2/1 e3^1/2 e4^1/3 e5^2/2 e6^2/3] X[1,3,4;2,5,6] U[] T[]"},
        {"removed elements leave the matrix and parents pointing right",
         [](clsMesh& d) { SetLayout(d, {2, 3}); }, [](clsMesh& d) { d.RemoveElement(); },
         "S[] M[] E[e1^1/1 e4^1/3 e5^0/2 e6^0/3] X[1,0,2;0,3,4] U[] T[]"},
        {"removing the last element",
         [](clsMesh& d) { SetLayout(d, {6}); }, [](clsMesh& d) { d.RemoveElement(); },
         "S[] M[] E[e1^1/1 e2^2/1 e3^1/2 e4^1/3 e5^2/2] X[1,3,4;2,5,0] U[] T[]"},
        {"a matrix cell that named no element becomes 0",
         [](clsMesh& d) {
             // Removal renumbers the surviving elements in order, clears their cells and resets
             // parents that pointed at removed elements. In the case above, e2 and e3 go: e4, e5
             // and e6 become 2, 3 and 4, the row 1,3,4;2,5,6 becomes 1,0,2;0,3,4, and e5 and e6
             // lose parent 2.
             SetLayout(d, {1});
             auto mx = d.ElementMatrixData();
             // The cell that held 6 now names 9, which is no element. After e1 is removed it reads
             // 0, and the rest shift down by one, so row 2 becomes 1,4,0.
             mx.Set(3, 2, 9);
             d.CopyElementMatrix(mx);
         },
         [](clsMesh& d) { d.RemoveElement(); },
         "S[] M[] E[e2^1/1 e3^0/2 e4^0/3 e5^1/2 e6^1/3] X[0,2,3;1,4,0] U[] T[]"},
        {"no element selected changes nothing", [](clsMesh& d) { SetLayout(d, {}); },
         [](clsMesh& d) { d.RemoveElement(); },
         "S[] M[] E[e1^1/1 e2^2/1 e3^1/2 e4^1/3 e5^2/2 e6^2/3] X[1,3,4;2,5,6] U[] T[]"},
        {"the first three of three user points",
         [](clsMesh& d) {
             // All three are selected, so the list must end empty with count 0.
             d.CopyUserPoints(Points({V(1, 0, true), V(2, 0, true), V(3, 0, true)}));
             d.UserPointCount = 3;
         },
         [](clsMesh& d) { d.RemoveUserPoint(); }, "S[] M[] E[] X[] U[] T[]"},
        {"selected user points between others",
         [](clsMesh& d) {
             // Points 1, 3 and 4 are selected, leaving 2 and 5 in their old order.
             d.CopyUserPoints(Points({V(1, 0, true), V(2, 0), V(3, 0, true), V(4, 0, true), V(5, 0)}));
             d.UserPointCount = 5;
         },
         [](clsMesh& d) { d.RemoveUserPoint(); }, "S[] M[] E[] X[] U[2,5] T[]"},
        {"an info text with one selected corner",
         [](clsMesh& d) {
             for (const char* s : {"t1", "t2", "t3"}) {
                 InfoText t;
                 t.Text = s;
                 // One selected corner of t2 is enough to remove the whole text.
                 t.Points[4].Selected = QByteArray(s) == "t2";
                 d.AddInfoText(t);
             }
         },
         [](clsMesh& d) { d.RemoveInfoText(); }, "S[] M[] E[] X[] U[] T[t1,t3]"},
    };
    // Each case starts from a freshly initialized document.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsMesh d;
        d.Initialize();
        c.setup(d);
        c.act(d);
        // The whole document is compared, so a change to any list the call should not touch also
        // fails.
        EXPECT_EQ(Describe(d).toStdString(), c.expected);
        ExpectConsistent(d);
    }
}

// Removing from a copy never shows in the document it was cloned from.
TEST(Remove, ACloneKeepsItsObjects)
{
    auto d = MakeFullDocument();
    // `before` keeps the document's state, so SameData can show that removing from `copy` left d
    // unchanged.
    auto before = d->Clone();
    auto copy = d->Clone();
    copy->RemoveSegment(0);
    copy->RemoveUserPoint();
    copy->DeleteMeshIndex(1);
    EXPECT_EQ(copy->GetSegment(1).PointCount, 2);
    EXPECT_EQ(copy->UserPointCount, 1);
    EXPECT_TRUE(d->SameData(*before));
}

TEST(Remove, DeleteEmptiesWholeLists)
{
    using Step = std::function<void(clsMesh&)>;
    const std::vector<std::pair<const char*, Step>> deletes = {
        {"segments", [](clsMesh& d) { d.DeleteSegments(); }},
        {"meshes", [](clsMesh& d) { d.DeleteMesh(); }},
        {"elements", [](clsMesh& d) { d.DeleteElements(); }},
        {"user points", [](clsMesh& d) { d.DeleteUserPoints(); }},
        {"info texts", [](clsMesh& d) { d.DeleteInfoText(); }},
    };
    for (const auto& [name, del] : deletes) {
        SCOPED_TRACE(name);
        auto d = MakeFullDocument();
        del(*d);
        // Exactly one list and one count must be zero: the deleted list, placeholder included.
        // Every other list keeps its entries.
        const auto sizes = {d->SegmentList().size(), d->MeshList().size(), d->ElementList().size(),
                            d->UserPointList().size(), d->InfoTextList().size()};
        const auto counts = {d->SegmentCount, d->MeshCount, d->ElementCount, d->UserPointCount, d->InfoTextCount};
        EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 0), 1);  // only the deleted list, entry 0 included
        EXPECT_EQ(std::count(counts.begin(), counts.end(), 0), 1);
        ExpectConsistent(*d);
    }
}

TEST(Remove, DeleteJointsKeepsElementsAndTextureMaps)
{
    auto d = MakeFullDocument();
    // Every element gets joints, with left and right lists of TileYCount + 1 entries and top and
    // bottom lists of TileXCount + 1, plus changed texture maps. The elements are then written
    // back with CopyElements.
    auto els = d->ElementList();
    for (qsizetype i = 1; i < els.size(); ++i) {
        Element& e = els[i];
        e.JointSize = 4;
        e.JointsLeftRightCreated = e.JointsTopBottomCreated = true;
        e.JointsLeft = e.JointsRight = QList<JointTile>(e.TileYCount + 1);
        e.JointsTop = e.JointsBottom = QList<JointTile>(e.TileXCount + 1);
        e.TextureMap.U0 = 0.5;
        e.JointLeftTextureMap.DU = 2;
    }
    d->CopyElements(els);
    d->DeleteJoints();
    ASSERT_EQ(d->ElementCount, 2);
    for (std::int32_t i = 1; i <= 2; ++i) {
        const Element e = d->GetElement(i);
        // The expected element is the original with only the joint fields reset; both texture
        // maps, including the joint one, must survive.
        Element expected = els[i];
        expected.JointSize = 0;
        expected.JointsLeftRightCreated = expected.JointsTopBottomCreated = false;
        expected.JointsLeft.clear();
        expected.JointsRight.clear();
        expected.JointsTop.clear();
        expected.JointsBottom.clear();
        EXPECT_EQ(e, expected);
    }

    // DeleteJoints on a default document must leave it equal to a default document.
    clsMesh empty;
    empty.DeleteJoints();
    EXPECT_TRUE(empty.SameData(clsMesh{}));
}

// Counts larger than their lists never lead past them.
TEST(Remove, CountsBeyondTheListsAreBounded)
{
    auto d = MakeFullDocument();
    // Every count is set far past its list, so each removal must stay within the entries that
    // exist.
    d->SegmentCount = 40;
    d->ElementCount = 40;
    d->UserPointCount = 40;
    d->MeshCount = 40;
    d->InfoTextCount = 40;
    d->RemoveSegment(0);
    d->RemoveElement();
    d->RemoveUserPoint();
    d->RemoveMesh();
    d->RemoveInfoText();
    d->DeleteMeshIndex(30);
    d->DeleteJoints();
    // These are the same results the clone test expects from the same removals with correct
    // counts.
    EXPECT_EQ(d->GetSegment(1).PointCount, 2);
    EXPECT_EQ(d->UserPointCount, 1);
}
