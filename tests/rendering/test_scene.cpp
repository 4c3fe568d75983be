// The scene of one viewport tile: element quads, joint sides, labels and
// delimiters, the slice filter, and the progress step with Cancel.
#include "RenderingFixture.h"

#include "platform/Surface.h"
#include "render/SceneIndex.h"
#include "render/RenderDevice.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace renderingtest;

namespace {

// Assembles one tile of Doc into a fresh engine and reads back what was queued: labels, element
// and joint quads, delimiters and the progress count. SetUp and TearDown open and close a progress
// run, so the loop's per-element step and Cancel have a run to act on.
class Scene : public ::testing::Test {
protected:
    void SetUp() override { modProgress::StartProgress("Rendering", 1, 100, true); }
    void TearDown() override { modProgress::EndProgress(); }
    // Assembles one tile of Doc with the options; the result of the loop.
    bool Assemble(std::int32_t slice = 1, double offsetX = 0, double offsetY = 0)
    {
        // A new engine per call, and Progress set back to zero, so lists and counts from an
        // earlier Assemble in the same test never add to this one.
        Engine = std::make_unique<clsDirectX>();
        Progress = 0;
        RenderTileContext t;
        t.Options = &Options;
        t.Engine = Engine.get();
        t.Target = &Measure;
        t.Slice = slice;
        // Every tile assembled here reports two slices; the offsets are added to model coordinates
        // before the zoom, as the quad test traces.
        t.SliceCount = 2;
        t.TileOffsetX = offsetX;
        t.TileOffsetY = offsetY;
        t.Progress = &Progress;
        return Doc->AssembleRenderTile(t);
    }
    QStringList Labels() const
    {
        QStringList out;
        // Render lists are counted from 1, so index 0 is skipped; labels come back in the order
        // the loop queued them.
        for (std::size_t i = 1; i < Engine->RenderTextList().size(); ++i)
            out << Engine->RenderTextList()[i].Text;
        return out;
    }
    // Corner k (0..3) of tile `tile` of render item `item`.
    static const RenderVertex& Corner(const std::vector<RenderItem>& list, int item, int tile, int k)
    {
        // Corner k is vertex 3k of the tile's triangles, so the four corners are read at 0, 3, 6
        // and 9; item and tile are counted from 1.
        return list.at(std::size_t(item)).Tiles.at(std::size_t(tile)).Triangles[3 * k];
    }
    void WithJoints(double size = 4, double zoom = 1)
    {
        // Both joint sides are built before the texture maps, so the joint maps are made for
        // joints that exist.
        Doc->CreateJointsLeftRight(nullptr, size, zoom);
        Doc->CreateJointsTopBottom(nullptr, size, zoom);
        Doc->ElementBuildTextureMaps();
        Doc->JointsBuildTextureMaps();
    }

    std::shared_ptr<clsMesh> Doc = std::make_shared<clsMesh>();
    RenderOptions Options = [] {
        // Scale 1 in preview mode, with both joint sides and slice labels on; tests switch these
        // off where they check other things.
        RenderOptions o;
        o.RenderZoom = 1;
        o.RenderMode = render::Preview;
        o.RenderJointsLeftRight = true;
        o.RenderJointsTopBottom = true;
        o.RenderSliceInfoText = true;
        return o;
    }();
    std::unique_ptr<clsDirectX> Engine;
    std::int32_t Progress = 0;
    platform::ImageSurface Measure{QSize(64, 64)};
};

}  // namespace

