#include "game/people/char_skill_types.h"
#include "game/people/character.h"
#include "game/people/characteristics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/string_table.h"
#include "game/world/scratch_root.h"
#include "platform/path_resolver.h"
#include "tools/content/characteristics_writer.h"
#include "tools/content/string_table_writer.h"

namespace
{
using content::BlenderSource;
using content::CharacteristicSource;
using content::CharacterTypeSource;

// Traits as a person stores them: 1..4 in the trait word, 5 in its own byte.
uint32_t TraitWord(uint32_t t1, uint32_t t2, uint32_t t3 = 0, uint32_t t4 = 0)
{
    return t1 | t2 << 7 | t3 << 14 | t4 << 21;
}

struct Fixture
{
    std::vector<CharacteristicSource> characteristics;
    std::vector<BlenderSource> blenders;
    std::vector<CharacterTypeSource> types;
    std::vector<std::string> names = {"", "Drive", "Calm"};

    void Write(const ScratchRoot& root) const
    {
        root.Write("ASSETS/English/CHARACTERISTICS.BIN", content::BuildCharacteristicsFile(characteristics));
        root.Write("ASSETS/CHAR_BLENDERS.BIN", content::BuildBlendersFile(blenders));
        root.Write("ASSETS/CHARACTER_TYPES.BIN", content::BuildCharacterTypesFile(types));
        const content::StringTableImage image = content::BuildStringTable(names);
        root.Write("ASSETS/English/CHARACTERISTICS.SIN", image.texts);
        root.Write("ASSETS/English/CHARACTERISTICS.SOF", image.offsets);
    }
};

BlenderSource Blend(uint32_t kind, std::array<uint32_t, 5> weights, std::array<bool, 5> invert = {})
{
    BlenderSource b;
    b.kind = kind;
    b.weights = weights;
    b.invert = invert;
    return b;
}

// Every field of a type row a different value, so a swapped field shows.
CharacterTypeSource CoachType()
{
    CharacterTypeSource t;
    t.type = 7;
    t.factors = {11, 22, 33, 44, 127};
    t.bases = {1, 2, 3, 4, 63};
    t.wages = {65535, 131071, 262143, 524287, 1048575, 2097151, 4194303, 8388607};
    return t;
}

TEST(CharacteristicsTable, LoadsWriterFixtures)
{
    ScratchRoot root;
    Fixture f;
    f.characteristics = {{1, 1}, {2, 2}, {2, 1}, {0, 2}, {9, 0}};
    f.blenders = {Blend(1, {10, 20, 30, 40, 50}, {true, false, true, false, true}),
                  Blend(2, {127, 0, 0, 0, 0}), Blend(2, {0, 60, 0, 0, 0}, {false, true, false, true, false}),
                  Blend(12, {50, 50, 50, 50, 50})};
    f.types = {CoachType()};
    f.Write(root);

    cCharacteristicsTable table;
    ASSERT_EQ(table.Load(".", "English"), 0);
    EXPECT_STREQ(table.GetName(), "Characteristics");
    EXPECT_EQ(table.GetCount(), 3); // kind 0 skipped, the second kind 2 skipped
    ASSERT_NE(table.Get(1), nullptr);
    EXPECT_STREQ(table.Get(1)->GetName(), "Drive");
    EXPECT_STREQ(table.Get(2)->GetName(), "Calm"); // the first record of a kind holds
    EXPECT_STREQ(table.Get(1)->GetDescription(), "");
    EXPECT_EQ(table.Get(1)->GetFlags() & cCharacteristic::kFlagBasic, 1);
    EXPECT_EQ(table.Get(9)->GetFlags() & cCharacteristic::kFlagBasic, 0);
    EXPECT_EQ(table.Get(12), nullptr); // its blender found nothing to apply to

    const cCharacteristic& c1 = *table.Get(1);
    const float weights[5] = {0.10f, 0.20f, 0.30f, 0.40f, 0.50f};
    const bool inverted[5] = {true, false, true, false, true};
    for (int k = 1; k <= 5; ++k)
    {
        EXPECT_FLOAT_EQ(c1.GetWeight(k), weights[k - 1]) << k;
        EXPECT_EQ(c1.IsInverted(k), inverted[k - 1]) << k;
    }
    // A later blender replaces an earlier one whole.
    EXPECT_FLOAT_EQ(table.Get(2)->GetWeight(1), 0.0f);
    EXPECT_FLOAT_EQ(table.Get(2)->GetWeight(2), 0.60f);
    EXPECT_TRUE(table.Get(2)->IsInverted(4));
    EXPECT_FLOAT_EQ(table.Get(9)->GetWeight(1), 0.0f);

    const cCharacterTypeRow& row = table.GetTypeRow(kKindCoach);
    EXPECT_EQ(row.type, 7u);
    EXPECT_EQ(row.kind, static_cast<uint32_t>(kKindCoach));
    const float factors[5] = {0.11f, 0.22f, 0.33f, 0.44f, 1.27f};
    const float bases[5] = {1, 2, 3, 4, 63};
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_FLOAT_EQ(row.factors[k], factors[k]) << k;
        EXPECT_FLOAT_EQ(row.bases[k], bases[k]) << k;
    }
    for (int level = 0; level < 8; ++level)
        EXPECT_EQ(row.wages[level], (1u << (16 + level)) - 1) << level;

