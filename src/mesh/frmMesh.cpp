/*
 * Builds the "Mesh" tool window from group boxes of line edits, editable unit combos, check boxes
 * and buttons. Small local factory lambdas create the controls; each one gets an object name and
 * installs this window as its event filter. Most buttons forward a click to a command on whichever
 * document window is active at click time. Joint creation and cross-section element creation read
 * values from this window first. Static getters find the registered window through modView and
 * convert its typed lengths to canvas pixels with the active document's ruler, and the tab bar
 * swaps which of two frames is shown.
 */
#include "frmMesh.h"

#include "model/clsMesh.h"
#include "platform/ControlNames.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "shell/ToolModes.h"
#include "shell/frmPattern.h"
#include "shell/modGlobal.h"
#include "shell/modSettings.h"
#include "shell/modView.h"
#include "view/RulerUnits.h"
#include "view/clsRuler.h"
#include "view/modNavigator.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Returns null when no widget is registered for MeshOptions or when the registered widget is not a
// frmMesh, so the static getters can fall back to 0.
frmMesh* Window()
{
    return qobject_cast<frmMesh*>(modView::GetToolWindow(modView::ToolWindow::MeshOptions));
}

// A length typed in a unit, in canvas pixels of the active document window,
// converted as its rulers convert. Unit words are matched exactly; any other
// word leaves the number as it is.
double LengthInPixels(const QString& number, const QString& unit)
{
    frmPattern* w = frmPattern::ActiveDocumentWindow();
    // Without an active document window there is no ruler to convert with, so the length is 0.
    if (!w)
        return 0;
    // The text is parsed as a double and then narrowed to float. Text that does not parse, or a
    // value that is NaN or infinite after narrowing, gives 0.
    const std::optional<double> typed = platform::ToDouble(number);
    const float value = typed ? float(*typed) : 0.0f;
    if (!typed || !std::isfinite(value))
        return 0;
    // A unit word that rulerunits does not recognize returns the narrowed number as it is, with no
    // ruler conversion.
    if (rulerunits::UnitOf(unit) == rulerunits::Unit::Unknown)
        return value;
    const auto ruler = w->getRuler();
    // A document window without a ruler also gives 0.
    return ruler ? ruler->UnitToPixel(w, unit, value) : 0;
}

// Shows a single OK button with an exclamation icon. CrossSectionCreateElements uses it for both
// of its validation failures.
void Warn(const QString& text)
{
    platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}

}  // namespace

