// A definition's answers about itself (pictures, round texts, progress, its stages and clubs) and its
// reactions to its stages and to the day.
#include <cstdio>

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/message_types.h"
#include "game/people/coach.h"
#include "game/people/player.h"
#include "game/people/staff_work.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"

namespace
{
// Answers questions about a definition from its own counters and its stages, and moves it through
// a season. The answers that walk StagesOf see no stages without a game and then come back empty,
// false or 0. OnStageStart marks the season as running, SetRoundType keeps the round reached, and
// each OnStageEnd raises m_StagesEnded until the last one resets the counters and clears the
// tables. DailyUpdate adds the monthly awards and the check for a decided title.
constexpr uint32_t kStatusSeasonBits = 0xFu << 4;
constexpr uint32_t kFlagSeasonClosed = 1u << 1;
const RecordRef kNews(0, static_cast<RecordKind>(61));

cCompSystem* System()
{
    return g_GameCore ? &g_GameCore->compSystem : nullptr;
}

// The definition's stages in slot order (none without a game).
cCompSystem::StageRange StagesOf(const cPnPComp& comp)
{
    const cCompSystem* system = System();
    return system ? system->GetStagesOfDefinition(comp.GetNumber()) : cCompSystem::StageRange();
}
} // namespace

// The tests run from special to general, so IsCup takes only the cups that the four tests before
// it left over. What remains is treated as a league and goes by its division.
const char* cPnPComp::GetTrophyTexture() const
{
    if (GetNumber() == kEuropeanLeague) return "TEXTURES\\tr_eurol.PNG";
    if (GetNumber() == kEuropeanCup) return "TEXTURES\\tr_euroc.PNG";
    if (IsDomesticCup()) return "TEXTURES\\tr_domc.PNG";
    if (IsLeagueCup()) return "TEXTURES\\tr_domt.PNG";
    if (IsCup()) return "TEXTURES\\tr_div1.PNG";
    static const char* const kDivisions[] = {"TEXTURES\\tr_div1.PNG", "TEXTURES\\tr_div2.PNG",
                                             "TEXTURES\\tr_div3.PNG"};
    const uint32_t division = GetDivision();
    return division >= 1 && division <= 3 ? kDivisions[division - 1] : "TEXTURES\\tr_div4.PNG";
}

const char* cPnPComp::GetProgressorIcon() const
{
    if (GetNumber() == kEuropeanLeague) return "TEXTURES\\PROGRESSOR\\prg_eurl.PNG";
    if (GetNumber() == kEuropeanCup) return "TEXTURES\\PROGRESSOR\\prg_eurc.PNG";
    if (IsDomesticCup()) return "TEXTURES\\PROGRESSOR\\prg_domc.PNG";
    if (IsLeagueCup()) return "TEXTURES\\PROGRESSOR\\prg_domt.PNG";
    if (IsCup()) return "TEXTURES\\tr_div1.PNG";
    static const char* const kDivisions[] = {"TEXTURES\\PROGRESSOR\\prg_div1.PNG",
                                             "TEXTURES\\PROGRESSOR\\prg_div2.PNG",
                                             "TEXTURES\\PROGRESSOR\\prg_div3.PNG"};
    const uint32_t division = GetDivision();
    // Division 2 reads element 1; a division of 0 or above 3 gets the last picture, which also
    // keeps the index inside the array.
    return division >= 1 && division <= 3 ? kDivisions[division - 1] : "TEXTURES\\PROGRESSOR\\prg_div4.PNG";
}

const char* cPnPComp::GetRoundText(uint32_t roundType) const
{
    // A round type of 0 asks for the one kept in m_FurthestRoundType; if that is 0 too, there is
    // no round to name and a dash is returned.
    if (roundType == 0) roundType = m_FurthestRoundType;
    if (roundType == 0) return "-";
    if (IsCup() && roundType == 1) return GetInterfaceText(280);
    if (IsLeague() && roundType >= 2 && roundType <= 4) return GetInterfaceText(376);
    if (IsLeague() && roundType == 1) return GetInterfaceText(254);
    return GetRoundTypeName(roundType);
}

// The dash is written first, so each later early return leaves a valid text and a position of 0. A
// cup shows its round whatever the club; a league shows place and table size, such as "3 / 20".
void cPnPComp::GetPositionText(const RecordRef& club, char* buffer, size_t size, int32_t* position) const
{
    if (position) *position = 0;
    if (!buffer || size == 0) return;
    std::snprintf(buffer, size, "-");
    if (IsCup())
    {
        if (m_FurthestRoundType != 0) std::snprintf(buffer, size, "%s", GetRoundText(0));
        return;
    }
    const cCompStage* stage = GetStage();
    if (!club.IsOfKind(kKindClub) || !stage || !stage->ThisYear().ContainsClub(club)) return;
    // The sort works on a copy, so asking for a text leaves the row order of the stage's own table
    // alone.
    cCompTable sorted;
    stage->ThisYear().CopyToAndSort(sorted, cCompTable::kSortStandings);
    const cCompTableRow* row = sorted.FindRowOfClub(club);
    // Before its first match a club has no place worth showing, so it keeps the dash.
    if (!row || row->GamesPlayed() == 0) return;
    const int32_t at = sorted.FindClubPosition(club);
    std::snprintf(buffer, size, "%d / %d", static_cast<int>(at), static_cast<int>(sorted.GetRowCount()));
    if (position) *position = at;
}

