/*
 * Tests for the guide lines of a document window: the Guides list window, the guide parameters
 * dialog, guides dragged from the rulers or on the canvas, guides saved in and loaded from the
 * document file, and how guide changes mark the document. The Guides fixture builds on the
 * pixel-unit window of ViewTest and keeps the shared Guides window. OnDialog queues the answer to
 * a dialog before the click or double-click that opens it. Each test then checks three views of
 * the same state: the ruler's guide records, the rows of the list, and the colours drawn on the
 * canvas. Guide numbers start at 1, and the list shows vertical guides before horizontal ones.
 */
#include "ViewFixture.h"

#include "draw/DrawingToolLatch.h"
#include "model/SettingsValues.h"
#include "platform/Colour.h"
#include "shell/clsHistory.h"
#include "shell/frmHistory.h"
#include "shell/modView.h"
#include "view/RulerInput.h"
#include "view/frmGuideParameters.h"
#include "view/frmGuides.h"

#include <QAccessible>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <bit>

using namespace testsupport;
using platform::MsgResult;

namespace {

// Fixture for the guide tests; Rows, Loaded, Row and ClickRow read and drive the list and the
// ruler records of the window W.
class Guides : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The Guides window is reached through its Instance accessor and kept in List, so the
        // helpers can reach ListGuides and the Add, Remove and Clear buttons.
        List = frmGuides::Instance();
        ASSERT_TRUE(List);
    }
    void TearDown() override
    {
        // One test sets the drawing tool latch; it is cleared here so the guides take the mouse
        // again in the next test.
        modUI::DrawingToolLatch = false;
        // The flags outlive the frame.
        modView::GuidesWindowVisible = false;
        // The history window is opened in the undo test through ToggleHistoryWindow; its flag is
        // reset with the guides flag for the next test.
        modView::HistoryWindowVisible = false;
        ViewTest::TearDown();
    }
    // Rows mark the selected row with '*', so the expected lists also say which guide is current.
    static QStringList Rows() { return GuideRows(true); }
    // The numbers of the existing guides of a direction.
    QList<int> Loaded(bool horizontal)
    {
        QList<int> out;
        // Guide numbers run from 1 to the count. A number can be a gap left by a deletion, which
        // IsGuide filters out. For example, after three guides with guide 2 deleted, the count is
        // still 3 and the result is {1, 3}.
        const int count = horizontal ? Ruler().HGuideCount : Ruler().VGuideCount;
        for (int i = 1; i <= count; ++i)
            if (Ruler().IsGuide(horizontal, i))
                out << i;
        return out;
    }
    // The index is the row as displayed, where vertical guides come before horizontal ones.
    QTreeWidgetItem* Row(int i) const { return List->ListGuides->topLevelItem(i); }
    void ClickRow(int i)
    {
        // The click goes to the viewport because the tree widget takes its mouse events there; it
        // lands on the centre of the row's rectangle.
        QWidget* port = List->ListGuides->viewport();
        QTest::mouseClick(port, Qt::LeftButton, {}, List->ListGuides->visualItemRect(Row(i)).center());
    }

    frmGuides* List = nullptr;
};

}  // namespace

TEST_F(Guides, AddingAHorizontalGuideFromTheGuidesWindow)
{
    Zoom(2);
    // The origin offsets typed positions. Horizontal 30 is stored as Y 50 (30 + OriginY 20), and
    // at zoom 2 it is drawn on canvas row 100.
    Ruler().OriginX = 10;
    Ruler().OriginY = 20;
    // The answer is queued first. It runs from the event loop once the click has opened the
    // dialog, so Dialogs is already 1 when the click returns.
    OnDialog([this](frmGuideParameters* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Parameters"));
        // Add opens with Vertical chosen, both directions free, and guide index 0, which is no
        // guide because numbers start at 1.
        EXPECT_TRUE(d->optV->isChecked());
        EXPECT_TRUE(d->optH->isEnabled());
        EXPECT_EQ(d->getGuideIndex(), 0);
        d->optH->setChecked(true);
        d->txtPosition->setText("30");
        Confirm(d);
    });
    List->cmdAdd->click();
    EXPECT_EQ(Dialogs, 1);
    EXPECT_EQ(frmGuideParameters::Current(), nullptr);
    ASSERT_EQ(Ruler().HGuideCount, 1);
    // Y is 30 + OriginY 20 = 50.
    EXPECT_EQ(Ruler().HGuides[1].Y, 50);
    EXPECT_TRUE(Ruler().HGuides[1].Selected);
    EXPECT_EQ(Rows(), QStringList{"*HGuide1=30 Pixel"});
    // The pixel is 50 at zoom 2, which gives 100.
    EXPECT_EQ(GuidePixel(true, 1), 100);
    // Only the exact row takes the mouse, across the whole canvas width; row 101, one pixel below,
    // hits nothing.
    EXPECT_EQ(GuideAt(300, 100), DragSource::Guide(true, 1));
    EXPECT_EQ(GuideAt(Canvas()->width() - 1, 100), DragSource::Guide(true, 1));
    EXPECT_EQ(GuideAt(300, 101), DragSource{});
    // The new guide is selected and drawn in Blue; the pixel below shows the viewport background.
    EXPECT_EQ(Canvas()->Surface().Point(300, 100), Blue);
    EXPECT_EQ(Canvas()->Surface().Point(300, 101), modSettings::ColorViewportBG);

    // Deselected (as when the window is activated) it is drawn in the guide colour.
    Ruler().DelselectGuides(W);
    // Deselecting repaints at once; the Redraw that follows shows that a full repaint keeps the
    // guide colour.
    EXPECT_EQ(Canvas()->Surface().Point(300, 100), modSettings::GuideColor);
    Redraw();
    EXPECT_EQ(Canvas()->Surface().Point(300, 100), modSettings::GuideColor);

    // "Vertical" and 0: a guide through the origin, listed first and selected.
    OnDialog([this](frmGuideParameters* d) {
        d->txtPosition->setText("0");
        Confirm(d);
    });
    List->cmdAdd->click();
    // Vertical 0 lies on OriginX, so X is 10.
    EXPECT_EQ(Ruler().VGuides[1].X, 10);
    // The vertical guide is listed first. The new guide takes the selection, and the earlier
    // horizontal guide loses it.
    EXPECT_EQ(Rows(), (QStringList{"*VGuide1=0 Pixel", "HGuide1=30 Pixel"}));
    EXPECT_TRUE(Ruler().VGuides[1].Selected);
    EXPECT_FALSE(Ruler().HGuides[1].Selected);

    // Letters create nothing.
    OnDialog([this](frmGuideParameters* d) {
        d->txtPosition->setText("abc");
        Confirm(d);
    });
    List->cmdAdd->click();
    // Both counts are still 1 after the text that is not a number.
    EXPECT_EQ(Ruler().VGuideCount, 1);
    EXPECT_EQ(Ruler().HGuideCount, 1);
}

