/*
 * Runs the game's message generators by type number and checks what each run leaves behind: a
 * result code, a template id and the shared parameters. Result 0 means the generator accepted its
 * arguments, while the other codes are refusals that differ from type to type. Params() is read
 * right after a run, because the next run fills the same fields again. The first group of tests
 * needs only players and clubs, and the match day group first adds fixtures behind or ahead of
 * today, since its generators look there for the opponent.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/random.h"
#include "generator_fixture.h"
#include "match_day_fixture.h"
#include "support/scratch_folder.h"

namespace
{
using PlayerGeneratorTest = OwnGeneratorTest;

TEST_F(PlayerGeneratorTest, InjuriesAreToldInDaysWeeksOrMonths)
{
    cPlayer& player = PlayerAt(false);
    struct Case
    {
        int32_t days;
        std::set<int32_t> ids;
        int32_t number;
    };
    // Divisions drop their remainder: 55 / 7 gives 7 weeks and 60 / 28 gives 2 months. The rows 13
    // and 14 lie on either side of the first limit.
    const Case cases[] = {
        {13, {45, 46}, 13},  // under two weeks: days
        {14, {109, 112}, 2}, // two weeks
        {55, {109, 112}, 7}, // under eight weeks: weeks
        {60, {110, 113}, 2}, // eight weeks and more: months of four weeks
    };
    for (const Case& c : cases)
    {
        // Durations are kept in minutes, 1440 to a day, so 13 days are stored as 18720.
        player.Injury().SetDuration(static_cast<uint32_t>(c.days) * 1440);
        EXPECT_EQ(Chosen(45, {player.GetRef()}), c.ids) << c.days;
        EXPECT_EQ(Params().number1, c.number) << c.days;
        EXPECT_EQ(Params().manager, player.GetClubRef().GetClub()->Personnel().GetManagerRef());
    }
    EXPECT_EQ(Run(45, {player.GetClubRef()}).result, 3);
}

TEST_F(PlayerGeneratorTest, TheUsersClubDecidesWhoIsSpokenTo)
{
    cPlayer& own = PlayerAt(true);
    cPlayer& other = PlayerAt(false);
    EXPECT_EQ(Run(1691, {other.GetRef()}).result, 1);
    ASSERT_EQ(Run(1691, {own.GetRef()}).result, 0);
    EXPECT_EQ(Params().manager, Core().users.GetCurrentUserRef());

    // The player's club decides, not the type asked for: the user's own player asked under 1811
    // gets the 1814 group, and another club's player asked under 1814 gets the 1811 group.
    EXPECT_EQ(Chosen(1811, {own.GetRef()}), (std::set<int32_t>{1814, 1815}));
    EXPECT_EQ(Chosen(1814, {other.GetRef()}), (std::set<int32_t>{1811, 1812, 1813}));
    EXPECT_EQ(Chosen(1786, {other.GetRef()}), (std::set<int32_t>{1786}));
    EXPECT_EQ(Chosen(1784, {other.GetRef()}), (std::set<int32_t>{1784, 1785}));
}

TEST_F(PlayerGeneratorTest, TalksChooseByTheirCase)
{
    const RecordRef club = UserClub().GetRef();
    const RecordRef player = PlayerAt(true).GetRef();
    // Both talks keep a pair of templates per case: case 3 gives 1641 + 2 * (3 - 1) = 1645 and its
    // neighbour, and case 4 of 1673 below gives 1673 + 2 * (4 - 1) = 1679.
    EXPECT_EQ(Chosen(1641, {club, player, 3}), (std::set<int32_t>{1645, 1646}));
    EXPECT_EQ(Params().manager, Core().users.GetCurrentUserRef());
    // Result 0 does not prove that a template was found, so the id has to be checked too.
    const Outcome none = Run(1641, {club, player, 5});
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.templateId, 0); // no template: nothing is posted
    EXPECT_EQ(Chosen(1673, {4}), (std::set<int32_t>{1679, 1680}));
    EXPECT_EQ(Run(1641, {player, player, 1}).result, 4);
}

TEST_F(PlayerGeneratorTest, TheCarriedNumberOutlivesASaveAndLoad)
{
    const RecordRef player = PlayerAt(false).GetRef(); // the record itself goes with the loaded game
    ASSERT_EQ(Run(1771, {player, 37}).result, 0);
    EXPECT_EQ(Params().number1, 37);

    const std::filesystem::path file = FreshTestFolder() / "SLOT.SAV";
    ASSERT_EQ(game.Runner().SaveGame(file.string()), 0);
    ASSERT_EQ(game.Runner().LoadGame(TOLVANE_SAMPLE_ROOT, file.string()), 0);
    // Type 1862 is handed the player alone, so the 37 must come from what the 1771 run kept and
    // the save carried.
    ASSERT_EQ(Run(1862, {player}).result, 0);
    EXPECT_EQ(Params().number1, 37);
}

TEST_F(PlayerGeneratorTest, AFormTalkPostsTheSkillCheckFirstAndKeepsItsOwnFields)
{
    cInformer& inbox = Core().informer;
    inbox.SetFilters(false);
    inbox.PurgeAll();
    cPlayer& player = PlayerAt(true);
    for (uint32_t raw : {0u, 127u})
    {
        // Emptied on each pass, so that place 1 can only be held by a message of this pass.
        inbox.PurgeAll();
        // The tested skill takes the seven bits 21 to 27 of this word. They are cleared first and
        // the rest of the word is kept; 0 and 127 are the ends of the range.
        player.Fields().skills[4] = (player.Fields().skills[4] & ~(0x7Fu << 21)) | raw << 21;
        // The limit of 60 applies to the scaled skill, not to the raw one stored above.
        const int32_t check = player.ScaleSkill(static_cast<int32_t>(raw), 0) < 60 ? 1800 : 1802;
        // The first reference is whom the message is about. The club, the player and the 2 are the
        // generator's arguments, in that order; a player in the club's place is refused with 4.
        cMessage* talk = inbox.PostMessage(1792, player.GetRef(), UserClub().GetRef(), player.GetRef(), 2);
        ASSERT_NE(talk, nullptr);
        EXPECT_EQ(inbox.FindMessageOfType(check), 1) << raw; // posted before the talk's own message
        EXPECT_EQ(talk->type, 1792);
        // The skill check is posted while the talk is being made and could overwrite the shared
        // parameters, so the talk's own club and player are checked afterwards.
        EXPECT_EQ(inbox.GetParams().club1, UserClub().GetRef());
        EXPECT_EQ(inbox.GetParams().person1, player.GetRef());
        // A low skill is shaken up around where it stood; a high one is left.
        const int32_t after = player.GetStoredSkill(20);
        // The spread of 6 is measured on the scaled values: from 40, a skill may end at 46 but not
        // at 47.
        if (check == 1802)
            EXPECT_EQ(after, static_cast<int32_t>(raw));
        else
            EXPECT_LE(std::abs(player.ScaleSkill(after, 0) - player.ScaleSkill(static_cast<int32_t>(raw), 0)),
                      6);
    }
}

// A code has a meaning only within its type: a club given in place of a player is 3 for type 45
// but 1 for type 77. Changing the order of a generator's tests can change its code even though it
// still refuses.
TEST_F(PlayerGeneratorTest, RefusalsFollowTheTestOrder)
{
    const RecordRef player = PlayerAt(false).GetRef(), club = UserClub().GetRef();
    struct Case
    {
        int32_t type;
        MessageArgs args;
        int32_t result;
    };
    const Case cases[] = {
        {208, {club}, 3},
        {77, {club}, 1},
        {793, {player}, 2},
        {1360, {player}, 1},
        {85, {player}, 1},
        {1768, {club}, 3},
        {230, {player, club}, 1},
        {1780, {player, club}, 3},
        {2009, {RecordRef()}, 1},
        {191, {player}, 4},
        {1804, {RecordRef(1, 14)}, 1},
        {1792, {player, player, 1}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.type, c.args).result, c.result) << "type " << c.type;
}

using PlayerMatchDayTest = MatchDayGeneratorTest;

TEST_F(PlayerMatchDayTest, AnInjuryInAMatchIsToldByItsLengthAgainstTheOpponent)
{
    cPlayer& player = PlayerAt(true);
    EXPECT_EQ(Run(43, {player.GetRef(), RecordRef(77, kKindFixture)}).result, 2) << "no such fixture";
    // A negative day with true makes a match already played; a positive day without it is still to
    // come.
    const cFixture* match = Add(-1, Own(), rival, true);
    struct Case
    {
        int32_t days;
        std::set<int32_t> ids;
        int32_t number;
        RecordRef club1;
    };
    // The second club is the rival in every row, so in the months row both club fields hold him.
    const Case cases[] = {
        {13, {43, 44}, 13, Own()},
        {55, {103, 106}, 7, Own()},
        {60, {104, 107}, 2, rival}, // months: the opponent leads the story
    };
    for (const Case& c : cases)
    {
        player.Injury().SetDuration(static_cast<uint32_t>(c.days) * 1440);
        EXPECT_EQ(Chosen(43, {player.GetRef(), match->GetRef()}), c.ids) << c.days;
        EXPECT_EQ(Params().number1, c.number) << c.days;
        EXPECT_EQ(Params().club1, c.club1) << c.days;
        EXPECT_EQ(Params().club2, rival);
        EXPECT_EQ(Params().manager, Core().users.GetCurrentUserRef());
    }
}

TEST_F(PlayerMatchDayTest, BansAndThePlayerOfTheMonthReadTheClubsFixtures)
{
    cPlayer& player = PlayerAt(true);
    const RecordRef ref = player.GetRef();
    // Nothing played or coming yet.
    for (int32_t type : {77, 85, 87})
        EXPECT_EQ(Run(type, {ref}).result, 1) << type;
    // Type 793 reports the lack of a fixture as 2, where the three types above answer 1.
    EXPECT_EQ(Run(793, {ref}).result, 2);

    Add(-3, Own(), rival, true);
    Add(4, rival, Own());
    ASSERT_EQ(Run(77, {ref}).result, 0);
    EXPECT_EQ(Params().club1, Own());
    EXPECT_EQ(Params().club2, rival);
    EXPECT_EQ(Params().competition1, UserClub().GetLeagueRef());
    EXPECT_EQ(Chosen(793, {ref}), (std::set<int32_t>{793, 794}));
    EXPECT_EQ(Params().club1, rival);

    // The player of the month: an odd draw keeps his club alone; an even one leads with the next opponent.
    std::set<int32_t> seen;
    // With two equally likely templates, forty draws miss one of them about once in 2^39 runs.
    for (int i = 0; i < 40; ++i)
    {
        const Outcome out = Run(85, {ref});
        ASSERT_EQ(out.result, 0);
        seen.insert(out.templateId);
        EXPECT_EQ(Params().month, 11);
        // Where an 85 draw came before, club2 was filled, so this also shows that a run does not
        // inherit old parameters.
        if (out.templateId == 86)
        {
            EXPECT_EQ(Params().club1, Own());
            EXPECT_FALSE(Params().club2.IsSet());
        }
        else
        {
            EXPECT_EQ(Params().club1, rival);
            EXPECT_EQ(Params().club2, Own());
        }
    }
    EXPECT_EQ(seen, (std::set<int32_t>{85, 86}));
    ASSERT_EQ(Run(87, {ref}).result, 0);
    EXPECT_EQ(Params().club2, rival);

    // A cup ban reads the last fixture of any competition, which must be a cup's.
    EXPECT_EQ(Run(1360, {ref}).result, 1) << "the last fixture is a league match";
}

TEST_F(PlayerMatchDayTest, MatchDayAndResultRunsNameTheirClubs)
{
    cFixture* next = Add(2, rival, Own());
    // A single fixed template is taken without a draw: the game's random sequence does not move.
    const uint32_t before = GetRandomSeed();
    const Outcome matchDay = Run(1804, {next->GetRef()});
    EXPECT_EQ(GetRandomSeed(), before);
    ASSERT_EQ(matchDay.result, 0);
    EXPECT_EQ(matchDay.templateId, 1804);
    EXPECT_EQ(Params().club1, rival);
    EXPECT_EQ(Params().stadium, next->GetVenue());
    EXPECT_EQ(Params().competition1, UserClub().GetLeagueRef());
    // Takes the club in place 3, or the one in place 4 if the user's club holds place 3, so that
    // the match below is played without him.
    const RecordRef third = Stage()->ThisYear().GetClubRefAt(3) == Own()
                                ? Stage()->ThisYear().GetClubRefAt(4)
                                : Stage()->ThisYear().GetClubRefAt(3);
    EXPECT_EQ(Run(1804, {Add(2, rival, third)->GetRef()}).result, 1) << "not the user's match";

    // A winning run: with a manager to quote either side may lead.
    const cFixture* won = Add(-2, Own(), rival, true);
    std::set<int32_t> seen;
    for (int i = 0; i < 40; ++i)
    {
        ASSERT_EQ(Run(1760, {won->GetRef(), 6, Own()}).result, 0);
        // The leading club stands for the template: the user's club first is noted as 1761, the
        // rival first as 1760.
        seen.insert(Params().club1 == Own() ? 1761 : 1760);
        EXPECT_EQ(Params().number1, 6);
        EXPECT_EQ(Params().club2, Params().club1 == Own() ? rival : Own());
    }
    EXPECT_EQ(seen, (std::set<int32_t>{1760, 1761}));
    // A plain number where the club reference belongs is refused with 4; an unset fixture, below,
    // with 1.
    EXPECT_EQ(Run(1758, {won->GetRef(), 6, 7}).result, 4);
    EXPECT_EQ(Run(1754, {RecordRef(), 6, Own()}).result, 1);
}

TEST_F(PlayerMatchDayTest, AManagerSentOffNamesThePlayerSentOffWithHim)
{
    cFixture* last = Add(-1, rival, Own(), true);
    const RecordRef player = PlayerAt(true).GetRef();
    Line(*last, player, 1, 3);
    EXPECT_EQ(Run(191, {Own()}).result, 1) << "nobody of his side was sent off";
    // Side 1 is the second club given to Add, here the user's. The same number goes to Line and
    // AddBooking, which is why the rival is still refused at the end.
    last->GetMatchRecord().AddBooking(1, player.index, 70, 1);
    ASSERT_EQ(Run(191, {Own()}).result, 0);
    EXPECT_EQ(Params().person1, player);
    EXPECT_EQ(Params().manager, Core().users.GetCurrentUserRef());
    EXPECT_EQ(Run(191, {rival}).result, 1) << "the other side's sending-off is not his";
}
} // namespace