TEST_F(Scene, ElementQuadsGoColumnByColumnWithUAndVByRepeatedAddition)
{
    // Three columns and two rows of 10 by 5 from (10, 20), drawn at zoom 2 with a tile offset of
    // (5, −1), put the first quad's corner at ((10 + 5) × 2, (20 − 1) × 2) = (30, 38).
    Element e = Regular(3, 2, 10, 20, 10, 5);
    e.TextureMap.U0 = 0.1;
    e.TextureMap.DU = 0.2;
    e.TextureMap.V0 = 0.3;
    e.TextureMap.DV = 0.5;
    SetLayout(*Doc, {e});
    Options.RenderZoom = 2;
    ASSERT_TRUE(Assemble(1, 5, -1));
    ASSERT_EQ(Engine->RenderElementCount, 1);
    const RenderItem& item = Engine->RenderElementList().at(1);
    ASSERT_EQ(item.TileCount, 6);
    // Tiles are numbered down each column before moving right, so n runs through column 1's two
    // rows, then column 2's, then column 3's.
    int n = 1;
    for (int i = 1; i <= 3; ++i) {
        // V restarts at V0 in each column and gains DV per row, while U gains DU per column.
        double V = 0.3;
        for (int j = 1; j <= 2; ++j, ++n) {
            const RenderVertex& c1 = Corner(Engine->RenderElementList(), 1, n, 0);
            // Corner 2 is the opposite corner: one tile width to the right and DV further in V.
            const RenderVertex& c3 = Corner(Engine->RenderElementList(), 1, n, 2);
            EXPECT_FLOAT_EQ(c1.X, float((10 + (i - 1) * 10 + 5) * 2));
            EXPECT_FLOAT_EQ(c1.Y, float((20 + (j - 1) * 5 - 1) * 2));
            EXPECT_FLOAT_EQ(c3.X, float((10 + i * 10 + 5) * 2));
            EXPECT_FLOAT_EQ(c1.TU, float(0.1 + (i - 1) * 0.2));
            EXPECT_FLOAT_EQ(c1.TV, float(V));
            EXPECT_FLOAT_EQ(c3.TV, float(V + 0.5));
            V += 0.5;
        }
    }
    // No joints were built, so none is assembled although both joint options are on.
    EXPECT_EQ(Engine->RenderJointCount, 0);
    EXPECT_EQ(Progress, 1);
}

TEST_F(Scene, TheSliceFilterChoosesTheElementsButEveryElementIsAProgressStep)
{
    // a is in slice 1; b, c and the default element are in slice 2, and the default element has no
    // tiles.
    Element a = Regular(1, 1, 0, 0, 10, 10), b = a, c = a, empty;
    a.SliceIndex = 1;
    b.SliceIndex = 2;
    c.SliceIndex = 2;
    empty.SliceIndex = 2;  // no tiles: no render element
    SetLayout(*Doc, {a, b, c, empty});
    struct Case {
        QString Mode;
        std::int32_t SliceIndex, Slice, Elements;
    };
    // Previews with SliceIndex 0 take all three tiled elements. A production with SliceIndex 0
    // takes the tile's slice: 1 gives 1, 2 gives 2 and 3 gives none. A SliceIndex set in the
    // options wins over the tile's slice in every mode, so production with 2 and tile slice 1
    // gives 2.
    const Case cases[] = {
        {render::Preview, 0, 1, 3},        {render::ElementPreview, 0, 1, 3}, {render::Production, 0, 1, 1},
        {render::Production, 0, 2, 2},     {render::Production, 2, 1, 2},     {render::Preview, 2, 1, 2},
        {render::ElementPreview, 1, 1, 1}, {render::Production, 0, 3, 0},
    };
    for (const Case& k : cases) {
        Options.RenderMode = k.Mode;
        Options.SliceIndex = k.SliceIndex;
        ASSERT_TRUE(Assemble(k.Slice));
        EXPECT_EQ(Engine->RenderElementCount, k.Elements) << k.Mode.toStdString() << k.SliceIndex << k.Slice;
        // Progress counts all four elements in every case, the filtered and the tileless ones
        // included.
        EXPECT_EQ(Progress, 4);
    }
}

