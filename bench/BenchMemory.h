// The peak resident memory of the benchmark process, and starting a new peak.
#pragma once

#include <QByteArray>
#include <QFile>

// Peak resident memory since the last reset, in MB; -1 when unknown.
inline double PeakMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// Starts a new peak.
inline void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