frmMesh::frmMesh(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMesh"));
    setWindowTitle(QStringLiteral("Mesh"));
    // A tool window whose title bar shows only the title and a close button, with a fixed-size
    // hint.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    // The vertical layout is installed on the widget that modView::ScrollingContent returns for
    // this window, and every group box below is added to it.
    auto* layout = new QVBoxLayout(modView::ScrollingContent(this));

    // Adds a label in column 0 and a right-aligned edit in column 1 of the given row, and returns
    // the edit so the caller can keep it in a member. The label also becomes the edit's accessible
    // name.
    const auto box = [this](QGridLayout* grid, int row, const char* name, const QString& label,
                            const QString& text, bool selectAll) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAccessibleName(label);
        edit->setAlignment(Qt::AlignRight);
        if (selectAll)
            modGlobal::SelectAllOnFocus(edit);
        // Routes the edit's key events through eventFilter, so Esc is handled before the edit sees
        // it.
        edit->installEventFilter(this);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->installEventFilter(this);
        return b;
    };
    // Captures by reference to reuse the button lambda. Every icon button gets the same
    // recycle-bin icon, so only the accessible name tells them apart to assistive tools.
    const auto iconButton = [&](const char* name, const QString& role) {
        QPushButton* b = button(name, QString());
        b->setIcon(QIcon(QStringLiteral(":/shell/icons/RecycleBin.svg")));
        b->setAccessibleName(role);
        return b;
    };
    const auto check = [this](const char* name, const QString& caption, bool ticked) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(ticked);
        c->installEventFilter(this);
        return c;
    };
    // A button with its icon button beside it, across a grid row.
    const auto pair = [](QGridLayout* grid, int row, int span, QPushButton* wide, QPushButton* icon) {
        auto* line = new QHBoxLayout;
        line->addWidget(wide, 1);
        line->addWidget(icon);
        grid->addLayout(line, row, 0, 1, span);
    };
    // The filter goes on both the combo and its inner line edit, because typed keys reach the line
    // edit rather than the combo.
    const auto unitBox = [this](const char* name, const QString& role) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->setAccessibleName(role);
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
        return c;
    };

    // Convert
    auto* convert = new QGroupBox(QStringLiteral("Convert "), this);
    convert->setObjectName(QStringLiteral("fraConvert"));
    auto* cg = new QGridLayout(convert);
    txtConvertSliceCount = box(cg, 0, ControlNames::txtConvertSliceCount, QStringLiteral("Number of Slices"),
                               QStringLiteral("8"), true);
    cmdConvertOutlineToSegment = button("cmdConvertOutlineToSegment", QStringLiteral("Outline To Segment"));
    cmdConvertSegmentToOutline = button("cmdConvertSegmentToOutline", QStringLiteral("Segment To Outline"));
    cg->addWidget(cmdConvertOutlineToSegment, 1, 0, 1, 2);
    cg->addWidget(cmdConvertSegmentToOutline, 2, 0, 1, 2);
    layout->addWidget(convert);

    // Mesh
    auto* mesh = new QGroupBox(QStringLiteral("Mesh"), this);
    mesh->setObjectName(QStringLiteral("fraMesh"));
    auto* mg = new QGridLayout(mesh);
    txtSubdivisionX = box(mg, 0, ControlNames::txtSubdivisionX, QStringLiteral("Subdivision (if applicable)"),
                          QStringLiteral("3"), true);
    chkMeshSelectedOnly = check(ControlNames::chkMeshSelectedOnly, QStringLiteral("Selected Segment Only"), false);
    mg->addWidget(chkMeshSelectedOnly, 1, 0, 1, 2);
    cmdCreateMesh = button("cmdCreateMesh", QStringLiteral("Radial Mesh"));
    mg->addWidget(cmdCreateMesh, 2, 0, 1, 2);
    cmdLinearMesh = button("cmdLinearMesh", QStringLiteral("Linear Mesh"));
    cmdDeleteMesh = iconButton("cmdDeleteMesh", QStringLiteral("Delete Mesh"));
    pair(mg, 3, 2, cmdLinearMesh, cmdDeleteMesh);
    cmdCreateMeshFromSegments = button("cmdCreateMeshFromSegments", QStringLiteral("Mesh From Segments"));
    mg->addWidget(cmdCreateMeshFromSegments, 4, 0, 1, 2);
    layout->addWidget(mesh);

    // Tab strip with its two frames in one place
    TabStripElements = new QTabBar(this);
    TabStripElements->setObjectName(QStringLiteral("TabStripElements"));
    TabStripElements->setAccessibleName(QStringLiteral("Elements and Cross Section"));
    TabStripElements->addTab(QStringLiteral("Elements"));
    TabStripElements->addTab(QStringLiteral("Cross Section"));
    TabStripElements->setCurrentIndex(0);
    TabStripElements->installEventFilter(this);
    layout->addWidget(TabStripElements);

    fraElements = new QGroupBox(QStringLiteral("Elements from Mesh"), this);
    fraElements->setObjectName(QStringLiteral("fraElements"));
    auto* eg = new QGridLayout(fraElements);
    txtElementSliceCount = box(eg, 0, ControlNames::txtElementSliceCount, QStringLiteral("No. of Slices"),
                               QStringLiteral("8"), true);
    txtElementSliceSpacing = box(eg, 1, ControlNames::txtElementSliceSpacing, QStringLiteral("Spacing"),
                                 QStringLiteral("2"), false);
    cboElementSliceSpacingDimension = unitBox("cboElementSliceSpacingDimension", QStringLiteral("Spacing Unit"));
    eg->addWidget(cboElementSliceSpacingDimension, 1, 2);
    chkElementSelectedMeshOnly = check(ControlNames::chkElementSelectedMeshOnly, QStringLiteral("Selected Mesh"), false);
    eg->addWidget(chkElementSelectedMeshOnly, 2, 0, 1, 3);
    cmdCreateElements = button("cmdCreateElements", QStringLiteral("Create Elements"));
    eg->addWidget(cmdCreateElements, 3, 0, 1, 3);
    layout->addWidget(fraElements);

    fraCrossSection = new QGroupBox(QStringLiteral("Cross Section"), this);
    fraCrossSection->setObjectName(QStringLiteral("fraCrossSection"));
    auto* xg = new QGridLayout(fraCrossSection);
    cmdAssignCrossSection = button(ControlNames::cmdAssignCrossSection, QStringLiteral("Assign Cross Section"));
    // A checkable button, so its checked state can show whether cross-section assign mode is on; a
    // click toggles that mode through modUI.
    cmdAssignCrossSection->setCheckable(true);
    cmdAssignCrossSection->setToolTip(QStringLiteral("Show Detailed Cross Section"));
    cmdDeleteCrossSections = iconButton("cmdDeleteCrossSections", QStringLiteral("Delete Cross Sections"));
    pair(xg, 0, 2, cmdAssignCrossSection, cmdDeleteCrossSections);
    txtElemensFromCrossSectionSubdivision = box(xg, 1, "txtElemensFromCrossSectionSubdivision",
                                                QStringLiteral("Subdivisions"), QStringLiteral("3"), false);
    optCrossSectionRadial = new QRadioButton(QStringLiteral("Radial"), this);
    optCrossSectionRadial->setObjectName(QStringLiteral("optCrossSectionRadial"));
    optCrossSectionRadial->setChecked(true);
    optCrossSectionRadial->installEventFilter(this);
    optCrossSectionLinear = new QRadioButton(QStringLiteral("Linear"), this);
    optCrossSectionLinear->setObjectName(QStringLiteral("optCrossSectionLinear"));
    optCrossSectionLinear->installEventFilter(this);
    xg->addWidget(optCrossSectionRadial, 2, 0);
    xg->addWidget(optCrossSectionLinear, 2, 1);
    cmdCrossSectionCreateElements = button("cmdCrossSectionCreateElements", QStringLiteral("Create Elements"));
    xg->addWidget(cmdCrossSectionCreateElements, 3, 0, 1, 2);
    // The visibility set up here must match tab 0, because ShowTab only runs on later tab changes.
    fraCrossSection->hide();
    layout->addWidget(fraCrossSection);

    // Joints
    auto* joints = new QGroupBox(QStringLiteral("Joints"), this);
    joints->setObjectName(QStringLiteral("fraJoints"));
    auto* jg = new QGridLayout(joints);
    txtJointSize = box(jg, 0, "txtJointSize", QStringLiteral("Joint Size"), QStringLiteral("1"), true);
    cboJointDimension = unitBox("cboJointDimension", QStringLiteral("Joint Size Unit"));
    jg->addWidget(cboJointDimension, 0, 2);
    chkJointLeftRight = check("chkJointLeftRight", QStringLiteral("Left and  Right"), true);
    chkJointTopBottom = check("chkJointTopBottom", QStringLiteral("Top and Bottom"), true);
    jg->addWidget(chkJointLeftRight, 1, 0, 1, 3);
    jg->addWidget(chkJointTopBottom, 2, 0, 1, 3);
    cmdCreateJoints = button("cmdCreateJoints", QStringLiteral("Create Joints"));
    cmdDeleteJoints = iconButton("cmdDeleteJoints", QStringLiteral("Delete Joints"));
    pair(jg, 3, 3, cmdCreateJoints, cmdDeleteJoints);
    layout->addWidget(joints);

    // Runs after both unit combos exist, since it fills them.
    FillUnitBoxes();

    // Each button runs its command on the active document window; without
    // one it does nothing.
    const auto onActive = [this](QPushButton* b, void (frmPattern::*command)()) {
        // The active document window is looked up at click time, not when the connection is made,
        // so the command goes to whatever window is active at that moment.
        connect(b, &QPushButton::clicked, this, [command] {
            if (frmPattern* w = frmPattern::ActiveDocumentWindow())
                (w->*command)();
        });
    };
    onActive(cmdConvertOutlineToSegment, &frmPattern::CreateSegmentFromOutline);
    onActive(cmdConvertSegmentToOutline, &frmPattern::CreateOutlineFromSegment);
    onActive(cmdCreateMesh, &frmPattern::CreateRadialMesh);
    onActive(cmdLinearMesh, &frmPattern::CreateLinearMesh);
    onActive(cmdDeleteMesh, &frmPattern::DeleteMesh);
    onActive(cmdCreateMeshFromSegments, &frmPattern::CreateMeshTool);
    onActive(cmdDeleteCrossSections, &frmPattern::RemoveCrossSections);
    onActive(cmdDeleteJoints, &frmPattern::DeleteJoints);
    connect(cmdCreateElements, &QPushButton::clicked, this, [] {
        frmPattern* w = frmPattern::ActiveDocumentWindow();
        if (!w)
            return;
        w->CreateElements();
        // The active window is read again after CreateElements. The window that gets zoomed is
        // whichever one is active then, and none is zoomed if there is none.
        if (frmPattern* now = frmPattern::ActiveDocumentWindow())
            modNavigator::ZoomFitOnScreen(now);
    });
    // getJointSize reads the registered mesh window through Window(), not this instance. A
    // partially checked box counts as checked.
    connect(cmdCreateJoints, &QPushButton::clicked, this, [this] {
        if (frmPattern* w = frmPattern::ActiveDocumentWindow())
            w->CreateJoints(1.0, getJointSize(), chkJointLeftRight->checkState() != Qt::Unchecked,
                            chkJointTopBottom->checkState() != Qt::Unchecked);
    });
    connect(cmdAssignCrossSection, &QPushButton::clicked, this, [] {
        // Clicks that arrive while modUI::UpdatingToolControls is set leave the assign mode alone.
        if (!modUI::UpdatingToolControls)
            modUI::ToggleCrossSectionAssign();
    });
    connect(cmdCrossSectionCreateElements, &QPushButton::clicked, this, [this] { CrossSectionCreateElements(); });
    connect(TabStripElements, &QTabBar::currentChanged, this, [this](int index) { ShowTab(index); });
}

