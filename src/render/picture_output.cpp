// Read-back of rendered frames into 24-bit rows, the BMP files of a
// production render, and the output picture of a preview.
#include "clsDirectX.h"

#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Surface.h"
#include "render/RenderDevice.h"
#include "render/Spread.h"

#include <QDir>
#include <cmath>

namespace {

// The largest tile side read back: that of the largest back buffer.
constexpr std::int64_t MaxTileSide = RenderDevice::MaxBackBufferSide;
// Rows written at a time when saving the output picture.
constexpr std::int64_t SaveBandBytes = 4 << 20;

// v rounded to a whole number, halves to even; nullopt when not finite or
// beyond 64 bits' reach.
std::optional<std::int64_t> Whole(double v)
{
    if (!(std::fabs(v) < 9.0e15))
        return std::nullopt;
    return std::int64_t(std::nearbyint(v));
}

// The 32-bit picture of 24-bit bottom-up rows.
QImage ImageOfRows(const QByteArray& rows, std::int64_t width, std::int64_t height, std::int64_t stride)
{
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (std::int64_t y = 0; y < height; ++y) {
        const auto* s = reinterpret_cast<const uchar*>(rows.constData() + (height - 1 - y) * stride);
        auto* d = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (std::int64_t x = 0; x < width; ++x, s += 3)
            d[x] = qRgb(s[2], s[1], s[0]);
    }
    return image;
}

}  // namespace

const TileBuffer* clsDirectX::GetTileBuffer(std::int32_t Index) const
{
    render::WaitLater();
    return Index >= 1 && Index <= TileBufferCount && std::size_t(Index) < TileBuffers.size() ? &TileBuffers[Index]
                                                                                            : nullptr;
}

void clsDirectX::BuildByteBuffer(platform::Surface& Target, double OffsetX, double OffsetY, double X, double Y,
                                 double ABX, double ABY)
{
    // One tile read back at a time.
    render::WaitLater();
    TileBuffer tile;
    // The memory of a tile written before, when there is one.
    if (!SpareTileBytes.empty()) {
        tile.Bytes = std::move(SpareTileBytes.back());
        SpareTileBytes.pop_back();
    }
    tile.OffsetX = OffsetX;
    tile.OffsetY = OffsetY;
    tile.ABX = ABX;
    tile.ABY = ABY;
    const auto left = Whole(X), top = Whole(Y), right = Whole(X + ABX), bottom = Whole(Y + ABY);
    std::int64_t width = left && right ? *right - *left : 0;
    std::int64_t height = top && bottom ? *bottom - *top : 0;
    if (width < 1 || height < 1 || width > MaxTileSide || height > MaxTileSide)
        width = height = 0;  // no pixels
    const std::int64_t stride = bmp::RowBytes(width);

    const QImage* back = Device ? &Device->BackBuffer() : nullptr;
    const QRect rect = width ? QRect(int(*left), int(*top), int(width), int(height)) : QRect();
    if (back && !rect.isEmpty() && back->rect().contains(rect)) {
        const uchar* first = back->constBits() + rect.top() * back->bytesPerLine() + 4 * qsizetype(rect.left());
        // Bands of rows side by side, each into its place, while the caller
        // goes on: whatever changes the buffer or uses the tile buffers
        // waits for them first. The bytes keep their place as the tile moves.
        tile.Bytes.resize(qsizetype(stride * height));
        char* rows = tile.Bytes.data();
        const qsizetype pitch = back->bytesPerLine();
        const int parts = render::SpreadParts(height);
        render::SpreadLater(parts, [=](int part) {
            const std::int64_t y0 = height * part / parts, y1 = height * (part + 1) / parts;
            bmp::BottomUpRows(first + y0 * pitch, pitch, width, y1 - y0, rows + (height - y1) * stride);
        });
        // Shown as read. The device's own window shows the whole frame
        // already, since the device presented it there.
        if (&Target != PresentParameters.DeviceWindow || rect != back->rect()) {
            const QImage shown(first, rect.width(), rect.height(), back->bytesPerLine(), QImage::Format_RGB32);
            if (Target.ScaleWidth() > rect.width() || Target.ScaleHeight() > rect.height())
                Target.Cls();
            Target.PaintPicture(shown, QRectF(0, 0, rect.width(), rect.height()), QRectF(shown.rect()));
        }
    } else {
        // No device, or a rectangle it does not hold: the cleared target's
        // colour, where the device holds no pixels.
        Target.Cls();
        const QRgb background = platform::ToQColor(Target.BackColor).rgb();
        QImage part;
        if (width) {
            part = QImage(rect.size(), QImage::Format_RGB32);
            part.fill(background);
            if (back) {
                const QRect inside = rect.intersected(back->rect());
                for (int y = inside.top(); y <= inside.bottom() && !inside.isEmpty(); ++y)
                    std::memcpy(part.scanLine(y - rect.top()) + 4 * (inside.left() - rect.left()),
                                back->constScanLine(y) + 4 * inside.left(), 4 * std::size_t(inside.width()));
            }
            bmp::BottomUpRows(part.constBits(), part.bytesPerLine(), width, height, tile.Bytes);
            Target.PaintPicture(part, QRectF(0, 0, width, height), QRectF(part.rect()));
        }
    }
    tile.Stride = std::int32_t(stride);
    const bmp::Layout layout{width, height, stride};
    tile.FileHeader = bmp::FileHeader(layout);
    tile.InfoHeader = bmp::InfoHeader(layout);
    tile.Tag = QString();

    if (TileBuffers.empty())
        TileBuffers.emplace_back();  // entry 0
    TileBuffers.resize(std::size_t(TileBufferCount) + 1);
    TileBuffers.push_back(std::move(tile));
    ++TileBufferCount;
}

