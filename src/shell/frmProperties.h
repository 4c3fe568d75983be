// The "File Properties" tool window: facts about the active document window
// in a two-column list, and their export as a plain text report.
#pragma once

#include "model/PropertyRows.h"

#include <QByteArray>
#include <QWidget>

class QToolButton;
class QTreeWidget;

class frmProperties : public QWidget {
    Q_OBJECT
public:
    explicit frmProperties(QWidget* parent = nullptr);

    // Gives modView's tool-window registry the factory of this window; it
    // shows only the file rows, empty, while there is no document window.
    static void Register();

    // Both columns half as wide as the list.
    void PrepareWindow();
    // Asks for a file and writes the report of the list's rows to it. The
    // file is replaced whole or, when writing fails, left as it was.
    void SaveProperties();

    // The list's rows, and replacing them all.
    QList<PropertyRow> Rows() const;
    void SetRows(const QList<PropertyRow>& Rows);
    // The report of the rows: one line per row (the name padded to 24
    // characters, or 64 "-" for an empty name, then the value) and the
    // footer; lines end with CR LF.
    static QString ReportText(const QList<PropertyRow>& Rows);

    QTreeWidget* ListProperties = nullptr;
    QToolButton* cmdSaveProperties = nullptr;

protected:
    bool event(QEvent* e) override;
};
