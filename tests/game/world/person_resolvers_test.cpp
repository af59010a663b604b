// A person's reference resolves through his own record: his club, his country, his club's staff, his name;
// and the skills the character-skill table holds, on a small real game with a human manager.
#include <gtest/gtest.h>

#include <string>

#include "game/clubs/club.h"
#include "game/people/coach.h"
#include "game/people/person_skills.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "support/test_game.h"

namespace
{
std::string Name(const RecordRef& ref)
{
    char buffer[64] = "untouched";
    ref.GetName(buffer, sizeof buffer);
    return buffer;
}

class PersonResolvers : public TestGameTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(game.JoinAsManager(1), 0);
        user = Core().users.GetCurrentUser();
        ASSERT_NE(user, nullptr);
        userClub = Core().clubs.Get(1);
        // A computer club with a squad and a manager.
        for (int32_t i = 2; i <= Core().clubs.GetHighestIndex() && !other; ++i)
            if (cClub* club = Core().clubs.Get(i); club && club->Personnel().GetSquad().GetLength() > 0 &&
                                                   club->Personnel().GetManagerRef().IsSet())
                other = club;
        ASSERT_NE(other, nullptr);
    }

    cUserManager* user = nullptr;
    cClub* userClub = nullptr;
    cClub* other = nullptr;
};
} // namespace

TEST_F(PersonResolvers, APersonIsOfHisClubAndHisCountry)
{
    const cClubPersonnel& staff = userClub->Personnel();
    const RecordRef player = other->Personnel().GetSquad().Get(0);
    const RecordRef people[] = {player,
                                other->Personnel().GetManagerRef(),
                                staff.GetScoutRef(),
                                staff.GetCoachRef(),
                                staff.GetPhysioRef(),
                                user->GetRef()};
    for (const RecordRef& ref : people)
    {
        SCOPED_TRACE(testing::Message() << "{" << ref.index << ", " << ref.kind << "}");
        const cPerson* person = ref.GetPerson();
        ASSERT_NE(person, nullptr);
        ASSERT_TRUE(person->GetClubRef().IsSet());
        EXPECT_EQ(ref.ClubOf(), person->GetClubRef().GetClub());
        EXPECT_EQ(ref.ClubRefOf(), person->GetClubRef());
        EXPECT_EQ(ref.CountryOf(), person->GetCountryRef().GetCountry());
        EXPECT_NE(ref.CountryOf(), nullptr);
    }

    // His club's staff, through him.
    EXPECT_EQ(RecordRef(player).ManagerOf(), other->Personnel().GetManagerRef().GetManager());
    EXPECT_EQ(staff.GetScoutRef().CoachOf(), staff.GetCoachRef().GetCoach());
    EXPECT_EQ(user->GetRef().ScoutOf(), staff.GetScoutRef().GetScout());
    EXPECT_EQ(user->GetRef().PhysioOf(), staff.GetPhysioRef().GetPhysio());
    EXPECT_EQ(staff.GetCoachRef().ManagerOf(), user);

    // A person without a club has none, nor its staff; his country is still his.
    cPlayer* free = player.GetPlayer();
    other->Personnel().RemovePerson(player, 0);
    EXPECT_EQ(player.ClubOf(), nullptr);
    EXPECT_EQ(player.ManagerOf(), nullptr);
    EXPECT_EQ(player.CountryOf(), free->GetCountryRef().GetCountry());
    // A person kind without a table, and an index beyond a table, name nothing.
    EXPECT_EQ(RecordRef(5, 5).ClubOf(), nullptr);
    EXPECT_EQ(RecordRef(5, 5).CountryOf(), nullptr);
    EXPECT_EQ(RecordRef(0xFFFF, kKindPlayer).ClubOf(), nullptr);
}

TEST_F(PersonResolvers, PeopleAndSkillsAreNamed)
{
    const cClubPersonnel& staff = userClub->Personnel();
    cPlayer* player = other->Personnel().GetSquad().Get(0).GetPlayer();
    ASSERT_NE(player, nullptr);
    const RecordRef manager = other->Personnel().GetManagerRef();

    EXPECT_EQ(Name(player->GetRef()), player->FormatShortName());
    EXPECT_EQ(Name(manager), manager.GetPerson()->FormatFullName());
    EXPECT_EQ(Name(staff.GetScoutRef()), staff.GetScoutRef().GetPerson()->FormatFullName());
    EXPECT_FALSE(Name(staff.GetScoutRef()).empty());
    // Any user reference names the current human manager.
    EXPECT_EQ(Name(RecordRef(9, kKindUser)), user->FormatFullName());

    // An inactive player shows only his kind.
    player->SetActive(0);
    EXPECT_EQ(Name(player->GetRef()), player->GetRef().GetKindName());

    // The coach of the human manager's club has skills: each resolves, by kind 67 only, and is named by its
    // type.
    const cCoach* coach = staff.GetCoachRef().GetCoach();
    ASSERT_NE(coach, nullptr);
    ASSERT_NE(coach->GetSkills(), nullptr);
    ASSERT_GT(coach->GetSkills()->GetCount(), 0);
    const cPersonSkill* skill = coach->GetSkills()->GetSkillAt(0);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->GetRef().GetSkill(), skill);
    EXPECT_EQ(RecordRef(skill->GetRef().index, kKindPlayer).GetSkill(), nullptr);
    EXPECT_EQ(Name(skill->GetRef()), skill->GetTypeName());
    EXPECT_EQ(RecordRef(cAllSkillsTable::kCapacity + 1, kKindPersonSkill).GetSkill(), nullptr);
}
