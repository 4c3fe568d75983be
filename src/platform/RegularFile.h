// Opening a file for reading only when it is a regular file: a named pipe
// or a device is refused without waiting on it or reading it.
#pragma once

#include <QString>

class QFile;

namespace platform {

// Opens `file` read-only on `path` when that is a regular file (a link to
// one included). Otherwise false, with the reason in `error`.
bool OpenRegularFile(QFile& file, const QString& path, QString& error);

}  // namespace platform
