/*
 * Drives one match through its numbered period states and play phases, from claiming the game core
 * to the final state 13. StartMatch resets everything, claims the core and sets up both teams;
 * KickOff must follow before play can run. Each simulated step settles the clock, ball and
 * players, picks a phase, lets UpdatePeriod decide whether the period state moves on, and then
 * copies the live records into the histories. Most queries go through CurrentStep, so the same
 * call answers for the live step while one is being simulated and for an older, shown step
 * otherwise. Clock values are floats in ticks, 1500 to the match minute.
 */
#include "game/match/match_engine.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/random.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fixture.h"
#include "game/match/match_phases.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"

cMatchEngine* g_LiveMatchEngine = nullptr;

namespace
{
// The clock at the start of each half and of the periods' ends.
constexpr float kHalf = 67500.0f;
// 90 minutes at 1500 ticks each; the two extra-time marks below are 105 and 120 minutes on the
// same scale.
constexpr float kFullTime = 135000.0f;
constexpr float kExtraHalf = 157500.0f;
constexpr float kExtraEnd = 180000.0f;
// Two seconds of match clock at 25 ticks a second, the length of the step that opens a period.
constexpr float kPeriodOpening = 50.0f;
constexpr int32_t kKindUserManager = 23;
} // namespace

cMatchEngine::cMatchEngine()
{
    m_Pitch.Attach(this);
    m_Ball.Attach(this);
    FillHandlerTable();
    // Set before Reset runs, so code reached from there can already find this engine through the
    // global.
    g_LiveMatchEngine = this;
    Reset();
}

cMatchEngine::~cMatchEngine()
{
    Reset();
    // An engine constructed later has taken over the global, and its pointer must survive this
    // one's end.
    if (g_LiveMatchEngine == this) g_LiveMatchEngine = nullptr;
}

// Always answers 1. The core goes back first, so StartMatch can reset after a finished or failed
// match and claim it afresh. homeEdge is a setting and is not touched here.
int32_t cMatchEngine::Reset()
{
    ReleaseCore();
    m_Fixture = nullptr;
    for (cMatchTeam& team : m_Teams)
    {
        team.Reset();
        team.Bind(this);
    }
    m_Pitch.Clear();
    m_Ball.Attach(this);
    m_Advancing = false;
    m_Clock = 0.0f;
    m_RunState = m_PreviousRunState = kRunBeforeKickOff;
    endsFlag = kickOffFlag = 0;
    restartSide = 1;
    // The mask clears bits 1 to 6 and bit 8, which covers extra time, penalties, final shown and
    // highlight. Bit 7, the user substitution flag, and the bits above 8 keep their values.
    m_Flags = static_cast<uint16_t>((m_Flags & ~0x17E) | kFlagStatsChanged);
    for (float& s : m_Stoppage)
        s = 0.0f;
    savedSpeed = -1.0f;
    lastTickStep = 256.0f;
    m_AddedTime = 0.0f;
    presentationMode = 4;
    highlightEnd = 0.0f;
    m_OutOfPlay = 0;
    stepSerial = 0;
    // Differs from every serial a step can have, as stepSerial counts up from 0, so the first
    // handler to compare them finds that nothing has acted yet.
    phaseActed = -1;
    for (int32_t side = 0; side < 2; ++side)
    {
        shootOutKicks[side] = shootOutScored[side] = 0;
        shootOutLastScored[side] = false;
    }
    m_UserTacticRef = RecordRef();
    m_UserTactic.Reset();
    historySwitch = true;
    noSnapPlayer = nullptr;
    ResetRecordKeeping();
    m_CommentaryType = 0;
    m_CommentaryText.clear();
    m_CommentaryFirst = m_CommentarySecond = RecordRef();
    m_Live = MatchStateRecord{};
    for (MatchStateRecord& r : m_History)
        r = MatchStateRecord{};
    m_HistoryCount = 0;
    m_HistoryCapacity = kHistoryCapacity;
    ResetLookAhead();
    return 1;
}

// Without a game core this succeeds but leaves m_CoreClaimed false, so ReleaseCore will not hand
// back a claim that was never made.
bool cMatchEngine::ClaimCore()
{
    if (!g_GameCore) return true;
    if (!g_GameCore->ClaimForMatch()) return false;
    m_CoreClaimed = true;
    return true;
}

