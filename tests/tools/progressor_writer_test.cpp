// The progressor's readable types: what the parser refuses and how a record packs the flags.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/content/progressor_writer.h"

TEST(ProgressorWriter, RefusesMalformedSources)
{
    const char* const bad[] = {
        "type 2\n  English: A | B\n",                       // types start at 1
        "type 1\n  English: A | B\ntype 3\n  English: C\n", // and follow in order
        "type 1 merge 4\n  English: A\n",                   // merge 0..3
        "type 1 merge\n  English: A\n",                     // merge needs its rule
        "type 1 often\n  English: A\n",                     // unknown flag word
        "English: A | B\n",                                 // texts before a type
        "type 1\n  Klingon: A | B\n",                       // not a game language
        "type 1\n  English: A\n  English: B\n",             // a language twice
        "type 1\n  French: A | B\n",                        // English must word every type
    };
    for (const char* text : bad)
        EXPECT_THROW(content::ParseProgressorText(text, "types.txt"), std::runtime_error) << text;
}

TEST(ProgressorWriter, PacksFlagsAndTakesEnglishForAMissingLanguage)
{
    const auto types = content::ParseProgressorText("# types\ntype 1 merge 2 always weekly monthly season\n"
                                                    "  English: Title | Line\n  French: Titre | Ligne\n"
                                                    "type 2\n  English: Only English\n",
                                                    "types.txt");
    ASSERT_EQ(types.size(), 2u);
    const content::ProgressorFiles german =
        content::BuildProgressorFiles(types, "German", content::eCodepage::Cp1252);
    EXPECT_EQ(german.fromEnglish, 2);
    ASSERT_EQ(german.records.size(), 16u + 2 * 28);
    const uint8_t* r = german.records.data() + 16;
    const auto u32 = [](const uint8_t* p)
    { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; };
    EXPECT_EQ(u32(r) >> 1, 1u);                  // first text
    EXPECT_EQ(r[6] | r[7] << 8, 2);              // second text
    EXPECT_EQ(r[14] & 1, 1);                     // always
    EXPECT_EQ(u32(r + 16), 2u << 25 | 1u << 31); // merge 2, monthly
    EXPECT_EQ(u32(r + 20), 1u | 1u << 8);        // season, weekly
    // A type with only a first text keeps text 0 (the empty text) for its second.
    EXPECT_EQ(r[28 + 6] | r[28 + 7] << 8, 0);
    EXPECT_EQ(content::BuildProgressorFiles(types, "French", content::eCodepage::Cp1252).fromEnglish, 1);
}
