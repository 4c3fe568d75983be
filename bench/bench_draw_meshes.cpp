// The mesh drawers on a large document, beside the time QPainter alone
// takes to draw the same lines and handle squares into the same image.
//
// Document: 20 meshes of 50 rows x 100 points (100,000 points) tiling a
// 1920 x 1080 canvas, drawn with handles on and numbers off into a
// 1920 x 1080 viewport: at zoom 1 all of it shows, at zoom 8 its top-left
// part.
#include "BenchApp.h"
#include "BenchLines.h"
#include "BenchTime.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Colour.h"

#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kMeshes = 20, kRows = 50, kPoints = 100;
constexpr int kWidth = 1920, kHeight = 1080;

clsMesh MakeDocument()
{
    clsMesh d;
    d.Initialize();
    for (int m = 0; m < kMeshes; ++m) {
        const double x0 = 10 + (m % 5) * 384.0, y0 = 10 + (m / 5) * 270.0;
        Mesh mesh;
        mesh.Segments = {Segment{}};
        for (int r = 0; r < kRows; ++r) {
            Segment row;
            row.Points.resize(kPoints + 1);
            for (int p = 1; p <= kPoints; ++p)
                row.Points[p] = Vertex{x0 + (p - 1) * 3.6 + 2 * std::sin(r * 0.3), y0 + r * 5.0 + std::sin(p * 0.2),
                                       0, 0, false};
            row.PointCount = kPoints;
            mesh.Segments.append(row);
        }
        mesh.SegmentCount = kRows;
        d.AddMesh(mesh);
    }
    return d;
}

}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    clsMesh doc = MakeDocument();
    std::printf("Document: %d meshes x %d rows x %d points, handles on\n", kMeshes, kRows, kPoints);
    for (double zoom : {1.0, 8.0}) {
        ZoomedView view(kWidth, kHeight, zoom);
        platform::Surface& canvas = view.Canvas();
        doc.ZoomFactor = zoom;
        doc.DrawSetArea(0, 0, kWidth, kHeight);

        const double tiles = Time([&] { doc.DrawMeshTiles(canvas); });
        const double points = Time([&] { doc.DrawMeshPoints(canvas, true, false); });
        const double full = Time([&] {
            canvas.Cls();
            doc.DrawMeshTiles(canvas);
            doc.DrawMeshPoints(canvas, true, false);
            doc.DrawMeshGizmo(canvas, true);
        });

        // The same lines, and a square on every point in the area.
        LineRecorder recorder;
        doc.DrawMeshTiles(recorder);
        std::vector<QRect> squares;
        for (int m = 1; m <= doc.MeshCount; ++m) {
            const Mesh& mesh = doc.MeshList().at(m);
            for (int r = 1; r <= mesh.SegmentCount; ++r)
                for (int p = 1; p <= mesh.Segments.at(r).PointCount; ++p) {
                    const Vertex& v = mesh.Segments.at(r).Points.at(p);
                    const double x = v.X * zoom, y = v.Y * zoom;
                    if (doc.IsInDrawArea(x, y))
                        squares.push_back(QRect(int(std::nearbyint(x - 5)), int(std::nearbyint(y - 5)), 10, 10));
                }
        }
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        const double bare = Time([&] {
            image.fill(Qt::white);
            QPainter p(&image);
            QPen pen = ThinPen(modSettings::ColorMesh);
            p.setPen(pen);
            p.drawLines(recorder.Lines.data(), int(recorder.Lines.size()));
            pen.setColor(platform::ToQColor(modSettings::ColorMeshPoint));
            p.setPen(pen);
            p.drawRects(squares.data(), int(squares.size()));
        });
        std::printf("zoom %.0f: %zu lines, %zu handles\n", zoom, recorder.Lines.size(), squares.size());
        std::printf("  full redraw            %8.2f ms  (DrawMeshTiles %.2f ms, DrawMeshPoints %.2f ms)\n", full,
                    tiles, points);
        std::printf("  QPainter, same lines   %8.2f ms  (full redraw / QPainter = %.2f)\n", bare, full / bare);
    }
    return 0;
}
