/*
 * Checks how asset paths are brought into one form, lower case with single backslashes and no
 * drive or current language folder, and how names are hashed. The path result depends on the
 * language set in the shared system object, so the path test sets it before each group and resets
 * it at the end.
 */
#include "engine/core/system.h"
#include "engine/core/wad_system.h"

#include <gtest/gtest.h>

#include <string>

TEST(NormaliseAssetPath, GivesTheArchiveFormOrRefuses)
{
    GetSystem().locale.SetLanguage(cLocale::kEnglish);
    const struct
    {
        const char* path;
        const char* normal; // null: refused
    } cases[] = {
        {"Assets\\English\\P_STRING.SIN", "assets\\p_string.sin"},
        {".\\TEXTURES\\\\KITS\\K1.PNG", "textures\\kits\\k1.png"},
        {"C:\\\\Game\\X.bin", "game\\x.bin"},
        {"\\\\assets/menus/./main.pag", "assets\\menus\\main.pag"},
        {"english\\x.bin", "english\\x.bin"}, // only folders below the first are language folders
        {"assets\\englishman\\x.bin", "assets\\englishman\\x.bin"},
        {"assets\\french\\x.bin", "assets\\french\\x.bin"}, // not the current language
        {"prefs.r2", "prefs.r2"},
        {"..\\secret.txt", nullptr},
        {"assets\\..\\..\\secret.txt", nullptr},
        {".\\", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases)
    {
        // Starting with other text shows that a refusal really empties the output, so a caller
        // never reads a stale path.
        char out[cWadSystem::kMaxPath] = "junk";
        EXPECT_EQ(c.normal != nullptr, NormaliseAssetPath(c.path, out) == 1) << c.path;
        EXPECT_STREQ(c.normal ? c.normal : "", out) << c.path;
    }
    char out[8] = "junk";
    EXPECT_EQ(0, NormaliseAssetPath(nullptr, out, sizeof(out)));
    EXPECT_STREQ("", out);
    // The 17 characters can't fit into 8 bytes; a cut path could name a different file.
    EXPECT_EQ(0,
              NormaliseAssetPath("textures\\long.png", out, sizeof(out))); // does not fit: refused, not cut
    EXPECT_STREQ("", out);
    EXPECT_EQ(0, NormaliseAssetPath(std::string(300, 'a').c_str(), out, sizeof(out)));

    // The folder dropped is the current language's.
    GetSystem().locale.SetLanguage(cLocale::kFrench);
    char french[cWadSystem::kMaxPath];
    EXPECT_EQ(1, NormaliseAssetPath("Assets\\French\\P_STRING.SIN", french));
    EXPECT_STREQ("assets\\p_string.sin", french);
    EXPECT_EQ(1, NormaliseAssetPath("Assets\\English\\P_STRING.SIN", french));
    EXPECT_STREQ("assets\\english\\p_string.sin", french);
    // The system object is shared, so the language must not carry over into other tests.
    GetSystem().locale.Reset();
}

TEST(WadHash, MatchesReferenceValues)
{
    // Fixed results, so any change to the hash shows up here. The byte E9 is -23 as a signed
    // character, or 4294967273 in 32 bits, and clearing the top bit leaves 2147483625.
    const struct
    {
        const char* text;
        uint32_t hash;
    } cases[] = {
        {"", 0},
        {"a", 97},
        {"ab", 15167409},
        {"\xE9", 2147483625}, // signed characters, top bit cleared
        {"[general]", 345613384},
        {"abcdefghijklmnopqrstuvwxyz0123456789", 1947009656},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.hash, cWadSystem::HashName(c.text)) << c.text;
}
