// What the shown match counts: the players' statistics as each state reaches the screen and leaves it, the
// log of notable events, and at full time the fixture's match record with the players' discipline, season
// figures and ratings.
#include <algorithm>
#include <utility>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/transfer_contract.h"
#include "game/competitions/fixture.h"
#include "game/competitions/match_record.h"
#include "game/competitions/pnp_comp.h"
#include "game/match/match_engine.h"
#include "game/people/injury.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/world/game_core.h"

namespace
{
constexpr int32_t kEventKickOff = 3;
constexpr int32_t kEventCorner = 18;
constexpr int32_t kEventFreeKickShot = 23;
constexpr int32_t kEventPenalty = 43;
constexpr int32_t kEventTackle = 50;
constexpr int32_t kEventFoul = 51;
constexpr int32_t kEventGoalScored = 55;
constexpr int32_t kEventSave = 56;
constexpr int32_t kEventMiss = 57;
constexpr int32_t kEventMissWide = 58;
constexpr int32_t kEventGoal = 61;
constexpr int32_t kEventCaution = 64;
constexpr int32_t kEventSendingOff = 65;
constexpr int32_t kEventInjury = 66;
constexpr int32_t kEventShootOutKick = 73;
constexpr int32_t kMsgMatchDayNotice = 1804;
constexpr int32_t kMsgInjuredInMatch = 43;
const RecordRef kNewsRef{0, 61};
// Mends an endless redraw when the injury table offers an outfield player nothing but keepers' injuries: a
// goalkeeper-only injury is drawn again at most this often, and the last draw stands.
constexpr int32_t kInjuryRedraws = 8;
// Tested against WholeMinutes, which drops fractions: 69.9 minutes count as 69 and earn nothing,
// 70.0 is enough.
constexpr int32_t kCleanSheetMinutes = 70;
constexpr int32_t kRecordedPlayers = 16;

// Adds to one counter packed into a word and leaves the other bits as they were. The sum is masked
// after the shift, so an overflow wraps inside the field and carries nothing into its neighbour: a
// 5-bit field at 31 plus 1 becomes 0.
uint32_t AddBits(uint32_t word, int shift, int width, uint32_t amount)
{
    // A full-width field is handled apart because shifting a 32-bit 1 by 32 is undefined.
    const uint32_t mask = (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1) << shift;
    return (word & ~mask) | ((((word & mask) >> shift) + amount) << shift & mask);
}

// The first 16 match players of a team: the eleven on the pitch, then the first five on the bench.
cMatchPlayer& Recorded(cMatchTeam& team, int32_t j)
{
    // Place 11 is bench place 0 and place 15 is bench place 4. The reference is to the team's own
    // object, so the swaps in WriteMatchRecord change the team itself.
    return j < cMatchTeam::kPitchPlayers ? team.Player(j) : team.BenchPlayer(j - cMatchTeam::kPitchPlayers);
}

// At most 120: the record keeps 7 bits, which extra time with its stoppages and a shoot-out would overrun.
int32_t WholeMinutes(const cMatchPlayer& p)
{
    // Time is kept in ticks, 25 to the second: 135000 ticks / 25 / 60 gives 90. The cast
    // truncates, so a minute counts once it is complete.
    return std::min(static_cast<int32_t>(p.GetTimeOnPitch() / 25.0f / 60.0f), 120);
}

// Counts the team's goal slots that carry this player's index. A scorer of 0 marks an empty slot,
// so a player index of 0 gives no goals instead of the number of unused slots.
int32_t TeamGoalsOf(const cMatchTeam& team, uint16_t player)
{
    int32_t n = 0;
    for (int32_t i = 0; i < cMatchTeam::kGoalSlots; ++i)
        n += team.Goal(i).scorer != 0 && team.Goal(i).scorer == player;
    return n;
}
} // namespace

