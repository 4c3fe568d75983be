/*
 * Writes 24-bit BMP files: it builds the two headers, packs 32-bit pixels into padded bottom-up
 * rows, joins 24-bit tiles side by side into band rows, and streams the header and bands to a file
 * or a QIODevice. BandWriter needs Begin first, then WriteBand, WriteTiles or PutTiles calls until
 * Written reaches the layout's FileBytes; the call that takes the last byte finishes the file. For
 * a path, the bytes go through a Stream that fills one aligned buffer and pwrites it at rising
 * offsets, bypassing the page cache where the system allows it. PutTiles hands a band to the
 * stream's own thread, and every later call first joins that thread in Settle, which also reports
 * its error. Any failure goes through Fail, which drops the unfinished file.
 */
#include "BmpBandWriter.h"

#include "platform/SaveFile.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <vector>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <atomic>
#include <cstdlib>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

namespace bmp {

bool Layout::Fits() const
{
    // Row is checked against kMaxFileBytes before ImageBytes is used, so Row × Height stays well
    // inside 64 bits. For example, Width 1 gives Row 4, which passes because 4 ≥ 3 and 4 % 4 == 0.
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
    // The fields are written one after another with no padding: 2+4+2+2+4 = 14 bytes for the file
    // header and 40 for the info header, 54 in all. The order of the Put calls is the order of the
    // file.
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
    // This handles the 0 to 3 pixels left over, one byte at a time.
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
    // The mask picks bytes 0–2, 4–6, 8–10 and 12–14, and the -1 lanes zero the top four bytes,
    // which the next store overwrites.
    const __m128i order = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    std::int64_t x = 0;
    // At pixel x the store covers bytes 3x to 3x+16 of the row. With x+6 ≤ width that end is at
    // most 3·width−2, so the store never passes the row's 3·width pixel bytes; with x+5 it could
    // pass them by one.
    for (; x + 6 <= width; x += 4, s += 16, d += 12)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), order));
    // PackRow continues from the advanced pointers with the pixels left over.
    return PackRow(s, d, width - x);
}
using PackFn = uchar* (*)(const uchar*, uchar*, std::int64_t);
// The CPU check runs once, when the static is initialized, and chooses the routine used for every
// row.
const PackFn Pack = __builtin_cpu_supports("ssse3") ? PackRowSsse3 : PackRow;
#else
const auto Pack = PackRow;
#endif

}  // namespace

void BottomUpRows(const uchar* top, qsizetype pitch, std::int64_t width, std::int64_t height, QByteArray& out)
{
    out.resize(qsizetype(RowBytes(width) * height));
    BottomUpRows(top, pitch, width, height, out.data());
}

void BottomUpRows(const uchar* top, qsizetype pitch, std::int64_t width, std::int64_t height, char* row)
{
    const std::int64_t stride = RowBytes(width);
    // Starting at the source's last row makes the output's first row the picture's bottom row, as
    // the positive biHeight requires.
    for (std::int64_t y = height - 1; y >= 0; --y, row += stride) {
        const uchar* end = Pack(top + y * pitch, reinterpret_cast<uchar*>(row), width);
        // This zeroes the 0 to 3 pad bytes. For example, width 5 has 15 pixel bytes and a stride
        // of 16, so 1 pad byte.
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
        // A tile's last row ends at (rows−1)·Stride + 3·Width. For example, 2 rows with Stride 30
        // and Width 8 need 54 bytes. With zero rows the size is not checked.
        if (t.Width < 0 || t.Stride < 3 * t.Width || (rows > 0 && t.Size < (rows - 1) * t.Stride + 3 * t.Width))
            return false;
    }
    // All tiles together must be no wider than one band row.
    return UsedBytes(tiles, count) <= rowBytes && rows >= 0;
}

bool GatherBand(const TileRows* tiles, int count, std::int64_t rows, std::int64_t rowBytes, QByteArray& band)
{
    if (!TilesFitBand(tiles, count, rows, rowBytes))
        return false;
    const std::int64_t used = UsedBytes(tiles, count);
    // The band is resized only after the check, so a false result leaves it untouched.
    band.resize(qsizetype(rowBytes * rows));
    char* out = band.data();
    for (std::int64_t r = 0; r < rows; ++r) {
        for (int i = 0; i < count; ++i) {
            const std::int64_t n = 3 * tiles[i].Width;
            std::memcpy(out, tiles[i].Bytes + r * tiles[i].Stride, std::size_t(n));
            out += n;
        }
        // Each row's tail past the tiles is zeroed, up to rowBytes.
        std::memset(out, 0, std::size_t(rowBytes - used));
        out += rowBytes - used;
    }
    return true;
}

