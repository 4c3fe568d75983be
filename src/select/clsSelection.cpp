#include "clsSelection.h"

#include "frmObjectParameters.h"
#include "model/OutputMode.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/Clock.h"
#include "platform/Colour.h"
#include "platform/Cursor.h"
#include "platform/PictureBox.h"
#include "shell/ColorBox.h"
#include "shell/ToolModes.h"
#include "shell/frmPattern.h"
#include "shell/modView.h"
#include "view/clsRuler.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace {

const QString kSelect = QStringLiteral("Select");
const QString kSnapMouse = QStringLiteral("SnapMouse");

// The hit test of one kind of point.
using HitTest = bool (clsMesh::*)(clsSelection*, IPatternWindow*, float, float, float&, float&, const QString&,
                                  bool&);

// The kinds of point a window tests, in order: an element window its
// element points, a drawing window its user, segment and mesh points; each
// then its info texts when asked.
std::span<const HitTest> KindsOf(const OutputMode& mode, bool infoTexts)
{
    static constexpr HitTest element[] = {&clsMesh::SnapMouseToElementPoint, &clsMesh::SnapMouseToInfoText};
    static constexpr HitTest pattern[] = {&clsMesh::SnapMouseToUserPoint, &clsMesh::SnapMouseToSegmentPoint,
                                          &clsMesh::SnapMouseToMeshPoint, &clsMesh::SnapMouseToInfoText};
    const std::size_t less = infoTexts ? 0 : 1;
    if (mode == OutputMode::Element)
        return std::span<const HitTest>(element).first(std::size(element) - less);
    if (mode == OutputMode::Pattern)
        return std::span<const HitTest>(pattern).first(std::size(pattern) - less);
    return {};
}

// The object a list row names: its type and index, when the document has it.
struct RowObject {
    QString Type;
    std::int32_t Index = 0;
};

std::optional<RowObject> ObjectOfRow(const QTreeWidgetItem* row, const clsMesh& mesh)
{
    if (!row)
        return std::nullopt;
    bool ok = false;
    const std::int32_t index = row->text(0).toInt(&ok);
    const QString type = row->text(1);
    std::int32_t count = 0;
    if (type == QLatin1String("Segment"))
        count = mesh.SegmentCount;
    else if (type == QLatin1String("Mesh"))
        count = mesh.MeshCount;
    else if (type == QLatin1String("Element"))
        count = mesh.ElementCount;
    if (!ok || index < 1 || index > count)
        return std::nullopt;
    return RowObject{type, index};
}

}  // namespace

// ---- The object list ---------------------------------------------------------------

void clsSelection::SelectByName(QTreeWidget* Source, frmPattern* Target)
{
    const std::shared_ptr<clsMesh> mesh = Target ? Target->GetMeshEngine() : nullptr;
    if (!Source || !mesh)
        return;
    mesh->DeselectAllObjects();
    for (int i = 0; i < Source->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = Source->topLevelItem(i);
        if (!row->isSelected())
            continue;
        const std::optional<RowObject> object = ObjectOfRow(row, *mesh);
        if (!object)
            continue;
        if (object->Type == QLatin1String("Segment"))
            mesh->SelectSegment(Target, object->Index);
        else if (object->Type == QLatin1String("Mesh"))
            mesh->SelectMesh(object->Index);
        else
            mesh->SelectElement(object->Index);
    }
    Target->RefreshWindow(true);
}

void clsSelection::EditObjectByName(QTreeWidget* Source, frmPattern* Target)
{
    if (!Source || !Target)
        return;
    const QPointer<frmPattern> window(Target);
    const QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < Source->topLevelItemCount() && !first; ++i) {
        if (Source->topLevelItem(i)->isSelected())
            first = Source->topLevelItem(i);
    }
    const std::shared_ptr<clsMesh> mesh = Target->GetMeshEngine();
    if (first && mesh && ObjectOfRow(first, *mesh)) {
        frmObjectParameters dialog(Source->window());
        dialog.SetObjectIndex(first->text(0).toInt());
        dialog.SetObjectType(first->text(1));
        dialog.txtName->setText(first->text(2));
        dialog.picColor->SetColor(platform::FromQColor(first->foreground(3).color()));
        modView::PlaceFormAtCursor(&dialog);
        dialog.exec();
    }
    if (window)
        window->RefreshWindow(true);
}

