#include "frmSettings.h"

#include "ColorBox.h"
#include "modGlobal.h"
#include "modSettings.h"
#include "modView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
frmSettings* g_current = nullptr;

const QStringList& Renderers()
{
    static const QStringList r = {QStringLiteral("Hardware"), QStringLiteral("DirectX Reference Renderer"),
                                  QStringLiteral("Software (3rd party plugin required)")};
    return r;
}

QGroupBox* Frame(QTabWidget* tabs, const char* name, const QString& caption)
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* box = new QGroupBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    v->addWidget(box);
    tabs->addTab(page, caption);
    new QGridLayout(box);
    return box;
}

// A label and its control on the next row of the frame; the control takes
// its accessible name from the label.
template <class W>
W* Row(QGroupBox* frame, const QString& label, const char* name, W* control)
{
    auto* grid = static_cast<QGridLayout*>(frame->layout());
    const int row = grid->rowCount();
    auto* l = new QLabel(label);
    l->setBuddy(control);
    control->setObjectName(QString::fromLatin1(name));
    control->setAccessibleName(label);
    grid->addWidget(l, row, 0);
    grid->addWidget(control, row, 1, Qt::AlignLeft);
    return control;
}

QLineEdit* NumberBox()
{
    auto* t = new QLineEdit;
    t->setAlignment(Qt::AlignRight);
    t->setFixedWidth(80);
    return t;
}

QComboBox* ListBox(const QStringList& items)
{
    auto* c = new QComboBox;
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    return c;
}
}  // namespace

