// Whether a BMP or GIF picture is held whole by its file. Qt's readers give
// such a picture with the part its file lacks filled in, without a word: a
// BMP cut short, a GIF whose image data is cut short or does not decode to
// all its pixels. The check reads the headers and walks the compressed data
// without decoding pixels; extra bytes after the picture do not count.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace platform {

// Why the picture that `device` holds from its start, in `format` as
// QImageReader names it, cannot be read whole: empty when it can, or when
// it is neither BMP nor GIF. Leaves `device` anywhere.
QString NotWholeReason(QIODevice& device, const QByteArray& format);

}  // namespace platform
