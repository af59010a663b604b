// The human manager's scouting orders: one assignment (a player, a club, a competition, a country or the
// world abroad, narrowed by nationality, age, value and position), its target chain and 124-byte save record,
// its texts and pictures, and the player flags that tell which players were scouted and which of those the
// user has been shown. Also the scouting's view of the game world.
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

// What scouting asks of the game around it: players, clubs, competitions, the knowledge scale, the inbox
// and the career events. The game core installs its answers; until then the players, clubs and countries
// come from the record resolvers and everything else names nothing.
class cScoutWorld
{
public:
    using PlayerVisitor = void (*)(cPlayer& player, void* user);

    virtual ~cScoutWorld() = default;

    // Players.
    virtual cPlayer* GetPlayer(const RecordRef& ref) const;
    // Every player of the world, in table order.
    virtual void VisitPlayers(PlayerVisitor /*visit*/, void* /*user*/) {}
    // The knowledge points that make a player fully known: the players' own scale.
    virtual float GetKnowledgeScale() const;
    // Adds scouting knowledge to the player (cPlayer::AddKnowledge); points is in and out. 1 when the player
    // is (now) fully known.
    virtual int32_t AddKnowledge(cPlayer& player, float& points);
    // The player's market value in display money.
    virtual int32_t ValuePlayer(const cPlayer& /*player*/) const { return 0; }

    // Clubs.
    virtual RecordRef GetClubCountry(const RecordRef& club) const;
    virtual RecordRef GetClubLeague(const RecordRef& club) const;
    virtual bool IsHumanClub(const RecordRef& club) const;
    // The club's squad; false for no club.
    virtual bool GetSquad(const RecordRef& club, std::vector<RecordRef>& squad) const;
    // The human manager's club.
    virtual RecordRef GetCurrentClubRef() const;

    // Competitions: a definition's country and competition code; false when the reference names none.
    virtual bool FindCompetition(const RecordRef& /*competition*/, RecordRef& /*country*/,
                                 int32_t& /*code*/) const
    {
        return false;
    }
    // The clubs of all the definition's stages, without duplicates.
    virtual void GetAllClubs(const RecordRef& /*competition*/, std::vector<RecordRef>& clubs) const
    {
        clubs.clear();
    }
    // The clubs of a country outside its main divisions.
    virtual void ListOtherClubs(const RecordRef& country, std::vector<RecordRef>& clubs) const;
    // The name of a player, club, competition or country; false when the reference names nothing.
    virtual bool GetTargetName(const RecordRef& ref, char* buffer, size_t size) const;

    // The developer switch that makes every assignment's coverage complete.
    virtual bool IsPerfectScouting() const { return false; }
    virtual bool IsNewWeek() const { return false; }

    // Career events (second code 6 for the scout): the event's reference, amount and further reference.
    virtual void RecordEvent(int32_t /*event*/, const RecordRef& /*subject*/, int32_t /*amount*/,
                             const RecordRef& /*further*/)
    {
    }
    // An inbox message about a reference, with a subject and an amount for its text.
    virtual void PostMessage(int32_t /*type*/, const RecordRef& /*about*/, const RecordRef& /*subject*/,
                             int32_t /*amount*/)
    {
    }
    // The standings' score of a question for a person; -1 when it does not apply.
    virtual float GetQuestionScore(const RecordRef& /*person*/, int32_t /*question*/) const { return -1.0f; }
};

// The installed world, or one that names nothing.
cScoutWorld& ScoutWorld();
// Installs a world (null puts back the one that names nothing); the caller keeps it alive while installed.
void SetScoutWorld(cScoutWorld* world);

// The search of an assignment, or the chain above its target, as the screens edit it (68 bytes stored).
struct ScoutCriteria
{
    static constexpr size_t kRecordSize = 68;
    static constexpr uint32_t kValid = 777;
    enum Marker : int32_t
    {
        kMarkCountry = 0,
        kMarkCompetition = 1,
        kMarkClub = 2,
        kMarkPlayer = 3,
    };

    RecordRef player;
    RecordRef club;
    RecordRef competition;
    RecordRef country;
    int32_t ageBand = 0;
    uint8_t position = 0;
    int32_t valueBand = 0;
    uint32_t flags = 0;
    RecordRef nationality;
    uint32_t words[8] = {}; // validity markers of country, competition, club and player, then four zeros

    void Clear() { *this = ScoutCriteria(); }
    void Write(cRecordWriter& record, size_t at) const;
    void Read(cRecordReader& record, size_t at);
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
