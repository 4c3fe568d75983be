// The "Print" window on the real frame: File > "Print...", its controls,
// printing the active document, and hiding.
#include "PdfTools.h"
#include "PrintFixture.h"

#include "commands/CommandsFixture.h"
#include "print/frmPrint.h"
#include "view/clsRuler.h"
#include "shell/modView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>

using namespace testsupport;

namespace {

// Tests here open the frame's real Print window from its menu, and TearDown undoes the state that
// outlives each test.
class PrintWindow : public CommandTest {
protected:
    void TearDown() override
    {
        if (modView::PrintWindowVisible)
            modView::TogglePrintWindow();  // the flag outlives the frame
        // The printer source a test installed is cleared, so its printers do not reach the next
        // test.
        print::SetPrinterSource({});
        CommandTest::TearDown();
    }
    QAction* MenuItem() const { return modGlobal::FindMenuItem(W, QStringLiteral("mnuWindowPrint")); }
    frmPrint* Open()
    {
        // frmPrint::Instance gives the one form, so every Open returns the same object.
        MenuItem()->trigger();
        auto* form = frmPrint::Instance();
        // ASSERT cannot be used in a function that returns a value, so callers check the pointer
        // themselves.
        EXPECT_TRUE(form && form->isVisible());
        return form;
    }
    static void Type(QLineEdit* box, const QString& text)
    {
        // Select-all and Delete clear the box first, so the typed text replaces the old one and an
        // empty text leaves it empty.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // A segment of two points, the first at (100, 100).
    void Draw()
    {
        SetSegments(*W->GetMeshEngine(), {ColourSegment(0, {V(100, 100), V(140, 100)})});
    }
};

}  // namespace

TEST_F(PrintWindow, FilePrintShowsEveryPrinterAndPdfWithNoDeviceNameAndPrintAtOnceDoesNothing)
{
    frmPrint* form = Open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Print");
    EXPECT_TRUE(MenuItem()->isChecked());
    QStringList items;
    for (int i = 0; i < form->cboPrinter->count(); ++i)
        items << form->cboPrinter->itemText(i);
    // The list holds the system's printer names in order, with "PDF" last.
    EXPECT_EQ(items, QPrinterInfo::availablePrinterNames() << QStringLiteral("PDF"));
    EXPECT_TRUE(form->cboPrinter->isEditable());
    EXPECT_EQ(form->cboPrinter->currentText(), "");
    EXPECT_EQ(form->txtNumberOfCopies->text(), "1");
    EXPECT_EQ(form->txtDrawWidth->text(), "2");
    const QList<QPair<QCheckBox*, const char*>> boxes = {
        {form->chkSegments, "Segments"},          {form->chkSegmentPoints, "Segment Vertices"},
        {form->chkMesh, "Mesh"},                  {form->chkMeshPoints, "Mesh Vertices"},
        {form->chkElements, "Elements"},          {form->chkElementPoints, "Element Vertices"},
        {form->chkJoints, "Joints"},              {form->chkJointPoints, "Joint Vertices"},
        {form->chkPointNumbers, "Vertex Numbers"},
    };
    for (const auto& [box, caption] : boxes) {
        EXPECT_EQ(box->text(), caption);
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(qobject_cast<QGroupBox*>(box->parentWidget())->title(), "Objects");
    }
    EXPECT_EQ(qobject_cast<QGroupBox*>(form->cboPrinter->parentWidget())->title(), "Printer");
    QStringList labels;
    for (const QLabel* l : form->findChildren<QLabel*>())
        labels << l->text();
    labels.sort();
    EXPECT_EQ(labels, (QStringList{"Copies", "Device Name", "Line Size"}));
    EXPECT_EQ(form->cmdPrint->text(), "Print");
    EXPECT_EQ(form->cmdClose->text(), "&Close");

    Draw();
    // ScriptedMessages takes any message box, and ScriptedFiles records each file prompt.
    ScriptedMessages messages;
    ScriptedFiles files;
    QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
    // No file prompt was asked for: with an empty device name, the click prints nothing.
    EXPECT_TRUE(files.Calls().isEmpty());
}

TEST_F(PrintWindow, TwoCopiesToPdfMakeTwoPagesInkedAtTheScaleAndChangeNothing)
{
    Draw();
    // The document, undo steps and redraw count are taken before printing so that the end can show
    // none of them changed.
    const auto before = W->GetMeshEngine()->Clone();
    const QStringList steps = Steps();
    const int redraws = RedrawCount();
    frmPrint* form = Open();
    ASSERT_TRUE(form);
    form->cboPrinter->setCurrentIndex(form->cboPrinter->findText(QStringLiteral("PDF")));
    Type(form->txtNumberOfCopies, QStringLiteral("2"));
    const QString target = Path(QStringLiteral("out.pdf"));
    {
        // The file prompt is answered with target, and it must be asked only once for both copies.
        ScriptedFiles files{target};
        ScriptedMessages messages;
        QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
        EXPECT_EQ(files.Calls().size(), 1);
    }
    // Two A4 pages of lines and text, without pictures.
    const PdfInfo info = ReadPdfInfo(target);
    EXPECT_EQ(info.Pages, 2);
    // 595.28 by 841.89 points is an A4 page.
    EXPECT_NEAR(info.PageSize.width(), 595.28, 1);
    EXPECT_NEAR(info.PageSize.height(), 841.89, 1);
    // No images, and two "S1" labels, one per page.
    EXPECT_EQ(PdfImageCount(target), 0);
    EXPECT_EQ(PdfText(target).count(QStringLiteral("S1")), 2);

    // At 600 dpi a canvas pixel is 600 / C page pixels.
    const double s = 600 / (96 * W->GetPatternSampler()->getCanvasResolution());
    const int c = int(std::nearbyint(100 * s));
    const QRect area(0, 0, int(160 * s), int(160 * s));
    const QImage page = PdfPage(target, 1, 600, area);
    ASSERT_EQ(page.size(), area.size());
    EXPECT_TRUE(Ink(page, c - 6, c - 6, c - 4, c - 4));                 // the square's corner
    EXPECT_TRUE(Ink(page, int(120 * s), c - 1, int(120 * s), c + 1));  // the line
    // Nothing is inked left of c - 8, three pixels short of the square's left side at c - 5.
    EXPECT_FALSE(Ink(page, 0, 0, c - 8, page.height() - 1));
    // The second copy renders the same as the first.
    EXPECT_EQ(PdfPage(target, 2, 600, area), page);

    EXPECT_TRUE(W->GetMeshEngine()->SameData(*before));
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(RedrawCount(), redraws);
    EXPECT_FALSE(W->getChanged());
}

TEST_F(PrintWindow, CopiesAndLineSizeTextsConvertOrStopTheRequest)
{
    auto job = std::make_shared<ImageJob>();
    // The only printer is Image, whose pages are collected in job so they can be counted without a
    // device.
    print::SetPrinterSource([&] { return QList<print::Printer>{ImagePrinterEntry(QStringLiteral("Image"), job)}; });
    Draw();
    frmPrint* form = Open();
    ASSERT_TRUE(form);
    // The name is typed into the editable combo rather than chosen from its list.
    QTest::keyClicks(form->cboPrinter->lineEdit(), QStringLiteral("Image"));
    const struct {
        const char* copies;
        const char* lineSize;
        int pages;
    } table[] = {{"2.5", "2", 2}, {"3.5", "2", 4}, {"abc", "2", 0}, {"", "2", 0}, {"1", "", 0}, {"1", "1.5", 1},
                 {"0", "2", 0}, {"3000000000", "2", 0}};
    // Copies round halves to even: 2.5 gives 2 pages and 3.5 gives 4. Non-numbers, empty texts,
    // zero and 3000000000, which is beyond a 32-bit int, print nothing. A line size of 1.5 is
    // accepted.
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.copies << "/" << row.lineSize);
        *job = ImageJob{};
        Type(form->txtNumberOfCopies, QString::fromLatin1(row.copies));
        Type(form->txtDrawWidth, QString::fromLatin1(row.lineSize));
        ScriptedMessages messages;
        QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
        EXPECT_EQ(job->Pages.size(), row.pages);
    }
}

