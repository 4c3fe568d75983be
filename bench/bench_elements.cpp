// Element building and texture placement. Prints:
// - building a 200 x 200 point mesh as 32 slices through the drawing
//   window's "Create Elements" (build, history step, element window),
//   beside a plain copy of the same number of tiles;
// - time per tile at 8 and 32 slices of 200 x 200 points and at 100 x 100;
// - the memory the command adds, beside the size of the tile data;
// - texture maps of 1,000 and 10,000 elements, time per element.
#include "BenchApp.h"
#include "BenchMemory.h"
#include "model/clsMesh.h"
#include "shell/DocumentWindowHost.h"
#include "shell/ToolWindowControls.h"
#include "shell/frmPattern.h"
#include "shell/frmmain.h"
#include "shell/modGlobal.h"
#include "shell/modView.h"

#include <QElapsedTimer>
#include <algorithm>
#include <QLineEdit>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {

Mesh GridMesh(std::int32_t rows, std::int32_t points)
{
    Mesh m;
    m.Segments.append(Segment{});
    for (std::int32_t r = 1; r <= rows; ++r) {
        Segment s;
        s.Points.append(Vertex{});
        for (std::int32_t p = 1; p <= points; ++p)
            s.Points.append(Vertex{10.0 + p * 3.0, 10.0 + r * 3.0, 0xFF, 3, false});
        s.PointCount = points;
        m.Segments.append(s);
    }
    m.SegmentCount = rows;
    return m;
}

std::shared_ptr<clsMesh> MeshDocument(std::int32_t side)
{
    auto doc = std::make_shared<clsMesh>();
    doc->Initialize();
    doc->AddMesh(GridMesh(side, side));
    return doc;
}

