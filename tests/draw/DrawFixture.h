// A white picture to draw on and ways to read its pixels back.
#pragma once

#include "model/PatternWindow.h"
#include "model/SettingsValues.h"
#include "platform/Colour.h"
#include "platform/Surface.h"

#include <QObject>
#include <QRect>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace drawtest {

constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kRed = platform::RGB(255, 0, 0);
constexpr std::int32_t kBlue = platform::RGB(0, 0, 255);

// A document window stand-in that records how the symmetry line is placed.
class FakeWindow : public IPatternWindow {
public:
    void HideSymmetryLine() override { ++hides; }
    void PlaceSymmetryLine(double Top, double Left, double Height, bool Visible) override
    {
        placed = true;
        top = Top;
        left = Left;
        height = Height;
        visible = Visible;
    }
    QString SamplerRadiusText() const override { return radius; }
    int SamplerStartAngle() const override { return angle; }

    int hides = 0;
    bool placed = false;
    double top = -1, left = -1, height = -1;
    bool visible = false;
    QString radius = QStringLiteral("30");
    int angle = 0;
};

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modSettings::SetDefaults();
        pic = std::make_unique<platform::ImageSurface>(QSize(400, 300));
        pic->BackColor = kWhite;
        pic->Cls();
    }
    std::int32_t At(int x, int y) const { return pic->Point(x, y); }
    bool Blank(int x, int y) const { return At(x, y) == kWhite; }
    // The smallest rectangle holding every pixel of `region` that is not
    // background (of `colour` only, when given); empty when there is none.
    QRect Ink(const QRect& region, std::int32_t colour = -1) const
    {
        QRect box;
        for (int y = region.top(); y <= region.bottom(); ++y) {
            for (int x = region.left(); x <= region.right(); ++x) {
                const std::int32_t c = At(x, y);
                if (c == -1 || c == kWhite || (colour != -1 && c != colour))
                    continue;
                box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }
    // The columns from..to of row y that hold `colour`.
    std::vector<int> Columns(int y, int from, int to, std::int32_t colour) const
    {
        std::vector<int> xs;
        for (int x = from; x <= to; ++x) {
            if (At(x, y) == colour)
                xs.push_back(x);
        }
        return xs;
    }
    std::unique_ptr<platform::ImageSurface> pic;
};

}  // namespace drawtest
