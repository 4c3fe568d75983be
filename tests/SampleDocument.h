// A small document holding every kind of object, for the tests.
#pragma once

#include "model/clsMesh.h"
#include "platform/Random.h"

#include <memory>

namespace testsupport {

inline Vertex V(double x, double y, bool selected = false)
{
    return Vertex{x, y, 255, 5, selected};
}

// The list starts with a default Vertex at index 0, so the given points sit from index 1. For
// example, Points({V(1, 2), V(3, 4)}) holds three vertices, with V(1, 2) at index 1.
inline VertexList Points(std::initializer_list<Vertex> pts)
{
    VertexList l{Vertex{}};
    l.append(pts);
    return l;
}

inline Segment MakeSegment(const QString& name, std::initializer_list<Vertex> pts)
{
    Segment s;
    s.Name = name;
    s.Points = Points(pts);
    // PointCount counts only the given points, which is one fewer than the size of Points because
    // of its leading default entry.
    s.PointCount = std::int32_t(pts.size());
    return s;
}

// Fills an nx by ny grid of unit squares indexed from 1, and lists each square's corners round it
// in Points[1..4]. For example, MakeElement(2, 3, 0, 0) puts tile (1, 1) from (1, 1) to (2, 2) and
// tile (2, 3) from (2, 3) to (3, 4).
inline Element MakeElement(std::int32_t nx, std::int32_t ny, double x0, double y0)
{
    Element e;
    e.Name = QStringLiteral("E");
    e.TileXCount = nx;
    e.TileYCount = ny;
    e.Tiles.Resize(nx, ny);
    for (std::int32_t i = 1; i <= nx; ++i) {
        for (std::int32_t j = 1; j <= ny; ++j) {
            Tile t;
            t.Points[1] = Vertex{x0 + i, y0 + j, 0, 0, false};
            t.Points[2] = Vertex{x0 + i + 1, y0 + j, 0, 0, false};
            t.Points[3] = Vertex{x0 + i + 1, y0 + j + 1, 0, 0, false};
            t.Points[4] = Vertex{x0 + i, y0 + j + 1, 0, 0, false};
            e.Tiles.Set(i, j, t);
        }
    }
    e.ParentIndex = 1;
    e.SliceIndex = 1;
    return e;
}

inline std::shared_ptr<clsMesh> MakeFullDocument()
{
    platform::SeedRandom(7);  // same segment colours every time
    auto d = std::make_shared<clsMesh>();
    d->Initialize();
    d->UserPointCount = 2;
    d->CopyUserPoints(Points({V(1, 2), V(3, 4, true)}));
    Segment s = MakeSegment(QStringLiteral("Outline"), {V(10, 10), V(20, 10, true), V(20, 30)});
    CrossSection xs;
    xs.Name = QStringLiteral("XS1");
    xs.Points = Points({V(0, 0), V(5, 5)});
    xs.PointCount = 2;
    xs.NumberOfSlices = 4;
    xs.SubDivisions = 2;
    // Entry 0 is a default placeholder, so the count is 1, and the top list gets the same single
    // cross-section.
    s.CrossSections = {CrossSection{}, xs};
    s.CrossSectionCount = 1;
    s.CrossSectionsTop = s.CrossSections;
    s.CrossSectionTopCount = 1;
    d->AddSegment(s);
    d->AddSegment(MakeSegment(QStringLiteral("Second"), {V(50, 50), V(60, 70)}));
    Mesh m;
    m.Name = QStringLiteral("Mesh");
    // Each list given to the document here leads with a default entry, so its count is one less
    // than its size: two mesh segments, two elements, one material and one info text.
    m.Segments = {Segment{}, MakeSegment({}, {V(0, 0), V(1, 0)}), MakeSegment({}, {V(0, 1), V(1, 1)})};
    m.SegmentCount = 2;
    d->AddMesh(m);
    d->ElementCount = 2;
    d->CopyElements({Element{}, MakeElement(2, 3, 0, 0), MakeElement(1, 1, 100, 0)});
    d->ElementMatrixNX = 2;
    d->ElementMatrixNY = 1;
    // The 2 by 1 matrix holds 1 and 2, the places of the two elements in the list passed to
    // CopyElements.
    Grid2D<std::int32_t> mx(2, 1);
    mx.Set(1, 1, 1);
    mx.Set(2, 1, 2);
    d->CopyElementMatrix(mx);
    d->MaterialCount = 1;
    d->CopyMaterials({Material{}, Material{QStringLiteral("Wood"), 0x00AA00, QStringLiteral("wood.bmp"), 1, 2}});
    InfoText t;
    t.Text = QStringLiteral("Hello$vbcrlf$World");
    t.FontName = QStringLiteral("Arial");
    t.FontSize = 10;
    t.Points[1] = V(5, 5);
    t.Points[2] = V(50, 5);
    t.Points[3] = V(50, 25);
    t.Points[4] = V(5, 25);
    d->InfoTextCount = 1;
    d->CopyInfoTexts({InfoText{}, t});
    d->CopySymmetry(Vertex{200, 0, 255, 1, false});
    d->SegmentPaintRadius = 7;
    return d;
}

}  // namespace testsupport
