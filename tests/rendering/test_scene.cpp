// The scene of one viewport tile: element quads, joint sides, labels and
// delimiters, the slice filter, and the progress step with Cancel.
#include "RenderingFixture.h"

#include "platform/Surface.h"

#include <gtest/gtest.h>

using namespace renderingtest;

namespace {

class Scene : public ::testing::Test {
protected:
    void SetUp() override { modProgress::StartProgress("Rendering", 1, 100, true); }
    void TearDown() override { modProgress::EndProgress(); }
    // Assembles one tile of Doc with the options; the result of the loop.
    bool Assemble(std::int32_t slice = 1, double offsetX = 0, double offsetY = 0)
    {
        Engine = std::make_unique<clsDirectX>();
        Progress = 0;
        RenderTileContext t;
        t.Options = &Options;
        t.Engine = Engine.get();
        t.Target = &Measure;
        t.Slice = slice;
        t.SliceCount = 2;
        t.TileOffsetX = offsetX;
        t.TileOffsetY = offsetY;
        t.Progress = &Progress;
        return Doc->AssembleRenderTile(t);
    }
    QStringList Labels() const
    {
        QStringList out;
        for (std::size_t i = 1; i < Engine->RenderTextList().size(); ++i)
            out << Engine->RenderTextList()[i].Text;
        return out;
    }
    // Corner k (0..3) of tile `tile` of render item `item`.
    static const RenderVertex& Corner(const std::vector<RenderItem>& list, int item, int tile, int k)
    {
        return list.at(std::size_t(item)).Tiles.at(std::size_t(tile)).Triangles[3 * k];
    }
    void WithJoints(double size = 4, double zoom = 1)
    {
        Doc->CreateJointsLeftRight(nullptr, size, zoom);
        Doc->CreateJointsTopBottom(nullptr, size, zoom);
        Doc->ElementBuildTextureMaps();
        Doc->JointsBuildTextureMaps();
    }

    std::shared_ptr<clsMesh> Doc = std::make_shared<clsMesh>();
    RenderOptions Options = [] {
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
    int n = 1;
    for (int i = 1; i <= 3; ++i) {
        double V = 0.3;
        for (int j = 1; j <= 2; ++j, ++n) {
            const RenderVertex& c1 = Corner(Engine->RenderElementList(), 1, n, 0);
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
    EXPECT_EQ(Engine->RenderJointCount, 0);
    EXPECT_EQ(Progress, 1);
}

TEST_F(Scene, TheSliceFilterChoosesTheElementsButEveryElementIsAProgressStep)
{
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
        EXPECT_EQ(Progress, 4);
    }
}

TEST_F(Scene, AJointSideIsAssembledOnlyWhenBuiltAndAskedFor)
{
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
    const Element built = Doc->ElementList().at(1);
    for (const Case& k : cases) {
        Element e = built;
        e.JointsLeftRightCreated = k.BuiltLR;
        e.JointsTopBottomCreated = k.BuiltTB;
        CowList<Element> list{Element{}, e};
        Doc->CopyElements(list);
        Options.RenderJointsLeftRight = k.OptionLR;
        Options.RenderJointsTopBottom = k.OptionTB;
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
    EXPECT_EQ(Labels(), (QStringList{"12L^", "12L~", "12R^", "12R~", "12L^", "12R^", "12L~", "12R~", "4L^", "4L~",
                                     "4R^", "4R~", "4L^", "4R^", "4L~", "4R~"}));
    // The single row's left pair sits on one point.
    const auto& texts = Engine->RenderTextList();
    EXPECT_EQ(texts[9].Left, texts[10].Left);
    EXPECT_EQ(texts[9].Top, texts[10].Top);
    // The upper left labels lie at the element's upper left corner.
    EXPECT_LT(texts[1].Top, 20);
    EXPECT_LT(texts[1].Left, 12);
    EXPECT_GT(texts[2].Top, texts[1].Top);

    // A collapsed joint quad adds its quad and delimiter but no label.
    Element collapsed = Doc->ElementList().at(1);
    for (JointTile& q : collapsed.JointsLeft)
        q.Points = Corners(5, 5, 5, 5);
    CowList<Element> list{Element{}, collapsed};
    Doc->CopyElements(list);
    Doc->ElementCount = 1;
    ASSERT_TRUE(Assemble());
    EXPECT_EQ(Labels(), (QStringList{"12R^", "12R~", "12L^", "12R^", "12L~", "12R~"}));
    EXPECT_EQ(Engine->RenderJointList().at(1).TileCount, 2);
    EXPECT_EQ(Engine->GetJointDelimiterCount(), 8);

    Options.RenderSliceInfoText = false;
    ASSERT_TRUE(Assemble());
    EXPECT_TRUE(Labels().isEmpty());
    EXPECT_EQ(Engine->GetJointDelimiterCount(), 8);
}

TEST_F(Scene, JointsContinueTheNeighboursTextureAcrossTheSeam)
{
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
    EXPECT_FLOAT_EQ(Corner(joints, 2, 1, 0).X, 100.0f);

    // An edge tile of width 0 makes the quad span the map's DU.
    Element thin = Doc->ElementList().at(1);
    thin.Tiles.Ptr(1, 1)->Points = Corners(10, 10, 10, 30);
    CowList<Element> list{Element{}, thin};
    Doc->CopyElements(list);
    Doc->ElementCount = 1;
    ASSERT_TRUE(Assemble());
    EXPECT_FLOAT_EQ(Corner(Engine->RenderJointList(), 1, 1, 1).TU - Corner(Engine->RenderJointList(), 1, 1, 0).TU,
                    0.5f);
}

TEST_F(Scene, CancelEndsTheLoopAfterTheElementInHand)
{
    Element a = Regular(1, 1, 0, 0, 10, 10);
    SetLayout(*Doc, {a, a, a});
    modProgress::CancelProgress();
    EXPECT_FALSE(Assemble());
    EXPECT_EQ(Engine->RenderElementCount, 1);
    EXPECT_EQ(Progress, 1);
}
