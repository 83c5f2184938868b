#pragma once

// EL CLAUSTRO: the chain of ten effect modules between the voices and the reverb.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace oruk::quarin
{

class Claustro
{
public:
    /** What the chain hears in one chunk. */
    struct Hearing
    {
        float levels[12] {};    // per pitch class, largest envelope level of the sounding voices
        int onsets = 0;         // note-ons since the previous chunk
        float velocity = 0.0f;  // velocity 0..1 of the latest note-on
        int lowest = -1;        // lowest sounding note, -1 for none
        double bpm = 120.0;
        int beatsPerBar = 4;
    };

    float meters[20] {};        // display values, copied by the engine after every sub-block

    Claustro();

    /** Sizes every buffer for a rate (48000 when not above 0), then resets. Not for the audio thread. */
    void prepare (double sampleRate);
    /** Clears every module's state; positions, phases and the random state run on. */
    void reset();
    /** Runs the ten modules in order over n samples, in place. */
    void process (const std::array<float, 118>& values, float* left, float* right, int n, const Hearing&);

    /** Sets the eight partials of one bell (0 or 1) for a note, decay time and bronze colour. */
    void tuneBell (int bell, int note, float toll, float bronze);
    /** One MANTO spectral frame for a channel, added into its output ring from its outIndex. */
    void veilFrame (int channel, float blur, float shimmer);

private:
    friend struct ClaustroProbe;   // lets the tests look inside

    // Equal-power mix gains, recomputed only when the smoothed mix moved.
    struct Blend
    {
        float last = -1.0f, dry = 1.0f, wet = 0.0f;
        void set (float mix) noexcept
        {
            if (mix == last)
                return;
            last = mix;
            dry = std::cos (1.57079632679489661923f * mix);
            wet = std::sin (1.57079632679489661923f * mix);
        }
    };

    struct Formant { float g = 0.1f, k = 1.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, ic1 = 0.0f, ic2 = 0.0f; };

    struct EolicaString
    {
        std::vector<float> buffer;
        int mask = 0, index = 0;
        float tone = 0.0f, gate = 0.0f, level = 0.0f;
        double period = 100.0;
        float pan = 0.0f;
    };

    struct BellPartial { float y1 = 0.0f, y2 = 0.0f, coef = 0.0f, radius = 0.0f, radius2 = 0.0f, gain = 0.0f, pan = 0.0f; };

    struct VeilChannel
    {
        std::vector<float> input, output, real, magnitude, imaginary;
        int inIndex = 0, outIndex = 0;
    };

    struct Ring
    {
        std::vector<float> data;
        int mask = 0, pos = 0;
        void size (int atLeast);
        void clear();
    };

    // shared helpers
    /** One draw from the chain's generator, in [-1, 1). */
    float draw() noexcept
    {
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        return (float) (rng >> 8) * (1.0f / 8388608.0f) - 1.0f;
    }

    /** Four-point Catmull-Rom read of a ring at a delay behind position w. */
    static float catmullRom (const float* b, int mask, int w, double delay) noexcept
    {
        const int k = (int) delay;
        const float t = (float) (delay - k);
        const float p0 = b[(w - k + 1) & mask];
        const float p1 = b[(w - k) & mask];
        const float p2 = b[(w - k - 1) & mask];
        const float p3 = b[(w - k - 2) & mask];
        const float c1 = 0.5f * (p2 - p0);
        const float c2 = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
        const float c3 = 0.5f * (p3 - p0) + 1.5f * (p1 - p2);
        return ((c3 * t + c2) * t + c1) * t + p1;
    }
    static void cleanInput (float* left, float* right, int n) noexcept;

    // modules, in chain order
    void runBoca (const std::array<float, 118>& v, float* l, float* r, int n);
    void runEolica (const std::array<float, 118>& v, float* l, float* r, int n, const Hearing& h);
    void runCampanario (const std::array<float, 118>& v, float* l, float* r, int n, const Hearing& h);
    void runCortejo (const std::array<float, 118>& v, float* l, float* r, int n);
    void runManto (const std::array<float, 118>& v, float* l, float* r, int n);
    void runAscension (const std::array<float, 118>& v, float* l, float* r, int n);
    void runPeregrino (const std::array<float, 118>& v, float* l, float* r, int n, const Hearing& h);
    void runSusurro (const std::array<float, 118>& v, float* l, float* r, int n);
    void runRespiro (const std::array<float, 118>& v, float* l, float* r, int n);
    void runVeladora (const std::array<float, 118>& v, float* l, float* r, int n);

    // buffers and state of the later modules, by source file
    void prepareVeil();    // CORTEJO, MANTO
    void resetVeil();
    void prepareTravel();  // ASCENSIÓN, PEREGRINO
    void resetTravel();
    void prepareAir();     // SUSURRO, RESPIRO, VELADORA
    void resetAir();

    // MANTO frame pieces
    void veilWindowIn (int channel);
    void veilTransform (float* re, float* im, bool inverse) const;
    void veilSpectrum (int channel, float a, float shimmer, const float* jitter);
    void veilAdd (int channel, int start);
    void veilPiece (int piece);

    // PEREGRINO's spread clearing of its long rings
    void echoClearSome (int amount);

    // frame
    double sampleRate = 48000.0;
    std::uint32_t rng = 0x1234567u;
    float mixRate = 0.001f;

    // BOCA
    Formant bocaBand[2][3];
    float bocaGain[3] {};
    float bocaOffset = 0.0f, bocaTarget = 0.0f, bocaTimer = 0.0f, bocaPosition = 0.5f;
    int bocaCountdown = 0;
    float bocaNow = 0.0f;
    bool bocaRunning = false;
    Blend bocaBlend;

    // EÓLICA
    EolicaString strings[12];
    float eolicaNow = 0.0f;
    bool eolicaRunning = false;
    Blend eolicaBlend;

    // CAMPANARIO
    BellPartial bells[2][8];
    int bellCurrent = 0, strikeLeft = 0, bellNote = 60;
    float strikeLevel = 0.0f, strikeNoise = 0.0f;
    float campanarioNow = 0.0f;
    bool campanarioRunning = false;
    Blend campanarioBlend;

    // CORTEJO
    Ring cortejoLeft, cortejoRight;
    double cortejoPhase[2] {};
    float cortejoTone[2] {};
    float cortejoNow = 0.0f;
    bool cortejoRunning = false;
    Blend cortejoBlend;

    // MANTO
    std::vector<float> veilWindow, veilCos, veilSin, veilTurn;
    std::vector<int> veilOrder;
    std::vector<float> veilTwiddleRe, veilTwiddleIm;   // per stage, contiguous; forward sign
    VeilChannel veil[2];
    std::vector<float> veilJitter;                        // 2 x 1023 phase draws of the pending frame
    int veilHop = 0;
    int veilPending = 0;                                  // next piece of the spread frame, 0 = none
    int veilStart[2] {};
    float veilA = 0.0f, veilShimmer = 0.0f;
    float mantoNow = 0.0f;
    bool mantoRunning = false;
    Blend mantoBlend;

    // ASCENSIÓN
    Ring riseLeft, riseRight;
    double risePhase = 0.0;
    double riseGrain[2][4] {};
    float riseFeedback[2] {}, riseTone[2] {};
    float riseRatio[2][2] {}, riseGain[2][2] {};
    float ascensionNow = 0.0f;
    bool ascensionRunning = false;
    Blend ascensionBlend;

    // PEREGRINO
    Ring echoLeft, echoRight, echoDiffuser[4];
    double echoDelay = 0.0, echoWobble = 0.0;
    float echoTone[2] {};
    int echoWritten = 0;                                  // samples written since the rings were clean
    int echoClearPos = 0, echoClearEnd = 0;               // clearing still to do
    float peregrinoNow = 0.0f;
    bool peregrinoRunning = false;
    Blend peregrinoBlend;

    // SUSURRO
    Ring domeRing;
    float domeTone[6] {};
    float domeLow = 0.0f, domeFeedback = 0.0f;
    double domePhase = 0.0;
    float susurroNow = 0.0f;
    bool susurroRunning = false;
    Blend susurroBlend;

    // RESPIRO
    double breathPhase = 0.0;
    float breathStretch = 1.0f;
    float breathLow[4] {};
    float breathAmount = 0.0f, breathCoef = 1.0f;

    // VELADORA
    float flameSlow = 0.0f, flameSlowTarget = 0.0f, flameFast = 0.0f, flameFastTarget = 0.0f;
    float flameSlowLeft = 0.0f, flameFastLeft = 0.0f;
    float flameLow[2] {};
    float flameAmount = 0.0f, flameCoef = 0.2f;
};

} // namespace oruk::quarin
