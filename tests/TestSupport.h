// Shared helpers for the tests.
#pragma once

#include <QString>

namespace testsupport {

// The folder of the small fixture files.
inline QString FixturePath(const QString& name)
{
    return QStringLiteral(CORVANE_FIXTURES) + QLatin1Char('/') + name;
}

}  // namespace testsupport
