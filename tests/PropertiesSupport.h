// What the File Properties window lists.
#pragma once

#include "model/PropertyRows.h"
#include "shell/DocumentWindowHost.h"
#include "shell/frmProperties.h"
#include "shell/modView.h"

#include <QAction>
#include <QStringList>

namespace testsupport {

inline frmProperties* FilePropertiesWindow()
{
    return qobject_cast<frmProperties*>(modView::GetToolWindow(modView::ToolWindow::FileProperties));
}

// File Properties shown through the File menu of Window while this lives,
// hidden afterwards: whether it shows is the program's, and outlives a test.
class FilePropertiesShown {
public:
    explicit FilePropertiesShown(const IDocumentWindow* Window)
    {
        if (!modView::FilePropertiesWindowVisible)
            modGlobal::FindMenuItem(Window, QStringLiteral("mnuFileProperties"))->trigger();
    }
    ~FilePropertiesShown()
    {
        if (modView::FilePropertiesWindowVisible)
            modView::ToggleFilePropertiesWindow();
    }
    FilePropertiesShown(const FilePropertiesShown&) = delete;
    FilePropertiesShown& operator=(const FilePropertiesShown&) = delete;
};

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
