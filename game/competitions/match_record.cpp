/*
 * Keeps a fixture's events, line-ups and counts in one flat byte array and derives scores, player
 * figures and ratings from it. The Add and Set methods turn a side and slot into a byte offset and
 * bit shift, then SetBits or a plain byte write stores the value; the getters take the same path
 * back. A player number of 0 marks a slot or line-up entry as unused, so no separate counts are
 * kept and the counters walk the slots. Shots, saves, fouls and offsides are not held here: a
 * line-up entry carries an index, and the caller passes in the statistics library that resolves
 * it. Ratings collect their inputs from the line-up, substitutions, goals and that library into a
 * RatingFrame for RatePlayer.
 */
#include "game/competitions/match_record.h"

#include <cstring>

#include "game/competitions/player_match_stats.h"
#include "game/people/player.h"

namespace
{
constexpr uint32_t kPlayerMask = 0x7FFF;

uint32_t LoadWord(const uint8_t* p)
{
    // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more cannot run
    // into the sign bit of an int. Building the word from bytes also gives the same value on any
    // host byte order.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void StoreWord(uint8_t* p, uint32_t v)
{
    for (int32_t i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Mask(int32_t width)
{
    // Shifting a 32-bit one by 32 is undefined, so the full width is handled apart. A width of 15
    // gives 0x7FFF.
    return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
}
bool ValidSide(int32_t side)
{
    return side == 0 || side == 1;
}
} // namespace

// Every field is cut to its width, so a value that is too large wraps instead of spilling into its
// neighbour: 33 tackles are stored as 1. Bits that belong to no field are written as zero.
void cLineupEntry::Pack(uint8_t* out) const
{
    // First word: player in bits 0-14, shoot-out kick in 15-16, statistics index in 17-27.
    StoreWord(out, (player & kPlayerMask) | (shootOutKick & 3) << 15 | (statsIndex & 0x7FF) << 17);
    // The position goes through uint8_t first, because a negative value widened directly would set
    // all the higher bits and overwrite passes and minutes. With the cast, -1 becomes 0xFF and
    // fills bits 5-12 alone.
    StoreWord(out + 4, (tackles & 0x1F) | uint32_t(static_cast<uint8_t>(position)) << 5 |
                           (passes & 0xFF) << 13 | (minutes & 0x7F) << 21);
    StoreWord(out + 8, passCompletion & 0x7F);
}

// Mirrors the shifts and masks of Pack; a change of layout has to be made in both.
cLineupEntry cLineupEntry::Unpack(const uint8_t* in)
{
    cLineupEntry e;
    const uint32_t w0 = LoadWord(in), w1 = LoadWord(in + 4), w2 = LoadWord(in + 8);
    e.player = w0 & kPlayerMask;
    e.shootOutKick = (w0 >> 15) & 3;
    e.statsIndex = (w0 >> 17) & 0x7FF;
    e.tackles = w1 & 0x1F;
    // The cast back to int8_t restores the sign, so a stored 0xFF reads as -1 again.
    e.position = static_cast<int8_t>((w1 >> 5) & 0xFF);
    e.passes = (w1 >> 13) & 0xFF;
    e.minutes = (w1 >> 21) & 0x7F;
    e.passCompletion = w2 & 0x7F;
    return e;
}

// All zero is the empty record: every slot is free, every line-up entry is empty, and the
// attendance of 0 makes IsPlayed false.
void cMatchRecord::Clear()
{
    std::memset(m_bytes, 0, kSize);
}

// The source must hold at least kSize bytes. Nothing in them is checked or converted, so the
// getters see exactly what was passed in.
void cMatchRecord::SetBytes(const uint8_t* bytes)
{
    std::memcpy(m_bytes, bytes, kSize);
}

// Adds up all the bytes. The largest total is 552 * 255 = 140760, so the sum cannot overflow.
uint32_t cMatchRecord::GetChecksum() const
{
    uint32_t sum = 0;
    for (uint8_t b : m_bytes)
        sum += b;
    return sum;
}

// Reads four bytes, so the offset may be at most kSize - 4. Neither this nor SetWord checks it;
// the callers' side and slot checks keep it in range.
uint32_t cMatchRecord::Word(size_t offset) const
{
    return LoadWord(m_bytes + offset);
}
void cMatchRecord::SetWord(size_t offset, uint32_t value)
{
    StoreWord(m_bytes + offset, value);
}
// Reads a field inside one word. Shift plus width must stay within 32, as no field is read across
// a word boundary.
uint32_t cMatchRecord::Bits(size_t offset, int32_t shift, int32_t width) const
{
    return (Word(offset) >> shift) & Mask(width);
}
// Replaces one field and leaves the rest of its word alone, which matters because unrelated fields
// share words. Writing 15 bits at shift 1 of word 20 uses the mask 0xFFFE, so the extra-time bit
// below and the two substitution minutes above survive.
void cMatchRecord::SetBits(size_t offset, int32_t shift, int32_t width, uint32_t value)
{
    const uint32_t mask = Mask(width) << shift;
    SetWord(offset, (Word(offset) & ~mask) | ((value << shift) & mask));
}

// --- Field positions

cMatchRecord::Field cMatchRecord::GoalScorerField(int32_t side, int32_t slot)
{
    // Away scorers lie two to a word from byte 60, at shifts 0 and 15. Slot 5 gives 60 + 2 * 4 =
    // 68 and shift 15.
    if (side == 1) return {size_t(60 + (slot / 2) * 4), (slot % 2) * 15};
    // The first four home scorers are scattered over words shared with other fields, so they have
    // no formula and are listed one by one.
    switch (slot)
    {
    case 0:
        return {4, 0};
    case 1:
        return {4, 15};
    // Starts at bit 4 because the home corners take the low four bits of this word.
    case 2:
        return {8, 4};
    case 3:
        return {12, 0};
    // Home slots 4 to 7 return to the paired layout, from byte 76. Slot 6 gives 76 + 1 * 4 = 80
    // and shift 0.
    default:
        return {size_t(76 + ((slot - 4) / 2) * 4), ((slot - 4) % 2) * 15};
    }
}

// One byte per goal slot: 24-31 for home and 32-39 for away. The low seven bits are the minute and
// the top bit marks an own goal.
size_t cMatchRecord::GoalMinuteOffset(int32_t side, int32_t slot)
{
    return (side == 0 ? 24 : 32) + slot;
}

// Ten slots per side at two to a word take five words: bytes 84-103 for home, 104-123 for away.
cMatchRecord::Field cMatchRecord::BookedPlayerField(int32_t side, int32_t slot)
{
    return {size_t((side == 0 ? 84 : 104) + (slot / 2) * 4), (slot % 2) * 15};
}

// The away bytes are not in slot order: slots 0-7 are at 52-59, while slots 8 and 9 are at 50 and
// 51, directly after the home bytes 40-49.
size_t cMatchRecord::BookingByteOffset(int32_t side, int32_t slot)
{
    if (side == 0) return 40 + slot;
    return slot < 8 ? 52 + slot : 50 + (slot - 8);
}

// The third away substitution has no word of its own. Its outgoing player sits in word 20 from bit
// 1, above the extra-time flag, and its incoming player in the low bits of word 16, below the
// attendance.
cMatchRecord::Field cMatchRecord::SubOffField(int32_t side, int32_t slot)
{
    if (side == 0) return {size_t(124 + slot * 4), 0};
    if (slot < 2) return {size_t(136 + slot * 4), 0};
    return {20, 1};
}

cMatchRecord::Field cMatchRecord::SubOnField(int32_t side, int32_t slot)
{
    if (side == 0) return {size_t(124 + slot * 4), 15};
    if (slot < 2) return {size_t(136 + slot * 4), 15};
    return {16, 0};
}

cMatchRecord::Field cMatchRecord::SubMinuteField(int32_t side, int32_t slot)
{
    // The home minutes and the away third are bytes 0..3, read as the low word's bytes.
    if (side == 0) return {0, slot * 8};
    // The first two away minutes are the upper two bytes of word 20, above the third outgoing
    // player in bits 1-15.
    if (slot < 2) return {20, 16 + slot * 8};
    return {0, 24};
}

// --- Goals, bookings, substitutions, injuries

int32_t cMatchRecord::AddGoal(int32_t side, uint32_t scorer, uint32_t minute, bool ownGoal)
{
    if (!ValidSide(side)) return 0;
    // Slots fill from 0 upwards, so their order is the order of the calls and not that of the
    // minutes. Nothing sorts them later.
    for (int32_t slot = 0; slot < kGoalSlots; ++slot)
    {
        const Field f = GoalScorerField(side, slot);
        // A non-zero player marks the slot as used. The scorer passed in must therefore be
        // non-zero in its low 15 bits, or the slot still counts as free.
        if (Bits(f.offset, f.shift, 15) != 0) continue;
        SetBits(f.offset, f.shift, 15, scorer);
        // Minute and own-goal flag share the byte: an own goal in minute 90 is 0x5A | 0x80 = 0xDA.
        // Minutes up to 127 fit.
        m_bytes[GoalMinuteOffset(side, slot)] = static_cast<uint8_t>((minute & 0x7F) | (ownGoal ? 0x80 : 0));
        return 1;
    }
    return 0;
}

// Works as AddGoal does, on the booking slots. Any non-zero kind sets the top bit, so kinds other
// than 0 cannot be told apart when read back.
int32_t cMatchRecord::AddBooking(int32_t side, uint32_t player, uint32_t minute, int32_t kind)
{
    if (!ValidSide(side)) return 0;
    for (int32_t slot = 0; slot < kBookingSlots; ++slot)
    {
        const Field f = BookedPlayerField(side, slot);
        if (Bits(f.offset, f.shift, 15) != 0) continue;
        SetBits(f.offset, f.shift, 15, player);
        m_bytes[BookingByteOffset(side, slot)] =
            static_cast<uint8_t>((minute & 0x7F) | (kind != 0 ? 0x80 : 0));
        return 1;
    }
    return 0;
}

int32_t cMatchRecord::AddSubstitution(int32_t side, uint32_t playerOn, uint32_t playerOff, uint32_t minute)
{
    if (!ValidSide(side)) return 0;
    for (int32_t slot = 0; slot < kSubstitutionSlots; ++slot)
    {
        const Field off = SubOffField(side, slot);
        // The outgoing player alone decides whether the slot is used, here and in GetSubstitution,
        // so he must be given even though the incoming one is stored as well.
        if (Bits(off.offset, off.shift, 15) != 0) continue;
        const Field on = SubOnField(side, slot);
        const Field m = SubMinuteField(side, slot);
        SetBits(off.offset, off.shift, 15, playerOff);
        SetBits(on.offset, on.shift, 15, playerOn);
        SetBits(m.offset, m.shift, 8, minute & 0x7F);
        return 1;
    }
    return 0;
}

// Leaves out untouched when it returns false, so a caller reusing one event in a loop must look at
// the result first.
bool cMatchRecord::GetGoal(int32_t side, int32_t slot, MatchEvent& out) const
{
    if (!ValidSide(side) || slot < 0 || slot >= kGoalSlots) return false;
    const Field f = GoalScorerField(side, slot);
    const uint32_t player = Bits(f.offset, f.shift, 15);
    if (player == 0) return false;
    const uint8_t b = m_bytes[GoalMinuteOffset(side, slot)];
    out = MatchEvent{player, uint32_t(b & 0x7F), (b & 0x80) != 0};
    return true;
}

bool cMatchRecord::GetBooking(int32_t side, int32_t slot, MatchEvent& out) const
{
    if (!ValidSide(side) || slot < 0 || slot >= kBookingSlots) return false;
    const Field f = BookedPlayerField(side, slot);
    const uint32_t player = Bits(f.offset, f.shift, 15);
    if (player == 0) return false;
    const uint8_t b = m_bytes[BookingByteOffset(side, slot)];
    out = MatchEvent{player, uint32_t(b & 0x7F), (b & 0x80) != 0};
    return true;
}

bool cMatchRecord::GetSubstitution(int32_t side, int32_t slot, uint32_t& off, uint32_t& on,
                                   uint32_t& minute) const
{
    if (!ValidSide(side) || slot < 0 || slot >= kSubstitutionSlots) return false;
    const Field fo = SubOffField(side, slot);
    off = Bits(fo.offset, fo.shift, 15);
    if (off == 0) return false;
    const Field fn = SubOnField(side, slot);
    const Field fm = SubMinuteField(side, slot);
    on = Bits(fn.offset, fn.shift, 15);
    minute = Bits(fm.offset, fm.shift, 8) & 0x7F;
    return true;
}

// The caller picks the slot and its old content is overwritten; there is no search for a free one.
// Passing a default MatchInjury empties the slot.
void cMatchRecord::SetInjury(int32_t side, int32_t slot, const MatchInjury& injury)
{
    if (!ValidSide(side) || slot < 0 || slot >= kInjurySlots) return;
    uint8_t* p = m_bytes + (side == 0 ? 144 : 156) + slot * 4;
    // The injured player gets two whole bytes here, not the 15 bits used elsewhere in the record.
    p[0] = static_cast<uint8_t>(injury.player);
    p[1] = static_cast<uint8_t>(injury.player >> 8);
    p[2] = static_cast<uint8_t>(injury.type);
    p[3] = static_cast<uint8_t>(injury.minute);
}

MatchInjury cMatchRecord::GetInjury(int32_t side, int32_t slot) const
{
    if (!ValidSide(side) || slot < 0 || slot >= kInjurySlots) return {};
    const uint8_t* p = m_bytes + (side == 0 ? 144 : 156) + slot * 4;
    return MatchInjury{uint32_t(p[0] | p[1] << 8), p[2], p[3]};
}

namespace
{
// Whether a goal's minute counts for a window: before it (-1 for none) and from it (-1 for none); with both,
// strictly between them.
bool InGoalWindow(int32_t m, int32_t before, int32_t from)
{
    // With both bounds each end is left out, while a lower bound alone includes its minute. From
    // 60 on, a goal in minute 60 counts; between 60 and 80, only 61 to 79 count.
    if (before != -1 && from != -1) return from < m && m < before;
    if (before != -1) return m < before;
    return from == -1 || m >= from;
}
} // namespace

// An own goal is held in the slots of the side it counts for, which is why GetScore can simply ask
// for kGoalsAll. An unknown kind gives 0, and so does an invalid side, since GetGoal then refuses
// every slot.
int32_t cMatchRecord::CountTeamEvents(int32_t side, int32_t kind, int32_t before, int32_t from) const
{
    if (kind != kGoalsOwnSide && kind != kGoalsOwn && kind != kGoalsAll) return 0;
    int32_t count = 0;
    MatchEvent goal;
    for (int32_t slot = 0; slot < kGoalSlots; ++slot)
    {
        if (!GetGoal(side, slot, goal)) continue;
        if (kind == kGoalsOwnSide && goal.flag) continue;
        if (kind == kGoalsOwn && !goal.flag) continue;
        if (InGoalWindow(static_cast<int32_t>(goal.minute), before, from)) ++count;
    }
    return count;
}

// Compares every slot because slots are not ordered by minute. The answer is -1 when the side has
// no goal, which keeps that case apart from a goal in minute 0.
int32_t cMatchRecord::GetLastGoalMinute(int32_t side) const
{
    int32_t last = -1;
    MatchEvent goal;
    for (int32_t slot = 0; slot < kGoalSlots; ++slot)
        if (GetGoal(side, slot, goal) && static_cast<int32_t>(goal.minute) > last) last = goal.minute;
    return last;
}

// Kind 0 counts the bookings without the sending-off flag, any other kind those with it.
int32_t cMatchRecord::CountBookings(int32_t side, int32_t kind) const
{
    int32_t count = 0;
    MatchEvent booking;
    for (int32_t slot = 0; slot < kBookingSlots; ++slot)
        if (GetBooking(side, slot, booking) && booking.flag == (kind != 0)) ++count;
    return count;
}

int32_t cMatchRecord::GetEventPlayer(int32_t side, RecordRef* scorers, int32_t* minutes, int32_t kind,
                                     int32_t before) const
{
    if (!scorers || (kind != kGoalsOwnSide && kind != kGoalsOwn && kind != kGoalsAll)) return 0;
    int32_t n = 0;
    MatchEvent goal;
    for (int32_t slot = 0; slot < kGoalSlots; ++slot)
    {
        if (!GetGoal(side, slot, goal)) continue;
        if ((kind == kGoalsOwnSide && goal.flag) || (kind == kGoalsOwn && !goal.flag)) continue;
        if (before != -1 && static_cast<int32_t>(goal.minute) >= before) continue;
        // Results are packed from the front, so n counts matches and is not the goal slot. Both
        // arrays need room for kGoalSlots entries, as no size is passed.
        scorers[n] = RecordRef(goal.player, kKindPlayer);
        if (minutes) minutes[n] = static_cast<int32_t>(goal.minute);
        ++n;
    }
    return n;
}

// --- Line-ups

cLineupEntry cMatchRecord::GetLineupEntry(int32_t side, int32_t index) const
{
    if (!ValidSide(side) || index < 0 || index >= kLineupSize) return {};
    return cLineupEntry::Unpack(m_bytes + LineupOffset(side, index));
}

void cMatchRecord::SetLineupEntry(int32_t side, int32_t index, const cLineupEntry& entry)
{
    if (!ValidSide(side) || index < 0 || index >= kLineupSize) return;
    entry.Pack(m_bytes + LineupOffset(side, index));
}

RecordRef cMatchRecord::GetLineupPlayer(int32_t side, int32_t index) const
{
    cLineupEntry e;
    // Outside the valid range the entry keeps its default player 0, and GetPlayer turns that into
    // an empty reference.
    if (ValidSide(side) && index >= 0 && index < kLineupSize) e.player = LineupPlayerAt(side, index);
    return e.GetPlayer();
}

// The season's statistics search every lineup per player per fixture, so the searches read the player's
// bits alone rather than unpacking each entry.
uint32_t cMatchRecord::LineupPlayerAt(int32_t side, int32_t index) const
{
    return LoadWord(m_bytes + LineupOffset(side, index)) & kPlayerMask;
}

// The outputs double as loop counters. After a failed search they stand one past the end, at side
// 2 and index 16, and must not be used.
bool cMatchRecord::FindLineupEntry(const RecordRef& player, int32_t& side, int32_t& index) const
{
    if (!player.IsPlayer()) return false;
    const uint32_t wanted = player.index & kPlayerMask;
    for (side = 0; side < 2; ++side)
        for (index = 0; index < kLineupSize; ++index)
            if (LineupPlayerAt(side, index) == wanted) return true;
    return false;
}

bool cMatchRecord::HasLineupPlayer(const RecordRef& player) const
{
    // An unset reference searches for 0, which is what empty entries hold, so the answer is then
    // whether either line-up has a free place.
    const uint32_t wanted = player.IsSet() ? player.index & kPlayerMask : 0;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t i = 0; i < kLineupSize; ++i)
            if (LineupPlayerAt(side, i) == wanted) return true;
    return false;
}

// As in FindLineupEntry, side and slot are only meaningful when the result is true.
bool cMatchRecord::FindInjury(const RecordRef& player, int32_t& side, int32_t& slot) const
{
    if (!player.IsPlayer()) return false;
    for (side = 0; side < 2; ++side)
        for (slot = 0; slot < kInjurySlots; ++slot)
            if (GetInjury(side, slot).player == player.index) return true;
    return false;
}

int32_t cMatchRecord::GetShootoutScore(int32_t side) const
{
    int32_t scored = 0;
    for (int32_t i = 0; i < kLineupSize; ++i)
    {
        const cLineupEntry e = GetLineupEntry(side, i);
        if (e.player != 0 && e.shootOutKick == 2) ++scored;
    }
    return scored;
}

// --- Flags and counts

uint32_t cMatchRecord::GetAttendance() const
{
    return Bits(16, 15, 17);
}
void cMatchRecord::SetAttendance(uint32_t attendance)
{
    // Clamped because SetBits would wrap: 131072 needs 18 bits, would be stored as 0, and the
    // match would then read as not played.
    SetBits(16, 15, 17, attendance > kMaxAttendance ? kMaxAttendance : attendance);
}
bool cMatchRecord::GetExtraTime() const
{
    return Bits(20, 0, 1) != 0;
}
void cMatchRecord::SetExtraTime(bool on)
{
    SetBits(20, 0, 1, on ? 1 : 0);
}
bool cMatchRecord::GetShootout() const
{
    // Word 140 holds the second away substitution in bits 0-29, which leaves bit 30 free for this
    // flag.
    return Bits(140, 30, 1) != 0;
}
void cMatchRecord::SetShootout(bool on)
{
    SetBits(140, 30, 1, on ? 1 : 0);
}
uint32_t cMatchRecord::GetCorners(int32_t side) const
{
    return side == 0 ? Bits(8, 0, 4) : side == 1 ? Bits(12, 15, 4) : 0;
}
// Four bits per side, so 0 to 15 can be held. Unlike the attendance there is no clamp; higher bits
// are dropped. An invalid side changes nothing.
void cMatchRecord::SetCorners(int32_t side, uint32_t corners)
{
    if (side == 0) SetBits(8, 0, 4, corners);
    if (side == 1) SetBits(12, 15, 4, corners);
}

// --- Statistics

namespace
{
bool IsActivePlayer(const RecordRef& ref)
{
    const cPlayer* player = ref.IsPlayer() ? ref.GetPlayer() : nullptr;
    return player && player->IsActive();
}
} // namespace

int32_t cMatchRecord::GetPlayerSide(const RecordRef& player) const
{
    if (!IsActivePlayer(player)) return -1;
    int32_t side = 0, index = 0;
    // The side is taken only from a successful search, since a failed one leaves it at 2.
    return FindLineupEntry(player, side, index) ? side : 1;
}

// Types 7, 8 and 9 come straight from the record; 0 to 5 are summed over the line-up and the rest
// give 0. The kind matters for type 7, as a goal kind, and for type 3. Type 9 is -1 for a side
// without goals.
int32_t cMatchRecord::GetSideStat(const cMatchStatsLibrary& library, int32_t side, int32_t type,
                                  int32_t kind) const
{
    if (!ValidSide(side)) return 0;
    if (type == 7) return CountTeamEvents(side, kind, -1, -1);
    if (type == 8) return static_cast<int32_t>(GetCorners(side));
    if (type == 9) return GetLastGoalMinute(side);
    if (type < 0 || type > 5) return 0;
    int32_t sum = 0;
    for (int32_t i = 0; i < kLineupSize; ++i)
    {
        const cLineupEntry e = GetLineupEntry(side, i);
        if (e.player == 0) continue;
        const MatchStatsItem item = library.GetItem(e.statsIndex);
        switch (type)
        {
        case 0:
            sum += e.passes;
            break;
        case 1:
            // This is a plain sum of percentages. A caller who wants the side's average has to
            // divide it.
            sum += e.passCompletion;
            break;
        case 2:
            sum += e.tackles;
            break;
        case 3:
            sum += kind == 0 ? item.shots : kind == 1 ? item.onTarget : 0;
            break;
        case 4:
            sum += item.fouls;
            break;
        case 5:
            sum += item.offsides;
            break;
        }
    }
    return sum;
}

// Searches the line-ups and hands over to GetEntryStat. A caller that needs several figures can
// keep the side and index and call that directly.
int32_t cMatchRecord::GetPlayerStat(const cMatchStatsLibrary& library, const RecordRef& player, int32_t type,
                                    int32_t positionCode) const
{
    int32_t side = 0, index = 0;
    return FindLineupEntry(player, side, index) ? GetEntryStat(library, side, index, type, positionCode) : 0;
}

int32_t cMatchRecord::GetEntryStat(const cMatchStatsLibrary& library, int32_t side, int32_t index,
                                   int32_t type, int32_t positionCode) const
{
    if (!ValidSide(side) || index < 0 || index >= kLineupSize) return 0;
    const cLineupEntry e = GetLineupEntry(side, index);
    // Checked before any type is looked at, so even figures stored in the record read as 0 for a
    // player who is not active. It also rules out p being 0 below.
    if (!IsActivePlayer(e.GetPlayer())) return 0;
    const MatchStatsItem item = library.GetItem(e.statsIndex);
    const uint32_t p = e.player;
    MatchEvent ev;
    uint32_t off = 0, on = 0, minute = 0;
    switch (type)
    {
    case 0:
        return e.passes;
    case 1:
        return e.passCompletion;
    case 2:
    {
        int32_t goals = 0;
        for (int32_t s = 0; s < kGoalSlots; ++s)
            if (GetGoal(side, s, ev) && ev.player == p) ++goals;
        return goals;
    }
    case 3:
        for (int32_t s = 0; s < kInjurySlots; ++s)
            if (GetInjury(side, s).player == p) return GetInjury(side, s).minute;
        return 0;
    case 5:
        return e.minutes;
    case 6:
    case 7:
        // Type 6 gives the minute of the first sending-off and type 7 that of the first plain
        // booking, in slot order. A result of 0 means none was found.
        for (int32_t s = 0; s < kBookingSlots; ++s)
            if (GetBooking(side, s, ev) && ev.player == p && ev.flag == (type == 6)) return ev.minute;
        return 0;
    case 8:
        for (int32_t s = 0; s < kSubstitutionSlots; ++s)
            if (GetSubstitution(side, s, off, on, minute) && off == p) return minute;
        return 0;
    case 9:
        return item.shots;
    case 10:
        return item.onTarget;
    case 12:
        return e.tackles;
    case 14:
        return item.saves;
    case 15:
        return item.fouls;
    case 16:
        return item.offsides;
    case 17:
    case 18:
    {
        int32_t n = 0;
        for (int32_t s = 0; s < kBookingSlots; ++s)
            if (GetBooking(side, s, ev) && ev.player == p && ev.flag == (type == 18)) ++n;
        // Type 17 is a count of plain bookings; type 18 only says whether there was a sending-off.
        return type == 18 ? (n > 0 ? 1 : 0) : n;
    }
    case 21:
        return e.shootOutKick != 0 ? 1 : 0;
    case 22:
        return e.shootOutKick == 2 ? 1 : 0;
    case 23:
        // Type 23 returns the player number of the replacement, where type 8 returns the minute he
        // came on.
        for (int32_t s = 0; s < kSubstitutionSlots; ++s)
            if (GetSubstitution(side, s, off, on, minute) && off == p) return on;
        return 0;
    case 24:
        return e.position;
    case 25:
    {
        // The float is already a whole number here. The lower clamp still matters: a position code
        // that RatePlayer does not rate gives 0.0, which is reported as 4.
        const int32_t r = static_cast<int32_t>(GetEntryRating(library, side, index, positionCode) + 0.5f);
        return r < 4 ? 4 : r > 10 ? 10 : r;
    }
    default:
        return 0;
    }
}

float cMatchRecord::GetPlayerRating(const cMatchStatsLibrary& library, const RecordRef& player,
                                    int32_t positionCode) const
{
    int32_t side = 0, index = 0;
    return FindLineupEntry(player, side, index) ? GetEntryRating(library, side, index, positionCode) : 0.0f;
}

// Works out which goals fell while the player was on the pitch, fills a RatingFrame and lets
// RatePlayer score it. An inactive player is not caught here but by RatePlayer, which returns 0.
float cMatchRecord::GetEntryRating(const cMatchStatsLibrary& library, int32_t side, int32_t index,
                                   int32_t positionCode) const
{
    if (!ValidSide(side) || index < 0 || index >= kLineupSize) return 0.0f;
    const cLineupEntry e = GetLineupEntry(side, index);
    const MatchStatsItem item = library.GetItem(e.statsIndex);

    // Only the goals while he was on the pitch count for a substitute or a substituted player.
    int32_t wentOff = -1, cameOn = -1;
    uint32_t off = 0, on = 0, minute = 0;
    for (int32_t s = 0; s < kSubstitutionSlots; ++s)
    {
        if (!GetSubstitution(side, s, off, on, minute)) continue;
        // The first matching slot wins in each direction. An outgoing minute of 0 is treated as
        // not having gone off, since as an upper bound it would exclude every goal.
        if (off == e.player && wentOff == -1 && minute != 0) wentOff = static_cast<int32_t>(minute);
        if (on == e.player && cameOn == -1) cameOn = static_cast<int32_t>(minute);
    }
    // Each goal read once: the sides' goals while he was on, and his own (all of them, on or off).
    // The season's awards rate every player of every fixture.
    int32_t sideGoals[2] = {0, 0};
    // Counts the goals scored by this player himself. It is not the frame's ownGoals, which holds
    // the goals of his side.
    int32_t ownGoals = 0;
    MatchEvent goal;
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t slot = 0; slot < kGoalSlots; ++slot)
        {
            if (!GetGoal(s, slot, goal)) continue;
            // A starter taken off in minute 70 is judged on goals up to minute 69. A player who
            // came on in minute 60 and stayed on is judged on goals from 60 onwards.
            if (InGoalWindow(static_cast<int32_t>(goal.minute), wentOff, cameOn)) ++sideGoals[s];
            if (s == side && goal.player == e.player) ++ownGoals;
        }
    const int32_t home = sideGoals[0], away = sideGoals[1];
    RatingFrame frame;
    frame.player = e.GetPlayer();
    frame.positionCode = positionCode;
    frame.ownGoals = side == 0 ? home : away;
    frame.goalsAgainst = side == 0 ? away : home;
    frame.saves = static_cast<int32_t>(item.saves);
    frame.fouls = static_cast<int32_t>(item.fouls);
    frame.onTarget = static_cast<int32_t>(item.onTarget);
    // Shots include those on target, so the difference is the misses. It is signed to allow for an
    // item with more on target than shots.
    frame.offTarget = static_cast<int32_t>(item.shots) - static_cast<int32_t>(item.onTarget);
    frame.goals = ownGoals;
    frame.tackles = static_cast<int32_t>(e.tackles);
    frame.passCompletion = static_cast<int32_t>(e.passCompletion);
    return RatePlayer(frame);
}

// Starts from 6, adds and subtracts weighted figures by position group, then rounds and clamps to
// 4..10. Position 2 with two side goals, one against, 80 percent passing, three tackles, one goal,
// two shots on target, one off target and one foul gives 6.8 + 2.3 - 0.4 - 0.3 = 8.4, so 8.
float cMatchRecord::RatePlayer(const RatingFrame& f)
{
    if (!IsActivePlayer(f.player)) return 0.0f;
    const float o = static_cast<float>(f.ownGoals);
    const float c = static_cast<float>(f.goalsAgainst);
    const float pass = static_cast<float>(f.passCompletion) / 100.0f;
    float v = 0.0f;
    const int32_t p = f.positionCode;
    // These codes are not rated. Their 0 lies below the clamped range, so a caller can tell it
    // from a real rating.
    if (p == 0 || p == 10 || p > 18 || p < 0) return 0.0f;
    if ((p >= 1 && p <= 4) || p == 7 || p == 8)
    {
        v = 0.4f * o + 6.0f;
        v = v + pass * 0.5f + 0.4f * f.tackles + 0.5f * f.goals + 0.1f * f.onTarget;
        // In every group, conceding nothing earns a fixed bonus in place of the deduction per goal
        // against.
        v = f.goalsAgainst > 0 ? v - 0.4f * c : v + 0.75f;
        v = v - 0.2f * f.fouls - 0.1f * f.offTarget;
    }
    else if (p == 5)
    {
        // Position 5 is judged on side goals, saves and goals against alone. One side goal, four
        // saves and none conceded give 6.4 + 0.8 + 1.0 = 8.2, so 8.
        v = 0.4f * o + 6.0f;
        v = v + 0.2f * f.saves;
        v = f.goalsAgainst > 0 ? v - 0.4f * c : v + 1.0f;
    }
    else if (p == 6 || p == 15)
    {
        v = (0.2f * o + 6.0f) + pass + 0.1f * f.tackles + 0.5f * f.goals + 0.2f * f.onTarget;
        v = f.goalsAgainst > 0 ? v - 0.2f * c : v + 0.25f;
        v = v - 0.1f * f.fouls - 0.2f * f.offTarget;
    }
    else
    {
        // Takes the remaining codes: 9, 11 to 14 and 16 to 18.
        v = (0.3f * o + 6.0f) + pass + 0.2f * f.tackles + 0.5f * f.goals + 0.3f * f.onTarget;
        v = f.goalsAgainst > 0 ? v - 0.3f * c : v + 0.5f;
        v = v - 0.2f * f.fouls - 0.1f * f.offTarget;
    }
    // Adding a half and cutting off the fraction rounds to nearest: 8.4 becomes 8 and 8.5 becomes
    // 9.
    const int32_t r = static_cast<int32_t>(v + 0.5f);
    return static_cast<float>(r < 4 ? 4 : r > 10 ? 10 : r);
}
