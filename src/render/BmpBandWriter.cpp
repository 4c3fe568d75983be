#include "BmpBandWriter.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <vector>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#ifdef Q_OS_UNIX
#include <climits>
#include <fcntl.h>
#include <sys/uio.h>
#endif

namespace bmp {

bool Layout::Fits() const
{
    return Width >= 1 && Width <= kMaxSide && Height >= 1 && Height <= kMaxSide && Row >= 3 * Width &&
           Row % 4 == 0 && Row <= kMaxFileBytes && ImageBytes() <= kMaxFileBytes - kHeaderBytes;
}

BITMAPFILEHEADER FileHeader(const Layout& layout)
{
    BITMAPFILEHEADER h;
    h.bfSize = std::uint32_t(layout.FileBytes());
    return h;
}

BITMAPINFOHEADER InfoHeader(const Layout& layout)
{
    BITMAPINFOHEADER h;
    h.biWidth = std::int32_t(layout.Width);
    h.biHeight = std::int32_t(layout.Height);
    h.biSizeImage = std::uint32_t(layout.ImageBytes());
    return h;
}

namespace {
template <class T>
char* Put(char* at, T v)
{
    qToLittleEndian(v, at);
    return at + sizeof(T);
}
}  // namespace

QByteArray HeaderBytes(const BITMAPFILEHEADER& file, const BITMAPINFOHEADER& info)
{
    QByteArray out(kHeaderBytes, Qt::Uninitialized);
    char* p = out.data();
    p = Put(p, file.bfType);
    p = Put(p, file.bfSize);
    p = Put(p, file.bfReserved1);
    p = Put(p, file.bfReserved2);
    p = Put(p, file.bfOffBits);
    p = Put(p, info.biSize);
    p = Put(p, info.biWidth);
    p = Put(p, info.biHeight);
    p = Put(p, info.biPlanes);
    p = Put(p, info.biBitCount);
    p = Put(p, info.biCompression);
    p = Put(p, info.biSizeImage);
    p = Put(p, info.biXPelsPerMeter);
    p = Put(p, info.biYPelsPerMeter);
    p = Put(p, info.biClrUsed);
    Put(p, info.biClrImportant);
    return out;
}

QByteArray BottomUpRows(const uchar* top, qsizetype pitch, std::int64_t width, std::int64_t height)
{
    QByteArray out;
    BottomUpRows(top, pitch, width, height, out);
    return out;
}

namespace {

// One row of `width` 32-bit pixels as 3-byte pixels; returns the end.
uchar* PackRow(const uchar* s, uchar* d, std::int64_t width)
{
    std::int64_t x = 0;
    // Four pixels at a time: 16 bytes in, 12 out.
    for (; x + 4 <= width; x += 4, s += 16, d += 12) {
        std::uint32_t p[4];
        std::memcpy(p, s, 16);
        const std::uint32_t a = qFromLittleEndian(p[0]) & 0xFFFFFFu;
        const std::uint32_t b = qFromLittleEndian(p[1]) & 0xFFFFFFu;
        const std::uint32_t c = qFromLittleEndian(p[2]) & 0xFFFFFFu;
        const std::uint32_t e = qFromLittleEndian(p[3]) & 0xFFFFFFu;
        const std::uint32_t o[3] = {qToLittleEndian(a | b << 24), qToLittleEndian(b >> 8 | c << 16),
                                    qToLittleEndian(c >> 16 | e << 8)};
        std::memcpy(d, o, 12);
    }
    for (; x < width; ++x, s += 4, d += 3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    }
    return d;
}

#if defined(__x86_64__) || defined(__i386__)
// The same with one byte shuffle per four pixels. Each store writes 16
// bytes of which 12 count, so it stops 6 pixels before the row's end.
__attribute__((target("ssse3"))) uchar* PackRowSsse3(const uchar* s, uchar* d, std::int64_t width)
{
    const __m128i order = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    std::int64_t x = 0;
    for (; x + 6 <= width; x += 4, s += 16, d += 12)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), order));
    return PackRow(s, d, width - x);
}
using PackFn = uchar* (*)(const uchar*, uchar*, std::int64_t);
const PackFn Pack = __builtin_cpu_supports("ssse3") ? PackRowSsse3 : PackRow;
#else
const auto Pack = PackRow;
#endif

}  // namespace