TEST_F(Guides, NumbersStayWithTheirGuidesUntilACreationReusesThem)
{
    // Three horizontal guides, 1 to 3. The last one created is selected, so row 3 carries the '*'.
    const auto three = [this] {
        for (const double y : {10.0, 20.0, 30.0})
            Ruler().NewHGuide(W, y, true);
    };
    three();
    EXPECT_EQ(Rows(), (QStringList{"HGuide1=10 Pixel", "HGuide2=20 Pixel", "*HGuide3=30 Pixel"}));

    // Deleting 2 leaves a gap; the count stays and the next one is 4.
    Ruler().UnloadHGuide(W, 2);
    // The record of guide 2 stays in the array, inactive and with Y set to -1, so the numbers of
    // the guides above it do not shift.
    EXPECT_EQ(Ruler().HGuideCount, 3);
    EXPECT_FALSE(Ruler().HGuides[2].Active);
    EXPECT_EQ(Ruler().HGuides[2].Y, -1);
    EXPECT_EQ(Loaded(true), (QList<int>{1, 3}));
    EXPECT_EQ(Rows(), (QStringList{"HGuide1=10 Pixel", "*HGuide3=30 Pixel"}));
    // The gap at 2 is not refilled; the new guide takes 4 because the count was still 3.
    Ruler().NewHGuide(W, 40, true);
    EXPECT_EQ(Ruler().HGuideCount, 4);
    EXPECT_EQ(Rows().last(), QStringLiteral("*HGuide4=40 Pixel"));

    // Deleting the highest ones hands their numbers out again and drops
    // the records above.
    Ruler().UnloadHGuide(W, 4);
    Ruler().UnloadHGuide(W, 3);
    // Deleting 4 and then 3 also trims the gap at 2, so the count falls to 1 and the new guide is
    // numbered 2.
    Ruler().NewHGuide(W, 50, true);
    EXPECT_EQ(Ruler().HGuideCount, 2);
    // The array holds a slot 0 that is not a guide, so its size is the count + 1: 3 for guides 1
    // and 2.
    EXPECT_EQ(Ruler().HGuides.size(), 3);
    EXPECT_EQ(Ruler().HGuides[2].Y, 50);
    EXPECT_TRUE(Ruler().HGuides[2].Active);
    EXPECT_EQ(Loaded(true), (QList<int>{1, 2}));

    // Clear asks first; No keeps everything.
    {
        // ScriptedMessages answers a message box with the given text with the given result;
        // Shown() records each box that appeared, checked here for its icon and buttons.
        ScriptedMessages no{{"Do you really want to clear Guides?", MsgResult::No}};
        List->cmdReset->click();
        EXPECT_EQ(no.Shown().at(0).Icon, platform::MsgIcon::Exclamation);
        EXPECT_EQ(no.Shown().at(0).Buttons, platform::MsgButtons::YesNo);
    }
    // After No, both guides are still listed.
    EXPECT_EQ(Rows().size(), 2);
    {
        ScriptedMessages yes{{"Do you really want to clear Guides?", MsgResult::Yes}};
        List->cmdReset->click();
    }
    // After Yes, the array is emptied, slot 0 included. The guide rows no longer show on the
    // canvas, so row 10 is background.
    EXPECT_EQ(Ruler().HGuideCount, 0);
    EXPECT_TRUE(Ruler().HGuides.isEmpty());
    EXPECT_TRUE(Loaded(true).isEmpty());
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(Canvas()->Surface().Point(300, 10), modSettings::ColorViewportBG);
    // After a clear, numbering restarts at 1.
    Ruler().NewHGuide(W, 60, true);
    EXPECT_EQ(Rows(), QStringList{"*HGuide1=60 Pixel"});
}

