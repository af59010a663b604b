/*
 * Follows the letter-case maps from a .CHR file on disk to the casing of text. Images are built in
 * memory, encoded, written to the test's own folder, loaded through the system's maps and then
 * observed through cString and the map fields. The maps, the language and the current directory
 * are shared by the whole process, so the fixture resets the system and restores the directory
 * around a test, and a file has to be written before Load or Init looks for it. Code page 1252
 * uses slot 1, 1251 slot 2 and others slot 0. A derived fixture runs the built game files through
 * the same path.
 */
#include "engine/core/char_maps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/core_string.h"
#include "engine/core/system.h"
#include "tools/charmap/chr_writer.h"

namespace fs = std::filesystem;

namespace
{
// The map that changes nothing: byte i holds i. A length above 256 would wrap round to 0 again.
std::vector<uint8_t> IdentityBytes(int n)
{
    std::vector<uint8_t> bytes(n);
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    return bytes;
}

// Case maps that swap one range of letters for another, like a code page's own maps.
chr_writer::ChrImage LetterImage(char lowFirst, char upFirst, int letters)
{
    std::vector<uint8_t> upper = IdentityBytes(256), lower = IdentityBytes(256);
    for (int i = 0; i < letters; ++i)
    {
        // The casts keep the index within 0 to 255, since a plain char above 0x7F may be negative.
        // With 'a', 'A' and i = 1, upper[0x62] becomes 0x42 and the line below sets lower[0x42] to
        // 0x62.
        upper[static_cast<uint8_t>(lowFirst + i)] = static_cast<uint8_t>(upFirst + i);
        lower[static_cast<uint8_t>(upFirst + i)] = static_cast<uint8_t>(lowFirst + i);
    }
    return chr_writer::MakeByteImage(upper, lower);
}

// Casing without a loaded map leaves the cString with a null text, which a std::string cannot be
// built from, so null becomes an empty string here. A test that must tell the two apart asks the
// cString itself.
std::string Upper(const char* text)
{
    cString s(text);
    s.MakeUpper(true);
    return s.GetText() == nullptr ? std::string() : s.GetText();
}

// Goes through the lower map, with the same turn of null into an empty string.
std::string Lower(const char* text)
{
    cString s(text);
    s.MakeLower(true);
    return s.GetText() == nullptr ? std::string() : s.GetText();
}

// Every test works in a folder of its own, as the maps are read from the current directory.
class CharMapsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder takes the test's name without its suite, so names have to differ between the
        // two fixtures too. It is emptied first, so files of an earlier run cannot be loaded by
        // mistake.
        folder_ = fs::path(TOLVANE_TEST_DATA_DIR) / "char_maps" / info->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Remembered before the change of directory, for TearDown to go back to.
        previous_ = fs::current_path();
        fs::current_path(folder_);
        // Drops maps and language left by whatever ran before in this process.
        GetSystem().Reset();
    }

    void TearDown() override
    {
        GetSystem().Reset();
        fs::current_path(previous_);
    }

    // Replaces a file of the same name. A failed assertion ends only this helper and the test runs
    // on, though it is marked as failed.
    void Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(chr_writer::WriteBytes((folder_ / name).string(), bytes));
    }

    cCharMaps& Maps() { return GetSystem().charMaps; }

    fs::path folder_;
    fs::path previous_;
};

TEST_F(CharMapsTest, VersionOneKeepsIdentityMaps)
{
    // The image has real letter maps on purpose: the casing at the end shows that a version 1 file
    // does not bring them in, while its codes, extra value and entries are read.
    chr_writer::ChrImage image = LetterImage('a', 'A', 26);
    image.version = 1;
    image.extra = 0xDEADBEEF;
    image.codes[5] = 0x1234;
    // Stored with the low byte first, so 0x04030201 comes back as bytes 1, 2, 3, 4; the checks
    // look at the first and the last.
    image.entries = {0x04030201u, 7u};
    Write("QV_EURO.CHR", chr_writer::Encode(image));

    EXPECT_EQ(Maps().Load(1252), 1);
    const cCharMap& map = Maps().GetMap(1);
    EXPECT_EQ(map.count, 256);
    EXPECT_EQ(map.extra, 0xDEADBEEFu);
    EXPECT_EQ(map.codes[5], 0x1234);
    ASSERT_EQ(map.entries.Count(), 2);
    const auto* first = map.entries.head->Get<cCharMapEntry>();
    EXPECT_EQ(first->bytes[0], 1);
    EXPECT_EQ(first->bytes[3], 4);
    EXPECT_EQ(Upper("abc"), "abc");
    EXPECT_EQ(Lower("ABC"), "ABC");
}

