#include "platform/WholePicture.h"

#include <QByteArray>
#include <QIODevice>
#include <QImageReader>
#include <QList>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

const QString BmpTruncated = TruncatedReason(QStringLiteral("BMP"));
const QString GifTruncated = TruncatedReason(QStringLiteral("GIF"));
const QString PngTruncated = TruncatedReason(QStringLiteral("PNG"));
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
    // The bytes read or skipped so far.
    qint64 Position() const { return m_before + m_at; }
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
        m_before += m_block.size();
        m_block = m_device.read(64 * 1024);
        m_at = 0;
        return !m_block.isEmpty();
    }

    QIODevice& m_device;
    QByteArray m_block;
    qsizetype m_at = 0;
    qint64 m_before = 0;  // the bytes of the blocks before this one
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

// Where a BMP's parts lie, as Qt's reader reads them.
struct BmpLayout {
    bool Whole = false;  // the file holds its headers
    qint64 Width = 0;
    qint64 Height = 0;
    int Bits = 0;
    quint32 Compression = 0;
    // Qt's reader reads the pixels from the offset the file gives, or from
    // just after the headers and the colour table where that lies before.
    qint64 Data = 0;

    bool RunLength() const { return Compression == 1 || Compression == 2; }
};

BmpLayout ReadBmpLayout(Bytes& in)
{
    BmpLayout out;
    uchar head[50];
    if (!in.Read(head, 18))
        return out;
    const qint64 offset = qFromLittleEndian<quint32>(head + 10);
    const qint64 infoSize = qFromLittleEndian<quint32>(head + 14);
    quint32 colours = 0;
    if (infoSize == 12) {
        if (!in.Read(head + 18, 8))
            return out;
        out.Width = qFromLittleEndian<quint16>(head + 18);
        out.Height = qFromLittleEndian<quint16>(head + 20);
        out.Bits = qFromLittleEndian<quint16>(head + 24);
    } else {
        if (!in.Read(head + 18, infoSize >= 40 ? 32 : 16))
            return out;
        out.Width = qFromLittleEndian<qint32>(head + 18);
        out.Height = std::abs(qint64(qFromLittleEndian<qint32>(head + 22)));
        out.Bits = qFromLittleEndian<quint16>(head + 28);
        out.Compression = qFromLittleEndian<quint32>(head + 30);
        if (infoSize >= 40)
            colours = qFromLittleEndian<quint32>(head + 46);
    }
    qint64 after = 14 + infoSize;
    if (out.Bits == 1 || out.Bits == 4 || out.Bits == 8)
        after += qint64(colours ? colours : 1u << out.Bits) * (infoSize == 12 ? 3 : 4);
    else if (out.Compression == 3 && infoSize < 108 && (out.Bits == 16 || out.Bits == 32))
        after += 12;  // the colour masks
    out.Data = std::max(offset, after);
    out.Whole = true;
    return out;
}

// Why the BMP whose headers `in` has read, as `layout`, cannot be read
// whole: empty when it can.
QString BmpReason(QIODevice& device, Bytes& in, const BmpLayout& layout)
{
    if (!layout.Whole)
        return BmpTruncated;
    if (layout.RunLength())
        return !in.Skip(layout.Data - in.Position()) || !RunsWhole(in, layout.Compression == 1 ? 8 : 4, layout.Height)
                   ? BmpTruncated
                   : QString();
    // Rows stored as they stand, each padded to a whole 32-bit word.
    const qint64 stride = (std::abs(layout.Width) * layout.Bits + 31) / 32 * 4;
    const qint64 held = device.size() - layout.Data;
    return held < 0 || (stride > 0 && layout.Height > held / stride) ? BmpTruncated : QString();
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
        return GifTruncated;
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

// The PNG's chunks, length, type, data and check each: whole up to its end
// chunk. A file that lacks only its end chunk is cut short too.
QString PngReason(QIODevice& device)
{
    Bytes in(device);
    if (!in.Skip(8))
        return PngTruncated;
    for (;;) {
        uchar head[8];
        if (!in.Read(head, 8) || !in.Skip(qint64(qFromBigEndian<quint32>(head)) + 4))
            return PngTruncated;
        if (std::memcmp(head + 4, "IEND", 4) == 0)
            return QString();
    }
}

// Why the picture that `device` holds, in `format` as QImageReader names
// it, cannot be read whole: empty when it can, or when it is none of BMP,
// GIF and PNG.
QString NotWholeReason(QIODevice& device, const QByteArray& format)
{
    if ((format != "bmp" && format != "gif" && format != "png") || !device.seek(0))
        return QString();
    if (format == "png")
        return PngReason(device);
    if (format == "gif")
        return GifReason(device);
    Bytes in(device);
    const BmpLayout layout = ReadBmpLayout(in);
    return BmpReason(device, in, layout);
}

// The layout of the BMP `device` holds, its position kept.
BmpLayout BmpLayoutOf(QIODevice& device)
{
    const qint64 at = device.pos();
    if (!device.seek(0))
        return {};
    Bytes in(device);
    const BmpLayout layout = ReadBmpLayout(in);
    device.seek(at);
    return layout;
}

// The bytes a picture of `size` takes in `format` (32 bits a pixel when
// not known), as Qt's reader counts them against its limit.
qint64 ImageBytes(QSize size, QImage::Format format)
{
    const int depth = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    return (qint64(size.width()) * depth + 31) / 32 * 4 * size.height();
}

bool OverLimit(qint64 bytes, int allocationLimitMiB)
{
    return allocationLimitMiB > 0 && bytes > qint64(allocationLimitMiB) * 1024 * 1024;
}

// A table of fewer colours than the pixels can index filled up with black,
// as a conversion to 32 bits makes the others: no pixel indexes past it.
void FillColourTable(QImage& image)
{
    const int depth = image.depth();
    if (image.colorCount() == 0 || depth > 8 || image.colorCount() >= 1 << depth)
        return;
    QList<QRgb> table = image.colorTable();
    table.resize(1 << depth, qRgb(0, 0, 0));
    image.setColorTable(table);
}

}  // namespace

