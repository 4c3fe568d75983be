// Tracing outlines from the background picture. Still to come: traces
// nothing yet.
#include "model/clsSampler.h"

void clsSampler::Sample(IPatternWindow* Target, std::int32_t SampleColor, std::int32_t DeltaSampleColor,
                        double SamplerRadius, double SampleAngle, std::int32_t SamplerDirection, std::int32_t Size,
                        std::int32_t Color, double StartAngle)
{
}
