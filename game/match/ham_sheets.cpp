// The quick simulator's records: match sheet, team sheets, events and the shares the running match takes.
#include <cmath>

#include "game/clubs/club.h"
#include "game/match/ham.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/world/game_random.h"

namespace
{
// x times a projection value, rounded as the field wants.
uint32_t Share(uint32_t value, float x, bool halfUp)
{
    // The result is cut to a whole number per call, so split windows need not add up to the full
    // value: 5 over two halves gives 2 + 2 = 4 when truncated, but 3 + 3 = 6 when rounded half up.
    const float v = static_cast<float>(value) * x;
    return static_cast<uint32_t>(halfUp ? v + 0.5f : v);
}

// A random draw fails to find a slot this many times before the draw turns to the qualifying slots.
constexpr int32_t kPickAttempts = 64;
} // namespace

// --- Draws

uint32_t HAMDraw::Next()
{
    return NextRandom();
}

float HAMDraw::Uniform()
{
    return GameRandom::ToUnitFloat(NextRandom());
}

float HAMDraw::Signed()
{
    // Two draws are used, sign first and magnitude second. Swapping them would change the results
    // drawn from the same random sequence. Bit 16 set means positive.
    const uint32_t sign = NextRandom();
    const float magnitude = Uniform();
    return (sign & 0x10000) ? magnitude : -magnitude;
}

int32_t HAMSkill(const cPlayer& player, int32_t skill, int32_t bonusType)
{
    // A bonusType of 0 means no training bonus; the lookup is skipped and 0 is passed on.
    return player.ScaleSkill(player.GetStoredSkill(skill),
                             bonusType ? player.GetTrainingBonus(bonusType) : 0);
}

// --- Side totals and match sheet

cHAMSideTotals::Goal* cHAMSideTotals::FreeGoal()
{
    // A goal entry is free while its scorer index is 0, so the caller must fill in the scorer to
    // claim it. Null means that the array is full.
    for (Goal& g : goals)
        if (g.scorer.index == 0) return &g;
    return nullptr;
}

int32_t cHAMSideTotals::CountGoals() const
{
    int32_t n = 0;
    for (const Goal& g : goals)
        if (g.scorer.index != 0) ++n;
    return n;
}

void cHAMSheet::Clear()
{
    // Clears the figures and line-ups but leaves the venue in place; Reset is the call that also
    // drops the clubs and venue.
    for (cHAMSideTotals& t : totals)
        t.Clear();
    attendance = 0;
    header[0] = header[1] = header[2] = 0;
    for (auto& block : lineup)
        for (cHAMPlayerSlot& slot : block)
            slot.Clear();
}

void cHAMSheet::Reset()
{
    Clear();
    totals[0].club = totals[1].club = RecordRef();
    venue = RecordRef();
}

const cHAMPlayerSlot* cHAMSheet::FindLineupEntry(const RecordRef& player, int32_t* side) const
{
    // Index 0 stands for no player. Without this check an empty reference would match the first
    // empty entry.
    if (player.index == 0) return nullptr;
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t i = 0; i < lineupCount[s] && i < kLineupEntries; ++i)
            if (lineup[s][i].player.index == player.index)
            {
                // The side is written on a hit only, so the caller's variable keeps its old value
                // when null is returned.
                if (side) *side = s;
                return &lineup[s][i];
            }
    return nullptr;
}

void cHAMSheet::TakeShare(const cHAMSheet& projection, int32_t from, int32_t to, int32_t length)
{
    // The projection covers the whole length and this sheet gains the part that falls in the
    // window. From 45 to 90 of 90 gives x = 0.5, so 11 projected passes add 5. The length must not
    // be 0.
    const float x = static_cast<float>(to - from) / static_cast<float>(length);
    using T = cHAMSideTotals;
    static constexpr HAMField kTruncated[] = {T::kCounterB,    T::kCorners,   T::kPasses,
                                              T::kAverageMark, T::kCounterA2, T::kBlocked,
                                              T::kShots,       T::kOnTarget,  T::kContribution};
    for (int32_t side = 0; side < 2; ++side)
    {
        const cHAMSideTotals& p = projection.totals[side];
        cHAMSideTotals& r = totals[side];
        for (HAMField f : kTruncated)
            r.Add(f, Share(p.Get(f), x, false));
        // Fouls alone are rounded half up here: 5 projected fouls at x = 0.5 add 3, where a
        // truncated field would add 2.
        r.Add(T::kFouls, Share(p.Get(T::kFouls), x, true));
    }
}

void cHAMSheet::ScaleMarks(int32_t played, int32_t length)
{
    // The marks are overwritten, not added to, so each call scales again: with 45 played of 90, a
    // mark of 60 becomes 30, and a second call would make it 15.
    const float x = static_cast<float>(played) / static_cast<float>(length);
    for (cHAMSideTotals& t : totals)
        t.Set(cHAMSideTotals::kAverageMark, Share(t.Get(cHAMSideTotals::kAverageMark), x, false));
}