// Releases only a claim this engine made itself; repeated calls do nothing, which lets Reset call
// it every time.
void cMatchEngine::ReleaseCore()
{
    if (m_CoreClaimed && g_GameCore) g_GameCore->ReleaseMatch();
    m_CoreClaimed = false;
}

// Needs both sides, a venue, a current user of the manager kind who has a club, and an importance
// from 1 to 3. It changes nothing, so it can be asked before StartMatch.
bool cMatchEngine::CanStartMatch(const cFixture* fixture) const
{
    if (!fixture || !fixture->GetHomeIndex() || !fixture->GetAwayIndex()) return false;
    if (!g_GameCore) return false;
    const RecordRef user = g_GameCore->users.GetCurrentUserRef();
    if (!user.IsOfKind(kKindUserManager)) return false;
    const cUserManager* manager = GetCurrentUserManager();
    if (!manager || !manager->GetClubRef().IsOfKind(kKindClub)) return false;
    if (!fixture->GetVenue().index) return false;
    const uint32_t state = fixture->GetImportance();
    return state >= 1 && state <= 3;
}

bool cMatchEngine::StartMatch(cFixture* fixture)
{
    Reset();
    // The claim comes last in the chain, so a refused fixture never takes the core.
    if (!fixture || !CanStartMatch(fixture) || !ClaimCore()) return false;
    m_Fixture = fixture;
    m_RunState = kRunBeforeKickOff;
    m_Live.periodState = 1;
    endsFlag = kickOffFlag = 0;
    for (cMatchTeam& team : m_Teams)
        if (!team.SetUp(this))
        {
            // Also gives back the core claimed above and unbinds the fixture, so a failed set-up
            // leaves no half-started match.
            Reset();
            return false;
        }
    m_Ball.Attach(this);
    m_Clock = 0.0f;
    m_Live.phaseStart = m_Live.phaseDuration = 0.0f;
    m_Stoppage[0] = m_Stoppage[1] = 0.0f;
    m_AddedTime = 0.0f;
    lastTickStep = 256.0f;
    presentationMode = 4;
    return true;
}

// Both line-ups are checked before anything changes, so a refusal leaves the run state alone and
// KickOff can be tried again. The tactic is loaded and the run state set before FillLookAhead
// prepares the first steps.
int32_t cMatchEngine::KickOff(float step)
{
    for (cMatchTeam& team : m_Teams)
    {
        const int32_t answer = team.CheckEligibility();
        if (answer != 1) return answer;
    }
    LoadUserTactic();
    ClearEventLog();
    m_RunState = kRunPlaying;
    FillLookAhead();
    for (cMatchTeam& team : m_Teams)
        team.PublishScorers();
    lastTickStep = step;
    return 1;
}

void cMatchEngine::SetRunState(int32_t state)
{
    // The state to return to is saved only on entering a pause. Going 8, 9, 10 keeps 8, and a
    // second request while paused does not replace it with 10, which would make Resume return to
    // the pause.
    if (state == kRunPauseRequested && m_RunState != kRunPauseRequested && m_RunState != kRunPaused)
        m_PreviousRunState = m_RunState;
    m_RunState = state;
}

// Returns to the state saved when the pause was requested. Without an earlier pause that is the
// value from Reset, kRunBeforeKickOff, so call it only on a paused match.
int32_t cMatchEngine::Resume()
{
    SetRunState(m_PreviousRunState);
    SetFlags(kFlagUserSubstitution, false);
    if (cMatchTeam* user = GetUserTeam()) user->AssignRoles();
    RefreshTexts();
    // Not built yet: a refresh of the tracker after a resume. The tracker has no such step; taking the shown
    // step's ball players into the live step, 25 steps ahead, would leave a holding phase without its holder.
    for (cMatchTeam& team : m_Teams)
        team.PublishScorers();
    return 1;
}

bool cMatchEngine::PlayToFullTime(const std::function<void(const cMatchEngine&)>& said)
{
    if (!m_Fixture || m_RunState == kRunBeforeKickOff) return false;
    if (m_RunState == kRunPauseRequested || m_RunState == kRunPaused) Resume();
    // A whole match is some thousands of records; a frame shows at least one.
    constexpr int32_t kMaxFrames = 2000000;
    // The state read here is the shown one, so the loop goes on until the shown record reaches 13,
    // even if the simulation ahead got there earlier. The frame limit ends a match that never
    // does, and the answer is then false.
    for (int32_t frame = 0; frame < kMaxFrames && GetPeriodState() != 13; ++frame)
    {
        Advance(256.0f);
        if (!HasCommentary()) continue;
        // Called while the line still counts as waiting, so the callback can read its type, text
        // and references from the engine.
        if (said) said(*this);
        ClearCommentary();
    }
    return GetPeriodState() == 13;
}