TEST_F(PrintWindow, TheJobAndThePdfAreTitledWithTheDocumentsNameAsTheCaptionShowsIt)
{
    auto job = std::make_shared<ImageJob>();
    print::SetPrinterSource([&] {
        // The PDF printer is listed under its own name and writes the file the prompt is answered
        // with.
        return QList<print::Printer>{ImagePrinterEntry(QStringLiteral("Image"), job),
                                     {print::PdfPrinterName(), &print::OpenPdfPrinter}};
    });
    Draw();
    frmPrint* form = Open();
    ASSERT_TRUE(form);
    const QString pdf = Path(QStringLiteral("titled.pdf"));
    const auto print = [&](const QString& printer) {
        // The edit text is cleared first so the typed name does not join the previous one.
        form->cboPrinter->setEditText(QString());
        QTest::keyClicks(form->cboPrinter->lineEdit(), printer);
        ScriptedFiles files{pdf};
        ScriptedMessages messages;
        QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
    };
    print(QStringLiteral("Image"));
    EXPECT_EQ(job->Title.toStdString(), "Untitled");
    {
        ScriptedFiles files{Path(QStringLiteral("Lamp Shade.v2.xml"))};
        // Saving as Lamp Shade.v2.xml names the document, and only the last extension is dropped,
        // as the caption shows.
        ASSERT_TRUE(W->Save(true));
    }
    EXPECT_TRUE(W->windowTitle().startsWith(QStringLiteral("Lamp Shade.v2 - ")));
    print(QStringLiteral("Image"));
    EXPECT_EQ(job->Title.toStdString(), "Lamp Shade.v2");
    // The job is not reset between prints, so its two pages are one from each print at the default
    // of one copy.
    EXPECT_EQ(job->Pages.size(), 2);
    print(print::PdfPrinterName());
    EXPECT_EQ(ReadPdfInfo(pdf).Title.toStdString(), "Lamp Shade.v2");
}

