// The undo history of one document window: whole-document steps, each with
// its own copies of the window's clsMesh and clsSampler. The copies share
// the document's lists until either side changes them, so a step costs what
// the edit changed, not the document's size.
//
// The history knows its window only through IHistoryHost and tells whoever
// shows it (the History window's list) what changed through Changed.
#pragma once

#include "HistoryHost.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class clsMesh;
class clsSampler;

struct HistoryStep {
    std::shared_ptr<const clsSampler> Sampler;
    std::shared_ptr<const clsMesh> Mesh;
    QString Action;
    // Key of the step's picture in the toolbar image list (or, for a key
    // that list lacks, the cursor image list).
    QString IconKey;
    // 1-based index of the picture in the History window's image list.
    std::int32_t ImageIndex = 0;
};

class clsHistory : public QObject {
    Q_OBJECT
public:
    // What Changed announces. The steps and Position are already updated.
    enum class Change {
        Trimmed,  // steps went to make room for a new one (undone or oldest)
        Added,    // a step was recorded; it is the last and current one
        Undone,   // Back moved to Position and restored it
        Redone,   // Forward moved to Position and restored it
        Picked,   // SetPosition moved to Position and restored it
        Cleared,  // every step went
        Listed,   // BuildHistoryList: show the steps afresh
    };
    Q_ENUM(Change)

    std::int32_t StepCount = 0;
    std::int32_t Position = 0;

    // Records a step after an edit of Source's document: copies of its
    // document and canvas, the action text and the picture's key. Steps
    // after the current one are dropped first; then, to keep at most
    // HistorySteps steps (at least one), the oldest. An edit leaves the
    // document different from its file, so Source is marked changed.
    void Add(IHistoryHost* Source, const QString& Action, const QString& IconKey);
    // Asks the list to show this history's steps, all rows plain and the
    // last one selected.
    void BuildHistoryList();
    // Removes every step.
    void Destroy();
    // Undo: one step back; at the first step, or with no step, nothing is
    // restored.
    void Back(IHistoryHost* Target);
    // Redo: one step forward; at the last step nothing happens.
    void Forward(IHistoryHost* Target);
    // Puts copies of step Index back into Target and shows the restored
    // canvas (IHistoryHost::ApplyCanvas), and marks Target changed. Index 0
    // only redraws; an index past the last step does nothing.
    void SetPosition(IHistoryHost* Target, std::int32_t Index);

    // For a window that receives its document right after it was made (an
    // element or render window): while the history holds only its first
    // step, that step takes new copies of Source's document and canvas, so
    // undoing back to the start shows that document and not an empty one.
    void ReplaceFirstStep(IHistoryHost* Source);

    // Step Index (1..StepCount), or an empty step.
    HistoryStep GetStep(std::int32_t Index) const;
    // Steps 1..StepCount, oldest first.
    QList<HistoryStep> GetSteps() const;

signals:
    void Changed(clsHistory::Change What);

private:
    // Copies of Source's document and canvas into Step.
    static void TakeCopies(IHistoryHost* Source, HistoryStep& Step);
    void MoveTo(IHistoryHost* Target, std::int32_t Index, Change What);

    QList<HistoryStep> Steps{HistoryStep{}};  // entry 0 unused
};
