#include "RenderTestSupport.h"
#include "platform/Surface.h"
#include "render/Spread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

using namespace rendertest;

namespace {

using Pixel = std::pair<int, int>;

// The pixels one triangle list covers on a black device.
std::set<Pixel> Coverage(QSize size, std::initializer_list<RenderVertex> vertices)
{
    RenderDevice d(size, nullptr);
    const std::vector<RenderVertex> list(vertices);
    d.DrawTriangleList(list, int(list.size() / 3));
    std::set<Pixel> covered;
    for (int y = 0; y < d.Height(); ++y)
        for (int x = 0; x < d.Width(); ++x)
            if (Px(d, x, y) != 0)
                covered.insert({x, y});
    return covered;
}

std::set<Pixel> Box(int x0, int y0, int x1, int y1)
{
    std::set<Pixel> r;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            r.insert({x, y});
    return r;
}

QImage Texture(std::initializer_list<std::initializer_list<QRgb>> rows)
{
    const int h = int(rows.size()), w = int(rows.begin()->size());
    QImage t(w, h, QImage::Format_RGB32);
    int y = 0;
    for (const auto& row : rows) {
        int x = 0;
        for (const QRgb c : row)
            t.setPixel(x++, y, 0xFF000000u | c);
        ++y;
    }
    return t;
}

const RenderVertex White[3] = {};

}  // namespace

TEST(RenderDevice, StartsBlackOfTheRoundedSizeAndClears)
{
    EXPECT_EQ(RenderDevice::BackBufferSize(640, 480), QSize(640, 480));
    EXPECT_EQ(RenderDevice::BackBufferSize(639.5, 480.5), QSize(640, 480));
    EXPECT_EQ(RenderDevice::BackBufferSize(640.5, 481.5), QSize(640, 482));
    EXPECT_TRUE(RenderDevice::BackBufferSize(0.4, 10).isEmpty());
    EXPECT_TRUE(RenderDevice::BackBufferSize(std::nan(""), 10).isEmpty());
    EXPECT_TRUE(RenderDevice::BackBufferSize(10, 1e9).isEmpty());

    RenderDevice d(QSize(8, 4), nullptr);
    EXPECT_EQ(d.BackBuffer().format(), QImage::Format_RGB32);
    EXPECT_EQ(Px(d, 0, 0), 0u);
    EXPECT_EQ(Px(d, 7, 3), 0u);
    EXPECT_EQ(d.Row(4), nullptr);
    EXPECT_EQ(d.Row(-1), nullptr);
    d.Clear(0xFF123456);
    EXPECT_EQ(Px(d, 3, 2), 0x123456u);
    // Bytes blue, green, red, unused.
    EXPECT_EQ(d.Row(0)[0], 0x56);
    EXPECT_EQ(d.Row(0)[2], 0x12);
}

// Rules 1, 3 and 4: whole-number rectangles cover their columns and rows
// less the right and bottom ones; triangles sharing an edge cover each
// pixel once; counter-clockwise triangles are culled.
TEST(RenderDevice, CoverageFollowsTheTopLeftRule)
{
    const QSize size(12, 10);
    EXPECT_EQ(Coverage(size, {V(2, 1), V(6, 1), V(6, 4), V(2, 1), V(6, 4), V(2, 4)}), Box(2, 1, 6, 4));

    // Two halves of the square along either diagonal, and the four triangles
    // of a tile fanned about its centre: disjoint, together the square.
    const std::vector<std::vector<RenderVertex>> splits = {
        {V(1, 1), V(9, 1), V(9, 9), V(1, 1), V(9, 9), V(1, 9)},
        {V(1, 1), V(9, 1), V(1, 9), V(9, 1), V(9, 9), V(1, 9)},
        {V(1, 1), V(9, 1), V(5, 5), V(9, 1), V(9, 9), V(5, 5), V(9, 9), V(1, 9), V(5, 5), V(1, 9), V(1, 1), V(5, 5)},
        {V(1.5f, 1.25f), V(8.75f, 1.5f), V(5.1f, 4.9f), V(8.75f, 1.5f), V(8.5f, 8.5f), V(5.1f, 4.9f),
         V(8.5f, 8.5f), V(1.25f, 8.75f), V(5.1f, 4.9f), V(1.25f, 8.75f), V(1.5f, 1.25f), V(5.1f, 4.9f)},
    };
    for (const auto& split : splits) {
        std::set<Pixel> all;
        std::size_t total = 0;
        for (std::size_t t = 0; t < split.size(); t += 3) {
            const auto part = Coverage(size, {split[t], split[t + 1], split[t + 2]});
            total += part.size();
            all.insert(part.begin(), part.end());
        }
        EXPECT_EQ(total, all.size()) << "a pixel covered twice";
        if (split[0].X == 1) {
            EXPECT_EQ(all, Box(1, 1, 9, 9));
        }
    }

    // The same rectangle wound counter-clockwise draws nothing.
    EXPECT_TRUE(Coverage(size, {V(2, 1), V(2, 4), V(6, 4), V(2, 1), V(6, 4), V(6, 1)}).empty());
    // Degenerate: nothing.
    EXPECT_TRUE(Coverage(size, {V(2, 1), V(6, 1), V(10, 1)}).empty());
}

