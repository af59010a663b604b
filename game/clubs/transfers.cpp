/*
 * Keeps the transfer market's table of open offers and its history of finished moves. New offers
 * come in through AddOffer, which finds a slot, issues a key and tells the by-player index; the
 * searches then read either the whole table or just one player's slots through that index. Closing
 * an offer sets a state and a zero deadline but leaves the slot occupied, and the daily pass
 * withdraws the offers whose own step asks for it. Finished moves go into a separate fixed-size
 * history, reused after a year. Both tables are saved as chunks of their own, the offers slot by
 * slot and the history packed.
 */
#include "game/clubs/transfers.h"

#include <cstring>

#include "game/clubs/club.h"
#include "game/clubs/loans.h"
#include "game/clubs/market_common.h"
#include "game/clubs/player_valuation.h"
#include "game/inbox/informer.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/game_random.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

namespace
{
// Loading compares these tags with the chunk header, so changing one makes existing saves
// unreadable.
constexpr const char* kOffersTag = "TRANSFERS";
constexpr const char* kCompletedTag = "COMP_TRANS";
// Layout 1 of the offers chunk, written by earlier versions, adds the market's generator (u32) after the
// offers; it is read past, since every use of the generator seeds it first. Layout 0 has none.
constexpr uint8_t kOffersLayoutWithGenerator = 1;
// 365 days x 24 hours x 60 minutes; a leap day is not allowed for.
constexpr uint32_t kMinutesPerYear = 525600;
constexpr int32_t kListingBidsKept = 6;

// The index fills the low 16 bits and the low byte of the kind goes on top: index 5 with kind 2
// gives 0x02000005.
uint32_t RefSum(const RecordRef& ref)
{
    return ref.index + (static_cast<uint32_t>(ref.kind) << 24);
}

// A reference takes four bytes, index first and then kind; ReadRef relies on the same order.
void WriteRef(cRecordWriter& out, size_t at, const RecordRef& ref)
{
    out.U16(at, ref.index);
    out.U16(at + 2, ref.kind);
}

RecordRef ReadRef(cRecordReader& in, size_t at)
{
    return RecordRef(in.U16(at), in.U16(at + 2));
}

// The comparison is bounded by the size of the tag field, so a tag that fills it needs no
// terminator. It looks at the last header read, so the chunk must have been opened first.
bool ChunkIs(const cSaveStream& stream, const char* tag)
{
    return std::strncmp(stream.GetLastHeader().tag, tag, SaveChunkHeader::kTagSize) == 0;
}
} // namespace

// --- Completed transfers

void cCompletedTransfer::Set(const RecordRef& movedPlayer, const RecordRef& buyingClub, const RecordRef& sellingClub,
                             int32_t transferFee)
{
    player = movedPlayer;
    buyer = buyingClub;
    seller = sellingClub;
    time = GameMinutesNow();
    fee = transferFee;
    // The status is read at the moment of the call, so call this while the player still has the
    // status to be recorded. A reference that leads to no player gives 1, the same detail an empty
    // record has.
    const cPlayer* moved = movedPlayer.GetPlayer();
    detail = moved ? moved->GetSquadStatus() : 1;
}

// Three references of 4 bytes, time and fee of 4 each, the detail of 2 and two closing bytes make
// up the 24. ReadSaveRecord uses the same offsets, so the two must change together.
void cCompletedTransfer::WriteSaveRecord(uint8_t* record) const
{
    cRecordWriter out(record, kSaveRecordSize);
    WriteRef(out, 0, player);
    WriteRef(out, 4, buyer);
    WriteRef(out, 8, seller);
    out.U32(12, time);
    out.S32(16, fee);
    out.U16(20, detail);
    out.U8(22, kCheckByte);
    out.U8(23, 0);
}

void cCompletedTransfer::ReadSaveRecord(const uint8_t* record)
{
    cRecordReader in(record, kSaveRecordSize);
    player = ReadRef(in, 0);
    buyer = ReadRef(in, 4);
    seller = ReadRef(in, 8);
    time = in.U32(12);
    fee = in.S32(16);
    detail = in.U16(20);
}

