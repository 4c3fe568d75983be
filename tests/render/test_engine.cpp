/*
 * Tests an engine class, clsDirectX, that draws onto an in-memory RenderDevice whose back buffer
 * lives on an ImageSurface target. The tests cover fixed record sizes, colour conversion, choosing
 * a device by renderer name, building element and joint tiles, delimiters and captions, the
 * texture cache, and the pixels that Render produces. The Engine fixture sets the screen DPI to 96
 * around each test. Make builds a fresh target and engine, and tests call it before any helper
 * that uses E. Pictures go into a temporary directory, At reads pixels back as 0xRRGGBB, and
 * ScriptedMessages lists the message boxes a test expects.
 */
#include "RenderTestSupport.h"
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "model/DrawingServices.h"
#include "platform/Screen.h"
#include "platform/Surface.h"
#include "render/clsDirectX.h"

#include <QFile>
#include <QFontMetrics>
#include <QLocale>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace rendertest;
using namespace testsupport;

namespace {

// Document colours are stored as 0x00BBGGRR, with red in the low byte. BuildDXColor swaps red and
// blue, so Red here becomes 0xFFFF0000 ARGB.
constexpr std::int32_t Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, White = 0xFFFFFF;

// Holds the target, the engine and the picture directory for one test. Make replaces the target
// and the engine, so a test may call it once per case.
class Engine : public ::testing::Test {
protected:
    // A fixed DPI makes caption sizes predictable: 12 points always become 16 pixels. TearDown
    // sets the override back to 0 so later tests do not inherit it.
    void SetUp() override { platform::SetScreenDpiOverride(96); }
    void TearDown() override { platform::SetScreenDpiOverride(0); }

