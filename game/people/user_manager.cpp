/*
 * Keeps the state of a human manager: his club changes with their side effects, the reset, the
 * checksum and the fixed-layout save record. A club change first updates the base class, then runs
 * the leaving side for the old club and the joining side for the new one; resigning takes the same
 * path. Saving and loading share one template that moves the values in either direction, and the
 * base class handles its own part of the record afterwards. On a load a flag keeps the base
 * class's reset from wiping values just read. The saved line-up is applied last, because it needs
 * the club that the base part brings.
 */
#include "game/people/user_manager.h"
#include "game/world/game_core.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/random.h"
#include "engine/core/value_types.h"
#include "game/clubs/club.h"
#include "game/clubs/contracts.h"
#include "game/clubs/lineup.h"
#include "game/clubs/transfer_contract.h"
#include "game/clubs/tv_contract.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/people/player.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/record_transfer.h"
#include "game/world/save_record.h"

namespace
{
// Offsets of the "USER" record.
constexpr size_t kLedgerAt = 128;
// These offsets are the save format, so moving one breaks existing records. The sale arrays show
// the packing: 704 + 10 references of 4 bytes = 744, + 10 countdown bytes = 754, + 10 mark bytes =
// 764.
constexpr size_t kCurrentUserFlagAt = 628;
constexpr size_t kApplicationsAt = 632;
constexpr size_t kClubsManagedAt = 700;
constexpr size_t kSaleListAt = 704;
constexpr size_t kSaleCountdownsAt = 744;
constexpr size_t kSaleMarksAt = 754;
constexpr size_t kLastWindowAt = 764;
constexpr size_t kRecordPurchaseAt = 768;
constexpr size_t kRecordSaleAt = 792;
constexpr size_t kShortlistAt = 816;
constexpr size_t kPendingStaffAt = 1216;
constexpr size_t kEarningsAt = 1240;
constexpr size_t kCountdownAt = 1244;
constexpr size_t kFlagA0At = 1245;
constexpr size_t kFlagA1At = 1246;
constexpr size_t kSeedAt = 1247;
constexpr size_t kBudgetAt = 1248;
constexpr size_t kPacked1At = 1252;
constexpr size_t kPacked2At = 1256;
constexpr size_t kSpareAt = 1260;
constexpr size_t kLineupAt = 1272;
constexpr size_t kTacticsAt = 1432;
constexpr size_t kHonoursAt = 5800;
constexpr size_t kOptionsAt = 6652;
constexpr size_t kSetPieceAt = 6676;
constexpr size_t kTrendAt = 6716;
constexpr size_t kBalanceAt = 6720;
constexpr size_t kBookmarksAt = 6724;
constexpr size_t kBookmarkCountAt = 6844;
// 16 entries of 4 bytes fill 632 to 696, which stays below the next field at 700.
constexpr int32_t kApplicationsSaved = 16;
// The tactic slots are placed in the record by this stride, so both classes must agree on it.
static_assert(cTactic::kSaveRecordSize == cUserManager::kTacticRecordSize);

// Bits [from, from + count) of value, moved to position to.
constexpr uint32_t Move(uint32_t value, int32_t from, int32_t count, int32_t to)
{
    // Move(value, 13, 7, 23) takes bits 13..19 to bits 23..29. The count must stay below 32, as a
    // shift by the full width is undefined.
    return ((value >> from) & ((1u << count) - 1)) << to;
}

void CopyName(char (&out)[cUserManager::kNameSize], const char* text)
{
    // Clearing the whole buffer and copying at most one byte less than its size keeps the name
    // terminated even when it is cut. A null text leaves the name empty.
    std::memset(out, 0, sizeof out);
    if (text) std::strncpy(out, text, sizeof out - 1);
}

bool HasNonBlank(const char* text)
{
    for (; *text; ++text)
        if (*text != ' ') return true;
    return false;
}

// -1 (none) before the week ahead of his club's season, and when fewer than 15 match days of its league are
// left; else the review runs two days after he joins.
int8_t BoardReviewCountdownAtJoin(const cClub& club)
{
    // A club whose league reference is of another kind gets no review, and neither does one asked
    // about outside a game.
    const RecordRef leagueRef = club.GetLeagueRef();
    const cPnPComp* league = leagueRef.IsOfKind(kKindLeague) ? leagueRef.GetLeague() : nullptr;
    if (!league || !g_GameCore) return -1;
    const cGameCore& game = Game();
    // Game minutes, unsigned: a season not dated yet (start 0) lies ahead too.
    if (game.clock.GetTime() < league->GetSeasonStart() - 10080u) return -1;
    const cCompStage* stage = game.compSystem.GetStageOfComp(league->GetNumber());
    // 15 match days left still give a countdown of 2, while 14 give -1. A league without a stage
    // gives -1 as well.
    return stage && stage->CountRemainingMatchDays(game.clock.GetDate()) >= 15 ? 2 : -1;
}

uint32_t RefSum(const RecordRef& ref)
{
    // The kind goes into the top byte, so two references with the same index but different kinds
    // add different amounts. Kind 1 with index 5 gives 16777221.
    return (static_cast<uint32_t>(ref.kind) << 24) + ref.index;
}
} // namespace

