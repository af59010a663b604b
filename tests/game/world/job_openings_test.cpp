#include "game/world/countries.h"

#include <algorithm>

#include "tests/game/people/user_daily_fixture.h"

using namespace user_daily;

namespace
{
RecordRef ClubRef(uint16_t index)
{
    return RecordRef(index, kKindClub);
}

std::vector<uint16_t> Indexes(const RecordRefList& list)
{
    std::vector<uint16_t> out;
    for (int32_t i = 0; i < list.GetLength(); ++i)
        out.push_back(list.Get(i).index);
    return out;
}

// The played countries are those of the small game's folders; their leagues' stages run from the new game.
class JobOpeningsTest : public UserDailyTest
{
public:
    cCountries& Countries() { return Core().countries; }
    RecordRefList list;
};
} // namespace

TEST_F(JobOpeningsTest, AnUnemployedManagerWithApplicationsGetsExactlyThose)
{
    cUserManager& user = NewManager();
    for (const uint16_t club : {6, 2, 7})
        user.ApplyForJob(ClubRef(club), club == 2);
    EXPECT_EQ(Countries().ListJobOpenings(list), 3);
    EXPECT_EQ(Indexes(list), (std::vector<uint16_t>{6, 2, 7}));
}

// Employed, he is shown at most six clubs without a manager of the played countries' running leagues that
// may take a human one; a list that already holds clubs is answered as it is.
TEST_F(JobOpeningsTest, AnEmployedManagerGetsClubsThatMayTakeHim)
{
    // He manages a club of Harland's first division.
    uint16_t own = 0;
    for (const cClub& club : Core().clubs)
        if (!own && club.GetLeagueRef() == RecordRef(1, kKindLeague)) own = club.GetIndex();
    NewManager(ClubRef(own));
    // His country is played, and its clubs play in its two divisions; those other than his have lost their
    // managers, all but one.
    const RecordRef country = *Club(own).GetCountryRef();
    country.GetCountry()->SetPlayed(true);
    int32_t candidates = 0;
    RecordRef managed;
    for (cClub& club : Core().clubs)
        if (*club.GetCountryRef() == country)
        {
            if (club.IsHumanManaged()) continue;
            if (!managed.IsSet() && club.GetIndex() != 2)
                managed = club.GetRef();
            else
            {
                club.Personnel().SetManagerRef({});
                ++candidates;
            }
        }
    ASSERT_GT(candidates, 0);
    const int32_t found = Countries().ListJobOpenings(list);
    EXPECT_EQ(found, std::min(candidates, 6));
    for (int32_t i = 0; i < list.GetLength(); ++i)
    {
        const cClub* club = list.Get(i).GetClub();
        ASSERT_NE(club, nullptr);
        EXPECT_FALSE(club->IsHumanManaged()) << club->GetIndex();
        EXPECT_NE(static_cast<int32_t>(club->GetSeasonLeagueState()), 2) << club->GetIndex();
        EXPECT_EQ(*club->GetCountryRef(), country) << club->GetIndex();
        EXPECT_NE(club->GetRef(), managed);
    }
    const std::vector<uint16_t> first = Indexes(list);
    EXPECT_EQ(Countries().ListJobOpenings(list), found);
    EXPECT_EQ(Indexes(list), first);
}

TEST_F(JobOpeningsTest, NothingWithoutAUserOrAPlayedCountry)
{
    EXPECT_EQ(Countries().ListJobOpenings(list), 0);
    NewManager(ClubRef(1));
    Club(1).GetCountryRef()->GetCountry()->SetPlayed(false);
    RecordRefList played;
    Countries().ListFlagged(&played);
    for (int32_t i = 0; i < played.GetLength(); ++i)
        played.Get(i).GetCountry()->SetPlayed(false);
    EXPECT_EQ(Countries().ListJobOpenings(list), 0);
}
