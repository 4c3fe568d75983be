// A drawing window with a picture drawn by the test as its shown background,
// a clock that lets the tracer's pause pass at once, and the message log.
#pragma once

#include "commands/CommandsFixture.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/Clock.h"
#include "shell/modProgress.h"
#include "view/clsView.h"

#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <vector>

namespace testsupport {

class SamplerTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        platform::SetPauseSource([this](int ms) { Pauses.push_back(ms); });
        if (!W->GetView()->ViewBackGround())
            W->GetView()->ToggleBackGround(W);
    }
    // A white picture of w x h as the canvas.
    QImage& Picture(int w = 100, int h = 100)
    {
        Image = QImage(w, h, QImage::Format_RGB32);
        Image.fill(Qt::white);
        return Image;
    }
    void SetPicture()
    {
        CanvasRecord c = W->GetPatternSampler()->GetCanvas();
        c.Width = Image.width();
        c.Height = Image.height();
        c.Picture = Image;
        W->GetPatternSampler()->SetCanvas(c);
    }
    void Dot(int x, int y, QRgb c = qRgb(0, 0, 0)) { Image.setPixel(x, y, c); }
    void HLine(int x1, int x2, int y, QRgb c = qRgb(0, 0, 0))
    {
        for (int x = x1; x <= x2; ++x)
            Image.setPixel(x, y, c);
    }
    void AddUserPoint(double x, double y)
    {
        Doc()->SetUserPoint(W->CanvasSurface(), W, x, y, 0xFF, 3, true);
    }
    std::shared_ptr<clsMesh> Doc() const { return W->GetMeshEngine(); }
    // Traces one pair with the window's defaults but the given settings.
    const Segment& Walk(double x1, double y1, double x2, double y2, double startAngle = -90, int direction = -1,
                        double radius = 5, std::int32_t colour = 0xFFFFFF, std::int32_t tolerance = 50)
    {
        SetPicture();
        clsSampler* s = W->GetPatternSampler();
        s->SampleSegment(W, x1, y1, x2, y2, colour, tolerance, radius, 1, direction, startAngle);
        return s->TraceRecord();
    }
    QString Log() const
    {
        auto* log = Frame->findChild<QPlainTextEdit*>(QStringLiteral("txtMessages"));
        return log ? log->toPlainText() : QString();
    }
    static QPointF At(const Segment& s, int i) { return {s.Points.at(i).X, s.Points.at(i).Y}; }

    void TearDown() override
    {
        platform::SetPauseSource({});
        CommandTest::TearDown();
    }

    QImage Image;
    std::vector<int> Pauses;
};

}  // namespace testsupport
