/*
 * The guide parameters dialog places its controls in design units and keeps a file-wide pointer to
 * the dialog being built so Current can find it. The opener sets the guide number and, for a move,
 * the shown position before showing it. OK reads the direction and the text and creates or moves a
 * guide on the active window's ruler. Afterwards it always rebuilds the guide list and closes.
 */
#include "frmGuideParameters.h"

#include "CanvasWindow.h"
#include "RulerUnits.h"
#include "clsRuler.h"
#include "platform/DesignLayout.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "shell/modGlobal.h"
#include "shell/modView.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The constructor sets this and the destructor clears it only when it still points to that dialog,
// so a newer dialog stays current when an older one goes.
frmGuideParameters* g_current = nullptr;
}

frmGuideParameters::frmGuideParameters(QWidget* parent) : QDialog(parent, Qt::MSWindowsFixedSizeDialogHint)
{
    g_current = this;
    setObjectName(QStringLiteral("frmGuideParameters"));
    setWindowTitle(QStringLiteral(" Parameters"));
    platform::ModalTitleBar(this);
    // Each Place takes left, top, width and height in the same design units as this size; Apply
    // then positions them all.
    platform::DesignLayout layout(this, 1800, 3000);

    auto* frame = new QGroupBox(QStringLiteral("Guide Parameters"), this);
    layout.Place(frame, 120, 120, 1575, 2295);
    optV = new QRadioButton(QStringLiteral("Vertical"), frame);
    optV->setObjectName(QStringLiteral("optV"));
    layout.Place(optV, 240, 360, 1095, 375);
    optH = new QRadioButton(QStringLiteral("Horizontal"), frame);
    optH->setObjectName(QStringLiteral("optH"));
    layout.Place(optH, 240, 840, 1095, 375);
    auto* label = new QLabel(QStringLiteral("Position"), frame);
    layout.Place(label, 240, 1440, 855, 255);
    txtPosition = new QLineEdit(QStringLiteral("0"), frame);
    txtPosition->setObjectName(QStringLiteral("txtPosition"));
    txtPosition->setAccessibleName(QStringLiteral("Position"));
    txtPosition->setAlignment(Qt::AlignRight);
    label->setBuddy(txtPosition);
    layout.Place(txtPosition, 240, 1680, 975, 285);
    modGlobal::SelectAllOnFocus(txtPosition);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is what Enter presses in the position box.
    cmdOK->setDefault(true);
    layout.Place(cmdOK, 120, 2520, 1575, 375);
    layout.Apply();
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK(); });
}

frmGuideParameters::~frmGuideParameters()
{
    if (g_current == this)
        g_current = nullptr;
}

frmGuideParameters* frmGuideParameters::Current() { return g_current; }

void frmGuideParameters::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The window is made top-most once shown, after the base class has handled the show.
    modWindowState::SetTopMostWindow(this, true);
}

void frmGuideParameters::SetPosition(double Position)
{
    txtPosition->setText(rulerunits::LocaleNumber(Position));
    // The text is read back from the box, so the later comparison in OK is against exactly what
    // the user saw.
    ShownPosition = txtPosition->text();
}

void frmGuideParameters::OK()
{
    const bool horizontal = optH->isChecked();
    // A text that is no number gives no value: a new guide is then not created and an existing one
    // does not move.
    const std::optional<double> value = platform::ToDouble(txtPosition->text());
    // The dialog acts on whatever window is active when OK is pressed, not on a window kept from
    // its opening.
    ICanvasWindow* window = ICanvasWindow::Active();
    const auto ruler = window ? window->getRuler() : nullptr;
    if (ruler) {
        // For a move, an unchanged text keeps the exact stored position instead of the rounded one
        // shown. The window is redrawn whether or not the guide moved.
        if (GuideIndex != 0) {
            // The text as shown is rounded: it leaves the guide where it is.
            const std::optional<float> at = value && txtPosition->text() != ShownPosition
                                                ? ruler->GuidePosition(window, horizontal, *value)
                                                : std::nullopt;
            // GuidePosition yields zoomed canvas pixels, the form SetHGuide and SetVGuide store.
            // It gives nothing when the position is no finite single.
            if (at) {
                if (horizontal)
                    ruler->SetHGuide(window, GuideIndex, *at);
                else
                    ruler->SetVGuide(window, GuideIndex, *at);
            }
            window->RefreshWindow(true);
        } else if (value) {
            if (horizontal)
                ruler->NewHGuide(window, *value, true);
            else
                ruler->NewVGuide(window, *value, true);
        }
        ruler->LoadGuideList(window);
    }
    // The dialog closes in every case, even when there was no window or ruler to act on.
    accept();
}
