/*
 * A modal dialog for a canvas window's size, resolution, background image and symmetry axis. Fill
 * copies the window's sampler values into the fields. The paper-size list and the orientation
 * buttons, or a browsed image, rewrite the width, height and unit fields. Apply checks the input
 * through InputCheck, then returns the mesh to zoom 100, sets up the sampler again, records a
 * history step and marks the window changed. ShowCanvasProperties builds a fresh dialog on each
 * call and either runs it modally or hands it to an installed handler. Enter, caught by a filter
 * on every child, applies and closes.
 */
#include "CanvasProperties.h"

#include "CanvasWindow.h"
#include "RulerUnits.h"
#include "modNavigator.h"
#include "model/DrawingServices.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/Dialogs.h"
#include "platform/KeyCodes.h"
#include "platform/NumberText.h"
#include "platform/Numeric.h"
#include "platform/WaitCursor.h"
#include "shell/modGlobal.h"
#include "shell/modSettings.h"
#include "shell/modView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace {

struct PaperSize {
    const char* Text;
    double Width;  // cm, portrait
    double Height;
};

// Sizes in cm for portrait. Landscape swaps Width and Height in SetPaperSize.
constexpr std::array<PaperSize, 6> PaperSizes = {{
    {"DIN A0 84,1 cm x 118,9 cm", 84.1, 118.9},
    {"DIN A1 59,4 cm x 84,1 cm", 59.4, 84.1},
    {"DIN A2 42 cm x 59,4 cm", 42, 59.4},
    {"DIN A3 29,7 cm x 42 cm", 29.7, 42},
    {"DIN A4 21 cm x 29,7 cm", 21, 29.7},
    {"DIN A5 14,8 cm x 21 cm", 14.8, 21},
}};

// Lengths in the dialog's units at a given resolution (dots per inch). A
// length in "cm", "mm" or "Inch" is its physical length at that resolution.
double UnitsPerInch(const QString& unit) { return rulerunits::PerInch(rulerunits::UnitOf(unit)); }

float UnitToPixel(const QString& unit, double value, double dpi)
{
    if (unit == QLatin1String("Pixels"))
        return float(value);
    const double k = UnitsPerInch(unit);
    // The conversion is value divided by the units per inch, times the dots per inch. With 2.54
    // units per inch, 21 at 300 dpi gives about 2480.3 pixels. An unknown unit gives 0, which
    // SideInPixels then rejects.
    return k > 0 ? float(value / k * dpi) : 0.0f;
}

QString PixelToUnitString(double pixels, const QString& unit, double dpi)
{
    if (unit == QLatin1String("Pixels"))
        return platform::DecimalText(float(pixels), 2) + QStringLiteral(" Pixel");
    const double k = UnitsPerInch(unit);
    // This is the inverse of UnitToPixel, shown to two decimals. A zero or negative factor or
    // resolution shows 0.
    const double value = k > 0 && dpi > 0 ? float(pixels / dpi * k) : 0.0;
    return platform::DecimalText(value, 2) + QLatin1Char(' ') + unit;
}

// The handler that tests install in place of the modal loop.
modView::CanvasPropertiesHandler& Handler()
{
    // It is a function-local static, so an installed handler lasts across openings. It is empty
    // until SetCanvasPropertiesHandler sets it.
    static modView::CanvasPropertiesHandler h;
    return h;
}

}  // namespace

