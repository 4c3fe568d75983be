// The printers a print can go to: the installed ones, in the platform's
// order, then "PDF", which writes a PDF file.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QPaintDevice;
class QPainter;

namespace print {

// One print job on one printer. The job begins at its first page, so a job
// that draws nothing leaves no trace.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // The page, measured before the job begins: the printable area in device
    // pixels, and the device's resolution for text.
    virtual QPaintDevice& Page() = 0;
    // Dots per inch across.
    virtual double Resolution() const = 0;
    // Starts the job titled `title` with `painter` open on it. False when it
    // does not start: `reason` is empty when the user cancelled, else it
    // says why.
    virtual bool Begin(QPainter& painter, const QString& title, QString& reason) = 0;
    virtual bool NewPage(QPainter& painter) = 0;
    // Ends the job; false with a reason when its output is not complete.
    virtual bool End(QPainter& painter, QString& reason) = 0;
    // The printer or file, as messages name it.
    virtual QString Name() const = 0;
};

struct Printer {
    QString DeviceName;
    std::function<std::unique_ptr<PrintDevice>()> Open;
};

// The name of the printer that writes a PDF file.
inline QString PdfPrinterName() { return QStringLiteral("PDF"); }

// The installed printers in the platform's order, then "PDF".
QList<Printer> InstalledPrinters();
// The "PDF" printer: A4 portrait, 600 dpi, no margins; it asks for the file
// when the job begins and moves it into place when the job ends.
std::unique_ptr<PrintDevice> OpenPdfPrinter();

// Tests: replaces the list of printers; an empty function restores it.
void SetPrinterSource(std::function<QList<Printer>()> source);

}  // namespace print