cUserManager* GetCurrentUserManager()
{
    return g_GameCore ? Game().users.GetCurrentUser() : nullptr;
}

bool PostUserMessage(int32_t type, const RecordRef& about, const RecordRef& arg)
{
    // Needs a running game, since the informer is reached without a check. The result tells
    // whether the informer produced a post.
    InformerPost post;
    post.type = type;
    post.about = about;
    post.args[0] = arg;
    return Game().informer.Post(post) != nullptr;
}

UserJobClubFacts GetClubJobFacts(const cClub& club)
{
    UserJobClubFacts facts;
    facts.availableToHuman = club.GetSeasonLeagueState() != 2;
    return facts;
}

cUserManager::cUserManager()
{
    m_Applications.Allocate(kApplicationCapacity);
    ClearLists();
    Reset();
    SetTacticRef(RecordRef(1, kKindTactic));
    // The reset has emptied his slots; they start as copies of the game's tactics.
    if (cTactics* tactics = g_GameCore ? &Game().tactics : nullptr)
        for (int32_t i = 0; i < kTacticSlotCount; ++i)
            if (const cTactic* slot = tactics->GetSlot(i)) m_Tactics[i] = *slot;
}

cUserManager::~cUserManager()
{
    // Reset allocates the applications anew, so the list is released once more after it.
    Reset();
    m_Applications.Reset();
}

void cUserManager::ClearLists()
{
    std::fill(std::begin(m_Shortlist), std::end(m_Shortlist), RecordRef());
    std::fill(std::begin(m_PendingStaff), std::end(m_PendingStaff), RecordRef());
    std::fill(std::begin(m_SaleList), std::end(m_SaleList), RecordRef());
    // 255 is the empty countdown; the checksum reads these bytes as signed and so counts it as -1.
    std::fill(std::begin(m_SaleCountdowns), std::end(m_SaleCountdowns), uint8_t{255});
    std::fill(std::begin(m_SaleMarks), std::end(m_SaleMarks), uint8_t{0});
    std::fill(std::begin(m_SetPieceOrder), std::end(m_SetPieceOrder), RecordRef());
    std::fill(std::begin(m_Bookmarks), std::end(m_Bookmarks), FlowBookmark());
    m_BookmarkCount = 0;
}

void cUserManager::Reset()
{
    // ReadRecord sets this flag around the base class's read. Clearing everything here at that
    // point would lose the names, ledger, lists and tactics it has just loaded.
    if (m_ReadingRecord)
    {
        // The computer-manager part's own reset during a read: what was read before it stays.
        cManager::Reset();
        return;
    }
    cManager::Reset();
    m_FlagsB &= ~kFinanceMarks;
    m_FinanceTrendScore = 0;
    m_LastReviewedBalance = 0.0f;
    m_ClubsManaged = 0;

    std::memset(m_FirstName, 0, sizeof m_FirstName);
    std::memset(m_Surname, 0, sizeof m_Surname);
    m_Ledger.Reset();

    m_FlagsA &= ~(kA0 | kA1 | kInCompetitionAtJoin | kA27 | kVoteOfConfidence);
    m_PersonalEarnings = 0;
    m_LastWindowStatus = 0;
    m_BoardReviewCountdown = -1;
    std::fill(std::begin(m_Honours), std::end(m_Honours), HonourEntry());
    m_FlagsB &= ~kB2;
    m_Spare1 = m_Spare2 = 0;
    m_Spare3 = 0;
    m_Spare4 = 255;
    m_Spare5 = 65535;

    m_FlagsB &= ~kPressState;
    // The flag lines further down run after this one, so where their bits overlap with these masks
    // the later lines decide.
    m_FlagsA = (m_FlagsA & ~kAKeptClear) | kAKeptSet;

    ClearLists();
    m_RecordPurchase.Clear();
    m_RecordSale.Clear();

    // Calls the base version on purpose: this class's own would copy players between tactic slots
    // and push the result into the club's line-up, while the slots are being emptied here.
    cManager::SetTacticRef(RecordRef(1, kKindTactic));
    for (cTactic& slot : m_Tactics)
        slot.Reset();
    m_MatchOption1 = 1;
    m_MatchOption2 = 2;
    std::fill(std::begin(m_Fractions), std::end(m_Fractions), 0.5f);

    std::fill(std::begin(m_SmallValues), std::end(m_SmallValues), 0);
    m_ClubProfileSeed = 0;
    m_TransferBudget = 0;
    m_CurrentUserFlag = 0;
    m_FlagsA = (m_FlagsA & ~(kPaidSackings | kA6 | kA7 | kA9 | kA10)) | kA2 | kA3 | kJoined;

    const int32_t days = g_GameCore ? Game().clock.GetDate().GetDaysInMonth() : 0;
    // Picks a day within the current month: with 31 days and a random value of 40 the result is 1
    // + 9 = 10. Without a game there is no month to ask, and the day is 13.
    m_JobOfferDay = days > 0 ? static_cast<uint8_t>(1 + NextRandom() % static_cast<uint32_t>(days)) : 13;

    m_Applications.Reset();
    m_Applications.Allocate(kApplicationCapacity);
    m_FlagsA |= kA29 | kA30;
    m_FlagsB = (m_FlagsB & ~(kB0 | kB1 | kB7)) | kB6;

    m_Conversation.Reset();
    m_Centres.Reset();
    // Drops a line-up still waiting from an earlier load, so that it can't be applied to this
    // fresh state.
    m_HasSavedLineup = false;
}

