// The loan market's table: keys and slots, the daily pass, the owners' and the players' answers, the
// computer clubs' loan search and the "LOANS" chunk.

#include "game/clubs/loans.h"

#include <cstring>
#include <utility>

#include "engine/core/q_log.h"
#include "game/clubs/club.h"
#include "game/clubs/market_common.h"
#include "game/clubs/transfers.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/game_random.h"
#include "game/world/save_stream.h"

namespace
{
// The tag names the chunk when it is written and is checked again on loading, so changing it makes
// LoadChunk refuse chunks saved under the old one.
constexpr const char* kTag = "LOANS";
// Minutes, as SetTimer takes them: 43200 / 1440 is 30 days.
constexpr uint32_t kParkedWait = 43200;
constexpr uint16_t kStatusRole = 0x0002;
constexpr uint16_t kStatusRoles34 = 0x000C;
// The mask takes in 0x0002, the same bit as kStatusRole, so that role alone is enough for answer 2
// in PlayerConsidersLoan.
constexpr uint16_t kStatusUnsettled = 0x0022;
constexpr uint16_t kStatusListedOrRole = 0x000E;
constexpr int32_t kOwnerSeedOffset = 5354;
constexpr int32_t kStarAbility = 80;

int32_t TransferAttitude(const cPlayer& player)
{
    // Bits 27 and 28 of the seed word give 0..3. Both owner decisions split this in the middle: 0
    // and 1 hold on to an unlisted player, 2 and 3 are open to offers.
    return static_cast<int32_t>((player.Fields().seedWord >> 27) & 3);
}

// The player's standing on the market as the decisions read it: 0 loan-listed, 1 transfer-listed, 2 a
// squad role bit 0x0002, 3 a role bit of 0x000C, 4 none of these.
int32_t MarketCategory(const cPlayer& player)
{
    const uint16_t status = player.GetSquadStatus();
    // The order is the rule: the first match wins, so a player on both lists counts as
    // loan-listed. The result is a column of the five-wide tables below and must stay within 0..4.
    if (player.IsLoanListed()) return 0;
    if (player.IsTransferListed()) return 1;
    if (status & kStatusRole) return 2;
    if (status & kStatusRoles34) return 3;
    return 4;
}

// The league competitions whose clubs negotiate loans whatever their windows say.
bool IgnoresWindows(const cClub& club)
{
    const RecordRef league = club.GetLeagueRef();
    return league.index >= 2 && league.index <= 4;
}

bool WindowClosed(const cClub& club)
{
    return club.GetTransferWindowStatus(0) == 1;
}

// Ending only marks the entry. It keeps its player, and so its slot, until its step reports that
// it is over and the caller clears the player. A parked entry ended here counts as in use again,
// which is how the daily pass gets to see it.
void EndEntry(cLoanOffer& entry)
{
    entry.SetState(cLoanOffer::kEnded);
    entry.SetTimer(0);
}

bool ChunkIs(const cSaveStream& stream, const char* tag)
{
    return std::strncmp(stream.GetLastHeader().tag, tag, SaveChunkHeader::kTagSize) == 0;
}
} // namespace

// --- Decisions

bool GetLoanAcceptChance(const cLoanOffer& entry)
{
    // Rows are the loan length, columns the local category set below: loan-listed,
    // transfer-listed, or unlisted with an attitude of 2 or 3. These are not MarketCategory's
    // columns.
    static constexpr int32_t kBase[3][3] = {{100, 50, 100}, {80, 30, 50}, {50, 10, 30}};
    const cPlayer* player = entry.GetPlayer().GetPlayer();
    // The length check keeps the row inside the table. Each refusal above the last line returns
    // before the draw, so it leaves the game's generator where it was.
    if (!player || entry.GetLengthKind() > cLoanOffer::kLong) return false;
    int32_t category = 0;
    if (player->IsLoanListed())
        category = 0;
    else if (player->IsTransferListed())
        category = 1;
    else if (TransferAttitude(*player) >= 2)
        category = 2;
    else
        return false;
    const int32_t base = kBase[entry.GetLengthKind()][category];
    // The wage share scales the base chance in whole numbers. A share of 0 gives 50 / 4 + 75 = 87
    // per cent, so a base of 80 becomes 69; a share of 50 gives 25 + 75 = 100 per cent and leaves
    // the base as it is.
    const int32_t chance = base * ((static_cast<int32_t>(entry.GetWageShare()) + 50) / 4 + 75) / 100;
    return static_cast<int32_t>(NextRandom() % 100) < chance;
}

