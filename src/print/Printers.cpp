/*
 * Supplies the list of print targets and the two device kinds behind it: SystemPrinter wraps a
 * QPrinter for an installed printer, and PdfPrinter writes through a QPdfWriter into a temporary
 * file. Each list entry's Open makes a fresh device only when a print runs. The caller then
 * measures Page and Resolution, calls Begin with a QPainter, NewPage between pages and End once. A
 * function held in a local static can replace the whole list.
 */
#include "Printers.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace print {

namespace {

// Function-local static, so it exists at its first use; an empty function means the platform list
// is used.
std::function<QList<Printer>()>& Source()
{
    static std::function<QList<Printer>()> source;
    return source;
}

class SystemPrinter : public PrintDevice {
public:
    explicit SystemPrinter(const QPrinterInfo& info) : m_printer(info, QPrinter::HighResolution)
    {
        // Pages begin at the printable area the printer reports, without
        // margins of Qt's own.
        const QPageLayout layout = m_printer.pageLayout();
        m_printer.setPageMargins(layout.minimumMargins(), layout.units());
    }
    QPaintDevice& Page() override { return m_printer; }
    double Resolution() const override { return m_printer.resolution(); }
    bool Begin(QPainter& painter, const QString& title, QString& reason) override
    {
        m_printer.setDocName(title);
        if (painter.begin(&m_printer))
            return true;
        reason = QStringLiteral("The printer did not accept the job.");
        return false;
    }
    bool NewPage(QPainter&) override { return m_printer.newPage(); }
    bool End(QPainter& painter, QString& reason) override
    {
        // Both the painter's end and the printer's state must be good for the job to count as
        // complete.
        if (painter.end() && m_printer.printerState() != QPrinter::Error)
            return true;
        reason = QStringLiteral("The printer did not complete the job.");
        return false;
    }
    QString Name() const override { return m_printer.printerName(); }

private:
    QPrinter m_printer;
};

void PdfLayout(QPdfWriter& writer)
{
    // Used for both the measuring writer and the real one, so the page measured before Begin
    // matches the page written.
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

// Written into a temporary file beside the chosen one, which replaces that
// file only when the whole document is written.
class PdfPrinter : public PrintDevice {
public:
    // m_layout's output goes to an unopened buffer; it only answers Page and Resolution before any
    // file is chosen.
    PdfPrinter() : m_layout(&m_nowhere) { PdfLayout(m_layout); }
    QPaintDevice& Page() override { return m_layout; }
    double Resolution() const override { return m_layout.resolution(); }
    bool Begin(QPainter& painter, const QString& title, QString& reason) override
    {
        const QString filter = QStringLiteral("PDF | *.pdf");
        // The window the print was asked from (Print's own button) owns
        // the dialog.
        m_target = platform::GetSaveFileName(QApplication::activeWindow(), QStringLiteral("Print"), filter);
        // A cancelled dialog returns false with `reason` left empty.
        if (m_target.isEmpty())
            return false;
        const QFileInfo target(m_target);
        // The temporary file sits in the target's directory, so the final rename stays on one file
        // system; for a.pdf it is .a.pdf.XXXXXX, with the X's filled in by QTemporaryFile.
        m_file = std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                                                  + QStringLiteral(".XXXXXX"));
        if (!m_file->open()) {
            reason = m_file->errorString();
            return false;
        }
        m_writer = std::make_unique<QPdfWriter>(m_file.get());
        PdfLayout(*m_writer);
        m_writer->setTitle(title);
        if (painter.begin(m_writer.get()))
            return true;
        reason = m_file->errorString();
        return false;
    }
    bool NewPage(QPainter&) override { return m_writer && m_writer->newPage(); }
    bool End(QPainter& painter, QString& reason) override
    {
        const bool ended = painter.end();
        m_writer.reset();
        // On any of these failures the temporary file keeps auto-remove and is deleted along with
        // m_file, leaving the chosen file untouched.
        if (!ended || m_file->error() != QFileDevice::NoError || (m_file->isOpen() && !m_file->flush())) {
            reason = m_file->errorString();
            return false;
        }
        m_file->close();
        const QFileInfo old(m_target);
        // A replaced file keeps its permissions; a new one gets owner read-write and read for
        // group and others.
        m_file->setPermissions(old.exists() ? old.permissions()
                                            : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        std::error_code ec;
        // The error-code overload reports failure in ec instead of throwing, and the rename
        // replaces an existing target.
        std::filesystem::rename(m_file->fileName().toStdString(), m_target.toStdString(), ec);
        if (ec) {
            reason = QString::fromStdString(ec.message());
            return false;
        }
        // Only now is the file kept; up to this point destroying m_file removes it.
        m_file->setAutoRemove(false);
        return true;
    }
    QString Name() const override { return m_target; }

private:
    QBuffer m_nowhere;
    QPdfWriter m_layout;  // measures the page; never painted on
    QString m_target;
    std::unique_ptr<QTemporaryFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
};

}  // namespace

QList<Printer> InstalledPrinters()
{
    if (Source())
        return Source()();
    QList<Printer> out;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        out.append({info.printerName(), [info] { return std::make_unique<SystemPrinter>(info); }});
    out.append({PdfPrinterName(), &OpenPdfPrinter});
    return out;
}

std::unique_ptr<PrintDevice> OpenPdfPrinter() { return std::make_unique<PdfPrinter>(); }

void SetPrinterSource(std::function<QList<Printer>()> source) { Source() = std::move(source); }

}  // namespace print