TEST_F(PrintWindow, EscCloseAndTheCloseBoxHideTheWindowWhichKeepsItsValues)
{
    const struct {
        const char* how;
        std::function<void(frmPrint*)> hide;
    } table[] = {
        {"Esc", [](frmPrint* f) { QTest::keyClick(f->txtDrawWidth, Qt::Key_Escape); }},
        {"&Close", [](frmPrint* f) { QTest::mouseClick(f->cmdClose, Qt::LeftButton); }},
        {"close box", [](frmPrint* f) { EXPECT_FALSE(f->close()); }},
    };
    // n goes up per row, so each row types a copy count that the previous row did not leave
    // behind.
    int n = 3;
    for (const auto& row : table) {
        SCOPED_TRACE(row.how);
        frmPrint* form = Open();
        ASSERT_TRUE(form);
        Type(form->txtNumberOfCopies, QString::number(++n));
        form->chkMesh->setChecked(false);
        form->cboPrinter->setEditText(QStringLiteral("Somewhere"));
        // Each way must hide the form, clear the shared flag and uncheck the menu item. The close
        // box's close() returns false because the window hides instead of closing.
        row.hide(form);
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(modView::PrintWindowVisible);
        EXPECT_FALSE(MenuItem()->isChecked());
        // Reopening gives the same form, with the copies, the Mesh box and the device name as they
        // were left.
        EXPECT_EQ(Open(), form);
        EXPECT_EQ(form->txtNumberOfCopies->text(), QString::number(n));
        EXPECT_FALSE(form->chkMesh->isChecked());
        EXPECT_EQ(form->cboPrinter->currentText(), "Somewhere");
        // The form is hidden again so the next row opens it from hidden.
        row.hide(form);
    }
}

TEST_F(PrintWindow, LinesPrintAtTheLengthTheRulersShowAndHandlesStayTenPagePixelsAtAnyCanvasResolution)
{
    frmPrint* form = Open();
    ASSERT_TRUE(form);
    form->cboPrinter->setCurrentIndex(form->cboPrinter->findText(QStringLiteral("PDF")));
    Type(form->txtDrawWidth, QStringLiteral("1"));
    form->chkPointNumbers->setChecked(false);
    const int P = 600;
    // 600 dots per inch is about 236.22 dots per cm.
    const double dotsPerCm = P / 2.54;
    const QString target = Path(QStringLiteral("size.pdf"));
    const auto print = [&] {
        ScriptedFiles files{target};
        ScriptedMessages messages;
        QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
    };
    for (const double dpi : {72.0, 96.0, 300.0}) {
        SCOPED_TRACE(dpi);
        // The canvas resolution changes how many model pixels a ruler cm is. So the segments are
        // placed in ruler cm and must print at the same length each time.
        W->GetPatternSampler()->SetCanvasResolution(dpi);
        const double cm = W->getRuler()->UnitToPixel(W, QStringLiteral("cm"), 1);
        // 10 cm across from (1 cm, 1 cm); 5 cm down from (13 cm, 3 cm).
        SetSegments(*W->GetMeshEngine(), {ColourSegment(0, {V(cm, cm), V(11 * cm, cm)}),
                                          ColourSegment(0, {V(13 * cm, 3 * cm), V(13 * cm, 8 * cm)})});
        // Segment points are off so the squares do not widen the measured ink spans.
        form->chkSegmentPoints->setChecked(false);
        print();
        // Round caps reach half the line width (1 dot) beyond each end.
        const int y = int(std::lround(dotsPerCm));
        const auto [left, right] = InkSpan(PdfPage(target, 1, P, QRect(0, y - 20, 4000, 41)), Qt::Horizontal);
        // The span's left end plus half a dot sits at 1 cm and its length is 10 cm, each to within
        // one dot.
        EXPECT_NEAR(left + 0.5, dotsPerCm, 1);
        EXPECT_NEAR(right - left, 10 * dotsPerCm, 1);
        const int x = int(std::lround(13 * dotsPerCm));
        const auto [top, bottom] = InkSpan(PdfPage(target, 1, P, QRect(x - 20, 0, 41, 3000)), Qt::Vertical);
        EXPECT_NEAR(top + 0.5, 3 * dotsPerCm, 1);
        EXPECT_NEAR(bottom - top, 5 * dotsPerCm, 1);

        // A point's square: 10 page pixels between the middles of its sides.
        SetSegments(*W->GetMeshEngine(), {ColourSegment(0, {V(5 * cm, 5 * cm)})});
        form->chkSegmentPoints->setChecked(true);
        print();
        const int c = int(std::lround(5 * dotsPerCm));
        const QImage square = PdfPage(target, 1, P, QRect(c - 20, c - 20, 41, 41));
        const auto [l, r] = InkSpan(square, Qt::Horizontal);
        const auto [t, b] = InkSpan(square, Qt::Vertical);
        EXPECT_NEAR(r - l, 10, 1);
        EXPECT_NEAR(b - t, 10, 1);
        // c - 20 is the crop's left edge, so adding the span's middle gives the square's centre on
        // the page.
        EXPECT_NEAR(c - 20 + (l + r) / 2.0, 5 * dotsPerCm, 1);
    }
}

