// BMP and GIF files for the tests of the picture readers, written here so
// that the tests can cut or damage their bytes: BMPs as Qt writes them
// (24 bits, 8 bits with a palette), bottom-up or top-down, and run-length
// coded ones; GIFs LZW-coded as an encoder codes them.
#pragma once

#include "JpegFiles.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QtEndian>

#include <algorithm>
#include <unordered_map>

namespace testsupport {

// A palette picture of runs (the left half) and noise (the right half),
// in the first `colours` colours of its palette.
inline QImage PalettePicture(QSize size, int colours)
{
    QImage image(size, QImage::Format_Indexed8);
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

// The BMP Qt writes of `image`: 24 bits a pixel for RGB32, 8 with a
// palette for Indexed8; with its rows top-down when asked.
inline QByteArray BmpBytes(const QImage& image, bool topDown = false)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "bmp");
    if (!topDown)
        return data;
    const auto* h = reinterpret_cast<const uchar*>(data.constData());
    const int offset = qFromLittleEndian<qint32>(h + 10), height = qFromLittleEndian<qint32>(h + 22);
    const int stride = (qFromLittleEndian<qint32>(h + 18) * qFromLittleEndian<quint16>(h + 28) + 31) / 32 * 4;
    QByteArray out = data.left(offset);
    for (int y = height - 1; y >= 0; --y)
        out += data.mid(offset + qsizetype(y) * stride, stride);
    qToLittleEndian<qint32>(-height, reinterpret_cast<uchar*>(out.data()) + 22);
    return out;
}

// The palette picture `image` run-length coded in 8 or 4 bits a pixel (its
// first 16 colours): runs of three or more equal pixels coded as runs, the
// pixels between them as they stand, a line end after each row but the
// last, and the end-of-bitmap mark.
inline QByteArray RleBmpBytes(const QImage& image, int bits)
{
    const int w = image.width(), h = image.height();
    QByteArray pixels;
    const auto pack = [bits](const uchar* p, int n) {
        QByteArray out;
        for (int i = 0; i < n; i += bits == 8 ? 1 : 2)
            out += char(bits == 8 ? p[i] : p[i] << 4 | (i + 1 < n ? p[i + 1] : 0));
        return out;
    };
    for (int y = h - 1; y >= 0; --y) {
        const uchar* row = image.constScanLine(y);
        const auto runAt = [&](int x) {
            int n = 1;
            while (x + n < w && n < 255 && row[x + n] == row[x])
                ++n;
            return n;
        };
        for (int x = 0; x < w;) {
            int n = runAt(x);
            if (n >= 3) {
                pixels += char(n);
                pixels += char(bits == 8 ? row[x] : row[x] << 4 | row[x]);
                x += n;
                continue;
            }
            n = 0;
            while (x + n < w && n < 254 && runAt(x + n) < 3)
                ++n;
            if (n < 3) {
                for (int i = 0; i < n; ++i) {
                    pixels += char(1);
                    pixels += pack(row + x + i, 1);
                }
            } else {
                QByteArray absolute = pack(row + x, n);
                if (absolute.size() & 1)
                    absolute += char(0);
                pixels += char(0);
                pixels += char(n);
                pixels += absolute;
            }
            x += n;
        }
        pixels += QByteArray(1, 0) + char(y > 0 ? 0 : 1);
    }
    const int colours = bits == 8 ? 256 : 16;
    QByteArray out(54, 0);
    for (int i = 0; i < colours; ++i) {
        const QRgb c = image.color(i);
        out += char(qBlue(c));
        out += char(qGreen(c));
        out += char(qRed(c));
        out += char(0);
    }
    auto* p = reinterpret_cast<uchar*>(out.data());
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(quint32(out.size() + pixels.size()), p + 2);
    qToLittleEndian<quint32>(quint32(out.size()), p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(w, p + 18);
    qToLittleEndian<qint32>(h, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(quint16(bits), p + 28);
    qToLittleEndian<quint32>(bits == 8 ? 1 : 2, p + 30);
    qToLittleEndian<quint32>(quint32(pixels.size()), p + 34);
    qToLittleEndian<quint32>(quint32(colours), p + 46);
    return out + pixels;
}

// The GIF of the palette picture `image`: its 256 colours, its pixels LZW
// coded (codes growing to 12 bits, the table started anew when full), in
// sub-blocks of 255 bytes, and the trailer.
inline QByteArray GifBytes(const QImage& image)
{
    const int w = image.width(), h = image.height();
    const auto le16 = [](int v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); };
    QByteArray out = "GIF89a" + le16(w) + le16(h) + char(0xF7) + char(0) + char(0);
    for (int i = 0; i < 256; ++i) {
        const QRgb c = image.color(i);
        out += char(qRed(c));
        out += char(qGreen(c));
        out += char(qBlue(c));
    }
    out += ',' + le16(0) + le16(0) + le16(w) + le16(h) + char(0) + char(8);
    const int clear = 256, end = 257;
    QByteArray codes;
    std::uint32_t held = 0;
    int count = 0, size = 9, next = end + 1;
    std::unordered_map<int, int> table;  // prefix << 8 | pixel: code
    const auto put = [&](int code) {
        held |= std::uint32_t(code) << count;
        for (count += size; count >= 8; count -= 8, held >>= 8)
            codes += char(held & 0xFF);
        if (next >= 1 << size && size < 12)
            ++size;
    };
    put(clear);
    int prefix = image.constScanLine(0)[0];
    for (int i = 1; i < w * h; ++i) {
        const int pixel = image.constScanLine(i / w)[i % w];
        const auto found = table.find(prefix << 8 | pixel);
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        put(prefix);
        table[prefix << 8 | pixel] = next++;
        if (next == 4096) {
            put(clear);
            table.clear();
            size = 9;
            next = end + 1;
        }
        prefix = pixel;
    }
    put(prefix);
    put(end);
    if (count > 0)
        codes += char(held & 0xFF);
    for (qsizetype i = 0; i < codes.size(); i += 255) {
        const QByteArray block = codes.mid(i, 255);
        out += char(block.size()) + block;
    }
    return out + char(0) + ';';
}

// A BMP or GIF file, cut or damaged or whole, and the reason it is refused
// (empty when it is whole, and shows `Picture`).
struct PictureBytes {
    QString Name;
    QByteArray Data;
    QString Reason;
    QImage Picture;
};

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

}  // namespace testsupport