// The full answer is a chain of tests in which the first that applies decides: terms already
// agreed, the wage share, breaking off, a longer stay, then the talks left. Two generators are
// used: one seeded from the player and the game for the owner's fixed character, and the game's
// own for the chance of each round.
int32_t cLoanList::OwnerConsidersLoan(cLoanOffer& entry, bool quick)
{
    // Only zero or not zero counts here, and nothing is drawn. Row 0 is a yes in every column; row
    // 1, for attitudes 0 and 1, is a yes only for a loan-listed player.
    static constexpr int32_t kQuick[2][5] = {{100, 50, 100, 75, 50}, {100, 0, 0, 0, 0}};
    static constexpr int32_t kLonger[3][5] = {
        {100, 100, 100, 100, 100}, {100, 75, 75, 75, 50}, {100, 50, 50, 75, 50}};
    const cPlayer* player = entry.GetPlayer().GetPlayer();
    if (!player) return quick ? 0 : 2;
    const int32_t category = MarketCategory(*player);
    const int32_t attitudeFlag = TransferAttitude(*player) <= 1 ? 1 : 0;
    if (quick) return kQuick[attitudeFlag][category] != 0 ? 1 : 0;

    const RecordRef ref = entry.GetPlayer();
    // The seed depends only on the player's reference and the game's seed, so the owner starts
    // from the same value each time he is asked about this player, and asking again does not
    // reroll his wage demand.
    uint32_t seed = ref.index + (static_cast<uint32_t>(ref.kind) << 24) +
                    static_cast<uint32_t>(Game().GetGameSeed()) + kOwnerSeedOffset;
    seed &= 0x7FFFFFFFu;
    // A zero seed is replaced by 1, so the private generator does not start from zero.
    uint32_t own = seed ? seed : 1;

    // A full question costs one talk whatever the answer; the quick one has already returned and
    // costs none.
    entry.SetTalksLeft(entry.GetTalksLeft() - 1);
    const uint32_t length = entry.GetLengthKind();
    // For the owner the limit is the shortest length he has agreed to, so this length or a longer
    // one is accepted without looking at the wage share. PlayerConsidersLoan reads the same field
    // the other way round, as the first length that is refused.
    if (entry.GetKindLimit() <= length) return 1;
    // Terms parked for this player at the same or a shorter length count as already agreed.
    if (const cLoanOffer* parked = FindParkedForPlayer(ref); parked && parked->GetLengthKind() <= length) return 1;
    // A listed player costs 50, which any share meets. For others the demand is 50 to 100 in tens:
    // a remainder of 3 gives (5 + 3) * 10 = 80, so a share of 20 offers 70 and gets answer 4,
    // while 30 is enough.
    const int32_t demand =
        player->IsLoanListed() || player->IsTransferListed() ? 50 : (5 + GameRandom::Next(own) % 6) * 10;
    if (static_cast<int32_t>(entry.GetWageShare()) + 50 < demand) return 4;
    // One draw in four would break off, but it counts only for an entry marked for it.
    if (GameRandom::Next(own) % 4 == 3 && entry.MayBreakOff()) return 5;
    const uint32_t row = length <= cLoanOffer::kLong ? length : cLoanOffer::kLong;
    // Row 0 is 100 throughout, so a short request that gets this far is told to ask for longer.
    // The limit becomes 1, and a medium request put next is accepted by the first test.
    if (static_cast<int32_t>(NextRandom() % 100) < kLonger[row][category])
    {
        entry.SetTalksLeft(1 + NextRandom() % 3);
        entry.SetKindLimit(length + 1);
        return 3;
    }
    if (entry.GetTalksLeft() == 0) return 2;
    // The agreed length becomes the limit, so asking again for it or for a longer stay passes at
    // once.
    entry.SetKindLimit(length);
    return length == cLoanOffer::kShort ? 2 : 1;
}

