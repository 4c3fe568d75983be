// The outline tracer on pictures drawn by the tests: the walk, its bounds,
// Cancel, and the window kept busy while it runs.
#include "SamplerFixture.h"

#include "platform/Random.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>

using namespace testsupport;

class OutlineSampler : public SamplerTest {
protected:
    // A line across the picture and user points for two pairs along it.
    void TwoPairsOnALine()
    {
        Picture();
        HLine(0, 99, 50);
        SetPicture();
        AddUserPoint(10, 50);
        AddUserPoint(90, 50);
        AddUserPoint(10, 50);
    }
};

TEST_F(OutlineSampler, TheFirstProbeLooksAtTheStartAngle)
{
    Picture();
    Dot(50, 45);  // straight up from the start
    Dot(55, 50);  // to the right
    struct Case {
        double StartAngle;
        QPointF First;
    };
    for (const Case& c : {Case{-90, {50, 45}}, Case{0, {55, 50}}}) {
        const Segment& s = Walk(50, 50, 10, 90, c.StartAngle, 1);
        ASSERT_GE(s.PointCount, 3) << c.StartAngle;
        EXPECT_NEAR(At(s, 2).x(), c.First.x(), 1e-9) << c.StartAngle;
        EXPECT_NEAR(At(s, 2).y(), c.First.y(), 1e-9) << c.StartAngle;
        EXPECT_EQ(At(s, 1), QPointF(50, 50));
        EXPECT_EQ(At(s, s.PointCount), QPointF(10, 90));
        EXPECT_EQ(s.Points.at(2).Size, 5);
        EXPECT_EQ(s.Points.at(2).Color, 0);
        EXPECT_FALSE(s.Points.at(2).Selected);
    }
}

// From (50, 40), reached straight up from (50, 50), the clockwise sweep
// meets pixel (54, 49) about 4 pixels from the start: within half the
// radius of the point before, so it is skipped and the walk ends.
TEST_F(OutlineSampler, ACandidateWithinHalfTheRadiusOfThePointBeforeIsSkipped)
{
    Picture();
    Dot(50, 40);
    Dot(54, 49);
    const Segment& s = Walk(50, 50, 10, 90, -90, 1, 10);
    ASSERT_EQ(s.PointCount, 3);
    EXPECT_EQ(At(s, 2), QPointF(50, 40));
    EXPECT_EQ(At(s, 3), QPointF(10, 90));
}

// A line running past the visible part: the walk scrolls the view so that
// it stays in sight.
TEST_F(OutlineSampler, TheWalkScrollsTheViewToKeepItInSight)
{
    Picture(4000, 100);
    HLine(0, 3999, 50);
    SetPicture();
    SetZoom(W, 1);
    const int visible = W->GetContainer()->width();
    ASSERT_LT(visible, 3000);
    ASSERT_EQ(W->GetHScroll()->value(), 0);
    const Segment& s = Walk(10, 50, 3000, 50, -90, 1, 10);
    ASSERT_GT(s.PointCount, 3);
    const double last = At(s, s.PointCount - 1).x();
    EXPECT_GT(last, 2900);
    const int scrolled = W->GetHScroll()->value();
    EXPECT_GT(scrolled, 0);
    EXPECT_GE(last, scrolled);
    EXPECT_LT(last, scrolled + visible);
}

TEST(SweepStartAngle, IsAtRightAnglesToTheLastStep)
{
    // Angles in degrees, from +X, growing clockwise on the screen.
    struct Case {
        double X1, Y1, X2, Y2;
        double Degrees;
    };
    for (const Case& c : {Case{0, 0, 5, 0, -90},      // horizontal: up
                          Case{5, 0, 0, 0, -90},      // either way
                          Case{0, 0, 3, 3, 135},      // slope 1: down-left
                          Case{0, 0, 3, -3, -135},    // slope -1: up-left
                          Case{0, 0, 0, 5, -90},      // vertical: up
                          Case{0, 0, 4, 2, 90 + 26.565051177077990}}) {
        Vertex a;
        a.X = c.X1;
        a.Y = c.Y1;
        Vertex b;
        b.X = c.X2;
        b.Y = c.Y2;
        const double deg = clsSampler::SweepStartAngle(a, b) * 180 / 3.14159265358979;
        EXPECT_NEAR(std::remainder(deg - c.Degrees, 360.0), 0, 1e-6) << c.X2 << "," << c.Y2;
    }
}

TEST_F(OutlineSampler, DirectionPicksTheSideOnAHorizontalOutline)
{
    Picture();
    HLine(0, 99, 50);
    const Segment& cw = Walk(50, 50, 10, 90, -90, 1);
    ASSERT_GE(cw.PointCount, 3);
    EXPECT_GT(At(cw, 2).x(), 50);
    EXPECT_LE(std::abs(At(cw, 2).y() - 50), 0.5);
    const Segment& ccw = Walk(50, 50, 10, 90, -90, -1);
    ASSERT_GE(ccw.PointCount, 3);
    EXPECT_LT(At(ccw, 2).x(), 50);
}