// An unsigned sum that wraps on overflow; a negative fee is added as its 32-bit two's complement.
// The check byte of the save form takes no part.
uint32_t cCompletedTransfer::GetChecksum() const
{
    return RefSum(player) + RefSum(buyer) + RefSum(seller) + time + static_cast<uint32_t>(fee) + detail;
}

// --- The list

cTransferList::cTransferList()
{
    // Gives both tables their full size at once, so that slots and records can be indexed from the
    // start.
    Init();
}

void cTransferList::Reset()
{
    // The slots are emptied before the index is rebuilt, because the index is built from what they
    // hold. The table has the same size after every reset, and code holding a slot pointer will
    // find an empty offer there.
    m_Offers.assign(kSlotCount, cTransferOffer::Empty());
    m_ByPlayer.Rebuild(m_Offers);
    m_TermsGenerator = kTermsSeed;
    m_NextId = 0;
    m_PeakCount = 0;
    m_RecentListFlag = 0;
}

int32_t cTransferList::Init()
{
    Reset();
    m_Completed.assign(kCompletedCount, cCompletedTransfer());
    return 0;
}

// The search goes on behind the given offer, or begins at the first slot when it is null. As a
// template defined in this source file, it can be used only by the methods here.
cTransferOffer* cTransferList::FindIf(const cTransferOffer* after, auto test) const
{
    return FindInSlots(m_Offers, after, test);
}

// The caller's test sees only slots in use, and the search ends at the first one it accepts.
// CountOtherOffersForPlayer depends on this being a plain walk that calls the test once per offer.
cTransferOffer* cTransferList::FindForPlayer(const RecordRef& player, const cTransferOffer* after, auto test) const
{
    return m_ByPlayer.Find(m_Offers, player, after, [&](const cTransferOffer& o) { return o.InUse() && test(o); });
}

cTransferOffer* cTransferList::First() const
{
    return FindIf(nullptr, [](const cTransferOffer&) { return true; });
}

// Passing null starts from the beginning, the same as First.
cTransferOffer* cTransferList::Next(const cTransferOffer* offer) const
{
    return FindIf(offer, [](const cTransferOffer&) { return true; });
}

int32_t cTransferList::Count() const
{
    return CountInUse(m_Offers);
}

cTransferOffer* cTransferList::FindByKey(const RecordRef& key) const
{
    return FindIf(nullptr, [&](const cTransferOffer& o) { return o.GetKey() == key; });
}

cTransferOffer* cTransferList::FindByPlayer(const RecordRef& player) const
{
    return FindForPlayer(player, nullptr, [](const cTransferOffer&) { return true; });
}

// The index is arranged by player, so a search by club has to go through the whole table.
cTransferOffer* cTransferList::FindByClub(const RecordRef& club) const
{
    return FindIf(nullptr, [&](const cTransferOffer& o) { return o.GetClub() == club; });
}

cTransferOffer* cTransferList::FindByPlayerAndClub(const RecordRef& player, const RecordRef& club) const
{
    return FindForPlayer(player, nullptr, [&](const cTransferOffer& o) { return o.GetClub() == club; });
}

cTransferOffer* cTransferList::FindNextForPlayer(const RecordRef& player, const cTransferOffer* after) const
{
    return FindForPlayer(player, after, [](const cTransferOffer&) { return true; });
}

cTransferOffer* cTransferList::FindAgreedOfferForPlayer(const RecordRef& player) const
{
    return FindForPlayer(player, nullptr, [](const cTransferOffer& o) {
        return o.GetState() >= cTransferOffer::kMedical && o.GetState() <= cTransferOffer::kCompletion;
    });
}

// The offer is told from its rivals by address, so it must be the one in the table; a copy would
// find its own original as a rival.
bool cTransferList::HasRivalInProgress(const cTransferOffer& offer) const
{
    return FindForPlayer(offer.GetPlayer(), nullptr,
                         [&](const cTransferOffer& o) { return &o != &offer && o.GetState() > 5; }) != nullptr;
}