bool clsDirectX::FailRenderFile(QString Reason)
{
    const QString name = RenderOutputFile ? RenderOutputFile->Name() : QString();
    RenderOutputFile.reset();
    SpareTileBytes.clear();
    platform::MsgBox(QStringLiteral("Could not write \"%1\": %2").arg(QDir::toNativeSeparators(name), Reason),
                     platform::MsgButtons::OK, platform::MsgIcon::Critical);
    return false;
}

bool clsDirectX::RenderToFile(bool Initialize, const QString& FileName, const QString& FileType, std::int32_t NX,
                              std::int32_t NY, double ABX, double ABY)
{
    // The band's tiles, taken whole before the list is emptied.
    render::WaitLater();
    std::vector<TileBuffer> tiles;
    if (NX >= 1 && NX <= TileBufferCount) {
        tiles.reserve(std::size_t(NX));
        for (std::int32_t i = 1; i <= NX; ++i)
            tiles.push_back(std::move(TileBuffers[std::size_t(i)]));
    }
    ClearTileBuffers();
    if (FileType != BitmapFileType)
        return true;

    if (Initialize) {
        RenderOutputFile.reset();
        const auto width = Whole(double(NX) * ABX), height = Whole(double(NY) * ABY);
        const bmp::Layout layout = bmp::Layout::OfPicture(width ? *width : 0, height ? *height : 0);
        RenderOutputFile = std::make_shared<bmp::BandWriter>(FileName);
        if (!RenderOutputFile->Begin(layout))
            return FailRenderFile(RenderOutputFile->Error());
    } else if (!RenderOutputFile || !RenderOutputFile->Open() || RenderOutputFile->Name() != FileName) {
        // The file was never begun, or has stopped and been reported.
        return false;
    }

    const auto rows = Whole(ABY);
    if (tiles.size() != std::size_t(NX) || !rows)
        return FailRenderFile(QStringLiteral("the band's tiles do not fit the picture"));
    // The band is written while the next one is rendered; the memory of the
    // band written before comes back for the next band's tiles.
    std::vector<bmp::TileBytes> parts;
    for (TileBuffer& t : tiles)
        parts.push_back({std::move(t.Bytes), t.InfoHeader.biWidth, t.Stride});
    tiles.clear();
    const bool written = RenderOutputFile->PutTiles(std::move(parts), *rows);
    if (!written)
        return FailRenderFile(RenderOutputFile->Error());
    for (QByteArray& bytes : RenderOutputFile->TakeSpare())
        SpareTileBytes.push_back(std::move(bytes));
    if (RenderOutputFile->Complete()) {
        RenderOutputFile.reset();
        SpareTileBytes.clear();
    }
    return true;
}

void clsDirectX::BuildCurrentOutputPicture(platform::Surface& Source)
{
    ClearTileBuffers();
    const double width = std::nearbyint(Source.ScaleWidth());
    const double height = std::nearbyint(Source.ScaleHeight());
    BuildByteBuffer(Source, 0, 0, 0, 0, width, height);
    render::WaitLater();
    const TileBuffer& tile = TileBuffers.back();
    CurrentOutputPicture = ImageOfRows(tile.Bytes, tile.InfoHeader.biWidth, tile.InfoHeader.biHeight, tile.Stride);
    Refresh(Source, Source.BackColor);
    ClearTileBuffers();
}

void clsDirectX::DrawCurrentOutputPicture(platform::Surface& Target) const
{
    if (CurrentOutputPicture.isNull())
        return;
    Target.PaintPicture(CurrentOutputPicture, QRectF(0, 0, Target.ScaleWidth(), Target.ScaleHeight()),
                        QRectF(CurrentOutputPicture.rect()));
}

bool clsDirectX::SavePreview(const QString& FileName)
{
    if (CurrentOutputPicture.isNull())
        return false;
    const QImage picture = CurrentOutputPicture.format() == QImage::Format_RGB32
                               ? CurrentOutputPicture
                               : CurrentOutputPicture.convertToFormat(QImage::Format_RGB32);
    const std::int64_t width = picture.width(), height = picture.height();
    bmp::BandWriter file(FileName);
    bool ok = file.Begin(bmp::Layout::OfPicture(width, height));
    // Bands from the bottom of the picture up.
    const std::int64_t band = std::max<std::int64_t>(1, SaveBandBytes / bmp::RowBytes(width));
    for (std::int64_t end = height; ok && end > 0; end -= band) {
        const std::int64_t begin = std::max<std::int64_t>(0, end - band);
        const QByteArray rows =
            bmp::BottomUpRows(picture.constScanLine(int(begin)), picture.bytesPerLine(), width, end - begin);
        ok = file.WriteBand(rows.constData(), rows.size());
    }
    if (!ok)
        platform::MsgBox(QDir::toNativeSeparators(FileName) + QStringLiteral(": ") + file.Error(),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical);
    return ok;
}