// Looks up the phase of the current step, which is the shown one outside a simulation step;
// RunPhaseHandler below always takes the live phase.
MatchPhaseHandler cMatchEngine::GetPhaseHandler() const
{
    const int32_t phase = GetPhase();
    return phase >= 0 && phase < kPhaseCount ? m_Handlers[phase] : nullptr;
}

// Only 0, 1 and 28 are ruled out, so the half-time state 7 and the final state 13 also answer
// true.
bool cMatchEngine::IsInPlay() const
{
    const int32_t state = GetPeriodState();
    return state != 0 && state != 1 && state != 28;
}

int32_t cMatchEngine::GetMatchMinute() const
{
    return std::min(static_cast<int32_t>(GetClock() / kTicksPerMinute), 120);
}

// Stoppage time stays on the period's last minute: a clock of 68000 gives 1 + 45 = 46, shown as 45
// in state 5 but as 46 in state 10, where the cap is 90.
int32_t cMatchEngine::GetDisplayMinute() const
{
    const int32_t minute = 1 + static_cast<int32_t>(GetClock() / kTicksPerMinute);
    const int32_t state = GetPeriodState();
    const int32_t cap = state <= 6 ? 45 : state <= 12 ? 90 : state <= 20 ? 105 : 120;
    return std::min(minute, cap);
}

void cMatchEngine::AddTime(float ticks)
{
    m_Clock += ticks;
    // StepSimulation works the clock out from phaseStart, so moving the clock alone would be
    // undone by the next step.
    m_Live.phaseStart = m_Clock;
    m_AddedTime += ticks;
}

// The first two phases of each group of five from 19 to 38; the other three of a group answer
// false.
bool cMatchEngine::IsFreeKickOpening() const
{
    switch (GetPhase())
    {
    case 19:
    case 20:
    case 24:
    case 25:
    case 29:
    case 30:
    case 34:
    case 35:
        return true;
    default:
        return false;
    }
}

bool cMatchEngine::IsDeadBall() const
{
    const int32_t state = GetPeriodState();
    if (state == 1 || state == 7) return true;
    // These two states count as live whatever the phase. State 2 runs phase 1, which the kick-off
    // test below would otherwise call dead, as it does in state 8.
    if (state == 2 || state == 3) return false;
    return IsKickOffPhase() || IsGoalKickPhase() || IsThrowInPhase() || IsCornerPhase() || IsPenaltyPhase() ||
           IsFreeKickOpening();
}

cMatchTeam* cMatchEngine::GetUserTeam()
{
    if (!m_Fixture || !g_GameCore) return nullptr;
    const cUserManager* manager = GetCurrentUserManager();
    return manager ? GetTeamOfClub(manager->GetClubRef()) : nullptr;
}

cMatchTeam* cMatchEngine::GetTeamOfClub(const RecordRef& club)
{
    // An empty reference is turned away here, so it can never match a team whose own club
    // reference is empty.
    if (!m_Fixture || !club.index) return nullptr;
    for (cMatchTeam& team : m_Teams)
        if (team.GetClubRef() == club) return &team;
    return nullptr;
}

// Searches only the team of the club the person's record names, so someone whose club is not
// playing gives null.
cMatchPlayer* cMatchEngine::FindMatchPlayer(const RecordRef& person)
{
    const cPerson* resolved = person.GetPerson();
    if (!resolved) return nullptr;
    cMatchTeam* team = GetTeamOfClub(resolved->GetClubRef());
    return team ? team->FindPlayer(person) : nullptr;
}

int32_t cMatchEngine::SideOf(const cMatchPlayer* player) const
{
    if (!player) return -1;
    if (player->GetTeam() == &m_Teams[0]) return 0;
    if (player->GetTeam() == &m_Teams[1]) return 1;
    return -1;
}

cMatchTeam* cMatchEngine::GetHolderTeam() const
{
    const cMatchPlayer* holder = m_Ball.GetHolder();
    const int32_t side = SideOf(holder);
    return side < 0 ? nullptr : const_cast<cMatchTeam*>(&m_Teams[side]);
}