    float fs[5], bs[5];
    table.GetTypeFactors(kKindCoach, fs[0], fs[1], fs[2], fs[3], fs[4]);
    table.GetTypeBases(kKindCoach, bs[0], bs[1], bs[2], bs[3], bs[4]);
    EXPECT_FLOAT_EQ(fs[4], 1.27f);
    EXPECT_FLOAT_EQ(bs[4], 63.0f);
    // Kinds without a loaded row, or no character type at all, answer an empty row.
    EXPECT_EQ(table.GetTypeRow(kKindPhysio).type, 0u);
    EXPECT_EQ(table.GetTypeRow(kKindClub).wages[7], 0u);
}

// The file layout pinned by hand-packed words, independent of the writer.
TEST(CharacteristicsTable, ReadsHandPackedRecords)
{
    ScratchRoot root;
    Fixture f;
    f.characteristics = {{3, 2}};
    f.Write(root);
    auto frame = [](uint32_t count, std::vector<uint32_t> words)
    {
        std::vector<uint8_t> bytes(16, 0);
        bytes[8] = static_cast<uint8_t>(count);
        for (uint32_t w : words)
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
        return bytes;
    };
    // Kind 3: weight 1 = 0.25 (b0 22-28), weight 2 = 0.75 (b4 4-10), trait 2 inverted (b4 18), used (b4
    // 11-14); then an unused record for kind 3 that must change nothing.
    root.Write("ASSETS/CHAR_BLENDERS.BIN",
               frame(2, {25u << 22, 3u | 75u << 4 | 1u << 11 | 1u << 18, 99u << 22, 3u | 99u << 4}));
    // Row 3 (scout): wage at level 1 = 300 (w6), factor 1 = 0.5 and base 1 = 20 (w7), wage 8 = 9000 (w0).
    root.Write("ASSETS/CHARACTER_TYPES.BIN",
               frame(1, {3u | 9000u << 4, 0, 0, 0, 0, 0, 300, 50u << 18 | 20u << 25, 0}));

    cCharacteristicsTable table;
    ASSERT_EQ(table.Load(".", "English"), 0);
    const cCharacteristic& c = *table.Get(3);
    EXPECT_FLOAT_EQ(c.GetWeight(1), 0.25f);
    EXPECT_FLOAT_EQ(c.GetWeight(2), 0.75f);
    EXPECT_TRUE(c.IsInverted(2));
    EXPECT_FALSE(c.IsInverted(1));
    EXPECT_FLOAT_EQ(c.Evaluate(TraitWord(100, 100), 0), 0.25f);

    const cCharacterTypeRow& row = table.GetTypeRow(kKindScout);
    EXPECT_EQ(row.kind, static_cast<uint32_t>(kKindScout));
    EXPECT_EQ(row.wages[0], 300u);
    EXPECT_EQ(row.wages[7], 9000u);
    EXPECT_FLOAT_EQ(row.factors[0], 0.5f);
    EXPECT_FLOAT_EQ(row.bases[0], 20.0f);
}

