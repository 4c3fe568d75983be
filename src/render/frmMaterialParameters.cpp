/*
 * The Material Parameters dialog edits one material and, on OK, writes it to the active document:
 * index 0 adds a material, any other index replaces that one. Every child and the dialog itself
 * pass through eventFilter, so Enter anywhere runs OK and leaving a tile box for another control
 * checks its range. OK refills the Materials tool window from the mesh and, after an add, selects
 * the last row. A file-level pointer keeps the dialog most recently built so Current can return
 * it.
 */
#include "frmMaterialParameters.h"

#include "frmMaterial.h"
#include "render/TexturePicture.h"
#include "model/clsMesh.h"
#include "platform/DesignLayout.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "shell/ColorBox.h"
#include "shell/frmPattern.h"
#include "shell/modGlobal.h"
#include "shell/modView.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// Holds the most recently constructed dialog until that dialog is destroyed; an older one being
// destroyed leaves it alone.
frmMaterialParameters* g_current = nullptr;
}

frmMaterialParameters::frmMaterialParameters(QWidget* parent) : QDialog(parent, Qt::MSWindowsFixedSizeDialogHint)
{
    g_current = this;
    setObjectName(QStringLiteral("frmMaterialParameters"));
    setWindowTitle(QStringLiteral("Material Parameters"));
    platform::ModalTitleBar(this);
    // The dialog is designed at 4470 by 2580 twips; Apply turns the twips placements into pixels.
    platform::DesignLayout layout(this, 4470, 2580);

    auto* frame = new QGroupBox(QStringLiteral("Material Parameters"), this);
    layout.Place(frame, 120, 60, 4230, 1860);
    // Each box sits 240 twips below its 255 twip label and gets select-all on focus.
    const auto box = [&](const char* name, const QString& label, double left, double top, double width) {
        auto* caption = new QLabel(label, frame);
        layout.Place(caption, left, top, width, 255);
        auto* b = new QLineEdit(frame);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(label);
        caption->setBuddy(b);
        layout.Place(b, left, top + 240, width, 285);
        modGlobal::SelectAllOnFocus(b);
        return b;
    };
    auto* colorLabel = new QLabel(QStringLiteral("Color"), frame);
    layout.Place(colorLabel, 240, 300, 495, 255);
    picColor = new ColorBox(frame);
    picColor->setObjectName(QStringLiteral("picColor"));
    picColor->setAccessibleName(QStringLiteral("Color"));
    picColor->setFrameShape(QFrame::NoFrame);
    picColor->setMinimumSize(0, 0);
    picColor->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout.Place(picColor, 240, 540, 495, 285);
    txtName = box("txtName", QStringLiteral("Name"), 840, 300, 1815);
    txtTileU = box("txtTileU", QStringLiteral("Tile U"), 2760, 300, 615);
    txtTileV = box("txtTileV", QStringLiteral("Tile V"), 3480, 300, 615);
    // Both tile boxes start at "1"; adding keeps it, editing overwrites it with the material's
    // values.
    for (QLineEdit* tile : {txtTileU, txtTileV}) {
        tile->setAlignment(Qt::AlignRight);
        tile->setText(QStringLiteral("1"));
    }
    txtTextureFileName = box("txtTextureFileName", QStringLiteral("Texture Filename"), 240, 1080, 3015);
    cmdBrowseTextureFileName = new QToolButton(frame);
    cmdBrowseTextureFileName->setText(QStringLiteral("..."));
    cmdBrowseTextureFileName->setObjectName(QStringLiteral("cmdBrowseTextureFileName"));
    cmdBrowseTextureFileName->setAccessibleName(QStringLiteral("Browse Texture Filename"));
    QFont bold = cmdBrowseTextureFileName->font();
    bold.setBold(true);
    cmdBrowseTextureFileName->setFont(bold);
    layout.Place(cmdBrowseTextureFileName, 3330, 1320, 375, 285);
    cmdTexturePreview = new QToolButton(frame);
    cmdTexturePreview->setObjectName(QStringLiteral("cmdTexturePreview"));
    cmdTexturePreview->setToolTip(QStringLiteral("Preview Texture"));
    cmdTexturePreview->setAccessibleName(QStringLiteral("Preview Texture"));
    cmdTexturePreview->setIcon(frmMaterial::MaterialIcon("MaterialPreview"));
    layout.Place(cmdTexturePreview, 3735, 1320, 375, 285);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Without auto-default no button becomes default on focus, leaving Enter to the event filter
    // alone.
    cmdOK->setAutoDefault(false);
    layout.Place(cmdOK, 1920, 2040, 1155, 375);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    layout.Place(cmdCancel, 3195, 2040, 1155, 375);
    layout.Apply();

    // Enter anywhere is OK; Esc is Cancel (the dialog's own reject).
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Filters are installed on the children existing at this point, so every control built above
    // is covered.
    installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK(); });
    // Cancel, and Esc through QDialog's own handling, reject without storing anything.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(picColor, &ColorBox::clicked, this, [this] { modGlobal::ShowColorDialog(picColor); });
    connect(cmdBrowseTextureFileName, &QToolButton::clicked, this,
            [this] { modGlobal::BrowseImageFile(txtTextureFileName); });
    connect(cmdTexturePreview, &QToolButton::clicked, this,
            [this] { render::PreviewTexture(this, txtTextureFileName->text()); });
}

