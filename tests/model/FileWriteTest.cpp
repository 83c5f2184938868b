// The checked writer every file of the instrument goes through: a write that falls short
// anywhere, the last piece included, fails and leaves the old file whole; a link stays a
// link; what cannot be written says why.
#include "model/FileWrite.h"
#include "tests/support/Child.h"
#include "tests/support/Scratch.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

using oruk::quarin::writeWholeFile;

namespace
{
juce::File folder (const char* name)
{
    return oruk::test::scratchFolder (juce::String ("file-write ") + name);
}
} // namespace

TEST (FileWrite, AWriteThatFallsShortAnywhereFailsAndKeepsTheOldFile)
{
    const auto dir = folder ("short");
    const auto file = dir.getChildFile ("kept.xml");
    const std::string old (10000, 'a'), meant (40000, 'b');
    // Limits that cut the first piece, a middle one, the last one by a byte, and one below
    // the old file's size.
    for (const long limit : { 1L, 4096L, 16385L, 39999L, 5000L })
    {
        SCOPED_TRACE (limit);
        ASSERT_TRUE (file.replaceWithData (old.data(), old.size()));
        const auto end = oruk::test::inChild (
            [&] {
                const auto written = writeWholeFile (file, meant.data(), meant.size());
                return written.failed() && written.getErrorMessage().isNotEmpty() ? 0 : 1;
            },
            10, limit);
        EXPECT_TRUE (end.returned (0)) << end.code;
        EXPECT_EQ (file.loadFileAsString().toStdString(), old);
        EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"), 1);
        EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFiles, "*"), 1); // no hidden temporary left
    }

    // Without a limit the whole text arrives.
    ASSERT_TRUE (writeWholeFile (file, meant.data(), meant.size()).wasOk());
    EXPECT_EQ (file.loadFileAsString().toStdString(), meant);
}

TEST (FileWrite, WhatCannotBeWrittenSaysWhy)
{
    const auto dir = folder ("why");
    const auto blocker = dir.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    const auto blocked = writeWholeFile (blocker.getChildFile ("in").getChildFile ("a.xml"), juce::String ("y"));
    EXPECT_TRUE (blocked.getErrorMessage().startsWith ("CANNOT MAKE THE FOLDER ")) << blocked.getErrorMessage();
    EXPECT_EQ (blocker.loadFileAsString(), "x");

    ASSERT_TRUE (dir.getChildFile ("folder").createDirectory().wasOk());
    EXPECT_EQ (writeWholeFile (dir.getChildFile ("folder"), juce::String ("y")).getErrorMessage(), "A FOLDER HAS THAT NAME");
    EXPECT_TRUE (writeWholeFile (juce::File(), juce::String ("y")).failed());

    // A missing folder is made.
    const auto deep = dir.getChildFile ("a").getChildFile ("b").getChildFile ("c.xml");
    EXPECT_TRUE (writeWholeFile (deep, juce::String ("z")).wasOk());
    EXPECT_EQ (deep.loadFileAsString(), "z");
}

TEST (FileWrite, ALinkStaysALinkAndTheFileItPointsToIsReplaced)
{
    const auto dir = folder ("links");
    const auto real = dir.getChildFile ("elsewhere").getChildFile ("real.xml");
    ASSERT_TRUE (real.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (real.replaceWithText ("old"));
    ASSERT_EQ (::chmod (real.getFullPathName().toRawUTF8(), 0640), 0);
    const auto link = dir.getChildFile ("link.xml");
    const auto linkToLink = dir.getChildFile ("link to link.xml");
    ASSERT_EQ (::symlink ("elsewhere/real.xml", link.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink (link.getFullPathName().toRawUTF8(), linkToLink.getFullPathName().toRawUTF8()), 0);

    ASSERT_TRUE (writeWholeFile (linkToLink, juce::String ("new")).wasOk());
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (linkToLink.isSymbolicLink());
    EXPECT_EQ (real.loadFileAsString(), "new");
    struct stat info
    {};
    ASSERT_EQ (::stat (real.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 07777, 0640u); // the old file's permissions carry over
    EXPECT_EQ (real.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);

    // A link that points nowhere yet: the file it names is made.
    const auto dangling = dir.getChildFile ("dangling.xml");
    ASSERT_EQ (::symlink ("made.xml", dangling.getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (writeWholeFile (dangling, juce::String ("made")).wasOk());
    EXPECT_TRUE (dangling.isSymbolicLink());
    EXPECT_EQ (dir.getChildFile ("made.xml").loadFileAsString(), "made");
}
