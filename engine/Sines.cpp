#include "engine/Sines.h"
#include "engine/dsp/Math.h"

namespace oruk::quarin
{

const std::array<float, 4097>& sines()
{
    static const std::array<float, 4097> table = []
    {
        std::array<float, 4097> t {};
        for (int i = 0; i <= 4096; ++i)
            t[(size_t) i] = (float) std::sin (dsp::kTwoPi * (double) i / 4096.0);
        return t;
    }();
    return table;
}

} // namespace oruk::quarin
