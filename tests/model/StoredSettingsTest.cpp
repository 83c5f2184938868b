// The standalone shell's settings file: JUCE's PropertiesFile form both ways, a damaged file
// moved aside, and a save that did not reach the disk reported as such.
#include "model/StoredSettings.h"
#include "tests/support/Child.h"
#include "tests/support/Scratch.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

using oruk::quarin::StoredSettings;

namespace
{
// Callers pass different names, so no test works in another's folder. The mkfifo call below needs
// this too, as it fails when the path already exists.
juce::File settingsFile (const char* name)
{
    return oruk::test::scratchFolder (juce::String ("stored-settings ") + name).getChildFile ("ORUK QUARIN.settings");
}

// A negative delay turns off JUCE's timed and immediate saving, so the file changes when save() is
// called or the object is destroyed with changes pending.
juce::PropertiesFile::Options juceOptions()
{
    juce::PropertiesFile::Options o;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.millisecondsBeforeSaving = -1;
    return o;
}

// The escaped ampersand must survive XML stored inside XML: read back as an attribute, it has to
// come out as "a & b".
const juce::String kDevices = "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"a &amp; b\"/>";
} // namespace

TEST (StoredSettings, ReadsWhatJuceWroteAndJuceReadsWhatItWrites)
{
    const auto file = settingsFile ("both ways");
    {
        juce::PropertiesFile juce (file, juceOptions());
        juce.setValue ("filterState", "12.abcDEF+");
        juce.setValue ("audioSetup", juce::parseXML (kDevices).get());
        juce.setValue ("lastStateFile", "/home/me/Tom & Jerry <1>.xml");
        ASSERT_TRUE (juce.save());
    }
    {
        // The scopes destroy one owner before the next opens the same file, so each reader sees
        // what is on disk. Adding windowX forces a rewrite, which must carry the JUCE entries
        // along.
        StoredSettings ours (file);
        EXPECT_EQ (ours.getValue ("filterState"), "12.abcDEF+");
        EXPECT_EQ (ours.getValue ("lastStateFile"), "/home/me/Tom & Jerry <1>.xml");
        const auto devices = ours.getXmlValue ("audioSetup");
        ASSERT_NE (devices, nullptr);
        EXPECT_EQ (devices->getStringAttribute ("audioOutputDeviceName"), "a & b");
        ours.setValue ("windowX", 40);
        EXPECT_TRUE (ours.saveIfNeeded().wasOk());
    }
    juce::PropertiesFile juce (file, juceOptions());
    EXPECT_EQ (juce.getValue ("filterState"), "12.abcDEF+");
    EXPECT_EQ (juce.getIntValue ("windowX"), 40);
    ASSERT_NE (juce.getXmlValue ("audioSetup"), nullptr);
}

TEST (StoredSettings, ADamagedFileIsMovedAsideInTimeAndTheSettingsStartEmpty)
{
    // 300,000 characters of opening tags that never close, to put a parser that recurses per
    // element under strain.
    juce::String deep;
    for (int i = 0; i < 100000; ++i)
        deep << "<a>";
    // In order: a processing instruction with stray text among the values, extreme nesting, an
    // entity that refers to itself, and a sound outer document whose escaped value decodes to
    // damaged XML.
    const juce::String cases[] = {
        "<PROPERTIES><VALUE name=\"filterState\" val=\"1\"/><?x y?>text</PROPERTIES>",
        "<PROPERTIES><VALUE name=\"audioSetup\">" + deep + "</VALUE></PROPERTIES>",
        "<!DOCTYPE x [<!ENTITY a \"x&a;\">]><PROPERTIES><VALUE name=\"filterState\" val=\"&a;\"/></PROPERTIES>",
        "<PROPERTIES><VALUE name=\"audioSetup\" val=\"&lt;a&gt;&lt;?x?&gt;t&lt;/a&gt;\"/></PROPERTIES>",
    };
    for (const auto& text : cases)
    {
        SCOPED_TRACE (text.substring (0, 60).toStdString());
        const auto file = settingsFile ("damaged");
        ASSERT_TRUE (file.replaceWithText (text));
        // Reading happens in a child, so a crash shows as an exit code or signal and the remaining
        // cases still run.
        const auto end = oruk::test::inChild ([&] {
            StoredSettings settings (file);
            return settings.getAllProperties().size() == 0 ? 0 : 1;
        });
        EXPECT_TRUE (end.returned (0)) << end.code << " " << end.signal;
        EXPECT_TRUE (file.getSiblingFile (file.getFileName() + ".unreadable").existsAsFile());
    }

    // Opening a FIFO for reading normally blocks until a writer appears, and none does here. The
    // constructor must still return with no settings.
    const auto fifo = settingsFile ("fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_TRUE (oruk::test::inChild ([&] { return StoredSettings (fifo).getAllProperties().size() == 0 ? 0 : 1; }).returned (0));
}

TEST (StoredSettings, ASaveThatDoesNotReachTheDiskIsReportedAndKeepsTheOldFile)
{
    const auto file = settingsFile ("short");
    {
        StoredSettings settings (file);
        settings.setValue ("filterState", juce::String::repeatedString ("A", 3000));
        ASSERT_TRUE (settings.saveIfNeeded().wasOk());
    }
    const auto before = file.loadFileAsString();
    const auto end = oruk::test::inChild (
        [&] {
            StoredSettings settings (file);
            juce::String reported;
            // The message has to be there straight after setValue, before any explicit save, so
            // setValue itself must attempt the write. The later saveIfNeeded must fail too: a
            // failed save may not count as done.
            settings.onSaved = [&reported] (const juce::Result& r) { reported = r.getErrorMessage(); };
            settings.setValue ("filterState", juce::String::repeatedString ("B", 6000));
            const bool told = reported.isNotEmpty();
            const bool stillFails = settings.saveIfNeeded().failed();
            return told && stillFails ? 0 : 1;
        },
        10, (long) before.length() + 100);
    EXPECT_TRUE (end.returned (0));
    EXPECT_EQ (file.loadFileAsString(), before);
}
