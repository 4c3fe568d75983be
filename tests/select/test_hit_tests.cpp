/*
 * Tests the clsMesh hit-test members that snap a mouse position to user, segment, cross-section,
 * mesh, element and info-text points, plus the segment lookup and the sampler's symmetry snap. A
 * table of point kinds says how to place points of each kind in a fresh document, which member
 * tests them and how to read their selected flags back as a string of 0 and 1. RunHit places the
 * points, calls the member with no selection engine and no window, and gathers the hit, the moved
 * position, the Selected flag and the flags after the call. The shared case table runs unchanged
 * against every kind, so all kinds must agree on margin, zoom, box and mode rules.
 */
#include "SelectionDocs.h"
#include "FakePatternWindow.h"
#include "model/clsSampler.h"

#include <gtest/gtest.h>

#include <functional>

using namespace seltest;

namespace {

// These two exact spellings are the modes the cases act on; the table shows other spellings still
// move X, Y but change no flag and report nothing selected.
const QString Select = QStringLiteral("Select");
const QString Snap = QStringLiteral("SnapMouse");

using SnapFn = bool (clsMesh::*)(clsSelection*, IPatternWindow*, float, float, float&, float&, const QString&, bool&);

// One kind of point: how the test places points of it in a document, which
// member tests them and how their flags read.
struct Kind {
    // Shown in each trace so a failure names the kind.
    const char* Name;
    // Fills a document made by Initialize with the points in order, so FlagsOf can read them back
    // as the first segment, mesh or element.
    std::function<void(clsMesh&, const std::vector<Vertex>&)> Place;
    // Called through a member pointer on the document that Place filled.
    SnapFn Snap;
    // Reads the flags of the placed points in index order, one character per point.
    std::function<std::string(const clsMesh&)> FlagsOf;
};

// Entry 0 is a blank vertex so pts[0] lands at index 1, matching the 1-based loops of the code
// under test.
VertexList ListOf(const std::vector<Vertex>& pts)
{
    VertexList l{Vertex{}};
    for (const Vertex& v : pts)
        l.append(v);
    return l;
}

// Far from every box the cases use, and never selected, so it fills positions that must not be
// hit.
const Vertex Far{-1000, -1000, 0, 5, false};

const std::vector<Kind>& Kinds()
{
    // Built once on first use and shared by every test in the file.
    static const std::vector<Kind> kinds = {
        {"user points",
         [](clsMesh& d, const std::vector<Vertex>& p) {
             d.CopyUserPoints(ListOf(p));
             d.UserPointCount = std::int32_t(p.size());
         },
         &clsMesh::SnapMouseToUserPoint,
         [](const clsMesh& d) { return Flags(d.UserPointList(), d.UserPointCount); }},
        {"segment points",
         [](clsMesh& d, const std::vector<Vertex>& p) {
             Segment s;
             s.Points = ListOf(p);
             s.PointCount = std::int32_t(p.size());
             d.AddSegment(s);
         },
         &clsMesh::SnapMouseToSegmentPoint, [](const clsMesh& d) { return OutlineFlags(d, 1); }},
        {"cross-section points",
         [](clsMesh& d, const std::vector<Vertex>& p) {
             // Outline point 1 far away; the points are its cross section.
             Segment s;
             // The outline has only this far point, so only the cross-section flags can change;
             // SnapMouseToSegmentPoint scans cross sections too.
             s.Points = ListOf({Far});
             s.PointCount = 1;
             CrossSection c;
             c.Points = ListOf(p);
             c.PointCount = std::int32_t(p.size());
             SetCrossSections(s, {c});
             d.AddSegment(s);
         },
         &clsMesh::SnapMouseToSegmentPoint, [](const clsMesh& d) { return CrossFlags(d, 1, 1); }},
        {"mesh points",
         [](clsMesh& d, const std::vector<Vertex>& p) {
             Segment row;
             row.Points = ListOf(p);
             row.PointCount = std::int32_t(p.size());
             // One mesh of one row, read back as mesh 1, row 1.
             d.AddMesh(MakeMesh({row}));
         },
         &clsMesh::SnapMouseToMeshPoint,
         [](const clsMesh& d) {
             const Segment& row = d.MeshList().at(1).Segments.at(1);
             return Flags(row.Points, row.PointCount);
         }},
        {"element points",
         [](clsMesh& d, const std::vector<Vertex>& p) {
             // A column of tiles, each with the point as corner 1 and the
             // other corners far away.
             Element e;
             e.TileXCount = 1;
             e.TileYCount = std::int32_t(p.size());
             e.Tiles.Resize(1, e.TileYCount);
             // Tile (1, r + 1) takes p[r] as corner 1; corners 2 to 4 are Far so only corner 1 can
             // be hit and FlagsOf reads only corner 1.
             for (std::size_t r = 0; r < p.size(); ++r) {
                 Tile t;
                 t.Points = {Vertex{}, p[r], Far, Far, Far};
                 e.Tiles.Set(1, std::int32_t(r + 1), t);
             }
             SetElements(d, {e});
         },
         &clsMesh::SnapMouseToElementPoint,
         [](const clsMesh& d) {
             std::string out;
             const Element& e = d.ElementList().at(1);
             for (std::int32_t r = 1; r <= e.TileYCount; ++r)
                 out += e.Tiles.Ref(1, r).Points[1].Selected ? '1' : '0';
             return out;
         }},
    };
    return kinds;
}

// X0, Y0 is the first corner of the box; X, Y the second corner and also the position the member
// moves to the last point hit; SelectedIn is the start value of the flag the member may set.
struct Call {
    float X0, Y0, X, Y;
    QString Mode;
    bool SelectedIn = false;
};

struct Result {
    bool Hit;
    float X, Y;
    bool Selected;
    std::string Flags;
};

// A fresh document per call, so no case sees flags left by another.
Result RunHit(const Kind& k, std::vector<Vertex> pts, double zoom, Call c)
{
    clsMesh d;
    d.Initialize();
    d.ZoomFactor = zoom;
    k.Place(d, pts);
    Result r{};
    r.X = c.X;
    r.Y = c.Y;
    r.Selected = c.SelectedIn;
    // X0, Y0 go by value; X, Y and Selected are passed by reference, already holding the Call's
    // values, so a miss leaves them as given.
    r.Hit = (d.*k.Snap)(nullptr, nullptr, c.X0, c.Y0, r.X, r.Y, c.Mode, r.Selected);
    r.Flags = k.FlagsOf(d);
    return r;
}

}  // namespace