TEST(Characteristic, Scores)
{
    ScratchRoot root;
    Fixture f;
    f.characteristics = {{1, 1}, {2, 1}, {3, 1}, {4, 1}};
    BlenderSource unused = Blend(4, {100, 100, 100, 100, 100});
    unused.used = false;
    f.blenders = {Blend(2, {50, 50, 0, 0, 0}, {false, true, false, false, false}),
                  Blend(3, {80, 80, 0, 0, 80}, {false, false, false, false, true}), unused};
    f.Write(root);
    cCharacteristicsTable table;
    ASSERT_EQ(table.Load(".", "English"), 0);

    const struct
    {
        int32_t kind;
        uint32_t traitWord;
        uint8_t trait5;
        float score;
        int32_t percent;
    } cases[] = {
        {1, TraitWord(100, 100, 100, 100), 100, 0.0f, 0}, // no blender: every weight 0
        {4, TraitWord(100, 100, 100, 100), 100, 0.0f, 0}, // its blender is marked unused
        {2, TraitWord(100, 100), 0, 0.5f, 50},
        {2, TraitWord(100, 0), 0, 1.0f, 100},
        {2, TraitWord(50, 80), 0, 0.35f, 35},
        {2, TraitWord(0, 127), 0, 0.0f, 0},            // an inverted trait above 100 counts 0
        {3, TraitWord(100, 100), 0, 1.0f, 100},        // weights above 1 in all: capped
        {3, TraitWord(10, 10), 0x80 | 100, 0.16f, 16}, // the hired bit of the trait-5 byte is no trait
    };
    for (const auto& c : cases)
    {
        const cCharacteristic& characteristic = *table.Get(c.kind);
        EXPECT_FLOAT_EQ(characteristic.Evaluate(c.traitWord, c.trait5), c.score)
            << c.kind << " " << c.traitWord;
        EXPECT_EQ(characteristic.EvaluatePercent(c.traitWord, c.trait5), c.percent)
            << c.kind << " " << c.traitWord;
    }

    struct Values : cCharacteristicContext
    {
        float GetCharacteristicInput(int32_t k) const override { return k == 2 ? 40.0f : 100.0f; }
    } values;
    // No inversion for a context: 0.5 * 1.0 + 0.5 * 0.4.
    EXPECT_FLOAT_EQ(table.Get(2)->EvaluateContext(&values), 0.7f);
    EXPECT_FLOAT_EQ(table.Get(2)->EvaluateContext(nullptr), 0.0f);
}

TEST(CharacteristicsTable, MissingFilesAnswer21)
{
    const char* files[] = {"ASSETS/English/CHARACTERISTICS.BIN", "ASSETS/CHAR_BLENDERS.BIN",
                           "ASSETS/CHARACTER_TYPES.BIN"};
    for (const char* missing : files)
    {
        ScratchRoot root;
        Fixture f;
        f.characteristics = {{1, 1}};
        f.Write(root);
        std::filesystem::remove(std::filesystem::path(TOLVANE_TEST_DATA_DIR) /
                                "CharacteristicsTable_MissingFilesAnswer21" / missing);
        cCharacteristicsTable table;
        EXPECT_EQ(table.Load(".", "English"), 21) << missing;
        // The texts are read first, whichever file is missing.
        ASSERT_NE(table.GetStrings(), nullptr) << missing;
        EXPECT_STREQ(table.GetStrings()->GetString(1), "Drive") << missing;
    }
    // Without the texts the table still loads; names then come from an empty string table.
    ScratchRoot root;
    Fixture f;
    f.characteristics = {{1, 1}};
    f.Write(root);
    std::filesystem::remove(std::filesystem::path(TOLVANE_TEST_DATA_DIR) /
                            "CharacteristicsTable_MissingFilesAnswer21/ASSETS/English/CHARACTERISTICS.SIN");
    cCharacteristicsTable table;
    EXPECT_EQ(table.Load(".", "English"), 0);
    EXPECT_NE(table.Get(1), nullptr);
}

TEST(CharacteristicsTable, ShortOrHostileFilesAreRefused)
{
    struct Case
    {
        const char* file;
        uint32_t recordSize;
    } files[] = {{"ASSETS/English/CHARACTERISTICS.BIN", 8},
                 {"ASSETS/CHAR_BLENDERS.BIN", 8},
                 {"ASSETS/CHARACTER_TYPES.BIN", 36}};
    // Count in the header, bytes of records actually there.
    const struct
    {
        int32_t count;
        int32_t recordBytesShort; // how many bytes fewer than count records
        bool cutHeader;
    } shapes[] = {
        {3, 1, false}, {1, 0, true}, {-1, 0, false}, {0x7FFFFFFF, 0, false}, {0x20000000, 0, false}};
    for (const Case& file : files)
        for (const auto& shape : shapes)
        {
            ScratchRoot root;
            Fixture f;
            f.characteristics = {{1, 1}};
            f.blenders = {Blend(1, {50, 0, 0, 0, 0})};
            f.types = {CoachType()};
            f.Write(root);
            std::vector<uint8_t> bytes(16, 0);
            for (int i = 0; i < 4; ++i)
                bytes[8 + i] = static_cast<uint8_t>(static_cast<uint32_t>(shape.count) >> (8 * i));
            const int64_t records = shape.count > 0 && shape.count < 100 ? shape.count : 2;
            bytes.resize(16 + static_cast<size_t>(records * file.recordSize - shape.recordBytesShort), 0x5A);
            if (shape.cutHeader) bytes.resize(12);
            root.Write(file.file, bytes);
            cCharacteristicsTable table;
            EXPECT_EQ(table.Load(".", "English"), 4) << file.file << " count " << shape.count;
        }
}