// Rule 2: positions snap to 1/256 pixel; vertices not finite or far away
// drop their triangle; a triangle reaching past the buffer is clipped.
TEST(RenderDevice, VerticesSnapAndBadOnesDropTheTriangle)
{
    const QSize size(8, 4);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float left;
        std::set<Pixel> covered;
    };
    const Case cases[] = {
        {"snaps onto column 2", 2.0019f, Box(2, 0, 6, 2)},
        {"snaps past column 2", 2.003f, Box(3, 0, 6, 2)},
        {"just inside the limit", -2097152.0f, Box(0, 0, 6, 2)},
        {"beyond the limit", -2097153.0f, {}},
        {"not a number", nan, {}},
        {"infinite", -inf, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Coverage(size, {V(c.left, 0), V(6, 0), V(6, 2), V(c.left, 0), V(6, 2), V(c.left, 2)}), c.covered)
            << c.name;
}

// Rule 5: colours interpolate; a texture is modulated by the vertex colour.
TEST(RenderDevice, ColoursInterpolateAndModulateTheTexture)
{
    RenderDevice d(QSize(10, 10), nullptr);
    const RenderVertex tri[3] = {V(0, 0, 0xFFFF0000), V(8, 0, 0xFF00FF00), V(0, 8, 0xFF0000FF)};
    d.DrawTriangleList(tri, 1);
    EXPECT_EQ(Px(d, 0, 0), 0xFF0000u);
    EXPECT_EQ(Px(d, 2, 2), 0x804040u);  // weights 1/2, 1/4, 1/4; 127.5 to even
    EXPECT_EQ(Px(d, 4, 0), 0x808000u);

    d.SetTexture(std::make_shared<const QImage>(Texture({{0x80FF40}})));
    Rect(d, 0, 0, 4, 4, 0xFFFFFFFF);
    Rect(d, 4, 0, 8, 4, 0x00FFFFFF);  // alpha 0 is not read
    Rect(d, 0, 4, 4, 8, 0xFF808080);
    EXPECT_EQ(Px(d, 1, 1), 0x80FF40u);
    EXPECT_EQ(Px(d, 5, 1), 0x80FF40u);
    EXPECT_EQ(Px(d, 1, 5), 0x408020u);  // (t c + 127) div 255
    d.SetTexture(nullptr);
    Rect(d, 0, 0, 4, 4, 0xFF0000FF);
    EXPECT_EQ(Px(d, 1, 1), 0x0000FFu);
}

// Rule 6: nearest and bilinear sampling, wrapping both ways.
TEST(RenderDevice, TexturesWrapAndFilterNearestOrBilinear)
{
    const auto texture = std::make_shared<const QImage>(Texture({{0x000000, 0xC8C8C8}, {0x000000, 0xC8C8C8}}));
    struct Case {
        int filter;
        float u0;
        std::uint32_t expected[8];  // grey level of columns 0..7
    };
    const Case cases[] = {
        {0, 0, {0, 0, 0, 0, 200, 200, 200, 200}},
        {1, -3, {0, 0, 0, 0, 200, 200, 200, 200}},
        {2, 0, {100, 50, 0, 50, 100, 150, 200, 150}},
        {3, 1, {100, 50, 0, 50, 100, 150, 200, 150}},
        {5, -3, {100, 50, 0, 50, 100, 150, 200, 150}},
        {7, 0, {0, 0, 0, 0, 200, 200, 200, 200}},
    };
    for (const Case& c : cases) {
        RenderDevice d(QSize(8, 8), nullptr);
        d.SetTexture(texture);
        d.SetTextureFilter(c.filter);
        Rect(d, 0, 0, 8, 8, 0xFFFFFFFF, 1, c.u0, c.u0 - 2);
        for (int x = 0; x < 8; ++x)
            for (int y : {0, 5})
                EXPECT_EQ(Px(d, x, y), c.expected[x] * 0x010101u) << "filter " << c.filter << " u0 " << c.u0 << " x " << x;
    }

    // v = 0 is the top row; v wraps too.
    RenderDevice d(QSize(4, 8), nullptr);
    d.SetTexture(std::make_shared<const QImage>(Texture({{0xFF0000}, {0x00FF00}})));
    Rect(d, 0, 0, 4, 8, 0xFFFFFFFF, 2, 0, -1);
    const std::uint32_t rows[8] = {0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00, 0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00};
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(Px(d, 1, y), rows[y]) << y;
}