// Scores more than 5 apart decide alone; closer ones leave it to the club ratings. Against an own
// score of 60, a rival with 66 wins outright, one with 65 wins only if its club is rated higher,
// and one with 54 loses. Equal ratings keep the given offer. A club that cannot be found counts as
// rated 0.
cTransferOffer* cTransferList::FindBetterOffer(cTransferOffer& offer)
{
    const int32_t own = offer.Score(nullptr);
    const cClub* ownClub = offer.GetClub().GetClub();
    const int32_t ownRating = ownClub ? ownClub->GetRating() : 0;
    cTransferOffer* better = FindForPlayer(offer.GetPlayer(), nullptr, [&](const cTransferOffer& o) {
        if (&o == &offer || o.GetState() <= 5) return false;
        // Score is not a const method while the search passes const references; the offers in the
        // table are not const objects, so the cast is allowed.
        const int32_t other = const_cast<cTransferOffer&>(o).Score(nullptr);
        if (other - own > 5 || own - other > 5) return other > own;
        const cClub* club = o.GetClub().GetClub();
        return (club ? club->GetRating() : 0) > ownRating;
    });
    return better ? better : &offer;
}

cTransferOffer* cTransferList::FindUserRivalOffer(const RecordRef& player) const
{
    return FindForPlayer(player, nullptr,
                         [](const cTransferOffer& o) { return Game().users.FindUserByClub(o.GetClub()) != nullptr; });
}

bool cTransferList::IsMoveCompleting(const RecordRef& player) const
{
    const cTransferOffer* first = FindNextForPlayer(player, nullptr);
    return first != nullptr && first->GetState() == cTransferOffer::kCompletion;
}

int32_t cTransferList::CountCompletedTransfers() const
{
    int32_t count = 0;
    // Only records whose reference is of the player kind count, a narrower test than the one used
    // when the history is saved.
    for (const cCompletedTransfer& record : m_Completed)
        count += record.player.index != 0 && record.player.kind == kKindPlayer ? 1 : 0;
    return count;
}

int32_t cTransferList::CountOtherOffersForPlayer(const RecordRef& player, const cTransferOffer* except,
                                                 int32_t enough) const
{
    // One walk of the player's slots, stopped once the count is reached.
    int32_t count = 0;
    // Needed because the test below counts an offer before comparing with the limit, so a limit of
    // 0 could still answer 1.
    if (enough <= 0) return 0;
    // The offer found is ignored; the count is the result. With a limit of 3 and ten other offers,
    // the test accepts the third and the walk ends there with 3.
    FindForPlayer(player, nullptr, [&](const cTransferOffer& o) {
        count += &o != except ? 1 : 0;
        return count >= enough;
    });
    return count;
}

// --- Adding

bool cTransferList::KeyInUse(uint16_t id) const
{
    // Comparing the index alone is enough, since AddOffer gives each key it issues the same kind.
    for (const cTransferOffer& o : m_Offers)
        if (o.InUse() && o.GetKey().index == id) return true;
    return false;
}

// Keys run 0 .. 0xFFFE and wrap; a key still held by a live offer is passed over, so FindByKey never finds
// two offers. The table holds 256 offers, so a free key is always near.
uint16_t cTransferList::IssueKey()
{
    // If the next key is 0xFFFE and free, it is issued and the counter returns to 0. If it is
    // held, the loop goes on to 0 and upward. A counter set from outside to 0xFFFF also becomes 0,
    // since that value is above the last key.
    uint16_t id = m_NextId;
    while (id > kLastOfferId || KeyInUse(id))
        id = id >= kLastOfferId ? 0 : static_cast<uint16_t>(id + 1);
    m_NextId = id >= kLastOfferId ? 0 : static_cast<uint16_t>(id + 1);
    return id;
}

// Picks the offer in the lowest state, and on a tie the one in the earliest slot, because only a
// strictly lower state replaces the choice. Offers in the five states listed, those of the current
// manager's own club and those for players of human-run clubs are passed over. Null means that
// nothing may give way.
cTransferOffer* cTransferList::ChooseDisplaced()
{
    const RecordRef userClub = Game().users.GetCurrentClubRef();
    cTransferOffer* chosen = nullptr;
    for (cTransferOffer& o : m_Offers)
    {
        const uint32_t state = o.GetState();
        if (state == 2 || state == 5 || state == 10 || state == 11 || state == 14) continue;
        if (o.GetClub() == userClub) continue;
        const cPlayer* player = o.GetPlayer().GetPlayer();
        if (player && IsHumanRun(player->cPerson::GetClubRef())) continue;
        if (!chosen || state < chosen->GetState()) chosen = &o;
    }
    return chosen;
}

