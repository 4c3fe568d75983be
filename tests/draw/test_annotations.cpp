// Info texts, user points, the symmetry line and the mass-centre mark.
#include "DrawFixture.h"
#include "SampleDocument.h"
#include "draw/DrawingToolLatch.h"
#include "model/clsMesh.h"
#include "platform/PictureBox.h"

using namespace drawtest;
using platform::RGB;
using testsupport::V;

namespace {

InfoText Text(const QString& text, double x, double y, double size = 10, bool lock = false,
              double w = 150, double h = 100)
{
    InfoText t;
    t.Text = text;
    t.FontName = QStringLiteral("Arial");
    t.FontSize = size;
    t.Color = kBlue;
    t.LockSize = lock;
    // A box reaching well past the text, so that its other handles stay clear.
    t.Points[1] = V(x, y);
    t.Points[2] = V(x + w, y);
    t.Points[3] = V(x + w, y + h);
    t.Points[4] = V(x, y + h);
    return t;
}

class AnnotationDraw : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        doc.Initialize();
        doc.DrawSetArea(0, 0, 399, 299);
        modUI::DrawingToolLatch = false;
    }
    void TearDown() override { modUI::DrawingToolLatch = false; }
    void SetTexts(std::initializer_list<InfoText> texts)
    {
        QList<InfoText> l{InfoText{}};
        l.append(texts);
        doc.CopyInfoTexts(l);
        doc.InfoTextCount = std::int32_t(texts.size());
    }
    void SetUserPoints(std::initializer_list<Vertex> pts)
    {
        doc.CopyUserPoints(testsupport::Points(pts));
        doc.UserPointCount = std::int32_t(pts.size());
    }
    // The rows of `region` that hold ink, as runs [first, last].
    std::vector<std::pair<int, int>> InkRuns(const QRect& region) const
    {
        std::vector<std::pair<int, int>> runs;
        for (int y = region.top(); y <= region.bottom(); ++y) {
            if (Ink(QRect(region.left(), y, region.width(), 1)).isEmpty())
                continue;
            if (!runs.empty() && runs.back().second == y - 1)
                runs.back().second = y;
            else
                runs.push_back({y, y});
        }
        return runs;
    }
    clsMesh doc;
};

}  // namespace

TEST_F(AnnotationDraw, ATwoLineTextIsPrintedOnTwoLinesFromCornerOne)
{
    SetTexts({Text(QStringLiteral("H$vbcrlf$H"), 100, 100)});
    doc.DrawInfoText(*pic);
    // Right of corner 1's handle (columns 95..104): the text alone.
    const std::vector<std::pair<int, int>> runs = InkRuns(QRect(105, 90, 100, 80));
    ASSERT_EQ(runs.size(), 2u);
    const int lineHeight = runs[1].first - runs[0].first;
    EXPECT_NEAR(runs[0].first, 100, 2);
    EXPECT_NEAR(lineHeight, pic->TextHeight(QStringLiteral("H")), 1);
    const QRect below(95, 105, 100, 60);  // under corner 1's handle
    EXPECT_NEAR(Ink(below).left(), 100, 2);
    EXPECT_EQ(Ink(below, kBlue), Ink(below));
    // State: the text's font and colour.
    EXPECT_EQ(pic->FontName, QStringLiteral("Arial"));
    EXPECT_EQ(pic->FontSize, 10);
    EXPECT_EQ(pic->ForeColor, kBlue);
}

TEST_F(AnnotationDraw, MarkersSplitLinesExactlyAndKeepEmptyOnes)
{
    struct Case {
        QString text;
        int lines;
    };
    for (const Case& c : {Case{QStringLiteral("H$vbcrlf$H$vbcrlf$H"), 3},
                          Case{QStringLiteral("H$VBCRLF$H"), 1},
                          Case{QStringLiteral("$vbcrlf$H"), 1}}) {
        SCOPED_TRACE(c.text.toStdString());
        pic->Cls();
        SetTexts({Text(c.text, 100, 20)});
        doc.DrawInfoText(*pic);
        EXPECT_EQ(InkRuns(QRect(105, 10, 140, 100)).size(), std::size_t(c.lines));
    }
    // The empty first line pushes the text one line down.
    const double line = pic->TextHeight(QStringLiteral("H"));
    EXPECT_NEAR(Ink(QRect(105, 10, 140, 100)).top(), 20 + line, 2 + 1);
}

