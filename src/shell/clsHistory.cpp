#include "clsHistory.h"

#include "ImageLists.h"
#include "frmHistory.h"
#include "frmPattern.h"
#include "model/Records.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"

#include <algorithm>

namespace {

// The step's picture: the toolbar's by key, else the cursor list's.
QIcon Picture(const QString& key)
{
    const ImageList& toolbar = ImageLists::Toolbar();
    return toolbar.Contains(key) ? toolbar.Icon(key) : ImageLists::Cursors().Icon(key);
}

}  // namespace

void clsHistory::Add(frmPattern* Source, const QString& Action, const QString& IconKey)
{
    if (!Source)
        return;
    StepCount = recs::Bound(Steps, StepCount);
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

    HistoryStep step;
    if (const clsSampler* sampler = Source->GetPatternSampler())
        step.Sampler = sampler->Clone();
    if (const std::shared_ptr<clsMesh> mesh = Source->GetMeshEngine())
        step.Mesh = mesh->Clone();
    step.Action = Action;
    step.IconKey = IconKey;
    ImageList& pictures = frmHistory::ImageListActions();
    pictures.Add(QString(), Picture(IconKey));
    step.ImageIndex = pictures.Count();
    recs::Append(Steps, StepCount, step);
    BuildHistoryList();
    Position = StepCount;
    Source->SetChanged(true);
}

void clsHistory::BuildHistoryList()
{
    QList<HistoryListModel::Row> rows;
    const std::int32_t count = recs::Bound(Steps, StepCount);
    rows.reserve(count);
    for (std::int32_t i = 1; i <= count; ++i)
        rows.append({Steps.at(i).Action, Steps.at(i).ImageIndex});
    HistoryListModel::Instance().SetRows(std::move(rows));
}

void clsHistory::Destroy()
{
    StepCount = 0;
    recs::ResizeTo(Steps, 0);
    Position = 0;
    BuildHistoryList();
}

void clsHistory::Back(frmPattern* Target)
{
    --Position;
    if (Position > 0)
        SetPosition(Target, Position);
    else
        Position = 1;
}

void clsHistory::Forward(frmPattern* Target)
{
    ++Position;
    if (Position > StepCount)
        Position = StepCount;
    SetPosition(Target, Position);
}

void clsHistory::SetPosition(frmPattern* Target, std::int32_t Index)
{
    if (Index < 0 || Index > recs::Bound(Steps, StepCount))
        return;
    Position = Index;
    HistoryListModel& list = HistoryListModel::Instance();
    list.MarkPosition(Position);
    list.Select(Position);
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
}

void clsHistory::ReplaceFirstStep(frmPattern* Source)
{
    if (!Source || recs::Bound(Steps, StepCount) != 1)
        return;
    HistoryStep& step = Steps[1];
    if (const clsSampler* sampler = Source->GetPatternSampler())
        step.Sampler = sampler->Clone();
    if (const std::shared_ptr<clsMesh> mesh = Source->GetMeshEngine())
        step.Mesh = mesh->Clone();
}

HistoryStep clsHistory::GetStep(std::int32_t Index) const { return recs::Get(Steps, StepCount, Index); }
