// A print on a plotter page (A0 at 600 dpi) takes memory independent of
// the paper. Measured in a child process of this program, so that nothing
// another test left behind counts, as the growth of resident memory from
// just before the print to its peak.
#include "../../bench/BenchMemory.h"
#include "PdfTools.h"
#include "PrintFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace testsupport;

namespace {

// A PDF file of A0 pages at 600 dpi.
class A0Pdf : public print::PrintDevice {
public:
    explicit A0Pdf(const QString& path) : m_writer(path) { Layout(m_writer); }
    QPaintDevice& Page() override { return m_writer; }
    double Resolution() const override { return m_writer.resolution(); }
    bool Begin(QPainter& painter, const QString&, QString&) override { return painter.begin(&m_writer); }
    bool NewPage(QPainter&) override { return m_writer.newPage(); }
    bool End(QPainter& painter, QString&) override { return painter.end(); }
    QString Name() const override { return m_writer.title(); }

private:
    static void Layout(QPdfWriter& w)
    {
        w.setResolution(600);
        w.setPageLayout(QPageLayout(QPageSize(QPageSize::A0), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    }
    QPdfWriter m_writer;
};

constexpr char kChild[] = "CORVANE_PRINT_A0_CHILD";

}  // namespace

// The child: prints a document that covers an A0 page (at 96 dpi on the
// canvas, 3178 x 4494 canvas pixels) and reports the growth.
TEST_F(PrintTest, A0PageChild)
{
    const QString out = qEnvironmentVariable(kChild);
    if (out.isEmpty())
        GTEST_SKIP() << "run by AnA0PagePrintsWithinTwoHundredMegabytes";
    clsMesh d;
    QList<Segment> segments;
    for (int i = 0; i < 100; ++i) {
        QList<Vertex> points;
        for (int j = 0; j <= 200; ++j)
            points.append(V(20 + j * 15.7, 20 + i * 44 + (j % 2) * 20));
        segments.append(ColourSegment(0x000080, points));
    }
    SetSegments(d, segments);
    SetElements(d, {MakeElement(40, 56, 20, 20, 78)});
    PrintSource source(1);
    QList<print::Printer> printers{{QStringLiteral("A0"), [&] { return std::make_unique<A0Pdf>(out); }}};
    print::SetPrinterSource([&] { return printers; });

    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    ASSERT_TRUE(clear.open(QIODevice::WriteOnly));
    clear.write("5");  // a new peak from here
    clear.close();
    const double before = ResidentMB();
    d.PrintData(AllOn(&source, QStringLiteral("A0")));
    const double peak = PeakMB();
    std::printf("A0 print: %.1f MB before, %.1f MB peak\n", before, peak);
    std::printf("growth=%.1f\n", peak - before);
}

TEST(PrintMemory, AnA0PagePrintsWithinTwoHundredMegabytes)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("a0.pdf"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChild), out);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PrintTest.A0PageChild")});
    ASSERT_TRUE(child.waitForFinished(600000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("growth=([-\\d.]+)")).match(output);
    ASSERT_TRUE(m.hasMatch()) << output.toStdString();
    std::printf("%s MB growth in the child\n", qPrintable(m.captured(1)));
    EXPECT_LT(m.captured(1).toDouble(), 200) << output.toStdString();

    // The page was printed: A0, lines across all of it.
    const PdfInfo info = ReadPdfInfo(out);
    EXPECT_EQ(info.Pages, 1);
    EXPECT_NEAR(info.PageSize.width(), 2383.94, 0.5);
    EXPECT_NEAR(info.PageSize.height(), 3370.39, 0.5);
    const QImage low = PdfPage(out, 1, 10);
    EXPECT_TRUE(Ink(low, low.width() - 40, low.height() - 40, low.width() - 1, low.height() - 1));
}
