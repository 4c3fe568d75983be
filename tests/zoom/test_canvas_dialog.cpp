/*
 * Checks the canvas properties dialog: its defaults for a new document, how it refuses sizes and
 * resolutions, how paper sizes fill the fields, and how background pictures are browsed and
 * loaded. It also checks what OK, Apply, Cancel and the keys do to the canvas, the history, the
 * zoom and the changed flag. DialogScript installs a handler that modView calls with the dialog at
 * each opening, so a test drives the dialog's widgets from inside a lambda while it is open.
 * ScriptedMessages and ScriptedFiles stand in for message boxes and file choosers, and their
 * expected texts must match exactly.
 */
#include "BmpGifFiles.h"
#include "ListSupport.h"
#include "ZoomFixture.h"
#include "shell/clsHistory.h"
#include "view/clsRuler.h"
#include "view/CanvasProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QCursor>

using namespace testsupport;
using platform::MsgResult;

namespace {

// Each refusal text is compared whole against what the dialog shows.
const QString MaxPixels = QStringLiteral("The maximum Allowed Canvas Size is: 16383 Pixel x 16383 Pixel");
const QString NoResolution = QStringLiteral("You must set the Canvas Resolution");
const QString WidthNotANumber = QStringLiteral("Canvas Properties: Width is not a number");
const QString HeightNotANumber = QStringLiteral("Canvas Properties: Height is not a number");

// Drives the dialog of the next opening with f.
class DialogScript {
public:
    // The handler captures `this` to count openings, so the script must live as long as every
    // opening it is meant to drive.
    explicit DialogScript(std::function<void(frmCanvasProperties&)> f)
    {
        modView::SetCanvasPropertiesHandler([this, f](frmCanvasProperties& d) {
            ++Openings;
            f(d);
        });
    }
    // Putting back a handler that does nothing means an opening after this script is gone neither
    // runs its steps nor touches its destroyed counter.
    ~DialogScript() { modView::SetCanvasPropertiesHandler([](frmCanvasProperties&) {}); }
    int Openings = 0;
};

// Item texts in combo order, so the tests also check the order of the units and paper sizes.
QStringList Items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

void SetSize(frmCanvasProperties& d, const QString& width, const QString& height, const QString& unit)
{
    d.txtWidth->setText(width);
    d.txtHeight->setText(height);
    // Index 0 is the width unit and index 1 the height unit, as the mixed cm and mm case below
    // shows. Both are set to the same unit here.
    d.cboCanvasDimension[0]->setCurrentText(unit);
    d.cboCanvasDimension[1]->setCurrentText(unit);
}

}  // namespace

class CanvasDialog : public ZoomTest {
protected:
    // Opens the dialog on w, runs f in it.
    void Open(frmPattern* w, std::function<void(frmCanvasProperties&)> f)
    {
        DialogScript script(std::move(f));
        QAction* item = modGlobal::FindMenuItem(w, QStringLiteral("mnuCanvasProperties"));
        ASSERT_TRUE(item);
        item->trigger();
        EXPECT_EQ(script.Openings, 1);
    }
    // A copy of the record, so a snapshot taken before an opening can be compared with the record
    // after it.
    static CanvasRecord Canvas(frmPattern* w) { return w->GetPatternSampler()->GetCanvas(); }
    // A picture file: blue, with a red top-left pixel.
    QString PictureFile(int width, int height)
    {
        QImage img(width, height, QImage::Format_RGB32);
        img.fill(QColor(0, 0, 255));
        img.setPixelColor(0, 0, QColor(255, 0, 0));
        const QString path = Path(QStringLiteral("picture.bmp"));
        EXPECT_TRUE(img.save(path, "BMP"));
        return path;
    }
};

