#include "SaveFile.h"

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace platform {

SaveFile::SaveFile(const QString& path) : m_file(path) {}

bool SaveFile::Open()
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Fail(m_file.errorString());
    return true;
}

bool SaveFile::Write(const char* data, qint64 size)
{
    if (!Ok())
        return false;
    // A short write is followed by one for the rest, which gives the reason.
    while (size > 0) {
        const qint64 n = m_file.write(data, size);
        if (n <= 0)
            return Fail(m_file.errorString());
        data += n;
        size -= n;
    }
    return true;
}

bool SaveFile::Commit()
{
    if (Ok() && !m_file.flush())
        Fail(m_file.errorString());
    // Some file systems refuse bytes only when they reach the disk, and the
    // commit's own sync does not tell; a file that cannot be synced at all
    // (EINVAL) is taken as written.
    if (Ok() && ::fsync(m_file.handle()) != 0 && errno != EINVAL)
        Fail(qt_error_string(errno));
    if (Ok() && !m_file.commit())
        Fail(m_file.errorString());
    return Ok();
}

QString SaveFile::FailureText() const
{
    return QStringLiteral("Could not save \"%1\": %2").arg(m_file.fileName(), m_error);
}

bool SaveFile::Fail(const QString& reason)
{
    if (m_error.isEmpty())
        m_error = reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
    if (m_file.isOpen()) {
        m_file.cancelWriting();
        m_file.commit();
    }
    return false;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace platform