TEST_F(OutlineSampler, ToleranceBoundsAndTheShortWalks)
{
    // A difference equal to the tolerance is background.
    struct Case {
        QRgb Line;
        bool Traced;
    };
    for (const Case& c : {Case{qRgb(205, 255, 255), false}, Case{qRgb(204, 255, 255), true}}) {
        Picture();
        HLine(0, 99, 50, c.Line);
        const Segment& s = Walk(10, 50, 90, 50, -90, 1);
        EXPECT_EQ(s.PointCount > 2, c.Traced) << qRed(c.Line);
        for (int i = 1; i <= s.PointCount; ++i)
            EXPECT_LE(std::abs(At(s, i).y() - 50), 0.5) << i;
    }
    // A target within r of the start: start and target only.
    Picture();
    HLine(0, 99, 50);
    const Segment& near = Walk(50, 50, 54, 46);
    EXPECT_EQ(near.PointCount, 2);
    EXPECT_EQ(At(near, 2), QPointF(54, 46));
}

TEST_F(OutlineSampler, ABlankPictureEndsAfterOneTurn)
{
    Picture();
    const Segment& s = Walk(20, 20, 80, 80);
    EXPECT_EQ(s.PointCount, 2);
    EXPECT_EQ(W->GetPatternSampler()->TraceSweeps, 1);
    EXPECT_EQ(W->GetPatternSampler()->TraceProbes, 361);
    EXPECT_TRUE(Log().contains(QStringLiteral("no outline found")));
}

TEST_F(OutlineSampler, TheWalkStaysOnTheCanvas)
{
    // The line runs into the right edge; past it is background.
    Picture();
    HLine(50, 99, 50);
    const Segment& s = Walk(50, 50, 5, 5, -90, 1);
    ASSERT_GT(s.PointCount, 3);
    for (int i = 1; i < s.PointCount; ++i) {
        EXPECT_GE(At(s, i).x(), 0) << i;
        EXPECT_LT(std::nearbyint(At(s, i).x()), 100) << i;
    }
}

TEST_F(OutlineSampler, SampleAddsOneSelectedSegmentPerPair)
{
    Picture();
    HLine(0, 99, 50);
    SetPicture();
    platform::SeedRandom(7);
    // One user point: the meshes go, nothing is added.
    Doc()->CopyMeshes({::Mesh{}, ::Mesh{}});
    Doc()->MeshCount = 1;
    AddUserPoint(10, 50);
    W->GetPatternSampler()->Sample(W, 0xFFFFFF, 50, 5, 1, 1, 3, 0, -90);
    EXPECT_EQ(Doc()->MeshCount, 0);
    EXPECT_EQ(Doc()->SegmentCount, 0);

    AddUserPoint(50, 50);
    AddUserPoint(90, 50);
    W->GetPatternSampler()->Sample(W, 0xFFFFFF, 50, 5, 1, 1, 3, 0, -90);
    ASSERT_EQ(Doc()->SegmentCount, 2);
    const Segment a = Doc()->GetSegment(1);
    const Segment b = Doc()->GetSegment(2);
    EXPECT_EQ(At(a, 1), QPointF(10, 50));
    EXPECT_EQ(At(a, a.PointCount), QPointF(50, 50));
    EXPECT_EQ(At(b, 1), QPointF(50, 50));
    EXPECT_EQ(At(b, b.PointCount), QPointF(90, 50));
    EXPECT_GT(a.PointCount, 2);
    EXPECT_NE(a.Color, b.Color);
    EXPECT_TRUE(Doc()->SegmentSelectedWhole(1));
    EXPECT_TRUE(Doc()->SegmentSelectedWhole(2));
    EXPECT_EQ(Pauses, std::vector<int>({500, 500}));  // one pause per pair
}

TEST_F(OutlineSampler, BadSettingsAreRefusedWithoutRemovingMeshes)
{
    Picture();
    HLine(0, 99, 50);
    SetPicture();
    AddUserPoint(10, 50);
    AddUserPoint(90, 50);
    Doc()->CopyMeshes({::Mesh{}, ::Mesh{}});
    Doc()->MeshCount = 1;
    struct Case {
        double Radius, Angle;
        const char* Field;
    };
    for (const Case& c : {Case{0, 1, "Radius"}, Case{-3, 1, "Radius"}, Case{qQNaN(), 1, "Radius"},
                          Case{5, 0, "Angle"}, Case{5, 0.001, "Angle"}, Case{5, qInf(), "Angle"}}) {
        W->GetPatternSampler()->Sample(W, 0xFFFFFF, 50, c.Radius, c.Angle, 1, 3, 0, -90);
        EXPECT_EQ(Doc()->SegmentCount, 0) << c.Field;
        EXPECT_EQ(Doc()->MeshCount, 1) << c.Field;
        EXPECT_TRUE(Log().endsWith(QStringLiteral("nothing sampled"))) << c.Field;
        EXPECT_TRUE(Log().section(QLatin1Char('\n'), -1).contains(QLatin1String(c.Field))) << c.Field;
    }
}

