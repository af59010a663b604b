#include <gtest/gtest.h>

#include <vector>

#include "game/clubs/lineup.h"
#include "game/people/player.h"
#include "player_world_fixture.h"
#include "skills_fixture.h"

TEST_F(PlayerWorldTest, LeavingAHumanManagersClub)
{
    cPlayer& p = MakePlayer(1, humanRef);
    const RecordRef self = p.GetRef(), other(2, kKindPlayer);
    human.SetSetPieceSlot(0, self);
    human.SetSetPieceSlot(7, self);
    human.SetSetPieceSlot(3, other);
    p.SetClub(RecordRef());
    EXPECT_FALSE(p.cPerson::GetClubRef().IsSet());
    EXPECT_EQ(p.GetSquadStatus(), 0x0400); // released
    EXPECT_FALSE(human.GetSetPieceSlot(0).IsSet());
    EXPECT_FALSE(human.GetSetPieceSlot(7).IsSet());
    EXPECT_EQ(human.GetSetPieceSlot(3), other);
    EXPECT_EQ(players.log, (std::vector<std::string>{"budget {9,15}", "user-forgets {1,3}",
                                                     "physio-drops {1,3}", "close-offers {1,3}"}));
    EXPECT_EQ(persons.log, (std::vector<std::string>{"delete-about {1,3}", "delete-subject {1,3}",
                                                     "delete-about {1,3}", "delete-subject {1,3}"}));
}

TEST_F(PlayerWorldTest, LeavingAComputerClubOrNone)
{
    // While a save is loading or saving the budget band waits; a computer club has no user lists to clear.
    players.saveBusy = true;
    cPlayer& p = MakePlayer(1, computerRef);
    p.SetClub(humanRef);
    EXPECT_EQ(p.cPerson::GetClubRef(), humanRef);
    EXPECT_EQ(p.GetSquadStatus(), 1); // a club to go to releases nobody
    EXPECT_EQ(players.log, (std::vector<std::string>{"physio-drops {1,3}", "close-offers {1,3}"}));

    // A player without a club only has his offers closed.
    players.log.clear();
    cPlayer& free = MakePlayer(2);
    free.LeaveClub();
    EXPECT_EQ(players.log, std::vector<std::string>{"close-offers {2,3}"});
}

TEST_F(PlayerWorldTest, SettingTheReferenceTiesTheSkillsToThePeak)
{
    cPlayer p;
    p.SetBaselineAbility(40);
    p.SetPeakAbility(80);
    p.SetStoredSkill(1, 30);
    p.SetBirthDate(persons.now - 35 * cPerson::kMinutesPerYear);
    p.SetRef(RecordRef());
    EXPECT_EQ(p.GetStoredSkill(1), 30);
    EXPECT_EQ(p.GetPeakAbility(), 80);
    // A set reference estimates the peak from the baseline (a 35-year-old is past his peak: above 40) and
    // scales the skills by peak / baseline.
    p.SetRef(RecordRef(4, kKindPlayer));
    EXPECT_EQ(p.GetRef(), RecordRef(4, kKindPlayer));
    const int32_t peak = p.GetPeakAbility();
    EXPECT_GT(peak, 40);
    EXPECT_EQ(p.GetStoredSkill(1), static_cast<int32_t>(30.0f * (static_cast<float>(peak) / 40.0f)));
    EXPECT_EQ(p.GetBaselineAbility(), 40);
}

TEST_F(PlayerWorldTest, StaffMessageNamesTheBuyingClub)
{
    cPlayer& p = MakePlayer(1, computerRef);
    p.PostStaffMessage();
    players.offeringClub = humanRef;
    p.PostStaffMessage();
    ASSERT_EQ(players.Types(), (std::vector<int32_t>{cPlayer::kMessageStaff, cPlayer::kMessageStaffOffer}));
    EXPECT_EQ(players.messages[0].object, p.GetRef());
    EXPECT_EQ(players.messages[1].args[0], humanRef);
    // Without the game's player world the message goes where every person's messages go.
    SetPlayerWorld(nullptr);
    p.PostStaffMessage();
    EXPECT_EQ(persons.log, std::vector<std::string>{"post 321 {1,3}"});
}

TEST_F(PlayerWorldTest, SortingPlayerReferences)
{
    const int32_t abilities[] = {50, 80, 65};
    const int32_t values[] = {300, 100, 200};
    const PlayerPosition positions[] = {6, 5, 1};
    for (uint16_t i = 0; i < 3; ++i)
    {
        cPlayer& p = MakePlayer(static_cast<uint16_t>(i + 1));
        p.SetPeakAbility(abilities[i]);
        p.Fields().valuation = values[i];
        p.SetPosition(positions[i]);
    }
    auto sorted = [](RecordRefList::CompareFunction compare)
    {
        RecordRefList list(6);
        for (const RecordRef& ref : {RecordRef(1, kKindPlayer), RecordRef(7, kKindClub),
                                     RecordRef(2, kKindPlayer), RecordRef(), RecordRef(3, kKindPlayer)})
            list.Append(ref);
        list.Sort(compare);
        std::vector<uint32_t> order;
        for (int32_t i = 0; i < list.GetLength(); ++i)
            order.push_back(list.Get(i).ToWord());
        return order;
    };
    const uint32_t club = RecordRef(7, kKindClub).ToWord(), none = 0;
    const uint32_t p1 = RecordRef(1, kKindPlayer).ToWord(), p2 = RecordRef(2, kKindPlayer).ToWord(),
                   p3 = RecordRef(3, kKindPlayer).ToWord();
    EXPECT_EQ(sorted(ComparePlayersByValue), (std::vector<uint32_t>{club, none, p1, p3, p2}));
    EXPECT_EQ(sorted(ComparePlayersByAbility), (std::vector<uint32_t>{club, none, p2, p3, p1}));
    // By the place of the abbreviation texts; whatever that order, non-players come first and the players
    // follow it.
    const std::vector<uint32_t> byPosition = sorted(ComparePlayersByPosition);
    EXPECT_EQ(byPosition[0], club);
    EXPECT_EQ(byPosition[1], none);
    for (size_t i = 3; i < byPosition.size(); ++i)
        EXPECT_LE(ComparePlayersByPosition(&byPosition[i - 1], &byPosition[i]), 0);
}

