// The file format, record by record. Each description below names a
// record's elements in file order together with the members they hold;
// saving and loading both walk it (XmlWalk.h), so an element is written and
// read under one name.
//
// A description calls on its visitor v, in file order:
//   v.Field(name, member)        one value, in the form of the member's type:
//                                QString text, std::int32_t Long, double
//                                Double, float Single, bool "True"/"False"
//   v.List(countName, base, list, count)
//                                the count, then the items base1..baseN for
//                                entries 1..N, each a record (its own
//                                description) or a value
//   v.List(countName, base, list, count, &Entry::Member)
//                                the same, each item the value of one member
//   v.Corners(countName, base, quad)
//                                corners 1..4 as a list of four points
//   v.Grid(nxName, nyName, base, grid, nx, ny)
//                                the two counts, then the items base<i>_<j>
//                                for i = 1..nx (outer) and j = 1..ny (inner)
//   v.Element(name, body)        a child element holding what body(v) names
// Records are taken const when saving and non-const when loading.
#pragma once

#include "Guide.h"
#include "Records.h"
#include "clsSampler.h"

#include <QString>
#include <concepts>
#include <type_traits>

namespace modXML {

// R is T, const or not.
template <class R, class T>
concept Of = std::same_as<std::remove_const_t<R>, T>;

// Written, never read.
struct HeaderRecord {
    QString ApplicationName;
    QString Version;
    QString DateCreated;
    QString Info;
};

// ---- Shared lists ---------------------------------------------------------------

template <class V, class L, class N>
void PointNodes(V& v, L& points, N& count)
{
    v.List("PointCount", "Point", points, count);
}

template <class V, class Q>
void CornerNodes(V& v, Q& corners)
{
    v.Corners("PointCount", "Point", corners);
}

// The Segments section's content and a mesh's rows.
template <class V, class L, class N>
void SegmentNodes(V& v, L& segments, N& count)
{
    v.List("SegmentCount", "Segment", segments, count);
}

// ---- Records --------------------------------------------------------------------

template <class V, Of<HeaderRecord> R>
void Fields(V& v, R& h)
{
    v.Field("ApplicationName", h.ApplicationName);
    v.Field("Version", h.Version);
    v.Field("DateCreated", h.DateCreated);
    v.Field("Info", h.Info);
}

template <class V, Of<Vertex> R>
void Fields(V& v, R& p)
{
    v.Field("X", p.X);
    v.Field("Y", p.Y);
    v.Field("Size", p.Size);
    v.Field("Color", p.Color);
    v.Field("Selected", p.Selected);
}

template <class V, Of<CrossSection> R>
void Fields(V& v, R& x)
{
    v.Field("Name", x.Name);
    v.Field("Color", x.Color);
    v.Field("NumberOfSlices", x.NumberOfSlices);
    v.Field("SubDivisions", x.SubDivisions);
    PointNodes(v, x.Points, x.PointCount);
}

// Both cross-section containers are always written, with count 0 when empty.
template <class V, Of<Segment> R>
void Fields(V& v, R& s)
{
    v.Field("Name", s.Name);
    v.Field("Color", s.Color);
    PointNodes(v, s.Points, s.PointCount);
    v.Element("CrossSections", [&s](auto& c) {
        c.List("CrossSectionCount", "CrossSection", s.CrossSections, s.CrossSectionCount);
    });
    v.Element("CrossSectionsTop", [&s](auto& c) {
        c.List("CrossSectionTopCount", "CrossSectionTop", s.CrossSectionsTop,
               s.CrossSectionTopCount);
    });
}

template <class V, Of<Mesh> R>
void Fields(V& v, R& m)
{
    v.Field("Name", m.Name);
    SegmentNodes(v, m.Segments, m.SegmentCount);
}

template <class V, Of<InfoText> R>
void Fields(V& v, R& t)
{
    v.Field("Text", t.Text);
    v.Field("FontName", t.FontName);
    v.Field("FontSize", t.FontSize);
    v.Field("FontBold", t.FontBold);
    v.Field("Width", t.Width);
    v.Field("Height", t.Height);
    v.Field("Color", t.Color);
    v.Field("LockSize", t.LockSize);
    CornerNodes(v, t.Points);
}

template <class V, Of<Tile> R>
void Fields(V& v, R& t)
{
    v.Field("Width", t.Width);
    v.Field("Height", t.Height);
    CornerNodes(v, t.Points);
}

// Joints, the grid, the texture maps and ZOrder are not stored.
template <class V, Of<Element> R>
void Fields(V& v, R& e)
{
    v.Field("Name", e.Name);
    v.Field("TileDrawColor", e.TileDrawColor);
    v.Field("TileDrawSize", e.TileDrawSize);
    v.Field("PointDrawColor", e.PointDrawColor);
    v.Field("PointDrawSize", e.PointDrawSize);
    v.Field("JointSize", e.JointSize);
    v.Field("JointsLeftRightCreated", e.JointsLeftRightCreated);
    v.Field("JointsTopBottomCreated", e.JointsTopBottomCreated);
    v.Field("ParentIndex", e.ParentIndex);
    v.Field("SliceIndex", e.SliceIndex);
    v.Field("MaterialIndex", e.MaterialIndex);
    v.Grid("TileXCount", "TileYCount", "Tile", e.Tiles, e.TileXCount, e.TileYCount);
}

template <class V, Of<Material> R>
void Fields(V& v, R& m)
{
    v.Field("Name", m.Name);
    v.Field("Color", m.Color);
    v.Field("TextureFileName", m.TextureFileName);
    v.Field("TileU", m.TileU);
    v.Field("TileV", m.TileV);
}

// ---- Sections -------------------------------------------------------------------

template <class V, Of<CanvasRecord> C, Of<QString> S>
void CanvasSection(V& v, C& canvas, S& outputMode)
{
    v.Field("OutputMode", outputMode);
    v.Field("Top", canvas.Top);
    v.Field("Left", canvas.Left);
    v.Field("Height", canvas.Height);
    v.Field("Width", canvas.Width);
    v.Field("PictureFileName", canvas.PictureFileName);
    v.Field("Resolution", canvas.Resolution);
    v.Field("CenterBackGroundImage", canvas.CenterBackGroundImage);
}

// The guides' positions: Y of horizontal ones, X of vertical ones.
template <class V, class G, class N, class F>
void RulerSection(V& v, G& hGuides, N& hCount, G& vGuides, N& vCount, F& originX, F& originY)
{
    v.Field("OriginX", originX);
    v.Field("OriginY", originY);
    v.Element("HGuides",
              [&](auto& c) { c.List("HGuideCount", "Y", hGuides, hCount, &Guide::Y); });
    v.Element("VGuides",
              [&](auto& c) { c.List("VGuideCount", "X", vGuides, vCount, &Guide::X); });
}

// The symmetry point as a list of one point.
template <class V, class L, class N>
void SymmetrySection(V& v, L& points, N& count)
{
    PointNodes(v, points, count);
}

template <class V, class L, class N>
void UserPointsSection(V& v, L& points, N& count)
{
    PointNodes(v, points, count);
}

template <class V, class L, class N>
void SegmentsSection(V& v, L& segments, N& count)
{
    SegmentNodes(v, segments, count);
}

template <class V, class L, class N>
void MeshSection(V& v, L& meshes, N& count)
{
    v.List("MeshCount", "Mesh", meshes, count);
}

template <class V, class L, class N>
void InfoTextSection(V& v, L& texts, N& count)
{
    v.List("InfoTextCount", "InfoText", texts, count);
}

// The element items, then the element matrix.
template <class V, class L, class N, class M>
void ElementsSection(V& v, L& elements, N& count, M& matrix, N& nx, N& ny)
{
    v.List("ElementCount", "Element", elements, count);
    v.Element("ElementMatrix", [&](auto& m) {
        m.Grid("ElementMatrixNX", "ElementMatrixNY", "ElementMatrix", matrix, nx, ny);
    });
}

template <class V, class L, class N>
void MaterialsSection(V& v, L& materials, N& count)
{
    v.List("MaterialCount", "Material", materials, count);
}

}  // namespace modXML
