// What the File Properties window lists.
#pragma once

#include "model/PropertyRows.h"
#include "shell/frmProperties.h"
#include "shell/modView.h"

#include <QStringList>

namespace testsupport {

inline frmProperties* FilePropertiesWindow()
{
    return qobject_cast<frmProperties*>(modView::GetToolWindow(modView::ToolWindow::FileProperties));
}

// The value of the first row named Name; "<none>" without one.
inline QString FilePropertyValue(const QString& Name)
{
    if (const frmProperties* w = FilePropertiesWindow()) {
        for (const PropertyRow& row : w->Rows()) {
            if (row.Name == Name)
                return row.Value;
        }
    }
    return QStringLiteral("<none>");
}

// The names of the rows after "MaterialCount": one per material.
inline QStringList FilePropertyMaterials()
{
    QStringList out;
    const frmProperties* w = FilePropertiesWindow();
    const QList<PropertyRow> rows = w ? w->Rows() : QList<PropertyRow>();
    bool after = false;
    for (const PropertyRow& row : rows) {
        if (after)
            out << row.Name;
        after = after || row.Name == QLatin1String("MaterialCount");
    }
    return out;
}

}  // namespace testsupport