TEST_F(Guides, SavingAndReopeningRenumbersTheGuides)
{
    for (const double y : {10.0, 20.5, 30.25})
        Ruler().NewHGuide(W, y, true);
    Ruler().NewVGuide(W, 70, true);
    // Guide 1 is deleted before the save, so the file holds two horizontal guides behind a gap.
    Ruler().UnloadHGuide(W, 1);
    const QString file = Path("guides.xml");
    {
        // ScriptedFiles supplies this path to the Save file prompt.
        ScriptedFiles files{file};
        ASSERT_TRUE(W->Save(false));
    }
    {
        ScriptedFiles files{file};
        // Ctrl+O on the frame opens the same file, with its path supplied the same way.
        QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
    }
    Flush();
    frmPattern* opened = Active();
    // Opening makes a new window; W stays open beside it.
    ASSERT_NE(opened, W);
    const clsRuler& r = *opened->getRuler();
    ASSERT_EQ(r.HGuideCount, 2);
    // The loaded guides are renumbered without the gap, so 20.5 becomes guide 1. The values .5 and
    // .25 are exact in binary, so an equality test on floats holds.
    EXPECT_EQ(r.HGuides[1].Y, 20.5f);
    EXPECT_EQ(r.HGuides[2].Y, 30.25f);
    ASSERT_EQ(r.VGuideCount, 1);
    EXPECT_EQ(r.VGuides[1].X, 70);
    // The zoom is read from the opened window, and pixel rows round position × zoom to the nearest
    // integer.
    const double z = opened->GetMeshEngine()->ZoomFactor;
    // After renumbering there is no guide 3.
    EXPECT_FALSE(r.IsGuide(true, 3));
    const int y = int(std::nearbyint(30.25 * z));
    const int x = int(std::nearbyint(70 * z));
    EXPECT_EQ(r.GuidePixel(opened, true, 2), y);
    EXPECT_EQ(r.GuidePixel(opened, false, 1), x);
    // x + 5 lies on the horizontal guide, drawn in the guide colour; y + 5 lies on the vertical
    // guide, which is selected and drawn in Blue.
    EXPECT_EQ(opened->CanvasPicture()->Surface().Point(x + 5, y), modSettings::GuideColor);
    EXPECT_EQ(opened->CanvasPicture()->Surface().Point(x, y + 5), Blue);
    // The last guide loaded is the current and selected one.
    EXPECT_EQ(Rows(), (QStringList{"*VGuide1=70 Pixel", "HGuide1=20.5 Pixel", "HGuide2=30.25 Pixel"}));
    EXPECT_EQ(List->getCurrentGuideName(), QStringLiteral("VGuide1"));
}

TEST_F(Guides, GuideCountsInAFileAreBoundedByThePositionsPresent)
{
    Ruler().NewHGuide(W, 10, true);
    Ruler().NewHGuide(W, 20, true);
    Ruler().NewVGuide(W, 30, true);
    const QString file = Path("counts.xml");
    {
        ScriptedFiles files{file};
        ASSERT_TRUE(W->Save(false));
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray xml = f.readAll();
    f.close();
    ASSERT_TRUE(xml.contains("<HGuideCount>2</HGuideCount>"));
    ASSERT_TRUE(xml.contains("<VGuideCount>1</VGuideCount>"));
    // The stored counts are raised past the positions present (9 for 2) and made negative (-4).
    xml.replace("<HGuideCount>2</HGuideCount>", "<HGuideCount>9</HGuideCount>");
    xml.replace("<VGuideCount>1</VGuideCount>", "<VGuideCount>-4</VGuideCount>");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml);
    f.close();
    {
        ScriptedFiles files{file};
        QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
    }
    Flush();
    const clsRuler& r = *Active()->getRuler();
    // The count loaded never exceeds the positions present: 9 gives 2. A negative count loads no
    // guide, so the vertical guide at 30 is dropped.
    EXPECT_EQ(r.HGuideCount, 2);
    EXPECT_EQ(r.HGuides.size(), 3);
    EXPECT_EQ(r.VGuideCount, 0);
    // The last guide loaded, HGuide2, is the selected one.
    EXPECT_EQ(Rows(), (QStringList{"HGuide1=10 Pixel", "*HGuide2=20 Pixel"}));
}

