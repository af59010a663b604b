/*
 * Holds one player's state within a match: who he is, his slot, his runs step by step, and the
 * figures derived from them. Setup ties him to a team and a person and must succeed before the
 * rest gives useful answers, since engine, club, opponents, goals and bookings are all reached
 * through the team. The live step is written during play and pushed into a short history, and Step
 * chooses between the two. Speeds and the formation cell are worked out on first use and kept
 * until Reset or until marked stale. Team-mate and opponent searches share one sorted insertion,
 * and the info panel writes its figures into text buffers owned elsewhere.
 */
#include "game/match/match_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/competitions/match_record.h"
#include "game/match/match_engine.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/world/game_core.h"

cMatchPlayer::cMatchPlayer()
{
    Reset();
}

// Delegates to the default constructor because AssignFrom leaves out the displayed position, the
// movement values and the panel texts, which then hold their reset values.
cMatchPlayer::cMatchPlayer(const cMatchPlayer& other) : cMatchPlayer()
{
    AssignFrom(other);
}

cMatchPlayer& cMatchPlayer::operator=(const cMatchPlayer& other)
{
    if (this != &other) AssignFrom(other);
    return *this;
}

// Copies the match state but not the displayed position or the movement values, so plain
// assignment leaves the target's own in place, while CopyFrom clears them first.
void cMatchPlayer::AssignFrom(const cMatchPlayer& o)
{
    m_Team = o.m_Team;
    m_Person = o.m_Person;
    m_PositionByte = o.m_PositionByte;
    m_Slot = o.m_Slot;
    m_Stats1 = o.m_Stats1;
    m_Stats2 = o.m_Stats2;
    m_TimeOnPitch = o.m_TimeOnPitch;
    m_RunSpeed = o.m_RunSpeed;
    m_KickSpeed = o.m_KickSpeed;
    m_CellStale = o.m_CellStale;
    m_FormationCell = o.m_FormationCell;
    m_NewMove = o.m_NewMove;
    std::copy(std::begin(o.m_History), std::end(o.m_History), std::begin(m_History));
    m_HistoryCount = o.m_HistoryCount;
    m_HistoryCapacity = o.m_HistoryCapacity;
    m_Live = o.m_Live;
    m_Active = o.m_Active;
    // The panel stays with the source; otherwise two players would write to the same radar point.
    m_InfoPanel = nullptr;
    // Takes over all the source's flags and also sets the lowest one, which Reset clears.
    m_FlagWord = o.m_FlagWord | 1u;
}

// The caller owns the new object and must delete it.
cMatchPlayer* cMatchPlayer::Clone() const
{
    cMatchPlayer* copy = new cMatchPlayer();
    copy->AssignFrom(*this);
    return copy;
}

void cMatchPlayer::CopyFrom(const cMatchPlayer& other)
{
    Reset();
    if (&other != this) AssignFrom(other);
}

void cMatchPlayer::Reset()
{
    m_Team = nullptr;
    m_Person = RecordRef();
    m_PositionByte = 0;
    m_Slot = 0;
    // Marks the cell as not yet worked out, so the next GetFormationCell reads the formation
    // again.
    m_CellStale = 1;
    m_NewMove = 0;
    m_FormationCell = PitchCell{};
    m_Stats1 = 0;
    m_Stats2 = 0;
    m_FlagWord &= ~1u;
    m_RunSpeed = m_KickSpeed = 0.0f;
    m_MoveTime = m_AccelerationEnd = m_DecelerationStart = 0.0f;
    m_Displayed = m_PreviousDisplayed = m_Sway = Vector3f{};
    m_Cruise = m_Acceleration = m_Deceleration = m_AccelerationOffset = m_DecelerationOffset = Vector3f{};
    m_TimeOnPitch = 0.0f;
    ResetHistory();
    m_InfoPanel = nullptr;
    for (TextTarget& target : m_Panel)
        target = TextTarget{};
}

void cMatchPlayer::ResetHistory()
{
    for (MatchPlayerStep& step : m_History)
        step = MatchPlayerStep{};
    m_HistoryCount = 0;
    m_HistoryCapacity = kHistoryCapacity;
    m_Live = MatchPlayerStep{};
}