// ---- The file's bytes on their way ----------------------------------------

namespace {

// Bytes a piece of the file is written in; a multiple of the alignment.
constexpr std::int64_t PieceBytes = 4 << 20;
// Memory addresses, offsets and sizes of writes past the page cache are
// multiples of this.
constexpr std::int64_t Alignment = 4096;

}  // namespace

// The bytes of a file written from its start: gathered into one aligned
// piece and written piece by piece at its offset, straight to the disk when
// the system takes it so (else through the page cache, the disk set to work
// on each piece as soon as it is written). A band may be gathered and
// written on a thread of its own; until it is joined, only that thread
// touches the stream.
class BandWriter::Stream {
public:
    // The capacity is the file size rounded up to 4096 and capped at 4 MiB, so it is always a
    // multiple of Alignment, as aligned_alloc requires. For example, a 10,054-byte file gets
    // 12,288.
    Stream(int fd, std::int64_t fileBytes)
        : m_fd(fd), m_capacity(std::min(PieceBytes, (fileBytes + Alignment - 1) / Alignment * Alignment))
    {
        // A null buffer is reported by Put as ENOMEM.
        m_piece = static_cast<char*>(std::aligned_alloc(std::size_t(Alignment), std::size_t(m_capacity)));
#if defined(Q_OS_LINUX) && defined(O_DIRECT)
        const int flags = ::fcntl(fd, F_GETFL);
        // Direct writes are used only when both fcntl calls succeed.
        m_direct = flags != -1 && ::fcntl(fd, F_SETFL, flags | O_DIRECT) == 0;
#endif
    }
    ~Stream()
    {
        // Setting Stop makes the thread's next WritePiece fail with ECANCELED. Join must come
        // before free, because the thread may still be copying into the buffer.
        Stop = true;
        Join();
        std::free(m_piece);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Takes `size` bytes, writing each piece as it fills. False once a write
    // has failed (Errno tells why).
    bool Put(const char* data, std::int64_t size)
    {
        while (size > 0) {
            if (!m_piece)
                return Failed(ENOMEM);
            // A full piece is written at once, so every piece except the last is exactly
            // m_capacity bytes, and each offset stays a multiple of Alignment.
            const std::int64_t n = std::min(size, m_capacity - m_filled);
            std::memcpy(m_piece + m_filled, data, std::size_t(n));
            m_filled += n;
            data += n;
            size -= n;
            if (m_filled == m_capacity && !WritePiece())
                return false;
        }
        // A failure recorded earlier, even one on another call, still makes this return false.
        return Errno == 0;
    }
    // Takes the band GatherBand makes of the tiles, row by row.
    bool PutRows(const TileRows* tiles, int count, std::int64_t rows, std::int64_t rowBytes)
    {
        static const char zeros[4] = {};
        const std::int64_t padding = rowBytes - UsedBytes(tiles, count);
        for (std::int64_t r = 0; r < rows; ++r) {
            for (int i = 0; i < count; ++i)
                if (!Put(tiles[i].Bytes + r * tiles[i].Stride, 3 * tiles[i].Width))
                    return false;
            // The zero padding is copied from a 4-byte array in steps, so a padding of any length
            // works.
            for (std::int64_t left = padding; left > 0; left -= 4)
                if (!Put(zeros, std::min<std::int64_t>(left, 4)))
                    return false;
        }
        return true;
    }
    // Writes what is left of the last piece.
    bool Finish()
    {
        // A tail that is not whole blocks cannot be written past the page cache, so the descriptor
        // is switched to buffered writes first.
        if (m_filled % Alignment != 0)
            Buffered();
        return m_filled == 0 || WritePiece();
    }

    // Runs `job` on a thread of its own (or here, when no thread can be had).
    void Start(std::function<void()> job)
    {
        try {
            m_thread = std::thread(std::move(job));
        } catch (const std::system_error&) {
            job();
        }
    }
    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    // The destructor sets this, and WritePiece checks it before each piece.
    std::atomic<bool> Stop{false};
    // The error stays 0 until a write fails. BandWriter reads it after Join or after a Put or
    // PutRows call made on its own thread.
    int Errno = 0;

private:
    bool Failed(int error)
    {
        Errno = error;
        return false;
    }
    // Writes the piece at its offset; empties it.
    bool WritePiece()
    {
        if (Stop)
            return Failed(ECANCELED);
        // This holds the piece's start for the writeback request after the loop.
        const std::int64_t at = m_offset;
        // pwrite may write fewer bytes than asked for, so the loop goes on from where it stopped.
        for (std::int64_t done = 0; done < m_filled;) {
            const ssize_t n = ::pwrite(m_fd, m_piece + done, std::size_t(m_filled - done), off_t(m_offset));
            if (n < 0 && errno == EINTR)
                continue;
            // Past the page cache the system may want other sizes or
            // alignments: the rest goes through it.
            if (n < 0 && errno == EINVAL && m_direct) {
                Buffered();
                continue;
            }
            if (n < 0)
                return Failed(errno);
            // A write of zero bytes would otherwise loop forever, so it counts as an I/O error.
            if (n == 0)
                return Failed(EIO);
            done += n;
            m_offset += n;
        }
#ifdef Q_OS_LINUX
        // With buffered writes, writeback of the piece's range starts at once without waiting, so
        // dirty pages of a large file do not pile up.
        if (!m_direct)
            ::sync_file_range(m_fd, at, m_offset - at, SYNC_FILE_RANGE_WRITE);
#else
        Q_UNUSED(at);
#endif
        m_filled = 0;
        return true;
    }
    void Buffered()
    {
#if defined(Q_OS_LINUX) && defined(O_DIRECT)
        // This clears O_DIRECT on the descriptor. m_direct becomes false even if fcntl fails.
        if (m_direct) {
            const int flags = ::fcntl(m_fd, F_GETFL);
            if (flags != -1)
                ::fcntl(m_fd, F_SETFL, flags & ~O_DIRECT);
        }
#endif
        m_direct = false;
    }

    int m_fd = -1;
    bool m_direct = false;
    char* m_piece = nullptr;
    std::int64_t m_capacity = 0;
    std::int64_t m_filled = 0;  // bytes in the piece
    std::int64_t m_offset = 0;  // of the piece in the file
    std::thread m_thread;
};

// The path constructor sets m_toFile, which sends Begin down the SaveFile and Stream branch; the
// device constructor leaves it false.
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
    // The stream goes first: its destructor stops and joins the thread before the SaveFile that
    // owns the descriptor is dropped.
    m_stream.reset();
    // An uncommitted file removes its temporary file when it goes.
    m_file.reset();
    m_open = false;
    m_band = QByteArray();
    m_writing.clear();
    m_spare.clear();
}

