// The rows of the file properties list: a name, a value and a bold flag.
// A row with an empty name and value is a separator; a heading is bold and
// has no value.
#pragma once

#include <QList>
#include <QString>

struct PropertyRow {
    QString Name;
    QString Value;
    bool Bold = false;
    bool operator==(const PropertyRow&) const = default;
};