cCompStage* cPnPComp::GetStage() const
{
    cCompSystem* system = System();
    return system && m_Stage.kind != 0 ? system->GetStageNode(m_Stage.index) : nullptr;
}

// A cup counts ended stages, so 3 of 12 gives 0.25; a league measures the clock between its start
// and its end. Outside that span a league reads 0, after the end as well as before the start.
float cPnPComp::GetSeasonProgress() const
{
    if (IsCup())
        // A cup without stages has not begun.
        return m_StageCount == 0 ? 0.0f : static_cast<float>(m_StagesEnded) / static_cast<float>(m_StageCount);
    if (!g_GameCore || m_SeasonEnd <= m_SeasonStart) return 0.0f;
    const float now = static_cast<float>(g_GameCore->clock.GetTime());
    const float x = (now - static_cast<float>(m_SeasonStart)) / static_cast<float>(m_SeasonEnd - m_SeasonStart);
    return x < 0.0f || x > 1.0f ? 0.0f : x;
}

int32_t cPnPComp::GetSeasonMonthIndex(int32_t month) const
{
    const int32_t start = static_cast<int32_t>(GetSeasonStartMonth());
    if (start == 0) return 0;
    return month > start - 3 ? month - start + 16 : month + 4;
}

bool cPnPComp::IsRunningLeague() const
{
    const cCompStage* stage = GetStage();
    return IsPlayableLeague() && HasLeagueFlag() && stage && stage->GetPlayAmount() != 0 &&
           stage->ThisYear().GetRowCount() != 0;
}

bool cPnPComp::HasFixturesMade() const
{
    for (const cCompStage* stage : StagesOf(*this))
        if (stage->GetPlayAmount() != 0 && stage->AreFixturesMade()) return true;
    return false;
}

bool cPnPComp::IsClubInComp(const RecordRef& club, bool lastYear) const
{
    for (const cCompStage* stage : StagesOf(*this))
        if ((lastYear ? stage->LastYear() : stage->ThisYear()).ContainsClub(club)) return true;
    return false;
}

int32_t cPnPComp::GetAllClubs(RecordRefList& list) const
{
    list.Reset();
    // Each club is added once, so room for the game's club count plus one is enough even when a
    // club stands in several stages.
    list.Allocate(g_GameCore ? g_GameCore->clubs.GetCount() + 1 : 1);
    for (const cCompStage* stage : StagesOf(*this))
    {
        const cCompTable& table = stage->GetDisplayTable();
        for (int32_t p = 1; p <= table.GetHighestPosition(); ++p)
        {
            const RecordRef club = table.GetClubRefAt(p);
            if (club.IsSet() && !list.Contains(club)) list.Append(club);
        }
    }
    return list.GetLength();
}

int32_t cPnPComp::GetClubsInRoundType(uint32_t roundType, RecordRefList& list) const
{
    list.Reset();
    list.Allocate(g_GameCore ? g_GameCore->clubs.GetCount() + 1 : 1);
    for (const cCompStage* stage : StagesOf(*this))
        if (stage->GetPlayAmount() != 0 && stage->GetRoundType() == roundType)
            for (const cCompTableRow& row : stage->ThisYear())
                list.Append(row.GetClubRef());
    return list.GetLength();
}

int32_t cPnPComp::ListStagesOfRoundType(uint32_t roundType, RecordRefList& list) const
{
    list.Reset();
    list.Allocate(cCompStage::kRoundPool + 1);
    for (const cCompStage* stage : StagesOf(*this))
        if (stage->GetPlayAmount() != 0 && stage->GetRoundType() == roundType) list.Append(stage->GetId());
    return list.GetLength();
}

int32_t cPnPComp::ListStagesByRoundType(RecordRefList& list) const
{
    RecordRef byRound[cCompStage::kRoundFinal + 1];
    for (const cCompStage* stage : StagesOf(*this))
        if (const uint32_t round = stage->GetRoundType(); round >= 1 && round <= cCompStage::kRoundFinal)
            byRound[round] = stage->GetId();
    list.Reset();
    list.Allocate(cCompStage::kRoundFinal);
    for (uint32_t round = 1; round <= cCompStage::kRoundFinal; ++round)
        if (byRound[round].IsSet()) list.Append(byRound[round]);
    return list.GetLength();
}

