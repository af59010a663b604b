// The competition definitions of the game: read once from "competitions.bin", chosen for a new game by its
// countries (plus the two European competitions), whose club and player data they load, kept day by day and
// saved in "PNP_CS".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/competitions/pnp_comp.h"
#include "game/people/discipline.h"
#include "game/world/collection.h"
#include "game/world/record_ref.h"
#include "game/world/record_ref_list.h"

class cCompTable;
class cSaveStream;
class RefValueList;
struct LeagueDefinitionInfo;

// What a league's definition tells a club about itself.
struct LeagueFacts
{
    uint32_t firstFlags = 0; // bits 3-5: the league's tier
    bool isPlayableLeague = false;
};

class cPnPCompSystem : public cCollection<cPnPComp>
{
public:
    static constexpr int32_t kCapacity = 68;
    // Competition numbers are 7 bits in the file, but the table holds 1..67.
    static constexpr int32_t kHighestNumber = 67;
    static constexpr const char* kChunkTag = "PNP_CS";
    static constexpr int32_t kNewGameFolderFailed = 4;
    static constexpr int32_t kNewGameCommonFailed = 23;

    cPnPCompSystem();
    ~cPnPCompSystem() override;

    void Clear() override;
    // Reads "<asset root>\ASSETS\competitions.bin": 0, or 4 when the file is missing or refused, the table
    // cannot be sized or a record is refused (a number outside 1..67 included).
    int32_t Load();
    // A definition with the reference at the slot of its number; null when the number is outside the table.
    // A second definition of a taken number is made but stays out of the table: the caller owns it then.
    cPnPComp* CreateComp(const RecordRef& ref);
    // The new game's set-up: the definitions of the chosen countries (flag bit 0) and the European ones come
    // into play and their data is loaded, then the common folder. 0; 4 when a definition's folder fails;
    // 23 when the common clubs or players fail.
    int32_t NewGame();
    void SelectCountries(const RecordRefList& countries);
    void ClearSelection();
    bool IsSelected(int32_t number) const;
    // Game step stage 13: the season reset on 20 June, then every definition's day.
    int32_t DailyUpdate();

    // The definition of a league or cup reference's number (either kind), or null.
    cPnPComp* Find(const RecordRef& competition) const;
    cPnPComp* Find(int32_t number) const { return Get(number); }

    // Lists, in number order, in the list made anew with room for every definition; each answers the
    // list's length. A country reference that is not a non-empty kind-18 one means every
    // country.
    int32_t GetComps(RecordRefList& list, const RecordRef& country, bool inPlayOnly) const;
    int32_t GetLeagues(RecordRefList& list, const RecordRef& country, bool runningOnly) const;
    int32_t GetCups(RecordRefList& list, const RecordRef& country) const;
    int32_t GetEuropeanComps(RecordRefList& list) const;
    // 1 when the club stands in this year's table of a European definition's stage, else 0.
    int32_t IsClubInEurope(const RecordRef& club) const;
    // The conversation scripts' standing of a club: 2 for the great clubs, 1 for the well-known ones, 0 for
    // any other club and for a reference that is not a club.
    static int32_t GetClubTier(const RecordRef& club);
    // 0 while some running league stage has no rows in its table, else 1.
    int32_t AllLeagueTablesFilled() const;

    int32_t SaveChunk(cSaveStream& stream);
    // 0; 19 for a record whose check value is not 1111 or a record count other than the definitions'; the
    // stream's error.
    int32_t LoadChunk(cSaveStream& stream);
    uint32_t GetChecksum() const;

    // --- Answers for the people and the clubs
    // A definition's country and competition number; false when the reference names none.
    bool FindCompetition(const RecordRef& competition, RecordRef& country, int32_t& code) const;
    // The clubs of all the definition's stages, without duplicates.
    void GetAllClubs(const RecordRef& competition, std::vector<RecordRef>& clubs) const;
    // The season start and end (minutes) of the league's definition; false without one.
    bool GetLeagueSeasonDates(const RecordRef& league, uint32_t& start, uint32_t& end) const;
    // The facts of the league definition with this number; false without one.
    bool GetLeagueFacts(uint16_t leagueId, LeagueFacts& out) const;
    // The player statistics class of a league or cup definition; false when none names it.
    bool GetStatsClass(const RecordRef& competition, int32_t& statsClass) const;
    // A European definition keeps its own discipline; every other reference is ordinary.
    DisciplineGroup GetDisciplineGroup(const RecordRef& competition) const;
    // A league definition's in-play flag and its season start; false without one.
    bool GetLeagueDefinition(const RecordRef& league, LeagueDefinitionInfo& out) const;

