// Documents made of records, image pages, and printers that print onto
// image pages of a chosen resolution.
#pragma once

#include "model/PatternWindow.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "print/PrintOptions.h"
#include "print/PrintPage.h"
#include "print/PrintPasses.h"
#include "print/Printers.h"
#include "select/SelectionDocs.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// A document window stand-in whose canvas has resolution R.
struct PrintSource : IPatternWindow {
    explicit PrintSource(double r)
    {
        CanvasRecord c = Sampler.GetCanvas();
        c.Resolution = r;
        Sampler.SetCanvas(c);
    }
    void HideSymmetryLine() override {}
    clsSampler* GetPatternSampler() override { return &Sampler; }
    clsSampler Sampler;
};

// What a printer of image pages did.
struct ImageJob {
    int Begins = 0;
    int NewPages = 0;
    int Ends = 0;
    QList<QImage> Pages;
    QString Title;  // of the last job begun
};

// Prints onto a white image page of `size` at `dpi`.
class ImagePrinter : public print::PrintDevice {
public:
    ImagePrinter(QSize size, int dpi, std::shared_ptr<ImageJob> job) : m_page(size, QImage::Format_RGB32), m_job(job)
    {
        m_page.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        m_page.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
        m_page.fill(Qt::white);
        m_dpi = dpi;
    }
    QPaintDevice& Page() override { return m_page; }
    double Resolution() const override { return m_dpi; }
    bool Begin(QPainter& painter, const QString& title, QString&) override
    {
        ++m_job->Begins;
        m_job->Title = title;
        return painter.begin(&m_page);
    }
    bool NewPage(QPainter&) override
    {
        ++m_job->NewPages;
        m_job->Pages.append(m_page.copy());
        m_page.fill(Qt::white);
        return true;
    }
    bool End(QPainter& painter, QString&) override
    {
        ++m_job->Ends;
        painter.end();
        m_job->Pages.append(m_page.copy());
        return true;
    }
    QString Name() const override { return QStringLiteral("image"); }

private:
    QImage m_page;
    std::shared_ptr<ImageJob> m_job;
    int m_dpi = 96;
};

inline print::Printer ImagePrinterEntry(const QString& name, std::shared_ptr<ImageJob> job, QSize size = {600, 400},
                                        int dpi = 96)
{
    return {name, [=] { return std::make_unique<ImagePrinter>(size, dpi, job); }};
}

inline Segment ColourSegment(Colour c, const QList<Vertex>& points)
{
    Segment s;
    s.Color = c;
    s.Points.append(Vertex{});
    for (const Vertex& v : points)
        s.Points.append(v);
    s.PointCount = std::int32_t(points.size());
    return s;
}

inline void SetSegments(clsMesh& d, const QList<Segment>& list)
{
    CowList<Segment> l;
    l.append(Segment{});
    for (const Segment& s : list)
        l.append(s);
    d.CopySegments(l);
    d.SegmentCount = std::int32_t(list.size());
}

// An element of nx x ny tiles of `size` model pixels from (x0, y0).
inline Element MakeElement(int nx, int ny, double x0, double y0, double size)
{
    return seltest::MakeGridElement(nx, ny, x0, y0, size);
}

inline JointTile MakeJoint(Vertex a, Vertex b, Vertex c, Vertex d)
{
    JointTile j;
    j.Points = {Vertex{}, a, b, c, d};
    return j;
}

// Joints `k` model pixels wide on all four sides, made as the builders
// lay out their corners.
inline void AddJoints(Element& e, double k, bool leftRight, bool topBottom)
{
    e.JointsLeft = {JointTile{}};
    e.JointsRight = {JointTile{}};
    e.JointsTop = {JointTile{}};
    e.JointsBottom = {JointTile{}};
    for (int r = 1; r <= e.TileYCount; ++r) {
        const Quad& l = e.Tiles.Ref(1, r).Points;
        const Quad& rt = e.Tiles.Ref(e.TileXCount, r).Points;
        e.JointsLeft.append(MakeJoint(V(l[1].X - k, l[1].Y), l[1], l[4], V(l[4].X - k, l[4].Y)));
        e.JointsRight.append(MakeJoint(rt[2], V(rt[2].X + k, rt[2].Y), V(rt[3].X + k, rt[3].Y), rt[3]));
    }
    for (int c = 1; c <= e.TileXCount; ++c) {
        const Quad& t = e.Tiles.Ref(c, 1).Points;
        const Quad& b = e.Tiles.Ref(c, e.TileYCount).Points;
        e.JointsTop.append(MakeJoint(V(t[1].X, t[1].Y - k), V(t[2].X, t[2].Y - k), t[2], t[1]));
        e.JointsBottom.append(MakeJoint(b[4], b[3], V(b[3].X, b[3].Y + k), V(b[4].X, b[4].Y + k)));
    }
    e.JointsLeftRightCreated = leftRight;
    e.JointsTopBottomCreated = topBottom;
}

using seltest::SetElements;

inline PrintOptions AllOn(IPatternWindow* source, const QString& printer = QStringLiteral("Image"))
{
    PrintOptions o;
    o.TargetPrinter = printer;
    o.NumberOfCopies = 1;
    o.Source = source;
    o.LineSize = 1;
    o.PrintSegments = o.PrintSegmentPoints = o.PrintMesh = o.PrintMeshPoints = o.PrintElements =
        o.PrintElementPoints = o.PrintJoints = o.PrintJointPoints = o.PrintPointNumbers = true;
    return o;
}

inline QRgb Rgb(Colour c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Whether any pixel of the box [x1, x2] x [y1, y2] differs from white.
inline bool Ink(const QImage& img, int x1, int y1, int x2, int y2)
{
    for (int y = std::max(0, y1); y <= std::min(img.height() - 1, y2); ++y)
        for (int x = std::max(0, x1); x <= std::min(img.width() - 1, x2); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return true;
    return false;
}

// A white image page of 96 dpi that a print page draws on.
struct ImagePage {
    explicit ImagePage(QSize size) : Image(size, QImage::Format_RGB32)
    {
        Image.setDotsPerMeterX(int(std::lround(96 / 0.0254)));
        Image.setDotsPerMeterY(int(std::lround(96 / 0.0254)));
        Image.fill(Qt::white);
    }
    // The image with everything drawn.
    QImage Done()
    {
        Page.Flush();
        if (Painter.isActive())
            Painter.end();
        return Image;
    }
    QImage Image;
    QPainter Painter;
    print::Page Page{Image, Painter, [this](QPainter& p) { return p.isActive() || p.begin(&Image); }};
};

// The pass colours, distinct from one another and from the segments'.
class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modSettings::ColorMesh = 0x0000FF;
        modSettings::ColorMeshPoint = 0x00FF00;
        modSettings::ColorElement = 0xFF0000;
        modSettings::ColorElementPoint = 0x00FFFF;
        modSettings::ColorJoint = 0xFF00FF;
        modSettings::ColorJointPoint = 0xFFFF00;
    }
    void TearDown() override { print::SetPrinterSource({}); }
    // One copy of `d` on a white image page at s.
    QImage Copy(const clsMesh& d, const PrintOptions& o, double s, QSize size = {600, 400})
    {
        ImagePage page(size);
        print::PrintCopy(d, page.Page, o, s);
        return page.Done();
    }
    PrintSource Source{2};
};

}  // namespace testsupport