TEST_F(Scene, AJointSideIsAssembledOnlyWhenBuiltAndAskedFor)
{
    // A 2 by 2 element, so each joint side holds two quads.
    SetLayout(*Doc, {Regular(2, 2, 10, 10, 10, 10)});
    WithJoints();
    struct Case {
        bool BuiltLR, BuiltTB, OptionLR, OptionTB;
        std::int32_t Joints;
    };
    const Case cases[] = {
        {true, true, true, true, 4},   {true, true, true, false, 2},  {true, true, false, true, 2},
        {true, false, true, true, 2},  {false, true, true, true, 2},  {true, true, false, false, 0},
        {false, false, true, true, 0},
    };
    // The element with all sides built is copied, and each case changes its built flags.
    // Left/right and top/bottom each add two render joints only when both built and asked for.
    const Element built = Doc->ElementList().at(1);
    for (const Case& k : cases) {
        Element e = built;
        e.JointsLeftRightCreated = k.BuiltLR;
        e.JointsTopBottomCreated = k.BuiltTB;
        // The lists are counted from 1, so an empty element fills index 0.
        CowList<Element> list{Element{}, e};
        Doc->CopyElements(list);
        Options.RenderJointsLeftRight = k.OptionLR;
        Options.RenderJointsTopBottom = k.OptionTB;
        // With labels off, only quads and delimiters should be queued.
        Options.RenderSliceInfoText = false;
        ASSERT_TRUE(Assemble());
        EXPECT_EQ(Engine->RenderJointCount, k.Joints);
        EXPECT_EQ(Engine->GetJointDelimiterCount(), k.Joints * 2);  // a delimiter per quad
        EXPECT_TRUE(Labels().isEmpty());
    }
}

TEST_F(Scene, SliceLabelsNameTheCornerOfEachSideAndSkipCollapsedQuads)
{
    Element e = Regular(2, 2, 10, 10, 10, 10);
    e.SliceIndex = 12;
    Element row = Regular(3, 1, 50, 10, 10, 10);  // a single tile row
    row.SliceIndex = 4;
    SetLayout(*Doc, {e, row});
    WithJoints();
    ASSERT_TRUE(Assemble());
    // Each element gives eight labels, two for each of its four joint sides, and each label starts
    // with that element's slice number: 12 for the square, 4 for the row.
    EXPECT_EQ(Labels(), (QStringList{"12L^", "12L~", "12R^", "12R~", "12L^", "12R^", "12L~", "12R~", "4L^", "4L~",
                                     "4R^", "4R~", "4L^", "4R^", "4L~", "4R~"}));
    // The single row's left pair sits on one point.
    const auto& texts = Engine->RenderTextList();
    // Labels 9 and 10 are the row element's first two.
    EXPECT_EQ(texts[9].Left, texts[10].Left);
    EXPECT_EQ(texts[9].Top, texts[10].Top);
    // The upper left labels lie at the element's upper left corner.
    EXPECT_LT(texts[1].Top, 20);
    EXPECT_LT(texts[1].Left, 12);
    EXPECT_GT(texts[2].Top, texts[1].Top);

    // A collapsed joint quad adds its quad and delimiter but no label.
    Element collapsed = Doc->ElementList().at(1);
    // Every left quad of the square is collapsed to one point.
    for (JointTile& q : collapsed.JointsLeft)
        q.Points = Corners(5, 5, 5, 5);
    CowList<Element> list{Element{}, collapsed};
    Doc->CopyElements(list);
    // With a count of 1 only the copied square is looped over, so the row's labels drop out too.
    Doc->ElementCount = 1;
    ASSERT_TRUE(Assemble());
    EXPECT_EQ(Labels(), (QStringList{"12R^", "12R~", "12L^", "12R^", "12L~", "12R~"}));
    EXPECT_EQ(Engine->RenderJointList().at(1).TileCount, 2);
    // 4 sides × 2 quads = 8: the collapsed quads still add their delimiters.
    EXPECT_EQ(Engine->GetJointDelimiterCount(), 8);

    // Turning labels off removes the labels and leaves the delimiters unchanged.
    Options.RenderSliceInfoText = false;
    ASSERT_TRUE(Assemble());
    EXPECT_TRUE(Labels().isEmpty());
    EXPECT_EQ(Engine->GetJointDelimiterCount(), 8);
}

