// One competition definition (a league division, a domestic cup, a league cup or a European competition) as
// "competitions.bin" describes it, with its season state and its award history, saved in "PNP_CS".
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/world/record_ref.h"
#include "game/world/record_ref_list.h"

class cCompStage;
class cCompTable;
class cRecordReader;
class RefValueList;
class cStatCollection;
struct cDateTime;
class cRecordWriter;

// One winner of an award as the history keeps it.
struct StatHistoryEntry
{
    RecordRef subject;
    uint16_t firstDetail = 0;
    uint16_t secondDetail = 0;
    RecordRef club;
    uint32_t value = 0;
    bool operator==(const StatHistoryEntry&) const = default;
};

class cPnPComp
{
public:
    static constexpr size_t kFileRecordSize = 48;
    static constexpr size_t kSaveRecordSize = 2612;
    static constexpr uint32_t kSaveCheckValue = 1111;
    static constexpr int32_t kStatListCount = 7;
    // Entries of the seven award lists: season lists 25, month lists 12.
    static constexpr int32_t kStatListSizes[kStatListCount] = {25, 12, 25, 12, 25, 12, 25};

    // Competition numbers the rules fix.
    static constexpr uint16_t kEuropeanLeague = 31;
    static constexpr uint16_t kEuropeanCup = 32;
    // The cup that opens with groups and plays two knockout rounds before its last three.
    static constexpr uint16_t kGroupCup = 67;
    // A cup's rounds are of types 5 upwards; its last three rounds are types 14 to 16.
    static constexpr uint32_t kFirstKnockoutRound = 5;
    static constexpr uint16_t kHighestLeagueNumber = 21;

    // flags
    static constexpr uint32_t kFlagInPlay = 1u << 0;
    static constexpr uint32_t kFlagDayFlags = 3u << 1;
    static constexpr uint32_t kFlagEuropean = 1u << 14;
    static constexpr uint32_t kFlagSeasonRunning = 1u << 30;
    // status
    static constexpr uint32_t kStatusTitleDecided = 1u << 7;
    static constexpr uint32_t kStatusDrawAnnounced = 1u << 9;
    static constexpr uint32_t kStatusLeague = 1u << 10;

    // The language ids whose names the record keeps apart (the others read the English ones).
    enum eNameLanguage : int32_t
    {
        kNameFrench = 2,
        kNameGerman = 3,
        kNameItalian = 4,
        kNameRussian = 6,
        kNameDutch = 7,
    };

    cPnPComp();
    explicit cPnPComp(const RecordRef& ref) : cPnPComp() { m_Ref = ref; }
    virtual ~cPnPComp() = default;
    cPnPComp(const cPnPComp&) = delete;
    cPnPComp& operator=(const cPnPComp&) = delete;

    virtual void Clear();
    // Fills the definition from a 48-byte file record: 0, or 4 without a whole record.
    virtual int32_t ReadRecord(cRecordReader* record);

    // Loads the clubs and then the players of the data folder: true, and the definition is in play with its
    // award lists; false when either cannot be loaded.
    bool LoadCountryData(const char* assetRoot);

    // The 2612-byte "PNP_CS" record. Reading answers 0, or 19 for a record whose check value is not 1111.
    void WriteSaveRecord(cRecordWriter& out);
    int32_t ReadSaveRecord(cRecordReader& record);
    uint32_t GetChecksum() const;

    // --- Facts
    RecordRef GetRef() const { return m_Ref; }
    uint16_t GetNumber() const { return m_Ref.index; }
    bool IsLeague() const { return m_Ref.kind == kKindLeague; }
    bool IsCup() const { return m_Ref.kind == kKindCup; }
    RecordRef GetCountryRef() const { return m_Country; }
    RecordRef GetUpRef() const { return m_Up; }
    RecordRef GetDownRef() const { return m_Down; }
    uint32_t GetFlags() const { return m_Flags; }
    uint32_t GetStatus() const { return m_Status; }
    bool IsInPlay() const { return (m_Flags & kFlagInPlay) != 0; }
    void SetInPlay(bool on) { m_Flags = on ? m_Flags | kFlagInPlay : m_Flags & ~kFlagInPlay; }
    bool IsEuropean() const { return (m_Flags & kFlagEuropean) != 0; }
    bool HasLeagueFlag() const { return (m_Status & kStatusLeague) != 0; }
    bool IsSeasonRunning() const { return (m_Flags & kFlagSeasonRunning) != 0; }
    uint32_t GetDivision() const { return m_Flags >> 3 & 0x7; }
    void SetDivision(uint32_t division) { m_Flags = (m_Flags & ~(7u << 3)) | (division & 7u) << 3; }
    uint32_t GetPriority() const { return m_Flags >> 6 & 0xFF; }
    uint32_t GetSeasonStartMonth() const { return m_Flags >> 15 & 0xF; }
    uint32_t GetPlacesUp() const { return m_Flags >> 20 & 0x1F; }
    uint32_t GetPlacesDown() const { return m_Flags >> 25 & 0x1F; }
    uint32_t GetSeasonStart() const { return m_SeasonStart; }
    uint32_t GetSeasonEnd() const { return m_SeasonEnd; }
    void SetSeasonDates(uint32_t start, uint32_t end)
    {
        m_SeasonStart = start;
        m_SeasonEnd = end;
    }
    uint16_t GetStageCount() const { return m_StageCount; }
    void SetStageCount(uint16_t count) { m_StageCount = count; }
    uint16_t GetStagesEnded() const { return m_StagesEnded; }
    uint32_t GetRoundType() const { return m_RoundType; }
    uint32_t GetFurthestRoundType() const { return m_FurthestRoundType; }
    RecordRef GetStageRef() const { return m_Stage; }
    void SetStageRef(const RecordRef& stage) { m_Stage = stage; }
    uint32_t GetFileValue(int32_t i) const { return m_FileValues[i]; }
    uint32_t GetFileCount(int32_t i) const { return m_FileCounts[i]; }
    // The two small figures (0..15) the competition's screens show and nothing else reads: which 0 or 1; 0
    // for any other.
    uint32_t GetDisplayNumber(int32_t which) const { return which == 0 || which == 1 ? m_DisplayNumbers[which] : 0; }
    uint16_t GetNameId(int32_t language) const;
    uint16_t GetLongNameId(int32_t language) const;
    uint16_t GetFolderNameId() const { return m_NameIds[kFolderName]; }