TEST_F(CharMapsTest, CasingUsesTheCurrentLanguagesCodePage)
{
    Write("QV_EURO.CHR", chr_writer::Encode(LetterImage('a', 'A', 26)));
    Write("QV_RUSS.CHR", chr_writer::Encode(LetterImage('a', 'N', 3))); // a b c -> N O P
    // Init also returns 0 when a file is missing, as MissingFileEmptiesCasedText shows, so the
    // result does not tell whether a map is loaded.
    EXPECT_EQ(Maps().Init(), 0);

    EXPECT_EQ(Upper("abc1!"), "ABC1!");
    EXPECT_EQ(Lower("ABC"), "abc");
    // Changing the language is enough to switch maps; nothing is loaded again.
    GetSystem().locale.SetLanguage(cLocale::kRussian);
    // The letter d lies outside the three swapped letters and stays small.
    EXPECT_EQ(Upper("abcd"), "NOPd");
    EXPECT_EQ(Lower("NOP"), "abc");
    GetSystem().locale.SetLanguage(cLocale::kGerman);
    EXPECT_EQ(Upper("abcd"), "ABCD");

    // An array and not a pointer to a literal, because the text is changed in place.
    char buffer[] = "xyz";
    MakeTextUpper(buffer, true);
    EXPECT_STREQ(buffer, "XYZ");
}

// Only the first N bytes have map entries; the bytes above pass unchanged.
TEST_F(CharMapsTest, BytesBeyondAShortMapStayUnchanged)
{
    chr_writer::ChrImage image;
    // Codes and both maps get the same length, 100. That takes in 'a' (97) but not 'z' (122) or
    // 0xE9 (233).
    image.codes.assign(100, 0);
    image.upper = IdentityBytes(100);
    image.lower = IdentityBytes(100);
    image.upper['a'] = 'A';
    Write("QV_EURO.CHR", chr_writer::Encode(image));
    ASSERT_EQ(Maps().Load(1252), 1);
    // The escape ends at z because z is no hexadecimal digit; a letter from a to f there would be
    // read as part of the number.
    EXPECT_EQ(Upper("a\xE9z"), "A\xE9z");
}

TEST_F(CharMapsTest, MissingFileEmptiesCasedText)
{
    // Only the Russian file exists, so slot 1 stays empty while slot 2 can load.
    Write("QV_RUSS.CHR", chr_writer::Encode(LetterImage('a', 'A', 26)));
    EXPECT_EQ(Maps().Init(), 0);
    EXPECT_FALSE(Maps().GetMap(1).IsLoaded());
    EXPECT_EQ(Maps().Load(1252), 0);

    // Uses cString directly, because Upper would hide the null text behind an empty string.
    cString s("abc");
    s.MakeUpper(true);
    EXPECT_EQ(s.GetText(), nullptr);
    char buffer[] = "abc";
    // Without a map the buffer is emptied by ending it at its first byte: "abc" becomes 0, 'b',
    // 'c'.
    Maps().MapLower(buffer);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'b'); // the rest of the buffer is not touched
}

TEST_F(CharMapsTest, OtherCodePagesUseTheWesternFileInSlotZero)
{
    Write("QV_EURO.CHR", chr_writer::Encode(LetterImage('a', 'A', 26)));
    // Code page 437 is neither 1251 nor 1252, so the Western file goes to slot 0 and slot 1 stays
    // unloaded.
    EXPECT_EQ(Maps().Load(437), 1);
    EXPECT_TRUE(Maps().GetMap(0).IsLoaded());
    EXPECT_FALSE(Maps().GetMap(1).IsLoaded());
    EXPECT_EQ(cCharMaps::IndexOf(1251), 2);
    EXPECT_EQ(cCharMaps::IndexOf(1252), 1);
    EXPECT_EQ(cCharMaps::IndexOf(0), 0);
}

// The files are opened through the file services, which match a name in any letter case.
TEST_F(CharMapsTest, FileNameCaseOnDiskDoesNotMatter)
{
    Write("qv_russ.chr", chr_writer::Encode(LetterImage('a', 'A', 26)));
    EXPECT_EQ(Maps().Load(1251), 1);
    EXPECT_TRUE(Maps().GetMap(2).IsLoaded());
}

