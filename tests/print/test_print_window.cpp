// The "Print" window on the real frame: File > "Print...", its controls,
// printing the active document, and hiding.
#include "PrintFixture.h"

#include "commands/CommandsFixture.h"
#include "print/frmPrint.h"
#include "shell/modView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>

using namespace testsupport;

namespace {

class PrintWindow : public CommandTest {
protected:
    void TearDown() override
    {
        if (modView::PrintWindowVisible)
            modView::TogglePrintWindow();  // the flag outlives the frame
        print::SetPrinterSource({});
        print::SetPageObserver({});
        CommandTest::TearDown();
    }
    QAction* MenuItem() const { return modGlobal::FindMenuItem(W, QStringLiteral("mnuWindowPrint")); }
    frmPrint* Open()
    {
        MenuItem()->trigger();
        auto* form = frmPrint::Instance();
        EXPECT_TRUE(form && form->isVisible());
        return form;
    }
    static void Type(QLineEdit* box, const QString& text)
    {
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
    ScriptedMessages messages;
    ScriptedFiles files;
    QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
    EXPECT_TRUE(files.Calls().isEmpty());
}

TEST_F(PrintWindow, TwoCopiesToPdfMakeTwoPagesInkedAtTheScaleAndChangeNothing)
{
    Draw();
    const auto before = W->GetMeshEngine()->Clone();
    const QStringList steps = Steps();
    const int redraws = RedrawCount();
    frmPrint* form = Open();
    ASSERT_TRUE(form);
    form->cboPrinter->setCurrentIndex(form->cboPrinter->findText(QStringLiteral("PDF")));
    Type(form->txtNumberOfCopies, QStringLiteral("2"));
    QList<QImage> pages;
    print::SetPageObserver([&](const QImage& page) { pages.append(page); });
    const QString target = Path(QStringLiteral("out.pdf"));
    {
        ScriptedFiles files{target};
        ScriptedMessages messages;
        QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
        EXPECT_EQ(files.Calls().size(), 1);
    }
    QFile pdf(target);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    const QRegularExpression tree(QStringLiteral("/Type\\s*/Pages\\b[^>]*/Count\\s+(\\d+)"));
    const QRegularExpressionMatch m = tree.match(QString::fromLatin1(bytes));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(1), "2");

    // A4 at 600 dpi; s = 600 / 96 x R.
    ASSERT_EQ(pages.size(), 2);
    const QImage& page = pages.first();
    EXPECT_NEAR(page.width(), 4958, 1);
    EXPECT_NEAR(page.height(), 7016, 1);
    const double s = 6.25 * W->GetPatternSampler()->getCanvasResolution();
    const int c = int(std::nearbyint(100 * s));
    EXPECT_TRUE(Ink(page, c - 6, c - 6, c - 4, c - 4));          // the square's corner
    EXPECT_TRUE(Ink(page, int(120 * s), c - 1, int(120 * s), c + 1));  // the line
    EXPECT_FALSE(Ink(page, 0, 0, c - 8, page.height() - 1));
    EXPECT_EQ(pages[1], pages[0]);

    EXPECT_TRUE(W->GetMeshEngine()->SameData(*before));
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(RedrawCount(), redraws);
    EXPECT_FALSE(W->getChanged());
}

TEST_F(PrintWindow, CopiesAndLineSizeTextsConvertOrStopTheRequest)
{
    auto job = std::make_shared<ImageJob>();
    print::SetPrinterSource([&] { return QList<print::Printer>{ImagePrinterEntry(QStringLiteral("Image"), job)}; });
    Draw();
    frmPrint* form = Open();
    ASSERT_TRUE(form);
    QTest::keyClicks(form->cboPrinter->lineEdit(), QStringLiteral("Image"));
    const struct {
        const char* copies;
        const char* lineSize;
        int pages;
    } table[] = {{"2.5", "2", 2}, {"3.5", "2", 4}, {"abc", "2", 0}, {"", "2", 0}, {"1", "", 0}, {"1", "1.5", 1},
                 {"0", "2", 0}, {"3000000000", "2", 0}};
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
    int n = 3;
    for (const auto& row : table) {
        SCOPED_TRACE(row.how);
        frmPrint* form = Open();
        ASSERT_TRUE(form);
        Type(form->txtNumberOfCopies, QString::number(++n));
        form->chkMesh->setChecked(false);
        form->cboPrinter->setEditText(QStringLiteral("Somewhere"));
        row.hide(form);
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(modView::PrintWindowVisible);
        EXPECT_FALSE(MenuItem()->isChecked());
        EXPECT_EQ(Open(), form);
        EXPECT_EQ(form->txtNumberOfCopies->text(), QString::number(n));
        EXPECT_FALSE(form->chkMesh->isChecked());
        EXPECT_EQ(form->cboPrinter->currentText(), "Somewhere");
        row.hide(form);
    }
}

// A PDF file name typed without an extension is written with ".pdf".
TEST_F(PrintWindow, APdfNameWithoutAnExtensionGetsPdf)
{
    Draw();
    frmPrint* form = Open();
    ASSERT_TRUE(form);
    form->cboPrinter->setCurrentIndex(form->cboPrinter->findText(QStringLiteral("PDF")));
    {
        ScriptedFiles files{Path(QStringLiteral("print1"))};
        ScriptedMessages messages;
        QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
        EXPECT_EQ(files.Calls().size(), 1);
    }
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("print1.pdf"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("print1"))));
}
