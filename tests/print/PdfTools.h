// Reading printed PDF files with the poppler tools: pages as pictures,
// their text, their images and their size.
#pragma once

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

// What `program` writes to its standard output; fails the test when it
// cannot run or ends with an error.
inline QByteArray RunTool(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << qPrintable(program) << " failed: " << p.errorString().toStdString() << " "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

// Page `page` (from 1) of `pdf` drawn at `dpi` without smoothing, only the
// part `crop` (pixels at that resolution) when given.
inline QImage PdfPage(const QString& pdf, int page, int dpi, const QRect& crop = {})
{
    QTemporaryDir dir;
    QStringList args{QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                     QStringLiteral("-l"), QString::number(page), QStringLiteral("-aa"), QStringLiteral("no"),
                     QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-png"),
                     QStringLiteral("-singlefile")};
    if (!crop.isNull())
        args << QStringLiteral("-x") << QString::number(crop.x()) << QStringLiteral("-y") << QString::number(crop.y())
             << QStringLiteral("-W") << QString::number(crop.width()) << QStringLiteral("-H")
             << QString::number(crop.height());
    args << pdf << dir.filePath(QStringLiteral("page"));
    RunTool(QStringLiteral("pdftoppm"), args);
    return QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
}

// The text of every page.
inline QString PdfText(const QString& pdf)
{
    return QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
}

// The number of pictures in the file.
inline int PdfImageCount(const QString& pdf)
{
    // A header of two lines, then one line per picture.
    const QStringList lines =
        QString::fromUtf8(RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return int(std::max<qsizetype>(0, lines.size() - 2));
}

// The number of pages, the size of the first, in points, and the title.
struct PdfInfo {
    int Pages = 0;
    QSizeF PageSize;
    QString Title;
};
inline PdfInfo ReadPdfInfo(const QString& pdf)
{
    const QString text = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    PdfInfo info;
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    if (pages.hasMatch())
        info.Pages = pages.captured(1).toInt();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(text);
    if (size.hasMatch())
        info.PageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    const QRegularExpressionMatch title =
        QRegularExpression(QStringLiteral("^Title:[ \\t]*(.*)$"), QRegularExpression::MultilineOption).match(text);
    if (title.hasMatch())
        info.Title = title.captured(1).trimmed();
    return info;
}

// The first and last columns (horizontal) or rows of `image` with any
// pixel that is not white; (-1, -1) when there is none.
inline std::pair<int, int> InkSpan(const QImage& image, Qt::Orientation along)
{
    int first = -1, last = -1;
    const int n = along == Qt::Horizontal ? image.width() : image.height();
    const int m = along == Qt::Horizontal ? image.height() : image.width();
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
            const QRgb px = along == Qt::Horizontal ? image.pixel(i, j) : image.pixel(j, i);
            if ((px & 0xFFFFFF) != 0xFFFFFF) {
                if (first < 0)
                    first = i;
                last = i;
                break;
            }
        }
    }
    return {first, last};
}

}  // namespace testsupport
