// The direct drawing of long runs (whole-pixel conversions, short-line
// tables, handle squares, culling and the drawers' shortcuts) gives the
// pictures of the plain drawing calls.
#include "DrawFixture.h"
#include "draw/modDrawing.h"
#include "model/clsMesh.h"
#include "platform/PictureBox.h"
#include "platform/SurfaceRun.h"

#include <cmath>
#include <limits>
#include <set>
#include <utility>

using namespace drawtest;
using platform::DrawMode;
using platform::kNoPixel;
using platform::PixelPoint;
using platform::RGB;
using platform::ToPixel;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A canvas of `w` x `h` picture pixels scrolled by (sx, sy) inside a
// viewport of `vw` x `vh`, so that only that part has a store.
struct Canvas {
    Canvas(int w, int h, int sx, int sy, int vw, int vh)
    {
        viewport.resize(vw, vh);
        auto* box = new platform::PictureBox(&viewport);
        picture = &box->Surface();
        picture->BackColor = kWhite;
        box->resize(w, h);
        box->move(-sx, -sy);
        picture->Cls();
    }
    QWidget viewport;
    platform::Surface* picture;
};

// The pixels that differ from white.
std::set<std::pair<int, int>> Inked(const QImage& image)
{
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                out.insert({x, y});
        }
    }
    return out;
}

Vertex P(double x, double y, bool selected = false) { return Vertex{x, y, 0, 5, selected}; }

