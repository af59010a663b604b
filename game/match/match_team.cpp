/*
 * Holds one side's state for a match: the players on pitch and bench, the goals, bookings,
 * substitutions and injuries, the set-piece holders and the texts that show them. SetUp must come
 * first, because club, manager, opponent and side are not stored but looked up through the engine
 * at every call. Update then moves the players, offers advice and considers a change, while the
 * Record functions append to fixed-size logs and publish the result. The logs fill from the front
 * and a zero index marks the first free entry, which the counting functions rely on. Roles and
 * player orders hold pitch slots, not persons, so they depend on who stands in a slot.
 */
#include "game/match/match_team.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/lineup.h"
#include "game/clubs/tactics.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/informer.h"
#include "game/match/match_engine.h"
#include "game/people/injury.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"

namespace
{
constexpr int32_t kEventGoal = 55;
constexpr int32_t kEventCaution = 64;
constexpr int32_t kEventSendingOff = 65;
constexpr int32_t kEventInjury = 66;
// The physio's (or the board's) line on an injury in the human manager's match, and his report after it.
constexpr int32_t kCommentInjuryLight = 1226;
constexpr int32_t kCommentInjury = 1221;
constexpr int32_t kMsgMatchInjuryReport = 1898;
// These two are looked up with GetInterfaceText; the codes above go to LogEvent, SetCommentary and
// PostMessage instead.
constexpr int32_t kTextOwnGoal = 328;
constexpr int32_t kTextSentOff = 335;
} // namespace

cMatchTeam::cMatchTeam()
{
    Reset();
}

cMatchTeam::~cMatchTeam()
{
    Reset();
}

// Also drops the bound texts and ratio pointers. As SetUp begins with this call, the Bind
// functions have to run after SetUp, or the Publish functions find nothing to write to.
void cMatchTeam::Reset()
{
    m_Engine = nullptr;
    m_Instructions = MatchInstructions{};
    for (cMatchPlayer& p : m_Pitch)
        p.Reset();
    for (cMatchPlayer& p : m_Bench)
        p.Reset();
    for (MatchGoal& g : m_Goals)
        g = MatchGoal{};
    for (MatchBooking& b : m_Bookings)
        b = MatchBooking{};
    for (MatchSubstitution& s : m_Substitutions)
        s = MatchSubstitution{};
    for (MatchTeamInjury& i : m_Injuries)
        i = MatchTeamInjury{};
    m_Possession = 0.0f;
    m_ZoneTimes[0] = m_ZoneTimes[1] = m_ZoneTimes[2] = 0.0f;
    for (uint8_t& slot : m_PlayerOrder)
        slot = kNoSlot;
    // The kind is cleared together with the list, so the next request for a kind other than 0
    // builds a new one.
    m_PlayerOrderKind = 0;
    m_CornerRight = m_CornerLeft = m_FreeKickLeft = m_FreeKickRight = m_FreeKickCentre = kNoSlot;
    m_DeepFreeKick = m_PenaltyTaker = m_Captain = kNoSlot;
    m_SettingC = 3;
    m_StateWord = kResetStateWord;
    m_ScoreText = m_HalfTimeText = MatchText{};
    for (MatchText& t : m_ScorerTexts)
        t = MatchText{};
    for (MatchText& t : m_StatTexts)
        t = MatchText{};
    for (float*& r : m_StatRatios)
        r = nullptr;
}

// Returns 1 when the team is ready and 0 when the engine, fixture, competition, club or lineup is
// missing. On failure the engine pointer is cleared again, so the other functions treat the team
// as unbound.
int32_t cMatchTeam::SetUp(cMatchEngine* engine)
{
    Reset();
    // Has to be set before GetClub, GetCompetitionRef and IsHumanClub are called below, since they
    // all reach their data through m_Engine.
    m_Engine = engine;
    cFixture* fixture = engine ? engine->GetFixture() : nullptr;
    cClub* club = fixture && fixture->GetPnPComp() ? GetClub() : nullptr;
    if (!club || !club->GetLineup())
    {
        m_Engine = nullptr;
        return 0;
    }
    cLineup& lineup = *club->GetLineup();
    const RecordRef competition = GetCompetitionRef();
    // A human manager brings his own tactic and saved match settings. Any other side gets a
    // freshly picked lineup and default instructions.
    if (const cUserManager* user = IsHumanClub() ? GetUser() : nullptr)
    {
        if (cTactic* tactic = GetHumanTactic())
        {
            lineup.SetFromTactic(tactic);
            // Mends a live match that could never start: a selection holding a player injured, banned or
            // gone since the manager named it is picked anew for his tactic; his tactic keeps his choice.
            if (lineup.IsIncomplete(competition)) lineup.AutoPick(tactic, 22, 5, competition);
        }
        const cUserManager::SavedValues values = user->GetSavedValues();
        m_Instructions.style = values.matchOption1;
        m_Instructions.markingMode = values.matchOption2;
        for (int32_t i = 0; i < 4; ++i)
            m_Instructions.weights[i] = values.fractions[i];
    }
    else
    {
        lineup.AutoPick(g_GameCore ? g_GameCore->tactics.GetSlot(GetTacticRef().index) : nullptr, 22, 5,
                        competition);
        m_Instructions = MatchInstructions{};
    }
    // An empty lineup entry leaves its slot as Reset left it. The players behind it do not move
    // up, so slot numbers keep matching the lineup's order.
    for (int32_t i = 0; i < kPitchPlayers; ++i)
    {
        const cLineup::Entry& e = lineup.GetStarter(i);
        if (e.player.IsOfKind(kKindPlayer)) m_Pitch[i].Setup(this, e.player, e.code, i);
    }
    for (int32_t i = 0; i < kBenchPlayers; ++i)
    {
        const cLineup::Entry& e = lineup.GetBench(i);
        // Bench players are numbered on from the pitch slots, the same joint numbering that
        // FindUnfit uses.
        if (e.player.IsOfKind(kKindPlayer)) m_Bench[i].Setup(this, e.player, e.code, kPitchPlayers + i);
    }
    AssignRoles();
    if (IsHumanClub() && CheckEligibility() != 1)
    {
        // The squad is topped up once for every selected player who cannot play.
        const auto missing = [this](const cMatchPlayer& p) { return WhyUnfit(p) != kFit; };
        // Counts the unfit over the pitch and the first five bench places, the same range
        // FindUnfit searches. Two injured starters and one suspended substitute give 3, hence
        // three calls of FillSquadTo16.
        int32_t count = 0;
        for (const cMatchPlayer& p : m_Pitch)
            count += missing(p);
        for (int32_t i = 0; i < 5; ++i)
            count += missing(m_Bench[i]);
        for (int32_t i = 0; i < count; ++i)
            club->FillSquadTo16(competition);
    }
    return 1;
}

