// The resident and peak resident memory of the benchmark process, and
// starting a new peak.
#pragma once

#include <QByteArray>
#include <QFile>

// The field `key` (such as "VmRSS:") of the process status, in MB; -1 when
// unknown.
inline double StatusMB(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// Resident memory now, in MB; -1 when unknown.
inline double ResidentMB() { return StatusMB("VmRSS:"); }

// Peak resident memory since the last reset, in MB; -1 when unknown.
inline double PeakMB() { return StatusMB("VmHWM:"); }

// Starts a new peak.
inline void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