TEST_F(Guides, TheListEditsRemovesAndSelectsGuides)
{
    modSettings::RulerMode = QStringLiteral("cm");
    Resolution(100);
    Ruler().OriginY = 5;
    // Listed positions are rounded to hundredths: 2.537 shows as 2.54.
    Ruler().NewHGuide(W, 2.537, true);
    Ruler().NewVGuide(W, 1, true);
    ASSERT_EQ(Rows(), (QStringList{"*VGuide1=1 cm", "HGuide1=2.54 cm"}));

    // A click on a row selects its guide on the canvas.
    ClickRow(1);
    EXPECT_EQ(List->getCurrentGuideName(), QStringLiteral("HGuide1"));
    EXPECT_TRUE(Ruler().HGuides[1].Selected);
    EXPECT_FALSE(Ruler().VGuides[1].Selected);
    // Only the chosen guide turns Blue; the vertical guide goes back to the guide colour.
    EXPECT_EQ(Canvas()->Surface().Point(300, GuidePixel(true, 1)), Blue);
    EXPECT_EQ(Canvas()->Surface().Point(GuidePixel(false, 1), 300), modSettings::GuideColor);

    // A double-click edits it: its direction only, the listed number, which
    // as it stands leaves the guide where it is.
    const float listed = Ruler().HGuides[1].Y;
    OnDialog([this](frmGuideParameters* d) {
        EXPECT_TRUE(d->optH->isChecked());
        // When editing, both direction buttons are disabled, so a guide keeps its direction.
        EXPECT_FALSE(d->optH->isEnabled());
        EXPECT_FALSE(d->optV->isEnabled());
        EXPECT_EQ(d->txtPosition->text(), QStringLiteral("2.54"));
        // The dialog carries the number of the guide being edited, here 1.
        EXPECT_EQ(d->getGuideIndex(), 1);
        Confirm(d);
    });
    QWidget* port = List->ListGuides->viewport();
    QTest::mouseDClick(port, Qt::LeftButton, {}, List->ListGuides->visualItemRect(Row(1)).center());
    EXPECT_EQ(Dialogs, 1);
    EXPECT_EQ(Ruler().HGuides[1].Y, listed);
    // After the edit, the row is still the selected one.
    EXPECT_EQ(Rows().at(1), QStringLiteral("*HGuide1=2.54 cm"));

    // Letters leave the guide where it is.
    const float before = Ruler().HGuides[1].Y;
    OnDialog([this](frmGuideParameters* d) {
        d->txtPosition->setText("far");
        Confirm(d);
    });
    QTest::mouseDClick(port, Qt::LeftButton, {}, List->ListGuides->visualItemRect(Row(1)).center());
    EXPECT_EQ(Ruler().HGuides[1].Y, before);
    // No dialog remains current after the rejected text.
    EXPECT_EQ(frmGuideParameters::Current(), nullptr);

    // Del removes the chosen guide at once.
    QTest::keyClick(List->ListGuides, Qt::Key_Delete);
    // Del removes the selected HGuide1, whose record turns inactive, and the list keeps only the
    // vertical guide.
    EXPECT_FALSE(Ruler().HGuides[1].Active);
    EXPECT_EQ(Rows(), QStringList{"VGuide1=1 cm"});

    // With no row chosen Remove and a double-click do nothing.
    List->ListGuides->clearSelection();
    // With no row selected, Remove leaves VGuide1 in place.
    List->cmdDelete->click();
    EXPECT_TRUE(Ruler().VGuides[1].Active);
    Ruler().UnloadVGuide(W, 1);
    ASSERT_TRUE(Rows().isEmpty());
    // On an empty list, a double-click at (20, 20) hits no row and opens no dialog, so Dialogs
    // stays at the 2 answered above.
    QTest::mouseDClick(port, Qt::LeftButton, {}, QPoint(20, 20));
    List->cmdDelete->click();
    EXPECT_EQ(Dialogs, 2);
}

TEST_F(Guides, TheGuidesSwitchAndDrawingToolsHideTheGuides)
{
    // The guide is deselected and redrawn so that it shows in the guide colour.
    Ruler().NewVGuide(W, 120, true);
    Ruler().DelselectGuides(W);
    Redraw();
    // The column takes the mouse over the whole canvas height, down to the last row.
    EXPECT_EQ(GuideAt(120, 40), DragSource::Guide(false, 1));
    EXPECT_EQ(GuideAt(120, Canvas()->height() - 1), DragSource::Guide(false, 1));
    EXPECT_EQ(Canvas()->Surface().Point(120, 40), modSettings::GuideColor);

    // The first toggle hides the guide: it takes no mouse and is drawn as background.
    View().ToggleGuides(W, &Ruler());
    EXPECT_EQ(GuideAt(120, 40), DragSource{});
    EXPECT_EQ(Canvas()->Surface().Point(120, 40), modSettings::ColorViewportBG);

    // A drawing tool leaves the lines but the guides take no mouse.
    View().ToggleGuides(W, &Ruler());
    // With the toggle back on and the latch set, the redraw draws the line, but hit-testing finds
    // nothing.
    modUI::DrawingToolLatch = true;
    Redraw();
    EXPECT_EQ(GuideAt(120, 40), DragSource{});
    EXPECT_EQ(Canvas()->Surface().Point(120, 40), modSettings::GuideColor);
}