void clsSelection::SetObjectProperties(std::int32_t ObjectIndex, const QString& ObjectType, const QString& Name,
                                       std::int32_t Color, frmPattern* Target)
{
    if (!Target)
        return;
    if (const std::shared_ptr<clsMesh> mesh = Target->GetMeshEngine()) {
        if (ObjectType == QLatin1String("Segment"))
            mesh->EditSegment(ObjectIndex, Name, Color);
        else if (ObjectType == QLatin1String("Mesh"))
            mesh->EditMesh(ObjectIndex, Name);
        else if (ObjectType == QLatin1String("Element"))
            mesh->EditElement(ObjectIndex, Name);
    }
    Target->AddHistoryStep(QStringLiteral("Edit Object"), QStringLiteral("Redo"));
}

// ---- Selection commands ---------------------------------------------------------------

namespace {

// Runs the document's selection command, records its step and, when asked,
// redraws.
void RunCommand(frmPattern* Target, const std::function<void(clsMesh&)>& command, const QString& step, bool redraw)
{
    if (!Target)
        return;
    if (const std::shared_ptr<clsMesh> mesh = Target->GetMeshEngine())
        command(*mesh);
    Target->AddHistoryStep(step, QStringLiteral("MouseSelect"));
    if (redraw)
        Target->RefreshWindow(true);
}

}  // namespace

void clsSelection::SelectAll(frmPattern* Target)
{
    RunCommand(Target, [](clsMesh& m) { m.SelectAllObjects(); }, QStringLiteral("Select Objects"), true);
}

void clsSelection::DeselectAll(frmPattern* Target)
{
    RunCommand(Target, [](clsMesh& m) { m.DeselectAllObjects(); }, QStringLiteral("Deselect Objects"), false);
}

void clsSelection::SelectWholeObject(frmPattern* Target)
{
    RunCommand(Target, [Target](clsMesh& m) { m.SelectWholeObject(Target); }, QStringLiteral("Select Objects"), true);
}

void clsSelection::SelectInvert(frmPattern* Target)
{
    if (!Target)
        return;
    const QPointer<frmPattern> window(Target);
    if (!modUI::MouseSelectToolActive && !modUI::PointMoveToolActive)
        modUI::ToggleMouseSelect();
    if (!window)
        return;
    const std::shared_ptr<clsMesh> mesh = Target->GetMeshEngine();
    if (mesh) {
        // The whole zoomed canvas, whatever part of it is in view.
        const platform::Surface& canvas = Target->CanvasSurface();
        const auto width = float(canvas.ScaleWidth());
        const auto height = float(canvas.ScaleHeight());
        for (const HitTest test : KindsOf(Target->getOutputMode(), false)) {
            float x = width;
            float y = height;
            bool scratch = false;
            ((*mesh).*test)(this, Target, 0, 0, x, y, kSelect, scratch);
        }
    }
    Target->RefreshWindow(true);
    Target->AddHistoryStep(QStringLiteral("Select Objects"), QStringLiteral("MouseSelect"));
}

// ---- The rubber band --------------------------------------------------------------------

void clsSelection::SetSelectionRectangleCoords(float X, float Y)
{
    AnchorX = X;
    AnchorY = Y;
}

void clsSelection::ShowSelectionRectAngle(platform::Surface& Target, float X, float Y)
{
    // Drawing the last band again erases it.
    if (BandLeft != 0 || BandTop != 0 || BandRight != 0 || BandBottom != 0)
        Target.FocusRect(BandLeft, BandTop, BandRight, BandBottom);
    BandLeft = BandTop = BandRight = BandBottom = 0;
    const platform::PixelPoint a = platform::PixelPoint::OfSingle(AnchorX, AnchorY);
    const platform::PixelPoint b = platform::PixelPoint::OfSingle(X, Y);
    if (!a.Valid() || !b.Valid())
        return;
    BandLeft = std::int32_t(a.x);
    BandTop = std::int32_t(a.y);
    BandRight = std::int32_t(b.x);
    BandBottom = std::int32_t(b.y);
    Target.FocusRect(BandLeft, BandTop, BandRight, BandBottom);
}

void clsSelection::HideSelectionRectangle(frmPattern* Target)
{
    BandLeft = BandTop = BandRight = BandBottom = 0;
}

// ---- Click and band selection -----------------------------------------------------------

