#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/lineup.h"
#include "game/clubs/tactics.h"
#include "game/people/injury.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/world/game_core.h"
#include "game/world/game_random.h"
#include "support/test_game.h"

namespace
{
// 4-4-2 as the sample's formation 1: 5 1 7 8 3 9 11 14 10 6 15.
const std::vector<int32_t> kFourFourTwo = {5, 1, 7, 8, 3, 9, 11, 14, 10, 6, 15};

// Club 1 of a small game, given a squad of its own: players taken from the other clubs, each with a
// position and an ability, fit and without bans.
struct SelectionTest : TestGameTest
{
    cClub& club = *Core().clubs.Get(1);

    void SetUp() override
    {
        club.SetTactic(RecordRef(1, kKindTactic));
        ASSERT_NE(club.GetTacticSlot(), nullptr);
        ASSERT_EQ(club.GetTacticSlot()->Place(0).code, 5);
    }

    std::vector<RecordRef> MakeSquad(const std::vector<std::pair<int32_t, int32_t>>& players)
    {
        cClubPersonnel& mine = club.Personnel();
        while (mine.GetSquad().GetLength() > 0)
            mine.RemoveSquadPlayer(mine.GetSquad().Get(0));
        std::vector<RecordRef> made;
        int32_t donor = 2;
        for (const auto& [position, ability] : players)
        {
            while (Core().clubs.Get(donor)->Personnel().GetSquad().GetLength() == 0)
                ++donor;
            cClubPersonnel& from = Core().clubs.Get(donor)->Personnel();
            const RecordRef ref = from.GetSquad().Get(0);
            from.RemoveSquadPlayer(ref);
            cPlayer& p = *ref.GetPlayer();
            p.Injury() = cInjury();
            p.Discipline() = cDiscipline();
            p.Fields().loanClub = 0;
            p.SetPosition(static_cast<PlayerPosition>(position));
            p.SetDevelopmentFactor(255);
            p.SetPeakAbility(ability);
            EXPECT_EQ(p.CalcAbility(), ability);
            mine.AddPerson(ref);
            made.push_back(ref);
        }
        club.GetLineup()->SetClubRef(club.GetRef());
        return made;
    }

    // A squad of the 4-4-2 places in order (abilities 70 - i, so each place's own player is its best), then
    // the extra positions (abilities 30 + i, all below them).
    std::vector<RecordRef> FormationSquad(const std::vector<int32_t>& extra)
    {
        std::vector<std::pair<int32_t, int32_t>> spec;
        for (int32_t code : kFourFourTwo)
            spec.push_back({code, 70 - static_cast<int32_t>(spec.size())});
        for (int32_t code : extra)
            spec.push_back({code, 30 + static_cast<int32_t>(spec.size())});
        return MakeSquad(spec);
    }

    cLineup& Lineup() { return *club.GetLineup(); }
    bool Pick() { return Lineup().AutoPick(club.GetTacticSlot(), 22, 5, club.GetLeagueRef()); }
};
} // namespace