TEST_F(CharMapsTest, SetIdentityUndoesLoadedMaps)
{
    Write("QV_EURO.CHR", chr_writer::Encode(LetterImage('a', 'A', 26)));
    ASSERT_EQ(Maps().Load(1252), 1);
    // Resets the casing but keeps the map loaded: the text below comes back unchanged, where an
    // unloaded map would empty it.
    EXPECT_EQ(Maps().SetIdentity(1252), 1);
    EXPECT_EQ(Upper("abc"), "abc");
    EXPECT_EQ(Maps().SetIdentity(1251), 1); // an empty map has nothing to set
}

// A damaged file is refused whole: the map loaded before stays as it was, never half replaced.
TEST_F(CharMapsTest, DamagedFilesAreRefusedAndLeaveTheMapAlone)
{
    const chr_writer::ChrImage good = LetterImage('a', 'A', 26);
    const std::vector<uint8_t> goodBytes = chr_writer::Encode(good);
    // The first size bytes of the good file; size must not exceed its length.
    auto cut = [&](size_t size) { return std::vector<uint8_t>(goodBytes.begin(), goodBytes.begin() + size); };
    // Changes only the counts written in the header. The data behind them keeps its 256 codes and
    // map bytes, so header and contents disagree.
    auto withCounts = [&](int32_t count, int32_t entries)
    {
        chr_writer::ChrImage image = good;
        image.countField = count;
        image.entryCountField = entries;
        return chr_writer::Encode(image);
    };
    chr_writer::ChrImage withEntries = good;
    withEntries.entries = {1, 2, 3};
    const std::vector<uint8_t> entryBytes = chr_writer::Encode(withEntries);

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The big counts are there for the size arithmetic: 1 << 30 codes at two bytes, plus two maps
    // at one byte, make 2^32 bytes, which is 0 in 32 bits. A count of 300 needs 272 + 600 + 600 =
    // 1472 bytes, more than a file made for 256 has.
    const Case cases[] = {
        {"empty file", {}},
        {"short header", cut(100)},
        {"header only", cut(chr_writer::kHeaderSize)},
        {"codes cut", cut(chr_writer::kHeaderSize + 300)},
        {"entries cut", std::vector<uint8_t>(entryBytes.begin(), entryBytes.begin() + 272 + 512 + 10)},
        {"lower map cut", cut(goodBytes.size() - 1)},
        {"upper map only", cut(goodBytes.size() - 256)},
        {"negative count", withCounts(-1, 0)},
        {"absurd count", withCounts(1 << 30, 0)},
        {"largest int count", withCounts(0x7FFFFFFF, 0)},
        {"negative entry count", withCounts(256, -5)},
        {"absurd entry count", withCounts(256, 0x40000000)},
        {"count larger than the data", withCounts(300, 0)},
    };

    Write("QV_EURO.CHR", chr_writer::Encode(LetterImage('a', 'B', 1))); // a -> B marks the earlier map
    ASSERT_EQ(Maps().Load(1252), 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Write("QV_EURO.CHR", c.bytes);
        EXPECT_EQ(Maps().Load(1252), 0);
        const cCharMap& map = Maps().GetMap(1);
        EXPECT_EQ(map.count, 256);
        EXPECT_EQ(map.entries.Count(), 0);
        // Tells three outcomes apart: "Bb" is the earlier map, "AB" would be the refused file's
        // letters and an empty string a lost map.
        EXPECT_EQ(Upper("ab"), "Bb");

        // Parsing straight into a new map shows that a refusal also leaves no count or loaded
        // state behind where there was no earlier map.
        cCharMap fresh;
        EXPECT_EQ(fresh.Parse(c.bytes.data(), c.bytes.size()), 0);
        EXPECT_FALSE(fresh.IsLoaded());
        EXPECT_EQ(fresh.count, 0);
    }
    cCharMap fresh;
    EXPECT_EQ(fresh.Parse(nullptr, 0), 0);
}

TEST_F(CharMapsTest, EmptyMapLoadsAndChangesNothing)
{
    chr_writer::ChrImage image;
    Write("QV_EURO.CHR", chr_writer::Encode(image));
    // A file with a count of 0 is valid and differs from a missing one: text passes through
    // unchanged and is not emptied.
    ASSERT_EQ(Maps().Load(1252), 1);
    EXPECT_EQ(Maps().GetMap(1).count, 0);
    EXPECT_EQ(Upper("abc"), "abc");
}

