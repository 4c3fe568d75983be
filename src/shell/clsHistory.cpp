#include "clsHistory.h"

#include "ImageLists.h"
#include "model/Records.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"

#include <algorithm>

void clsHistory::TakeCopies(IHistoryHost* Source, HistoryStep& Step)
{
    if (const clsSampler* sampler = Source->GetPatternSampler())
        Step.Sampler = sampler->Clone();
    if (const std::shared_ptr<clsMesh> mesh = Source->GetMeshEngine())
        Step.Mesh = mesh->Clone();
}

void clsHistory::Add(IHistoryHost* Source, const QString& Action, const QString& IconKey)
{
    if (!Source)
        return;
    StepCount = recs::Bound(Steps, StepCount);
    const std::int32_t countBefore = StepCount;
    // The undone steps go first, so the limit never drops a step that a
    // new one would have replaced anyway.
    if (Position >= 0 && Position < StepCount) {
        StepCount = Position;
        recs::ResizeTo(Steps, StepCount);
    }
    // Room for the new step: a limit below one keeps the newest step only.
    const std::int32_t limit = std::max<std::int32_t>(1, modSettings::HistorySteps);
    if (StepCount >= limit) {
        const std::int32_t drop = StepCount - limit + 1;
        Steps.remove(1, drop);
        StepCount -= drop;
        Position = std::max(0, Position - drop);
    }
    if (StepCount < countBefore)
        emit Changed(Change::Trimmed);

    HistoryStep step;
    TakeCopies(Source, step);
    step.Action = Action;
    step.IconKey = IconKey;
    step.ImageIndex = ImageLists::AddHistoryAction(IconKey);
    recs::Append(Steps, StepCount, step);
    Position = StepCount;
    emit Changed(Change::Added);
    Source->SetChanged(true);
}

void clsHistory::BuildHistoryList() { emit Changed(Change::Listed); }

void clsHistory::Destroy()
{
    StepCount = 0;
    recs::ResizeTo(Steps, 0);
    Position = 0;
    emit Changed(Change::Cleared);
}

void clsHistory::Back(IHistoryHost* Target)
{
    if (Position > 1)
        MoveTo(Target, Position - 1, Change::Undone);
    else
        Position = 1;
}

void clsHistory::Forward(IHistoryHost* Target)
{
    // With nothing to redo the window keeps what it has, changes made since
    // the last step included.
    if (Position < recs::Bound(Steps, StepCount))
        MoveTo(Target, Position + 1, Change::Redone);
}

void clsHistory::SetPosition(IHistoryHost* Target, std::int32_t Index) { MoveTo(Target, Index, Change::Picked); }

void clsHistory::MoveTo(IHistoryHost* Target, std::int32_t Index, Change What)
{
    if (Index < 0 || Index > recs::Bound(Steps, StepCount))
        return;
    Position = Index;
    emit Changed(What);
    if (!Target)
        return;
    if (Index < 1) {
        Target->RefreshWindow(true);
        return;
    }
    const HistoryStep& step = Steps.at(Index);
    if (step.Sampler)
        Target->SetPatternSampler(step.Sampler->Clone());
    if (step.Mesh)
        Target->SetMeshEngine(step.Mesh->Clone());
    // The step's canvas and zoom may differ from the window's.
    Target->ApplyCanvas();
    // The step put back may not be what the file holds.
    Target->SetChanged(true);
}

void clsHistory::ReplaceFirstStep(IHistoryHost* Source)
{
    if (!Source || recs::Bound(Steps, StepCount) != 1)
        return;
    TakeCopies(Source, Steps[1]);
}

HistoryStep clsHistory::GetStep(std::int32_t Index) const { return recs::Get(Steps, StepCount, Index); }

QList<HistoryStep> clsHistory::GetSteps() const { return Steps.mid(1, recs::Bound(Steps, StepCount)); }