TEST_F(AnnotationDraw, TheFontFollowsTheZoomUnlessTheSizeIsLocked)
{
    // A box with corner 3 straight below corner 1, so that a locked box's
    // diagonal runs down column x, left of the text.
    auto heightAt = [&](double zoom, bool lock) {
        pic->Cls();
        InfoText t = Text(QStringLiteral("H"), 20, 20, 10, lock);
        t.Points[2] = t.Points[1];
        t.Points[3] = t.Points[4];
        SetTexts({t});
        doc.ZoomFactor = zoom;
        doc.DrawInfoText(*pic);
        const int x = int(20 * zoom), y = int(20 * zoom);
        const QRect ink = Ink(QRect(x + 5, y - 10, 60, 70));
        EXPECT_NEAR(Ink(QRect(x + 1, y + 6, 60, 50)).left(), x, 2);
        return std::pair<int, int>(ink.top() - y, ink.height());  // ink top below the cell top
    };
    const auto one = heightAt(1, false);
    EXPECT_NEAR(one.first, 0, 2);
    const auto two = heightAt(2, false);
    EXPECT_NEAR(double(two.second) / one.second, 2.0, 0.3);
    EXPECT_NEAR(two.first, 2 * one.first, 2);
    EXPECT_EQ(pic->FontSize, 20);
    const auto locked = heightAt(2, true);
    EXPECT_NEAR(locked.second, one.second, 1);
    EXPECT_NEAR(locked.first, one.first, 1);
    EXPECT_EQ(pic->FontSize, 10);
}

TEST_F(AnnotationDraw, ALockedBoxShowsItsDiagonalAndHandleStrokes)
{
    SetTexts({Text(QStringLiteral("H"), 50, 50, 10, true, 40, 30)});
    doc.ZoomFactor = 2;
    pic->ForeColor = 0;
    doc.DrawInfoText(*pic);
    // Box (100,100)-(180,160); its diagonal passes (140,130).
    EXPECT_EQ(At(140, 130), kBlue);
    // Stroke through corner 2's handle at (180, 100): (177, 97) to (182, 102).
    EXPECT_EQ(At(177, 97), kBlue);
    EXPECT_EQ(At(182, 102), kBlue);
    EXPECT_EQ(At(182, 98), kWhite);
    // Unlocked: no diagonal.
    pic->Cls();
    SetTexts({Text(QStringLiteral("H"), 50, 50, 10, false, 40, 30)});
    doc.DrawInfoText(*pic);
    EXPECT_EQ(At(140, 130), kWhite);
    EXPECT_EQ(At(177, 97), kWhite);
}

TEST_F(AnnotationDraw, OneSelectedCornerTurnsTheTextRed)
{
    InfoText t = Text(QStringLiteral("H"), 100, 100);
    t.Points[3].Selected = true;
    SetTexts({t});
    doc.DrawInfoText(*pic);
    const QRect all = Ink(QRect(0, 0, 400, 300));
    EXPECT_EQ(Ink(all, kRed), all);
    EXPECT_EQ(At(250, 200), kRed);   // inside corner 3's filled handle
    EXPECT_EQ(At(95, 95), kRed);     // corner 1's outline
    EXPECT_EQ(At(100, 97), kWhite);  // corner 1's handle is hollow
    EXPECT_EQ(pic->ForeColor, kRed);
}