void cUserManager::SetRef(const RecordRef& ref)
{
    cManager::SetRef(ref);
    // The conversation is keyed by its owner's reference and must follow each change of it.
    // ReadRecord sets the key again once the base part is loaded.
    m_Conversation.SetOwnerKey(ref);
}

// --- Names
// -------------------------------------------------------------------------------------------------------------

std::string cUserManager::FormatFullName() const
{
    // A first name that is empty or all spaces is left out together with the separating space, so
    // the result doesn't start with a blank.
    if (!HasNonBlank(m_FirstName)) return m_Surname;
    return std::string(m_FirstName) + " " + m_Surname;
}

std::string cUserManager::FormatShortName() const
{
    if (!HasNonBlank(m_FirstName)) return m_Surname;
    // "Anna" and "Berg" give "A Berg".
    return std::string(1, m_FirstName[0]) + " " + m_Surname;
}

const char* cUserManager::SetNames(const char* first, const char* surname)
{
    CopyName(m_FirstName, first);
    CopyName(m_Surname, surname);
    // The answer points just past the terminator of the caller's surname, where a following string
    // would start in packed text. It is measured on the full text, not on the copy that may have
    // been cut.
    return surname ? surname + std::strlen(surname) + 1 : nullptr;
}

// --- Club, tactic and job security
// ------------------------------------------------------------------------------------

void cUserManager::SetClub(const RecordRef& club)
{
    // The old reference is saved first because the base call overwrites it. Setting the same club
    // again does nothing, so the leave and join effects don't run twice. An empty new reference
    // runs the leaving side alone, as in Resign.
    const RecordRef old = GetClubRef();
    if (club == old) return;
    cManager::SetClub(club);
    if (old.IsOfKind(kKindClub)) OnLeaveClub(old);
    if (club.IsOfKind(kKindClub)) OnJoinClub(club);
}

void cUserManager::SetTacticRef(const RecordRef& tactic)
{
    // The old slot must be looked up before the base call changes the index it is found by.
    const cTactic* old = GetTacticSlot(GetTacticRef().index);
    cManager::SetTacticRef(tactic);
    const cClub* club = GetClub();
    cLineup* lineup = club ? club->GetLineup() : nullptr;
    cTactic* slot = GetTacticSlot(tactic.index);
    // Without a club line-up, or for an index with no slot, only the reference changes.
    if (!lineup || !slot) return;
    // The chosen players move over to the new tactic, so switching tactic changes the formation
    // without losing the selection. The line-up is set from the slot only after that.
    if (old) slot->CopyPlayersFrom(*old);
    lineup->SetFromTactic(slot);
}

int32_t cUserManager::IsContractOlderThan90Days() const
{
    PersonContract contract;
    // A manager without a contract counts as past the limit.
    if (!GetContract(contract)) return 1;
    // The clock runs in minutes: 90 days * 24 * 60 = 129600. Exactly 90 days already counts as
    // older.
    return Game().clock.GetTime() - contract.start >= 129600u ? 1 : 0;
}

void cUserManager::OnLeaveClub(const RecordRef& old)
{
    // The base class already holds the new club at this point, so the old one has to be reached
    // through the parameter.
    cClub* club = old.GetClub();
    // His bids and loan requests for the old club end with him.
    if (g_GameCore)
    {
        Game().transfers.CloseOffersByClub(old);
        Game().loans.CloseEntriesOfBorrower(old);
        // The players' contracts are the human side's business; his own contract with the club ends too.
        Game().contracts.RemoveAllPlayerContracts();
        Game().contracts.RemoveOfKindAndClub(kKindUser, old);
    }
    if (cTvContract* tv = g_GameCore ? Game().GetTvContract() : nullptr) tv->active = false;
    if (club)
    {
        // The ledger is detached while the old club still exists; without a club record there is
        // nothing to detach from, and the ledger is simply reset.
        m_Ledger.DetachFromClub();
        club->SetHumanManaged(false);
        club->SetDailyUpdateFlag(true);
        const RecordRefList& squad = club->Personnel().GetSquad();
        // The valuations of the squad are put back to -1, so none set during his time stays behind
        // at the club.
        for (int32_t i = 0; i < squad.GetLength(); ++i)
            if (cPlayer* player = squad.Get(i).IsPlayer() ? squad.Get(i).GetPlayer() : nullptr)
                player->Fields().valuation = -1;
        // A release through the club has already put a computer manager in his place.
        if (club->Personnel().GetManagerRef() == GetRef()) club->Personnel().ReplaceHumanManager();
    }
    else
        m_Ledger.Reset();

    // What follows belongs to the old club: the competition mark, the pending board review, the
    // set-piece takers, the record deals and the centres. The shortlist is kept, and a join weeds
    // it.
    m_FlagsA &= ~(kA0 | kInCompetitionAtJoin);
    m_BoardReviewCountdown = -1;
    std::fill(std::begin(m_SetPieceOrder), std::end(m_SetPieceOrder), RecordRef());
    m_RecordPurchase.Clear();
    m_RecordSale.Clear();
    m_Centres.Release();
}