TEST_F(Guides, TheWindowsLayoutAndAccessibleNames)
{
    EXPECT_EQ(List->windowTitle(), QStringLiteral("Guides"));
    // 2850 x 6915 twips at 96 dpi, or larger where the font needs room.
    EXPECT_GE(List->width(), 190);
    EXPECT_GE(List->height(), 461);
    EXPECT_EQ(List->ListGuides->headerItem()->text(0), QStringLiteral("Name"));
    EXPECT_EQ(List->ListGuides->headerItem()->text(1), QStringLiteral("Position"));
    EXPECT_EQ(List->cmdAdd->toolTip(), QStringLiteral("Add Guide"));
    EXPECT_EQ(List->cmdDelete->toolTip(), QStringLiteral("Remove Guide"));
    EXPECT_EQ(List->cmdReset->toolTip(), QStringLiteral("Clear Guides"));
    // A dialog built directly, to check its defaults and controls without opening it from the
    // list.
    frmGuideParameters d;
    EXPECT_GE(d.width(), 120);
    EXPECT_GE(d.height(), 200);
    EXPECT_EQ(d.txtPosition->text(), QStringLiteral("0"));
    // The mask keeps only the horizontal alignment bits of the field.
    EXPECT_EQ(d.txtPosition->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The '&' marks the mnemonic letter of the button, as Qt does.
    EXPECT_EQ(d.cmdOK->text(), QStringLiteral("&OK"));
    for (QWidget* form : {static_cast<QWidget*>(List), static_cast<QWidget*>(&d)}) {
        for (QWidget* w : form->findChildren<QWidget*>()) {
            // Unnamed widgets and Qt's internal children, whose names start with "qt_", are
            // skipped.
            if (w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
                continue;
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
            // Every named control of both forms must have a non-empty accessible name.
            EXPECT_TRUE(i && !i->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
        }
    }
}

// Guides are kept in the document file but are no history step: every change
// of them marks the document changed, and closing asks; a save clears the
// mark. Selecting or showing guides, or a gesture that leaves them as the
// file has them, marks nothing.
TEST_F(Guides, EveryChangeOfTheGuidesMarksTheDocumentChangedWithoutAStep)
{
    const QString file = Path("C.xml");
    {
        ScriptedFiles files{file};
        // Save As names the document C, so the unchanged title starts with "C - ".
        modGlobal::FindMenuItem(W, "mnuFileSaveAs")->trigger();
    }
    // The list shows the vertical guide first: row 0 is VGuide1, row 1 HGuide1.
    const auto start = [&] {
        // Each case starts from the same saved state: H50 and V80, saved, with no change mark.
        Ruler().ClearGuides(W);
        Ruler().NewHGuide(W, 50, true);
        Ruler().NewVGuide(W, 80, true);
        Redraw();
        // No file is scripted for the plain Save of the named document.
        ScriptedFiles none;
        modGlobal::FindMenuItem(W, "mnuFileSave")->trigger();
        ASSERT_FALSE(W->getChanged());
        ASSERT_TRUE(W->windowTitle().startsWith(QStringLiteral("C - "))) << W->windowTitle().toStdString();
    };
    // Points on the horizontal guide at column x, and on the vertical guide at row y.
    const auto h1 = [&](int x) { return QPoint(x, GuidePixel(true, 1)); };
    const auto v1 = [&](int y) { return QPoint(GuidePixel(false, 1), y); };
    const auto add = [&](bool horizontal, const QString& position) {
        OnDialog([=](frmGuideParameters* d) {
            (horizontal ? d->optH : d->optV)->setChecked(true);
            d->txtPosition->setText(position);
            Confirm(d);
        });
        List->cmdAdd->click();
    };
    const auto editRow = [&](int row, const QString& position) {
        ClickRow(row);
        OnDialog([=](frmGuideParameters* d) {
            // An empty position confirms the text as the dialog shows it.
            if (!position.isEmpty())
                d->txtPosition->setText(position);
            Confirm(d);
        });
        QTest::mouseDClick(List->ListGuides->viewport(), Qt::LeftButton, {},
                           List->ListGuides->visualItemRect(Row(row)).center());
    };
    const auto clear = [&](MsgResult answer) {
        ScriptedMessages m{{"Do you really want to clear Guides?", answer}};
        List->cmdReset->click();
        // The clear prompt must appear exactly once, whatever the answer.
        EXPECT_EQ(m.Shown().size(), 1u);
    };
    // Each case names a gesture, performs it, says whether it must mark the document, and gives
    // the list that should follow, without selection marks.
    const struct {
        const char* gesture;
        std::function<void()> act;
        bool changes;
        QStringList rows;  // the list afterwards
    } cases[] = {
        {"Add Guide, Vertical 40", [&] { add(false, "40"); }, true,
         {"VGuide1=80 Pixel", "VGuide2=40 Pixel", "HGuide1=50 Pixel"}},
        // A new record starts at 0: a guide through the origin is new all the same.
        {"Add Guide, Horizontal 0", [&] { add(true, "0"); }, true,
         {"VGuide1=80 Pixel", "HGuide1=50 Pixel", "HGuide2=0 Pixel"}},
        {"dragged out of the top ruler", [&] { Drag(W->GetHRuler(), {100, 5}, Canvas(), {300, 120}); }, true,
         {"VGuide1=80 Pixel", "HGuide1=50 Pixel", "HGuide2=120 Pixel"}},
        {"dragged out of the left ruler onto column 0", [&] { Drag(W->GetVRuler(), {5, 100}, Canvas(), {0, 200}); },
         true, {"VGuide1=80 Pixel", "VGuide2=0 Pixel", "HGuide1=50 Pixel"}},
        {"moved by a drag", [&] { Drag(Canvas(), v1(200), Canvas(), {150, 200}); }, true,
         {"VGuide1=150 Pixel", "HGuide1=50 Pixel"}},
        {"moved in the dialog from the list", [&] { editRow(1, "70"); }, true,
         {"VGuide1=80 Pixel", "HGuide1=70 Pixel"}},
        {"moved in the dialog from a double-click on the canvas",
         [&] {
             OnDialog([](frmGuideParameters* d) {
                 d->txtPosition->setText("90");
                 Confirm(d);
             });
             // The double-click on the vertical guide, at row 200, opens the dialog for that
             // guide.
             QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, v1(200));
         },
         true, {"VGuide1=90 Pixel", "HGuide1=50 Pixel"}},
        {"removed by a drop on its ruler", [&] { Drag(Canvas(), h1(300), W->GetHRuler(), {100, 5}); }, true,
         {"VGuide1=80 Pixel"}},
        {"removed with Remove Guide",
         [&] {
             // Row 0 is VGuide1, so Remove deletes the vertical guide.
             ClickRow(0);
             List->cmdDelete->click();
         },
         true, {"HGuide1=50 Pixel"}},
        {"removed with Del",
         [&] {
             // Row 1 is HGuide1, so Del deletes the horizontal guide.
             ClickRow(1);
             QTest::keyClick(List->ListGuides, Qt::Key_Delete);
         },
         true, {"VGuide1=80 Pixel"}},
        {"cleared", [&] { clear(MsgResult::Yes); }, true, {}},
        // What leaves the guides as the file has them.
        {"a row clicked", [&] { ClickRow(1); }, false, {"VGuide1=80 Pixel", "HGuide1=50 Pixel"}},
        {"a guide pressed on the canvas", [&] { QTest::mouseClick(Canvas(), Qt::LeftButton, {}, h1(300)); }, false,
         {"VGuide1=80 Pixel", "HGuide1=50 Pixel"}},
        {"guides hidden and shown",
         [&] {
             // The first trigger hides the guides and the second shows them again.
             modGlobal::FindMenuItem(W, "mnuViewGuides")->trigger();
             modGlobal::FindMenuItem(W, "mnuViewGuides")->trigger();
         },
         false, {"VGuide1=80 Pixel", "HGuide1=50 Pixel"}},
        {"a guide dropped on itself", [&] { Drag(Canvas(), h1(300), Canvas(), h1(310)); }, false,
         {"VGuide1=80 Pixel", "HGuide1=50 Pixel"}},
        {"dragged out and back onto its ruler", [&] { Drag(W->GetHRuler(), {100, 5}, W->GetHRuler(), {200, 5}); },
         false, {"VGuide1=80 Pixel", "HGuide1=50 Pixel"}},
        {"edited without a change", [&] { editRow(1, {}); }, false, {"VGuide1=80 Pixel", "HGuide1=50 Pixel"}},
        {"Add Guide with letters", [&] { add(false, "abc"); }, false, {"VGuide1=80 Pixel", "HGuide1=50 Pixel"}},
        {"Clear Guides answered No", [&] { clear(MsgResult::No); }, false, {"VGuide1=80 Pixel", "HGuide1=50 Pixel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        // Every case restarts from the saved state, so one case's change cannot carry into the
        // next.
        start();
        // The step count is taken here to show that guide changes add no history step.
        const std::int32_t steps = W->getHistoryEngine()->StepCount;
        c.act();
        Flush();
        // No gesture may leave a drag in progress.
        EXPECT_FALSE(modRulerInput::Dragging());
        EXPECT_EQ(GuideRows(false), c.rows);
        EXPECT_EQ(W->getHistoryEngine()->StepCount, steps);
        if (c.changes) {
            ExpectCloseAsks(W, QStringLiteral("C"));
        } else {
            // The title keeps no '*' after the name, and QueryClose must return true with no
            // message scripted.
            EXPECT_FALSE(W->getChanged());
            EXPECT_TRUE(W->windowTitle().startsWith(QStringLiteral("C - "))) << W->windowTitle().toStdString();
            ScriptedMessages none;
            EXPECT_TRUE(W->QueryClose());
        }
    }
}

// The walk of a new user: a saved document, a guide typed in the Guides
// window, then Ctrl+Q. Closing asks, and Yes writes the guide into the file.
TEST_F(Guides, ClosingAfterAGuideWasAddedAsksAndYesSavesTheGuide)
{
    modSettings::RulerMode = QStringLiteral("cm");
    const QString file = Path("C.xml");
    {
        ScriptedFiles files{file};
        modGlobal::FindMenuItem(W, "mnuFileSaveAs")->trigger();
    }
    // The lambda returns an empty array if the file cannot be opened, so the assertion after it
    // shows that Save As wrote the file.
    const auto bytes = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    ASSERT_FALSE(before.isEmpty());

    modGlobal::FindMenuItem(W, "mnuViewGuideDialog")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return List->isVisible(); }));
    OnDialog([](frmGuideParameters* d) {
        // Add opens with Vertical preset; 40 is taken in cm, the unit of this test.
        EXPECT_TRUE(d->optV->isChecked());
        d->txtPosition->setText("40");
        Confirm(d);
    });
    QTest::mouseClick(List->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(Dialogs, 1);
    EXPECT_EQ(GuideRows(false), QStringList{"VGuide1=40 cm"});
    // The title gets '*' after the name once the guide is added.
    EXPECT_TRUE(W->windowTitle().startsWith(QStringLiteral("C* - "))) << W->windowTitle().toStdString();
    // The file is untouched until a save.
    EXPECT_EQ(bytes(), before);

    {
        ScriptedMessages m{{"The File has been changed. Do you want to save changes?", MsgResult::Yes}};
        // The keys of a document act while the frame is active.
        QApplication::setActiveWindow(Frame.get());
        // Ctrl+Q is sent to the document while the frame is active, and it closes every window.
        QTest::keyClick(W, Qt::Key_Q, Qt::ControlModifier);
        Flush();
        EXPECT_EQ(m.Shown().size(), 1u);
    }
    // The Yes answer saved and closed, so no window remains and the file bytes differ.
    EXPECT_TRUE(Windows().isEmpty());
    EXPECT_NE(bytes(), before);
    {
        ScriptedFiles files{file};
        QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
    }
    Flush();
    frmPattern* opened = Active();
    ASSERT_TRUE(opened);
    // The reopened file lists the guide in cm, unmarked.
    EXPECT_EQ(GuideRows(false), QStringList{"VGuide1=40 cm"});
    EXPECT_FALSE(opened->getChanged());
    // These are the file's guides: a guide dragged out and back changes
    // nothing, one dropped on the canvas does.
    Drag(opened->GetHRuler(), {100, 5}, opened->GetHRuler(), {200, 5});
    EXPECT_FALSE(opened->getChanged());
    Drag(opened->GetHRuler(), {100, 5}, opened->CanvasPicture(), {300, 120});
    ExpectCloseAsks(opened, QStringLiteral("C"));
}

// A guide added since the save keeps the document changed through Undo, Redo
// and a History pick, the pick of the saved step included; the guide stays.
TEST_F(Guides, AGuideAddedSinceTheSaveKeepsTheMarkThroughUndoRedoAndPicks)
{
    const QString file = Path("C.xml");
    {
        ScriptedFiles files{file};
        modGlobal::FindMenuItem(W, "mnuFileSaveAs")->trigger();
    }
    ASSERT_FALSE(W->getChanged());
    // Position is the history place of the save; later picks use it as a step number.
    const std::int32_t saved = W->getHistoryEngine()->Position;
    OnDialog([](frmGuideParameters* d) {
        d->txtPosition->setText("40");
        Confirm(d);
    });
    List->cmdAdd->click();
    ASSERT_EQ(GuideRows(false), QStringList{"VGuide1=40 Pixel"});
    // The guide alone marks the document.
    ExpectCloseAsks(W, QStringLiteral("C"));

    // A line drawn with the line tool: its step follows the saved one.
    QTest::keyClick(W, Qt::Key_L);
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, QPoint(10, 100));
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, QPoint(90, 100));
    ASSERT_EQ(W->GetMeshEngine()->SegmentCount, 1);
    // The line's step comes right after the saved one.
    ASSERT_EQ(W->getHistoryEngine()->Position, saved + 1);

    modView::ToggleHistoryWindow();
    auto* history = qobject_cast<frmHistory*>(modView::GetToolWindow(modView::ToolWindow::History));
    ASSERT_TRUE(history);
    ASSERT_TRUE(QTest::qWaitFor([&] { return history->isVisible(); }));
    const auto pick = [&](int step) {
        QTreeView* list = history->ListHistory();
        // Step numbers start at 1, so step s is model row s - 1; column 1 holds the text that is
        // clicked.
        const QRect r = list->visualRect(list->model()->index(step - 1, 1));
        // An empty rectangle would mean the row is not shown, and the click would miss.
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    };
    // The keys of a document act while the frame is active.
    const auto key = [&](Qt::Key k) {
        QApplication::setActiveWindow(Frame.get());
        QTest::keyClick(W, k, Qt::ControlModifier);
    };
    const struct {
        const char* gesture;
        std::function<void()> act;
        std::int32_t segments;
    } cases[] = {
        {"Ctrl+Z", [&] { key(Qt::Key_Z); }, 0},
        {"Ctrl+Y", [&] { key(Qt::Key_Y); }, 1},
        {"the History row of the saved step", [&] { pick(saved); }, 0},
        {"the History row of the line", [&] { pick(saved + 1); }, 1},
    };
    // Undo, Redo and the History picks change the segment count between 0 and 1. The guide and the
    // change mark stay through all of them, even at the saved step.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        c.act();
        Flush();
        EXPECT_EQ(W->GetMeshEngine()->SegmentCount, c.segments);
        EXPECT_EQ(GuideRows(false), QStringList{"VGuide1=40 Pixel"});
        ExpectCloseAsks(W, QStringLiteral("C"));
    }
}