void cMatchTeam::RefreshLineup()
{
    for (cMatchPlayer& player : m_Pitch)
        player.MarkFormationStale();
}

RecordRef cMatchTeam::GetCompetitionRef() const
{
    const cFixture* fixture = m_Engine ? m_Engine->GetFixture() : nullptr;
    const cPnPComp* comp = fixture ? fixture->GetPnPComp() : nullptr;
    return comp ? comp->GetRef() : RecordRef();
}

cUserManager* cMatchTeam::GetUser() const
{
    cManager* manager = GetManager();
    // The downcast rests on IsHumanManager having answered yes first; any other manager gives
    // null.
    return manager && manager->IsHumanManager() ? static_cast<cUserManager*>(manager) : nullptr;
}

cTactic* cMatchTeam::GetHumanTactic() const
{
    cUserManager* user = GetUser();
    return user ? user->GetTacticSlot(user->GetTacticRef().index) : nullptr;
}

// --- Set-piece roles

uint8_t* cMatchTeam::RoleSlot(int32_t role)
{
    // These role numbers are shared by RoleSlotQualifies, RoleValue, ChooseRoleHolder and the
    // club's GetSetPieceTaker, so renumbering one means renumbering them all.
    switch (role)
    {
    case 0:
        return &m_Captain;
    case 1:
        return &m_CornerLeft;
    case 2:
        return &m_CornerRight;
    case 3:
        return &m_FreeKickLeft;
    case 4:
        return &m_FreeKickCentre;
    case 5:
        return &m_FreeKickRight;
    case 6:
        return &m_DeepFreeKick;
    case 7:
        return &m_PenaltyTaker;
    default:
        return nullptr;
    }
}

uint8_t cMatchTeam::GetRoleHolder(int32_t role) const
{
    // RoleSlot hands out a writable pointer and so is not const; the value is only read here.
    uint8_t* slot = const_cast<cMatchTeam*>(this)->RoleSlot(role);
    return slot ? *slot : kNoSlot;
}

// Corners and free kicks (1 to 5) are barred to pitch slot 0, and role 6 needs a defender's slot.
// The captaincy and the penalties are open to any slot.
bool cMatchTeam::RoleSlotQualifies(int32_t type, int32_t slot) const
{
    switch (type)
    {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return slot >= 1;
    case 6:
        return m_Pitch[slot].IsDefenderSlot();
    default:
        return true;
    }
}

// Scores a player for a role from his stored skills, most of them scaled by a training bonus;
// skill 6, used for corners, goes in unscaled. A slot without a player record scores 0. The
// captaincy and the penalties share the default formula.
int32_t cMatchTeam::RoleValue(int32_t type, const cMatchPlayer& p) const
{
    const cPlayer* player = p.GetPlayer();
    if (!player) return 0;
    const auto eff = [player](int32_t skill, int32_t bonus)
    { return player->ScaleSkill(player->GetStoredSkill(skill), player->GetTrainingBonus(bonus)); };
    switch (type)
    {
    case 1:
    case 2:
        return player->GetStoredSkill(6) + eff(12, 11);
    case 3:
    case 4:
    case 5:
        return eff(15, 16) + eff(12, 11);
    case 6:
        return eff(12, 11);
    default:
        return eff(15, 16) + eff(8, 17);
    }
}

// Gives the role to the playing, qualified slot with the highest RoleValue. If nobody qualifies,
// the present holder is left in place, so a caller that wants the role emptied must do that first.
void cMatchTeam::ChooseRoleHolder(int32_t type)
{
    uint8_t* holder = RoleSlot(type);
    if (!holder) return;
    int32_t best = -1, bestValue = 0;
    for (int32_t slot = 0; slot < kPitchPlayers; ++slot)
    {
        const cMatchPlayer& p = m_Pitch[slot];
        if (!RoleSlotQualifies(type, slot) || !p.IsPlaying()) continue;
        const int32_t value = RoleValue(type, p);
        // The first candidate is taken whatever his value, and later ones must be strictly better,
        // so a tie goes to the lower slot: 30, 45, 45 in slots 1, 2, 3 picks slot 2.
        if (best < 0 || value > bestValue)
        {
            best = slot;
            bestValue = value;
        }
    }
    if (best >= 0) *holder = static_cast<uint8_t>(best);
}

// Fills the roles in falling priority: the club's named takers who are on the pitch, then for
// penalties the human manager's own list, then the best by skill for whatever is still empty. It
// matches persons to slots, so it must run again whenever a person changes slot.
void cMatchTeam::AssignRoles()
{
    const cClub* club = GetClub();
    if (!club) return;
    // Role 7, penalties, is left out on purpose of the lookup: the club's taker is not asked for
    // it, and the holder comes from the manager's list or from ChooseRoleHolder(7).
    static constexpr int32_t kClubRoles[] = {1, 2, 6, 3, 5, 4, 0};
    RecordRef takers[kRoleCount];
    for (int32_t role : kClubRoles)
        takers[role] = club->GetSetPieceTaker(role);
    // The corner holders keep their pitch slots: a substitute takes over his predecessor's corners.
    m_FreeKickLeft = m_FreeKickRight = m_FreeKickCentre = m_DeepFreeKick = m_PenaltyTaker = m_Captain =
        kNoSlot;
    for (int32_t slot = 0; slot < kPitchPlayers; ++slot)
    {
        const RecordRef person = m_Pitch[slot].GetPerson();
        // Without this test an empty pitch slot could match a role for which the club names
        // nobody.
        if (!person.IsOfKind(kKindPlayer)) continue;
        for (int32_t role : kClubRoles)
            if (takers[role] == person) *RoleSlot(role) = static_cast<uint8_t>(slot);
    }
    if (const cUserManager* user = IsHumanClub() ? GetUser() : nullptr)
    {
        // The first listed player who is on the pitch and playing gets the penalties; the loop
        // condition then ends the search. Listed players who are absent or no longer playing are
        // passed over.
        for (int32_t i = 0; i < cUserManager::kSetPieceOrderSize && m_PenaltyTaker == kNoSlot; ++i)
        {
            const RecordRef entry = user->GetSetPieceEntry(i);
            if (!entry.IsOfKind(kKindPlayer)) continue;
            for (int32_t slot = 0; slot < kPitchPlayers; ++slot)
                if (m_Pitch[slot].GetPerson() == entry && m_Pitch[slot].IsPlaying())
                {
                    m_PenaltyTaker = static_cast<uint8_t>(slot);
                    break;
                }
        }
    }
    if (m_PenaltyTaker == kNoSlot) ChooseRoleHolder(7);
    for (int32_t role : kClubRoles)
        if (*RoleSlot(role) == kNoSlot) ChooseRoleHolder(role);
}

