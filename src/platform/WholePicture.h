// Reading a picture the user gives only whole. Qt's readers give a BMP cut
// short, or a GIF whose image data is cut short or does not decode to all
// its pixels, with the part its file lacks filled in, without a word: such a
// picture is checked by its headers and a walk of its compressed data,
// without decoding pixels; extra bytes after the picture do not count.
#pragma once

#include "platform/JpegReader.h"

class QIODevice;

namespace platform {

// Reads the picture `device` holds from its start, its format told by its
// content, only whole: a JPEG through the JPEG library (ReadJpeg), any other
// through Qt's reader, with Qt's allocation limit `allocationLimitMiB`
// while it reads (0: none) and each side at most that of `largest` where
// the format can be read reduced. A picture that cannot be read gives a null
// image, the reader's message in Error and, where known, the reason in
// Reason (empty when Qt's reader failed without one).
PictureRead ReadPicture(QIODevice& device, int allocationLimitMiB, QSize largest = AnySize);

}  // namespace platform
