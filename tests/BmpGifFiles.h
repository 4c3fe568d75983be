// BMP and GIF files for the tests of the picture readers, written here so
// that the tests can cut or damage their bytes: BMPs as Qt writes them
// (24 bits, 8 bits with a palette), bottom-up or top-down, and run-length
// coded ones; GIFs LZW-coded as an encoder codes them.
#pragma once

#include "JpegFiles.h"
#include "../bench/BenchPictures.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QtEndian>

#include <cstdlib>
#include <cstring>

namespace testsupport {

// A palette picture of runs (the left half) and noise (the right half),
// in the first `colours` colours of its palette.
inline QImage PalettePicture(QSize size, int colours)
{
    QImage image(size, QImage::Format_Indexed8);
    std::memset(image.bits(), 0, std::size_t(image.sizeInBytes()));  // the rows' padding too
    QList<QRgb> palette;
    for (int i = 0; i < 256; ++i)
        palette.append(qRgb(i, (i * 77) & 255, 255 - i));
    image.setColorTable(palette);
    const QImage noise = NoisyPicture(size);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, uint(x < size.width() / 2 ? (y / 3) % colours : int(noise.pixel(x, y) & 0xFF) % colours));
    return image;
}

// A BMP or GIF file, cut or damaged or whole, and the reason it is refused
// (empty when it is whole, and shows `Picture`).
struct PictureBytes {
    QString Name;
    QByteArray Data;
    QString Reason;
    QImage Picture;
    qint64 Length = 0;  // when longer than Data, the file's length: zeros follow Data
};

// Writes the file of `p`; the zeros after its bytes are not written but
// left to the file system (a sparse file), so a large file is quick.
inline bool WritePicture(const QString& path, const PictureBytes& p)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(p.Data) == p.Data.size() &&
           (p.Length <= p.Data.size() || f.resize(p.Length));
}

// BMPs cut short, bottom-up and top-down, 24-bit and 8-bit and run-length
// coded, and GIFs cut short in their data or damaged: each one Qt's reader
// shows with its missing part filled in. After them whole ones, some with
// bytes after the picture or without the GIF trailer.
inline QList<PictureBytes> BmpAndGifPictures()
{
    const QString bmpCut = QStringLiteral("The file ends before its BMP picture does: it is truncated.");
    const QString gifCut = QStringLiteral("The file ends before its GIF picture does: it is truncated.");
    const QString gifDamaged =
        QStringLiteral("The GIF picture is damaged: its data does not decode to all its pixels.");
    const QSize size(61, 47);
    const QImage rgb = NoisyPicture(size);
    const QImage palette = PalettePicture(size, 256), sixteen = PalettePicture(size, 16);
    const QByteArray bmp24 = BmpBytes(rgb), bmp8 = BmpBytes(palette);
    const QByteArray top24 = BmpBytes(rgb, true), top8 = BmpBytes(palette, true);
    const QByteArray rle8 = RleBmpBytes(sixteen, 8), rle4 = RleBmpBytes(sixteen, 4);
    const QImage large = PalettePicture(QSize(300, 200), 256);
    const QByteArray gif = GifBytes(large), small = GifBytes(palette);
    const qsizetype data = 13 + 3 * 256 + 11;  // the first sub-block's size
    const auto half = [](const QByteArray& d) { return d.left(d.size() / 2); };
    // The run-length coded file up to the line end after its bottom half.
    const auto bottomHalf = [&](const QByteArray& d, int bits) {
        const QImage rows = sixteen.copy(0, size.height() / 2, size.width(), size.height() - size.height() / 2);
        return d.left(RleBmpBytes(rows, bits).size());
    };
    // The GIF with the sub-blocks of its data from the second on replaced
    // by bytes that code no picture, or left out.
    QByteArray garbled = small;
    for (qsizetype i = data + 256 + 1; i < garbled.size() - 2; ++i)
        if ((i - data) % 256 != 0)
            garbled[i] = char(0xFF - (i * 7 & 0x3F));
    const QByteArray shortened = gif.left(data + 3 * 256) + char(0) + ';';
    return {
        {"cut-24.bmp", half(bmp24), bmpCut, {}},
        {"cut-24-by-one.bmp", bmp24.chopped(1), bmpCut, {}},
        {"cut-24-top-down.bmp", half(top24), bmpCut, {}},
        {"little-data-24.bmp", bmp24.left(60), bmpCut, {}},
        {"cut-8.bmp", half(bmp8), bmpCut, {}},
        {"cut-8-top-down-by-one.bmp", top8.chopped(1), bmpCut, {}},
        {"cut-rle8.bmp", bottomHalf(rle8, 8), bmpCut, {}},
        {"cut-rle4.bmp", bottomHalf(rle4, 4), bmpCut, {}},
        {"half-rle4.bmp", half(rle4), bmpCut, {}},
        {"rle8-without-end.bmp", rle8.chopped(2), bmpCut, {}},
        {"cut.gif", half(gif), gifCut, {}},
        {"garbled.gif", garbled, gifDamaged, {}},
        {"short-data.gif", shortened, gifDamaged, {}},
        {"24.bmp", bmp24 + "more", {}, rgb},
        {"24-top-down.bmp", top24, {}, rgb},
        {"8.bmp", bmp8, {}, palette},
        {"8-top-down.bmp", top8 + "more", {}, palette},
        {"rle8.bmp", rle8 + "more", {}, sixteen},
        {"rle4.bmp", rle4, {}, sixteen},
        {"whole.gif", gif + "more", {}, large},
        {"no-trailer.gif", gif.chopped(1), {}, large},
        {"no-data-end.gif", gif.chopped(2), {}, large},
    };
}