// A guide of the file, edited from the canvas or the list and confirmed with
// the position the dialog shows (to hundredths), stays where it is to the bit
// and marks nothing; a typed position moves it and marks.
TEST_F(Guides, OkWithThePositionAsShownLeavesAGuideOfTheFileWhereItIs)
{
    // Neither guide lies on a hundredth of a unit.
    Ruler().NewHGuide(W, 123.457, true);
    Ruler().NewVGuide(W, 70.123, true);
    const QString file = Path("C.xml");
    {
        ScriptedFiles files{file};
        modGlobal::FindMenuItem(W, "mnuFileSaveAs")->trigger();
    }
    const struct {
        const char* unit;
        QString h;  // the dialog's text for the horizontal guide
        QString v;
        // For example, 2 cm at 72 dpi is 2 / 2.54 × 72 = 56.692913 pixels, and 2 inches is 144.
        float two;  // 2 of the unit in pixels of the 72 dpi canvas
    } units[] = {{"cm", "4.36", "2.47", 56.692913f}, {"Inch", "1.71", "0.97", 144}, {"Pixels", "123.46", "70.12", 2}};
    // The loops give 3 units × 2 sources × 2 directions = 12 fresh openings of the same file.
    for (const auto& u : units) {
        for (const bool fromList : {false, true}) {
            for (const bool horizontal : {true, false}) {
                SCOPED_TRACE(std::string(u.unit) + (fromList ? ", list" : ", canvas")
                             + (horizontal ? ", horizontal" : ", vertical"));
                // The unit is set before the file opens, so the dialog shows positions in it.
                modSettings::RulerMode = QString::fromLatin1(u.unit);
                {
                    ScriptedFiles files{file};
                    QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
                }
                Flush();
                frmPattern* opened = Active();
                ASSERT_NE(opened, W);
                clsRuler& r = *opened->getRuler();
                ASSERT_EQ(r.HGuideCount, 1);
                ASSERT_EQ(r.VGuideCount, 1);
                const auto position = [&] { return horizontal ? r.HGuides[1].Y : r.VGuides[1].X; };
                const float before = position();
                const QStringList rows = GuideRows(false);
                const auto edit = [&](const QString& typed) {
                    const int dialogs = Dialogs;
                    // The answer is captured by reference; it runs inside edit, while the captured
                    // locals are still alive.
                    OnDialog([&](frmGuideParameters* d) {
                        EXPECT_EQ(d->txtPosition->text(), horizontal ? u.h : u.v);
                        // The text converted back is not where the guide is.
                        const double shown = QLocale().toDouble(d->txtPosition->text());
                        // For example, Pixels shows 123.457 as "123.46", which converts back to
                        // another value, so the guide staying put cannot come from converting the
                        // text.
                        EXPECT_NE(float(r.UnitToPixel(opened, modSettings::RulerMode, shown)), before);
                        if (!typed.isEmpty())
                            d->txtPosition->setText(typed);
                        Confirm(d);
                    });
                    // A list edit double-clicks the selected row (vertical is row 0); a canvas
                    // edit double-clicks the guide's own pixel.
                    if (fromList) {
                        const int row = horizontal ? 1 : 0;
                        ClickRow(row);
                        QTest::mouseDClick(List->ListGuides->viewport(), Qt::LeftButton, {},
                                           List->ListGuides->visualItemRect(Row(row)).center());
                    } else {
                        const int at = r.GuidePixel(opened, horizontal, 1);
                        QTest::mouseDClick(opened->CanvasPicture(), Qt::LeftButton, {},
                                           horizontal ? QPoint(300, at) : QPoint(at, 200));
                    }
                    Flush();
                    EXPECT_EQ(Dialogs, dialogs + 1);
                    EXPECT_EQ(frmGuideParameters::Current(), nullptr);
                };

                edit({});
                // The bit patterns are compared, so even a tiny float drift fails.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(position()), std::bit_cast<std::uint32_t>(before));
                EXPECT_EQ(GuideRows(false), rows);
                EXPECT_FALSE(opened->getChanged());
                // The title carries no '*', and closing needs no prompt.
                EXPECT_FALSE(opened->windowTitle().contains(QLatin1Char('*'))) << opened->windowTitle().toStdString();
                {
                    ScriptedMessages none;
                    EXPECT_TRUE(opened->QueryClose());
                }

                edit(QStringLiteral("2"));
                // Typed 2 moves the guide to 2 units in pixels, checked within float rounding.
                EXPECT_FLOAT_EQ(position(), u.two);
                ExpectCloseAsks(opened, QStringLiteral("C"));
                // The window is closed with No, so the next iteration reopens the unchanged file.
                ScriptedMessages no{{"The File has been changed. Do you want to save changes?", MsgResult::No}};
                modGlobal::FindMenuItem(opened, QStringLiteral("mnuFileClose"))->trigger();
                Flush();
                EXPECT_FALSE(Windows().contains(opened));
            }
        }
    }
}

