// The human manager's lists, honours and tactics.
#include "game/people/user_manager.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/lineup.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/users.h"
#include "game/world/game_core.h"

namespace
{
// The low 16 bits of a raw application word hold the club's index. Masking with this strips the
// offered mark, so an offered job and a plain application compare alike.
constexpr uint32_t kApplicationClub = 0xFFFF;
// The club's penalty taker among its set-piece roles.
constexpr int32_t kPenaltyRole = 7;
// A player who fills a place this well may take it when nobody of its own position is left.
constexpr float kGoodFit = 0.75f;

// Answers position 0 both for a reference that is no player and for one whose player cannot be
// found, so the caller can store a position for each squad entry and keep the two lists index for
// index.
PlayerPosition NaturalPosition(const RecordRef& ref)
{
    const cPlayer* player = ref.IsPlayer() ? ref.GetPlayer() : nullptr;
    return player ? player->GetPosition() : PlayerPosition{0};
}

// Both lookups answer a negative number when he is missing; 0 is a real place or seat, hence the
// comparison with >= 0.
bool HoldsPlayer(const cTactic& slot, const RecordRef& player)
{
    return slot.FindPlayer(player) >= 0 || slot.FindSubstitute(player) >= 0;
}

// The first squad player the slot holds neither in a place nor on the bench; empty when none is left.
RecordRef FirstFreeSquadPlayer(const RecordRefList& squad, const cTactic& slot)
{
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (const RecordRef ref = squad.Get(i); ref.IsPlayer() && !HoldsPlayer(slot, ref)) return ref;
    return {};
}
} // namespace

// --- Shortlist
// ---------------------------------------------------------------------------------------------------------

int32_t cUserManager::FindInShortlist(const RecordRef& ref) const
{
    // An unset reference is not turned away here: it equals an empty entry, so the answer is the
    // first free index. Callers that need a real match must test the reference first.
    for (int32_t i = 0; i < kShortlistSize; ++i)
        if (m_Shortlist[i] == ref) return i;
    return -1;
}

// Answers the entry's index for a new or already listed reference, -1 when the list is full and -2
// for a player of the manager's own squad.
int32_t cUserManager::AddToShortlist(const RecordRef& ref)
{
    if (const cClub* club = GetClub(); club && ref.IsPlayer() && club->Personnel().GetSquad().Contains(ref))
        return -2;
    // Removal leaves gaps, so the whole list is searched before one is filled. With entries A,
    // empty, B, adding B again answers 2 instead of writing a second B at 1.
    if (const int32_t found = FindInShortlist(ref); found >= 0) return found;
    for (int32_t i = 0; i < kShortlistSize; ++i)
        if (m_Shortlist[i] == RecordRef())
        {
            m_Shortlist[i] = ref;
            return i;
        }
    return -1;
}

// The entry is emptied where it stands, so the other entries keep their indexes. Answers the freed
// index, or -1 when nothing was removed.
int32_t cUserManager::RemoveFromShortlist(const RecordRef& ref)
{
    // An unset reference would match a free entry and be reported as a removal.
    if (!ref.IsSet()) return -1;
    const int32_t found = FindInShortlist(ref);
    if (found >= 0) m_Shortlist[found] = RecordRef();
    return found;
}

// Closes the gaps, unlike the shortlist, and answers how many bookmarks remain, not how many went.
// With 5 bookmarks of which 2 match, the other 3 move to the front in their old order and the
// answer is 3.
int32_t cUserManager::RemoveBookmarksOfRecord(const RecordRef& record)
{
    // A hostile save may carry any count: only the list's own entries are walked.
    const uint32_t count = std::min<uint32_t>(m_BookmarkCount, kBookmarkCount);
    FlowBookmark* const end = m_Bookmarks + count;
    FlowBookmark* const kept =
        std::remove_if(m_Bookmarks, end, [&](const FlowBookmark& entry) { return entry.ref == record; });
    // std::remove_if leaves unspecified values behind the kept entries, so the tail is reset
    // before the count shrinks past it.
    std::fill(kept, end, FlowBookmark());
    // Taken from the clamped range, so a stored count above the list's size is also brought back
    // within it.
    m_BookmarkCount = static_cast<uint32_t>(kept - m_Bookmarks);
    return static_cast<int32_t>(m_BookmarkCount);
}