// Ties the player to a team that has an engine and to a person of the player kind, then places him
// on his formation cell. After an answer of false he must not be used, as some fields may already
// be filled.
bool cMatchPlayer::Setup(cMatchTeam* team, const RecordRef& person, uint8_t positionByte, int32_t slot)
{
    Reset();
    if (!team || !team->GetEngine() || !person.IsOfKind(kKindPlayer)) return false;
    m_Team = team;
    m_Person = person;
    m_PositionByte = positionByte;
    if (slot < 0 || slot > kLastPitchSlot) return false;
    m_Slot = static_cast<uint8_t>(slot);
    // Needs team and slot in place, since the cell is looked up by both; for an outfield slot it
    // may also replace the position byte just stored.
    const PitchCell cell = GetFormationCell();
    float x, z;
    if (team->GetEngine()->GetPitch().CellCentre(cell, x, z))
    {
        m_Displayed.x = x;
        m_Displayed.z = z;
    }
    return true;
}

cMatchEngine* cMatchPlayer::GetEngine() const
{
    return m_Team ? m_Team->GetEngine() : nullptr;
}

cPlayer* cMatchPlayer::GetPlayer() const
{
    return m_Person.IsOfKind(kKindPlayer) ? m_Person.GetPlayer() : nullptr;
}

cClub* cMatchPlayer::GetClub() const
{
    return m_Team ? m_Team->GetClub() : nullptr;
}

// While the engine advances this is the live step. Otherwise it is the oldest entry kept, because
// PushHistory puts the newest at index 0: after pushes A, B, C with room for three, index 2 gives
// A. With no history it is the blank entry 0.
const MatchPlayerStep& cMatchPlayer::Step() const
{
    const cMatchEngine* engine = GetEngine();
    if (engine && engine->IsAdvancing()) return m_Live;
    return m_History[m_HistoryCount > 0 ? m_HistoryCount - 1 : 0];
}

void cMatchPlayer::PushHistory()
{
    // Runs from the back, as a forward loop would copy the first entry over all the others.
    for (int32_t i = kHistorySize - 1; i > 0; --i)
        m_History[i] = m_History[i - 1];
    m_History[0] = m_Live;
    // Entries beyond the capacity are blanked, so a capacity lowered during play takes effect at
    // the next push, and the count below shrinks with it.
    for (int32_t i = m_HistoryCapacity; i < kHistorySize; ++i)
        m_History[i] = MatchPlayerStep{};
    m_HistoryCount = std::min({m_HistoryCount + 1, kHistorySize, m_HistoryCapacity});
}

bool cMatchPlayer::AttacksUp() const
{
    return m_Team && m_Team->MatchesSideFlag();
}

cMatchTeam* cMatchPlayer::GetOpponents() const
{
    return m_Team ? m_Team->GetOpponent() : nullptr;
}

bool cMatchPlayer::IsHolder() const
{
    const cMatchEngine* engine = GetEngine();
    return engine && engine->GetBall().GetHolder() == this;
}

// Slot, person, injury and sending-off decide this together. The injury is read from the person's
// own record, not from the team's injury list that FindInjury searches.
bool cMatchPlayer::IsOnPitch() const
{
    if (!m_Person.IsOfKind(kKindPlayer) || m_Slot > kLastPitchSlot) return false;
    const cPlayer* player = GetPlayer();
    return player && !player->IsInjured() && CountSendingsOff() == 0;
}

bool cMatchPlayer::IsPlaying() const
{
    // Adds the flag that takes a man out of play while he still holds his slot; the searches for
    // players go by this stricter test.
    return IsOnPitch() && !HasStatsWord2Flag(kOffPitch);
}

// The three line tests split the outfield slots by the formation values: with 4 and 4, slots 1 to
// 4 are defenders, 5 to 8 midfielders and 9 upward forwards. Slot 0, the goalkeeper, belongs to
// none.
bool cMatchPlayer::IsDefenderSlot() const
{
    if (!m_Team || m_Slot == 0) return false;
    return m_Slot <= m_Team->GetFormationValue1();
}

bool cMatchPlayer::IsMidfieldSlot() const
{
    if (!m_Team || m_Slot == 0) return false;
    const int32_t d = m_Team->GetFormationValue1();
    return m_Slot > d && m_Slot <= d + m_Team->GetFormationValue2();
}

bool cMatchPlayer::IsForwardSlot() const
{
    if (!m_Team || m_Slot == 0) return false;
    return m_Slot > m_Team->GetFormationValue1() + m_Team->GetFormationValue2();
}

