// The print job: the printer by name, the scale, copies, pages and the end
// of the job.
#include "PrintFixture.h"

#include "ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace testsupport;

namespace {

// Each test prints the same document: one segment of colour 0 from (100, 50) to (150, 50). The
// printer list comes from `Printers`, which a test fills through Add, and PrintTest::TearDown
// resets the source.
class PrintJob : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        SetSegments(Doc, {ColourSegment(0, {V(100, 50), V(150, 50)})});
        // The lambda reads `Printers` on each call, so printers added or cleared after SetUp are
        // the ones the job sees.
        print::SetPrinterSource([this] { return Printers; });
    }
    std::shared_ptr<ImageJob> Add(const QString& name, QSize size = {600, 400}, int dpi = 96)
    {
        // The job outlives the printer device; every device the entry makes writes into this same
        // record, so the test reads it after printing.
        auto job = std::make_shared<ImageJob>();
        Printers.append(ImagePrinterEntry(name, job, size, dpi));
        return job;
    }

    clsMesh Doc;
    QList<print::Printer> Printers;
};

}  // namespace

TEST_F(PrintJob, CopiesArePagesWithBreaksBetweenAndNoneAfterTheLast)
{
    const struct {
        int copies, pages, breaks;
    } table[] = {{1, 1, 0}, {3, 3, 2}, {0, 0, 0}, {-2, 0, 0}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.copies);
        // A fresh printer for each row, so the counts are this row's only.
        Printers.clear();
        const auto job = Add(QStringLiteral("Image"));
        PrintOptions o = AllOn(&Source);
        o.NumberOfCopies = row.copies;
        Doc.PrintData(o);
        EXPECT_EQ(job->Pages.size(), row.pages);
        EXPECT_EQ(job->NewPages, row.breaks);
        EXPECT_EQ(job->Begins, row.pages ? 1 : 0);
        EXPECT_EQ(job->Ends, row.pages ? 1 : 0);
        // Every copy is the same picture.
        for (const QImage& page : job->Pages)
            EXPECT_EQ(page, job->Pages.first());
        if (row.pages) {
            EXPECT_EQ(job->Pages.first().pixel(45, 20), qRgb(0, 0, 0));  // s = 96 / (2 x 96)
        }
    }
}

TEST_F(PrintJob, NothingDrawnBeginsNoJob)
{
    const auto job = Add(QStringLiteral("Image"));
    PrintOptions o = AllOn(&Source);
    o.NumberOfCopies = 3;
    // With the segment passes off and nothing else in the document, nothing is drawn, so even
    // three copies begin no job.
    o.PrintSegments = o.PrintSegmentPoints = false;
    Doc.PrintData(o);
    EXPECT_EQ(job->Begins, 0);
    EXPECT_TRUE(job->Pages.isEmpty());
}

TEST_F(PrintJob, ThePrinterIsTheFirstOfExactlyThatNameAndNoneMatchingPrintsNothing)
{
    const auto first = Add(QStringLiteral("Laser"));
    const auto second = Add(QStringLiteral("Laser"));
    const auto other = Add(QStringLiteral("Ink"));
    // Empty, lower-case, trailing-space and unknown names match no printer: the match is exact.
    for (const char* name : {"", "laser", "Laser ", "Nowhere"}) {
        SCOPED_TRACE(name);
        Doc.PrintData(AllOn(&Source, QString::fromLatin1(name)));
    }
    EXPECT_EQ(first->Begins + second->Begins + other->Begins, 0);
    Doc.PrintData(AllOn(&Source, QStringLiteral("Laser")));
    EXPECT_EQ(first->Pages.size(), 1);
    // The second printer of the same name is never begun; the first match wins.
    EXPECT_EQ(second->Begins, 0);
    EXPECT_EQ(other->Begins, 0);
}

TEST_F(PrintJob, APointPrintsAtThePrintersDotsPerInchOverTheCanvassDotsPerInch)
{
    // A canvas of 1.5 x 96 = 144 dpi on a printer of 288 dpi: s = 2.
    const auto job = Add(QStringLiteral("Image"), {800, 400}, 288);
    PrintSource source(1.5);
    PrintOptions o = AllOn(&source);
    o.PrintPointNumbers = o.PrintSegments = false;
    // Only the segment's points print. At s = 2 they land at (200, 100) and (300, 100), so all ink
    // lies in columns 195 to 305.
    Doc.PrintData(o);
    ASSERT_EQ(job->Pages.size(), 1);
    const QImage& page = job->Pages.first();
    EXPECT_EQ(page.pixel(195, 95), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(295, 95), qRgb(0, 0, 0));
    EXPECT_FALSE(Ink(page, 0, 0, 194, 399));
    EXPECT_FALSE(Ink(page, 306, 0, 799, 399));
}

TEST_F(PrintJob, PdfIsAlwaysOfferedLastAndAPdfIntoAnUnwritableFolderGivesOneMessageAndNoFile)
{
    // An empty source drops the fixture's list, so InstalledPrinters gives the platform's printers
    // with PDF added last.
    print::SetPrinterSource({});
    const QList<print::Printer> list = print::InstalledPrinters();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.last().DeviceName, "PDF");

    // A folder that cannot be written into, whoever runs the test: a
    // plain file stands in its path.
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The folder part of this path is a plain file, so the PDF cannot be created.
    const QString target = plain + QStringLiteral("/out.pdf");
    {
        ScriptedFiles files{target};
        ScriptedMessages messages{{QStringLiteral("Unable to print to ") + target, platform::MsgResult::OK}};
        Doc.PrintData(AllOn(&Source, QStringLiteral("PDF")));
        ASSERT_EQ(messages.Shown().size(), 1);
        EXPECT_EQ(messages.Shown()[0].Icon, platform::MsgIcon::Critical);
        ASSERT_EQ(files.Calls().size(), 1);
        EXPECT_TRUE(files.Calls()[0].Save);
        EXPECT_EQ(files.Calls()[0].Filter, "PDF | *.pdf");
    }
    // Only the plain file remains: the failed print leaves nothing behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plain")});

    // Cancel in the save dialog prints nothing and says nothing; an existing
    // file stays as it was.
    const QString existing = dir.filePath(QStringLiteral("old.pdf"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    {
        // The scripted dialog returns an empty path, as on Cancel; the empty ScriptedMessages
        // records any message, and none is expected.
        ScriptedFiles files{QString()};
        ScriptedMessages messages;
        Doc.PrintData(AllOn(&Source, QStringLiteral("PDF")));
        EXPECT_EQ(files.Calls().size(), 1);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old");
    // Only `plain` and `old.pdf` are there; no new file was written.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}