void cMatchEngine::ResetRecordKeeping()
{
    ClearEventLog();
    // Lets WriteMatchRecord run again; while this is set it returns 0 without touching the
    // fixture.
    m_RecordWritten = false;
    m_ClockText = m_GateText = MatchText{};
    for (TickerLine& line : m_Ticker)
        line = TickerLine{};
    presentationMode = kModeFull;
    savedSpeed = -1.0f;
    highlightEnd = 0.0f;
    ResetLookAhead();
}

// The filter LogEvent applies first: a code that is not listed changes neither the log nor the
// counters. 58 is absent, so TallyShotEvent logs both kinds of miss as 57; 61 is absent too, and a
// call with kEventGoal would be dropped. A new kind of logged event has to be added here as well
// as at its call.
bool cMatchEngine::IsLoggedEvent(int32_t code)
{
    switch (code)
    {
    case 3:
    case 5:
    case 18:
    case 43:
    case 51:
    case 55:
    case 56:
    case 57:
    case 64:
    case 65:
    case 66:
        return true;
    default:
        return false;
    }
}

// The entries are blanked as well as the counts, so a reader that walks the whole array finds
// nothing left from an earlier match.
void cMatchEngine::ClearEventLog()
{
    for (MatchEventLogEntry& e : m_EventLog)
        e = MatchEventLogEntry{};
    m_EventLogCount = m_EventTotal = m_LastEvent = 0;
    m_LastEventRef = RecordRef();
}

// Files one event with the display minute and up to two references. m_EventLogCount is both the
// number of entries and the next free place.
void cMatchEngine::LogEvent(int32_t code, const RecordRef& first, const RecordRef& second)
{
    if (!IsLoggedEvent(code)) return;
    // These three move before the test for a full log, so the total may pass the number of
    // entries: after 130 listed events the log holds 100, the total says 130 and the last event is
    // the 130th.
    ++m_EventTotal;
    m_LastEvent = code;
    m_LastEventRef = first;
    // A full log keeps its first hundred; the teams' lists still count every event.
    if (m_EventLogCount >= kEventLogSize) return;
    MatchEventLogEntry& e = m_EventLog[m_EventLogCount++];
    e.first = first.index;
    e.second = second.index;
    // Bits 0 to 6 hold the minute and bits 7 to 13 the code: code 55 in minute 34 gives 34 + 55 *
    // 128 = 7074. The masks keep a large minute from running into the code.
    e.word = static_cast<uint32_t>(GetDisplayMinute() & 0x7F) | static_cast<uint32_t>(code & 0x7F) << 7;
    if (first.IsOfKind(kKindPlayer))
    {
        // Bit 14 marks a player of the second team, judged by the club on his own record. The test
        // of club.index keeps a player without a club from matching a team without one. The bit
        // stays clear for the first team and for events without a player, such as the kick-off.
        const cPlayer* player = first.GetPlayer();
        const RecordRef club = GetTeam(1).GetClubRef();
        if (player && club.index && player->GetClubRef() == club) e.word |= 1u << 14;
    }
}

