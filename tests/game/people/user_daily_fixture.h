#pragma once
// A small world around one human manager for his daily work and his job search: a clubs table, a players
// table and a users table installed as the world's tables, and the user, person and player-life views with
// answers a test sets and the messages, events and reviews they record.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/contracts.h"
#include "game/people/player.h"
#include "game/people/player_life_world.h"
#include "game/people/players.h"
#include "game/people/users.h"
#include "game/world/clubs_table.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/world_tables.h"
#include "tools/content/record_file_writer.h"

namespace user_daily
{
constexpr uint32_t kNow = 2000000;

// Persons from the tables, or from the test's own map first.
struct PersonView : cPersonWorld
{
    cUsers* users = nullptr;
    std::map<uint32_t, cPerson*> extra;
    uint32_t GetTime() const override { return kNow; }
    cPerson* GetPerson(const RecordRef& ref) const override
    {
        const auto found = extra.find(ref.ToWord());
        return found != extra.end() ? found->second : ref.GetPerson();
    }
    RecordRef GetCurrentUserRef() const override { return users ? users->GetCurrentUserRef() : RecordRef(); }
};

struct LifeView : cPlayerLifeWorld
{
    bool newMonth = false;
    int32_t windowStatus = 3;
    std::map<uint32_t, int32_t> emotions; // chairman -> amount of his emotion of type 3
    bool IsNewMonthStep() const override { return newMonth; }
    int32_t GetTransferWindowStatus(const cClub&, int32_t flag) const override
    {
        EXPECT_EQ(flag, 1);
        return windowStatus;
    }
    int32_t GetEmotionAmount(int32_t type, const RecordRef& subject) const override
    {
        const auto found = emotions.find(subject.ToWord());
        return type == cUserManager::kEmotionChairman && found != emotions.end() ? found->second : -1;
    }
};

struct Event
{
    int32_t type, category;
    RecordRef owner;
    int32_t amount;
    bool operator==(const Event&) const = default;
};

struct UserView : cUserWorld
{
    cUsers* users = nullptr;
    bool newDay = true;
    cDateTime date{2008, 9, 10};
    std::vector<UserMessage> messages;
    std::vector<Event> events;
    std::map<int32_t, UserStageTable> stages; // running stages by definition
    std::vector<int32_t> stagesAsked;
    std::map<uint32_t, UserJobClubFacts> facts; // by club; others are available
    std::vector<RecordRef> reviews;
    int32_t expiring = 0;
    int32_t standingsCleared = 0;

    bool HasGame() const override { return true; }
    bool IsNewDay() const override { return newDay; }
    cDateTime GetDate() const override { return date; }
    cUsers* GetUsers() const override { return users; }
    bool PostMessage(const UserMessage& message) override
    {
        messages.push_back(message);
        return true;
    }
    bool GetRunningStageTable(int32_t definition, UserStageTable& table) const override
    {
        const_cast<UserView*>(this)->stagesAsked.push_back(definition);
        const auto found = stages.find(definition);
        if (found == stages.end()) return false;
        table = found->second;
        return true;
    }
    int32_t ListRunningLeagues(const RecordRef& country, RecordRefList& leagues) const override
    {
        // Every league of the country's clubs in the clubs table, in id order.
        int32_t n = 0;
        for (const auto& [definition, table] : stages)
        {
            const cClub* club = table.rows.empty() ? nullptr : table.rows[0].club.ClubOf();
            if (club && *club->GetCountryRef() == country)
                n += leagues.Append(RecordRef(static_cast<uint16_t>(definition), kKindLeague));
        }
        return n;
    }
    UserJobClubFacts GetClubJobFacts(const cClub& club) const override
    {
        const auto found = facts.find(club.GetRef().ToWord());
        if (found != facts.end()) return found->second;
        UserJobClubFacts open;
        open.availableToHuman = true;
        return open;
    }
    void RecordCareerEvent(int32_t type, int32_t category, const RecordRef& owner, int32_t amount) override
    {
        events.push_back({type, category, owner, amount});
    }
    void ReviewBoardExpectation(cClub& club) override { reviews.push_back(club.GetRef()); }
    int32_t CountExpiringContracts(const cClub&) const override { return expiring; }
    void ClearStandingsCounter() override { ++standingsCleared; }

    std::vector<int32_t> Types() const
    {
        std::vector<int32_t> types;
        for (const UserMessage& m : messages)
            types.push_back(m.type);
        return types;
    }
};

// Clubs 1..clubCount (country 29, league 14 unless a test moves them), players 1..playerCount, and one human
// manager made as the new-game screens make him.
class UserDailyTest : public ::testing::Test
{
public:
    static constexpr int32_t kClubCount = 8;
    static constexpr int32_t kPlayerCount = 40;

    void SetUp() override
    {
        seed = GetRandomSeed();
        profile = g_LogUser;
        ASSERT_EQ(clubs.Init("CLUBS", kClubCount), 0);
        for (uint16_t i = 1; i <= kClubCount; ++i)
        {
            content::ClubRecord record;
            record.id = i;
            record.bankBalance = 1000000;
            record.country = 29;
            record.league = 14;
            const std::vector<uint8_t> packed = record.Pack();
            ASSERT_EQ(clubs.CreateAt(i), i);
            ASSERT_EQ(clubs.Get(i)->ReadClubsBinRecord(packed.data(), packed.size()), 1);
        }
        ASSERT_EQ(players.cCollection<cPlayer>::Init("Players", kPlayerCount), 0);
        for (uint16_t i = 1; i <= kPlayerCount; ++i)
        {
            ASSERT_EQ(players.CreateAt(i), i);
            players.Get(i)->SetRef(RecordRef(i, kKindPlayer));
        }
        ASSERT_EQ(users.Init(1), 0);
        SetWorldTables({nullptr, nullptr, nullptr, &clubs, &players, nullptr, &users});
        core.clock.SetTime(kNow);
        personView.users = &users;
        SetPersonWorld(&personView);
        SetPlayerLifeWorld(&lifeView);
        userView.users = &users;
        SetUserWorld(&userView);
        g_LogUser.Init();
    }
    void TearDown() override
    {
        users.Clear();
        SetUserWorld(nullptr);
        SetPlayerLifeWorld(nullptr);
        SetPersonWorld(nullptr);
        SetWorldTables({});
        g_LogUser = profile;
        SetRandomSeed(seed);
    }

    // The manager, at the club when one is given.
    cUserManager& NewManager(const RecordRef& club = {})
    {
        g_LogUser.SetFullName("Alex Morrow");
        EXPECT_EQ(g_LogUser.CreateUser(), 1);
        if (club.IsSet())
        {
            contract.person = g_LogUser.GetUserRef();
            contract.club = club;
            g_LogUser.JoinClub(club, &contract);
        }
        return *users.GetCurrentUser();
    }

    cClub& Club(uint16_t index) { return *clubs.Get(index); }
    cPlayer& Player(uint16_t index) { return *players.Get(index); }
    // Puts players first .. last into the club's squad with the given rating.
    void FillSquad(uint16_t club, uint16_t first, uint16_t last, uint32_t rating)
    {
        for (uint16_t i = first; i <= last; ++i)
        {
            Player(i).SetRating(rating);
            Club(club).Personnel().AddPerson(RecordRef(i, kKindPlayer));
        }
    }

    // The running game the clubs reach; the test's own tables stand in for its tables.
    cGameCore core;
    cClubs clubs;
    cPlayers players;
    cUsers users;
    PersonView personView;
    LifeView lifeView;
    UserView userView;
    cUserContract contract;
    cLogUser profile;
    uint32_t seed = 0;
};
} // namespace user_daily
