// The device's triangle fill against a slow, direct reading of its rules:
// every pixel tested against the three edge functions, colours and texel
// positions worked out per pixel. Random triangles, colours, coordinates
// and textures of every kind the fast fills pick between.
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace rendertest;

namespace reference {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b) != 0 && a < 0 ? 1 : 0);
}

double Nearest(double v)
{
    return std::nearbyint(v);
}

using Wide = __int128;

// floor(n / d), d > 0.
Wide FloorDivWide(Wide n, Wide d)
{
    const Wide q = n / d;
    // Division truncates toward zero, so a negative n with a remainder needs one less: n = -7, d =
    // 2 gives q = -3, remainder -1, result -4.
    return q - ((n % d) != 0 && n < 0 ? 1 : 0);
}

// n / d rounded to nearest, halves to even; d > 0.
Wide NearestDivWide(Wide n, Wide d)
{
    Wide q = FloorDivWide(n, d);
    // After the floor the remainder lies in [0, d), so twice it is compared with d: n = 5, d = 2
    // gives q = 2, twice = 2 = d with q even, kept at 2; n = 7 gives q = 3, odd, raised to 4.
    const Wide twice = 2 * (n - q * d);
    if (twice > d || (twice == d && (q & 1) != 0))
        ++q;
    return q;
}

std::int64_t Mod(Wide a, std::int64_t n)
{
    // Remainder moved into [0, n) for n > 0, so -1 mod 5 is 4; this wraps texel indices so the
    // texture repeats.
    const Wide r = a % n;
    return std::int64_t(r < 0 ? r + n : r);
}

// The vertices' t times size, moved by whole periods so that the first lies
// in [0, size), in 2^-32 texels (halves to even), held within 2^30 texels.
void Fixed32(const float (&t)[3], std::int64_t size, std::int64_t (&out)[3])
{
    // Whole periods of vertex 0: t0 = -1.3 with size 4 gives shift -8, so vertex 0 lands at -5.2 +
    // 8 = 2.8. A non-finite t0 shifts nothing.
    const double shift = std::isfinite(double(t[0])) ? std::floor(double(t[0])) * double(size) : 0.0;
    for (int i = 0; i < 3; ++i) {
        double v = double(t[i]) * double(size) - shift;
        if (!std::isfinite(v))
            v = 0;
        // The clamp keeps v times 2^32 within 2^62, inside int64, and later products within
        // __int128.
        v = std::clamp(v, -1073741824.0, 1073741824.0);
        out[i] = std::int64_t(std::nearbyint(v * 4294967296.0));
    }
}

// Shift 16 picks red, 8 green, 0 blue.
std::uint32_t Ch(std::uint32_t c, int shift) { return (c >> shift) & 0xFFu; }

// Each channel of the four texels mixed with weights (256 - a or a) times
// (256 - b or b), then divided by 65536, halves to even.
QRgb Mix(QRgb t00, QRgb t10, QRgb t01, QRgb t11, std::uint32_t a, std::uint32_t b)
{
    QRgb out = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
        // The four weights sum to 65536, so q never exceeds 255. Example a = 128, b = 0, channels
        // 10 and 11: s = 688128, q = 10, rest = 0x8000, q even so 10 stays.
        const std::uint64_t s = std::uint64_t(Ch(t00, shift)) * (256 - a) * (256 - b) +
                                std::uint64_t(Ch(t10, shift)) * a * (256 - b) +
                                std::uint64_t(Ch(t01, shift)) * (256 - a) * b + std::uint64_t(Ch(t11, shift)) * a * b;
        std::uint64_t q = s >> 16;
        const std::uint64_t rest = s & 0xFFFF;
        if (rest > 0x8000 || (rest == 0x8000 && (q & 1)))
            ++q;
        out |= std::uint32_t(q) << shift;
    }
    return out;
}

// A value linear over the screen, evaluated at a pixel's integer position.
struct Plane {
    double base = 0, dx = 0, dy = 0;
    double At(double x, double y) const { return base + dx * x + dy * y; }
};

