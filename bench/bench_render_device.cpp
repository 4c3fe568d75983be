// The render device drawing one 1024 x 768 frame of textured tiles that
// cover the back buffer (32 x 32-pixel tiles, four triangles each, fanned
// about the centre, the white fill), with nearest and with bilinear
// sampling, beside clearing the buffer (alternating between two colours, so
// every clear writes every pixel anew). The texture lies square to the
// tiles, and again sheared so that v changes along each row (the general
// fill). Prints the best and the median of several runs and each frame's
// best over the clear's best, drawn in one strip and in as many strips as
// the machine's threads give (each frame and clear until read back).
//
//   bench_render_device         32-pixel tiles
//   bench_render_device N       N-pixel tiles
#include "render/RenderDevice.h"
#include "render/Spread.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768;

RenderVertex Vertex(float x, float y, float u, float v)
{
    RenderVertex r;
    r.X = x;
    r.Y = y;
    r.RHW = 1;
    r.Diffuse = 0x00FFFFFF;
    r.TU = u;
    r.TV = v;
    return r;
}

// The tiles' triangles, twelve vertices a tile; the texture repeats twice
// across and down each tile, v growing by `shear` times u.
std::vector<RenderVertex> Tiles(int side, float shear)
{
    std::vector<RenderVertex> out;
    for (int y = 0; y < kHeight; y += side)
        for (int x = 0; x < kWidth; x += side) {
            const float x0 = float(x), y0 = float(y), x1 = float(x + side), y1 = float(y + side);
            const RenderVertex c[4] = {Vertex(x0, y0, 0, 0), Vertex(x1, y0, 2, 2 * shear),
                                       Vertex(x1, y1, 2, 2 + 2 * shear), Vertex(x0, y1, 0, 2)};
            const RenderVertex m = Vertex((x0 + x1) / 2, (y0 + y1) / 2, 1, 1 + shear);
            for (int t = 0; t < 4; ++t) {
                out.push_back(c[t]);
                out.push_back(c[(t + 1) % 4]);
                out.push_back(m);
            }
        }
    return out;
}

struct Times {
    double best = 0, median = 0;
};

Times Measure(int runs, const std::function<void(int)>& f)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f(i);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}

// The pixels of `device` not of colour `rgb`.
long long Others(const RenderDevice& device, QRgb rgb)
{
    long long n = 0;
    for (int y = 0; y < device.Height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(device.Row(y));
        for (int x = 0; x < device.Width(); ++x)
            n += (row[x] & 0xFFFFFFu) != rgb;
    }
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    const int side = argc > 1 ? std::max(2, std::atoi(argv[1])) : 32;
    QImage texture(256, 256, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x)
            texture.setPixel(x, y, 0xFF000000u | random.bounded(0x1000000u));

    RenderDevice device(QSize(kWidth, kHeight), nullptr);
    device.SetTexture(std::make_shared<const QImage>(texture));
    const std::vector<RenderVertex> tiles = Tiles(side, 0), sheared = Tiles(side, 0.25f);
    const int triangles = int(tiles.size() / 3);

    // The frame covers every pixel once: drawn in one colour, no texture.
    {
        RenderDevice plain(QSize(kWidth, kHeight), nullptr);
        std::vector<RenderVertex> flat = tiles;
        for (RenderVertex& v : flat)
            v.Diffuse = 0x00123456;
        plain.DrawTriangleList(flat, triangles);
        if (const long long missed = Others(plain, 0x123456))
            std::printf("warning: the tiles leave %lld pixels uncovered\n", missed);
    }

    const int runs = 30;
    const QRgb colours[2] = {0x204060, 0x604020};
    // A frame is drawn, and a clear done, when the buffer is read.
    const auto frame = [&](const std::vector<RenderVertex>& v) {
        return [&](int) {
            device.DrawTriangleList(v, triangles);
            device.Row(0);
        };
    };
    std::printf("render device, %d x %d back buffer, %d-pixel tiles (%d triangles), %d runs\n", kWidth, kHeight,
                side, triangles, runs);
    // Drawn in one strip, then in as many as the machine gives.
    for (const int strips : {1, 0}) {
        render::SetMaxParts(strips);
        const Times clear = Measure(runs, [&](int i) {
            device.Clear(0xFF000000u | colours[i % 2]);
            device.Row(0);
        });
        if (const long long stale = Others(device, colours[(runs - 1) % 2]))
            std::printf("warning: the clear left %lld pixels\n", stale);
        device.SetTextureFilter(1);
        const Times nearest = Measure(runs, frame(tiles));
        device.SetTextureFilter(2);
        const Times bilinear = Measure(runs, frame(tiles));
        device.SetTextureFilter(1);
        const Times nearestSheared = Measure(runs, frame(sheared));
        device.SetTextureFilter(2);
        const Times bilinearSheared = Measure(runs, frame(sheared));
        std::printf("%d strip(s)           best     median\n", render::SpreadParts(kHeight));
        std::printf("  clear            %8.3f ms %8.3f ms\n", clear.best, clear.median);
        std::printf("  nearest frame    %8.3f ms %8.3f ms  %6.1f x clear  (target 10 x)\n", nearest.best,
                    nearest.median, nearest.best / clear.best);
        std::printf("  bilinear frame   %8.3f ms %8.3f ms  %6.1f x clear  (target 20 x)\n", bilinear.best,
                    bilinear.median, bilinear.best / clear.best);
        std::printf("  nearest sheared  %8.3f ms %8.3f ms  %6.1f x clear\n", nearestSheared.best,
                    nearestSheared.median, nearestSheared.best / clear.best);
        std::printf("  bilinear sheared %8.3f ms %8.3f ms  %6.1f x clear\n", bilinearSheared.best,
                    bilinearSheared.median, bilinearSheared.best / clear.best);
        std::printf("  per pixel        %8.2f ns nearest, %.2f ns bilinear\n",
                    nearest.best * 1e6 / (kWidth * kHeight), bilinear.best * 1e6 / (kWidth * kHeight));
    }
    return 0;
}
