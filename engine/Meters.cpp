/*
 * Copies the engine's live values into one Meters snapshot. Each value is loaded on its own, so
 * one snapshot can mix slightly different moments.
 */
#include "engine/Engine.h"

namespace oruk::quarin
{
Meters Engine::readMeters() const
{
    Meters m;
    for (int i = 0; i < 12; ++i)
        m.levels[i] = pitchClassLevels[i].load();
    m.voices = activeVoices.load();
    m.energy[0] = voiceEnergy[0].load();
    m.energy[1] = voiceEnergy[1].load();
    m.peak = outputPeak.load();
    m.input = inputLevel.load();
    m.playhead = playPosition.load();
    m.holdLatched = holdWasOn.load();
    const auto* current = sample.load();
    m.hasSample = current != nullptr && current->audio.getNumSamples() > 0;
    m.recState = takeState.load();
    // Loaded once, so the test and the division see the same rate; 96000 frames at 48000 Hz give 2
    // s.
    const double r = sampleRate.load();
    m.recSeconds = r > 0.0 ? (float) (takeWritePos.load() / r) : 0.0f;
    for (int i = 0; i < 20; ++i)
        m.claustro[i] = meters[i].load();
    return m;
}
} // namespace oruk::quarin