// Goes by the position in the person's record, not by the position byte he plays in for this
// match.
bool cMatchPlayer::IsLeftSided() const
{
    const cPlayer* player = GetPlayer();
    return player && IsLeftPosition(player->GetPosition());
}

int32_t cMatchPlayer::CountGoals() const
{
    // Index 0 stands for nobody; without this test a goal entry with scorer 0 would be counted for
    // a player who has no person.
    if (!m_Team || m_Person.index == 0) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < cMatchTeam::kGoalSlots; ++i)
        count += m_Team->Goal(i).scorer == m_Person.index;
    return count;
}

int32_t cMatchPlayer::CountCautions() const
{
    if (!m_Team || m_Person.index == 0) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < cMatchTeam::kBookingSlots; ++i)
    {
        const MatchBooking& b = m_Team->Booking(i);
        count += b.player == m_Person.index && b.kind == MatchBooking::kCaution;
    }
    return count;
}

int32_t cMatchPlayer::CountSendingsOff() const
{
    if (!m_Team || m_Person.index == 0) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < cMatchTeam::kBookingSlots; ++i)
    {
        const MatchBooking& b = m_Team->Booking(i);
        count += b.player == m_Person.index && b.kind == MatchBooking::kSendingOff;
    }
    return count;
}

// Finds the first injury entry for this person and fills whichever outputs were given. Without a
// team it answers true and leaves the outputs unwritten, so a caller must check the team first.
bool cMatchPlayer::FindInjury(int32_t* minute, int32_t* type) const
{
    if (!m_Team) return true;
    for (int32_t i = 0; i < cMatchTeam::kInjurySlots; ++i)
    {
        const MatchTeamInjury& injury = m_Team->Injury(i);
        if (injury.player == 0 || injury.player != m_Person.index) continue;
        if (minute) *minute = injury.minute;
        if (type) *type = injury.type;
        return true;
    }
    return false;
}

// Looks only for his going off; a man who came on is not found by his own entry. As with
// FindInjury, a missing team answers true with nothing written, which is why GetLiveRating tests
// the team beforehand.
bool cMatchPlayer::FindSubstitution(int32_t* minute, RecordRef* other) const
{
    if (!m_Team) return true;
    for (int32_t i = 0; i < cMatchTeam::kSubstitutionSlots; ++i)
    {
        const MatchSubstitution& s = m_Team->Substitution(i);
        if (s.off == 0 || s.off != m_Person.index) continue;
        if (minute) *minute = s.minute;
        if (other) *other = RecordRef(s.on, kKindPlayer);
        return true;
    }
    return false;
}

float cMatchPlayer::GetPositionFit() const
{
    const cPlayer* player = GetPlayer();
    if (!player) return 0.0f;
    // Compares the position played with the person's own; the cap means a good fit never lifts a
    // skill, it can only lower it.
    return std::min(1.0f, GetPositionCompatibility(m_PositionByte, player->GetPosition()));
}

float cMatchPlayer::GetConditionFactor() const
{
    const cPlayer* player = GetPlayer();
    const int32_t condition = std::clamp(player ? player->GetCondition() : 1, 1, 100);
    // Condition 100 gives 1.0, 50 gives 0.75 and the lowest, 1, gives 0.505, so tiredness costs at
    // most about half.
    return 0.5f + static_cast<float>(condition) / 200.0f;
}

// Worked out once and kept, with 0 meaning not yet known, so a later change of skill or training
// shows only after Reset. The formula gives about 10.9 at skill 0, 16.4 at 50 and 21.9 at 100.
float cMatchPlayer::GetRunSpeed()
{
    if (m_RunSpeed == 0.0f)
    {
        const cPlayer* player = GetPlayer();
        const int32_t skill =
            player ? player->ScaleSkill(player->GetStoredSkill(16), player->GetTrainingBonus(3)) : 0;
        m_RunSpeed = (666.67f / 4.0f) * (0.2f + 0.2f * static_cast<float>(skill) / 100.0f) * 1.094f * 0.3f;
    }
    return m_RunSpeed;
}

