// The quick simulator's frame: set-up, the cycle loop that advances the running match from one
// team-changing event to the next, the outcome test and the penalty shoot-out.
#include "game/match/ham.h"

#include "game/clubs/club.h"
#include "game/clubs/lineup.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/message_types.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "game/world/game_core.h"

namespace
{
using S = cHAMPlayerSlot;
using T = cHAMSideTotals;

// A match ends in at most this many cycles even if a projection kept producing events.
constexpr uint32_t kMaxCycles = 256;
// Redraws of an injury type for an outfield player before the injury is given up.
constexpr int32_t kInjuryRedraws = 8;

// The news as the sender of match injuries.
constexpr RecordRef kNewsRef{0, 61};

// The game's count of the events the running matches have taken over.
void CountAppliedEvent()
{
    if (g_GameCore) ++Game().GetGlobals().quickMatchEvents;
}
} // namespace

cHAM::cHAM(cGameCore* core) : m_core(core) {}

// The match and cycle counters go on, and m_ready is left as it was. Play still does nothing after
// a Reset, because it tests the fixture as well, and that is null here.
void cHAM::Reset()
{
    m_fixture = nullptr;
    m_running = cHAMSide();
    m_projection = cHAMSide();
}

cClub* cHAM::HomeClub() const
{
    return m_fixture ? m_fixture->GetHomeClubRef().GetClub() : nullptr;
}

cClub* cHAM::AwayClub() const
{
    return m_fixture ? m_fixture->GetAwayClubRef().GetClub() : nullptr;
}

RecordRef cHAM::CompetitionRef() const
{
    const cPnPComp* comp = m_fixture ? m_fixture->GetPnPComp() : nullptr;
    return comp ? comp->GetRef() : RecordRef();
}

// --- Set-up

int32_t cHAM::SetUp(cFixture* fixture)
{
    m_fixture = fixture;
    m_ready = false;
    m_running = cHAMSide();
    m_projection = cHAMSide();
    // HomeClub and AwayClub answer null for a null fixture, so the clubs can be fetched before the
    // fixture itself is tested. Both match states are already emptied by then, and a refused
    // set-up shows no figures of the match before.
    cClub* clubs[2] = {HomeClub(), AwayClub()};
    if (!fixture || !clubs[0] || !clubs[1]) return kNotPlayable;

    const cCompStage* stage = fixture->GetStage();
    // A stage that is missing or holds 0 for a limit gets the defaults, five on the bench and
    // three substitutions.
    const int32_t bench = stage && stage->GetBenchSubs() ? static_cast<int32_t>(stage->GetBenchSubs()) : 5;
    const int32_t limit = stage && stage->GetMaxSubs() ? static_cast<int32_t>(stage->GetMaxSubs()) : 3;
    const RecordRef competition = CompetitionRef();

    cHAMSide& s = m_running;
    s.fixture = fixture->GetRef();
    s.mode = 1;
    s.competition = competition.index;
    s.sheet.venue = fixture->GetVenue();
    bool playable = true;
    for (int32_t side = 0; side < 2; ++side)
    {
        cClub* club = clubs[side];
        cHAMTeamSheet& team = s.teams[side];
        team.Create(bench, limit, 0);
        s.sheet.GetTotals(side).club = club->GetRef();
        s.managers[side] = club->Personnel().GetManagerRef();

        cLineup* lineup = club->GetLineup();
        if (!lineup)
        {
            playable = false;
            continue;
        }
        const cManager* manager = s.managers[side].IsManager() ? s.managers[side].GetManager() : nullptr;
        const bool human = manager && manager->IsHumanManager();
        // Only a human manager's complete line-up is kept. Any other is picked again for this
        // competition, with the club's tactic slot first and the line-up's own tactic when there
        // is none. This must run before the slots are copied below, or they would hold the old
        // selection.
        if (!human || lineup->IsIncomplete(competition))
        {
            cTactic* tactic = club->GetTacticSlot();
            lineup->AutoPick(tactic ? tactic : lineup->GetTactic(), 0, 5, competition);
        }
        for (int32_t i = 0; i < cHAMTeamSheet::kStarters; ++i)
        {
            const cLineup::Entry& e = lineup->GetStarter(i);
            S& slot = team.Slot(i);
            slot.position = e.code;
            // A reference that is not a player becomes index 0, which the slot reads as empty.
            // HasPlayer and IsOnPitch rely on that.
            slot.player = e.player.IsPlayer() ? e.player : RecordRef();
        }
        for (int32_t i = 0; i < cHAMTeamSheet::kBench; ++i)
        {
            const cLineup::Entry& e = lineup->GetBench(i);
            S& slot = team.BenchSlot(i);
            slot.player = e.player.IsPlayer() ? e.player : RecordRef();
            const cPlayer* p = slot.player.GetPlayer();
            // A bench entry without a position code takes the player's own position, and an empty
            // place gets 0.
            slot.position = e.code ? e.code : p ? p->GetPosition() : 0;
        }
        for (int32_t r = 0; r < 3; ++r)
            team.roles[r] = lineup->GetRole(r);
        team.club = club->GetRef();
        // A short side does not end the loop: both sheets are still filled, but the answer is
        // kNotPlayable and m_ready stays false, so Play will not touch the match.
        if (lineup->CountAvailableStarters() < cHAMTeamSheet::kStarters) playable = false;
    }
    // The takers come from this match's selection, picked just now: a selection left by an earlier match is
    // not kept in a save, so a loaded game would pick from another.
    for (cClub* club : clubs)
        if (!club->IsHumanManaged())
        {
            club->ClearSetPieceTakers();
            club->PickSetPieceTakers();
        }
    // The first pass in Play projects from this copy, so it has to be taken after both sides are
    // filled.
    m_projection = m_running;
    m_ready = playable;
    return playable ? 0 : kNotPlayable;
}

