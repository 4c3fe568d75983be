// A file dialog's name box on the X server, ready to complete what is typed.
#pragma once

#include "XDesktop.h"

#include <QFileSystemModel>
#include <QLineEdit>
#include <QWidget>

namespace desktop {

// The dialog's name box, once the dialog has read the folder it shows: its
// completion list offers the folder's names only from then on.
inline QLineEdit* NameBoxOnceRead(QWidget* dialog, const QString& folder, int entries)
{
    auto* model = dialog->findChild<QFileSystemModel*>();
    const bool read = model && XDesktop::WaitFor([&] { return model->rowCount(model->index(folder)) >= entries; });
    return read ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
}

}  // namespace desktop
