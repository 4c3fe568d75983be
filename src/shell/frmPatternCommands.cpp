// The editing commands of the document window and its history commands.
// An editing command asks its question, tests its precondition, runs its
// operation on the window's document, records one history step and redraws.
// While the window is busy with a long operation every command is refused.
#include "MessageLog.h"
#include "ToolModes.h"
#include "ToolWindowControls.h"
#include "modGlobal.h"
#include "clsHistory.h"
#include "frmPattern.h"
#include "frmmain.h"
#include "mesh/frmMesh.h"
#include "model/DocumentLimits.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "model/modMath.h"
#include "platform/Dialogs.h"
#include "platform/KeyCodes.h"
#include "platform/NumberText.h"
#include "platform/Numeric.h"
#include "platform/PictureBox.h"
#include "select/clsSelection.h"
#include "shell/ColorBox.h"
#include "tools/frmInfoText.h"
#include "view/clsRuler.h"
#include "view/modNavigator.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

using modView::ToolWindow;

namespace {

// Returns true only when the box comes back as Yes; any other result of the Yes/No box counts as a
// refusal, and the caller then changes nothing.
bool Confirm(const QString& question)
{
    return platform::MsgBox(question, platform::MsgButtons::YesNo, platform::MsgIcon::Exclamation) ==
           platform::MsgResult::Yes;
}

// Shows an OK-only exclamation box and ignores what it returns, so the caller goes on once the box
// is dismissed.
void Warn(const QString& message)
{
    platform::MsgBox(message, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}

// A whole number typed in a tool window's text box.
std::optional<std::int32_t> WholeNumber(ToolWindow which, const char* name, const char* fallback)
{
    // The fallback is handed to ControlText as its default text; ToLong gives no value when the
    // text is not a whole number, and the callers then run no operation with it.
    return platform::ToLong(modView::ControlText(which, name, QString::fromLatin1(fallback)));
}

std::optional<double> Number(ToolWindow which, const char* name, const char* fallback)
{
    return platform::ToDouble(modView::ControlText(which, name, QString::fromLatin1(fallback)));
}

// MeshCommand shows the first message and ConvertCommand the second; both are shown only when the
// document has no segments.
const QString SegmentsFirst = QStringLiteral("Unable to create Mesh: You must create Segments First");
const QString ConvertSegmentsFirst = QStringLiteral("Unable to Convert: You must create Segments First");

}  // namespace

// ---- Busy window ----------------------------------------------------------------

frmPattern::BusyGuard::BusyGuard(frmPattern* w) : Window(w)
{
    // BusyDepth counts the live guards, so a guard opened inside another keeps the window busy
    // until the outer one ends too; a null window is accepted and only skips the count.
    if (Window)
        ++Window->BusyDepth;
}

frmPattern::BusyGuard::~BusyGuard()
{
    if (Window)
        --Window->BusyDepth;
    // The frame is told that an operation ended each time any guard ends, inner ones included and
    // even when the window pointer was null.
    if (frmmain* frame = frmmain::Instance())
        frame->OperationEnded();
}

// Each refusal writes its own line to the message log, so two refused clicks give two lines;
// callers return at once when this is true.
bool frmPattern::RefusedWhileBusy() const
{
    if (!IsBusy())
        return false;
    LogBusyRefusal();
    return true;
}

void frmPattern::LogBusyRefusal()
{
    modUI::AddMessage(QStringLiteral("Busy: command ignored until the running operation ends"));
}

void frmPattern::AddHistoryStep(const QString& Action, const QString& IconKey)
{
    // The shared pointer is copied first, so the history engine stays alive for the whole Add even
    // if the window's member is reset meanwhile; with no engine the step is silently dropped.
    if (const std::shared_ptr<clsHistory> history = HistoryEngine)
        history->Add(this, Action, IconKey);
}

// ---- Commands of the common form -------------------------------------------------

namespace {

// The guides a file of the window holds: the active ones.
std::int64_t StoredGuides(const frmPattern* w)
{
    const std::shared_ptr<clsRuler> ruler = w->getRuler();
    // Without a ruler no guide is stored, and the limit checks count zero guides.
    if (!ruler)
        return 0;
    std::int64_t n = 0;
    // Horizontal and vertical guides are walked alike from index 1 up to the bound recs::Bound
    // gives for the array and its count, so slot 0 is never counted; for example two active of
    // three horizontal guides plus one active vertical guide give 3.
    for (const auto& [guides, count] : {std::pair{&ruler->HGuides, ruler->HGuideCount},
                                        std::pair{&ruler->VGuides, ruler->VGuideCount}}) {
        const std::int32_t last = recs::Bound(*guides, count);
        for (std::int32_t i = 1; i <= last; ++i)
            n += guides->at(i).Active ? 1 : 0;
    }
    return n;
}

// Runs the operation on a copy of the document, which takes the copy's place
// unless it would hold more than a file may; then the refusal, and nothing
// has changed.
bool RunWithinLimit(frmPattern* w, clsMesh& document, const std::function<void(clsMesh&)>& operation,
                    const QString& action)
{
    // The operation works on this copy, so a refusal leaves the live document exactly as it was.
    clsMesh work = document;
    operation(work);
    const std::int64_t guides = StoredGuides(w);
    // The same guide count is used on both sides, because the operation changes the mesh and not
    // the ruler; only the change in document entries decides.
    if (!limits::DocumentAllowed(limits::DocumentEntries(document, guides), limits::DocumentEntries(work, guides),
                                 action))
        return false;
    // Moving the copy in avoids a second full copy of the document.
    document = std::move(work);
    return true;
}

// Question (empty = none), operation on the document, step, redraw. What
// the operation would make is first put to `growth`, when given: past a
// limit the command is refused before anything changes.
void RunCommand(frmPattern* w, const QString& question, const std::function<void(clsMesh&)>& operation,
                const QString& action, const QString& icon,
                const std::function<limits::Growth(const clsMesh&)>& growth = {})
{
    // Busy is tested before the question, so no dialog appears while a long operation runs.
    if (w->RefusedWhileBusy())
        return;
    // An empty question skips the confirmation entirely; a No answer ends the command before any
    // copy or step.
    if (!question.isEmpty() && !Confirm(question))
        return;
    // Held through the operation, whatever it does to the window.
    if (const std::shared_ptr<clsMesh> mesh = w->GetMeshEngine()) {
        // The growth estimate is tested on the untouched document, so a command it refuses never
        // runs its operation; RunWithinLimit then tests the result actually built.
        if (growth && !limits::GrowthAllowed(*mesh, growth(*mesh), action, StoredGuides(w)))
            return;
        // A refused result returns before the history step and the redraw, so the history gains
        // nothing for it.
        if (!RunWithinLimit(w, *mesh, operation, action))
            return;
    }
    // The step is recorded only after the document has taken its new state.
    if (const std::shared_ptr<clsHistory> history = w->getHistoryEngine())
        history->Add(w, action, icon);
    w->RefreshWindow(true);
}

bool HasSegments(const frmPattern* w)
{
    // Without a mesh engine this is false as well, so a window with no document gets the same
    // segments message.
    const std::shared_ptr<clsMesh> mesh = w->GetMeshEngine();
    return mesh && mesh->SegmentCount > 0;
}

// The three mesh builders of the mesh window; without segments the message,
// then the redraw. A build past the point limit shows a message and changes
// nothing. A long operation keeps the window busy while it runs.
void MeshCommand(frmPattern* w, void (clsMesh::*build)(IPatternWindow*, std::int32_t, bool),
                 std::int64_t (clsMesh::*size)(std::int32_t, bool) const, const QString& action,
                 bool longOperation)
{
    if (w->RefusedWhileBusy())
        return;
    if (!HasSegments(w)) {
        Warn(SegmentsFirst);
        // The mesh builders redraw after the warning, unlike the conversions, which only warn.
        w->RefreshWindow(true);
        return;
    }
    // "3" is the default handed to ControlText for the subdivision box; a value that does not
    // parse skips both the point check and the build.
    const std::optional<std::int32_t> subdivisions =
        WholeNumber(ToolWindow::MeshOptions, ControlNames::txtSubdivisionX, "3");
    // A missing checkbox counts as unchecked, so the whole document is meshed.
    const bool selection = modView::ControlChecked(ToolWindow::MeshOptions, ControlNames::chkMeshSelectedOnly, false);
    const std::shared_ptr<clsMesh> mesh = w->GetMeshEngine();
    // The mesh's points alone are checked first, so that no build past the
    // limit is made; the whole document once it is built.
    const QString command = QStringLiteral("create Mesh");
    // The size member reports the points the build would add for these subdivisions and selection;
    // they go in as the second field of the growth with zero in the first, and the test runs
    // before any copy is made.
    if (mesh && subdivisions &&
        !limits::GrowthAllowed(*mesh, {0, ((*mesh).*size)(*subdivisions, selection)}, command, StoredGuides(w)))
        return;
    // Captures by reference; it is called before this function returns, and it builds nothing when
    // the subdivision text did not parse.
    const auto run = [&](clsMesh& m) {
        if (subdivisions)
            (m.*build)(w, *subdivisions, selection);
    };
    // Short builds go through RunCommand, which re-tests busy, checks the whole result under the
    // action's own name and records the "Mesh" icon.
    if (!longOperation) {
        RunCommand(w, {}, run, action, QStringLiteral("Mesh"));
        return;
    }
    // The QPointer turns null if the window is destroyed while the long build lets events through;
    // it is tested once the guard has ended.
    const QPointer<frmPattern> self(w);
    bool built = true;
    {
        // The guard's scope ends before the step and the redraw, so those run with the window no
        // longer busy and after the frame has heard that the operation ended.
        const frmPattern::BusyGuard busy(w);
        if (mesh)
            built = RunWithinLimit(w, *mesh, run, command);
    }
    // A window destroyed during the build, or a build refused by the limit, ends here with no step
    // and no redraw.
    if (!self || !built)
        return;
    w->AddHistoryStep(action, QStringLiteral("Mesh"));
    w->RefreshWindow(true);
}

// Outline and slice conversions; without segments the message and nothing else.
void ConvertCommand(frmPattern* w, void (clsMesh::*convert)(IPatternWindow*, std::int32_t), const QString& action)
{
    if (w->RefusedWhileBusy())
        return;
    // Unlike the mesh builders, a conversion without segments shows the message and does not
    // redraw.
    if (!HasSegments(w)) {
        Warn(ConvertSegmentsFirst);
        return;
    }
    // "8" is the default slice count; text that does not parse makes the conversion a no-op.
    const std::optional<std::int32_t> slices =
        WholeNumber(ToolWindow::MeshOptions, ControlNames::txtConvertSliceCount, "8");
    // Both conversions record their step under the "Redo" icon.
    RunCommand(w, {}, [&](clsMesh& m) {
        if (slices)
            (m.*convert)(w, *slices);
    }, action, QStringLiteral("Redo"), [&](const clsMesh& m) {
        // Only a slice count of at least 1 asks the mesh for its conversion growth; for example 0
        // or unparsed text gives an empty Growth, which the limit test is handed instead.
        return slices && *slices >= 1 ? m.ConvertGrowth() : limits::Growth{};
    });
}

}  // namespace

void frmPattern::CondensePoints()
{
    RunCommand(this, {}, [](clsMesh& m) { m.CondenseObjectPoints(); }, QStringLiteral("Condense Vertices"),
               QStringLiteral("Redo"));
}

void frmPattern::CloneObject()
{
    RunCommand(this, {}, [this](clsMesh& m) { m.CloneObject(this); }, QStringLiteral("Clone Objects"),
               QStringLiteral("Clone"));
}

void frmPattern::CreateMeshTool()
{
    // Only this builder is a long operation, run under the busy guard with its own limit check and
    // its own history step.
    MeshCommand(this, &clsMesh::CreateMeshTool, &clsMesh::MeshToolPointCount, QStringLiteral("Create Mesh From Segments"),
                true);
}

void frmPattern::CreateRadialMesh()
{
    // The radial and linear builders run through RunCommand like the other short commands.
    MeshCommand(this, &clsMesh::CreateRadialMesh, &clsMesh::RadialMeshPointCount, QStringLiteral("Create Radial Mesh"),
                false);
}

void frmPattern::CreateLinearMesh()
{
    MeshCommand(this, &clsMesh::CreateLinearMesh, &clsMesh::LinearMeshPointCount, QStringLiteral("Create Linear Mesh"),
                false);
}

void frmPattern::CreateSegmentFromOutline()
{
    ConvertCommand(this, &clsMesh::CreateSegmentFromOutline, QStringLiteral("Convert Outline To Segment"));
}

void frmPattern::CreateOutlineFromSegment()
{
    ConvertCommand(this, &clsMesh::CreateOutlineFromSegment, QStringLiteral("Convert Segment To Outline"));
}

void frmPattern::RemoveCrossSections()
{
    RunCommand(this, QStringLiteral("Do you really want to remove Cross Sections?"),
               [](clsMesh& m) { m.RemoveCrossSections(true); }, QStringLiteral("Delete Cross Section"),
               QStringLiteral("RecycleBin"));
}

void frmPattern::DeleteObjects()
{
    // No question is asked; all six removals run on one copy and become a single "Delete Objects"
    // step.
    RunCommand(this, {}, [](clsMesh& m) {
        m.RemoveSegment(0);
        m.RemoveUserPoint();
        m.RemoveMesh();
        m.RemoveInfoText();
        m.RemoveElement();
        m.RemoveCrossSections(false);
    }, QStringLiteral("Delete Objects"), QStringLiteral("RecycleBin"));
}

void frmPattern::DivideObject()
{
    RunCommand(this, {}, [this](clsMesh& m) { m.DivideObject(this); }, QStringLiteral("Divide Objects"),
               QStringLiteral("SegmentDivide"));
}

void frmPattern::FlipVertical()
{
    // Both flips ask FlipGrowth first, so a flip that would pass the limit is refused before the
    // copy is changed.
    RunCommand(this, {}, [this](clsMesh& m) { m.FlipObjectVerical(this); }, QStringLiteral("Flip Objects Vertically"),
               QStringLiteral("FlipVertical"), [this](const clsMesh& m) { return m.FlipGrowth(this); });
}

void frmPattern::FlipHorizontal()
{
    RunCommand(this, {}, [this](clsMesh& m) { m.FlipObjectHorizontal(this); },
               QStringLiteral("Flip Objects Horizontally"), QStringLiteral("FlipHorizontal"),
               [this](const clsMesh& m) { return m.FlipGrowth(this); });
}

void frmPattern::FlipMeshNormals()
{
    RunCommand(this, {}, [](clsMesh& m) { m.FlipMeshNormals(); }, QStringLiteral("Flip Mesh Normals"),
               QStringLiteral("Mesh"));
}

void frmPattern::ReorderObjectPoints()
{
    RunCommand(this, {}, [](clsMesh& m) { m.ReorderObjectPoints(); }, QStringLiteral("Reorder Vertices"),
               QStringLiteral("ReorderPoints"));
}

void frmPattern::RelaxObjects()
{
    RunCommand(this, {}, [](clsMesh& m) { m.RelaxObject(); }, QStringLiteral("Relax Objects"),
               QStringLiteral("Relax"));
}

void frmPattern::SmoothObjects()
{
    RunCommand(this, {}, [](clsMesh& m) { m.SmoothObject(); }, QStringLiteral("Smooth Objects"),
               QStringLiteral("Smooth"), [](const clsMesh& m) { return m.SmoothGrowth(); });
}

void frmPattern::WeldObject()
{
    // The source and target segments come from the tool state, and the same pair feeds both the
    // growth test and the weld.
    const auto weld = [this](clsMesh& m) { m.WeldSegments(this, Tool.WeldSourceSegment, Tool.WeldTargetSegment); };
    RunCommand(this, {}, weld, QStringLiteral("Weld Objects"), QStringLiteral("SegmentWeld"), [this](const clsMesh& m) {
        return m.WeldGrowth(Tool.WeldSourceSegment, Tool.WeldTargetSegment);
    });
}

void frmPattern::SetMaterialToElements(std::int32_t Index)
{
    // The material index is captured by value, so the lambda does not depend on the caller's
    // variable.
    RunCommand(this, {}, [Index](clsMesh& m) { m.SetMaterialToElements(Index); },
               QStringLiteral("Apply Material To Element"), QStringLiteral("MaterialToElement"));
}

void frmPattern::DeleteMesh()
{
    RunCommand(this, QStringLiteral("Do you really want to delete Mesh?"), [](clsMesh& m) { m.DeleteMesh(); },
               QStringLiteral("Delete Mesh"), QStringLiteral("RecycleBin"));
}

void frmPattern::DeleteSegments()
{
    RunCommand(this, QStringLiteral("Do you really want to delete Segments?"), [](clsMesh& m) { m.DeleteSegments(); },
               QStringLiteral("Delete Segments"), QStringLiteral("RecycleBin"));
}

void frmPattern::DeleteUserPoints()
{
    RunCommand(this, QStringLiteral("Do you really want to delete Sampler Points?"),
               [](clsMesh& m) { m.DeleteUserPoints(); }, QStringLiteral("Delete Sampler Points"),
               QStringLiteral("RecycleBin"));
}

void frmPattern::DeleteJoints()
{
    // Joints bypass RunCommand: there is no copy and no limit check, and the change is made
    // directly on the live document.
    if (RefusedWhileBusy() || !Confirm(QStringLiteral("Do you really want to delete Joints?")))
        return;
    if (const std::shared_ptr<clsMesh> mesh = MeshEngine)
        mesh->DeleteJoints();
    // JointsChanged records the step even when there is no mesh engine.
    JointsChanged(QStringLiteral("Delete Joints"), QStringLiteral("RecycleBin"));
}

void frmPattern::JointsChanged(const QString& Action, const QString& IconKey)
{
    // The grids, the layout and an element window's canvas follow the
    // joints, as a file read gives them.
    bool resized = false;
    if (const std::shared_ptr<clsMesh> mesh = MeshEngine) {
        // The grids are rebuilt before the layout is asked to cover them, and both come before the
        // step, so the step follows the rebuilt state.
        mesh->ElementGridInitializeAll();
        resized = mesh->ElementLayoutCover(this);
    }
    AddHistoryStep(Action, IconKey);
    // A layout that changed size needs ApplyCanvas; otherwise a plain redraw is enough.
    if (resized)
        ApplyCanvas();
    else
        RefreshWindow(true);
}

// ---- Commands that differ from the common form ----------------------------------------

void frmPattern::DeleteMaterials(std::int32_t Index)
{
    if (RefusedWhileBusy() || !Confirm(QStringLiteral("Do you really want to clear Materials?")))
        return;
    const std::shared_ptr<clsMesh> mesh = MeshEngine;
    if (mesh) {
        // Index 0 clears every material; any other index removes that one material only.
        if (Index == 0)
            mesh->DeleteMaterials();
        else
            mesh->RemoveMaterial(Index);
    }
    // The step is recorded even when there is no mesh engine.
    AddHistoryStep(QStringLiteral("Delete Materials"), QStringLiteral("RecycleBin"));
    // The Materials tool window is handed to the mesh after the change, so that window follows the
    // new list.
    if (mesh)
        mesh->getMaterials(modView::GetToolWindow(ToolWindow::Materials));
}

void frmPattern::AddMaterial(const Material& Value)
{
    if (RefusedWhileBusy())
        return;
    // Adding or editing a material records a step but does not redraw the window.
    if (const std::shared_ptr<clsMesh> mesh = MeshEngine)
        mesh->NewMaterial(Value.Name, Value.Color, Value.TextureFileName, Value.TileU, Value.TileV);
    AddHistoryStep(QStringLiteral("Add Material"), QStringLiteral("MaterialToElement"));
}

void frmPattern::EditMaterial(std::int32_t Index, const Material& Value)
{
    if (RefusedWhileBusy())
        return;
    if (const std::shared_ptr<clsMesh> mesh = MeshEngine)
        mesh->SetMaterial(Index, Value.Name, Value.Color, Value.TextureFileName, Value.TileU, Value.TileV);
    AddHistoryStep(QStringLiteral("Edit Material"), QStringLiteral("MaterialToElement"));
}

bool frmPattern::LoadMaterials(const QString& FileName)
{
    const std::shared_ptr<clsMesh> mesh = MeshEngine;
    if (RefusedWhileBusy() || !mesh)
        return false;
    // The count before the load decides success: for example 4 materials before and 4 after
    // returns false and records no step, even if LoadMaterials reported success.
    const std::int32_t before = mesh->MaterialCount;
    if (!mesh->LoadMaterials(FileName) || mesh->MaterialCount == before)
        return false;
    AddHistoryStep(QStringLiteral("Load Materials"), QStringLiteral("MaterialToElement"));
    return true;
}

void frmPattern::DeleteSymmetry()
{
    if (RefusedWhileBusy() || !Confirm(QStringLiteral("Do you really want to delete Symmetry?")))
        return;
    // The selection is cleared before the axis is removed.
    if (const std::shared_ptr<clsSelection> selection = SelectionEngine)
        selection->DeselectAll(this);
    // No step of its own, but the axis is part of the file: a removed axis
    // marks the document changed so that closing asks.
    if (const std::shared_ptr<clsMesh> mesh = MeshEngine) {
        // The axis is compared before and after, so deleting an absent axis leaves the changed
        // flag alone.
        const Vertex before = mesh->GetSymmetry();
        mesh->DeleteSymmetry(this);
        if (!(mesh->GetSymmetry() == before))
            SetChanged(true);
    }
    RefreshWindow(true);
}

void frmPattern::CreateElements()
{
    if (RefusedWhileBusy())
        return;
    const std::shared_ptr<clsMesh> mesh = MeshEngine;
    // No mesh engine and a zero mesh count are treated alike: the warning, a redraw, and nothing
    // built.
    if (!mesh || mesh->MeshCount <= 0) {
        Warn(QStringLiteral("Unable to create Elements: You must create Mesh First"));
        RefreshWindow(true);
        return;
    }
    const std::optional<std::int32_t> slices =
        WholeNumber(ToolWindow::MeshOptions, ControlNames::txtElementSliceCount, "8");
    // The slice spacing comes from the mesh window, not from the tool window's text.
    const double spacing = frmMesh::getElementSliceSpacing();
    const bool selection =
        modView::ControlChecked(ToolWindow::MeshOptions, ControlNames::chkElementSelectedMeshOnly, false);
    // A build past the document limit is refused before anything changes.
    if (slices && !mesh->ElementBuildWithinLimit(*slices, selection, false, StoredGuides(this)))
        return;
    {
        const BusyGuard busy(this);
        // The zoom is set to 100 inside the busy scope, before the build.
        modNavigator::SetZoom(this, 100, 0, 0);
        if (slices)
            mesh->CreateElements(this, *slices, spacing, selection, true, false);
    }
    // The step and the redraw follow the guard's end, so they run with the window no longer busy.
    AddHistoryStep(QStringLiteral("Create Elements"), QStringLiteral("Mesh"));
    RefreshWindow(true);
}

void frmPattern::CreateJoints(double RenderZoom, double JointSize, bool LeftRight, bool TopBottom)
{
    if (RefusedWhileBusy())
        return;
    const std::shared_ptr<clsMesh> mesh = MeshEngine;
    if (!mesh || mesh->ElementCount <= 0) {
        // The OK/Cancel box's answer is ignored; either button ends the command the same way.
        platform::MsgBox(QStringLiteral("Unable to create Joints: You must create Elements First"),
                         platform::MsgButtons::OKCancel, platform::MsgIcon::Exclamation);
        RefreshWindow(true);
        return;
    }
    // Tested after the guard ends, so a window destroyed during the joint build gets no step.
    const QPointer<frmPattern> self(this);
    {
        const BusyGuard busy(this);
        // Both directions can run in one command; with neither flag set JointsChanged still
        // rebuilds the grids and records a step.
        if (LeftRight)
            mesh->CreateJointsLeftRight(this, JointSize, RenderZoom);
        if (TopBottom)
            mesh->CreateJointsTopBottom(this, JointSize, RenderZoom);
    }
    if (self)
        JointsChanged(QStringLiteral("Create Joints"), QStringLiteral("Mesh"));
}

QString frmPattern::MeshSliceCountText() const
{
    // Returns the raw text with the same default the conversions use, unparsed.
    return modView::ControlText(ToolWindow::MeshOptions, ControlNames::txtConvertSliceCount, QStringLiteral("8"));
}

QString frmPattern::MeshSubdivisionText() const
{
    // Returns the raw subdivision text with the builders' default "3", unparsed.
    return modView::ControlText(ToolWindow::MeshOptions, ControlNames::txtSubdivisionX, QStringLiteral("3"));
}

void frmPattern::RotateObject(double Theta)
{
    if (RefusedWhileBusy())
        return;
    if (const std::shared_ptr<clsMesh> mesh = MeshEngine)
        mesh->RotateObject(SelectionEngine.get(), this, Theta, Tool.RotatePivotX, Tool.RotatePivotY,
                           Tool.RotatePivotFixed);
    // Only an angle of exactly 90 records its own step here; other angles rely on their caller,
    // for example RotateObjectByKey, to record one, while every call redraws.
    if (Theta == 90)
        AddHistoryStep(QStringLiteral("Rotate Objects 90\u00B0"), QStringLiteral("Rotate90CW"));
    RefreshWindow(true);
}

void frmPattern::MoveObjectByKey(std::int16_t KeyCode, std::int16_t Shift)
{
    if (!modUI::PointMoveToolActive || RefusedWhileBusy())
        return;
    // Only Ctrl alone gives a step of 30; any other modifier state, Ctrl with Shift included,
    // moves by 1.
    const double step = Shift == ShiftMask::Ctrl ? 30 : 1;
    double dx = 0;
    double dy = 0;
    switch (KeyCode) {
    case KeyCode::Left: dx = -step; break;
    case KeyCode::Right: dx = step; break;
    case KeyCode::Up: dy = -step; break;
    case KeyCode::Down: dy = step; break;
    // Any other key returns before moving, so it records no step.
    default: return;
    }
    if (const std::shared_ptr<clsMesh> mesh = MeshEngine)
        mesh->MoveObject(SelectionEngine.get(), this, 0, 0, dx, dy, false);
    AddHistoryStep(QStringLiteral("Move Objects"), QStringLiteral("PointMove"));
    RefreshWindow(true);
}

void frmPattern::RotateObjectByKey(std::int16_t KeyCode, std::int16_t Shift)
{
    if (!modUI::PointRotateToolActive || RefusedWhileBusy())
        return;
    // Ctrl alone turns by 10 degrees and any other modifier state by 1; RotateObject checks busy
    // again and redraws.
    const double angle = Shift == ShiftMask::Ctrl ? 10 : 1;
    if (KeyCode == KeyCode::NumpadPlus)
        RotateObject(angle);
    else if (KeyCode == KeyCode::NumpadMinus)
        RotateObject(-angle);
    else
        return;
    // The angle here is never 90, so RotateObject records nothing and this is the only step for
    // the key.
    AddHistoryStep(QStringLiteral("Rotate Objects"), QStringLiteral("PointRotate"));
}

// Without the numeric window's "Absolute" the percentage is passed as the
// relative change it means (1 % or 10 %), so a key press never more than
// doubles the selection.
void frmPattern::ScaleObjectByKey(std::int16_t KeyCode, std::int16_t Shift)
{
    if (RefusedWhileBusy())
        return;
    double sign = 0;
    if (KeyCode == KeyCode::NumpadPlus)
        sign = 1;
    else if (KeyCode == KeyCode::NumpadMinus)
        sign = -1;
    else
        return;
    // Ctrl alone gives the large step; every other modifier state the small one.
    const double step = Shift == ShiftMask::Ctrl ? 10 : 1;
    // A missing checkbox counts as checked, so the absolute form is the default.
    const bool absolute = modView::ControlChecked(ToolWindow::Numeric, ControlNames::chkScaleAbsolute, true);
    // For example, absolute with Ctrl and plus gives 110, absolute without Ctrl and minus gives
    // 99, and relative with Ctrl and plus gives 10.
    const double value = absolute ? 100 + sign * step : sign * step;
    if (const std::shared_ptr<clsMesh> mesh = MeshEngine)
        mesh->ScaleObject(SelectionEngine.get(), this, value, value, Tool.ScalePivotX, Tool.ScalePivotY,
                          Tool.ScalePivotFixed, absolute);
    AddHistoryStep(QStringLiteral("Scale Objects"), QStringLiteral("PointScale"));
    RefreshWindow(true);
}

void frmPattern::Sample()
{
    if (RefusedWhileBusy())
        return;
    const QPointer<frmPattern> self(this);
    // Processing events here can run any handler, including one that closes or destroys the
    // window, which is why each call is followed by a check of self and Unloaded.
    const auto toOrigin = [this] {
        CanvasPicture()->move(0, 0);
        GetHScroll()->setValue(0);
        GetVScroll()->setValue(0);
        QCoreApplication::processEvents();
    };
    {
        const BusyGuard busy(this);
        // Done clears Sampling on every exit from this block, the early returns included, but only
        // while the window still exists.
        Sampling = true;
        struct Done {
            QPointer<frmPattern> Window;
            ~Done()
            {
                if (Window)
                    Window->Sampling = false;
            }
        } done{self};
        modNavigator::ZoomOriginalSize(this);
        toOrigin();
        if (!self || Unloaded)
            return;
        const std::int32_t direction =
            modView::ControlChecked(ToolWindow::Sampler, ControlNames::optCCW, true) ? -1 : 1;
        const std::int32_t colour = modView::ControlColor(ToolWindow::Sampler, ControlNames::picSampleColor, 0xFFFFFF);
        const std::int32_t tolerance =
            modView::ControlValue(ToolWindow::Sampler, ControlNames::SliderColorTolerance, 0);
        const std::optional<double> radius = Number(ToolWindow::Sampler, ControlNames::txtSampleRadius, "30");
        const std::optional<double> angle = Number(ToolWindow::Sampler, ControlNames::txtSampleAngle, "1");
        const int startAngle = modView::ControlValue(ToolWindow::Sampler, ControlNames::SliderStartAngle, 0);
        // Sampling runs only with a sampler and both numbers parsed; otherwise the step below is
        // still recorded.
        if (const std::shared_ptr<clsSampler> sampler = PatternSampler; sampler && radius && angle)
            sampler->Sample(this, colour, tolerance, *radius, *angle, direction, modGlobal::SamplerTraceSize,
                            modGlobal::SamplerTraceColor, startAngle);
        if (!self || Unloaded)
            return;
        // Busy to the end of the command: events let through here must not
        // find the trace over and close the window under it.
        AddHistoryStep(QStringLiteral("Sample Segment"), QStringLiteral("Sampler"));
        toOrigin();
        if (!self || Unloaded)
            return;
        RefreshWindow(true);
    }
    // The close comes after the block, so the guard has ended and the window is no longer busy; an
    // early return inside the block skips it and leaves CloseAfterSample set.
    if (CloseAfterSample) {
        CloseAfterSample = false;
        if (QMdiSubWindow* sub = SubWindow())
            sub->close();
        else
            close();
    }
}

void frmPattern::SetInfoText(double X0, double Y0)
{
    if (RefusedWhileBusy())
        return;
    const QPointer<frmPattern> self(this);
    // Owned by the frame, so that nothing the dialog's own loop does to this
    // window takes the dialog with it.
    frmInfoText dialog(window() != this ? window() : nullptr);
    dialog.SetX0(X0);
    dialog.SetY0(Y0);

    std::int32_t index = 0;
    QString text;
    QString fontName;
    double fontSize = 0;
    bool fontBold = false;
    Colour colour = 0;
    bool lockSize = false;
    if (const std::shared_ptr<clsMesh> mesh = MeshEngine)
        mesh->InfoTextGet(X0, Y0, index, text, fontName, fontSize, fontBold, colour, lockSize);

    dialog.picFontColor->SetColor(colour);
    dialog.chkFontBold->setChecked(fontBold);
    dialog.txtText->setPlainText(text);
    dialog.chkLockSize->setChecked(lockSize);
    // An empty font name shows "Arial".
    dialog.txtFontName->setText(fontName.isEmpty() ? QStringLiteral("Arial") : fontName);
    QString size = QStringLiteral("10");
    // Zero or a non-finite size shows "10"; otherwise it is rounded half-even to one decimal, for
    // example 12.25 gives 122.5, then 122, then "12.2", with no group separator, so 1000 shows as
    // "1000".
    if (fontSize != 0 && std::isfinite(fontSize)) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        size = locale.toString(platform::RoundHalfEven(fontSize * 10) / 10, 'g', 15);
    }
    dialog.txtFontSize->setText(size);
    dialog.setInfoTextIndex(index);
    modView::PlaceFormAtCursor(&dialog);
    // The dialog's own event loop can close this window, so the redraw waits on self and Unloaded.
    dialog.exec();
    if (self && !Unloaded)
        RefreshWindow(true);
}

