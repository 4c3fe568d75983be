/*
 * Builds the Segment tool window and turns its typed values into mesh calls on the active document
 * window. The constructor lays out three group boxes of right-aligned edit boxes through two local
 * lambdas and connects the buttons to CreateLine and CreateNGon. Each edit of the paint-radius box
 * pushes its pixel value to the mesh engine. Typed lengths go through Length and Position, which
 * convert ruler units to pixels and add the ruler origin. The create methods then scale the values
 * by the mesh zoom and record a history step. Esc and the close button both go to the registry's
 * toggle instead of letting the window close.
 */
#include "frmSegmentPrimitives.h"

#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/NumberText.h"
#include "shell/MessageLog.h"
#include "shell/ToolModes.h"
#include "shell/frmPattern.h"
#include "shell/modGlobal.h"
#include "shell/modView.h"
#include "view/clsRuler.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The position typed in a box: the ruler origin plus the typed length; a
// text that is not a number gives nothing, with a log line naming the box.
std::optional<double> Length(frmPattern* w, const QLineEdit* box, const QString& field, const QString& action)
{
    // A text that does not parse stops here with the log line, and the caller gets nullopt and
    // skips the mesh call.
    const std::optional<double> v = platform::ToDouble(box->text());
    if (!v) {
        modUI::AddMessage(platform::NotANumberMessage(action, field));
        return std::nullopt;
    }
    // A typed 0 skips the conversion. With no ruler every length is 0, and Position then returns
    // that 0 without adding any origin.
    const auto ruler = w->getRuler();
    if (*v == 0 || !ruler)
        return 0.0;
    // The typed value is in the unit of the current ruler mode, and UnitToPixel turns it into
    // canvas pixels for this window.
    return ruler->UnitToPixel(w, modSettings::RulerMode, *v);
}

// A coordinate typed relative to the ruler origin, given back in canvas pixels. For example, an
// origin X of 100 and a typed length worth 20 pixels give 120. The vertical flag picks the Y
// origin instead of the X origin.
std::optional<double> Position(frmPattern* w, const QLineEdit* box, const QString& field, const QString& action,
                               bool vertical)
{
    const std::optional<double> length = Length(w, box, field, action);
    const auto ruler = w->getRuler();
    // A failed parse passes its nullopt through, and without a ruler the length (0) is returned as
    // it is.
    if (!length || !ruler)
        return length;
    return (vertical ? ruler->getOriginY() : ruler->getOriginX()) + *length;
}

// Both create methods call this after their input checks whether or not the mesh call ran, so
// every click that found a mesh adds a history step and redraws the window.
void Record(frmPattern* w, const QString& action)
{
    w->AddHistoryStep(action, QStringLiteral("CreateSegment"));
    w->RefreshWindow(true);
}

}  // namespace