// The player first weighs the step down to the borrower and only then the length. Unlike the
// owner's, his quick question also spends a talk and makes a draw; it just leaves the length out.
int32_t cLoanList::PlayerConsidersLoan(cLoanOffer& entry, bool quick)
{
    // Despite the name, these are chances of going on, not of refusing: a higher number means a
    // more willing player. Rows are the rating gap, columns MarketCategory.
    static constexpr int32_t kRefusal[4][5] = {
        {100, 100, 100, 100, 100}, {100, 75, 100, 0, 75}, {100, 50, 75, 0, 25}, {100, 25, 50, 0, 10}};
    static constexpr int32_t kAgree[3][5] = {
        {100, 100, 100, 100, 100}, {100, 50, 50, 50, 50}, {100, 50, 50, 50, 50}};
    const cPlayer* player = entry.GetPlayer().GetPlayer();
    const cClub* owner = entry.GetOwner().IsOfKind(kKindClub) ? entry.GetOwner().GetClub() : nullptr;
    if (!player || !owner) return 4;
    if (entry.GetTalksLeft() == 0) return 6;
    entry.SetTalksLeft(entry.GetTalksLeft() - 1);

    const cClub* borrower = entry.GetBorrower().GetClub();
    const int32_t below = owner->GetRating() - (borrower ? borrower->GetRating() : 0);
    // Owner 70 and borrower 60 are 10 apart, which is gap 2; an unlisted player without a role
    // then has the value 25 and goes on with draws 0..25. A borrower that cannot be found counts
    // as rating 0.
    const int32_t gap = below < 0 ? 0 : below <= 5 ? 1 : below <= 15 ? 2 : 3;
    const int32_t category = MarketCategory(*player);
    if (static_cast<int32_t>(NextRandom() % 100) > kRefusal[gap][category])
    {
        const uint16_t status = player->GetSquadStatus();
        // The order picks the reason given: the bits of kStatusUnsettled come before the lists,
        // and 4 is left for a player with neither.
        if (status & kStatusUnsettled) return 2;
        if (player->IsTransferListed() || (status & kStatusListedOrRole)) return 3;
        return 4;
    }
    if (quick) return 1;

    const uint32_t length = entry.GetLengthKind();
    if (length >= entry.GetKindLimit()) return 5;
    if (const cLoanOffer* parked = FindParkedForPlayer(entry.GetPlayer());
        parked && parked->GetLengthKind() <= length)
        return 5;
    // A player of ability 80 or more accepts nothing but a long loan, whatever his category.
    if (player->GetAbility() >= kStarAbility && length != cLoanOffer::kLong) return 5;
    const uint32_t row = length <= cLoanOffer::kLong ? length : cLoanOffer::kLong;
    if (static_cast<int32_t>(NextRandom() % 100) < kAgree[row][category]) return 1;
    // A failed draw rules out this length and longer ones for later questions. After a refused
    // medium loan the limit is 1, which leaves only the short one.
    entry.SetKindLimit(length);
    return 5;
}

// --- The table

cLoanList::cLoanList()
{
    Clear();
}

void cLoanList::Clear()
{
    // The table has its full size from here on and entries are only overwritten in place, so
    // pointers handed out by the finds keep pointing at their slots.
    m_Entries.assign(kSlotCount, cLoanOffer());
    m_ByPlayer.Rebuild(m_Entries);
    m_NextId = 0;
    m_PeakCount = 0;
}

