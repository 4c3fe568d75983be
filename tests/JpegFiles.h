// JPEG files for the tests of the picture readers: intact ones of every
// kind the program reads, and the bytes of a file to cut or damage.
#pragma once

#include "../bench/BenchJpeg.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QTemporaryDir>

namespace testsupport {

// A picture whose every pixel differs from its neighbours, so that any
// difference of decoding shows.
inline QImage NoisyPicture(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, QImage::Format_RGB32);
    std::uint32_t r = 2463534242u;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            r ^= r << 13;
            r ^= r >> 17;
            r ^= r << 5;
            image.setPixel(x, y, qRgb((x * 3 + int(r & 63)) & 255, (y * 5 + int(r >> 8 & 63)) & 255, (x + y) & 255));
        }
    return image.convertToFormat(format);
}

inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Where two pictures differ (size, format or the first pixel), or empty.
inline QString Difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return QStringLiteral("%1 x %2 in format %3, not %4 x %5 in format %6")
            .arg(a.width()).arg(a.height()).arg(int(a.format()))
            .arg(b.width()).arg(b.height()).arg(int(b.format()));
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("pixel %1,%2: %3 not %4")
                    .arg(x).arg(y).arg(a.pixel(x, y), 8, 16).arg(b.pixel(x, y), 8, 16);
    return {};
}

struct JpegFile {
    QString Name;
    QString Path;
};

// Intact JPEG files of odd sizes: colour as Qt writes it (chroma halved
// both ways), grey, progressive, CMYK, one with an orientation tag, and a
// baseline and a progressive one whose data is whole but which lack their
// end marker.
inline QList<JpegFile> IntactJpegs(const QTemporaryDir& dir)
{
    QList<JpegFile> out;
    const auto qtWritten = [&](const char* name, const QImage& image, auto&& set) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QImageWriter writer(path, "jpeg");
        writer.setQuality(90);
        set(writer);
        if (writer.write(image))
            out.append({QString::fromLatin1(name), path});
    };
    const QSize size(301, 203);
    qtWritten("rgb.jpg", NoisyPicture(size), [](QImageWriter&) {});
    qtWritten("grey.jpg", NoisyPicture(size, QImage::Format_Grayscale8), [](QImageWriter&) {});
    qtWritten("progressive.jpg", NoisyPicture(size), [](QImageWriter& w) { w.setProgressiveScanWrite(true); });
    const QString cmyk = dir.filePath(QStringLiteral("cmyk.jpg"));
    if (WriteJpeg(cmyk, {37, 29, 4, 90}, [](int y, std::uint8_t* row) {
            for (int x = 0; x < 37 * 4; ++x)
                row[x] = std::uint8_t(x * 7 + y * 13);
        }))
        out.append({QStringLiteral("cmyk.jpg"), cmyk});
    const auto derived = [&](const QString& name, const char* from, auto&& change) {
        const QString path = dir.filePath(name);
        if (WriteBytes(path, change(FileBytes(dir.filePath(QString::fromLatin1(from))))))
            out.append({name, path});
    };
    // An Exif segment whose orientation tag says "turned a quarter clockwise",
    // after the start marker.
    derived(QStringLiteral("turned.jpg"), "rgb.jpg", [](QByteArray data) {
        static const char segment[] = "\xFF\xE1\x00\x22"
                                      "Exif\0\0II\x2A\0\x08\0\0\0"
                                      "\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0";
        return data.insert(2, QByteArray(segment, sizeof segment - 1));
    });
    for (const char* name : {"rgb.jpg", "progressive.jpg"})
        derived(QStringLiteral("no-end-") + QString::fromLatin1(name), name, [](const QByteArray& data) {
            return data.endsWith("\xFF\xD9") ? data.chopped(2) : QByteArray();
        });
    return out;
}

}  // namespace testsupport
