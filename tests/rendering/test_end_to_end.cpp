// Renders of a two-slice textured layout driven on the real windows:
// production files, a preview window, the element preview (F12), the
// refusals, Cancel at each step, and the busy window.
#include "RenderingFixture.h"

#include "render/RenderDevice.h"
#include "view/clsView.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QMdiSubWindow>

using namespace renderingtest;
using testsupport::ScriptedFiles;
using testsupport::ScriptedMessages;
using platform::MsgResult;

namespace {

class EndToEnd : public RenderingTest {
protected:
    void SetUp() override
    {
        RenderingTest::SetUp();
        Before = W->GetMeshEngine()->Clone();
    }
    // Production through the options window, the file named in the save dialog.
    frmRender* Production()
    {
        frmRender* form = SetUpProduction(QString());
        ScriptedFiles files{Path("out.bmp")};
        QTest::mouseClick(form->cmdBrowseOutputFile, Qt::LeftButton);
        return form;
    }
    bool DocumentAsBefore() const { return W->GetMeshEngine()->ElementList() == Before->ElementList(); }
    bool ViewportOpen() const
    {
        for (QMdiSubWindow* sub : Frame->MdiArea()->subWindowList()) {
            if (sub->objectName() == "frmRenderViewport")
                return true;
        }
        return false;
    }
    static QImage Picture(const QString& file) { return QImage(file, "BMP"); }

    std::shared_ptr<clsMesh> Before;
};

}  // namespace

TEST_F(EndToEnd, ProductionWritesOneBitmapPerSliceWithJointsContinuingTheNeighbour)
{
    frmRender* form = Production();
    {
        ScriptedMessages messages{{"Rendering Task has been completed."}};
        QTest::mouseClick(form->cmdRender, Qt::LeftButton);
    }
    Flush();
    ASSERT_EQ(Files(), (QStringList{"out0001.bmp", "out0002.bmp"}));
    struct Point {
        int X, Y;
        std::uint32_t Slice1, Slice2;
    };
    // The slice with its 4-pixel joints starts at the border: joints at
    // (10..14) and (54..58), element tiles at (14..34) and (34..54); slice
    // 1 is element 1 (red | green), slice 2 element 2 (blue | yellow); the
    // matrix wraps, so each is the other's neighbour on both sides.
    const Point points[] = {
        {3, 3, 0, 0},              // background
        {8, 20, 0, 0},             // the border
        {200, 150, 0, 0},          // the rest of the viewport tile
        {20, 20, Red, Blue},       // left tile
        {40, 20, Green, Yellow},   // right tile
        {12, 20, Yellow, Green},   // left joint: the neighbour's right edge
        {56, 20, Blue, Red},       // right joint: the neighbour's left edge
    };
    const QImage one = Picture(Path("out0001.bmp")), two = Picture(Path("out0002.bmp"));
    ASSERT_EQ(one.size(), QSize(320, 240));
    ASSERT_EQ(two.size(), QSize(320, 240));
    for (const Point& p : points) {
        EXPECT_TRUE(Near(Px(one, p.X, p.Y), p.Slice1)) << p.X << "," << p.Y << " " << std::hex << Px(one, p.X, p.Y);
        EXPECT_TRUE(Near(Px(two, p.X, p.Y), p.Slice2)) << p.X << "," << p.Y << " " << std::hex << Px(two, p.X, p.Y);
    }
    EXPECT_EQ(Steps(), QStringList{"Render/Render"});
    EXPECT_TRUE(DocumentAsBefore());  // no joints built into the document
    EXPECT_FALSE(ViewportOpen());
    EXPECT_TRUE(LogLines().contains("Rendering Slice 2 of 2"));
}

