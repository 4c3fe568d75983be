// The program's title, version and folder.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace platform {

inline QString AppTitle() { return QStringLiteral("Corvane"); }

constexpr int VersionMajor = 1;
constexpr int VersionMinor = 0;
constexpr int VersionRevision = 0;

// The folder that holds the program.
inline QString AppFolder() { return QCoreApplication::applicationDirPath(); }

}  // namespace platform
