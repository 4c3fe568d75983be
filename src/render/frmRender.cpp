/*
 * The Rendering Options tool window collects render settings in combos, right-aligned boxes, check
 * boxes and colour pickers laid out in twips, and fills the combos from the render module and
 * settings once at construction. Render refuses while a render runs, then passes InputCheck, which
 * confirms overwriting existing output files and rejects pattern output, and then asks the active
 * document window to render. getBorder reads the registered window's border box and unit through
 * Instance and returns pixels. Close hides the window and toggles its tool-window state.
 */
#include "frmRender.h"

#include "render/RenderOptions.h"
#include "render/frmMaterial.h"

#include "model/clsMesh.h"
#include "platform/DesignLayout.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "platform/Screen.h"
#include "shell/ColorBox.h"
#include "shell/frmPattern.h"
#include "shell/modGlobal.h"
#include "model/SettingsValues.h"
#include "shell/modSettings.h"
#include "shell/modView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

frmRender::frmRender(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRender"));
    setWindowTitle(QStringLiteral("Rendering Options"));
    setAccessibleName(QStringLiteral("Rendering Options"));
    // A fixed-size tool window whose title bar shows only the listed buttons.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
    // Taller than a short screen: the controls scroll there.
    QWidget* content = modView::ScrollingContent(this);
    // The content is designed at 5880 by 7695 twips.
    platform::DesignLayout layout(content, 5880, 7695);

    auto* frame = new QGroupBox(QStringLiteral("Render"), content);
    layout.Place(frame, 120, 0, 5535, 6855);
    // Labels are 255 twips high; every caption sits 240 twips above the control it names.
    const auto label = [&](const QString& text, double l, double t, double w) {
        auto* l1 = new QLabel(text, frame);
        layout.Place(l1, l, t, w, 255);
        return l1;
    };
    // Editable combos with NoInsert keep typed text in the edit field without adding it to the
    // list.
    const auto combo = [&](const char* name, const QString& caption, double l, double t, double w) {
        label(caption, l, t, w);
        auto* box = new QComboBox(frame);
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleName(caption);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        layout.Place(box, l, t + 240, w, 315);
        return box;
    };
    // Right-aligned numeric boxes; name4 becomes the accessible name, so the divisor box can
    // differ from its shared label.
    const auto text = [&](const char* name, const QString& name4, const QString& initial, double l, double t,
                          double w) {
        auto* box = new QLineEdit(initial, frame);
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleName(name4);
        box->setAlignment(Qt::AlignRight);
        layout.Place(box, l, t, w, 315);
        return box;
    };
    const auto check = [&](const char* name, const QString& caption, bool on, double l, double t, double w) {
        auto* box = new QCheckBox(caption, frame);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(on);
        layout.Place(box, l, t, w, 255);
        return box;
    };
    // Each picker opens the colour dialog for itself; the colour is given as an integer such as
    // 0x808080.
    const auto colour = [&](const char* name, const QString& caption, std::int32_t initial, double l, double t) {
        label(caption, l, t, 1140);
        auto* box = new ColorBox(frame);
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleName(caption);
        box->SetColor(initial);
        layout.Place(box, l, t + 240, 1095, 315);
        connect(box, &ColorBox::clicked, this, [box] { modGlobal::ShowColorDialog(box); });
        return box;
    };

    // Rows 1 to 3.
    cboRenderer = combo("cboRenderer", QStringLiteral("Select Renderer"), 120, 240, 5295);
    cboTextureFiltering = combo("cboTextureFiltering", QStringLiteral("Texture Filtering"), 120, 840, 5295);
    cboRenderMode = combo("cboRenderMode", QStringLiteral("Render Mode"), 120, 1440, 1575);
    cboRenderViewPortSize = combo("cboRenderViewPortSize", QStringLiteral("Render Viewport Size"), 1800, 1440, 1935);
    label(QStringLiteral("Rendering Scale"), 3840, 1440, 1575);
    // The scale is entered as a pair, minimum and divisor, both starting at "1".
    txtScaleMin = text("txtScaleMin", QStringLiteral("Rendering Scale"), QStringLiteral("1"), 3840, 1680, 675);
    auto* colon = new QLabel(QStringLiteral(":"), frame);
    QFont bold = colon->font();
    bold.setBold(true);
    colon->setFont(bold);
    colon->setAlignment(Qt::AlignCenter);
    layout.Place(colon, 4515, 1680, 225, 315);
    txtScaleMax = text("txtScaleMax", QStringLiteral("Rendering Scale Divisor"), QStringLiteral("1"), 4740, 1680, 675);
    modGlobal::SelectAllOnFocus(txtScaleMin);
    modGlobal::SelectAllOnFocus(txtScaleMax);

    // Row 4: border and slices.
    label(QStringLiteral("Border"), 120, 2160, 1575);
    txtBorder = text("txtBorder", QStringLiteral("Border"), QStringLiteral("1"), 120, 2400, 735);
    cboBorderDimension = new QComboBox(frame);
    cboBorderDimension->setObjectName(QStringLiteral("cboBorderDimension"));
    cboBorderDimension->setAccessibleName(QStringLiteral("Border Unit"));
    cboBorderDimension->setEditable(true);
    cboBorderDimension->setInsertPolicy(QComboBox::NoInsert);
    layout.Place(cboBorderDimension, 900, 2400, 855, 315);
    // All slices starts checked, so the slice number starts disabled at "0", as
    // RenderAllSlicesClicked leaves it.
    chkRendeAllSlices = check("chkRendeAllSlices", QStringLiteral("Render All Slices"), true, 1920, 2430, 1935);
    lblRenderSliceNumber = label(QStringLiteral("Slice #"), 3960, 2160, 1455);
    txtRenderSliceNumber = text("txtRenderSliceNumber", QStringLiteral("Slice #"), QStringLiteral("0"), 3960, 2400, 1455);
    lblRenderSliceNumber->setEnabled(false);
    txtRenderSliceNumber->setEnabled(false);

    // Row 5: output file.
    label(QStringLiteral("Output Filename"), 120, 2880, 2295);
    txtOutputFileName = new QLineEdit(frame);
    txtOutputFileName->setObjectName(QStringLiteral("txtOutputFileName"));
    txtOutputFileName->setAccessibleName(QStringLiteral("Output Filename"));
    layout.Place(txtOutputFileName, 120, 3120, 4335, 315);
    modGlobal::SelectAllOnFocus(txtOutputFileName);
    cmdBrowseOutputFile = new QToolButton(frame);
    cmdBrowseOutputFile->setText(QStringLiteral("..."));
    cmdBrowseOutputFile->setObjectName(QStringLiteral("cmdBrowseOutputFile"));
    cmdBrowseOutputFile->setAccessibleName(QStringLiteral("Browse Output Filename"));
    QFont buttonBold = cmdBrowseOutputFile->font();
    buttonBold.setBold(true);
    cmdBrowseOutputFile->setFont(buttonBold);
    layout.Place(cmdBrowseOutputFile, 4515, 3120, 435, 315);
    cmdOutputPreview = new QToolButton(frame);
    cmdOutputPreview->setObjectName(QStringLiteral("cmdOutputPreview"));
    cmdOutputPreview->setIcon(frmMaterial::MaterialIcon("MaterialPreview"));
    cmdOutputPreview->setToolTip(QStringLiteral("Open Output File"));
    cmdOutputPreview->setAccessibleName(QStringLiteral("Open Output File"));
    layout.Place(cmdOutputPreview, 4980, 3120, 435, 315);

    // Rows 6 to 9: what is drawn.
    chkShowMesh = check("chkShowMesh", QStringLiteral("Render Mesh"), false, 120, 3600, 2535);
    chkShowComplexMesh = check("chkShowComplexMesh", QStringLiteral("Render Complex Mesh"), false, 2760, 3600, 2655);
    chkRenderJoints = check("chkRenderJoints", QStringLiteral("Render Joints"), false, 120, 3960, 2535);
    chkRenderSliceInfo = check("chkRenderSliceInfo", QStringLiteral("Render Slice Info"), true, 2760, 3960, 2655);
    chkRenderRadialJointDelimiter = check("chkRenderRadialJointDelimiter",
                                          QStringLiteral("Render Radial Joint Delimiter"), true, 120, 4320, 5295);
    chkRenderTangentialJointDelimiter =
        check("chkRenderTangentialJointDelimiter", QStringLiteral("Render Tangential Joint Delimiter"), false, 120,
              4680, 5295);
    chkBlendJoints = check("chkBlendJoints", QStringLiteral("Blend Joints with Object Texture"), false, 120, 5040,
                           5295);

    // Row 10: materials and colours.
    cmdAssingMaterialToSelection = new QToolButton(frame);
    cmdAssingMaterialToSelection->setObjectName(QStringLiteral("cmdAssingMaterialToSelection"));
    cmdAssingMaterialToSelection->setIcon(frmMaterial::MaterialIcon("MaterialAdd"));
    cmdAssingMaterialToSelection->setToolTip(QStringLiteral("Show Materials"));
    cmdAssingMaterialToSelection->setAccessibleName(QStringLiteral("Show Materials"));
    layout.Place(cmdAssingMaterialToSelection, 120, 5760, 495, 495);
    picRenderBackgroundColor =
        colour("picRenderBackgroundColor", QStringLiteral("Background Color"), 0x000000, 720, 5520);
    picMeshColor = colour("picMeshColor", QStringLiteral("Mesh Color"), 0x808080, 1920, 5520);
    picJointColor = colour("picJointColor", QStringLiteral("Joint Color"), 0x808080, 3120, 5520);
    picSliceInfoColor = colour("picSliceInfoColor", QStringLiteral("Slice Info Color"), 0x808080, 4320, 5520);

    // Row 11.
    cmdRender = new QPushButton(QStringLiteral("Render"), content);
    cmdRender->setObjectName(QStringLiteral("cmdRender"));
    layout.Place(cmdRender, 2760, 7020, 1335, 375);
    cmdClose = new QPushButton(QStringLiteral("&Close"), content);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    layout.Place(cmdClose, 4320, 7020, 1335, 375);
    layout.Apply();

    // The running check comes first so a busy render shows no message boxes from InputCheck.
    connect(cmdRender, &QPushButton::clicked, this, [this] {
        // Refused before the input check can ask anything.
        if (render::Running()) {
            frmPattern::LogBusyRefusal();
            return;
        }
        if (!InputCheck())
            return;
        // Without an active window InputCheck has already warned and returned false.
        if (frmPattern* w = frmPattern::ActiveDocumentWindow())
            w->Render();
    });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        hide();
        modView::ToggleRenderingOptionsWindow();
    });
    // The current output name opens the save dialog; cancelling keeps the old text.
    connect(cmdBrowseOutputFile, &QToolButton::clicked, this, [this] {
        const QString chosen = platform::GetSaveFileName(this, QStringLiteral("Output Filename"),
                                                         QStringLiteral("Bitmap | *.bmp"), txtOutputFileName->text());
        if (!chosen.isEmpty())
            txtOutputFileName->setText(chosen);
    });
    connect(cmdOutputPreview, &QToolButton::clicked, this, [this] {
        // Only an existing local file is handed on; the text is never run.
        const QFileInfo file(txtOutputFileName->text());
        if (!txtOutputFileName->text().isEmpty() && file.isFile())
            modGlobal::ShellOpenFile(file.absoluteFilePath());
    });
    connect(cmdAssingMaterialToSelection, &QToolButton::clicked, this, [] { modView::ToggleMaterialsWindow(); });
    // clicked is emitted only by user action, not by setChecked, so programmatic changes leave the
    // slice controls as they are.
    connect(chkRendeAllSlices, &QCheckBox::clicked, this, [this] { RenderAllSlicesClicked(); });
    // The combo lists are filled once here, after all controls exist.
    PrepareWindow();
}