int32_t cLoanList::Init()
{
    Clear();
    return 0;
}

cLoanOffer* cLoanList::FindIf(const cLoanOffer* after, auto test) const
{
    return FindInSlots(m_Entries, after, test);
}

cLoanOffer* cLoanList::FindForPlayer(const RecordRef& player, const cLoanOffer* after, auto test) const
{
    // The player index also yields parked entries, so InUse has to be tested here;
    // FindParkedForPlayer asks the index directly for that reason.
    return m_ByPlayer.Find(m_Entries, player, after, [&](const cLoanOffer& e) { return e.InUse() && test(e); });
}

cLoanOffer* cLoanList::First() const
{
    return FindIf(nullptr, [](const cLoanOffer&) { return true; });
}

cLoanOffer* cLoanList::Next(const cLoanOffer* entry) const
{
    return FindIf(entry, [](const cLoanOffer&) { return true; });
}

int32_t cLoanList::Count() const
{
    return CountInUse(m_Entries);
}

cLoanOffer* cLoanList::FindByKey(const RecordRef& key) const
{
    if (key.kind != kKindLoanOffer) return nullptr;
    return FindIf(nullptr, [&](const cLoanOffer& e) { return e.GetKey() == key; });
}

cLoanOffer* cLoanList::FindByPlayerAndClub(const RecordRef& player, const RecordRef& borrowingClub) const
{
    return FindForPlayer(player, nullptr, [&](const cLoanOffer& e) { return e.GetBorrower() == borrowingClub; });
}

cLoanOffer* cLoanList::FindByPlayer(const RecordRef& player) const
{
    return FindNextForPlayer(player, nullptr);
}

cLoanOffer* cLoanList::FindNextForPlayer(const RecordRef& player, const cLoanOffer* after) const
{
    return FindForPlayer(player, after, [](const cLoanOffer&) { return true; });
}

// --- Parked entries

cLoanOffer* cLoanList::FindParkedForPlayer(const RecordRef& player) const
{
    return m_ByPlayer.Find(m_Entries, player, nullptr, [](const cLoanOffer& e) { return e.IsParked(); });
}

void cLoanList::EndParkedForPlayer(const RecordRef& player)
{
    if (cLoanOffer* parked = FindParkedForPlayer(player)) EndEntry(*parked);
}

void cLoanList::ParkEntry(cLoanOffer& entry)
{
    cLoanOffer* parked = FindParkedForPlayer(entry.GetPlayer());
    if (parked == &entry) return;
    // On equal lengths the entry parked earlier stays, and the new one keeps its state and
    // deadline untouched.
    if (parked && parked->GetLengthKind() <= entry.GetLengthKind()) return;
    if (parked) EndEntry(*parked);
    entry.SetState(cLoanOffer::kParked);
    entry.SetTimer(kParkedWait);
}

// --- Ending entries

void cLoanList::CloseOtherEntriesForPlayer(const cLoanOffer& entry)
{
    // Ending an entry leaves its player in place, so the walk can go on from it. Parked entries
    // are not met here; EndParkedForPlayer deals with those.
    for (cLoanOffer* e = FindByPlayer(entry.GetPlayer()); e; e = FindNextForPlayer(entry.GetPlayer(), e))
        if (e != &entry) EndEntry(*e);
}

void cLoanList::CloseEntriesOfBorrower(const RecordRef& club)
{
    for (cLoanOffer& entry : m_Entries)
        if (entry.InUse() && entry.GetBorrower() == club) EndEntry(entry);
}

void cLoanList::CancelForPlayer(const RecordRef& player)
{
    for (cLoanOffer* e = FindByPlayer(player); e; e = FindNextForPlayer(player, e))
        EndEntry(*e);
}