void cUserManager::OnSeasonStart()
{
    cClub* club = GetClubRef().GetClub();
    const cPnPComp* league = club ? club->GetLeagueRef().GetLeague() : nullptr;
    // The target is cleared only for a club in a running league whose current round is a league
    // round; in other cases it stays as it was.
    if (!league || !league->IsRunningLeague() || league->GetRoundType() != cCompStage::kRoundLeague) return;
    club->SetBoardTarget(0);
}

void cUserManager::OnJoinClub(const RecordRef& ref)
{
    // While a save stream is at work the club reference is set without these effects. Otherwise
    // loading a manager would create contracts, hire staff and count another club for him.
    if (g_GameCore && Game().saveStream.IsBusy()) return;
    cClub* club = ref.GetClub();

    if (club)
    {
        CreateSquadContracts(ref);
        club->SetHumanManaged(true);
        club->SetDailyUpdateFlag(true);
        g_ScreenClubRef = ref;
    }
    // The global log user is moved along only when it stands for this manager, so another user's
    // join leaves it alone.
    if (g_LogUser.GetUserRef() == GetRef()) g_LogUser.MoveToClub(ref);
    if (club) club->Personnel().HireStartingStaff();
    m_Centres.Setup(ref);
    if (club) m_Ledger.AttachToClub(ref);
    if (cTvContract* tv = club ? Game().GetTvContract() : nullptr) tv->active = true;

    // The line-up first plays the game's tactic of his tactic index; filling his own slot then picks it again
    // from that slot.
    if (cLineup* lineup = club ? club->GetLineup() : nullptr)
    {
        // The order matters: the line-up needs its club before a tactic is set, and the automatic
        // pick works on that tactic.
        lineup->SetClubRef(ref);
        cTactic* gameSlot = Game().tactics.GetSlot(GetTacticRef().index);
        lineup->SetTactic(gameSlot);
        lineup->AutoPick(gameSlot, kKindTactic, cTactic::kSubstituteCount, club->GetLeagueRef());
    }
    FillTacticFromLineup();
    // Runs after the fill above, since it reads the set-piece takers out of the tactic just
    // filled.
    TakeSetPieceOrderFromTactic();

    if (club)
        for (RecordRef& entry : m_Shortlist)
            if (entry.IsSet() && club->Personnel().GetSquad().Contains(entry)) entry = RecordRef();

    // The board reviews its expectations two days into a season he joins with 15 match days or more to play.
    m_BoardReviewCountdown = club ? BoardReviewCountdownAtJoin(*club) : -1;

    m_FlagsA &= ~(kA0 | kA1 | kA6 | kA7);
    // The base fields are changed in a copy and written back in one go. The match counters start
    // at 0, and the present job security becomes the value later reviews compare against.
    Fields fields = GetFields();
    std::fill(std::begin(fields.matchCounters), std::end(fields.matchCounters), 0u);
    fields.jobSecurityAtReview = fields.jobSecurity;
    // The clamp keeps the value in 1..100 before the unsigned cast, so a rating of 0 or less is
    // stored as 1.
    if (club) fields.clubQuality = static_cast<uint32_t>(std::clamp(club->GetRating(), 1, 100));
    SetFields(fields);
    PersonContract contract;
    // Without a contract the wage and the initialised mark stay unchanged.
    if (GetContract(contract))
    {
        SetWage(contract.wage);
        SetInitialised(1);
    }

    const bool inCompetition = g_GameCore && Game().compDefinitions.IsClubInEurope(ref) != 0;
    // The competition mark is cleared first and set again only when this club qualifies, so a mark
    // from an earlier club can't survive.
    m_FlagsA = (m_FlagsA | kJoined) & ~kInCompetitionAtJoin;
    if (inCompetition) m_FlagsA |= kInCompetitionAtJoin;

    if (club) m_TransferBudget = club->GetTransferBudget();
    // The job offers and other waiting job messages are answered by the join.
    if (g_GameCore) Game().informer.DismissAndDeleteTimed();
    ++m_ClubsManaged;
    // The finance review starts from nothing at the new club; a trend built on the old club's
    // balance would mean nothing here.
    m_FlagsB &= ~kFinanceMarks;
    m_FinanceTrendScore = 0;
    m_LastReviewedBalance = 0.0f;
}