int32_t cUserManager::CountShortlistedPlayers() const
{
    int32_t count = 0;
    for (const RecordRef& entry : m_Shortlist)
        if (entry.IsPlayer()) ++count;
    return count;
}

// --- Sale list
// ---------------------------------------------------------------------------------------------------------

int32_t cUserManager::FindInSaleList(const RecordRef& player) const
{
    // Free entries hold unset references; without this test an unset player would be found in the
    // first of them.
    if (!player.IsSet()) return -1;
    for (int32_t i = 0; i < kSaleListSize; ++i)
        if (m_SaleList[i] == player) return i;
    return -1;
}

// The whole list is searched before an empty entry is taken: an emptied entry in the middle must not let
// a player behind it be listed twice.
int32_t cUserManager::AddToSaleList(const RecordRef& player)
{
    if (!player.IsSet()) return -1;
    // Listing a player again answers his old index and does not restart his countdown.
    if (const int32_t found = FindInSaleList(player); found >= 0) return found;
    for (int32_t i = 0; i < kSaleListSize; ++i)
        if (!m_SaleList[i].IsSet())
        {
            m_SaleList[i] = player;
            // The countdown shares the player's index. The mark needs no write after a removal,
            // because RemoveFromSaleList has already zeroed it.
            m_SaleCountdowns[i] = 3;
            return i;
        }
    return -1;
}

// The player, his countdown and his mark lie in three arrays under one index and have to be reset
// together, or the next player to take the entry would inherit what is left.
int32_t cUserManager::RemoveFromSaleList(const RecordRef& player)
{
    const int32_t found = FindInSaleList(player);
    if (found < 0) return -1;
    m_SaleList[found] = RecordRef();
    m_SaleCountdowns[found] = 255;
    m_SaleMarks[found] = 0;
    return found;
}

// Only the marks go; the listed players and their countdowns stay.
void cUserManager::ClearSaleListMarks()
{
    std::fill(std::begin(m_SaleMarks), std::end(m_SaleMarks), uint8_t{0});
}

// --- Pending staff
// -------------------------------------------------------------------------------------------------------

void cUserManager::AddToPendingList(const RecordRef& staff)
{
    if (!staff.IsSet()) return;
    // As in the sale list, all entries are compared before a free one is used, so a gap cannot
    // lead to a second entry for the same person.
    for (const RecordRef& entry : m_PendingStaff)
        if (entry == staff) return;
    // When no entry is free the request is dropped without any answer to the caller.
    for (RecordRef& entry : m_PendingStaff)
        if (!entry.IsSet())
        {
            entry = staff;
            return;
        }
}

// Stopping at the first match is enough because AddToPendingList keeps each person at most once.
void cUserManager::RemoveFromPendingList(const RecordRef& staff)
{
    if (!staff.IsSet()) return;
    for (RecordRef& entry : m_PendingStaff)
        if (entry == staff)
        {
            entry = RecordRef();
            return;
        }
}

// --- Job applications
// ----------------------------------------------------------------------------------------------------

// Withdrawn entries keep their places and count toward the limit until a load drops them.
int32_t cUserManager::ApplyForJob(const RecordRef& club, int32_t offered)
{
    if (!club.IsOfKind(kKindClub)) return 0;
    // The answer 1 is kept for the manager's own club. A stored application, a full list and a
    // repeated application all answer 0, so the result does not tell whether anything was added.
    if (club == GetClubRef()) return 1;
    // The list stops growing one entry short of its capacity.
    if (m_Applications.GetLength() >= kApplicationCapacity - 1 || HasAppliedTo(club)) return 0;
    // Only the index and the offered mark are written, without the kind; ListJobApplications puts
    // the club kind back.
    m_Applications.AppendRaw(club.index | (offered ? kApplicationOffered : 0));
    return 0;
}