void frmRender::Register()
{
    modView::RegisterToolWindow(modView::ToolWindow::RenderingOptions, [] { return new frmRender; });
}

// Null when no Rendering Options window is registered or the registered one is of another class.
frmRender* frmRender::Instance()
{
    return qobject_cast<frmRender*>(modView::GetToolWindow(modView::ToolWindow::RenderingOptions));
}

void frmRender::PrepareWindow()
{
    // Each combo is emptied before its items are added, so calling PrepareWindow again does not
    // duplicate entries.
    const auto fill = [](QComboBox* box, const QStringList& items, const QString& text) {
        box->clear();
        box->addItems(items);
        modGlobal::SetListText(box, text);
    };
    // Defaults: Preview mode, 640x480, the renderer from settings, the texture filter named here,
    // and cm for the border.
    fill(cboRenderMode, render::RenderModes(), render::Preview);
    fill(cboRenderViewPortSize, render::ViewportSizes(), QStringLiteral("640x480"));
    fill(cboRenderer, render::Renderers(), modSettings::DefaultRenderer);
    fill(cboTextureFiltering, render::TextureFilters(), QStringLiteral("Anistropic (Best Quality)"));
    modSettings::FillUnitCombo(cboBorderDimension, QStringLiteral("cm"));
}

void frmRender::RenderAllSlicesClicked()
{
    // Checked gives a disabled slice box holding "0"; unchecked enables it with "1".
    const bool all = chkRendeAllSlices->isChecked();
    lblRenderSliceNumber->setEnabled(!all);
    txtRenderSliceNumber->setEnabled(!all);
    txtRenderSliceNumber->setText(all ? QStringLiteral("0") : QStringLiteral("1"));
}