void cUserManager::Resign()
{
    // The pointer is fetched before SetClub empties the reference, because the club is still
    // needed afterwards.
    cClub* club = GetClub();
    if (club) club->Personnel().RemovePerson(GetRef(), 0);
    // Triggers OnLeaveClub. RemovePerson has run by then, and the check there against the club's
    // manager reference avoids a second replacement.
    SetClub(RecordRef());
    if (club)
    {
        club->StartManagerProtection();
        Game().informer.PurgeMessagesFor(club->GetRef());
    }
}

// --- Checksum
// ----------------------------------------------------------------------------------------------------------

int32_t cUserManager::GetChecksum() const
{
    // Everything is summed as unsigned, where overflow wraps in a defined way. Bookmarks, match
    // options, fractions and the finance trend are not part of the sum, so a change in them goes
    // unnoticed here.
    uint32_t sum = static_cast<uint32_t>(cManager::GetChecksum());
    sum += static_cast<uint32_t>(TextByteSum(m_FirstName)) + static_cast<uint32_t>(TextByteSum(m_Surname));
    sum += m_Ledger.GetChecksum() + m_CurrentUserFlag;
    for (int32_t i = 0; i < m_Applications.GetLength(); ++i)
    {
        // An entry counts as its low 16 bits plus the flag in bit 16: 0x10005 adds 5 + 1 = 6.
        const uint32_t entry = m_Applications.GetRaw(i);
        sum += (entry & 0xFFFF) + ((entry >> 16) & 1);
    }
    for (int32_t i = 0; i < kSaleListSize; ++i)
        sum += m_SaleList[i].index + static_cast<uint32_t>(static_cast<int8_t>(m_SaleCountdowns[i])) +
               m_SaleMarks[i];
    for (const RecordRef& entry : m_Shortlist)
        sum += entry.index;
    // These are bits 0..3, bits 12..26 and two named flags. Each set bit adds 1 wherever it
    // stands, so exchanging two of them leaves the sum the same.
    constexpr uint32_t kCountedBits = 0xFu | kA10 | (0x7FFFu << 12) | kVoteOfConfidence;
    sum += static_cast<uint32_t>(std::popcount(m_FlagsA & kCountedBits));
    // These two pairs of bits count as numbers from 0 to 3, not as single flags.
    sum += Move(m_FlagsA, 4, 2, 0) + Move(m_FlagsA, 29, 2, 0);
    // The sign is kept on the way to unsigned, so a countdown of -1 lowers the sum by 1.
    sum += static_cast<uint32_t>(static_cast<int32_t>(m_BoardReviewCountdown));
    for (int32_t value : m_SmallValues)
        sum += static_cast<uint32_t>(value);
    sum += static_cast<uint32_t>(m_TransferBudget) + static_cast<uint32_t>(m_PersonalEarnings) +
           static_cast<uint32_t>(m_LastWindowStatus);
    for (const RecordRef& staff : m_PendingStaff)
        sum += staff.index;
    for (const HonourEntry& honour : m_Honours)
        sum += honour.competition + honour.club.index + honour.year;
    for (const cTactic& slot : m_Tactics)
        sum += slot.GetPlacesChecksum();
    for (const RecordRef& entry : m_SetPieceOrder)
        sum += RefSum(entry);
    sum += m_RecordPurchase.GetChecksum() + m_RecordSale.GetChecksum();
    sum += Move(m_FlagsB, 6, 1, 0) + Move(m_FlagsB, 7, 1, 0) + Move(m_FlagsB, 0, 2, 0);
    return static_cast<int32_t>(sum);
}

// --- Saved values
// ------------------------------------------------------------------------------------------------------

cUserManager::SavedValues cUserManager::GetSavedValues() const
{
    // The flag words, applications, bookmarks, ledger and tactics are not included in this copy. A
    // value added here also needs its line in SetSavedValues, or it is lost on the way back.
    SavedValues v;
    std::copy(std::begin(m_SaleList), std::end(m_SaleList), v.saleList);
    std::copy(std::begin(m_SaleCountdowns), std::end(m_SaleCountdowns), v.saleCountdowns);
    std::copy(std::begin(m_SaleMarks), std::end(m_SaleMarks), v.saleMarks);
    v.lastWindowStatus = m_LastWindowStatus;
    std::copy(std::begin(m_Shortlist), std::end(m_Shortlist), v.shortlist);
    std::copy(std::begin(m_PendingStaff), std::end(m_PendingStaff), v.pendingStaff);
    std::copy(std::begin(m_SetPieceOrder), std::end(m_SetPieceOrder), v.setPieceOrder);
    std::copy(std::begin(m_Honours), std::end(m_Honours), v.honours);
    v.recordPurchase = m_RecordPurchase;
    v.recordSale = m_RecordSale;
    v.personalEarnings = m_PersonalEarnings;
    v.matchOption1 = m_MatchOption1;
    v.matchOption2 = m_MatchOption2;
    std::copy(std::begin(m_Fractions), std::end(m_Fractions), v.fractions);
    v.clubProfileSeed = m_ClubProfileSeed;
    v.transferBudget = m_TransferBudget;
    v.boardReviewCountdown = m_BoardReviewCountdown;
    v.spare1 = m_Spare1;
    v.spare2 = m_Spare2;
    v.spare3 = m_Spare3;
    v.spare4 = m_Spare4;
    v.spare5 = m_Spare5;
    std::copy(std::begin(m_SmallValues), std::end(m_SmallValues), v.smallValues);
    v.clubsManaged = m_ClubsManaged;
    v.financeTrendScore = m_FinanceTrendScore;
    v.lastReviewedBalance = m_LastReviewedBalance;
    return v;
}