// Drawn at random once and then kept, so a player's kick speed holds until Reset. The first call
// takes a number from the shared generator, so moving that call changes later draws.
float cMatchPlayer::GetKickSpeed()
{
    if (m_KickSpeed == 0.0f)
    {
        const cPlayer* player = GetPlayer();
        const int32_t skill =
            player ? (player->GetEffectiveSkill(12) + player->GetEffectiveSkill(15)) / 2 : 0;
        const float lo = 1666.67f / 25.0f;
        const float hi =
            static_cast<float>(skill) / 100.0f * ((2.0f * 166.67f + 1000.0f) / 25.0f) + 3000.0f / 25.0f;
        // At skill 60 the upper end is about 152 and the lower 66.7, a span of 85; the draw adds 0
        // to 84 and the halved result lies between about 33 and 75.
        const int32_t span = static_cast<int32_t>(hi - lo);
        const float spread = span > 0 ? static_cast<float>(NextRandom() % static_cast<uint32_t>(span)) : 0.0f;
        m_KickSpeed = (lo + spread) * 0.5f;
    }
    return m_KickSpeed;
}

int32_t cMatchPlayer::GetStepCells()
{
    const cMatchEngine* engine = GetEngine();
    if (!m_Person.IsOfKind(kKindPlayer) || !engine) return 0;
    const float ticks = std::trunc(engine->GetPhaseDuration());
    // One cell is a 33rd of the pitch width. Both the duration and the result drop their
    // fractions, so a player who cannot cover a full cell gets 0.
    return static_cast<int32_t>(GetRunSpeed() * ticks / (engine->GetPitch().width / 33.0f));
}

// Mixes the person's skills for the asked type, then scales by position fit and condition and
// averages with the club's rating. A base of 80 with full fit at condition 50 gives 60, and a club
// rating of 71 makes it (60 + 71) / 2 = 65. The full-skill flag skips all of this, and an unknown
// type answers 0.
int32_t cMatchPlayer::GetMatchSkill(int32_t type) const
{
    if (HasStatsWord2Flag(kFullSkill)) return 100;
    const cPlayer* player = GetPlayer();
    if (!player) return 0;
    const auto s = [player](int32_t n) { return player->GetEffectiveSkill(n); };
    const auto f = [&s](int32_t n) { return static_cast<float>(s(n)); };
    float base = 0.0f;
    switch (type)
    {
    case 1:
        base = static_cast<float>((s(19) + s(18) + s(11)) / 3);
        break;
    case 2:
        base = static_cast<float>((s(15) + s(8)) / 2);
        break;
    case 3:
        base = f(12);
        break;
    case 4:
        // Starts from 60, so the weighted skills move only the upper part of the scale.
        base = 60.0f + 0.4f * std::trunc(0.3f * f(19) + 0.1f * f(12) + 0.3f * f(11) + 0.3f * f(10));
        break;
    case 5:
        base = 0.25f * f(2) + 0.15f * f(15) + 0.6f * f(12);
        break;
    case 6:
        base = static_cast<float>((s(2) + s(18) + s(7)) / 3);
        break;
    case 7:
        base = 0.25f * f(2) + 0.5f * f(12) + 0.25f * f(6);
        break;
    case 8:
        base = 0.3f * f(2) + 0.7f * f(4);
        break;
    case 9:
        base = static_cast<float>((s(14) + s(13) + s(9) + s(1)) / 4);
        break;
    case 10:
        // Here a high skill 19 lowers the value: 70 against 40 gives (70 - 40 + 100) / 2 = 65. The
        // 100 keeps it from going negative for skills of 0 to 100.
        base = static_cast<float>((s(20) - s(19) + 100) / 2);
        break;
    case 11:
        // For skills of 0 to 100 this runs only from 0 to 25: 60 and 50 give (60 - 100 + 200) / 12
        // = 13.
        base = static_cast<float>((s(4) - 2 * s(18) + 200) / 12);
        break;
    default:
        return 0;
    }
    // Types 10 and 11 fall as one of their skills rises, and they are left out of the position
    // scaling; condition still applies to them.
    if (type != 10 && type != 11) base = std::trunc(base * GetPositionFit());
    const int32_t result = static_cast<int32_t>(base * GetConditionFactor());
    if (const cClub* club = GetClub()) return (result + club->GetRatingByte()) / 2;
    return result;
}

int32_t cMatchPlayer::CountTeamGoals(const cMatchTeam* team, int32_t untilMinute) const
{
    if (!team) return 0;
    return team->CountGoals(-1, untilMinute);
}

