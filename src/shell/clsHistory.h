// The undo history of one document window: whole-document steps, each with
// its own copies of the window's clsMesh and clsSampler.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class clsMesh;
class clsSampler;
class frmPattern;

struct HistoryStep {
    std::shared_ptr<const clsSampler> Sampler;
    std::shared_ptr<const clsMesh> Mesh;
    QString Action;
    // Key of the step's picture in the toolbar image list.
    QString IconKey;
};

class clsHistory {
public:
    std::int32_t StepCount = 0;
    std::int32_t Position = 0;

    // Records a step after an edit of Source's document: copies of its
    // document and canvas, the action text and the picture's key. Steps
    // after the current one are dropped first. An edit leaves the document
    // different from its file, so Source is marked changed.
    void Add(frmPattern* Source, const QString& Action, const QString& IconKey);
    void BuildHistoryList();
    void Destroy();
    void Back(frmPattern* Target);
    void Forward(frmPattern* Target);
    void SetPosition(frmPattern* Target, std::int32_t Index);

    // Step Index (1..StepCount), or an empty step.
    HistoryStep GetStep(std::int32_t Index) const;

private:
    QList<HistoryStep> Steps{HistoryStep{}};  // entry 0 unused
};
