// 24-bit BMP pictures written band by band: the two headers, then each
// band of whole rows appended, a file's bytes in large pieces in file
// order. Sizes and offsets are 64-bit throughout; the size fields of the
// headers are the unsigned 32-bit values the format holds.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
namespace platform {
class SaveFile;
}

namespace bmp {

// The two headers, field by field; the file holds them packed (14 and 40
// bytes), little-endian.
struct BITMAPFILEHEADER {
    std::uint16_t bfType = 0x4D42;  // "BM"
    std::uint32_t bfSize = 0;
    std::uint16_t bfReserved1 = 0;
    std::uint16_t bfReserved2 = 0;
    std::uint32_t bfOffBits = 54;
};
struct BITMAPINFOHEADER {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;  // positive: rows bottom-up
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 24;
    std::uint32_t biCompression = 0;  // BI_RGB
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};


constexpr std::int64_t kHeaderBytes = 54;
constexpr std::int64_t kMaxSide = 2147483647;
constexpr std::int64_t kMaxFileBytes = 4294967295;

// Bytes of one 24-bit row of `width` pixels, padded to a multiple of 4.
constexpr std::int64_t RowBytes(std::int64_t width) { return (width * 24 + 31) / 32 * 4; }

// The shape of one 24-bit picture file.
struct Layout {
    std::int64_t Width = 0;   // pixels
    std::int64_t Height = 0;  // pixels, rows stored bottom-up
    std::int64_t Row = 0;     // bytes of one file row (S)

    static Layout OfPicture(std::int64_t width, std::int64_t height) { return {width, height, RowBytes(width)}; }
    std::int64_t ImageBytes() const { return Row * Height; }
    std::int64_t FileBytes() const { return kHeaderBytes + ImageBytes(); }
    // Whether a BMP file can hold it: each side 1 to 2,147,483,647 pixels,
    // whole padded rows, and a file of at most 4,294,967,295 bytes.
    bool Fits() const;
};

// The headers of a 24-bit picture; the size fields wrap to 32 bits, so only
// a layout that Fits gives true values.
BITMAPFILEHEADER FileHeader(const Layout& layout);
BITMAPINFOHEADER InfoHeader(const Layout& layout);
// The 54 bytes of the two headers as the file holds them.
QByteArray HeaderBytes(const BITMAPFILEHEADER& file, const BITMAPINFOHEADER& info);

// The 24-bit rows of a block of 32-bit pixels (bytes blue, green, red,
// unused) `width` × `height`, whose top row starts at `top` and whose rows lie
// `pitch` bytes apart: bottom row first, blue, green, red, each row padded
// with zeros to RowBytes(width).
QByteArray BottomUpRows(const uchar* top, qsizetype pitch, std::int64_t width, std::int64_t height);
// The same into `out`, whose memory is reused when it has the size.
void BottomUpRows(const uchar* top, qsizetype pitch, std::int64_t width, std::int64_t height, QByteArray& out);
// The same into the RowBytes(width) × height bytes at `out`.
void BottomUpRows(const uchar* top, qsizetype pitch, std::int64_t width, std::int64_t height, char* out);

// The 24-bit rows of one tile: `Width` pixels a row, rows `Stride` bytes apart.
struct TileRows {
    const char* Bytes = nullptr;
    std::int64_t Size = 0;  // bytes at Bytes
    std::int64_t Width = 0;
    std::int64_t Stride = 0;
};
// Whether `count` tiles side by side make `rows` rows of `rowBytes` bytes:
// they are no wider than a row and each holds the rows.
bool TilesFitBand(const TileRows* tiles, int count, std::int64_t rows, std::int64_t rowBytes);
// Joins `count` tiles side by side into `rows` rows of `rowBytes` bytes:
// each band row holds the pixels of that row of every tile, left to right,
// then zeros to its end. False, and `band` untouched, when they do not fit.
bool GatherBand(const TileRows* tiles, int count, std::int64_t rows, std::int64_t rowBytes, QByteArray& band);

// The 24-bit rows of one tile that a writer keeps until they are written.
struct TileBytes {
    QByteArray Bytes;
    std::int64_t Width = 0;
    std::int64_t Stride = 0;
};

// One picture file being written. Opened on a path, the bytes go to a
// temporary file in the same folder that takes the path's name after the
// last band; until then an existing file of that name stays as it is, and
// a writer dropped unfinished removes its temporary file. The file is
// written from its start in large aligned pieces, straight to the disk
// (past the page cache) where the system allows it. Opened on a device, the
// bytes go to the device as they come (tests, measurements).
class BandWriter {
public:
    explicit BandWriter(const QString& path);
    BandWriter(QIODevice& device, const QString& name);
    ~BandWriter();
    BandWriter(const BandWriter&) = delete;
    BandWriter& operator=(const BandWriter&) = delete;

    // Checks that the picture fits a BMP file and, for a path, the free
    // space of its disk; then writes the headers. False with Error() set,
    // and nothing written.
    bool Begin(const Layout& layout);
    // Appends `size` bytes of whole rows; after the last row of the picture
    // the file is complete (and takes its name). False with Error() set when
    // the bytes cannot be written or do not fit the picture: the file is
    // then dropped.
    bool WriteBand(const char* data, std::int64_t size);
    // Appends the band GatherBand makes of `count` tiles and `rows` rows, in
    // the same way. A file takes it straight from the tiles' rows, so the
    // band is never held whole; a device takes it gathered, in one write.
    bool WriteTiles(const TileRows* tiles, int count, std::int64_t rows);
    // Appends the band of `tiles` and `rows` rows like WriteTiles, but a file
    // writes it on a thread of its own while the caller goes on (one band at
    // a time): the tiles' bytes come back through TakeSpare once written.
    // A band that could not be written is told by the next call, or by the
    // last band's, which gives false with Error() set and drops the file.
    bool PutTiles(std::vector<TileBytes> tiles, std::int64_t rows);
    // The memory of tiles whose band has been written, for the next band's.
    std::vector<QByteArray> TakeSpare();
    // Drops an unfinished file (waiting for a band being written).
    void Discard();

    const QString& Name() const { return m_name; }
    const Layout& Picture() const { return m_layout; }
    // Bytes taken so far, headers included.
    std::int64_t Written() const { return m_written; }
    bool Open() const { return m_open; }
    bool Complete() const { return m_complete; }
    const QString& Error() const { return m_error; }

    class Stream;

private:
    bool Fail(const QString& error);
    // Checks a band of `size` bytes against what is left of the picture.
    bool CheckBand(std::int64_t size);
    // Waits for the band being written; false, the file dropped, when it
    // could not be written.
    bool Settle();
    // Notes `size` bytes taken; completes the file after the last row.
    bool Wrote(std::int64_t size);

    QString m_name;
    std::unique_ptr<platform::SaveFile> m_file;
    std::unique_ptr<Stream> m_stream;  // the file's bytes on their way
    QIODevice* m_device = nullptr;
    bool m_toFile = false;
    Layout m_layout;
    std::int64_t m_written = 0;
    bool m_open = false;
    bool m_complete = false;
    QString m_error;
    QByteArray m_band;  // a gathered band, for a device
    std::vector<TileBytes> m_writing;  // the band the stream's thread writes
    std::vector<QByteArray> m_spare;
};

}  // namespace bmp