// Finds a new holder for each listed role the slot held. ChooseRoleHolder passes over only those
// who are not playing, so the player must already have stopped counting as playing, or he can be
// chosen again. The captaincy is not in the list and stays with its slot.
void cMatchTeam::ReassignRole(int32_t slot)
{
    static constexpr int32_t kRoles[] = {1, 2, 3, 5, 4, 6, 7};
    for (int32_t role : kRoles)
        if (*RoleSlot(role) == slot) ChooseRoleHolder(role);
}

// --- Player orders

const uint8_t* cMatchTeam::GetPlayerOrder(int32_t kind)
{
    // The list is cached by kind: asking for the same kind again returns it as it was last built,
    // whatever has happened to the players since. The pointer leads into the team's own array,
    // which the next build overwrites.
    if (kind != m_PlayerOrderKind) BuildPlayerOrder(kind);
    return m_PlayerOrder;
}

// Writes the slots of one order into m_PlayerOrder. Places that are not filled stay kNoSlot, and a
// kind matching none of the branches leaves the whole list empty.
void cMatchTeam::BuildPlayerOrder(int32_t kind)
{
    for (uint8_t& slot : m_PlayerOrder)
        slot = kNoSlot;
    m_PlayerOrderKind = kind;
    int32_t values[kPitchPlayers] = {};
    int32_t count = 0;
    // Before the first entry of lower value, so equal values keep slot order.
    const auto insert = [&](int32_t slot, int32_t value)
    {
        int32_t at = 0;
        // With 70 and 60 already in the list, a new 70 passes the first entry, stops at the 60 and
        // goes in between: 70, 70, 60.
        while (at < count && values[at] >= value)
            ++at;
        for (int32_t i = count; i > at; --i)
        {
            values[i] = values[i - 1];
            m_PlayerOrder[i] = m_PlayerOrder[i - 1];
        }
        values[at] = value;
        m_PlayerOrder[at] = static_cast<uint8_t>(slot);
        ++count;
    };
    if (kind == kOrderSetPieces)
    {
        for (int32_t slot = 0; slot < kPitchPlayers; ++slot)
        {
            const cMatchPlayer& p = m_Pitch[slot];
            if (!p.IsPlaying()) continue;
            const cPlayer* player = p.GetPlayer();
            const int32_t skill =
                player->ScaleSkill(player->GetStoredSkill(10), player->GetTrainingBonus(12));
            // The 50 points usually put forwards first: a forward with 40 ranks as 90, ahead of a
            // defender with 80.
            insert(slot, skill + (p.IsForwardSlot() ? 50 : 0));
        }
    }
    else if (const cUserManager* user = kind == kOrderShootOut && IsHumanClub() ? GetUser() : nullptr)
    {
        // Keeps a player who is named twice in the manager's list from taking two places. This
        // branch keeps the manager's sequence, so it fills the list directly and does not use
        // insert.
        bool listed[kPitchPlayers] = {};
        for (int32_t i = 0; i < cUserManager::kSetPieceOrderSize; ++i)
        {
            const RecordRef entry = user->GetSetPieceEntry(i);
            if (!entry.IsOfKind(kKindPlayer)) continue;
            for (int32_t slot = 0; slot < kPitchPlayers; ++slot)
                if (!listed[slot] && m_Pitch[slot].GetPerson() == entry && m_Pitch[slot].IsPlaying())
                {
                    listed[slot] = true;
                    m_PlayerOrder[count++] = static_cast<uint8_t>(slot);
                    break;
                }
        }
        // Players the manager did not list follow from the highest slot down, so slot 0 comes last
        // unless he listed it.
        for (int32_t slot = kPitchPlayers - 1; slot >= 0; --slot)
            if (!listed[slot] && m_Pitch[slot].IsPlaying())
                m_PlayerOrder[count++] = static_cast<uint8_t>(slot);
    }
    else if (kind == kOrderShootOut)
    {
        // Without a human manager the order goes by match skill 2, best first. Slot 0 is kept out
        // of the ranking and added below.
        for (int32_t slot = 1; slot < kPitchPlayers; ++slot)
            if (m_Pitch[slot].IsPlaying()) insert(slot, m_Pitch[slot].GetMatchSkill(2));
        // Slot 0 goes to the very last place, not to the next free one. When fewer players are
        // left, kNoSlot entries stand in between, so in this list kNoSlot does not mark the end.
        m_PlayerOrder[kPitchPlayers - 1] = 0;
    }
}

// --- Substitutions

void cMatchPlayer::ExchangePlaces(cMatchPlayer& other)
{
    // Only what belongs to the person changes sides; members not swapped here stay with the place.
    // The man going off therefore takes his statistics to the bench record, which is why the
    // team's sums cover the bench too.
    std::swap(m_Person, other.m_Person);
    std::swap(m_Stats1, other.m_Stats1);
    std::swap(m_Stats2, other.m_Stats2);
    std::swap(m_TimeOnPitch, other.m_TimeOnPitch);
    // The speeds belong to the person: worked out again for each.
    m_RunSpeed = m_KickSpeed = other.m_RunSpeed = other.m_KickSpeed = 0.0f;
}