int32_t cUserManager::HasAppliedTo(const RecordRef& club) const
{
    // A withdrawn entry has 0 in its club bits, so a club of index 0 would match it.
    if (club.index == 0) return 0;
    for (int32_t i = 0; i < m_Applications.GetLength(); ++i)
        if ((m_Applications.GetRaw(i) & kApplicationClub) == club.index) return 1;
    return 0;
}

// Answers a pointer into the list's own storage, so writing through it changes the application
// itself. Null for index 0, for a list without storage and for a club not applied to.
RecordRef* cUserManager::FindApplication(const RecordRef& club)
{
    RecordRef* entries = m_Applications.GetEntries();
    for (int32_t i = 0; club.index != 0 && entries && i < m_Applications.GetLength(); ++i)
        if (entries[i].index == club.index) return &entries[i];
    return nullptr;
}

// Clearing the club bits is what makes the entry withdrawn: HasAppliedTo and ListJobApplications
// no longer see it, and the manager may apply to the club again. The list does not get shorter.
void cUserManager::WithdrawApplication(const RecordRef& club)
{
    if (RecordRef* entry = FindApplication(club))
        *entry = RecordRef::FromWord(entry->ToWord() & ~(kApplicationClub | kApplicationOffered));
}

// Counts the live applications first so that the list is allocated once, then fills it in the
// order they were made. Withdrawn entries are left out of both passes.
int32_t cUserManager::ListJobApplications(RecordRefList& list) const
{
    list.Reset();
    int32_t count = 0;
    for (int32_t i = 0; i < m_Applications.GetLength(); ++i)
        if (m_Applications.GetRaw(i) & kApplicationClub) ++count;
    // The extra entry keeps the requested size at 1 or more even when there is no live
    // application.
    list.Allocate(count + 1);
    for (int32_t i = 0; i < m_Applications.GetLength(); ++i)
        if (const uint32_t index = m_Applications.GetRaw(i) & kApplicationClub)
            list.Append(RecordRef(static_cast<uint16_t>(index), kKindClub));
    return list.GetLength();
}

// --- Honours
// -----------------------------------------------------------------------------------------------------------

void cUserManager::AddHonour(int32_t competition)
{
    // Only the low byte is kept, so the number must lie within 1 to 255 to be stored as given.
    const auto index = static_cast<uint8_t>(competition);
    // A competition byte of 0 marks a free entry, so it cannot be stored.
    if (index == 0) return;
    // Entries fill from the front; once none is free, a further honour is not recorded.
    for (HonourEntry& entry : m_Honours)
        if (entry.competition == 0)
        {
            entry.competition = index;
            entry.club = GetClubRef();
            // The sum is cut to a byte. Since 2008 + 40 is 2048, a multiple of 256, a year of 2010
            // is stored as 2 and 2007 as 255.
            entry.year = static_cast<uint8_t>(Game().clock.GetDate().GetYear() + 40);
            return;
        }
}

// Both output arrays need room for limit + 1 entries. entryNumbers may be null; otherwise it
// receives each honour's index in the manager's own table.
int32_t cUserManager::ListHonours(int32_t limit, HonourEntry* out, int32_t* entryNumbers) const
{
    if (!out || limit <= 0) return 0;
    int32_t copied = 0;
    // AddHonour fills from the front, so walking backwards lists the latest honours first.
    for (int32_t i = kHonourCount - 1; i >= 0; --i)
    {
        if (m_Honours[i].competition == 0) continue;
        out[copied] = m_Honours[i];
        if (entryNumbers) entryNumbers[copied] = i;
        // Stopping at the limit answers the limit, although one more entry was copied.
        if (copied == limit) return limit;
        ++copied;
    }
    return copied;
}

// --- Tactics
// -----------------------------------------------------------------------------------------------------------

cTactic* cUserManager::GetTacticSlot(int32_t index)
{
    // Callers pass the index of the current tactic reference straight in and rely on null for one
    // outside the slots.
    return index >= 0 && index < kTacticSlotCount ? &m_Tactics[index] : nullptr;
}

const cTactic* cUserManager::GetTacticSlot(int32_t index) const
{
    return index >= 0 && index < kTacticSlotCount ? &m_Tactics[index] : nullptr;
}

