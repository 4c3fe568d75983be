#include "platform/WholePicture.h"

#include <QByteArray>
#include <QIODevice>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

const QString BmpTruncated = QStringLiteral("The file ends before its BMP picture does: it is truncated.");
const QString GifTruncated = QStringLiteral("The file ends before its GIF picture does: it is truncated.");
const QString GifDamaged = QStringLiteral("The GIF picture is damaged: its data does not decode to all its pixels.");

// The device's bytes in order, read a block at a time.
class Bytes {
public:
    explicit Bytes(QIODevice& device) : m_device(device) {}

    bool Next(uchar& b)
    {
        if (m_at == m_block.size() && !Fill())
            return false;
        b = uchar(m_block[m_at++]);
        return true;
    }
    bool Skip(qint64 n)
    {
        while (n > 0) {
            if (m_at == m_block.size() && !Fill())
                return false;
            const qsizetype step = qsizetype(std::min<qint64>(n, m_block.size() - m_at));
            m_at += step;
            n -= step;
        }
        return true;
    }
    bool Read(uchar* out, int n)
    {
        for (int i = 0; i < n; ++i)
            if (!Next(out[i]))
                return false;
        return true;
    }

private:
    bool Fill()
    {
        m_block = m_device.read(64 * 1024);
        m_at = 0;
        return !m_block.isEmpty();
    }

    QIODevice& m_device;
    QByteArray m_block;
    qsizetype m_at = 0;
};

// Run-length coded pixels (8 or 4 bits a pixel) from the start of their
// data: whole when the file holds them up to their end, the end-of-bitmap
// mark or a line end or move that leaves the last row.
bool RunsWhole(Bytes& in, int bits, qint64 rows)
{
    qint64 line = rows - 1;
    while (line >= 0) {
        uchar pair[2];
        if (!in.Read(pair, 2))
            return false;
        if (pair[0] != 0)
            continue;  // a run of one value
        if (pair[1] == 0) {
            --line;
        } else if (pair[1] == 1) {
            return true;
        } else if (pair[1] == 2) {
            uchar move[2];
            if (!in.Read(move, 2))
                return false;
            line -= move[1];
        } else {
            // Pixels as they stand, padded to a whole word.
            const qint64 bytes = bits == 8 ? pair[1] : (pair[1] + 1) / 2;
            if (!in.Skip(bytes + (bytes & 1)))
                return false;
        }
    }
    return true;
}