int32_t cTransferList::AddOffer(const cTransferOffer& offer)
{
    const cPlayer* player = offer.GetPlayer().GetPlayer();
    // The reference must both lead to a player and be of the player kind; otherwise nothing is
    // stored and no key is used up.
    if (!player || !offer.GetPlayer().IsPlayer()) return 0;
    cTransferOffer* slot = nullptr;
    // A player reference of kind 0 marks a free slot. The first one is taken, which decides the
    // offer's turn in the daily pass.
    for (cTransferOffer& o : m_Offers)
        if (o.GetPlayer().kind == 0)
        {
            slot = &o;
            break;
        }
    if (!slot)
    {
        const RecordRef userClub = Game().users.GetCurrentClubRef();
        // With the table full, a bid is refused if there is no current manager's club or if
        // another club makes it.
        if (!userClub.IsSet() || offer.GetClub() != userClub) return 0;
        slot = ChooseDisplaced();
        if (!slot) return 0;
        // The displaced offer goes first, so its key is free for the new one.
        slot->SetPlayer(RecordRef());
    }
    // Keyed before it is stored, so the new offer does not hold its own key against itself.
    const RecordRef key(IssueKey(), kKindTransferOffer);
    *slot = offer;
    // A valuation of -1 leaves the flag as the caller set it. The flag goes onto the stored copy,
    // so the caller's offer is unchanged.
    if (player->Fields().valuation != -1)
        slot->SetTransferFlags(static_cast<uint8_t>(slot->GetTransferFlags() | cTransferOffer::kFlagAskingPrice));
    // Must follow the copy above, which overwrites whatever key the slot had.
    slot->SetKey(key);
    // The index is told only now that the slot holds its new player; without this the searches by
    // player could miss the offer.
    m_ByPlayer.Note(m_Offers, slot);
    const uint32_t count = static_cast<uint32_t>(Count());
    // The peak only rises here; Reset is what takes it back to 0, and loading a game leaves it
    // alone.
    if (count > m_PeakCount) m_PeakCount = count;
    return 1;
}

int32_t cTransferList::SubmitOffer(const cTransferOffer& offer, int32_t mode)
{
    cUserManager* user = Game().users.FindUserByClub(offer.GetClub());
    const RecordRef player = offer.GetPlayer();
    // Clubs without a human manager have no shortlist, and the answer is then -1. Only mode 4
    // turns that into a failure; the modes that add an offer ignore it.
    const auto shortlist = [&] { return user ? user->AddToShortlist(player) : -1; };
    switch (mode)
    {
    case 1:
        // An offer the full table refused is not reported as made (nor the player shortlisted for it).
        if (AddOffer(offer) == 0) return 0;
        shortlist();
        return 1;
    case 2:
        shortlist();
        return 1;
    case 3:
    {
        const cPlayer* p = player.GetPlayer();
        // Checked before anything is stored, so a player without this status gets neither an offer
        // nor a place on the shortlist.
        if (!p || (p->GetSquadStatus() & cPlayer::kStatusContractEnding) == 0) return 0;
        // A copy, because the caller's offer is const and should not carry the flag.
        cTransferOffer preContract = offer;
        preContract.SetTransferFlags(
            static_cast<uint8_t>(preContract.GetTransferFlags() | cTransferOffer::kFlagPreContract));
        if (AddOffer(preContract) == 0) return 0; // refused, as above
        shortlist();
        return 1;
    }
    case 4:
        return shortlist() == -1 ? 0 : 1;
    case 5:
        if (user) user->RemoveFromShortlist(player);
        return 1;
    // An unknown mode changes nothing and still reports success.
    default:
        return 1;
    }
}

// --- Closing