TEST(HitTests, SharedRuleForEveryPointKind)
{
    // At zoom 1 the box reaches 5 past each corner inclusively: corner (100, 100) hits (105, 95)
    // but not (105.5, 100). Positions scale by the zoom while the margin does not: at zoom 2 (50,
    // 50) sits at (100, 100) and (50, 47.4) at 94.8, out. With the second corner left of the first
    // the cases expect the box from first minus 5 to second plus 5: 92 gives 95 to 97, 90 gives 95
    // alone and 89 nothing.
    struct Case {
        const char* What;
        std::vector<Vertex> Points;
        double Zoom;
        Call In;
        Result Out;
    } cases[] = {
        {"the margin is inclusive", {V(105, 95)}, 1, {100, 100, 100, 100, Select}, {true, 105, 95, false, "1"}},
        {"half a pixel out", {V(105.5, 100)}, 1, {100, 100, 100, 100, Select}, {false, 100, 100, false, "0"}},
        {"zoomed positions in and out", {V(50, 50)}, 2, {104, 104, 104, 104, Snap}, {true, 100, 100, false, "0"}},
        {"the margin stays 5 at zoom 2", {V(50, 47.4)}, 2, {100, 100, 100, 100, Snap}, {false, 100, 100, false, "0"}},
        {"snap ends on the later point, both tested against the first box",
         {V(96, 100), V(104, 103), V(90, 100)}, 1, {100, 100, 100, 100, Snap}, {true, 104, 103, false, "000"}},
        {"snap reports a selected point hit", {V(96, 100), V(104, 103, true)}, 1, {100, 100, 100, 100, Snap},
         {true, 104, 103, true, "01"}},
        {"snap never clears Selected", {V(100, 100)}, 1, {100, 100, 100, 100, Snap, true},
         {true, 100, 100, true, "0"}},
        {"snap missing keeps Selected and X, Y", {V(200, 200, true)}, 1, {100, 100, 100, 100, Snap, true},
         {false, 100, 100, true, "1"}},
        {"select inverts each hit and moves X, Y", {V(98, 99, true), V(102, 101), V(120, 100)}, 1,
         {100, 100, 100, 100, Select, true}, {true, 102, 101, true, "010"}},
        {"a band selects what it covers", {V(150, 150), V(300, 200), V(310, 150)}, 1,
         {100, 100, 300, 200, Select}, {true, 300, 200, false, "110"}},
        {"second corner 92 left of the first: x 95 to 97", {V(94.9, 100), V(95, 100), V(97, 100), V(97.1, 100)}, 1,
         {100, 100, 92, 100, Select}, {true, 97, 100, false, "0110"}},
        {"second corner 90: x 95 only", {V(95, 100), V(95.1, 100)}, 1, {100, 100, 90, 100, Select},
         {true, 95, 100, false, "10"}},
        {"second corner 89: nothing", {V(95, 100), V(94, 100)}, 1, {100, 100, 89, 100, Select},
         {false, 89, 100, false, "00"}},
        {"second corner 92 above the first: y 95 to 97", {V(100, 94.9), V(100, 95), V(100, 97), V(100, 97.1)}, 1,
         {100, 100, 100, 92, Select}, {true, 100, 97, false, "0110"}},
        {"second corner 89 above: nothing", {V(100, 95)}, 1, {100, 100, 100, 89, Select},
         {false, 100, 89, false, "0"}},
        {"a lower-case mode moves X, Y but changes no flag", {V(103, 104)}, 1,
         {100, 100, 100, 100, QStringLiteral("select")}, {true, 103, 104, false, "0"}},
        {"an unknown mode reports nothing", {V(103, 104, true)}, 1, {100, 100, 100, 100, QStringLiteral("Snap")},
         {true, 103, 104, false, "1"}},
        {"nothing to scan", {}, 1, {100, 100, 100, 100, Snap}, {false, 100, 100, false, ""}},
    };
    // The expected results hold for every kind alike; the trace names kind and case.
    for (const Kind& k : Kinds()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.Name) + ": " + c.What);
            const Result r = RunHit(k, c.Points, c.Zoom, c.In);
            EXPECT_EQ(r.Hit, c.Out.Hit);
            EXPECT_EQ(r.X, c.Out.X);
            EXPECT_EQ(r.Y, c.Out.Y);
            EXPECT_EQ(r.Selected, c.Out.Selected);
            EXPECT_EQ(r.Flags, c.Out.Flags);
        }
    }
}

