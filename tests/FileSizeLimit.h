// A file size limit standing in for a full disk, and what a test looks at
// after a save that it stopped.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <csignal>
#include <sys/resource.h>

namespace testsupport {

// While it lives, a write past `bytes` fails with "File too large" instead
// of stopping the program; both the limit and the signal come back after.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes) : m_signal(std::signal(SIGXFSZ, SIG_IGN))
    {
        m_held = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        const rlimit small{rlim_t(bytes), m_old.rlim_max};
        m_set = m_held && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_held)
            setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Set() const { return m_set; }

private:
    void (*m_signal)(int);
    rlimit m_old{};
    bool m_held = false;
    bool m_set = false;
};

inline QByteArray BytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The names of the files in the folder, hidden ones too.
inline QStringList FileNamesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace testsupport