// --- The match loop

int32_t cHAM::Play()
{
    ++m_matches;
    m_cycles = 0;
    if (!m_fixture || !m_ready) return 0;
    // The set-up is used up here. A second Play without a new SetUp returns above, before
    // RunAfterMatch could carry the same match into the world twice.
    m_ready = false;
    int32_t last = 0;
    bool done = false;
    // Each cycle projects the match, commits one window of it and projects again from there. With
    // a sending-off in minute 37 the first window is 0..37 and the next starts at 37. Without an
    // event before the end, the window runs to the match length and the loop finishes unless extra
    // time follows. The cycle limit ends the loop too, and the after-match work still runs.
    while (!done && m_cycles < kMaxCycles)
    {
        ++m_cycles;
        SimulateMinute();
        const int32_t from = last;
        const int32_t length = GetMatchLength();
        const cHAMEvent* event = m_projection.NextEvent(from);
        int32_t to = length;
        if (event && event->minute < length)
            to = event->minute;
        else
            done = true;
        // The window must be committed before the projection is reset below: the event found above
        // points into the projection's own list and must not be used after that.
        m_running.PlayWindow(m_projection, from, to, length, m_fixture);

        m_projection.Reset();
        for (int32_t side = 0; side < 2; ++side)
            m_projection.teams[side].SetFrom(m_running.teams[side]);

        // From here GetMatchLength answers 120 instead of 90, for the test below as well as for
        // the next cycle.
        if (to >= 90)
        {
            m_running.flags |= cHAMSide::kFullTime;
            m_projection.flags |= cHAMSide::kFullTime;
        }
        // The outcome is tested except at a stop inside extra time. At 90 without the extra-time
        // flag it is tested, at 105 with the flag it is not, and at 120 it is tested again. Before
        // full time GetOutcome answers kBeforeFullTime and nothing changes.
        if (!(to < GetMatchLength() && (m_running.flags & cHAMSide::kExtraTime)))
        {
            const int32_t outcome = GetOutcome();
            if (outcome == kExtraTime)
            {
                // The flag stops GetOutcome from asking for extra time twice. The window that
                // reached 90 had set done, so it is taken back to let the loop play 90..120.
                m_running.flags |= cHAMSide::kExtraTime;
                m_projection.flags |= cHAMSide::kExtraTime;
                done = false;
                // A mark is a share of the match played: the ninety minutes are now three quarters of it.
                m_running.sheet.ScaleMarks(to, GetMatchLength());
                for (cHAMTeamSheet& team : m_running.teams)
                    team.ScaleMarks(to, GetMatchLength());
            }
            else if (outcome == kPenalties)
            {
                m_running.flags |= cHAMSide::kShootout;
                PenaltyShootout();
                done = true;
            }
            else if (outcome != kBeforeFullTime)
                // Settled at full time by an event in the last minute: nothing is left to play.
                done = true;
        }
        last = to;
    }
    RunAfterMatch();
    return 0;
}