void BottomUpRows(const uchar* top, qsizetype pitch, std::int64_t width, std::int64_t height, QByteArray& out)
{
    const std::int64_t stride = RowBytes(width);
    out.resize(qsizetype(stride * height));
    char* row = out.data();
    for (std::int64_t y = height - 1; y >= 0; --y, row += stride) {
        const uchar* end = Pack(top + y * pitch, reinterpret_cast<uchar*>(row), width);
        std::memset(row + (end - reinterpret_cast<uchar*>(row)), 0, std::size_t(stride - 3 * width));
    }
}

namespace {

// Bytes of a band row the tiles' pixels take.
std::int64_t UsedBytes(const TileRows* tiles, int count)
{
    std::int64_t used = 0;
    for (int i = 0; i < count; ++i)
        used += 3 * tiles[i].Width;
    return used;
}

}  // namespace

bool TilesFitBand(const TileRows* tiles, int count, std::int64_t rows, std::int64_t rowBytes)
{
    for (int i = 0; i < count; ++i) {
        const TileRows& t = tiles[i];
        if (t.Width < 0 || t.Stride < 3 * t.Width || (rows > 0 && t.Size < (rows - 1) * t.Stride + 3 * t.Width))
            return false;
    }
    return UsedBytes(tiles, count) <= rowBytes && rows >= 0;
}

bool GatherBand(const TileRows* tiles, int count, std::int64_t rows, std::int64_t rowBytes, QByteArray& band)
{
    if (!TilesFitBand(tiles, count, rows, rowBytes))
        return false;
    const std::int64_t used = UsedBytes(tiles, count);
    band.resize(qsizetype(rowBytes * rows));
    char* out = band.data();
    for (std::int64_t r = 0; r < rows; ++r) {
        for (int i = 0; i < count; ++i) {
            const std::int64_t n = 3 * tiles[i].Width;
            std::memcpy(out, tiles[i].Bytes + r * tiles[i].Stride, std::size_t(n));
            out += n;
        }
        std::memset(out, 0, std::size_t(rowBytes - used));
        out += rowBytes - used;
    }
    return true;
}

