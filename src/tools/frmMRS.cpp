/*
 * Builds the "Transform" tool window, with Move, Rotate and Scale groups of typed boxes and a
 * button for each. A button click builds an Active snapshot of the window that is active at that
 * moment. Read turns box text into numbers and logs any that fail. Typed lengths and positions are
 * converted from ruler units to canvas pixels, and positions are taken from the ruler origin. The
 * results are multiplied by the mesh zoom factor and handed to the mesh together with the window's
 * selection engine. After any command that is not refused, Finish records a history step and
 * redraws, even when bad input skipped the transform. Signal links keep the angle slider and the
 * angle text in step, and with "Uniform" checked they keep the X and Y percentages equal.
 */
#include "tools/frmMRS.h"

#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/ControlNames.h"
#include "platform/NumberText.h"
#include "platform/PictureBox.h"
#include "shell/MessageLog.h"
#include "shell/frmPattern.h"
#include "shell/modGlobal.h"
#include "shell/modView.h"
#include "view/clsRuler.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

QLineEdit* Box(QWidget* parent, const char* name, const char* text, const QString& label)
{
    // Right-aligned, and all of the text is selected on focus, so typing replaces the value.
    auto* b = new QLineEdit(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAlignment(Qt::AlignRight);
    b->setAccessibleName(label);
    modGlobal::SelectAllOnFocus(b);
    return b;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text, bool checked)
{
    auto* c = new QCheckBox(QString::fromLatin1(text), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(checked);
    return c;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Adds "label" and the box as one row of the grid.
void Row(QGridLayout* grid, int row, const QString& label, QWidget* box)
{
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(box, row, 1);
}

// The number in the box; a text that is not one is logged by the field's
// name and cancels the command's transformation.
std::optional<double> Read(const QLineEdit* box, const QString& field)
{
    const std::optional<double> v = platform::ToDouble(box->text());
    if (!v)
        modUI::AddMessage(QStringLiteral("Transform: \"") + field + QStringLiteral("\" is not a number."));
    return v;
}

// What a command works with: the active window, its document, its zoom.
struct Active {
    // The members are set at construction, so each command works on the window that is active when
    // its button is clicked. Window may be null and callers check it before calling Length,
    // Position or Finish, which dereference it. Mesh may be null on its own.
    frmPattern* Window = frmPattern::ActiveDocumentWindow();
    std::shared_ptr<clsMesh> Mesh = Window ? Window->GetMeshEngine() : nullptr;
    // Gives 0 without a mesh. Callers only multiply by it when Mesh is set.
    double Z() const { return Mesh ? Mesh->ZoomFactor : 0; }
    // A typed length in canvas pixels.
    double Length(double v) const
    {
        // Without a ruler, the typed number is taken as canvas pixels unchanged.
        const auto ruler = Window->getRuler();
        return ruler ? ruler->UnitToPixel(Window, modSettings::RulerMode, v) : v;
    }
    // A typed position, from the ruler origin; exactly 0 is the origin.
    double Position(double v, bool vertical) const
    {
        const auto ruler = Window->getRuler();
        const double origin = ruler ? (vertical ? ruler->getOriginY() : ruler->getOriginX()) : 0;
        // A typed 0 returns the origin directly, with no ruler conversion. Any other value is an
        // offset from the origin converted by Length. For example, with the X origin at 50 px and
        // a ruler that maps 2 units to 40 px, a typed 2 gives 90.
        return v == 0 ? origin : origin + Length(v);
    }
    // Both coordinates of a typed position, or none when either is no number.
    std::optional<std::pair<double, double>> Point(const QLineEdit* x, const QLineEdit* y, const QString& fx,
                                                   const QString& fy) const
    {
        // Both boxes are read before the check, so when both are bad, both get a log message.
        const std::optional<double> a = Read(x, fx);
        const std::optional<double> b = Read(y, fy);
        if (!a || !b)
            return std::nullopt;
        return std::make_pair(Position(*a, false), Position(*b, true));
    }
    // The step, the redraw, and for rotate and scale the typed centre.
    void Finish(const QString& action, const QString& icon, const std::optional<std::pair<double, double>>& centre)
    {
        // The step and the redraw always happen here, so a command whose input failed still adds a
        // history entry.
        Window->AddHistoryStep(action, icon);
        Window->RefreshWindow(true);
        // The centre mark is drawn onto the canvas surface after the full refresh, and then the
        // picture widget is asked to repaint.
        if (centre && Mesh) {
            Mesh->DrawMassCenter(Window->CanvasSurface(), centre->first, centre->second);
            Window->CanvasPicture()->update();
        }
    }
};

}  // namespace

frmMRS::frmMRS()
{
    setObjectName(QStringLiteral("frmMRS"));
    setWindowTitle(QStringLiteral("Transform"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    // Taller than a short screen: the controls scroll there.
    auto* outer = modView::ScrollingLayout(this);

    auto* move = new QGroupBox(QStringLiteral("Move"), this);
    auto* mg = new QGridLayout(move);
    txtMoveX = Box(move, "txtMoveX", "0", QStringLiteral("X"));
    txtMoveY = Box(move, "txtMoveY", "0", QStringLiteral("Y"));
    Row(mg, 0, QStringLiteral("X"), txtMoveX);
    Row(mg, 1, QStringLiteral("Y"), txtMoveY);
    // Checked means the typed X and Y are a target position from the ruler origin; unchecked means
    // they are an offset.
    chkMoveAbsolute = Check(move, "chkMoveAbsolute", "Absolute Position", false);
    mg->addWidget(chkMoveAbsolute, 2, 0, 1, 2);
    cmdMove = Button(move, "cmdMove", "Move");
    mg->addWidget(cmdMove, 3, 0, 1, 2);
    outer->addWidget(move);

    auto* rotate = new QGroupBox(QStringLiteral("Rotate"), this);
    auto* rg = new QGridLayout(rotate);
    rg->addWidget(new QLabel(QStringLiteral("Angle in Degrees")), 0, 0, 1, 2);
    slideTheta = new QSlider(Qt::Horizontal, rotate);
    slideTheta->setObjectName(QStringLiteral("slideTheta"));
    slideTheta->setAccessibleName(QStringLiteral("Angle in Degrees"));
    // The slider covers a full turn either way, with a tick every 90 degrees.
    slideTheta->setRange(-360, 360);
    slideTheta->setSingleStep(1);
    slideTheta->setTickInterval(90);
    slideTheta->setTickPosition(QSlider::TicksBelow);
    rg->addWidget(slideTheta, 1, 0, 1, 2);
    txtTheta = Box(rotate, "txtTheta", "0", QStringLiteral("Angle in Degrees"));
    rg->addWidget(txtTheta, 2, 1);
    txtRotateX0 = Box(rotate, "txtRotateX0", "0", QStringLiteral("Rotation X0"));
    txtRotateY0 = Box(rotate, "txtRotateY0", "0", QStringLiteral("Rotation Y0"));
    Row(rg, 3, QStringLiteral("Rotation X0"), txtRotateX0);
    Row(rg, 4, QStringLiteral("Rotation Y0"), txtRotateY0);
    chkUseRotationCenter = Check(rotate, "chkUseRotationCenter", "Use Rotation Center", false);
    rg->addWidget(chkUseRotationCenter, 5, 0, 1, 2);
    cmdRotate = Button(rotate, "cmdRotate", "Rotate");
    rg->addWidget(cmdRotate, 6, 0, 1, 2);
    outer->addWidget(rotate);

    auto* scale = new QGroupBox(QStringLiteral("Scale"), this);
    auto* sg = new QGridLayout(scale);
    txtScaleX = Box(scale, "txtScaleX", "100", QStringLiteral("Percent X"));
    txtScaleY = Box(scale, "txtScaleY", "100", QStringLiteral("Percent Y"));
    Row(sg, 0, QStringLiteral("Percent X"), txtScaleX);
    Row(sg, 1, QStringLiteral("Percent Y"), txtScaleY);
    chkScaleAbsolute = Check(scale, ControlNames::chkScaleAbsolute, "Absolute", true);
    chkScaleUniform = Check(scale, "chkScaleUniform", "Uniform", true);
    sg->addWidget(chkScaleAbsolute, 2, 0);
    sg->addWidget(chkScaleUniform, 2, 1);
    txtScaleX0 = Box(scale, "txtScaleX0", "0", QStringLiteral("Scale X0"));
    txtScaleY0 = Box(scale, "txtScaleY0", "0", QStringLiteral("Scale Y0"));
    Row(sg, 3, QStringLiteral("Scale X0"), txtScaleX0);
    Row(sg, 4, QStringLiteral("Scale Y0"), txtScaleY0);
    chkUseScaleCenter = Check(scale, "chkUseScaleCenter", "Use Scale Center", false);
    sg->addWidget(chkUseScaleCenter, 5, 0, 1, 2);
    cmdScale = Button(scale, "cmdScale", "Scale");
    sg->addWidget(cmdScale, 6, 0, 1, 2);
    outer->addWidget(scale);

    connect(cmdMove, &QPushButton::clicked, this, [this] { MoveObject(); });
    connect(cmdRotate, &QPushButton::clicked, this, [this] {
        const std::optional<double> angle = Read(txtTheta, QStringLiteral("Angle in Degrees"));
        // Angle text that is not a number becomes NaN. RotateObject then skips the rotation, but
        // still records the step.
        RotateObject(angle ? *angle : std::nan(""));
    });
    connect(cmdScale, &QPushButton::clicked, this, [this] { ScaleObject(); });
    // The size is computed now, before the window is first shown.
    adjustSize();  // placed at the pointer by its real size
    // The slider and the angle text follow each other; a typed angle stays
    // as typed, the slider only showing it to the whole degree.
    connect(slideTheta, &QSlider::valueChanged, this, [this](int v) {
        // The text is only rewritten when it does not already parse to the slider value, so "45.0"
        // stays as typed when the slider reaches 45.
        if (platform::ToDouble(txtTheta->text()) != double(v))
            txtTheta->setText(QString::number(v));
    });
    connect(txtTheta, &QLineEdit::textChanged, this, [this](const QString& text) {
        const std::optional<double> v = platform::ToDouble(text);
        // Text that is not a number or lies outside -360..360 leaves the slider where it is; for
        // example, "400" does not move it.
        if (v && *v >= -360 && *v <= 360) {
            // Blocking the slider's signals stops its valueChanged handler from turning a typed
            // "12.5" into "12".
            const QSignalBlocker quiet(slideTheta);
            // Halves round to the even degree: 12.5 puts the slider at 12 and 13.5 puts it at 14.
            slideTheta->setValue(int(platform::RoundHalfEven(*v)));
        }
    });
    // "Uniform" copies one percentage into the other.
    connect(txtScaleX, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The inequality check ends the echo: X sets Y, Y's handler finds X already equal and
        // stops there.
        if (chkScaleUniform->isChecked() && txtScaleY->text() != text)
            txtScaleY->setText(text);
    });
    connect(txtScaleY, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (chkScaleUniform->isChecked() && txtScaleX->text() != text)
            txtScaleX->setText(text);
    });
}

void frmMRS::Register()
{
    // A function-local static runs its initialiser only once, so repeated Register calls add the
    // factory a single time.
    static const bool registered = [] {
        modView::RegisterToolWindow(modView::ToolWindow::Numeric, [] { return new frmMRS; });
        return true;
    }();
    Q_UNUSED(registered);
}

void frmMRS::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Made top-most on every show, not only the first.
    modWindowState::SetTopMostWindow(this, true);
}

void frmMRS::MoveObject()
{
    Active a;
    // With no active window, or while the window refuses work, nothing is changed and no step is
    // recorded.
    if (!a.Window || a.Window->RefusedWhileBusy())
        return;
    const bool absolute = chkMoveAbsolute->isChecked();
    std::optional<std::pair<double, double>> at;
    // Absolute moves go through Point, which adds the ruler origin. Relative moves only convert
    // lengths, so a typed offset of 0 means no motion on that axis.
    if (absolute) {
        at = a.Point(txtMoveX, txtMoveY, QStringLiteral("X"), QStringLiteral("Y"));
    } else {
        const std::optional<double> x = Read(txtMoveX, QStringLiteral("X"));
        const std::optional<double> y = Read(txtMoveY, QStringLiteral("Y"));
        if (x && y)
            at = std::make_pair(a.Length(*x), a.Length(*y));
    }
    if (at && a.Mesh) {
        const double z = a.Z();
        // The pixel values are scaled by the zoom factor; at zoom 2, a 10 px offset is passed as
        // 20.
        a.Mesh->MoveObject(a.Window->GetSelectionEngine().get(), a.Window, 0, 0, at->first * z, at->second * z,
                           absolute);
    }
    a.Finish(QStringLiteral("Move Objects"), QStringLiteral("PointMove"), std::nullopt);
}

void frmMRS::RotateObject(double Angle)
{
    Active a;
    if (!a.Window || a.Window->RefusedWhileBusy())
        return;
    // The centre boxes must parse even when "Use Rotation Center" is unchecked, because without a
    // centre no rotation happens.
    const auto centre = a.Point(txtRotateX0, txtRotateY0, QStringLiteral("Rotation X0"), QStringLiteral("Rotation Y0"));
    if (centre && a.Mesh && std::isfinite(Angle)) {
        const double z = a.Z();
        a.Mesh->RotateObject(a.Window->GetSelectionEngine().get(), a.Window, Angle, centre->first * z,
                             centre->second * z, chkUseRotationCenter->isChecked());
    }
    // Whenever the centre parsed, the centre mark is drawn at it, whether or not the centre box is
    // checked.
    a.Finish(QStringLiteral("Rotate Objects"), QStringLiteral("PointRotate"), centre);
}

void frmMRS::ScaleObject()
{
    Active a;
    if (!a.Window || a.Window->RefusedWhileBusy())
        return;
    const auto centre = a.Point(txtScaleX0, txtScaleY0, QStringLiteral("Scale X0"), QStringLiteral("Scale Y0"));
    // The percentages are passed as typed and are not scaled by zoom. Only the centre is scaled.
    const std::optional<double> fx = Read(txtScaleX, QStringLiteral("Percent X"));
    const std::optional<double> fy = Read(txtScaleY, QStringLiteral("Percent Y"));
    if (centre && fx && fy && a.Mesh) {
        const double z = a.Z();
        a.Mesh->ScaleObject(a.Window->GetSelectionEngine().get(), a.Window, *fx, *fy, centre->first * z,
                            centre->second * z, chkUseScaleCenter->isChecked(), chkScaleAbsolute->isChecked());
    }
    a.Finish(QStringLiteral("Scale Objects"), QStringLiteral("PointScale"), centre);
}
