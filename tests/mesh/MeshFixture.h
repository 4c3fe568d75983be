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
