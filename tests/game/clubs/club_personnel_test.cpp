/*
 * Checks how a club's people come and go, and what that does to the people themselves, their
 * contracts and the manager's inbox. Most tests change club 1 of a small game through its
 * personnel object, then look at both sides of the link: the club's posts and lists, and the club
 * reference each person carries. Club 1 starts under a computer manager, so tests that need a
 * human one join the game first. The squad number tests build clubs of their own, so that they
 * know exactly which numbers are worn. The last test passes the personnel through a save record
 * and reads them into a new club.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/contracts.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/lineup.h"
#include "game/clubs/transfer_contract.h"
#include "game/inbox/informer.h"
#include "game/inbox/message_types.h"
#include "game/people/disclosers.h"
#include "game/people/person.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/user_manager.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/packed_bits.h"
#include "record_bytes.h"
#include "support/test_game.h"

using namespace PackedBits;

namespace
{
RecordRef Player(uint16_t i)
{
    return RecordRef(i, kKindPlayer);
}

// Reads the link from the person's side, which can differ from the club's list. A missing person
// and one without a club both give an empty reference.
RecordRef ClubOfPerson(const RecordRef& ref)
{
    const cPerson* person = ref.GetPerson();
    return person ? person->GetClubRef() : RecordRef();
}

// Club 1 of a small game and its personnel.
struct PersonnelFixture : TestGameTest
{
    // The base class is built before this member, so the game must already exist by then. The line
    // order matters too: personnel is reached through club.
    cClub& club = *Core().clubs.Get(1);
    cClubPersonnel& personnel = club.Personnel();

    // Players of the game outside club 1, in index order.
    std::vector<RecordRef> Outsiders(size_t count) const
    {
        std::vector<RecordRef> found;
        for (const cPlayer& player : Core().players)
        {
            // If the game has too few outsiders the list comes back shorter, so callers check its
            // size before they index it.
            if (found.size() == count) break;
            if (!personnel.IsMember(player.GetRef())) found.push_back(player.GetRef());
        }
        return found;
    }

    // The first person of a staff table other than the ones named.
    template <class Table> RecordRef StaffOf(const Table& table, std::vector<RecordRef> except = {}) const
    {
        // He may already work for some club; only the named people are left out. An empty
        // reference means the table has nobody else.
        for (const auto& person : table)
            if (std::find(except.begin(), except.end(), person.GetRef()) == except.end())
                return person.GetRef();
        return {};
    }
};
} // namespace

TEST_F(PersonnelFixture, SquadTakesAHundredPlayersAndLinksEveryOne)
{
    const int32_t before = personnel.GetSquad().GetLength();
    // One player more than there are free places: with 25 in the squad this takes 76, and the last
    // of them finds it full.
    const std::vector<RecordRef> others = Outsiders(static_cast<size_t>(101 - before));
    ASSERT_EQ(static_cast<int32_t>(others.size()), 101 - before);
    // The call answers 1 even for the last player, who gets no place. The return value tells that
    // the kind was handled, not that he is in the squad.
    for (const RecordRef& player : others)
        EXPECT_EQ(personnel.AddPerson(player), 1);
    EXPECT_EQ(personnel.GetSquad().GetLength(), cClubPersonnel::kSquadCapacity);
    EXPECT_TRUE(personnel.IsMember(others[others.size() - 2]));
    // The refused player is still linked to the club.
    EXPECT_FALSE(personnel.IsMember(others.back()));
    EXPECT_EQ(ClubOfPerson(others.back()), club.GetRef());
    EXPECT_EQ(personnel.GetSquadSize(kKindPlayer, true), 100);
    EXPECT_EQ(personnel.GetSquadSize(kKindCoach, false), 1);

    // Leaving frees a place; the next player fits again.
    club.GetLineup()->SetChanged(0);
    EXPECT_EQ(personnel.RemovePerson(others[0], 1), 1);
    EXPECT_FALSE(personnel.IsMember(others[0]));
    EXPECT_EQ(ClubOfPerson(others[0]), RecordRef());
    EXPECT_EQ(club.GetLineup()->IsChanged(), 1);
    personnel.AddPerson(others.back());
    EXPECT_TRUE(personnel.IsMember(others.back()));
    // The list closed up when the other player left, so the newcomer stands at the end, at index
    // 99, and not in the gap.
    EXPECT_EQ(personnel.GetSquad().Get(99), others.back());

    // References that are no person, or no squad player in the last call, are refused with 0.
    EXPECT_EQ(personnel.AddPerson(RecordRef(5, kKindClub)), 0);
    EXPECT_EQ(personnel.AddPerson(RecordRef()), 0);
    EXPECT_EQ(personnel.RemovePerson(RecordRef(5, kKindStadium), 0), 0);
    EXPECT_EQ(personnel.RemoveSquadPlayer(RecordRef(5, kKindCoach)), 0);
}

TEST_F(PersonnelFixture, FormerManagersAndDeparturesKeepTheNewest)
{
    // More managers than the list holds. The newest goes to the front, so place 0 has manager 5,
    // place 1 has 4, and manager 1 drops out.
    for (uint16_t i = 1; i <= 5; ++i)
        personnel.AddFormerManager(RecordRef(i, kKindComputerManager));
    for (int i = 0; i < cClubPersonnel::kFormerManagerCount; ++i)
        EXPECT_EQ(personnel.GetFormerManager(i),
                  RecordRef(static_cast<uint16_t>(5 - i), kKindComputerManager));

    // Eleven departures for ten places: player 11 is at place 0, player 2 at place 9, and player 1
    // is gone.
    for (uint16_t i = 1; i <= 11; ++i)
        personnel.AddDeparture(Player(i));
    EXPECT_EQ(personnel.GetDeparture(0), Player(11));
    EXPECT_EQ(personnel.GetDeparture(9), Player(2));

    // The position counts within the list where the reference was found. Manager 3 follows 5 and
    // 4, and player 9 follows 11 and 10, so both are at place 2.
    int32_t position = -1;
    EXPECT_TRUE(personnel.IsFormerManagerOrDeparture(RecordRef(3, kKindComputerManager), &position));
    EXPECT_EQ(position, 2);
    EXPECT_TRUE(personnel.IsFormerManagerOrDeparture(Player(9), &position));
    EXPECT_EQ(position, 2);
    EXPECT_FALSE(personnel.IsFormerManagerOrDeparture(RecordRef(1, kKindComputerManager)));
    EXPECT_FALSE(personnel.IsFormerManagerOrDeparture(Player(1)));
}

TEST_F(PersonnelFixture, StaffPostsReplaceTheirHolder)
{
    const RecordRef oldCoach = StaffOf(Core().coaches, {personnel.GetCoachRef()});
    // Both coaches must differ from the present one and from each other, or the replacement below
    // would not show.
    const RecordRef newCoach = StaffOf(Core().coaches, {personnel.GetCoachRef(), oldCoach});
    const RecordRef commercial = StaffOf(Core().commercialManagers, {personnel.GetCommercialManagerRef()});
    ASSERT_TRUE(oldCoach.IsSet() && newCoach.IsSet() && commercial.IsSet());
    personnel.AddPerson(oldCoach);
    personnel.AddPerson(commercial);
    // Membership covers the coach but not the commercial manager, although both hold their posts.
    // Use the post itself to ask about the latter.
    EXPECT_TRUE(personnel.IsMember(oldCoach));
    EXPECT_FALSE(personnel.IsMember(commercial));
    EXPECT_EQ(personnel.GetCommercialManagerRef(), commercial);
    EXPECT_EQ(ClubOfPerson(oldCoach), club.GetRef());

    // The post holds one coach, so the newcomer pushes out the old one, whose own link to the club
    // is cleared as well.
    personnel.AddPerson(newCoach);
    EXPECT_EQ(personnel.GetCoachRef(), newCoach);
    EXPECT_FALSE(personnel.IsMember(oldCoach));
    EXPECT_EQ(ClubOfPerson(oldCoach), RecordRef());
    EXPECT_EQ(ClubOfPerson(newCoach), club.GetRef());

    // Hiring needs a person of that kind; the hired one starts work with his skills.
    const RecordRef scout = StaffOf(Core().scouts, {personnel.GetScoutRef()});
    // An index equal to the capacity is one past the last scout. The next call has a good index
    // but the wrong kind. Both are refused before the post changes.
    EXPECT_EQ(personnel.HireScout(RecordRef(cScouts::kCapacity, kKindScout)), 0);
    EXPECT_EQ(personnel.HireScout(RecordRef(scout.index, kKindCoach)), 0);
    EXPECT_EQ(personnel.HireScout(scout), 1);
    EXPECT_EQ(personnel.GetScoutRef(), scout);
    EXPECT_EQ(ClubOfPerson(scout), club.GetRef());
    EXPECT_TRUE(scout.GetPerson()->IsHired());
}

TEST_F(PersonnelFixture, ComputerManagerLeavesOnlyFromHisPost)
{
    const RecordRef manager = personnel.GetManagerRef();
    const RecordRef stranger = Core().clubs.Get(2)->Personnel().GetManagerRef();
    ASSERT_TRUE(manager.IsOfKind(kKindComputerManager) && stranger.IsOfKind(kKindComputerManager));
    // Answers 1 although nothing happens: the stranger keeps his own club and this one keeps its
    // manager. Only the post tells whether someone left.
    EXPECT_EQ(personnel.RemovePerson(stranger, 0), 1);
    EXPECT_EQ(personnel.GetManagerRef(), manager);
    EXPECT_EQ(ClubOfPerson(stranger), RecordRef(2, kKindClub));

    EXPECT_EQ(personnel.RemovePerson(manager, 0), 1);
    EXPECT_EQ(personnel.GetManagerRef(), RecordRef());
    EXPECT_EQ(personnel.GetFormerManager(0), manager);
    // A start time of 0 goes with an empty post, while the leaving time takes the present clock.
    EXPECT_EQ(personnel.GetManagerSince(), 0u);
    EXPECT_EQ(personnel.GetManagerLeft(), Core().clock.GetTime());
    EXPECT_EQ(ClubOfPerson(manager), RecordRef());
}

TEST_F(PersonnelFixture, SigningAManagerFromAnotherClub)
{
    cClub& other = *Core().clubs.Get(2);
    const RecordRef current = personnel.GetManagerRef();
    const RecordRef wanted = other.Personnel().GetManagerRef();
    ASSERT_TRUE(current.IsSet() && wanted.IsOfKind(kKindComputerManager));

    EXPECT_EQ(personnel.SignPerson(RecordRef()), 0);
    // One call does the whole move: the present manager goes to the former managers, the new one
    // leaves club 2 and is listed as former there, and his tactic comes with him.
    EXPECT_EQ(personnel.SignPerson(wanted), 1);
    EXPECT_EQ(personnel.GetManagerRef(), wanted);
    EXPECT_EQ(personnel.GetFormerManager(0), current);
    EXPECT_EQ(other.Personnel().GetManagerRef(), RecordRef());
    EXPECT_EQ(other.Personnel().GetFormerManager(0), wanted);
    EXPECT_EQ(ClubOfPerson(wanted), club.GetRef());
    EXPECT_EQ(club.GetTacticRef(), wanted.GetManager()->GetTacticRef());
}

TEST_F(PersonnelFixture, HumanManagerLeavingHandsTheClubToAComputerManager)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    const RecordRef user = personnel.GetManagerRef();
    ASSERT_TRUE(user.IsOfKind(kKindUser));
    ASSERT_TRUE(club.IsHumanManaged());
    // Makes sure there is a scout to lose, otherwise the empty post after the departure would
    // prove nothing.
    ASSERT_TRUE(personnel.GetScoutRef().IsSet());

    EXPECT_EQ(personnel.RemovePerson(user, 0), 1);
    EXPECT_EQ(personnel.GetScoutRef(), RecordRef());
    EXPECT_FALSE(club.IsHumanManaged());
    EXPECT_TRUE(club.GetDailyUpdateFlag());
    EXPECT_EQ(club.GetProtectedUntil(), Core().clock.GetTime() + cClub::kManagerProtectionMinutes);
    // The post does not stay empty as it does when a computer manager is removed; a computer
    // manager is in it by the time the call returns.
    EXPECT_TRUE(personnel.GetManagerRef().IsOfKind(kKindComputerManager));
    EXPECT_EQ(ClubOfPerson(personnel.GetManagerRef()), club.GetRef());
    EXPECT_EQ(personnel.GetFormerManager(0), user);
    EXPECT_EQ(personnel.GetHumanManagerLeft(), 1u);
}

TEST_F(PersonnelFixture, ReleasesReachThePerson)
{
    // A coach let go for good loses his skills and goes back to the pools as someone new.
    const RecordRef oldCoach = StaffOf(Core().coaches);
    ASSERT_EQ(personnel.HireCoach(oldCoach), 1);
    cPerson& coach = *oldCoach.GetPerson();
    ASSERT_NE(coach.GetSkills(), nullptr);
    EXPECT_EQ(coach.GetDateJoined(), Core().clock.GetTime());
    // A hired member of staff is on the club's books: his expected wage for as many years as his traits score.
    const auto* terms = dynamic_cast<const cStaffContract*>(Core().contracts.FindPersonContract(club.GetRef(), oldCoach));
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(terms->wage, coach.GetExpectedWage());
    // The term is a whole number of 365-day years: a score of 3 gives 3 x 525,600 = 1,576,800
    // minutes.
    EXPECT_EQ(terms->expiry - terms->start, static_cast<uint32_t>(coach.GetTraitScore()) * 525600u);
    EXPECT_EQ(terms->start, Core().clock.GetTime());
    // The name is copied before he goes, because the same record then carries a new person.
    // References to the old coach now lead to someone else.
    const std::string name = coach.FormatFullName();
    EXPECT_EQ(personnel.RemovePerson(oldCoach, 0), 1);
    EXPECT_EQ(coach.GetSkills(), nullptr);
    EXPECT_EQ(coach.GetClubRef(), RecordRef());
    EXPECT_NE(coach.FormatFullName(), name);

    // An appointed manager joins today.
    Core().clock.SetTime(Core().clock.GetTime() + 3 * 1440);
    const RecordRef wanted = Core().clubs.Get(2)->Personnel().GetManagerRef();
    ASSERT_EQ(personnel.SignPerson(wanted), 1);
    EXPECT_EQ(wanted.GetPerson()->GetDateJoined(), Core().clock.GetTime());
}

TEST_F(PersonnelFixture, AHumanManagersDepartureFoldsHisPlayersSkillsIntoTheirRatings)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    ASSERT_GT(personnel.GetSquad().GetLength(), 0);
    cPerson& player = *personnel.GetSquad().Get(0).GetPerson();
    // Detailed skills must exist while the human manager is there, or their absence afterwards
    // would prove nothing.
    ASSERT_NE(player.GetSkills(), nullptr);
    EXPECT_EQ(personnel.RemovePerson(personnel.GetManagerRef(), 0), 1);
    for (int32_t i = 0; i < personnel.GetSquad().GetLength(); ++i)
        EXPECT_EQ(personnel.GetSquad().Get(i).GetPerson()->GetSkills(), nullptr) << i;
    // The skills are gone, but the player is not left without a rating.
    EXPECT_GT(player.GetRating(), 0u);
}

TEST_F(PersonnelFixture, SquadNumbers)
{
    // A position of each category.
    PlayerPosition positionOf[5] = {};
    // Counts downwards, so the lowest position of each category is the one that stays.
    for (int32_t position = 17; position >= 0; --position)
        positionOf[GetPositionCategory(position)] = static_cast<PlayerPosition>(position);
    struct Case
    {
        const char* what;
        PositionCategory category;
        uint8_t own;
        std::vector<uint8_t> taken;
        uint8_t expected;
    };
    std::vector<uint8_t> all;
    for (uint8_t n = 1; n <= 99; ++n)
        all.push_back(n);
    // A free number of his own is kept. If it is taken, the search starts low and depends on the
    // category: the defender passes 2 and 3 and gets 4, the goalkeeper gets 1. With no number, or
    // one above 99, it starts at 30, so with 30 and 31 worn the answer is 32. If all 99 are worn
    // he keeps his own, and two players then share it.
    const Case cases[] = {
        {"defender, 5 taken, 2 and 3 taken", kPositionCategoryDEF, 5, {2, 3, 5}, 4},
        {"own number free", kPositionCategoryATT, 11, {1, 2, 3}, 11},
        {"no number starts at 30", kPositionCategoryGK, 0, {1, 30, 31}, 32},
        {"above 99 starts at 30", kPositionCategoryMID, 150, {}, 30},
        {"goalkeeper", kPositionCategoryGK, 9, {9}, 1},
        {"midfielder", kPositionCategoryMID, 9, {9}, 4},
        {"attacker", kPositionCategoryATT, 9, {9, 7}, 8},
        {"every number taken", kPositionCategoryDEF, 5, all, 5},
    };
    // Up to 99 of them wear the taken numbers, and the one at index 101 joins, so he is never
    // among the others.
    const std::vector<RecordRef> people = Outsiders(102);
    ASSERT_EQ(people.size(), 102u);
    auto setUp = [](const RecordRef& ref, uint8_t own, PlayerPosition position) -> cPlayer&
    {
        cPlayer& player = *ref.GetPlayer();
        player.Fields().loanClub = 0;
        player.Fields().squadNumber = own;
        // Only the low byte holds the position; the rest of the word is kept.
        player.Fields().positionWord = (player.Fields().positionWord & ~0xFFu) | position;
        return player;
    };
    for (const Case& c : cases)
    {
        cClub team;
        cClubPersonnel& squad = team.Personnel();
        size_t next = 0;
        for (uint8_t number : c.taken)
        {
            setUp(people[next], number, positionOf[kPositionCategoryDEF]);
            squad.AddPerson(people[next++]);
        }
        cPlayer& joining = setUp(people[101], c.own, positionOf[c.category]);
        // Switched on only after the others are in. They keep the numbers the case gave them, and
        // only the joining player is numbered.
        squad.SetFlags(cClubPersonnel::kFlagSquadNumbers);
        squad.AddPerson(people[101]);
        EXPECT_EQ(joining.Fields().squadNumber, c.expected) << c.what;
    }

    // On loan he wears his loan-club number; a new one becomes both numbers.
    cClub team;
    cPlayer& first = setUp(people[0], 2, positionOf[kPositionCategoryDEF]);
    first.Fields().loanClub = 9;
    first.Fields().loanSquadNumber = 6;
    team.Personnel().AddPerson(people[0]);
    cPlayer& second = setUp(people[1], 40, positionOf[kPositionCategoryDEF]);
    // Both wear 6 at their loan club, so this one must change. He gets 2, although it is the first
    // player's own number, because a player on loan takes up only the number he wears there.
    second.Fields().loanClub = 9;
    second.Fields().loanSquadNumber = 6;
    team.Personnel().AddPerson(people[1]);
    // Called directly, since this club does not have the numbering flag and adding him changed
    // nothing.
    team.Personnel().AssignSquadNumber(people[1]);
    EXPECT_EQ(second.Fields().squadNumber, 2);
    EXPECT_EQ(second.Fields().loanSquadNumber, 2);
}

// Only the human manager's club numbers its signings, and it still does after its record is saved and loaded;
// without him the club takes players as they come.
TEST_F(PersonnelFixture, TheHumanManagersClubNumbersItsSignings)
{
    const std::vector<RecordRef> people = Outsiders(3);
    ASSERT_EQ(people.size(), 3u);
    const auto signNumberless = [&](cClub& into, const RecordRef& ref)
    {
        cPlayer& player = *ref.GetPlayer();
        player.Fields().loanClub = 0;
        player.Fields().squadNumber = 0;
        // The number was set to 0 just before, so a result other than 0 was given by this signing.
        into.Personnel().AddPerson(ref);
        return player.Fields().squadNumber;
    };
    EXPECT_EQ(signNumberless(club, people[0]), 0) << "a computer club";

    // Being run by a human is what switches the numbering on; the test does not touch the flag
    // itself.
    club.SetHumanManaged(true);
    const uint8_t number = signNumberless(club, people[1]);
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 99);
    for (int32_t i = 0; i < personnel.GetSquad().GetLength(); ++i)
        if (personnel.GetSquad().Get(i) != people[1])
        {
            // The new number must not be worn by anyone else in the squad.
            EXPECT_NE(personnel.GetSquad().Get(i).GetPlayer()->Fields().squadNumber, number);
        }

    std::vector<uint8_t> record(cClub::kSaveRecordSize);
    ASSERT_EQ(club.WriteSaveRecord(record.data(), record.size()), 0);
    cClub loaded;
    ASSERT_EQ(loaded.ReadSaveRecord(record.data(), record.size()), 0);
    // The new club was never told it is run by a human, so the numbering can only have come from
    // the record.
    EXPECT_NE(signNumberless(loaded, people[2]), 0) << "after a load";

    // Handing the club back also clears the flag, so later signings keep the number they bring.
    loaded.SetHumanManaged(false);
    EXPECT_EQ(loaded.Personnel().GetFlags() & cClubPersonnel::kFlagSquadNumbers, 0u);
}

TEST_F(PersonnelFixture, AverageValuePercentIsTheKnowledgeOfTheCategorysPlayers)
{
    // A club without players gives 0 instead of dividing by nobody.
    EXPECT_EQ(cClub().Personnel().GetAverageValuePercent(5), 0.0f);
    // Half of the scale for every squad player, and all of it for the first.
    std::vector<cPlayer*> squad;
    for (int32_t i = 0; i < personnel.GetSquad().GetLength(); ++i)
    {
        cPlayer* player = personnel.GetSquad().Get(i).GetPlayer();
        ASSERT_NE(player, nullptr);
        player->Fields().knowledge = player->GetKnowledgeScale() / 2;
        squad.push_back(player);
    }
    ASSERT_GE(squad.size(), 2u);
    squad[0]->Fields().knowledge = squad[0]->GetKnowledgeScale();
    const int32_t first = GetPositionCategory(squad[0]->GetPosition());
    int32_t sameCategory = 0;
    for (const cPlayer* player : squad)
        sameCategory += GetPositionCategory(player->GetPosition()) == first;
    // Category 5 takes the whole squad. One player at 100 and the rest at 50 average 50 + 50 / n,
    // so 20 players give 52.5. The next check does the same sum over the first player's category
    // alone.
    EXPECT_NEAR(personnel.GetAverageValuePercent(5), 50.0f + 50.0f / squad.size(), 0.01f);
    EXPECT_NEAR(personnel.GetAverageValuePercent(first), 50.0f + 50.0f / sameCategory, 0.01f);

    // The country's average counts the club among its own.
    const cCountry* country = club.GetCountryRef()->GetCountry();
    ASSERT_NE(country, nullptr);
    EXPECT_GT(country->GetAverageRating(5), 0.0f);
}

// The mean of the values of a discloser the user may see over the squad, and the share of the squad seen:
// ability (id 2) shows from knowledge level 3 for another club's players and always for his own.
TEST_F(PersonnelFixture, TheDiscloserAverageCountsOnlyWhatTheUserMaySee)
{
    const RecordRefList& squad = personnel.GetSquad();
    const int32_t n = squad.GetLength();
    ASSERT_GE(n, 3);
    for (int32_t i = 0; i < n; ++i)
        squad.Get(i).GetPlayer()->Fields().knowledge = 0.0f;
    // Starts at an impossible value, so that the 0 below must have been written by the call.
    float share = -1.0f;
    EXPECT_EQ(personnel.GetDiscloserAverage(2, &share), 0);
    EXPECT_EQ(share, 0.0f);

    int32_t sum = 0;
    for (int32_t i = 0; i < 2; ++i)
    {
        cPlayer& player = *squad.Get(i).GetPlayer();
        // Full knowledge of two players and none of the others, so exactly two values may be
        // counted.
        player.Fields().knowledge = player.GetKnowledgeScale();
        sum += static_cast<int32_t>(player.GetAbility() & 0xFF);
    }
    // The mean is over the visible players, not the whole squad, and is cut to a whole number: 61
    // and 64 give 62.
    EXPECT_EQ(personnel.GetDiscloserAverage(2, &share), sum / 2);
    EXPECT_FLOAT_EQ(share, 2.0f / static_cast<float>(n));

    // Club 1 now belongs to the user, so the unknown players count as well and the share rises to
    // 1.
    ASSERT_EQ(game.JoinAsManager(1), 0);
    EXPECT_EQ(personnel.GetDiscloserAverage(2, &share), GetSquadAverageDiscloser(&club, 2, nullptr));
    EXPECT_FLOAT_EQ(share, 1.0f);
}

TEST_F(PersonnelFixture, SquadListingsByFitnessCategoryPositionAndInjury)
{
    const int32_t size = personnel.GetSquad().GetLength();
    ASSERT_GE(size, 3);
    cPlayer& hurt = *personnel.GetSquad().Get(1).GetPlayer();
    hurt.Injury().Start(5, 0);
    ASSERT_TRUE(hurt.Injury().IsActive());

    RecordRefList fit;
    EXPECT_EQ(personnel.ListFitPlayers(fit), size - 1);
    EXPECT_EQ(fit.GetLength(), size - 1);
    EXPECT_FALSE(fit.Contains(hurt.GetRef()));
    // Type 0 stands for an injury of any type, so the one injury of type 5 is counted under 0 and
    // 5 but not under 6.
    EXPECT_EQ(personnel.CountInjuredOfType(0), 1);
    EXPECT_EQ(personnel.CountInjuredOfType(5), 1);
    EXPECT_EQ(personnel.CountInjuredOfType(6), 0);

    // Every player is in the list of his category, and counted at his position.
    int32_t listed = 0;
    for (int32_t category = 1; category <= 4; ++category)
    {
        RecordRefList list;
        const int32_t count = personnel.ListPlayersByCategory(list, category);
        // A list without a capacity is given room for a full squad by the call. A list that has
        // one keeps it, as the list of one place below shows.
        EXPECT_EQ(list.GetCapacity(), cClubPersonnel::kSquadCapacity);
        for (int32_t i = 0; i < count; ++i)
            EXPECT_EQ(GetPositionCategory(list.Get(i).GetPlayer()->GetPosition()), category);
        listed += count;
    }
    const cPlayer& first = *personnel.GetSquad().Get(0).GetPlayer();
    EXPECT_GE(personnel.CountPlayersAtPosition(first.GetPosition()), 1);
    int32_t atPositions = 0;
    // The sum over each value of one byte equals the squad size only if nobody is counted twice or
    // left out.
    for (int32_t position = 0; position < 256; ++position)
        atPositions += personnel.CountPlayersAtPosition(position);
    EXPECT_EQ(atPositions, size);
    EXPECT_LE(listed, size);
    // A full list takes no more.
    RecordRefList one(1);
    EXPECT_LE(personnel.ListPlayersByCategory(one, GetPositionCategory(first.GetPosition())), 1);
}

TEST_F(PersonnelFixture, StaffJobsRunOnTheDayHandedDown)
{
    cGameDay today = cGameDay::From(Core().clock);
    // Only the day handed down moves, not the clock, so the stored day shows which of the two was
    // used.
    today.time += 3 * 1440;
    EXPECT_EQ(personnel.RunStaffJobs(today, 0), 0);
    EXPECT_EQ(personnel.GetLastStaffDay(), today.time);
}

// A human manager's coach past his retirement age announces it, retires on the third day, and the club
// then reminds the manager of the empty post.
TEST_F(PersonnelFixture, AHumanClubsCoachRetiresAndTheClubRemindsTheManagerOfThePost)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    cInformer& inbox = Core().informer;
    // With the filters on, a message could be held back and the checks below would miss it.
    inbox.SetFilters(false);
    const RecordRef coach = personnel.GetCoachRef();
    ASSERT_NE(coach.GetPerson(), nullptr);
    Core().clock.Start(cDateTime(2009, 3, 2));
    // Eighty years of age puts him past retirement at once, so the announcement comes on the first
    // day.
    coach.GetPerson()->SetBirthDate(Core().clock.GetTime() - 80 * GameTime::kMinutesPerYear);

    ASSERT_EQ(game.AdvanceDays(1), 1);
    EXPECT_TRUE(inbox.HasMessageFromOrAbout(kMsgStaffRetiring, coach));
    // Announcing is not leaving: he holds the post until the third day, and the reminder is
    // checked on the fourth.
    EXPECT_EQ(personnel.GetCoachRef(), coach);
    ASSERT_EQ(game.AdvanceDays(2), 2);
    EXPECT_FALSE(personnel.GetCoachRef().IsSet());
    ASSERT_EQ(game.AdvanceDays(1), 1);
    EXPECT_TRUE(inbox.HasMessageFromOrAbout(kMsgNoCoachReminder, club.GetRef()));
}

// New terms for a member of the staff take the place of his old ones and end the inbox's talks about them;
// someone outside the staff gets nothing.
TEST_F(PersonnelFixture, ANewStaffContractReplacesTheOldAndEndsTheTalks)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    cInformer& inbox = Core().informer;
    inbox.SetFilters(false);
    const RecordRef coach = StaffOf(Core().coaches, {personnel.GetCoachRef()});
    const RecordRef outsider = StaffOf(Core().coaches, {personnel.GetCoachRef(), coach});
    // The post stands empty while the inbox offers the candidate; then he is taken on.
    personnel.RemovePerson(personnel.GetCoachRef(), 0);
    ASSERT_NE(inbox.PostMessage(kMsgUserCoachJob, coach), nullptr);
    ASSERT_EQ(personnel.HireCoach(coach), 1);
    cContractList& contracts = Core().contracts;

    cStaffContract terms;
    // These terms are valid in themselves; they are refused because the person does not work for
    // the club, and no contract is stored.
    terms.Init(club.GetRef(), outsider, 123000, 3, Core().clock.GetTime());
    EXPECT_EQ(personnel.ReplaceStaffContract(outsider, terms), 0);
    EXPECT_EQ(contracts.FindPersonContract(club.GetRef(), outsider), nullptr);

    // Hiring him did not remove the message, so its end below comes from the new contract.
    ASSERT_TRUE(inbox.HasMessageOfType(kMsgUserCoachJob));
    terms.Init(club.GetRef(), coach, 123000, 3, Core().clock.GetTime());
    EXPECT_EQ(personnel.ReplaceStaffContract(coach, terms), 1);
    EXPECT_FALSE(inbox.HasMessageOfType(kMsgUserCoachJob));
    // Hiring already gave him a contract. Exactly one left, with the new wage, shows that the old
    // one was replaced and not joined by another.
    int32_t held = 0;
    for (int32_t i = 0; i < contracts.GetCount(); ++i)
        held += contracts.GetAt(i)->person == coach;
    EXPECT_EQ(held, 1);
    const auto* kept = dynamic_cast<const cStaffContract*>(contracts.FindPersonContract(club.GetRef(), coach));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->wage, 123000);
}

// The squad's contracts with the club that end within the years asked, in squad order.
TEST_F(PersonnelFixture, ExpiringContractsAreThoseEndingWithinTheYears)
{
    const uint32_t now = Core().clock.GetTime();
    ASSERT_GE(personnel.GetSquad().GetLength(), 2);
    const RecordRef soon = personnel.GetSquad().Get(0), later = personnel.GetSquad().Get(1);
    // Their real contracts go first, so that these two can be counted only through the ones made
    // below.
    Core().contracts.RemoveAllOfPerson(soon);
    Core().contracts.RemoveAllOfPerson(later);
    const int32_t before = personnel.ListExpiringContracts(nullptr, 2);
    ASSERT_NE(CreateLoanContract(soon, club.GetRef(), 1000, 0, now + 100 * GameTime::kMinutesPerDay), nullptr);
    // 400 days is more than one year and less than two, so this contract is missing from the first
    // question and present in the second. The one of 100 days is in both.
    ASSERT_NE(CreateLoanContract(later, club.GetRef(), 1000, 0, now + 400 * GameTime::kMinutesPerDay), nullptr);

    RecordRefList list(5);
    // Without a list the call only counts. The list has five places, but the player asked about is
    // first in the squad and so gets in even if more contracts run out.
    EXPECT_EQ(personnel.ListExpiringContracts(&list, 1), personnel.ListExpiringContracts(nullptr, 1));
    EXPECT_NE(list.Contains(soon), 0);
    EXPECT_EQ(list.Contains(later), 0);
    EXPECT_EQ(personnel.ListExpiringContracts(nullptr, 2), before + 2);
}

TEST_F(PersonnelFixture, SaveRecordKeepsPostsDatesAndListsButNotTheSquad)
{
    // Empties the squad, so that players 1 to 40 stand in the record at places known beforehand.
    // The first is removed each time because the list closes up.
    while (personnel.GetSquad().GetLength() > 0)
        personnel.RemovePerson(personnel.GetSquad().Get(0), 1);
    for (uint16_t i = 1; i <= 40; ++i)
        personnel.AddPerson(Player(i));
    personnel.AddPerson(RecordRef(3, kKindScout));
    personnel.AddPerson(RecordRef(4, kKindCoach));
    personnel.AddPerson(RecordRef(5, kKindPhysio));
    personnel.AddPerson(RecordRef(6, kKindCommercialManager));
    personnel.AddPerson(RecordRef(7, kKindComputerManager));
    personnel.AddFormerManager(RecordRef(8, kKindUser));
    personnel.AddDeparture(Player(77));
    personnel.SetManagerSince(123'456);

    uint8_t record[cClubPersonnel::kSaveRecordSize];
    ASSERT_EQ(personnel.WriteSaveRecord(record, sizeof record), 0);
    // Only 34 squad references fit; the 35th place is the manager post.
    EXPECT_EQ(GetU32(record, 68 + 4 * 33), Player(34).ToWord());
    // The last squad reference starts at 68 + 4 x 33 = 200 and takes four bytes, so a 35th would
    // overwrite the manager here.
    EXPECT_EQ(GetU32(record, 204), RecordRef(7, kKindComputerManager).ToWord());
    EXPECT_EQ(GetU32(record, 224), club.GetRef().ToWord());
    // The check value, without which a record is not accepted when read.
    EXPECT_EQ(GetU32(record, 228), 31268u);

    cClub loaded;
    ASSERT_EQ(loaded.Personnel().ReadSaveRecord(record, sizeof record), 0);
    const cClubPersonnel& copy = loaded.Personnel();
    // The owner must be the club that was read into, not the one whose reference stands in the
    // record.
    EXPECT_EQ(copy.GetOwner(), &loaded);
    EXPECT_EQ(copy.GetSquad().GetLength(), 0);
    EXPECT_EQ(copy.GetScoutRef(), RecordRef(3, kKindScout));
    EXPECT_EQ(copy.GetCoachRef(), RecordRef(4, kKindCoach));
    EXPECT_EQ(copy.GetPhysioRef(), RecordRef(5, kKindPhysio));
    EXPECT_EQ(copy.GetCommercialManagerRef(), RecordRef(6, kKindCommercialManager));
    EXPECT_EQ(copy.GetManagerRef(), RecordRef(7, kKindComputerManager));
    EXPECT_EQ(copy.GetFormerManager(0), RecordRef(8, kKindUser));
    EXPECT_EQ(copy.GetDeparture(0), Player(77));
    EXPECT_EQ(copy.GetManagerSince(), 123'456u);

    // A post holding a reference of the wrong kind is not written.
    personnel.SetManagerRef(RecordRef(9, kKindScout));
    ASSERT_EQ(personnel.WriteSaveRecord(record, sizeof record), 0);
    EXPECT_EQ(GetU32(record, 204), 0u);

    // One off the expected value, so the record is refused. The scout read earlier is still there,
    // so a refusal does not wipe what was loaded.
    PutU32(record, 228, 31269);
    EXPECT_EQ(loaded.Personnel().ReadSaveRecord(record, sizeof record), cClubPersonnel::kBadCheckValue);
    EXPECT_EQ(loaded.Personnel().GetScoutRef(), RecordRef(3, kKindScout));
    // The check value is still wrong, yet the answer is the one for a record that is too short:
    // the size is tested first.
    EXPECT_EQ(loaded.Personnel().ReadSaveRecord(record, sizeof record - 1), cClubPersonnel::kNoRecord);
}