bool BandWriter::Begin(const Layout& layout)
{
    m_error.clear();
    // A writer takes one Begin. A second Begin fails here without dropping the file.
    if (m_open || m_complete) {
        m_error = QStringLiteral("the file has been begun");
        return false;
    }
    // The layout is stored before the check, so Picture() reports even a rejected layout.
    m_layout = layout;
    if (!layout.Fits())
        return Fail(QStringLiteral("a picture of %1 × %2 pixels takes %3 bytes; a BMP file holds at most "
                                   "4294967295 bytes and 2147483647 pixels a side")
                        .arg(layout.Width)
                        .arg(layout.Height)
                        .arg(layout.FileBytes()));
    const QByteArray headers = HeaderBytes(FileHeader(layout), InfoHeader(layout));
    if (m_toFile) {
        const QStorageInfo disk(QFileInfo(m_name).absolutePath());
        // When the disk's state cannot be read, the space check is skipped and writing goes ahead.
        if (disk.isValid() && disk.isReady() && disk.bytesAvailable() < layout.FileBytes())
            return Fail(QStringLiteral("the picture takes %1 bytes and the disk has %2 bytes free")
                            .arg(layout.FileBytes())
                            .arg(disk.bytesAvailable()));
        m_file = std::make_unique<platform::SaveFile>(m_name);
        if (!m_file->Open())
            return Fail(m_file->Error());
        m_stream = std::make_unique<Stream>(m_file->Handle(), layout.FileBytes());
        m_open = true;
        // The headers only fill the start of the first piece; they reach the disk with that piece.
        if (!m_stream->Put(headers.constData(), headers.size()))
            return Fail(qt_error_string(m_stream->Errno));
    } else {
        m_open = true;
        // A null device fails with an empty error text.
        if (!m_device || m_device->write(headers) != headers.size())
            return Fail(m_device ? m_device->errorString() : QString());
    }
    m_written = kHeaderBytes;
    return true;
}

bool BandWriter::CheckBand(std::int64_t size)
{
    if (!m_open)
        return Fail(QStringLiteral("the file is not open"));
    // A band must be whole rows and no more than what is left. For example, with Row 16 and Height
    // 10 (214 bytes in all), 48 bytes after the headers fit (3 rows), while 176 do not (11 rows in
    // 160 bytes).
    if (size <= 0 || size % m_layout.Row != 0 || size > m_layout.FileBytes() - m_written)
        return Fail(QStringLiteral("the band of %1 bytes does not fit the picture").arg(size));
    return true;
}