// Counts what the ball's state and phase stand for, then credits the phase's duration to a team as
// possession. Corners, attempts, saves and goals are counted in TallyShotEvent; the two switches
// share no phase, so neither repeats the other's count.
void cMatchEngine::TallyEvent()
{
    const cBallState& ball = m_Ball.State();
    cMatchPlayer* holder = ball.holder;
    const int32_t phase = GetPhase();
    // Cleared by the default case alone. It matters when no owner is found below: a counted phase
    // still raises the changed flag, an uncounted one returns without it.
    bool counted = true;
    switch (phase)
    {
    case kEventKickOff:
        LogEvent(kEventKickOff, RecordRef(), RecordRef());
        break;
    case 45:
    case 46:
    case 47:
        if (holder)
        {
            holder->AddPassTried();
            cMatchPlayer* target = ball.receiver;
            // A pass is judged from the plan, not from its arrival: it counts as completed when
            // the receiver is a different player of the same team and his run ends exactly at the
            // ball's target.
            if (target && target != holder && target->GetTeam() == holder->GetTeam() &&
                target->GetRunEnd() == ball.target)
                holder->AddPassCompleted();
            // The goalkeeper's share of the passing, which play seldom gives him.
            if (NextRandom() % 20 == 0 && holder->GetTeam())
            {
                // About one pass in twenty gives slot 0 an extra try, and two in three of those
                // are completed: 300 passes by a team bring its goalkeeper some 15 tries and 10
                // completions. They come on top of the holder's own count.
                cMatchPlayer& keeper = holder->GetTeam()->Player(0);
                if (keeper.IsPlaying())
                {
                    keeper.AddPassTried();
                    if (NextRandom() % 3 != 0) keeper.AddPassCompleted();
                }
            }
        }
        break;
    case kEventTackle:
        if (holder)
        {
            const cPlayer* player = holder->GetPlayer();
            // A holder without a player record is given a blank position, so the category lookup
            // still has something to work on.
            const PlayerPosition position = player ? player->GetPosition() : PlayerPosition{};
            const PositionCategory category = GetPositionCategory(position);
            // Attackers, and players outside the defence whose position is not central, are
            // credited with each tackle. The others, defenders among them, are credited with one
            // in five on average.
            const bool credited = category == kPositionCategoryATT ||
                                  (category != kPositionCategoryDEF && !IsCentralPositionOf(&position));
            if (credited || NextRandom() % 5 == 0) holder->AddTackle();
        }
        break;
    case kEventFoul:
        if (cMatchPlayer* offender = GetOffender()) offender->AddFoul();
        break;
    case kEventCaution:
        if (cMatchPlayer* offender = GetOffender(); offender && offender->GetTeam())
        {
            // The caution is recorded before the count is taken, so the second one brings the
            // count to 2 and adds the sending-off. The test is for exactly 2, which keeps a
            // further caution from recording another.
            offender->GetTeam()->RecordBooking(offender, MatchBooking::kCaution);
            if (offender->CountCautions() == 2)
                offender->GetTeam()->RecordBooking(offender, MatchBooking::kSendingOff);
        }
        break;
    case kEventSendingOff:
        if (cMatchPlayer* offender = GetOffender(); offender && offender->GetTeam())
            offender->GetTeam()->RecordBooking(offender, MatchBooking::kSendingOff);
        break;
    case kEventInjury:
    {
        cMatchPlayer* fouled = GetFouled();
        cMatchPlayer* offender = GetOffender();
        cPlayer* victim = fouled ? fouled->GetPlayer() : nullptr;
        // Nothing is drawn or recorded unless there is a victim with a player record, an offender
        // and a team to list the injury under.
        if (!victim || !offender || !fouled->GetTeam()) break;
        // A goalkeeper keeps the first draw. For others up to eight redraws follow, nine draws in
        // all.
        int32_t type = PickRandomInjuryType(4, 1);
        for (int32_t redraw = 0;
             !fouled->IsGoalkeeperSlot() && GetInjuryType(type).goalkeepersOnly && redraw < kInjuryRedraws;
             ++redraw)
            type = PickRandomInjuryType(4, 1);
        // The type is set before the duration is rolled, and the finished injury goes to the
        // player first. RecordInjury then gets a pointer to the player's own injury, not to this
        // local, which ends with the case.
        cInjury injury;
        injury.Start(type, 0);
        injury.RollDuration();
        victim->ApplyInjury(injury);
        fouled->GetTeam()->RecordInjury(fouled, &victim->Injury());
        break;
    }
    case kEventShootOutKick:
        if (cMatchPlayer* kicker = GetShooter(); kicker && kicker->GetTeam())
        {
            // Mends kick marks given to the wrong kicks: the simulation runs kicks ahead of the screen, so
            // this kick's number is the count of his team's kicks tallied before it, not the state word's.
            const uint32_t word = kicker->GetTeam()->GetStateWord();
            const int32_t kick = kicker->GetTeam()->CountShootOutKicks();
            // Kicks 0 to 4 sit in bits 27 to 31, so a team's third kick, number 2, reads bit 29.
            // The test of kick comes first because a shift by 32 would be undefined.
            const bool scored = kick < 5 && (word >> (27 + kick) & 1u);
            // Both flags are written, so one is set and the other cleared. WriteMatchRecord turns
            // them into 2 for scored and 1 for missed; a player with neither did not take a kick.
            // The kick's number is read above, before this kick leaves its mark.
            kicker->SetStatsWord2Flag(cMatchPlayer::kShootOutScored, scored);
            kicker->SetStatsWord2Flag(cMatchPlayer::kShootOutMissed, !scored);
            if (scored) LogEvent(kEventGoalScored, kicker->GetPerson());
        }
        break;
    default:
        counted = false;
        break;
    }

    // Possession goes to the first of these who exists, so a shot, a foul or a set piece without a
    // holder still counts for someone's team.
    cMatchPlayer* owner = holder;
    if (!owner) owner = GetShooter();
    if (!owner) owner = GetFouled();
    if (!owner) owner = GetSetPieceTaker();
    if (owner && owner->GetTeam())
        owner->GetTeam()->AddPossessionTime(ball.target, GetPhaseDuration());
    else if (!counted)
        return;
    SetFlags(kFlagStatsChanged, true);
}