void cMatchTeam::CommentOnSubstitution(const cMatchPlayer& off)
{
    constexpr int32_t kCommentTwoGoals = 1282, kCommentPoorSecondHalf = 1288, kCommentPoorFirstHalf = 1285,
                      kCommentGoodButLosing = 1279;
    const int32_t rating = off.GetLiveRating();
    const cMatchTeam* opponent = GetOpponent();
    // Type 0 means nothing is said. The first matching case decides: a rating of 60 with one goal
    // and period state 7 lands in the second case and gives 0, since only 55 or less earns that
    // line. From 95 up, a line comes only when the side is level or behind.
    int32_t type = 0;
    if (rating < 95 && off.CountGoals() == 2)
        type = kCommentTwoGoals;
    else if (rating < 95 && m_Engine->GetPeriodState() > 6)
        type = rating <= 55 ? kCommentPoorSecondHalf : 0;
    else if (rating < 95)
        type = off.FindInjury(nullptr, nullptr) ? 0 : kCommentPoorFirstHalf;
    else if (opponent && opponent->CountGoals() >= CountGoals())
        type = kCommentGoodButLosing;
    // The two-goal line names the opponent club too.
    const RecordRef third = type == kCommentTwoGoals && opponent ? opponent->GetClubRef() : RecordRef();
    if (type)
        m_Engine->SetCommentary(type, GetManager() ? GetManager()->GetRef() : RecordRef(), off.GetPerson(), third);
}

// Returns 1 when the change was made and 0 when it was refused, in which case nothing has been
// altered. The slots are places: the pitch slot of the man going off and the index into m_Bench of
// the man coming on.
int32_t cMatchTeam::MakeSubstitution(int32_t pitchSlot, int32_t benchSlot, bool notify)
{
    if (!m_Engine || pitchSlot < 0 || pitchSlot >= kPitchPlayers || benchSlot < 0 ||
        benchSlot >= kBenchPlayers)
        return 0;
    cMatchPlayer& off = m_Pitch[pitchSlot];
    cMatchPlayer& on = m_Bench[benchSlot];
    // An empty bench slot is refused too: bringing nobody on would leave a hole in the eleven.
    if (!on.GetPerson().IsOfKind(kKindPlayer) || on.FindSubstitution(nullptr, nullptr)) return 0;
    // The number of entries used is also the index of the first free one.
    const int32_t used = GetSubstitutionCount();
    if (used == kSubstitutionSlots) return 0;
    MatchSubstitution& entry = m_Substitutions[used];
    entry.minute = static_cast<uint8_t>(m_Engine->GetMatchMinute());
    // The persons have to be noted, and the commentary made, before ExchangePlaces: afterwards the
    // reference named off holds the man who came on.
    entry.off = off.GetPerson().index;
    entry.on = on.GetPerson().index;
    if (IsHumanClub()) CommentOnSubstitution(off);
    off.ExchangePlaces(on);
    // Comes after the exchange because it compares the club's takers with the persons now standing
    // in the slots.
    AssignRoles();
    m_Engine->MarkTeamsChanged();
    if (notify) m_Notified = true;
    return 1;
}

// Brings on the unused player among the first five of the bench whose position suits the injured
// man's best; on a tie the earlier one is kept. ConsiderSubstitution uses it for tired players as
// well. Returns 0 when nobody is available.
int32_t cMatchTeam::SubstituteInjured(cMatchPlayer* player)
{
    if (!player || !player->GetPlayer()) return 0;
    const int32_t injuredPosition = player->GetPlayer()->GetPosition();
    int32_t best = -1;
    float bestFit = 0.0f;
    for (int32_t i = 0; i < 5; ++i)
    {
        const cMatchPlayer& b = m_Bench[i];
        const cPlayer* bench = b.GetPlayer();
        if (!bench || b.FindSubstitution(nullptr, nullptr)) continue;
        const float fit = GetPositionCompatibility(injuredPosition, bench->GetPosition());
        if (best < 0 || fit > bestFit)
        {
            best = i;
            bestFit = fit;
        }
    }
    if (best < 0) return 0;
    return MakeSubstitution(player->GetSlot(), best, false);
}

// Lets a side without a human manager make a change of its own. It acts only at a dead ball, from
// minute 50 to 88, and while fewer than three substitutions have been made.
void cMatchTeam::ConsiderSubstitution()
{
    if (!m_Engine || IsHumanClub() || !m_Engine->IsDeadBall() || GetSubstitutionCount() > 2) return;
    const int32_t minute = m_Engine->GetMatchMinute();
    if (minute < 50) return;
    const float a = static_cast<float>(minute) / 88.0f;
    if (a > 1.0f) return;
    // Both numbers are drawn before the first is tested, so each call that gets this far uses two
    // from the shared random sequence. Moving a draw would shift every later result.
    const float r1 = GameRandom::ToUnitFloat(NextRandom());
    const float r2 = GameRandom::ToUnitFloat(NextRandom());
    // Lets through a small chance that grows with the minute. At minute 50 a is about 0.57 and the
    // limit 98.9, so about 1.1 percent of calls go on; at minute 88 a is 1, the limit 98 and the
    // chance 2 percent.
    if (r1 * 100.0f < 100.0f - 2.0f * a) return;
    for (cMatchPlayer& p : m_Pitch)
    {
        const cPlayer* player = p.GetPlayer();
        if (!p.IsPlaying() || !player) continue;
        // The limit lies between 85 and 95 and is the same for all players in one call; with r2 at
        // 0.5 it is 90. The first slot at or below it is tried, and the search ends there even if
        // no substitute was found.
        if (static_cast<float>(player->GetCondition()) <= 95.0f - 10.0f * r2)
        {
            SubstituteInjured(&p);
            return;
        }
    }
}

// --- Advice

int32_t cMatchTeam::GetAdviceMinute() const
{
    // Derives the minute from the club, the game clock and the game seed instead of drawing from
    // the match's random numbers. Repeated calls therefore agree as long as those stay the same,
    // and the minute need not be stored.
    uint32_t seed = 15u * (1u << 24) + GetClubRef().index;
    if (g_GameCore) seed += g_GameCore->clock.GetTime() + static_cast<uint32_t>(g_GameCore->GetGameSeed());
    seed &= 0x7FFFFFFFu;
    // A Park-Miller generator never leaves zero, so a zero seed is replaced by 1.
    if (seed == 0) seed = 1;
    // The remainder runs from 0 to 34, so the advice falls due between minute 55 and 89.
    return 55 + static_cast<int32_t>(ParkMillerStep(seed) % 35);
}

