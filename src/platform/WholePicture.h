// Whether a BMP or GIF picture is held whole by its file. Qt's readers give
// such a picture with the part its file lacks filled in, without a word: a
// BMP cut short, a GIF whose image data is cut short or does not decode to
// all its pixels. The check reads the headers and walks the compressed data
// without decoding pixels; extra bytes after the picture do not count.
#pragma once

#include "platform/JpegReader.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace platform {

// Reads the picture `device` holds from its start, its format told by its
// content, only whole: a JPEG through the JPEG library (ReadJpeg), any other
// through Qt's reader, with Qt's allocation limit `allocationLimitMiB`
// while it reads (0: none) and each side at most that of `largest` where
// the format can be read reduced. A picture that cannot be read gives a null
// image, the reader's message in Error and, where known, the reason in
// Reason (empty when Qt's reader failed without one).
PictureRead ReadPicture(QIODevice& device, int allocationLimitMiB,
                        QSize largest = QSize(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));

// Why the picture that `device` holds from its start, in `format` as
// QImageReader names it, cannot be read whole: empty when it can, or when
// it is neither BMP nor GIF. Leaves `device` anywhere.
QString NotWholeReason(QIODevice& device, const QByteArray& format);

}  // namespace platform