// Counts corners, attempts, saves and goals. A listed phase raises the changed flag even if its
// player is absent; other phases return before it.
void cMatchEngine::TallyShotEvent()
{
    cMatchPlayer* holder = m_Ball.State().holder;
    cMatchPlayer* shooter = GetShooter();
    switch (GetPhase())
    {
    case kEventCorner:
        if (holder)
        {
            holder->AddCorner();
            LogEvent(kEventCorner, holder->GetPerson());
        }
        break;
    case kEventFreeKickShot:
    case kEventPenalty:
        if (holder) holder->AddAttempt();
        break;
    case kEventSave:
        if (shooter)
        {
            shooter->AddAttempt();
            shooter->AddOnTarget();
            // The save is credited to slot 0 of the shooter's opponents, while the log entry names
            // the shooter.
            if (cMatchTeam* other = shooter->GetOpponents()) other->Player(0).AddSave();
            LogEvent(kEventSave, shooter->GetPerson());
        }
        break;
    case kEventMiss:
    case kEventMissWide:
        if (shooter)
        {
            shooter->AddAttempt();
            LogEvent(kEventMiss, shooter->GetPerson());
        }
        break;
    case kEventGoal:
        if (shooter)
        {
            shooter->AddAttempt();
            shooter->AddOnTarget();
            if (shooter->GetTeam()) shooter->GetTeam()->RecordGoal(shooter, false);
        }
        // Cleared after the goal is recorded. Otherwise TallyEvent could still fall back on him as
        // the owner of a later phase and credit his team with its time.
        SetShooter(nullptr);
        break;
    default:
        return;
    }
    SetFlags(kFlagStatsChanged, true);
}

