#include "Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace platform {
namespace {
MsgHandler& Handler()
{
    static MsgHandler h;
    return h;
}
FileDialogHandler& FileHandler()
{
    static FileDialogHandler h;
    return h;
}

// "Corvane | *.xml" becomes "Corvane (*.xml)".
QString QtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i].trimmed() + QStringLiteral(" (") + parts[i + 1].trimmed() + QLatin1Char(')');
    return out.isEmpty() ? filter : out.join(QStringLiteral(";;"));
}

QString AskFile(bool save, QWidget* parent, const QString& caption, const QString& filter,
                const QString& initialPath)
{
    if (FileHandler())
        return FileHandler()(FileDialogCall{save, caption, filter, initialPath});
    return save ? QFileDialog::getSaveFileName(parent, caption, initialPath, QtFilter(filter))
                : QFileDialog::getOpenFileName(parent, caption, initialPath, QtFilter(filter));
}
}  // namespace

MsgResult MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& caption)
{
    const QString title = caption.isEmpty() ? QStringLiteral("Corvane") : caption;
    if (Handler())
        return Handler()(MsgCall{text, buttons, icon, title});

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case MsgIcon::None: break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    switch (buttons) {
    case MsgButtons::OK: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // The pointer is the arrow while the box is up, even during a busy operation.
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const int answer = box.exec();
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    switch (answer) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    default: return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::OK;
    }
}

void SetMsgBoxHandler(MsgHandler handler) { Handler() = std::move(handler); }
void SetFileDialogHandler(FileDialogHandler handler) { FileHandler() = std::move(handler); }

QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& filter,
                        const QString& initialPath)
{
    return AskFile(false, parent, caption, filter, initialPath);
}

QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                        const QString& initialPath)
{
    return AskFile(true, parent, caption, filter, initialPath);
}

}  // namespace platform