// The coach speaks at most once, which a bit in m_StateWord records. Until the due minute, and
// while another commentary is waiting, the function returns without setting the bit and so tries
// again at the next Update.
void cMatchTeam::GiveAdvice()
{
    constexpr uint32_t kAdviceGiven = 1u << 22;
    constexpr int32_t kAdviceKeepItUp = 1270, kAdviceChase = 1264, kAdviceHoldOn = 1267, kAdvicePush = 1273;
    if (!m_Engine || !IsHumanClub() || (m_StateWord & kAdviceGiven) || m_Engine->IsCommentaryWaiting())
        return;
    const cClub* club = GetClub();
    const cMatchTeam* opponent = GetOpponent();
    const RecordRef coach = club->Personnel().GetCoachRef();
    if (!coach.index || !opponent || m_Engine->GetMatchMinute() < GetAdviceMinute()) return;
    const int32_t mine = CountGoals(), theirs = opponent->CountGoals();
    const cClub* other = opponent->GetClub();
    const bool weaker = other && other->GetRatingByte() < club->GetRatingByte();
    int32_t text = 0;
    if (mine > theirs)
        text = weaker ? 0 : kAdviceKeepItUp;
    else if (mine < theirs)
    {
        const cTactic* tactic = GetHumanTactic();
        text = tactic && tactic->valueD == 2 ? 0 : kAdviceChase;
    }
    else
        text = weaker ? kAdviceHoldOn : kAdvicePush;
    if (text) m_Engine->SetCommentary(text, coach, RecordRef());
    // Set even when there was nothing to say: leading a lower-rated side when the advice falls due
    // uses up the one chance in silence.
    m_StateWord |= kAdviceGiven;
}

// --- Eligibility and the per-tick work

cMatchTeam::eUnfit cMatchTeam::WhyUnfit(const cMatchPlayer& p) const
{
    // An empty place counts as fit, so it is not reported as a player who cannot play.
    if (!p.GetPerson().IsOfKind(kKindPlayer)) return kFit;
    const cPlayer* player = p.GetPlayer();
    if (!player) return kGone;
    // Injury is looked at before suspension, so a player with both is reported as injured.
    // Suspension depends on the competition being played.
    if (player->Injury().IsActive()) return kInjured;
    return player->Discipline().IsSuspended(GetCompetitionRef()) ? kSuspended : kFit;
}

cMatchTeam::Unfit cMatchTeam::FindUnfit() const
{
    // Searches the pitch before the bench and stops at the first problem. The slot returned uses
    // the joint numbering, in which bench places start at kPitchPlayers.
    for (int32_t i = 0; i < kPitchPlayers + 5; ++i)
    {
        if (const eUnfit why = WhyUnfit(i < kPitchPlayers ? m_Pitch[i] : m_Bench[i - kPitchPlayers]); why != kFit)
            return {i, why};
    }
    return {};
}

int32_t cMatchTeam::CheckEligibility() const
{
    const Unfit unfit = FindUnfit();
    // 1 means everyone can play, 0 that a starter cannot, and -1 that a substitute cannot. As the
    // pitch is searched first, -1 also tells that all the starters are fit.
    return unfit.reason == kFit ? 1 : unfit.slot < kPitchPlayers ? 0 : -1;
}

void cMatchTeam::Update()
{
    // The players move before a change is considered, so someone brought on in this call takes his
    // first step at the next Update.
    for (cMatchPlayer& p : m_Pitch)
        if (p.IsPlaying()) p.StepUpdate();
    GiveAdvice();
    ConsiderSubstitution();
}

void cMatchTeam::PrepareRestart()
{
    for (cMatchPlayer& p : m_Pitch)
    {
        p.RecoverAtHalfTime();
        p.GetFormationCell();
        p.SetActive(1);
    }
}

void cMatchTeam::ResetPlayerTargets()
{
    for (cMatchPlayer& p : m_Pitch)
    {
        // The run starts and ends where the player stands, which gives it no length and discards
        // his previous target.
        const Vector3f at = p.GetPosition();
        p.SetRunStart(at);
        p.SetRunEnd(at);
        p.LiveStep().runTime = 1.0f;
    }
}

void cMatchTeam::PushPlayerHistories()
{
    for (cMatchPlayer& p : m_Pitch)
        p.PushHistory();
}

// Writes the slots in rising order and returns how many there are. The caller's array needs room
// for kPitchPlayers entries. The excluded player is told by address, so null excludes nobody.
int32_t cMatchTeam::ListPlayersInArea(int32_t* out, const cMatchPlayer* excluded) const
{
    if (!out || !m_Engine) return 0;
    int32_t count = 0;
    for (int32_t slot = 0; slot < kPitchPlayers; ++slot)
    {
        const cMatchPlayer& p = m_Pitch[slot];
        if (&p == excluded || !p.IsPlaying()) continue;
        if (m_Engine->GetPitch().InAttackedArea(p.GetPosition(), p)) out[count++] = slot;
    }
    return count;
}

void cMatchTeam::SpreadPlayers(const Vector3f (&opponents)[kPitchPlayers])
{
    // Mends a possible endless loop (a jitter that cannot move the point): after this many moves the point
    // is clamped where it stands.
    constexpr int32_t kMaxMoves = 64;
    if (!m_Engine) return;
    const cPitch& pitch = m_Engine->GetPitch();
    // Nearness is a box, not a circle: up to and including 10 on each axis counts. A point 9 off
    // in both x and y is near, although the distance is about 12.7; one 11 off in x alone is not.
    const auto crowded = [&](const Vector3f& t, const cMatchPlayer& self)
    {
        const auto near = [&t](const Vector3f& at)
        {
            return std::fabs(at.x - t.x) <= 10.0f && std::fabs(at.y - t.y) <= 10.0f &&
                   std::fabs(at.z - t.z) <= 10.0f;
        };
        // Teammates are measured where they stand now, not at the targets they are running to, and
        // the player himself is left out.
        for (const cMatchPlayer& o : m_Pitch)
            if (&o != &self && near(o.GetPosition())) return true;
        for (const Vector3f& at : opponents)
            if (near(at)) return true;
        return false;
    };
    for (cMatchPlayer& p : m_Pitch)
    {
        // The ball holder keeps his target, however crowded it is.
        if (p.IsHolder()) continue;
        Vector3f t = p.LiveStep().runEnd;
        for (int32_t moves = 0; moves < kMaxMoves && crowded(t, p); ++moves)
            pitch.Jitter(t, 0.1f, 50.0f);
        // Follows the jitter because moving the point about can carry it outside the permitted
        // area.
        pitch.Clamp(t, MatchesSideFlag() ? 1 : 0, false);
        p.SetRunEnd(t);
    }
}