void cLoanList::EndActiveLoanForPlayer(const RecordRef& player, bool run)
{
    cLoanOffer* active =
        FindForPlayer(player, nullptr, [](const cLoanOffer& e) { return e.GetState() == cLoanOffer::kOnLoan; });
    if (!active) return;
    // With the deadline at now the spell has run out. Without run the entry waits for its next
    // step; with run it is stepped here, and the slot is freed if that finishes it.
    active->SetTimer(0);
    if (run && active->Process(cLoanOffer::kAnyStep) == cLoanOffer::kOver) active->SetPlayer(RecordRef());
}

// --- Adding

bool cLoanList::KeyHeld(uint16_t id) const
{
    // The test is on the player and not on InUse, so the key of a parked entry counts as held too.
    for (const cLoanOffer& e : m_Entries)
        if (e.GetPlayer().kind != 0 && e.GetKey().index == id) return true;
    return false;
}

// Keys run 0 .. 0xFFFE and wrap; a key still held by an entry (a long loan, a parked entry) is passed over,
// so FindByKey never finds two entries and an old message never reaches a new loan.
uint16_t cLoanList::IssueKey()
{
    // The search ends because at most 600 of the 65535 keys can be held. Once 0xFFFE has been
    // issued, the next key to try is 0.
    uint16_t id = m_NextId;
    while (id > kLastEntryId || KeyHeld(id))
        id = id >= kLastEntryId ? 0 : static_cast<uint16_t>(id + 1);
    m_NextId = id >= kLastEntryId ? 0 : static_cast<uint16_t>(id + 1);
    return id;
}

// The entry with the lowest state number goes, the first slot on a tie, so running loans (13) are
// the last choice. Entries waiting for the user, those of his own club and those for players of
// human-managed clubs are passed over.
cLoanOffer* cLoanList::ChooseDisplaced()
{
    cUsers& users = Game().users;
    const RecordRef userClub = users.GetCurrentClubRef();
    cLoanOffer* chosen = nullptr;
    for (cLoanOffer& entry : m_Entries)
    {
        if (!entry.InUse() || entry.GetState() == cLoanOffer::kWaitingForUser) continue;
        if (entry.GetBorrower() == userClub) continue;
        const cPlayer* player = entry.GetPlayer().GetPlayer();
        const cClub* club = player ? player->GetClub() : nullptr;
        if (club && club->IsHumanManaged()) continue;
        if (!chosen || entry.GetState() < chosen->GetState()) chosen = &entry;
    }
    return chosen;
}

// A free slot is one without a player, so parked entries still take up room. Storing has a fixed
// order: clear the slot, issue the key, copy, set the key, and only then note the slot for its
// player.
int32_t cLoanList::AddEntry(const cLoanOffer& entry, bool keepState)
{
    if (!entry.GetPlayer().IsPlayer()) return 0;
    cLoanOffer* slot = nullptr;
    for (cLoanOffer& e : m_Entries)
        if (e.GetPlayer().kind == 0)
        {
            slot = &e;
            break;
        }
    bool displaced = false;
    if (!slot)
    {
        const RecordRef userClub = Game().users.GetCurrentClubRef();
        // Without the IsSet test, an unset borrower would match an unset user club.
        if (!userClub.IsSet() || entry.GetBorrower() != userClub) return 0;
        slot = ChooseDisplaced();
        if (!slot) return 0;
        displaced = true;
    }
    // The displaced entry goes first, so its key is free for the new one.
    slot->SetPlayer(RecordRef());
    const RecordRef key(IssueKey(), kKindLoanOffer);
    *slot = entry;
    // The copy brought the source's own key along, so the new one must be set after it.
    slot->SetKey(key);
    m_ByPlayer.Note(m_Entries, slot);
    // An entry that took another's place starts as new even with keepState, with its deadline one
    // minute ahead.
    if (!keepState || displaced) slot->SetState(cLoanOffer::kNew);
    if (displaced) slot->SetTimer(1);
    const uint32_t count = static_cast<uint32_t>(Count());
    if (count > m_PeakCount) m_PeakCount = count;
    return 1;
}

