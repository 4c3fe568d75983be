// Reading a JPEG picture reduced through the JPEG library: decoded at the
// smallest eighth of its size that is not smaller than the size asked for,
// then reduced row by row by area averaging, so that the picture is never
// held whole at its own size. Grey, RGB and CMYK pictures give the colours
// Qt's own JPEG reader gives.
#pragma once

#include "render/TexturePicture.h"

#include <QSize>

class QIODevice;

namespace render {

// Reads the JPEG picture from the start of `device`, each side reduced to at
// most that of `largest`, into a 32-bit RGB image. A picture that cannot be
// read (not a JPEG, truncated, damaged, of a kind the library does not
// decode) gives a null image, the library's message in Error and the reason
// in Reason.
TexturePicture ReadJpegReduced(QIODevice& device, QSize largest);

}  // namespace render