bool BandWriter::Settle()
{
    if (!m_stream)
        return true;
    // This waits for a band given to PutTiles. It then returns that band's buffers to the spares
    // and reports the thread's error here, at the next call.
    m_stream->Join();
    for (TileBytes& t : m_writing)
        m_spare.push_back(std::move(t.Bytes));
    m_writing.clear();
    if (m_stream->Errno != 0)
        return Fail(qt_error_string(m_stream->Errno));
    return true;
}

bool BandWriter::WriteBand(const char* data, std::int64_t size)
{
    m_error.clear();
    // Settle comes first, so the stream is never touched while its thread still writes.
    if (!Settle() || !CheckBand(size))
        return false;
    if (m_stream) {
        if (!m_stream->Put(data, size))
            return Fail(qt_error_string(m_stream->Errno));
        return Wrote(size);
    }
    // A short write is followed by one for the rest, which gives the reason.
    for (std::int64_t done = 0; done < size;) {
        const qint64 n = m_device->write(data + done, size - done);
        if (n <= 0)
            return Fail(m_device->errorString());
        done += n;
    }
    return Wrote(size);
}

bool BandWriter::WriteTiles(const TileRows* tiles, int count, std::int64_t rows)
{
    m_error.clear();
    if (!Settle())
        return false;
    // When the file is not open, the tile check is skipped and CheckBand gives the error.
    if (m_open && !TilesFitBand(tiles, count, rows, m_layout.Row))
        return Fail(QStringLiteral("the band's tiles do not fit the picture"));
    if (!CheckBand(rows * m_layout.Row))
        return false;
    if (m_stream) {
        if (!m_stream->PutRows(tiles, count, rows, m_layout.Row))
            return Fail(qt_error_string(m_stream->Errno));
        return Wrote(rows * m_layout.Row);
    }
    // m_band is kept between bands, so its memory is reused for a device. The check inside
    // WriteBand repeats the one made above.
    GatherBand(tiles, count, rows, m_layout.Row, m_band);
    return WriteBand(m_band.constData(), m_band.size());
}

bool BandWriter::PutTiles(std::vector<TileBytes> tiles, std::int64_t rows)
{
    std::vector<TileRows> views;
    views.reserve(tiles.size());
    for (const TileBytes& t : tiles)
        views.push_back({t.Bytes.constData(), t.Bytes.size(), t.Width, t.Stride});
    // A device, or a writer that is not open, takes the band at once. The tiles' memory comes back
    // as spares only while the file stays open.
    if (!m_stream || !m_open) {
        const bool ok = WriteTiles(views.data(), int(views.size()), rows);
        if (m_open)
            for (TileBytes& t : tiles)
                m_spare.push_back(std::move(t.Bytes));
        return ok;
    }
    m_error.clear();
    if (!Settle())
        return false;
    if (!TilesFitBand(views.data(), int(views.size()), rows, m_layout.Row))
        return Fail(QStringLiteral("the band's tiles do not fit the picture"));
    if (!CheckBand(rows * m_layout.Row))
        return false;
    // The tiles' bytes stay where they are while the thread writes them.
    m_writing = std::move(tiles);
    Stream* stream = m_stream.get();
    const std::int64_t row = m_layout.Row;
    // The raw pointer stays valid because the Stream joins its thread before it is destroyed.
    stream->Start([stream, views = std::move(views), rows, row] {
        stream->PutRows(views.data(), int(views.size()), rows, row);
    });
    // The band counts as written before it reaches the disk. If it is the last band, Wrote settles
    // and finishes at once, so that call reports any failure.
    return Wrote(rows * m_layout.Row);
}

// The spares are handed over, and the writer keeps an empty list.
std::vector<QByteArray> BandWriter::TakeSpare() { return std::exchange(m_spare, {}); }

bool BandWriter::Wrote(std::int64_t size)
{
    m_written += size;
    if (m_written < m_layout.FileBytes())
        return true;
    // The final settle makes sure a background band has been written before the last piece goes
    // out.
    if (!Settle())
        return false;
    if (m_stream && !m_stream->Finish())
        return Fail(qt_error_string(m_stream->Errno));
    // The stream is dropped before Commit, so nothing writes to the handle once the file takes its
    // name.
    m_stream.reset();
    m_open = false;
    m_band = QByteArray();
    if (m_file && !m_file->Commit())
        return Fail(m_file->Error());
    m_file.reset();
    m_complete = true;
    return true;
}

}  // namespace bmp