bool cMatchTeam::IsHomeTeam() const
{
    // The home side is told by address, so this object must be the one the engine itself holds; a
    // copy would be taken for the away side. An unbound team answers false.
    return m_Engine && &m_Engine->GetTeam(0) == this;
}

cMatchTeam* cMatchTeam::GetOpponent() const
{
    if (!m_Engine) return nullptr;
    return IsHomeTeam() ? &m_Engine->GetTeam(1) : &m_Engine->GetTeam(0);
}

bool cMatchTeam::MatchesSideFlag() const
{
    if (!m_Engine) return false;
    // With endsFlag at 0 the home team matches, with 1 the away team, so the two teams give
    // opposite answers.
    return IsHomeTeam() ? m_Engine->endsFlag == 0 : m_Engine->endsFlag == 1;
}

bool cMatchTeam::IsFirstTeamWhileFlagClear() const
{
    // IsHomeTeam is false without an engine, so the order of the two tests also keeps m_Engine
    // from being read when it is null.
    return IsHomeTeam() && m_Engine->kickOffFlag == 0;
}

RecordRef cMatchTeam::GetClubRef() const
{
    if (!m_Engine || !m_Engine->GetFixture()) return RecordRef();
    const cFixture* fixture = m_Engine->GetFixture();
    return IsHomeTeam() ? fixture->GetHomeClubRef() : fixture->GetAwayClubRef();
}

cClub* cMatchTeam::GetClub() const
{
    const RecordRef ref = GetClubRef();
    return ref.index ? ref.GetClub() : nullptr;
}

cManager* cMatchTeam::GetManager() const
{
    const cClub* club = GetClub();
    return club ? club->Personnel().GetManagerRef().GetManager() : nullptr;
}

bool cMatchTeam::IsHumanClub() const
{
    const cClub* club = GetClub();
    return club && club->IsHumanManaged();
}

// The manager's tactic comes before the club's, and tactic 1 stands in when neither has one, so
// the reference returned always has an index.
RecordRef cMatchTeam::GetTacticRef() const
{
    if (const cManager* manager = GetManager())
        if (manager->GetTacticRef().index) return manager->GetTacticRef();
    if (const cClub* club = GetClub())
        if (club->GetTacticRef().index) return club->GetTacticRef();
    return RecordRef(1, kKindTactic);
}

cTactic* cMatchTeam::GetTactic() const
{
    if (!g_GameCore) return nullptr;
    return g_GameCore->tactics.GetSlot(GetTacticRef().index);
}

int32_t cMatchTeam::GetFixtureKit() const
{
    if (!m_Engine || !m_Engine->GetFixture()) return 9;
    return m_Engine->GetFixture()->GetKitColour(IsHomeTeam() ? 0 : 1);
}

int32_t cMatchTeam::GetFixtureKitDetail() const
{
    if (!m_Engine || !m_Engine->GetFixture()) return 9;
    return m_Engine->GetFixture()->GetKitDetailColour(IsHomeTeam() ? 0 : 1);
}

void cMatchTeam::SetAllPlayersActive()
{
    for (cMatchPlayer& p : m_Pitch)
        p.SetActive(1);
}

void cMatchTeam::DecrementPlayerTimers()
{
    // Stops at 0. A player set to 1, as PrepareRestart and SetAllPlayersActive do, reaches 0 after
    // one call.
    for (cMatchPlayer& p : m_Pitch)
        if (p.GetActive() > 0) p.SetActive(p.GetActive() - 1);
}

int32_t cMatchTeam::GetFormationValue1() const
{
    return m_Engine ? m_Engine->GetFormations().GetFormationValue1(GetTacticRef()) : 0;
}
int32_t cMatchTeam::GetFormationValue2() const
{
    return m_Engine ? m_Engine->GetFormations().GetFormationValue2(GetTacticRef()) : 0;
}
int32_t cMatchTeam::GetFormationValue3() const
{
    return m_Engine ? m_Engine->GetFormations().GetFormationValue3(GetTacticRef()) : 0;
}

// Searches the bench too, so a man who has been taken off is still found. The pointer stands for a
// place, not a person: after a substitution it can hold someone else.
cMatchPlayer* cMatchTeam::FindPlayer(const RecordRef& person)
{
    for (cMatchPlayer& p : m_Pitch)
        if (p.GetPerson() == person) return &p;
    for (cMatchPlayer& p : m_Bench)
        if (p.GetPerson() == person) return &p;
    return nullptr;
}

bool cMatchTeam::WasSubstitutedOn(const RecordRef& player) const
{
    if (!player.IsOfKind(kKindPlayer)) return false;
    for (const MatchSubstitution& s : m_Substitutions)
        if (s.off != 0 && s.on == player.index) return true;
    return false;
}

bool cMatchTeam::HasBall() const
{
    if (!m_Engine) return false;
    const cMatchPlayer* holder = m_Engine->GetBall().GetHolder();
    for (const cMatchPlayer& p : m_Pitch)
        if (holder == &p) return true;
    return false;
}

// CountGoals makes no difference between own goals and others, so an own goal has to be recorded
// with the team it counts for, not with the scorer's own.
void cMatchTeam::RecordGoal(cMatchPlayer* scorer, bool ownGoal)
{
    if (!scorer || !m_Engine || !scorer->GetPlayer()) return;
    for (MatchGoal& g : m_Goals)
        if (g.scorer == 0)
        {
            g.scorer = scorer->GetPerson().index;
            // Keeps the minute within seven bits, 0 to 127, which leaves room for the 120 minutes
            // of a match with extra time.
            g.minute = static_cast<uint8_t>(m_Engine->GetMatchMinute() & 0x7F);
            g.ownGoal = ownGoal;
            break;
        }
    m_Engine->LogEvent(kEventGoal, scorer->GetPerson());
    PublishScorers();
}

void cMatchTeam::RecordBooking(cMatchPlayer* player, int32_t kind)
{
    if (!player || !m_Engine || (kind != MatchBooking::kCaution && kind != MatchBooking::kSendingOff)) return;
    for (MatchBooking& b : m_Bookings)
        if (b.player == 0)
        {
            b.player = player->GetPerson().index;
            b.minute = static_cast<uint8_t>(m_Engine->GetMatchMinute() & 0x7F);
            b.kind = static_cast<uint8_t>(kind);
            break;
        }
    if (kind == MatchBooking::kSendingOff)
    {
        m_Engine->LogEvent(kEventSendingOff, player->GetPerson());
        ReassignRole(player->GetSlot());
    }
    else
        m_Engine->LogEvent(kEventCaution, player->GetPerson());
    PublishScorers();
}