// Writes the fixture's record once, in period state 13, and returns 1; otherwise it returns 0. The
// order matters: the line-ups are restored and recorded first, since the ratings are worked out
// from the record, and bans are served before this match's cards are added.
int32_t cMatchEngine::WriteMatchRecord()
{
    // A second write would add the goals, bookings and substitutions again.
    if (!m_Fixture || GetPeriodState() != 13 || m_RecordWritten) return 0;
    m_RecordWritten = true;
    if (g_GameCore) Game().informer.DeleteMessagesOfType(kMsgMatchDayNotice);
    cFixture& fixture = *m_Fixture;
    cMatchRecord& record = fixture.GetMatchRecord();

    for (int32_t side = 0; side < 2; ++side)
    {
        cMatchTeam& team = m_Teams[side];
        // The starting eleven back into the first eleven places, the changes undone latest first: mends a
        // substitute later taken off again being recorded as a starter.
        for (int32_t s = 2; s >= 0; --s)
        {
            // Suppose A goes off for B, then B for C. Undoing the second change puts B back in C's
            // place, undoing the first puts A back in B's. In playing order the same swaps would
            // end with B among the starters.
            const MatchSubstitution& sub = team.Substitution(s);
            if (sub.off == 0) continue;
            cMatchPlayer* a = nullptr;
            cMatchPlayer* b = nullptr;
            // Both players are looked up afresh for each change, because the swap before it may
            // have moved them. If either is not among the sixteen, the change is left as it
            // stands.
            for (int32_t j = 0; j < kRecordedPlayers; ++j)
            {
                cMatchPlayer& p = Recorded(team, j);
                if (p.GetPerson().index == sub.off) a = &p;
                if (p.GetPerson().index == sub.on) b = &p;
            }
            if (a && b && a != b)
            {
                // AssignFrom overwrites a, so its old contents have to be held for b.
                const cMatchPlayer copy(*a);
                a->AssignFrom(*b);
                b->AssignFrom(copy);
            }
        }
        for (int32_t j = 0; j < kRecordedPlayers; ++j)
        {
            const cMatchPlayer& p = Recorded(team, j);
            if (!p.GetPlayer()) continue;
            cLineupEntry e;
            e.player = p.GetPerson().index;
            const int32_t tried = p.GetPassesTried();
            // The percentage is truncated, 17 of 23 giving 73. A player who tried no pass gets 0,
            // which also avoids dividing by zero.
            e.passCompletion = tried > 0 ? static_cast<uint32_t>(p.GetPassesCompleted() * 100 / tried) : 0;
            e.tackles = static_cast<uint32_t>(p.GetTackles());
            e.position = static_cast<int8_t>(p.GetPositionByte());
            e.passes = static_cast<uint32_t>(tried & 0xFF);
            e.minutes = static_cast<uint32_t>(WholeMinutes(p));
            const bool missed = p.HasStatsWord2Flag(cMatchPlayer::kShootOutMissed);
            const bool scored = p.HasStatsWord2Flag(cMatchPlayer::kShootOutScored);
            e.shootOutKick = scored ? 2 : missed ? 1 : 0;
            // The five counts are kept in the game's matchStats and the line-up entry carries just
            // their index. GetPlayerRating is handed the same matchStats further down.
            if (g_GameCore)
                e.statsIndex = Game().matchStats.Intern(
                    static_cast<uint32_t>(p.GetAttempts()), static_cast<uint32_t>(p.GetOnTarget()),
                    static_cast<uint32_t>(p.GetFouls()), static_cast<uint32_t>(p.GetSaves()),
                    static_cast<uint32_t>(p.GetOffsides()));
            record.SetLineupEntry(side, j, e);
        }
        record.SetCorners(side, static_cast<uint32_t>(team.SumCorners()) & 0xF);
    }

    for (int32_t side = 0; side < 2; ++side)
    {
        const cMatchTeam& team = m_Teams[side];
        for (int32_t i = 0; i < cMatchTeam::kBookingSlots; ++i)
        {
            // A player index of 0 marks an unused slot. Goals and substitutions below are filtered
            // the same way by scorer and by the player taken off.
            const MatchBooking& b = team.Booking(i);
            if (b.player) record.AddBooking(side, b.player, b.minute, b.kind);
        }
        for (int32_t i = 0; i < cMatchTeam::kGoalSlots; ++i)
        {
            const MatchGoal& g = team.Goal(i);
            if (g.scorer) record.AddGoal(side, g.scorer, g.minute, g.ownGoal);
        }
        for (int32_t i = 0; i < 3; ++i)
        {
            // Here the changes are read first to last, so the record lists them in playing order,
            // unlike the undoing above.
            const MatchSubstitution& s = team.Substitution(i);
            if (s.off) record.AddSubstitution(side, s.on, s.off, s.minute);
        }
        for (int32_t i = 0; i < cMatchTeam::kInjurySlots; ++i)
        {
            const MatchTeamInjury& injury = team.Injury(i);
            // Injuries are set by slot, not appended, and unused slots are written too, so slot i
            // of the record mirrors slot i of the team.
            record.SetInjury(side, i, MatchInjury{injury.player, injury.type, injury.minute});
            // Counter byte 1: the news comes with the next day's pass.
            if (injury.player && g_GameCore)
                Game().informer.Post({kMsgInjuredInMatch, kNewsRef,
                                      {RecordRef(injury.player, kKindPlayer), fixture.GetRef()}, {}, 1});
        }
    }
    record.SetExtraTime((GetFlags() & kFlagExtraTime) != 0);
    record.SetShootout((GetFlags() & kFlagPenalties) != 0);
    // Mends a played match left unplayed: the attendance marks the fixture as played, and a gate (settled
    // at half-time) of nothing would not.
    if (record.GetAttendance() == 0) record.SetAttendance(1);

    // These steer the rest. A friendly adds nothing to contracts, goals or ratings; a European
    // match goes to counters of its own; without a competition the ratings and the discipline are
    // skipped.
    const bool friendly = fixture.IsFriendly();
    const bool european = fixture.IsEuropean();
    const cPnPComp* comp = fixture.GetPnPComp();
    const RecordRef competition = comp ? comp->GetRef() : RecordRef();

    // The clean sheets of a human club's players who played 70 minutes, for their contracts' bonus.
    if (!friendly)
        for (int32_t side = 0; side < 2; ++side)
        {
            cMatchTeam& team = m_Teams[side];
            const cClub* club = team.GetClub();
            // A clean sheet is read from the other side's goals: with none there, this side
            // conceded none.
            if (!club || !club->IsHumanManaged() || m_Teams[1 - side].CountGoals() != 0) continue;
            for (int32_t j = 0; j < kRecordedPlayers; ++j)
            {
                const cMatchPlayer& p = Recorded(team, j);
                const cPlayer* player = p.GetPlayer();
                if (!player || WholeMinutes(p) < kCleanSheetMinutes) continue;
                if (cTransferContract* contract = ClauseContractOf(*player)) contract->AddCleanSheet();
            }
        }

    if (!friendly)
        for (cMatchTeam& team : m_Teams)
        {
            // A team without goals is passed over, which saves searching the goal slots for each
            // of its players.
            if (team.CountGoals() == 0) continue;
            for (int32_t j = 0; j < kRecordedPlayers; ++j)
            {
                const cMatchPlayer& p = Recorded(team, j);
                cPlayer* player = p.GetPlayer();
                const int32_t goals = player ? TeamGoalsOf(team, p.GetPerson().index) : 0;
                if (goals == 0) continue;
                if (cTransferContract* contract = ClauseContractOf(*player)) contract->AddGoals(goals);
                PlayerFields& f = player->Fields();
                // European goals have bits 7 to 11 of the word, the others bits 0 to 6. A player
                // on 12 who scores twice in a league match moves the low field to 14 and leaves
                // the European one alone.
                f.counters = european ? AddBits(f.counters, 7, 5, static_cast<uint32_t>(goals))
                                      : AddBits(f.counters, 0, 7, static_cast<uint32_t>(goals));
            }
        }

    if (!friendly && comp)
        for (cMatchTeam& team : m_Teams)
            for (int32_t j = 0; j < kRecordedPlayers; ++j)
            {
                const cMatchPlayer& p = Recorded(team, j);
                cPlayer* player = p.GetPlayer();
                // A substitute who stayed on the bench has no time on the pitch and gets neither a
                // rating nor an appearance.
                if (!player || p.GetTimeOnPitch() <= 0.0f) continue;
                const float rating =
                    g_GameCore ? record.GetPlayerRating(Game().matchStats, p.GetPerson(), p.GetPositionByte())
                               : 0.0f;
                // Ratings are summed as whole hundredths, 7.25 becoming 725, so they fit the
                // integer fields below.
                const uint32_t r = static_cast<uint32_t>(rating * 100.0f);
                player->SeasonStats().AddMatch(&fixture, player);
                PlayerFields& f = player->Fields();
                if (european)
                {
                    // A European match takes one appearance in bits 19 to 23 and one rating sum in
                    // seedWord. The continue then skips the other sums and the contract's
                    // appearance.
                    f.counters = AddBits(f.counters, 19, 5, 1);
                    f.seedWord = AddBits(f.seedWord, 0, 15, r);
                    continue;
                }
                // The same rating goes into three sums of different widths, two of them side by
                // side in ratingsA at bits 0 to 13 and 14 to 31. seedWord bits 29 to 31 and flags
                // bits 3 to 7 each count the match. AddBits keeps the neighbours in these shared
                // words intact.
                f.ratingsB = AddBits(f.ratingsB, 0, 12, r);
                f.seedWord = AddBits(f.seedWord, 29, 3, 1);
                f.ratingsA = AddBits(f.ratingsA, 0, 14, r);
                f.ratingsA = AddBits(f.ratingsA, 14, 18, r);
                f.flags = AddBits(f.flags, 3, 5, 1);
                if (cTransferContract* contract = ClauseContractOf(*player)) contract->AddAppearance();
                // Appearances use bits 12 to 18 and bit 31 follows them: the step from 14 to 15
                // sets it, and a count of 14 or less clears it. Whoever changes the count
                // elsewhere has to keep that bit in step.
                const uint32_t count = ((f.counters >> 12) & 0x7F) + 1;
                f.counters = (f.counters & ~(0x7Fu << 12)) | (count & 0x7F) << 12;
                f.counters = (count & 0x7F) > 14 ? f.counters | 1u << 31 : f.counters & ~(1u << 31);
            }

    if (comp)
    {
        for (cMatchTeam& team : m_Teams)
            if (cClub* club = team.GetClub())
            {
                // The whole squad is gone through, not just the sixteen, because a banned player
                // is usually not among them. This runs before today's cards are entered, so a ban
                // earned in this match is not already reduced by it.
                const RecordRefList& squad = club->Personnel().GetSquad();
                for (int32_t i = 0; i < squad.GetLength(); ++i)
                    if (cPlayer* p = squad.Get(i).GetPlayer())
                        p->Discipline().ServeMatch(competition, squad.Get(i));
            }
        for (cMatchTeam& team : m_Teams)
            for (int32_t j = 0; j < kRecordedPlayers; ++j)
            {
                const cMatchPlayer& p = Recorded(team, j);
                cPlayer* player = p.GetPlayer();
                if (!player) continue;
                cDiscipline& d = player->Discipline();
                const int32_t cautions = p.CountCautions();
                const bool sentOff = p.CountSendingsOff() != 0;
                // European cards and fouls go to the separate totals, and the continue keeps them
                // out of the ordinary ones. Yellow cards there do not call OnBooking.
                if (european)
                {
                    d.SetSeparateFouls(d.GetSeparateFouls() + p.GetFouls());
                    d.SetSeparateYellowCards(d.GetSeparateYellowCards() + cautions);
                    if (sentOff)
                    {
                        d.AddRedCard(competition, p.GetPerson());
                        d.SetSeparateRedCards(d.GetSeparateRedCards() + 1);
                    }
                    continue;
                }
                d.SetFouls(d.GetFouls() + p.GetFouls());
                // Mends a repeated ban: the booking rule runs only for a player booked in this match, so
                // one who sits at a ban total is not banned again for a match without a card.
                if (!friendly && cautions)
                {
                    d.SetYellowCards(d.GetYellowCards() + cautions);
                    d.OnBooking(competition, p.GetPerson());
                }
                if (sentOff)
                {
                    // The red card is entered as a ban just when none is outstanding, so one that
                    // OnBooking may have given a line earlier is not topped up. The total of red
                    // cards rises either way.
                    if (d.GetMatchesBanned() == 0) d.AddRedCard(competition, p.GetPerson());
                    d.SetRedCards(d.GetRedCards() + 1);
                }
            }
    }
    return 1;
}