frmCanvasProperties::frmCanvasProperties(QWidget* parent)
    : QDialog(parent, Qt::MSWindowsFixedSizeDialogHint)
{
    platform::ModalTitleBar(this);
    setObjectName(QStringLiteral("frmCanvasProperties"));
    setWindowTitle(QStringLiteral("Canvas Properties"));
    // The dialog is a local in ShowCanvasProperties, so closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* frame = new QGroupBox(QStringLiteral("Canvas Properties"), this);
    auto* grid = new QGridLayout(frame);
    // Each label becomes its field's buddy and also gives the field its accessible name.
    const auto label = [&](const QString& text, QWidget* buddy, int row) {
        auto* l = new QLabel(text, frame);
        l->setBuddy(buddy);
        buddy->setAccessibleName(text);
        grid->addWidget(l, row, 0);
    };
    const auto name = [](QWidget* w, const char* objectName) {
        w->setObjectName(QString::fromLatin1(objectName));
        return w;
    };
    // A right-aligned number box with its label in the given row.
    const auto numberBox = [&](const char* objectName, const QString& caption, int row) {
        auto* box = new QLineEdit(frame);
        name(box, objectName);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label(caption, box, row);
        grid->addWidget(box, row, 1);
        return box;
    };

    txtBackGroundPictureFileName = new QLineEdit(frame);
    name(txtBackGroundPictureFileName, "txtBackGroundPictureFileName");
    label(QStringLiteral("Background Image Filename"), txtBackGroundPictureFileName, 0);
    cmdBrowseBackGroundPicture = new QPushButton(QStringLiteral("..."), frame);
    name(cmdBrowseBackGroundPicture, "cmdBrowseBackGroundPicture");
    cmdBrowseBackGroundPicture->setAccessibleName(QStringLiteral("Browse Background Image"));
    QFont bold = cmdBrowseBackGroundPicture->font();
    bold.setBold(true);
    cmdBrowseBackGroundPicture->setFont(bold);
    cmdPreview = new QPushButton(frame);
    name(cmdPreview, "cmdPreview");
    cmdPreview->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdPreview->setToolTip(QStringLiteral("Preview Background Image"));
    cmdPreview->setAccessibleName(cmdPreview->toolTip());
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtBackGroundPictureFileName, 1);
    fileRow->addWidget(cmdBrowseBackGroundPicture);
    fileRow->addWidget(cmdPreview);
    grid->addLayout(fileRow, 0, 1, 1, 2);

    chkCenterBackGroundImage = new QCheckBox(QStringLiteral("Center Background Image on Canvas"), frame);
    name(chkCenterBackGroundImage, "chkCenterBackGroundImage");
    grid->addWidget(chkCenterBackGroundImage, 1, 0, 1, 3);

    txtResolution = numberBox("txtResolution", QStringLiteral("Canvas Resolution (DPI)"), 2);

    cboPaperSizes = new QComboBox(frame);
    name(cboPaperSizes, "cboPaperSizes");
    label(QStringLiteral("Canvas Standard Sizes"), cboPaperSizes, 3);
    grid->addWidget(cboPaperSizes, 3, 1, 1, 2);

    optPortrait = new QRadioButton(QStringLiteral("Portrait"), frame);
    name(optPortrait, "optPortrait");
    optLandScape = new QRadioButton(QStringLiteral("Landscape"), frame);
    name(optLandScape, "optLandScape");
    optPortrait->setChecked(true);
    grid->addWidget(optPortrait, 4, 1);
    grid->addWidget(optLandScape, 4, 2);

    txtWidth = numberBox("txtWidth", QStringLiteral("Width"), 5);
    txtHeight = numberBox("txtHeight", QStringLiteral("Height"), 6);
    for (int i = 0; i < 2; ++i) {
        cboCanvasDimension[i] = new QComboBox(frame);
        cboCanvasDimension[i]->setObjectName(QStringLiteral("cboCanvasDimension%1").arg(i));
        cboCanvasDimension[i]->setAccessibleName(i == 0 ? QStringLiteral("Width Unit") : QStringLiteral("Height Unit"));
        grid->addWidget(cboCanvasDimension[i], 5 + i, 2);
    }

    chkSetSymmetryAxis = new QCheckBox(QStringLiteral("Set Symmetry Axis"), frame);
    name(chkSetSymmetryAxis, "chkSetSymmetryAxis");
    chkSetSymmetryAxis->setChecked(true);
    grid->addWidget(chkSetSymmetryAxis, 7, 0, 1, 3);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    name(cmdOK, "cmdOK");
    cmdApply = new QPushButton(QStringLiteral("&Apply"), this);
    name(cmdApply, "cmdApply");
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    name(cmdCancel, "cmdCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdOK, cmdApply, cmdCancel}) {
        b->setAutoDefault(false);  // Enter is the dialog's own key
        buttons->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // With a fixed size constraint and a fixed-size hint, the user cannot resize the dialog.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cboPaperSizes, QOverload<int>::of(&QComboBox::activated), this, [this] { SetPaperSize(); });
    connect(optPortrait, &QRadioButton::clicked, this, [this] { SetPaperSize(); });
    connect(optLandScape, &QRadioButton::clicked, this, [this] { SetPaperSize(); });
    connect(cmdBrowseBackGroundPicture, &QPushButton::clicked, this, [this] { BrowseBackGroundPicture(); });
    connect(cmdPreview, &QPushButton::clicked, this,
            [this] { modGlobal::ShellOpenFile(txtBackGroundPictureFileName->text()); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (Apply())
            accept();
    });
    connect(cmdApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Every opening is a new dialog, so the list is filled once, none chosen.
    LoadPaperSizes();

    for (QLineEdit* box : {txtBackGroundPictureFileName, txtWidth, txtHeight, txtResolution})
        modGlobal::SelectAllOnFocus(box);
    // Every child exists by now, so Enter is caught whichever widget has focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void frmCanvasProperties::Fill(ICanvasWindow* Window)
{
    // The target is stored even without a sampler, so InputCheck and Apply can fail on it later.
    // In that case the fields stay empty.
    Target = Window;
    const clsSampler* sampler = Window ? Window->GetPatternSampler() : nullptr;
    if (!sampler)
        return;
    txtWidth->setText(platform::DecimalText(sampler->GetCanvasWidth(), 0));
    txtHeight->setText(platform::DecimalText(sampler->GetCanvasHeight(), 0));
    // The stored resolution is scaled by the screen DPI. For example, 1.5 times 96 shows 144.
    txtResolution->setText(platform::NumberText(sampler->getCanvasResolution() * modDrawing::GetScreenDPI()));
    for (QComboBox* unit : cboCanvasDimension)
        modSettings::FillUnitCombo(unit, QStringLiteral("Pixels"));
    txtBackGroundPictureFileName->setText(sampler->GetBackGroundPictureFileName());
    chkCenterBackGroundImage->setChecked(sampler->GetCanvas().CenterBackGroundImage);
}

void frmCanvasProperties::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs after the base show, so the window already exists when it is raised topmost.
    modWindowState::SetTopMostWindow(this, true);
}

void frmCanvasProperties::LoadPaperSizes()
{
    cboPaperSizes->clear();
    for (const PaperSize& p : PaperSizes)
        cboPaperSizes->addItem(QString::fromLatin1(p.Text));
    cboPaperSizes->setCurrentIndex(-1);
}

void frmCanvasProperties::SetPaperSize()
{
    // An orientation without a paper size changes nothing.
    const QString chosen = cboPaperSizes->currentText();
    // An empty selection matches no entry. For example, A4 in Landscape writes width 29.7 and
    // height 21, both in cm.
    for (const PaperSize& p : PaperSizes) {
        if (chosen != QLatin1String(p.Text))
            continue;
        const bool portrait = optPortrait->isChecked();
        txtWidth->setText(platform::NumberText(portrait ? p.Width : p.Height));
        txtHeight->setText(platform::NumberText(portrait ? p.Height : p.Width));
        for (QComboBox* unit : cboCanvasDimension)
            modGlobal::SetListText(unit, QStringLiteral("cm"));
        return;
    }
}

void frmCanvasProperties::BrowseBackGroundPicture()
{
    // Cancel changes nothing.
    const QString before = txtBackGroundPictureFileName->text();
    // The browse call writes the chosen name into the box itself and returns false on cancel.
    if (!modGlobal::BrowseImageFile(txtBackGroundPictureFileName))
        return;
    const QString file = txtBackGroundPictureFileName->text();
    if (file.isEmpty())
        return;
    platform::WaitCursor wait;
    QImage picture;
    // The image is loaded only to measure it.
    if (!clsSampler::LoadBackGroundPicture(file, picture)) {
        // Reported; the dialog keeps what it showed.
        txtBackGroundPictureFileName->setText(before);
        return;
    }
    // The canvas is the image plus 100 pixels on each axis. For example, 800 by 600 becomes 900 by
    // 700 pixels.
    txtHeight->setText(platform::NumberText(float(picture.height()) + 100.0f));
    txtWidth->setText(platform::NumberText(float(picture.width()) + 100.0f));
    for (QComboBox* unit : cboCanvasDimension)
        modGlobal::SetListText(unit, QStringLiteral("Pixels"));
}

bool frmCanvasProperties::TypedResolution(double& Dpi) const
{
    const std::optional<double> r = platform::ToDouble(txtResolution->text());
    // Text that is not a number, a value below 1, or one that platform::ToLong rejects fails. In
    // that case Dpi is left as it was, which InputCheck relies on.
    if (!r || *r < 1 || !platform::ToLong(*r))
        return false;
    Dpi = *r;
    return true;
}

bool frmCanvasProperties::SideInPixels(int Index, double Dpi, float& Pixels) const
{
    const std::optional<double> value = platform::ToDouble((Index == 0 ? txtWidth : txtHeight)->text());
    if (!value)
        return false;
    // Index 0 reads the width and 1 the height, each with its own unit list. Pixels is written
    // even when out of range.
    Pixels = UnitToPixel(cboCanvasDimension[Index]->currentText(), *value, Dpi);
    // The accepted range runs from 1 to modNavigator::MaxPictureSide pixels.
    return Pixels >= 1 && Pixels <= modNavigator::MaxPictureSide;
}

bool frmCanvasProperties::InputCheck()
{
    const clsSampler* sampler = Target ? Target->GetPatternSampler() : nullptr;
    if (!sampler)
        return false;
    // The sizes are checked at the resolution that will be applied; while
    // that one is not valid, at the canvas's own.
    double dpi = sampler->getCanvasResolution() * modDrawing::GetScreenDPI();
    const bool resolutionOk = TypedResolution(dpi);
    // A side that cannot be read is named.
    for (const auto& [box, field] : {std::pair{txtWidth, "Width"}, std::pair{txtHeight, "Height"}}) {
        if (!platform::ToDouble(box->text())) {
            const QString message = platform::NotANumberMessage(windowTitle(), QString::fromLatin1(field));
            platform::MsgBox(message, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            return false;
        }
    }
    float width = 0;
    float height = 0;
    // Either side out of range shows the same message. It gives the maximum in each side's unit at
    // the resolution in use.
    if (!SideInPixels(1, dpi, height) || !SideInPixels(0, dpi, width)) {
        const double most = modNavigator::MaxPictureSide;
        platform::MsgBox(QStringLiteral("The maximum Allowed Canvas Size is: ") +
                             PixelToUnitString(most, cboCanvasDimension[0]->currentText(), dpi) + QStringLiteral(" x ") +
                             PixelToUnitString(most, cboCanvasDimension[1]->currentText(), dpi),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return false;
    }
    // This is checked last, so a size error is reported before a missing resolution.
    if (!resolutionOk) {
        platform::MsgBox(QStringLiteral("You must set the Canvas Resolution"), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
        return false;
    }
    return true;
}

bool frmCanvasProperties::Apply()
{
    if (!InputCheck())
        return false;
    // The window is held through CanvasWindowPointer, which reads null once its canvas area is
    // destroyed.
    const CanvasWindowPointer window = Target;
    clsSampler* sampler = window ? window->GetPatternSampler() : nullptr;
    const std::shared_ptr<clsMesh> mesh = window ? window->GetMeshEngine() : nullptr;
    double dpi = 0;
    float width = 0;
    float height = 0;
    // These values are read again at the typed resolution, since InputCheck used them only to
    // check.
    if (!sampler || !mesh || !TypedResolution(dpi) || !SideInPixels(0, dpi, width) || !SideInPixels(1, dpi, height))
        return false;

    // A new picture that does not load is reported and nothing changes.
    const QString file = txtBackGroundPictureFileName->text();
    QImage picture;
    // A picture is loaded only when the name is new and not empty. Clearing the name, or keeping
    // it, skips the load.
    if (!file.isEmpty() && file != sampler->GetBackGroundPictureFileName() &&
        !clsSampler::LoadBackGroundPicture(file, picture))
        return false;

    // The canvas returns to zoom 1 with the document, so the two zoom
    // factors stay equal and the axis lands at half the new width.
    mesh->Zoom(100);
    // The resolution is set before Initialize, which also receives it.
    sampler->SetCanvasResolution(dpi);
    sampler->Initialize(window, width, height, file, chkCenterBackGroundImage->isChecked(),
                        chkSetSymmetryAxis->isChecked(), dpi);
    // The history step is recorded only after the sampler has been set up again.
    window->AddHistoryStep(QStringLiteral("Canvas Properties"), QStringLiteral("Ruler"));
    window->SetChanged(true);
    window->ApplyCanvas();
    return true;
}

void frmCanvasProperties::KeyWindow(int KeyCode, int Shift)
{
    // The dialog closes only when Apply succeeds; other keys do nothing here.
    if (KeyCode == KeyCode::Enter && Apply())
        accept();
}

bool frmCanvasProperties::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            KeyWindow(KeyCode::Enter, 0);
            // Consuming Return and Enter keeps the focused child, such as a button or list, from
            // acting on them too.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

namespace modView {

// Moving an empty handler back in restores the modal loop.
void SetCanvasPropertiesHandler(CanvasPropertiesHandler Handler_) { Handler() = std::move(Handler_); }

void ShowCanvasProperties(ICanvasWindow* Window)
{
    if (!Window)
        return;
    // The parent is the top-level window holding the canvas area.
    frmCanvasProperties dialog(Window->Area()->window());
    dialog.Fill(Window);
    PlaceFormAtCursor(&dialog);
    if (const CanvasPropertiesHandler handler = Handler()) {
        handler(dialog);
        // After the handler has driven the filled dialog, it is closed without ever entering exec.
        dialog.reject();
        return;
    }
    dialog.exec();
}

}  // namespace modView