TEST(CharacteristicsTable, GlobalPointerAndReload)
{
    {
        cCharacteristicsTable table;
        EXPECT_EQ(g_CharacteristicsTable, &table);
    }
    EXPECT_EQ(g_CharacteristicsTable, nullptr);

    ScratchRoot root;
    Fixture f;
    f.characteristics = {{1, 1}, {2, 2}};
    f.types = {CoachType()};
    f.Write(root);
    cCharacteristicsTable table;
    ASSERT_EQ(table.Load(".", "English"), 0);
    f.characteristics = {{2, 1}};
    f.types = {};
    f.Write(root);
    ASSERT_EQ(table.Load(".", "English"), 0);
    EXPECT_EQ(table.Get(1), nullptr);
    EXPECT_STREQ(table.Get(2)->GetName(), "Drive");
    EXPECT_EQ(table.GetTypeRow(kKindCoach).type, 0u); // rows of the earlier load are gone
}

TEST(CharacteristicsTable, SampleContentLoads)
{
    platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
    cCharacteristicsTable table;
    ASSERT_EQ(table.Load(".", "English"), 0);
    platform::SetPathRoot("");
    EXPECT_EQ(table.GetCount(), 15);
    for (int32_t kind = 1; kind <= 15; ++kind)
    {
        const cCharacteristic* c = table.Get(kind);
        ASSERT_NE(c, nullptr) << kind;
        EXPECT_EQ(c->GetKind(), kind);
        EXPECT_STRNE(c->GetName(), "") << kind;
        EXPECT_STRNE(c->GetName(), cStringTable::kNotLocalised) << kind;
        float sum = 0;
        for (int32_t k = 1; k <= 5; ++k)
            sum += c->GetWeight(k);
        EXPECT_GT(sum, 0.0f) << kind; // every characteristic is blended from something
        // Middling traits give a middling score.
        const float middle = c->Evaluate(TraitWord(50, 50, 50, 50), 50);
        EXPECT_GT(middle, 0.1f) << kind;
        EXPECT_LE(middle, 1.0f) << kind;
    }
    for (uint32_t kind :
         {kKindScout, kKindCoach, kKindPhysio, kKindComputerManager, kKindUser, kKindCommercialManager})
    {
        const cCharacterTypeRow& row = table.GetTypeRow(kind);
        EXPECT_NE(row.kind, 0u) << kind;
        for (int level = 1; level < 8; ++level)
            EXPECT_GT(row.wages[level], row.wages[level - 1]) << kind;
        // The best generated trait, base + (100 - base) x factor, stays at or below 100, where inverted
        // traits still read as a percentage.
        for (int k = 0; k < 5; ++k)
            EXPECT_LE(row.bases[k] + (100.0f - row.bases[k]) * row.factors[k], 100.0f) << kind;
    }
}
} // namespace

namespace
{
struct Person : cCharacter
{
    RecordRef GetRef() const override { return RecordRef(1, kKindCoach); }
};

// A person's characteristic is the loaded table's score of the person's traits; kinds the table lacks score
// 0.
TEST(CharacteristicsTable, PersonScoresThroughTheGameTable)
{
    platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
    Person person;
    person.SetTrait(1, 80);
    person.SetTrait(4, 40);
    EXPECT_EQ(person.GetCharacteristic(1), 0.0f); // no table yet
    {
        cCharacteristicsTable table;
        ASSERT_EQ(table.Load(".", "English"), 0);
        for (uint32_t kind = 1; kind <= 15; ++kind)
        {
            const cCharacteristic& c = *table.Get(static_cast<int32_t>(kind));
            EXPECT_FLOAT_EQ(person.GetCharacteristic(kind),
                            c.Evaluate(person.GetTraitWord(), person.GetTrait5Byte()));
            EXPECT_EQ(person.GetCharacteristicPercent(kind),
                      c.EvaluatePercent(person.GetTraitWord(), person.GetTrait5Byte()));
        }
        EXPECT_GT(person.GetCharacteristic(1), 0.0f);
        EXPECT_EQ(person.GetCharacteristic(0), 0.0f);
        EXPECT_EQ(person.GetCharacteristic(16), 0.0f);
        EXPECT_EQ(person.GetCharacteristicPercent(99), 0);
    }
    platform::SetPathRoot("");
    EXPECT_EQ(person.GetCharacteristic(1), 0.0f); // the table has gone with its game
}
} // namespace