bool frmRender::InputCheck()
{
    // Shows the warning and returns false, so each failing check can end with return warn(...).
    const auto warn = [](const QString& text) {
        platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return false;
    };
    const QString name = txtOutputFileName->text();
    frmPattern* active = frmPattern::ActiveDocumentWindow();
    // Name and overwrite checks apply only to Production mode; the output mode check below applies
    // to every mode.
    if (cboRenderMode->currentText() == render::Production) {
        if (name.isEmpty())
            return warn(QStringLiteral("You must specify the Output Filename"));
        // Every file the render would write, the numbered slice files too.
        QStringList files{name};
        // With all slices and a mesh, OutputFiles lists every file a production render with this
        // name would write; otherwise only the typed name is checked.
        if (active && active->GetMeshEngine() && chkRendeAllSlices->isChecked()) {
            RenderOptions planned;
            planned.RenderMode = render::Production;
            planned.OutputFileName = name;
            files = render::OutputFiles(*active->GetMeshEngine(), planned);
        }
        // One existing, visible, regular file among them is enough to ask; a folder or hidden file
        // with that name does not count.
        const bool exists = std::any_of(files.cbegin(), files.cend(), [](const QString& f) {
            const QFileInfo info(f);
            return info.exists() && info.isFile() && !info.isHidden();
        });
        if (exists && platform::MsgBox(QStringLiteral("The Output File already exists. Do you want to overwrite?"),
                                       platform::MsgButtons::OKCancel,
                                       platform::MsgIcon::Exclamation) != platform::MsgResult::OK)
            return false;
    }
    // This check runs after the overwrite question, so with no document a Production render can
    // ask about overwriting before refusing.
    if (!active || active->getOutputMode() == OutputMode::Pattern)
        return warn(QStringLiteral("Unable to Render: Only Elements and Render Previews can be processed."));
    return true;
}

// Returns 0 when no window or document exists or the text is not a number.
float frmRender::getBorder()
{
    const frmRender* w = Instance();
    if (!w || !frmPattern::ActiveDocumentWindow())
        return 0;
    const std::optional<double> typed = platform::ToDouble(w->txtBorder->text());
    if (!typed)
        return 0;
    const float v = float(*typed);
    const QString unit = w->cboBorderDimension->currentText();
    const double dpi = platform::ScreenDpi();
    double pixels = v;
    // At 96 dpi, 1 Inch is 96 pixels, 2.54 cm gives 96 and 10 mm about 37.8; any other unit takes
    // the number as pixels.
    if (unit == QLatin1String("Inch"))
        pixels = v * dpi;
    else if (unit == QLatin1String("cm"))
        pixels = v * dpi / 2.54;
    else if (unit == QLatin1String("mm"))
        pixels = v * dpi / 25.4;
    const float result = float((pixels + pixels) / 2);
    // An infinite or NaN result, from a huge entry or DPI, becomes 0.
    return std::isfinite(result) ? result : 0;
}
