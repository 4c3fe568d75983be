// A document window stand-in that counts what the model asks of it.
#pragma once

#include "model/PatternWindow.h"

namespace testsupport {

struct FakePatternWindow : IPatternWindow {
    int hidden = 0;  // HideSymmetryLine calls
    void HideSymmetryLine() override { ++hidden; }
};

}  // namespace testsupport