QString BmpReason(QIODevice& device)
{
    Bytes in(device);
    uchar head[34];
    if (!in.Read(head, 18))
        return QString();  // Qt's reader tells of it
    const qint64 offset = qFromLittleEndian<quint32>(head + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(head + 14);
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 compression = 0;
    if (infoSize == 12) {
        if (!in.Read(head + 18, 8))
            return QString();
        width = qFromLittleEndian<quint16>(head + 18);
        height = qFromLittleEndian<quint16>(head + 20);
        bits = qFromLittleEndian<quint16>(head + 24);
    } else {
        if (!in.Read(head + 18, 16))
            return QString();
        width = qFromLittleEndian<qint32>(head + 18);
        height = std::abs(qint64(qFromLittleEndian<qint32>(head + 22)));
        bits = qFromLittleEndian<quint16>(head + 28);
        compression = qFromLittleEndian<quint32>(head + 30);
    }
    if (compression == 1 || compression == 2) {
        if (!in.Skip(offset - (infoSize == 12 ? 26 : 34)) || !RunsWhole(in, compression == 1 ? 8 : 4, height))
            return BmpTruncated;
        return QString();
    }
    // Rows stored as they stand, each padded to a whole 32-bit word.
    const qint64 stride = (std::abs(width) * bits + 31) / 32 * 4;
    const qint64 held = device.size() - offset;
    return held < 0 || (stride > 0 && height > held / stride) ? BmpTruncated : QString();
}

// The sub-blocks of a GIF's data, byte by byte.
class SubBlocks {
public:
    explicit SubBlocks(Bytes& in) : m_in(in) {}

    // False at the end of the data; `cut` when the file ended first.
    bool Next(uchar& b, bool& cut)
    {
        while (m_left == 0) {
            uchar size;
            if (m_ended || !m_in.Next(size)) {
                cut = !m_ended;
                return false;
            }
            m_left = size;
            m_ended = size == 0;
        }
        --m_left;
        cut = !m_in.Next(b);
        return !cut;
    }

private:
    Bytes& m_in;
    int m_left = 0;
    bool m_ended = false;
};

// The first image's LZW codes, walked without decoding: whole when they give
// all its pixels.
QString LzwReason(Bytes& in, qint64 pixels)
{
    uchar minimum;
    if (!in.Next(minimum))
        return GifTruncated;
    if (minimum > 11)
        return GifDamaged;
    const int clear = 1 << minimum, end = clear + 1;
    static constexpr int kCodes = 4096;
    std::vector<std::uint32_t> length(kCodes, 1);  // of each code's string
    int size = minimum + 1, next = clear + 2, previous = -1;
    std::uint32_t bitsHeld = 0;
    int count = 0;
    SubBlocks data(in);
    qint64 given = 0;
    while (given < pixels) {
        while (count < size) {
            uchar b;
            bool cut = false;
            if (!data.Next(b, cut))
                return cut ? GifTruncated : GifDamaged;
            bitsHeld |= std::uint32_t(b) << count;
            count += 8;
        }
        const int code = int(bitsHeld & ((1u << size) - 1));
        bitsHeld >>= size;
        count -= size;
        if (code == clear) {
            size = minimum + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end || code > next || (previous < 0 && code >= clear))
            return GifDamaged;
        if (previous < 0) {
            given += 1;
        } else {
            given += code == next ? length[previous] + 1 : length[code];
            if (next < kCodes) {
                length[next] = length[previous] + 1;
                if (++next == 1 << size && size < 12)
                    ++size;
            }
        }
        previous = code;
    }
    return QString();
}

QString GifReason(QIODevice& device)
{
    Bytes in(device);
    uchar head[13];
    if (!in.Read(head, 13))
        return QString();
    const auto skipTable = [&in](uchar flags) { return !(flags & 0x80) || in.Skip(3 << ((flags & 7) + 1)); };
    if (!skipTable(head[10]))
        return GifTruncated;
    for (;;) {
        uchar introducer;
        if (!in.Next(introducer))
            return GifTruncated;
        if (introducer == 0x21) {
            uchar size = 0;
            if (!in.Skip(1))
                return GifTruncated;
            do {
                if (!in.Next(size) || !in.Skip(size))
                    return GifTruncated;
            } while (size != 0);
        } else if (introducer == 0x2C) {
            uchar image[9];
            if (!in.Read(image, 9) || !skipTable(image[8]))
                return GifTruncated;
            return LzwReason(in, qint64(qFromLittleEndian<quint16>(image + 4)) * qFromLittleEndian<quint16>(image + 6));
        } else {
            return QString();  // no image: Qt's reader tells of it
        }
    }
}

// Why the picture that `device` holds, in `format` as QImageReader names
// it, cannot be read whole: empty when it can, or when it is neither BMP
// nor GIF.
QString NotWholeReason(QIODevice& device, const QByteArray& format)
{
    if ((format != "bmp" && format != "gif") || !device.seek(0))
        return QString();
    return format == "bmp" ? BmpReason(device) : GifReason(device);
}

}  // namespace

PictureRead ReadPicture(QIODevice& device, int allocationLimitMiB, QSize largest)
{
    QImageReader reader(&device);
    const QByteArray format = reader.format();  // Qt tells it only before the read
    if (format == "jpeg" && device.seek(0))
        return ReadJpeg(device, allocationLimitMiB, largest);
    PictureRead out;
    const QSize size = reader.size();
    const bool reduce = size.isValid() && (size.width() > largest.width() || size.height() > largest.height());
    if (reduce)
        reader.setScaledSize(size.boundedTo(largest));
    // Qt's limit is the program's: it holds for this read only.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(allocationLimitMiB);
    out.Image = reader.read();
    QImageReader::setAllocationLimit(limit);
    if (out.Image.isNull()) {
        out.Error = reader.errorString();
        if (reduce && !reader.supportsOption(QImageIOHandler::ScaledSize))
            out.Reason = QStringLiteral("The picture of %1 x %2 pixels is larger than %3 a side, and its format "
                                        "cannot be read reduced.")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(largest.width());
        return out;
    }
    // Qt's reader fills in what a cut BMP or GIF lacks.
    out.Reason = NotWholeReason(device, format);
    if (!out.Reason.isEmpty()) {
        out.Error = out.Reason;
        out.Image = QImage();
    }
    return out;
}

}  // namespace platform