// --- Tracker access.

void cMatchEngine::SetHolder(cMatchPlayer* player)
{
    m_Ball.Current().holder = player;
    // Passing null keeps the side last recorded, so possession is still known while nobody holds
    // the ball. A player of neither team counts as side 0. The next three setters keep the same
    // rule.
    if (player) m_Ball.Current().side = SideOf(player) == 1 ? 1 : 0;
}

void cMatchEngine::SetPassTarget(cMatchPlayer* player)
{
    m_Ball.Current().receiver = player;
    if (player) m_Ball.Current().side = SideOf(player) == 1 ? 1 : 0;
}

void cMatchEngine::SetSetPieceTaker(cMatchPlayer* player)
{
    m_Ball.Current().link3 = player;
    if (player) m_Ball.Current().side = SideOf(player) == 1 ? 1 : 0;
}

void cMatchEngine::SetShooter(cMatchPlayer* player)
{
    m_Ball.Current().link4 = player;
    if (player) m_Ball.Current().side = SideOf(player) == 1 ? 1 : 0;
}

// The recorded side is left as it was.
void cMatchEngine::ClearBallPlayers()
{
    cBallState& s = m_Ball.Current();
    s.holder = s.receiver = s.link3 = s.link4 = s.link5 = s.fouled = nullptr;
}

void cMatchEngine::PlaceBall(const Vector3f& at)
{
    cBallState& s = m_Ball.Current();
    // With start and target equal there is no flight left, and since StepSimulation starts the
    // ball from its target, it stays here until a new target is set.
    s.start = s.target = s.spot = at;
    s.decay = 1.0f;
    m_Ball.SetPosition(at);
}

void cMatchEngine::FillHandlerTable()
{
    MatchPhase::FillTable(m_Handlers);
}

int32_t cMatchEngine::RunPhaseHandler(cMatchPlayer& player)
{
    const int32_t phase = m_Live.phase;
    // Phase 0, a number outside the table and an empty entry all answer -1, which stops the
    // player's update.
    if (phase <= 0 || phase >= kPhaseCount || !m_Handlers[phase]) return -1;
    return m_Handlers[phase](player);
}

// --- The human manager's tactic: his own slot, the one his team plays (cMatchTeam::GetHumanTactic) and the
// tactics page changes in play.

void cMatchEngine::LoadUserTactic()
{
    // Works on a copy: changes in play reach the manager's slot only through StoreUserTactic.
    // Reset empties the copy and does not call that method, so store before resetting.
    cUserManager* manager = g_GameCore ? GetCurrentUserManager() : nullptr;
    if (!manager) return;
    m_UserTacticRef = manager->GetTacticRef();
    if (const cTactic* slot = manager->GetTacticSlot(m_UserTacticRef.index)) m_UserTactic = *slot;
}

void cMatchEngine::StoreUserTactic()
{
    cUserManager* manager = g_GameCore ? GetCurrentUserManager() : nullptr;
    if (!manager) return;
    // Index 0 means nothing is loaded. As the reference is emptied below, a second call cannot
    // overwrite the slot with a blank tactic.
    if (m_UserTacticRef.index)
    {
        manager->SetTacticRef(m_UserTacticRef);
        if (cTactic* slot = manager->GetTacticSlot(m_UserTacticRef.index)) *slot = m_UserTactic;
    }
    m_UserTacticRef = RecordRef();
    m_UserTactic.Reset();
}

void cMatchEngine::SetCommentary(int32_t type, const RecordRef& first, const RecordRef& second,
                                 const RecordRef& third)
{
    m_CommentaryFirst = first;
    m_CommentarySecond = second;
    // The line is the live text of the type about the second person or club; a type without a generator
    // leaves the waiting line as it was.
    std::string text = g_GameCore ? Game().informer.LiveText(type, second, third) : std::string();
    if (text.empty()) return;
    m_CommentaryType = type;
    m_CommentaryText = std::move(text);
}

// --- The simulation.

void cMatchEngine::RunSimulationStep()
{
    // The old value is put back at the end, so a step run while the flag was already set does not
    // clear it for the caller.
    const bool advancing = m_Advancing;
    m_Advancing = true;
    StepSimulation();
    // Must follow StepSimulation, which sets the clock it compares, and precede the push, so that
    // the stored record already holds any change of period.
    UpdatePeriod();
    PushHistories();
    m_Advancing = advancing;
}