void frmPattern::PaintSegment(float X, float Y, bool BeginPaint)
{
    if (RefusedWhileBusy())
        return;
    const std::shared_ptr<clsMesh> mesh = MeshEngine;
    if (!mesh)
        return;
    double r = mesh->SegmentPaintRadius;
    // !(r > 0) also catches NaN, so a zero, negative or NaN radius becomes 30.
    if (!(r > 0))
        r = 30;
    const double d = modMath::GetDistance(X, Y, Tool.PaintLastX, Tool.PaintLastY);
    // A begin always paints; later calls paint only in Pattern mode with the tool active and
    // farther than r from the last painted point, so with r 30 and a last point of (0,0), (20,20)
    // at about 28.3 is skipped and (30,30) at about 42.4 paints.
    if (!BeginPaint &&
        (OutputMode != OutputMode::Pattern || d <= r || !modUI::SegmentPaintToolActive))
        return;
    const bool limit = modView::ControlChecked(ToolWindow::SegmentPrimitives, ControlNames::chkLimitPointCount, false);
    const QString maximum =
        modView::ControlText(ToolWindow::SegmentPrimitives, ControlNames::txtLinePointLimit, QStringLiteral("16"));
    // The returned index is kept, so the next call continues the same drawn segment.
    Tool.DrawnSegmentIndex = mesh->PaintSegment(this, Tool.DrawnSegmentIndex, X, Y, limit, maximum);
    RefreshWindow(true);
    // The last point moves only when a point was painted, so distance is measured from the last
    // painted point, not the last mouse position.
    Tool.PaintLastX = X;
    Tool.PaintLastY = Y;
}

void frmPattern::DrawCircles()
{
    // Drawing the circles is not refused while busy; it only draws onto the canvas surface.
    if (const std::shared_ptr<clsMesh> mesh = MeshEngine)
        mesh->DrawCircles(CanvasSurface());
}

// ---- History ----------------------------------------------------------------------------

void frmPattern::ClearHistory()
{
    if (RefusedWhileBusy())
        return;
    // Busy is tested first, so no question is asked during a long operation; clearing records no
    // step and does not redraw.
    if (!Confirm(QStringLiteral("Do you really want to clear History?")))
        return;
    if (const auto history = HistoryEngine)
        history->Destroy();
}

void frmPattern::HistoryStateBack()
{
    if (RefusedWhileBusy())
        return;
    // Back and Forward are refused while busy like the editing commands, and do nothing without a
    // history engine.
    if (const auto history = HistoryEngine)
        history->Back(this);
}

void frmPattern::HistoryStateForward()
{
    if (RefusedWhileBusy())
        return;
    if (const auto history = HistoryEngine)
        history->Forward(this);
}
