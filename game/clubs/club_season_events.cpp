// The club's season events: the result-streak news, promotion and relegation at a league season's end, and
// the arrangement of a friendly.
#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_events.h"
#include "game/competitions/comp_calendar.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/message_types.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/packed_bits.h"

#include <vector>

using PackedBits::WithBits;

namespace
{
// Replays the club's league results through a streak counter and turns the final state into inbox
// news, applies a move up or down to the club's status, and books friendlies. CheckResultStreaks
// rebuilds the counter on every call, so a streak lives only that long. OnPromotion and
// OnRelegation write the same status bit and season state, then post messages that depend on
// whether the user runs the club. Friendlies are booked in a stage of the club's own league, so
// the streak replay has to leave them out.
constexpr RecordRef kNewsRef{0, 61};
constexpr int32_t kStreakRunForNews = 5;
constexpr int32_t kUnbeatenRunForNews = 12;
constexpr uint8_t kNewsDays = 2;
} // namespace

// ---------------------------------------------------------------------------------------------------------
// Result streaks

void ResultStreaks::Add(eResult result, const RecordRef& fixture)
{
    // A broken run outlives the result that breaks it by one call, so that the news can still tell
    // its length. Five wins and a draw leave winRun at 5 with notWin set; a second draw finds
    // notWin already set and makes winRun 0.
    switch (result)
    {
    case kWin:
        winRun = ++wins;
        unbeatenRun = ++unbeaten;
        notWin = lost = false;
        lastWon = fixture;
        lastDrawn = lastLost = {};
        break;
    case kDraw:
        unbeatenRun = ++unbeaten;
        if (notWin) winRun = 0;
        wins = 0;
        notWin = true;
        lost = false;
        lastDrawn = fixture;
        lastWon = lastLost = {};
        break;
    case kLoss:
        // These tests must come before the flags are set below. Otherwise the first loss would
        // already clear the run whose end is to be reported.
        if (lost) unbeatenRun = 0;
        if (notWin) winRun = 0;
        wins = unbeaten = 0;
        notWin = lost = true;
        lastLost = fixture;
        lastWon = lastDrawn = {};
        break;
    }
}

void cClub::CheckResultStreaks()
{
    cGameCore& game = Game();
    const cFixSystem& fixtures = game.compSystem.GetFixSystem();
    // The query makes the list ready for what it finds.
    RecordRefList list;
    FixtureFilter filter;
    filter.club = m_Ref;
    filter.competition = m_League;
    fixtures.QueryFixtures(&list, filter);

    ResultStreaks streaks;
    // The counter takes each fixture as following the one before it, so the runs are right only if
    // the list is in order of play.
    for (int32_t i = 0; i < list.GetLength(); ++i)
    {
        const cFixture* fixture = list.Get(i).GetFixture();
        if (!fixture || !fixture->IsPlayed() || fixture->IsFriendly()) continue;
        const RecordRef winner = fixture->GetWinner();
        streaks.Add(!winner.IsSet()   ? ResultStreaks::kDraw
                    : winner == m_Ref ? ResultStreaks::kWin
                                      : ResultStreaks::kLoss,
                    fixture->GetRef());
    }
    PostResultStreakNews(streaks);
}

void cClub::PostResultStreakNews(const ResultStreaks& s)
{
    cInformer& inbox = Game().informer;
    cMessage* posted = nullptr;
    // At most one message comes out of a call: a loss rules out both messages about a run still
    // going, and a winning-run message switches off the unbeaten one. The chance is drawn last in
    // each test, so a random number is used up only when the run is long enough.
    bool unbeatenStep = true;
    if (s.notWin && s.winRun >= kStreakRunForNews && NextRandom() % 10 == 0)
        posted = inbox.PostMessage(kMsgWinningRunEnded, kNewsRef, s.lastLost, s.winRun, m_Ref);
    else
    {
        if (s.lost && s.unbeatenRun >= kUnbeatenRunForNews && NextRandom() % 12 == 0)
            posted = inbox.PostMessage(kMsgUnbeatenRunEnded, kNewsRef, s.lastLost, s.unbeatenRun);
        if (!s.notWin && s.winRun >= kStreakRunForNews && NextRandom() % 10 == 0)
        {
            posted = inbox.PostMessage(kMsgWinningRun, kNewsRef, s.lastWon, s.winRun, m_Ref);
            unbeatenStep = false;
        }
    }
    if (unbeatenStep && !s.lost && s.unbeatenRun >= kUnbeatenRunForNews && NextRandom() % 12 == 0)
        posted = inbox.PostMessage(kMsgUnbeatenRun, kNewsRef, s.lastDrawn.IsSet() ? s.lastDrawn : s.lastWon,
                                   s.unbeatenRun, m_Ref);
    if (posted && !IsHumanManaged()) inbox.SetMessageCounter(posted, kNewsDays);
}

// ---------------------------------------------------------------------------------------------------------
// A league season's end

