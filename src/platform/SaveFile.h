// A file saved atomically: the old file at the path stays byte for byte
// until every byte of the new one has been written.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace platform {

// Writes go straight to the system, unbuffered, so that no byte waits for
// the commit: QSaveFile does not report a failure to write bytes it still
// buffers when it commits. The first failure keeps the system's reason
// (say "No space left on device"); the temporary file goes when the save
// fails or the object goes uncommitted.
class SaveFile {
public:
    explicit SaveFile(const QString& path);

    bool Open();
    // Writes all `size` bytes, or fails.
    bool Write(const char* data, qint64 size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    // Replaces the old file with the new one when every byte was written;
    // otherwise removes the new one and leaves the old one.
    bool Commit();
    // The open file's descriptor, for writing past Write.
    int Handle() const { return m_file.handle(); }
    bool Ok() const { return m_error.isEmpty(); }
    const QString& Error() const { return m_error; }
    // What the user is told of a failed save: the path and the reason.
    QString FailureText() const;

private:
    // Keeps the first reason; the new file goes.
    bool Fail(const QString& reason);

    QSaveFile m_file;
    QString m_error;
};

// A file size limit (ulimit -f) then fails a write past it with "File too
// large", as a full disk fails it, instead of ending the program.
void IgnoreFileSizeSignal();

}  // namespace platform
