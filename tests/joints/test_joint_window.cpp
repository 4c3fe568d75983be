// "Create Joints" and the joint delete button of the "Mesh" window, on the
// element window that "Create Elements" opens.
#include "JointChecks.h"
#include "elements/ElementRecords.h"
#include "mesh/MeshFixture.h"
#include "model/clsSampler.h"
#include "view/clsRuler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>
#include <functional>

using namespace testsupport;
using platform::MsgResult;

namespace {

// Fixture for the element window tests: it builds the drawing's mesh, runs Create Elements and
// fills the Mesh window's joint controls before each click.
class JointWindow : public MeshWindowTest {
protected:
    // A drawing with one mesh whose first row is a single point (an apex).
    void GiveMesh()
    {
        Mesh m = elementtest::GridMesh(3, 4, 40, 25, 60, 80);
        // All four points of segment 1 move to (130, 25), collapsing the first row to one point;
        // this apex later yields collapsed joints.
        for (std::int32_t p = 1; p <= 4; ++p) {
            m.Segments[1].Points[p].X = 130;
            m.Segments[1].Points[p].Y = 25;
        }
        auto doc = std::make_shared<clsMesh>();
        // Initialize comes before AddMesh; the document then goes to W as its mesh engine.
        doc->Initialize();
        doc->AddMesh(m);
        W->SetMeshEngine(doc);
    }
    // "Create Elements" with two slices; the element window it opens.
    frmPattern* CreateElements()
    {
        GiveMesh();
        // Two slices give the element count of 2 that the tests assert.
        Win->txtElementSliceCount->setText(QStringLiteral("2"));
        QTest::mouseClick(Win->cmdCreateElements, Qt::LeftButton);
        Flush();
        // The element window is the open window other than W whose output mode is Element. It is
        // nullptr when none opened, so callers ASSERT on it.
        for (frmPattern* w : Windows())
            if (w != W && w->getOutputMode() == OutputMode::Element)
                return w;
        return nullptr;
    }
    void SetJoints(const char* unit, const char* size, bool leftRight, bool topBottom)
    {
        // The unit is chosen by its visible text, so the text must match an entry such as cm, mm,
        // Inch or Pixels.
        Win->cboJointDimension->setCurrentText(QString::fromLatin1(unit));
        Win->txtJointSize->setText(QString::fromLatin1(size));
        Win->chkJointLeftRight->setChecked(leftRight);
        Win->chkJointTopBottom->setChecked(topBottom);
    }
    // Hands the frame, k and the action to DuringJointUpdate; the busy test uses it to click while
    // joints are being created.
    void During(int k, std::function<void()> action) { DuringJointUpdate(Frame.get(), k, std::move(action)); }
};

}  // namespace

TEST_F(JointWindow, CreateJointsWithoutElementsShowsTheMessage)
{
    SetJoints("Pixels", "10", true, true);
    ScriptedMessages messages{{"Unable to create Joints: You must create Elements First", MsgResult::OK}};
    QTest::mouseClick(Win->cmdCreateJoints, Qt::LeftButton);
    ASSERT_EQ(messages.Shown().size(), 1);
    // The message offers OK and Cancel, and no history step is recorded.
    EXPECT_EQ(messages.Shown()[0].Buttons, platform::MsgButtons::OKCancel);
    EXPECT_TRUE(Steps().isEmpty());
}

