/*
 * Lets the club code run without a game, by standing in for the cClubWorld it talks to and by
 * giving tests byte access to hand-made records. A test fills the public maps, runs the code under
 * test, then reads the maps, the counters or the log. Queries answer from the maps and give a
 * null, unset, false or zero answer for what was not entered. Requests about people, contracts and
 * messages are mostly just logged as text, in the order they arrive.
 */
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/club_world.h"
#include "game/clubs/stadium.h"
#include "game/world/save_record.h"

// Byte access of the tests' hand-made records, through the records' own reader and writer.
inline void PutU8(uint8_t* p, size_t at, uint32_t v)
{
    // The writer covers just the bytes of this field, so its own offset is 0 and the buffer must
    // reach at least to at plus the width. Higher bits are dropped: 0x1FF is stored as 0xFF.
    cRecordWriter(p + at, 1).U8(0, static_cast<uint8_t>(v));
}
inline void PutU16(uint8_t* p, size_t at, uint32_t v)
{
    cRecordWriter(p + at, 2).U16(0, static_cast<uint16_t>(v));
}
inline void PutU32(uint8_t* p, size_t at, uint32_t v)
{
    cRecordWriter(p + at, 4).U32(0, v);
}
inline void PutRecordRef(uint8_t* p, size_t at, const RecordRef& ref)
{
    // A reference takes four bytes in a record, in the form ToWord gives.
    PutU32(p, at, ref.ToWord());
}
inline uint8_t GetU8(const uint8_t* p, size_t at)
{
    return cRecordReader(p + at, 1).U8(0);
}
inline uint16_t GetU16(const uint8_t* p, size_t at)
{
    return cRecordReader(p + at, 2).U16(0);
}
inline uint32_t GetU32(const uint8_t* p, size_t at)
{
    return cRecordReader(p + at, 4).U32(0);
}
inline int32_t GetS32(const uint8_t* p, size_t at)
{
    // Reads the same four bytes as GetU32 but as a signed number: 0xFFFFFFFF comes back as -1.
    return cRecordReader(p + at, 4).S32(0);
}

// A small world for the club records: it keeps what the records ask of it and logs every request they make
// of people, contracts and messages, so tests can see the order of those requests.
class FakeClubWorld : public cClubWorld
{
public:
    // Hands itself to SetClubWorld for its whole lifetime, and the destructor passes null. Create
    // it before the code under test needs a world, and keep one at a time: when either of two
    // goes, the setting is cleared for both.
    FakeClubWorld() { SetClubWorld(this); }
    ~FakeClubWorld() override { SetClubWorld(nullptr); }

    uint32_t now = 0;
    bool newDay = true;
    // Clubs and stadiums are plain pointers that this class does not delete, so the test keeps the
    // objects alive. They are keyed by index alone, and the getters compare the kind; the people
    // maps are keyed by the whole reference word.
    std::map<uint16_t, cClub*> clubs;
    std::map<uint16_t, cStadium*> stadiums;
    std::map<uint16_t, LeagueFacts> leagues;
    std::set<uint32_t> persons;               // words of references that name a person
    std::map<uint32_t, RecordRef> personClub; // person word -> his club
    std::map<uint32_t, int32_t> staffResults; // person word -> his daily work's answer
    std::map<uint32_t, SquadNumberInfo> numbers;
    std::map<uint32_t, RecordRef> managerTactics;
    int32_t managersCapacity = 0;
    std::set<uint16_t> freeManagers;
    RecordRef closestFreeManager;
    int32_t stadiumsMarked = 0;
    int32_t clubsMarked = 0;
    std::vector<std::string> log;

    static std::string Name(const RecordRef& ref)
    {
        // Even two ten-digit numbers need just 23 characters and the terminator, so the text fits.
        char text[32];
        std::snprintf(text, sizeof text, "{%u,%u}", ref.index, ref.kind);
        return text;
    }
    void Log(const char* what, const RecordRef& a) { log.push_back(std::string(what) + " " + Name(a)); }
    void Log(const char* what, const RecordRef& a, const RecordRef& b)
    {
        // Tests compare these lines as exact text, so the spacing and the order of the references
        // matter: "club {5,1} {9,2}" names the person first.
        log.push_back(std::string(what) + " " + Name(a) + " " + Name(b));
    }
    void AddPersonRecord(const RecordRef& person, const RecordRef& club = {})
    {
        persons.insert(person.ToWord());
        // Without a club the person exists but belongs to none. Adding him again without one
        // leaves an earlier club in place.
        if (club.IsSet()) personClub[person.ToWord()] = club;
    }

