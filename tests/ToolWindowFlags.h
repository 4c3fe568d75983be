// Every tool window's visible flag cleared, as at start, so that a test that
// showed tool windows leaves the next one none.
#pragma once

#include "shell/modView.h"

namespace testsupport {

inline void ClearToolWindowFlags()
{
    for (bool* f : {&modView::RenderingOptionsWindowVisible, &modView::SamplerWindowVisible,
                    &modView::MeshOptionsWindowVisible, &modView::NavigatorWindowVisible,
                    &modView::NumericWindowVisible, &modView::SegmentPrimitivesWindowVisible,
                    &modView::PrintWindowVisible, &modView::FilePropertiesWindowVisible,
                    &modView::MaterialsWindowVisible, &modView::HistoryWindowVisible,
                    &modView::GuidesWindowVisible, &modView::ObjectPropertiesWindowVisible})
        *f = false;
}

}  // namespace testsupport