PictureRead ReadPicture(QIODevice& device, int allocationLimitMiB, QSize largest)
{
    QImageReader reader(&device);
    const QByteArray format = reader.format();  // Qt tells it only before the read
    if (format == "jpeg" && device.seek(0))
        return ReadJpeg(device, allocationLimitMiB, largest);
    PictureRead out;
    QSize size = reader.size();
    // Qt's reader gives a BMP stored top-down a negative height: it is read
    // like the same picture stored bottom-up.
    if (format == "bmp" && size.width() > 0 && size.height() < 0)
        size.setHeight(-size.height());
    const QImage::Format imageFormat = reader.imageFormat();
    // Read reduced where the format can be; Qt's reader reduces the others
    // once they are read at their own size.
    QSize held = size;
    if (size.isValid() && (size.width() > largest.width() || size.height() > largest.height())) {
        reader.setScaledSize(size.boundedTo(largest));
        if (reader.supportsOption(QImageIOHandler::ScaledSize))
            held = size.boundedTo(largest);
    }
    // Qt's reader leaves the pixels that a run-length coded BMP skips as the
    // memory held them; read into its own image (which it keeps when the
    // size and format fit, a top-down one's too), they are palette entry 0.
    QImage image;
    if (format == "bmp" && size.isValid() && BmpLayoutOf(device).RunLength() &&
        !OverLimit(ImageBytes(size, QImage::Format_Indexed8), allocationLimitMiB)) {
        image = QImage(size, QImage::Format_Indexed8);
        if (!image.isNull())
            std::memset(image.bits(), 0, std::size_t(image.sizeInBytes()));
    }
    // Qt's limit is the program's: it holds for this read only.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(allocationLimitMiB);
    const bool read = reader.read(&image);
    QImageReader::setAllocationLimit(limit);
    const QString name = QString::fromLatin1(format.toUpper());
    if (!read) {
        // Qt's reader refuses a picture larger than its limit before it
        // reads the picture's data.
        out.Error = reader.errorString();
        const qint64 bytes = held.isValid() ? ImageBytes(held, imageFormat) : 0;
        if (OverLimit(bytes, allocationLimitMiB))
            out.Reason = TooLargeReason(name, held, bytes, allocationLimitMiB);
        else
            out.Reason = NotWholeReason(device, format);
        if (out.Reason.isEmpty() && (format == "bmp" || format == "gif" || format == "png"))
            out.Reason = QStringLiteral("The %1 picture is damaged, or stored in a way this program cannot read.")
                             .arg(name);
        return out;
    }
    // Qt's reader fills in what a cut BMP or GIF lacks, and may take a PNG
    // that lacks its end.
    out.Reason = NotWholeReason(device, format);
    if (!out.Reason.isEmpty()) {
        out.Error = out.Reason == TruncatedReason(name) ? QStringLiteral("Premature end of %1 file").arg(name)
                                                        : QStringLiteral("Corrupt %1 data").arg(name);
        return out;
    }
    FillColourTable(image);
    out.Image = std::move(image);
    return out;
}

}  // namespace platform
