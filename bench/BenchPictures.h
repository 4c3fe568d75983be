// BMP and GIF files written byte by byte, as an encoder writes them:
// run-length coded BMPs, and GIFs LZW-coded. Qt writes neither. And the
// BMPs Qt writes, bottom-up or top-down.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QtEndian>

#include <cstdint>
#include <unordered_map>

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

// A run-length coded BMP of `size` in 8 or 4 bits a pixel with `palette`,
// its coded pixels `pixels`; its height negative when `topDown` (the
// pixels then code the top row first).
inline QByteArray RleBmpFile(QSize size, int bits, const QList<QRgb>& palette, const QByteArray& pixels,
                             bool topDown = false)
{
    QByteArray out(54, 0);
    for (const QRgb c : palette) {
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
    qToLittleEndian<qint32>(size.width(), p + 18);
    qToLittleEndian<qint32>(topDown ? -size.height() : size.height(), p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(quint16(bits), p + 28);
    qToLittleEndian<quint32>(bits == 8 ? 1 : 2, p + 30);
    qToLittleEndian<quint32>(quint32(pixels.size()), p + 34);
    qToLittleEndian<quint32>(quint32(palette.size()), p + 46);
    return out + pixels;
}

// The palette picture `image` run-length coded in 8 or 4 bits a pixel (its
// first 16 colours): runs of three or more equal pixels coded as runs, the
// pixels between them as they stand, a line end after each row but the
// last, and the end-of-bitmap mark. The bottom row first, or the top one
// in a BMP stored top-down.
inline QByteArray RleBmpBytes(const QImage& image, int bits, bool topDown = false)
{
    const int w = image.width(), h = image.height();
    QByteArray pixels;
    const auto pack = [bits](const uchar* p, int n) {
        QByteArray out;
        for (int i = 0; i < n; i += bits == 8 ? 1 : 2)
            out += char(bits == 8 ? p[i] : p[i] << 4 | (i + 1 < n ? p[i + 1] : 0));
        return out;
    };
    for (int i = 0; i < h; ++i) {
        const uchar* row = image.constScanLine(topDown ? i : h - 1 - i);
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
        pixels += QByteArray(1, 0) + char(i < h - 1 ? 0 : 1);
    }
    const int colours = bits == 8 ? 256 : 16;
    return RleBmpFile(QSize(w, h), bits, image.colorTable().mid(0, colours), pixels, topDown);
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