// A slice more than one tile high: its rows of tiles go to the file from the
// bottom row up, each where it belongs in the picture.
TEST_F(EndToEnd, ProductionPlacesEveryRowOfTilesOfATallSlice)
{
    // Element 1 at the top, element 2 near the bottom, both of slice 1:
    // the picture is 320 x 720, three rows of tiles.
    Element top = Regular(2, 1, 10, 10, 20, 20), low = Regular(2, 1, 10, 600, 20, 20);
    for (Element* e : {&top, &low}) {
        e->SliceIndex = 1;
        e->ParentIndex = 1;
    }
    top.MaterialIndex = 1;
    low.MaterialIndex = 2;
    SetLayout(*W->GetMeshEngine(), {top, low},
              {Material{QStringLiteral("One"), 0x0000FF, Texture1, 1, 1},
               Material{QStringLiteral("Two"), 0xFF0000, Texture2, 1, 1}});
    frmRender* form = Production();
    {
        ScriptedMessages messages{{"Rendering Task has been completed."}};
        QTest::mouseClick(form->cmdRender, Qt::LeftButton);
    }
    Flush();
    ASSERT_EQ(Files(), QStringList{"out0001.bmp"});
    const QImage picture = Picture(Path("out0001.bmp"));
    ASSERT_EQ(picture.size(), QSize(320, 720));
    // Border 10: element 1 at y 10..30, element 2 at y 600..620.
    const struct {
        int X, Y;
        std::uint32_t Colour;
    } points[] = {{20, 20, Red}, {40, 20, Green}, {20, 610, Blue}, {40, 610, Yellow},
                  {20, 130, 0},  {20, 370, 0},    {20, 500, 0},    {20, 700, 0}};
    for (const auto& p : points)
        EXPECT_TRUE(Near(Px(picture, p.X, p.Y), p.Colour)) << p.X << "," << p.Y << " " << std::hex
                                                           << Px(picture, p.X, p.Y);
}

TEST_F(EndToEnd, AfterProductionTheRenderedWindowIsActiveAgain)
{
    // A drawing window, then an element window holding the layout: closing
    // the viewport must hand the focus back to the element window, not to
    // the first window made.
    ASSERT_TRUE(modGlobal::CreatePatternWindow(OutputMode::Pattern, false));
    auto* rendered = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Element, false));
    ASSERT_TRUE(rendered);
    rendered->SetMeshEngine(W->GetMeshEngine()->Clone());
    W = rendered;
    Flush();
    ASSERT_EQ(Frame->MdiArea()->activeSubWindow(), W->parentWidget());
    frmRender* form = Production();
    {
        ScriptedMessages messages{{"Rendering Task has been completed."}};
        QTest::mouseClick(form->cmdRender, Qt::LeftButton);
    }
    Flush();
    EXPECT_EQ(Files(), (QStringList{"out0001.bmp", "out0002.bmp"}));
    EXPECT_FALSE(ViewportOpen());
    EXPECT_EQ(Frame->MdiArea()->activeSubWindow(), W->parentWidget());
}

TEST_F(EndToEnd, PreviewOpensAChangedRenderWindowOfThePicture)
{
    frmRender* form = OpenOptions();
    Type(form->txtBorder, "10");
    Choose(form->cboBorderDimension, "Pixels");
    Choose(form->cboTextureFiltering, "Point");
    const int windows = int(Windows().size());
    {
        ScriptedMessages messages{{"Rendering Task has been completed."}};
        QTest::mouseClick(form->cmdRender, Qt::LeftButton);
    }
    Flush();
    ASSERT_EQ(Windows().size(), windows + 1);
    frmPattern* preview = Active();
    ASSERT_TRUE(preview && preview != W);
    EXPECT_TRUE(preview->windowTitle().contains("Render Preview")) << preview->windowTitle().toStdString();
    EXPECT_EQ(preview->getOutputMode(), OutputMode::Render);
    EXPECT_TRUE(preview->getChanged());
    ASSERT_TRUE(preview->GetRenderEngine());
    const QImage& picture = preview->GetRenderEngine()->CurrentOutputPicture;
    // The whole layout with its margins: 110 + 256 + 20 → 256 by 256.
    ASSERT_EQ(picture.size(), QSize(256, 256));
    EXPECT_TRUE(Near(Px(picture, 20, 20), Red));
    EXPECT_TRUE(Near(Px(picture, 90, 20), Yellow));  // element 2 at 60..100
    EXPECT_TRUE(Near(Px(picture, 200, 200), 0));
    EXPECT_EQ(Steps(), QStringList{"Render/Render"});
    EXPECT_TRUE(DocumentAsBefore());
}

