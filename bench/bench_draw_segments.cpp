// One full redraw of the segment drawers on a large document, beside the
// time QPainter alone takes to draw the same lines into the same image.
//
// Document: 200 segments of 500 points across a 1920 x 1080 canvas; 50 of
// them carry a 33-point cross section (8 slices x 3 subdivisions) on every
// point and the top copies that assigning cross sections keeps. As after
// assigning a drawn round shape over cross sections of those slice counts,
// each point's cross section is the shape scaled to the body's radius there
// (8 to 16 pixels along the outline), and each top copy is the same scaled
// shape left where the shape was drawn: the 500 top copies of a body are
// concentric and all differ. Drawn into a 1920 x 1080 viewport at zoom 1 and
// at zoom 4.
#include "BenchLines.h"
#include "BenchTime.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Colour.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kSegments = 200, kPoints = 500, kWithSections = 50;
constexpr int kSlices = 8, kSubDivisions = 3;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kPi = 3.14159265358979;

CrossSection Circle(double cx, double cy, double r)
{
    CrossSection c;
    c.NumberOfSlices = kSlices;
    c.SubDivisions = kSubDivisions;
    c.PointCount = kSlices * (kSubDivisions + 1) + 1;
    c.Points.resize(c.PointCount + 1);
    for (int j = 1; j <= c.PointCount; ++j) {
        const double a = kPi / 2 + 2 * kPi * (j - 1) / (c.PointCount - 1);
        c.Points[j] = Vertex{cx + r * std::cos(a), cy + r * std::sin(a), 0, 0, false};
    }
    return c;
}

clsMesh MakeDocument()
{
    clsMesh d;
    d.Initialize();
    QList<Segment> list{Segment{}};
    for (int s = 1; s <= kSegments; ++s) {
        Segment seg;
        seg.Color = platform::RGB(40 + s % 200, 80, 160);
        seg.Points.resize(kPoints + 1);
        const double y0 = 20 + (s - 1) * 5.2;
        for (int p = 1; p <= kPoints; ++p)
            seg.Points[p] = Vertex{10 + p * 3.8, y0 + 10 * std::sin(p * 0.1 + s), 0, 0, false};
        seg.PointCount = kPoints;
        if (s % (kSegments / kWithSections) == 0) {
            // Where this body's shape was drawn.
            const int body = s / (kSegments / kWithSections) - 1;
            const double cx = 40 + 37 * body, cy = 40 + 20 * body;
            seg.CrossSections.resize(kPoints + 1);
            seg.CrossSectionsTop.resize(kPoints + 1);
            for (int p = 1; p <= kPoints; ++p) {
                const double r = 12 - 4 * std::cos(2 * kPi * (p - 1) / (kPoints - 1));
                seg.CrossSections[p] = Circle(seg.Points[p].X, seg.Points[p].Y, r);
                seg.CrossSectionsTop[p] = Circle(cx, cy, r);
            }
            seg.CrossSectionCount = seg.CrossSectionTopCount = kPoints;
        }
        list.append(seg);
    }
    d.CopySegments(list);
    d.SegmentCount = kSegments;
    return d;
}

struct ColouredLine {
    QLineF line;
    std::int32_t colour;
};

// The lines DrawSegments hands the picture, in its order and colours.
std::vector<ColouredLine> LinesOf(const clsMesh& d, double z)
{
    std::vector<ColouredLine> out;
    auto add = [&](const Vertex& a, const Vertex& b, std::int32_t c) {
        out.push_back({QLineF(float(a.X * z), float(a.Y * z), float(b.X * z), float(b.Y * z)), c});
    };
    const std::int32_t mesh = modSettings::ColorMesh;
    for (int i = 1; i <= d.SegmentCount; ++i) {
        const Segment& s = d.SegmentList().at(i);
        if (s.CrossSectionCount > 0) {
            for (int j = 1; j <= s.CrossSectionTopCount; ++j) {
                const CrossSection& t = s.CrossSectionsTop.at(j);
                for (int k = 2; k <= t.PointCount; ++k) {
                    add(t.Points.at(k - 1), t.Points.at(k), mesh);
                    if (j < s.CrossSectionTopCount)
                        add(t.Points.at(k), s.CrossSectionsTop.at(j + 1).Points.at(k), mesh);
                }
            }
            const int step = s.CrossSections.at(1).SubDivisions + 1;
            for (int j = 1; j <= s.CrossSections.at(1).PointCount; j += step) {
                for (int k = 1; k < s.CrossSectionCount; ++k)
                    add(s.CrossSections.at(k).Points.at(j), s.CrossSections.at(k + 1).Points.at(j), s.Color);
            }
        }
        for (int j = 1; j <= s.PointCount; ++j) {
            if (j < s.PointCount)
                add(s.Points.at(j), s.Points.at(j + 1), s.Color);
            if (j <= s.CrossSectionCount) {
                const CrossSection& c = s.CrossSections.at(j);
                for (int k = 1; k < c.PointCount; ++k)
                    add(c.Points.at(k), c.Points.at(k + 1), mesh);
            }
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    modSettings::SetDefaults();
    clsMesh doc = MakeDocument();
    QList<InfoText> texts{InfoText{}};
    InfoText t;
    t.Text = QStringLiteral("Front$vbcrlf$Back");
    t.FontName = QStringLiteral("Arial");
    t.FontSize = 12;
    t.Points[1] = Vertex{300, 300, 0, 0, false};
    texts.append(t);
    doc.CopyInfoTexts(texts);
    doc.InfoTextCount = 1;
    doc.CopySymmetry(Vertex{kWidth / 2.0, kHeight, 255, 1, false});

    std::printf("Document: %d segments x %d points, %d with %d-point cross sections and their top "
                "copies on every point\n",
                kSegments, kPoints, kWithSections, kSlices * (kSubDivisions + 1) + 1);
    for (double zoom : {1.0, 4.0}) {
        ZoomedView view(kWidth, kHeight, zoom);
        platform::Surface& canvas = view.Canvas();
        doc.ZoomFactor = zoom;
        doc.DrawSetArea(0, 0, kWidth - 1, kHeight - 1);

        const double segments = Time([&] { doc.DrawSegments(canvas, false); });
        const double points = Time([&] { doc.DrawSegmentPoints(canvas, true, false, true); });
        const double full = Time([&] {
            canvas.Cls();
            doc.DrawSegments(canvas, false);
            doc.DrawSegmentPoints(canvas, true, false, true);
            doc.DrawSegmentGizmo(canvas, true);
            doc.DrawSymmetryLine(canvas, nullptr);
            doc.DrawUserPoints(canvas, nullptr);
            doc.DrawInfoText(canvas);
        });

        const std::vector<ColouredLine> lines = LinesOf(doc, zoom);
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        const double bare = Time([&] {
            image.fill(Qt::white);
            QPainter p(&image);
            QPen pen;
            pen.setCosmetic(true);
            pen.setCapStyle(Qt::FlatCap);
            std::int32_t current = -1;
            for (const ColouredLine& l : lines) {
                if (l.colour != current) {
                    current = l.colour;
                    pen.setColor(platform::ToQColor(current));
                    p.setPen(pen);
                }
                p.drawLine(l.line);
            }
        });
        std::printf("zoom %.0f: %zu lines\n", zoom, lines.size());
        std::printf("  full redraw            %8.1f ms  (DrawSegments %.1f ms, DrawSegmentPoints %.1f ms)\n",
                    full, segments, points);
        std::printf("  QPainter, same lines   %8.1f ms  (full redraw / bare lines = %.2f)\n", bare,
                    full / bare);
    }
    return 0;
}