// One triangle onto `buffer` by the rules, `filter` as the device's.
void Triangle(QImage& buffer, const QImage* texture, int filter, const RenderVertex* v)
{
    std::int64_t px[3], py[3];
    for (int i = 0; i < 3; ++i) {
        // A vertex beyond 2^21 pixels, or NaN, drops the whole triangle; snapped coordinates then
        // stay within 2^29, so the edge products below fit int64.
        if (!(std::abs(v[i].X) <= 2097152.0f && std::abs(v[i].Y) <= 2097152.0f))
            return;
        px[i] = std::int64_t(Nearest(double(v[i].X) * 256));
        py[i] = std::int64_t(Nearest(double(v[i].Y) * 256));
    }
    // Twice the signed area in 1/65536 pixel squared; zero or reversed winding draws nothing.
    const std::int64_t area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
    if (area <= 0)
        return;
    const auto covered = [&](std::int64_t x, std::int64_t y) {
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            const std::int64_t dx = px[j] - px[i], dy = py[j] - py[i];
            // Sampled at the pixel's whole coordinates; e is positive on the inner side of edge i
            // to j.
            const std::int64_t e = dx * (y * 256 - py[i]) - dy * (x * 256 - px[i]);
            const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
            // A pixel exactly on an edge (e == 0) counts only for a top or left edge, so on an
            // edge shared by two triangles it is drawn once.
            if (e < (topLeft ? 0 : 1))
                return false;
        }
        return true;
    };
    const double x0 = double(px[0]) / 256, y0 = double(py[0]) / 256;
    const double X1 = double(px[1] - px[0]) / 256, Y1 = double(py[1] - py[0]) / 256;
    const double X2 = double(px[2] - px[0]) / 256, Y2 = double(py[2] - py[0]) / 256;
    // area / 65536 is the determinant in whole pixels.
    const double inverseDet = 65536.0 / double(area);
    const auto plane = [&](double f0, double f1, double f2) {
        Plane p;
        // Cramer's rule for the gradient: solves f1 - f0 = dx X1 + dy Y1 and f2 - f0 = dx X2 + dy
        // Y2, then base makes At(x0, y0) = f0.
        p.dx = ((f1 - f0) * Y2 - (f2 - f0) * Y1) * inverseDet;
        p.dy = ((f2 - f0) * X1 - (f1 - f0) * X2) * inverseDet;
        p.base = f0 - p.dx * x0 - p.dy * y0;
        return p;
    };
    const std::uint32_t d[3] = {v[0].Diffuse, v[1].Diffuse, v[2].Diffuse};
    // Smooth only when the RGB of the vertices differ; alpha is ignored, and a flat triangle takes
    // vertex 0's colour.
    const bool smooth = ((d[0] ^ d[1]) | (d[0] ^ d[2])) & 0xFFFFFFu;
    Plane colour[3];
    for (int c = 0; c < 3; ++c)
        colour[c] = plane(Ch(d[0], 16 - 8 * c), Ch(d[1], 16 - 8 * c), Ch(d[2], 16 - 8 * c));
    // Filters 2 to 5 mix four texels; any other value takes the nearest one.
    const bool bilinear = filter >= 2 && filter <= 5;
    // Without a texture the sizes are 1, so Fixed32 still has a period to work with.
    const std::int64_t tw = texture ? texture->width() : 1, th = texture ? texture->height() : 1;
    const auto texel = [&](std::int64_t x, std::int64_t y) { return texture->pixel(int(x), int(y)) | 0xFF000000u; };
    std::int64_t fu[3], fv[3];
    Fixed32({v[0].TU, v[1].TU, v[2].TU}, tw, fu);
    Fixed32({v[0].TV, v[1].TV, v[2].TV}, th, fv);

    for (std::int64_t y = 0; y < buffer.height(); ++y) {
        for (std::int64_t x = 0; x < buffer.width(); ++x) {
            if (!covered(x, y))
                continue;
            std::uint32_t c[3];
            for (int k = 0; k < 3; ++k) {
                const double at = colour[k].At(double(x), double(y));
                // Smooth values above 255 become 255, values at or below 0 become 0, and the rest
                // round halves to even.
                c[k] = smooth ? (at > 0 ? std::uint32_t(Nearest(std::min(at, 255.0))) : 0) : Ch(d[0], 16 - 8 * k);
            }
            QRgb out = 0xFF000000u | (c[0] << 16) | (c[1] << 8) | c[2];
            if (texture) {
                // The exact position over the snapped triangle: with weights
                // w1, w2 of vertices 1 and 2 times the area,
                // (U0 area + w1 (U1 - U0) + w2 (U2 - U0)) / area.
                const std::int64_t sx = x * 256 - px[0], sy = y * 256 - py[0];
                // Edge functions of the snapped triangle: at vertex 1, w1 = area and w2 = 0.
                const std::int64_t w1 = sx * (py[2] - py[0]) - sy * (px[2] - px[0]);
                const std::int64_t w2 = (px[1] - px[0]) * sy - (py[1] - py[0]) * sx;
                const auto at = [&](const std::int64_t (&f)[3]) {
                    // Wide, since an f near 2^62 times an area near 2^60 overflows int64.
                    return Wide(f[0]) * area + Wide(w1) * (f[1] - f[0]) + Wide(w2) * (f[2] - f[0]);
                };
                const Wide nu = at(fu), nv = at(fv);
                QRgb t;
                if (!bilinear) {
                    // f carries 32 fractional bits, so dividing by area times 2^32 floors the
                    // position to a texel, then wraps it.
                    t = texel(Mod(FloorDivWide(nu, Wide(area) << 32), tw), Mod(FloorDivWide(nv, Wide(area) << 32), th));
                } else {
                    // 256 (position - 1/2) to the nearest.
                    const Wide qu = NearestDivWide(nu - (Wide(area) << 31), Wide(area) << 24);
                    const Wide qv = NearestDivWide(nv - (Wide(area) << 31), Wide(area) << 24);
                    // ix already lies in [0, tw), so the neighbour ix + 1 wraps with a plain %.
                    const std::int64_t ix = Mod(FloorDivWide(qu, 256), tw), iy = Mod(FloorDivWide(qv, 256), th);
                    t = Mix(texel(ix, iy), texel((ix + 1) % tw, iy), texel(ix, (iy + 1) % th),
                            texel((ix + 1) % tw, (iy + 1) % th), std::uint32_t(Mod(qu, 256)), std::uint32_t(Mod(qv, 256)));
                }
                QRgb m = 0xFF000000u;
                for (int k = 0; k < 3; ++k)
                    m |= ((Ch(t, 16 - 8 * k) * c[k] + 127) / 255) << (16 - 8 * k);
                out = m;
            }
            // Each covered pixel is overwritten without blending, so a later triangle wins.
            buffer.setPixel(int(x), int(y), out);
        }
    }
}

}  // namespace reference

