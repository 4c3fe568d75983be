// The numeric transform window "Transform" on the real window.
#include "SampleDocument.h"
#include "commands/CommandsFixture.h"
#include "model/SettingsValues.h"
#include "platform/Surface.h"
#include "shell/modGlobal.h"
#include "shell/modView.h"
#include "tools/frmMRS.h"
#include "view/clsRuler.h"

#include <cmath>
#include <string>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <functional>

using namespace testsupport;

namespace {

// Each test gets the real Transform window, opened through the View menu item with the ruler in
// centimetres, and one user point at (10, 20).
class NumericTransform : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        modSettings::RulerMode = QStringLiteral("cm");
        QAction* item = modGlobal::FindMenuItem(W, QStringLiteral("mnuViewMRS"));
        ASSERT_TRUE(item);
        // Cleared first, so that triggering the menu item starts from the hidden state.
        modView::NumericWindowVisible = false;
        item->trigger();  // Numeric... shows the window
        Mrs = qobject_cast<frmMRS*>(modView::GetToolWindow(modView::ToolWindow::Numeric));
        ASSERT_TRUE(Mrs);
        ASSERT_TRUE(Mrs->isVisible());
        EXPECT_EQ(Mrs->windowTitle(), QStringLiteral("Transform"));
        // User points are indexed from 1, as GetUserPoint(1) reads them, so a count of 1 covers
        // the single seeded point.
        Doc()->UserPointCount = 1;
        Doc()->CopyUserPoints(Points({V(10, 20, true)}));
    }
    std::shared_ptr<clsMesh> Doc() const { return W->GetMeshEngine(); }
    Vertex User() const { return Doc()->GetUserPoint(1); }
    // Typed lengths are in centimetres, so expected pixel positions are built from this
    // pixels-per-centimetre figure.
    double Cm() const { return W->getRuler()->UnitToPixel(W, QStringLiteral("cm"), 1); }
    // Selecting everything first makes the typed text replace the field's contents instead of
    // adding to them.
    static void Type(QLineEdit* box, const char* text)
    {
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
    }
    // Whether the "MC" mark lies about the canvas point (x, y).
    bool Marked(double x, double y) const
    {
        // Scans a 13 by 13 pixel square around (x, y) for the guide colour, so the mark may be
        // drawn up to 6 pixels away and still count.
        platform::Surface& s = W->CanvasSurface();
        for (int dx = -6; dx <= 6; ++dx)
            for (int dy = -6; dy <= 6; ++dy)
                if (s.Point(x + dx, y + dy) == modSettings::GuideColor)
                    return true;
        return false;
    }
    frmMRS* Mrs = nullptr;
};

}  // namespace

TEST_F(NumericTransform, MoveByAndOntoTypedPositions)
{
    QTest::mouseClick(Mrs->cmdMove, Qt::LeftButton);  // defaults: a step, no change
    EXPECT_EQ(User().X, 10);
    EXPECT_EQ(Steps(), QStringList{"Move Objects/PointMove"});

    // The same typed move must give the same document position at zoom 1 and zoom 2.
    for (double zoom : {1.0, 2.0}) {
        Doc()->ZoomFactor = zoom;
        // With the origin at (100, 100), an absolute move to (1, 0) cm lands at x = 100 + Cm().
        // The relative move that follows adds another centimetre, giving 100 + 2 * Cm().
        W->getRuler()->OriginX = 100;
        W->getRuler()->OriginY = 100;
        // Reset on each pass so that the first pass's moves do not carry into the second.
        Doc()->CopyUserPoints(Points({V(10, 20, true)}));
        Type(Mrs->txtMoveX, "1");
        Type(Mrs->txtMoveY, "0");
        Mrs->chkMoveAbsolute->setChecked(true);
        QTest::mouseClick(Mrs->cmdMove, Qt::LeftButton);
        EXPECT_NEAR(User().X, 100 + Cm(), 1e-4) << zoom;
        EXPECT_NEAR(User().Y, 100, 1e-9);
        Mrs->chkMoveAbsolute->setChecked(false);
        QTest::mouseClick(Mrs->cmdMove, Qt::LeftButton);
        EXPECT_NEAR(User().X, 100 + 2 * Cm(), 1e-4);
        EXPECT_NEAR(User().Y, 100, 1e-9);
    }

    // A field that is not a number moves nothing and names itself in the log.
    Type(Mrs->txtMoveX, "abc");
    const double x = User().X;
    // Both modes are tried, and neither may move the point.
    for (bool absolute : {false, true}) {
        Mrs->chkMoveAbsolute->setChecked(absolute);
        QTest::mouseClick(Mrs->cmdMove, Qt::LeftButton);
        EXPECT_EQ(User().X, x);
    }
    // The log names the bad field by its label in quotes.
    EXPECT_TRUE(Frame->MessagesText().contains(QStringLiteral("\"X\"")));
    // Seven steps: one for the default move, two per zoom pass, and one for each of the two clicks
    // with the bad field.
    EXPECT_EQ(Steps().size(), 7);
}