int32_t cClub::OnPromotion(const cCompStage* stage, const RecordRef& up)
{
    // OnRelegation sets this bit when the new league is missing or not playable, and a promotion
    // clears it. The bit and the season state are written before the first return, so they hold
    // even without a stage.
    m_StatusWord = WithBits(m_StatusWord, 13, 1, 0);
    SetSeasonLeagueState(1);
    if (!stage) return 1;
    // Division 5 gives 0 and no messages; the other ways out return 1.
    if (const cPnPComp* definition = stage->GetPnPComp(); definition && definition->GetDivision() == 5)
        return 0;

    cGameCore& game = Game();
    const bool league = stage->GetRoundType() == cCompStage::kRoundLeague;
    const bool user = GetUserClub() == this;
    const cCompTableRow* first = stage->ThisYear().GetRow(1);
    const bool champions = first && first->GetClubRef() == m_Ref;
    if (!champions)
    {
        if (league && user)
        {
            game.informer.PostMessage(kMsgBoardPromotion, ChairmanOf(m_Ref), up);
            game.informer.PostMessage(kMsgBoardPromotionBonus, ChairmanOf(m_Ref));
            RecordRef best[3];
            m_Personnel.GetTopThreePlayers(best);
            game.informer.PostMessage(kMsgPlayerPromotion, best[NextRandom() % 3], up);
        }
        if (league) game.informer.PostMessage(kMsgClubPromoted, kNewsRef, m_Ref);
        return 1;
    }
    if (!league) return 1;
    if (user) game.progressor.RecordEvent(kEventPromotedAsChampions, 1, up, 0, 0);
    if (stage->GetPlayAmount() != 0)
        game.informer.PostMessage(GetTier() == 1 ? kMsgClubChampionsTopTier : kMsgClubChampions, kNewsRef, m_Ref);
    return 1;
}

int32_t cClub::OnRelegation(const cCompStage* stage, const RecordRef& down)
{
    const cPnPComp* lower = down.GetCompetition();
    // A null competition counts as not playable here, but the message to the user below needs a
    // real one.
    m_StatusWord = WithBits(m_StatusWord, 13, 1, !lower || !lower->IsPlayableLeague() ? 1 : 0);
    cGameCore& game = Game();
    if (GetUserClub() == this)
    {
        game.progressor.RecordEvent(kEventRelegated, 1, down, 0, 0);
        if (down.index != 0 && lower && !lower->IsPlayableLeague())
            game.informer.PostMessage(kMsgUserGoneAway, ChairmanOf(m_Ref));
    }
    SetSeasonLeagueState(2);
    if (stage && stage->GetRoundType() == cCompStage::kRoundLeague)
        game.informer.PostMessage(kMsgClubRelegated, kNewsRef, m_Ref);
    // An application without the offered bit is refused by message, and the application is
    // withdrawn in either case. The bit is read first, because the pointer may not outlast the
    // withdrawal.
    if (cUserManager* user = game.users.GetCurrentUser(); user && user->HasAppliedTo(m_Ref))
    {
        if (const RecordRef* application = user->FindApplication(m_Ref);
            application && !(application->ToWord() & cUserManager::kApplicationOffered))
            game.informer.PostMessage(kMsgBoardRefusesApplication, m_Ref);
        user->WithdrawApplication(m_Ref);
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------------------
// Friendlies

bool cClub::ArrangeFriendly(const cCompDay* day, const RecordRef& other, int32_t home)
{
    if (!day || m_League.index == 0 || !m_League.GetCompetition()) return false;
    cGameCore& game = Game();
    cCompStage* stage = game.compSystem.GetStageOfComp(m_League.index);
    if (!stage) return false;
    const RecordRef homeClub = home != 0 ? m_Ref : other;
    const RecordRef awayClub = home != 0 ? other : m_Ref;
    cFixture* fixture =
        game.compSystem.GetFixSystem().ScheduleFixture(RecordRef(), day, stage, homeClub, awayClub, 0);
    if (!fixture) return false;
    // Without this mark CheckResultStreaks would count the match as a league result.
    fixture->SetFriendly(true);
    return true;
}

std::vector<uint32_t> cClub::ListFriendlyDates() const
{
    cGameCore& game = Game();
    std::vector<const cCompDay*> days;
    game.compSystem.GetFixSystem().FindFreeDaysForPair(m_League, days, m_Ref, RecordRef());
    const cDateTime today = game.clock.GetDate();
    cDateTime tomorrow = today;
    // The limit is the coming midnight, so the rest of today is left out too. On 10 August at
    // 15:00 it is 11 August 00:00: a day on the 10th at 18:00 falls out, and one on the 11th at
    // noon stays.
    tomorrow.ClearTime();
    tomorrow.NextDay();
    std::vector<uint32_t> dates;
    for (const cCompDay* day : days)
    {
        cDateTime date;
        date.SetMinutes(day->time);
        // The day is put into the current year before the test, so a January day looked at in
        // August lies in the past and is left out.
        date.MoveToYear(today.GetYear());
        // Mends a friendly offered on a day already past, which no step would ever play.
        if (date.GetMinutes() >= tomorrow.GetMinutes()) dates.push_back(date.GetMinutes());
    }
    return dates;
}
