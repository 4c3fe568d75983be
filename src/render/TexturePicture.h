// Reading a texture picture: from a regular file only (a named pipe or a
// device is refused without waiting on it), and no larger than the device
// takes a side, larger pictures read reduced while they are decoded (JPEG
// pictures of any size within the memory of the device's largest texture).
// A JPEG, BMP, GIF or PNG picture that cannot be read whole is refused with
// the reason.
#pragma once

#include "platform/JpegReader.h"

class QWidget;

namespace render {

// The picture in 32-bit RGB; a null one with the error and the reason.
using TexturePicture = platform::PictureRead;

TexturePicture ReadTexturePicture(const QString& FileName);

// "Unable to Load Texture: " with the file, the error and the reason
// (critical icon).
void ShowTextureMessage(const QString& FileName, const QString& Error, const QString& Reason);

// Shows the texture, as the device reads it, in the picture window above
// `owner`; a texture that cannot be read gets the texture message. An empty
// name does nothing.
bool PreviewTexture(QWidget* owner, const QString& FileName);

}  // namespace render