// Gathers the player's figures into a frame for the match record's rating and answers ten times
// that rating as a whole number, so 6.7 comes out as 67.
int32_t cMatchPlayer::GetLiveRating() const
{
    int32_t subMinute = -1;
    RecordRef on;
    // Minus one stands for a man not taken off; otherwise goals are counted only up to the minute
    // he left.
    if (!(m_Team && FindSubstitution(&subMinute, &on))) subMinute = -1;
    RatingFrame frame;
    frame.player = m_Person;
    frame.positionCode = m_PositionByte;
    // Despite the field's name, this is the number of goals counted for his team, not goals into
    // his own net.
    frame.ownGoals = CountTeamGoals(m_Team, subMinute);
    frame.goalsAgainst = CountTeamGoals(GetOpponents(), subMinute);
    frame.saves = GetSaves();
    frame.fouls = GetFouls();
    frame.onTarget = GetOnTarget();
    frame.offTarget = GetWide();
    frame.goals = CountGoals();
    frame.tackles = GetTackles();
    // A whole percentage; with no pass tried it is 0, which also avoids dividing by zero.
    frame.passCompletion = GetPassesTried() > 0 ? GetPassesCompleted() * 100 / GetPassesTried() : 0;
    return static_cast<int32_t>(10.0f * cMatchRecord::RatePlayer(frame));
}

// Derives a minute from 55 to 89 out of the person, the game clock and the game seed. It takes
// nothing from the shared generator, so asking twice at the same clock time gives the same minute.
int32_t cMatchPlayer::GetCommentMinute() const
{
    uint32_t seed = static_cast<uint32_t>(m_Person.kind) * (1u << 24) + m_Person.index;
    if (g_GameCore) seed += g_GameCore->clock.GetTime() + static_cast<uint32_t>(g_GameCore->GetGameSeed());
    seed &= 0x7FFFFFFFu;
    // A Park-Miller generator stays at 0 once seeded with 0.
    if (seed == 0) seed = 1;
    return 55 + static_cast<int32_t>(ParkMillerStep(seed) % 35);
}

namespace
{
// Inserts a distance into an ascending list of up to 11, before the first larger one.
void InsertSorted(int32_t* slots, float* distances, int32_t& count, int32_t slot, float d)
{
    int32_t at = 0;
    // Equal distances are passed over, so the earlier slot stays in front.
    while (at < count && !(d < distances[at]))
        ++at;
    if (at >= 11) return;
    // With a full list the shift starts at the last place and the farthest entry drops out.
    for (int32_t i = std::min(count, 10); i > at; --i)
    {
        slots[i] = slots[i - 1];
        distances[i] = distances[i - 1];
    }
    slots[at] = slot;
    distances[at] = d;
    count = std::min(count + 1, 11);
}
} // namespace

// Writes up to max slots, nearest first, and their distances if wanted; both arrays need room for
// max entries. Bad input gives -1, while 0 means that nobody else is playing.
int32_t cMatchPlayer::FindNearestTeamMates(int32_t* slots, float* distances, int32_t max) const
{
    if (!slots || max <= 0 || !m_Team) return -1;
    int32_t foundSlots[11], count = 0;
    float found[11];
    const Vector3f me = GetPosition();
    for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
    {
        const cMatchPlayer& p = m_Team->Player(slot);
        if (slot == m_Slot || !p.IsPlaying()) continue;
        InsertSorted(foundSlots, found, count, slot, GroundDistance(me, p.GetPosition()));
    }
    const int32_t written = std::min(max, count);
    for (int32_t i = 0; i < written; ++i)
    {
        slots[i] = foundSlots[i];
        if (distances) distances[i] = found[i];
    }
    return written;
}

