// The human manager's scouting orders: one assignment (a player, a club, a competition, a country or the
// world abroad, narrowed by nationality, age, value and position), its target chain and 124-byte save record,
// its texts and pictures, and the player flags that tell which players were scouted and which of those the
// user has been shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/world/record_ref.h"

class cClub;
class cPlayer;
class cRecordReader;
class cRecordWriter;
class RecordRefList;

// --- Where scouting looks: the clubs, squads and names of the game's tables.
// The club's country and league; none for no club.
RecordRef GetScoutClubCountry(const RecordRef& club);
RecordRef GetScoutClubLeague(const RecordRef& club);
bool IsHumanClub(const RecordRef& club);
// The club's squad; false for no club.
bool GetScoutClubSquad(const RecordRef& club, std::vector<RecordRef>& squad);
// The clubs of a country outside its main divisions.
void ListOtherClubs(const RecordRef& country, std::vector<RecordRef>& clubs);
// The name of a player, club, competition or country; false when the reference names nothing.
bool GetScoutTargetName(const RecordRef& ref, char* buffer, size_t size);

// The search of an assignment, or the chain above its target, as the screens edit it (68 bytes stored).
struct ScoutCriteria
{
    static constexpr size_t kRecordSize = 68;
    // An option index not yet known: the box's next list fill looks it up from the stored reference.
    static constexpr int32_t kValid = 777;

    RecordRef player;
    RecordRef club;
    RecordRef league;          // index 31268 = the country's other leagues
    RecordRef country;
    int32_t ageBand = 0;       // 1 (or 0) any; 2..7 the scout filter's age bands
    int32_t position = 0;      // position code in the low byte; 0 any
    int32_t valueBand = 0;     // 24 (or 0) any; 25..31 the scout filter's value bands
    int32_t international = 0; // 1 for an assignment without a target
    RecordRef nationality;
    int32_t countryOption = 0;
    int32_t leagueOption = 0;
    int32_t clubOption = 0;
    int32_t playerOption = 0;
    int32_t positionOption = 0;
    int32_t valueOption = 0;
    int32_t ageOption = 0;
    int32_t nationalityOption = 0;

    void Clear() { *this = ScoutCriteria(); }
    ScoutCriteria& CopyFrom(const ScoutCriteria& other) { return *this = other; }
    void Write(cRecordWriter& record, size_t at) const;
    void Read(cRecordReader& record, size_t at);

private:
    template <class IO> void Transfer(IO& io);
};

class cScoutTask
{
public:
    static constexpr size_t kRecordSize = 124;
    static constexpr size_t kCriteriaOffset = 56;
    static constexpr int32_t kErrNoRecord = 4;

    enum Kind : int32_t
    {
        kFree = 0,
        kPlayer = 1,
        kClub = 2,
        kCompetition = 3,
        kCountry = 4,
        kInternational = 5,
    };
    enum AgeBand : int32_t
    {
        kAgeAny = 1,
        kAgeTo16 = 2,
        kAge16To20 = 3,
        kAge21To25 = 4,
        kAge26To30 = 5,
        kAge30To35 = 6,
        kAge36Up = 7,
    };
    enum ValueBand : int32_t
    {
        kValueAny = 24,
        kValueTop = 31,
    };

    // The clubs of the assignment's country that play in none of the main divisions.
    static constexpr RecordRef kOtherCompetitions{31268, kKindLeague};

    cScoutTask() = default;

    // Every field 0 and the study list emptied; the own reference is left to the slot operations.
    void Clear();
    bool IsInUse() const { return kind != kFree; }
    void SetProgress(int32_t p) { progress = static_cast<uint8_t>(p < 0 ? 0 : p > 100 ? 100 : p); }
    void CopyFrom(const cScoutTask& other);

    // The 124-byte record; 4 without a record (or a short one), else 0.
    int32_t WriteRecord(uint8_t* record, size_t size) const;
    int32_t ReadRecord(const uint8_t* record, size_t size);

    RecordRef GetCountryRef() const { return country; }
    RecordRef GetClubRef() const { return club; }
    RecordRef GetPlayerRef() const { return player; }

    // Fills the criteria with the chain above the target, or clears it to the search of an unaimed kind.
    void ResolveTargetRefs();
    // Clears the assignment and fills it from its criteria, the kind from the most precise reference set.
    void BuildFromCriteria();

    const char* GetKindName() const;
    // Nothing without a buffer; nothing either when the player, club or country aimed at cannot be found.
    void FormatDescription(char* buffer, size_t size) const;
    void GetIconName(char* buffer, size_t size) const;
    void GetProgressIconName(char* buffer, size_t size) const;
    void GetPositionIcon(char* buffer, size_t size) const;

    // The study list: slots of players under study; an emptied slot stays in place.
    int32_t GetStudyRoom() const { return static_cast<int32_t>(study.size()); }
    int32_t GetStudyCount() const { return studyCount; }
    RecordRef GetStudySlot(int32_t i) const
    {
        return i >= 0 && i < GetStudyRoom() ? study[static_cast<size_t>(i)] : RecordRef();
    }
    bool IsStudying(const RecordRef& player) const;
    void GrowStudyRoom(int32_t room);
    // Puts the player into the first slot without one; false when every slot holds one.
    bool PutInStudy(const RecordRef& player);
    void EmptyStudySlot(int32_t i);
    void RemoveFromStudy(const RecordRef& player);

    uint8_t progress = 0;
    uint32_t completed = 0;
    uint32_t daysRun = 0;
    int32_t kind = kFree;
    RecordRef country;
    RecordRef competition;
    RecordRef club;
    RecordRef player;
    int32_t ageBand = 0;
    uint32_t carried = 0; // the criteria's flag word, carried along
    int32_t valueBand = 0;
    RecordRef nationality;
    uint8_t position = 0;
    RecordRef ownRef;
    ScoutCriteria criteria;

private:
    template <class IO> void Transfer(IO& io);

    std::vector<RecordRef> study;
    int32_t studyCount = 0;
};

// Scouting report flags of the players.
// Scouted (0x1000) and not yet shown to the user (no 0x2000); never a background player.
bool IsScoutedUnreported(const cPlayer& player);
bool IsScoutedAndReported(const cPlayer& player);
bool IsReportedMatch(const cPlayer& player);
// Each lists the players that pass into the list (when given, while it has room) and answers how many pass.
int32_t CountScoutedUnreported(RecordRefList* list);
int32_t CountScoutedAndReported(RecordRefList* list);
int32_t CountReportedMatches(RecordRefList* list);
// The user has looked at the report: every scouted, unreported player becomes reported.
void MarkFlaggedPlayersSeen();

// The age and value bands a scout's task and the player search share: the task's codes (kAgeAny, 2..7 by age;
// kValueAny, 25..31 by value range); any other code passes.
bool AgeInSearchBand(int32_t band, int32_t age);
bool ValueInSearchBand(int32_t band, int64_t low, int64_t high);