void frmMesh::Register()
{
    // The registry receives a factory that creates a parentless frmMesh when the window is needed.
    modView::RegisterToolWindow(modView::ToolWindow::MeshOptions, [] { return new frmMesh; });
}

double frmMesh::getJointSize()
{
    // Static, so document commands can read the size without holding a frmMesh. It returns 0 when
    // no mesh window is registered, as well as in the cases LengthInPixels rejects.
    const frmMesh* w = Window();
    return w ? LengthInPixels(w->txtJointSize->text(), w->cboJointDimension->currentText()) : 0;
}

double frmMesh::getElementSliceSpacing()
{
    const frmMesh* w = Window();
    return w ? LengthInPixels(w->txtElementSliceSpacing->text(), w->cboElementSliceSpacingDimension->currentText())
             : 0;
}

void frmMesh::PrepareWindow()
{
    // Does nothing when no mesh window is registered.
    if (frmMesh* w = Window())
        w->FillUnitBoxes();
}

void frmMesh::FillUnitBoxes()
{
    // The joint combo is filled before the spacing combo, and "cm" is shown in each.
    modSettings::FillUnitCombo(cboJointDimension, QStringLiteral("cm"));
    modSettings::FillUnitCombo(cboElementSliceSpacingDimension, QStringLiteral("cm"));
}