    // An engine with our device on a target of w x h pixels.
    clsDirectX& Make(int w = 32, int h = 24)
    {
        Target = std::make_unique<platform::ImageSurface>(QSize(w, h));
        E = std::make_unique<clsDirectX>();
        // EXPECT rather than ASSERT is used, so a failed initialisation still returns the engine
        // and the test carries on to its own checks.
        EXPECT_TRUE(E->Initialise(QStringLiteral("Hardware"), Target.get()));
        return *E;
    }
    // Dereferences GetDevice without a check. It is only valid after a Make that created a device,
    // and before Destroy.
    const RenderDevice& Device() const { return *E->GetDevice(); }
    std::uint32_t At(int x, int y) const { return Px(Device(), x, y); }
    // An element tile of its own, of the square (x0, y0)-(x1, y1) in the
    // corner order 0 1 2 3 clockwise on screen.
    std::int32_t Square(double x0, double y0, double x1, double y1, std::int32_t colour, const QString& texture = {},
                        bool showMesh = false, std::int32_t mesh = 0)
    {
        // An element index of 0 asks for a new element item and a joint index of -1 means no
        // joint. The call writes the new item's index, counted from 1, back into element.
        std::int32_t element = 0, joint = -1;
        // Corners go clockwise from (x0, y0), with u and v starting at 0 and spanning 1. The joint
        // colour is 0, the filter is Point and the depth is 0.
        E->BuildRenderElement(element, joint, x0, y0, x1, y0, x1, y1, x0, y1, 0, 0, 1, 1, mesh, showMesh, colour, 0,
                              texture, QStringLiteral("Point"), 0);
        return element;
    }
    QString Picture(const char* name, const char* format, const QImage& image)
    {
        // Pictures are saved under Dir, which lives as long as the fixture, so the engine can load
        // them at any later point in the test.
        const QString path = Dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    QString Solid(const char* name, QRgb colour, QSize size = QSize(2, 2))
    {
        // RGB32 keeps the saved picture opaque, and the default 2 x 2 size is well within the
        // device's texture limit.
        QImage i(size, QImage::Format_RGB32);
        i.fill(colour);
        return Picture(name, "BMP", i);
    }
    // The Render flags are, in order: mesh, complex, background, joints, radial, tangential and
    // blend. RenderPlain shows joints and nothing else.
    void RenderPlain(std::int32_t background = 0) { E->Render(false, false, background, true, false, false, false); }

    QTemporaryDir Dir;
    std::unique_ptr<platform::ImageSurface> Target;
    std::unique_ptr<clsDirectX> E;
};

}  // namespace

TEST_F(Engine, RecordsHaveTheirFixedSizes)
{
    // A vertex is 32 bytes. A tile holds 12 triangle vertices and 8 outline vertices, 20 x 32 =
    // 640 bytes. A delimiter holds 4 vertices, 4 x 32 = 128 bytes.
    EXPECT_EQ(sizeof(RenderVertex), 32u);
    EXPECT_EQ(sizeof(RenderTile), 640u);
    EXPECT_EQ(sizeof(JointDelimiter), 128u);
}

TEST_F(Engine, DocumentColoursBecomeOpaqueArgb)
{
    struct Case {
        std::int32_t colour;
        std::uint32_t argb;
    };
    // BuildDXColor swaps the outer bytes and adds full alpha, so 0x563412 becomes 0xFF123456. Per
    // the table, -1 gives 0xFFFF0000 and not a swap of its all-ones bit pattern.
    for (const Case& c : {Case{0x000000, 0xFF000000}, Case{0x0080FF, 0xFFFF8000}, Case{0xFFFFFF, 0xFFFFFFFF},
                          Case{0x563412, 0xFF123456}, Case{-1, 0xFFFF0000}}) {
        EXPECT_EQ(std::uint32_t(clsDirectX::BuildDXColor(c.colour)), c.argb) << c.colour;
        // Alpha 0xFF sets the sign bit, so every converted colour is negative as a signed 32-bit
        // value.
        EXPECT_LT(clsDirectX::BuildDXColor(c.colour), 0);
    }
}

// The renderer names, the target's size, and the device message.
TEST_F(Engine, InitialiseMakesOurDeviceForTwoNames)
{
    struct Case {
        const char* renderer;
        bool device;
        bool message;
    };
    // Only the two exact names make a device. The software name shows one critical message. The
    // empty name and the lowercase name fail silently. Initialise returns true in every one of
    // these cases.
    const Case cases[] = {
        {"Hardware", true, false},
        {"DirectX Reference Renderer", true, false},
        {"Software (3rd party plugin required)", false, true},
        {"", false, false},
        {"hardware", false, false},
    };
    platform::ImageSurface target(QSize(4, 4));
    for (const Case& c : cases) {
        ScriptedMessages messages;
        if (c.message)
            messages.Add(QStringLiteral("Unable to create DirectX Device: "), platform::MsgResult::OK);
        clsDirectX e;
        // The sizes 639.5 and 480.5 become 640 and 480, which fits rounding halves to even. The
        // present parameters hold these sizes even when no device is made.
        EXPECT_TRUE(e.Initialise(QString::fromLatin1(c.renderer), &target, 639.5, 480.5)) << c.renderer;
        EXPECT_EQ(e.GetDevice() != nullptr, c.device) << c.renderer;
        EXPECT_EQ(e.GetPresentParameters().BackBufferWidth, 640);
        EXPECT_EQ(e.GetPresentParameters().BackBufferHeight, 480);
        if (c.device) {
            EXPECT_EQ(e.GetDevice()->Width(), 640);
            EXPECT_EQ(e.GetDevice()->Height(), 480);
            // A new back buffer starts out black, down to its last pixel.
            EXPECT_EQ(Px(*e.GetDevice(), 639, 479), 0u);  // black
        }
        if (c.message) {
            ASSERT_EQ(messages.Shown().size(), 1);
            EXPECT_EQ(messages.Shown()[0].Icon, platform::MsgIcon::Critical);
            EXPECT_EQ(messages.Shown()[0].Caption, QStringLiteral("Corvane"));
        }
        // Without a device nothing is drawn or shown, silently.
        e.Refresh(target, 0);
        // With no device, Refresh and Render with every flag set must return without drawing.
        e.Render(true, true, White, true, true, true, true);
    }

    clsDirectX e;
    // A null target makes Initialise fail and leaves no device. The same engine can then be
    // initialised again, and it takes the 4 x 4 size of the real target.
    EXPECT_FALSE(e.Initialise(QStringLiteral("Hardware"), nullptr));
    EXPECT_EQ(e.GetDevice(), nullptr);
    e.Initialise(QStringLiteral("Hardware"), &target);
    EXPECT_EQ(e.GetDevice()->Width(), 4);
}

TEST_F(Engine, ElementAndJointTilesGrowTheirItems)
{
    Make();
    const QString tex = Solid("t.bmp", 0xFF102030);
    std::int32_t element = 0, joint = -1;
    E->BuildRenderElement(element, joint, 0, 0, 10, 0, 10, 10, 0, 10, 0, 0, 1, 1, 0, false, Red, Blue, tex, "Point", 0);
    // The first element gets index 1, because slot 0 of each list is left unused.
    EXPECT_EQ(element, 1);
    EXPECT_EQ(joint, -1);
    EXPECT_EQ(E->RenderElementCount, 1);
    EXPECT_EQ(E->TextureCount, 1);
    // Passing element 1 back adds a second tile to the same item instead of creating a new item.
    E->BuildRenderElement(element, joint, 0, 0, 10, 0, 10, 10, 0, 10, 0, 0, 1, 1, 0, false, Red, Blue, tex, "Point", 0);
    EXPECT_EQ(element, 1);
    ASSERT_EQ(E->RenderElementList().size(), 2u);
    const RenderItem& item = E->RenderElementList()[1];
    // Tiles are also counted from 1, so two tiles need a vector of three.
    EXPECT_EQ(item.TileCount, 2);
    EXPECT_EQ(item.Tiles.size(), 3u);
    EXPECT_EQ(item.TextureIndex, 1);
    EXPECT_EQ(item.Color, Red);
    EXPECT_FALSE(item.Spare);

    // Joint calls with index 0 each start a render joint; the texture is
    // found in the cache.
    for (int i = 1; i <= 2; ++i) {
        // An element index of -1 together with joint index 0 creates a new joint each time: 1 on
        // the first pass, then 2.
        std::int32_t e = -1, j = 0;
        E->BuildRenderElement(e, j, 0, 0, 10, 0, 10, 10, 0, 10, 0, 0, 1, 1, 0, false, Red, Blue, tex, "Point", 0);
        EXPECT_EQ(j, i);
    }
    EXPECT_EQ(E->RenderJointCount, 2);
    // A joint item keeps the joint colour, which is the second colour argument.
    EXPECT_EQ(E->RenderJointList()[2].Color, Blue);
    EXPECT_EQ(E->TextureCount, 1);

    // An index that names no item adds nothing.
    struct Bad {
        std::int32_t element, joint;
    };
    // Each of these pairs names no existing item, or asks for none: element 5, joint 3, both
    // indexes -1, both 0, and a negative element. None of them changes a count or a tile.
    for (Bad b : {Bad{5, -1}, Bad{-1, 3}, Bad{-1, -1}, Bad{0, 0}, Bad{-7, -1}}) {
        E->BuildRenderElement(b.element, b.joint, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, true, Red, Blue, "", "", 0);
        EXPECT_EQ(E->RenderElementCount, 1);
        EXPECT_EQ(E->RenderJointCount, 2);
        EXPECT_EQ(E->RenderElementList()[1].TileCount, 2);
    }
}

TEST_F(Engine, ATileFansFourTrianglesAboutItsCentre)
{
    Make();
    std::int32_t element = 0, joint = -1;
    // The texture range here is u from 0.25, width 0.5, and v from 0, height 1. The mesh colour is
    // Green and the depth is 3.
    E->BuildRenderElement(element, joint, 0, 0, 10, 0, 10, 10, 0, 10, 0.25, 0, 0.5, 1, Green, false, Red, Blue, "",
                          "", 3);
    const RenderTile& t = E->RenderElementList()[1].Tiles[1];
    struct Slot {
        float x, y, tu, tv;
    };
    const Slot c0{0, 0, 0.25f, 0}, c1{10, 0, 0.75f, 0}, c2{10, 10, 0.75f, 1}, c3{0, 10, 0.25f, 1}, m{5, 5, 0.5f, 0.5f};
    // Four triangles fan out from the centre, one per edge, each in clockwise order: corner, next
    // corner, centre. The centre (5, 5) takes u and v of (0.5, 0.5).
    const Slot want[12] = {c0, c1, m, c1, c2, m, c2, c3, m, c3, c0, m};
    for (int i = 0; i < 12; ++i) {
        const RenderVertex& v = t.Triangles[i];
        EXPECT_EQ(v.X, want[i].x) << i;
        EXPECT_EQ(v.Y, want[i].y) << i;
        EXPECT_EQ(v.TU, want[i].tu) << i;
        EXPECT_EQ(v.TV, want[i].tv) << i;
        EXPECT_EQ(v.Z, 3.0f);
        EXPECT_EQ(v.RHW, 1.0f);
        EXPECT_EQ(v.Specular, 0u);
        EXPECT_EQ(v.Diffuse, 0xFFFF0000u);  // the element colour, converted
    }
    // With showMesh false the outline vertices stay zero, so every sum checked here is 0.
    for (const RenderVertex& v : t.Outline)  // no mesh asked: all zero
        EXPECT_EQ(v.X + v.Y + v.RHW + float(v.Diffuse), 0.0f);

    // A quad that is no parallelogram: the centre is the mean of the
    // corners, its u and v the middle of their ranges.
    element = 0;
    // Worked example: the corners (0,0), (8,0), (12,6), (0,10) average to (5, 4). A v range of
    // 0..2 puts the centre's v at 1.
    E->BuildRenderElement(element, joint, 0, 0, 8, 0, 12, 6, 0, 10, 0, 0, 1, 2, Green, true, Red, Blue, "", "", 0);
    const RenderTile& q = E->RenderElementList()[2].Tiles[1];
    EXPECT_EQ(q.Triangles[2].X, 5.0f);
    EXPECT_EQ(q.Triangles[2].Y, 4.0f);
    EXPECT_EQ(q.Triangles[2].TU, 0.5f);
    EXPECT_EQ(q.Triangles[2].TV, 1.0f);
    // Its outline, in the mesh colour: corners 0 1 2 3 0 2 3 1.
    const float ox[8] = {0, 8, 12, 0, 0, 12, 0, 8}, oy[8] = {0, 0, 6, 10, 0, 6, 10, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(q.Outline[i].X, ox[i]);
        EXPECT_EQ(q.Outline[i].Y, oy[i]);
        EXPECT_EQ(q.Outline[i].Diffuse, 0xFF00FF00u);
        EXPECT_EQ(q.Outline[i].TU + q.Outline[i].TV, 0.0f);
    }
}

TEST_F(Engine, FillAndOutlineColoursOfElementAndJointTiles)
{
    Make();
    const QString tex = Solid("t.bmp", 0xFF102030);
    struct Case {
        bool joint;
        QString texture;
        bool showMesh;
        std::uint32_t fill, outline;
    };
    // A textured element fills with 0x00FFFFFF. A mesh puts the outline in the mesh colour. A
    // joint always gets an outline in the joint colour, Blue, even without a mesh. An untextured
    // joint fills with the element colour, Red.
    const Case cases[] = {
        {false, tex, false, 0x00FFFFFF, 0},
        {false, "", true, 0xFFFF0000, 0xFF00FF00},
        {true, tex, false, 0x00FFFFFF, 0xFF0000FF},
        {true, "", false, 0xFFFF0000, 0xFF0000FF},  // the joint colour never fills
    };
    for (const Case& c : cases) {
        // Whichever list the case uses gets index 0, which asks for a new item. The other index is
        // -1.
        std::int32_t element = c.joint ? -1 : 0, joint = c.joint ? 0 : -1;
        E->BuildRenderElement(element, joint, 0, 0, 4, 0, 4, 4, 0, 4, 0, 0, 1, 1, Green, c.showMesh, Red, Blue,
                              c.texture, "Point", 0);
        // The index written back selects the new item. Triangles[4] and Outline[5] then serve as
        // sample vertices.
        const RenderItem& item = c.joint ? E->RenderJointList()[joint] : E->RenderElementList()[element];
        const RenderTile& t = item.Tiles[1];
        EXPECT_EQ(t.Triangles[4].Diffuse, c.fill);
        EXPECT_EQ(t.Outline[5].Diffuse, c.outline);
    }
}

TEST_F(Engine, DelimitersLieAtDepthZeroInTheJointColour)
{
    Make();
    // The first two points form the radial line and the last two the tangential line. Point i of
    // the first call is (1 + 2i, 2 + 2i).
    E->BuildJointDelimitersLR(1, 2, 3, 4, 5, 6, 7, 8, Green);
    E->BuildJointDelimitersLR(0, 0, 1, 1, 0, 0, 1, 1, Red);
    ASSERT_EQ(E->GetJointDelimiterCount(), 2);
    const JointDelimiter& d = E->JointDelimiterList()[1];
    const RenderVertex* all[4] = {&d.Radial[0], &d.Radial[1], &d.Tangential[0], &d.Tangential[1]};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(all[i]->X, float(1 + 2 * i));
        EXPECT_EQ(all[i]->Y, float(2 + 2 * i));
        // Delimiters are placed at depth 0 whatever depth the tiles use.
        EXPECT_EQ(all[i]->Z, 0.0f);
        EXPECT_EQ(all[i]->RHW, 1.0f);
        EXPECT_EQ(all[i]->Diffuse, 0xFF00FF00u);
    }
}

