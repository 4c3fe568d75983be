// A print of a large document to "PDF", beside QPainter alone drawing the
// same lines, boxes and texts into the same kind of PDF (A4, 600 dpi); the
// peak memory of the print on A4 and on an A0 page (600 dpi).
//
// Document: 100 segments of 1000 points (100,000 points, each with its
// square and number, the segments' lines and labels) and 16 elements of
// 32 x 64 tiles with joints on all four sides, on a canvas of 72 dpi
// (s = 600 / 72); every kind of object printed, line size 2.
#include "BenchApp.h"
#include "BenchMemory.h"
#include "BenchRecords.h"
#include "BenchTime.h"
#include "model/PatternWindow.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "print/PrintOptions.h"
#include "print/Printers.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// 100 segments of 1000 points give 100,000 points, each drawn with a box and a number.
constexpr int kSegments = 100, kPoints = 1000;
// Each element is a grid of 32 x 64, so 2048 tiles.
constexpr int kElements = 16, kTilesX = 32, kTilesY = 64;
// With the screen fixed at 96 dpi in main, the canvas is 96 x 0.75 = 72 dpi, and the print scale
// is 600 / 72, about 8.33.
constexpr double kResolution = 0.75;

struct Source : IPatternWindow {
    Source()
    {
        // Reads the sampler's canvas, changes only its resolution and writes it back, so its other
        // fields stay as they were.
        CanvasRecord c = Sampler.GetCanvas();
        c.Resolution = kResolution;
        Sampler.SetCanvas(c);
    }
    void HideSymmetryLine() override {}
    clsSampler* GetPatternSampler() override { return &Sampler; }
    clsSampler Sampler;
};

// A plain vertex: colour 0, size 0, not selected.
Vertex P(double x, double y) { return Vertex{x, y, 0, 0, false}; }

JointTile Joint(Vertex a, Vertex b, Vertex c, Vertex d)
{
    JointTile j;
    // Slot 0 is left empty, so the four corners sit at 1 to 4, as DrawingOf reads them.
    j.Points = {Vertex{}, a, b, c, d};
    return j;
}

clsMesh MakeDocument()
{
    clsMesh d;
    d.Initialize();
    // Index 0 of the segment list is an empty placeholder; segments sit at 1 to 100, with points
    // at 1 to 1000.
    QList<Segment> segments{Segment{}};
    for (int s = 1; s <= kSegments; ++s) {
        Segment seg;
        seg.Color = platform::RGB(40 + s, 80, 160);
        seg.Points.resize(kPoints + 1);
        for (int p = 1; p <= kPoints; ++p)
            seg.Points[p] = P(20 + p * 1.0, 20 + s * 7 + 3 * std::sin(p * 0.1));
        seg.PointCount = kPoints;
        segments.append(seg);
    }
    d.CopySegments(segments);
    // The count is set directly after the copy; both the print and DrawingOf stop at SegmentCount.
    d.SegmentCount = kSegments;

    QList<Element> elements{Element{}};
    const double tw = 6, th = 4, k = 3;
    for (int e = 0; e < kElements; ++e) {
        // Four elements to a row, 32 x 6 + 20 = 212 units apart across and 64 x 4 + 20 = 276 down.
        // They start at y 760, below the last segment, which peaks near 723.
        const double x0 = 20 + (e % 4) * (kTilesX * tw + 20), y0 = 760 + (e / 4) * (kTilesY * th + 20);
        const auto at = [&](int x, int y) { return P(x0 + (x - 1) * tw, y0 + (y - 1) * th); };
        Element el = CornerGridElement(kTilesX, kTilesY, at);
        // Each joint list starts with an empty slot 0, like the other lists.
        el.JointsLeft = el.JointsRight = el.JointsTop = el.JointsBottom = {JointTile{}};
        for (int r = 1; r <= kTilesY; ++r) {
            const Quad& l = el.Tiles.Ref(1, r).Points;
            const Quad& rt = el.Tiles.Ref(kTilesX, r).Points;
            // Tile corners 1 and 4 are the left edge and 2 and 3 the right. Left joints reach 3
            // units out to the left, right joints 3 to the right.
            el.JointsLeft.append(Joint(P(l[1].X - k, l[1].Y), l[1], l[4], P(l[4].X - k, l[4].Y)));
            el.JointsRight.append(Joint(rt[2], P(rt[2].X + k, rt[2].Y), P(rt[3].X + k, rt[3].Y), rt[3]));
        }
        for (int c = 1; c <= kTilesX; ++c) {
            const Quad& t = el.Tiles.Ref(c, 1).Points;
            const Quad& b = el.Tiles.Ref(c, kTilesY).Points;
            // Corners 1 and 2 are the top edge and 3 and 4 the bottom. Top and bottom joints reach
            // 3 units up and down.
            el.JointsTop.append(Joint(P(t[1].X, t[1].Y - k), P(t[2].X, t[2].Y - k), t[2], t[1]));
            el.JointsBottom.append(Joint(b[4], b[3], P(b[3].X, b[3].Y + k), P(b[4].X, b[4].Y + k)));
        }
        el.JointsLeftRightCreated = el.JointsTopBottomCreated = true;
        elements.append(el);
    }
    d.CopyElements(elements);
    d.ElementCount = kElements;
    return d;
}