TEST_F(SelectionTest, SixteenAvailablePlayersMakeTheElevenAndFiveSubstitutes)
{
    const std::vector<RecordRef> squad = FormationSquad({1, 9, 6, 5, 11}); // 16
    ASSERT_TRUE(Pick());
    EXPECT_EQ(club.Personnel().GetSquad().GetLength(), 16); // no top-up
    for (int32_t i = 0; i < cLineup::kStarterCount; ++i)
    {
        EXPECT_EQ(Lineup().GetStarter(i).player, squad[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(Lineup().GetStarter(i).code, kFourFourTwo[static_cast<size_t>(i)]);
    }
    // Bench: goalkeeper, defender, midfielder, attacker, then the best left; each with his own code.
    const RecordRef bench[5] = {squad[14], squad[11], squad[15], squad[13], squad[12]};
    for (int32_t k = 0; k < 5; ++k)
        EXPECT_EQ(Lineup().GetBench(k).player, bench[k]) << k;
    EXPECT_EQ(Lineup().GetBench(0).code, 5);
    EXPECT_FALSE(Lineup().IsChanged());
    EXPECT_FALSE(Lineup().IsIncomplete(club.GetLeagueRef()));
    EXPECT_EQ(Lineup().CountAvailableStarters(), 11);
}

TEST_F(SelectionTest, TiesGoToTheEarlierSquadEntryAndNoKeeperLeftTakesAnyone)
{
    std::vector<std::pair<int32_t, int32_t>> spec;
    for (int32_t code : kFourFourTwo)
        spec.push_back({code, 60});
    spec.push_back({6, 70}); // an equal striker for place 9 would lose to the earlier one; a better one wins
    spec.push_back({9, 40});
    spec.push_back({9, 40});
    spec.push_back({1, 30});
    spec.push_back({15, 45});
    const std::vector<RecordRef> squad = MakeSquad(spec);
    ASSERT_TRUE(Pick());
    // Place 9 (code 6) goes to the better striker; place 10 (code 15) then has two candidates of one score
    // (6 and 15 fill each other fully): the earlier squad entry wins.
    EXPECT_EQ(Lineup().GetStarter(9).player, squad[11]);
    EXPECT_EQ(Lineup().GetStarter(10).player, squad[9]);
    // No keeper is left, so slot 0 takes the best of any position; of two midfielders of 40 the earlier.
    EXPECT_EQ(Lineup().GetBench(0).player, squad[10]);
    EXPECT_EQ(Lineup().GetBench(1).player, squad[14]);
    EXPECT_EQ(Lineup().GetBench(2).player, squad[12]);
    EXPECT_EQ(Lineup().GetBench(3).player, squad[15]);
}

TEST_F(SelectionTest, AShortSquadIsToppedUpOrPicksFromWhoIsThere)
{
    FormationSquad({});
    club.Personnel().RemoveSquadPlayer(club.Personnel().GetSquad().Get(10));
    ASSERT_EQ(club.Personnel().ListAvailablePlayers(nullptr, club.GetLeagueRef()), 10);
    const bool picked = Pick();
    const int32_t after = club.Personnel().ListAvailablePlayers(nullptr, club.GetLeagueRef());
    if (after >= 16)
        EXPECT_TRUE(picked); // generated players filled the squad to 16
    else
    {
        // The players table could make no more: the pick took who was there and stopped at place 10.
        EXPECT_FALSE(picked);
        EXPECT_EQ(after, 10);
        EXPECT_TRUE(Lineup().GetStarter(9).player.IsSet());
        EXPECT_FALSE(Lineup().GetStarter(10).player.IsSet());
    }
    EXPECT_GT(after, 10 - 1);

    // With no generated players left to make the pick ends all the same.
    while (Core().players.CreateGenerated(RecordRef()).IsSet())
    {
    }
    FormationSquad({});
    club.Personnel().RemoveSquadPlayer(club.Personnel().GetSquad().Get(0));
    EXPECT_FALSE(Pick());
    EXPECT_EQ(club.Personnel().GetSquad().GetLength(), 10);
    EXPECT_EQ(club.FillSquadTo16(club.GetLeagueRef()), 10);
}

TEST_F(SelectionTest, IncompleteForABannedStarterGoneInjuredPlayersAndAShortBench)
{
    const std::vector<RecordRef> squad = FormationSquad({1, 9, 6, 5, 11});
    ASSERT_TRUE(Pick());
    const RecordRef league = club.GetLeagueRef();
    ASSERT_FALSE(Lineup().IsIncomplete(league));

    cPlayer& starter = *squad[3].GetPlayer();
    starter.Discipline().SetSuspensionStart(1);
    EXPECT_TRUE(Lineup().IsIncomplete(league));
    starter.Discipline() = cDiscipline();
    EXPECT_FALSE(Lineup().IsIncomplete(league));

    // Four valid bench players are too few, however good the eleven.
    Lineup().SetBench(4, {});
    EXPECT_TRUE(Lineup().IsIncomplete(league));
    ASSERT_TRUE(Pick());

    // A player who leaves empties his place and marks the selection changed.
    club.Personnel().RemoveSquadPlayer(squad[5]);
    EXPECT_EQ(Lineup().FindStarter(squad[5]), -1);
    EXPECT_TRUE(Lineup().IsChanged());
    EXPECT_TRUE(Lineup().IsIncomplete(league));
}

TEST_F(SelectionTest, TheSaveRecordAndTheTacticCarryTheSelection)
{
    const std::vector<RecordRef> squad = FormationSquad({1, 9, 6, 5, 11});
    ASSERT_TRUE(Pick());
    uint8_t record[cLineup::kSaveRecordSize], again[cLineup::kSaveRecordSize];
    ASSERT_EQ(Lineup().WriteSaveRecord(record), 0);
    cLineup copy;
    ASSERT_EQ(copy.ReadSaveRecord(record), 0);
    ASSERT_EQ(copy.WriteSaveRecord(again), 0);
    EXPECT_EQ(0, std::memcmp(record, again, sizeof record));
    EXPECT_EQ(copy.GetTactic(), club.GetTacticSlot());
    EXPECT_EQ(copy.GetStarter(4).player, squad[4]);
    EXPECT_EQ(copy.GetRole(1), RecordRef(0, kKindPhysio));

    cTactic tactic;
    ASSERT_TRUE(tactic.CopyFromLineup(club.GetRef()));
    EXPECT_EQ(tactic.GetPlayer(7), squad[7]);
    EXPECT_EQ(tactic.GetSubstitute(0), squad[14]);
    EXPECT_EQ(tactic.CountPlayers(), 16);
    EXPECT_EQ(tactic.Validate(club.GetRef(), club.GetLeagueRef()), 1);
    // An injured starter makes the selection incomplete: picked anew without him, he is not in it.
    squad[2].GetPlayer()->Injury().Start(3, 0);
    EXPECT_EQ(tactic.CheckPlayer(club.GetRef(), squad[2], club.GetLeagueRef()), 4);
    EXPECT_EQ(tactic.Validate(club.GetRef(), club.GetLeagueRef()), 4);
    EXPECT_EQ(tactic.CheckPlayer(RecordRef(2, kKindClub), squad[3], club.GetLeagueRef()), 3);
    EXPECT_FALSE(tactic.CopyFromLineup(RecordRef(1, kKindPlayer)));
}

// --- Squad analysis

TEST_F(SelectionTest, RatingIsTheMeanOfTheBestElevenWhileNoneIsStored)
{
    MakeSquad({{5, 40}, {1, 50}, {7, 60}, {8, 70}, {9, 80}, {6, 90}, {15, 30}});
    club.SetRatingByte(0);
    EXPECT_EQ(club.GetRating(), (40 + 50 + 60 + 70 + 80 + 90 + 30) / 7);
    club.Personnel().GetSquad().Get(0).GetPlayer()->SetPeakAbility(75);
    EXPECT_EQ(club.GetRating(), (75 + 50 + 60 + 70 + 80 + 90 + 30) / 7); // recomputed every time
    club.SetRatingByte(44);
    EXPECT_EQ(club.GetRating(), 44);

    // Of thirteen only the eleven best count.
    MakeSquad({{5, 10}, {5, 20}, {1, 60}, {1, 60}, {1, 60}, {1, 60}, {1, 60}, {1, 60}, {1, 60}, {1, 60},
               {1, 60}, {1, 60}, {1, 60}});
    club.SetRatingByte(0);
    EXPECT_EQ(club.GetRating(), 60);
    EXPECT_EQ(club.GetBestPlayer(), club.Personnel().GetSquad().Get(2));
}

TEST_F(SelectionTest, AnalysisGroupsTheTacticsPlacesAndListsTheBestOfEach)
{
    const std::vector<RecordRef> squad = FormationSquad({9, 12, 16, 5});
    squad[12].GetPlayer()->Injury().Start(3, 0);
    cClub::SquadAnalysis a;
    club.AnalyseSquad(a, false);
    EXPECT_EQ(a.squadSize, 15u);
    EXPECT_EQ(a.unlisted + a.listed, 15u);
    // 4-4-2: the two central midfielders (11, 14) and the two strikers (6, 15) share a group each...
    uint32_t places = 0;
    for (uint32_t g = 0; g < a.groupCount; ++g)
        places += a.groups[g].places;
    EXPECT_EQ(places, 11u);
    // ... and the left midfielder's group (9) also lists the other left-sided midfielders, best first; the
    // injured one is left out.
    const cClub::SquadAnalysis::Group* left = nullptr;
    for (uint32_t g = 0; g < a.groupCount; ++g)
        if (a.groups[g].position == 9) left = &a.groups[g];
    ASSERT_NE(left, nullptr);
    ASSERT_EQ(left->count, 3u);
    EXPECT_EQ(left->entries[0].player, squad[5]);
    EXPECT_EQ(left->entries[1].player, squad[13]);
    EXPECT_EQ(left->entries[2].player, squad[11]);
    EXPECT_FLOAT_EQ(left->entries[0].score, 65 * 1.1f);

    club.AnalyseSquad(a, true);
    for (uint32_t g = 0; g < a.groupCount; ++g)
        if (a.groups[g].position == 9)
        {
            EXPECT_EQ(a.groups[g].count, 4u);
        }
}

// The groups come from what the club worked out for its tactic's codes before: a tactic changed in place, at
// any of its places, must give the analysis of the new codes, and the old codes back give the old analysis.
TEST_F(SelectionTest, AnalysisFollowsTheTacticsCodesChangedInPlace)
{
    const std::vector<RecordRef> squad = FormationSquad({9, 12, 16, 5});
    cTactic& tactic = *club.GetTacticSlot();
    const auto analyse = [&]
    {
        cClub::SquadAnalysis a;
        club.AnalyseSquad(a, false);
        return a;
    };
    const auto same = [](const cClub::SquadAnalysis& x, const cClub::SquadAnalysis& y)
    {
        if (x.squadSize != y.squadSize || x.listed != y.listed || x.unlisted != y.unlisted ||
            x.groupCount != y.groupCount)
            return false;
        for (uint32_t g = 0; g < x.groupCount; ++g)
        {
            const auto &gx = x.groups[g], &gy = y.groups[g];
            if (gx.position != gy.position || gx.places != gy.places || gx.count != gy.count) return false;
            for (uint32_t e = 0; e < gx.count; ++e)
                if (gx.entries[e].score != gy.entries[e].score || gx.entries[e].player != gy.entries[e].player)
                    return false;
        }
        return true;
    };
    const cClub::SquadAnalysis before = analyse();
    ASSERT_GT(before.groupCount, 2u);

    // Ten strikers' places behind the goalkeeper: two groups, the best striker first.
    for (int32_t p = 1; p < cTactic::kPlaceCount; ++p)
        tactic.Place(p).code = 6;
    const cClub::SquadAnalysis strikers = analyse();
    ASSERT_EQ(strikers.groupCount, 2u);
    EXPECT_EQ(strikers.groups[0].places, 1u);
    EXPECT_EQ(strikers.groups[1].position, 6);
    EXPECT_EQ(strikers.groups[1].places, 10u);
    EXPECT_EQ(strikers.groups[1].entries[0].player, squad[9]);
    EXPECT_FLOAT_EQ(strikers.groups[1].entries[0].score, 61 * 1.1f);

    for (int32_t p = 0; p < cTactic::kPlaceCount; ++p)
        tactic.Place(p).code = static_cast<uint8_t>(kFourFourTwo[static_cast<size_t>(p)]);
    EXPECT_TRUE(same(analyse(), before));

    // Only the last place changed: a second goalkeeper's place, and the striker who stood there gone.
    tactic.Place(cTactic::kPlaceCount - 1).code = 5;
    const cClub::SquadAnalysis keepers = analyse();
    EXPECT_FALSE(same(keepers, before));
    uint32_t places = 0;
    for (uint32_t g = 0; g < keepers.groupCount; ++g)
    {
        places += keepers.groups[g].places;
        if (keepers.groups[g].position == 5)
        {
            EXPECT_EQ(keepers.groups[g].places, 2u);
        }
    }
    EXPECT_EQ(places, 11u);
    tactic.Place(cTactic::kPlaceCount - 1).code = 15;
    EXPECT_TRUE(same(analyse(), before));
}

TEST_F(SelectionTest, AfterMatchesADroppedRegularIsMarkedAndAnOutOfFormOneUnsettled)
{
    const std::vector<RecordRef> squad = FormationSquad({9});
    cPlayer& regular = *squad[4].GetPlayer();
    for (int32_t m = 0; m < 11; ++m)
        club.UpdateSquadAfterMatch(&squad[4], 1);
    EXPECT_NE(regular.GetSquadStatus(), 8);
    club.UpdateSquadAfterMatch(&squad[0], 1);
    EXPECT_EQ(regular.GetSquadStatus(), 8);

    // A computer club's 24-year-old above 85 % of its rating, in poor form (3 of 20): 1 in 50 a match.
    MakeSquad({{9, 60}, {5, 20}});
    cPlayer& player = *club.Personnel().GetSquad().Get(0).GetPlayer();
    club.Personnel().GetSquad().Get(1).GetPlayer()->SetBirthDate(Core().clock.GetTime() - 10 * 525600u);
    player.SetBirthDate(Core().clock.GetTime() - 24 * 525600u - 100 * 1440u);
    ASSERT_EQ(player.GetAge(), 24);
    club.SetRatingByte(50);
    ASSERT_FALSE(club.IsHumanManaged());
    const auto seedWhere = [](bool hit)
    {
        for (uint32_t s = 1;; ++s)
        {
            uint32_t state = s;
            if ((GameRandom::Next(state) % 50 == 0) == hit) return s;
        }
    };
    for (bool hit : {false, true})
    {
        player.SetSquadStatus(1);
        player.Fields().recentCount = 20;
        player.Fields().recentMask = 0x7; // after this match's shift: 3 of the last 20
        SetRandomSeed(seedWhere(hit));
        club.UpdateSquadAfterMatch(nullptr, 0);
        ASSERT_EQ(player.GetRecentFormPercent(), 15);
        EXPECT_EQ(player.GetSquadStatus(), hit ? 0x0004 : 1) << hit;
    }
}

// A player who has just served his ban is passed over by the next match's record, and by that one only.
TEST_F(SelectionTest, AServedBanPassesAPlayerOverForOneMatch)
{
    const std::vector<RecordRef> squad = FormationSquad({});
    cPlayer& player = *squad[4].GetPlayer();
    const RecordRef league = club.GetLeagueRef();
    player.Discipline().AddRedCard(league, squad[4]);
    player.Discipline().SetSuspensionStart(1); // in force from the past, not from tomorrow
    ASSERT_TRUE(player.Discipline().IsSuspended(league));
    for (int32_t m = 0; m < 16 && player.Discipline().IsSuspended(league); ++m)
        player.Discipline().ServeMatch(league, squad[4]);
    ASSERT_TRUE(player.Discipline().HasServedSuspension());
    const uint32_t count = player.Fields().recentCount;
    ASSERT_LT(count, 19u);

    club.UpdateSquadAfterMatch(&squad[4], 1);
    EXPECT_EQ(player.Fields().recentCount, count);
    EXPECT_FALSE(player.Discipline().HasServedSuspension());
    club.UpdateSquadAfterMatch(&squad[4], 1);
    EXPECT_EQ(player.Fields().recentCount, count + 1);
}

TEST_F(SelectionTest, FillingASquadMakesTheMissingKeeperFirst)
{
    std::vector<std::pair<int32_t, int32_t>> spec;
    for (int32_t i = 0; i < 14; ++i)
        spec.push_back({kFourFourTwo[static_cast<size_t>(1 + i % 10)], 50});
    MakeSquad(spec);
    const int32_t made = club.FillSquadTo16(club.GetLeagueRef());
    const RecordRefList& squad = club.Personnel().GetSquad();
    if (made == 14) GTEST_SKIP() << "the players table can make no more generated players";
    EXPECT_EQ(made, 16);
    ASSERT_EQ(squad.GetLength(), 16);
    EXPECT_EQ(squad.Get(14).GetPlayer()->GetPosition(), 5);
    EXPECT_EQ(squad.Get(14).GetPlayer()->GetCountryRef(), *club.GetCountryRef());
    EXPECT_EQ(club.FillSquadTo16(club.GetLeagueRef()), 16);
    EXPECT_TRUE(club.HasFullSquad(club.GetLeagueRef()));
}

TEST_F(SelectionTest, SetPieceTakersComeFromTheElevenAndACaptainAmongThemStays)
{
    const std::vector<RecordRef> squad = FormationSquad({1, 9, 6, 5, 11});
    // Without a manager the club picks from its own selection.
    club.Personnel().SetManagerRef(RecordRef());
    club.ClearSetPieceTakers();
    club.PickSetPieceTakers();
    for (int32_t role = 0; role < cClub::kSetPieceRoleCount; ++role)
    {
        const RecordRef taker = club.GetSetPieceTaker(role);
        ASSERT_TRUE(taker.IsSet()) << role;
        const int32_t place = Lineup().FindStarter(taker);
        EXPECT_GE(place, 1) << role; // never the goalkeeper
    }
    EXPECT_EQ(club.GetSetPieceTaker(1), club.GetSetPieceTaker(2));
    EXPECT_EQ(club.GetSetPieceTaker(3), club.GetSetPieceTaker(5));
    EXPECT_EQ(GetPositionCategory(club.GetSetPieceTaker(6).GetPlayer()->GetPosition()), kPositionCategoryDEF);

    // A captain among the starters keeps the role even when another scores more.
    club.SetSetPieceSlot(0, squad[1]);
    club.PickSetPieceTaker(0);
    EXPECT_EQ(club.GetSetPieceTaker(0), squad[1]);
    // One on the bench does not.
    club.SetSetPieceSlot(0, squad[15]);
    club.PickSetPieceTaker(0);
    EXPECT_NE(club.GetSetPieceTaker(0), squad[15]);
    EXPECT_GE(Lineup().FindStarter(club.GetSetPieceTaker(0)), 1);

    club.ClearSetPieceTaker(4);
    EXPECT_FALSE(club.GetSetPieceTaker(3).IsSet());
    EXPECT_FALSE(club.GetSetPieceTaker(5).IsSet());
    EXPECT_TRUE(club.GetSetPieceTaker(7).IsSet());
}

// Picking every role at once reuses a selection found complete: the takers are those each role picked on its
// own finds, whether the selection is complete, picked anew first (marked changed), or never complete (no
// bench to fill), with the manager's pick or the club's own.
TEST_F(SelectionTest, AllRolesAtOnceMatchEachRolePickedOnItsOwn)
{
    struct Case
    {
        const char* name;
        bool manager;
        std::vector<int32_t> extra;
        bool changed;
    };
    const RecordRef manager = club.Personnel().GetManagerRef();
    const std::vector<Case> cases = {
        {"complete, manager", true, {1, 9, 6, 5, 11}, false},
        {"picked anew, manager", true, {1, 9, 6, 5, 11}, true},
        {"never complete, manager", true, {}, false},
        {"complete, club", false, {1, 9, 6, 5, 11}, false},
        {"picked anew, club", false, {1, 9, 6, 5, 11}, true},
        {"never complete, club", false, {}, false},
    };
    for (const Case& c : cases)
    {
        FormationSquad(c.extra);
        club.Personnel().SetManagerRef(c.manager ? manager : RecordRef());
        Pick();
        const auto takers = [&](bool together)
        {
            Lineup().SetChanged(c.changed ? 1 : 0);
            club.ClearSetPieceTakers();
            std::vector<RecordRef> out;
            if (together)
                club.PickSetPieceTakers();
            else
                for (int32_t role = 0; role < cClub::kSetPieceRoleCount; ++role)
                    club.PickSetPieceTaker(role);
            for (int32_t role = 0; role < cClub::kSetPieceRoleCount; ++role)
                out.push_back(club.GetSetPieceTaker(role));
            return out;
        };
        const std::vector<RecordRef> alone = takers(false);
        EXPECT_TRUE(alone[7].IsSet()) << c.name;
        EXPECT_EQ(takers(true), alone) << c.name;
    }
}

// A role nobody in the eleven can take is emptied, not left to a former holder who is no longer the club's:
// with no defender among the starters there is no one for role 6.
// Without a defender among the starters nobody wins the deep free kicks: the role keeps its holder, even one
// of another club left behind by a move (the match finds him on no pitch and picks its own taker).
TEST_F(SelectionTest, ARoleWithoutACandidateKeepsItsHolder)
{
    FormationSquad({1, 9, 6, 5, 11});
    club.Personnel().SetManagerRef(RecordRef());
    club.ClearSetPieceTakers();
    club.PickSetPieceTakers();
    const RecordRef defender = club.GetSetPieceTaker(6);
    ASSERT_TRUE(defender.IsSet());
    PlayerPosition midfield = 0;
    const RecordRefList& squad = club.Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength() && midfield == 0; ++i)
        if (GetPositionCategory(squad.Get(i).GetPlayer()->GetPosition()) == kPositionCategoryMID)
            midfield = squad.Get(i).GetPlayer()->GetPosition();
    ASSERT_NE(midfield, 0);
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (cPlayer* p = squad.Get(i).GetPlayer(); GetPositionCategory(p->GetPosition()) == kPositionCategoryDEF)
            p->SetPosition(midfield);
    // The role names a player of another club, as after a move that left it behind.
    RecordRef outsider;
    for (const cPlayer& p : Core().players)
        if (!outsider.IsSet() && p.GetClubRef().IsSet() && !(p.GetClubRef() == club.GetRef())) outsider = p.GetRef();
    ASSERT_TRUE(outsider.IsSet());
    for (int32_t slot = 0; slot < cClub::kSetPieceRoleCount; ++slot)
        if (club.GetSetPieceSlot(slot) == defender) club.SetSetPieceSlot(slot, outsider);
    ASSERT_EQ(club.GetSetPieceTaker(6), outsider);
    club.PickSetPieceTaker(6);
    EXPECT_EQ(club.GetSetPieceTaker(6), outsider);
}

// --- Squad listings

TEST_F(SelectionTest, ListingsOfAvailableInjuredAndTopScorer)
{
    const std::vector<RecordRef> squad = FormationSquad({});
    squad[1].GetPlayer()->Injury().Start(3, 0);
    squad[2].GetPlayer()->Injury().Start(3, 0);
    squad[2].GetPlayer()->Fields().flags |= 0x4000; // in treatment
    squad[3].GetPlayer()->Discipline().SetSuspensionStart(1);

    const RecordRef league(1, kKindLeague);
    RecordRefList list(5);
    EXPECT_EQ(club.Personnel().ListAvailablePlayers(&list, league), 8);
    EXPECT_EQ(list.GetLength(), 5); // filled while it has room
    EXPECT_EQ(club.Personnel().ListAvailablePlayers(nullptr, RecordRef()), 9); // no competition: no bans
    // The count that stops early: the injured are passed over, and it stops only once it has enough.
    EXPECT_EQ(club.Personnel().CountAvailablePlayers(9), 9);
    EXPECT_EQ(club.Personnel().CountAvailablePlayers(50), 9);
    EXPECT_EQ(club.Personnel().CountAvailablePlayers(3), 3);

    RecordRefList injured;
    EXPECT_EQ(club.Personnel().ListInjuredPlayers(&injured, false, 0), 2);
    EXPECT_EQ(injured.Get(0), squad[1]);
    EXPECT_EQ(club.Personnel().ListInjuredPlayers(nullptr, true, 0), 1);
    RecordRefList treated;
    EXPECT_EQ(club.Personnel().ListInjuredByFlag(treated, true), 1);
    EXPECT_EQ(treated.Get(0), squad[2]);
    const int32_t grade = GetInjuryType(3).grade;
    EXPECT_EQ(club.Personnel().CountInjuredOfGrade(grade), 2);

    EXPECT_EQ(club.Personnel().GetTopScorer(), RecordRef());
    EXPECT_EQ(club.Personnel().GetTacticForRef(RecordRef(4, kKindTactic)), Core().tactics.GetSlot(4));
}

TEST_F(SelectionTest, BestPlayersByAbilityAndCategory)
{
    // Positions and abilities: a keeper of 40, defenders of 50, 70 and 60, a midfielder of 90, a striker of 70.
    const std::vector<RecordRef> squad = MakeSquad({{5, 40}, {1, 50}, {7, 70}, {8, 60}, {9, 90}, {6, 70}});
    RecordRef top[3];
    club.Personnel().GetTopThreePlayers(top);
    EXPECT_EQ(top[0], squad[4]);
    EXPECT_EQ(top[1], squad[2]); // the first of the two 70s; the later one does not displace it
    EXPECT_EQ(top[2], squad[5]);
    EXPECT_TRUE(club.IsTopThreePlayer(squad[5]));
    EXPECT_FALSE(club.IsTopThreePlayer(squad[3]));
    EXPECT_TRUE(club.IsAmongBestFifteen(squad[0]));

    // Defenders sorted among the places they hold; the others stay where they are.
    RecordRef best[6];
    EXPECT_TRUE(club.Personnel().GetBestPlayers(best, 6, squad[1], 1));
    const RecordRef expected[6] = {squad[0], squad[2], squad[3], squad[1], squad[4], squad[5]};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(best[i], expected[i]) << i;
    EXPECT_FALSE(club.Personnel().GetBestPlayers(best, 2, squad[1], 5));
    EXPECT_EQ(best[0], squad[4]);

    EXPECT_EQ(club.Personnel().CountWithStatus(0x0001), 6);
    EXPECT_EQ(club.Personnel().CountTransferListed(), 0);
    EXPECT_EQ(club.Personnel().GetBestPerformer(), RecordRef());
    int32_t bookings = -1, sendingsOff = -1;
    club.Personnel().CountSeasonCards(&bookings, &sendingsOff);
    EXPECT_EQ(bookings, 0);
    EXPECT_EQ(sendingsOff, 0);
    EXPECT_EQ(club.GetMedicalScore(), 0); // a computer club
}
