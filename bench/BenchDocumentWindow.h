// A document window without widgets for the file benchmarks, and a field of
// the process status.
#pragma once

#include "model/PatternWindow.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "view/clsRuler.h"

#include <fstream>
#include <string>

class BenchWindow : public IPatternWindow {
public:
    void HideSymmetryLine() override {}
    clsSampler* GetPatternSampler() override { return &Sampler; }
    OutputMode getOutputMode() const override { return OutputMode::Pattern; }
    void SaveRuler(modXML::XmlTree& t) override { Ruler.SaveRuler(t); }
    void LoadRuler(const modXML::XmlTree& t) override { Ruler.LoadRuler(this, t); }
    clsSampler Sampler;
    clsRuler Ruler;
    clsMesh Mesh;
};

// The field `key` (such as "MemAvailable") of a /proc file, in kB; 0 when
// unknown.
inline long ProcFieldKb(const char* file, const char* key)
{
    std::ifstream f(file);
    std::string line;
    const std::string k = std::string(key) + ":";
    while (std::getline(f, line)) {
        if (line.rfind(k, 0) == 0)
            return std::stol(line.substr(k.size()));
    }
    return 0;
}

// The field `key` (such as "VmHWM") of the process status, in kB; 0 when
// unknown.
inline long StatusKb(const char* key) { return ProcFieldKb("/proc/self/status", key); }