// Each item is paired with its colour, so the bare QPainter run can set its pen per item, as the
// print does.
struct Drawing {
    std::vector<std::pair<QLineF, std::int32_t>> Lines;
    std::vector<std::pair<QRectF, std::int32_t>> Boxes;
    struct Text {
        QPointF At;
        QString Text;
        QFont Font;
        std::int32_t Colour;
    };
    std::vector<Text> Texts;
};

// What the print draws, in page pixels.
Drawing DrawingOf(const clsMesh& d, double s)
{
    Drawing out;
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(7);
    QFont label(QStringLiteral("Arial"));
    label.setPointSizeF(12);
    label.setBold(true);
    const auto at = [s](const Vertex& v) { return QPointF(float(v.X * s), float(v.Y * s)); };
    // Every box is 10 x 10 page pixels, centred on its point, whatever the scale.
    const auto box = [&](const Vertex& v, std::int32_t c) {
        out.Boxes.push_back({QRectF(at(v) - QPointF(5, 5), QSizeF(10, 10)), c});
    };
    for (int i = 1; i <= d.SegmentCount; ++i) {
        const Segment& seg = d.SegmentList().at(i);
        for (int j = 1; j <= seg.PointCount; ++j) {
            box(seg.Points.at(j), seg.Color);
            out.Texts.push_back({at(seg.Points.at(j)), QStringLiteral(" %1").arg(j), small, seg.Color});
        }
        for (int j = 1; j < seg.PointCount; ++j) {
            // The segment label S<i> goes once, at the middle point j = 500, moved 25 canvas units
            // right and down.
            if (j == seg.PointCount / 2)
                out.Texts.push_back({at(P(seg.Points.at(j).X + 25, seg.Points.at(j).Y + 25)),
                                     QStringLiteral("S%1").arg(i), label, seg.Color});
            out.Lines.push_back({QLineF(at(seg.Points.at(j)), at(seg.Points.at(j + 1))), seg.Color});
        }
    }
    const std::int32_t ce = modSettings::ColorElement, cp = modSettings::ColorElementPoint;
    const std::int32_t cj = modSettings::ColorJoint, cjp = modSettings::ColorJointPoint;
    for (int e = 1; e <= d.ElementCount; ++e) {
        const Element& el = d.ElementList().at(e);
        for (int x = 1; x <= el.TileXCount; ++x) {
            for (int y = 1; y <= el.TileYCount; ++y) {
                const Quad& q = el.Tiles.Ref(x, y).Points;
                // Each tile draws its left and top edges. Right edges come only from the last
                // column and bottom edges only from the last row, so a shared edge is drawn once.
                // That makes 2 x 2048 + 64 + 32 = 4192 lines an element.
                out.Lines.push_back({QLineF(at(q[1]), at(q[4])), ce});
                out.Lines.push_back({QLineF(at(q[1]), at(q[2])), ce});
                if (x == el.TileXCount)
                    out.Lines.push_back({QLineF(at(q[2]), at(q[3])), ce});
                if (y == el.TileYCount)
                    out.Lines.push_back({QLineF(at(q[3]), at(q[4])), ce});
                // Corner 1 is boxed on every tile, corners 3 and 4 on the last row and corner 2 on
                // the last column, so 2048 + 64 + 64 = 2176 boxes an element.
                box(q[1], cp);
                if (y == el.TileYCount) {
                    box(q[4], cp);
                    box(q[3], cp);
                }
                if (x == el.TileXCount)
                    box(q[2], cp);
            }
        }
        for (const auto* side : {&el.JointsLeft, &el.JointsRight, &el.JointsTop, &el.JointsBottom}) {
            // Starting at 1 skips the empty slot 0. Each joint gets its four edges and its four
            // corner boxes.
            for (int r = 1; r < side->size(); ++r) {
                const Quad& q = side->at(r).Points;
                out.Lines.push_back({QLineF(at(q[4]), at(q[1])), cj});
                for (int k = 1; k <= 3; ++k)
                    out.Lines.push_back({QLineF(at(q[k]), at(q[k + 1])), cj});
                for (int k = 1; k <= 4; ++k)
                    box(q[k], cjp);
            }
        }
    }
    return out;
}

