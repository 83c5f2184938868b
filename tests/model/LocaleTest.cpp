/*
 * Checks that ensureUtf8CharacterLocale replaces the plain C and POSIX character locales, so that
 * upper-casing accented text gives the table's names, and that it leaves another locale as it was.
 * The locale is shared by the whole process, so the fixture restores it after each test.
 */
#include "model/Locale.h"
#include "model/ParamTable.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace oruk::quarin
{
namespace
{

class LocaleTest : public ::testing::Test
{
protected:
    // Copied into a string because a later setlocale call may overwrite the text this pointer
    // refers to.
    void SetUp() override { saved = std::setlocale (LC_CTYPE, nullptr); }
    void TearDown() override { std::setlocale (LC_CTYPE, saved.c_str()); }
    std::string saved;
};

TEST_F (LocaleTest, PlainCLocaleBecomesUtf8SoAccentsUpperCase)
{
    ASSERT_NE (std::setlocale (LC_CTYPE, "C"), nullptr);
    ensureUtf8CharacterLocale();
    EXPECT_EQ (juce::String::fromUTF8 (u8"vaivén").toUpperCase(), juce::String::fromUTF8 (u8"VAIVÉN"));
    EXPECT_EQ (juce::String::fromUTF8 (u8"celosía").toUpperCase(), getParamSpec (pid::celosiaOn).name);
}

TEST_F (LocaleTest, PosixLocaleIsReplacedToo)
{
    ASSERT_NE (std::setlocale (LC_CTYPE, "POSIX"), nullptr);
    ensureUtf8CharacterLocale();
    EXPECT_EQ (juce::String::fromUTF8 (u8"eólica").toUpperCase(), getParamSpec (pid::eolicaOn).name);
}

TEST_F (LocaleTest, AnotherLocaleIsLeftAlone)
{
    ASSERT_NE (std::setlocale (LC_CTYPE, "C.UTF-8"), nullptr);
    const std::string before = std::setlocale (LC_CTYPE, nullptr);
    ensureUtf8CharacterLocale();
    EXPECT_EQ (std::string (std::setlocale (LC_CTYPE, nullptr)), before);
}

} // namespace
} // namespace oruk::quarin