// --- Committing a window

void cHAMSide::PlayWindow(cHAMSide& projection, int32_t from, int32_t to, int32_t length,
                          const cFixture* fixture)
{
    // The shares are taken before the event has its effect, because a sending-off or substitution
    // below changes which slots count as on the pitch.
    sheet.TakeShare(projection.sheet, from, to, length);
    for (int32_t side = 0; side < 2; ++side)
        teams[side].TakeShare(projection.teams[side], from, to, length);

    const cPnPComp* comp = fixture ? fixture->GetPnPComp() : nullptr;
    const RecordRef competition = comp ? comp->GetRef() : RecordRef();
    const cHAMEvent* event = projection.NextEvent(from);
    // The same question as in Play, so the same event. One beyond the match length does not match
    // the window's end and changes nothing; one exactly on it is still applied.
    if (event && event->minute == to)
    {
        const int32_t side = event->side & 1;
        if (event->type == cHAMEvent::kSendingOff)
        {
            S* slot = teams[side].FindSlot(event->player);
            // The sent-off bit is tested first so that a player's dismissal is counted once in the
            // slot, the side's total and his discipline record.
            if (slot && slot->Get(S::kSentOff) == 0)
            {
                const int32_t m = event->minute;
                slot->Set(S::kSentOff, 1);
                slot->Set(S::kSentOffMinute, static_cast<uint32_t>(m));
                slot->Set(S::kCardState, static_cast<uint32_t>(event->value));
                sheet.GetTotals(side).Add(T::kSendingsOff, 1);
                CountAppliedEvent();
                if (cPlayer* p = event->player.GetPlayer(); p && p->IsActive())
                    p->Discipline().AddRedCard(competition, event->player);
                // A sending-off for a second caution (the quick simulator's detail 1 for every one) dates the
                // first caution between half the minute and the minute.
                if (event->value == 1)
                {
                    // For minute 60, h is 30 and a draw of 0.5 gives 60 - 15 = 45. The draw lies
                    // above 0 and reaches 1, so the result runs from 30 to 60. In minute 1, h is 0
                    // and the caution falls in minute 1 too.
                    const int32_t h = m / 2;
                    const float r = HAMDraw::Uniform();
                    slot->Add(S::kCautions, 1);
                    slot->Set(S::kBookingMinute,
                              static_cast<uint32_t>(m - static_cast<int32_t>(static_cast<float>(h) * r)));
                    // Counted in the side's cautions as well: his projected caution is cleared below, and the
                    // side's total would otherwise fall short of its players' cautions.
                    sheet.GetTotals(side).Add(T::kCautions, 1);
                    CountAppliedEvent();
                }
                if (S* projected = projection.teams[side].FindSlot(event->player))
                {
                    projected->Set(S::kCautions, 0);
                    projected->Set(S::kBookingMinute, 0);
                }
            }
        }
        else if (event->type == cHAMEvent::kInjuryFoul)
            ApplyInjury(*event, projection, fixture);
    }

    // Minute 0 is the match's first minute for a goal from open play, drawn from 0 as every other. A penalty's
    // records carry minute 0 to stay out of the running match (they count in its shots alone): they alone are
    // kept out by it.
    const auto inWindow = [from, to](int32_t m) { return m >= from && m < to; };
    // Windows include their first minute and leave out their last. After 0..37 comes 37..90, so
    // minute 37 belongs to the second window alone and nothing is taken twice.
    for (int32_t side = 0; side < 2; ++side)
    {
        T& mine = sheet.GetTotals(side);
        const T& theirs = projection.sheet.GetTotals(side);
        for (const T::Penalty& p : theirs.penalties)
        {
            if (!p.taker.IsSet() || p.minute == 0 || !inWindow(p.minute)) continue;
            // The count goes up only with a stored record. Once the three records are full, a
            // further penalty is dropped.
            for (T::Penalty& free : mine.penalties)
                if (!free.taker.IsSet())
                {
                    free = p;
                    mine.Add(T::kPenalties, 1);
                    break;
                }
        }
        for (const T::Goal& g : theirs.goals)
        {
            if (g.scorer.index == 0 || (g.penalty != 0 && g.minute == 0) || !inWindow(g.minute)) continue;
            T::Goal* free = mine.FreeGoal();
            // With all eight records used, the remaining goals are dropped without being counted.
            // The score that GetOutcome reads therefore rises here only together with a record.
            if (!free) break;
            *free = g;
            mine.Add(T::kGoals, 1);
            CountAppliedEvent();
            // The goal counts for the side even when its scorer has no slot on the sheet.
            if (S* scorer = teams[side].FindSlot(g.scorer)) scorer->Add(S::kGoals, 1);
        }
        for (int32_t i = 0; i < cHAMTeamSheet::kStarters; ++i)
        {
            S& slot = teams[side].Slot(i);
            // A player sent off by this window's event is passed over here, as his cautions were
            // settled above.
            if (!slot.IsOnPitch()) continue;
            const S* p = projection.teams[side].FindSlot(slot.player);
            if (!p || p->Get(S::kCautions) == 0 || !inWindow(static_cast<int32_t>(p->Get(S::kBookingMinute))))
                continue;
            slot.Set(S::kCautions, p->Get(S::kCautions));
            slot.Set(S::kBookingMinute, p->Get(S::kBookingMinute));
            mine.Add(T::kCautions, 1);
            CountAppliedEvent();
        }
    }
}