// A position whose pixel is no finite single changes no guide: an edit
// leaves the guide where it is, Add Guide creates none, and nothing is marked.
TEST_F(Guides, APositionOutOfRangeChangesNoGuide)
{
    {
        ScriptedFiles files{Path("C.xml")};
        modGlobal::FindMenuItem(W, "mnuFileSaveAs")->trigger();
    }
    const auto start = [&] {
        // In the unit of the case, on the canvas in both.
        Ruler().ClearGuides(W);
        Ruler().NewHGuide(W, 3, true);
        Ruler().NewVGuide(W, 4, true);
        ScriptedFiles none;
        modGlobal::FindMenuItem(W, "mnuFileSave")->trigger();
        ASSERT_FALSE(W->getChanged());
    };
    // The next dialog takes "1e39", and the direction where it may.
    const auto answer = [this](bool horizontal) {
        // The direction buttons are enabled only for Add, so an edit keeps its guide's direction.
        OnDialog([horizontal](frmGuideParameters* d) {
            if (d->optH->isEnabled())
                (horizontal ? d->optH : d->optV)->setChecked(true);
            // 1e39 is above the largest single-precision value, about 3.4e38, so its pixel cannot
            // be a finite single in either unit.
            d->txtPosition->setText(QStringLiteral("1e39"));
            Confirm(d);
        });
    };
    // The list shows the vertical guide first.
    const auto editRow = [&](bool horizontal) {
        const int row = horizontal ? 1 : 0;
        ClickRow(row);
        answer(horizontal);
        QTest::mouseDClick(List->ListGuides->viewport(), Qt::LeftButton, {},
                           List->ListGuides->visualItemRect(Row(row)).center());
    };
    const auto editOnCanvas = [&](bool horizontal) {
        answer(horizontal);
        const int at = GuidePixel(horizontal, 1);
        QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, horizontal ? QPoint(300, at) : QPoint(at, 200));
    };
    const struct {
        const char* gesture;
        std::function<void()> act;
    } gestures[] = {
        {"Add Guide, Vertical", [&] {
             answer(false);
             List->cmdAdd->click();
         }},
        {"Add Guide, Horizontal", [&] {
             answer(true);
             List->cmdAdd->click();
         }},
        {"the horizontal row edited", [&] { editRow(true); }},
        {"the vertical row edited", [&] { editRow(false); }},
        {"the horizontal guide edited on the canvas", [&] { editOnCanvas(true); }},
        {"the vertical guide edited on the canvas", [&] { editOnCanvas(false); }},
    };
    for (const char* unit : {"cm", "Pixels"}) {
        modSettings::RulerMode = QString::fromLatin1(unit);
        for (const auto& g : gestures) {
            SCOPED_TRACE(std::string(unit) + ", " + g.gesture);
            start();
            // The positions and rows are captured so the result can be compared bit for bit.
            const float h = Ruler().HGuides[1].Y;
            const float v = Ruler().VGuides[1].X;
            const QStringList rows = GuideRows(false);
            const int dialogs = Dialogs;
            g.act();
            Flush();
            // Every gesture opens exactly one dialog.
            EXPECT_EQ(Dialogs, dialogs + 1);
            // The counts are unchanged, so Add created no guide.
            EXPECT_EQ(Ruler().HGuideCount, 1);
            EXPECT_EQ(Ruler().VGuideCount, 1);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(Ruler().HGuides[1].Y), std::bit_cast<std::uint32_t>(h));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(Ruler().VGuides[1].X), std::bit_cast<std::uint32_t>(v));
            EXPECT_EQ(GuideRows(false), rows);
            EXPECT_FALSE(W->getChanged());
            EXPECT_FALSE(W->windowTitle().contains(QLatin1Char('*'))) << W->windowTitle().toStdString();
        }
    }
}