void cTransferList::CloseOffersForPlayer(const RecordRef& player)
{
    // Despite the method's name the offers are not put in the closed state: each bidding club gets
    // a message and its offer then waits for the user.
    cInformer& informer = Game().informer;
    for (cTransferOffer* o = FindNextForPlayer(player, nullptr); o; o = FindNextForPlayer(player, o))
    {
        // Post may give no message. The offer's key as the subject is what later lets
        // DeleteMessagesForSubject remove the message when the offer is closed.
        if (cMessage* message = informer.Post(InformerPost{416, o->GetClub(), {o->GetKeyWord(), o->GetClub()}, {}, -1}))
            message->subject = o->GetKey();
        // 14 days of 1,440 minutes each.
        o->SetTimer(20160);
        o->SetState(cTransferOffer::kWaitingForUser);
    }
}

// Stopping early does not undo what was closed. With offers in states 1, 5, 12 and 4, the first is
// closed, the second passed over, the third ends the walk with 1 and the fourth stays as it was. A
// player without offers gives 0.
int32_t cTransferList::SettleRivalsForPlayer(const RecordRef& player)
{
    for (cTransferOffer* o = FindNextForPlayer(player, nullptr); o; o = FindNextForPlayer(player, o))
    {
        const uint32_t state = o->GetState();
        if (state == 1 || state == 3 || state == 4)
        {
            o->SetState(cTransferOffer::kClosed);
            o->SetTimer(0);
        }
        else if (state != 5)
            return 1;
    }
    return 0;
}

// Rivals are told apart by address, so pass the offer from the table itself. The inbox messages
// about them are left in place, unlike in CloseOffersOfPlayerExcept.
void cTransferList::CloseRivalOffers(const cTransferOffer& offer)
{
    for (cTransferOffer* o = FindNextForPlayer(offer.GetPlayer(), nullptr); o; o = FindNextForPlayer(offer.GetPlayer(), o))
        if (o != &offer)
        {
            o->SetState(cTransferOffer::kClosed);
            o->SetTimer(0);
        }
}

void cTransferList::CloseOffersByClub(const RecordRef& club)
{
    // Each search continues behind the offer just closed. That offer still matches the club, so
    // starting again from the first slot would never end.
    for (cTransferOffer* o = FindByClub(club); o; o = FindIf(o, [&](const cTransferOffer& x) { return x.GetClub() == club; }))
    {
        Game().informer.DeleteMessagesForSubject(o->GetKey());
        o->SetState(cTransferOffer::kClosed);
        o->SetTimer(0);
    }
}

void cTransferList::CloseOffersOfPlayerExcept(const RecordRef& player, const cTransferOffer* except)
{
    // With a null exception every offer for the player is closed, which is how CloseOffersOfPlayer
    // uses it.
    for (cTransferOffer* o = FindNextForPlayer(player, nullptr); o; o = FindNextForPlayer(player, o))
        if (o != except)
        {
            Game().informer.DeleteMessagesForSubject(o->GetKey());
            o->SetState(cTransferOffer::kClosed);
            o->SetTimer(0);
        }
}

void cTransferList::CloseOffer(const cContractOffer& offer)
{
    // The caller has only the contract part of an offer, which need not belong to this table.
    // Comparing addresses finds the slot without a downcast, and an offer from elsewhere changes
    // nothing.
    for (cTransferOffer& o : m_Offers)
        if (static_cast<const cContractOffer*>(&o) == &offer)
        {
            o.SetState(cTransferOffer::kClosed);
            o.SetTimer(0);
        }
}

// --- Daily pass

int32_t cTransferList::DailyUpdate(const int32_t* /*arg*/)
{
    // By slot, not by a walk from the last offer: a withdrawal frees its slot and the pass goes on.
    for (cTransferOffer& offer : m_Offers)
        if (offer.InUse() && offer.Process(0) == cTransferOffer::kWithdraw) offer.Withdraw();
    // The flag works once: the marks of all managers are cleared after the offers have been
    // processed, and the flag is dropped until it is set again.
    if (m_RecentListFlag)
    {
        cUsers& users = Game().users;
        for (int32_t i = 1; i <= users.GetHighestIndex(); ++i)
            if (cUserManager* user = users.Get(i)) user->ClearSaleListMarks();
        m_RecentListFlag = 0;
    }
    return 0;
}

