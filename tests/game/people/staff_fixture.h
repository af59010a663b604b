#pragma once
// A small world for the coach and physio tests: clubs made from a bare "CLUBS.BIN" record, people found by
// reference, a current club, and a staff world that keeps what the staff post and record and answers the
// centres and the friendlies as the test sets them.

#include "skills_fixture.h"

#include "game/clubs/club.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/staff_world.h"
#include "game/world/record_ref_list.h"
#include "game/world/save_record.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

struct StaffPeopleWorld : cPersonWorld
{
    uint32_t now = 209u * 525600u;
    std::map<uint32_t, cPerson*> people;
    std::map<uint16_t, cClub*> clubs;
    RecordRef currentClub;

    uint32_t GetTime() const override { return now; }
    cPerson* GetPerson(const RecordRef& ref) const override
    {
        const auto it = people.find(ref.ToWord());
        return it == people.end() ? nullptr : it->second;
    }
    cClub* GetClub(const RecordRef& ref) const override
    {
        const auto it = ref.IsOfKind(kKindClub) ? clubs.find(ref.index) : clubs.end();
        return it == clubs.end() ? nullptr : it->second;
    }
    RecordRef GetCurrentClubRef() const override { return currentClub; }
};

struct StaffEvent
{
    int32_t type;
    int32_t category;
    RecordRef subject;
    int32_t amount;
};

struct FakeStaffWorld : cStaffWorld
{
    bool newWeek = false;
    bool centres = true;
    int32_t centreLevel = 7;
    float questionScore = -1.0f;
    float factor = 1.0f;
    std::vector<StaffMessage> messages;
    std::vector<StaffEvent> events;

    // Friendlies: free days, running leagues and each league's table rows ({0, 0} for a missing row).
    std::vector<uint32_t> freeDays;
    std::vector<RecordRef> leagues;
    std::map<uint32_t, std::vector<RecordRef>> tables;
    std::function<bool(uint32_t day, const RecordRef& opponent)> accept = [](uint32_t, const RecordRef&)
    { return true; };
    std::vector<std::pair<uint32_t, RecordRef>> arranged;
    int32_t attempts = 0;

    bool IsNewWeekStep() const override { return newWeek; }
    bool GetUserTrainingCentre(int32_t& level) const override
    {
        level = centreLevel;
        return centres;
    }
    float GetTrainingFactor(const RecordRef&) const override { return factor; }
    bool GetUserMedicalCentre(int32_t& level) const override
    {
        level = centreLevel;
        return centres;
    }
    float GetMedicalFactor(const RecordRef&) const override { return factor; }
    float GetQuestionScore(const RecordRef&, int32_t) const override { return questionScore; }
    void PostMessage(const StaffMessage& message) override { messages.push_back(message); }
    void RecordEvent(int32_t type, int32_t category, const RecordRef& subject, int32_t,
                     int32_t amount) override
    {
        events.push_back({type, category, subject, amount});
    }
    int32_t ListFreeFriendlyDays(const cClub&, RecordRefList& days) const override
    {
        for (uint32_t day : freeDays)
            days.AppendRaw(day);
        return days.GetLength();
    }
    int32_t ListRunningLeagues(RecordRefList& list) const override
    {
        for (const RecordRef& league : leagues)
            list.Append(league);
        return list.GetLength();
    }
    int32_t CountTableRows(const RecordRef& league) const override
    {
        const auto it = tables.find(league.ToWord());
        return it == tables.end() ? 0 : static_cast<int32_t>(it->second.size());
    }
    bool GetTableRowClub(const RecordRef& league, int32_t row, RecordRef& club) const override
    {
        const auto it = tables.find(league.ToWord());
        if (it == tables.end() || row < 1 || row > static_cast<int32_t>(it->second.size())) return false;
        club = it->second[row - 1];
        return club.IsSet();
    }
    bool ArrangeFriendly(cClub&, uint32_t day, const RecordRef& opponent, int32_t) override
    {
        ++attempts;
        if (!accept(day, opponent)) return false;
        arranged.emplace_back(day, opponent);
        return true;
    }

    int32_t CountMessages(int32_t type) const
    {
        int32_t n = 0;
        for (const StaffMessage& m : messages)
            n += m.type == type;
        return n;
    }
};

class StaffTest : public SkillsTest
{
protected:
    void SetUp() override
    {
        SkillsTest::SetUp();
        SetPersonWorld(&people);
        SetStaffWorld(&staff);
    }
    void TearDown() override
    {
        SetStaffWorld(nullptr);
        SetPersonWorld(nullptr);
        SkillsTest::TearDown();
    }

    cClub& MakeClub(uint16_t index, uint8_t rating, bool human)
    {
        auto club = std::make_unique<cClub>();
        uint8_t record[cClub::kBinRecordSize] = {};
        cRecordWriter(record, sizeof record).U32(8, static_cast<uint32_t>(index) << 12);
        EXPECT_EQ(club->ReadClubsBinRecord(record, sizeof record), 1);
        club->SetRatingByte(rating);
        club->SetHumanManaged(human);
        people.clubs[index] = club.get();
        clubs.push_back(std::move(club));
        return *clubs.back();
    }

    // A squad player of the club in a position of the category (1 DEF .. 4 GK).
    cPlayer& MakePlayer(cClub& club, uint16_t index, int32_t category)
    {
        auto player = std::make_unique<cPlayer>();
        const RecordRef ref(index, kKindPlayer);
        player->SetRef(ref);
        player->SetClubRef(club.GetRef());
        for (int32_t position = 1; position <= 18; ++position)
            if (GetPositionCategory(position) == category)
            {
                player->Fields().positionWord = static_cast<uint32_t>(position);
                break;
            }
        club.Personnel().AddPerson(ref);
        people.people[ref.ToWord()] = player.get();
        players.push_back(std::move(player));
        return *players.back();
    }

    // A member of staff of the kind, known to the world, at the club.
    template <class T> T& Hire(T& person, uint16_t index, uint16_t kind, cClub* club)
    {
        person.SetRef(RecordRef(index, kind));
        if (club)
        {
            person.SetClubRef(club->GetRef());
            club->Personnel().AddPerson(person.GetRef());
        }
        people.people[person.GetRef().ToWord()] = &person;
        return person;
    }

    StaffPeopleWorld people;
    FakeStaffWorld staff;
    std::vector<std::unique_ptr<cClub>> clubs;
    std::vector<std::unique_ptr<cPlayer>> players;
};