void cMatchTeam::RecordInjury(cMatchPlayer* player, const cInjury* injury)
{
    if (!player || !injury || !m_Engine) return;
    cPlayer* person = player->GetPlayer();
    if (!person) return;
    // The type is read from the player's own record, while the injury argument is only tested for
    // null. The injury must therefore already be entered on the player when this is called.
    const int32_t type = person->Injury().GetType();
    for (MatchTeamInjury& i : m_Injuries)
        if (i.player == 0)
        {
            i.player = player->GetPerson().index;
            i.type = static_cast<uint8_t>(type);
            i.minute = static_cast<uint8_t>(m_Engine->GetMatchMinute());
            break;
        }
    m_Engine->LogEvent(kEventInjury, player->GetPerson());
    PublishScorers();
    // Without a human manager the change is made at once, or the player stays if no substitute is
    // available. A human manager is only told, and the decision is left to him.
    if (!IsHumanClub())
    {
        SubstituteInjured(player);
        return;
    }
    const cClub* club = GetClub();
    // The physio speaks; a club without one lets its board speak instead.
    RecordRef speaker = club->Personnel().GetPhysioRef();
    if (!speaker.index) speaker = RecordRef(club->GetRef().index, kKindClubBoard);
    const int32_t grade = GetInjuryType(type).grade;
    m_Engine->SetCommentary(grade == 'A' || grade == 'B' ? kCommentInjuryLight : kCommentInjury, speaker,
                            player->GetPerson());
    const cMatchTeam* opponent = GetOpponent();
    if (g_GameCore)
        g_GameCore->informer.PostMessage(kMsgMatchInjuryReport, speaker, player->GetPerson(),
                                         opponent ? opponent->GetClubRef() : RecordRef());
}

// Both bounds are inclusive, and -1 leaves that end open. With goals in minutes 12, 46 and 80,
// from 46 to -1 gives 2 and from -1 to 46 also gives 2.
int32_t cMatchTeam::CountGoals(int32_t from, int32_t to) const
{
    int32_t count = 0;
    for (const MatchGoal& g : m_Goals)
    {
        if (g.scorer == 0) break;
        if (from != -1 && g.minute < from) continue;
        if (to != -1 && g.minute > to) continue;
        ++count;
    }
    return count;
}

int32_t cMatchTeam::CountFirstHalfGoals() const
{
    // Stays 0 until the period state has passed 6, the same threshold PublishScorers uses before
    // it writes the half-time text.
    if (!m_Engine || m_Engine->GetPeriodState() <= 6) return 0;
    int32_t count = 0;
    for (const MatchGoal& g : m_Goals)
    {
        if (g.scorer == 0) break;
        count += g.minute < 46;
    }
    return count;
}

int32_t cMatchTeam::CountBookings(int32_t kind) const
{
    int32_t count = 0;
    for (const MatchBooking& b : m_Bookings)
    {
        if (b.player == 0) break;
        // Kind 2 is not a booking of its own but asks for all of them together.
        count += kind == 2 || b.kind == kind;
    }
    return count;
}

int32_t cMatchTeam::GetSubstitutionCount() const
{
    int32_t count = 0;
    while (count < kSubstitutionSlots && m_Substitutions[count].off != 0)
        ++count;
    return count;
}

int32_t cMatchTeam::GetInjuryCount() const
{
    int32_t count = 0;
    while (count < kInjurySlots && m_Injuries[count].player != 0)
        ++count;
    return count;
}

// Adds up one counter, passed as a member function, over pitch and bench. Leaving out the bench
// would lose the figures of everyone taken off, since ExchangePlaces moves them there.
int32_t cMatchTeam::Sum(int32_t (cMatchPlayer::*counter)() const) const
{
    int32_t sum = 0;
    for (const cMatchPlayer& p : m_Pitch)
        sum += (p.*counter)();
    for (const cMatchPlayer& p : m_Bench)
        sum += (p.*counter)();
    return sum;
}

int32_t cMatchTeam::SumFouls() const
{
    return Sum(&cMatchPlayer::GetFouls);
}
int32_t cMatchTeam::SumCorners() const
{
    return Sum(&cMatchPlayer::GetCorners);
}
int32_t cMatchTeam::SumOffsides() const
{
    return Sum(&cMatchPlayer::GetOffsides);
}
int32_t cMatchTeam::SumShots() const
{
    return Sum(&cMatchPlayer::GetAttempts);
}
int32_t cMatchTeam::SumShotsOnTarget() const
{
    return Sum(&cMatchPlayer::GetOnTarget);
}
int32_t cMatchTeam::SumTackles() const
{
    return Sum(&cMatchPlayer::GetTackles);
}

int32_t cMatchTeam::CountShootOutGoals() const
{
    int32_t count = 0;
    for (const cMatchPlayer& p : m_Pitch)
        count += p.HasStatsWord2Flag(cMatchPlayer::kShootOutScored) &&
                 !p.HasStatsWord2Flag(cMatchPlayer::kShootOutMissed);
    return count;
}

// A kick shows only as a flag on the player, so each player adds one at most. One carrying both
// flags counts as a kick here but not as a goal in CountShootOutGoals.
int32_t cMatchTeam::CountShootOutKicks() const
{
    int32_t count = 0;
    for (const cMatchPlayer& p : m_Pitch)
        count += p.HasStatsWord2Flag(cMatchPlayer::kShootOutScored) ||
                 p.HasStatsWord2Flag(cMatchPlayer::kShootOutMissed);
    return count;
}

int32_t cMatchTeam::GetPassCompletion() const
{
    const int32_t tried = Sum(&cMatchPlayer::GetPassesTried);
    const int32_t completed = Sum(&cMatchPlayer::GetPassesCompleted);
    if (tried == 0 || completed == 0) return 0;
    // Whole-number division rounds down: 17 of 23 passes is 1700 / 23, which gives 73.
    return completed * 100 / tried;
}