// --- Completed transfers

cCompletedTransfer* cTransferList::AddCompletedTransfer(const RecordRef& player, const RecordRef& buyer,
                                                        const RecordRef& seller, int32_t fee)
{
    const uint32_t now = GameMinutesNow();
    // A record exactly 525,600 minutes old is still kept; one minute more and it may be
    // overwritten. The subtraction is unsigned, so a time later than now wraps to a huge age and
    // also counts as old.
    for (cCompletedTransfer& record : m_Completed)
        if (!record.InUse() || now - record.time > kMinutesPerYear)
        {
            record.Set(player, buyer, seller, fee);
            return &record;
        }
    return nullptr;
}

void cTransferList::AddTransferTallies() const
{
    const uint32_t now = GameMinutesNow();
    for (const cCompletedTransfer& record : m_Completed)
    {
        if (!record.player.IsPlayer() || now - record.time > kMinutesPerYear) continue;
        // Each side is looked up on its own, as a move may lack one: RecordDeparture stores no
        // buyer.
        if (cClub* buyer = record.buyer.GetClub()) buyer->AddPurchaseTally(record.fee);
        if (cClub* seller = record.seller.GetClub()) seller->AddSaleTally(record.fee);
    }
}

// --- Save game

int32_t cTransferList::SaveChunk(cSaveStream& stream)
{
    // Every slot up to the last offer in use, free ones empty, and the next key in the header: the daily pass
    // walks the slots in order and a new offer takes the first free one, so a loaded game must keep both to
    // go on as the saved one would have.
    int32_t count = 0;
    // The count is the last used slot plus one, not the number of offers. With offers in slots 0
    // and 3 it is 4, and slots 1 and 2 are written as empty records.
    for (int32_t i = 0; i < kSlotCount; ++i)
        if (m_Offers[static_cast<size_t>(i)].InUse()) count = i + 1;
    int32_t result = stream.BeginWriteChunk(kOffersTag, cTransferOffer::kSaveRecordSize, static_cast<uint16_t>(count),
                                            cSaveStream::kChunkCompressed, m_NextId);
    if (result != 0) return result;
    uint8_t record[cTransferOffer::kSaveRecordSize];
    const cTransferOffer empty = cTransferOffer::Empty();
    for (int32_t i = 0; i < count; ++i)
    {
        const cTransferOffer& offer = m_Offers[static_cast<size_t>(i)];
        // Any byte the record writer does not set is saved as zero instead of leftovers from the
        // previous offer.
        std::memset(record, 0, sizeof record);
        (offer.InUse() ? offer : empty).WriteSaveRecord(record);
        if ((result = stream.Write(record, sizeof record)) != 0) return result;
    }
    return 0;
}

int32_t cTransferList::LoadChunk(cSaveStream& stream)
{
    // Emptied before the chunk is opened, so a load that fails leaves no offers of the previous
    // game. Failing midway leaves the records read so far.
    m_Offers.assign(kSlotCount, cTransferOffer::Empty());
    // Noted afresh from whatever the chunk leaves in the slots.
    m_ByPlayer.MarkStale();
    m_TermsGenerator = kTermsSeed;
    int32_t result = stream.BeginReadChunk(kOffersTag);
    if (result != 0) return result;
    const SaveChunkHeader& header = stream.GetLastHeader();
    if (!ChunkIs(stream, kOffersTag)) return kSaveErrBadChunk;
    // The record size is checked only when there are records; an empty chunk goes straight on to
    // the key.
    if (header.recordCount > 0)
    {
        // More offers than slots cannot be taken in.
        if (header.recordSize != cTransferOffer::kSaveRecordSize || header.recordCount > kSlotCount)
            return kSaveErrBadChunk;
        uint8_t record[cTransferOffer::kSaveRecordSize];
        for (int32_t i = 0; i < header.recordCount; ++i)
        {
            if ((result = stream.Read(record, sizeof record)) != 0) return result;
            cTransferOffer& offer = m_Offers[static_cast<size_t>(i)];
            offer.ReadSaveRecord(record);
            if (!offer.InUse()) offer = cTransferOffer::Empty(); // a free slot
        }
    }
    // The saved next key, which issuing skips past any key still held.
    m_NextId = header.reserved > kLastOfferId ? 0 : header.reserved;
    if (header.reserved2 >= kOffersLayoutWithGenerator)
    {
        uint8_t generator[4];
        if ((result = stream.Read(generator, sizeof generator)) != 0) return result;
    }
    return 0;
}