    // Names in the game language (Dutch shows the Italian ones).
    const char* GetName() const;
    const char* GetLongName() const;

    // Classes and tests.
    bool IsDomesticCup() const { return IsCup() && !IsEuropean() && !IsLeagueCupNumber(GetNumber()); }
    bool IsLeagueCup() const { return IsCup() && !IsEuropean() && IsLeagueCupNumber(GetNumber()); }
    bool IsPlayableLeague() const { return IsPlayableLeagueNumber(GetNumber()); }
    // The season statistics class of the competition.
    int32_t GetStatsClass() const;
    static bool IsLeagueCupNumber(uint16_t number) { return number == 30 || number == 64 || number == 66; }
    static bool IsPlayableLeagueNumber(uint16_t number);

    // --- Award history
    const std::vector<StatHistoryEntry>& GetStatList(int32_t list) const { return m_Lists[list]; }
    bool HasStatLists() const { return !m_Lists[0].empty(); }
    // Window 1 zeroes the month list of type 4, 5 or 6; window 2 the season list of type 4, 5, 6 or 8. 1 for
    // a type with lists, else 0.
    int32_t ClearStatList(int32_t type, int32_t window);
    // A winner into the list of the type (4 players, 5 young players, 6 managers, 8 scorers) and window (1 the
    // month, 2 the season): the first free entry takes him with his club of the moment and his names. Nothing
    // is written into a full list, for a pair without a list, for an empty subject, or into an empty list in
    // July. 1.
    int32_t RecordStatEntry(int32_t type, int32_t window, const RecordRef& subject, uint32_t value);

    // --- Awards (pnp_comp_awards.cpp)
    // A league season or a cup final of this definition ends: the winners' messages, prizes and honours.
    void StageAwards(const cCompStage& stage);

    // --- Pictures and texts
    // "TEXTURES\\..." picture of the trophy, and the career-event icon.
    const char* GetTrophyTexture() const;
    const char* GetProgressorIcon() const;
    // The name of a round type (0: the furthest reached); "-" before any.
    const char* GetRoundText(uint32_t roundType) const;
    // The club's place ("%d / %d" for a league once it has played; the furthest round of a cup), "-" else;
    // the position through the out value (0 without one).
    void GetPositionText(const RecordRef& club, char* buffer, size_t size, int32_t* position) const;

    // --- Progress, stages and clubs
    // The running stage: the node of the stage reference; null without one.
    cCompStage* GetStage() const;
    // 0..1: a cup's ended stages over its stages; a league's time through its season (0 outside it).
    float GetSeasonProgress() const;
    int32_t GetSeasonMonthIndex(int32_t month) const;
    // A playable league with the league flag whose stage has a play amount and rows this season.
    bool IsRunningLeague() const;
    // Some stage of the definition has the club in this year's table (last year's with the flag).
    bool IsClubInComp(const RecordRef& club, bool lastYear) const;
    // The clubs of every stage's display table, in position order, each once; the list's length.
    int32_t GetAllClubs(RecordRefList& list) const;
    // The mean over the definition's clubs of their average value percentage of the player category (5 any);
    // 0 without clubs.
    float GetAverageClubValue(int32_t category) const;
    int32_t GetClubsInRoundType(uint32_t roundType, RecordRefList& list) const;
    int32_t ListStagesOfRoundType(uint32_t roundType, RecordRefList& list) const;
    // One stage per round type 1..16 (the last of a round type wins); pools left out.
    int32_t ListStagesByRoundType(RecordRefList& list) const;
    // The knockout round types (5..16) the cup's stages play: its number of rounds.
    int32_t GetRoundCount() const;
    // A cup's n-th round (1-based) as a round type: 5, 6 ... for the early rounds, 14 to 16 for the last three;
    // 0 for a league or a cup without rounds.
    int32_t RoundIndexToType(int32_t n) const;
    // The definition's fixtures in number order with kick-off between the bounds (minutes, inclusive; 0 for
    // no bound).
    int32_t ListFixtures(RecordRefList& list, uint32_t from, uint32_t to) const;