TEST_F(CharMapsTest, ResetFreesTheMaps)
{
    Write("QV_EURO.CHR", chr_writer::Encode(LetterImage('a', 'A', 26)));
    ASSERT_EQ(Maps().Load(1252), 1);
    GetSystem().Reset();
    EXPECT_FALSE(Maps().GetMap(1).IsLoaded());
    EXPECT_EQ(Maps().GetMap(1).count, 0);
}

// The files the build generates for the game fonts.
class GeneratedCharMapsTest : public CharMapsTest
{
protected:
    void SetUp() override
    {
        // Has to come first, as it makes the folder the files are copied into and enters it.
        CharMapsTest::SetUp();
        const char* tools = std::getenv("TOLVANE_TOOLS_DIR");
        ASSERT_NE(tools, nullptr) << "TOLVANE_TOOLS_DIR is not set";
        // The data folder is the sibling of the tools folder: /b/tools gives /b/data. A trailing
        // slash in the variable would give /b/tools/data.
        const fs::path data = fs::path(tools).parent_path() / "data";
        for (const char* name : {"QV_EURO.CHR", "QV_RUSS.CHR"})
        {
            ASSERT_TRUE(fs::exists(data / name)) << (data / name);
            fs::copy_file(data / name, folder_ / name, fs::copy_options::overwrite_existing);
        }
        ASSERT_EQ(Maps().Init(), 0);
        // Asked for both slots because the 0 from Init does not show a missing file.
        ASSERT_TRUE(Maps().GetMap(1).IsLoaded());
        ASSERT_TRUE(Maps().GetMap(2).IsLoaded());
    }

    // Takes int values so that bytes above 0x7F can be listed without a narrowing error. Callers
    // pass the text on with c_str(), so a 0 in the list would cut it short.
    static std::string Bytes(std::initializer_list<int> bytes)
    {
        std::string text;
        for (int b : bytes)
            text.push_back(static_cast<char>(b));
        return text;
    }

    // Casing is closed: an upper-cased byte stays upper, and a cased letter comes back to itself.
    void ExpectConsistentMaps(const cCharMap& map)
    {
        for (int b = 0; b < 256; ++b)
        {
            SCOPED_TRACE(b);
            // Indexing runs up to 255, so both maps need all 256 bytes. For 0x61 in the Western
            // map, up is 0x41, which must map to itself in upper and back to 0x61 in lower.
            const uint8_t up = map.upper[b], low = map.lower[b];
            EXPECT_EQ(map.upper[up], up);
            EXPECT_EQ(map.lower[low], low);
            // The way back is asked only of a byte that changes: 'A' is already upper, and lower
            // turns it into 'a', not into itself.
            if (up != b)
            {
                EXPECT_EQ(map.lower[up], b);
            }
            if (low != b)
            {
                EXPECT_EQ(map.upper[low], b);
            }
        }
    }
};

TEST_F(GeneratedCharMapsTest, FilesHaveTheGameLayout)
{
    for (const char* name : {"QV_EURO.CHR", "QV_RUSS.CHR"})
    {
        SCOPED_TRACE(name);
        std::ifstream in(folder_ / name, std::ios::binary);
        // The extra parentheses keep this from being read as a function declaration.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        // Header, 256 codes of two bytes, then the upper and lower maps of 256 bytes: 272 + 512 +
        // 512 = 1296.
        ASSERT_EQ(bytes.size(), 272u + 2 * 256 + 2 * 256);
        EXPECT_EQ(bytes[0], 2); // version
        EXPECT_EQ(bytes[4], 0); // N = 256
        EXPECT_EQ(bytes[5], 1);
        EXPECT_EQ(bytes[8], 0); // no entries
        // Codes are stored low byte first and count up with their index: code 255 sits at offsets
        // 782 and 783.
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(bytes[272 + 2 * i] | (bytes[273 + 2 * i] << 8), i);
    }
    ExpectConsistentMaps(Maps().GetMap(1));
    ExpectConsistentMaps(Maps().GetMap(2));
}