// Lists the team-mates at least the given distance further toward the end his team attacks,
// ordered by ground distance, not by how far ahead they are. There is no limit to pass in, so the
// arrays need room for every match, and bad input gives 0 here, not -1.
int32_t cMatchPlayer::FindForwardTeamMates(int32_t* slots, float* distances, float ahead) const
{
    if (!slots || ahead < 0.0f || !m_Team) return 0;
    int32_t foundSlots[11], count = 0;
    float found[11];
    const Vector3f me = GetPosition();
    const bool up = AttacksUp();
    for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
    {
        const cMatchPlayer& p = m_Team->Player(slot);
        if (slot == m_Slot || !p.IsPlaying()) continue;
        // Attacking up means growing z, so the sign turns with the end: from z 500 a man at 450 is
        // 50 ahead when attacking down.
        const float gain = up ? p.GetPosition().z - me.z : me.z - p.GetPosition().z;
        if (gain < ahead) continue;
        InsertSorted(foundSlots, found, count, slot, GroundDistance(me, p.GetPosition()));
    }
    for (int32_t i = 0; i < count; ++i)
    {
        slots[i] = foundSlots[i];
        if (distances) distances[i] = found[i];
    }
    return count;
}

// Answers like FindNearestTeamMates, but his own slot number is not skipped, since here it belongs
// to an opponent.
int32_t cMatchPlayer::FindNearestOpponents(int32_t* slots, float* distances, int32_t max) const
{
    const cMatchTeam* opponents = GetOpponents();
    if (!slots || max <= 0 || !m_Team || !opponents) return -1;
    int32_t foundSlots[11], count = 0;
    float found[11];
    const Vector3f me = GetPosition();
    for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
    {
        const cMatchPlayer& p = opponents->Player(slot);
        if (!p.IsPlaying()) continue;
        InsertSorted(foundSlots, found, count, slot, GroundDistance(me, p.GetPosition()));
    }
    const int32_t written = std::min(max, count);
    for (int32_t i = 0; i < written; ++i)
    {
        slots[i] = foundSlots[i];
        if (distances) distances[i] = found[i];
    }
    return written;
}

// Not a plain read: the first call after the cell goes stale looks up the formation and may
// rewrite the position byte, which GetPositionFit then uses. A change of tactic shows only once
// the cell is marked stale again.
PitchCell cMatchPlayer::GetFormationCell()
{
    const cMatchEngine* engine = GetEngine();
    if (m_CellStale && engine)
    {
        const FormationRecord* formation = engine->GetFormations().GetFormationRecord(m_Team->GetTacticRef());
        const PitchCell home = cPitch::FormationSlotCell(formation, m_Slot, false);
        m_FormationCell = home;
        m_CellStale = 0;
        // Mends a goalkeeper rated as the outfield position of his cell: he keeps his own.
        if (m_Slot != 0 && home.InGrid())
            m_PositionByte = static_cast<uint8_t>(cPitch::CellPosition(home.column, home.row));
    }
    // Kept as his team's own cell and turned for the end it attacks now: the ends change at every break.
    return AttacksUp() ? m_FormationCell : m_FormationCell.Mirrored();
}

// The mirror is applied on top of the turn GetFormationCell has already made for the end being
// attacked; a cell passed in is taken as it stands.
int32_t cMatchPlayer::GetCellPosition(bool mirror, const PitchCell* cell)
{
    PitchCell c = cell ? *cell : GetFormationCell();
    if (mirror) c = c.Mirrored();
    return cPitch::CellPosition(c.column, c.row);
}

Vector3f cMatchPlayer::GetRadarPoint() const
{
    return cPitch::RadarPoint(m_Displayed);
}

// Stores only the pointer, so the buffer must outlive the binding. A line out of range is ignored.
void cMatchPlayer::BindPanelText(int32_t line, char* text, size_t size)
{
    if (line < 0 || line >= kPanelTargets) return;
    m_Panel[line] = TextTarget{text, size};
}

void cMatchPlayer::RefreshInfoPanel()
{
    if (!m_InfoPanel) return;
    *m_InfoPanel = GetRadarPoint();
    // One unbound line holds back all the texts, though the radar point above has already been
    // updated.
    for (const TextTarget& target : m_Panel)
        if (!target.text || target.size == 0) return;
    const cPlayer* player = GetPlayer();
    std::snprintf(m_Panel[0].text, m_Panel[0].size, "%s", player ? player->GetSurname() : "");
    const int32_t rating = GetLiveRating();
    const int32_t values[7] = {std::clamp(player ? player->GetCondition() : 1, 1, 100),
                               (rating + 5) / 10,
                               GetTackles(),
                               GetFouls(),
                               GetPassesTried(),
                               GetAttempts(),
                               CountGoals()};
    for (int32_t i = 0; i < 7; ++i)
        std::snprintf(m_Panel[i + 1].text, m_Panel[i + 1].size, "%d", values[i]);
}