TEST_F(AnnotationDraw, AnEmptyTextIsNamedAfterItsIndex)
{
    SetTexts({Text(QStringLiteral("A"), 10, 10), Text(QString(), 100, 100)});
    doc.DrawInfoText(*pic);
    EXPECT_EQ(doc.InfoTextList().at(2).Text, QStringLiteral("InfoText2"));
    EXPECT_EQ(doc.InfoTextList().at(1).Text, QStringLiteral("A"));
    EXPECT_FALSE(Ink(QRect(106, 106, 200, 30)).isEmpty());
}

TEST_F(AnnotationDraw, NoInfoTextsLeaveTheFontAlone)
{
    pic->FontName = QStringLiteral("Courier");
    pic->ForeColor = 0x123456;
    doc.DrawInfoText(*pic);
    EXPECT_EQ(pic->FontName, QStringLiteral("Courier"));
    EXPECT_EQ(pic->ForeColor, 0x123456);
}

TEST_F(AnnotationDraw, UserPointsShowNumberAndSamplerLine)
{
    const std::int32_t c = modSettings::ColorMeshPoint;
    SetUserPoints({V(100, 50), V(300, 200, true)});
    // No window: radius 30, angle 0 -> lines point right.
    doc.DrawUserPoints(*pic, nullptr);
    EXPECT_EQ(Columns(50, 105, 140, c).size(), 25u);  // 105..129, end pixel 130 left out
    EXPECT_EQ(At(129, 50), c);
    EXPECT_EQ(At(130, 50), kWhite);
    EXPECT_EQ(At(300, 200), c);  // the selected point's line covers its handle's centre
    EXPECT_EQ(At(296, 196), kRed);
    // The label's left from below the handle, its top from right of it.
    EXPECT_NEAR(Ink(QRect(95, 55, 30, 30)).left(), 103, 2);
    EXPECT_NEAR(Ink(QRect(105, 51, 30, 30)).top(), 53, 2);
    EXPECT_EQ(pic->ForeColor, c);
    EXPECT_EQ(pic->FontSize, 7);
    EXPECT_EQ(pic->FontName, QStringLiteral("Arial"));

    // A window with angle 90 at zoom 2: (100, 50) -> (200, 100), line down to (200, 160).
    FakeWindow w;
    w.angle = 90;
    pic->Cls();
    doc.ZoomFactor = 2;
    doc.DrawSetArea(0, 0, 399, 299);
    SetUserPoints({V(100, 50)});
    doc.DrawUserPoints(*pic, &w);
    EXPECT_EQ(At(200, 106), c);
    EXPECT_EQ(At(200, 159), c);
    EXPECT_EQ(At(200, 160), kWhite);
    EXPECT_EQ(At(195, 100), c);
    EXPECT_NEAR(Ink(QRect(201, 105, 30, 30)).left(), 203, 2);
    EXPECT_NEAR(Ink(QRect(205, 95, 30, 30)).top(), 103, 2);

    // -90 points up; a radius that is not a number gives no line.
    pic->Cls();
    w.angle = -90;
    doc.DrawUserPoints(*pic, &w);
    EXPECT_EQ(At(200, 41), c);
    w.radius = QStringLiteral("abc");
    pic->Cls();
    doc.DrawUserPoints(*pic, &w);
    EXPECT_EQ(At(200, 94), kWhite);
    EXPECT_EQ(At(195, 100), c);  // the handle is drawn
}

TEST_F(AnnotationDraw, UserPointsOutsideTheDrawAreaAreSkipped)
{
    const std::int32_t c = modSettings::ColorMeshPoint;
    SetUserPoints({V(50, 50), V(150, 50), V(151, 50)});
    doc.DrawSetArea(0, 0, 150, 299);
    FakeWindow w;
    w.radius = QStringLiteral("0");
    doc.DrawUserPoints(*pic, &w);
    EXPECT_EQ(At(45, 50), c);
    EXPECT_EQ(At(145, 50), c);   // on the edge: drawn
    EXPECT_EQ(At(155, 50), kWhite);  // one pixel out: not drawn (its right edge would be 155)
    // Point 2 keeps its number: its label starts at 153.
    EXPECT_NEAR(Ink(QRect(151, 53, 30, 30)).left(), 153, 2);
}