// At zoom 3 the result must equal the double product rounded once to float, e.g. float(100.1 * 3).
TEST(HitTests, PositionsComeBackInSinglePrecision)
{
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.Name);
        const Result r = RunHit(k, {V(100.1, 100.3)}, 3, {300, 300, 300, 300, Snap});
        EXPECT_TRUE(r.Hit);
        EXPECT_EQ(r.X, float(100.1 * 3));
        EXPECT_EQ(r.Y, float(100.3 * 3));
    }
}

// Cross section 3 has points at x 101 to 104 on y 101; with point 4 moved to x 110 only points 1
// to 3 lie in the box 95 to 105.
TEST(HitTests, SegmentPointThenItsCrossSection)
{
    // Outline point 3 and two points of cross section 3 in the box; outline
    // point 5 far away but a point of its cross section 5 near.
    auto d = EmptyDocument();
    Segment s = MakeSegment(QStringLiteral("S"), {Far, Far, V(100, 100), Far, V(400, 400)});
    SetCrossSections(s, {MakeCrossSection(3, 500, 500), MakeCrossSection(3, 500, 500),
                         MakeCrossSection(4, 100, 101), MakeCrossSection(3, 500, 500),
                         MakeCrossSection(3, 90, 300)});
    s.CrossSections[3].Points[4].X = 110;  // out of the box
    // Its flags are checked to stay 0 after the select, so only CrossSections is scanned.
    s.CrossSectionsTop = s.CrossSections;  // never tested
    s.CrossSectionTopCount = s.CrossSectionCount;
    d->AddSegment(s);
    float x = 100;
    float y = 100;
    bool sel = false;
    EXPECT_TRUE(d->SnapMouseToSegmentPoint(nullptr, nullptr, x, y, x, y, Select, sel));
    EXPECT_EQ(OutlineFlags(*d, 1), "00100");
    EXPECT_EQ(CrossFlags(*d, 1, 3), "1110");
    // X ending on 103, not on outline point 3 at 100, shows cross section 3 is scanned after its
    // outline point.
    EXPECT_EQ(x, 103);  // the last cross-section point hit
    EXPECT_EQ(y, 101);
    EXPECT_EQ(Flags(d->SegmentList().at(1).CrossSectionsTop.at(3).Points, 4), "0000");

    // Cross section 5 is hit although outline point 5 is not.
    x = 86;
    y = 300;
    // The box 81 to 91 round x 86 reaches only point 1 (x 91) of cross section 5; outline point 5
    // at (400, 400) is missed and outline point 3 keeps its flag.
    EXPECT_TRUE(d->SnapMouseToSegmentPoint(nullptr, nullptr, x, y, x, y, Select, sel));
    EXPECT_EQ(CrossFlags(*d, 1, 5), "100");
    EXPECT_EQ(OutlineFlags(*d, 1), "00100");
    EXPECT_EQ(x, 91);
}