TEST_F(JointWindow, CreateJointsGivesEveryElementStripsOfTheTypedSize)
{
    frmPattern* e = CreateElements();
    ASSERT_TRUE(e);
    ASSERT_EQ(Active(), e);
    const auto doc = [e] { return e->GetMeshEngine(); };
    ASSERT_EQ(doc()->ElementCount, 2);
    const QStringList before = Steps(e);

    SetJoints("Pixels", "10", true, true);
    QTest::mouseClick(Win->cmdCreateJoints, Qt::LeftButton);
    // Exactly one step named Create Joints/Mesh is added to the element window's history.
    EXPECT_EQ(Steps(e), before + QStringList{"Create Joints/Mesh"});
    int collapsed = 0;
    for (std::int32_t i = 1; i <= 2; ++i) {
        const Element& el = doc()->ElementList().at(i);
        EXPECT_TRUE(el.JointsLeftRightCreated);
        EXPECT_TRUE(el.JointsTopBottomCreated);
        EXPECT_EQ(el.JointSize, 10);
        // The counts returned by ExpectOuterCornersAt are summed here; the sum must be positive
        // because of the apex row built in GiveMesh.
        collapsed += ExpectOuterCornersAt(el, 10);
    }
    EXPECT_GT(collapsed, 0);  // the apex row
    // The drawing's own elements are not the element window's.
    EXPECT_FALSE(W->GetMeshEngine()->ElementList().at(1).JointsLeftRightCreated);

    const CowList<Element> built = doc()->ElementList();
    // The element window's first step holds the window as it was made,
    // before its document was given.
    e->HistoryStateBack();
    // Stepping back must change the elements, and stepping forward must restore them exactly, so
    // the joints are part of the recorded step.
    EXPECT_NE(doc()->ElementList(), built);
    e->HistoryStateForward();
    EXPECT_EQ(doc()->ElementList(), built);

    // Both boxes cleared: the step, and nothing changes.
    SetJoints("Pixels", "3", false, false);
    QTest::mouseClick(Win->cmdCreateJoints, Qt::LeftButton);
    // With neither box checked the click still adds a second step, but the elements stay equal to
    // the built ones.
    EXPECT_EQ(Steps(e), before + (QStringList{"Create Joints/Mesh", "Create Joints/Mesh"}));
    EXPECT_EQ(doc()->ElementList(), built);

    // The delete button asks first.
    {
        ScriptedMessages ask{{"Do you really want to delete Joints?", MsgResult::No}};
        QTest::mouseClick(Win->cmdDeleteJoints, Qt::LeftButton);
    }
    EXPECT_EQ(doc()->ElementList(), built);
    {
        ScriptedMessages ask{{"Do you really want to delete Joints?", MsgResult::Yes}};
        QTest::mouseClick(Win->cmdDeleteJoints, Qt::LeftButton);
    }
    // Answering Yes records Delete Joints/RecycleBin and clears element 2's top/bottom flag and
    // strip.
    EXPECT_EQ(Steps(e).last(), "Delete Joints/RecycleBin");
    EXPECT_FALSE(doc()->ElementList().at(2).JointsTopBottomCreated);
    EXPECT_TRUE(doc()->ElementList().at(2).JointsTop.isEmpty());

    // Left and right only.
    SetJoints("Pixels", "4", true, false);
    QTest::mouseClick(Win->cmdCreateJoints, Qt::LeftButton);
    EXPECT_TRUE(doc()->ElementList().at(1).JointsLeftRightCreated);
    EXPECT_FALSE(doc()->ElementList().at(1).JointsTopBottomCreated);
}

// On a 72-dpi canvas a joint typed in a unit is as wide as the element
// window's rulers measure it.
TEST_F(JointWindow, AJointTypedInAUnitMeasuresThatOnTheRulers)
{
    W->GetPatternSampler()->SetCanvasResolution(72);
    frmPattern* e = CreateElements();
    ASSERT_TRUE(e);
    ASSERT_EQ(Active(), e);
    // At 72 dpi one inch is 72 pixels, so 1 cm and 10 mm are both 72 / 2.54 ≈ 28.35 pixels, while
    // Pixels passes 7 through unchanged.
    const struct {
        const char* unit;
        const char* text;
        double pixels;
    } table[] = {{"cm", "1", 72 / 2.54}, {"mm", "10", 72 / 2.54}, {"Inch", "1", 72}, {"Pixels", "7", 7}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.unit);
        SetJoints(row.unit, row.text, true, true);
        QTest::mouseClick(Win->cmdCreateJoints, Qt::LeftButton);
        for (std::int32_t i = 1; i <= 2; ++i) {
            const Element& el = e->GetMeshEngine()->ElementList().at(i);
            ASSERT_TRUE(el.JointsLeftRightCreated && el.JointsTopBottomCreated);
            EXPECT_NEAR(el.JointSize, row.pixels, 1e-5);
            // PixelToUnit must turn the stored size back into the typed number, for example 28.35
            // pixels into 1 cm.
            EXPECT_NEAR(e->getRuler()->PixelToUnit(e, el.JointSize, QString::fromLatin1(row.unit)),
                        QString::fromLatin1(row.text).toDouble(), 1e-5);
            ExpectOuterCornersAt(el, el.JointSize);
        }
    }
}