// Every check that can refuse the injury comes before the first write, so a refusal leaves the
// sheet, the player and the news untouched. The foul only starts the search; the player hurt and
// the severity come from the injury event found close to its minute.
void cHAMSide::ApplyInjury(const cHAMEvent& foul, const cHAMSide& projection, const cFixture* fixture)
{
    const cHAMEvent* hurt = projection.FindEvent(cHAMEvent::kInjury, foul.minute, foul.minute + 2);
    if (!hurt) return;
    cClub* foulerClub = teams[foul.side & 1].club.GetClub();
    if (!foulerClub || !foulerClub->HasFullSquad(RecordRef(competition, kKindLeague))) return;
    cPlayer* victim = hurt->player.GetPlayer();
    const int32_t side = hurt->side & 1;
    cHAMTeamSheet& team = teams[side];
    const int32_t at = team.FindSlotIndex(hurt->player);
    if (!victim || victim->Injury().IsActive() || at < 0) return;

    // The position he holds in this match decides, not the one in his player record.
    const bool keeper = GetPositionCategory(team.Slot(at).position) == kPositionCategoryGK;
    int32_t type = cHAM::DrawInjuryType(hurt->value);
    for (int32_t redraw = 0; !keeper && GetInjuryType(type).goalkeepersOnly && redraw < kInjuryRedraws;
         ++redraw)
        type = cHAM::DrawInjuryType(hurt->value);
    // An outfield player has had up to nine draws by now, the first and eight more. If the last is
    // still for goalkeepers only, or the type is 0, he plays on unhurt.
    if (type == 0 || (!keeper && GetInjuryType(type).goalkeepersOnly)) return;

    cInjury injury;
    injury.Start(type, 0);
    // When the three records are full the sheet does not list this injury, but the player is
    // injured and leaves all the same.
    for (T::Injury& record : sheet.GetTotals(side).injuries)
        if (record.kind == 0)
        {
            record = T::Injury{hurt->player, type, foul.player, static_cast<uint8_t>(hurt->minute)};
            break;
        }
    victim->ApplyInjury(injury);
    if (g_GameCore && fixture)
        // Counter byte 1: the news comes with the next day's pass, as the real-time engine's does.
        Game().informer.Post({kMsgPlayerInjuredInMatch, kNewsRef, {hurt->player, fixture->GetRef()}, {}, 1});

    const RecordRef sub = team.PickSubstitute(team.Slot(at).position);
    // With no substitute to be had, or a change that is refused, the side loses the player without
    // a replacement.
    if (!sub.IsSet() || !team.Substitute(hurt->player, sub, hurt->minute)) team.LosePlayer(hurt->player);
}