// --- Team sheet

void cHAMTeamSheet::Create(int32_t benchSize, int32_t limit, int32_t unlimited)
{
    for (cHAMPlayerSlot& slot : m_slots)
        slot.Clear();
    club = RecordRef();
    for (RecordRef& r : roles)
        r = RecordRef();
    m_lost = m_subsMade = 0;
    m_benchSize = benchSize;
    m_limit = limit;
    m_unlimited = unlimited;
    for (Substitution& s : m_subs)
        s = Substitution();
}

int32_t cHAMTeamSheet::FindSlotIndex(const RecordRef& player) const
{
    if (player.index == 0) return -1;
    for (int32_t i = 0; i < kSlots; ++i)
        if (m_slots[i].player.index == player.index) return i;
    return -1;
}

cHAMPlayerSlot* cHAMTeamSheet::FindSlot(const RecordRef& player)
{
    // The pointer refers to a place on the sheet, not to the man. Substitute swaps players between
    // places, so look him up again after a change.
    const int32_t i = FindSlotIndex(player);
    return i < 0 ? nullptr : &m_slots[i];
}

const cHAMPlayerSlot* cHAMTeamSheet::FindSlot(const RecordRef& player) const
{
    const int32_t i = FindSlotIndex(player);
    return i < 0 ? nullptr : &m_slots[i];
}

int32_t cHAMTeamSheet::FindGoalkeeper() const
{
    // Goes by the position code of the starting places alone. Codes stay with the place during a
    // substitution, so a replacement put there is found too.
    for (int32_t i = 0; i < kStarters; ++i)
        if (m_slots[i].position == cHAMPlayerSlot::kGoalkeeperCode) return i;
    return -1;
}

int32_t cHAMTeamSheet::CountStarters() const
{
    int32_t n = 0;
    for (int32_t i = 0; i < kStarters; ++i)
        n += m_slots[i].HasPlayer() ? 1 : 0;
    return n;
}

int32_t cHAMTeamSheet::CountBench() const
{
    int32_t n = 0;
    // A man who was substituted sits in the bench place of his replacement, so he is counted here
    // as well.
    for (int32_t i = kStarters; i < kSlots; ++i)
        n += m_slots[i].HasPlayer() ? 1 : 0;
    return n;
}

int32_t cHAMTeamSheet::PickRandomOutfieldSlot()
{
    // A candidate must be present and not sent off; a sent-off minute of 0 means that he was not.
    const auto qualifies = [this](int32_t i)
    { return m_slots[i].HasPlayer() && m_slots[i].Get(cHAMPlayerSlot::kSentOffMinute) == 0; };
    for (int32_t attempt = 0; attempt < kPickAttempts; ++attempt)
    {
        // Slot 0 is left out by the offset of 1. A draw of 0.5 gives 4.5, cut to 4, and so slot 5.
        const int32_t k = static_cast<int32_t>(9.0f * HAMDraw::Uniform());
        if (qualifies(1 + k)) return 1 + k;
    }
    // The draw almost never reaches slot 10, so a sheet whose only candidates lie there (or none) would
    // draw for ever: choose among the candidates instead.
    int32_t candidates[kStarters];
    int32_t count = 0;
    for (int32_t i = 1; i < kStarters; ++i)
        if (qualifies(i)) candidates[count++] = i;
    // Besides reporting that nobody qualifies, this keeps the modulo below from dividing by 0.
    if (count == 0) return -1;
    return candidates[HAMDraw::Next() % static_cast<uint32_t>(count)];
}

bool cHAMTeamSheet::Substitute(const RecordRef& off, const RecordRef& on, int32_t minute)
{
    // With m_unlimited at 0 the agreed limit applies; otherwise only the number of records caps
    // the changes. All refusals come before the first write, so a false result leaves the sheet
    // unchanged.
    if (m_unlimited == 0 && m_subsMade >= m_limit) return false;
    if (m_unlimited != 0 && m_subsMade >= kSubRecords) return false;
    const int32_t a = FindSlotIndex(off);
    const int32_t b = FindSlotIndex(on);
    if (a < 0 || b < 0 || a == b) return false;
    ++m_subsMade;
    cHAMPlayerSlot& going = m_slots[a];
    cHAMPlayerSlot& coming = m_slots[b];
    // These must be set before the swap: they then travel with the man to the bench, where a
    // non-zero minute stops PickSubstitute from choosing him again.
    going.Set(cHAMPlayerSlot::kSubMinute, static_cast<uint32_t>(minute));
    going.Set(cHAMPlayerSlot::kReplacedBy, on.index);
    // The places keep their position codes; the players and their figures change places.
    std::swap(going.words, coming.words);
    std::swap(going.player, coming.player);
    // After the swap, coming is the bench place and holds the man who went off, while going holds
    // his replacement. The counter was raised first, so the first change is written to entry 1.
    m_subs[m_subsMade] = Substitution{coming.player, going.player, minute};
    return true;
}

