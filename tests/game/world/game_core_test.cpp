#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "core_test_support.h"
#include "engine/core/crt_random.h"
#include "engine/core/random.h"
#include "engine/core/string_table.h"
#include "game/world/currency.h"
#include "scratch_root.h"

namespace
{
// The titles of an initialisation and a new game's second pass over a world whose every load succeeds.
constexpr const char* kInitTitles = "Init m_strings\n"
                                    "Init m_pstrings\n"
                                    "Init m_informer\n"
                                    "Initialising CountriesOK\n"
                                    "PnP Initialise Cities\nOK\n"
                                    "Create HAM\n"
                                    "PnP Initialise Tactics\nOK\n"
                                    "PnP Initialise Stadiums\nOK\n"
                                    "PnP Initialise Managers\nOK\n"
                                    "Part 1 - Initialise PNP Competitions\nOK\n"
                                    "PnP Initialise Competition System\nOK\n"
                                    "PnP Initialise Clubs\nOK\n"
                                    "PnP Initialise Players\nOK\n"
                                    "Init Emotions\n"
                                    "Initialising Users\nOK\n"
                                    "Init contracts\n"
                                    "Init transfer offers\n"
                                    "Init loan offers\n"
                                    "Init m_tvcontract\n"
                                    "Initialising Standings\nOK\n";
constexpr const char* kNewGameTitles = "PnP Initialise PNP Competitions\nOK\n"
                                       "Init Name Generator\n"
                                       "Initialising Coaches\nOK\n"
                                       "Initialising Physios\nOK\n"
                                       "Initialising Scouts\nOK\n"
                                       "Initialising Commercial Managers\nOK\n"
                                       "Kickstarting All League Comps\n"
                                       "Core Part 2 - Completed Sucessfully\n";
constexpr const char* kLoadedGameTitles = "Init Name Generator\n"
                                          "Core Part 2 - Completed Sucessfully\n";

int32_t FirstCrtDraw(uint32_t seed)
{
    CrtSrand(seed);
    return CrtRand();
}
} // namespace

TEST(GameCoreInit, SeedGoesToGameSeedRuntimeGeneratorAndGlobalState)
{
    struct Case
    {
        int32_t seed;
        int32_t gameSeed;
        uint32_t randomState;
    };
    const Case cases[] = {
        {0, 54321, 54321},
        {1234, 1234, 1234},
        // The top bit stays in the game seed only.
        {INT32_MIN | 77, INT32_MIN | 77, 77},
        // Seeds whose state would be 0 or the modulus would stop the generator.
        {INT32_MIN, INT32_MIN, 54321},
        {INT32_MAX, INT32_MAX, 54321},
    };
    ScratchRoot root;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seed);
        cGameCore core;
        ASSERT_EQ(InitCore(core, c.seed), 0);
        EXPECT_EQ(core.GetGameSeed(), c.gameSeed);
        EXPECT_EQ(GetRandomSeed(), c.randomState);
        const int32_t draw = CrtRand();
        EXPECT_EQ(draw, FirstCrtDraw(static_cast<uint32_t>(c.gameSeed)));
    }
}

TEST(GameCoreInit, DefaultsWithoutAssetRootOrOptions)
{
    ScratchRoot root;
    cGameCore core;
    ASSERT_EQ(InitCore(core, 5), 0);

    EXPECT_EQ(g_GameCore, &core);
    EXPECT_TRUE(core.IsInitialised());
    EXPECT_TRUE(core.IsWorldLoaded());
    EXPECT_STREQ(core.GetAssetRoot(), ".\\");
    EXPECT_EQ(core.options.language, 1);
    EXPECT_STREQ(core.options.folders[0], "");
    EXPECT_STREQ(core.options.folders[1], ".\\english");
    EXPECT_STREQ(core.options.folders[6], ".\\russian");
    EXPECT_STREQ(core.options.folders[7], "");
    EXPECT_EQ(core.options.currency.GetDisplayMode(), kCurrencyNative);
    EXPECT_EQ(g_Currency, &core.options.currency);
    EXPECT_EQ(g_StringTable, core.m_strings);
    EXPECT_EQ(g_LanguageStringTable, core.m_pstrings);
    EXPECT_NE(core.GetHAM(), nullptr);
    EXPECT_EQ(core.saveStream.GetHandlerCount(), 27);
    EXPECT_EQ(core.clock.GetTime(), cDateTime(cGameCore::kStartDateWord).GetMinutes());
    EXPECT_EQ(core.clock.GetDate().GetWord(), cGameCore::kStartDateWord);
    EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);
}

