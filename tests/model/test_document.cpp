/*
 * Tests clsMesh as a document: what Initialize sets, that Clone gives an independent copy that
 * compares equal under SameData, how out-of-range indexes and oversized counts are handled,
 * AddSegment's colour and AddMesh, Reset, and the draw area's bounds. Most tests take
 * MakeFullDocument, clone it, edit one side and use SameData against a freshly made document to
 * see whether the change crossed over. Indexes of 0 and below return empty records, as do indexes
 * past the lists.
 */
#include "SampleDocument.h"
#include "model/SettingsValues.h"
#include "FakePatternWindow.h"

#include <gtest/gtest.h>

using namespace testsupport;

TEST(Document, InitializeSetsOnlyTheZoom)
{
    clsMesh d;
    d.Initialize();
    EXPECT_EQ(d.ZoomFactor, 1);
    EXPECT_EQ(d.SegmentCount, 0);
    // Apart from the zoom, the document starts empty: no segments, a paint radius of 0 and a
    // symmetry point at X 0.
    EXPECT_EQ(d.SegmentPaintRadius, 0);
    EXPECT_EQ(d.SymmetryPoint().X, 0);
}

TEST(Document, CloneComparesEqualAndSkipsTheDrawArea)
{
    auto d = MakeFullDocument();
    d->DrawSetArea(1, 2, 3, 4);
    d->ZoomFactor = 2.5;
    auto c = d->Clone();
    EXPECT_TRUE(c->SameData(*d));
    EXPECT_EQ(c->ZoomFactor, 2.5);
    EXPECT_EQ(c->SegmentPaintRadius, 7);
    // Zoom and paint radius are cloned, but the draw area is not: the clone's is a default
    // DrawRect.
    EXPECT_EQ(c->DrawAreaRect(), DrawRect{});
}