void cUserManager::SetSavedValues(const SavedValues& v)
{
    // Plain assignment with no side effects: no club, line-up or message is touched, and no range
    // is checked.
    std::copy(std::begin(v.saleList), std::end(v.saleList), m_SaleList);
    std::copy(std::begin(v.saleCountdowns), std::end(v.saleCountdowns), m_SaleCountdowns);
    std::copy(std::begin(v.saleMarks), std::end(v.saleMarks), m_SaleMarks);
    m_LastWindowStatus = v.lastWindowStatus;
    std::copy(std::begin(v.shortlist), std::end(v.shortlist), m_Shortlist);
    std::copy(std::begin(v.pendingStaff), std::end(v.pendingStaff), m_PendingStaff);
    std::copy(std::begin(v.setPieceOrder), std::end(v.setPieceOrder), m_SetPieceOrder);
    std::copy(std::begin(v.honours), std::end(v.honours), m_Honours);
    m_RecordPurchase = v.recordPurchase;
    m_RecordSale = v.recordSale;
    m_PersonalEarnings = v.personalEarnings;
    m_MatchOption1 = v.matchOption1;
    m_MatchOption2 = v.matchOption2;
    std::copy(std::begin(v.fractions), std::end(v.fractions), m_Fractions);
    m_ClubProfileSeed = v.clubProfileSeed;
    m_TransferBudget = v.transferBudget;
    m_BoardReviewCountdown = v.boardReviewCountdown;
    m_Spare1 = v.spare1;
    m_Spare2 = v.spare2;
    m_Spare3 = v.spare3;
    m_Spare4 = v.spare4;
    m_Spare5 = v.spare5;
    std::copy(std::begin(v.smallValues), std::end(v.smallValues), m_SmallValues);
    m_ClubsManaged = v.clubsManaged;
    m_FinanceTrendScore = v.financeTrendScore;
    m_LastReviewedBalance = v.lastReviewedBalance;
}

// --- "USER" record
// -----------------------------------------------------------------------------------------------------