void frmMesh::ShowTab(int index)
{
    // Any index other than 0 or 1 leaves both frames as they are.
    if (index == 0) {
        fraElements->show();
        fraCrossSection->hide();
    } else if (index == 1) {
        fraElements->hide();
        fraCrossSection->show();
    }
}

void frmMesh::CrossSectionCreateElements()
{
    const std::optional<std::int32_t> subdivisions = platform::ToLong(txtElemensFromCrossSectionSubdivision->text());
    // The text must parse as an integer greater than 1. For example "1", "0" and "abc" all give
    // the warning and stop here.
    if (!subdivisions || *subdivisions <= 1) {
        Warn(QStringLiteral("Elements from Cross Section Object: Please define Subdivisions as a numeric value > 1."));
        return;
    }
    frmPattern* w = frmPattern::ActiveDocumentWindow();
    // The engine is fetched only when there is an active window. So a missing window, a missing
    // engine and a lack of cross sections all give the same warning.
    const std::shared_ptr<clsMesh> mesh = w ? w->GetMeshEngine() : nullptr;
    if (!mesh || !mesh->CrossSectionExists()) {
        Warn(QStringLiteral("Elements from Cross Section Object: You must create your Object using Cross Sections "
                            "first."));
        return;
    }
    // If the window refuses because it is busy, nothing is built.
    if (w->RefusedWhileBusy())
        return;
    // Watches whether the window is destroyed during the build. The shared_ptr keeps the mesh
    // engine alive on its own.
    const QPointer<frmPattern> self(w);
    bool built = false;
    {
        // The busy state lasts only for the build, and it ends before the history step and refresh
        // below run.
        const frmPattern::BusyGuard busy(w);
        // An unchecked Radial option means a linear build; only the two radio buttons exist.
        built = mesh->CrossSectionCreateElements(w, *subdivisions, optCrossSectionRadial->isChecked());
    }
    // If the window was destroyed, the history step and refresh are skipped rather than touching a
    // dead window.
    if (!self)
        return;
    // A history step is added only when the build reports success, but the window is refreshed
    // either way.
    if (built)
        w->AddHistoryStep(QStringLiteral("Create Elements"), QStringLiteral("Mesh"));
    w->RefreshWindow(true);
}

// Esc in any control hides the window, before the control sees it.
bool frmMesh::eventFilter(QObject* watched, QEvent* e)
{
    // Handling ShortcutOverride as well as KeyPress claims Esc before any shortcut can take it.
    // Both events are consumed, but only the key press toggles, so one Esc toggles the window
    // once.
    if ((e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress)
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        if (e->type() == QEvent::KeyPress)
            modView::ToggleMeshOptionsWindow();
        e->accept();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void frmMesh::closeEvent(QCloseEvent* e)
{
    // The close request is ignored, and the window's visibility is toggled through modView
    // instead, so the widget is not closed.
    e->ignore();
    modView::ToggleMeshOptionsWindow();
}