// Counts round types, not stages: two stages of the same knockout round count once, and types
// outside the range from the first knockout round to the final are left out.
int32_t cPnPComp::GetRoundCount() const
{
    bool played[cCompStage::kRoundFinal + 1] = {};
    for (const cCompStage* stage : StagesOf(*this))
        if (const uint32_t round = stage->GetRoundType(); round >= kFirstKnockoutRound && round <= cCompStage::kRoundFinal)
            played[round] = true;
    int32_t count = 0;
    for (bool p : played)
        count += p ? 1 : 0;
    return count;
}

// Takes n counted from 1. The last three rounds are pinned to types 14, 15 and 16, and earlier
// ones run up from 5: with 6 rounds, n from 1 to 3 gives 5 to 7 and n from 4 to 6 gives 14 to 16.
// The result is 0 when the definition is no cup or has no knockout rounds.
int32_t cPnPComp::RoundIndexToType(int32_t n) const
{
    const int32_t rounds = IsCup() ? GetRoundCount() : 0;
    if (rounds == 0) return 0;
    return n <= rounds - 3 ? n + 4 : n - rounds + 16;
}

int32_t cPnPComp::ListFixtures(RecordRefList& list, uint32_t from, uint32_t to) const
{
    // Emptied before the test for a game, so a return of 0 does not leave old fixtures in the
    // caller's list.
    list.Reset();
    cCompSystem* system = System();
    if (!system) return 0;
    FixtureFilter filter;
    filter.competition = GetRef();
    filter.from = from;
    filter.to = to;
    return system->GetFixSystem().QueryFixtures(&list, filter);
}

int32_t cPnPComp::OnStageStart(cCompStage& /*stage*/)
{
    m_Flags |= kFlagSeasonRunning;
    // Clears bits 4 to 7 of the status and leaves the other bits as they were.
    m_Status &= ~kStatusSeasonBits;
    return 1;
}

int32_t cPnPComp::SetRoundType(uint32_t roundType)
{
    // An unchanged value stops here, so the semi-final news and the user's season start run only
    // on a change.
    if (roundType == m_RoundType) return 1;
    m_RoundType = roundType;
    // Keeps the last round type that is not 0, not the pool and below 18, so GetRoundText can
    // still name a round when the current type goes back to 0.
    if (roundType != 0 && roundType != cCompStage::kRoundPool && roundType < 18) m_FurthestRoundType = roundType;
    if (!g_GameCore) return 1;
    if (roundType == 15) g_GameCore->informer.PostMessage(kMsgSemiFinalsReached, kNews, GetRef());
    if (IsRunningLeague())
        if (cUserManager* user = g_GameCore->users.GetCurrentUser()) user->OnSeasonStart();
    return 1;
}

int32_t cPnPComp::OnDraw(cCompStage& stage)
{
    if (m_Status & kStatusDrawAnnounced) return 1;
    // Set before the checks below, so a draw that leaves with 0 also counts as announced, and
    // later draws return at once until OnStageEnd clears the bit after the last stage.
    m_Status |= kStatusDrawAnnounced;
    if (!g_GameCore) return 0;
    const RecordRef club = g_GameCore->users.GetCurrentClubRef();
    const RecordRef board(club.index, kKindClubBoard);
    if (stage.GetRoundType() == 4) g_GameCore->informer.PostMessage(kMsgPlayOffDrawn, board);
    if (!stage.HasEnded() || !club.IsOfKind(kKindClub)) return 0;
    if (HasLeagueFlag())
        if (cClub* record = club.GetClub()) record->ReviewBoardExpectation(true);
    if (GetNumber() == kEuropeanCup)
    {
        g_GameCore->informer.PostMessage(kMsgEuropeanCupDrawn, board);
        g_GameCore->informer.PostMessage(kMsgEuropeanCupDrawnNews, board);
    }
    else if (GetNumber() == kEuropeanLeague)
    {
        g_GameCore->informer.PostMessage(kMsgEuropeanLeagueDrawn, board);
        g_GameCore->informer.PostMessage(kMsgEuropeanLeagueDrawnNews, board);
    }
    return 1;
}

