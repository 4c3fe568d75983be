// A small reader of uncompressed 24-bit BMP files for the tests: the two
// headers, and pixels by top-down coordinates read from the file as they are
// asked for, so that large files are never held in memory.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <cstdint>

namespace testsupport {

class BmpReader {
public:
    explicit BmpReader(const QString& path) : m_file(path)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            return;
        Header = m_file.read(54);
        if (Header.size() != 54)
            return;
        const auto* h = reinterpret_cast<const uchar*>(Header.constData());
        bfType = qFromLittleEndian<std::uint16_t>(h);
        bfSize = qFromLittleEndian<std::uint32_t>(h + 2);
        bfReserved1 = qFromLittleEndian<std::uint16_t>(h + 6);
        bfReserved2 = qFromLittleEndian<std::uint16_t>(h + 8);
        bfOffBits = qFromLittleEndian<std::uint32_t>(h + 10);
        biSize = qFromLittleEndian<std::uint32_t>(h + 14);
        biWidth = qFromLittleEndian<std::int32_t>(h + 18);
        biHeight = qFromLittleEndian<std::int32_t>(h + 22);
        biPlanes = qFromLittleEndian<std::uint16_t>(h + 26);
        biBitCount = qFromLittleEndian<std::uint16_t>(h + 28);
        biCompression = qFromLittleEndian<std::uint32_t>(h + 30);
        biSizeImage = qFromLittleEndian<std::uint32_t>(h + 34);
        biXPelsPerMeter = qFromLittleEndian<std::int32_t>(h + 38);
        biYPelsPerMeter = qFromLittleEndian<std::int32_t>(h + 42);
        biClrUsed = qFromLittleEndian<std::uint32_t>(h + 46);
        biClrImportant = qFromLittleEndian<std::uint32_t>(h + 50);
        FileSize = m_file.size();
    }

    // A 24-bit BI_RGB picture whose rows the file holds.
    bool Valid() const
    {
        return Header.size() == 54 && bfType == 0x4D42 && biBitCount == 24 && biCompression == 0 && biWidth > 0 &&
               biHeight != 0 && FileSize >= std::int64_t(bfOffBits) + Stride() * Height();
    }
    std::int64_t Width() const { return biWidth; }
    std::int64_t Height() const { return biHeight < 0 ? -std::int64_t(biHeight) : biHeight; }
    // Bytes of one stored row.
    std::int64_t Stride() const { return (std::int64_t(biWidth) * 24 + 31) / 32 * 4; }

    // Row y counted from the top of the picture, as stored (padding included).
    QByteArray Row(std::int64_t y)
    {
        if (y < 0 || y >= Height())
            return {};
        const std::int64_t stored = biHeight > 0 ? Height() - 1 - y : y;
        if (!m_file.seek(std::int64_t(bfOffBits) + stored * Stride()))
            return {};
        return m_file.read(Stride());
    }
    // Pixel (x, y) from the top-left corner as 0x00RRGGBB; -1 outside.
    std::int64_t Pixel(std::int64_t x, std::int64_t y)
    {
        if (x < 0 || x >= Width() || y < 0 || y >= Height())
            return -1;
        const std::int64_t stored = biHeight > 0 ? Height() - 1 - y : y;
        if (!m_file.seek(std::int64_t(bfOffBits) + stored * Stride() + 3 * x))
            return -1;
        const QByteArray p = m_file.read(3);
        if (p.size() != 3)
            return -1;
        const auto* b = reinterpret_cast<const uchar*>(p.constData());
        return std::int64_t(b[2]) << 16 | std::int64_t(b[1]) << 8 | b[0];
    }

    QByteArray Header;  // the first 54 bytes
    std::int64_t FileSize = 0;
    std::uint16_t bfType = 0;
    std::uint32_t bfSize = 0;
    std::uint16_t bfReserved1 = 0, bfReserved2 = 0;
    std::uint32_t bfOffBits = 0;
    std::uint32_t biSize = 0;
    std::int32_t biWidth = 0, biHeight = 0;
    std::uint16_t biPlanes = 0, biBitCount = 0;
    std::uint32_t biCompression = 0, biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0, biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0, biClrImportant = 0;

private:
    QFile m_file;
};

// A whole file's bytes (empty when it cannot be read).
inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Writes `bytes` as the whole file; false when it cannot.
inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
// The names of the files in a folder, hidden ones included.
inline QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace testsupport