TEST_F(NumericTransform, AngleControlsFollowEachOtherAndRotateMarksTheCentre)
{
    // The controls are linked both ways. The slider's 90 appears in the box, and a typed 45.6 sets
    // the slider to its nearest whole degree, 46.
    Mrs->slideTheta->setValue(90);
    EXPECT_EQ(Mrs->txtTheta->text(), QStringLiteral("90"));
    Type(Mrs->txtTheta, "45.6");
    EXPECT_EQ(Mrs->slideTheta->value(), 46);

    for (double zoom : {1.0, 2.0}) {
        Doc()->ZoomFactor = zoom;
        // The point is 10 pixels right of the origin. A 90-degree turn about the origin, with y
        // growing downward, takes it to (100, 110).
        Doc()->CopyUserPoints(Points({V(110, 100, true)}));
        W->getRuler()->OriginX = 100;
        W->getRuler()->OriginY = 100;
        Type(Mrs->txtTheta, "90");
        Mrs->chkUseRotationCenter->setChecked(true);
        QTest::mouseClick(Mrs->cmdRotate, Qt::LeftButton);
        EXPECT_NEAR(User().X, 100, 1e-6) << zoom;  // about the origin
        EXPECT_NEAR(User().Y, 110, 1e-6);
        // The centre mark is drawn in canvas pixels, at the origin times the zoom.
        EXPECT_TRUE(Marked(100 * zoom, 100 * zoom));
    }
    EXPECT_EQ(Steps().last(), QStringLiteral("Rotate Objects/PointRotate"));

    // Unused, the typed centre is still marked; a bad angle turns nothing.
    Mrs->chkUseRotationCenter->setChecked(false);
    // The zoom is still 2 from the last pass, so a centre 2 cm right of the origin is marked at
    // ((100 + 2 * Cm()) * 2, 100 * 2).
    Type(Mrs->txtRotateX0, "2");
    Type(Mrs->txtTheta, "x");
    QTest::mouseClick(Mrs->cmdRotate, Qt::LeftButton);
    EXPECT_NEAR(User().X, 100, 1e-6);
    EXPECT_TRUE(Marked((100 + 2 * Cm()) * 2, 200));
}

// A typed angle is kept as typed and turned by; only the user moving the
// slider writes its whole degrees into the box.
TEST_F(NumericTransform, ATypedAngleStaysAsTypedAndRotatesByIt)
{
    for (const char* typed : {"45.6", "-0.5", "359.4"}) {
        Type(Mrs->txtTheta, typed);
        EXPECT_EQ(Mrs->txtTheta->text(), QString::fromLatin1(typed));
        // Only the slider is rounded, using nearbyint: 45.6 gives 46, -0.5 gives 0 (the even
        // neighbour), and 359.4 gives 359.
        EXPECT_EQ(Mrs->slideTheta->value(), int(std::nearbyint(std::stod(typed)))) << typed;
    }

    Type(Mrs->txtTheta, "45.6");
    W->getRuler()->OriginX = 100;
    W->getRuler()->OriginY = 100;
    Doc()->CopyUserPoints(Points({V(110, 100, true)}));
    Mrs->chkUseRotationCenter->setChecked(true);
    QTest::mouseClick(Mrs->cmdRotate, Qt::LeftButton);
    // The expected result is the point 10 pixels from the origin turned by the exact typed angle,
    // not by the slider's 46.
    const double a = 45.6 * 3.14159265358979 / 180;
    EXPECT_NEAR(User().X, 100 + 10 * std::cos(a), 1e-6);
    EXPECT_NEAR(User().Y, 100 + 10 * std::sin(a), 1e-6);
    EXPECT_EQ(Mrs->txtTheta->text(), QStringLiteral("45.6"));

    // The slider moved by its keys writes its value.
    Mrs->slideTheta->setFocus();
    // From 46, one Right key press gives 47, and this user change is written into the box.
    QTest::keyClick(Mrs->slideTheta, Qt::Key_Right);
    EXPECT_EQ(Mrs->slideTheta->value(), 47);
    EXPECT_EQ(Mrs->txtTheta->text(), QStringLiteral("47"));
}

