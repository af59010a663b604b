/*
 * Checks the lookups that answer questions about a position code: category, line, side, colour,
 * icon, sort order, pitch point, picker entry, texts, and how well one position stands in for
 * another. Codes 1 to 18 are positions; other values count as no position and must get a defined
 * answer. Many tests hold a table of expected values and loop over it, streaming the code into the
 * failure message. Several lookups exist twice, by code and by pointer to a stored code, and both
 * forms must agree. The tests of plain numbers need no set-up, while the text tests at the end run
 * on a fixture that publishes known texts first.
 */
#include "game/people/positions.h"
#include "support/game_text_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>

namespace
{

// Values that name no position: the neighbours of the range 1 to 18, two larger ones and a
// negative one. Tests in both halves of the file loop over them, so a value added here must
// satisfy them all.
constexpr int32_t kNoPositions[] = {0, 19, 200, 255, -1};

// The row index is the code, so the rows must stay in code order. Each predicate is compared with
// a true or false result, so wrong hits are caught as well as misses.
TEST(Positions, CategoryLineAndSideOfEveryCode)
{
    const struct
    {
        PositionCategory category;
        PositionLine line;
        // Row 0 holds '-', which matches none of the three letters, so left, right and central
        // must all be false for code 0.
        char side; // 'L', 'R' or 'C'
    } expected[19] = {
        {kPositionCategoryNone, kPositionLineNone, '-'},
        {kPositionCategoryDEF, kPositionLineDefence, 'L'},
        {kPositionCategoryDEF, kPositionLineDefence, 'L'},
        {kPositionCategoryDEF, kPositionLineDefence, 'R'},
        {kPositionCategoryDEF, kPositionLineDefence, 'R'},
        {kPositionCategoryGK, kPositionLineNone, 'C'},
        {kPositionCategoryATT, kPositionLineAttack, 'C'},
        {kPositionCategoryDEF, kPositionLineDefence, 'C'},
        {kPositionCategoryDEF, kPositionLineDefence, 'C'},
        {kPositionCategoryMID, kPositionLineDeepMidfield, 'L'},
        {kPositionCategoryMID, kPositionLineDeepMidfield, 'R'},
        {kPositionCategoryMID, kPositionLineDeepMidfield, 'C'},
        {kPositionCategoryMID, kPositionLineAdvancedMidfield, 'L'},
        {kPositionCategoryMID, kPositionLineAdvancedMidfield, 'R'},
        {kPositionCategoryMID, kPositionLineAdvancedMidfield, 'C'},
        {kPositionCategoryATT, kPositionLineAttack, 'C'},
        {kPositionCategoryMID, kPositionLineMidfield, 'L'},
        {kPositionCategoryMID, kPositionLineMidfield, 'R'},
        {kPositionCategoryMID, kPositionLineMidfield, 'C'},
    };
    for (int32_t code = 0; code <= 18; ++code)
    {
        // The lookups ending in Of take a pointer to a stored code, so the loop value is put into
        // one first.
        const PlayerPosition stored = static_cast<PlayerPosition>(code);
        const auto& e = expected[code];
        EXPECT_EQ(GetPositionCategory(code), e.category) << code;
        EXPECT_EQ(GetPositionLine(code), e.line) << code;
        EXPECT_EQ(GetPositionLineOf(&stored), e.line) << code;
        EXPECT_EQ(IsLeftPosition(code), e.side == 'L') << code;
        EXPECT_EQ(IsLeftPositionOf(&stored), e.side == 'L') << code;
        EXPECT_EQ(IsRightPosition(code), e.side == 'R') << code;
        EXPECT_EQ(IsRightPositionOf(&stored), e.side == 'R') << code;
        EXPECT_EQ(IsCentralPositionOf(&stored), e.side == 'C') << code;
        EXPECT_EQ(IsDefenderPositionOf(&stored), e.category == kPositionCategoryDEF) << code;
        EXPECT_EQ(IsMidfieldPositionOf(&stored), e.category == kPositionCategoryMID) << code;
        EXPECT_EQ(IsForwardPositionOf(&stored), e.category == kPositionCategoryATT) << code;
        // The expected row cannot decide this one alone: code 14 shares the line of 12 and 13 but
        // is central, so it must give false.
        EXPECT_EQ(IsAdvancedWideMidfielderOf(&stored), code == 12 || code == 13) << code;
        // Codes 1 and 2 have identical rows above, as do 3 and 4, and 7 and 8. Only this check and
        // the next tell them apart.
        EXPECT_EQ(IsAdvancedWideDefenderOf(&stored), code == 2 || code == 4) << code;
        EXPECT_EQ(IsAdvancedCentralDefenderOf(&stored), code == 7) << code;
    }
}

TEST(Positions, NoPositionIsAnsweredLikeNone)
{
    const PlayerPosition stored = 19;
    // The cast gives both list elements the same pointer type; with a bare nullptr the list type
    // could not be deduced.
    for (const PlayerPosition* p : {&stored, static_cast<const PlayerPosition*>(nullptr)})
    {
        EXPECT_EQ(GetPositionLineOf(p), kPositionLineNone);
        EXPECT_FALSE(IsLeftPositionOf(p));
        EXPECT_FALSE(IsRightPositionOf(p));
        EXPECT_FALSE(IsCentralPositionOf(p));
        EXPECT_FALSE(IsDefenderPositionOf(p));
        EXPECT_FALSE(IsMidfieldPositionOf(p));
        EXPECT_FALSE(IsForwardPositionOf(p));
    }
    for (int32_t code : kNoPositions)
    {
        EXPECT_EQ(GetPositionCategory(code), kPositionCategoryNone) << code;
        EXPECT_EQ(GetPositionLine(code), kPositionLineNone) << code;
        // The same weight as forwards 6 and 15, so a weight of 0.3 does not prove that a code is a
        // position.
        EXPECT_FLOAT_EQ(GetPositionWeight(code), 0.3f) << code;
        EXPECT_STREQ(GetPositionIcon(code), "TEXTURES\\ZTEMP040.PNG") << code;
        int32_t along = 0, across = 0;
        GetPositionPitchPoint(code, &along, &across);
        // This is the pitch point of goalkeeper 5. The weight does not follow him: he has 0.0, no
        // position has 0.3.
        EXPECT_EQ(std::make_pair(along, across), std::make_pair(-61, 1)) << code;
        std::array<int32_t, 4> argb{};
        GetPositionColour(code, &argb[0], &argb[1], &argb[2], &argb[3]);
        // The outer parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        EXPECT_EQ(argb, (std::array<int32_t, 4>{255, 255, 255, 255})) << code;
    }
}

// Defence, midfield and attack are probed with two codes, which must share colour and icon; the
// goalkeeper is the only code of his category.
TEST(Positions, ColoursAndIconsFollowTheCategory)
{
    const struct
    {
        int32_t code;
        std::array<int32_t, 4> argb;
        const char* icon;
    } cases[] = {
        {1, {255, 100, 200, 255}, "TEXTURES\\POS_DEF.PNG"},
        {8, {255, 100, 200, 255}, "TEXTURES\\POS_DEF.PNG"},
        {11, {255, 255, 255, 100}, "TEXTURES\\POS_MID.PNG"},
        {18, {255, 255, 255, 100}, "TEXTURES\\POS_MID.PNG"},
        {6, {255, 255, 100, 50}, "TEXTURES\\POS_ATT.PNG"},
        {15, {255, 255, 100, 50}, "TEXTURES\\POS_ATT.PNG"},
        {5, {255, 50, 205, 50}, "TEXTURES\\POS_GK.PNG"},
    };
    for (const auto& c : cases)
    {
        std::array<int32_t, 4> argb{};
        GetPositionColour(c.code, &argb[0], &argb[1], &argb[2], &argb[3]);
        EXPECT_EQ(argb, c.argb) << c.code;
        EXPECT_STREQ(GetPositionIcon(c.code), c.icon) << c.code;
    }
    // Any of the outputs but red is null here, and the call must still fill red: 50, the second
    // value of {255, 50, 205, 50}.
    int32_t red = 0;
    GetPositionColour(5, nullptr, &red, nullptr, nullptr);
    EXPECT_EQ(red, 50);
}

// The squad order: the goalkeeper, then defenders, midfielders and forwards; no position before them all.
TEST(Positions, SortOrderRunsFromTheGoalkeeperToTheForwards)
{
    // All eighteen codes in rising sort order. Code 10 comes last, behind forwards 6 and 15,
    // although its category is midfield, so the order cannot be derived from the category alone.
    const int32_t order[] = {5, 3, 1, 2, 4, 8, 7, 12, 13, 14, 11, 9, 18, 16, 17, 6, 15, 10};
    EXPECT_EQ(GetPositionSortOrder(0), 0);
    EXPECT_EQ(GetPositionSortOrder(19), 0);
    // Strict comparison of neighbours is enough: it carries along the chain, so no two codes can
    // share a sort value.
    for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(GetPositionSortOrder(order[i - 1]), GetPositionSortOrder(order[i])) << order[i];
    // With the chain above, the goalkeeper being over 0 puts all positions after no position,
    // whose value is 0.
    EXPECT_GT(GetPositionSortOrder(order[0]), 0);
}

TEST(Positions, PitchPointsAndWeights)
{
    // Along grows from the own goal to the attack, -61 for the goalkeeper to 53 for a forward.
    // Across is centred on 1, not 0: the wide points -33 and 35 both lie 34 away from it. The
    // weight tends to rise with the line, from 0.0 in goal to 0.3 in attack.
    const struct
    {
        int32_t code;
        int32_t along, across;
        float weight;
    } cases[] = {
        {1, -37, -33, 0.1f}, {2, -20, -33, 0.15f}, {4, -20, 35, 0.15f},   {5, -61, 1, 0.0f},
        {6, 53, 1, 0.3f},    {7, -24, 1, 0.1f},    {10, -12, 14, 0.15f},  {11, -14, 1, 0.15f},
        {12, 35, -33, 0.2f}, {14, 20, 1, 0.2f},    {16, 16, -33, 0.175f}, {18, 6, 1, 0.175f},
    };
    for (const auto& c : cases)
    {
        int32_t along = 0, across = 0;
        GetPositionPitchPoint(c.code, &along, &across);
        EXPECT_EQ(along, c.along) << c.code;
        EXPECT_EQ(across, c.across) << c.code;
        EXPECT_FLOAT_EQ(GetPositionWeight(c.code), c.weight) << c.code;
    }
}

TEST(Positions, PickerListsSixteenCodesWithoutNineAndTen)
{
    // The picker index is not the code: index 9 gives code 12. Entry 0 is no position, followed by
    // the sixteen listed codes.
    const PlayerPosition expected[] = {0, 5, 2, 1, 7, 8, 3, 4, 16, 12, 11, 18, 14, 17, 13, 15, 6};
    std::set<int32_t> listed;
    for (int32_t index = 0; index < 17; ++index)
    {
        EXPECT_EQ(GetListedPosition(index), expected[index]) << index;
        listed.insert(GetListedPosition(index));
    }
    EXPECT_EQ(GetListedPosition(9), 12);
    // Seventeen different values from seventeen indices show that no code is listed twice.
    EXPECT_EQ(listed.size(), 17u);
    EXPECT_EQ(listed.count(9), 0u);
    EXPECT_EQ(listed.count(10), 0u);
    // An index outside the list answers 0, the same as index 0, so a caller cannot tell the two
    // apart; 17 is the first index past the end.
    for (int32_t index : {17, 18, -1, 1000})
        EXPECT_EQ(GetListedPosition(index), 0) << index;
}

TEST(Positions, DatabaseCodesOutsideTheFieldPositionsBecomeTheGoalkeeper)
{
    // The range runs past 255 on purpose of the check: 257 must become 5, where keeping only its
    // low byte would give 1.
    for (int32_t code = -2; code <= 260; ++code)
    {
        // 99 is never an expected result, so a call that leaves the value alone fails the check.
        PlayerPosition stored = 99;
        PositionFromDatabaseCode(&stored, code);
        const bool field = code >= 1 && code <= 18 && code != 5;
        EXPECT_EQ(stored, field ? code : 5) << code;
    }
    PositionFromDatabaseCode(nullptr, 3); // nothing to set, nothing happens
}

// Keeps the argument order of the lookup, which matters because some pairs answer differently when
// swapped.
float Cell(int32_t first, int32_t second)
{
    return GetPositionCompatibility(first, second);
}

TEST(PositionCompatibility, CellsOfHundredGiveOnePointOne)
{
    // A position paired with itself is a cell of 100 and gives 1.1, not the quotient 1.0; a cell
    // of 95 still gives 0.95.
    for (int32_t code = 1; code <= 18; ++code)
        EXPECT_FLOAT_EQ(Cell(code, code), 1.1f) << code;
    const std::pair<int32_t, int32_t> hundreds[] = {{6, 15},  {15, 6},  {9, 12}, {9, 16},
                                                    {11, 14}, {11, 18}, {10, 17}};
    for (auto [first, second] : hundreds)
        EXPECT_FLOAT_EQ(Cell(first, second), 1.1f) << first << ", " << second;
}

TEST(PositionCompatibility, SampleCells)
{
    const struct
    {
        int32_t first, second;
        float factor;
    } cases[] = {
        {1, 2, 0.95f},  {1, 16, 0.3f}, {2, 9, 0.7f},    {4, 17, 0.4f}, {7, 11, 0.8f}, {8, 11, 0.5f},
        {11, 7, 0.8f},  {11, 8, 0.5f}, {12, 6, 0.6f},   {14, 6, 0.7f}, {6, 18, 0.5f}, {13, 16, 0.85f},
        {18, 15, 0.5f}, {17, 4, 0.4f}, {16, 14, 0.95f}, {3, 13, 0.2f}, {18, 1, 0.2f}, {5, 6, 0.1f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Cell(c.first, c.second), c.factor) << c.first << ", " << c.second;
    // The factor is compared with thresholds such as 0.95 by its callers: it must be the float quotient.
    EXPECT_EQ(Cell(1, 2), 95.0f / 100.0f);
}

TEST(PositionCompatibility, AsymmetricPairsAreExactlyTheKnownOnes)
{
    // Visits each unordered pair once, smaller code first, 153 pairs in all. Comparing whole sets
    // catches a pair that becomes asymmetric as well as one that stops being so.
    std::set<std::pair<int32_t, int32_t>> asymmetric;
    for (int32_t first = 1; first <= 18; ++first)
        for (int32_t second = first + 1; second <= 18; ++second)
            if (Cell(first, second) != Cell(second, first)) asymmetric.insert({first, second});
    const std::set<std::pair<int32_t, int32_t>> expected = {{5, 12}, {5, 13}, {5, 14}, {5, 16},
                                                            {5, 17}, {5, 18}, {9, 14}, {14, 16}};
    EXPECT_EQ(asymmetric, expected);

    for (int32_t code : {12, 13, 14})
    {
        EXPECT_FLOAT_EQ(Cell(5, code), 0.15f) << code;
        EXPECT_FLOAT_EQ(Cell(code, 5), 0.1f) << code;
    }
    for (int32_t code : {16, 17, 18})
    {
        EXPECT_FLOAT_EQ(Cell(5, code), 0.2f) << code;
        EXPECT_FLOAT_EQ(Cell(code, 5), 0.1f) << code;
    }
    // Neither of these two pairs involves the goalkeeper. In both, the factor is 0.05 higher when
    // 14 is the second code.
    EXPECT_FLOAT_EQ(Cell(9, 14), 0.9f);
    EXPECT_FLOAT_EQ(Cell(14, 9), 0.85f);
    EXPECT_FLOAT_EQ(Cell(14, 16), 0.9f);
    EXPECT_FLOAT_EQ(Cell(16, 14), 0.95f);
}

TEST(PositionCompatibility, NoPositionPlaysAsTheGoalkeeper)
{
    for (int32_t none : kNoPositions)
        for (int32_t code = 1; code <= 18; ++code)
        {
            EXPECT_EQ(Cell(none, code), Cell(5, code)) << none << ", " << code;
            EXPECT_EQ(Cell(code, none), Cell(code, 5)) << code << ", " << none;
        }
    // Both sides become the goalkeeper, so the pair reads as (5, 5) and gives 1.1.
    EXPECT_FLOAT_EQ(Cell(0, 19), 1.1f);
}

// The table the hot paths read answers every pair, positions or not, as the cell itself does, to the bit.
TEST(PositionCompatibility, TheTableAnswersAsTheCell)
{
    // Goes three values beyond the positions at both ends, so the fallback for no position is
    // compared too.
    for (int32_t first = -2; first <= 21; ++first)
        for (int32_t second = -2; second <= 21; ++second)
            EXPECT_EQ(GetPositionCompatibility(first, second), GetPositionCompatibilityCell(first, second))
                << first << ", " << second;
}

// Rows and columns must both match. The two codes still differ elsewhere: 6 sorts before 15, and
// they have their own names and abbreviations.
TEST(PositionCompatibility, ForwardsSixAndFifteenAreInterchangeable)
{
    for (int32_t code = 1; code <= 18; ++code)
    {
        EXPECT_EQ(Cell(6, code), Cell(15, code)) << code;
        EXPECT_EQ(Cell(code, 6), Cell(code, 15)) << code;
    }
    for (int32_t probe : {6, 15})
    {
        const PlayerPosition stored = static_cast<PlayerPosition>(probe);
        EXPECT_EQ(GetPositionCategory(probe), kPositionCategoryATT);
        EXPECT_EQ(GetPositionLineOf(&stored), kPositionLineAttack);
        EXPECT_FLOAT_EQ(GetPositionWeight(probe), 0.3f);
        int32_t along = 0, across = 0;
        GetPositionPitchPoint(probe, &along, &across);
        EXPECT_EQ(std::make_pair(along, across), std::make_pair(53, 1));
    }
}

} // namespace

namespace
{

// Every interface text is "#<id>" unless given, so a text names the id it was read from.
class PositionTexts : public GameTextTablesTest
{
protected:
    void SetUp() override
    {
        GameTextTablesTest::SetUp();
        // 524 is the highest interface id that the tests below read.
        PublishInterfaceTexts({{524, "#524"}});
        // Entry 1 differs from entry 0, so reading the wrong data text would show.
        PublishDataTexts({{0, "-"}, {1, "Data one"}});
    }
};

std::string Id(int32_t id)
{
    return "#" + std::to_string(id);
}

TEST_F(PositionTexts, AbbreviationAndNameTextsOfEveryCode)
{
    // This table starts at code 1, hence the index code - 1 below.
    const struct
    {
        int32_t abbreviation, name;
    } expected[18] = {{43, 511}, {47, 510}, {42, 513}, {48, 514},  {41, 150}, {75, 524},
                      {53, 338}, {50, 512}, {68, 515}, {137, 521}, {64, 518}, {55, 517},
                      {56, 523}, {58, 520}, {76, 153}, {72, 516},  {73, 522}, {69, 519}};
    for (int32_t code = 1; code <= 18; ++code)
    {
        const PlayerPosition stored = static_cast<PlayerPosition>(code);
        EXPECT_EQ(GetPositionAbbreviation(code), Id(expected[code - 1].abbreviation)) << code;
        EXPECT_EQ(GetPositionAbbreviationOf(&stored), Id(expected[code - 1].abbreviation)) << code;
        EXPECT_EQ(GetPositionName(code), Id(expected[code - 1].name)) << code;
        EXPECT_EQ(GetPositionNameOf(&stored), Id(expected[code - 1].name)) << code;
    }
    // Texts are handed out in place, not copied.
    EXPECT_EQ(GetPositionName(5), g_LanguageStringTable->GetString(150));
}

TEST_F(PositionTexts, NoPositionReadsTheFirstDataText)
{
    const PlayerPosition stored = 19;
    for (int32_t code : kNoPositions)
    {
        EXPECT_STREQ(GetPositionAbbreviation(code), "-") << code;
        EXPECT_STREQ(GetPositionName(code), "-") << code;
    }
    EXPECT_STREQ(GetPositionAbbreviationOf(&stored), "-");
    EXPECT_STREQ(GetPositionNameOf(nullptr), "-");
}

// Ids 150 to 153 stand for goalkeeper, defence, midfield and attack. For no position the buffer is
// left as it was, so a caller must fill it beforehand.
TEST_F(PositionTexts, CategoryTextIntoABuffer)
{
    const struct
    {
        int32_t code;
        int32_t text;
    } cases[] = {{1, 151}, {8, 151}, {5, 150}, {6, 153}, {15, 153}, {9, 152}, {18, 152}};
    for (const auto& c : cases)
    {
        char buffer[16] = "unchanged";
        FormatPositionText(c.code, buffer, sizeof(buffer));
        EXPECT_EQ(buffer, Id(c.text)) << c.code;
    }
    for (int32_t code : kNoPositions)
    {
        char buffer[16] = "unchanged";
        FormatPositionText(code, buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, "unchanged") << code;
    }
    // Three bytes hold two characters and the terminator, so "#151" is cut to "#1". The array
    // starts without a terminator, so the call has to write it.
    char small[3] = {'x', 'x', 'x'};
    FormatPositionText(1, small, sizeof(small));
    EXPECT_STREQ(small, "#1");
    FormatPositionText(1, nullptr, 10);
}

// The name is a fixed prefix plus the abbreviation text, so changing an abbreviation also changes
// which picture is asked for.
TEST_F(PositionTexts, PlayerPictureNameFollowsTheAbbreviation)
{
    char buffer[64];
    FormatPositionTexture(10, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "TEXTURES\\PLYR_#137");
    FormatPositionTexture(5, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "TEXTURES\\PLYR_#41");
    FormatPositionTexture(0, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "TEXTURES\\PLYR_-");

    // The new text shows up in the next call, so the name is built afresh and not remembered.
    PublishInterfaceTexts({{41, "GK"}});
    FormatPositionTexture(5, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "TEXTURES\\PLYR_GK");

    // Ten bytes hold the nine characters of the folder prefix and the terminator; the rest is cut.
    char small[10];
    FormatPositionTexture(5, small, sizeof(small));
    EXPECT_STREQ(small, "TEXTURES\\");
}

TEST_F(PositionTexts, WithoutTablesEveryTextIsTheFallback)
{
    // A name reads the interface texts and no position reads the data texts, so the two checks
    // cover the fallback of both sources.
    g_StringTable = nullptr;
    g_LanguageStringTable = nullptr;
    EXPECT_STREQ(GetPositionName(1), cStringTable::kNotLocalised);
    EXPECT_STREQ(GetPositionAbbreviation(0), cStringTable::kNotLocalised);
}

} // namespace
