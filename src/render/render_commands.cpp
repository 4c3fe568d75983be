// The render commands of the document window: a render with the settings
// of the rendering options window, and the element preview (F12).
#include "render/RenderOptions.h"
#include "render/frmRender.h"

#include "mesh/frmMesh.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "shell/ColorBox.h"
#include "shell/MessageLog.h"
#include "shell/frmPattern.h"
#include "shell/modView.h"
#include "view/clsView.h"
#include "view/modNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <cmath>
#include <limits>

namespace {

// A partly checked box counts as checked. A missing box counts as unchecked.
bool Checked(const QCheckBox* box) { return box && box->checkState() != Qt::Unchecked; }

// Null when the mesh options tool window is not a frmMesh. Callers then treat the joint directions
// as unchecked.
frmMesh* MeshWindow() { return qobject_cast<frmMesh*>(modView::GetToolWindow(modView::ToolWindow::MeshOptions)); }

// The joint size of the mesh window; nothing when it cannot be calculated
// and the user does not want to go on.
std::optional<double> JointSize()
{
    // A size of 0 gets one retry after the mesh window is prepared. If it is still 0, the user is
    // asked. Answering Yes goes on with a joint size of 0.
    double size = frmMesh::getJointSize();
    if (size == 0) {
        frmMesh::PrepareWindow();
        size = frmMesh::getJointSize();
    }
    if (size == 0 &&
        platform::MsgBox(QStringLiteral("Could not calculate Joint Size. Continue anyway?"),
                         platform::MsgButtons::YesNo, platform::MsgIcon::Exclamation) != platform::MsgResult::Yes)
        return std::nullopt;
    return size;
}

// A render is refused while the window is busy or a render runs anywhere.
bool RenderRefused(const frmPattern& w)
{
    // The window's own busy check comes first. A render running elsewhere is logged as a busy
    // refusal before refusing.
    if (w.RefusedWhileBusy())
        return true;
    if (!render::Running())
        return false;
    frmPattern::LogBusyRefusal();
    return true;
}

void Refuse(const QString& why)
{
    platform::MsgBox(render::RefusalPrefix + why, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}

// The options both renders take from the options window.
void CommonOptions(const frmRender& form, RenderOptions& o)
{
    o.MeshColor = form.picMeshColor->Color();
    o.JointColor = form.picJointColor->Color();
    o.RenderRadialJointDelimiter = Checked(form.chkRenderRadialJointDelimiter);
    o.RenderTangentialJointDelimiter = Checked(form.chkRenderTangentialJointDelimiter);
    o.RenderSliceInfoText = Checked(form.chkRenderSliceInfo);
    o.SliceInfoTextColor = form.picSliceInfoColor->Color();
    o.ViewPortSize = form.cboRenderViewPortSize->currentText();
}

// The window's step and, for a finished render, its message followed by
// the render's note.
void AfterRender(frmPattern* w, RenderResult result, bool message, const QString& note = QString())
{
    // Refused or failed renders leave no history step and show no message. A cancelled render
    // records the step but only logs a line, with no message box.
    if (result == RenderResult::Refused || result == RenderResult::Failed)
        return;
    w->AddHistoryStep(QStringLiteral("Render"), QStringLiteral("Render"));
    if (result == RenderResult::Cancelled)
        modUI::AddMessage(QStringLiteral("Rendering Task has been cancelled."));
    else if (message)
        platform::MsgBox(QStringLiteral("Rendering Task has been completed.") +
                             (note.isEmpty() ? QString() : QLatin1Char(' ') + note),
                         platform::MsgButtons::OK, platform::MsgIcon::Information);
}

}  // namespace

void frmPattern::Render()
{
    if (RenderRefused(*this))
        return;
    const frmRender* form = frmRender::Instance();
    const std::shared_ptr<clsMesh> mesh = MeshEngine;
    if (!form || !mesh)
        return;

    const std::optional<double> scaleMin = platform::ToDouble(form->txtScaleMin->text());
    const std::optional<double> scaleMax = platform::ToDouble(form->txtScaleMax->text());
    // The zoom is the ratio of the two scale texts. For example, 1 and 50 give 0.02. Zero,
    // negative or unreadable texts are refused, and so is a ratio that overflows to infinity.
    const double zoom = scaleMin && scaleMax ? *scaleMin / *scaleMax : 0;
    if (!scaleMin || !scaleMax || !(*scaleMin > 0) || !(*scaleMax > 0) || !std::isfinite(zoom) || !(zoom > 0)) {
        Refuse(QStringLiteral("the Rendering Scale must be two positive numbers."));
        return;
    }
    const std::optional<double> slice = platform::ToDouble(form->txtRenderSliceNumber->text());
    // "3" passes, while "3.5", "-1" or a value above the int32 range is refused.
    if (!slice || *slice < 0 || std::floor(*slice) != *slice ||
        *slice > double(std::numeric_limits<std::int32_t>::max())) {
        Refuse(QStringLiteral("the Slice # must be a whole number of 0 or more."));
        return;
    }

    RenderOptions o;
    o.Source = this;
    o.Renderer = form->cboRenderer->currentText();
    o.TextureFilterName = form->cboTextureFiltering->currentText();
    o.BackGroundColor = form->picRenderBackgroundColor->Color();
    o.ShowMesh = Checked(form->chkShowMesh);
    o.ShowComplexMesh = Checked(form->chkShowComplexMesh);
    const frmMesh* meshWindow = MeshWindow();
    // Joints in each direction need this window's joint box and also the mesh window's direction
    // box. With no mesh window, no joints are drawn.
    o.RenderJointsLeftRight = Checked(form->chkRenderJoints) && meshWindow && Checked(meshWindow->chkJointLeftRight);
    o.RenderJointsTopBottom = Checked(form->chkRenderJoints) && meshWindow && Checked(meshWindow->chkJointTopBottom);
    o.BlendJoints = Checked(form->chkBlendJoints);
    CommonOptions(*form, o);
    o.RenderZoom = zoom;
    o.SliceIndex = std::int32_t(*slice);
    o.Border = frmRender::getBorder();
    o.RenderMode = form->cboRenderMode->currentText();
    o.OutputFileName = form->txtOutputFileName->text();
    // Refused before anything is asked or made.
    if (const QString why = render::Refusal(*mesh, o); !why.isEmpty()) {
        platform::MsgBox(why, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    // The joint size, which may prompt the user, is asked for only after the mesh and options pass
    // the refusal check.
    const std::optional<double> jointSize = JointSize();
    if (!jointSize)
        return;
    o.JointSize = *jointSize;

    // If this window is destroyed while mesh->Render runs, self turns null and nothing afterwards
    // touches the window.
    const QPointer<frmPattern> self(this);
    QString note;
    const RenderResult result = mesh->Render(o, &note);
    if (!self)
        return;
    // Only this full render shows the completion message box, with the render's note appended.
    AfterRender(this, result, true, note);
    RefreshWindow(true);
}

void frmPattern::RenderElementPreview()
{
    // The preview exists only in element output mode. In any other mode F12 does nothing.
    if (OutputMode != OutputMode::Element || RenderRefused(*this))
        return;
    // The view is reset to original size before the joint size is asked for and the render runs.
    modNavigator::ZoomOriginalSize(this);
    const std::optional<double> jointSize = JointSize();
    const frmRender* form = frmRender::Instance();
    const std::shared_ptr<clsMesh> mesh = MeshEngine;
    if (!jointSize || !form || !mesh)
        return;

    RenderOptions o;
    o.Source = this;
    // The preview ignores the options window's renderer, filtering, background and mesh boxes. It
    // uses the settings' renderer and viewport colour, no filtering, both joint directions and a
    // zoom of 1.
    o.Renderer = modSettings::DefaultRenderer;
    o.TextureFilterName = QStringLiteral("None (not recommended)");
    o.BackGroundColor = modSettings::ColorViewportBG;
    CommonOptions(*form, o);
    o.RenderJointsLeftRight = true;
    o.RenderJointsTopBottom = true;
    o.JointSize = *jointSize;
    o.RenderZoom = 1.0;
    o.RenderMode = render::ElementPreview;

    const QPointer<frmPattern> self(this);
    const RenderResult result = mesh->Render(o);
    if (!self)
        return;
    AfterRender(this, result, false);
    // A refused or failed preview leaves the background and the window as they were.
    if (result == RenderResult::Refused || result == RenderResult::Failed)
        return;
    // A successful preview switches the view background on when it is off. It is never switched
    // off here.
    if (View && !View->ViewBackGround())
        View->ToggleBackGround(this);
    RefreshWindow(true);
}