frmMaterialParameters::~frmMaterialParameters()
{
    if (g_current == this)
        g_current = nullptr;
}

frmMaterialParameters* frmMaterialParameters::Current() { return g_current; }

void frmMaterialParameters::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Each showing puts the dialog on top again.
    modWindowState::SetTopMostWindow(this, true);
}

bool frmMaterialParameters::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        // Both the main Return key and the keypad Enter run OK, and the key is consumed; other
        // keys pass on.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OK();
            return true;
        }
        return false;
    }
    // Leaving a tile box for another control of the dialog checks it; the
    // dialog closing or another window taking over does not.
    if (e->type() == QEvent::FocusOut && (watched == txtTileU || watched == txtTileV) && isVisible()) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        // A refused box has the focus back with its text selected: its own
        // focus-out handling would drop that selection.
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            return !CheckTile(static_cast<QLineEdit*>(watched));
    }
    return false;
}

bool frmMaterialParameters::CheckTile(QLineEdit* box)
{
    const std::optional<double> v = platform::ToDouble(box->text());
    // The range is inclusive: "0.5" passes, while "0", "2000" or unparsable text are handed to
    // ValidateNumericTextBox with 1 and the bounds.
    if (v && *v >= TileMinimum && *v <= TileMaximum)
        return true;
    modGlobal::ValidateNumericTextBox(box, 1, TileMinimum, TileMaximum);
    return false;
}

void frmMaterialParameters::OK()
{
    // U is checked first; a refused U leaves V unchecked until the next OK.
    if (!CheckTile(txtTileU) || !CheckTile(txtTileV))
        return;
    const double tileU = platform::ToDouble(txtTileU->text()).value_or(1);
    const double tileV = platform::ToDouble(txtTileV->text()).value_or(1);
    frmPattern* window = frmPattern::ActiveDocumentWindow();
    const std::shared_ptr<clsMesh> mesh = window ? window->GetMeshEngine() : nullptr;
    // With no document or a busy window nothing is stored, but the dialog still closes below.
    if (mesh && !window->RefusedWhileBusy()) {
        // Null when the Materials window does not exist; only SelectRow is guarded against that.
        auto* list = qobject_cast<frmMaterial*>(modView::GetToolWindow(modView::ToolWindow::Materials));
        const Material value{txtName->text(), picColor->Color(), txtTextureFileName->text(), tileU, tileV};
        if (MaterialIndex == 0)
            window->AddMaterial(value);
        else
            window->EditMaterial(MaterialIndex, value);
        mesh->getMaterials(list);
        if (list && MaterialIndex == 0)
            list->SelectRow(mesh->MaterialCount);
    }
    accept();
}