// Editing either side after a clone never shows on the other.
TEST(Document, CloneIsIndependentBothWays)
{
    using Edit = std::function<void(clsMesh&)>;
    // One edit for each list or value the document holds, so every part is checked for
    // independence after a clone.
    const std::vector<std::pair<const char*, Edit>> edits = {
        {"segment name", [](clsMesh& m) { m.EditSegment(1, "X", 1); }},
        {"mesh name", [](clsMesh& m) { m.EditMesh(1, "X"); }},
        {"element name", [](clsMesh& m) { m.EditElement(2, "X"); }},
        {"element z", [](clsMesh& m) {
             auto els = m.ElementList();
             Tile t = els[1].Tiles.At(1, 1);
             t.Points[1].Selected = true;
             els[1].Tiles.Set(1, 1, t);
             m.CopyElements(els);
             m.ElementZOrder(3);
         }},
        {"add segment", [](clsMesh& m) { m.AddSegment(MakeSegment("N", {V(1, 1)})); }},
        {"add mesh", [](clsMesh& m) { m.AddMesh(Mesh{}); }},
        {"user points", [](clsMesh& m) {
             auto u = m.UserPointList();
             u[1].Selected = true;
             m.CopyUserPoints(u);
         }},
        {"segment point deselect", [](clsMesh& m) {
             Segment s = m.GetSegment(1);
             s.Points[2].Selected = false;
             m.ReplaceSegment(1, s);
         }},
        {"matrix", [](clsMesh& m) {
             auto mx = m.ElementMatrixData();
             mx.Set(1, 1, 0);
             m.CopyElementMatrix(mx);
         }},
        {"materials", [](clsMesh& m) {
             auto l = m.MaterialList();
             l[1].TileU = 9;
             m.CopyMaterials(l);
         }},
        {"info text", [](clsMesh& m) {
             auto l = m.InfoTextList();
             l[1].Text = "changed";
             m.CopyInfoTexts(l);
         }},
        {"symmetry", [](clsMesh& m) { m.CopySymmetry(Vertex{1, 1, 1, 1, true}); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        auto src = MakeFullDocument();
        auto before = MakeFullDocument();
        auto copy = src->Clone();
        // First the clone is edited and the source must match a fresh document; then the source is
        // edited and the clone must match.
        edit(*copy);
        EXPECT_FALSE(copy->SameData(*src));
        EXPECT_TRUE(src->SameData(*before));

        auto src2 = MakeFullDocument();
        auto copy2 = src2->Clone();
        edit(*src2);
        EXPECT_TRUE(copy2->SameData(*before));
    }
}

TEST(Document, CloneKeepsSelectionIndependently)
{
    auto d = MakeFullDocument();
    auto c = d->Clone();
    // Point 2 of segment 1 starts selected in MakeFullDocument.
    EXPECT_TRUE(c->GetSegment(1).Points[2].Selected);
    Segment s = c->GetSegment(1);
    s.Points[2].Selected = false;
    c->ReplaceSegment(1, s);
    EXPECT_FALSE(c->GetSegment(1).Points[2].Selected);
    EXPECT_TRUE(d->GetSegment(1).Points[2].Selected);
}

TEST(Document, OutOfRangeIndexesChangeNothing)
{
    auto d = MakeFullDocument();
    auto before = d->Clone();
    // Reads return empty records and writes change nothing; the final SameData check proves the
    // writes left the document as it was.
    for (std::int32_t i : {0, -1, 3, 1000000}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d->GetSegment(i), Segment{});
        EXPECT_EQ(d->SegmentGetPointCount(i), 0);
        EXPECT_EQ(d->ReplaceSegment(i, MakeSegment("x", {V(1, 1)})), Segment{});
        d->EditSegment(i, "x", 1);
    }
    for (std::int32_t i : {0, -1, 2}) {
        EXPECT_EQ(d->GetMesh(i), Mesh{});
        d->EditMesh(i, "x");
    }
    for (std::int32_t i : {0, -1, 3}) {
        EXPECT_EQ(d->GetElement(i), Element{});
        EXPECT_EQ(d->GetUserPoint(i), Vertex{});
        d->EditElement(i, "x");
        EXPECT_FALSE(d->ElementSelected(i));
        EXPECT_FALSE(d->MeshSelected(i));
        EXPECT_FALSE(d->InfoTextSelected(i));
    }
    EXPECT_TRUE(d->SameData(*before));
}

// A count larger than the list never reads past it.
TEST(Document, CountsBeyondTheListAreBounded)
{
    auto d = MakeFullDocument();
    // The counts are set far beyond the list sizes to show accessors look at the list, not just
    // the count.
    d->SegmentCount = 50;
    d->ElementCount = 50;
    EXPECT_EQ(d->GetSegment(10), Segment{});
    EXPECT_EQ(d->GetSegment(2).Name, "Second");
    d->ElementZOrder(1);
    d->AddSegment(MakeSegment("Third", {V(1, 1)}));
    // Adding a segment leaves the count at 3, one past the two real segments, not 51.
    EXPECT_EQ(d->SegmentCount, 3);
    EXPECT_EQ(d->GetSegment(3).Name, "Third");
}

TEST(Document, AddSegmentTakesARandomColourAndAddMeshKeepsTheRecord)
{
    clsMesh d;
    modSettings::ColorViewportBG = 0x787878;
    Segment red = MakeSegment("R", {V(1, 1)});
    red.Color = 255;
    d.AddSegment(red);
    d.AddSegment(red);
    EXPECT_EQ(d.SegmentCount, 2);
    // The list has one slot more than the count: slot 0 is not counted.
    EXPECT_EQ(d.SegmentList().size(), 3);
    // The segment's own red is not kept; each added segment gets a new colour, and the two differ.
    EXPECT_NE(d.GetSegment(1).Color, d.GetSegment(2).Color);
    for (int c : {d.GetSegment(1).Color, d.GetSegment(2).Color}) {
        // Each channel is at least the background's 120.
        EXPECT_GE(c & 0xFF, 120);
        EXPECT_GE((c >> 8) & 0xFF, 120);
        EXPECT_GE((c >> 16) & 0xFF, 120);
        EXPECT_LE(c, 0xFFFFFF);
    }
    Mesh m;
    m.Name = "M";
    m.Segments = {Segment{}, red};
    m.SegmentCount = 1;
    d.AddMesh(m);
    // AddMesh stores the mesh record as given, including its segment list and count.
    EXPECT_EQ(d.GetMesh(1), m);
}

TEST(Document, ResetEmptiesTheListsButKeepsTextsMatrixAndZoom)
{
    auto d = MakeFullDocument();
    d->ZoomFactor = 3;
    d->CopySymmetry(Vertex{40, 5, 255, 1, true});
    d->DrawSetArea(1, 1, 9, 9);
    FakePatternWindow w;
    d->Reset(&w);
    // The window passed in gets one hide call.
    EXPECT_EQ(w.hidden, 1);
    EXPECT_EQ(d->UserPointCount + d->SegmentCount + d->MeshCount + d->ElementCount + d->MaterialCount, 0);
    EXPECT_TRUE(d->SegmentList().isEmpty());
    EXPECT_TRUE(d->ElementList().isEmpty());
    // The symmetry point is cleared to zero, but its last field is true rather than false.
    EXPECT_EQ(d->SymmetryPoint(), (Vertex{0, 0, 0, 0, true}));
    EXPECT_EQ(d->InfoTextCount, 1);
    EXPECT_EQ(d->ElementMatrixNX, 2);
    EXPECT_EQ(d->ElementMatrixData().At(2, 1), 2);
    EXPECT_EQ(d->ZoomFactor, 3);
    EXPECT_EQ(d->SegmentPaintRadius, 7);
    EXPECT_EQ(d->DrawAreaRect(), (DrawRect{1, 1, 9, 9}));
    // Null is accepted; there is simply no window to hide.
    d->Reset(nullptr);  // no window: nothing to hide
}

TEST(Document, DrawAreaIncludesItsBordersAndRejectsNaN)
{
    clsMesh d;
    d.DrawSetArea(0, 0, 10, 20);
    EXPECT_TRUE(d.IsInDrawArea(0, 0));
    // The far corner (10, 20) counts as inside, as does (0, 0).
    EXPECT_TRUE(d.IsInDrawArea(10, 20));
    EXPECT_FALSE(d.IsInDrawArea(10.01, 5));
    // NaN fails every comparison, so it is never inside.
    EXPECT_FALSE(d.IsInDrawArea(std::nan(""), 5));
}
