// A small game for the player's contract, squad status and daily tests: the real test game, its clock set to a
// chosen date, its clubs and new players made in its players table. What the players post goes to the game's
// inbox, whose log the tests read.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/contract_offer.h"
#include "game/people/player.h"
#include "people_game.h"

namespace lifetest
{
// The game clock's time, read and set as a number (setting it starts the clock there, date and all).
struct ClockNow
{
    cGameClock* clock = nullptr;
    operator uint32_t() const { return clock->GetTime(); }
    ClockNow& operator=(uint32_t minutes)
    {
        cDateTime date;
        date.SetMinutes(minutes);
        clock->Start(date);
        return *this;
    }
    ClockNow& operator+=(uint32_t minutes) { return *this = static_cast<uint32_t>(*this) + minutes; }
};

struct People
{
    ClockNow now;
};

// What the players' day is handed beyond the clock, and what they posted.
struct Life
{
    bool newMonth = false;
    const cInformer* inbox = nullptr;
    int64_t mark = 0;

    std::vector<InformerPost> Posted() const { return PostsSince(*inbox, mark); }
    int32_t Count(int32_t type) const
    {
        int32_t n = 0;
        for (const InformerPost& post : Posted())
            if (post.type == type) ++n;
        return n;
    }
    void Clear() { mark = inbox->GetPostCount(); }
};

constexpr uint32_t kYear = cPerson::kMinutesPerYear;

class PlayerLifeTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        people.now.clock = &Core().clock;
        life.inbox = &Core().informer;
        life.Clear();
        SetRandomSeed(kDefaultRandomSeed);
        SetDate(2009, 3, 10);
    }

    void SetDate(int year, int month, int day) { people.now = cDateTime(year, month, day).GetMinutes(); }

    // The next club of the game (index given for the reader only) with the rating; a human one takes the human
    // manager. The first club taken is the sample world's club without a league (index 3, whose transfer window
    // never closes and whose players no season's end retires), then club 2, then the league club at index 1.
    cClub& AddClub(uint16_t /*index*/, uint8_t rating, bool human)
    {
        cClub* club = nullptr;
        for (int32_t i = nextClub; i <= Core().clubs.GetHighestIndex() && !club; ++i)
        {
            club = Core().clubs.Get(i == 1 ? 3 : i == 3 ? 1 : i);
            nextClub = i + 1;
        }
        EXPECT_NE(club, nullptr);
        club->SetRatingByte(rating);
        if (human)
        {
            EXPECT_EQ(game.JoinAsManager(club->GetIndex()), 0);
        }
        return *club;
    }

    // A new active player (index given for the reader only), aged years, with his club reference (or none).
    cPlayer& AddPlayer(uint16_t /*index*/, int32_t age, const cClub* club = nullptr)
    {
        cPlayers& table = Core().players;
        const int32_t index = table.GetFreeIndex();
        table.CreateAt(index);
        cPlayer& p = *table.Get(index);
        p.cPerson::SetRef(RecordRef(static_cast<uint16_t>(index), cPlayer::kKind));
        p.SetActive(1);
        p.cPerson::SetBirthDate(people.now - static_cast<uint32_t>(age) * kYear - 1440 * 10);
        if (club) p.cPerson::SetClubRef(club->GetRef());
        players.push_back(&p);
        return p;
    }

    // The day as the players table hands it down.
    cGameDay Day() const
    {
        cGameDay day = cGameDay::From(Core().clock);
        day.newMonth = life.newMonth;
        return day;
    }

    People people;
    Life life;
    std::vector<cPlayer*> players;
    int32_t nextClub = 1;
};

// The first global seed from start on whose following draws satisfy the test.
template <class Test> uint32_t SeedWhere(Test test, uint32_t start = 1)
{
    for (uint32_t seed = start;; ++seed)
    {
        uint32_t s = seed;
        uint32_t draws[8];
        for (uint32_t& d : draws)
            d = s = ParkMillerStep(s);
        if (test(draws)) return seed;
    }
}
} // namespace lifetest
