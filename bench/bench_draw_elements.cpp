// The element layout drawers on a large document, beside the time QPainter
// alone takes to draw the same tile edges into the same image.
//
// Document: 100 elements of 25 x 40 tiles (100,000 tiles) in ten rows of ten,
// with joints on every side, tiling a 1920 x 1080 canvas, drawn into a
// 1920 x 1080 viewport: at zoom 1 all of it shows, at zoom 4 its top-left
// part. The whole layout is what an element window's redraw draws, with the
// handles off.
#include "BenchApp.h"
#include "BenchLines.h"
#include "BenchRecords.h"
#include "BenchTime.h"
#include "model/clsMesh.h"
#include "platform/Colour.h"
#include "shell/frmmain.h"

#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kElements = 100, kTilesX = 25, kTilesY = 40;
constexpr int kWidth = 1920, kHeight = 1080;

// Element e: a gently bent grid of tiles 6.8 x 2.4 pixels.
Element BentElement(int e)
{
    const double x0 = 12 + (e % 10) * 190.0, y0 = 12 + (e / 10) * 106.0;
    auto at = [&](int i, int j) {
        return Vertex{x0 + (i - 1) * 6.8 + 0.5 * std::sin(j * 0.1), y0 + (j - 1) * 2.4 + 0.3 * std::cos(i * 0.2),
                      0, 0, false};
    };
    Element el = CornerGridElement(kTilesX, kTilesY, at);
    el.SliceIndex = 1 + e % 10;
    return el;
}

clsMesh MakeDocument()
{
    clsMesh d;
    d.Initialize();
    CowList<Element> els{Element{}};
    for (int e = 0; e < kElements; ++e)
        els.append(BentElement(e));
    d.CopyElements(els);
    d.ElementCount = kElements;
    d.CreateJointsLeftRight(nullptr, 2, 1);
    d.CreateJointsTopBottom(nullptr, 2, 1);
    for (int e = 1; e <= kElements; ++e)
        d.ElementGridInitialize(e);
    return d;
}


}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    auto* frame = new frmmain;
    clsMesh doc = MakeDocument();
    std::printf("Document: %d elements x %d x %d tiles, joints on every side, handles off\n", kElements, kTilesX,
                kTilesY);
    for (double zoom : {1.0, 4.0}) {
        ZoomedView view(kWidth, kHeight, zoom);
        platform::Surface& canvas = view.Canvas();
        doc.ZoomFactor = zoom;
        doc.DrawSetArea(0, 0, kWidth, kHeight);

        const double tiles = Time([&] { doc.DrawElementTiles(canvas); });
        const double joints = Time([&] { doc.DrawJointTiles(canvas); });
        const double grid = Time([&] { doc.DrawElementGrid(canvas); });
        const double full = Time([&] {
            canvas.Cls();
            doc.DrawElementGrid(canvas);
            doc.DrawElementTiles(canvas);
            doc.DrawElementPoints(canvas, false);
            doc.DrawJointTiles(canvas);
            doc.DrawJointPoints(canvas, false);
            doc.DrawElementGizmo(canvas, true, 1.0, 0.0, 0.0);
            doc.DrawInfoText(canvas);
        });

        // The same tile edges, in one batch.
        LineRecorder recorder;
        doc.DrawElementTiles(recorder);
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        const double bare = Time([&] {
            QPainter p(&image);
            QPen pen = ThinPen(modSettings::ColorElement);
            p.setPen(pen);
            p.drawLines(recorder.Lines.data(), int(recorder.Lines.size()));
        });
        std::printf("zoom %.0f: %zu tile edges\n", zoom, recorder.Lines.size());
        std::printf("  whole layout            %8.2f ms  (target < %d ms)\n", full, zoom == 1 ? 60 : 10);
        std::printf("  DrawElementTiles        %8.2f ms  (QPainter, same edges %.2f ms: ratio %.2f, target <= 2)\n",
                    tiles, bare, tiles / bare);
        std::printf("  DrawJointTiles          %8.2f ms\n", joints);
        std::printf("  DrawElementGrid         %8.2f ms\n", grid);
    }
    delete frame;
    return 0;
}