void cMatchEngine::PushHistories()
{
    // The oldest of 26 is lost; records from the capacity on are cleared.
    for (int32_t i = kHistorySize - 1; i > 0; --i)
        m_History[i] = m_History[i - 1];
    for (int32_t i = m_HistoryCapacity; i < kHistorySize; ++i)
        m_History[i] = MatchStateRecord{};
    m_History[0] = m_Live;
    // Stops at the capacity. With 25 the count climbs to 25 and stays, and the shown record, at
    // count - 1, is then entry 24, the oldest one kept.
    m_HistoryCount = std::min(std::min(m_HistoryCount + 1, kHistorySize), m_HistoryCapacity);
    for (cMatchTeam& team : m_Teams)
        for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
            team.Player(slot).PushHistory();
    m_Ball.PushHistory();
}

void cMatchEngine::StepSimulation()
{
    for (cMatchTeam& team : m_Teams)
        for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
            team.Player(slot).SetStatsWord2Flag(cMatchPlayer::kUpdated, false);

    ++stepSerial;
    const int32_t phaseBefore = m_Live.phase;
    // The new step begins where the last one ended: a start of 1000 with a duration of 40 gives a
    // start and clock of 1040. The duration then drops to 0, so the clock stands still unless this
    // step sets a new one.
    m_Live.phaseStart += m_Live.phaseDuration;
    m_Live.phaseDuration = 0.0f;
    m_Clock = m_Live.phaseStart;
    m_Live.previousPhase = phaseBefore;

    cBallState& ball = m_Ball.Current();
    if (cMatchPlayer* target = ball.receiver)
    {
        // A pass arrives only if the ball's target is exactly where the receiver's run ended;
        // otherwise the ball is loose. The receiver is cleared either way, so a pass is settled
        // once, before the next phase is chosen.
        if (ball.target == target->LiveStep().runEnd)
        {
            ball.holder = target;
            ball.side = SideOf(target) == 1 ? 1 : 0;
        }
        else
            ball.holder = nullptr;
        ball.receiver = nullptr;
    }

    for (cMatchTeam& team : m_Teams)
        for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
        {
            MatchPlayerStep& step = team.Player(slot).LiveStep();
            // Everyone, like the ball below, starts from where the previous step left him.
            step.runStart = step.runEnd;
            step.runTime = 1.0f;
        }
    ball.start = ball.target;
    ball.decay = 1.0f;
    for (cMatchTeam& team : m_Teams)
        for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
            team.Player(slot).Tire();

    const int32_t state = m_Live.periodState;
    int32_t& phase = m_Live.phase;
    switch (state)
    {
    case 2:
    case 8:
    case 16:
    case 22:
        // Already lined up for the opening: the early return skips MovePlayers, so the players are
        // placed once and then wait for UpdatePeriod. The returns for phases 4 and 68 work the
        // same way.
        if (phase == 1) return;
        phase = 1;
        break;
    case 3:
    case 4:
    case 5:
    case 9:
    case 10:
    case 11:
    case 18:
    case 19:
    case 24:
    case 25:
        ChooseNextPhase();
        break;
    case 6:
    case 12:
        if (phase == 4) return;
        phase = 4;
        break;
    case 15:
    case 20:
        if (phase == 68) return;
        phase = 68;
        break;
    case 27:
        // Phase 4 is kept, as UpdatePeriod waits for it before it moves state 27 on.
        if (phase == 4) break;
        // A kick runs through phases 70 to 73, with 69 leading in once. After 73 comes 75 if the
        // shoot-out is decided, 74 if the kick was scored, or 70 for the next kick; 74 also leads
        // to 70.
        if (phase < 69 || phase > 75)
            phase = 69;
        else if (phase <= 72)
            ++phase;
        else if (phase == 73)
        {
            const cMatchPlayer* kicker = ball.link4;
            // Without a recorded shooter the kick counts as not scored and the next one follows.
            const cMatchTeam* team = kicker ? kicker->GetTeam() : nullptr;
            if (IsShootOutDecided())
                phase = 75;
            else if (team && MatchPhase::LastShootOutKickScored(*team))
                phase = 74;
            else
                phase = 70;
        }
        else if (phase == 74)
            phase = 70;
        else
        {
            // Phase 75 has been played, so the match ends here directly; UpdatePeriod does nothing
            // in state 13.
            m_Live.periodState = 13;
            phase = 4;
        }
        break;
    default:
        break;
    }
    MovePlayers();
}

