/*
 * Reads a texture file as the device uses it, shows the message for a texture that failed, and
 * previews a texture. ReadTexturePicture opens the file through the platform's regular-file check
 * and decodes it within a memory cap taken from the device's largest texture. It then converts the
 * picture to opaque 32-bit RGB. PreviewTexture calls it, then either shows the picture or passes
 * its error and reason on to ShowTextureMessage.
 */
#include "render/TexturePicture.h"

#include "platform/Dialogs.h"
#include "platform/FileViewers.h"
#include "platform/RegularFile.h"
#include "platform/WholePicture.h"
#include "render/RenderDevice.h"

#include <QFile>
#include <QFileInfo>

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
    // When the file cannot be opened, its error also serves as the reason, so both lines of the
    // message are filled.
    if (!platform::OpenRegularFile(file, FileName, out.Error)) {
        out.Reason = out.Error;
        return out;
    }
    // A large picture is read reduced, within the memory of the largest
    // texture; one that cannot be read whole is refused.
    TexturePicture read = platform::ReadPicture(
        file, kAllocationLimitMiB, QSize(RenderDevice::MaxTextureWidth, RenderDevice::MaxTextureHeight));
    if (read.Image.isNull()) {
        // A decoder that gives neither a picture nor a reason still leaves the user a message.
        if (read.Reason.isEmpty())
            read.Reason = NoPicture;
        return read;
    }
    QImage image = std::move(read.Image);
    // Alpha dropped: the colour channels stay as they are.
    if (image.format() != QImage::Format_RGB32) {
        // Only pictures with an alpha channel go through ARGB32; all others convert straight to
        // RGB32.
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (image.format() == QImage::Format_ARGB32) {
            for (int y = 0; y < image.height(); ++y) {
                // ARGB32 in Qt is not premultiplied, so ORing in a full alpha byte leaves each
                // colour byte as stored, and reinterpreting the rows as RGB32 keeps the colours
                // exactly.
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
    // A null image is the only sign of failure; the error and reason come from ReadTexturePicture.
    if (texture.Image.isNull()) {
        ShowTextureMessage(FileName, texture.Error, texture.Reason);
        return false;
    }
    // The window title is the file name without its directories.
    platform::ShowPicture(owner, texture.Image, QFileInfo(FileName).fileName());
    return true;
}

}  // namespace render
