#include "clsHistory.h"

#include "frmPattern.h"
#include "model/Records.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"

void clsHistory::Add(frmPattern* Source, const QString& Action, const QString& IconKey)
{
    if (!Source)
        return;
    if (Position >= 0 && Position < StepCount) {
        StepCount = Position;
        recs::ResizeTo(Steps, StepCount);
    }
    HistoryStep step;
    if (const clsSampler* sampler = Source->GetPatternSampler())
        step.Sampler = sampler->Clone();
    if (const std::shared_ptr<clsMesh> mesh = Source->GetMeshEngine())
        step.Mesh = mesh->Clone();
    step.Action = Action;
    step.IconKey = IconKey;
    recs::Append(Steps, StepCount, step);
    BuildHistoryList();
    Position = StepCount;
    Source->SetChanged(true);
}

void clsHistory::BuildHistoryList() {}

void clsHistory::Destroy()
{
    StepCount = 0;
    recs::ResizeTo(Steps, 0);
    Position = 0;
    BuildHistoryList();
}

void clsHistory::Back(frmPattern* Target) {}
void clsHistory::Forward(frmPattern* Target) {}
void clsHistory::SetPosition(frmPattern* Target, std::int32_t Index) {}

HistoryStep clsHistory::GetStep(std::int32_t Index) const { return recs::Get(Steps, StepCount, Index); }