TEST_F(Engine, ResetEmptiesTheSceneAndKeepsTheTextures)
{
    Make();
    Square(0, 0, 4, 4, Red, Solid("t.bmp", 0xFF102030));
    E->BuildJointDelimitersLR(0, 0, 1, 1, 0, 0, 1, 1, Red);
    E->BuildInfoText(0, 0, 1, 1, "x", "Arial", 10, false, 0);
    // ResetUVMap clears elements, joints, captions and delimiters but keeps the texture cache. So
    // the next Square gets index 1 again, and TextureCount stays 1.
    E->ResetUVMap();
    EXPECT_EQ(E->RenderElementCount, 0);
    EXPECT_EQ(E->RenderJointCount, 0);
    EXPECT_EQ(E->InfoTextCount, 0);
    EXPECT_EQ(E->GetJointDelimiterCount(), 0);
    EXPECT_TRUE(E->RenderElementList().empty());
    EXPECT_EQ(E->TextureCount, 1);
    EXPECT_EQ(Square(0, 0, 4, 4, Red), 1);
}

// The texture cache: by exact name, loaded once per engine; a new file sets
// the filter; pictures of three formats; failures reported once each.
TEST_F(Engine, TexturesAreLoadedOncePerNameAndFilterTheDevice)
{
    Make();
    const QString a = Solid("a.bmp", 0xFF0000FF);
    const QString upper = Solid("A.bmp", 0xFF00FF00);
    QImage j(4, 4, QImage::Format_RGB32);
    j.fill(0xFF808080);
    const QString jpeg = Picture("c.jpg", "JPEG", j);
    // This GIF fixture has a red texel followed by a blue one, as the checks on list[4] show.
    const QString gif = FixturePath(QStringLiteral("texture_red_blue.gif"));

    struct Case {
        QString file;
        QString filter;
        std::int32_t index;
        int filterAfter;
    };
    // Index 0 means no texture. A new file sets the device filter from the filter name. A cached
    // name returns its index and leaves the filter alone. "a.bmp" and "A.bmp" are separate
    // entries, and the unknown name "point" gives filter 0.
    const Case cases[] = {
        {"", "Linear (Normal Quality)", 0, 0},
        {a, "Linear (Normal Quality)", 1, 2},
        {a, "Point", 1, 2},  // found: the filter stays
        {upper, "Gaussian Cubic (Low Quality)", 2, 5},
        {jpeg, "Anistropic (Best Quality)", 3, 3},
        {gif, "Flat Cubic (Low Quality)", 4, 4},
        {Dir.filePath("other.bmp"), "None (not recommended)", 5, 0},
        {Solid("d.bmp", 0xFF000000), "Point", 6, 1},
        {Solid("e.bmp", 0xFF000000), "point", 7, 0},
    };
    // Only the missing other.bmp is expected to raise a message, once for the whole test.
    ScriptedMessages messages{{QStringLiteral("Unable to Load Texture: ") + Dir.filePath("other.bmp")}};
    for (const Case& c : cases) {
        EXPECT_EQ(E->LoadTexture(c.file, c.filter), c.index) << c.file.toStdString();
        EXPECT_EQ(Device().TextureFilter(), c.filterAfter) << c.file.toStdString();
    }
    EXPECT_EQ(E->TextureCount, 7);
    const auto& list = E->TextureList();
    EXPECT_EQ(list[1].FileName, a);
    EXPECT_EQ(list[1].Texture->pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(list[2].Texture->pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(list[3].Texture->size(), QSize(4, 4));
    EXPECT_EQ(list[4].Texture->pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(list[4].Texture->pixel(1, 0), 0xFF0000FFu);
    // A file that fails to load still takes an index in the cache, with no image.
    EXPECT_FALSE(list[5].Texture);
    // The cached failure is returned as it is, so no second message is shown.
    EXPECT_EQ(E->LoadTexture(Dir.filePath("other.bmp"), "Point"), 5);  // no second message
    const QString text = messages.Shown().value(0).Text;
    EXPECT_TRUE(text.contains(QStringLiteral("\nDirectX Error: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nAdditional Info: No such file or directory"))) << text.toStdString();
}

TEST_F(Engine, TexturesDropAlphaAndLargeOnesAreReduced)
{
    Make();
    QImage alpha(2, 1, QImage::Format_ARGB32);
    alpha.setPixel(0, 0, qRgba(10, 20, 30, 0));
    alpha.setPixel(1, 0, qRgba(40, 50, 60, 128));
    QImage wide(8200, 3, QImage::Format_RGB32);
    wide.fill(0xFF204060);
    const std::int32_t a = E->LoadTexture(Picture("alpha.png", "PNG", alpha), "Point");
    const std::int32_t w = E->LoadTexture(Picture("wide.bmp", "BMP", wide), "Point");
    const auto& list = E->TextureList();
    EXPECT_EQ(list[a].Texture->format(), QImage::Format_RGB32);
    // Alpha is dropped and the colour channels are kept: qRgba(10, 20, 30, 0) becomes 0xFF0A141E.
    EXPECT_EQ(list[a].Texture->pixel(0, 0), 0xFF0A141Eu);
    EXPECT_EQ(list[a].Texture->pixel(1, 0), 0xFF28323Cu);
    // The 8200-pixel width is cut to the 8192 limit and the height of 3 is kept.
    EXPECT_EQ(list[w].Texture->size(), QSize(8192, 3));
    EXPECT_EQ(list[w].Texture->pixel(8191, 2), 0xFF204060u);
}

// A 2 x 2 texture over one 20 x 20 tile: every pixel takes the texel, or
// the bilinear mix, of the exact position (u W, v H), the bilinear
// fraction rounded to 1/256 with halves to even.
TEST_F(Engine, EveryTexelFollowsTheExactPositionOfItsPixel)
{
    // Halves to even of n / d, d > 0.
    const auto nearest = [](long long n, long long d) {
        // Division in C++ truncates toward zero, so a negative n is floored by hand. For example,
        // n = -2560 and d = 20 gives -((2560 + 19) / 20) = -128.
        long long q = n >= 0 ? n / d : -((-n + d - 1) / d);  // floor
        const long long twice = 2 * (n - q * d);
        // Round up above a half. At exactly a half, round up only when q is odd, which leaves q
        // even.
        if (twice > d || (twice == d && (q & 1)))
            ++q;
        return q;
    };
    // Always returns a value in 0..n-1, even for negative a. This models the texture repeating.
    const auto mod = [](long long a, long long n) { return ((a % n) + n) % n; };
    struct Case {
        const char* Filter;
        QRgb Texels[4];  // top left, top right, bottom left, bottom right
    };
    const Case cases[] = {
        {"Point", {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00}},
        {"Linear (Normal Quality)", {0xFFC80000, 0xFF006400, 0xFF000028, 0xFFFAFA00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Filter);
        Make(40, 40);
        QImage four(2, 2, QImage::Format_RGB32);
        four.setPixel(0, 0, c.Texels[0]);
        four.setPixel(1, 0, c.Texels[1]);
        four.setPixel(0, 1, c.Texels[2]);
        four.setPixel(1, 1, c.Texels[3]);
        // Each filter gets its own file. Make gives each case a new engine with an empty cache.
        const QString path = Picture(c.Filter[0] == 'P' ? "point.bmp" : "linear.bmp", "BMP", four);
        std::int32_t element = 0, joint = -1;
        E->BuildRenderElement(element, joint, 10, 10, 30, 10, 30, 30, 10, 30, 0, 0, 1, 1, 0, false, 0, 0, path,
                              QString::fromLatin1(c.Filter), 0);
        RenderPlain();
        const bool point = c.Filter[0] == 'P';
        int wrong = 0;
        for (int y = 10; y < 30; ++y) {
            for (int x = 10; x < 30; ++x) {
                // u W = (x - 10) / 10, v H = (y - 10) / 10.
                std::uint32_t want;
                if (point) {
                    // Pixels x = 10..19 map to u W below 1 and take texel column 0. Pixels 20..29
                    // take column 1, and rows work the same way.
                    want = c.Texels[2 * ((y - 10) / 10) + (x - 10) / 10] & 0xFFFFFFu;
                } else {
                    // 256 (u W - 1/2) = 256 (2 (x - 10) - 10) / 20.
                    const long long qu = nearest(256LL * (2 * (x - 10) - 10), 20);
                    const long long qv = nearest(256LL * (2 * (y - 10) - 10), 20);
                    // >> 8 is an arithmetic shift, so it floors. At x = 10, qu = -128 gives ix =
                    // mod(-1, 2) = 1 and a = 128, an even mix of column 1 and the wrapped column
                    // 0.
                    const long long ix = mod(qu >> 8, 2), iy = mod(qv >> 8, 2), a = qu & 255, b = qv & 255;
                    // tx and ty reach at most 2, so % 2 wraps them back into the 2 x 2 picture.
                    const auto texel = [&](long long tx, long long ty) { return c.Texels[2 * (ty % 2) + tx % 2]; };
                    want = 0;
                    for (int shift : {16, 8, 0}) {
                        const auto ch = [&](QRgb t) { return (long long)((t >> shift) & 0xFF); };
                        // The four weights always sum to 65536, so one more rounding division
                        // brings each channel back to 0..255.
                        const long long sum = ch(texel(ix, iy)) * (256 - a) * (256 - b) +
                                              ch(texel(ix + 1, iy)) * a * (256 - b) +
                                              ch(texel(ix, iy + 1)) * (256 - a) * b + ch(texel(ix + 1, iy + 1)) * a * b;
                        want |= std::uint32_t(nearest(sum, 65536)) << shift;
                    }
                }
                // Every mismatch is counted, but only the first five are reported, to keep the
                // output short.
                if (At(x, y) != want && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << At(x, y) << " not " << want;
            }
        }
        EXPECT_EQ(wrong, 0);
        if (point) {
            EXPECT_EQ(At(20, 15), 0x00FF00u);  // u exactly 0.5: the texel on the right
            for (int y = 10; y < 30; ++y)      // the texel border at x = 20 on every row
                EXPECT_TRUE(At(19, y) != At(20, y) && At(20, y) == At(29, y)) << y;
        } else {
            // The trace for this pixel: red 200 times 179 / 256 = 139.84, which rounds to 140.
            // Green 100 times 77 / 256 = 30.08, which rounds to 30.
            EXPECT_EQ(At(18, 15), 0x8C1E00u);  // fraction exactly 0.3: 77 of 256, (140, 30, 0)
        }
    }
}

// Pictures of 8192 a side load whole; larger ones are read reduced to 8192
// a side while they are decoded.
TEST_F(Engine, TexturesUpToTheDeviceLimitLoadAndLargerOnesAreReadReduced)
{
    Make();
    QImage wide(16384, 4, QImage::Format_RGB32);
    wide.fill(0xFF102030);
    // The 16384 x 4 picture is read reduced to 8192 x 4, and the fill colour survives.
    const std::int32_t w = E->LoadTexture(Picture("wide.png", "PNG", wide), "Point");
    // The fixture is exactly 8192 on each side, so it loads at full size as RGB32 with its corner
    // colour intact.
    const std::int32_t s = E->LoadTexture(FixturePath(QStringLiteral("texture_8192_square.png")), "Point");
    const auto& list = E->TextureList();
    ASSERT_TRUE(list[w].Texture);
    EXPECT_EQ(list[w].Texture->size(), QSize(8192, 4));
    EXPECT_EQ(list[w].Texture->pixel(8191, 3), 0xFF102030u);
    ASSERT_TRUE(list[s].Texture);
    EXPECT_EQ(list[s].Texture->size(), QSize(8192, 8192));
    EXPECT_EQ(list[s].Texture->format(), QImage::Format_RGB32);
    EXPECT_EQ(list[s].Texture->pixel(8191, 8191), 0xFF306090u);
}

// A texture that is no regular file (a named pipe without a writer) is
// refused at once with the texture message, never waited on.
TEST_F(Engine, ATextureThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    Make();
    const QString pipe = Dir.filePath("pipe.bmp");
    // A FIFO with no writer would block an open for reading. The test passes only if LoadTexture
    // refuses it before trying.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ScriptedMessages messages{{QStringLiteral("Unable to Load Texture: ") + pipe}};
    // The refused pipe still takes cache index 1, with no image.
    EXPECT_EQ(E->LoadTexture(pipe, "Point"), 1);
    EXPECT_FALSE(E->TextureList()[1].Texture);
    const QString text = messages.Shown().value(0).Text;
    EXPECT_TRUE(text.contains(QStringLiteral("\nDirectX Error: Not a regular file\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nAdditional Info: Not a regular file"))) << text.toStdString();
}

// A texture that cannot be loaded: one message per engine and name; its
// tiles are drawn white.
TEST_F(Engine, AMissingTextureGivesWhiteTilesAndOneMessagePerEngine)
{
    const QString missing = Dir.filePath("missing.bmp");
    // Each pass makes a new engine. Each engine shows its own single message, even though both of
    // its tiles name the same missing file.
    for (int engine = 0; engine < 2; ++engine) {
        ScriptedMessages messages{{QStringLiteral("Unable to Load Texture: ") + missing}};
        Make(8, 8);
        Square(0, 0, 4, 4, Red, missing);
        Square(4, 0, 8, 4, Red, missing);
        RenderPlain();
        // Both tiles fall back to white. (6, 6) lies outside them and stays black.
        EXPECT_EQ(At(1, 1), 0xFFFFFFu);
        EXPECT_EQ(At(6, 2), 0xFFFFFFu);
        EXPECT_EQ(At(6, 6), 0u);
    }
}

// The render pass: order, textures, outlines, joints, delimiters, captions.
TEST_F(Engine, RenderDrawsElementsJointsDelimitersAndCaptionsInOrder)
{
    Make(24, 16);
    const QString tex = Solid("g.bmp", 0xFF00FF00);
    // Element 1 textured, element 2 plain red over it in part.
    Square(1, 1, 9, 9, Red, tex);
    // Element 2 overlaps the right part of element 1. Its mesh colour, Blue, only shows when mesh
    // mode is on.
    Square(6, 1, 12, 9, Red, "", true, Blue);
    // A joint in blue with a white texture-less fill, then a delimiter.
    std::int32_t e = -1, j = 0;
    // The joint tile has element colour Blue, which fills it, and joint colour Green, which
    // outlines it in mesh mode.
    E->BuildRenderElement(e, j, 14, 1, 22, 1, 22, 9, 14, 9, 0, 0, 1, 1, 0, false, Blue, Green, "", "", 0);
    // The radial line runs along y = 12 and the tangential line along y = 14, both in White.
    E->BuildJointDelimitersLR(14, 12, 22, 12, 14, 14, 22, 14, White);

    struct Case {
        const char* name;
        bool mesh, complex, joints, radial, tangential;
        std::uint32_t outlineEdge, outlineDiagonal, jointFill, jointEdge, radialLine, tangentialLine;
    };
    // The background 0x010000 converts to 0x000001. Without a mesh, element 2's edge shows its red
    // fill. Its diagonal turns blue only in complex mode. With joints off, the joint area and its
    // edge show the background.
    const Case cases[] = {
        {"plain", false, false, true, false, false, 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, 0x000001, 0x000001},
        {"mesh", true, false, true, true, false, 0x0000FF, 0xFF0000, 0x0000FF, 0x00FF00, 0xFFFFFF, 0x000001},
        {"complex", true, true, true, false, true, 0x0000FF, 0x0000FF, 0x0000FF, 0x00FF00, 0x000001, 0xFFFFFF},
        {"no joints", true, false, false, true, true, 0x0000FF, 0xFF0000, 0x000001, 0x000001, 0x000001, 0x000001},
    };
    for (const Case& c : cases) {
        E->Render(c.mesh, c.complex, 0x010000, c.joints, c.radial, c.tangential, false);
        // A textured tile shows the texel and ignores the element colour.
        EXPECT_EQ(At(2, 4), 0x00FF00u) << c.name;       // textured: the texel
        EXPECT_EQ(At(7, 4), 0xFF0000u) << c.name;       // later element over it
        EXPECT_EQ(At(0, 0), 0x000001u) << c.name;       // the background, converted
        EXPECT_EQ(At(8, 1), c.outlineEdge) << c.name;   // top edge of element 2
        EXPECT_EQ(At(8, 4), c.outlineDiagonal) << c.name;  // on its diagonal 0-2 ((6,1)-(12,9) k=3)
        EXPECT_EQ(At(16, 4), c.jointFill) << c.name;
        EXPECT_EQ(At(18, 1), c.jointEdge) << c.name;
        EXPECT_EQ(At(18, 12), c.radialLine) << c.name;
        EXPECT_EQ(At(18, 14), c.tangentialLine) << c.name;
    }
}

TEST_F(Engine, DelimitersBlendOrOverwriteThePicture)
{
    Make(8, 4);
    // The document colour 0x1080FF is red FF, green 80, blue 10, and 0xFF8010 once converted.
    E->BuildJointDelimitersLR(0, 1, 8, 1, 0, 2, 8, 2, 0x1080FF);  // red FF, green 80, blue 10
    struct Case {
        bool blend;
        std::int32_t background;
        std::uint32_t expected;
    };
    // Without blending, the line overwrites the background. With blending, the pixel depends on
    // the background, as the two blend cases show.
    for (const Case& c : {Case{false, 0x00FF40, 0xFF8010}, Case{true, 0x00FF40, 0xFFFF01},
                          Case{true, 0x000000, 0xFF4001}}) {
        E->Render(false, false, c.background, true, true, false, c.blend);
        EXPECT_EQ(At(3, 1), c.expected) << c.blend;
        // Row 2 carries the tangential line, which is off here, so it keeps the converted
        // background.
        EXPECT_EQ(At(3, 2), std::uint32_t(clsDirectX::BuildDXColor(c.background)) & 0xFFFFFF);
    }
}

// A mirrored tile (corners counter-clockwise on screen) is culled.
TEST_F(Engine, AMirroredTileIsCulled)
{
    Make(12, 12);
    std::int32_t element = 0, joint = -1;
    // The corners (10,1), (2,1), (2,9), (10,9) run counter-clockwise on screen, so the tile faces
    // away and is culled.
    E->BuildRenderElement(element, joint, 10, 1, 2, 1, 2, 9, 10, 9, 0, 0, 1, 1, 0, false, Red, 0, "", "", 0);
    RenderPlain();
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(At(x, 5), 0u) << x;
}

TEST_F(Engine, CaptionsRoundTheirRectangleAndBreakLines)
{
    Make();
    struct Case {
        double x, width;
        std::int32_t left, right;
    };
    // Worked example: left 10.5 rounds to 10 and right 10.5 + 20 = 30.5 rounds to 30, both halves
    // to even. 11.5 and 31.5 give 12 and 32. -0.5 and 0.5 both give 0.
    for (const Case& c : {Case{10.5, 20, 10, 30}, Case{11.5, 20, 12, 32}, Case{-0.5, 1, 0, 0}}) {
        // Top 2.5 gives 2 and bottom 3.5 gives 4. Only the lowercase $vbcrlf$ becomes a line
        // break.
        E->BuildInfoText(c.x, 2.5, c.width, 1, "a$vbcrlf$b$VBCRLF$c", "Arial", 12.5, true, Blue);
        const RenderText& t = E->RenderTextList()[E->InfoTextCount];
        EXPECT_EQ(t.Left, c.left);
        EXPECT_EQ(t.Right, c.right);
        EXPECT_EQ(t.Top, 2);
        EXPECT_EQ(t.Bottom, 4);
        EXPECT_EQ(t.Text, QStringLiteral("a\r\nb$VBCRLF$c"));
        EXPECT_EQ(std::uint32_t(t.Color), 0xFF0000FFu);
        // The size 12.5 is cut to 12 points, and 12 x 96 / 72 gives 16 pixels.
        EXPECT_EQ(t.StdFont.pixelSize(), 16);  // 12 points at 96 per inch
        EXPECT_TRUE(t.StdFont.bold());
        EXPECT_TRUE(t.Font);
    }
    // Under one point, or a rectangle that is no number: kept, not drawable.
    E->BuildInfoText(0, 0, 10, 10, "x", "Arial", 0.4, false, Blue);
    // Captions are stored from 1, so the three captions before this one hold indexes 1..3.
    EXPECT_FALSE(E->RenderTextList()[4].Font);
    E->BuildInfoText(std::nan(""), 0, 10, 10, "x", "Arial", 10, false, Blue);
    EXPECT_FALSE(E->RenderTextList()[5].Font);
    E->BuildInfoText(0, 0, 1e300, 10, "x", "Arial", 10, false, Blue);
    EXPECT_FALSE(E->RenderTextList()[6].Font);
    // Captions that cannot be drawn are still counted.
    EXPECT_EQ(E->InfoTextCount, 6);
}

// A two-line caption inks two bands of rows, past its small rectangle.
TEST_F(Engine, ACaptionIsDrawnLineByLineUnclipped)
{
    Make(120, 80);
    // The rectangle is only 4 x 2 pixels. The text is laid out from its corner and is not clipped
    // to it.
    E->BuildInfoText(10, 10, 4, 2, "WWWW$vbcrlf$WWWW", "Arial", 12, false, White);
    E->BuildInfoText(0, 0, 10, 10, "WWWW", "Arial", 0, false, White);  // size 0: not drawn
    E->Render(false, false, 0, false, false, false, false);

    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(16);
    // Measured on the back buffer with the same 16-pixel font, so h matches the line spacing used
    // for drawing.
    const int h = QFontMetrics(f, &Device().BackBuffer()).height();
    // Reports whether any pixel in the rows y0..y1 and columns x0..x1 is not black. The rows are
    // clamped to the 80-row buffer.
    const auto inked = [&](int y0, int y1, int x0 = 0, int x1 = 120) {
        for (int y = std::max(y0, 0); y < std::min(y1, 80); ++y)
            for (int x = x0; x < x1; ++x)
                if (At(x, y) != 0)
                    return true;
        return false;
    };
    EXPECT_FALSE(inked(0, 10));           // nothing above the rectangle: the size-0 caption is not drawn
    EXPECT_TRUE(inked(10, 10 + h));       // first line
    EXPECT_TRUE(inked(10 + h, 10 + 2 * h));  // second line
    EXPECT_FALSE(inked(10 + 2 * h, 80));
    EXPECT_TRUE(inked(12, 80));           // below the rectangle
    EXPECT_TRUE(inked(0, 80, 14, 120));   // right of it
    EXPECT_FALSE(inked(0, 80, 0, 9));
    // Aliased: white or black only.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_TRUE(At(x, y) == 0 || At(x, y) == 0xFFFFFFu) << x << " " << y;
}

TEST_F(Engine, LoadPropertiesListsTheEngineAndTheDevice)
{
    Make(640, 480);
    E->RenderZoom = 0.33333;
    E->OutputWidth = 1024;
    E->OutputHeight = 768.4;
    // Three elements of ten tiles each give 3 x 10 x 12 = 360 triangle vertices in Element
    // VertexCount.
    for (int e = 0; e < 3; ++e) {
        std::int32_t element = 0, joint = -1;
        for (int t = 0; t < 10; ++t)
            E->BuildRenderElement(element, joint, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, false, 0, 0, "", "", 0);
    }
    E->LoadTexture(Solid("t.bmp", 0xFF000000), "Point");
    const QLocale l;
    const auto rows = [&] {
        QList<PropertyRow> r;
        E->LoadProperties(r);
        return r;
    };
    const auto n = [&](qlonglong v) { return l.toString(v); };
    const PropertyRow head{QStringLiteral("Render Engine"), QString(), true};
    // The rows are sections, each opened by a header row with the third field true and separated
    // by empty rows. Zoom shows three decimals with the locale's decimal point, and 768.4 shows as
    // 768.
    QList<PropertyRow> expected = {
        head,
        {"RenderZoom", QStringLiteral("0") + l.decimalPoint() + QStringLiteral("333")},
        {"OutputWidth", n(1024)},
        {"OutputHeight", n(768)},
        {"Backbuffer Width", n(640)},
        {"Backbuffer Height", n(480)},
        {"Backbuffer Format", "22"},
        {"Backbuffer Flags", "1"},
        {},
        {"Current Output", QString(), true},
        {"TextureCount", n(1)},
        {"Element VertexCount", n(360)},
        {"Joint VertexCount", n(0)},
        {"Total VertexCount", n(360)},
        {},
        {"Display Limitations", QString(), true},
        {"Max Texture Height", n(8192)},
        {"Max Texture Width", n(8192)},
        {"Max TextureCount", n(1)},
        {"Max VertexCount", n(16777215)},
    };
    EXPECT_EQ(rows(), expected);

    // Emptied scene: no vertices, the textures still counted.
    E->ResetUVMap();
    QList<PropertyRow> after = rows();
    EXPECT_EQ(after[11].Value, n(0));
    EXPECT_EQ(after[13].Value, n(0));
    EXPECT_EQ(after[10].Value, n(1));

    // Destroyed: the lists are gone but their counts kept; nothing is read
    // past them, and the device limits read 0.
    std::int32_t element = 0, joint = -1;
    E->BuildRenderElement(element, joint, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, false, 0, 0, "", "", 0);
    // Destroy removes the device and the lists but keeps RenderElementCount. Rows 11, 16 and 19
    // then read 0.
    E->Destroy();
    EXPECT_EQ(E->RenderElementCount, 1);
    EXPECT_EQ(E->GetDevice(), nullptr);
    after = rows();
    EXPECT_EQ(after[11].Value, n(0));
    EXPECT_EQ(after[16].Value, n(0));
    EXPECT_EQ(after[19].Value, n(0));
    // With no device, every drawing call returns and draws nothing.
    E->Render(true, true, 0, true, true, true, true);
    E->Refresh(*Target, 0);
    // A tile for a kept index finds no item.
    element = 1;
    // Index 1 is still counted but its list is gone, so no tile is added.
    E->BuildRenderElement(element, joint, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, false, 0, 0, "", "", 0);
    EXPECT_EQ(E->RenderElementCount, 1);
}

// Bad input draws nothing and reads nothing it should not.
TEST_F(Engine, BadVerticesAndIndexesDrawNothing)
{
    Make(16, 16);
    const double nan = std::nan("");
    struct Case {
        const char* name;
        double x0, y0;
    };
    // Each case puts one corner at NaN or far out of range. Each pass resets the scene first.
    for (const Case& c : {Case{"not a number", nan, 0}, Case{"far", 3e6, 0}, Case{"very far", -1e7, 1e7}}) {
        E->ResetUVMap();
        std::int32_t element = 0, joint = -1;
        E->BuildRenderElement(element, joint, c.x0, c.y0, 8, 0, 8, 8, 0, 8, 0, 0, 1, 1, White, true, White, White,
                              "", "", 0);
        // The delimiter also gets a NaN point and a far point.
        E->BuildJointDelimitersLR(nan, 0, 8, 8, 0, 0, 3e6, 8, White);
        E->Render(true, true, 0, true, true, true, false);
        // Nothing reaches the bad corner's side of the tile; the outline
        // edges without it still draw.
        EXPECT_EQ(At(0, 0), 0u) << c.name;
        EXPECT_EQ(At(1, 0), 0u) << c.name;
        EXPECT_EQ(At(0, 1), 0u) << c.name;
        // (8, 4) lies on the outline edge from corner 1 to corner 2. That edge does not touch the
        // bad corner, so it still draws in white.
        EXPECT_EQ(At(8, 4), 0xFFFFFFu) << c.name;
    }
}
