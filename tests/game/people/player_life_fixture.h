// A small world for the player's contract, squad status and daily tests: a clock, clubs, players reachable by
// reference, and a recording player-life world whose offer scoring is scripted.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/contract_offer.h"
#include "game/people/player.h"
#include "game/people/player_life_world.h"
#include "game/people/player_world.h"
#include "game/world/save_record.h"
#include "support/map_person_world.h"

namespace lifetest
{
struct People : MapPersonWorld
{
    RecordRef userClub;
    uint32_t seed = 0;
    uint16_t nextName = 500;

    uint32_t GetGameSeed() const override { return seed; }
    RecordRef GetCurrentClubRef() const override { return userClub; }
    uint16_t PickFirstName(uint32_t, const RecordRef&) override { return nextName++; }
    uint16_t PickSurname(uint32_t, const RecordRef&) override { return nextName++; }
};

struct Life : cPlayerLifeWorld
{
    std::vector<PlayerMessage> posted;
    bool newMonth = false;
    int32_t offerState = -1;
    bool otherOfferAbove5 = false;
    int32_t emotion = -1;
    int32_t available = 0;
    int32_t squadWithStatus = -1; // -1: count the squad
    int32_t windowStatus = 3;
    int32_t bidsAsked = 0;
    int32_t listingBids = 0;
    int32_t closed = 0;
    int32_t departures = 0;
    int32_t loanRequests = 0;
    bool hasContract = false;
    PlayerContractInfo contract;
    bool hasLeague = false;
    LeagueDefinitionInfo league;
    RecordRef manager;
    int32_t managersMade = 0;
    // Scoring: the offer under test scores testedScore once (its first weighing); any other, and the same
    // offer afterwards, scores wage / 10.
    const cContractOffer* tested = nullptr;
    int32_t testedScore = -1;
    int32_t required = 100;
    cContractOffer defaults; // the terms MakeDefaultOffer writes

    bool IsNewMonthStep() const override { return newMonth; }
    bool HasMessageOfType(int32_t type) const override
    {
        for (const PlayerMessage& m : posted)
            if (m.type == type) return true;
        return false;
    }
    bool HasMessageFromTemplate(int32_t id) const override { return HasMessageOfType(id); }
    bool HasMessageOfTypeAbout(int32_t type, const RecordRef& about) const override
    {
        for (const PlayerMessage& m : posted)
            if (m.type == type && (m.object == about || m.second == about)) return true;
        return false;
    }
    int32_t CountSquadWithStatus(const cClub& club, uint32_t mask) const override
    {
        return squadWithStatus >= 0 ? squadWithStatus : cPlayerLifeWorld::CountSquadWithStatus(club, mask);
    }
    int32_t CountAvailablePlayers(const cClub&) const override { return available; }
    int32_t GetTransferWindowStatus(const cClub&, int32_t) const override { return windowStatus; }
    void AskClubsToBid(const RecordRef&) override { ++bidsAsked; }
    int32_t InviteListingBids(const RecordRef&) override { return listingBids; }
    int32_t GetFirstOfferState(const RecordRef&) const override { return offerState; }
    bool HasOtherOfferAboveState5(const cContractOffer&) const override { return otherOfferAbove5; }
    void CloseOffer(cContractOffer&) override { ++closed; }
    void RecordDeparture(const RecordRef&, const RecordRef&) override { ++departures; }
    void AddUserLoanRequest(const RecordRef&, const RecordRef&) override { ++loanRequests; }
    bool FindPlayerContract(const RecordRef&, PlayerContractInfo& out) const override
    {
        if (hasContract) out = contract;
        return hasContract;
    }
    int32_t ScoreOffer(cContractOffer& offer, const cContractOffer*) override
    {
        if (&offer == tested && testedScore >= 0)
        {
            const int32_t score = testedScore;
            testedScore = -1;
            return score;
        }
        return static_cast<int32_t>(offer.GetWage() / 10);
    }
    int32_t GetRequiredScore(cContractOffer&, int32_t) override { return required; }
    int32_t GetTermScore(const cContractOffer& offer, OfferTerm term) override
    {
        switch (term)
        {
        case OfferTerm::kWage:
            return static_cast<int32_t>(offer.GetWage());
        case OfferTerm::kYears:
            return offer.GetYears();
        case OfferTerm::kGoalBonus:
            return static_cast<int32_t>(offer.GetGoalBonus());
        case OfferTerm::kCleanSheetBonus:
            return static_cast<int32_t>(offer.GetCleanSheetBonus());
        }
        return 0;
    }
    void MakeDefaultOffer(cContractOffer& offer) override
    {
        offer.SetWage(defaults.GetWage());
        offer.SetYears(defaults.GetYears());
        offer.SetGoalBonus(defaults.GetGoalBonus());
        offer.SetCleanSheetBonus(defaults.GetCleanSheetBonus());
        offer.SetSigningFee(defaults.GetSigningFee());
        offer.SetFlags(static_cast<uint8_t>((offer.GetFlags() & ~7) | (defaults.GetFlags() & 7)));
    }
    int32_t GetEmotionAmount(int32_t type, const RecordRef&) const override
    {
        return type == 3 ? emotion : -1;
    }
    bool GetLeagueDefinition(const RecordRef&, LeagueDefinitionInfo& out) const override
    {
        if (hasLeague) out = league;
        return hasLeague;
    }
    RecordRef CreateManagerFromPlayer(const RecordRef&) override
    {
        ++managersMade;
        return manager;
    }