// A layout wider than a preview holds: the preview keeps the device's
// limit, and its message and the log say what it shows and which scale
// shows it all; at that scale the next preview shows the right-most element
// and says nothing more.
TEST_F(EndToEnd, APreviewCutAtItsLimitNamesWhatItShowsAndAScaleThatShowsAll)
{
    // Five elements of two 500-pixel tiles: the layout spans x 10..10010,
    // the last element (blue | yellow) from 9010.
    QList<Element> elements;
    for (const double x : {10.0, 2010.0, 4010.0, 6010.0, 9010.0}) {
        Element e = Regular(2, 1, x, 10, 500, 20);
        e.SliceIndex = std::int32_t(elements.size()) + 1;
        e.ParentIndex = e.SliceIndex;
        e.MaterialIndex = elements.size() == 4 ? 2 : 1;
        elements.append(e);
    }
    SetLayout(*W->GetMeshEngine(), elements,
              {Material{QStringLiteral("One"), 0x0000FF, Texture1, 1, 1},
               Material{QStringLiteral("Two"), 0xFF0000, Texture2, 1, 1}});
    frmRender* form = OpenOptions();
    Type(form->txtBorder, "10");
    Choose(form->cboBorderDimension, "Pixels");
    Choose(form->cboTextureFiltering, "Point");
    const auto notes = [this] { return LogLines().filter(QRegularExpression("^The preview shows")); };
    const auto render = [&] {
        Frame->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(W->parentWidget()));
        Flush();
        ScriptedMessages messages{{"Rendering Task has been completed."}};
        QTest::mouseClick(form->cmdRender, Qt::LeftButton);
        Flush();
        return messages.Shown().isEmpty() ? QString() : messages.Shown().first().Text;
    };

    // 10,000 pixels and a border of 10 on each side at 1 : 1.
    const QString note = "The preview shows 8,192 of 10,020 pixels across. "
                         "A Rendering Scale of 0.81 : 1 shows the whole layout.";
    EXPECT_EQ(render(), "Rendering Task has been completed. " + note);
    EXPECT_EQ(notes(), QStringList{note});
    ASSERT_TRUE(Active() && Active() != W && Active()->GetRenderEngine());
    const QImage cut = Active()->GetRenderEngine()->CurrentOutputPicture;
    ASSERT_EQ(cut.size(), QSize(8192, 256));
    EXPECT_TRUE(Near(Px(cut, 20, 18), Red));

    // The scale as the message gives it, typed into the options window.
    const QRegularExpressionMatch scale = QRegularExpression("Rendering Scale of (\\S+) : (\\S+) ").match(note);
    ASSERT_TRUE(scale.hasMatch());
    Type(form->txtScaleMin, scale.captured(1));
    Type(form->txtScaleMax, scale.captured(2));
    EXPECT_EQ(render(), "Rendering Task has been completed.");
    EXPECT_EQ(notes(), QStringList{note});
    ASSERT_TRUE(Active() && Active() != W && Active()->GetRenderEngine());
    const QImage whole = Active()->GetRenderEngine()->CurrentOutputPicture;
    ASSERT_EQ(whole.size(), QSize(8192, 256));
    // At 0.81 the layout lands at x 10..8110: the last element's blue half
    // at 7300..7705 and its yellow half at 7705..8110.
    const struct {
        int X;
        std::uint32_t Colour;
    } points[] = {{20, Red}, {7400, Blue}, {7650, Blue}, {7760, Yellow}, {8100, Yellow}, {8130, 0}};
    for (const auto& p : points)
        EXPECT_TRUE(Near(Px(whole, p.X, 18), p.Colour)) << p.X << " " << std::hex << Px(whole, p.X, 18);
}