// Works in four steps: the line-up's automatic pick is copied into the current slot, each place is
// then fitted from the squad, the bench takes from those left, and the other defined slots copy
// the result. Answers 0 only when there is no club or no current slot.
int32_t cUserManager::FillTacticFromLineup()
{
    cClub* club = GetClub();
    const int32_t current = GetTacticRef().index;
    cTactic* slot = GetTacticSlot(current);
    if (!club || !slot) return 0;

    if (cLineup* lineup = club->GetLineup())
    {
        lineup->SetChanged(1);
        // A pick that cannot fill the eleven places leaves the slot's players as they are.
        if (lineup->AutoPick(slot, 22, cTactic::kSubstituteCount, club->GetLeagueRef()))
            slot->CopyFromLineup(club->GetRef());
    }

    // The places are fitted from the squad itself, so the slot is a real team whatever the line-up holds.
    const RecordRefList& squad = club->Personnel().GetSquad();
    const int32_t size = squad.GetLength();
    // One mark per squad index, shared by places and bench, so no squad entry is used twice in the
    // slot.
    std::vector<bool> placed(static_cast<size_t>(size), false);
    std::vector<PlayerPosition> positions(static_cast<size_t>(size), 0);
    for (int32_t i = 0; i < size; ++i)
        positions[static_cast<size_t>(i)] = NaturalPosition(squad.Get(i));
    // Answers the lowest squad index that fits, so squad order decides between equals. The test is
    // called only for entries that are players and not yet placed.
    const auto firstUnplaced = [&](auto&& fits)
    {
        for (int32_t i = 0; i < size; ++i)
            if (!placed[static_cast<size_t>(i)] && squad.Get(i).IsPlayer() && fits(i)) return i;
        return -1;
    };
    const auto any = [](int32_t) { return true; };

    // Places are served in order and each choice binds the later ones. The preference is: another
    // player of the place's exact position, the present holder, a good fit, then anybody left.
    for (int32_t p = 0; p < cTactic::kPlaceCount; ++p)
    {
        TacticPlace& place = slot->Place(p);
        // The present holder is passed over in this first search even if his position matches; he
        // is considered only when no other unplaced player has it.
        int32_t taker = firstUnplaced(
            [&](int32_t i)
            { return positions[static_cast<size_t>(i)] == place.code && squad.Get(i) != place.player; });
        if (taker < 0)
        {
            int32_t own = -1;
            // Finds the holder's squad index. It stays -1 for an empty place and for a man who is
            // not in this squad.
            for (int32_t i = 0; place.player.IsSet() && i < size && own < 0; ++i)
                if (squad.Get(i) == place.player) own = i;
            // An earlier place may already have taken him, in which case this place must look for
            // someone else.
            if (own >= 0 && !placed[static_cast<size_t>(own)])
                taker = own;
            else
            {
                // The comparison is strict, so a compatibility of exactly 0.75 is not enough here.
                taker = firstUnplaced(
                    [&](int32_t i) {
                        return GetPositionCompatibility(place.code, positions[static_cast<size_t>(i)]) >
                               kGoodFit;
                    });
                if (taker < 0) taker = firstUnplaced(any);
            }
        }
        // A squad too small for the slot leaves the place empty rather than with a player placed twice or
        // one of another club.
        place.player = taker >= 0 ? squad.Get(taker) : RecordRef();
        if (taker >= 0) placed[static_cast<size_t>(taker)] = true;
    }
    // Must follow the eleven places, since it takes whoever they left, in squad order and without
    // regard to position. Seats beyond the squad's size are emptied.
    for (int32_t j = 0; j < cTactic::kSubstituteCount; ++j)
    {
        const int32_t taker = firstUnplaced(any);
        slot->SetSubstitute(j, taker >= 0 ? squad.Get(taker) : RecordRef());
        if (taker >= 0) placed[static_cast<size_t>(taker)] = true;
    }

    // Slot 0 is never a target of this copy. The current slot is the source and undefined slots
    // have no tactic to put players into.
    for (int32_t i = 1; i < kTacticSlotCount; ++i)
        if (i != current && m_Tactics[i].IsDefined()) m_Tactics[i].CopyPlayersFrom(*slot);
    return 1;
}