// Each quad's delimiter: the radial line across the strip at the quad's
// start, the tangential line along the element's edge.
TEST_F(Scene, DelimitersJoinTheCornersOfTheirSide)
{
    SetLayout(*Doc, {Regular(2, 2, 10, 10, 10, 10)});
    WithJoints();
    Options.RenderSliceInfoText = false;
    ASSERT_TRUE(Assemble());
    const Element e = Doc->ElementList().at(1);
    // For each side, the quad point indices (counted from 1) that each delimiter joins.
    const struct {
        const char* Side;
        const QList<JointTile>* Quads;
        int Radial[2], Tangential[2];
    } sides[] = {
        {"left", &e.JointsLeft, {1, 2}, {2, 3}},
        {"right", &e.JointsRight, {1, 2}, {1, 4}},
        {"top", &e.JointsTop, {1, 4}, {4, 3}},
        {"bottom", &e.JointsBottom, {1, 4}, {1, 2}},
    };
    const auto& delimiters = Engine->JointDelimiterList();
    ASSERT_EQ(Engine->GetJointDelimiterCount(), 8);
    // Delimiters are numbered from 1 in the order left, right, top, bottom, two quads each.
    std::size_t d = 1;
    for (const auto& side : sides) {
        for (int q = 1; q <= 2; ++q, ++d) {
            SCOPED_TRACE(std::string(side.Side) + " " + std::to_string(q));
            const Quad& p = side.Quads->at(q).Points;
            for (int k = 0; k < 2; ++k) {
                EXPECT_FLOAT_EQ(delimiters.at(d).Radial[k].X, float(p[std::size_t(side.Radial[k])].X));
                EXPECT_FLOAT_EQ(delimiters.at(d).Radial[k].Y, float(p[std::size_t(side.Radial[k])].Y));
                EXPECT_FLOAT_EQ(delimiters.at(d).Tangential[k].X, float(p[std::size_t(side.Tangential[k])].X));
                EXPECT_FLOAT_EQ(delimiters.at(d).Tangential[k].Y, float(p[std::size_t(side.Tangential[k])].Y));
            }
        }
    }
}

TEST_F(Scene, JointsContinueTheNeighboursTextureAcrossTheSeam)
{
    // a spans 10 to 50 and b spans 60 to 100 in model units, each with its own material and parent
    // index.
    Element a = Regular(2, 1, 10, 10, 20, 20), b = Regular(2, 1, 60, 10, 20, 20);
    a.MaterialIndex = 1;
    a.ParentIndex = 1;
    b.MaterialIndex = 2;
    b.ParentIndex = 2;
    SetLayout(*Doc, {a, b}, {Material{"A", 0, "", 1, 1}, Material{"B", 0, "", 1, 1}});
    WithJoints(4, 2);
    Options.RenderZoom = 2;
    ASSERT_TRUE(Assemble());
    const auto& joints = Engine->RenderJointList();
    // Two elements with four sides each.
    ASSERT_EQ(Engine->RenderJointCount, 8);
    // Left side of element 1: from element 2's right edge (u = 1), one
    // joint extent (0.5 / 20 × 2, the joint 4 at zoom 2 being 2 model units)
    // outwards; inner corners on the seam.
    const double ext = 0.5 / 20 * 2;
    EXPECT_FLOAT_EQ(Corner(joints, 1, 1, 0).TU, float(1 - ext));
    EXPECT_FLOAT_EQ(Corner(joints, 1, 1, 1).TU, 1.0f);
    EXPECT_FLOAT_EQ(Corner(joints, 1, 1, 1).X, 20.0f);  // tile corner 1 × zoom
    // Right side: from element 2's left edge (u = 0).
    EXPECT_FLOAT_EQ(Corner(joints, 2, 1, 0).TU, 0.0f);
    EXPECT_FLOAT_EQ(Corner(joints, 2, 1, 1).TU, float(ext));
    // The right side of element 1 starts at its right edge, 50 × 2 = 100 pixels.
    EXPECT_FLOAT_EQ(Corner(joints, 2, 1, 0).X, 100.0f);

    // An edge tile of width 0 makes the quad span the map's DU.
    Element thin = Doc->ElementList().at(1);
    // Tile (1, 1) of element 1 is given zero width.
    thin.Tiles.Ptr(1, 1)->Points = Corners(10, 10, 10, 30);
    CowList<Element> list{Element{}, thin};
    Doc->CopyElements(list);
    // Only the changed element is looped over.
    Doc->ElementCount = 1;
    ASSERT_TRUE(Assemble());
    EXPECT_FLOAT_EQ(Corner(Engine->RenderJointList(), 1, 1, 1).TU - Corner(Engine->RenderJointList(), 1, 1, 0).TU,
                    0.5f);
}

