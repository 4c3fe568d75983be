// A drawing window with the "Mesh" window shown, and small outlines.
#pragma once

#include "commands/CommandsFixture.h"
#include "mesh/frmMesh.h"
#include "model/clsMesh.h"
#include "shell/modView.h"

#include <utility>
#include <vector>

namespace testsupport {

// A segment of the given points (entry 0 empty).
inline Segment MakeSegment(const std::vector<std::pair<double, double>>& points)
{
    Segment s;
    s.Points.append(Vertex{});
    for (const auto& [x, y] : points) {
        Vertex v;
        v.X = x;
        v.Y = y;
        v.Size = 5;
        s.Points.append(v);
    }
    s.PointCount = std::int32_t(points.size());
    return s;
}

// The points of row r of mesh m as (x, y) pairs.
inline std::vector<std::pair<double, double>> RowPoints(const clsMesh& doc, int m, int r)
{
    std::vector<std::pair<double, double>> out;
    const Segment& row = doc.MeshList().at(m).Segments.at(r);
    for (int p = 1; p <= row.PointCount; ++p)
        out.emplace_back(row.Points.at(p).X, row.Points.at(p).Y);
    return out;
}

// A document with the axis at Xs and the outlines, none selected.
inline clsMesh Document(double xs, const std::vector<std::vector<std::pair<double, double>>>& outlines)
{
    clsMesh doc;
    doc.Initialize();
    Vertex axis;
    axis.X = xs;
    doc.CopySymmetry(axis);
    for (const auto& p : outlines)
        doc.AddSegment(MakeSegment(p));
    return doc;
}

inline void SelectPoint(clsMesh& doc, int segment, int point = 1)
{
    Segment s = doc.GetSegment(segment);
    s.Points[point].Selected = true;
    doc.ReplaceSegment(segment, s);
}

// Whether every point of mesh m is selected and no other mesh or segment
// point is (m = 0: none at all).
inline bool OnlyMeshSelected(const clsMesh& doc, int m)
{
    for (int i = 1; i <= doc.MeshCount; ++i) {
        const Mesh& mesh = doc.MeshList().at(i);
        for (int r = 1; r <= mesh.SegmentCount; ++r) {
            for (int p = 1; p <= mesh.Segments.at(r).PointCount; ++p) {
                if (mesh.Segments.at(r).Points.at(p).Selected != (i == m))
                    return false;
            }
        }
    }
    for (int s = 1; s <= doc.SegmentCount; ++s) {
        if (doc.SegmentSelected(s))
            return false;
    }
    return true;
}

class MeshWindowTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        if (!modView::MeshOptionsWindowVisible)
            modView::ToggleMeshOptionsWindow();
        Win = qobject_cast<frmMesh*>(modView::GetToolWindow(modView::ToolWindow::MeshOptions));
        ASSERT_TRUE(Win);
    }
    void TearDown() override
    {
        if (modView::MeshOptionsWindowVisible)
            modView::ToggleMeshOptionsWindow();  // the flag outlives the frame
        CommandTest::TearDown();
    }
    std::shared_ptr<clsMesh> Doc() const { return W->GetMeshEngine(); }

    frmMesh* Win = nullptr;
};

}  // namespace testsupport
