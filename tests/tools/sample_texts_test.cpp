// The sample content's texts in every game language: a key or skill English words and another language does not
// shows the English text on that language's screens.
#include "tools/content/char_skills_writer.h"
#include "tools/content/messages_writer.h"
#include "tools/content/page_writer.h"
#include "tools/content/string_table_writer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

using namespace content;

namespace
{

const std::filesystem::path kData = TOLVANE_DATA_DIR;

// Puts the keys on one line with blanks between them, so "a" and "b" give "a b". A list without
// keys gives an empty text, and a failed comparison prints the missing keys by name.
std::string Joined(const std::vector<std::string>& keys)
{
    std::string out;
    for (const std::string& key : keys)
        out += (out.empty() ? "" : " ") + key;
    return out;
}

TEST(SampleTexts, EveryLanguageWordsEveryPageTextOfEnglish)
{
    const std::filesystem::path folder = kData / "ui/sample/texts";
    std::string text;
    ASSERT_TRUE(ReadSourceFile(folder / "English.txt", text));
    const std::map<std::string, std::string> english = ParsePageTexts(text, "English.txt");
    // With no English keys there would be nothing to miss, and every language would pass
    // unchecked.
    ASSERT_FALSE(english.empty());
    for (const MessageLanguage& language : MessageLanguages())
    {
        const std::string name = std::string(language.name) + ".txt";
        ASSERT_TRUE(ReadSourceFile(folder / name, text)) << name;
        EXPECT_EQ(Joined(TextsTakingEnglish(ParsePageTexts(text, name), english)), "") << language.name;
    }
}

std::string Read(const std::filesystem::path& path)
{
    std::string text;
    // A file that cannot be read is reported with its path, and the caller goes on with whatever
    // text there is.
    EXPECT_TRUE(ReadSourceFile(path, text)) << path;
    return text;
}

// The people's tables: every skill named and described, every characteristic named, in each language's code
// page (a letter the code page lacks fails the parse).
TEST(SampleTexts, EveryLanguageWordsEverySkillAndCharacteristic)
{
    const std::filesystem::path people = kData / "people";
    const std::vector<CharSkillTypeSource> skills =
        ParseCharSkillsText(Read(people / "character_skills.txt"), "character_skills.txt");
    const size_t characteristics =
        ParseStringTableText(Read(people / "characteristics_english.txt"), "characteristics_english.txt").size();
    ASSERT_EQ(skills.size(), 62u);
    for (const MessageLanguage& language : MessageLanguages())
    {
        std::string lower = language.name;
        // The cast comes first because tolower is undefined for negative values, which a plain
        // char can hold.
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // English is the base the others are measured against and has no file of its own under
        // this naming.
        if (lower == "english") continue;
        const std::string name = "character_skills_" + lower + ".txt";
        // Starts as a copy of the English skills and is then overwritten, so a name the language
        // leaves out stays equal to the English one and is counted below.
        std::vector<CharSkillTypeSource> own = skills;
        EXPECT_NO_THROW(
            ApplyCharSkillTexts(own, ParseCharSkillsText(Read(people / name), name, language.codepage), name));
        size_t same = 0;
        for (size_t i = 0; i < own.size(); ++i)
            if (own[i].name == skills[i].name) ++same;
        // Up to three equal names are allowed, since a word can be the same in two languages.
        EXPECT_LT(same, 4u) << name << ": names left in English";
        const std::string traits = "characteristics_" + lower + ".txt";
        EXPECT_EQ(ParseStringTableText(Read(people / traits), traits, language.codepage).size(), characteristics)
            << traits;
    }
}

} // namespace