void cPnPComp::CheckTitleDecided()
{
    cCompSystem* system = System();
    if (!system || !HasLeagueFlag() || (m_Status & kStatusTitleDecided)) return;
    const cCompStage* stage = system->GetStageOfComp(GetNumber());
    if (!stage || stage->ThisYear().GetRowCount() < 2) return;
    const cCompTableRow* leader = stage->ThisYear().GetRow(1);
    const cCompTableRow* second = stage->ThisYear().GetRow(2);
    if (!leader || !second) return;
    const int32_t gap = static_cast<int32_t>(leader->points) - second->points;
    // A lead of nothing is never enough: the calendar need not be counted.
    if (gap <= 0) return;
    const cDateTime today = g_GameCore->clock.GetDate();
    const int32_t days = stage->CountRemainingMatchDays(today);
    // The most the second club can still gain if each remaining match day brings it a win. With 3
    // points for a win and 2 days left that is 6: a gap of 7 decides the title, a gap of 6 does
    // not, as the clubs could still finish level. With no days left, any lead is enough.
    const int32_t still = static_cast<int32_t>(stage->GetPointsWin()) * days;
    if (gap <= still) return;
    // Set before the news is posted, so it goes out once while the bit stands, although
    // DailyUpdate asks again each day.
    m_Status |= kStatusTitleDecided;
    RecordRef opponent;
    // Only with one match day left does the news name the leader's opponent; otherwise, or when no
    // fixture is found, the opponent stays empty.
    if (days == 1)
    {
        // The leader's next domestic fixture, asked without a stage.
        const RecordRef club = leader->GetClubRef();
        if (const cFixture* next = system->GetFixSystem().FindNextFixture(club, RecordRef(), kNotEuropean, kAnyFixture))
            opponent = next->GetOpponentRef(club);
    }
    g_GameCore->informer.Post(InformerPost{kMsgTitleDecided, kNews,
                                           MessageArgs{leader->GetClubRef(), second->GetClubRef(), days, gap,
                                                       stage->GetCompRef(), opponent},
                                           RecordRef(), -1});
}

// Runs once per ended stage: first the awards tied to this stage, then, when it was the last one,
// the reset of the whole definition.
int32_t cPnPComp::OnStageEnd(cCompStage& stage)
{
    const uint32_t roundType = stage.GetRoundType();
    cClub* userClub = g_GameCore ? g_GameCore->users.GetCurrentClub() : nullptr;
    if (roundType == cCompStage::kRoundLeague && userClub && userClub->GetLeagueRef() == GetRef())
    {
        userClub->CheckEndOfSeasonWarnings();
        SeasonEndDiscipline();
        g_GameCore->standings.ClearCounter();
        if (cCoach* coach = GetUserCoach()) coach->SetCoachFlags(coach->GetCoachFlags() & ~1u);
    }
    // Has to come before the rows are cleared below, because StageAwards reads winner and
    // runner-up from this year's table.
    if (stage.IsDomesticLeagueStage() || (roundType == cCompStage::kRoundFinal && IsCup())) StageAwards(stage);
    // With 3 stages the first two calls return here at 1 and 2, and the third goes on to close the
    // season.
    if (++m_StagesEnded < m_StageCount) return 1;

    m_Status &= ~kStatusDrawAnnounced;
    m_StagesEnded = 0;
    m_RoundType = m_FurthestRoundType = 0;
    m_Flags &= ~kFlagSeasonRunning;
    m_Flags |= kFlagSeasonClosed;
    for (cCompStage* own : StagesOf(*this))
    {
        for (const cCompTableRow& row : own->ThisYear())
        {
            cClub* club = row.GetClubRef().GetClub();
            if (!club) continue;
            // The slot follows the kind of competition: 3 for a European one, 2 for the league
            // cup, 1 for any other cup. The order matters, since IsCup comes last to take what is
            // left; a domestic league resets no entry.
            if (IsEuropean())
                club->SetEntry(3, 0, 0);
            else if (IsLeagueCup())
                club->SetEntry(2, 0, 0);
            else if (IsCup())
                club->SetEntry(1, 0, 0);
            if (!own->IsDomesticLeagueStage()) continue;
            // A copy: a player may leave the squad at his season's end.
            const RecordRefList& squad = club->Personnel().GetSquad();
            std::vector<RecordRef> players;
            for (int32_t i = 0; i < squad.GetLength(); ++i)
                players.push_back(squad.Get(i));
            // The club is compared again for each player, so one who has left since the copy was
            // made is skipped.
            for (const RecordRef& ref : players)
                if (cPlayer* player = ref.IsOfKind(kKindPlayer) ? ref.GetPlayer() : nullptr;
                    player && player->GetClubRef() == club->GetRef())
                    player->SeasonEnd();
        }
        // Cleared only after the loop, which is still walking these same rows until then.
        own->ThisYear().ClearRows();
    }
    return 1;
}

// The monthly awards come first, then the day's flags are dropped and the title is checked.
// CheckTitleDecided turns away definitions without the league flag itself, so this can run for a
// cup as well.
int32_t cPnPComp::DailyUpdate(bool newMonth)
{
    if (newMonth) MonthlyAwards();
    m_Flags &= ~kFlagDayFlags;
    CheckTitleDecided();
    return 0;
}
