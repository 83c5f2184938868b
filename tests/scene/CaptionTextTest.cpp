// What the picture's caption and clock plates say.
#include "processor/OrukQuarinProcessor.h"
#include "scene/CaptionText.h"
#include "support/ProcessorKnobs.h"

#include <gtest/gtest.h>

using oruk::test::setPlain;
namespace pid = oruk::quarin::pid;

// Levels are indexed by pitch class, so entries 0, 4 and 7 come out as C, E and G. One processor
// serves the whole test, so each expectation builds on the switches and levels set before it.
TEST (PictureCaption, NamesTheModelTheVoiceAndTheSoundingPitchClasses)
{
    OrukQuarinProcessor processor;
    // Five seconds is old enough for the heard values to count as stale, so the caption reads the
    // parameters until the stamp is renewed further down.
    processor.heardAt = juce::Time::getMillisecondCounter() - 5000u;
    oruk::anima::Meters meters;

    setPlain (processor, pid::luzOn, 0.0f);
    EXPECT_EQ (oruk::anima::captionText (meters, processor), "LUZ OFF   SILENCE");

    setPlain (processor, pid::luzOn, 1.0f);
    setPlain (processor, pid::model, 0.0f);
    setPlain (processor, pid::vozOn, 1.0f);
    meters.hasSample = true;
    meters.levels[0] = 0.5f;
    meters.levels[4] = 0.06f;
    meters.levels[7] = 1.0f;
    meters.levels[9] = 0.05f; // not above a twentieth
    EXPECT_EQ (oruk::anima::captionText (meters, processor), "CORO  +  VOZ   C E G");

    // No sample with frames: VOZ is not named, whatever its switch says.
    meters.hasSample = false;
    EXPECT_EQ (oruk::anima::captionText (meters, processor), "CORO   C E G");
    meters.hasSample = true;
    setPlain (processor, pid::vozOn, 0.0f);
    EXPECT_EQ (oruk::anima::captionText (meters, processor), "CORO   C E G");

    // The model the last block played while it is fresh; out of the list, no name.
    setPlain (processor, pid::model, 4.0f);
    EXPECT_EQ (oruk::anima::captionText (meters, processor), "HALO   C E G");
    // The parameter still says 4, which read HALO just above; the fresh heard value 1 has to win
    // over it.
    processor.heardValues[pid::model] = 1.0f;
    processor.heardAt = juce::Time::getMillisecondCounter();
    EXPECT_EQ (oruk::anima::captionText (meters, processor), juce::String::fromUTF8 ("\xc3\x93RGANO   C E G"));
    processor.heardValues[pid::model] = 7.0f;
    // Only the name goes: the three spaces that separate it from the notes stay.
    EXPECT_EQ (oruk::anima::captionText (meters, processor), "   C E G");
    processor.heardValues[pid::model] = -1.0f;
    EXPECT_EQ (oruk::anima::captionText (meters, processor), "   C E G");
}

TEST (PictureClock, ShowsMinutesSecondsAndFramesWithoutWrappingTheMinutes)
{
    EXPECT_EQ (oruk::anima::clockText (0.0), "00:00:00");
    // The last field counts thirtieths of a second, so 0.5 s gives 15.
    EXPECT_EQ (oruk::anima::clockText (60.5), "01:00:15");
    EXPECT_EQ (oruk::anima::clockText (62 * 60 + 5.5), "62:05:15");
    // 0.99 s is 29.7 frames, cut down to 29 rather than rounded up to a new second.
    EXPECT_EQ (oruk::anima::clockText (59.99), "00:59:29");
}