bool cHAMTeamSheet::LosePlayer(const RecordRef& player)
{
    // Only the count of lost players changes; the man keeps his slot. Refused for an empty
    // reference, a player not on the sheet, or once kMaxLost is reached.
    if (!player.IsSet() || m_lost >= kMaxLost || FindSlotIndex(player) < 0) return false;
    ++m_lost;
    return true;
}

RecordRef cHAMTeamSheet::PickSubstitute(int32_t position) const
{
    if (!club.IsSet() || !club.GetClub()) return RecordRef();
    RecordRef best;
    // Starting from 0 with a strict comparison means that a player worth 0 is never picked and
    // that the earlier bench place wins a tie. If nobody scores above 0, the empty reference is
    // returned.
    int32_t bestValue = 0;
    for (int32_t i = 0; i < m_benchSize && i < kBench; ++i)
    {
        const cHAMPlayerSlot& slot = m_slots[kStarters + i];
        if (!slot.HasPlayer() || slot.Get(cHAMPlayerSlot::kSubMinute) != 0 ||
            slot.Get(cHAMPlayerSlot::kCardState) != 0)
            continue;
        const cPlayer* p = slot.player.GetPlayer();
        if (!p || !p->IsActive()) continue;
        // Ability is weighted by how well the player's own position suits the wanted one: ability
        // 75 at a compatibility of 0.5 gives 37.5, cut to 37.
        const int32_t value = static_cast<int32_t>(GetPositionCompatibility(position, p->GetPosition()) *
                                                   static_cast<float>(p->CalcAbility()));
        if (value > bestValue)
        {
            bestValue = value;
            best = slot.player;
        }
    }
    return best;
}

int32_t cHAMTeamSheet::ChooseShootoutTakers(int32_t count, RecordRef* out) const
{
    // Works in two passes: designated penalty takers first, in slot order, then the rest by skill,
    // best first. The taken flags keep a man from being listed twice. The out array needs room for
    // count entries.
    bool taken[kStarters] = {};
    int32_t n = 0;
    for (int32_t i = 0; i < kStarters && n < count; ++i)
    {
        const cPlayer* p = m_slots[i].HasPlayer() ? m_slots[i].player.GetPlayer() : nullptr;
        if (p && p->TakesPenalties())
        {
            out[n++] = m_slots[i].player;
            taken[i] = true;
        }
    }
    while (n < count)
    {
        int32_t best = -1, bestValue = 0;
        for (int32_t i = 0; i < kStarters; ++i)
        {
            if (taken[i] || !m_slots[i].HasPlayer()) continue;
            const cPlayer* p = m_slots[i].player.GetPlayer();
            const int32_t v = p ? HAMSkill(*p, 15, 16) : 0;
            if (v > bestValue)
            {
                bestValue = v;
                best = i;
            }
        }
        // Nobody left has a value above 0, so the list stays shorter than asked; without this exit
        // the loop would never end. Callers must use the returned number.
        if (best < 0) break;
        taken[best] = true;
        out[n++] = m_slots[best].player;
    }
    return n;
}

void cHAMTeamSheet::TakeShare(const cHAMTeamSheet& projection, int32_t from, int32_t to, int32_t length)
{
    using S = cHAMPlayerSlot;
    // Rounding is chosen per field and differs from the match sheet, which truncates passes, shots
    // and blocked. Player figures therefore need not add up to the side's totals.
    struct Rule
    {
        HAMField field;
        bool halfUp;
    };
    static constexpr Rule kRules[] = {
        {S::kCounter1, true},  {S::kCounter2, false}, {S::kFouls, true},    {S::kRestarts, true},
        {S::kCounter3, false}, {S::kMark, false},     {S::kPasses, true},   {S::kSaves, true},
        {S::kShots, true},     {S::kBlocked, true},   {S::kOnTarget, true}, {S::kContribution, true},
    };
    const float x = static_cast<float>(to - from) / static_cast<float>(length);
    // Only the players on the pitch during the window take part in it: the bench and those substituted, sent
    // off or injured earlier get neither figures nor minutes.
    for (int32_t i = 0; i < kStarters; ++i)
    {
        S& slot = m_slots[i];
        if (!slot.IsOnPitch()) continue;
        // Injured in an earlier window and not replaced: he is off the pitch too.
        if (const cPlayer* player = slot.player.GetPlayer(); player && player->IsInjured()) continue;
        // Matched by player, not by slot number, since a substitution may have moved him to
        // another place since the projection was made.
        const S* p = projection.FindSlot(slot.player);
        if (!p) continue;
        for (const Rule& r : kRules)
            slot.Add(r.field, Share(p->Get(r.field), x, r.halfUp));
        // Minutes come from the window itself, not from the projection, so they are exact: 30 to
        // 45 adds 15.
        slot.Add(S::kMinutes, static_cast<uint32_t>(to - from));
    }
}