TEST_F(EndToEnd, F12RendersTheElementWindowIntoItselfAtOriginalSize)
{
    W->GetMeshEngine()->ZoomFactor = 0.5;
    if (W->GetView()->ViewBackGround())
        W->GetView()->ToggleBackGround(W);
    ASSERT_FALSE(W->GetView()->ViewBackGround());
    ScriptedMessages none;
    QTest::keyClick(W, Qt::Key_F12);
    Flush();
    EXPECT_NEAR(W->GetMeshEngine()->ZoomFactor, 0.999999999, 1e-12);
    EXPECT_TRUE(W->GetView()->ViewBackGround());
    ASSERT_TRUE(W->GetRenderEngine());
    EXPECT_EQ(Steps(), QStringList{"Render/Render"});
    EXPECT_TRUE(DocumentAsBefore());
    EXPECT_TRUE(none.Shown().isEmpty());
    // Without filtering, whatever the options window says (a filtering one
    // at first): each pixel is one texel. Element 1 spans x 10..50 with u
    // 0..1 over its 16 texels, so pixels 29 and 31, next to the seam of its
    // two colours, are pure.
    const RenderDevice* device = W->GetRenderEngine()->GetDevice();
    ASSERT_TRUE(device);
    const QImage& frame = device->BackBuffer();
    EXPECT_EQ(Px(frame, 29, 20), Red) << std::hex << Px(frame, 29, 20);
    EXPECT_EQ(Px(frame, 31, 20), Green) << std::hex << Px(frame, 31, 20);

    // Outside element windows F12 does nothing.
    frmPattern* drawing = NewByKey();
    ASSERT_TRUE(drawing);
    QTest::keyClick(drawing, Qt::Key_F12);
    drawing->RenderElementPreview();
    EXPECT_FALSE(drawing->GetRenderEngine());
    EXPECT_EQ(drawing->getHistoryEngine()->StepCount, 1);
}

