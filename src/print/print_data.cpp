// Printing a document window.
#include "PrintOptions.h"
#include "frmPrint.h"

#include "model/clsMesh.h"
#include "platform/NumberText.h"
#include "shell/frmPattern.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

// The Print window's settings, read and converted as one step: when one
// does not convert, nothing is printed.
void frmPattern::PrintData()
{
    // Without the Print window or a document engine there is nothing to print.
    const frmPrint* form = frmPrint::Instance();
    const std::shared_ptr<clsMesh> document = GetMeshEngine();
    if (!form || !document)
        return;
    const QString printer = form->cboPrinter->currentText();
    const QString copiesText = form->txtNumberOfCopies->text();
    const QString lineSizeText = form->txtDrawWidth->text();
    // Any state but unchecked counts as on, so a partially checked box prints.
    const auto on = [](const QCheckBox* box) { return box->checkState() != Qt::Unchecked; };
    PrintOptions o;
    o.PrintSegments = on(form->chkSegments);
    o.PrintSegmentPoints = on(form->chkSegmentPoints);
    o.PrintMesh = on(form->chkMesh);
    o.PrintMeshPoints = on(form->chkMeshPoints);
    o.PrintElements = on(form->chkElements);
    o.PrintElementPoints = on(form->chkElementPoints);
    o.PrintJoints = on(form->chkJoints);
    o.PrintJointPoints = on(form->chkJointPoints);
    o.PrintPointNumbers = on(form->chkPointNumbers);
    const std::optional<double> lineSize = platform::ToDouble(lineSizeText);
    const std::optional<std::int32_t> copies = platform::ToLong(copiesText);
    // A text that fails to convert ends the print silently; the range of copies is not checked
    // here.
    if (!lineSize || !copies)
        return;
    o.TargetPrinter = printer;
    o.NumberOfCopies = *copies;
    // The window itself is passed as Source.
    o.Source = this;
    o.LineSize = *lineSize;
    document->PrintData(o);
}