TEST_F(AnnotationDraw, TheSymmetryLineIsPlacedAndDrawn)
{
    FakeWindow w;
    // No axis: nothing at all.
    doc.DrawSymmetryLine(*pic, &w);
    EXPECT_FALSE(w.placed);
    EXPECT_TRUE(Ink(QRect(0, 0, 400, 300)).isEmpty());

    doc.CopySymmetry(Vertex{100, 300, 255, 1, false});
    doc.DrawSymmetryLine(*pic, &w);
    EXPECT_TRUE(w.placed);
    EXPECT_EQ(w.top, 0);
    EXPECT_EQ(w.left, 100);
    EXPECT_EQ(w.height, 300);
    EXPECT_TRUE(w.visible);
    EXPECT_EQ(Ink(QRect(0, 0, 400, 300)), QRect(100, 0, 1, 300));
    EXPECT_EQ(pic->ForeColor, kRed);

    // A drawing mode hides the strip; the line is drawn all the same. Zoom 2.
    pic->Cls();
    modUI::DrawingToolLatch = true;
    doc.ZoomFactor = 2;
    doc.DrawSymmetryLine(*pic, &w);
    EXPECT_FALSE(w.visible);
    EXPECT_EQ(w.left, 200);
    EXPECT_EQ(Ink(QRect(0, 0, 400, 300)), QRect(200, 0, 1, 300));
}

TEST_F(AnnotationDraw, TheSymmetryLineStartsAtTheFirstVisibleRow)
{
    QWidget viewport;
    viewport.resize(200, 100);
    platform::PictureBox canvas(&viewport);
    canvas.Surface().BackColor = kWhite;
    canvas.resize(400, 1000);
    canvas.move(0, -500);
    canvas.Surface().Cls();
    doc.CopySymmetry(Vertex{50, 1000, 255, 1, false});
    doc.DrawSymmetryLine(canvas.Surface(), nullptr);  // no window: only the line
    EXPECT_EQ(canvas.Surface().Point(50, 500), kRed);
    EXPECT_EQ(canvas.Surface().Point(50, 599), kRed);
    EXPECT_EQ(canvas.Surface().Point(51, 550), kWhite);
}

TEST_F(AnnotationDraw, TheMassCentreMark)
{
    modSettings::GuideColor = RGB(50, 50, 50);
    pic->FontBold = true;
    doc.ZoomFactor = 3;
    doc.DrawMassCenter(*pic, 10, 20);
    EXPECT_EQ(Ink(QRect(0, 0, 31, 300)), QRect(QPoint(25, 55), QPoint(30, 64)));
    EXPECT_EQ(At(25, 55), RGB(50, 50, 50));
    EXPECT_EQ(At(34, 64), RGB(50, 50, 50));
    const QRect label = Ink(QRect(35, 63, 40, 30));
    EXPECT_NEAR(Ink(QRect(31, 66, 40, 30)).left(), 33, 2);
    EXPECT_NEAR(Ink(QRect(35, 65, 40, 30)).top(), 63, 2 + 2);
    EXPECT_FALSE(label.isEmpty());
    EXPECT_EQ(pic->FontName, QStringLiteral("Arial"));
    EXPECT_EQ(pic->FontSize, 7);
    EXPECT_FALSE(pic->FontBold);
    EXPECT_EQ(pic->ForeColor, RGB(50, 50, 50));
    // At zoom 1 the square is around (10, 20).
    pic->Cls();
    doc.ZoomFactor = 1;
    doc.DrawMassCenter(*pic, 10, 20);
    EXPECT_EQ(At(5, 15), RGB(50, 50, 50));
    EXPECT_EQ(At(14, 24), RGB(50, 50, 50));
    EXPECT_EQ(At(15, 15) == RGB(50, 50, 50) || At(15, 15) == kWhite, true);
}