bool cMatchEngine::IsShootOutDecided() const
{
    // The engine's counts of the kicks simulated; the fifth kicks' forced outcomes decide it after five
    // each, so the counts never pass what the state words hold.
    const int32_t takenA = shootOutKicks[0], takenB = shootOutKicks[1];
    const int32_t scoredA = shootOutScored[0], scoredB = shootOutScored[1];
    // From five kicks each onward, the sides must have taken equally many: 4-3 after five each
    // decides it, while 5-4 with six taken against five waits for the reply.
    if (takenA > 4 && takenB > 4) return takenA == takenB && scoredA != scoredB;
    // The lead is compared with the kicks the other side has left: 3-0 after three each is
    // decided, as 3 > 5 - 3, but 3-0 after three against two is not, as 3 > 5 - 2 fails.
    if (takenA <= 4 && takenB <= 4) return scoredA - scoredB > 5 - takenB || scoredB - scoredA > 5 - takenA;
    return false;
}

// Moves to the next state and sets the clock at which that state ends. Most states count up by
// one; 11 and 25 branch on the score and the competition's rules, and 27 goes to 13. State 28
// stays put.
int32_t cMatchEngine::NextPeriod()
{
    int32_t& state = m_Live.periodState;
    const int32_t first = m_Teams[0].CountGoals(), second = m_Teams[1].CountGoals();
    const cCompStage* stage = m_Fixture ? m_Fixture->GetStage() : nullptr;
    if (state == 11)
    {
        // A stage with extra time never goes straight from here to penalties; those are considered
        // again after state 25.
        if (stage && stage->HasExtraTime())
        {
            if (m_Fixture->NeedsExtraTime(first, second))
            {
                SetFlags(kFlagExtraTime, true);
                state = 14;
            }
            else
                state = 12;
        }
        else if (m_Fixture && m_Fixture->NeedsPenalties(first, second))
        {
            SetFlags(kFlagPenalties, true);
            state = 27;
        }
        else
            state = 12;
    }
    else if (state == 19)
        state = 20;
    else if (state == 25)
    {
        if (m_Fixture && m_Fixture->NeedsPenalties(first, second))
        {
            SetFlags(kFlagPenalties, true);
            state = 27;
        }
        else
            state = 12;
    }
    else if (state == 27)
        state = 13;
    else if (state < 28)
        ++state;

    // The stoppages are drawn the first time their period is entered.
    const auto stoppage = [this](int32_t i, bool normalTime)
    {
        // Zero marks a stoppage not yet drawn, so a value set beforehand is kept. Normal time gets
        // 1500 to 5999 ticks, at least one minute and just under four; extra time gets less than
        // one minute. A draw of 3000 in the first half gives 4500, so state 5 ends at 72000.
        if (m_Stoppage[i] == 0.0f)
            m_Stoppage[i] = normalTime ? 1500.0f + static_cast<float>(NextRandom() % 4500)
                                       : static_cast<float>(NextRandom() % 1500);
        return m_Stoppage[i];
    };
    float& target = m_Live.periodTarget;
    switch (state)
    {
    case 1:
        target = 0.0f;
        break;
    case 3:
        target = kPeriodOpening;
        break;
    case 4:
    case 7:
        target = kHalf;
        break;
    case 5:
        target = kHalf + stoppage(0, true);
        break;
    case 9:
        target = kHalf + kPeriodOpening;
        break;
    case 10:
        target = kFullTime;
        break;
    case 11:
        target = kFullTime + stoppage(1, true);
        break;
    case 13:
        break;
    case 17:
        target = kFullTime + kPeriodOpening;
        break;
    case 18:
        target = kExtraHalf;
        break;
    case 19:
        target = kExtraHalf + stoppage(2, false);
        break;
    case 21:
        target = 0.0f;
        break;
    case 23:
        target = kExtraHalf + kPeriodOpening;
        break;
    case 24:
        target = kExtraEnd;
        break;
    case 25:
        target = kExtraEnd + stoppage(3, false);
        break;
    case 27:
        target = 0.0f;
        m_Live.phaseDuration = 0.0f;
        break;
    default:
        // States without a mark of their own end at the present clock, so the next check passes
        // them. The clock must therefore be set before NextPeriod is called.
        if (state < 28) target = m_Clock;
        break;
    }
    // Drops what is left of the step just played, so the clock does not run on before UpdatePeriod
    // handles the new state.
    if (state == 6 || state == 14) m_Live.phaseDuration = 0.0f;
    // This is the new state only during a simulation step; called outside one, it gives the shown
    // record's state.
    return GetPeriodState();
}