TEST_F(PlayerWorldTest, SkillTwentyAfterAMatch)
{
    cPlayer& p = MakePlayer(1, computerRef, 8);
    p.SetDevelopmentFactor(128);
    p.SetStoredSkill(20, 61);
    const RecordRef fixture(5, kKindFixture);
    // No such fixture, or not played yet: nothing.
    EXPECT_EQ(p.UpdateSkill20AfterMatch(fixture), 0);
    PlayerFixtureFacts facts;
    players.fixtures[fixture.ToWord()] = facts;
    EXPECT_EQ(p.UpdateSkill20AfterMatch(fixture), 0);
    EXPECT_EQ(p.UpdateSkill20AfterMatch(RecordRef()), 0);
    // He played: skill 20 is stored again for its present effective value (31 at half factor).
    facts.played = facts.inLineup = true;
    facts.minutes = 90;
    players.fixtures[fixture.ToWord()] = facts;
    EXPECT_EQ(p.UpdateSkill20AfterMatch(fixture), 1);
    EXPECT_EQ(p.GetStoredSkill(20), p.StoredSkillFor(31));
    EXPECT_EQ(p.ScaleSkill(p.GetStoredSkill(20), 0), 31);
    // Without a club nothing is stored.
    cPlayer& free = MakePlayer(2, {}, 8);
    free.SetStoredSkill(20, 61);
    EXPECT_EQ(free.UpdateSkill20AfterMatch(fixture), 0);
    EXPECT_EQ(free.GetStoredSkill(20), 61);
}

// --- Training bonuses with a real skill list

namespace
{
cCharacter* s_owner = nullptr;
cCharacter* OwnerLookup(const RecordRef&)
{
    return s_owner;
}

class PlayerTrainingBonusTest : public SkillsTest
{
protected:
    void SetUp() override
    {
        SkillsTest::SetUp();
        std::vector<content::CharSkillTypeSource> types;
        for (uint32_t id = 1; id <= 17; ++id)
            types.push_back(SkillType(id, content::CharSkillTypeSource::kPlayers, "", 1, 2));
        ASSERT_EQ(LoadTypes(types), 0);
        persons.clubs = {{computerRef.ToWord(), &computer}, {humanRef.ToWord(), &human}};
        human.SetHumanManaged(true);
        SetPersonWorld(&persons);
        SetSkillOwnerLookup(OwnerLookup);
    }
    void TearDown() override
    {
        s_owner = nullptr;
        SetPersonWorld(nullptr);
        SkillsTest::TearDown();
    }

    // A player with a full skill list whose type-7 skill is at the top rating.
    void Train(cPlayer& p)
    {
        p.cPerson::SetRef(RecordRef(1, kKindPlayer));
        p.SetRating(cCharacter::kFullRating);
        ASSERT_EQ(p.CreateSkills(&p), 1);
        cPersonSkill* skill = p.FindSkill(7);
        ASSERT_NE(skill, nullptr);
        skill->rating = cPersonSkill::kMaxRating;
        s_owner = &p;
    }

    const RecordRef computerRef{7, kKindClub};
    const RecordRef humanRef{9, kKindClub};
    FakePersons persons;
    cClub computer, human;
};
} // namespace

TEST_F(PlayerTrainingBonusTest, OnlyAtAHumanManagersClubLoanClubFirst)
{
    cPlayer p;
    Train(p);
    p.SetDevelopmentFactor(255);
    p.SetStoredSkill(1, 50);
    struct Case
    {
        RecordRef owner;
        uint16_t loanClub;
        bool bonus;
    } cases[] = {
        {RecordRef(), 0, false},
        {RecordRef(7, kKindClub), 0, false},
        {RecordRef(9, kKindClub), 0, true},
        {RecordRef(7, kKindClub), 9, true},  // on loan to the human manager's club
        {RecordRef(9, kKindClub), 7, false}, // his club's player, loaned to a computer club
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.owner.index * 100 + c.loanClub);
        p.cPerson::SetClubRef(c.owner);
        p.Fields().loanClub = c.loanClub;
        const int32_t bonus = p.GetTrainingBonus7();
        if (c.bonus)
        {
            EXPECT_GT(bonus, 0);
            EXPECT_EQ(p.GetEffectiveSkill1(), 50 + bonus); // skill 1 takes the type-7 bonus
            EXPECT_EQ(p.GetEffectiveSkill2(), p.GetStoredSkill(2) ? p.GetStoredSkill(2) : 1);
        }
        else
        {
            EXPECT_EQ(bonus, 0);
            EXPECT_EQ(p.GetEffectiveSkill1(), 50);
        }
    }
}