// --- Outcome and shoot-out

int32_t cHAM::GetOutcome()
{
    if (!(m_running.flags & cHAMSide::kFullTime)) return kBeforeFullTime;
    // The value is not used, but the draw moves the one global state on. Without it every later
    // draw would come out differently.
    HAMDraw::Next();
    const int32_t h = static_cast<int32_t>(m_running.sheet.GetTotals(0).Get(T::kGoals));
    const int32_t a = static_cast<int32_t>(m_running.sheet.GetTotals(1).Get(T::kGoals));
    if (!m_fixture) return kFinished;
    // The order matters: extra time comes first and only once, then penalties, then a replay. A
    // level score at 120 therefore goes straight to the penalty question.
    if (!(m_running.flags & cHAMSide::kExtraTime) && m_fixture->NeedsExtraTime(h, a)) return kExtraTime;
    if (m_fixture->NeedsPenalties(h, a)) return kPenalties;
    if (m_fixture->NeedsReplay(h, a)) return kReplay;
    return kFinished;
}

void cHAM::PenaltyShootout()
{
    const cCompStage* stage = m_fixture ? m_fixture->GetStage() : nullptr;
    // No takers at all would leave the shoot-out without a winner: a stage without the rule takes five.
    int32_t count = stage ? static_cast<int32_t>(stage->GetNumPenTakers()) : 5;
    if (count == 0) count = 5;
    // The taker arrays below have room for eleven, so a larger number from the stage must not
    // reach ChooseShootoutTakers.
    if (count > cHAMTeamSheet::kStarters) count = cHAMTeamSheet::kStarters;

    const cPlayer* keepers[2] = {};
    for (int32_t side = 0; side < 2; ++side)
    {
        const int32_t k = m_running.teams[side].FindGoalkeeper();
        keepers[side] = k < 0 ? nullptr : m_running.teams[side].Slot(k).player.GetPlayer();
        // Without a goalkeeper on either side the method ends before any kick is drawn or marked,
        // and the shoot-out totals stay as they were.
        if (!keepers[side]) return;
    }
    RecordRef takers[2][cHAMTeamSheet::kStarters];
    int32_t counts[2];
    for (int32_t side = 0; side < 2; ++side)
        counts[side] = m_running.teams[side].ChooseShootoutTakers(count, takers[side]);

    float keeperValue[2];
    for (int32_t side = 0; side < 2; ++side)
        keeperValue[side] = GoalkeeperValue(*keepers[side]);
    int32_t goals[2] = {};
    const auto mark = [this](int32_t side, const RecordRef& player, bool scored)
    {
        if (S* slot = m_running.teams[side].FindSlot(player))
            slot->Set(S::kShootout, scored ? S::kKickTaken | S::kKickScored : S::kKickTaken);
    };
    const auto kick = [&](int32_t side, const RecordRef& taker)
    {
        const cPlayer* p = taker.GetPlayer();
        const float value = p ? 0.6f * static_cast<float>(HAMSkill(*p, 15, 16)) +
                                    0.4f * static_cast<float>(HAMSkill(*p, 8, 17))
                              : 0.0f;
        // Two separate statements fix the order of the draws. Inside one expression the compiler
        // could make them in either order, and the same state could give another result.
        const float s1 = HAMDraw::Signed();
        const float s2 = HAMDraw::Signed();
        // The keeper's value swings by up to 20 and the taker's by up to 10. A keeper of 70 with
        // 0.5 reaches 80 and a taker of 75 with 0.2 reaches 77, so the kick is missed. Equal
        // values are a miss as well.
        return keeperValue[1 - side] + 20.0f * s1 < value + 10.0f * s2;
    };

    bool lastRoundRule = false;
    for (int32_t round = 1; round <= 5; ++round)
    {
        if (round > counts[0]) break;
        const bool homeScored = kick(0, takers[0][round - 1]);
        goals[0] += homeScored ? 1 : 0;
        mark(0, takers[0][round - 1], homeScored);
        if (round <= counts[1])
        {
            bool awayScored = kick(1, takers[1][round - 1]);
            if (round == 5 && goals[0] == 5 && goals[1] == 4 && awayScored)
            {
                awayScored = false;
                lastRoundRule = true;
            }
            goals[1] += awayScored ? 1 : 0;
            mark(1, takers[1][round - 1], awayScored);
        }
        if (lastRoundRule) break;
        const int32_t diff = goals[0] > goals[1] ? goals[0] - goals[1] : goals[1] - goals[0];
        // Stops once the side behind cannot catch up. After round 3 two kicks each are left, so
        // 3-0 ends it and 2-0 goes on.
        if (diff != 0 && diff > 5 - round) break;
    }

    const auto lastTaker = [&](int32_t side, bool scored) -> S*
    {
        // Searches from the last taker back for one whose scored mark is as asked.
        for (int32_t i = counts[side] - 1; i >= 0; --i)
        {
            S* slot = m_running.teams[side].FindSlot(takers[side][i]);
            if (slot && ((slot->Get(S::kShootout) & 0xC) != 0) == scored) return slot;
        }
        return nullptr;
    };
    // A goalless shoot-out goes to the home side as 1-0, with its last missed kick turned into a
    // goal. Taking one from the away side, as in the level case below, would store -1, which the
    // four-bit field would keep as 15.
    if (!lastRoundRule && goals[0] == 0 && goals[1] == 0)
    {
        if (S* slot = lastTaker(0, false))
            slot->Set(S::kShootout, (slot->Get(S::kShootout) & ~0xCu) | S::kKickScored);
        goals[0] = 1;
    }
    else if (lastRoundRule || goals[0] == goals[1])
    {
        // A level score such as 3-3 becomes 3-2: the away side's last scored kick loses its scored
        // mark but still counts as taken, so the marks agree with the total.
        if (S* slot = lastTaker(1, true)) slot->Set(S::kShootout, slot->Get(S::kShootout) & ~0xCu);
        goals[1] -= 1;
    }
    // The shoot-out goals have their own field, so the goals of the match itself stay as played.
    m_running.sheet.GetTotals(0).Set(T::kShootoutGoals, static_cast<uint32_t>(goals[0]));
    m_running.sheet.GetTotals(1).Set(T::kShootoutGoals, static_cast<uint32_t>(goals[1]));
}