TEST_F(GeneratedCharMapsTest, WesternCodePage)
{
    GetSystem().locale.SetLanguage(cLocale::kFrench);
    EXPECT_EQ(Upper("abcdefghijklmnopqrstuvwxyz"), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(Lower("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "abcdefghijklmnopqrstuvwxyz");
    // Holds the neighbours of the letter ranges, @ [ ` and {, so a range that is one byte too wide
    // shows up.
    const std::string signs = "0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    EXPECT_EQ(Upper(signs.c_str()), signs);
    EXPECT_EQ(Lower(signs.c_str()), signs);

    struct Pair
    {
        int lower;
        int upper;
    };
    // No single offset covers these: à is 0x20 above its capital, š 0x10 and ÿ 0x60.
    const Pair pairs[] = {
        {0xE0, 0xC0}, // à À
        {0xE9, 0xC9}, // é É
        {0xE7, 0xC7}, // ç Ç
        {0xF1, 0xD1}, // ñ Ñ
        {0xFC, 0xDC}, // ü Ü
        {0xFE, 0xDE}, // þ Þ
        {0x9A, 0x8A}, // š Š
        {0x9C, 0x8C}, // œ Œ
        {0x9E, 0x8E}, // ž Ž
        {0xFF, 0x9F}, // ÿ Ÿ
    };
    for (const Pair& p : pairs)
    {
        SCOPED_TRACE(p.lower);
        EXPECT_EQ(Upper(Bytes({p.lower}).c_str()), Bytes({p.upper}));
        EXPECT_EQ(Lower(Bytes({p.upper}).c_str()), Bytes({p.lower}));
    }
    // No capital within the code page, or not a letter: the euro and pound signs of the fonts, ß, µ, ×, ÷.
    const std::string unchanged = Bytes({0x80, 0xA3, 0xDF, 0xB5, 0xD7, 0xF7, 0x83, 0xAA, 0xBA});
    // The signs × (0xD7) and ÷ (0xF7) sit 0x20 apart inside the letter ranges, so a map made by
    // offset alone would swap them.
    EXPECT_EQ(Upper(unchanged.c_str()), unchanged);
    EXPECT_EQ(Lower(unchanged.c_str()), unchanged);
}

TEST_F(GeneratedCharMapsTest, CyrillicCodePage)
{
    GetSystem().locale.SetLanguage(cLocale::kRussian);
    std::string small, capital;
    // The 32 letters fill 0xE0 to 0xFF and 0xC0 to 0xDF without a gap; ё is not among them and is
    // checked with the pairs below.
    for (int i = 0; i < 32; ++i)
    {
        small.push_back(static_cast<char>(0xE0 + i));   // а..я
        capital.push_back(static_cast<char>(0xC0 + i)); // А..Я
    }
    EXPECT_EQ(Upper(small.c_str()), capital);
    EXPECT_EQ(Lower(capital.c_str()), small);
    // The Russian map has to case Latin letters too.
    EXPECT_EQ(Upper("latin az"), "LATIN AZ");

    struct Pair
    {
        int lower;
        int upper;
    };
    // These letters lie outside the two main blocks at uneven distances: ё is 0x10 above its
    // capital, ѓ 2 and ў 1, so they are listed one by one.
    const Pair pairs[] = {
        {0xB8, 0xA8}, // ё Ё
        {0x90, 0x80}, // ђ Ђ
        {0x83, 0x81}, // ѓ Ѓ
        {0x9A, 0x8A}, // љ Љ
        {0x9F, 0x8F}, // џ Џ
        {0xA2, 0xA1}, // ў Ў
        {0xBC, 0xA3}, // ј Ј
        {0xB4, 0xA5}, // ґ Ґ
        {0xBA, 0xAA}, // є Є
        {0xBF, 0xAF}, // ї Ї
        {0xB3, 0xB2}, // і І
        {0xBE, 0xBD}, // ѕ Ѕ
    };
    for (const Pair& p : pairs)
    {
        SCOPED_TRACE(p.lower);
        EXPECT_EQ(Upper(Bytes({p.lower}).c_str()), Bytes({p.upper}));
        EXPECT_EQ(Lower(Bytes({p.upper}).c_str()), Bytes({p.lower}));
    }
    // The euro sign of the Cyrillic fonts, №, µ, digits and signs.
    const std::string unchanged = Bytes({0x88, 0xB9, 0xB5, '7', '-', 0xA4});
    // The bytes 0xB5 and 0xB9 lie right beside cased letters, 0xB4, 0xB8 and 0xBA, and must not be
    // swept along with them.
    EXPECT_EQ(Upper(unchanged.c_str()), unchanged);
    EXPECT_EQ(Lower(unchanged.c_str()), unchanged);
}
} // namespace
