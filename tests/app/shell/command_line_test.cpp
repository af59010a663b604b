/*
 * Checks how the shell turns its arguments and its settings file into a language and start-up
 * options. The command-line cases go through ParseShellOptions with a fresh ShellOptions each, and
 * the language cases also read the result back from the process-wide locale, which outlives a
 * case. The settings file has its own reader, LanguageOfSettings, which knows more languages than
 * the command line does.
 */
#include "app/shell/command_line.h"
#include "app/view/program_options.h"
#include "platform/profile.h"
#include "engine/core/system.h"

#include <gtest/gtest.h>

namespace
{

TEST(CommandLine, TheLastArgumentThatNamesALanguageWins)
{
    // The word counts inside a longer argument and in either case: "/superenglishman" gives 1. An
    // argument without one leaves the earlier choice, so {"-Italian", "nothing"} stays 4.
    const struct
    {
        std::vector<std::string> args;
        int32_t language;
    } cases[] = {
        {{"-FRENCH"}, 2},
        {{"/superenglishman"}, 1},
        {{"german", "russian"}, 6},
        {{"-Italian", "nothing"}, 4},
        {{}, 1},
        {{"--language", "German"}, 3},
        // Spanish and Dutch are no command-line words: only the settings file chooses them.
        {{"spanish"}, 1},
        {{"-italian", "-DUTCH"}, 4},
    };
    for (const auto& c : cases)
    {
        // The locale is shared by the whole process. Without this reset the empty case, which
        // expects 1, could still meet the 4 left by the case before it.
        GetSystem().locale.SetLanguage(1);
        ShellOptions options;
        std::string error;
        ASSERT_TRUE(ParseShellOptions(c.args, options, error)) << error;
        EXPECT_EQ(options.language, c.language) << (c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_EQ(GetSystem().locale.GetLanguage(), c.language);
        // Language 1 is ambiguous: "/superenglishman" asked for it, while no arguments or
        // "spanish" merely left it in place. languageGiven has to tell the two apart.
        EXPECT_EQ(options.languageGiven, c.language != 1 || (!c.args.empty() && c.args[0] != "spanish"));
    }
}

TEST(CommandLine, TheSettingsFileNamesAnyOfTheSevenLanguages)
{
    const struct
    {
        const char* value;
        int32_t language;
    } cases[] = {{"spanish", 5}, {"Dutch", 7}, {"RUSSIAN", 6}, {"english", 1}, {"klingon", 0}, {"", 0}};
    for (const auto& c : cases)
    {
        platform::Profile profile;
        // An empty value is not stored, so such a row asks a profile that has no Language entry.
        if (*c.value != 0)
        {
            ASSERT_TRUE(profile.SetString("Options", "Language", c.value));
        }
        EXPECT_EQ(LanguageOfSettings(profile), c.language) << c.value;
    }
}

TEST(CommandLine, OptionsAndTheirErrors)
{
    ShellOptions options;
    std::string error;
    ASSERT_TRUE(ParseShellOptions({"--headless", "--size", "800x640", "--fixed-step", "20", "--script", "a.txt",
                                   "--shots", "out", "--root", "r", "--developer", "--frames", "3",
                                   "--countries", "29,3"},
                                  options, error));
    EXPECT_TRUE(options.headless && options.developer && options.sizeGiven);
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 640);
    EXPECT_EQ(options.fixedStepMs, 20);
    EXPECT_EQ(options.script, "a.txt");
    EXPECT_EQ(options.shots, "out");
    EXPECT_EQ(options.root, "r");
    EXPECT_EQ(options.frames, 3);
    EXPECT_EQ(options.countries, (std::vector<int32_t>{29, 3}));

    const std::vector<std::string> bad[] = {
        {"--size", "800"}, {"--size", "8x8"}, {"--size", "639x600"}, {"--size", "800x8193"}, {"--fixed-step", "0"}, {"--frames"}, {"--language", "klingon"},
        {"--language", "spanish"}, {"--language", "dutch"},
        {"--countries", "29,"}, {"--countries", "0"}, {"--countries", "29;3"}, {"--unknown"}};
    for (const auto& args : bad)
    {
        ShellOptions o;
        // Cleared so that a message found below must come from this call and not from the previous
        // bad case.
        error.clear();
        EXPECT_FALSE(ParseShellOptions(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