TEST_F(Scene, CancelEndsTheLoopAfterTheElementInHand)
{
    Element a = Regular(1, 1, 0, 0, 10, 10);
    SetLayout(*Doc, {a, a, a});
    // Cancel is requested before assembling; the first element is still assembled and stepped,
    // then the loop stops and returns false without the other two.
    modProgress::CancelProgress();
    EXPECT_FALSE(Assemble());
    EXPECT_EQ(Engine->RenderElementCount, 1);
    EXPECT_EQ(Progress, 1);
}

// A production slice's tiles, each assembled from the quads the slice's
// index finds for it, draw pixel for pixel what the whole scene draws there:
// elements, joints and labels straddling tile borders, info texts of two
// lines and of a locked size, a textured material, at a zoom that is no
// whole number; tiles asked in the driver's order and in another.
TEST_F(Scene, EachTileOfAnIndexedSliceDrawsWhatTheWholeSceneDraws)
{
    QTemporaryDir dir;
    // Red follows x and green follows y, so no two texels match and any shift in texture
    // coordinates changes the compared pictures.
    QImage texture(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            texture.setPixel(x, y, qRgb(x * 16, y * 16, (x ^ y) * 16));
    const QString file = dir.filePath("cloth.bmp");
    ASSERT_TRUE(texture.save(file, "BMP"));
    // Fractional positions and sizes at zoom 1.7, so quads fall across tile borders.
    Element a = Regular(5, 4, 7.3, 5.1, 11.7, 9.3), b = Regular(3, 3, 70.2, 12.6, 13.1, 10.4),
            c = Regular(2, 5, 20, 50.5, 17, 8.9), elsewhere = Regular(2, 2, 0, 0, 30, 30);
    a.MaterialIndex = c.MaterialIndex = elsewhere.MaterialIndex = 1;
    b.MaterialIndex = 2;
    a.ParentIndex = b.ParentIndex = c.ParentIndex = 1;
    a.SliceIndex = b.SliceIndex = c.SliceIndex = 3;
    elsewhere.SliceIndex = 4;  // another slice: in no tile
    SetLayout(*Doc, {a, b, elsewhere, c},
              {Material{"Cloth", 0x3366CC, file, 0.7, 0.45}, Material{"Plain", 0x22AA44, "", 1, 1}});
    InfoText two;
    two.Text = "Front$vbcrlf$panel";
    two.FontName = "Arial";
    two.FontSize = 9;
    two.Color = 0x0000FF;
    two.Points[1] = Vertex{36.5, 16.8};
    InfoText locked = two;
    locked.Text = "Seam allowance";
    locked.LockSize = true;
    locked.FontBold = true;
    locked.Points[1] = Vertex{45, 47.1};
    Doc->AddInfoText(two);
    Doc->AddInfoText(locked);
    Options.RenderZoom = 1.7;
    Options.RenderMode = render::Production;
    Options.ShowMesh = true;
    Options.MeshColor = 0x808080;
    Options.JointColor = 0x00FFFF;
    Options.BackGroundColor = 0x202020;
    Options.RenderRadialJointDelimiter = true;
    Options.RenderTangentialJointDelimiter = true;
    Options.BlendJoints = true;
    Options.SliceInfoTextColor = 0xFFFFFF;
    Options.TextureFilterName = "Linear (Normal Quality)";
    // The joints are built at the same zoom as the render and the grid.
    WithJoints(3, 1.7);

    // Each tile is 40 by 30 pixels, so its model size is the pixel size divided by 1.7; 6 columns
    // by 7 rows are laid from the offset (2.5, 3.25).
    render::TileGrid grid;
    grid.Cull = true;
    grid.OffsetX = 2.5;
    grid.OffsetY = 3.25;
    grid.Zoom = 1.7;
    grid.PixelWidth = 40;
    grid.PixelHeight = 30;
    grid.TileWidth = 40 / 1.7;
    grid.TileHeight = 30 / 1.7;
    grid.Columns = 6;
    grid.Rows = 7;
    // The index is built once for slice 3 and then asked for every tile, in any order.
    render::SceneIndex index(*Doc, Options, &Measure, 3, grid);

    struct Drawn {
        QImage Picture;
        std::int32_t Elements = 0, Joints = 0, Tiles = 0;
    };
    platform::ImageSurface culledTarget{QSize(40, 30)}, wholeTarget{QSize(40, 30)};
    // Two engines of the same size: one is fed only the indexed quads, the other the whole scene.
    clsDirectX culled, whole;
    culled.Initialise("Hardware", &culledTarget, 40, 30);
    whole.Initialise("Hardware", &wholeTarget, 40, 30);
    // A tile's offset is the grid offset less column × tile width and row × tile height; only
    // indexed draws pass the column and row. The UV map is reset, then the tile is assembled, info
    // texts are added and the back buffer is copied with the element, joint and quad counts.
    const auto draw = [&](clsDirectX& engine, render::SceneIndex* with, int column, int row) {
        RenderTileContext t;
        t.Options = &Options;
        t.Engine = &engine;
        t.Target = &Measure;
        t.Slice = 3;
        t.SliceCount = 4;
        t.TileOffsetX = grid.OffsetX - column * grid.TileWidth;
        t.TileOffsetY = grid.OffsetY - row * grid.TileHeight;
        t.Progress = &Progress;
        t.Index = with;
        t.Column = with ? column : 0;
        t.Row = with ? row : 0;
        engine.ResetUVMap();
        EXPECT_TRUE(Doc->AssembleRenderTile(t));
        render::AddInfoTexts(*Doc, engine, t);
        engine.Render(Options.ShowMesh, false, Options.BackGroundColor, true, true, true, Options.BlendJoints);
        Drawn d{engine.GetDevice()->BackBuffer().copy(), engine.RenderElementCount, engine.RenderJointCount, 0};
        // Quads are summed over both lists from index 1.
        for (const auto* list : {&engine.RenderElementList(), &engine.RenderJointList()})
            for (std::size_t i = 1; i < list->size(); ++i)
                d.Tiles += (*list)[i].TileCount;
        return d;
    };

    // A picture of background alone, to tell empty tiles from drawn ones.
    const QImage background = [&] {
        QImage i(40, 30, QImage::Format_RGB32);
        i.fill(QColor(0x20, 0x20, 0x20));
        return i;
    }();
    int shown = 0, culledTiles = 0, wholeTiles = 0;
    std::vector<std::pair<int, int>> order;
    // The driver's order: bottom row first, columns left to right.
    for (int row = grid.Rows - 1; row >= 0; --row)
        for (int column = 0; column < grid.Columns; ++column)
            order.emplace_back(column, row);
    // Then rows upwards, columns leftwards, and a few jumps.
    std::vector<std::pair<int, int>> other(order.rbegin(), order.rend());
    other.insert(other.end(), {{3, 2}, {1, 5}, {4, 5}, {0, 0}, {5, 6}});
    // 42 tiles in the first pass and 47 in the second must each match pixel for pixel.
    for (const auto& tiles : {order, other}) {
        for (const auto& [column, row] : tiles) {
            SCOPED_TRACE(testing::Message() << "tile " << column << ", " << row);
            const Drawn part = draw(culled, &index, column, row);
            const Drawn all = draw(whole, nullptr, column, row);
            ASSERT_EQ(part.Picture, all.Picture);
            EXPECT_EQ(part.Elements, all.Elements);  // a render element per element, as before
            EXPECT_EQ(part.Joints, all.Joints);
            culledTiles += part.Tiles;
            wholeTiles += all.Tiles;
            shown += part.Picture != background;
        }
    }
    // Counted over all 89 tile draws of both passes.
    EXPECT_GT(shown, 40);                  // most tiles show something
    // The indexed tiles must hold under a quarter of the whole scene's quads.
    EXPECT_LT(culledTiles * 4, wholeTiles);  // and hold far fewer quads
}