TEST_F(NumericTransform, UniformPercentagesScaleAboutTheCentre)
{
    // Two points 100 pixels apart, so the gap between them shows the scale factor directly.
    Doc()->UserPointCount = 2;
    Doc()->CopyUserPoints(Points({V(0, 0, true), V(100, 0, true)}));
    Type(Mrs->txtScaleX, "50");
    // Uniform scaling copies the X percentage into Y.
    EXPECT_EQ(Mrs->txtScaleY->text(), QStringLiteral("50"));
    QTest::mouseClick(Mrs->cmdScale, Qt::LeftButton);  // "Absolute": half
    EXPECT_NEAR(Doc()->GetUserPoint(2).X - Doc()->GetUserPoint(1).X, 50, 1e-9);
    Mrs->chkScaleAbsolute->setChecked(false);
    // Without Absolute, 50 is added to the whole: the 50-pixel gap becomes 75.
    QTest::mouseClick(Mrs->cmdScale, Qt::LeftButton);  // one and a half times
    EXPECT_NEAR(Doc()->GetUserPoint(2).X - Doc()->GetUserPoint(1).X, 75, 1e-9);
    EXPECT_TRUE(Marked(W->getRuler()->getOriginX(), W->getRuler()->getOriginY()));

    // Keypad - without "Absolute" still shrinks.
    modUI::TogglePointScale();
    // With the scale tool armed, keypad minus shrinks by 1%: 75 becomes 74.25.
    QTest::keyClick(W, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_NEAR(Doc()->GetUserPoint(2).X - Doc()->GetUserPoint(1).X, 75 * 0.99, 1e-9);

    Type(Mrs->txtScaleX, "x");
    QTest::mouseClick(Mrs->cmdScale, Qt::LeftButton);
    EXPECT_NEAR(Doc()->GetUserPoint(2).X - Doc()->GetUserPoint(1).X, 75 * 0.99, 1e-9);
    EXPECT_TRUE(Frame->MessagesText().contains(QStringLiteral("\"Percent X\"")));
    // Four steps: the two clicks, the key press, and the click with the bad percentage.
    EXPECT_EQ(Steps(), (QStringList{"Scale Objects/PointScale", "Scale Objects/PointScale",
                                    "Scale Objects/PointScale", "Scale Objects/PointScale"}));
}

// A transformation whose result would not be finite changes nothing and says
// why in the log, from the numbers typed and from the Flip command alike.
TEST_F(NumericTransform, ResultsThatWouldNotBeFiniteChangeNothing)
{
    // Each case seeds the user points, runs one transformation that would overflow, and names the
    // log line it expects.
    struct Case {
        const char* Name;
        VertexList Users;
        std::function<void()> Run;
        const char* Log;
    };
    const std::vector<Case> table = {
        // Typed lengths are single precision: this offset comes from the model call.
        {"move by (1e308, 0) from 1.5e308", Points({V(1.5e308, 0, true)}),
         [&] { Doc()->MoveObject(W->GetSelectionEngine().get(), W, 0, 0, 1e308 * Doc()->ZoomFactor, 0, false); },
         "Move: a coordinate would not be finite; nothing was changed"},
        {"scale by 1e12 at 1e300", Points({V(1e300, 1e300, true), V(0, 0, true)}),
         [&] {
             // 1e14 percent is a factor of 1e12, and 1e300 times 1e12 is far past the largest
             // double.
             Mrs->chkScaleAbsolute->setChecked(true);
             Mrs->chkUseScaleCenter->setChecked(false);
             Type(Mrs->txtScaleX, "1e14");
             Type(Mrs->txtScaleY, "1e14");
             QTest::mouseClick(Mrs->cmdScale, Qt::LeftButton);
         },
         "Scale: a coordinate would not be finite; nothing was changed"},
        {"rotate by 45 degrees points at 1.7e308", Points({V(1.7e308, 1.7e308, true), V(-1.7e308, -1.7e308, true)}),
         [&] {
             // A 45-degree turn of (1.7e308, 1.7e308) about (0, 0) gives a y of about 2.4e308,
             // beyond the largest double.
             Mrs->chkUseRotationCenter->setChecked(false);
             Type(Mrs->txtTheta, "45");
             QTest::mouseClick(Mrs->cmdRotate, Qt::LeftButton);
         },
         "Rotate: a coordinate would not be finite; nothing was changed"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.Name);
        // The count is the list size less one, matching the loop below that reads c.Users from
        // index 1.
        Doc()->UserPointCount = std::int32_t(c.Users.size() - 1);
        Doc()->CopyUserPoints(c.Users);
        // The log length is taken before the run, so that only new messages are searched.
        const qsizetype logged = Frame->MessagesText().size();
        c.Run();
        // Every coordinate must stay exactly as seeded, which shows that nothing was partly
        // applied.
        for (std::int32_t i = 1; i <= Doc()->UserPointCount; ++i) {
            EXPECT_EQ(Doc()->GetUserPoint(i).X, c.Users.at(i).X);
            EXPECT_EQ(Doc()->GetUserPoint(i).Y, c.Users.at(i).Y);
        }
        EXPECT_TRUE(Frame->MessagesText().mid(logged).contains(QString::fromLatin1(c.Log)))
            << Frame->MessagesText().mid(logged).toStdString();
    }

    // Flip mirrors across the middle: 1.5e308 would go to -4.5e308.
    Doc()->CopyUserPoints(Points({}));
    Doc()->UserPointCount = 0;
    const Segment s = MakeSegment(QStringLiteral("far"), {V(1.5e308, 0, true), V(-1.5e308, 0, true), V(1.5e308, 1, true)});
    Doc()->AddSegment(s);
    const qsizetype logged = Frame->MessagesText().size();
    W->FlipVertical();
    // All three segment points must come back unchanged.
    EXPECT_EQ(Doc()->GetSegment(1).Points, s.Points);
    EXPECT_TRUE(Frame->MessagesText().mid(logged).contains(QStringLiteral("Flip: a coordinate would not be finite")));
}