// Closes every document window but `keep` without asking.
void CloseOthers(frmmain* frame, frmPattern* keep)
{
    for (IDocumentWindow* d : frame->DocumentWindows()) {
        auto* w = dynamic_cast<frmPattern*>(d);
        if (w && w != keep) {
            w->SetChanged(false);
            w->CloseWindow();
        }
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Seconds of the quickest of `runs` builds of `side` x `side` points as
// `slices` slices.
double BuildTime(frmmain* frame, frmPattern* keep, std::int32_t side, std::int32_t slices, int runs)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        auto doc = MeshDocument(side);
        QElapsedTimer t;
        t.start();
        doc->CreateElements(keep, slices, 2, false, true, false);
        const double s = t.nsecsElapsed() / 1e9;
        best = std::min(best, s);
        CloseOthers(frame, keep);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    // Every tile grid from fresh memory, as in a first build: without this
    // the allocator's moving threshold keeps some sizes in reused memory
    // and others not, which changes the time per tile by up to 3x.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
    BenchApp app(argc, argv);
    auto* frame = new frmmain;
    frame->ShowAtStart();
    QCoreApplication::processEvents();
    auto* w = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Pattern, false));
    if (!w)
        return 1;
    QWidget* tool = modView::GetToolWindow(modView::ToolWindow::MeshOptions);
    auto* slicesBox = tool ? tool->findChild<QLineEdit*>(QStringLiteral("txtElementSliceCount")) : nullptr;
    if (!slicesBox)
        return 1;

    // "Create Elements" on 200 x 200 points as 32 slices.
    const std::int32_t side = 200;
    const std::int32_t slices = 32;
    const std::int64_t tiles = std::int64_t(side - 1) * (side - 1) * slices;
    const double tileMB = double(tiles) * sizeof(Tile) / (1024.0 * 1024.0);
    slicesBox->setText(QString::number(slices));
    double command = 1e300;
    for (int run = 0; run < 3; ++run) {
        // A fresh drawing window each time, so that no history holds the
        // last run's elements.
        auto* d = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Pattern, false));
        if (!d)
            return 1;
        d->SetMeshEngine(MeshDocument(side));
        QCoreApplication::processEvents();
        const double before = ResidentMB();
        QElapsedTimer t;
        t.start();
        d->CreateElements();
        command = std::min(command, t.nsecsElapsed() / 1e6);
        const double after = ResidentMB();
        if (run == 0)
            std::printf("memory added by the build, its step and the element window %.1f MB, tile data %.1f MB: "
                        "ratio %.2f\n",
                        after - before, tileMB, (after - before) / tileMB);
        d->SetChanged(false);
        d->CloseWindow();
        CloseOthers(frame, w);
    }
    std::printf("Create Elements, %d x %d points, %d slices: %lld tiles, %.1f ms (build, step, window)\n", side,
                side, slices, (long long)tiles, command);
    QElapsedTimer t;

    // A plain copy of the same tile data.
    {
        std::vector<Tile> source(std::size_t(tiles / slices));
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i].Points[1].X = double(i);
        double best = 1e300;
        for (int run = 0; run < 3; ++run) {
            t.restart();
            std::vector<Tile> copy;
            copy.reserve(std::size_t(tiles));
            for (int s = 0; s < slices; ++s)
                copy.insert(copy.end(), source.begin(), source.end());
            best = std::min(best, t.nsecsElapsed() / 1e6);
            if (copy.size() != std::size_t(tiles))
                return 1;
        }
        std::printf("plain copy of %lld tiles: %.1f ms; the build command is %.2fx of it\n", (long long)tiles, best,
                    command / best);
    }

    // Time per tile.
    // The window that every build opens is a fixed cost: measured on a
    // one-tile build and taken off.
    const double fixed = BuildTime(frame, w, 2, 1, 5);
    const auto perTile = [&](std::int32_t s, std::int32_t n) {
        const double all = BuildTime(frame, w, s, n, 5);
        const double tiles = double(s - 1) * (s - 1) * n;
        std::printf("  %3d x %3d points, %2d slices: %.1f ms, %.1f ns per tile (%.1f ns with the window)\n", s, s, n,
                    all * 1e3, (all - fixed) / tiles * 1e9, all / tiles * 1e9);
        return (all - fixed) / tiles;
    };
    std::printf("builds (fixed cost of the element window %.2f ms):\n", fixed * 1e3);
    const double p8 = perTile(200, 8);
    const double p32 = perTile(200, 32);
    const double p100 = perTile(100, 32);
    std::printf("per tile, largest / smallest: %.2f\n", std::max({p8, p32, p100}) / std::min({p8, p32, p100}));

    // Texture maps: pieces of 10 slices, two materials.
    double perElement[2] = {0, 0};
    double warmPerElement[2] = {0, 0};
    std::vector<char> flush(std::size_t(64) << 20);
    const std::int32_t counts[2] = {1000, 10000};
    for (int k = 0; k < 2; ++k) {
        const std::int32_t n = counts[k];
        auto doc = std::make_shared<clsMesh>();
        doc->Initialize();
        doc->NewMaterial(QStringLiteral("A"), 0x112233, QStringLiteral("a.bmp"), 2, 1);
        doc->NewMaterial(QStringLiteral("B"), 0x445566, QStringLiteral("b.bmp"), 3, 2);
        CowList<Element> list{Element{}};
        for (std::int32_t i = 1; i <= n; ++i) {
            Element e;
            e.TileXCount = 4;
            e.TileYCount = 3;
            e.Grid.TilesX = 4;
            e.Grid.TilesY = 3;
            e.Grid.Width = 40;
            e.Grid.Height = 30;
            e.ParentIndex = (i - 1) / 10 * 10 + 1;
            e.SliceIndex = (i - 1) % 10 + 1;
            e.MaterialIndex = 1 + i % 2;
            list.append(e);
        }
        doc->CopyElements(list);
        doc->ElementCount = n;
        // Warm: the elements stay in the caches between runs; cold: the
        // caches are filled with other data before each run.
        double warm = 1e300;
        double cold = 1e300;
        for (int run = 0; run < 5; ++run) {
            t.restart();
            doc->ElementBuildTextureMaps();
            warm = std::min(warm, t.nsecsElapsed() / 1e9);
            for (char& c : flush)
                c = char(c + 1);
            t.restart();
            doc->ElementBuildTextureMaps();
            cold = std::min(cold, t.nsecsElapsed() / 1e9);
        }
        perElement[k] = cold / n;
        warmPerElement[k] = warm / n;
        std::printf("texture maps of %d elements: cold %.3f ms, %.1f ns per element; warm %.1f ns per element\n", n,
                    cold * 1e3, perElement[k] * 1e9, warmPerElement[k] * 1e9);
    }
    std::printf("texture maps per element, 10,000 / 1,000: cold %.2f, warm %.2f\n", perElement[1] / perElement[0],
                warmPerElement[1] / warmPerElement[0]);

    CloseOthers(frame, nullptr);
    delete frame;
    return 0;
}