// Outline point 3 has no cross section; the member must skip it rather than read cross section 3.
TEST(HitTests, MissingCrossSectionsAreSkipped)
{
    // Cross sections built for 2 points, then a third point added.
    auto d = EmptyDocument();
    Segment s = MakeSegment(QStringLiteral("S"), {V(0, 0), V(10, 0), V(100, 100)});
    SetCrossSections(s, {MakeCrossSection(2, 200, 0), MakeCrossSection(2, 98, 100)});
    d->AddSegment(s);
    float x = 100;
    float y = 100;
    bool sel = false;
    EXPECT_TRUE(d->SnapMouseToSegmentPoint(nullptr, nullptr, x, y, x, y, Select, sel));
    EXPECT_EQ(OutlineFlags(*d, 1), "001");
    EXPECT_EQ(CrossFlags(*d, 1, 2), "11");
    EXPECT_EQ(x, 100);  // point 3 is scanned after cross section 2
}

TEST(HitTests, MeshOrderIsMeshRowPoint)
{
    auto d = EmptyDocument();
    d->AddMesh(MakeMesh({MakeSegment({}, {V(99, 99), V(101, 99)}), MakeSegment({}, {V(98, 102), V(0, 0)})}));
    d->AddMesh(MakeMesh({MakeSegment({}, {V(0, 0), V(0, 0)})}));
    float x = 100;
    float y = 100;
    bool sel = false;
    // Snap changes no flags; X, Y end on row 2's point (98, 102) because meshes, rows and points
    // are scanned in that order and the last hit wins.
    EXPECT_TRUE(d->SnapMouseToMeshPoint(nullptr, nullptr, x, y, x, y, Snap, sel));
    EXPECT_EQ(x, 98);  // row 2 comes after row 1's later point
    EXPECT_EQ(y, 102);
}

