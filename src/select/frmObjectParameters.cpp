/*
 * Builds and runs a fixed-size dialog that edits the name and color of one document object and
 * hands them to the active window's selection engine. The constructor lays out the controls,
 * registers the dialog so Current can reach it, and filters Enter and Escape on every control so
 * they act only on release: Enter runs OK and Escape rejects. ChooseColor turns away mesh and
 * element objects with a message and otherwise opens the color dialog on the color box. OK passes
 * ObjectIndex, ObjectType, the typed name and the color to SetObjectProperties, then accepts.
 */
#include "frmObjectParameters.h"

#include "clsSelection.h"
#include "platform/DesignLayout.h"
#include "platform/Dialogs.h"
#include "platform/KeyPresses.h"
#include "shell/ColorBox.h"
#include "shell/frmPattern.h"
#include "shell/modGlobal.h"
#include "shell/modView.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Holds the most recently constructed dialog, which Current returns. The destructor clears it only
// while it still points at the closing dialog, so a newer dialog stays registered.
frmObjectParameters* g_current = nullptr;
}

frmObjectParameters::frmObjectParameters(QWidget* parent) : QDialog(parent, Qt::MSWindowsFixedSizeDialogHint)
{
    g_current = this;
    setObjectName(QStringLiteral("frmObjectParameters"));
    setWindowTitle(QStringLiteral("Parameters"));
    platform::ModalTitleBar(this);
    platform::DesignLayout layout(this, 2700, 2640);

    auto* frame = new QGroupBox(QStringLiteral("Object Parameters"), this);
    layout.Place(frame, 120, 120, 2415, 1815);
    auto* nameLabel = new QLabel(QStringLiteral("Name"), frame);
    layout.Place(nameLabel, 240, 360, 1935, 255);
    txtName = new QLineEdit(QStringLiteral("Loaded in Code"), frame);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setAccessibleName(QStringLiteral("Name"));
    nameLabel->setBuddy(txtName);
    layout.Place(txtName, 240, 600, 1935, 285);
    modGlobal::SelectAllOnFocus(txtName);
    auto* colorLabel = new QLabel(QStringLiteral("Color"), frame);
    layout.Place(colorLabel, 240, 1080, 1935, 255);
    picColor = new ColorBox(frame);
    picColor->setObjectName(QStringLiteral("picColor"));
    picColor->setAccessibleName(QStringLiteral("Color"));
    picColor->setMinimumSize(0, 0);
    picColor->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    picColor->SetColor(0xFFFFFF);
    layout.Place(picColor, 240, 1320, 1935, 375);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter is taken at its release, by the dialog itself.
    cmdOK->setAutoDefault(false);
    layout.Place(cmdOK, 120, 2100, 2415, 375);
    layout.Apply();

    platform::WatchKeyPresses();
    // The filter goes on the children that exist at this point, so each control built above passes
    // Enter and Escape to eventFilter before handling them itself. A control added later is not
    // covered.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK(); });
    connect(picColor, &ColorBox::clicked, this, [this] { ChooseColor(); });
}

frmObjectParameters::~frmObjectParameters()
{
    if (g_current == this)
        g_current = nullptr;
}

frmObjectParameters* frmObjectParameters::Current() { return g_current; }

void frmObjectParameters::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    modWindowState::SetTopMostWindow(this, true);
}

bool frmObjectParameters::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<QKeyEvent*>(e);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter && key->key() != Qt::Key_Escape)
        return false;
    // The press does nothing, so that no control or default button acts on
    // it; the last release acts when the dialog had the press.
    if (e->type() == QEvent::KeyRelease)
        platform::OnLastKeyRelease(this, key, [this, enter] { enter ? OK() : reject(); });
    return true;
}

void frmObjectParameters::ChooseColor()
{
    // The comparison is exact and case-sensitive, so only types spelled exactly Mesh or Element
    // are turned away.
    if (ObjectType == QLatin1String("Mesh") || ObjectType == QLatin1String("Element")) {
        platform::MsgBox(QStringLiteral("Mesh and Element Colors can be set in the Program Options"),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    modGlobal::ShowColorDialog(picColor);
}

void frmObjectParameters::OK()
{
    // With no active document window, or a window without a selection engine, nothing is stored,
    // yet the dialog still closes as accepted.
    if (frmPattern* window = frmPattern::ActiveDocumentWindow()) {
        if (const std::shared_ptr<clsSelection> selection = window->GetSelectionEngine())
            selection->SetObjectProperties(ObjectIndex, ObjectType, txtName->text(), picColor->Color(), window);
    }
    accept();
}