namespace
{
struct Generated : cCharacter
{
    RecordRef ref;
    explicit Generated(RecordRef r) : ref(r) {}
    RecordRef GetRef() const override { return ref; }
};

// One kind-code table serves both the character-type rows and the skill types.
TEST(CharacteristicsTable, RowKindsFollowTheKindCodeTable)
{
    const uint32_t expected[16] = {0, 3, 3, 6, 13, 26, 4, 7, 8, 3, 34, 13, 0, 0, 0, 0};
    ScratchRoot root;
    Fixture f;
    f.characteristics = {{1, 1}};
    for (uint32_t type = 0; type < 16; ++type)
    {
        CharacterTypeSource t = CoachType();
        t.type = type;
        f.types.push_back(t);
    }
    f.Write(root);
    cCharacteristicsTable table;
    ASSERT_EQ(table.Load(".", "English"), 0);
    for (int32_t type = 0; type < 16; ++type)
    {
        EXPECT_EQ(PeopleKindCodeToRecordKind(static_cast<uint32_t>(type)), expected[type]) << type;
        EXPECT_EQ(table.GetTypeRowAt(type).kind, expected[type]) << type;
    }
}

// New persons are drawn over their kind's row of the game's table; the same reference, the same person.
TEST(CharacteristicsTable, GeneratedTraitsUseTheKindsRow)
{
    ScratchRoot root;
    Fixture f;
    f.characteristics = {{1, 1}};
    CharacterTypeSource coach = CoachType();
    coach.factors = {0, 50, 100, 0, 127};
    coach.bases = {10, 20, 30, 40, 50};
    f.types = {coach};
    f.Write(root);

    Generated a(RecordRef(12, kKindCoach)), b(RecordRef(12, kKindCoach)), other(RecordRef(12, kKindPhysio));
    // Without a table every base and factor is 0.
    ASSERT_EQ(cCharacter::GenerateTraits(SeedOfRef(a.ref), &a, 80), 0);
    for (int32_t k = 1; k <= 5; ++k)
        EXPECT_EQ(a.GetTrait(k), 0u) << k;

    cCharacteristicsTable table;
    ASSERT_EQ(table.Load(".", "English"), 0);
    ASSERT_EQ(cCharacter::GenerateTraits(SeedOfRef(a.ref), &a, 80), 0);
    const float bases[5] = {10, 20, 30, 40, 50};
    const float factors[5] = {0.0f, 0.5f, 1.0f, 0.0f, 1.27f};
    ASSERT_EQ(cCharacter::GenerateTraitsFrom(SeedOfRef(b.ref), &b, 80, bases, factors), 0);
    EXPECT_EQ(a.GetTraitWord(), b.GetTraitWord());
    EXPECT_EQ(a.GetTrait5Byte(), b.GetTrait5Byte());
    EXPECT_EQ(a.GetRating(), b.GetRating());
    EXPECT_EQ(a.GetTrait(1), 10u); // factor 0 keeps the base
    EXPECT_EQ(a.GetTrait(4), 40u);
    EXPECT_GT(a.GetTrait(5), 50u);
    EXPECT_EQ(a.GetCharacterType(), 7u);
    // A kind whose row was not loaded draws over zeros.
    ASSERT_EQ(cCharacter::GenerateTraits(SeedOfRef(other.ref), &other, 80), 0);
    EXPECT_EQ(other.GetTraitWord(), 0u);
    EXPECT_EQ(cCharacter::GenerateTraits(1, nullptr, 80), 10);
}

// A skill type names its characteristics by kind; 0, a kind the table lacks, or no table names none.
TEST(CharacteristicsTable, SkillTypeCharacteristics)
{
    ScratchRoot root;
    Fixture f;
    f.characteristics = {{1, 1}, {2, 2}};
    f.Write(root);
    cCharSkillType type;
    type.characteristic1 = 2;
    type.characteristic2 = 0;
    EXPECT_EQ(type.GetCharacteristic1(), nullptr);
    cCharacteristicsTable table;
    ASSERT_EQ(table.Load(".", "English"), 0);
    EXPECT_EQ(type.GetCharacteristic1(), table.Get(2));
    EXPECT_EQ(type.GetCharacteristic2(), nullptr);
    type.characteristic2 = 7;
    EXPECT_EQ(type.GetCharacteristic2(), nullptr);
}
} // namespace
