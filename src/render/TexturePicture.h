// Reading a texture picture: from a regular file only (a named pipe or a
// device is refused without waiting on it), and no larger than the device
// takes a side, larger pictures read reduced while they are decoded (JPEG
// pictures of any size within the memory of the device's largest texture).
#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace render {

struct TexturePicture {
    QImage Image;    // 32-bit RGB; null when it could not be read
    QString Error;   // why the picture could not be read
    QString Reason;  // what the system says of the file
};

TexturePicture ReadTexturePicture(const QString& FileName);

// "Unable to Load Texture: " with the file, the error and the reason
// (critical icon).
void ShowTextureMessage(const QString& FileName, const QString& Error, const QString& Reason);

// Shows the texture, as the device reads it, in the picture window above
// `owner`; a texture that cannot be read gets the texture message. An empty
// name does nothing.
bool PreviewTexture(QWidget* owner, const QString& FileName);

}  // namespace render
