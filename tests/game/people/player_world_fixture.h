#pragma once
// A small game around players for the player tests: clubs and persons by reference, a clock, and a player
// world that records what the player code posts and asks, with answers a test can set.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/people/player.h"
#include "game/people/player_world.h"
#include "game/world/record_ref_list.h"
#include "game/world/save_record.h"
#include "support/map_person_world.h"

struct FakePersons : MapPersonWorld
{
    FakePersons() : MapPersonWorld(40 * cPerson::kMinutesPerYear) {}
    RecordRef currentUser;
    std::vector<std::string> log;

    RecordRef GetCurrentUserRef() const override { return currentUser; }
    cMessage* PostMessage(int32_t type, const RecordRef& about) override
    {
        log.push_back("post " + std::to_string(type) + " " + Name(about));
        return nullptr;
    }
    void DeleteMessagesAbout(const RecordRef& p) override { log.push_back("delete-about " + Name(p)); }
    void DeleteMessagesForSubject(const RecordRef& p) override { log.push_back("delete-subject " + Name(p)); }

    static std::string Name(const RecordRef& ref)
    {
        return "{" + std::to_string(ref.index) + "," + std::to_string(ref.kind) + "}";
    }
};

struct FakePlayers : cPlayerWorld
{
    std::vector<PlayerMessage> messages;
    struct Event
    {
        int32_t type;
        RecordRef subject;
        int32_t amount;
    };
    std::vector<Event> events;
    std::vector<std::string> log;
    std::map<std::pair<uint32_t, int32_t>, float> scores; // (person, question) -> score
    float defaultScore = -1.0f;
    std::map<uint32_t, PlayerFixtureFacts> fixtures; // fixture word -> facts
    std::vector<RecordRef> clubFixtures;             // in date order
    RecordRef offeringClub;
    int32_t financialStatus = 0;
    bool fullSquad = false;
    bool saveBusy = false;
    int32_t nonBackground = 0;
    bool hasScout = false;
    ScoutEstimate estimate;
    int32_t recentAsked = 0;

    bool PostMessage(const PlayerMessage& m) override
    {
        messages.push_back(m);
        return true;
    }
    void RecordEvent(int32_t type, const RecordRef& subject, int32_t amount) override
    {
        events.push_back({type, subject, amount});
    }
    float GetQuestionScore(const RecordRef& person, int32_t question) override
    {
        const auto found = scores.find({person.ToWord(), question});
        return found != scores.end() ? found->second : defaultScore;
    }
    bool GetFixtureFacts(const RecordRef& fixture, const RecordRef&, const RecordRef&,
                         PlayerFixtureFacts& out) override
    {
        const auto found = fixtures.find(fixture.ToWord());
        if (found == fixtures.end()) return false;
        out = found->second;
        return true;
    }
    int32_t ListClubFixtures(const RecordRef&, const RecordRef&, RecordRefList& out) override
    {
        for (const RecordRef& f : clubFixtures)
            out.Append(f);
        return out.GetLength();
    }
    int32_t ListRecentLeagueFixtures(const RecordRef&, int32_t n, RecordRefList& out) override
    {
        recentAsked = n;
        const size_t first = clubFixtures.size() > static_cast<size_t>(n) ? clubFixtures.size() - n : 0;
        for (size_t i = first; i < clubFixtures.size(); ++i)
            out.Append(clubFixtures[i]);
        return out.GetLength();
    }
    RecordRef FindOfferingClub(const RecordRef&, int32_t state) override
    {
        return state == 15 ? offeringClub : RecordRef();
    }
    void CloseOffersOfPlayer(const RecordRef& p) override
    {
        log.push_back("close-offers " + FakePersons::Name(p));
    }
    void FindLoanTarget(const RecordRef& club, int32_t position, int32_t low, int32_t high) override
    {
        log.push_back("loan-search " + FakePersons::Name(club) + " " + std::to_string(position) + " " +
                      std::to_string(low) + ".." + std::to_string(high));
    }
    int32_t GetFinancialStatus(const cClub&) override { return financialStatus; }
    bool HasFullSquad(const cClub&) override { return fullSquad; }
    void RefreshBudgetBand(const cClub& club) override
    {
        log.push_back("budget " + FakePersons::Name(club.GetRef()));
    }
    bool IsSaveStreamBusy() override { return saveBusy; }
    void UserForgetsPlayer(const RecordRef& p) override
    {
        log.push_back("user-forgets " + FakePersons::Name(p));
    }
    void UserPhysioDropsPlayer(const RecordRef& p) override
    {
        log.push_back("physio-drops " + FakePersons::Name(p));
    }
    bool GetScoutEstimate(const RecordRef&, ScoutEstimate& out) override
    {
        out = estimate;
        return hasScout;
    }
    int32_t CountNonBackgroundPlayers() override { return nonBackground; }

    std::vector<int32_t> Types() const
    {
        std::vector<int32_t> types;
        for (const PlayerMessage& m : messages)
            types.push_back(m.type);
        return types;
    }
};

// Two clubs (7 a computer club, 9 a human manager's) and a pool of players the tests place in them.
class PlayerWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetPersonWorld(&persons);
        SetPlayerWorld(&players);
        SetRandomSeed(kDefaultRandomSeed);
        persons.clubs = {{computerRef.ToWord(), &computer}, {humanRef.ToWord(), &human}};
        SetIndex(computer, computerRef.index);
        SetIndex(human, humanRef.index);
        human.SetHumanManaged(true);
        persons.currentUser = RecordRef(1, kKindUser);
    }
    void TearDown() override
    {
        SetPlayerWorld(nullptr);
        SetPersonWorld(nullptr);
    }

    static void SetIndex(cClub& club, uint16_t index)
    {
        uint8_t record[cClub::kBinRecordSize] = {};
        cRecordWriter(record, sizeof record).U32(8, static_cast<uint32_t>(index) << 12);
        club.ReadClubsBinRecord(record, sizeof record);
    }

    // A player of the pool, known to the persons world, at a club (none for an empty reference).
    cPlayer& MakePlayer(uint16_t index, const RecordRef& club = {}, PlayerPosition position = 0)
    {
        pool.push_back(std::make_unique<cPlayer>());
        cPlayer& p = *pool.back();
        const RecordRef ref(index, kKindPlayer);
        p.cPerson::SetRef(ref);
        p.SetPosition(position);
        persons.persons[ref.ToWord()] = &p;
        if (club.IsSet())
        {
            p.SetClubRef(club);
            if (cClub* c = persons.GetClub(club)) c->Personnel().AddPerson(ref);
        }
        return p;
    }

    const RecordRef computerRef{7, kKindClub};
    const RecordRef humanRef{9, kKindClub};
    FakePersons persons;
    FakePlayers players;
    cClub computer, human;
    std::vector<std::unique_ptr<cPlayer>> pool;
};