// Rule 7: lines leave out their last pixel; ends round halves to even.
TEST(RenderDevice, LinesStepAlongTheLongerAxis)
{
    struct Case {
        const char* name;
        RenderVertex a, b;
        std::set<Pixel> pixels;
    };
    const Case cases[] = {
        {"shallow", V(0, 0), V(5, 2), {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {"reversed", V(5, 2), V(0, 0), {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}}},
        {"steep", V(1, 0), V(2, 3), {{1, 0}, {1, 1}, {2, 2}}},
        {"ends to even", V(0.5f, 0.5f), V(3.5f, 0.5f), {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"no length once rounded", V(2, 2), V(2.4f, 1.6f), {}},
        {"clipped", V(-3, 1), V(3, 1), {{0, 1}, {1, 1}, {2, 1}}},
        {"far end", V(0, 0), V(3000000, 0), {}},
        {"not a number", V(std::nanf(""), 0), V(3, 0), {}},
    };
    for (const Case& c : cases) {
        RenderDevice d(QSize(8, 4), nullptr);
        const RenderVertex strip[2] = {c.a, c.b};
        d.DrawLineStrip(strip, 1);
        std::set<Pixel> drawn;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                if (Px(d, x, y))
                    drawn.insert({x, y});
        EXPECT_EQ(drawn, c.pixels) << c.name;
    }

    // A strip of 4 or more lines; the count never reads past the array.
    RenderDevice d(QSize(8, 8), nullptr);
    const RenderVertex square[3] = {V(1, 1), V(5, 1), V(5, 5)};
    d.DrawLineStrip(square, 100);
    EXPECT_EQ(Px(d, 4, 1), 0xFFFFFFu);
    EXPECT_EQ(Px(d, 5, 4), 0xFFFFFFu);
    EXPECT_EQ(Px(d, 5, 5), 0u);
}

// Rule 8: blended lines mix s s + d d per channel; plain ones overwrite.
TEST(RenderDevice, LinesBlendOrOverwrite)
{
    struct Case {
        bool blend;
        std::uint32_t picture, line, expected;
    };
    const Case cases[] = {
        {false, 0x40FF00, 0xFF80FF10, 0x80FF10},
        {true, 0x40FF00, 0xFF80FF10, 0x50FF01},
        {true, 0x000000, 0xFF000000, 0x000000},
        {true, 0xFFFFFF, 0xFF808080, 0xFFFFFF},
        {true, 0x000000, 0xFF0C0C0C, 0x010101},  // 144 / 255 rounds up
    };
    for (const Case& c : cases) {
        RenderDevice d(QSize(4, 2), nullptr);
        d.Clear(c.picture);
        d.SetBlend(c.blend);
        const RenderVertex line[2] = {V(0, 0, c.line), V(4, 0, c.line)};
        d.DrawLineStrip(line, 1);
        EXPECT_EQ(Px(d, 2, 0), c.expected) << std::hex << c.picture << " " << c.line;
        EXPECT_EQ(Px(d, 2, 1), c.picture);
    }
}

// Rule 10: later draws cover earlier ones; presenting stretches the back
// buffer over the target's picture.
TEST(RenderDevice, LaterDrawsCoverEarlierOnesAndPresentStretches)
{
    platform::ImageSurface target(QSize(16, 8));
    RenderDevice d(QSize(8, 4), &target);
    Rect(d, 0, 0, 6, 4, 0xFFFF0000);
    Rect(d, 2, 0, 8, 4, 0xFF0000FF);
    EXPECT_EQ(Px(d, 1, 1), 0xFF0000u);
    EXPECT_EQ(Px(d, 3, 1), 0x0000FFu);
    d.Present();
    const QImage shown = target.Image();
    EXPECT_EQ(shown.pixel(2, 3) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown.pixel(8, 5) & 0xFFFFFF, 0x0000FFu);

    // A target gone before the device is not painted.
    auto gone = std::make_unique<platform::ImageSurface>(QSize(4, 4));
    RenderDevice orphan(QSize(4, 4), gone.get());
    gone.reset();
    orphan.Present();
}

// A queue of triangles drawn in strips side by side gives the pixels of one
// strip: textured quads turned at several angles and scaled, nearest and
// bilinear, white and tinted, textures changing between lists, corners on
// and past the buffer's edges and on strip edges; lines and text between
// lists draw the queue first, and a clear drops it.
TEST(RenderDevice, StripsSideBySideDrawAsOne)
{
    QImage picture(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 8, (x * 7) ^ (y * 3)));
    const auto wide = std::make_shared<const QImage>(picture);
    const auto odd = std::make_shared<const QImage>(picture.copy(0, 0, 13, 7));
    const QSize size(203, 191);
    const auto draw = [&](int strips) {
        render::SetMaxParts(strips);
        RenderDevice d(size, nullptr);
        d.Clear(0xFF102030);
        d.DrawTriangleList(std::vector<RenderVertex>(3, V(0, 0)), 1);
        d.Clear(0xFF203040);  // drops the queue
        int n = 0;
        for (const double angle : {0.0, 0.3, 1.1, 2.5, 4.0}) {
            for (const double scale : {0.4, 1.0, 3.7}) {
                const double c = std::cos(angle) * 60 * scale, s = std::sin(angle) * 60 * scale;
                const double cx = 101.5 + 80 * std::cos(n * 0.7), cy = 95 + 90 * std::sin(n * 1.3);
                const float x[4] = {float(cx - c + s), float(cx + c + s), float(cx + c - s), float(cx - c - s)};
                const float y[4] = {float(cy - s - c), float(cy + s - c), float(cy + s + c), float(cy - s + c)};
                const std::uint32_t colour = n % 3 ? 0xFFFFFFFF : 0xFF80C0FF;
                const float u = float(scale), v0 = float(n) / 5;
                const RenderVertex q[4] = {V(x[0], y[0], colour, 0, v0), V(x[1], y[1], colour, u, v0),
                                           V(x[2], y[2], colour, u, v0 + u), V(x[3], y[3], colour, 0, v0 + u)};
                const std::vector<RenderVertex> list = {q[0], q[1], q[2], q[0], q[2], q[3]};
                d.SetTexture(n % 4 == 3 ? odd : wide);
                d.SetTextureFilter(n % 2 ? 2 : 1);
                d.DrawTriangleList(list, 2);
                if (n % 5 == 4) {
                    const RenderVertex line[2] = {V(0, float(n * 11 % 191), 0xFF00FF00), V(203, float(n * 7 % 191))};
                    d.DrawLineStrip(line, 1);
                }
                ++n;
            }
        }
        // Edges on whole pixels, on the buffer's sides and past them, and
        // along the rows where 2, 3 and 7 strips meet.
        d.SetTexture(wide);
        for (const float edge : {-1.0f, 0.0f, 63.0f, 63.5f, 64.0f, 95.0f, 95.5f, 127.0f, 190.0f, 191.0f, 192.0f}) {
            Rect(d, 5, edge - 3, 40, edge, 0xFFFFFFFF, 2, edge / 7, 0.25f);
            Rect(d, 150, edge, 203.5f, edge + 1, 0xFFFFFFFF, 1);
        }
        Rect(d, -10, -10, 2, 200, 0xFFFFFFFF, 1);
        Rect(d, 202, -10, 230, 200, 0xFFFFFFFF, 1);
        return d.BackBuffer().copy();
    };
    const QImage one = draw(1);
    for (const int strips : {2, 3, 7}) {
        SCOPED_TRACE(strips);
        const QImage more = draw(strips);
        int differ = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (more.pixel(x, y) != one.pixel(x, y) && ++differ <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y;
    }
    render::SetMaxParts(0);
    // The picture is not plain: the quads, the texture and the lines show.
    std::set<QRgb> colours;
    for (int y = 0; y < size.height(); y += 3)
        for (int x = 0; x < size.width(); x += 3)
            colours.insert(one.pixel(x, y));
    EXPECT_GT(colours.size(), 500u);
}