// Runs `act` when the tracer reports "Sampling..." for the n-th time.
class OnProgress : public QObject {
public:
    OnProgress(frmmain* frame, int n, std::function<void()> act) : m_n(n), m_act(std::move(act))
    {
        connect(frame, &frmmain::MessageAdded, this, [this](const QString& line) {
            if (line.endsWith(QStringLiteral("Sampling...")) && ++m_seen == m_n && m_act)
                std::exchange(m_act, nullptr)();
        });
    }

private:
    int m_n;
    int m_seen = 0;
    std::function<void()> m_act;
};

TEST_F(OutlineSampler, CancelEndsOnlyTheCurrentPair)
{
    Picture();
    HLine(0, 99, 50);
    AddUserPoint(10, 50);
    AddUserPoint(90, 50);
    AddUserPoint(10, 50);
    SetPicture();
    W->GetPatternSampler()->Sample(W, 0xFFFFFF, 50, 5, 1, 1, 3, 0, -90);
    ASSERT_EQ(Doc()->SegmentCount, 2);
    const Segment full = Doc()->GetSegment(1);
    const Segment second = Doc()->GetSegment(2);

    Doc()->DeleteSegments();
    OnProgress cancel(Frame.get(), 3, [] { modProgress::CancelProgress(); });
    W->GetPatternSampler()->Sample(W, 0xFFFFFF, 50, 5, 1, 1, 3, 0, -90);
    ASSERT_EQ(Doc()->SegmentCount, 2);
    const Segment cut = Doc()->GetSegment(1);
    ASSERT_GT(cut.PointCount, 3);
    EXPECT_LT(cut.PointCount, full.PointCount);
    EXPECT_EQ(At(cut, 1), QPointF(10, 50));
    for (int i = 2; i < cut.PointCount; ++i)
        EXPECT_EQ(At(cut, i), At(full, i)) << i;
    EXPECT_EQ(At(cut, cut.PointCount), QPointF(90, 50));
    EXPECT_EQ(Doc()->GetSegment(2).PointCount, second.PointCount);
}

TEST_F(OutlineSampler, TheWindowIsBusyWhileItTraces)
{
    Picture();
    HLine(0, 99, 50);
    SetPicture();
    AddUserPoint(10, 50);
    AddUserPoint(90, 50);
    int refusals = 0;
    OnProgress during(Frame.get(), 3, [&] {
        const int steps = W->getHistoryEngine()->StepCount;
        QTest::keyClick(W, Qt::Key_Z, Qt::ControlModifier);  // undo
        W->Sample();                                         // a second trace
        W->DeleteUserPoints();
        EXPECT_EQ(W->getHistoryEngine()->StepCount, steps);
        refusals = int(Frame->MessagesText().count(QStringLiteral("Busy:")));
    });
    W->Sample();
    EXPECT_GE(refusals, 2);
    EXPECT_EQ(Doc()->SegmentCount, 1);
    EXPECT_EQ(Steps().last(), QStringLiteral("Sample Segment/Sampler"));
    EXPECT_FALSE(W->IsBusy());
}

TEST_F(OutlineSampler, ClosingTheWindowEndsTheTraceThenCloses)
{
    TwoPairsOnALine();
    QPointer<frmPattern> w(W);
    OnProgress closing(Frame.get(), 3, [w] { w->SubWindow()->close(); });
    ScriptedMessages answers({{QStringLiteral("Do you want to save changes?"), platform::MsgResult::No}});
    const std::shared_ptr<clsMesh> mesh = Doc();
    W->Sample();
    Flush();
    EXPECT_FALSE(w);
    EXPECT_EQ(mesh->SegmentCount, 1);  // the pair under way, ended early
    EXPECT_TRUE(Frame->DocumentWindows().isEmpty());
}

// Quitting the frame during a trace ends the trace, asks about the changed
// document once, and quits: one Yes is enough.
TEST_F(OutlineSampler, QuittingTheFrameEndsTheTraceThenQuits)
{
    TwoPairsOnALine();
    bool closed = true;
    OnProgress quitting(Frame.get(), 3, [&] { closed = Frame->close(); });
    ScriptedMessages answers({{QStringLiteral("Do you really want to Quit Corvane?"), platform::MsgResult::Yes},
                              {QStringLiteral("Do you want to save changes?"), platform::MsgResult::No}});
    const std::shared_ptr<clsMesh> mesh = Doc();
    W->Sample();
    EXPECT_FALSE(closed);                 // waits for the trace
    EXPECT_EQ(mesh->SegmentCount, 1);     // the second pair never started
    EXPECT_EQ(Quits, 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Quits == 1; }));
    Flush();
    EXPECT_TRUE(Frame->DocumentWindows().isEmpty());
    QStringList shown;
    for (const auto& m : answers.Shown())
        shown << m.Text;
    EXPECT_EQ(shown.count(QStringLiteral("Do you really want to Quit Corvane?")), 1);
    EXPECT_EQ(shown.count(QStringLiteral("The File has been changed. Do you want to save changes?")), 1);
    modProgress::ClearQuitRequest();
}