// --- Daily pass

bool cLoanList::NegotiatesToday(const cLoanOffer& entry) const
{
    const cClub* borrower = entry.GetBorrower().GetClub();
    const cClub* owner = entry.GetOwner().IsOfKind(kKindClub) ? entry.GetOwner().GetClub() : nullptr;
    // The borrower's league decides alone here: the owner's closed window is not looked at either.
    if (borrower && IgnoresWindows(*borrower)) return true;
    // One closed window is enough to stop the talks; a club that cannot be found counts as open.
    return !(borrower && WindowClosed(*borrower)) && !(owner && WindowClosed(*owner));
}

void cLoanList::Settle(cLoanOffer& entry)
{
    // A closed window settles each entry at once. Every state settles in one or two steps; a damaged entry
    // that never does is let go after the cap, and said so.
    for (int32_t run = 0; run < kSettleCap; ++run)
    {
        const int32_t result = entry.Process(cLoanOffer::kSettle);
        // A running loan is left alone by the closed window and keeps its slot.
        if (result == cLoanOffer::kRunning) return;
        if (result == cLoanOffer::kOver || result == cLoanOffer::kSettledWithUser)
        {
            entry.SetPlayer(RecordRef());
            return;
        }
    }
    // The entry still has its player and slot, so the next daily pass meets it again.
    Quarry_lib::qLog_PrintfTagged("LOANS", "Loan entry %u (state %u) not settled after %d steps\n",
                                  static_cast<unsigned>(entry.GetKey().index), static_cast<unsigned>(entry.GetState()),
                                  static_cast<int>(kSettleCap));
}

int32_t cLoanList::DailyUpdate(const int32_t* /*arg*/)
{
    // By slot, not by a walk from the last entry: a freed slot does not stop the pass.
    for (cLoanOffer& entry : m_Entries)
    {
        if (!entry.InUse()) continue;
        if (NegotiatesToday(entry))
        {
            if (entry.Process(cLoanOffer::kDaily) == cLoanOffer::kOver) entry.SetPlayer(RecordRef());
        }
        else
            Settle(entry);
    }
    return 0;
}

// --- The clubs', the people's and the staff's questions

int32_t cLoanList::CountClubLoans(const RecordRef& club, bool lentOut, bool leagueOneLenders) const
{
    int32_t count = 0;
    for (const cLoanOffer& entry : m_Entries)
    {
        if (!entry.InUse() || entry.GetState() != cLoanOffer::kOnLoan) continue;
        if ((lentOut ? entry.GetOwner() : entry.GetBorrower()) != club) continue;
        if (leagueOneLenders)
        {
            const cClub* lender = entry.GetOwner().GetClub();
            if (!lender || lender->GetLeagueRef().index != 1) continue;
        }
        ++count;
    }
    return count;
}

void cLoanList::CountLentOutByClub(std::vector<int32_t>& byClub) const
{
    byClub.clear();
    for (const cLoanOffer& entry : m_Entries)
    {
        if (!entry.InUse() || entry.GetState() != cLoanOffer::kOnLoan) continue;
        const RecordRef owner = entry.GetOwner();
        // An owner of another kind has an index of its own numbering, which would be added to some
        // club's count.
        if (!owner.IsOfKind(kKindClub)) continue;
        // The vector reaches only to the highest lending club: an owner with index 37 makes it 38
        // long. Readers must take anything past the end as 0, as cLentOutCounts::Of does.
        if (byClub.size() <= owner.index) byClub.resize(owner.index + size_t{1}, 0);
        ++byClub[owner.index];
    }
}

int32_t cLentOutCounts::Of(const RecordRef& club)
{
    // Only a club's own reference is counted by index; anything else asks the list itself.
    if (!club.IsOfKind(kKindClub)) return m_Loans.CountClubLoans(club, true, false);
    // A flag is needed because an empty vector is a valid result; with no loans running, each
    // question would otherwise walk the list again.
    if (!m_Counted)
    {
        m_Loans.CountLentOutByClub(m_ByClub);
        m_Counted = true;
    }
    return club.index < m_ByClub.size() ? m_ByClub[club.index] : 0;
}

