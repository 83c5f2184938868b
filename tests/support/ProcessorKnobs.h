#pragma once

#include "processor/OrukQuarinProcessor.h"

#include <cmath>

namespace oruk::test
{

/** The 118 plain values the knobs hold now, in table order. */
inline OrukQuarinProcessor::Values plainValues (const OrukQuarinProcessor& p)
{
    OrukQuarinProcessor::Values v {};
    for (int i = 0; i < OrukQuarinProcessor::kNumParams; ++i)
    {
        auto* param = p.params[(size_t) i];
        v[(size_t) i] = param->convertFrom0to1 (param->getValue());
    }
    return v;
}

/** Moves one table parameter to a plain value as a host would, without a gesture. */
inline void setPlain (OrukQuarinProcessor& p, int index, float value)
{
    auto* param = p.params[(size_t) index];
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

/** Equal up to the host parameter's own float round trip. */
inline bool close (float a, float b) { return std::abs (a - b) <= 2.0e-5f * (1.0f + std::abs (b)); }

} // namespace oruk::test