bool cTransferList::NegotiationChance(float percent)
{
    // Each call takes a draw, even for a percent of 0, so the number and order of calls after
    // seeding decide every later answer.
    return GameRandom::NextFloat(m_TermsGenerator) * 100.0f < percent;
}

// Unlike the offers, empty records are left out, so after loading the history sits at the front
// and records may have changed position.
int32_t cTransferList::SaveCompletedChunk(cSaveStream& stream)
{
    int32_t count = 0;
    for (const cCompletedTransfer& record : m_Completed)
        count += record.player.index != 0 && record.player.kind != 0 ? 1 : 0;
    int32_t result = stream.BeginWriteChunk(kCompletedTag, cCompletedTransfer::kSaveRecordSize,
                                            static_cast<uint16_t>(count), cSaveStream::kChunkCompressed);
    if (result != 0) return result;
    uint8_t bytes[cCompletedTransfer::kSaveRecordSize];
    for (const cCompletedTransfer& record : m_Completed)
    {
        // Must be the same test as in the count above, or the header would announce a different
        // number of records than follows.
        if (record.player.index == 0 || record.player.kind == 0) continue;
        std::memset(bytes, 0, sizeof bytes);
        record.WriteSaveRecord(bytes);
        if ((result = stream.Write(bytes, sizeof bytes)) != 0) return result;
    }
    return 0;
}

int32_t cTransferList::LoadCompletedChunk(cSaveStream& stream)
{
    m_Completed.assign(kCompletedCount, cCompletedTransfer());
    int32_t result = stream.BeginReadChunk(kCompletedTag);
    if (result != 0) return result;
    const SaveChunkHeader& header = stream.GetLastHeader();
    if (!ChunkIs(stream, kCompletedTag)) return kSaveErrBadChunk;
    // Refused before anything is read, since each record goes into the history at its own number.
    if (header.recordCount > kCompletedCount) return kSaveErrCountNotOne;
    if (header.recordCount == 0) return 0;
    if (header.recordSize != cCompletedTransfer::kSaveRecordSize) return kSaveErrBadChunk;
    uint8_t bytes[cCompletedTransfer::kSaveRecordSize];
    for (int32_t i = 0; i < header.recordCount; ++i)
    {
        if ((result = stream.Read(bytes, sizeof bytes)) != 0) return result;
        m_Completed[static_cast<size_t>(i)].ReadSaveRecord(bytes);
    }
    return 0;
}

// --- The people's, the clubs' and the staff's questions

int32_t cTransferList::ValuePlayer(const cPlayer& player) const
{
    // The leading :: picks the free function; without it the name would mean this method.
    return static_cast<int32_t>(::ValuePlayer(&player, RecordRef(), false, true));
}

bool cTransferList::HasLiveOffer(const RecordRef& club, const RecordRef& player) const
{
    const cTransferOffer* offer = FindByPlayerAndClub(player, club);
    return offer && offer->GetState() != cTransferOffer::kClosed;
}

int32_t cTransferList::GetWindowStatus(const cClub& club, int32_t fullLastDay) const
{
    return club.GetTransferWindowStatus(fullLastDay);
}

void cTransferList::DropPlayer(const RecordRef& player)
{
    // An offer that is completing keeps its messages and deadline as well as its state.
    for (cTransferOffer* o = FindNextForPlayer(player, nullptr); o; o = FindNextForPlayer(player, o))
        if (o->GetState() != cTransferOffer::kCompletion)
        {
            Game().informer.DeleteMessagesForSubject(o->GetKey());
            o->SetState(cTransferOffer::kClosed);
            o->SetTimer(0);
        }
}