int32_t cMatchTeam::GetPossessionPercent() const
{
    if (!m_Engine) return 50;
    const float T = m_Engine->GetClock();
    if (T <= 0.0f) return 50;
    const cMatchTeam* other = GetOpponent();
    const float O = m_Possession, P = other ? other->m_Possession : 0.0f;
    // Time that neither side had the ball is shared equally. With a clock of 100, 40 for this side
    // and 30 for the other, 30 are left over, so the share is 40 + 15 = 55 percent and the
    // opponent's is 45.
    const float N = T - O - P;
    const float share = (N > 0.0f ? (O + N / 2.0f) : O) / T * 100.0f;
    return static_cast<int32_t>(std::floor(share + 0.5f));
}

void cMatchTeam::AddPossessionTime(const Vector3f& ball, float ticks)
{
    if (!m_Engine) return;
    const int32_t third = m_Engine->GetPitch().GetThird(ball);
    // Nothing is counted until the period state is above 3. Possession and zone times grow
    // together, so the three zones add up to the possession.
    if (m_Engine->ShownStep().periodState <= 3) return;
    m_Possession += ticks;
    m_ZoneTimes[third] += ticks;
}

// Keeps the pointer and size, not the characters. The buffers belong to the caller and have to
// last until other texts are bound or Reset is called; the same goes for the ratio pointers given
// to BindStat.
void cMatchTeam::BindScoreTexts(const MatchText& score, const MatchText& halfTime)
{
    m_ScoreText = score;
    m_HalfTimeText = halfTime;
}

void cMatchTeam::BindScorerText(int32_t line, const MatchText& text)
{
    if (line >= 0 && line < kScorerLines) m_ScorerTexts[line] = text;
}

void cMatchTeam::BindStat(int32_t stat, const MatchText& text, float* ratio)
{
    if (stat < 0 || stat >= kStatCount) return;
    m_StatTexts[stat] = text;
    m_StatRatios[stat] = ratio;
}

void cMatchTeam::WriteLine(const MatchText& target, const char* text) const
{
    // Text that does not fit is cut to the buffer's size and still ends in a zero. An unbound
    // target is passed over.
    if (target.text && target.size) std::snprintf(target.text, target.size, "%s", text);
}

int32_t cMatchTeam::StatValue(int32_t stat) const
{
    switch (stat)
    {
    case kStatShots:
        return SumShots();
    case kStatOnTarget:
        return SumShotsOnTarget();
    case kStatCorners:
        return SumCorners();
    case kStatOffsides:
        return SumOffsides();
    case kStatFouls:
        return SumFouls();
    case kStatCautions:
        return CountBookings(MatchBooking::kCaution);
    case kStatSendingsOff:
        return CountBookings(MatchBooking::kSendingOff);
    case kStatPossession:
        return GetPossessionPercent();
    default:
        return 0;
    }
}

void cMatchTeam::PublishStats()
{
    if (!m_Engine) return;
    // All or nothing: a single unbound text or ratio keeps the whole table from being written.
    for (int32_t i = 0; i < kStatCount; ++i)
        if (!m_StatTexts[i].text || m_StatTexts[i].size == 0 || !m_StatRatios[i]) return;
    const cMatchTeam* other = GetOpponent();
    char text[16];
    for (int32_t i = 0; i < kStatCount; ++i)
    {
        const int32_t mine = StatValue(i);
        std::snprintf(text, sizeof text, "%d", mine);
        WriteLine(m_StatTexts[i], text);
        if (i == kStatPossession)
            *m_StatRatios[i] = static_cast<float>(mine) / 100.0f;
        else
        {
            // The ratio is this side's share of both: 6 shots against 2 give 0.75. Possession is
            // already a percentage and is only divided by 100. When neither side has any, the
            // ratio is 0 rather than a division by zero.
            const int32_t sum = mine + (other ? other->StatValue(i) : 0);
            *m_StatRatios[i] = sum == 0 ? 0.0f : static_cast<float>(mine) / static_cast<float>(sum);
        }
    }
}

void cMatchTeam::PublishScorers()
{
    // Only the first scorer line is required; WriteLine skips others that are unbound. Returning
    // here also leaves the statistics unpublished, since PublishStats is called at the end.
    if (!m_Engine || !m_ScoreText.text || !m_HalfTimeText.text || !m_ScorerTexts[0].text) return;
    char text[128];
    const int32_t goals = CountGoals();
    std::snprintf(text, sizeof text, "%d", goals);
    WriteLine(m_ScoreText, text);
    if (m_Engine->GetPeriodState() > 6)
    {
        std::snprintf(text, sizeof text, "%d", CountFirstHalfGoals());
        WriteLine(m_HalfTimeText, text);
    }

    // One line per scorer, in the order of first goals; then one per sending-off.
    std::string lines[kScorerLines];
    uint16_t lineScorer[kScorerLines] = {};
    int32_t used = 0;
    const auto surname = [](uint16_t index)
    {
        const cPlayer* player = RecordRef(index, kKindPlayer).GetPlayer();
        return player ? player->GetSurname() : "";
    };
    for (int32_t g = 0; g < goals; ++g)
    {
        const MatchGoal& goal = m_Goals[g];
        int32_t line = 0;
        // Looks for a line the scorer already has. Goals by A in 12, B in 30 and A in 75 become "A
        // 12, 75" and "B 30".
        while (line < used && lineScorer[line] != goal.scorer)
            ++line;
        if (line == used)
        {
            // Once the lines are used up, a new scorer is left out, but the loop goes on because a
            // later goal may belong to someone who already has a line.
            if (used == kScorerLines) continue;
            lineScorer[used++] = goal.scorer;
            std::snprintf(text, sizeof text, "%s %d", surname(goal.scorer), goal.minute);
            lines[line] = text;
        }
        else
        {
            std::snprintf(text, sizeof text, ", %d", goal.minute);
            lines[line] += text;
        }
        if (goal.ownGoal)
        {
            lines[line] += ' ';
            lines[line] += GetInterfaceText(kTextOwnGoal);
        }
    }
    for (const MatchBooking& b : m_Bookings)
    {
        // Sendings-off get only the lines the scorers have left; cautions are passed over without
        // using one.
        if (b.player == 0 || used == kScorerLines) break;
        if (b.kind != MatchBooking::kSendingOff) continue;
        std::snprintf(text, sizeof text, "%s %s %d", surname(b.player), GetInterfaceText(kTextSentOff),
                      b.minute);
        lines[used++] = text;
    }
    for (int32_t i = 0; i < kScorerLines; ++i)
        if (i < used)
            WriteLine(m_ScorerTexts[i], lines[i].c_str());
        else if (i < goals)
            WriteLine(m_ScorerTexts[i], " ");
    PublishStats();
}