// Run-length coded BMPs of 6 x 4 pixels, 8 and 4 bits a pixel, whose data
// skips pixels, as the format allows: a move past the last four pixels of
// the bottom row and the first four of the next, and the end of the picture
// before its top row. Palette entry 0 is a colour no other entry has; each
// Picture shows the skipped pixels in that colour. Then the same data in
// BMPs stored top-down (which Qt's reader takes), rows counted from the top.
inline QList<PictureBytes> SkippingRleBmps()
{
    QList<QRgb> palette{qRgb(255, 0, 255)};
    for (int i = 1; i < 16; ++i)
        palette.append(qRgb(i * 16, 100, 0));
    const int rows[4][6] = {{0, 0, 0, 0, 0, 0}, {3, 3, 3, 3, 3, 3}, {0, 0, 0, 0, 2, 2}, {1, 1, 0, 0, 0, 0}};
    QImage picture(6, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            picture.setPixel(x, y, palette[rows[y][x]]);
    QList<PictureBytes> out;
    for (const bool topDown : {false, true})
        for (const int bits : {8, 4}) {
            const auto run = [bits](int n, int v) {
                return QByteArray(1, char(n)) + char(bits == 8 ? v : v << 4 | v);
            };
            const QByteArray move("\0\2\2\1", 4), lineEnd("\0\0", 2), end("\0\1", 2);
            const QByteArray pixels = run(2, 1) + move + run(2, 2) + lineEnd + run(6, 3) + end;
            out.append({QStringLiteral("skipping-rle%1%2.bmp").arg(bits).arg(QLatin1String(topDown ? "-top-down" : "")),
                        RleBmpFile(QSize(6, 4), bits, palette, pixels, topDown), {},
                        topDown ? picture.mirrored() : picture});
        }
    return out;
}

// An 8-bit BMP of 4 x 2 pixels with a palette of 8 colours whose pixels
// index up to 255; Picture shows the pixels past the palette black.
inline PictureBytes PastPaletteBmp()
{
    QList<QRgb> palette;
    for (int i = 0; i < 8; ++i)
        palette.append(qRgb(255 - i * 20, i * 30, 90));
    const uchar rows[2][4] = {{0, 1, 200, 3}, {7, 8, 100, 255}};  // top row first
    QByteArray out = RleBmpFile(QSize(4, 2), 8, palette, QByteArray());
    for (const int y : {1, 0})
        out += QByteArray(reinterpret_cast<const char*>(rows[y]), 4);
    auto* p = reinterpret_cast<uchar*>(out.data());
    qToLittleEndian<quint32>(quint32(out.size()), p + 2);
    qToLittleEndian<quint32>(0, p + 30);  // stored as it stands
    qToLittleEndian<quint32>(8, p + 34);
    QImage picture(4, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, rows[y][x] < 8 ? palette[rows[y][x]] : qRgb(0, 0, 0));
    return {QStringLiteral("past-palette.bmp"), out, {}, picture};
}

// Memory freed with `value` in it, so that what a reader leaves unset shows
// (a sanitized build fills new memory itself).
inline void DirtyHeap(uchar value)
{
    for (const std::size_t size : {std::size_t(64), std::size_t(4096), std::size_t(1) << 20}) {
        void* block = std::malloc(size);
        std::memset(block, value, size);
        std::free(block);
    }
}

inline quint32 Crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// Pictures refused for what is wrong with them, and whole ones beside
// them: BMPs and GIFs cut inside their headers or colour tables; a GIF
// damaged so that Qt's reader fails, one wider than a texture; PNGs cut
// short or lacking only their end chunk; a PNG and a BMP of 9000 x 9000
// pixels, too large for `limitMiB`, and a whole BMP of that size stored
// top-down; BMPs whose data offset is 0, whole and cut short.
inline QList<PictureBytes> PicturesWithReasons(int limitMiB)
{
    const auto truncated = [](const char* format) {
        return QStringLiteral("The file ends before its %1 picture does: it is truncated.").arg(QLatin1String(format));
    };
    const auto damaged = [](const char* format) {
        return QStringLiteral("The %1 picture is damaged, or stored in a way this program cannot read.")
            .arg(QLatin1String(format));
    };
    const QString tooLarge = QStringLiteral("picture of 9000 x 9000 pixels takes 309 MiB, more than the %1 MiB "
                                            "this program reads a picture into.")
                                 .arg(limitMiB);
    const QSize size(61, 47);
    const QImage rgb = NoisyPicture(size);
    const QImage palette = PalettePicture(size, 256), sixteen = PalettePicture(size, 16);
    const QByteArray bmp24 = BmpBytes(rgb), bmp8 = BmpBytes(palette), rle8 = RleBmpBytes(sixteen, 8);
    const QByteArray gif = GifBytes(palette);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        rgb.save(&buffer, "png");
    }
    // The image descriptor's introducer replaced.
    QByteArray badBlock = gif;
    badBlock[13 + 3 * 256] = char(0x99);
    QByteArray wide = GifBytes(PalettePicture(QSize(9000, 4), 256));
    wide[13 + 3 * 256] = char(0x99);
    const auto claiming = [](QByteArray data, qsizetype at, bool bigEndian) {
        if (bigEndian) {
            qToBigEndian<quint32>(9000, data.data() + at);
            qToBigEndian<quint32>(9000, data.data() + at + 4);
            qToBigEndian<quint32>(Crc32(data.mid(at - 4, 17)), data.data() + at + 13);  // the IHDR chunk's
        } else {
            qToLittleEndian<qint32>(9000, data.data() + at);
            qToLittleEndian<qint32>(9000, data.data() + at + 4);
        }
        return data;
    };
    const auto offsetZero = [](QByteArray data) {
        qToLittleEndian<quint32>(0, data.data() + 10);
        return data;
    };
    // The headers of a whole 24-bit BMP of 9000 x 9000 stored top-down, and
    // its length: 9000 rows of 27000 bytes follow.
    QByteArray topDown = claiming(bmp24.left(54), 18, false);
    const qint64 topDownLength = 54 + qint64(27000) * 9000;
    qToLittleEndian<quint32>(quint32(topDownLength), topDown.data() + 2);
    qToLittleEndian<qint32>(-9000, topDown.data() + 22);
    qToLittleEndian<quint32>(quint32(topDownLength - 54), topDown.data() + 34);
    const QByteArray zero24 = offsetZero(bmp24), zeroRle8 = offsetZero(rle8);
    const auto half = [](const QByteArray& d) { return d.left(d.size() / 2); };
    return {
        {"bmp-cut-in-header.bmp", bmp24.left(30), truncated("BMP"), {}},
        {"bmp-cut-in-palette.bmp", bmp8.left(54 + 400), truncated("BMP"), {}},
        {"gif-cut-in-header.gif", gif.left(10), truncated("GIF"), {}},
        {"gif-cut-in-palette.gif", gif.left(100), truncated("GIF"), {}},
        {"gif-damaged.gif", badBlock, damaged("GIF"), {}},
        {"wide-damaged.gif", wide, damaged("GIF"), {}},
        {"cut.png", half(png), truncated("PNG"), {}},
        {"without-end.png", png.chopped(12), truncated("PNG"), {}},
        {"too-large.png", claiming(png, 16, true), QStringLiteral("The PNG ") + tooLarge, {}},
        {"too-large.bmp", claiming(bmp24, 18, false), QStringLiteral("The BMP ") + tooLarge, {}},
        {"too-large-top-down.bmp", topDown, QStringLiteral("The BMP ") + tooLarge, {}, topDownLength},
        {"offset-0-24-cut-by-10.bmp", zero24.chopped(10), truncated("BMP"), {}},
        {"offset-0-24-half.bmp", half(zero24), truncated("BMP"), {}},
        {"offset-0-rle8-cut-by-10.bmp", zeroRle8.chopped(10), truncated("BMP"), {}},
        {"offset-0-rle8-half.bmp", half(zeroRle8), truncated("BMP"), {}},
        {"offset-0-24.bmp", zero24, {}, rgb},
        {"offset-0-rle8.bmp", zeroRle8, {}, sixteen},
        {"whole.png", png + "more", {}, rgb},
    };
}

}  // namespace testsupport
