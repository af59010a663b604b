#pragma once
// The scout tests' world: a small real game whose players table the test empties and fills with its own
// players, at three real clubs: the human manager's own, another of his country and one abroad. What the
// scout posts is read from the game's inbox.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/people/player.h"
#include "game/people/scout.h"
#include "game/world/game_core.h"
#include "support/test_game.h"

constexpr uint32_t kYear = 525600;

// A scout's message as the inbox received it.
struct ScoutPost
{
    int32_t type;
    RecordRef about;
    RecordRef subject;
    int32_t amount;
};

class ScoutTestWorld
{
    cGameCore& m_core;

public:
    explicit ScoutTestWorld(cGameCore& core) : m_core(core) {}

    // The test's player at the index, or null.
    struct Players
    {
        cGameCore& core;
        cPlayer* operator[](int32_t index) const { return core.players.Get(index); }
    };

    // A player of the club (none: no club) with the nationality, position, age and knowledge given; the
    // knowledge scale follows the number of players.
    cPlayer& AddPlayer(uint16_t index, const RecordRef& club, int32_t age, uint8_t position, float knowledge,
                       const RecordRef& nationality)
    {
        cPlayers& table = m_core.players;
        EXPECT_EQ(table.CreateAt(index), index);
        cPlayer& player = *table.Get(index);
        player.SetRef(RecordRef(index, kKindPlayer));
        player.SetClubRef(club);
        player.SetCountry(nationality);
        player.SetBirthDate(m_core.clock.GetTime() - static_cast<uint32_t>(age) * kYear - 1000);
        player.Fields().positionWord = position;
        player.Fields().knowledge = knowledge;
        if (cClub* at = club.IsOfKind(kKindClub) ? club.GetClub() : nullptr)
            at->Personnel().AddPerson(player.GetRef());
        table.CountActive();
        return player;
    }

    std::vector<ScoutPost> Messages() const
    {
        std::vector<ScoutPost> posts;
        for (const InformerPost& post : m_core.informer.GetPostLog())
            posts.push_back({post.type, post.about, post.second, post.args[0].number});
        return posts;
    }
    int32_t CountMessages(int32_t type) const
    {
        int32_t n = 0;
        for (const ScoutPost& post : Messages())
            n += post.type == type;
        return n;
    }

    Players players{m_core};
};

class ScoutWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        seed = GetRandomSeed();
        SetRandomSeed(kDefaultRandomSeed);
        cGameCore& core = game.Core();
        // The human manager's club, another club of its country and a club abroad, their squads emptied.
        ownClub = RecordRef(1, kKindClub);
        homeCountry = *ownClub.GetClub()->GetCountryRef();
        for (const cClub& club : core.clubs)
        {
            const RecordRef country = *club.GetCountryRef();
            if (club.GetRef() == ownClub) continue;
            if (country == homeCountry && !homeClub.IsSet()) homeClub = club.GetRef();
            if (country != homeCountry && country.IsSet() && !awayClub.IsSet())
            {
                awayClub = club.GetRef();
                awayCountry = country;
            }
        }
        ASSERT_TRUE(homeClub.IsSet() && awayClub.IsSet());
        for (const RecordRef& ref : {ownClub, homeClub, awayClub})
        {
            cClubPersonnel& personnel = ref.GetClub()->Personnel();
            while (personnel.GetSquad().GetLength() > 0)
                personnel.RemovePerson(personnel.GetSquad().Get(0), 0);
        }
        // Only the test's players.
        for (int32_t i = 1; i <= core.players.GetHighestIndex(); ++i)
            core.players.DeleteAt(i);
        core.players.CountActive();

        UserProfileRecord profile;
        ASSERT_TRUE(core.users.AddUser(profile, 1).IsSet());
        core.users.GetCurrentUser()->cPerson::SetClubRef(ownClub);
        ownClub.GetClub()->SetHumanManaged(true);
        core.informer.Clear();

        scout.SetRef(RecordRef(1, kKindScout));
        scout.SetClubRef(ownClub);
        scout.SetRating(1000000); // level 8: every slot usable
    }
    void TearDown() override { SetRandomSeed(seed); }

    cGameCore& Core() const { return game.Core(); }
    float Scale() const { return GetKnowledgeScale(); }
    cGameDay Today(bool newWeek = false) const
    {
        cGameDay day = cGameDay::From(Core().clock);
        day.newWeek = newWeek;
        return day;
    }

    cPlayer& AddPlayer(uint16_t index, const RecordRef& club, int32_t age = 24, uint8_t position = 10,
                       float knowledge = 0.0f)
    {
        return world.AddPlayer(index, club, age, position, knowledge, homeCountry);
    }

    static cScoutTask Task(int32_t kind, const RecordRef& target = {})
    {
        cScoutTask task;
        task.kind = kind;
        task.ageBand = cScoutTask::kAgeAny;
        task.valueBand = cScoutTask::kValueAny;
        switch (target.kind)
        {
        case kKindPlayer:
            task.player = target;
            break;
        case kKindClub:
            task.club = target;
            break;
        case kKindCountry:
            task.country = target;
            break;
        default:
            task.competition = target;
            break;
        }
        return task;
    }

    TestGame game;
    ScoutTestWorld world{game.Core()};
    cScout scout;
    RecordRef ownClub, homeClub, awayClub, homeCountry, awayCountry;
    uint32_t seed = 0;
};
