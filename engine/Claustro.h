#pragma once

// EL CLAUSTRO: the chain of ten effect modules between the voices and the reverb.
#include "engine/ClaustroModules.h"

#include <array>

namespace oruk::quarin
{

/** The frame of the chain: owns the ten modules and what they share, and runs them in order. */
class Claustro
{
public:
    using Hearing = claustro::Hearing;

    Claustro();

    /** Sizes every buffer for a rate (48000 when not above 0), then resets. Not for the audio thread. */
    void prepare (double sampleRate);
    /** Clears every module's state; positions, phases and the random state run on. */
    void reset();
    /** Runs the ten modules in order over n samples, in place. */
    void process (const Values& values, float* left, float* right, int n, const Hearing&);

    /** Silence. The floor sets how quiet the chain's sound must be to count as silence (0: exactly
        zero); isQuiet() tells whether all of it is within the floor (it reads every ring, so it is
        for now and then, not for every chunk); flush() then sets it to exactly zero. While it is
        zero and the input is zero, skip() stands for process() at a small part of its cost, with
        the same outcome; wake() goes back to process(). */
    void setQuietFloor (float floor) noexcept { shared.quietFloor = floor; }
    bool isQuiet() const noexcept;
    void flush() noexcept;
    void skip (const Values& values, int n, const Hearing&);
    void wake();

    /** Display values, updated by process(). */
    const std::array<float, 20>& meters() const noexcept { return shared.meters; }

    /** Sets the eight partials of one bell (0 or 1) for a note, decay time and bronze colour. */
    void tuneBell (int bell, int note, float toll, float bronze);
    /** One MANTO spectral frame for a channel, added into its output ring from its outIndex. */
    void veilFrame (int channel, float blur, float shimmer);

private:
    friend struct ClaustroProbe; // lets the tests look inside

    claustro::Shared shared;
    claustro::Boca boca;
    claustro::Eolica eolica;
    claustro::Campanario campanario;
    claustro::Cortejo cortejo;
    claustro::Manto manto;
    claustro::Ascension ascension;
    claustro::Peregrino peregrino;
    claustro::Susurro susurro;
    claustro::Respiro respiro;
    claustro::Veladora veladora;
};

} // namespace oruk::quarin
