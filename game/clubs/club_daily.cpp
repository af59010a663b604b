// The club's daily step: staff work, the league bookkeeping (position history, board target, outlook), the
// weekly squad depth and rating, and the once-a-day work.
#include <algorithm>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_events.h"
#include "game/clubs/squad_review.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/message_types.h"
#include "game/people/injury.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "game/world/game_core.h"

namespace
{
// The sender of illness messages for a club that no human manages; SpreadIllness replaces it with
// the physio or chairman when one does.
constexpr RecordRef kNewsRef{0, 61};
constexpr uint8_t kCoachReminderDays = 30;
// Draws of an illness spreading: a squad whose references name no player cannot keep it drawing.
constexpr int32_t kMaxIllnessDraws = 200;
constexpr int32_t kIllnessGrade = 'E';
constexpr int32_t kMinPlayersForIllness = 16;

// Gives null for an unset league reference (index 0) or when the lookup has no stage, so every
// caller tests the result before reading a table.
cCompStage* RunningStageOfLeague(const RecordRef& league)
{
    return league.index != 0 ? Game().compSystem.GetStageOfComp(league.index) : nullptr;
}
} // namespace

// The steps share m_LastOpponent, the club met in the latest match. A non-zero staff result
// returns at once, so the later steps do not run and the opponent stays set for the next call.
int32_t cClub::DailyUpdate(const cGameDay& today, bool newDay, int32_t mode)
{
    if (mode == 1 && !GetDailyUpdateFlag()) return 0;
    // Staff work by whole days: a step that stays inside a day gives them nothing to do.
    if (newDay)
        if (const int32_t result = m_Personnel.RunStaffJobs(today, mode)) return result;

    // The opponent doubles as the signal that a position is due. It is cleared at the end of the
    // call; without that the same match would enter the history again on the next one.
    if (m_LastOpponent.IsOfKind(kKindClub))
        if (const cCompStage* stage = RunningStageOfLeague(m_League))
            RecordLeaguePosition(stage->GetDisplayTable().FindClubPosition(m_Ref), m_LastOpponent);

    if (GetBoardTarget() == 0 && IsHumanManaged())
        if (const cCompStage* stage = RunningStageOfLeague(m_League))
        {
            // Sorting happens on a copy because the stage's own table of last year must keep its
            // order.
            cCompTable copy;
            stage->LastYear().CopyToAndSort(copy, cCompTable::kSortRating);
            const int32_t position = copy.FindClubPosition(m_Ref);
            // Kept in 5 bits: a club without a row gets 31.
            SetBoardTarget(static_cast<uint32_t>(position) & 0x1F);
        }

    // It decides itself on every call whether the review is due.
    AiReviewSquad(*this, today.time);

    // Runs before m_LastOpponent is cleared but after the league position has been recorded.
    if (newDay) NewDayWork(today);
    if (today.newWeek)
    {
        UpdateSquadDepthFlags(true);
        m_Rating = 0;
        m_Rating = static_cast<uint8_t>(GetRating());
    }
    m_LastOpponent = {};
    return 0;
}

// The manager, outlook and illness work applies to every club; the coach reminder and the fixture
// events below the return are for human-managed clubs only.
void cClub::NewDayWork(const cGameDay& today)
{
    cGameCore& game = Game();
    ReviewManagerPost(today.time);
    CheckLeagueMilestones();
    if (today.date.GetDay() == 25 && today.date.GetMonth() == 12) UpdateLeagueOutlook(1);
    SpreadIllness();

    if (!IsHumanManaged()) return;
    // An existing message blocks a new one, so a club without a coach does not get a reminder each
    // day. The counter of 30 is set on the message just posted.
    if (!m_Personnel.GetCoachRef().IsSet() && !game.informer.HasMessageFromOrAbout(kMsgNoCoachReminder, m_Ref))
        game.informer.SetMessageCounter(game.informer.PostMessage(kMsgNoCoachReminder, m_Ref), kCoachReminderDays);

    RecordRefList fixtures;
    if (ListFixtures(&fixtures, RecordRef()) > 0) RecordFixtureEvents(fixtures, today.time);
}