    // --- Statistics rankings (comp_rankings.cpp), computed afresh from the played fixtures on every call.
    // The definitions are given by competition number (numbers without a definition are passed over); each
    // ranking appends its best entries to the list while it has room and answers the list's length, 0
    // without numbers or a list.
    // Types 4 (players), 5 (young players), 6 (managers), 7 (the best eleven), 8 (scorers), 9 (players by
    // the appearance rule) over a window (0 week, 1 month, 2 season).
    int32_t RankCompStats(int32_t type, const int32_t* numbers, int32_t count, RefValueList* list,
                          int32_t window) const;
    // Several rankings of one definition over one walk of its fixtures (at most kMaxRankedTogether types):
    // each list (null to skip) takes what RankCompStats of its type alone gives it.
    void RankCompStatsTogether(int32_t number, const int32_t* types, RefValueList* const* lists, int32_t count,
                               int32_t window) const;
    int32_t RankPlayers(const int32_t* numbers, int32_t count, RefValueList* list, int32_t window) const
    {
        return RankCompStats(4, numbers, count, list, window);
    }
    int32_t RankYoungPlayers(const int32_t* numbers, int32_t count, RefValueList* list, int32_t window) const
    {
        return RankCompStats(5, numbers, count, list, window);
    }
    int32_t RankManagers(const int32_t* numbers, int32_t count, RefValueList* list, int32_t window) const
    {
        return RankCompStats(6, numbers, count, list, window);
    }
    int32_t RankTeamOfSeason(const int32_t* numbers, int32_t count, RefValueList* list, int32_t window) const
    {
        return RankCompStats(7, numbers, count, list, window);
    }
    int32_t RankScorers(const int32_t* numbers, int32_t count, RefValueList* list, int32_t window) const
    {
        return RankCompStats(8, numbers, count, list, window);
    }
    int32_t RankSeasonStats(int32_t type, const int32_t* numbers, int32_t count, RefValueList* list,
                            int32_t window) const
    {
        return RankCompStats(type, numbers, count, list, window);
    }
    // The same for the fixtures of one stage (a kind-63 reference); its season window runs to today.
    int32_t RankStageStats(int32_t type, const RecordRef& stage, RefValueList* list, int32_t window) const;
    int32_t RankStageScorers(const RecordRef& stage, RefValueList* list, int32_t window) const
    {
        return RankStageStats(8, stage, list, window);
    }
    // Types 10 (home attendance), 11 (club discipline), 12 (player discipline) over the season so far; any
    // other type (14) is empty.
    int32_t RankStats(int32_t type, const int32_t* numbers, int32_t count, RefValueList* list) const;
    int32_t RankByAveragePerMatch(const int32_t* numbers, int32_t count, RefValueList* list) const
    {
        return RankStats(10, numbers, count, list);
    }
    int32_t RankClubDiscipline(const int32_t* numbers, int32_t count, RefValueList* list) const
    {
        return RankStats(11, numbers, count, list);
    }
    int32_t RankPlayerDiscipline(const int32_t* numbers, int32_t count, RefValueList* list) const
    {
        return RankStats(12, numbers, count, list);
    }
    int32_t RankStatsType14(const int32_t* numbers, int32_t count, RefValueList* list) const
    {
        return RankStats(14, numbers, count, list);
    }
    // The season's results so far of the definitions in one table sorted as standings (kept by the system
    // until it is cleared); none without numbers, count or capacity, or when some club has no result.
    cCompTable* BuildCombinedFormTable(const int32_t* numbers, int32_t count, int32_t capacity,
                                       int32_t games);
    cCompTable* GetFormTable(const int32_t* numbers, int32_t count, int32_t capacity, int32_t games)
    {
        return BuildCombinedFormTable(numbers, count, capacity, games);
    }

private:
    int32_t m_Loaded = 0;
    std::unique_ptr<cCompTable> m_CombinedTable;
    // Entry n: definition n is chosen for this game.
    std::vector<int32_t> m_Selection;
};

// The game's definitions, or null outside a game.
extern cPnPCompSystem* g_PnPCompSystem;