template <class IO> void cUserManager::TransferRecord(IO& io)
{
    // One body serves both directions: io either copies the member into the record or the record
    // into the member. Where the two differ, IO::kLoading selects the branch at compile time, so a
    // field's offset is written once for both.
    io.Text(0, m_FirstName, kNameSize);
    io.Text(64, m_Surname, kNameSize);
    if constexpr (IO::kLoading)
        m_Ledger.ReadImage(io.At(kLedgerAt));
    else
        m_Ledger.WriteImage(io.At(kLedgerAt));
    io.U8(kCurrentUserFlagAt, m_CurrentUserFlag);

    // The applications: the used entries in order; an empty entry read back is dropped.
    for (int32_t i = 0; i < kApplicationsSaved; ++i)
    {
        const size_t at = kApplicationsAt + 4 * static_cast<size_t>(i);
        // When saving, unused places are written as 0, so old bytes in the buffer can't come back
        // as entries. When loading, the 0 is only a start value that io overwrites.
        uint32_t entry =
            !IO::kLoading && i < m_Applications.GetLength() ? m_Applications.GetRaw(i) & 0x1FFFFu : 0;
        io.U32(at, entry);
        // An entry is 17 bits wide: a number in the low 16 and a flag in bit 16. 0x10000 has the
        // flag but no number and is dropped. The list must be empty before a load, since entries
        // are appended.
        if (IO::kLoading && (entry & 0xFFFF) != 0) m_Applications.AppendRaw(entry & 0x1FFFFu);
    }
    for (int32_t i = 0; i < kBookmarkCount; ++i)
    {
        FlowBookmark& mark = m_Bookmarks[i];
        const size_t at = kBookmarksAt + 8 * static_cast<size_t>(i);
        // The node passes through a local so that the mask can be applied to what was read before
        // it reaches the member.
        uint32_t node = mark.node;
        io.U32(at, node);
        if constexpr (IO::kLoading) mark.node = node & kBookmarkNodeBits;
        io.Ref(at + 4, mark.ref);
    }
    io.U32(kBookmarkCountAt, m_BookmarkCount);

    io.S32(kClubsManagedAt, m_ClubsManaged);
    io.Refs(kSaleListAt, m_SaleList, kSaleListSize);
    io.Bytes(kSaleCountdownsAt, m_SaleCountdowns, kSaleListSize);
    io.Bytes(kSaleMarksAt, m_SaleMarks, kSaleListSize);
    io.Refs(kShortlistAt, m_Shortlist, kShortlistSize);
    io.Refs(kPendingStaffAt, m_PendingStaff, kPendingStaffSize);
    io.S32(kTrendAt, m_FinanceTrendScore);
    io.F32(kBalanceAt, m_LastReviewedBalance);
    io.S32(kLastWindowAt, m_LastWindowStatus);
    io.S32(kEarningsAt, m_PersonalEarnings);
    io.S8(kCountdownAt, m_BoardReviewCountdown);

    // The state flags and the small values, packed at the save edge.
    uint8_t a0 = static_cast<uint8_t>(m_FlagsA & 1);
    uint8_t a1 = static_cast<uint8_t>((m_FlagsA >> 1) & 1);
    const auto small = [this](int32_t i) { return static_cast<uint32_t>(m_SmallValues[i]) & 7; };
    // The small values are stored in the order 0, 1, 3, 2, three bits each, so only 0..7 survives
    // a save: 9 would come back as 1. This word uses all 32 bits; a new flag has to go into the
    // second one.
    uint32_t packed1 = small(0) | small(1) << 3 | small(3) << 6 | small(2) << 9 | Move(m_FlagsA, 2, 1, 12) |
                       Move(m_FlagsA, 3, 1, 13) | Move(m_FlagsA, 26, 1, 14) | Move(m_FlagsA, 12, 1, 15) |
                       Move(m_FlagsA, 4, 2, 16) | Move(m_FlagsA, 6, 1, 18) | Move(m_FlagsA, 8, 4, 19) |
                       Move(m_FlagsA, 13, 7, 23) | Move(m_FlagsA, 21, 2, 30);
    // Bits 0..22 are in use here, the last eight of them for bits 8..15 of the second flag word.
    // Bits 23..31 are written as 0.
    uint32_t packed2 = Move(m_FlagsA, 20, 1, 0) | Move(m_FlagsA, 23, 3, 1) | Move(m_FlagsA, 28, 1, 4) |
                       Move(m_FlagsA, 29, 2, 5) | Move(m_FlagsB, 0, 2, 7) | Move(m_FlagsB, 2, 1, 9) |
                       Move(m_FlagsB, 3, 3, 10) | Move(m_FlagsB, 6, 1, 13) | Move(m_FlagsB, 7, 1, 14) |
                       Move(m_FlagsB, 8, 8, 15);
    io.U8(kFlagA0At, a0);
    io.U8(kFlagA1At, a1);
    io.U32(kPacked1At, packed1);
    io.U32(kPacked2At, packed2);
    if constexpr (IO::kLoading)
    {
        // Each Move undoes one from the packing above with its two positions exchanged: bits
        // 13..19 went to 23..29 and return from there. Any change to the packing needs the same
        // change here.
        const uint32_t a = (a0 & 1u) | (a1 & 1u) << 1 | Move(packed1, 12, 1, 2) | Move(packed1, 13, 1, 3) |
                           Move(packed1, 16, 2, 4) | Move(packed1, 18, 1, 6) | Move(packed1, 19, 4, 8) |
                           Move(packed1, 15, 1, 12) | Move(packed1, 23, 7, 13) | Move(packed2, 0, 1, 20) |
                           Move(packed1, 30, 2, 21) | Move(packed2, 1, 3, 23) | Move(packed1, 14, 1, 26) |
                           Move(packed2, 4, 1, 28) | Move(packed2, 5, 2, 29);
        // Bit 7 is never kept across a load; bits 27 and 31 are not saved.
        m_FlagsA = (m_FlagsA & (kA27 | kA31)) | a;
        const uint32_t b = Move(packed2, 7, 2, 0) | Move(packed2, 9, 1, 2) | Move(packed2, 10, 3, 3) |
                           Move(packed2, 13, 1, 6) | Move(packed2, 14, 1, 7) | Move(packed2, 15, 8, 8);
        // The upper 16 bits are not in the record, so they keep what they had before the load.
        m_FlagsB = (m_FlagsB & 0xFFFF0000u) | b;
        m_SmallValues[0] = static_cast<int32_t>(Move(packed1, 0, 3, 0));
        m_SmallValues[1] = static_cast<int32_t>(Move(packed1, 3, 3, 0));
        m_SmallValues[3] = static_cast<int32_t>(Move(packed1, 6, 3, 0));
        m_SmallValues[2] = static_cast<int32_t>(Move(packed1, 9, 3, 0));
    }

    io.U8(kSeedAt, m_ClubProfileSeed);
    io.S32(kBudgetAt, m_TransferBudget);
    io.U16(kSpareAt, m_Spare1);
    io.U16(kSpareAt + 2, m_Spare2);
    io.S32(kSpareAt + 4, m_Spare3);
    io.U8(kSpareAt + 8, m_Spare4);
    // The byte at offset 9 of this block is skipped, which puts the 16-bit value on an even
    // offset. The block ends at 1260 + 12 = 1272, where the line-up starts.
    io.U16(kSpareAt + 10, m_Spare5);

    // The club's line-up is written from the club; a read keeps it until the club is known.
    if constexpr (IO::kLoading)
    {
        // The raw bytes wait here until ApplySavedLineup, since the club reference arrives with
        // the base part, which is read later.
        io.Bytes(kLineupAt, m_SavedLineup, sizeof m_SavedLineup);
        m_HasSavedLineup = true;
    }
    else if (const cClub* club = GetClub(); club && club->GetLineup())
        club->GetLineup()->WriteSaveRecord(io.At(kLineupAt));
    for (int32_t i = 0; i < kTacticSlotCount; ++i)
    {
        const size_t at = kTacticsAt + kTacticRecordSize * static_cast<size_t>(i);
        if constexpr (IO::kLoading)
            m_Tactics[i].ReadSaveRecord(io.At(at), kTacticRecordSize);
        else
            m_Tactics[i].WriteSaveRecord(io.At(at), kTacticRecordSize);
    }
    for (int32_t i = 0; i < kHonourCount; ++i)
    {
        // An entry takes 8 bytes: the competition at 0, the club reference at 2 and the year at 6.
        // Bytes 1 and 7 are not touched.
        const size_t at = kHonoursAt + 8 * static_cast<size_t>(i);
        io.U8(at, m_Honours[i].competition);
        io.Ref(at + 2, m_Honours[i].club);
        io.U8(at + 6, m_Honours[i].year);
    }
    io.S32(kOptionsAt, m_MatchOption1);
    io.S32(kOptionsAt + 4, m_MatchOption2);
    for (int32_t i = 0; i < kFractionCount; ++i)
        io.F32(kOptionsAt + 8 + 4 * static_cast<size_t>(i), m_Fractions[i]);
    io.Refs(kSetPieceAt, m_SetPieceOrder, kSetPieceOrderSize);
    if constexpr (IO::kLoading)
    {
        m_RecordPurchase.ReadSaveRecord(io.At(kRecordPurchaseAt));
        m_RecordSale.ReadSaveRecord(io.At(kRecordSaleAt));
    }
    else
    {
        m_RecordPurchase.WriteSaveRecord(io.At(kRecordPurchaseAt));
        m_RecordSale.WriteSaveRecord(io.At(kRecordSaleAt));
    }
}

