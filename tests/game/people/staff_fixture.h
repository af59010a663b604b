#pragma once
// The coach and physio tests' world: a small real game in which a test empties a club, gives it new players
// of its own and hires the tables' coach and physio to it, with the test's own skill types. What the staff
// post is read from the game's inbox.

#include "skills_fixture.h"
#include "support/test_game.h"

#include "game/clubs/club.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/staff_work.h"
#include "game/world/game_core.h"
#include "game/world/record_ref_list.h"

#include <vector>

class StaffTest : public SkillsTest
{
protected:
    void SetUp() override
    {
        SkillsTest::SetUp();
        // A human manager without a club: a test gives him one with SetCurrentClub.
        UserProfileRecord profile;
        ASSERT_TRUE(Core().users.AddUser(profile, 1).IsSet());
        Core().informer.Clear();
    }

    cGameCore& Core() const { return game.Core(); }
    uint32_t Now() const { return Core().clock.GetTime(); }
    cGameDay Today(bool newWeek = false) const
    {
        cGameDay day = cGameDay::From(Core().clock);
        day.newWeek = newWeek;
        return day;
    }

    // The human manager's club, without the side effects of joining it.
    void SetCurrentClub(const RecordRef& club) { Core().users.GetCurrentUser()->cPerson::SetClubRef(club); }

    // The club with the index, its squad and staff let go, its rating byte and human flag set.
    cClub& MakeClub(uint16_t index, uint8_t rating, bool human)
    {
        cClub* club = Core().clubs.Get(index);
        EXPECT_NE(club, nullptr) << "club " << index;
        cClubPersonnel& personnel = club->Personnel();
        while (personnel.GetSquad().GetLength() > 0)
            personnel.RemovePerson(personnel.GetSquad().Get(0), 0);
        for (const RecordRef staff : {personnel.GetCoachRef(), personnel.GetPhysioRef()})
            if (staff.IsSet()) personnel.RemovePerson(staff, 0);
        club->SetRatingByte(rating);
        club->SetHumanManaged(human);
        return *club;
    }

    // A new player of the players table in the club's squad, in a position of the category (1 DEF .. 4 GK).
    cPlayer& MakePlayer(cClub& club, int32_t category)
    {
        cPlayers& players = Core().players;
        const int32_t index = players.CreateAt(players.GetFreeIndex());
        EXPECT_NE(index, kNoSlot);
        cPlayer& player = *players.Get(index);
        const RecordRef ref(static_cast<uint16_t>(index), kKindPlayer);
        player.SetRef(ref);
        player.SetClubRef(club.GetRef());
        for (int32_t position = 1; position <= 18; ++position)
            if (GetPositionCategory(position) == category)
            {
                player.Fields().positionWord = static_cast<uint32_t>(position);
                break;
            }
        club.Personnel().AddPerson(ref);
        return player;
    }

    // A member of staff of a table hired to the club (none: no club).
    template <class T> T& Hire(T& person, cClub* club)
    {
        person.SetClubRef({});
        if (club)
        {
            person.SetClubRef(club->GetRef());
            club->Personnel().AddPerson(person.GetRef());
        }
        return person;
    }

    // The table's member of staff at the index, as new.
    template <class T> static T& Renewed(T& person)
    {
        const RecordRef ref = person.GetRef();
        person.Reset();
        person.SetRef(ref);
        return person;
    }

    // The game's posts of a type since the test began.
    int32_t CountMessages(int32_t type) const
    {
        int32_t n = 0;
        for (const InformerPost& post : Core().informer.GetPostLog())
            n += post.type == type;
        return n;
    }
    const InformerPost& LastPost() const { return Core().informer.GetPostLog().back(); }

    TestGame game;
};