// Neighbouring tiles hold their own copies of a shared grid point, so one select inverts every
// copy at that spot: 4 inside, 2 on an edge, 1 at an outer corner.
TEST(HitTests, ElementGridPointCopies)
{
    // 3 x 3 tiles on a 20-pixel grid from (100, 100).
    struct Case {
        const char* What;
        float X, Y;
        std::int32_t Copies;
    } cases[] = {
        {"inner grid point", 120, 120, 4},
        {"edge grid point", 120, 100, 2},
        {"edge grid point on the left", 100, 140, 2},
        {"outer corner", 160, 160, 1},
        {"between grid points", 110, 110, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto d = EmptyDocument();
        Element e = MakeGridElement(3, 3, 100, 100, 20);
        e.JointsLeft = {JointTile{}, JointTile{{Vertex{}, V(110, 110), V(110, 110), V(110, 110), V(110, 110)}}};
        SetElements(*d, {e});
        float x = c.X;
        float y = c.Y;
        bool sel = false;
        EXPECT_EQ(d->SnapMouseToElementPoint(nullptr, nullptr, x, y, x, y, Select, sel), c.Copies > 0);
        EXPECT_EQ(d->GetSelectedPointCount(), c.Copies);
        // The same position again inverts every copy back, so the count returns to 0.
        EXPECT_EQ(d->SnapMouseToElementPoint(nullptr, nullptr, x, y, x, y, Select, sel), c.Copies > 0);
        EXPECT_EQ(d->GetSelectedPointCount(), 0);  // inverted back
        EXPECT_EQ(d->ElementList().at(1).JointsLeft.at(1).Points[1].Selected, false);
    }
}

// Text 2 has corners (100, 100), (104, 100), (104, 110), (100, 110); text 1 lies far off and must
// stay unselected. Select sets all four corners when none is selected and clears all four when any
// is; Snap changes nothing and sets Selected when any corner is selected; a miss leaves X, Y and
// Selected as given.
TEST(HitTests, InfoTextsToggleWhole)
{
    struct Case {
        const char* What;
        std::string Before;
        float X, Y;
        QString Mode;
        bool SelectedIn;
        bool Hit;
        float OutX, OutY;
        bool SelectedOut;
        std::string After;
    } cases[] = {
        // Corners 1 (100, 100) and 2 (104, 100) in the box: X, Y on corner 1.
        {"corners 1 and 2 in the box", "0000", 102, 100, Select, false, true, 100, 100, false, "1111"},
        {"the same again clears", "1111", 102, 100, Select, false, true, 100, 100, false, "0000"},
        {"partly selected becomes unselected", "0010", 102, 100, Select, false, true, 100, 100, false, "0000"},
        {"corner 3 alone", "0000", 106, 108, Select, false, true, 104, 110, false, "1111"},
        {"snap reports a partly selected text", "0001", 102, 100, Snap, false, true, 100, 100, true, "0001"},
        {"snap over an unselected text", "0000", 102, 100, Snap, false, true, 100, 100, false, "0000"},
        {"lower-case mode", "0000", 102, 100, QStringLiteral("select"), false, true, 100, 100, false, "0000"},
        {"missed", "0100", 200, 200, Select, true, false, 200, 200, true, "0100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto d = EmptyDocument();
        InfoText t = MakeText(100, 100, 4, 10);
        for (int k = 1; k <= 4; ++k)
            t.Points[k].Selected = c.Before[std::size_t(k - 1)] == '1';
        d->AddInfoText(MakeText(500, 500, 10, 10));
        d->AddInfoText(t);
        float x = c.X;
        float y = c.Y;
        bool sel = c.SelectedIn;
        EXPECT_EQ(d->SnapMouseToInfoText(nullptr, nullptr, x, y, x, y, c.Mode, sel), c.Hit);
        EXPECT_EQ(x, c.OutX);
        EXPECT_EQ(y, c.OutY);
        EXPECT_EQ(sel, c.SelectedOut);
        EXPECT_EQ(TextFlags(*d, 2), c.After);
        EXPECT_EQ(TextFlags(*d, 1), "0000");
    }
}

// The reach is 5 scaled by the zoom round the zoomed point: at zoom 2 (50, 50) sits at (100, 100)
// and reaches 110 but not 111; at zoom 0.5 it sits at 25 and reaches 27.5 but not 27.6. When two
// segments are near, the lower index wins; 0 means none found, also at zoom 0.
TEST(HitTests, SegmentIndexFromMouse)
{
    // Canvas-pixel margin: 5 canvas pixels are 10 picture pixels at zoom 2.
    struct Case {
        double Zoom;
        std::vector<std::int32_t> Near;  // segments with a point at (50, 50)
        double X, Y;
        std::int32_t Index;
    } cases[] = {
        {2, {2}, 110, 100, 2}, {2, {2}, 111, 100, 0}, {2, {2}, 100, 90, 2},  {2, {2}, 100, 89, 0},
        {2, {2, 4}, 100, 100, 2}, {0.5, {3}, 27.5, 25, 3}, {0.5, {3}, 27.6, 25, 0}, {1, {}, 50, 50, 0},
        {0, {1}, 100, 100, 0},  // no zoom: nothing found
    };
    for (const Case& c : cases) {
        auto d = EmptyDocument();
        for (std::int32_t i = 1; i <= 4; ++i) {
            bool near = false;
            for (std::int32_t n : c.Near)
                near = near || n == i;
            // Point (300, 300) is never near a tested position, so only the second point decides.
            d->AddSegment(MakeSegment({}, {V(300, 300), near ? V(50, 50) : V(300, 310)}));
        }
        d->ZoomFactor = c.Zoom;
        EXPECT_EQ(d->getSegmentIndexFromMouse(c.X, c.Y), c.Index) << c.Zoom << " " << c.X << "," << c.Y;
    }
}

namespace {
// The sampler reads the symmetry axis from the document this window returns.
struct DocWindow : testsupport::FakePatternWindow {
    std::shared_ptr<clsMesh> Doc = EmptyDocument();
    std::shared_ptr<clsMesh> GetMeshEngine() const override { return Doc; }
};
}  // namespace

// At zoom 1 an axis at 200 catches 195 to 205 inclusive; at zoom 2 an axis at 100 sits at 200 and
// catches 204 but not 105. An axis at 0 counts as unset. Only X moves; Y stays 77.
TEST(HitTests, SymmetrySnap)
{
    struct Case {
        double Axis, Zoom;
        float X;
        bool Snapped;
        float OutX;
    } cases[] = {
        {200, 1, 195, true, 200}, {200, 1, 205, true, 200}, {200, 1, 205.5f, false, 205.5f},
        {200, 1, 194.9f, false, 194.9f}, {100, 2, 204, true, 200}, {100, 2, 105, false, 105},
        {0, 1, 2, false, 2},  // no axis set
    };
    for (const Case& c : cases) {
        DocWindow w;
        w.Doc->CopySymmetry(Vertex{c.Axis, 300, 255, 1, false});
        w.Doc->ZoomFactor = c.Zoom;
        clsSampler sampler;
        float x = c.X;
        float y = 77;
        EXPECT_EQ(sampler.SnapMouseToSymmetry(&w, x, y), c.Snapped) << c.Axis << " " << c.X;
        EXPECT_EQ(x, c.OutX);
        EXPECT_EQ(y, 77);
    }

    // After the axis is deleted nothing snaps to where it was.
    DocWindow w;
    w.Doc->CopySymmetry(Vertex{200, 300, 255, 1, false});
    w.Doc->DeleteSymmetry(&w);
    float x = 200;
    float y = 0;
    clsSampler sampler;
    EXPECT_FALSE(sampler.SnapMouseToSymmetry(&w, x, y));
    // Without a window nothing snaps and X stays as given.
    EXPECT_FALSE(sampler.SnapMouseToSymmetry(nullptr, x, y));
    EXPECT_EQ(x, 200);
}

TEST(HitTests, SelectOnSharedDocumentLeavesTheCopyAlone)
{
    // A history step shares the lists: inverting points changes only this
    // document.
    auto d = EmptyDocument();
    SetUserPoints(*d, {V(100, 100)});
    Segment s = MakeSegment(QStringLiteral("S"), {V(100, 100)});
    SetCrossSections(s, {MakeCrossSection(1, 99, 100)});
    d->AddSegment(s);
    d->AddMesh(MakeMesh({MakeSegment({}, {V(100, 100)})}));
    SetElements(*d, {MakeGridElement(1, 1, 100, 100, 20)});
    d->AddInfoText(MakeText(100, 100, 10, 10));
    // step shares the document's state as a history step would; before is compared against it
    // after the selects.
    const auto step = d->Clone();
    const auto before = d->Clone();
    float x0 = 0;
    float y0 = 0;
    float x = 1000;
    float y = 1000;
    bool sel = false;
    // The box from (0, 0) to (1000, 1000) covers every placed point; each member gets its own copy
    // of the second corner so an earlier call's move does not change the box.
    for (SnapFn f : {&clsMesh::SnapMouseToUserPoint, &clsMesh::SnapMouseToSegmentPoint, &clsMesh::SnapMouseToMeshPoint,
                     &clsMesh::SnapMouseToElementPoint, &clsMesh::SnapMouseToInfoText}) {
        float bx = x;
        float by = y;
        EXPECT_TRUE(((*d).*f)(nullptr, nullptr, x0, y0, bx, by, Select, sel));
    }
    // One user, one outline and one mesh point plus the four corners of the single tile; the
    // cross-section point and the text are checked on their own.
    EXPECT_EQ(d->GetSelectedPointCount(), 1 + 1 + 1 + 4);
    EXPECT_TRUE(d->CrossSectionSelected(1, 1));
    EXPECT_TRUE(d->InfoTextSelected(1));
    EXPECT_TRUE(step->SameData(*before));
    EXPECT_EQ(step->GetSelectedPointCount(), 0);
}