TEST_F(EndToEnd, EachRefusalCreatesDeletesAndRecordsNothing)
{
    QFile existing(Path("out0001.bmp"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();
    struct Case {
        std::function<void(frmRender*)> Set;
        QString Message;
    };
    const Case cases[] = {
        {[](frmRender* f) { Type(f->txtScaleMin, "0"); }, "Rendering Scale"},
        {[](frmRender* f) { Type(f->txtScaleMax, "x"); }, "Rendering Scale"},
        {[](frmRender* f) { Type(f->txtScaleMin, "-1"); }, "Rendering Scale"},
        {[](frmRender* f) { Click(f->chkRendeAllSlices), Type(f->txtRenderSliceNumber, "1.5"); }, "Slice #"},
        {[](frmRender* f) { Click(f->chkRendeAllSlices), Type(f->txtRenderSliceNumber, "9"); }, "Slice 9"},
        {[](frmRender* f) { Choose(f->cboRenderer, "Fast"); }, "Renderer"},
        {[](frmRender* f) { Choose(f->cboRenderMode, "production"); }, "Render Mode"},
        {[](frmRender* f) { Choose(f->cboRenderViewPortSize, "100x100"); }, "Render Viewport Size"},
        {[](frmRender* f) { Type(f->txtBorder, "-2"); }, "Border"},
        {[this](frmRender* f) { f->txtOutputFileName->setText(Path("none/out.bmp")); }, "does not exist"},
        {[this](frmRender* f) { Click(f->chkRendeAllSlices), f->txtOutputFileName->setText(Texture1); },
         "texture of Material"},
        {[](frmRender* f) { Type(f->txtScaleMin, "1000000"); }, "a Bitmap cannot hold"},
    };
    const int windows = int(Windows().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message.toStdString());
        frmRender* form = Production();
        c.Set(form);
        {
            ScriptedMessages messages;
            const QString name = form->txtOutputFileName->text();
            if (form->cboRenderMode->currentText() == "Production" &&
                (form->chkRendeAllSlices->isChecked() ? name == Path("out.bmp") : QFileInfo(name).exists()))
                messages.Add("The Output File already exists", MsgResult::OK);
            messages.Add("Unable to Render: ", MsgResult::OK);
            QTest::mouseClick(form->cmdRender, Qt::LeftButton);
            ASSERT_FALSE(messages.Shown().isEmpty());
            EXPECT_TRUE(messages.Shown().last().Text.contains(c.Message)) << messages.Shown().last().Text.toStdString();
        }
        Flush();
        EXPECT_EQ(Windows().size(), windows);
        EXPECT_FALSE(ViewportOpen());
        EXPECT_EQ(Files(), QStringList{"out0001.bmp"});
        EXPECT_TRUE(Steps().isEmpty());
        // Back to the first states for the next case.
        modView::ToggleRenderingOptionsWindow();
        form->PrepareWindow();
        Type(form->txtScaleMin, "1");
        Type(form->txtScaleMax, "1");
        if (!form->chkRendeAllSlices->isChecked())
            Click(form->chkRendeAllSlices);
        if (form->chkRenderJoints->isChecked())
            Click(form->chkRenderJoints);
        if (!form->chkRenderSliceInfo->isChecked())
            Click(form->chkRenderSliceInfo);
    }
    QFile kept(Path("out0001.bmp"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep");
}

TEST_F(EndToEnd, CancelAtEachStepKeepsOnlyFinishedSlices)
{
    // The log's slice lines: start 1, element 1, element 2, start 2, element 1, element 2.
    struct Case {
        int Line;
        QStringList Files;
        bool Completed;
    };
    const Case cases[] = {
        {2, {}, false},
        {3, {"out0001.bmp"}, false},
        {5, {"out0001.bmp"}, false},
        {6, {"out0001.bmp", "out0002.bmp"}, true},
    };
    frmRender* form = Production();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        for (const QString& f : Files())
            QFile::remove(Path(f));
        const int steps = W->getHistoryEngine()->StepCount;
        const auto cancelled = LogLines().count("Rendering Task has been cancelled.");
        During("Rendering Slice ", c.Line, [this] {
            QTest::mouseClick(Frame->CancelProgressButton(), Qt::LeftButton);
        });
        {
            ScriptedMessages messages;
            if (c.Completed)
                messages.Add("Rendering Task has been completed.", MsgResult::OK);
            QTest::mouseClick(form->cmdRender, Qt::LeftButton);
        }
        Flush();
        EXPECT_EQ(Files(), c.Files);  // no partial or temporary file
        EXPECT_EQ(LogLines().count("Rendering Task has been cancelled.") - cancelled, c.Completed ? 0 : 1);
        EXPECT_EQ(W->getHistoryEngine()->StepCount, steps + 1);  // the step "Render" as always
        EXPECT_TRUE(DocumentAsBefore());
        EXPECT_FALSE(ViewportOpen());
        EXPECT_FALSE(W->IsBusy());
        if (!c.Files.isEmpty()) {
            const QImage one = Picture(Path("out0001.bmp"));
            ASSERT_EQ(one.size(), QSize(320, 240));
            EXPECT_TRUE(Near(Px(one, 20, 20), Red));
        }
    }
}

TEST_F(EndToEnd, TheLogHoldsEveryProgressLineAfterARenderAndAfterCancel)
{
    const auto widgetShowsLog = [this] {
        QString log = Frame->MessagesText();
        return Frame->Messages()->toPlainText() == log.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    // The lines since the render's start that begin with "Rendering".
    const auto renderingLines = [this](qsizetype from) {
        return Frame->MessagesText().mid(from).split(QStringLiteral("\r\n")).filter(QRegularExpression("^Rendering"));
    };
    frmRender* form = Production();
    qsizetype from = Frame->MessagesText().size();
    {
        ScriptedMessages messages{{"Rendering Task has been completed."}};
        QTest::mouseClick(form->cmdRender, Qt::LeftButton);
    }
    // Each slice: its start, then one line per element of its one tile.
    const QString one = "Rendering Slice 1 of 2", two = "Rendering Slice 2 of 2";
    EXPECT_EQ(renderingLines(from), (QStringList{one, one, one, two, two, two}));
    EXPECT_TRUE(widgetShowsLog());

    for (const QString& f : Files())
        QFile::remove(Path(f));
    During("Rendering Slice ", 2, [this] { QTest::mouseClick(Frame->CancelProgressButton(), Qt::LeftButton); });
    from = Frame->MessagesText().size();
    QTest::mouseClick(form->cmdRender, Qt::LeftButton);
    EXPECT_EQ(renderingLines(from), (QStringList{one, one, "Rendering Task has been cancelled."}));
    EXPECT_TRUE(widgetShowsLog());
}

TEST_F(EndToEnd, TheWindowIsBusyWhileItRendersAndQuitEndsItLikeCancel)
{
    frmRender* form = Production();
    During("Rendering Slice ", 2, [this] {
        EXPECT_TRUE(W->IsBusy());
        W->Render();  // a second render is refused
        W->HistoryStateBack();
        EXPECT_FALSE(W->QueryClose());
        modGlobal::QuitApplication();
    });
    QTest::mouseClick(form->cmdRender, Qt::LeftButton);
    Flush();
    EXPECT_EQ(Quits, 1);
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(LogLines().contains("Busy: command ignored until the running operation ends"));
    EXPECT_TRUE(LogLines().contains("Rendering Task has been cancelled."));
    EXPECT_TRUE(DocumentAsBefore());
    EXPECT_FALSE(W->IsBusy());
}

TEST_F(EndToEnd, ASecondRenderAnywhereIsRefusedWhileCancelAndQuitEndTheFirst)
{
    auto* other = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Element, false));
    ASSERT_TRUE(other);
    other->SetMeshEngine(W->GetMeshEngine()->Clone());
    struct Case {
        bool AllSlices;
        bool Quit;
    };
    frmRender* form = Production();
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << c.AllSlices << c.Quit);
        Frame->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(W->parentWidget()));
        Flush();
        if (form->chkRendeAllSlices->isChecked() != c.AllSlices) {
            Click(form->chkRendeAllSlices);
            Type(form->txtRenderSliceNumber, "1");
        }
        const auto busy = LogLines().count("Busy: command ignored until the running operation ends");
        During("Rendering Slice ", 1, [&] {
            // From the other element window: F12, then the options window's Render.
            Frame->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
            ASSERT_EQ(Active(), other);
            QTest::keyClick(other, Qt::Key_F12);
            QTest::mouseClick(form->cmdRender, Qt::LeftButton);
            EXPECT_FALSE(Frame->ProgressFrame()->isHidden());
            EXPECT_TRUE(Frame->CancelProgressButton()->isEnabled());
            if (c.Quit)
                modGlobal::QuitApplication();
            else
                QTest::mouseClick(Frame->CancelProgressButton(), Qt::LeftButton);
        });
        {
            ScriptedMessages none;
            QTest::mouseClick(form->cmdRender, Qt::LeftButton);
            Flush();
            EXPECT_TRUE(none.Shown().isEmpty());
        }
        EXPECT_EQ(LogLines().count("Busy: command ignored until the running operation ends") - busy, 2);
        EXPECT_FALSE(other->GetRenderEngine());
        EXPECT_EQ(other->getHistoryEngine()->StepCount, 1);
        EXPECT_TRUE(LogLines().contains("Rendering Task has been cancelled."));
        EXPECT_TRUE(Files().isEmpty());
        EXPECT_FALSE(ViewportOpen());
        EXPECT_EQ(Quits, c.Quit ? 1 : 0);
        EXPECT_FALSE(render::Running());
        modProgress::ClearQuitRequest();
        Quits = 0;
        for (const QString& f : Files())
            QFile::remove(Path(f));
    }
}

TEST_F(EndToEnd, AFailedDeviceStopsWithItsMessageAndLeavesNothing)
{
    for (const QString mode : {"Preview", "Production"}) {
        SCOPED_TRACE(mode.toStdString());
        frmRender* form = Production();
        Choose(form->cboRenderMode, mode);
        Choose(form->cboRenderer, "Software (3rd party plugin required)");
        const int windows = int(Windows().size());
        {
            ScriptedMessages messages{{"Unable to create DirectX Device: "}};
            QTest::mouseClick(form->cmdRender, Qt::LeftButton);
        }
        Flush();
        EXPECT_EQ(Windows().size(), windows);
        EXPECT_EQ(Active(), W);
        EXPECT_FALSE(ViewportOpen());
        EXPECT_TRUE(Files().isEmpty());
        EXPECT_TRUE(Steps().isEmpty());
        EXPECT_FALSE(LogLines().contains("Rendering Task has been cancelled."));
        modView::ToggleRenderingOptionsWindow();
        form->PrepareWindow();
        if (form->chkRenderJoints->isChecked())
            Click(form->chkRenderJoints);
        if (!form->chkRenderSliceInfo->isChecked())
            Click(form->chkRenderSliceInfo);
    }
}