TEST_F(JointWindow, ButtonsUndoAndCloseDuringAProgressUpdateDoNoHarm)
{
    frmPattern* e = CreateElements();
    ASSERT_TRUE(e);
    const QStringList before = Steps(e);
    SetJoints("Pixels", "10", true, true);
    // Afterwards the window count of 2, the single added step and JointSize 10 show that none of
    // these took effect. At least four refusals must be reported as Busy: command ignored.
    During(1, [&] {
        QTest::mouseClick(Win->cmdDeleteJoints, Qt::LeftButton);  // refused before its question
        QTest::mouseClick(Win->cmdCreateJoints, Qt::LeftButton);
        QTest::mouseClick(Win->cmdCreateElements, Qt::LeftButton);
        e->HistoryStateBack();
        e->CloseWindow();
        Flush();
    });
    QTest::mouseClick(Win->cmdCreateJoints, Qt::LeftButton);
    Flush();
    EXPECT_EQ(Windows().size(), 2);
    EXPECT_FALSE(e->IsBusy());
    EXPECT_EQ(Steps(e), before + QStringList{"Create Joints/Mesh"});
    EXPECT_GE(Frame->MessagesText().count(QStringLiteral("Busy: command ignored")), 4);
    for (std::int32_t i = 1; i <= 2; ++i)
        EXPECT_EQ(e->GetMeshEngine()->ElementList().at(i).JointSize, 10);
}

TEST_F(JointWindow, ASavedElementWindowReopensWithItsJoints)
{
    frmPattern* e = CreateElements();
    ASSERT_TRUE(e);
    SetJoints("Pixels", "6", true, true);
    QTest::mouseClick(Win->cmdCreateJoints, Qt::LeftButton);
    const CowList<Element> built = e->GetMeshEngine()->ElementList();
    // Saved and then reopened with Ctrl+O through the scripted file dialog; the reopened window
    // must be a third one in Element mode.
    const QString file = Path(QStringLiteral("elements.xml"));
    {
        ScriptedFiles files{file};
        ASSERT_TRUE(e->Save(false));
    }
    {
        ScriptedFiles files{file};
        QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
        Flush();
    }
    frmPattern* opened = Active();
    ASSERT_TRUE(opened && opened != e && opened != W);
    EXPECT_EQ(opened->getOutputMode(), OutputMode::Element);
    const auto& elements = opened->GetMeshEngine()->ElementList();
    ASSERT_EQ(elements.size(), built.size());
    for (qsizetype i = 1; i < elements.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(elements.at(i).JointSize, 6);
        // The file holds the tiles to 15 significant digits.
        for (const OuterInner& p : JointSides) {
            const QList<JointTile>& got = elements.at(i).*p.Strip;
            const QList<JointTile>& want = built.at(i).*p.Strip;
            ASSERT_EQ(got.size(), want.size());
            // Entry 0 is skipped, and corners 1 to 4 are compared within 1e-9 rather than exactly.
            for (qsizetype k = 1; k < got.size(); ++k)
                for (int c = 1; c <= 4; ++c)
                    EXPECT_LT(Distance(got.at(k).Points[c], want.at(k).Points[c]), 1e-9);
        }
    }
}