namespace {

QImage RandomTexture(QRandomGenerator& random, int w, int h)
{
    // Opaque random colours.
    QImage t(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.setPixel(x, y, 0xFF000000u | random.bounded(0x1000000u));
    return t;
}

}  // namespace

// Every fill the device picks (flat or smooth colour, white or not, no
// texture, nearest or bilinear, texture sides powers of two or not, u and v
// far outside 0..1) gives the reference's pixels.
TEST(RenderFill, MatchesTheRulesPixelForPixel)
{
    // A fixed seed makes every run draw the same triangles.
    QRandomGenerator random(27);
    const QSize size(61, 47);
    const QSize textureSizes[] = {{1, 1}, {2, 2}, {16, 8}, {5, 3}, {7, 64}, {33, 17}};
    // 0x00FFFFFF is white with alpha 0; the reference ignores alpha.
    const std::uint32_t colours[] = {0xFFFFFFFF, 0x00FFFFFF, 0xFF808080, 0xFF10E0FF, 0xFF000000};
    const auto coordinate = [&](double range) { return float((random.generateDouble() * 2 - 1) * range); };
    int drawn = 0;
    for (int round = 0; round < 600; ++round) {
        const QSize ts = textureSizes[round % std::size(textureSizes)];
        const auto texture = std::make_shared<const QImage>(RandomTexture(random, ts.width(), ts.height()));
        // Untextured every 7th round, smooth every 5th, u and v up to 40 every 3rd, reach 200
        // every 4th, rectangles where round % 4 == 1.
        const bool textured = round % 7 != 0;
        const int filter = int(random.bounded(7));
        const bool smooth = round % 5 == 0;
        const double uvRange = round % 3 == 0 ? 40.0 : 2.0;
        const double reach = round % 4 == 0 ? 200.0 : 40.0;

        RenderDevice device(size, nullptr);
        device.SetTexture(textured ? texture : nullptr);
        device.SetTextureFilter(filter);
        QImage expected(size, QImage::Format_RGB32);
        // Black background, so drawn counts only pixels the triangles made non-black.
        expected.fill(QColor(0, 0, 0));

        std::vector<RenderVertex> list;
        for (int t = 0; t < 4; ++t) {
            const std::uint32_t colour = colours[random.bounded(int(std::size(colours)))];
            if (round % 4 == 1) {
                // A rectangle, u across and v down: v keeps along each row.
                const float x0 = 30 + coordinate(reach), y0 = 23 + coordinate(reach);
                // x1 and y1 exceed x0 and y0 by 1 to 40 pixels.
                const float x1 = x0 + 1 + float(random.bounded(int(reach))), y1 = y0 + 1 + float(random.bounded(int(reach)));
                const float u0 = coordinate(uvRange), u1 = coordinate(uvRange);
                const float v0 = coordinate(uvRange), v1 = coordinate(uvRange);
                const RenderVertex c[4] = {V(x0, y0, colour, u0, v0), V(x1, y0, colour, u1, v0),
                                           V(x1, y1, colour, u1, v1), V(x0, y1, colour, u0, v1)};
                // Both halves have positive area and share the diagonal c0 to c2, which the
                // top-left rule draws once.
                const RenderVertex halves[2][3] = {{c[0], c[1], c[2]}, {c[0], c[2], c[3]}};
                for (const auto& tri : halves) {
                    list.insert(list.end(), tri, tri + 3);
                    reference::Triangle(expected, textured ? texture.get() : nullptr, filter, tri);
                }
                continue;
            }
            RenderVertex tri[3];
            for (RenderVertex& v : tri) {
                // Some corners on whole or half pixels, where the rules' ties lie.
                const bool grid = random.bounded(3) == 0;
                // Grid corners in half pixels from -2 to 32.5 across, -2 to 25.5 down.
                v = V(grid ? float(random.bounded(-4, 66)) / 2 : 30 + coordinate(reach),
                      grid ? float(random.bounded(-4, 52)) / 2 : 23 + coordinate(reach),
                      smooth ? 0xFF000000u | random.bounded(0x1000000u) : colour, coordinate(uvRange),
                      coordinate(uvRange));
            }
            // The reference draws only positive area, so a reversed triangle is turned around.
            if ((tri[1].X - tri[0].X) * (tri[2].Y - tri[0].Y) - (tri[2].X - tri[0].X) * (tri[1].Y - tri[0].Y) < 0)
                std::swap(tri[1], tri[2]);
            list.insert(list.end(), tri, tri + 3);
            reference::Triangle(expected, textured ? texture.get() : nullptr, filter, tri);
        }
        // One call after the reference drew each triangle in the same order, so overlaps resolve
        // alike.
        device.DrawTriangleList(list, int(list.size() / 3));

        int differ = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const std::uint32_t want = expected.pixel(x, y) & 0xFFFFFFu;
                drawn += want != 0;
                // At most three failures are reported, and the rounds stop at the first that
                // differs.
                if (Px(device, x, y) != want && ++differ <= 3)
                    ADD_FAILURE() << "round " << round << " pixel " << x << "," << y << ": " << std::hex
                                  << Px(device, x, y) << " want " << want;
            }
        if (differ)
            break;
    }
    // Out of 600 × 61 × 47 pixel checks, enough must be non-black for the comparison to mean
    // something.
    EXPECT_GT(drawn, 100000);
}