    int32_t Count(int32_t type) const
    {
        int32_t n = 0;
        for (const PlayerMessage& m : posted)
            if (m.type == type) ++n;
        return n;
    }
};

// The player world's inbox, posting into the life world's record.
struct Inbox : cPlayerWorld
{
    std::vector<PlayerMessage>* posted = nullptr;
    bool PostMessage(const PlayerMessage& m) override
    {
        posted->push_back(m);
        return true;
    }
};

// A club with its own reference, as the clubs table makes it.
inline std::unique_ptr<cClub> MakeClub(uint16_t index, uint8_t rating, bool human)
{
    auto club = std::make_unique<cClub>();
    uint8_t record[cClub::kBinRecordSize] = {};
    cRecordWriter writer(record, sizeof record);
    writer.U32(8, static_cast<uint32_t>(index) << 12);
    club->ReadClubsBinRecord(record, sizeof record);
    club->SetRatingByte(rating);
    club->SetHumanManaged(human);
    return club;
}

constexpr uint32_t kYear = cPerson::kMinutesPerYear;

// Installs both worlds and the calendar; players and clubs are added by the tests.
class PlayerLifeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(InitCalendar(), 1);
        SetPersonWorld(&people);
        SetPlayerLifeWorld(&life);
        inbox.posted = &life.posted;
        SetPlayerWorld(&inbox);
        SetRandomSeed(kDefaultRandomSeed);
        SetDate(2009, 3, 10);
    }
    void TearDown() override
    {
        SetPlayerWorld(nullptr);
        SetPlayerLifeWorld(nullptr);
        SetPersonWorld(nullptr);
        FreeYearTable();
    }

    void SetDate(int year, int month, int day) { people.now = cDateTime(year, month, day).GetMinutes(); }

    cClub& AddClub(uint16_t index, uint8_t rating, bool human)
    {
        clubs.push_back(MakeClub(index, rating, human));
        cClub& club = *clubs.back();
        people.clubs[club.GetRef().ToWord()] = &club;
        if (human) people.userClub = club.GetRef();
        return club;
    }

    // A player in slot index, aged years, with his squad status, at the club (or none).
    cPlayer& AddPlayer(uint16_t index, int32_t age, const cClub* club = nullptr)
    {
        players.push_back(std::make_unique<cPlayer>());
        cPlayer& p = *players.back();
        p.cPerson::SetRef(RecordRef(index, cPlayer::kKind));
        p.SetActive(1);
        p.cPerson::SetBirthDate(people.now - static_cast<uint32_t>(age) * kYear - 1440 * 10);
        if (club)
        {
            p.cPerson::SetClubRef(club->GetRef());
        }
        people.persons[p.GetRef().ToWord()] = &p;
        return p;
    }

    People people;
    Life life;
    Inbox inbox;
    std::vector<std::unique_ptr<cClub>> clubs;
    std::vector<std::unique_ptr<cPlayer>> players;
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
