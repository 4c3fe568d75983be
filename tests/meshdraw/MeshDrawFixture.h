// A picture that records the lines and texts handed to it, and small meshes.
#pragma once

#include "SampleDocument.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Colour.h"
#include "platform/Surface.h"

#include <QSize>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace meshdraw {

constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kRed = platform::RGB(255, 0, 0);
constexpr std::int32_t kBlue = platform::RGB(0, 0, 255);
constexpr std::int32_t kGreen = platform::RGB(0, 160, 0);

// One line or text as the picture received it.
struct Call {
    enum Kind { Pen, Line, Text } kind;
    double x1, y1, x2, y2;  // a text's position in x1, y1
    std::int32_t colour;    // the pen's colour, or ForeColor
    QString text;
};

// An image picture that records, then draws.
class RecordingSurface : public platform::ImageSurface {
public:
    explicit RecordingSurface(const QSize& size) : ImageSurface(size) {}
    void PenLines(std::span<const platform::PixelLine> lines, std::int32_t colour, int width) override
    {
        for (const auto& l : lines)
            Calls.push_back({Call::Pen, double(l.x1), double(l.y1), double(l.x2), double(l.y2), colour, {}});
        ImageSurface::PenLines(lines, colour, width);
    }
    void Lines(std::span<const platform::PictureLine> lines) override
    {
        for (const auto& l : lines)
            Calls.push_back({Call::Line, l.x1, l.y1, l.x2, l.y2, ForeColor, {}});
        ImageSurface::Lines(lines);
    }
    void Print(const QString& text) override
    {
        Calls.push_back({Call::Text, CurrentX, CurrentY, 0, 0, ForeColor, text});
        ImageSurface::Print(text);
    }
    // The calls of one kind.
    std::vector<Call> Of(Call::Kind k) const
    {
        std::vector<Call> out;
        for (const Call& c : Calls)
            if (c.kind == k)
                out.push_back(c);
        return out;
    }
    std::vector<Call> Calls;
};

// A mesh of the given rows of points.
inline Mesh MakeMesh(std::initializer_list<std::initializer_list<Vertex>> rows, const QString& name = {})
{
    Mesh m;
    m.Name = name;
    m.Segments = {Segment{}};
    for (const auto& r : rows)
        m.Segments.append(testsupport::MakeSegment({}, r));
    m.SegmentCount = std::int32_t(rows.size());
    return m;
}

// A grid of nr rows of np points, spacing d, from (x0, y0).
inline Mesh GridMesh(int nr, int np, double x0, double y0, double d)
{
    Mesh m;
    m.Segments = {Segment{}};
    for (int r = 0; r < nr; ++r) {
        Segment s;
        s.Points = {Vertex{}};
        for (int p = 0; p < np; ++p)
            s.Points.append(Vertex{x0 + p * d, y0 + r * d, 0, 0, false});
        s.PointCount = np;
        m.Segments.append(s);
    }
    m.SegmentCount = nr;
    return m;
}

class MeshDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modSettings::SetDefaults();
        pic = std::make_unique<RecordingSurface>(QSize(400, 300));
        pic->BackColor = kWhite;
        pic->Cls();
        doc.Initialize();
        doc.DrawSetArea(0, 0, 399, 299);
    }
    void Add(const Mesh& m) { doc.AddMesh(m); }
    std::int32_t At(int x, int y) const { return pic->Point(x, y); }
    clsMesh doc;
    std::unique_ptr<RecordingSurface> pic;
};

}  // namespace meshdraw