frmSegmentPrimitives::frmSegmentPrimitives(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSegmentPrimitives"));
    setWindowTitle(QStringLiteral("Segment"));
    // The title and close-button hints, together with CustomizeWindowHint, limit the frame to a
    // title and a close button, and the fixed-size hint asks Windows for a frame that cannot be
    // resized.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    // Taller than a short screen: the controls scroll there.
    auto* layout = modView::ScrollingLayout(this);
    // Makes one labelled edit box: the label goes in column col and the box in col + 1 of the
    // given row, so a row holds two label-box pairs at columns 0 and 2. An empty label adds no
    // QLabel. The event filter routes the box's key events through eventFilter so that Esc is
    // caught.
    const auto box = [this](QGridLayout* grid, int row, int col, const char* name, const QString& label,
                            const QString& text) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAccessibleName(label);
        edit->setAlignment(Qt::AlignRight);
        modGlobal::SelectAllOnFocus(edit);
        edit->installEventFilter(this);
        if (!label.isEmpty())
            grid->addWidget(new QLabel(label, this), row, col);
        grid->addWidget(edit, row, col + 1);
        return edit;
    };
    // A button only gets a caption and an object name here; the caller places it in the grid.
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };

    auto* line = new QGroupBox(QStringLiteral("Line"), this);
    auto* lg = new QGridLayout(line);
    txtLineX0 = box(lg, 0, 0, "txtLineX0", QStringLiteral("X0"), QStringLiteral("0"));
    txtLineY0 = box(lg, 0, 2, "txtLineY0", QStringLiteral("Y0"), QStringLiteral("0"));
    txtLineX1 = box(lg, 1, 0, "txtLineX1", QStringLiteral("X1"), QStringLiteral("0"));
    txtLineY1 = box(lg, 1, 2, "txtLineY1", QStringLiteral("Y1"), QStringLiteral("0"));
    txtLineSubdivisions = box(lg, 2, 0, "txtLineSubdivisions", QStringLiteral("Vertex Count"), QStringLiteral("8"));
    cmdCreateLine = button("cmdCreateLine", QStringLiteral("Create Line"));
    lg->addWidget(cmdCreateLine, 3, 0, 1, 4);
    layout->addWidget(line);

    auto* ngon = new QGroupBox(QStringLiteral("Circle and NGon"), this);
    auto* ng = new QGridLayout(ngon);
    txtNGonX0 = box(ng, 0, 0, "txtNGonX0", QStringLiteral("X0"), QStringLiteral("0"));
    txtNGonY0 = box(ng, 0, 2, "txtNGonY0", QStringLiteral("Y0"), QStringLiteral("0"));
    txtNGonRadius = box(ng, 1, 0, "txtNGonRadius", QStringLiteral("Radius"), QStringLiteral("10"));
    txtNGonSubdivisions = box(ng, 2, 0, "txtNGonSubdivisions", QStringLiteral("VertexCount"), QStringLiteral("32"));
    txtRevolution = box(ng, 3, 0, "txtRevolution", QStringLiteral("Revolution"), QStringLiteral("1"));
    cmdCreateNGon = button("cmdCreateNGon", QStringLiteral("Create NGon"));
    ng->addWidget(cmdCreateNGon, 4, 0, 1, 4);
    layout->addWidget(ngon);

    auto* paint = new QGroupBox(QStringLiteral("Paint Segment"), this);
    auto* pg = new QGridLayout(paint);
    txtSegmetnDrawRadius = box(pg, 0, 0, "txtSegmetnDrawRadius", QStringLiteral("Paint Radius"), QStringLiteral("1"));
    // The check box takes row 1, column 0. The limit box, passed an empty label, lands in column 1
    // beside it, so its accessible name has to be set by hand.
    chkLimitPointCount = new QCheckBox(QStringLiteral("Max Vertices:"), this);
    chkLimitPointCount->setObjectName(QStringLiteral("chkLimitPointCount"));
    pg->addWidget(chkLimitPointCount, 1, 0);
    txtLinePointLimit = box(pg, 1, 0, "txtLinePointLimit", QString(), QStringLiteral("16"));
    txtLinePointLimit->setAccessibleName(QStringLiteral("Max Vertices"));
    cmdSegmentPaint = button("cmdSegmentPaint", QStringLiteral("Paint Segment"));
    // The button is checkable so that it shows whether segment paint is on or off.
    cmdSegmentPaint->setCheckable(true);
    pg->addWidget(cmdSegmentPaint, 2, 0, 1, 2);
    layout->addWidget(paint);

    connect(cmdCreateLine, &QPushButton::clicked, this, [this] { CreateLine(); });
    connect(cmdCreateNGon, &QPushButton::clicked, this, [this] { CreateNGon(); });
    // Each edit of the radius text is converted to pixels at once and stored in the active
    // window's mesh engine. A text that does not parse stores 0.
    connect(txtSegmetnDrawRadius, &QLineEdit::textChanged, this, [this] {
        if (frmPattern* w = frmPattern::ActiveDocumentWindow(); w && w->GetMeshEngine())
            w->GetMeshEngine()->SegmentPaintRadius = ConvertSegmentPaintRadiusToPixel();
    });
    // A click that arrives while modUI::UpdatingToolControls is set does not toggle segment paint.
    connect(cmdSegmentPaint, &QPushButton::clicked, this, [] {
        if (!modUI::UpdatingToolControls)
            modUI::ToggleSegmentPaint();
    });
}

// Besides the window factory, this registers a callback that modUI uses to get the paint radius.
// The callback looks the window up on each call and gives 0 while the window does not exist.
void frmSegmentPrimitives::Register()
{
    modView::RegisterToolWindow(modView::ToolWindow::SegmentPrimitives, [] { return new frmSegmentPrimitives; });
    modUI::SetSegmentPaintRadiusSource([] {
        const auto* w = qobject_cast<frmSegmentPrimitives*>(
            modView::GetToolWindow(modView::ToolWindow::SegmentPrimitives));
        return w ? w->ConvertSegmentPaintRadiusToPixel() : 0.0;
    });
}