// Each slot finds its own replacement, so the same man may be followed by different players in
// different slots.
void cUserManager::ReplacePlayerInTactics(const RecordRef& player)
{
    cClub* club = GetClub();
    if (!player.IsPlayer() || !club) return;
    for (cTactic& slot : m_Tactics)
    {
        const int32_t place = slot.FindPlayer(player);
        // The bench is searched only when he holds no place, so one spot per slot is refilled.
        const int32_t substitute = place < 0 ? slot.FindSubstitute(player) : -1;
        if (place < 0 && substitute < 0) continue;
        // Without a free squad player the club makes a new one for the place (a substitute keeps the position
        // he is made with); when the players table can make none the place stays empty.
        RecordRef taker = FirstFreeSquadPlayer(club->Personnel().GetSquad(), slot);
        if (!taker.IsSet()) taker = club->CreatePlayerAtPosition(place >= 0 ? slot.Place(place).code : 0);
        // The spot is overwritten only now: while the player still stood in the slot, the search
        // for a free man could not choose him, even if the squad still listed him.
        if (place >= 0)
            slot.SetPlayer(place, taker);
        else
            slot.SetSubstitute(substitute, taker);
    }
}

// Does nothing for a club that no user manages, so it can be called for whatever club a player
// leaves.
void cUserManager::PlayerLeftClub(const RecordRef& club, const RecordRef& player)
{
    // The game core is tested before Game() is used, as a player may leave while none exists.
    const cUsers* users = club.IsOfKind(kKindClub) && g_GameCore ? &Game().users : nullptr;
    cUserManager* user = users ? users->FindUserByClub(club) : nullptr;
    if (!user) return;
    // Tactics come first: the set-piece order takes its replacement from the current slot, which
    // by then holds the new man.
    user->ReplacePlayerInTactics(player);
    user->ReplaceInSetPieceOrder(player);
}

// --- Set-piece order
// -----------------------------------------------------------------------------------------------------

void cUserManager::ClearSetPieceOrder()
{
    std::fill(std::begin(m_SetPieceOrder), std::end(m_SetPieceOrder), RecordRef());
}

void cUserManager::TakeSetPieceOrderFromTactic()
{
    const cTactic* slot = GetTacticSlot(GetTacticRef().index);
    if (!GetClub() || !slot) return;
    // Runs from the last place backwards: with eleven places, entry 0 gets place 10 and entry 1
    // gets place 9.
    for (int32_t i = 0; i < kSetPieceOrderSize; ++i)
        m_SetPieceOrder[i] = slot->GetPlayer(cTactic::kPlaceCount - 1 - i);
}

// Puts the first suitable man of the current slot into the entry the player held; the rest of the
// order is untouched.
void cUserManager::ReplaceInSetPieceOrder(const RecordRef& player)
{
    cClub* club = GetClub();
    const cTactic* slot = GetTacticSlot(GetTacticRef().index);
    if (!club || !slot || !player.IsSet()) return;
    int32_t entry = -1;
    for (int32_t i = 0; i < kSetPieceOrderSize && entry < 0; ++i)
        if (m_SetPieceOrder[i] == player) entry = i;
    if (entry < 0) return;

    // The entry being replaced is left out of the comparison, so only the other entries can rule a
    // candidate out.
    const auto listedElsewhere = [&](const RecordRef& ref)
    {
        for (int32_t i = 0; i < kSetPieceOrderSize; ++i)
            if (i != entry && m_SetPieceOrder[i] == ref) return true;
        return false;
    };
    // The same direction as TakeSetPieceOrderFromTactic, so the furthest places are preferred here
    // as well.
    for (int32_t p = cTactic::kPlaceCount - 1; p >= 0; --p)
    {
        const RecordRef candidate = slot->GetPlayer(p);
        if (!candidate.IsSet() || candidate == player || listedElsewhere(candidate)) continue;
        m_SetPieceOrder[entry] = candidate;
        // Entry 0 is also the club's penalty taker, so the club's own role has to change with it.
        if (entry == 0) club->SetSetPieceSlot(kPenaltyRole, candidate);
        return;
    }
}
