/*
 * Tests how a core is brought up and taken down. A test calls Init, which loads the world tables
 * and publishes global pointers, then InitPart2 with 0 for a new game or 1 for a loaded one, and
 * reads the result code, the captured title text and the state getters. Some tests use the shared
 * sample content; the others write a tiny world record by record into a scratch folder, so that a
 * single table can be left out. The last test covers the developer switches, which are global and
 * need no core.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "core_test_support.h"
#include "engine/core/crt_random.h"
#include "engine/core/random.h"
#include "engine/core/string_table.h"
#include "game/clubs/contracts.h"
#include "game/world/currency.h"
#include "scratch_root.h"
#include "tools/content/disclosers_writer.h"
#include "tools/content/tactics_writer.h"
#include "tools/content/managers_writer.h"
#include "tools/content/r2_text.h"
#include "tools/content/record_file_writer.h"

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
// Follows kInitTitles in one capture when a new game is started, so the expected text there is the
// two strings joined.
constexpr const char* kNewGameTitles = "PnP Initialise PNP Competitions\nOK\n"
                                       "Init Name Generator\n"
                                       "Initialising Coaches\nOK\n"
                                       "Initialising Physios\nOK\n"
                                       "Initialising Scouts\nOK\n"
                                       "Initialising Commercial Managers\nOK\n"
                                       "Kickstarting All League Comps\n"
                                       "Core Part 2 - Completed Sucessfully\n";
// A loaded game reports just these two lines: the competition, staff and league kick-off titles of
// a new game must not appear.
constexpr const char* kLoadedGameTitles = "Init Name Generator\n"
                                          "Core Part 2 - Completed Sucessfully\n";

// Reseeds the shared C runtime generator, so whatever sequence was running is lost; a caller that
// wants a draw from the old sequence has to take it first.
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
        // The seed passed to Init; the next two fields are what the game seed and the runtime
        // generator's state must become.
        int32_t seed;
        int32_t gameSeed;
        uint32_t randomState;
    };
    // Zero is replaced by 54321 in both places. For INT32_MIN | 77 the low 31 bits are 77, which
    // is the state, while the game seed keeps the sign bit. INT32_MIN has low bits of 0 and
    // INT32_MAX is 2^31 - 1, the modulus, so both fall back to 54321 for the state while the game
    // seed stays as given.
    const Case cases[] = {
        {0, 54321, 54321},
        {1234, 1234, 1234},
        // The top bit stays in the game seed only.
        {INT32_MIN | 77, INT32_MIN | 77, 77},
        // Seeds whose state would be 0 or the modulus would stop the generator.
        {INT32_MIN, INT32_MIN, 54321},
        {INT32_MAX, INT32_MAX, 54321},
    };
    SampleContent content;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seed);
        cGameCore core;
        ASSERT_EQ(InitCore(core, c.seed), 0);
        EXPECT_EQ(core.GetGameSeed(), c.gameSeed);
        EXPECT_EQ(GetRandomSeed(), c.randomState);
        // Saved in a variable before the comparison: FirstCrtDraw reseeds the same generator, and
        // the order in which two calls inside one EXPECT_EQ run is not fixed.
        const int32_t draw = CrtRand();
        // The cast keeps the bit pattern of a negative seed: INT32_MIN | 77 seeds the C runtime
        // generator with 2147483725.
        EXPECT_EQ(draw, FirstCrtDraw(static_cast<uint32_t>(c.gameSeed)));
    }
}

TEST(GameCoreInit, DefaultsWithoutOptions)
{
    SampleContent content;
    cGameCore core;
    ASSERT_EQ(InitCore(core, 5), 0);

    // The globals point into this very core or at tables it holds, so they are usable only during
    // its lifetime.
    EXPECT_EQ(g_GameCore, &core);
    EXPECT_TRUE(core.IsInitialised());
    EXPECT_TRUE(core.IsWorldLoaded());
    EXPECT_EQ(core.GetAssetRoot(), SampleContent::AssetRoot());
    EXPECT_EQ(core.options.language, 1);
    // Slots 0 and 7 stay empty; the checked language folders lie between them, with language 1 as
    // the default.
    EXPECT_STREQ(core.options.folders[0], "");
    EXPECT_STREQ(core.options.folders[1], ".\\english");
    EXPECT_STREQ(core.options.folders[6], ".\\russian");
    EXPECT_STREQ(core.options.folders[7], "");
    EXPECT_EQ(core.options.currency.GetDisplayMode(), kCurrencyNative);
    EXPECT_EQ(g_Currency, &core.options.currency);
    EXPECT_EQ(g_StringTable, core.m_strings);
    EXPECT_EQ(g_LanguageStringTable, core.m_pstrings);
    EXPECT_NE(core.GetHAM(), nullptr);
    // Counted right after Init, before any game starts; Reset brings the number back to 0.
    EXPECT_EQ(core.saveStream.GetHandlerCount(), 27);
    // The clock holds minutes while kStartDateWord is a packed date, so the date is converted
    // through cDateTime before the comparison.
    EXPECT_EQ(core.clock.GetTime(), cDateTime(cGameCore::kStartDateWord).GetMinutes());
    EXPECT_EQ(core.clock.GetDate().GetWord(), cGameCore::kStartDateWord);
    EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);
    // The world's tables answer the resolvers and the club records while the core lives.
    EXPECT_GT(core.countries.GetCount(), 0);
    // The reference carries just an id and a kind, so the lookup goes through what the core has
    // published. The same call gives null once the core is deleted.
    EXPECT_EQ(RecordRef(1, kKindClub).GetClub(), core.clubs.Get(1));
}

// Language 3 switches the currency to the converted display, where the default language 1 leaves
// it native; the mode is derived from the language during Init and is not set in the options here.
TEST(GameCoreInit, GivenOptionsAreCopiedAndTheCurrencyFollowsTheLanguage)
{
    SampleContent content;
    cGameOptions given;
    given.language = 3;
    std::strcpy(given.folders[3], ".\\german");
    cGameCore core;
    const cDateTime start(cGameCore::kStartDateWord);
    const std::string assets = SampleContent::AssetRoot();
    // The 9 is handed through untouched and comes back from GetSpare; the two nulls after it are
    // the step callbacks.
    ASSERT_EQ(core.Init(assets.c_str(), &start, 1, 9, nullptr, nullptr, &given, nullptr), 0);
    EXPECT_EQ(core.options.language, 3);
    EXPECT_STREQ(core.options.folders[3], ".\\german");
    EXPECT_EQ(core.options.currency.GetDisplayMode(), kCurrencyConverted);
    EXPECT_EQ(core.GetSpare(), 9);
}

TEST(GameCoreInit, TitlesOfInitAndBothSecondPassesInTheirOrder)
{
    SampleContent content;
    {
        // The capture must exist before Init runs, and it keeps collecting through InitPart2,
        // which is why the second comparison expects both texts.
        TitleCapture titles;
        cGameCore core;
        ASSERT_EQ(InitCore(core, 1), 0);
        EXPECT_EQ(titles.Get(), kInitTitles);
        LoadSampleClubs(core);
        ASSERT_EQ(core.InitPart2(0), 0);
        EXPECT_EQ(titles.Get(), std::string(kInitTitles) + kNewGameTitles);
        EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);
        EXPECT_EQ(core.GetLoadFailures(), 0u);
    }
    {
        cGameCore core;
        ASSERT_EQ(InitCore(core, 1), 0);
        // Created after Init this time, so it holds the second pass alone and can be compared with
        // kLoadedGameTitles directly.
        TitleCapture titles;
        ASSERT_EQ(core.InitPart2(1), 0);
        EXPECT_EQ(titles.Get(), kLoadedGameTitles);
    }
}

// The refusal comes before any work: code 4, no title written, the state still idle. It does not
// halt the core either, so a later Init remains possible.
TEST(GameCoreInit, NoGameStartsOnACoreThatWasNotInitialised)
{
    cGameCore core;
    TitleCapture titles;
    EXPECT_EQ(core.InitPart2(0), 4);
    EXPECT_EQ(core.InitPart2(1), 4);
    EXPECT_EQ(titles.Get(), "");
    EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);
    EXPECT_FALSE(core.IsHalted());
}

// Both calls are made from inside a running step, through the hook of RecordingCore. They refuse
// with different codes: InitPart2 gives 0, the same value as success, and Init gives 4. The empty
// title text is therefore what shows that no second pass ran.
TEST(GameCoreInit, SecondPassAndInitRefusedWhileTheCoreIsBusy)
{
    SampleContent content;
    RecordingCore core;
    StartSampleGame(core, 1);
    // None of the expected values is -1, so a hook that was never called fails the checks below.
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
    // Init was asked for seed 2 inside the step; the old seed shows that the refused call changed
    // nothing here.
    EXPECT_EQ(core.GetGameSeed(), 1);
}

// The inner block ends the core's life while the sample content is still there, so the nulls that
// follow come from the destructor and not from missing files.
TEST(GameCoreInit, DeletingTheCoreWithdrawsWhatItPublished)
{
    SampleContent content;
    {
        cGameCore core;
        ASSERT_EQ(InitCore(core, 1), 0);
    }
    EXPECT_EQ(g_GameCore, nullptr);
    EXPECT_EQ(g_StringTable, nullptr);
    EXPECT_EQ(g_LanguageStringTable, nullptr);
    EXPECT_EQ(g_Currency, nullptr);
    EXPECT_EQ(RecordRef(1, kKindClub).GetClub(), nullptr);
}

// A game is started and a day played first, so that the clock, the tables and the generator hold
// something for Reset to undo.
TEST(GameCoreInit, ResetReturnsToAnEmptyIdleCore)
{
    SampleContent content;
    cGameCore core;
    StartSampleGame(core, 99);
    ASSERT_TRUE(AdvanceOneDay(core));
    core.Reset();
    EXPECT_FALSE(core.IsInitialised());
    EXPECT_EQ(core.GetGameSeed(), 0);
    EXPECT_EQ(core.clock.GetTime(), 0u);
    EXPECT_EQ(core.GetHAM(), nullptr);
    EXPECT_EQ(core.m_strings, nullptr);
    EXPECT_EQ(g_StringTable, nullptr);
    EXPECT_EQ(core.saveStream.GetHandlerCount(), 0);
    // 54321 is the default generator state, the same one a seed of 0 leads to; the game seed
    // itself goes back to 0.
    EXPECT_EQ(GetRandomSeed(), 54321u);
    EXPECT_STREQ(core.GetAssetRoot(), "");
    EXPECT_EQ(core.countries.GetCount(), 0);
    EXPECT_EQ(core.clubs.GetCount(), 0);
    EXPECT_FALSE(core.stadiums.IsInitialised());
}

namespace
{
// A world of its own under the test's scratch folder: one country, one city and, when asked, one stadium.
class CoreOnFixture : public testing::Test
{
protected:
    // The progressor's types are part of every world; without them no game starts (see the sample world).
    CoreOnFixture() { root.Write("ASSETS/English/PROGRESSOR.BIN", content::BuildRecordFile(28, {})); }
    // Wraps one packed record into a complete record file. The size must be that of the type whose
    // Pack made the bytes, so callers pass the two together.
    void Write(const std::string& relative, uint32_t recordSize, const std::vector<uint8_t>& record)
    {
        root.Write(relative, content::BuildRecordFile(recordSize, {record}));
    }
    // Id 29 is the number that the city's valueE and the manager's country hold; change it in all
    // three places or the records no longer match.
    void WriteCountry()
    {
        content::CountryRecord country;
        country.id = 29;
        Write("ASSETS/COUNTRIES.BIN", content::CountryRecord::kSize, country.Pack());
    }
    void WriteCity()
    {
        content::CityRecord city;
        city.id = 1;
        city.valueE = 29;
        Write("ASSETS/CITIES.BIN", content::CityRecord::kSize, city.Pack());
    }
    // Refers to the city with id 1 from WriteCity.
    void WriteStadium()
    {
        content::StadiumRecord stadium;
        stadium.id = 1;
        stadium.city = 1;
        Write("ASSETS/STADIUMS.BIN", content::StadiumRecord::kSize, stadium.Pack());
    }
    void WriteManager()
    {
        content::ManagerRecord manager;
        manager.id = 1;
        manager.country = 29;
        Write("ASSETS/MANAGERS.BIN", content::ManagerRecord::kSize, manager.Pack());
    }
    void WriteStandings()
    {
        root.Write("ASSETS/standing.r2",
                   content::CompileR2Text("group \"[characters]\" { int amount = 0 }", "standing.txt"));
    }
    // No competitions, no stages, and a common folder without clubs: a new game loads nothing more.
    void WriteCompetitions()
    {
        root.Write("ASSETS/competitions.bin", content::BuildRecordFile(48, {}));
        root.Write("ASSETS/TOLVANE.COB", {'C', 'M', 'P', 0, 0, 0, 0, 0, 0, 0, 0, 0});
        root.Write("ASSETS/CLUBS.BIN", content::BuildRecordFile(content::ClubRecord::kSize, {}));
    }
    void WriteDisclosers()
    {
        // The disclosers file is always built from kCount records, here all default ones, unlike
        // the other tables, which may be empty.
        root.Write("ASSETS/DISCLOSERS.BIN",
                   content::BuildDisclosersFile(std::vector<content::DiscloserRecord>(content::DiscloserRecord::kCount)));
        // The database tactics come with the disclosers in every fixture world: an empty file is enough.
        root.Write("ASSETS/TACTICS.BIN", content::BuildTacticsFile({}));
    }
    // Passes no asset root, which the core turns into ".\\", and no options. It returns the result
    // code instead of asserting it, because some tests expect a failure, and it can be called
    // again on the same core after more files are written.
    int32_t Init()
    {
        GetSystem().Init();
        const cDateTime start(cGameCore::kStartDateWord);
        return core.Init(nullptr, &start, 1, 0, nullptr, nullptr, nullptr, nullptr);
    }

    // Members are destroyed in reverse order, so the core goes first, while the folder and the
    // title capture still exist.
    ScratchRoot root;
    TitleCapture titles;
    cGameCore core;
};
} // namespace

// Countries and cities are needed for anything further: if either is missing, Init stops at once
// with 4. The first run finds no countries; the second, with a country written, gets one table
// further and stops at the cities.
TEST_F(CoreOnFixture, MissingCountriesOrCitiesEndTheInitialisation)
{
    EXPECT_EQ(Init(), 4);
    EXPECT_EQ(titles.Get(),
              "Init m_strings\nInit m_pstrings\nInit m_informer\nInitialising CountriesProblem\n");
    EXPECT_FALSE(core.IsInitialised());
    EXPECT_STREQ(core.GetAssetRoot(), ".\\");

    WriteCountry();
    EXPECT_EQ(Init(), 4);
    // A search instead of an equality, because the capture still holds the text of the first
    // failed run.
    EXPECT_NE(titles.Get().find("Initialising CountriesOK\nPnP Initialise Cities\nProblem\n"),
              std::string::npos);
    EXPECT_EQ(core.InitPart2(0), 4);
    EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);
}

// A missing stadium table, unlike missing countries, does not end Init: it answers 0, leaves out
// the OK after that title, goes on with the managers and records the failure. The core then counts
// as initialised but its world as not loaded, and that second condition is what blocks a game.
TEST_F(CoreOnFixture, AFailedWorldLoadIsReportedAndNoGameStartsOnIt)
{
    WriteCountry();
    WriteCity();
    WriteManager();
    WriteStandings();
    WriteDisclosers();
    WriteCompetitions();
    ASSERT_EQ(Init(), 0);
    EXPECT_NE(titles.Get().find("PnP Initialise Stadiums\nPnP Initialise Managers\nOK\n"),
              std::string::npos)
        << titles.Get();
    // The whole value is compared, so a failure recorded for another table would show up here too.
    EXPECT_EQ(core.GetLoadFailures(), static_cast<uint32_t>(kCoreLoadStadiums));
    EXPECT_STREQ(GetCoreLoadTitle(kCoreLoadStadiums), "PnP Initialise Stadiums");
    EXPECT_TRUE(core.IsInitialised());
    EXPECT_FALSE(core.IsWorldLoaded());

    const std::string before = titles.Get();
    EXPECT_EQ(core.InitPart2(0), 4);
    EXPECT_EQ(titles.Get(), before);
    EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);

    // Nor is a saved game loaded into it: the load is refused before anything is read.
    std::vector<uint8_t> buffer(51200);
    // The request itself is accepted with 1; the refusal comes from the Step that serves it, which
    // answers 4, drops the request and leaves the core idle and not halted.
    ASSERT_EQ(core.RequestLoad("any.sav", buffer.data(), nullptr, 51200), 1);
    EXPECT_EQ(core.Step(0, 0), 4);
    EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);
    EXPECT_EQ(core.GetRequest(), cGameCore::kRequestNone);
    EXPECT_FALSE(core.IsHalted());
}

// The counterpart of the failing tests: with the stadium written too, no load failure is recorded,
// and a world with no clubs can start a game and play a day.
TEST_F(CoreOnFixture, AWholeWorldWithoutClubsStartsAGame)
{
    WriteCountry();
    WriteCity();
    WriteStadium();
    WriteManager();
    WriteStandings();
    WriteDisclosers();
    WriteCompetitions();
    ASSERT_EQ(Init(), 0);
    EXPECT_EQ(core.GetLoadFailures(), 0u);
    EXPECT_EQ(core.InitPart2(0), 0);
    EXPECT_EQ(core.stadiums.GetCount(), 1);
    EXPECT_EQ(core.managers.GetCount(), 1);
    EXPECT_TRUE(AdvanceOneDay(core));
}

#include "game/people/person_skills.h"
#include "game/people/weekly_history.h"

namespace
{
} // namespace

TEST(DeveloperSwitches, DefaultsAndWordsOfTheDialog)
{
    struct Case
    {
        const char* word;
        bool byDefault;
    };
    for (const Case c : {Case{"User Transfer Offers", false}, Case{"Background Transfers", false},
                         Case{"Players Always Accept Offers", false}, Case{"Account Reports", false},
                         Case{"Appointments", false}, Case{"Club Always Accept Manager", false},
                         Case{"User Sackings", false}, Case{"Run Forever", false}, Case{"Scout Reports", false},
                         Case{"Filters", true}})
    {
        // Preset to the opposite of the expected value, so a getter that returns true without
        // writing its result is caught.
        bool on = !c.byDefault;
        ASSERT_TRUE(GetDeveloperSwitch(c.word, on)) << c.word;
        EXPECT_EQ(on, c.byDefault) << c.word;
        ASSERT_TRUE(SetDeveloperSwitch(c.word, !c.byDefault));
        ASSERT_TRUE(GetDeveloperSwitch(c.word, on));
        EXPECT_EQ(on, !c.byDefault) << c.word;
        // The switches are global and outlive the test, so each one is put back for the tests that
        // run later.
        SetDeveloperSwitch(c.word, c.byDefault);
    }
    // Each box shows its word: a ticked "Appointments" is the word that turns the appointments off.
    SetDeveloperSwitch("Appointments", true);
    // The word and the variable agree in sign: ticked means a nonzero "off" flag, so appointments
    // are on by default.
    EXPECT_NE(g_AppointmentsOff, 0);
    SetDeveloperSwitch("Appointments", false);
    EXPECT_EQ(g_AppointmentsOff, 0);
    bool on = false;
    // An unknown word and a null word are both answered with false.
    EXPECT_FALSE(GetDeveloperSwitch("No Such Box", on));
    EXPECT_FALSE(SetDeveloperSwitch(nullptr, true));
}