RecordRef cTransferList::FindOfferingClub(const RecordRef& player, uint32_t state) const
{
    const cTransferOffer* offer =
        FindForPlayer(player, nullptr, [&](const cTransferOffer& o) { return o.GetState() == state; });
    return offer ? offer->GetClub() : RecordRef();
}

int32_t cTransferList::GetFirstOfferState(const RecordRef& player) const
{
    const cTransferOffer* offer = FindNextForPlayer(player, nullptr);
    return offer ? static_cast<int32_t>(offer->GetState()) : -1;
}

// Broader in what it excludes than HasRivalInProgress: offers from the same club are passed over
// too, not just the offer itself.
bool cTransferList::HasOtherOfferAboveState5(const cContractOffer& offer) const
{
    return FindForPlayer(offer.GetPlayer(), nullptr, [&](const cTransferOffer& o) {
               return static_cast<const cContractOffer*>(&o) != &offer && o.GetClub() != offer.GetClub() &&
                      o.GetState() > 5;
           }) != nullptr;
}

void cTransferList::SetOfferTransferTerms(const cContractOffer& offer, uint32_t fee, int32_t upFrontPercent,
                                          int32_t instalments)
{
    // Matched by address as in CloseOffer; terms for an offer outside the table are dropped.
    for (cTransferOffer& o : m_Offers)
        if (static_cast<const cContractOffer*>(&o) == &offer)
        {
            o.SetFee(fee);
            o.SetPaymentSplit(upFrontPercent, instalments);
        }
}

void cTransferList::RecordDeparture(const RecordRef& player, const RecordRef& fromClub)
{
    // The answer is not used, so when the history has no record to give, the departure goes
    // unrecorded.
    AddCompletedTransfer(player, RecordRef(), fromClub, 0);
}

int32_t cTransferList::SubmitUserOffer(const RecordRef& player, const RecordRef& club, int32_t mode)
{
    // A temporary is enough, because AddOffer stores its own copy.
    return SubmitOffer(cTransferOffer(player, club), mode);
}

void cTransferList::ListPlayerForTransfer(cClub& club, const RecordRef& player, bool timed,
                                          cLentOutCounts& lentOut)
{
    const cPlayer* listed = player.GetPlayer();
    // A club that does not want the player, or a reference to no player, adds no bid.
    if (!listed || !club.WantsPlayer(player, &lentOut)) return;
    cTransferOffer offer(player, club.GetRef());
    offer.SetAskingTerms(100, 0);
    if (timed)
    {
        offer.SetTimer(4);
        offer.SetTransferFlags(static_cast<uint8_t>(offer.GetTransferFlags() | cTransferOffer::kFlagListingBid));
    }
    // The answer is ignored: a bid that a full table refuses is simply not made.
    AddOffer(offer);
}

void cTransferList::AskClubsToBid(const RecordRef& player)
{
    cClubs& clubs = Game().clubs;
    cLentOutCounts lentOut(Game().loans);
    // Numbering starts at 1 and includes the highest index; numbers without a club are skipped.
    for (int32_t i = 1; i <= clubs.GetHighestIndex(); ++i)
        if (cClub* club = clubs.Get(i)) ListPlayerForTransfer(*club, player, false, lentOut);
}

int32_t cTransferList::InviteListingBids(const RecordRef& player)
{
    cClubs& clubs = Game().clubs;
    cLentOutCounts lentOut(Game().loans);
    for (int32_t i = 1; i <= clubs.GetHighestIndex(); ++i)
        if (cClub* club = clubs.Get(i)) ListPlayerForTransfer(*club, player, true, lentOut);
    int32_t bids = 0;
    // Counts what the table holds after all clubs were asked, so earlier listing bids for the
    // player are included and refused ones are not.
    for (cTransferOffer* o = FindNextForPlayer(player, nullptr); o; o = FindNextForPlayer(player, o))
    {
        if ((o->GetTransferFlags() & cTransferOffer::kFlagListingBid) == 0) continue;
        // The sixth bid gives 6 > 6 and stands; the seventh is the first to be reset. With nine
        // bids three are reset, yet the answer is 9.
        if (++bids > kListingBidsKept) o->ResetTransferTerms();
    }
    return bids;
}
