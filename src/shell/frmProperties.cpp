/*
 * Lists facts about the active document window in a two-column tool window and saves them as a
 * text report. LoadFileProperties builds the rows (a bold File header, filename, window title and
 * a blank separator, then the render engine's rows with another blank, then the mesh's rows) and
 * hands them to SetRows, which replaces every item. Activating the window reloads them.
 * SaveProperties reads the items back through Rows, formats them with ReportText and writes them
 * through SaveFile.
 */
#include "frmProperties.h"

#include "ImageLists.h"
#include "frmPattern.h"
#include "modGlobal.h"
#include "modView.h"
#include "model/clsMesh.h"
#include "platform/Dialogs.h"
#include "platform/SaveFile.h"
#include "render/clsDirectX.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr int NameWidth = 24;
constexpr int RuleWidth = 64;

// 64 "-" characters, the report's separator line.
QString Rule() { return modGlobal::PadRight(QString(), RuleWidth, QStringLiteral("-")); }

}  // namespace

frmProperties::frmProperties(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmProperties"));
    setWindowTitle(QStringLiteral("File Properties"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Taller than a short screen: the controls scroll there.
    QWidget* content = modView::ScrollingContent(this);
    content->setFixedSize(300, 420);

    auto* frame = new QFrame(content);
    frame->setGeometry(0, 0, 300, 420);
    ListProperties = new QTreeWidget(frame);
    ListProperties->setObjectName(QStringLiteral("ListProperties"));
    ListProperties->setAccessibleName(QStringLiteral("File Properties"));
    ListProperties->setColumnCount(2);
    ListProperties->setHeaderHidden(true);
    ListProperties->setRootIsDecorated(false);
    ListProperties->setGeometry(8, 8, 284, 370);

    cmdSaveProperties = new QToolButton(frame);
    cmdSaveProperties->setObjectName(QStringLiteral("cmdSaveProperties"));
    cmdSaveProperties->setToolTip(QStringLiteral("Save Properties"));
    cmdSaveProperties->setAccessibleName(QStringLiteral("Save Properties"));
    cmdSaveProperties->setIcon(ImageLists::Toolbar().Icon(QStringLiteral("Save")));
    // The button's right edge, 267 + 25 = 292, lines up with the list's, 8 + 284.
    cmdSaveProperties->setGeometry(292 - 25, 384, 25, 25);
    connect(cmdSaveProperties, &QToolButton::clicked, this, [this] { SaveProperties(); });

    PrepareWindow();
}

void frmProperties::Register()
{
    // The second callback loads with no window, so only the file rows are listed, without engine
    // rows.
    modView::RegisterToolWindow(
        modView::ToolWindow::FileProperties, [] { return new frmProperties; },
        [](QWidget*) { modView::LoadFileProperties(nullptr); });
}

void frmProperties::PrepareWindow()
{
    // The 284-pixel list gives 142 per column.
    const int half = ListProperties->width() / 2;
    ListProperties->setColumnWidth(0, half);
    ListProperties->setColumnWidth(1, half);
}

bool frmProperties::event(QEvent* e)
{
    // Reloads on each activation so the list follows the document window that is active then.
    if (e->type() == QEvent::WindowActivate)
        modView::LoadFileProperties(modGlobal::ActiveDocumentWindow());
    return QWidget::event(e);
}

QList<PropertyRow> frmProperties::Rows() const
{
    QList<PropertyRow> rows;
    for (int i = 0; i < ListProperties->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListProperties->topLevelItem(i);
        // Boldness is read from the name column; SetRows bolds both columns, so a row keeps it
        // through a round trip.
        rows.append({item->text(0), item->text(1), item->font(0).bold()});
    }
    return rows;
}

void frmProperties::SetRows(const QList<PropertyRow>& Rows)
{
    // clear() deletes the old items; the new ones are added in one batch, and the tree owns them.
    ListProperties->clear();
    QList<QTreeWidgetItem*> items;
    for (const PropertyRow& row : Rows) {
        auto* item = new QTreeWidgetItem(QStringList{row.Name, row.Value});
        if (row.Bold) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
            item->setFont(1, bold);
        }
        items.append(item);
    }
    ListProperties->addTopLevelItems(items);
}

QString frmProperties::ReportText(const QList<PropertyRow>& Rows)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (const PropertyRow& row : Rows) {
        // "Filename" gets 16 trailing spaces before its value; a row with an empty name becomes a
        // rule followed by its value.
        const QString head = row.Name.isEmpty() ? Rule() : modGlobal::PadRight(row.Name, NameWidth, QStringLiteral(" "));
        text += head + row.Value + crlf;
    }
    // Four blank lines, then the program name framed by two rules above and two below.
    text += crlf.repeated(4);
    text += Rule() + crlf + Rule() + crlf;
    text += QStringLiteral("Quarnel") + crlf;
    text += Rule() + crlf + Rule() + crlf;
    return text;
}

void frmProperties::SaveProperties()
{
    const QString name = platform::GetSaveFileName(this, QStringLiteral("Save"), QStringLiteral("Text Files | *.txt"));
    // An empty name means the dialog was cancelled.
    if (name.isEmpty())
        return;
    // The old file stays whole until the new one is complete.
    platform::SaveFile file(name);
    // Write runs only after Open succeeds and Commit only after Write; any failure shows the
    // file's own failure text. The text is encoded in the local 8-bit codec.
    if (!file.Open() || !file.Write(ReportText(Rows()).toLocal8Bit()) || !file.Commit())
        platform::MsgBox(file.FailureText(), platform::MsgButtons::OK, platform::MsgIcon::Critical);
}

void modView::LoadFileProperties(IDocumentWindow* window)
{
    auto* properties = qobject_cast<frmProperties*>(GetToolWindow(ToolWindow::FileProperties));
    // Nothing to fill while the tool window does not exist.
    if (!properties)
        return;
    const frmPattern* active = frmPattern::ActiveDocumentWindow();
    // Filename and title come from the active document window, whichever window was passed; the
    // empty last row is a separator.
    QList<PropertyRow> rows = {
        {QStringLiteral("File"), QString(), true},
        {QStringLiteral("Filename"), active ? active->getFileName() : QString()},
        {QStringLiteral("Window"), active ? active->windowTitle() : QString()},
        {},
    };
    // Engine rows are added only for a frmPattern; a null or other window gets just the file rows.
    if (const frmPattern* w = dynamic_cast<frmPattern*>(window)) {
        if (const std::shared_ptr<clsDirectX> engine = w->GetRenderEngine()) {
            engine->LoadProperties(rows);
            // Separates the render engine's rows from the mesh's.
            rows.append(PropertyRow{});
        }
        if (const std::shared_ptr<clsMesh> mesh = w->GetMeshEngine())
            mesh->LoadProperties(rows);
    }
    properties->SetRows(rows);
}