    // --- Season events of the stages
    // A stage starts: the season runs and the season's status bits (4-7) are cleared. 1.
    int32_t OnStageStart(cCompStage& stage);
    // The furthest round moves on; the semi-finals are news; a running league starts the manager's season.
    int32_t SetRoundType(uint32_t roundType);
    // The human manager's club is drawn into a stage: the season's announcements, once. 0 or 1.
    int32_t OnDraw(cCompStage& stage);
    // The league title is decided once the leader's lead exceeds the points still to play for.
    void CheckTitleDecided();
    // A stage ends; at the last stage's end the definition's season closes. 1.
    int32_t OnStageEnd(cCompStage& stage);
    // Some stage of the definition has a play amount and has made its fixtures.
    bool HasFixturesMade() const;
    // The definition's part of the daily stage: 0.
    int32_t DailyUpdate(bool newMonth);

    // --- Statistics (comp_rankings.cpp), computed from the played fixtures' match records
    // Adds the definition's played fixtures of the window (0 the week to the last Friday, 1 the last
    // month, 2 the season) to the list under the statistics type (4..9); the walk stops after a day with an
    // unplayed fixture. 1 when a fixture day was found in the window, else 0.
    int32_t CollectStats(int32_t type, int32_t window, cStatCollection& list, const cDateTime& today) const;
    // The same for several types over one walk (at most kMaxRankedTogether), each into its own list.
    int32_t CollectStats(const int32_t* types, cStatCollection* const* lists, int32_t count, int32_t window,
                         const cDateTime& today) const;
    // Types 10 (attendance), 11 (club discipline) and 12 (player discipline) over the season so far, every
    // played fixture counted. 1 when a fixture day was found, else 0.
    int32_t CollectSeasonStats(int32_t type, cStatCollection& list, const cDateTime& today) const;
    // A table of the season's results up to today ("STATFORM", capacity rows), walked back from today until
    // every row has at least games results (-1: to the season start). 1, or 0 without fixtures made.
    int32_t BuildFormTable(cCompTable* table, int32_t capacity, int32_t games, const cDateTime& today) const;
    // The clubs of the definition's stages, each once, by rating (type 0 highest first, 1 lowest first) or
    // bank balance (2, 3), at most count (50 at most) entries {club, 0, value, 0, 0}; the entries written.
    static constexpr int32_t kRankClubsPlaces = 50;
    int32_t RankClubs(int32_t type, RefValueList* list, int32_t count) const;
    int32_t RankClubsByRating(RefValueList* list, int32_t count) const { return RankClubs(0, list, count); }
    int32_t RankClubsByRatingAscending(RefValueList* list, int32_t count) const
    {
        return RankClubs(1, list, count);
    }
    int32_t RankClubsByBalance(RefValueList* list, int32_t count) const { return RankClubs(2, list, count); }

    // --- Awards from the rankings (pnp_comp_awards.cpp)
    // A league's player, young player and manager of the month just ended. 1.
    int32_t MonthlyAwards();
    // The human manager's league season ends: the board's word on the league's worst disciplinary records
    // when they are his. 1.
    int32_t SeasonEndDiscipline();

private:
    // Name text ids, in the order the definition keeps them.
    enum eNameSlot : int32_t
    {
        kEnglishName,
        kEnglishLongName,
        kFolderName,
        kFrenchName,
        kFrenchLongName,
        kGermanName,
        kGermanLongName,
        kItalianName,
        kItalianLongName,
        kDutchName,
        kDutchLongName,
        kRussianName,
        kRussianLongName,
        kNameSlotCount,
    };

    template <class IO> void TransferSave(IO& io);
    void SeasonAwards();
    void AllocateStatLists();
    void DeleteStatLists();

    uint32_t m_Flags = 0;
    uint32_t m_Status = 0;
    uint32_t m_SeasonStart = 0;
    uint32_t m_SeasonEnd = 0;
    uint16_t m_NameIds[kNameSlotCount] = {};
    RecordRef m_Ref;
    RecordRef m_Country;
    uint16_t m_StageCount = 0;
    uint16_t m_StagesEnded = 0;
    RecordRef m_Up;
    RecordRef m_Down;
    uint32_t m_RoundType = 0;
    RecordRef m_Stage;
    uint32_t m_FurthestRoundType = 0;
    // Present (sized) only while the definition is in play.
    std::vector<StatHistoryEntry> m_Lists[kStatListCount];
    uint32_t m_FileValues[2] = {};
    uint32_t m_FileCounts[2] = {};
    uint32_t m_DisplayNumbers[2] = {};
};