TEST(GameCoreInit, GivenOptionsAreCopiedAndTheCurrencyFollowsTheLanguage)
{
    ScratchRoot root;
    cGameOptions given;
    given.language = 3;
    std::strcpy(given.folders[3], ".\\german");
    cGameCore core;
    const cDateTime start(cGameCore::kStartDateWord);
    ASSERT_EQ(core.Init("data", &start, 1, 9, nullptr, nullptr, &given, nullptr), 0);
    EXPECT_EQ(core.options.language, 3);
    EXPECT_STREQ(core.options.folders[3], ".\\german");
    EXPECT_EQ(core.options.currency.GetDisplayMode(), kCurrencyConverted);
    EXPECT_STREQ(core.GetAssetRoot(), "data");
    EXPECT_EQ(core.GetSpare(), 9);
}

TEST(GameCoreInit, TitlesOfInitAndBothSecondPassesInTheirOrder)
{
    ScratchRoot root;
    {
        TitleCapture titles;
        cGameCore core;
        ASSERT_EQ(InitCore(core, 1), 0);
        EXPECT_EQ(titles.Get(), kInitTitles);
        ASSERT_EQ(core.InitPart2(0), 0);
        EXPECT_EQ(titles.Get(), std::string(kInitTitles) + kNewGameTitles);
        EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);
        EXPECT_EQ(core.GetLoadFailures(), 0u);
    }
    {
        cGameCore core;
        ASSERT_EQ(InitCore(core, 1), 0);
        TitleCapture titles;
        ASSERT_EQ(core.InitPart2(1), 0);
        EXPECT_EQ(titles.Get(), kLoadedGameTitles);
    }
}

TEST(GameCoreInit, NoGameStartsOnACoreWhoseWorldWasNotLoaded)
{
    ScratchRoot root;
    cGameCore core;
    TitleCapture titles;
    EXPECT_EQ(core.InitPart2(0), 4);
    EXPECT_EQ(core.InitPart2(1), 4);
    EXPECT_EQ(titles.Get(), "");
    EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);
    EXPECT_FALSE(core.IsHalted());
}

TEST(GameCoreInit, SecondPassAndInitRefusedWhileTheCoreIsBusy)
{
    ScratchRoot root;
    RecordingCore core;
    ASSERT_EQ(InitCore(core, 1), 0);
    int32_t pass = -1, init = -1, state = -1;
    core.during = [&](RecordingCore& c)
    {
        TitleCapture titles;
        pass = c.InitPart2(0);
        init = InitCore(c, 2);
        state = c.GetState();
        EXPECT_EQ(titles.Get(), "");
    };
    ASSERT_TRUE(AdvanceOneDay(core));
    EXPECT_EQ(pass, 0);
    EXPECT_EQ(init, 4);
    EXPECT_EQ(state, cGameCore::kStateStepping);
    EXPECT_EQ(core.GetGameSeed(), 1);
}

TEST(GameCoreInit, DeletingTheCoreWithdrawsWhatItPublished)
{
    ScratchRoot root;
    {
        cGameCore core;
        ASSERT_EQ(InitCore(core, 1), 0);
    }
    EXPECT_EQ(g_GameCore, nullptr);
    EXPECT_EQ(g_StringTable, nullptr);
    EXPECT_EQ(g_LanguageStringTable, nullptr);
    EXPECT_EQ(g_Currency, nullptr);
}

TEST(GameCoreInit, ResetReturnsToAnEmptyIdleCore)
{
    ScratchRoot root;
    cGameCore core;
    ASSERT_EQ(InitCore(core, 99), 0);
    ASSERT_TRUE(AdvanceOneDay(core));
    core.Reset();
    EXPECT_FALSE(core.IsInitialised());
    EXPECT_EQ(core.GetGameSeed(), 0);
    EXPECT_EQ(core.clock.GetTime(), 0u);
    EXPECT_EQ(core.GetHAM(), nullptr);
    EXPECT_EQ(core.m_strings, nullptr);
    EXPECT_EQ(g_StringTable, nullptr);
    EXPECT_EQ(core.saveStream.GetHandlerCount(), 0);
    EXPECT_EQ(GetRandomSeed(), 54321u);
    EXPECT_STREQ(core.GetAssetRoot(), "");
}