bool clsSelection::SelectObject(frmPattern* Target, clsSampler* PatternSampler, float& X, float& Y, int Shift,
                                bool AddToHistory)
{
    if (!Target || (!modUI::MouseSelectToolActive && !modUI::PointMoveToolActive && !modUI::SegmentWeldToolActive))
        return false;
    if (Shift != 2)
        DeselectAll(Target);
    const std::shared_ptr<clsMesh> mesh = Target->GetMeshEngine();
    if (!mesh)
        return false;

    // The band's corners in order, so that a band dragged left or up covers
    // what it is drawn over; every kind is tested against the same band.
    const float left = std::min(AnchorX, X);
    const float top = std::min(AnchorY, Y);
    const float right = std::max(AnchorX, X);
    const float bottom = std::max(AnchorY, Y);
    bool hit = false;
    for (const HitTest test : KindsOf(Target->getOutputMode(), true)) {
        float x = right;
        float y = bottom;
        bool scratch = false;
        if (((*mesh).*test)(this, Target, left, top, x, y, kSelect, scratch)) {
            hit = true;
            X = x;
            Y = y;
        }
    }
    if (!hit)
        return false;
    if (AddToHistory)
        Target->AddHistoryStep(QStringLiteral("Select Objects"), QStringLiteral("MouseSelect"));
    return true;
}

// ---- Snapping the pointer -----------------------------------------------------------------

bool clsSelection::SnapMouseTo(frmPattern* Target, clsSampler* PatternSampler, clsRuler* Ruler, float& X, float& Y,
                               bool& SnapToGrid, bool& SnapToGuide, bool& SnapToSymmetry, bool& SnapToMeshPoint,
                               bool& SnapToSegmentPoint, bool& SnapToUserPoint, bool& SnapToElementPoint,
                               bool& SnapToInfoText, bool CheckNow, bool TestOnly)
{
    if (!Target || Target->getOutputMode() == OutputMode::Render)
        return false;
    if (!CheckNow && platform::MonotonicMs() - LastSnapTime <= 50)
        return false;

    // Each object kind whose switch is on: the box of 5 pixels round the
    // pointer; the switch tells whether it snapped.
    const std::shared_ptr<clsMesh> mesh = Target->GetMeshEngine();
    const auto snap = [&](bool& on, HitTest test) {
        if (!on)
            return;
        bool scratch = false;
        on = mesh && ((*mesh).*test)(this, Target, X, Y, X, Y, kSnapMouse, scratch);
    };
    const OutputMode mode = Target->getOutputMode();
    if (mode == OutputMode::Element) {
        SnapToUserPoint = SnapToMeshPoint = SnapToSegmentPoint = false;
        snap(SnapToElementPoint, &clsMesh::SnapMouseToElementPoint);
        snap(SnapToInfoText, &clsMesh::SnapMouseToInfoText);
    } else if (mode == OutputMode::Pattern) {
        SnapToElementPoint = false;
        snap(SnapToUserPoint, &clsMesh::SnapMouseToUserPoint);
        snap(SnapToSegmentPoint, &clsMesh::SnapMouseToSegmentPoint);
        snap(SnapToMeshPoint, &clsMesh::SnapMouseToMeshPoint);
        snap(SnapToInfoText, &clsMesh::SnapMouseToInfoText);
    } else {
        SnapToUserPoint = SnapToMeshPoint = SnapToSegmentPoint = SnapToElementPoint = SnapToInfoText = false;
    }
    if (SnapToGuide)
        SnapToGuide = Ruler && Ruler->SnapMouseToGuides(Target, X, Y);
    if (SnapToSymmetry)
        SnapToSymmetry = PatternSampler && PatternSampler->SnapMouseToSymmetry(Target, X, Y);
    if (SnapToGrid) {
        const std::shared_ptr<clsRuler> own = Target->getRuler();
        SnapToGrid = own && own->SnapMouseToGrid(Target, X, Y);
    }

    const bool snapped = SnapToGrid || SnapToGuide || SnapToSymmetry || SnapToMeshPoint || SnapToSegmentPoint ||
                         SnapToUserPoint || SnapToElementPoint || SnapToInfoText;
    if (snapped && !TestOnly) {
        platform::PictureBox* canvas = Target->CanvasPicture();
        const platform::PixelPoint at = platform::PixelPoint::OfSingle(X, Y);
        if (canvas && at.Valid())
            platform::SetCursorPos(canvas->mapToGlobal(QPoint(int(at.x), int(at.y))));
    }
    LastSnapTime = platform::MonotonicMs();
    return snapped;
}