void cMatchEngine::StartPeriodStep(float start, float duration)
{
    m_Live.phaseStart = start;
    m_Live.phaseDuration = duration;
}

void cMatchEngine::SwapEnds()
{
    m_Live.phaseDuration = 0.0f;
    // The side to restart is the old kick-off flag, so it changes with each swap: from flag 0 the
    // flag becomes 1 and side 0 restarts, and at the next swap side 1 does.
    const int32_t oldKickOff = kickOffFlag;
    kickOffFlag ^= 1;
    endsFlag ^= 1;
    restartSide = oldKickOff;
}

void cMatchEngine::SettleHalfTimeGate()
{
    if (m_Fixture) m_Fixture->SettleGate();
    RefreshTexts();
    for (cMatchTeam& team : m_Teams)
        for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
            team.Player(slot).RefreshInfoPanel();
}

void cMatchEngine::UpdatePeriod()
{
    // Both are copied because NextPeriod overwrites them; the cases need the old values, and at
    // most one change of state is made per call.
    const int32_t state = m_Live.periodState;
    const float target = m_Live.periodTarget;
    switch (state)
    {
    case 2:
    case 8:
    case 16:
    case 22:
        if (m_Clock >= target)
        {
            m_Clock = state == 2 ? 0.0f : state == 8 ? kHalf : state == 16 ? kFullTime : kExtraHalf;
            NextPeriod();
            // The new state's target lies exactly one opening ahead. From state 2 the clock is 0
            // and the target 50, so the next step puts the clock at 50 and state 3 can end.
            StartPeriodStep(m_Clock, kPeriodOpening);
            m_Pitch.Clear();
        }
        break;
    case 6:
        if (m_Clock >= target)
        {
            m_RunState = kRunHalfTime;
            NextPeriod();
            // Winds the clock back over the stoppage: a half that ended at 72000 continues at
            // 67500.
            StartPeriodStep(kHalf, kPeriodOpening);
        }
        break;
    case 7:
        // Strictly greater, because the clock is put on this very target when half time begins;
        // the pause ends only after its opening step of 50 ticks has passed.
        if (m_Clock > target)
        {
            SettleHalfTimeGate();
            SwapEnds();
            // Set before NextPeriod, since state 8 takes its target from the clock. Left at 67550,
            // that target would lie beyond a clock restarted at 67500 with no duration to carry it
            // there.
            m_Clock = m_Live.phaseStart = kHalf;
            for (cMatchTeam& team : m_Teams)
                team.PrepareRestart();
            m_RunState = kRunPlaying;
            NextPeriod();
            highlightEnd = 0.0f;
        }
        break;
    case 13:
    case 26:
        break;
    case 14:
        // No clock test: extra time is prepared at the first check after state 11 leads here, and
        // the normal-time stoppage is taken off the clock.
        SwapEnds();
        m_Clock = m_Live.phaseStart = kFullTime;
        for (cMatchTeam& team : m_Teams)
            for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
                team.Player(slot).RecoverAtHalfTime();
        m_RunState = kRunBeforeExtraTime;
        NextPeriod();
        highlightEnd = 0.0f;
        break;
    case 20:
        if (m_Clock >= target)
        {
            m_RunState = kRunExtraTimeHalfTime;
            NextPeriod();
            StartPeriodStep(kExtraHalf, kPeriodOpening);
        }
        break;
    case 21:
        if (m_Clock > target)
        {
            SwapEnds();
            m_Clock = m_Live.phaseStart = kExtraHalf;
            for (cMatchTeam& team : m_Teams)
                for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
                    team.Player(slot).RecoverAtHalfTime();
            m_RunState = kRunPlaying;
            NextPeriod();
            highlightEnd = 0.0f;
        }
        break;
    case 27:
        // The target is 0, so the clock never holds this back; phase 4 alone decides.
        if (m_Live.phase == 4 && target <= m_Clock) NextPeriod();
        break;
    default:
        // States 0 and 1 are never moved on from here, whatever the clock says.
        if (state >= 3 && state <= 25 && target <= m_Clock) NextPeriod();
        break;
    }
}
