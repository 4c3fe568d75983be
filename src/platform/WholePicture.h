// Reading a picture the user gives only whole. Qt's readers give a BMP cut
// short, or a GIF whose image data is cut short or does not decode to all
// its pixels, with the part its file lacks filled in, without a word: such a
// picture, and a PNG, is checked by its headers and a walk of its data
// (chunks, runs or codes), without decoding pixels; extra bytes after the
// picture do not count. A picture never holds memory its file did not fill:
// the pixels a run-length coded BMP skips are palette entry 0, and a colour
// table is filled up with black to every index its pixels can hold.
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
// Reason: truncated, damaged, or larger than the limit (empty when Qt's
// reader failed on a format not checked here).
PictureRead ReadPicture(QIODevice& device, int allocationLimitMiB, QSize largest = AnySize);

}  // namespace platform
