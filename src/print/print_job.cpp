#include "PrintOptions.h"
#include "PrintPage.h"
#include "PrintPasses.h"
#include "Printers.h"

#include "model/DrawingServices.h"
#include "model/PatternWindow.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/Dialogs.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

void Refused(const print::PrintDevice& device, const QString& reason)
{
    platform::MsgBox(QStringLiteral("Unable to print to %1: %2").arg(device.Name(), reason), platform::MsgButtons::OK,
                     platform::MsgIcon::Critical);
}

}  // namespace

void clsMesh::PrintData(const PrintOptions& Options) const
{
    const QList<print::Printer> printers = print::InstalledPrinters();
    const auto target = std::find_if(printers.begin(), printers.end(),
                                     [&](const print::Printer& p) { return p.DeviceName == Options.TargetPrinter; });
    if (target == printers.end() || !target->Open || !Options.Source || !Options.Source->GetPatternSampler())
        return;
    const std::int32_t copies = Options.NumberOfCopies;
    if (copies <= 0)
        return;
    const std::unique_ptr<print::PrintDevice> device = target->Open();
    if (!device)
        return;
    // True size: a canvas pixel is 1/C inch for a canvas of C = R x screen
    // dots per inch, and a page pixel 1/P inch for a printer of P.
    const double canvasDpi = Options.Source->GetPatternSampler()->GetCanvas().Resolution * modDrawing::GetScreenDPI();
    const double s = device->Resolution() / canvasDpi;
    if (!std::isfinite(s) || s <= 0)
        return;

    // The job begins with the first drawing; a page break takes effect only
    // when something follows it.
    QPainter painter;
    bool begun = false;
    bool pageBreak = false;
    QString reason;
    print::Page page(device->Page(), painter, [&](QPainter& p) {
        if (!begun) {
            if (!device->Begin(p, Options.Source->DocumentName(), reason))
                return false;
            begun = true;
        } else if (pageBreak) {
            device->NewPage(p);
        }
        pageBreak = false;
        return true;
    });
    for (std::int32_t copy = 1; copy <= copies && !page.Failed(); ++copy) {
        page.Reset();
        print::PrintCopy(*this, page, Options, s);
        page.Flush();
        if (copies > 1)
            pageBreak = true;
    }
    if (page.Failed()) {
        if (!reason.isEmpty())
            Refused(*device, reason);
        return;
    }
    if (begun && !device->End(painter, reason))
        Refused(*device, reason);
}
