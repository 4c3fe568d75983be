// The rules of a render's plan: tile counts, preview sizes, slice file
// names, viewport texts, and the refusals made before anything is made.
#include "RenderingFixture.h"

#include <gtest/gtest.h>

using namespace renderingtest;

// Every expected count is odd. An output of 0, or one narrower than its viewport (100 over 640),
// still gives a single tile, while 640 over 640 gives 3 and 2560 over 640 gives 5.
TEST(RenderPlan, TileCountsAreOddWithOneMoreColumnThanTheLayoutNeeds)
{
    struct Case {
        double Output, Viewport;
        std::int64_t Tiles;
    };
    const Case cases[] = {
        {1520, 640, 3},  // 1500 + 2 × 10: k = 2
        {720, 480, 3},   // k = 1
        {1280, 640, 3},  // k = 2: a column more than needed
        {960, 480, 3},   // k = 2
        {1000, 320, 5},  // zoom 0.5 of 2000: k = 3
        {600, 240, 3},   // k = 2
        {100, 640, 1},   // k = 0
        {640, 640, 3},   // k = 1
        {2560, 640, 5},  // k = 4
        {0, 640, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::TileCount(c.Output, c.Viewport), c.Tiles) << c.Output << " / " << c.Viewport;
}

// Every expected side is a power of two no larger than 8192. A layout of 1000 with a border of 38
// needs 1076 and gets 2048, where a need of 1000 gets 1024. Extents of 100000 and 1e300 stop at
// 8192, an extent of 0 still gives 128, and a negative extent counts the margin left of the
// origin.
TEST(RenderPlan, PreviewSideIsThePowerOfTwoBelowRaisedToHoldTheLayoutAndNeverAboveTheTextureLimit)
{
    struct Case {
        double Extent, Zoom, Border, Needed, Side;
    };
    const Case cases[] = {
        {1000, 1, 38, 1000, 1024},  // 1000 + 256 + 76 = 1332: holds a layout of 1000
        {1000, 1, 38, 1076, 2048},  // the layout of 1000 and its border do not fit 1024
        {700, 1, 38, 776, 1024},    // 1032
        {700, 1, 0, 512, 512},      // 956
        {700, 1, 0, 700, 1024},     // 512 would cut the layout off
        {500, 1, 0, 500, 512},      // 756
        {768, 1, 0, 512, 512},      // exactly 1024: strictly below
        {1800, 1, 0, 1800, 2048},   // 2056
        {0, 1, 0, 0, 128},          // 256
        {-400, 1, 0, 600, 1024},    // a margin repeated from left of the origin
        {100000, 1, 0, 100000, 8192}, // cut off at the limit
        {1e300, 1e300, 0, 1e300, 8192},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::PreviewSide(c.Extent, c.Zoom, c.Border, c.Needed), c.Side) << c.Extent << " " << c.Needed;
}

// Short slice numbers are padded to four digits, while 12345 keeps all five. Only a dot in the
// last path part counts, after either / or \, so a name with no such dot gets the number at its
// end and ".bmp" gets it before its only dot.
TEST(RenderPlan, SliceNumberGoesBeforeTheLastDotOfTheFilesOwnName)
{
    const QList<std::tuple<QString, int, QString>> cases = {
        {"/out/pic.bmp", 3, "/out/pic0003.bmp"},
        {"/out/pic.bmp", 12345, "/out/pic12345.bmp"},
        {"/out/pic.v2.bmp", 1, "/out/pic.v20001.bmp"},
        {"/my.dir/pic", 1, "/my.dir/pic0001"},  // never the folder's dot
        {"C:\\my.dir\\pic", 7, "C:\\my.dir\\pic0007"},
        {"pic", 10, "pic0010"},
        {".bmp", 2, "0002.bmp"},
    };
    for (const auto& [name, slice, expected] : cases)
        EXPECT_EQ(render::SliceFileName(name, slice), expected);
}

// The match is exact, so an upper-case X, a leading space, the empty text and the unoffered
// 100x100 all give an empty result.
TEST(RenderPlan, OnlyTheOfferedViewportTextsHaveASize)
{
    EXPECT_EQ(render::ViewportSize("320x240"), QSize(320, 240));
    EXPECT_EQ(render::ViewportSize("640x480"), QSize(640, 480));
    EXPECT_EQ(render::ViewportSize("800x600"), QSize(800, 600));
    EXPECT_EQ(render::ViewportSize("1024x768"), QSize(1024, 768));
    for (const char* text : {"", "640X480", "100x100", " 640x480"})
        EXPECT_FALSE(render::ViewportSize(text)) << text;
}

// The slice list comes back sorted, holds 3 once although two elements carry it, and leaves out 0.
// A production with SliceIndex 0 writes one numbered file per slice, naming slice 3 writes the
// plain output name, and a preview writes no file.
TEST(RenderPlan, SlicesAreTheNumbersTheElementsCarryAndFilesFollowThem)
{
    auto d = std::make_shared<clsMesh>();
    Element a = Regular(1, 1, 0, 0, 10, 10), b = a, c = a, z = a;
    a.SliceIndex = 3;
    b.SliceIndex = 1;
    c.SliceIndex = 3;
    z.SliceIndex = 0;
    SetLayout(*d, {a, b, c, z});
    EXPECT_EQ(render::SliceNumbers(*d), (std::vector<std::int32_t>{1, 3}));
    RenderOptions o;
    o.RenderMode = render::Production;
    o.OutputFileName = "/x/out.bmp";
    EXPECT_EQ(render::OutputFiles(*d, o), (QStringList{"/x/out0001.bmp", "/x/out0003.bmp"}));
    o.SliceIndex = 3;
    EXPECT_EQ(render::OutputFiles(*d, o), QStringList{"/x/out.bmp"});
    o.RenderMode = render::Preview;
    EXPECT_TRUE(render::OutputFiles(*d, o).isEmpty());
}

// Builds a one-element layout in slice 1 with one material whose texture path lies in the
// temporary folder, plus options Ok that Refusal accepts; each test then changes one piece.
class RenderRefusal : public ::testing::Test {
protected:
    void SetUp() override
    {
        Element a = Regular(2, 1, 10, 10, 20, 20);
        a.SliceIndex = 1;
        SetLayout(*Doc, {a}, {Material{"T", 0, Dir.filePath("tex.bmp"), 1, 1}});
        Ok.Renderer = "Hardware";
        Ok.RenderZoom = 1;
        Ok.ViewPortSize = "640x480";
        Ok.RenderMode = render::Production;
        Ok.OutputFileName = Dir.filePath("out.bmp");
    }
    // Real folder under which the output and texture paths are made, so the existence and folder
    // checks have something on disk to test.
    QTemporaryDir Dir;
    std::shared_ptr<clsMesh> Doc = std::make_shared<clsMesh>();
    RenderOptions Ok;
};

TEST_F(RenderRefusal, EachSettingThatCannotRenderIsNamed)
{
    EXPECT_EQ(render::Refusal(*Doc, Ok), "");
    // Each case changes one setting of Ok. The mode is compared as exact text, so lower-case
    // "production" is refused. Zero and infinite scales are both refused, slice 2 is refused
    // because the only element is in slice 1, an output path equal to the material's texture is
    // refused, and a scale of 1e6 is refused as too large for a bitmap.
    const QList<std::pair<std::function<void(RenderOptions&)>, QString>> cases = {
        {[](RenderOptions& o) { o.RenderZoom = 0; }, "Rendering Scale"},
        {[](RenderOptions& o) { o.RenderZoom = std::numeric_limits<double>::infinity(); }, "Rendering Scale"},
        {[](RenderOptions& o) { o.RenderMode = "production"; }, "Render Mode"},
        {[](RenderOptions& o) { o.Renderer = "Fast"; }, "Renderer"},
        {[](RenderOptions& o) { o.Border = -1; }, "Border"},
        {[](RenderOptions& o) { o.SliceIndex = 2; }, "no Element belongs to Slice 2"},
        {[](RenderOptions& o) { o.ViewPortSize = "100x100"; }, "Render Viewport Size"},
        {[this](RenderOptions& o) { o.OutputFileName = Dir.filePath("none/out.bmp"); }, "does not exist"},
        {[this](RenderOptions& o) { o.SliceIndex = 1, o.OutputFileName = Dir.path(); }, "is a folder"},
        {[this](RenderOptions& o) { o.SliceIndex = 1, o.OutputFileName = Dir.filePath("tex.bmp"); }, "texture of Material"},
        {[](RenderOptions& o) { o.RenderZoom = 1e6; }, "a Bitmap cannot hold"},
    };
    for (const auto& [change, part] : cases) {
        // A fresh copy of Ok for each case, so every change is checked alone.
        RenderOptions o = Ok;
        change(o);
        const QString why = render::Refusal(*Doc, o);
        SCOPED_TRACE(part.toStdString());
        EXPECT_TRUE(why.startsWith("Unable to Render: ")) << why.toStdString();
        EXPECT_TRUE(why.contains(part)) << why.toStdString();
    }
    // Previews have no file or viewport to check.
    RenderOptions preview = Ok;
    preview.RenderMode = render::Preview;
    preview.ViewPortSize = "";
    preview.OutputFileName = "";
    EXPECT_EQ(render::Refusal(*Doc, preview), "");
}

TEST_F(RenderRefusal, AProductionWithNoSliceHasNothingToWrite)
{
    // An element whose slice number is not set, and then an empty layout, both leave a production
    // with nothing to write while every other setting is Ok's.
    Element a = Regular(1, 1, 0, 0, 10, 10);
    SetLayout(*Doc, {a});
    EXPECT_TRUE(render::Refusal(*Doc, Ok).contains("nothing to write"));
    SetLayout(*Doc, {});
    EXPECT_TRUE(render::Refusal(*Doc, Ok).contains("nothing to write"));
}

namespace {

// A preview of a document of the given elements, as the driver plans it.
QString CutNote(const QList<Element>& elements, const RenderOptions& o)
{
    auto d = std::make_shared<clsMesh>();
    SetLayout(*d, elements);
    // PlanPreview plans the picture at the options' own scale, and PreviewCutNote turns that plan
    // into a note, which is empty when the picture is whole.
    return render::PreviewCutNote(*d, o, render::PlanPreview(*d, o, o.RenderZoom));
}

RenderOptions PreviewAt(double zoom, float border = 0)
{
    // Every setting other than mode, scale and border keeps its RenderOptions default.
    RenderOptions o;
    o.RenderMode = render::Preview;
    o.RenderZoom = zoom;
    o.Border = border;
    return o;
}

Element InSlice(Element e, std::int32_t slice)
{
    // A copy of e with only its slice number changed.
    e.SliceIndex = slice;
    return e;
}

}  // namespace

// Scales are cut to two places: 8192 / 8193 gives 0.99, and 8192 / 5000 (two columns of 2500)
// gives 1.63. Below one hundredth more places are kept, so 8192 / 2000000 gives 0.004. A border
// counts on both sides: 8000 + 2 × 96 is exactly 8192, so "whole" has no note. For 20000 + 192
// across, (8192 − 192) / 20000 = 0.4 is the smaller of the two directions' scales. A border of
// 4100 alone takes 8200 pixels, so no scale helps.
TEST(RenderPlan, APreviewCutAtTheLimitSaysWhatItShowsAndTheLargestScaleThatShowsAll)
{
    struct Case {
        const char* Name;
        QList<Element> Elements;
        RenderOptions Options;
        QString Note;
    };
    RenderOptions slice2 = PreviewAt(1);
    slice2.SliceIndex = 2;
    const Case cases[] = {
        {"whole", {Regular(1, 1, 10, 10, 8000, 100)}, PreviewAt(1, 96), ""},
        {"at the limit", {Regular(1, 1, 0, 0, 8192, 100)}, PreviewAt(1), ""},
        {"one pixel over", {Regular(1, 1, 0, 0, 8193, 100)}, PreviewAt(1),
         "The preview shows 8,192 of 8,193 pixels across. A Rendering Scale of 0.99 : 1 shows the whole layout."},
        {"across, zoomed in", {Regular(2, 1, 0, 0, 2500, 100)}, PreviewAt(2),
         "The preview shows 8,192 of 10,000 pixels across. A Rendering Scale of 1.63 : 1 shows the whole layout."},
        {"down", {Regular(1, 3, 0, 0, 100, 3000)}, PreviewAt(1),
         "The preview shows 8,192 of 9,000 pixels down. A Rendering Scale of 0.91 : 1 shows the whole layout."},
        {"both, the border counted", {Regular(1, 1, 50, 50, 20000, 12000)}, PreviewAt(1, 96),
         "The preview shows 8,192 of 20,192 pixels across and 8,192 of 12,192 pixels down. "
         "A Rendering Scale of 0.4 : 1 shows the whole layout."},
        {"a scale below one hundredth", {Regular(1, 1, 0, 0, 2000000, 10)}, PreviewAt(1),
         "The preview shows 8,192 of 2,000,000 pixels across. A Rendering Scale of 0.004 : 1 shows the whole "
         "layout."},
        {"one slice", {InSlice(Regular(1, 1, 0, 0, 100, 100), 1), InSlice(Regular(1, 1, 0, 200, 9000, 100), 2)},
         slice2,
         "The preview shows 8,192 of 9,000 pixels across. A Rendering Scale of 0.91 : 1 shows the whole of "
         "Slice 2."},
        {"a border wider than the picture", {Regular(1, 1, 0, 0, 100, 100)}, PreviewAt(0.5, 4100),
         "The preview shows 8,192 of 8,250 pixels across and 8,192 of 8,250 pixels down. No Rendering Scale shows "
         "the whole layout with this Border."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutNote(c.Elements, c.Options), c.Note) << c.Name;
}

// The scale is written as the options window reads it in the user's
// locale, and pixel counts keep the locale's grouping.
TEST(RenderPlan, ACutPreviewsNoteFollowsTheLocale)
{
    // The default locale is restored before any expectation runs, so a failure here leaves later
    // tests in the C locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 10000 + 2 × 10 = 10020 pixels; (8192 − 20) / 10000 = 0.8172, written 0,81 with the German
    // decimal comma.
    const QString note = CutNote({Regular(1, 1, 0, 0, 10000, 100)}, PreviewAt(1, 10));
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(note, "The preview shows 8.192 of 10.020 pixels across. A Rendering Scale of 0,81 : 1 shows the "
                    "whole layout.");
}

// Joints keep their size in pixels at every scale: the scale that shows the
// whole layout allows for them as the render builds them, and no larger
// step of the same places does.
TEST(RenderPlan, TheScaleThatShowsAllAllowsForTheJointsTheRenderBuilds)
{
    auto d = std::make_shared<clsMesh>();
    SetLayout(*d, {Regular(8, 1, 0, 0, 500, 100)});
    RenderOptions o = PreviewAt(2);
    o.RenderJointsLeftRight = true;
    o.RenderJointsTopBottom = true;
    o.JointSize = 300;
    // The box the driver takes from the joints it built equals the one
    // planned without building them.
    for (const double zoom : {0.5, 1.0, 1.89, 1.9, 3.0}) {
        // The joints are built on a clone, so d stays without joints for the planned box and for
        // the next zoom. The zooms 1.89 and 1.9 sit either side of where the layout stops fitting.
        const std::shared_ptr<clsMesh> built = d->Clone();
        built->CreateJointsLeftRight(nullptr, o.JointSize, zoom);
        built->CreateJointsTopBottom(nullptr, o.JointSize, zoom);
        const render::LayoutBox a = render::RenderBox(*d, 0, o, zoom, built.get());
        const render::LayoutBox b = render::RenderBox(*d, 0, o, zoom, nullptr);
        EXPECT_EQ(std::tuple(a.X0, a.Y0, a.Width, a.Height, a.OwnWidth, a.OwnHeight),
                  std::tuple(b.X0, b.Y0, b.Width, b.Height, b.OwnWidth, b.OwnHeight))
            << zoom;
    }
    // 4,000 pixels at 2 and 300 on each side: 8,600. 1.9 would take
    // 7,600 + 600.
    const render::PreviewPicture shown = render::PlanPreview(*d, o, 2);
    EXPECT_EQ(render::PreviewCutNote(*d, o, shown),
              "The preview shows 8,192 of 8,600 pixels across. A Rendering Scale of 1.89 : 1 shows the whole layout.");
    EXPECT_TRUE(render::PlanPreview(*d, o, 1.89).Whole());
    EXPECT_FALSE(render::PlanPreview(*d, o, 1.9).Whole());
}

// Joints wider than the whole layout at a scale of many digits: the search
// for a scale that shows it all ends.
TEST(RenderPlan, TheSearchForAScaleEndsAtAScaleOfManyDigits)
{
    auto d = std::make_shared<clsMesh>();
    SetLayout(*d, {Regular(8, 1, 0, 0, 8e-12, 1e-12)});
    RenderOptions o = PreviewAt(2.5e15);
    o.RenderJointsLeftRight = true;
    o.RenderJointsTopBottom = true;
    o.JointSize = 300;
    // Eight columns of 8e-12 at a scale of 2.5e15 come to 160,000 pixels across, so the picture is
    // cut, and only the start of the note is checked.
    const render::PreviewPicture shown = render::PlanPreview(*d, o, o.RenderZoom);
    ASSERT_FALSE(shown.Whole());
    EXPECT_TRUE(render::PreviewCutNote(*d, o, shown).startsWith("The preview shows 8,192 of "));
}
