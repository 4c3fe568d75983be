// What a list shows against the item it is on.
#pragma once

#include <QComboBox>
#include <QStringList>
#include <QWidget>
#include <string>

namespace testsupport {

// The lists of the window that show another text than the item they are on
// (no item: no text), each as its name, its text and its item's text;
// empty where there are none.
inline std::string ListsOffTheirItem(const QWidget* window)
{
    QStringList off;
    for (const QComboBox* list : window->findChildren<QComboBox*>()) {
        const QString item = list->itemText(list->currentIndex());
        if (list->currentText() != item)
            off << QStringLiteral("%1 shows \"%2\" on \"%3\"").arg(list->objectName(), list->currentText(), item);
    }
    return off.join(QStringLiteral("; ")).toStdString();
}

}  // namespace testsupport