frmSettings::frmSettings(QWidget* parent) : QDialog(parent)
{
    g_current = this;
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    TabStrip = new QTabWidget;
    TabStrip->setObjectName(QStringLiteral("TabStrip"));
    TabStrip->setAccessibleName(QStringLiteral("Settings"));

    FrameColorSettings = Frame(TabStrip, "FrameColorSettings", QStringLiteral("Color Settings"));
    const auto colour = [this](QGroupBox* f, const char* label, const char* name) {
        auto* box = Row(f, QString::fromLatin1(label), name, new ColorBox);
        connect(box, &ColorBox::clicked, this, [box] { modGlobal::ShowColorDialog(box); });
        return box;
    };
    picColorViewportBG = colour(FrameColorSettings, "Viewport Background Color", "picColorViewportBG");
    picColorMeshPoint = colour(FrameColorSettings, "Mesh Vertex Color", "picColorMeshPoint");
    picColorMesh = colour(FrameColorSettings, "Mesh Color", "picColorMesh");
    picColorMeshGizmo = colour(FrameColorSettings, "Mesh Gizmo Color", "picColorMeshGizmo");
    picColorElementPoint = colour(FrameColorSettings, "Element Vertex Color", "picColorElementPoint");
    picColorElement = colour(FrameColorSettings, "Element Color", "picColorElement");
    picColorJointPoint = colour(FrameColorSettings, "Joint Vertex Color", "picColorJointPoint");
    picColorJoint = colour(FrameColorSettings, "Joint Color", "picColorJoint");

    FrameRulerSettings = Frame(TabStrip, "FrameRulerSettings", QStringLiteral("Rulers and Guides"));
    cboModeRuler = Row(FrameRulerSettings, QStringLiteral("Ruler Units"), "cboModeRuler", ListBox({}));
    picColorRulerBG = colour(FrameRulerSettings, "Ruler Background Color", "picColorRulerBG");
    picColorRulerFG = colour(FrameRulerSettings, "Ruler Foreground  Color", "picColorRulerFG");
    picColorGuide = colour(FrameRulerSettings, "Guide Color", "picColorGuide");
    picColorGrid = colour(FrameRulerSettings, "Grid Color", "picColorGrid");
    txtRulerFineGrid = Row(FrameRulerSettings, QStringLiteral("Display Fine Grid on Zoom"), "txtRulerFineGrid",
                           NumberBox());

    frameDisplay = Frame(TabStrip, "frameDisplay", QStringLiteral("Display Settings"));
    auto* speed = new QWidget;
    auto* sv = new QGridLayout(speed);
    sv->setContentsMargins(0, 0, 0, 0);
    SliderDisplayUpdateSpeed = new QSlider(Qt::Horizontal);
    SliderDisplayUpdateSpeed->setRange(0, 250);
    SliderDisplayUpdateSpeed->setSingleStep(5);
    SliderDisplayUpdateSpeed->setPageStep(50);
    SliderDisplayUpdateSpeed->setTickInterval(10);
    SliderDisplayUpdateSpeed->setTickPosition(QSlider::TicksBelow);
    SliderDisplayUpdateSpeed->setValue(50);
    SliderDisplayUpdateSpeed->setMinimumWidth(200);
    sv->addWidget(SliderDisplayUpdateSpeed, 0, 0, 1, 2);
    sv->addWidget(new QLabel(QStringLiteral("Slow")), 1, 0, Qt::AlignLeft);
    sv->addWidget(new QLabel(QStringLiteral("Fast")), 1, 1, Qt::AlignRight);
    Row(frameDisplay, QStringLiteral("Display Update Speed"), "SpeedControls", speed);
    SliderDisplayUpdateSpeed->setObjectName(QStringLiteral("SliderDisplayUpdateSpeed"));
    SliderDisplayUpdateSpeed->setAccessibleName(QStringLiteral("Display Update Speed"));
    txtSnapRadius = Row(frameDisplay, QStringLiteral("Snap Radius"), "txtSnapRadius", NumberBox());
    txtHistorySteps = Row(frameDisplay, QStringLiteral("History Steps"), "txtHistorySteps", NumberBox());
    cboRenderer = Row(frameDisplay, QStringLiteral("Default Renderer"), "cboRenderer", ListBox({}));
    auto* displayGrid = static_cast<QGridLayout*>(frameDisplay->layout());
    chkDisplayPopupInfo = new QCheckBox(QStringLiteral("Display Object Info"));
    chkDisplayPopupInfo->setObjectName(QStringLiteral("chkDisplayPopupInfo"));
    displayGrid->addWidget(chkDisplayPopupInfo, displayGrid->rowCount(), 0, 1, 2);
    // No DirectX diagnostic tool exists on this platform.
    cmdDXDiag = new QPushButton(QStringLiteral("DirectX Diagnostic Tool"));
    cmdDXDiag->setObjectName(QStringLiteral("cmdDXDiag"));
    cmdDXDiag->setEnabled(false);
    cmdDXDiag->setToolTip(QStringLiteral("Not available on this system"));
    connect(cmdDXDiag, &QPushButton::clicked, this, [] { modGlobal::RunDirectXDiagnostics(); });
    displayGrid->addWidget(cmdDXDiag, displayGrid->rowCount(), 0, 1, 2, Qt::AlignLeft);
    modGlobal::SelectAllOnFocus(txtSnapRadius);
    modGlobal::SelectAllOnFocus(txtHistorySteps);

    CmdOK = new QPushButton(QStringLiteral("&OK"));
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    cmdSave = new QPushButton(QStringLiteral("&Apply"));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose = new QPushButton(QStringLiteral("&Cancel"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {CmdOK, cmdSave, cmdClose})
        b->setAutoDefault(false);
    connect(CmdOK, &QPushButton::clicked, this, &frmSettings::OK);
    connect(cmdSave, &QPushButton::clicked, this, [] { modSettings::ApplySettings(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CmdOK);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto* v = new QVBoxLayout(this);
    v->addWidget(TabStrip);
    v->addLayout(buttons);
    v->setSizeConstraint(QLayout::SetFixedSize);

    // Key preview: the dialog sees every key before the focused control.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

frmSettings::~frmSettings()
{
    if (g_current == this)
        g_current = nullptr;
}

frmSettings* frmSettings::Current() { return g_current; }

void frmSettings::Prepare(const QString& action)
{
    using namespace modSettings;
    const std::pair<ColorBox*, std::int32_t> colours[] = {
        {picColorViewportBG, ColorViewportBG}, {picColorMeshPoint, ColorMeshPoint},
        {picColorMesh, ColorMesh},             {picColorMeshGizmo, ColorMeshGizmo},
        {picColorElementPoint, ColorElementPoint}, {picColorElement, ColorElement},
        {picColorJointPoint, ColorJointPoint}, {picColorJoint, ColorJoint},
        {picColorRulerBG, RulerColorBG},       {picColorRulerFG, RulerColorFG},
        {picColorGuide, GuideColor},           {picColorGrid, ColorGrid}};
    for (const auto& [box, value] : colours)
        box->SetColor(value);
    FillUnitCombo(cboModeRuler, RulerMode);
    txtRulerFineGrid->setText(NumberText(RuleFineGrid * 100) + QLatin1Char('%'));
    SliderDisplayUpdateSpeed->setValue(SliderDisplayUpdateSpeed->maximum() + SliderDisplayUpdateSpeed->minimum() -
                                       DisplayUpdateSpeed);
    txtSnapRadius->setText(NumberText(DisplaySnapRadius));
    chkDisplayPopupInfo->setChecked(DisplayPopupInfo != 0);
    txtHistorySteps->setText(QString::number(HistorySteps));
    cboRenderer->clear();
    cboRenderer->addItems(Renderers());
    cboRenderer->setCurrentText(DefaultRenderer);

    int tab = 0;
    if (action == QLatin1String("ActionSetRulerOptions"))
        tab = 1;
    else if (action == QLatin1String("ActionSetDisplayOptions"))
        tab = 2;
    TabStrip->setCurrentIndex(tab);
    adjustSize();
    modView::PlaceFormAtCursor(this);
}

void frmSettings::StoreValues()
{
    using namespace modSettings;
    SaveColorElement(picColorElement->Color());
    SaveColorElementPoint(picColorElementPoint->Color());
    SaveColorGrid(picColorGrid->Color());
    SaveColorMesh(picColorMesh->Color());
    SaveColorMeshPoint(picColorMeshPoint->Color());
    SaveColorViewportBG(picColorViewportBG->Color());
    SaveColorJointPoint(picColorJointPoint->Color());
    SaveColorJoint(picColorJoint->Color());
    SaveColorMeshGizmo(picColorMeshGizmo->Color());
    SaveRulerMode(cboModeRuler->currentText());
    SaveRulerColorBG(picColorRulerBG->Color());
    SaveRulerColorFG(picColorRulerFG->Color());
    SaveGuideColor(picColorGuide->Color());
    if (const auto v = ToDouble(QString(txtRulerFineGrid->text()).remove(QLatin1Char('%'))))
        SaveRuleFineGrid(*v);
    SaveDisplayUpdateSpeed(SliderDisplayUpdateSpeed->maximum() + SliderDisplayUpdateSpeed->minimum() -
                           SliderDisplayUpdateSpeed->value());
    if (const auto v = ToDouble(txtSnapRadius->text()))
        SaveDisplaySnapRadius(*v);
    SaveDisplayPopupInfo(chkDisplayPopupInfo->isChecked() ? 1 : 0);
    if (const auto v = ToLong(txtHistorySteps->text()))
        SaveHistorySteps(*v);
    SaveDefaultRenderer(cboRenderer->currentText());
}

void frmSettings::OK()
{
    modSettings::ApplySettings();
    accept();
}

bool frmSettings::KeyWindow(int keyCode, Qt::KeyboardModifiers)
{
    if (keyCode != 13)
        return false;
    OK();
    return true;
}

bool frmSettings::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        modWindowState::SetTopMostWindow(this, true);
    return QDialog::event(e);
}

bool frmSettings::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            KeyWindow(13, static_cast<QKeyEvent*>(e)->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, e);
}