// A new document's dialog starts at the primary screen's size at 72 dpi in pixels, with no paper
// size chosen (index -1).
TEST_F(CanvasDialog, NewDocumentShowsTheDefaultCanvasAndOkSetsTheAxis)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    DialogScript script([&](frmCanvasProperties& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Canvas Properties"));
        EXPECT_EQ(d.txtWidth->text(), QString::number(screen.width()));
        EXPECT_EQ(d.txtHeight->text(), QString::number(screen.height()));
        EXPECT_EQ(d.txtResolution->text(), QStringLiteral("72"));
        for (QComboBox* unit : d.cboCanvasDimension) {
            EXPECT_EQ(Items(unit), (QStringList{"Pixels", "cm", "mm", "Inch"}));
            EXPECT_EQ(unit->currentText(), QStringLiteral("Pixels"));
            EXPECT_FALSE(unit->isEditable());
        }
        EXPECT_EQ(Items(d.cboPaperSizes),
                  (QStringList{"DIN A0 84,1 cm x 118,9 cm", "DIN A1 59,4 cm x 84,1 cm", "DIN A2 42 cm x 59,4 cm",
                               "DIN A3 29,7 cm x 42 cm", "DIN A4 21 cm x 29,7 cm", "DIN A5 14,8 cm x 21 cm"}));
        EXPECT_EQ(d.cboPaperSizes->currentIndex(), -1);
        EXPECT_TRUE(d.optPortrait->isChecked());
        EXPECT_TRUE(d.txtBackGroundPictureFileName->text().isEmpty());
        EXPECT_TRUE(d.chkCenterBackGroundImage->isChecked());
        EXPECT_TRUE(d.chkSetSymmetryAxis->isChecked());
        EXPECT_EQ(d.cmdOK->text(), QStringLiteral("&OK"));
        EXPECT_EQ(d.cmdApply->text(), QStringLiteral("&Apply"));
        EXPECT_EQ(d.cmdCancel->text(), QStringLiteral("&Cancel"));
        EXPECT_EQ(d.txtResolution->accessibleName(), QStringLiteral("Canvas Resolution (DPI)"));
        d.cmdOK->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    EXPECT_EQ(script.Openings, 1);
    // With the symmetry axis box checked, OK puts the axis at half the canvas width.
    EXPECT_DOUBLE_EQ(w->GetMeshEngine()->GetSymmetry().X, screen.width() / 2.0);

    // "New File" holds the default canvas; OK adds its own step. The canvas
    // chosen while the window is made leaves the new document unchanged.
    const auto history = w->getHistoryEngine();
    // Step 1 keeps the default canvas with its axis at 0, and the dialog's OK adds step 2 with the
    // centred axis. Even so, the window is not marked changed and its title has no '*'.
    ASSERT_EQ(history->StepCount, 2);
    EXPECT_EQ(history->GetStep(1).Action, QStringLiteral("New File"));
    EXPECT_EQ(history->GetStep(1).Mesh->GetSymmetry().X, 0);
    EXPECT_EQ(history->GetStep(2).Action, QStringLiteral("Canvas Properties"));
    EXPECT_EQ(history->GetStep(2).IconKey, QStringLiteral("Ruler"));
    EXPECT_DOUBLE_EQ(history->GetStep(2).Mesh->GetSymmetry().X, screen.width() / 2.0);
    EXPECT_FALSE(w->getChanged());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Untitled - Mesh & Segments @ 100%"));
}

// New's dialog, however it ends, is part of making the window: closing it
// asks nothing. A later canvas change marks the document changed.
TEST_F(CanvasDialog, ANewDocumentIsUnchangedWhateverItsDialogDid)
{
    // The dialog is ended in four ways: OK, Apply then Cancel, Enter in the width field, and
    // Cancel. Each must leave a new window unchanged.
    const std::vector<std::pair<const char*, std::function<void(frmCanvasProperties&)>>> endings = {
        {"OK", [](frmCanvasProperties& d) {
             SetSize(d, QStringLiteral("21"), QStringLiteral("29.7"), QStringLiteral("cm"));
             d.cmdOK->click();
         }},
        {"Apply, Cancel", [](frmCanvasProperties& d) {
             SetSize(d, QStringLiteral("640"), QStringLiteral("480"), QStringLiteral("Pixels"));
             d.cmdApply->click();
             d.cmdCancel->click();
         }},
        {"Enter", [](frmCanvasProperties& d) { QTest::keyClick(d.txtWidth, Qt::Key_Return); }},
        {"Cancel", [](frmCanvasProperties& d) { d.cmdCancel->click(); }},
    };
    for (const auto& [name, ending] : endings) {
        SCOPED_TRACE(name);
        DialogScript script(ending);
        frmPattern* w = NewByKey();
        ASSERT_TRUE(w);
        ASSERT_EQ(script.Openings, 1);
        EXPECT_FALSE(w->getChanged());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Untitled - Mesh & Segments @ 100%"));
        const int before = int(Windows().size());
        QTest::keyClick(Frame.get(), Qt::Key_Q, Qt::ControlModifier);  // no question: none is scripted
        Flush();
        // The window count drops by one, so Ctrl+Q closed the window without waiting on a
        // question.
        EXPECT_EQ(Windows().size(), before - 1);
    }

    frmPattern* w = NewCanvas(500, 400);
    ASSERT_TRUE(w);
    ASSERT_FALSE(w->getChanged());
    Open(w, [](frmCanvasProperties& d) { d.cmdOK->click(); });
    // On a window that already exists, OK on the dialog counts as a change, and the title gains
    // its '*'.
    EXPECT_TRUE(w->getChanged());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Untitled* - Mesh & Segments @ 100%"));
}

TEST_F(CanvasDialog, SizesBeyondTheLimitOrNotNumbersAreRefused)
{
    frmPattern* w = NewCanvas(500, 400);
    ASSERT_TRUE(w);
    const QString none;
    const struct {
        const char* Width;
        const char* Height;
        // A reference to a constant in this file or to `none`; both outlive the loop.
        const QString& Refusal;  // empty: applied
    } cases[] = {
        {"16383", "300", none},        {"16384", "300", MaxPixels},      {"300", "16384", MaxPixels},
        {"abc", "300", WidthNotANumber}, {"", "300", WidthNotANumber}, {"300", "x", HeightNotANumber},
        {"abc", "16384", WidthNotANumber}, {"0.5", "300", MaxPixels}, {"-20", "300", MaxPixels},
        {"1", "16383", none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
        const bool applied = c.Refusal.isEmpty();
        const auto steps = w->getHistoryEngine()->StepCount;
        const CanvasRecord before = Canvas(w);
        Open(w, [&](frmCanvasProperties& d) {
            SetSize(d, QString::fromLatin1(c.Width), QString::fromLatin1(c.Height), QStringLiteral("Pixels"));
            ScriptedMessages m;
            // A message is scripted only when a refusal is expected.
            if (!applied)
                m.Add(c.Refusal, MsgResult::OK);
            d.cmdOK->click();
            if (!applied) {
                ASSERT_EQ(m.Shown().size(), 1);
                EXPECT_EQ(m.Shown()[0].Text, c.Refusal);
                EXPECT_EQ(m.Shown()[0].Icon, platform::MsgIcon::Exclamation);
                // A refused OK leaves the dialog unaccepted, so the user can correct the value.
                EXPECT_NE(d.result(), QDialog::Accepted);  // stays open
            }
        });
        if (applied) {
            EXPECT_EQ(Canvas(w).Width, QString::fromLatin1(c.Width).toDouble());
            EXPECT_EQ(Canvas(w).Height, QString::fromLatin1(c.Height).toDouble());
            EXPECT_EQ(w->getHistoryEngine()->StepCount, steps + 1);
        } else {
            // A refusal leaves the canvas record equal to its snapshot and adds no history step.
            EXPECT_EQ(Canvas(w), before);
            EXPECT_EQ(w->getHistoryEngine()->StepCount, steps);
        }
    }
}

// A side typed with a comma reads in the user's locale: in an English one
// "40,5" is no number and is named so; in a German one it is 40.5.
TEST_F(CanvasDialog, ASideTheLocaleCannotReadIsNamedAsNotANumber)
{
    frmPattern* w = NewCanvas(500, 400);
    ASSERT_TRUE(w);
    const QLocale english(QLocale::English, QLocale::UnitedStates), german(QLocale::German, QLocale::Germany);
    const QString none;
    const struct {
        const QLocale& Locale;
        const char* Width;
        const char* Height;
        const QString& Refusal;  // empty: applied
        double AppliedWidth;
        double AppliedHeight;
    } cases[] = {
        {english, "40,5", "300", WidthNotANumber, 0, 0},
        {english, "300", "40,5", HeightNotANumber, 0, 0},
        {english, "40.5", "300", none, 40.5, 300},
        {german, "40,5", "301", none, 40.5, 301},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Locale.name().toStdString() << " " << c.Width << " x " << c.Height);
        // The default locale decides how the typed sides are read. It is put back to C after each
        // case so that later cases and tests read with a dot.
        QLocale::setDefault(c.Locale);
        const CanvasRecord before = Canvas(w);
        Open(w, [&](frmCanvasProperties& d) {
            SetSize(d, QString::fromLatin1(c.Width), QString::fromLatin1(c.Height), QStringLiteral("Pixels"));
            ScriptedMessages m;
            if (!c.Refusal.isEmpty())
                m.Add(c.Refusal, MsgResult::OK);
            d.cmdOK->click();
            if (!c.Refusal.isEmpty()) {
                ASSERT_EQ(m.Shown().size(), 1);
                EXPECT_EQ(m.Shown()[0].Text, c.Refusal);
                EXPECT_EQ(m.Shown()[0].Icon, platform::MsgIcon::Exclamation);
                EXPECT_NE(d.result(), QDialog::Accepted);
            }
        });
        QLocale::setDefault(QLocale::c());
        if (c.Refusal.isEmpty()) {
            EXPECT_FLOAT_EQ(Canvas(w).Width, c.AppliedWidth);
            EXPECT_FLOAT_EQ(Canvas(w).Height, c.AppliedHeight);
        } else {
            EXPECT_EQ(Canvas(w), before);
        }
    }
}

TEST_F(CanvasDialog, ResolutionMustBeAWholeNumberOfAtLeastOne)
{
    frmPattern* w = NewCanvas(500, 400);
    ASSERT_TRUE(w);
    // Zero, empty, non-numeric, fractional, negative and over-large texts are each refused with
    // the same resolution message. 3000000000 is past the range of a 32-bit int.
    for (const char* text : {"0", "", "abc", "0.5", "-72", "3000000000"}) {
        SCOPED_TRACE(text);
        Open(w, [&](frmCanvasProperties& d) {
            d.txtResolution->setText(QString::fromLatin1(text));
            ScriptedMessages m{{NoResolution, MsgResult::OK}};
            EXPECT_FALSE(d.Apply());
            EXPECT_EQ(m.Shown().size(), 1);
        });
        // The stored resolution is dpi divided by 96, so the unchanged 72 dpi reads as 0.75.
        EXPECT_DOUBLE_EQ(w->GetPatternSampler()->getCanvasResolution(), 0.75);
    }
    // A size message comes before the resolution's.
    for (const auto& [width, message] : {std::pair{"x", WidthNotANumber}, std::pair{"16384", MaxPixels}}) {
        SCOPED_TRACE(width);
        Open(w, [&](frmCanvasProperties& d) {
            d.txtResolution->setText(QStringLiteral("0"));
            d.txtWidth->setText(QString::fromLatin1(width));
            ScriptedMessages m{{message, MsgResult::OK}};
            EXPECT_FALSE(d.Apply());
            // A single message shows that a refused size stops the check before the resolution is
            // looked at.
            EXPECT_EQ(m.Shown().size(), 1);
        });
    }
    Open(w, [&](frmCanvasProperties& d) {
        d.txtResolution->setText(QStringLiteral("150"));
        EXPECT_TRUE(d.Apply());
    });
    // 150 dpi is stored as 150 / 96, and the next opening shows it again as "150".
    EXPECT_DOUBLE_EQ(w->GetPatternSampler()->getCanvasResolution(), 150.0 / 96);
    Open(w, [&](frmCanvasProperties& d) { EXPECT_EQ(d.txtResolution->text(), QStringLiteral("150")); });
}

// Sizes in a length unit are checked at the resolution being applied.
TEST_F(CanvasDialog, SizeCheckUsesTheResolutionBeingApplied)
{
    frmPattern* w = NewCanvas(500, 400);
    ASSERT_TRUE(w);
    // 50 inches pass at 72 dpi (3600 pixels) but not at 400 (20000).
    Open(w, [&](frmCanvasProperties& d) {
        SetSize(d, QStringLiteral("50"), QStringLiteral("10"), QStringLiteral("Inch"));
        d.txtResolution->setText(QStringLiteral("400"));
        // The pixel limit is shown converted into inches at the 400 dpi being applied.
        const QString text = QStringLiteral("The maximum Allowed Canvas Size is: 40.96 Inch x 40.96 Inch");
        ScriptedMessages m{{text, MsgResult::OK}};
        EXPECT_FALSE(d.Apply());
        EXPECT_EQ(m.Shown().value(0).Text, text);
    });
    EXPECT_EQ(Canvas(w).Width, 500);
    // The refused Apply changed neither the width nor the resolution.
    EXPECT_DOUBLE_EQ(Canvas(w).Resolution, 0.75);

    // 300 inches fail at 72 dpi (21600) but pass at 50 (15000).
    Open(w, [&](frmCanvasProperties& d) {
        SetSize(d, QStringLiteral("300"), QStringLiteral("10"), QStringLiteral("Inch"));
        d.txtResolution->setText(QStringLiteral("50"));
        EXPECT_TRUE(d.Apply());
    });
    // At 50 dpi, 300 inches is 15000 pixels and 10 inches is 500.
    EXPECT_EQ(Canvas(w).Width, 15000);
    EXPECT_EQ(Canvas(w).Height, 500);
    EXPECT_DOUBLE_EQ(Canvas(w).Resolution, 50.0 / 96);

    // Centimetres at 254 dpi: 2.54 cm is 254 pixels.
    Open(w, [&](frmCanvasProperties& d) {
        SetSize(d, QStringLiteral("2.54"), QStringLiteral("25.4"), QStringLiteral("cm"));
        d.cboCanvasDimension[1]->setCurrentText(QStringLiteral("mm"));
        d.txtResolution->setText(QStringLiteral("254"));
        EXPECT_TRUE(d.Apply());
    });
    // 254 dpi makes 1 inch 254 pixels, so 2.54 cm and 25.4 mm both come out as 254 pixels.
    EXPECT_FLOAT_EQ(float(Canvas(w).Width), 254);
    EXPECT_FLOAT_EQ(float(Canvas(w).Height), 254);
}

TEST_F(CanvasDialog, PaperSizesFillCentimetresInTheChosenOrientation)
{
    frmPattern* w = NewCanvas(500, 400);
    ASSERT_TRUE(w);
    Open(w, [&](frmCanvasProperties& d) {
        // An orientation with no paper size chosen changes nothing.
        d.optLandScape->click();
        EXPECT_EQ(d.txtWidth->text(), QStringLiteral("500"));
        EXPECT_EQ(d.cboCanvasDimension[0]->currentText(), QStringLiteral("Pixels"));
        d.optPortrait->click();

        // setCurrentIndex does not emit activated, the signal the dialog fills the fields on, so
        // it is emitted by hand as a user's pick would emit it.
        d.cboPaperSizes->setCurrentIndex(4);
        emit d.cboPaperSizes->activated(4);
        EXPECT_EQ(d.txtWidth->text(), QStringLiteral("21"));
        EXPECT_EQ(d.txtHeight->text(), QStringLiteral("29.7"));
        for (QComboBox* unit : d.cboCanvasDimension)
            EXPECT_EQ(unit->currentText(), QStringLiteral("cm"));
        EXPECT_EQ(ListsOffTheirItem(&d), "");
        d.optLandScape->click();
        // Landscape swaps width and height. The chosen orientation then holds for a later pick, so
        // A0 below comes out as 118.9 by 84.1.
        EXPECT_EQ(d.txtWidth->text(), QStringLiteral("29.7"));
        EXPECT_EQ(d.txtHeight->text(), QStringLiteral("21"));

        d.cboPaperSizes->setCurrentIndex(0);
        emit d.cboPaperSizes->activated(0);
        EXPECT_EQ(d.txtWidth->text(), QStringLiteral("118.9"));
        EXPECT_EQ(d.txtHeight->text(), QStringLiteral("84.1"));
        d.cboPaperSizes->setCurrentIndex(4);
        emit d.cboPaperSizes->activated(4);
        EXPECT_TRUE(d.Apply());
    });
    // Landscape A4 at 72 dpi.
    EXPECT_FLOAT_EQ(float(Canvas(w).Width), float(29.7 / 2.54 * 72));
    EXPECT_FLOAT_EQ(float(Canvas(w).Height), float(21 / 2.54 * 72));
}

TEST_F(CanvasDialog, BrowsedPictureSizesTheCanvasWithAMarginAndIsCentred)
{
    frmPattern* w = NewCanvas(500, 400);
    ASSERT_TRUE(w);
    const QString file = PictureFile(640, 480);
    Open(w, [&](frmCanvasProperties& d) {
        SetSize(d, QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("cm"));
        ScriptedFiles files{file};
        d.cmdBrowseBackGroundPicture->click();
        ASSERT_EQ(files.Calls().size(), 1);
        EXPECT_EQ(files.Calls()[0].Filter, QStringLiteral("Image Files | *.bmp; *.jpg; *.gif"));
        EXPECT_EQ(d.txtBackGroundPictureFileName->text(), file);
        // A 640 by 480 picture gives a canvas 100 pixels larger each way, and the units switch to
        // pixels.
        EXPECT_EQ(d.txtWidth->text(), QStringLiteral("740"));
        EXPECT_EQ(d.txtHeight->text(), QStringLiteral("580"));
        for (QComboBox* unit : d.cboCanvasDimension)
            EXPECT_EQ(unit->currentText(), QStringLiteral("Pixels"));
        EXPECT_EQ(ListsOffTheirItem(&d), "");
        ASSERT_TRUE(d.chkCenterBackGroundImage->isChecked());
        d.cmdOK->click();
    });
    EXPECT_EQ(Canvas(w).Width, 740);
    EXPECT_EQ(Canvas(w).Height, 580);
    EXPECT_EQ(Canvas(w).PictureFileName, file);
    EXPECT_EQ(Canvas(w).Picture.size(), QSize(640, 480));

    w->RefreshWindow(true);
    const platform::PictureBox* pic = w->CanvasPicture();
    const std::int32_t red = platform::RGB(255, 0, 0), blue = platform::RGB(0, 0, 255);
    // With centring, the picture's red corner lands at (50, 50), a margin of 50 on each side, and
    // the pixels left of and above it keep the background colour.
    EXPECT_EQ(pic->Surface().Point(50, 50), red);
    EXPECT_EQ(pic->Surface().Point(51, 50), blue);
    EXPECT_EQ(pic->Surface().Point(100, 300), blue);
    EXPECT_EQ(pic->Surface().Point(49, 50), pic->Surface().BackColor);
    EXPECT_EQ(pic->Surface().Point(50, 49), pic->Surface().BackColor);

    // Not centred: the picture starts at the canvas's corner (the origin
    // cross is moved off that corner).
    w->getRuler()->OriginX = 20;
    w->getRuler()->OriginY = 20;
    Open(w, [&](frmCanvasProperties& d) {
        d.chkCenterBackGroundImage->setChecked(false);
        EXPECT_TRUE(d.Apply());
    });
    w->RefreshWindow(true);
    // Uncentred, the red corner sits at the canvas's own (0, 0).
    EXPECT_EQ(pic->Surface().Point(0, 0), red);
    EXPECT_EQ(pic->Surface().Point(50, 50), blue);
}

TEST_F(CanvasDialog, CancelledOrUnreadablePictureChangesNothing)
{
    frmPattern* w = NewCanvas(500, 400);
    ASSERT_TRUE(w);
    const QString bad = Path(QStringLiteral("bad.bmp"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    const QString good = PictureFile(64, 48);
    Open(w, [&](frmCanvasProperties& d) {
        SetSize(d, QStringLiteral("12"), QStringLiteral("8"), QStringLiteral("cm"));
        d.txtBackGroundPictureFileName->setText(good);
        {
            // A chooser that returns an empty name counts as cancelled, so the fields and the
            // typed file name stay as they were.
            ScriptedFiles files{QString()};
            d.cmdBrowseBackGroundPicture->click();
        }
        EXPECT_EQ(d.txtBackGroundPictureFileName->text(), good);
        EXPECT_EQ(d.txtWidth->text(), QStringLiteral("12"));
        EXPECT_EQ(d.cboCanvasDimension[0]->currentText(), QStringLiteral("cm"));
        {
            ScriptedFiles files{bad};
            ScriptedMessages m{{QStringLiteral("Could not load the background picture"), MsgResult::OK}};
            // An unreadable file is reported with a critical icon, and it replaces neither the
            // file name nor the size.
            d.cmdBrowseBackGroundPicture->click();
            EXPECT_EQ(m.Shown().value(0).Icon, platform::MsgIcon::Critical);
        }
        EXPECT_EQ(d.txtBackGroundPictureFileName->text(), good);
        EXPECT_EQ(d.txtWidth->text(), QStringLiteral("12"));
        EXPECT_EQ(d.txtHeight->text(), QStringLiteral("8"));

        // Applying a picture that does not load: reported, nothing applied.
        d.txtBackGroundPictureFileName->setText(bad);
        ScriptedMessages m{{QStringLiteral("Could not load the background picture"), MsgResult::OK}};
        // Apply with a picture that does not load returns false, so the canvas keeps its size and
        // gets no picture.
        EXPECT_FALSE(d.Apply());
    });
    EXPECT_EQ(Canvas(w).Width, 500);
    EXPECT_TRUE(Canvas(w).PictureFileName.isEmpty());
    EXPECT_TRUE(Canvas(w).Picture.isNull());
}

// File > New with a JPEG picture cut short: browsing it, and OK with its
// name typed, are refused with the reason, and the new canvas takes no
// picture; the intact picture is taken as Qt's reader reads it.
TEST_F(CanvasDialog, FileNewRefusesAJpegPictureCutShortWithItsReason)
{
    QImage drawn(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            drawn.setPixel(x, y, qRgb(x & 255, y, (x ^ y) & 255));
    const QString intact = Path(QStringLiteral("intact.jpg"));
    ASSERT_TRUE(drawn.save(intact, "JPEG"));
    const QString cut = Path(QStringLiteral("cut.jpg"));
    ASSERT_TRUE(QFile::copy(intact, cut));
    {
        QFile file(cut);
        // Cutting the copy to half its size gives a file whose JPEG data ends early.
        ASSERT_TRUE(file.resize(file.size() / 2));
    }
    const QString refused = QStringLiteral("Could not load the background picture \"") + cut +
                            QStringLiteral("\": The file ends before its JPEG picture does: it is truncated.");
    {
        DialogScript script([&](frmCanvasProperties& d) {
            {
                ScriptedFiles files{cut};
                ScriptedMessages m{{refused}};
                d.cmdBrowseBackGroundPicture->click();
            }
            // The refused browse leaves the file name empty; the name is then typed so that OK
            // meets the same file.
            EXPECT_TRUE(d.txtBackGroundPictureFileName->text().isEmpty());
            d.txtBackGroundPictureFileName->setText(cut);
            ScriptedMessages m{{refused}};
            d.cmdOK->click();
        });
        frmPattern* w = NewByKey();
        ASSERT_TRUE(w);
        EXPECT_EQ(script.Openings, 1);
        EXPECT_TRUE(Canvas(w).Picture.isNull());
        EXPECT_TRUE(Canvas(w).PictureFileName.isEmpty());
    }
    DialogScript script([&](frmCanvasProperties& d) {
        ScriptedFiles files{intact};
        d.cmdBrowseBackGroundPicture->click();
        d.cmdOK->click();
    });
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    EXPECT_EQ(Canvas(w).PictureFileName, intact);
    // The taken picture equals what QImage itself reads from the file.
    EXPECT_TRUE(Canvas(w).Picture == QImage(intact));
}

// File > New with a BMP too large for the memory a picture is read into:
// refused with its size; one whose run-length data skips pixels is taken,
// and the canvas shows those pixels in palette entry 0's colour.
TEST_F(CanvasDialog, FileNewNamesWhyAPictureIsRefusedAndPaintsSkippedPixelsInEntryZero)
{
    const QList<PictureBytes> refused = PicturesWithReasons(128);
    const auto tooLarge = std::find_if(refused.begin(), refused.end(),
                                       [](const PictureBytes& p) { return p.Name == "too-large.bmp"; });
    // The test cannot go on without the too-large case among the refused pictures.
    ASSERT_NE(tooLarge, refused.end());
    const QString large = Path(tooLarge->Name);
    ASSERT_TRUE(WriteBytes(large, tooLarge->Data));
    const PictureBytes skipping = SkippingRleBmps().first();
    const QString path = Path(skipping.Name);
    ASSERT_TRUE(WriteBytes(path, skipping.Data));
    DirtyHeap(0x5A);
    DialogScript script([&](frmCanvasProperties& d) {
        {
            ScriptedFiles files{large};
            ScriptedMessages m{{QStringLiteral("Could not load the background picture \"") + large +
                                QStringLiteral("\": ") + tooLarge->Reason}};
            d.cmdBrowseBackGroundPicture->click();
        }
        // The refused browse leaves no file name, so the later browse of the skipping picture is
        // the only one the canvas takes.
        EXPECT_TRUE(d.txtBackGroundPictureFileName->text().isEmpty());
        ScriptedFiles files{path};
        d.cmdBrowseBackGroundPicture->click();
        d.chkSetSymmetryAxis->setChecked(false);  // drawn over the picture
        d.cmdOK->click();
    });
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    EXPECT_EQ(script.Openings, 1);
    ASSERT_EQ(Canvas(w).PictureFileName, path);
    w->RefreshWindow(true);
    // Centred, with a margin of 50 pixels.
    const platform::PictureBox* pic = w->CanvasPicture();
    // Every pixel of the expected picture is compared with the canvas at the 50-pixel margin,
    // including the pixels that the run-length data skips.
    for (int y = 0; y < skipping.Picture.height(); ++y)
        for (int x = 0; x < skipping.Picture.width(); ++x) {
            const QRgb c = skipping.Picture.pixel(x, y);
            EXPECT_EQ(pic->Surface().Point(50 + x, 50 + y), platform::RGB(qRed(c), qGreen(c), qBlue(c)))
                << x << "," << y;
        }
}

TEST_F(CanvasDialog, ApplyOnAZoomedWindowKeepsTheZoomsEqualAndTheAxisInTheMiddle)
{
    frmPattern* w = NewCanvas(500, 400);
    ASSERT_TRUE(w);
    // The window is zoomed to 300% and marked unchanged first, so the checks below show what Apply
    // itself did.
    modNavigator::SetZoom(w, 300, 0, 0);
    w->SetChanged(false);
    Open(w, [&](frmCanvasProperties& d) {
        SetSize(d, QStringLiteral("800"), QStringLiteral("600"), QStringLiteral("Pixels"));
        EXPECT_TRUE(d.Apply());
    });
    // Apply puts both zooms back to 1, so the picture matches the new 800 by 600 canvas and the
    // axis stands at its middle, x 400.
    EXPECT_DOUBLE_EQ(MeshZoom(w), 1);
    EXPECT_DOUBLE_EQ(CanvasZoom(w), 1);
    EXPECT_EQ(Picture(w), QSize(800, 600));
    EXPECT_DOUBLE_EQ(w->GetMeshEngine()->GetSymmetry().X, 400);
    EXPECT_TRUE(w->getChanged());
    EXPECT_EQ(w->getHistoryEngine()->GetStep(w->getHistoryEngine()->StepCount).Action,
              QStringLiteral("Canvas Properties"));
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("@ 100%")));
}

TEST_F(CanvasDialog, EnterActsAsOkEscapeAsCancelAndApplyStays)
{
    frmPattern* w = NewCanvas(500, 400);
    ASSERT_TRUE(w);
    Open(w, [&](frmCanvasProperties& d) {
        d.txtWidth->setText(QStringLiteral("640"));
        // Return in the height field acts as OK and applies the width typed before it.
        QTest::keyClick(d.txtHeight, Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    EXPECT_EQ(Canvas(w).Width, 640);

    Open(w, [&](frmCanvasProperties& d) {
        d.txtWidth->setText(QStringLiteral("700"));
        // Escape rejects the dialog, so the typed 700 is not applied.
        QTest::keyClick(d.txtWidth, Qt::Key_Escape);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    });
    EXPECT_EQ(Canvas(w).Width, 640);

    // Enter with a refused value leaves the dialog open.
    Open(w, [&](frmCanvasProperties& d) {
        d.txtWidth->setText(QStringLiteral("99999"));
        ScriptedMessages m{{MaxPixels, MsgResult::OK}};
        // Enter on the check box tries OK, and the refused width keeps the dialog open.
        QTest::keyClick(d.chkSetSymmetryAxis, Qt::Key_Enter);
        EXPECT_NE(d.result(), QDialog::Accepted);
    });

    // Apply keeps the dialog; a later Cancel keeps what was applied.
    Open(w, [&](frmCanvasProperties& d) {
        d.txtWidth->setText(QStringLiteral("720"));
        d.cmdApply->click();
        EXPECT_NE(d.result(), QDialog::Accepted);
        // Apply changes the canvas at once while the dialog stays open, and the later Cancel does
        // not undo it.
        EXPECT_EQ(Canvas(w).Width, 720);
        d.txtWidth->setText(QStringLiteral("730"));
        d.cmdCancel->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
    });
    EXPECT_EQ(Canvas(w).Width, 720);
}

TEST_F(CanvasDialog, ShowsModallyAtThePointer)
{
    frmPattern* w = NewCanvas(500, 400);
    ASSERT_TRUE(w);
    // An empty handler lets the real dialog show modally instead of being driven by a script.
    modView::SetCanvasPropertiesHandler({});
    QCursor::setPos(40, 30);
    QPoint at;
    bool modal = false;
    // A zero-delay timer fires once the dialog's modal loop is running, so the active modal widget
    // is the dialog by then.
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<frmCanvasProperties*>(QApplication::activeModalWidget())) {
            modal = d->isModal() && d->isVisible();
            at = d->pos();
            d->txtWidth->setText(QStringLiteral("654"));
            QTest::keyClick(d->txtWidth, Qt::Key_Return);
        }
    });
    // Should the dialog not be found, it is closed all the same.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* d = QApplication::activeModalWidget())
            d->close();
    });
    // After five seconds the guard closes any modal widget still open, so a dialog the timer
    // missed cannot block the test.
    guard.start(5000);
    modView::ShowCanvasProperties(w);
    // The no-op handler is put back so that later openings are scripted again.
    modView::SetCanvasPropertiesHandler([](frmCanvasProperties&) {});
    EXPECT_TRUE(modal);
    // The dialog opened with its top-left corner at the pointer position set above.
    EXPECT_EQ(at, QPoint(40, 30));
    EXPECT_EQ(Canvas(w).Width, 654);
}