namespace {

// The tests' own print server, which the test run starts (.ci/cups.sh) and
// the test main points CUPS_SERVER at: its cups-pdf queue, the folder the
// queue's files go to, and why the queue is missing when it is.
const QString kQueue = QStringLiteral("CorvanePDF");
const QString kServer = QStringLiteral(CORVANE_PRINT_SERVER);

QString QueueFolder() { return kServer + QStringLiteral("/out"); }

QStringList PdfFiles()
{
    // The names are sorted, and the list taken before printing lets the queue's new file be found
    // by difference.
    return QDir(QueueFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// Whether the queue has no job still to finish.
bool QueueIdle()
{
    QProcess p;
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), kQueue});
    // lpstat -o lists the queue's unfinished jobs. Exit code 0 with empty output within 30 s
    // counts as idle, and a timeout or error counts as busy.
    return p.waitForFinished(30000) && p.exitCode() == 0 && p.readAllStandardOutput().trimmed().isEmpty();
}

std::string QueueMissing()
{
    QFile reason(kServer + QStringLiteral("/reason"));
    // A readable reason file in the server folder explains the missing queue; otherwise the
    // message says the server is not running.
    const QString why = reason.open(QIODevice::ReadOnly)
                            ? QString::fromUtf8(reason.readAll()).trimmed()
                            : QStringLiteral("the tests' own print server in %1 is not running (ctest starts it)")
                                  .arg(kServer);
    return "no CUPS queue " + kQueue.toStdString() + ": " + why.toStdString();
}

}  // namespace

