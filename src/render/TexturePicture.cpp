#include "render/TexturePicture.h"

#include "platform/Dialogs.h"
#include "platform/FileViewers.h"
#include "platform/RegularFile.h"
#include "platform/WholePicture.h"
#include "render/RenderDevice.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace render {

namespace {

// Decoded at most the device's largest texture: 4 bytes a pixel.
constexpr int kAllocationLimitMiB =
    int(qint64(RenderDevice::MaxTextureWidth) * RenderDevice::MaxTextureHeight * 4 / (1024 * 1024));

const QString NoPicture =
    QStringLiteral("The file was read, but it holds no picture in a format this program reads.");

}  // namespace

TexturePicture ReadTexturePicture(const QString& FileName)
{
    TexturePicture out;
    QFile file;
    if (!platform::OpenRegularFile(file, FileName, out.Error)) {
        out.Reason = out.Error;
        return out;
    }
    const QSize largest(RenderDevice::MaxTextureWidth, RenderDevice::MaxTextureHeight);
    // The format is told by the content. A JPEG is read by the JPEG
    // library: refused when it cannot be read whole, and a large one read
    // reduced within the memory of the largest texture. Other pictures are
    // read by Qt, and a BMP or GIF refused when it cannot be read whole.
    QImageReader reader(&file);
    reader.setAllocationLimit(kAllocationLimitMiB);
    const QByteArray format = reader.format();  // Qt tells it only before the read
    QImage image;
    if (format == "jpeg" && file.seek(0)) {
        TexturePicture jpeg = platform::ReadJpeg(file, kAllocationLimitMiB, largest);
        if (jpeg.Image.isNull())
            return jpeg;
        image = std::move(jpeg.Image);
    } else {
        const QSize size = reader.size();
        const bool reduce = size.isValid() && (size.width() > largest.width() || size.height() > largest.height());
        if (reduce)
            reader.setScaledSize(size.boundedTo(largest));
        image = reader.read();
        if (image.isNull()) {
            out.Error = reader.errorString();
            out.Reason = reduce && !reader.supportsOption(QImageIOHandler::ScaledSize)
                             ? QStringLiteral("The picture of %1 x %2 pixels is larger than %3 a side, and its "
                                              "format cannot be read reduced.")
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(RenderDevice::MaxTextureWidth)
                             : NoPicture;
            return out;
        }
        // Qt's reader fills in what a cut BMP or GIF lacks.
        out.Reason = platform::NotWholeReason(file, format);
        if (!out.Reason.isEmpty()) {
            out.Error = out.Reason;
            return out;
        }
    }
    // Alpha dropped: the colour channels stay as they are.
    if (image.format() != QImage::Format_RGB32) {
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (image.format() == QImage::Format_ARGB32) {
            for (int y = 0; y < image.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    row[x] |= 0xFF000000u;
            }
            image.reinterpretAsFormat(QImage::Format_RGB32);
        }
    }
    out.Image = std::move(image);
    return out;
}

void ShowTextureMessage(const QString& FileName, const QString& Error, const QString& Reason)
{
    platform::MsgBox(QStringLiteral("Unable to Load Texture: ") + FileName + QLatin1Char('\n') +
                         QStringLiteral("DirectX Error: ") + Error + QLatin1Char('\n') +
                         QStringLiteral("Additional Info: ") + Reason,
                     platform::MsgButtons::OK, platform::MsgIcon::Critical);
}

bool PreviewTexture(QWidget* owner, const QString& FileName)
{
    if (FileName.isEmpty())
        return false;
    const TexturePicture texture = ReadTexturePicture(FileName);
    if (texture.Image.isNull()) {
        ShowTextureMessage(FileName, texture.Error, texture.Reason);
        return false;
    }
    platform::ShowPicture(owner, texture.Image, QFileInfo(FileName).fileName());
    return true;
}

}  // namespace render