bool cLoanList::HasOpenEntry(const RecordRef& club, const RecordRef& player) const
{
    return FindIf(nullptr, [&](const cLoanOffer& e) {
               // An ended entry keeps its player until its slot is freed, so the state has to be
               // checked as well.
               return e.GetBorrower() == club && e.GetPlayer().index == player.index &&
                      e.GetState() != cLoanOffer::kEnded;
           }) != nullptr;
}

void cLoanList::AddUserLoanRequest(const RecordRef& player, const RecordRef& club)
{
    // When the table refuses the entry, the shortlist is left alone too.
    if (AddEntry(cLoanOffer(player, club), false) == 0) return;
    if (cUserManager* user = Game().users.FindUserByClub(club)) user->AddToShortlist(player);
}

// --- Save game

int32_t cLoanList::SaveChunk(cSaveStream& stream)
{
    // Every slot up to the last entry in use, free ones empty, and the next key in the header: a loaded game
    // fills its free slots and issues its keys as the saved one would have, so the two go on alike.
    int32_t count = 0;
    // With entries in slots 0 and 5 the count is 6, and slots 1 to 4 are written as empty records.
    // A parked entry is not in use, so its slot is written empty as well.
    for (int32_t i = 0; i < kSlotCount; ++i)
        if (m_Entries[static_cast<size_t>(i)].InUse()) count = i + 1;
    int32_t result = stream.BeginWriteChunk(kTag, cLoanOffer::kSaveRecordSize, static_cast<uint16_t>(count),
                                            cSaveStream::kChunkCompressed, m_NextId);
    if (result != 0) return result;
    uint8_t record[cLoanOffer::kSaveRecordSize];
    const cLoanOffer empty;
    for (int32_t i = 0; i < count; ++i)
    {
        const cLoanOffer& entry = m_Entries[static_cast<size_t>(i)];
        // The record is reused in the loop, so it is zeroed to keep bytes of the previous entry
        // out of the file.
        std::memset(record, 0, sizeof record);
        (entry.InUse() ? entry : empty).WriteSaveRecord(record);
        if ((result = stream.Write(record, sizeof record)) != 0) return result;
    }
    return 0;
}

int32_t cLoanList::LoadChunk(cSaveStream& stream)
{
    // The slots are emptied before anything is read, so after an error the old entries are gone
    // and only the records read so far remain.
    m_Entries.assign(kSlotCount, cLoanOffer());
    // Noted afresh from whatever the chunk leaves in the slots.
    m_ByPlayer.MarkStale();
    int32_t result = stream.BeginReadChunk(kTag);
    if (result != 0) return result;
    const SaveChunkHeader& header = stream.GetLastHeader();
    if (!ChunkIs(stream, kTag)) return kSaveErrBadChunk;
    if (header.recordCount > 0)
    {
        // More entries than slots cannot be taken in.
        if (header.recordSize != cLoanOffer::kSaveRecordSize || header.recordCount > kSlotCount)
            return kSaveErrBadChunk;
        uint8_t record[cLoanOffer::kSaveRecordSize];
        for (int32_t i = 0; i < header.recordCount; ++i)
        {
            if ((result = stream.Read(record, sizeof record)) != 0) return result;
            cLoanOffer& entry = m_Entries[static_cast<size_t>(i)];
            entry.ReadSaveRecord(record);
            // The whole entry is reset, so a free slot keeps none of the other values read from
            // its record.
            if (entry.GetPlayer().kind == 0) entry = cLoanOffer(); // a free slot
        }
    }
    // The saved next key, which issuing skips past any key still held.
    m_NextId = header.reserved > kLastEntryId ? 0 : header.reserved;
    return 0;
}
