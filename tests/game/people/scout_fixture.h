#pragma once
// A small scouting world for the scout tests: players and clubs held by the test, a knowledge scale, and a
// log of the career events and messages the scout sends.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "game/people/player.h"
#include "game/people/player_world.h"
#include "game/people/scout.h"

constexpr uint32_t kYear = 525600;
constexpr uint32_t kNow = 200 * kYear;
constexpr RecordRef kHomeCountry(29, kKindCountry);
constexpr RecordRef kAwayCountry(34, kKindCountry);
constexpr RecordRef kOwnClub(1, kKindClub);

struct ScoutTestPersonWorld : cPersonWorld
{
    uint32_t GetTime() const override { return kNow; }
};

struct FakeScoutClub
{
    RecordRef country;
    std::vector<RecordRef> squad;
    bool human = false;
};

class FakeScoutWorld : public cScoutWorld
{
public:
    struct Event
    {
        int32_t event;
        RecordRef subject;
        int32_t amount;
        RecordRef further;
    };
    struct Message
    {
        int32_t type;
        RecordRef about;
        RecordRef subject;
        int32_t amount;
    };

    std::map<uint16_t, std::unique_ptr<cPlayer>> players;
    std::map<uint16_t, FakeScoutClub> clubs;
    std::map<uint16_t, std::vector<RecordRef>> competitionClubs;
    std::map<uint16_t, std::pair<RecordRef, int32_t>> competitions; // country, code
    float scale = 2.0f;
    bool playersKnowledge = false;
    bool perfect = true;
    bool newWeek = false;
    int32_t humanValue = 0;
    std::vector<Event> events;
    std::vector<Message> messages;

    cPlayer* GetPlayer(const RecordRef& ref) const override
    {
        if (!ref.IsPlayer()) return nullptr;
        const auto found = players.find(ref.index);
        return found == players.end() ? nullptr : found->second.get();
    }
    void VisitPlayers(PlayerVisitor visit, void* user) override
    {
        for (auto& entry : players)
            visit(*entry.second, user);
    }
    float GetKnowledgeScale() const override
    {
        return playersKnowledge ? cScoutWorld::GetKnowledgeScale() : scale;
    }
    // Knowledge grows by the points given, up to the scale, marking the player known and reported; or, with
    // playersKnowledge, as the players' own operation has it.
    int32_t AddKnowledge(cPlayer& player, float& points) override
    {
        if (playersKnowledge) return cScoutWorld::AddKnowledge(player, points);
        if (points <= 0.0f) return 0;
        float& known = player.Fields().knowledge;
        if (known >= scale) return 1;
        player.Fields().flags |= cPlayer::kFlagKnown | cPlayer::kFlagSeen;
        const float taken = std::min(points, scale - known);
        known += taken;
        points -= taken;
        return known >= scale ? 1 : 0;
    }
    int32_t ValuePlayer(const cPlayer&) const override { return humanValue; }
    RecordRef GetClubCountry(const RecordRef& club) const override
    {
        const auto found = clubs.find(club.index);
        return club.IsOfKind(kKindClub) && found != clubs.end() ? found->second.country : RecordRef();
    }
    RecordRef GetClubLeague(const RecordRef& club) const override
    {
        return club.IsOfKind(kKindClub) ? RecordRef(club.index, kKindLeague) : RecordRef();
    }
    bool IsHumanClub(const RecordRef& club) const override
    {
        const auto found = clubs.find(club.index);
        return club.IsOfKind(kKindClub) && found != clubs.end() && found->second.human;
    }
    bool GetSquad(const RecordRef& club, std::vector<RecordRef>& squad) const override
    {
        squad.clear();
        const auto found = clubs.find(club.index);
        if (!club.IsOfKind(kKindClub) || found == clubs.end()) return false;
        squad = found->second.squad;
        return true;
    }
    RecordRef GetCurrentClubRef() const override { return kOwnClub; }
    bool FindCompetition(const RecordRef& competition, RecordRef& country, int32_t& code) const override
    {
        const auto found = competitions.find(competition.index);
        if (!(competition.IsOfKind(kKindLeague) || competition.IsOfKind(kKindCup)) ||
            found == competitions.end())
            return false;
        country = found->second.first;
        code = found->second.second;
        return true;
    }
    void GetAllClubs(const RecordRef& competition, std::vector<RecordRef>& out) const override
    {
        const auto found = competitionClubs.find(competition.index);
        out = found == competitionClubs.end() ? std::vector<RecordRef>() : found->second;
    }
    bool IsPerfectScouting() const override { return perfect; }
    bool IsNewWeek() const override { return newWeek; }
    void RecordEvent(int32_t event, const RecordRef& subject, int32_t amount,
                     const RecordRef& further) override
    {
        events.push_back({event, subject, amount, further});
    }
    void PostMessage(int32_t type, const RecordRef& about, const RecordRef& subject, int32_t amount) override
    {
        messages.push_back({type, about, subject, amount});
    }

    // A player of the club (none: no club) with the nationality, position, age and knowledge given.
    cPlayer& AddPlayer(uint16_t index, const RecordRef& club, int32_t age = 24, uint8_t position = 10,
                       float knowledge = 0.0f, const RecordRef& nationality = kHomeCountry)
    {
        auto player = std::make_unique<cPlayer>();
        player->SetRef(RecordRef(index, kKindPlayer));
        player->SetClubRef(club);
        player->SetCountry(nationality);
        player->SetBirthDate(kNow - static_cast<uint32_t>(age) * kYear - 1000);
        player->Fields().positionWord = position;
        player->Fields().knowledge = knowledge;
        if (club.IsOfKind(kKindClub)) clubs[club.index].squad.push_back(player->GetRef());
        cPlayer& added = *player;
        players[index] = std::move(player);
        return added;
    }

    int32_t CountMessages(int32_t type) const
    {
        int32_t n = 0;
        for (const Message& m : messages)
            n += m.type == type;
        return n;
    }
    int32_t CountEvents(int32_t event) const
    {
        int32_t n = 0;
        for (const Event& e : events)
            n += e.event == event;
        return n;
    }
};

class ScoutWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetPersonWorld(&personWorld);
        SetScoutWorld(&world);
        seed = GetRandomSeed();
        SetRandomSeed(kDefaultRandomSeed);
        world.clubs[kOwnClub.index] = {kHomeCountry, {}, true};
        world.clubs[2] = {kHomeCountry, {}, false};
        world.clubs[3] = {kAwayCountry, {}, false};
        scout.SetRef(RecordRef(1, kKindScout));
        scout.SetClubRef(kOwnClub);
        scout.SetRating(1000000); // level 8: every slot usable
    }
    void TearDown() override
    {
        SetScoutWorld(nullptr);
        SetPersonWorld(nullptr);
        SetRandomSeed(seed);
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

    ScoutTestPersonWorld personWorld;
    FakeScoutWorld world;
    cScout scout;
    uint32_t seed = 0;
};