// The conversion needs both a number and an active window with a ruler. For example, with no
// document open the result is 0.
double frmSegmentPrimitives::ConvertSegmentPaintRadiusToPixel() const
{
    frmPattern* w = frmPattern::ActiveDocumentWindow();
    const std::optional<double> v = platform::ToDouble(txtSegmetnDrawRadius->text());
    const auto ruler = w ? w->getRuler() : nullptr;
    if (!v || !ruler)
        return 0;
    return ruler->UnitToPixel(w, modSettings::RulerMode, *v);
}

void frmSegmentPrimitives::CreateLine()
{
    frmPattern* w = frmPattern::ActiveDocumentWindow();
    // Nothing happens unless there is an active document window that has a mesh engine.
    const std::shared_ptr<clsMesh> mesh = w ? w->GetMeshEngine() : nullptr;
    if (!mesh)
        return;
    const QString action = QStringLiteral("Create Line");
    // Each pixel value is multiplied by the mesh's ZoomFactor. At zoom 2, a typed position of 120
    // pixels reaches the mesh as 240.
    const double z = mesh->ZoomFactor;
    const auto x0 = Position(w, txtLineX0, QStringLiteral("X0"), action, false);
    const auto y0 = Position(w, txtLineY0, QStringLiteral("Y0"), action, true);
    const auto x1 = Position(w, txtLineX1, QStringLiteral("X1"), action, false);
    const auto y1 = Position(w, txtLineY1, QStringLiteral("Y1"), action, true);
    // Every box is parsed before the check, so each bad coordinate box logs its own message. The
    // vertex count is parsed by ToLong and logs nothing when it fails.
    const std::optional<std::int32_t> n = platform::ToLong(txtLineSubdivisions->text());
    if (x0 && y0 && x1 && y1 && n)
        mesh->CreateSegmentLine(w->CanvasSurface(), *x0 * z, *y0 * z, *x1 * z, *y1 * z, *n);
    Record(w, action);
}

void frmSegmentPrimitives::CreateNGon()
{
    frmPattern* w = frmPattern::ActiveDocumentWindow();
    const std::shared_ptr<clsMesh> mesh = w ? w->GetMeshEngine() : nullptr;
    if (!mesh)
        return;
    const QString action = QStringLiteral("Create NGon or Circle");
    const double z = mesh->ZoomFactor;
    const auto x0 = Position(w, txtNGonX0, QStringLiteral("X0"), action, false);
    const auto y0 = Position(w, txtNGonY0, QStringLiteral("Y0"), action, true);
    // The radius is read with Length, not Position, so the ruler origin is not added to it.
    const auto r = Length(w, txtNGonRadius, QStringLiteral("Radius"), action);
    const std::optional<std::int32_t> n = platform::ToLong(txtNGonSubdivisions->text());
    // The revolution count is passed to the mesh unscaled and is not converted by the ruler.
    const std::optional<double> revolution = platform::ToDouble(txtRevolution->text());
    if (x0 && y0 && r && n && revolution)
        mesh->CreateNGon(w->CanvasSurface(), *x0 * z, *y0 * z, *r * z, *n, *revolution);
    Record(w, action);
}

bool frmSegmentPrimitives::event(QEvent* e)
{
    // Activation puts the window on top through modWindowState. Esc is consumed here when the
    // window itself has the focus.
    if (e->type() == QEvent::WindowActivate)
        modWindowState::SetTopMostWindow(this, true);
    else if (EscapeHides(e))
        return true;
    return QWidget::event(e);
}

// The window sees Esc before its boxes.
bool frmSegmentPrimitives::eventFilter(QObject* watched, QEvent* e)
{
    // Key events of every edit box arrive here through installEventFilter, and any other event
    // falls through to the base filter.
    return EscapeHides(e) || QWidget::eventFilter(watched, e);
}

bool frmSegmentPrimitives::EscapeHides(QEvent* e)
{
    // ShortcutOverride is accepted too, so no application shortcut bound to Esc can take the key
    // first. Only the KeyPress toggles, so one press hides the window once.
    if ((e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
        || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape)
        return false;
    if (e->type() == QEvent::KeyPress)
        modView::ToggleSegmentPrimitivesWindow();
    e->accept();
    return true;
}

void frmSegmentPrimitives::closeEvent(QCloseEvent* e)
{
    // Ignoring the close keeps the window alive and the toggle hides it instead, so the typed
    // values remain for the next time it is shown.
    e->ignore();
    modView::ToggleSegmentPrimitivesWindow();
}