TEST_F(PrintWindow, TwoCopiesOnTheCupsPdfQueueComeOutAsTwoPagesAtTrueSizeWhereThePdfPrinterPutsThemUnderTheDocumentsName)
{
    if (!QPrinterInfo::availablePrinterNames().contains(kQueue)) {
        // Without the queue the test is skipped, except when CI is "true", where it fails instead.
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            FAIL() << QueueMissing();
        GTEST_SKIP() << QueueMissing();
    }
    W->GetPatternSampler()->SetCanvasResolution(72);
    const double cm = W->getRuler()->UnitToPixel(W, QStringLiteral("cm"), 1);
    // At a 72 dpi canvas, the line runs 10 cm from (2 cm, 2 cm) as the ruler measures cm.
    SetSegments(*W->GetMeshEngine(), {ColourSegment(0, {V(2 * cm, 2 * cm), V(12 * cm, 2 * cm)})});
    {
        ScriptedFiles files{Path(QStringLiteral("Lamp Shade.xml"))};
        ASSERT_TRUE(W->Save(true));
    }
    ASSERT_TRUE(W->windowTitle().startsWith(QStringLiteral("Lamp Shade - ")));
    frmPrint* form = Open();
    ASSERT_TRUE(form);
    Type(form->txtNumberOfCopies, QStringLiteral("2"));
    Type(form->txtDrawWidth, QStringLiteral("1"));
    form->chkSegmentPoints->setChecked(false);
    const auto choose = [&](const QString& printer) {
        const int index = form->cboPrinter->findText(printer);
        ASSERT_GE(index, 0) << printer.toStdString();
        form->cboPrinter->setCurrentIndex(index);
    };

    // The same copies on the "PDF" printer, whose page is the paper.
    const QString reference = Path(QStringLiteral("reference.pdf"));
    // The reference uses the same copies and line size, so the queue's placement can be compared
    // with it.
    choose(QStringLiteral("PDF"));
    {
        ScriptedFiles files{reference};
        ScriptedMessages messages;
        QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
    }

    choose(kQueue);
    const QStringList before = PdfFiles();
    {
        ScriptedMessages messages;
        QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
    }
    QString file;
    // Waits up to 120 s for a new PDF and an idle queue before the file is read. With several new
    // files, the last in name order is taken.
    const bool written = QTest::qWaitFor(
        [&] {
            for (const QString& f : PdfFiles())
                if (!before.contains(f))
                    file = QDir(QueueFolder()).filePath(f);
            return !file.isEmpty() && QueueIdle();
        },
        120000);
    ASSERT_TRUE(written) << "no PDF from the queue in " << QueueFolder().toStdString();

    // The queue's paper, and where its printable area begins.
    QPageLayout layout = QPrinter(QPrinterInfo::printerInfo(kQueue), QPrinter::HighResolution).pageLayout();
    const QSizeF paper = layout.fullRect(QPageLayout::Point).size();
    layout.setMargins(layout.minimumMargins());
    const int P = 600;
    const QPoint origin = layout.paintRectPixels(P).topLeft();

    const PdfInfo info = ReadPdfInfo(file);
    EXPECT_EQ(info.Pages, 2);
    EXPECT_NEAR(info.PageSize.width(), paper.width(), 1);
    EXPECT_NEAR(info.PageSize.height(), paper.height(), 1);
    // cups-pdf names the file after the job and keeps its title.
    EXPECT_TRUE(info.Title.contains(QStringLiteral("Lamp Shade"))) << info.Title.toStdString();
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("Lamp_Shade"))) << file.toStdString();

    const double dotsPerCm = P / 2.54;
    const int y = origin.y() + int(std::lround(2 * dotsPerCm));
    const int x = origin.x() + int(std::lround(7 * dotsPerCm));
    // across is a 401-dot band around the line, reaching 1 cm past its right end. down is a 41-dot
    // column through the line's middle at 7 cm.
    const QRect across(0, y - 200, origin.x() + int(13 * dotsPerCm), 401);
    const QRect down(x - 20, 0, 41, y + 200);
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        const auto [left, right] = InkSpan(PdfPage(file, page, P, across), Qt::Horizontal);
        const auto [top, bottom] = InkSpan(PdfPage(file, page, P, down), Qt::Vertical);
        // Each page's line starts 2 cm into the printable area, is 10 cm long, is centred on y,
        // and must match the reference within one dot.
        EXPECT_NEAR(left + 0.5, origin.x() + 2 * dotsPerCm, 1);
        EXPECT_NEAR(right - left, 10 * dotsPerCm, 1);
        EXPECT_NEAR((top + bottom) / 2.0, y, 1);
        const auto [refLeft, refRight] = InkSpan(PdfPage(reference, page, P, across), Qt::Horizontal);
        const auto [refTop, refBottom] = InkSpan(PdfPage(reference, page, P, down), Qt::Vertical);
        EXPECT_NEAR(left, refLeft, 1);
        EXPECT_NEAR(right, refRight, 1);
        EXPECT_NEAR(top, refTop, 1);
        EXPECT_NEAR(bottom, refBottom, 1);
    }
    // The queue's file lies outside the test's folder, so it is removed here.
    QFile::remove(file);
}

// A PDF file name typed without an extension is written with ".pdf".
TEST_F(PrintWindow, APdfNameWithoutAnExtensionGetsPdf)
{
    Draw();
    frmPrint* form = Open();
    ASSERT_TRUE(form);
    form->cboPrinter->setCurrentIndex(form->cboPrinter->findText(QStringLiteral("PDF")));
    {
        // The prompt is answered with print1, which has no extension.
        ScriptedFiles files{Path(QStringLiteral("print1"))};
        ScriptedMessages messages;
        QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
        EXPECT_EQ(files.Calls().size(), 1);
    }
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("print1.pdf"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("print1"))));
}
