// Building left/right and top/bottom joints for 10, 100 and 1,000 elements of
// 32 x 64 tiles, with the main frame's progress strip and log, and the texture
// height of every top joint quad. Elements beyond the hundredth reuse the
// tile grids of the first hundred (shared, as copies of a document share
// them), which keeps the largest document within about 50 MB.
#include "BenchApp.h"
#include "BenchRecords.h"
#include "model/clsMesh.h"
#include "shell/frmmain.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTilesX = 32, kTilesY = 64, kDistinct = 100;

// A gently bent grid of nx by ny tiles, offset by element number e.
Element BentElement(int e, int nx, int ny)
{
    auto at = [&](int i, int j) {
        const double x = 40.0 * e + i * 1.0 + 0.3 * std::sin(j * 0.1);
        const double y = j * 1.5 + 0.2 * std::cos(i * 0.2 + e);
        return Vertex{x, y, 0, 0, false};
    };
    Element el = CornerGridElement(nx, ny, at);
    el.Grid.TilesX = nx;
    el.Grid.TilesY = ny;
    el.TextureMap.DU = 1.0 / nx;
    el.TextureMap.DV = 1.0 / ny;
    return el;
}

// n elements in a matrix of 10 slices by n / 10 pieces.
clsMesh MakeDocument(int n, const std::vector<Element>& grids)
{
    clsMesh d;
    d.Initialize();
    QList<Element> els{Element{}};
    for (int e = 0; e < n; ++e)
        els.append(grids[std::size_t(e % kDistinct)]);
    d.ElementCount = n;
    d.CopyElements(els);
    const int nx = 10, ny = n / 10;
    Grid2D<std::int32_t> m(nx, ny);
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i)
            m.Set(i, j, (j - 1) * nx + i);
    d.CopyElementMatrix(m);
    d.ElementMatrixNX = nx;
    d.ElementMatrixNY = ny;
    return d;
}

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    auto* frame = new frmmain;
    frame->show();
    std::vector<Element> grids;
    for (int e = 0; e < kDistinct; ++e)
        grids.push_back(BentElement(e, kTilesX, kTilesY));

    std::printf("%9s %9s %12s %12s %14s %12s %14s\n", "elements", "quads", "build ms", "ns per quad", "maps ms",
                "top DV ms", "ns per DV");
    double perQuad10 = 0, perQuad1000 = 0, build1000 = 0;
    for (int n : {10, 100, 1000}) {
        clsMesh d = MakeDocument(n, grids);
        const double quads = double(n) * (2 * kTilesY + 2 * kTilesX);
        double best = 1e300;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer t;
            t.start();
            d.CreateJointsLeftRight(nullptr, 10, 1);
            d.CreateJointsTopBottom(nullptr, 10, 1);
            best = std::min(best, Ms(t));
        }
        QElapsedTimer tm;
        tm.start();
        d.JointsBuildTextureMaps();
        const double maps = Ms(tm);
        double dvBest = 1e300;
        double sum = 0;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer t;
            t.start();
            for (std::int32_t e = 1; e <= n; ++e)
                for (std::int32_t c = 1; c <= kTilesX; ++c)
                    sum += d.JointTopDV(e, c);
            dvBest = std::min(dvBest, Ms(t));
        }
        const double perQuad = best * 1e6 / quads;
        std::printf("%9d %9.0f %12.2f %12.1f %14.2f %12.3f %14.1f   (sum %g)\n", n, quads, best, perQuad, maps, dvBest,
                    dvBest * 1e6 / (double(n) * kTilesX), sum);
        if (n == 10)
            perQuad10 = perQuad;
        if (n == 1000) {
            perQuad1000 = perQuad;
            build1000 = best;
        }
    }
    std::printf("per-quad time at 1,000 elements / at 10: %.2f (target <= 1.5); 1,000-element build %.1f ms "
                "(target < 500)\n",
                perQuad1000 / perQuad10, build1000);
    delete frame;
    return 0;
}