int32_t cUserManager::WriteRecord(cSaveStream& stream, uint8_t* record, size_t size)
{
    // A buffer that is too small is refused before anything is written to it.
    if (!record || size < kUserRecordSize) return kErrNoRecord;
    cRecordWriter out(record, kUserRecordSize);
    cRecordSave io(out);
    TransferRecord(io);
    // The base class's part sits inside the same record at its own offset and is written after
    // this class's fields.
    return WriteRecordInto(stream, record, kUserRecordSize, kManagerRecordOffset);
}

int32_t cUserManager::ReadRecord(cSaveStream& stream, const uint8_t* record, size_t size)
{
    if (!record || size < kUserRecordSize) return kErrNoRecord;
    // The applications are emptied first because the transfer appends to them; a second read would
    // otherwise add to the first.
    m_Applications.Reset();
    m_Applications.Allocate(kApplicationCapacity);
    cRecordReader in(record, kUserRecordSize);
    cRecordLoad io(in);
    TransferRecord(io);

    // Holds only for the base read, whose reset then leaves this class's values alone. It must be
    // cleared straight after, or later resets would stay partial.
    m_ReadingRecord = true;
    const int32_t result =
        cManager::ReadRecord(stream, record + kManagerRecordOffset, kUserRecordSize - kManagerRecordOffset);
    m_ReadingRecord = false;
    // His own reference and club are known only now.
    m_Conversation.SetOwnerKey(GetRef());
    // After a failed base read the club can't be relied on, so the line-up is not applied.
    if (result == 0) ApplySavedLineup();
    return result;
}

void cUserManager::ApplySavedLineup()
{
    if (!m_HasSavedLineup) return;
    // The club comes from the reference the base part has just loaded.
    cClub* club = GetClubRef().GetClub();
    if (club && club->GetLineup())
    {
        // The starters and bench are restored first, and the tactic is then pointed at his own
        // slot. SetTactic is used here rather than SetFromTactic, which SetTacticRef uses to take
        // the line-up from a slot.
        club->GetLineup()->ReadSaveRecord(m_SavedLineup);
        // His club plays his current tactic slot (the game's slot the record names is not his); the loaded
        // starters and bench stay.
        if (cTactic* slot = GetTacticSlot(GetTacticRef().index)) club->GetLineup()->SetTactic(slot);
    }
    // Cleared even when there was no club or line-up to apply it to, so the saved bytes are used
    // at most once for each load.
    m_HasSavedLineup = false;
}
