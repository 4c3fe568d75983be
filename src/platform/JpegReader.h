// Reading a JPEG picture through the JPEG library, at its own size or
// reduced, and only whole: a picture whose data is cut short or damaged is
// refused with the reason, never given with a part filled in.
//
// At its own size a picture comes as Qt's own JPEG reader gives it: grey in
// 8 bits, RGB and CMYK in 32-bit RGB, with the same colours, and no turn
// from the file's orientation tag. Larger than asked, it is decoded at the
// smallest eighth of its size that is not smaller than the size asked for,
// then reduced row by row by area averaging into 32-bit RGB, so that it is
// never held whole at its own size.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <limits>

class QIODevice;

namespace platform {

// No bound on a picture's sides.
inline const QSize AnySize(std::numeric_limits<int>::max(), std::numeric_limits<int>::max());

struct PictureRead {
    QImage Image;    // null when the picture could not be read
    QString Error;   // what the reader says
    QString Reason;  // why the picture could not be read
};

// The reasons a picture is refused for, `format` naming its kind ("JPEG"):
// the file ends before the picture does; the picture of `size` pixels takes
// `bytes`, more than the `allocationLimitMiB` a picture is read into.
QString TruncatedReason(const QString& format);
QString TooLargeReason(const QString& format, QSize size, qint64 bytes, int allocationLimitMiB);

// Reads the JPEG picture from the start of `device`, each side reduced to at
// most that of `largest` (by default at its own size). A picture whose image
// would take more than `allocationLimitMiB` (0: no limit) is refused, as is
// one that cannot be read whole (not a JPEG, truncated, damaged, of a kind the
// library does not decode): a null image, the library's message in Error
// and the reason in Reason.
PictureRead ReadJpeg(QIODevice& device, int allocationLimitMiB, QSize largest = AnySize);

}  // namespace platform