#ifdef Q_OS_UNIX
namespace {

#ifdef IOV_MAX
constexpr int MaxPieces = IOV_MAX;
#else
constexpr int MaxPieces = 16;
#endif

// Writes `pieces` in order to `fd`, each call taking as many as the system
// allows; the pieces are used up. Empty, or the system's reason.
QString WritePieces(int fd, std::vector<iovec>& pieces)
{
    iovec* at = pieces.data();
    iovec* const end = at + pieces.size();
    while (at != end) {
        const ssize_t n = ::writev(fd, at, int(std::min<std::ptrdiff_t>(end - at, MaxPieces)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return qt_error_string(errno);
        if (n == 0)
            return QStringLiteral("the system took none of the bytes");
        // Past the pieces written whole, into the one written in part.
        for (std::size_t left = std::size_t(n); left > 0;) {
            if (left >= at->iov_len) {
                left -= at->iov_len;
                ++at;
            } else {
                at->iov_base = static_cast<char*>(at->iov_base) + left;
                at->iov_len -= left;
                left = 0;
            }
        }
    }
    pieces.clear();
    return QString();
}

// Writes the band of `rows` rows that GatherBand makes of the tiles straight
// from their rows, pieces that follow on in memory joined. Empty, or the
// system's reason.
QString WriteTileRows(int fd, const TileRows* tiles, int count, std::int64_t rows, std::int64_t rowBytes)
{
    static const char zeros[4] = {};
    const std::int64_t padding = rowBytes - UsedBytes(tiles, count);
    std::vector<iovec> pieces;
    pieces.reserve(std::size_t(MaxPieces));
    const auto add = [&](const char* bytes, std::int64_t size) {
        if (size <= 0)
            return;
        if (!pieces.empty()) {
            iovec& last = pieces.back();
            if (static_cast<const char*>(last.iov_base) + last.iov_len == bytes && last.iov_len < (1u << 30)) {
                last.iov_len += std::size_t(size);
                return;
            }
        }
        pieces.push_back({const_cast<char*>(bytes), std::size_t(size)});
    };
    for (std::int64_t r = 0; r < rows; ++r) {
        if (pieces.size() + std::size_t(count) + 1 > std::size_t(MaxPieces)) {
            const QString error = WritePieces(fd, pieces);
            if (!error.isEmpty())
                return error;
        }
        for (int i = 0; i < count; ++i)
            add(tiles[i].Bytes + r * tiles[i].Stride, 3 * tiles[i].Width);
        add(zeros, padding);
    }
    return WritePieces(fd, pieces);
}

}  // namespace
#endif

BandWriter::BandWriter(const QString& path) : m_name(path), m_toFile(true) {}

BandWriter::BandWriter(QIODevice& device, const QString& name) : m_name(name), m_device(&device) {}

BandWriter::~BandWriter() { Discard(); }

bool BandWriter::Fail(const QString& error)
{
    m_error = error;
    Discard();
    return false;
}

void BandWriter::Discard()
{
    // An uncommitted file removes its temporary file when it goes.
    m_file.reset();
    m_open = false;
    m_band = QByteArray();
}

bool BandWriter::Begin(const Layout& layout)
{
    m_error.clear();
    if (m_open || m_complete) {
        m_error = QStringLiteral("the file has been begun");
        return false;
    }
    m_layout = layout;
    if (!layout.Fits())
        return Fail(QStringLiteral("a picture of %1 × %2 pixels takes %3 bytes; a BMP file holds at most "
                                   "4294967295 bytes and 2147483647 pixels a side")
                        .arg(layout.Width)
                        .arg(layout.Height)
                        .arg(layout.FileBytes()));
    QIODevice* out = m_device;
    if (m_toFile) {
        const QStorageInfo disk(QFileInfo(m_name).absolutePath());
        if (disk.isValid() && disk.isReady() && disk.bytesAvailable() < layout.FileBytes())
            return Fail(QStringLiteral("the picture takes %1 bytes and the disk has %2 bytes free")
                            .arg(layout.FileBytes())
                            .arg(disk.bytesAvailable()));
        m_file = std::make_unique<QSaveFile>(m_name);
        if (!m_file->open(QIODevice::WriteOnly))
            return Fail(m_file->errorString());
        out = m_file.get();
    }
    m_open = true;
    const QByteArray headers = HeaderBytes(FileHeader(layout), InfoHeader(layout));
    if (!out || out->write(headers) != headers.size())
        return Fail(out ? out->errorString() : QString());
    m_written = kHeaderBytes;
    return true;
}

bool BandWriter::CheckBand(std::int64_t size)
{
    if (!m_open)
        return Fail(QStringLiteral("the file is not open"));
    if (size <= 0 || size % m_layout.Row != 0 || size > m_layout.FileBytes() - m_written)
        return Fail(QStringLiteral("the band of %1 bytes does not fit the picture").arg(size));
    return true;
}

bool BandWriter::WriteBand(const char* data, std::int64_t size)
{
    m_error.clear();
    if (!CheckBand(size))
        return false;
    QIODevice* out = m_file ? m_file.get() : m_device;
    // A short write is followed by one for the rest, which gives the reason.
    for (std::int64_t done = 0; done < size;) {
        const qint64 n = out->write(data + done, size - done);
        if (n <= 0)
            return Fail(out->errorString());
        done += n;
    }
    return Wrote(size);
}

bool BandWriter::WriteTiles(const TileRows* tiles, int count, std::int64_t rows)
{
    m_error.clear();
    if (m_open && !TilesFitBand(tiles, count, rows, m_layout.Row))
        return Fail(QStringLiteral("the band's tiles do not fit the picture"));
    if (!CheckBand(rows * m_layout.Row))
        return false;
#ifdef Q_OS_UNIX
    if (m_file) {
        if (!m_file->flush())
            return Fail(m_file->errorString());
        const QString error = WriteTileRows(m_file->handle(), tiles, count, rows, m_layout.Row);
        if (!error.isEmpty())
            return Fail(error);
        return Wrote(rows * m_layout.Row);
    }
#endif
    GatherBand(tiles, count, rows, m_layout.Row, m_band);
    return WriteBand(m_band.constData(), m_band.size());
}

bool BandWriter::Wrote(std::int64_t size)
{
    const std::int64_t at = m_written;
    m_written += size;
#ifdef Q_OS_LINUX
    // The disk starts on the band while the next one is made.
    if (m_file && m_file->flush())
        ::sync_file_range(m_file->handle(), at, size, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(at);
#endif
    if (m_written < m_layout.FileBytes())
        return true;
    m_open = false;
    m_band = QByteArray();
    if (m_file && !m_file->commit())
        return Fail(m_file->errorString());
    m_file.reset();
    m_complete = true;
    return true;
}

}  // namespace bmp
