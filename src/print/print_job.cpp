#include "PrintOptions.h"
#include "PrintPasses.h"
#include "Printers.h"

#include "model/DrawingServices.h"
#include "model/PatternWindow.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/Dialogs.h"
#include "platform/PageSurface.h"

#include <QPainter>
#include <algorithm>

namespace {

// A printer page that knows whether anything was drawn on it.
class JobPage : public platform::PageSurface {
public:
    using PageSurface::PageSurface;
    bool Drawn = false;

protected:
    void Changed() override { Drawn = true; }
    bool RoundPens() const override { return true; }
};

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
    const double f = platform::Single(device->Resolution() / modDrawing::GetScreenDPI());
    const double s = f * Options.Source->GetPatternSampler()->GetCanvas().Resolution;

    JobPage page(device->Page());
    QPainter painter;
    bool begun = false;
    bool pageBreak = false;
    for (std::int32_t copy = 1; copy <= copies; ++copy) {
        page.Cls();
        page.Drawn = false;
        print::PrintCopy(*this, page, Options, s);
        if (page.Drawn) {
            // The job begins with its first drawing; a page break takes
            // effect only when something follows it.
            if (!begun) {
                QString reason;
                if (!device->Begin(painter, reason)) {
                    if (!reason.isEmpty())
                        Refused(*device, reason);
                    return;
                }
                begun = true;
                // Lines and text on the page stay sharp.
                painter.setRenderHint(QPainter::LosslessImageRendering);
            } else if (pageBreak) {
                device->NewPage(painter);
            }
            pageBreak = false;
            page.Finish(&painter);
            if (const auto& observe = print::PageObserver())
                observe(page.Store());
        }
        if (copies > 1)
            pageBreak = true;
    }
    QString reason;
    if (begun && !device->End(painter, reason))
        Refused(*device, reason);
}