// 600 dpi, portrait, with no margins; A4 unless a size is given.
void PdfLayout(QPdfWriter& w, QPageSize::PageSizeId size = QPageSize::A4)
{
    w.setResolution(600);
    w.setPageLayout(QPageLayout(QPageSize(size), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

// A PDF file of A0 pages at 600 dpi.
class A0Pdf : public print::PrintDevice {
public:
    // A print device whose pages are one QPdfWriter at A0, 600 dpi. Begin and End leave the name
    // and error arguments untouched.
    explicit A0Pdf(const QString& path) : m_writer(path) { PdfLayout(m_writer, QPageSize::A0); }
    QPaintDevice& Page() override { return m_writer; }
    double Resolution() const override { return m_writer.resolution(); }
    bool Begin(QPainter& painter, const QString&, QString&) override { return painter.begin(&m_writer); }
    bool NewPage(QPainter&) override { return m_writer.newPage(); }
    bool End(QPainter& painter, QString&) override { return painter.end(); }
    QString Name() const override { return QStringLiteral("A0"); }

private:
    QPdfWriter m_writer;
};

}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    // Fixing the screen at 96 dpi makes the canvas 72 dpi on any machine, so the print scale
    // matches the one used for DrawingOf.
    platform::SetScreenDpiOverride(96);
    const clsMesh doc = MakeDocument();
    Source source;
    const QString printed = app.Folder() + QStringLiteral("/print.pdf");
    const QString bare = app.Folder() + QStringLiteral("/bare.pdf");
    // Any file dialog the print opens is answered with the print.pdf path.
    platform::SetFileDialogHandler([&](const platform::FileDialogCall&) { return printed; });

    PrintOptions o;
    o.TargetPrinter = QStringLiteral("PDF");
    o.NumberOfCopies = 1;
    o.Source = &source;
    o.LineSize = 2;
    o.PrintSegments = o.PrintSegmentPoints = o.PrintMesh = o.PrintMeshPoints = o.PrintElements =
        o.PrintElementPoints = o.PrintJoints = o.PrintJointPoints = o.PrintPointNumbers = true;
    // Memory is taken from a separate print after the timed ones, with the peak reset just before
    // it, so the timing runs do not raise it.
    const double print = Time([&] { doc.PrintData(o); }, 3);
    ResetPeak();
    const double a4Before = ResidentMB();
    doc.PrintData(o);
    const double a4Peak = PeakMB();

    const QString a0 = app.Folder() + QStringLiteral("/a0.pdf");
    // Offers one printer, named A0, that writes a0.pdf. The empty source set afterwards removes it
    // again.
    print::SetPrinterSource([&] {
        return QList<print::Printer>{{QStringLiteral("A0"), [&] { return std::make_unique<A0Pdf>(a0); }}};
    });
    o.TargetPrinter = QStringLiteral("A0");
    ResetPeak();
    const double a0Before = ResidentMB();
    doc.PrintData(o);
    const double a0Peak = PeakMB();
    print::SetPrinterSource({});

    // The scale of the print: 600 page pixels an inch over the canvas's
    // dots per inch.
    const Drawing drawing = DrawingOf(doc, 600 / (96 * kResolution));
    const double painter = Time([&] {
        QPdfWriter writer(bare);
        PdfLayout(writer);
        QPainter p(&writer);
        QPen pen;
        pen.setWidth(2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        // The pen keeps width 2 with round caps and joins; only its colour changes per item.
        const auto use = [&](std::int32_t c) {
            pen.setColor(platform::ToQColor(c));
            p.setPen(pen);
        };
        // Draws all lines, then all boxes, then all texts.
        for (const auto& [line, c] : drawing.Lines) {
            use(c);
            p.drawLine(line);
        }
        for (const auto& [rect, c] : drawing.Boxes) {
            use(c);
            p.drawRect(rect);
        }
        for (const Drawing::Text& t : drawing.Texts) {
            use(t.Colour);
            p.setFont(t.Font);
            // drawText places text by its baseline; adding the ascent puts the text's top at the
            // recorded point.
            p.drawText(t.At + QPointF(0, QFontMetricsF(t.Font, &writer).ascent()), t.Text);
        }
    }, 3);

    std::printf("Document: %d segment points, %d elements of %d x %d tiles with joints on four sides\n",
                kSegments * kPoints, kElements, kTilesX, kTilesY);
    std::printf("Drawn: %zu lines, %zu boxes, %zu texts on one A4 page at 600 dpi\n", drawing.Lines.size(),
                drawing.Boxes.size(), drawing.Texts.size());
    std::printf("Print to PDF:         %8.1f ms  (%lld bytes)\n", print, QFileInfo(printed).size());
    std::printf("QPainter alone, PDF:  %8.1f ms  (%lld bytes)\n", painter, QFileInfo(bare).size());
    std::printf("Ratio: %.2f (target: within 1.5)\n", print / painter);
    std::printf("Peak resident memory, A4:  %.1f MB (%.1f MB before the print)\n", a4Peak, a4Before);
    std::printf("Peak resident memory, A0:  %.1f MB (%.1f MB before the print; %lld bytes)\n", a0Peak, a0Before,
                QFileInfo(a0).size());
    return 0;
}
