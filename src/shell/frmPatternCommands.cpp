// The editing commands of the document window and its history commands.
// Each editing command runs its operation on the window's document, records
// its history step and redraws; until its operation is part of the document
// a command does nothing.
#include "clsHistory.h"
#include "frmPattern.h"
#include "platform/Dialogs.h"

void frmPattern::CondensePoints() {}
void frmPattern::SetInfoText(double X0, double Y0) {}
void frmPattern::CloneObject() {}
void frmPattern::CreateMeshTool() {}
void frmPattern::CreateSegmentFromOutline() {}
void frmPattern::CreateOutlineFromSegment() {}
void frmPattern::DeleteMaterials(std::int32_t Index) {}
void frmPattern::RemoveCrossSections() {}
void frmPattern::DeleteObjects() {}
void frmPattern::DivideObject() {}
void frmPattern::FlipVertical() {}
void frmPattern::FlipHorizontal() {}
void frmPattern::FlipMeshNormals() {}
void frmPattern::PaintSegment(float X, float Y, bool BeginPaint) {}
void frmPattern::ReorderObjectPoints() {}
void frmPattern::RotateObject(double Theta) {}
void frmPattern::ScaleObjectByKey(std::int16_t KeyCode, std::int16_t Shift) {}
void frmPattern::SetMaterialToElements(std::int32_t Index) {}
void frmPattern::CreateElements() {}
void frmPattern::CreateJoints(double RenderZoom, double JointSize, bool LeftRight, bool TopBottom) {}
void frmPattern::CreateRadialMesh() {}
void frmPattern::CreateLinearMesh() {}
void frmPattern::DeleteMesh() {}
void frmPattern::DeleteSegments() {}
void frmPattern::DeleteSymmetry() {}
void frmPattern::DeleteUserPoints() {}
void frmPattern::DeleteJoints() {}
void frmPattern::DrawCircles() {}
void frmPattern::MoveObjectByKey(std::int16_t KeyCode, std::int16_t Shift) {}
void frmPattern::RotateObjectByKey(std::int16_t KeyCode, std::int16_t Shift) {}
void frmPattern::Sample() {}
void frmPattern::RelaxObjects() {}
void frmPattern::SmoothObjects() {}
void frmPattern::WeldObject() {}

void frmPattern::ClearHistory()
{
    if (platform::MsgBox(QStringLiteral("Do you really want to clear History?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Exclamation) != platform::MsgResult::Yes)
        return;
    if (const auto history = HistoryEngine)
        history->Destroy();
}

void frmPattern::HistoryStateBack()
{
    if (const auto history = HistoryEngine)
        history->Back(this);
}

void frmPattern::HistoryStateForward()
{
    if (const auto history = HistoryEngine)
        history->Forward(this);
}