void cHAMTeamSheet::ScaleMarks(int32_t played, int32_t length)
{
    const float x = static_cast<float>(played) / static_cast<float>(length);
    // Covers the bench as well, because substituted players have taken their marks there.
    for (cHAMPlayerSlot& slot : m_slots)
        slot.Set(cHAMPlayerSlot::kMark, Share(slot.Get(cHAMPlayerSlot::kMark), x, false));
}

void cHAMTeamSheet::SetFrom(const cHAMTeamSheet& running)
{
    *this = running;
    using S = cHAMPlayerSlot;
    for (S& slot : m_slots)
    {
        // The copy is needed because the next line wipes the words from which the three kept
        // fields are read back.
        const S kept = slot;
        slot.words[0] = slot.words[1] = slot.words[2] = 0;
        // Cards and substitutions decide who plays on; a caution carries into the next projection.
        slot.Set(S::kSentOffMinute, kept.Get(S::kSentOffMinute));
        slot.Set(S::kBookingMinute, kept.Get(S::kBookingMinute));
        slot.Set(S::kCautions, kept.Get(S::kCautions));
    }
}

float cHAMTeamSheet::GetLineValue(int32_t line) const
{
    float sum = 0.0f;
    int32_t count = 0;
    for (int32_t i = 0; i < kStarters; ++i)
    {
        const cHAMPlayerSlot& slot = m_slots[i];
        if (line != 0 && GetPositionCategory(slot.position) != line) continue;
        const cPlayer* p = slot.HasPlayer() ? slot.player.GetPlayer() : nullptr;
        if (!p || !p->IsActive()) continue;
        // The weights add up to 1, so the sum stays on the skill scale: a player with 80 in all
        // five skills contributes 80, and the final division by 100 turns that into 0.8.
        sum += 0.6f * static_cast<float>(HAMSkill(*p, 12, 11)) +
               0.2f * static_cast<float>(HAMSkill(*p, 4, 14)) +
               0.05f * static_cast<float>(HAMSkill(*p, 16, 3)) +
               0.05f * static_cast<float>(HAMSkill(*p, 7, 15)) + 0.1f * static_cast<float>(HAMSkill(*p, 2));
        ++count;
    }
    // The average is over the players actually counted, so an empty place does not pull it down. A
    // line with nobody in it is worth 0.
    return count == 0 ? 0.0f : sum / static_cast<float>(count) / 100.0f;
}

// --- Match state

void cHAMSide::Reset()
{
    events.clear();
    zones.Clear();
    sheet.Clear();
}

void cHAMSide::AddEvent(int32_t type, int32_t minute, const RecordRef& player, int32_t side, int32_t value)
{
    cHAMEvent e;
    e.type = type;
    // Stored in a signed byte, so minutes must stay at or below 127.
    e.minute = static_cast<int8_t>(minute);
    e.player = player;
    e.side = static_cast<uint8_t>(side);
    e.value = value;
    auto at = events.begin();
    // Events of the same minute are stepped over, so they stay in the order in which they were
    // added.
    while (at != events.end() && at->minute >= e.minute)
        ++at;
    events.insert(at, e);
}

const cHAMEvent* cHAMSide::NextEvent(int32_t minute) const
{
    // Only events that change who is on the pitch count here, and the comparison is strict: one at
    // the given minute itself is passed over.
    for (const cHAMEvent& e : events)
        if (e.minute > minute && (e.type == cHAMEvent::kSendingOff || e.type == cHAMEvent::kSubstitution ||
                                  e.type == cHAMEvent::kInjuryFoul))
            return &e;
    return nullptr;
}

const cHAMEvent* cHAMSide::FindEvent(int32_t type, int32_t from, int32_t to) const
{
    // Both ends are included, so windows that share a boundary both find an event on it: one at 45
    // matches 1 to 45 and 45 to 90.
    for (const cHAMEvent& e : events)
        if (e.type == type && e.minute >= from && e.minute <= to) return &e;
    return nullptr;
}

int32_t cHAMSide::CountEvents(int32_t type, int32_t side) const
{
    int32_t n = 0;
    for (const cHAMEvent& e : events)
        if (e.type == type && e.side == side) ++n;
    return n;
}

int32_t cHAMSide::FindPlayerSide(const RecordRef& player) const
{
    // The search covers the bench too, and an empty reference gives -1.
    for (int32_t s = 0; s < 2; ++s)
        if (teams[s].FindSlotIndex(player) >= 0) return s;
    return -1;
}
