// LA LUZ model CRISTAL: five inharmonic partials per unison slot, each a beating pair of sines, over
// a narrow band of breath noise.
#include "engine/VoiceParts.h"

namespace oruk::quarin::voice
{

// Control-rate half of the model: for each of the glassN slots it works out pan, partial
// frequencies and phase steps, which cristal then reads for its samples, so the Tick must be
// filled here first.
void cristalTick (Tick& t, const Call& c, const Engine::Voice& v, float f) noexcept
{
    // The loop writes only the slots below glassN; clearing first leaves the lanes of the others
    // at step 0 and switched off.
    std::fill (std::begin (t.glassStep), std::end (t.glassStep), 0.0f);
    std::fill (std::begin (t.glassLaneOn), std::end (t.glassLaneOn), 0.0f);
    for (int k = 0; k < c.glassN; ++k)
    {
        int sounding = 0;
        const auto& u = v.unison[k];
        slotPan (t, c, v, k);
        const float fHz = std::exp2 ((u.spreadPos * c.S + u.motionCents * 0.4f) / 1200.0f) * f;
        for (int j = 0; j < 5; ++j)
        {
            // c.F blends from whole harmonics at 0 to the kGlass ratios at 1.
            const float ratio = kGlass[j] * c.F + (float) (j + 1) * (1.0f - c.F);
            const float fm = ratio * fHz;
            t.glassOn[k][j] = fm < (float) (0.45 * c.sr);
            // Half the pair's spacing in Hz, independent of pitch: with partialOffset 0 and
            // glassBeat 1 it is 0.3, so the two sines lie 0.6 Hz apart.
            const float beat = (0.6f + 0.4f * u.partialOffset[j]) * c.glassBeat * 0.5f;
            t.glassIncA[k][j] = (fm - beat) / c.srF;
            t.glassIncB[k][j] = (fm + beat) / c.srF;
            t.glassStep[10 * k + 2 * j] = t.glassIncA[k][j];
            t.glassStep[10 * k + 2 * j + 1] = t.glassIncB[k][j];
            t.glassLaneOn[10 * k + 2 * j] = t.glassLaneOn[10 * k + 2 * j + 1] = t.glassOn[k][j] ? 1.0f : 0.0f;
            // Packs the sounding partials in ascending order, so cristal's sum skips the silent
            // ones without testing each.
            if (t.glassOn[k][j])
                t.glassList[k][sounding++] = j;
        }
        t.glassSounding[k] = sounding;
    }
}

void cristal (Engine::Voice& v, const Call& c, const Tick& t, const float*, int m, float* outL, float* outR) noexcept
{
    float rows[kSegment * kBankLanes];
    runBank (v, c.glassN, 10, t.glassStep, t.glassLaneOn, m, rows);

    for (int i = 0; i < m; ++i)
    {
        const float* row = rows + i * kBankLanes;
        float accL = 0.0f, accR = 0.0f;
        for (int k = 0; k < c.glassN; ++k)
        {
            float sum = 0.0f;
            for (int n = 0; n < t.glassSounding[k]; ++n)
            {
                const int j = t.glassList[k][n];
                sum += kGlassAmp[j] * 0.5f * (row[10 * k + 2 * j] + row[10 * k + 2 * j + 1]);
            }
            accL += sum * t.slotLeft[k];
            accR += sum * t.slotRight[k];
        }
        // Left draws before right from the one generator, once per sample; another order would
        // change the output.
        const float nL = noiseStep (v.noise);
        const float nR = noiseStep (v.noise);
        const float bpL = v.breathLeft.normBandPass (nL);
        const float bpR = v.breathRight.normBandPass (nR);
        outL[i] = c.glassScale * (accL + 0.6f * c.B * bpL);
        outR[i] = c.glassScale * (accR + 0.6f * c.B * bpR);
    }
}

} // namespace oruk::quarin::voice