// Records the latest result and the next fixture. It relies on the date order that ListFixtures
// gives: a first pass finds a pivot k, then one search walks back from it and another walks
// forward.
void cClub::RecordFixtureEvents(const RecordRefList& fixtures, uint32_t now)
{
    const int32_t n = fixtures.GetLength();
    if (n == 0) return;
    cProgressor& progressor = Game().progressor;
    const auto record = [&](int32_t type, const cFixture& fixture, int32_t amount)
    {
        progressor.RecordEvent(type, 1, fixture.GetHomeClubRef(), 0, amount, fixture.GetAwayClubRef(),
                               fixture.GetRef());
    };

    int32_t k = 0;
    // The pivot is the first fixture that kicks off at least a full day after now; entries without
    // a fixture record are passed over.
    for (int32_t i = 0; i < n; ++i)
        if (const cFixture* fixture = fixtures.Get(i).GetFixture();
            fixture && fixture->GetKickOffMinutes() > now + GameTime::kMinutesPerDay - 1)
        {
            k = i;
            break;
        }

    cDateTime today;
    today.SetMinutes(now);
    for (int32_t i = k; i >= 0; --i)
    {
        const cFixture* fixture = fixtures.Get(i).GetFixture();
        if (!fixture || fixture->GetKickOffMinutes() == now || !fixture->IsPlayed()) continue;
        // Only a result from the current calendar year counts. Early in January a December match
        // is passed over and no last-result event may follow.
        if (fixture->GetKickOffTime().GetYear() == today.GetYear())
        {
            record(kEventLastResult, *fixture, static_cast<int32_t>(fixture->GetKickOffMinutes()));
            break;
        }
    }

    for (int32_t i = k; i < n; ++i)
    {
        const cFixture* fixture = fixtures.Get(i).GetFixture();
        if (!fixture || fixture->IsPlayed()) continue;
        const uint32_t kickOff = fixture->GetKickOffMinutes();
        // This tests the fixture's date, while the countdown below uses the kick-off minute. With
        // now at 10000 and a kick-off at 14000, the countdown event carries 4000 and the fixture
        // event 14000.
        if (fixture->GetKickOffTime().GetDateMinutes() <= now) continue;
        record(kEventNextFixtureCountdown, *fixture, static_cast<int32_t>(kickOff - now));
        record(kEventNextFixture, *fixture, static_cast<int32_t>(kickOff));
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// League bookkeeping

void cClub::RecordLeaguePosition(int32_t position, const RecordRef& opponent)
{
    // A season beyond the capacity keeps its first 48 matches.
    if (m_HistoryCount >= kLeagueHistoryCapacity) return;
    m_LeagueHistory[m_HistoryCount++] = {static_cast<uint16_t>(position), opponent.index};

    // Events need the user's club and at least three entries, so the first two matches pass
    // silently. The new entry is already stored, which puts the previous position at count - 2.
    if (GetUserClub() != this || m_HistoryCount < 3) return;
    const int32_t previous = m_LeagueHistory[m_HistoryCount - 2].position;
    if (previous == position) return;
    const cCompStage* stage = RunningStageOfLeague(m_League);
    // Without a running stage or a league record the size is unknown; 99 then keeps an ordinary
    // place from being taken for the bottom.
    const int32_t clubs =
        stage && m_League.GetLeague() ? static_cast<int32_t>(stage->GetTeamAmount()) : 99;
    cProgressor& progressor = Game().progressor;
    if (position == 1)
        progressor.RecordEvent(kEventLeagueTop, 1, m_League, 0, 0);
    else if (position == clubs)
        progressor.RecordEvent(kEventLeagueBottom, 1, m_League, 0, 0);
    else
        progressor.RecordEvent(kEventLeaguePosition, 1, m_League, previous, position);
}

// Fills the list with packed numbers, not real references: opponent index in the high 16 bits,
// position counted from the bottom in the low 16. The list is sized by the club's fixtures in the
// competition, and the copy stops when it is full.
int32_t cClub::GetLeaguePositionHistory(RecordRefList* list) const
{
    if (!list || !(m_League.IsOfKind(kKindLeague) || m_League.IsOfKind(kKindCup))) return 0;
    const cCompStage* stage = m_League.GetCompetition() ? RunningStageOfLeague(m_League) : nullptr;
    if (!stage) return 0;
    const int32_t fixtures = Game().compSystem.GetFixSystem().CountClubCompFixtures(m_Ref, m_League);
    if (fixtures <= 0) return 0;
    list->ReserveRaw(fixtures);
    const uint32_t clubs = stage->GetTeamAmount();
    for (int32_t i = 0; i < m_HistoryCount && !list->IsFull(); ++i)
    {
        const LeagueHistoryEntry& entry = m_LeagueHistory[i];
        // Turning the position round makes a higher place a larger value. Third of 20 clubs
        // against opponent 5 gives 5 << 16 | 18, which is 327698.
        list->AppendRaw(static_cast<uint32_t>(entry.opponentIndex) << 16 |
                        ((clubs - entry.position + 1) & 0xFFFFu));
    }
    return list->GetLength();
}

void cClub::UpdateLeagueOutlook(int32_t mode)
{
    if (mode != 1 && mode != 2) return;
    const cPnPComp* league = m_League.GetLeague();
    const cCompStage* stage = league ? RunningStageOfLeague(m_League) : nullptr;
    if (!stage) return;
    // In mode 1 an outlook of 5 is kept whatever the table says; mode 2 always works it out
    // afresh.
    if (mode == 1 && m_LeagueOutlook == 5) return;
    const int32_t p = stage->ThisYear().FindClubPosition(m_Ref);
    const int32_t n = static_cast<int32_t>(stage->GetTeamAmount());
    const int32_t up = static_cast<int32_t>(league->GetPlacesUp());
    const int32_t down = static_cast<int32_t>(league->GetPlacesDown());
    // The tier picks the upper tests. With 20 clubs, 3 up and 3 down, a lower-tier club gets 5 at
    // position 2, 3 at position 3, and from position 17 gets 2 in mode 1 or 1 in mode 2.
    const bool topTier = GetTier() == 1;
    // An absent club (-1) passes the first position test of its branch.
    if (topTier && p <= 2)
        m_LeagueOutlook = 5;
    else if (topTier && p <= 4)
        m_LeagueOutlook = 4;
    else if (!topTier && p < up)
        m_LeagueOutlook = 5;
    else if (p >= n - down)
        m_LeagueOutlook = mode == 1 ? 2 : 1;
    else
        m_LeagueOutlook = 3;
}

void cClub::CheckLeagueMilestones()
{
    // The milestones on the eve of a league match come from the league's type-14 statistics ranking, which
    // the statistics gatherer never fills: no milestone message can come of it, so nothing is looked up.
}

// ---------------------------------------------------------------------------------------------------------
// Illness

void cClub::SpreadIllness()
{
    // Both counts only read, and most squads have nobody ill: that count goes first.
    const int32_t ill = m_Personnel.CountInjuredOfGrade(kIllnessGrade);
    if (ill < 1 || ill > 5) return;
    if (m_Personnel.ListAvailablePlayers(nullptr, RecordRef()) < kMinPlayersForIllness) return;
    // A chance of 1 in 20, drawn only after both counts pass; moving it earlier would use up
    // random numbers on days that cannot spread anything.
    if (NextRandom() % 20 != 0) return;

    const RecordRefList& squad = m_Personnel.GetSquad();
    // The first ill player found in squad order decides which illness spreads; 0 means none was
    // found.
    int32_t type = 0;
    for (int32_t i = 0; i < squad.GetLength() && type == 0; ++i)
        if (const cPlayer* player = squad.Get(i).GetPlayer();
            player && player->Injury().IsActive() && GetInjuryType(player->Injury().GetType()).grade == kIllnessGrade)
            type = player->Injury().GetType();
    if (type == 0 || squad.GetLength() == 0) return;

    cGameCore& game = Game();
    RecordRef sender = kNewsRef;
    if (IsHumanManaged())
        sender = m_Personnel.GetPhysioRef().IsSet() ? m_Personnel.GetPhysioRef() : ChairmanOf(m_Ref);
    int32_t n = static_cast<int32_t>(NextRandom() % 2) + 1;
    for (int32_t draw = 0; n > 0 && draw < kMaxIllnessDraws; ++draw)
    {
        const int32_t at = static_cast<int32_t>(NextRandom() % static_cast<uint32_t>(squad.GetLength()));
        cInjury illness;
        illness.Start(type, 0);
        cPlayer* player = squad.Get(at).GetPlayer();
        if (!player) continue;
        // A draw that hits an already injured player still uses up one of the one or two tries, so
        // possibly nobody new falls ill. A reference without a player costs no try, only a draw.
        --n;
        if (player->IsInjured()) continue;
        player->ApplyInjury(illness);
        game.informer.PostMessage(kMsgPlayerInjuryRelapse, sender, player->GetRef());
    }
}

// ---------------------------------------------------------------------------------------------------------

int32_t cClub::ListFixtures(RecordRefList* list, const RecordRef& competition) const
{
    if (!list) return 0;
    const cFixSystem& fixtures = Game().compSystem.GetFixSystem();
    // The query makes the list ready for what it finds.
    FixtureFilter filter;
    filter.club = m_Ref;
    filter.competition = competition;
    fixtures.QueryFixtures(list, filter);
    // RecordFixtureEvents depends on this order.
    SortFixtureRefsByDate(*list);
    return list->GetLength();
}

void cClub::UpdateSquadDepthFlags(bool includeInjured)
{
    // The mark lives in bits 27-28 of the player's seed word.
    constexpr uint32_t kShift = 27, kMask = 3u << kShift;
    // Replaces only the two mark bits and keeps the rest of the seed word. The mark must stay
    // within 0..3, or it would spill into the bits above.
    const auto setMark = [&](const RecordRef& ref, uint32_t mark)
    {
        if (cPlayer* player = ref.GetPlayer())
            player->Fields().seedWord = (player->Fields().seedWord & ~kMask) | mark << kShift;
    };
    const RecordRefList& squad = m_Personnel.GetSquad();
    // Everyone starts at 3, the deepest mark, so a player whom the analysis puts in no group keeps
    // it. For a player listed in several groups the last one decides.
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        setMark(squad.Get(i), 3);
    SquadAnalysis analysis;
    AnalyseSquad(analysis, includeInjured);
    for (uint32_t g = 0; g < analysis.groupCount && g < static_cast<uint32_t>(kAnalysisGroups); ++g)
    {
        const SquadAnalysis::Group& group = analysis.groups[g];
        // At least 1, since it divides below. With 2 places, entries 0 and 1 get mark 0, entries 2
        // and 3 get 1, entries 4 and 5 get 2, and the rest 3.
        const uint32_t places = std::max(group.places, 1u);
        for (uint32_t i = 0; i < group.count && i < static_cast<uint32_t>(kAnalysisListSize); ++i)
            setMark(group.entries[i].player, std::min(i / places, 3u));
    }
}