CrossSection Ring(double cx, double cy, double r, int points, int subdivisions)
{
    CrossSection c;
    c.SubDivisions = subdivisions;
    c.PointCount = points;
    c.Points = {Vertex{}};
    for (int j = 1; j <= points; ++j) {
        const double a = 2 * 3.14159265358979 * (j - 1) / (points - 1);
        c.Points.append(P(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    return c;
}

// A document whose segments reach over the store's edges: cross sections
// with a shorter one and selections, top copies that share some edges pixel
// for pixel and differ in others, a point on a half pixel.
clsMesh SampleDocument()
{
    QList<Segment> list{Segment{}};
    Segment a;
    a.Color = RGB(0, 0, 255);
    a.Points = {Vertex{}};
    for (int j = 1; j <= 12; ++j)
        a.Points.append(P(-20 + 25 * j, 40 + 9 * std::sin(j), j == 3));
    a.PointCount = 12;
    a.CrossSections = {CrossSection{}};
    a.CrossSectionsTop = {CrossSection{}};
    for (int j = 1; j <= 12; ++j) {
        CrossSection c = Ring(a.Points[j].X, a.Points[j].Y, 6 + j % 4, 13, 2);
        if (j == 5)
            c.PointCount = c.Points.size() - 1 - 4;  // shorter
        if (j == 7) {
            for (int k = 1; k <= c.PointCount; ++k)
                c.Points[k].Selected = true;  // wholly selected
        }
        c.Points[4].Selected = true;  // slice 4 selected in every cross section
        if (j != 9)
            c.Points[10].Selected = true;  // slice 10 not in all
        a.CrossSections.append(c);
        // Copies a fraction of a pixel apart: most edges fall on the same
        // pixels as the copy before, some do not.
        a.CrossSectionsTop.append(Ring(150.3, 120.2, 20 + 0.35 * j, 13, 2));
    }
    a.CrossSectionCount = a.CrossSectionTopCount = 12;
    list.append(a);

    Segment b;  // a named outline partly outside, wholly selected
    b.Color = RGB(200, 0, 100);
    b.Name = QStringLiteral("B");
    b.Points = {Vertex{}, P(-30, 150.5, true), P(60.5, 140, true), P(130, 210, true),
                P(260, -15, true)};
    b.PointCount = 4;
    list.append(b);

    Segment c;  // cross sections only, no outline edge in the store
    c.Color = RGB(0, 150, 0);
    c.Points = {Vertex{}, P(500, 500)};
    c.PointCount = 1;
    c.CrossSections = {CrossSection{}, Ring(200, 80, 30, 9, 0), Ring(215, 95, 30, 9, 0)};
    c.CrossSections[2].Points[3].X = 1e12;  // no pixel: its lines are not drawn
    c.CrossSectionCount = 2;
    c.CrossSectionsTop = {CrossSection{}, Ring(120, 60, 10, 9, 0), Ring(120, 60, 12, 9, 0)};
    c.CrossSectionsTop[1].Points[5].Y = -1e12;
    c.CrossSectionTopCount = 2;
    list.append(c);

    clsMesh doc;
    doc.Initialize();
    doc.CopySegments(list);
    doc.SegmentCount = list.size() - 1;
    return doc;
}

// DrawSegments as the lines it hands the picture, one call each, in their
// order and colours.
void DrawSegmentsLineByLine(const clsMesh& doc, platform::Surface* t)
{
    t->DrawWidth = 1;
    t->DrawStyle = platform::LineStyle::Solid;
    t->FontName = QStringLiteral("Arial");
    t->FontBold = true;
    t->FontSize = 10;
    const double z = doc.ZoomFactor;
    auto line = [&](const Vertex& p, const Vertex& q, std::int32_t colour) {
        t->Line(float(p.X * z), float(p.Y * z), float(q.X * z), float(q.Y * z), colour);
    };
    const std::int32_t mesh = modSettings::ColorMesh;
    for (int i = 1; i <= doc.SegmentCount; ++i) {
        const Segment& s = doc.SegmentList().at(i);
        const std::int32_t outline = doc.SegmentSelectedWhole(i) ? kRed : s.Color;
        t->ForeColor = outline;
        auto has = [](const CrossSection& c, int k) { return k >= 1 && k <= c.PointCount; };
        if (s.CrossSectionCount > 0) {
            for (int j = 1; j <= s.CrossSectionTopCount; ++j) {
                const CrossSection& c = s.CrossSectionsTop.at(j);
                for (int k = 2; k <= c.PointCount; ++k) {
                    line(c.Points.at(k - 1), c.Points.at(k), mesh);
                    if (j + 1 <= s.CrossSectionTopCount && has(s.CrossSectionsTop.at(j + 1), k))
                        line(c.Points.at(k), s.CrossSectionsTop.at(j + 1).Points.at(k), mesh);
                }
            }
            const CrossSection& first = s.CrossSections.at(1);
            for (int j = 1; j <= first.PointCount; j += std::max(first.SubDivisions + 1, 1)) {
                const std::int32_t colour = doc.SliceSelected(i, j) ? kRed : s.Color;
                for (int k = 1; k < s.CrossSectionCount; ++k) {
                    const CrossSection &c = s.CrossSections.at(k), &d = s.CrossSections.at(k + 1);
                    if (has(c, j) && has(d, j))
                        line(c.Points.at(j), d.Points.at(j), colour);
                }
            }
        }
        for (int j = 1; j <= s.PointCount; ++j) {
            if (j == s.PointCount / 2) {
                t->CurrentX = platform::Single((s.Points.at(j).X + 25) * z);
                t->CurrentY = platform::Single((s.Points.at(j).Y + 25) * z);
                t->ForeColor = doc.SegmentSelected(i) ? kRed : s.Color;
                t->Print(s.Name.isEmpty() ? QStringLiteral("S%1").arg(i) : s.Name);
                t->ForeColor = outline;
            }
            if (j < s.PointCount)
                line(s.Points.at(j), s.Points.at(j + 1), outline);
            if (j <= s.CrossSectionCount) {
                const CrossSection& c = s.CrossSections.at(j);
                const std::int32_t colour = doc.CrossSectionSelected(i, j) ? kRed : mesh;
                for (int k = 1; k < c.PointCount; ++k)
                    line(c.Points.at(k), c.Points.at(k + 1), colour);
            }
        }
    }
}

// DrawSegmentPoints as one DrawVertex call a mark, through the picture's
// own rectangle calls.
void DrawSegmentPointsOneByOne(const clsMesh& doc, platform::Surface* t, bool points,
                               bool numbers, bool detail)
{
    t->DrawWidth = 1;
    t->FontName = QStringLiteral("Arial");
    t->FontBold = false;
    t->FontSize = 7;
    const double z = doc.ZoomFactor;
    auto label = [](bool on, int n) { return on ? QString::number(n) : QString(); };
    for (int i = 1; i <= doc.SegmentCount; ++i) {
        const Segment& s = doc.SegmentList().at(i);
        t->ForeColor = s.Color;
        for (int j = 1; j <= s.PointCount; ++j) {
            const Vertex& p = s.Points.at(j);
            modDrawing::DrawVertex(label(numbers, j), *t, p.X * z, p.Y * z, p.Selected, points,
                                   numbers);
        }
        if (s.PointCount < 1)
            continue;
        t->ForeColor = modSettings::ColorMeshPoint;
        for (int k = 1; k <= s.CrossSectionCount; ++k) {
            const CrossSection& c = s.CrossSections.at(k);
            for (int l = 1; detail && l <= c.PointCount; ++l) {
                const Vertex& p = c.Points.at(l);
                modDrawing::DrawVertex(label(numbers, l), *t, p.X * z, p.Y * z, p.Selected,
                                       points || p.Selected, numbers);
            }
            int n = 0;
            for (int m = 1; m <= c.PointCount; m += std::max(c.SubDivisions + 1, 1)) {
                const Vertex& p = c.Points.at(m);
                modDrawing::DrawVertex(label(numbers && !detail, ++n), *t, p.X * z, p.Y * z,
                                       p.Selected, points || p.Selected, numbers && !detail);
            }
        }
        t->ForeColor = s.Color;
    }
}

}  // namespace

TEST(PixelPoint, ConvertsBothCoordinatesAsToPixelDoesInSinglePrecision)
{
    EXPECT_EQ(ToPixel(2.5), 2);
    EXPECT_EQ(ToPixel(-2.5), -2);
    EXPECT_EQ(ToPixel(3.5), 4);
    EXPECT_EQ(ToPixel(2147483647.4), 2147483647);
    EXPECT_EQ(ToPixel(2147483647.5), kNoPixel);  // rounds past 32 bits
    EXPECT_EQ(ToPixel(-2147483648.5), -2147483648LL);
    EXPECT_EQ(ToPixel(-2147483648.6), kNoPixel);
    EXPECT_EQ(ToPixel(kNaN), kNoPixel);
    const double values[] = {0,           0.5,           1.5,          -0.5,        2.4999999,
                             2.50000001,  16777217.5,    -7.5,         1e9 + 0.5,   2147483647.4,
                             2147483647.5, 2147483520.0, 2147483648.0, -2147483648.0,
                             -2147483648.5, -2147483649.0, 3e9,        -3e9,        kNaN,
                             kInf,        -kInf,         1e300};
    for (double v : values) {
        SCOPED_TRACE(v);
        const double single = platform::Single(v);
        const PixelPoint p = PixelPoint::OfSingle(v, 10.25), q = PixelPoint::OfSingle(-4.5, v);
        EXPECT_EQ(p.x, ToPixel(single));
        EXPECT_EQ(p.y, 10);
        EXPECT_EQ(q.x, -4);
        EXPECT_EQ(q.y, ToPixel(single));
    }
    // In single precision first: 2.50000001 becomes 2.5 and goes to 2.
    EXPECT_EQ(PixelPoint::OfSingle(2.50000001, 0).x, 2);
    EXPECT_EQ(ToPixel(2.50000001), 3);
}

TEST_F(DrawTest, HandleSquaresAtTheEdgesAndBeyond32BitsAreThoseOfTheRectangleCall)
{
    // A handle square through a run and through RectangleOutline, at the
    // store's edges, on halves and where a corner has no pixel.
    const double xs[] = {-6, -5.5, -4.5, 0.5, 5, 200.5, 390.5, 394.5, 395, 395.5, 404.5, 405,
                         2147483642.5, -2147483643.5, 1e10, kNaN};
    for (const double x : xs) {
        for (const double y : {-5.0, 4.5, 150.0, 294.5, 295.5, 1e12}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            for (const DrawMode mode : {DrawMode::Copy, DrawMode::Xor}) {
                pic->Mode = mode;
                pic->Cls();
                pic->ForeColor = RGB(0, 0, 255);
                pic->RectangleOutline(x - 5, y - 5, x + 5, y + 5);
                const QImage plain = pic->Store().copy();
                pic->Cls();
                {
                    platform::Surface::Run run(*pic);
                    run.Square(x, y, 5, RGB(0, 0, 255));
                }
                EXPECT_EQ(pic->Store(), plain);
            }
        }
    }
    pic->Mode = DrawMode::Copy;
}

TEST(DrawingRuns, ColumnsAreTheirLinesDrawnOneByOne)
{
    // Columns inside, on the edges and outside of a store that begins at
    // (47, 46), rows running either way, within it, over its edges or past
    // it, in every mode; a column given twice is drawn twice.
    const std::vector<std::int64_t> xs{10, 46, 47, 48, 90, 120, 146, 147, 400, 48};
    const std::pair<std::int64_t, std::int64_t> spans[] = {{0, 300}, {300, 0}, {50, 60}, {60, 50},
                                                           {46, 47}, {145, 146}, {0, 46}, {200, 300}};
    for (const DrawMode mode : {DrawMode::Copy, DrawMode::Xor, DrawMode::Invert}) {
        for (const auto& [y1, y2] : spans) {
            SCOPED_TRACE(testing::Message() << int(mode) << ": " << y1 << " to " << y2);
            Canvas lines(400, 300, 47, 46, 100, 100), columns(400, 300, 47, 46, 100, 100);
            lines.picture->Mode = columns.picture->Mode = mode;
            for (const std::int64_t x : xs)
                lines.picture->Line(double(x), double(y1), double(x), double(y2), RGB(0, 0, 255));
            {
                platform::Surface::Run run(*columns.picture);
                run.Columns(xs, y1, y2, RGB(0, 0, 255));
            }
            EXPECT_EQ(columns.picture->Store(), lines.picture->Store());
        }
    }
}

TEST_F(DrawTest, ShortAndLongLinesFollowOneRuleInEveryModeAndAtTheEdges)
{
    // Every direction up to 9 pixels: the copy-mode line (tables for the
    // short ones) sets the pixels that an XOR line inverts, and a store
    // that begins inside the line shows the same part of it.
    for (int dy = -9; dy <= 9; ++dy) {
        for (int dx = -9; dx <= 9; ++dx) {
            SCOPED_TRACE(testing::Message() << dx << "," << dy);
            pic->Cls();
            pic->Mode = DrawMode::Copy;
            pic->Line(50, 50, 50 + dx, 50 + dy, 0);
            const auto copy = Inked(pic->Store());
            EXPECT_EQ(copy.size(), std::size_t(std::max(std::abs(dx), std::abs(dy))));
            EXPECT_EQ(copy.count({50 + dx, 50 + dy}), 0u);  // the end pixel is left out
            pic->Cls();
            pic->Mode = DrawMode::Xor;
            pic->Line(50, 50, 50 + dx, 50 + dy, 0xFFFFFF);
            EXPECT_EQ(Inked(pic->Store()), copy);
            pic->Mode = DrawMode::Copy;

            Canvas shifted(400, 300, 47, 46, 100, 100);  // store from (47, 46)
            shifted.picture->Line(50, 50, 50 + dx, 50 + dy, 0);
            std::set<std::pair<int, int>> part;
            for (const auto& [x, y] : copy) {
                if (x >= 47 && y >= 46)
                    part.insert({x - 47, y - 46});
            }
            EXPECT_EQ(Inked(shifted.picture->Store()), part);
        }
    }
}

TEST(DrawingRuns, SegmentsDrawAsTheirLinesDrawnOneByOne)
{
    modSettings::SetDefaults();
    modSettings::ColorMesh = RGB(0, 160, 0);
    clsMesh doc = SampleDocument();
    for (const double zoom : {1.0, 1.7}) {
        for (const DrawMode mode : {DrawMode::Copy, DrawMode::Xor}) {
            SCOPED_TRACE(testing::Message() << zoom << " " << int(mode));
            doc.ZoomFactor = zoom;
            // Scrolled so that the segments cross the store's edges.
            Canvas fast(600, 500, 30, 25, 230, 170), plain(600, 500, 30, 25, 230, 170);
            fast.picture->Mode = plain.picture->Mode = mode;
            doc.DrawSegments(*fast.picture, false);
            DrawSegmentsLineByLine(doc, plain.picture);
            EXPECT_EQ(fast.picture->Store(), plain.picture->Store());
            EXPECT_EQ(fast.picture->CurrentX, plain.picture->CurrentX);
            EXPECT_EQ(fast.picture->CurrentY, plain.picture->CurrentY);
            EXPECT_EQ(fast.picture->ForeColor, plain.picture->ForeColor);
            EXPECT_FALSE(Inked(fast.picture->Store()).empty());
        }
    }
}

TEST(DrawingRuns, SegmentPointsDrawAsTheirMarksDrawnOneByOne)
{
    modSettings::SetDefaults();
    clsMesh doc = SampleDocument();
    for (const double zoom : {1.0, 1.7}) {
        for (const DrawMode mode : {DrawMode::Copy, DrawMode::Xor}) {
            for (int flags = 0; flags < 8; ++flags) {
                const bool points = flags & 1, numbers = flags & 2, detail = flags & 4;
                SCOPED_TRACE(testing::Message() << zoom << " " << int(mode) << " " << flags);
                doc.ZoomFactor = zoom;
                Canvas fast(600, 500, 30, 25, 230, 170), plain(600, 500, 30, 25, 230, 170);
                fast.picture->Mode = plain.picture->Mode = mode;
                doc.DrawSegmentPoints(*fast.picture, points, numbers, detail);
                DrawSegmentPointsOneByOne(doc, plain.picture, points, numbers, detail);
                EXPECT_EQ(fast.picture->Store(), plain.picture->Store());
                EXPECT_EQ(fast.picture->ForeColor, plain.picture->ForeColor);
                EXPECT_EQ(fast.picture->CurrentX, plain.picture->CurrentX);
                EXPECT_EQ(fast.picture->CurrentY, plain.picture->CurrentY);
            }
        }
    }
}
