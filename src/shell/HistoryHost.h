// What a window's undo history (clsHistory) needs of the window.
#pragma once

#include <memory>

class clsMesh;
class clsSampler;

// What the history needs of the window it records: the current document
// and canvas to copy, and a place to put restored copies back.
class IHistoryHost {
public:
    virtual ~IHistoryHost() = default;
    virtual std::shared_ptr<clsMesh> GetMeshEngine() const = 0;
    virtual clsSampler* GetPatternSampler() = 0;
    // Replace the window's reference only; the old object goes when nothing
    // else holds it.
    virtual void SetMeshEngine(std::shared_ptr<clsMesh> Value) = 0;
    virtual void SetPatternSampler(std::shared_ptr<clsSampler> Value) = 0;
    // Shows the canvas the canvas object now holds, then redraws.
    virtual void ApplyCanvas() = 0;
    virtual void RefreshWindow(bool RefreshNow) = 0;
    virtual void SetChanged(bool Value) = 0;
};