    uint32_t GetTime() const override { return now; }
    bool IsNewDayStep() const override { return newDay; }
    cClub* GetClub(const RecordRef& ref) const override
    {
        auto it = clubs.find(ref.index);
        // The kind is compared too, so a stadium reference with the same index does not yield a
        // club.
        return ref.kind == kKindClub && it != clubs.end() ? it->second : nullptr;
    }
    cStadium* GetStadium(const RecordRef& ref) const override
    {
        auto it = stadiums.find(ref.index);
        return ref.kind == kKindStadium && it != stadiums.end() ? it->second : nullptr;
    }
    bool GetLeagueFacts(uint16_t id, LeagueFacts& out) const override
    {
        auto it = leagues.find(id);
        // An unknown league leaves the caller's facts untouched.
        if (it == leagues.end()) return false;
        out = it->second;
        return true;
    }
    void MarkStadiumsLoaded() override { ++stadiumsMarked; }
    void MarkClubsForDailyUpdate() override { ++clubsMarked; }
    int32_t GetManagersCapacity() const override { return managersCapacity; }
    bool IsFreeComputerManager(uint16_t index) const override { return freeManagers.count(index) != 0; }
    RecordRef FindClosestFreeManager(const cClub&) const override { return closestFreeManager; }
    RecordRef GetManagerTacticRef(const RecordRef& manager) const override
    {
        auto it = managerTactics.find(manager.ToWord());
        return it == managerTactics.end() ? RecordRef() : it->second;
    }
    // Looks at the persons set alone: giving someone a club does not make him exist, and the
    // removal requests below do not take him out.
    bool PersonExists(const RecordRef& person) const override { return persons.count(person.ToWord()) != 0; }
    RecordRef GetPersonClubRef(const RecordRef& person) const override
    {
        auto it = personClub.find(person.ToWord());
        return it == personClub.end() ? RecordRef() : it->second;
    }
    void SetPersonClub(const RecordRef& person, const RecordRef& club) override
    {
        // Stored as well as logged, so a later GetPersonClubRef sees the new club. An unset club
        // is stored too and reads back as none.
        personClub[person.ToWord()] = club;
        Log("club", person, club);
    }
    void DropPersonSkills(const RecordRef& person) override { Log("drop-skills", person); }
    void RemoveAllContractsOf(const RecordRef& person) override { Log("remove-contracts", person); }
    void RandomiseIdentity(const RecordRef& person) override { Log("randomise", person); }
    void RemovePersonFromGame(const RecordRef& person) override { Log("remove-from-game", person); }
    void GeneratePerson(const RecordRef& person, uint32_t, const RecordRef& club, uint32_t) override
    {
        Log("generate", person, club);
    }
    void StartStaffWork(const RecordRef& person, const RecordRef& club) override
    {
        Log("start-work", person, club);
    }
    int32_t RunStaffDailyWork(const RecordRef& person, int32_t) override
    {
        // Logged before the answer is looked up, so work appears in the log even for staff without
        // a prepared result, who answer 0.
        Log("work", person);
        auto it = staffResults.find(person.ToWord());
        return it == staffResults.end() ? 0 : it->second;
    }
    void ForgetPlayer(const RecordRef& staff, const RecordRef& player) override
    {
        Log("forget", staff, player);
    }
    void OnSquadPlayerRemoved(const cClub&, const RecordRef& player) override
    {
        Log("squad-removed", player);
    }
    void ReleaseFromHumanClub(const RecordRef& player) override { Log("release-human", player); }
    bool GetSquadNumberInfo(const RecordRef& player, SquadNumberInfo& out) const override
    {
        auto it = numbers.find(player.ToWord());
        if (it == numbers.end()) return false;
        out = it->second;
        return true;
    }
    void SetSquadNumbers(const RecordRef& player, uint16_t own, uint16_t loan) override
    {
        // Creates the entry if the player had none, after which GetSquadNumberInfo succeeds for
        // him. The change is not logged.
        numbers[player.ToWord()].ownNumber = own;
        numbers[player.ToWord()].loanNumber = loan;
    }
    void SignHumanManagerContract(const cClub& club, const RecordRef& manager) override
    {
        Log("user-contract", manager, club.GetRef());
    }
    void WithdrawJobApplications(const RecordRef& club) override { Log("withdraw", club); }
    void PostMessage(int32_t type, const RecordRef& subject, const RecordRef&, const RecordRef&) override
    {
        // Just the type and the subject are kept: type 12 about {5,2} logs "message 12 {5,2}". The
        // other two references are ignored.
        Log(("message " + std::to_string(type)).c_str(), subject);
    }
    void PurgeMessagesFor(const RecordRef& subject) override { Log("purge", subject); }
    void MarkUserContractEnded() override { log.push_back("user-contract-ended"); }

    bool Logged(const std::string& line) const
    {
        // Matches a whole line and says nothing of order or repeats; for those, compare the log
        // itself.
        for (const std::string& entry : log)
            if (entry == line) return true;
        return false;
    }
};
