/*
 * Builds the Print tool window: two group boxes of labels, number boxes and check boxes, plus two
 * buttons. They are placed in design units through platform::DesignLayout and applied together.
 * The controls stay in public members that frmPattern::PrintData reads when Print is pressed, and
 * the printer list is filled once at construction. The window is made through the factory Register
 * hands to modView and is found again through Instance.
 */
#include "frmPrint.h"

#include "Printers.h"

#include "platform/DesignLayout.h"
#include "shell/frmPattern.h"
#include "shell/modGlobal.h"
#include "shell/modView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmPrint::frmPrint(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Print"));
    setAccessibleName(QStringLiteral("Print"));
    // A fixed-size tool window with title, close and minimise buttons only.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
    // Taller than a short screen: the controls scroll there.
    QWidget* content = modView::ScrollingContent(this);
    // Every Place below uses the units of this 4080 by 4665 design, and nothing takes effect until
    // Apply.
    platform::DesignLayout layout(content, 4080, 4665);

    // The helpers capture layout and content by reference, so they serve only inside this
    // constructor.
    const auto frame = [&](const QString& title, double l, double t, double w, double h) {
        auto* box = new QGroupBox(title, content);
        layout.Place(box, l, t, w, h);
        return box;
    };
    const auto label = [&](QWidget* in, const QString& text, double l, double t, double w, double h) {
        layout.Place(new QLabel(text, in), l, t, w, h);
    };
    // Number boxes are right-aligned and select their whole text on focus, so typing replaces the
    // value.
    const auto number = [&](QWidget* in, const char* name, const QString& name4, const QString& text, double l,
                            double t, double w, double h) {
        auto* box = new QLineEdit(text, in);
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleName(name4);
        box->setAlignment(Qt::AlignRight);
        modGlobal::SelectAllOnFocus(box);
        layout.Place(box, l, t, w, h);
        return box;
    };
    // Every object box starts checked, so a new window prints every kind of object; all boxes
    // share height 255.
    const auto check = [&](QWidget* in, const char* name, const QString& caption, double l, double t, double w) {
        auto* box = new QCheckBox(caption, in);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(true);
        layout.Place(box, l, t, w, 255);
        return box;
    };
    const auto button = [&](const char* name, const QString& caption, double l) {
        auto* b = new QPushButton(caption, content);
        b->setObjectName(QString::fromLatin1(name));
        // Buttons differ only in left edge and caption.
        layout.Place(b, l, 4200, 1335, 375);
        return b;
    };

    QGroupBox* printer = frame(QStringLiteral("Printer"), 120, 0, 3855, 1215);
    label(printer, QStringLiteral("Device Name"), 120, 360, 1575, 255);
    cboPrinter = new QComboBox(printer);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    cboPrinter->setAccessibleName(QStringLiteral("Device Name"));
    // Editable with NoInsert: a typed name is used as it stands but never added to the list, and
    // the print matches the exact text.
    cboPrinter->setEditable(true);
    cboPrinter->setInsertPolicy(QComboBox::NoInsert);
    layout.Place(cboPrinter, 120, 600, 2655, 315);
    label(printer, QStringLiteral("Copies"), 3000, 360, 615, 255);
    txtNumberOfCopies = number(printer, "txtNumberOfCopies", QStringLiteral("Copies"), QStringLiteral("1"), 3000, 600,
                               615, 285);

    QGroupBox* objects = frame(QStringLiteral("Objects"), 120, 1320, 3855, 2775);
    chkSegments = check(objects, "chkSegments", QStringLiteral("Segments"), 120, 360, 1695);
    chkSegmentPoints = check(objects, "chkSegmentPoints", QStringLiteral("Segment Vertices"), 120, 720, 1695);
    chkMesh = check(objects, "chkMesh", QStringLiteral("Mesh"), 2160, 360, 1455);
    chkMeshPoints = check(objects, "chkMeshPoints", QStringLiteral("Mesh Vertices"), 2160, 720, 1335);
    chkElements = check(objects, "chkElements", QStringLiteral("Elements"), 120, 1200, 1695);
    chkElementPoints = check(objects, "chkElementPoints", QStringLiteral("Element Vertices"), 120, 1560, 1695);
    chkJoints = check(objects, "chkJoints", QStringLiteral("Joints"), 2160, 1200, 1455);
    chkJointPoints = check(objects, "chkJointPoints", QStringLiteral("Joint Vertices"), 2160, 1560, 1455);
    chkPointNumbers = check(objects, "chkPointNumbers", QStringLiteral("Vertex Numbers"), 120, 2160, 1695);
    label(objects, QStringLiteral("Line Size"), 2160, 2160, 735, 255);
    txtDrawWidth = number(objects, "txtDrawWidth", QStringLiteral("Line Size"), QStringLiteral("2"), 3120, 2160, 375,
                          285);

    cmdPrint = button("cmdPrint", QStringLiteral("Print"), 1200);
    cmdClose = button("cmdClose", QStringLiteral("&Close"), 2640);
    layout.Apply();

    // Captures nothing of this window: it prints whichever document window is active, and does
    // nothing when none is.
    connect(cmdPrint, &QPushButton::clicked, this, [] {
        if (frmPattern* w = frmPattern::ActiveDocumentWindow())
            w->PrintData();
    });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        // Hidden, not destroyed, so the settings stay for the next opening.
        hide();
        modView::TogglePrintWindow();
    });
    LoadPrinters();
}

void frmPrint::Register()
{
    // Registers a factory rather than a window.
    modView::RegisterToolWindow(modView::ToolWindow::Print, [] { return new frmPrint; });
}

frmPrint* frmPrint::Instance()
{
    // qobject_cast yields nullptr when the registry has no window or one of another type.
    return qobject_cast<frmPrint*>(modView::GetToolWindow(modView::ToolWindow::Print));
}

void frmPrint::LoadPrinters()
{
    cboPrinter->clear();
    for (const print::Printer& p : print::InstalledPrinters())
        cboPrinter->addItem(p.DeviceName);
    // Index -1 and an empty edit text leave no printer chosen until the user picks or types one.
    cboPrinter->setCurrentIndex(-1);
    cboPrinter->setEditText(QString());
}
