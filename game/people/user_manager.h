// The human player's manager: a computer manager with everything the game keeps for the human side of a club
// (names typed by the player, his club's ledger, lists, honours, tactics, centres, conversation, state flags)
// and the 7000-byte "USER" save record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/date_time.h"
#include "game/clubs/club_centres.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/tactics.h"
#include "game/clubs/transfers.h"
#include "game/inbox/conversation.h"
#include "game/inbox/message_types.h"
#include "game/people/manager.h"
#include "game/world/game_time.h"
#include "game/world/record_ref.h"
#include "game/world/record_ref_list.h"

class cClub;
class cSaveStream;

// A bookmark of the screen flow, kept with the human manager so that it is saved with him: the flow node
// (its low 16 bits and its kind byte are kept) and the record it was opened on.
struct FlowBookmark
{
    uint32_t node = 0;
    RecordRef ref;
};

// An honour: the competition definition index (0 = empty slot), the club he managed and the year - 2008.
struct HonourEntry
{
    uint8_t competition = 0;
    RecordRef club;
    uint8_t year = 0;
};

class cUserManager : public cManager
{
public:
    static constexpr size_t kUserRecordSize = 7000;
    static constexpr size_t kManagerRecordOffset = 6848;
    // The person record's own reference, from which a load takes the user's index.
    static constexpr size_t kOwnRefOffset = kManagerRecordOffset + cManager::kPersonOffset;
    static constexpr size_t kNameSize = 64;
    static constexpr int32_t kApplicationCapacity = 16;
    static constexpr int32_t kSaleListSize = 10;
    static constexpr int32_t kShortlistSize = 100;
    static constexpr int32_t kPendingStaffSize = 4;
    static constexpr int32_t kSetPieceOrderSize = 10;
    static constexpr int32_t kHonourCount = 100;
    static constexpr int32_t kSmallValueCount = 4;
    static constexpr int32_t kFractionCount = 4;
    static constexpr size_t kTacticRecordSize = 156;
    static constexpr int32_t kTacticSlotCount = 28;
    static constexpr int32_t kBookmarkCount = 15;
    // The parts of a bookmark's node that the record keeps.
    static constexpr uint32_t kBookmarkNodeBits = 0xFF00FFFFu;
    static constexpr uint32_t kJobSearchDelay = 129600;
    // A job application entry: club index in bits 0-15, offered in bit 16.
    static constexpr uint32_t kApplicationOffered = 1u << 16;

    // State flags A bits that this class gives a meaning to.
    enum : uint32_t
    {
        kA0 = 1u << 0,
        kA1 = 1u << 1,
        kA2 = 1u << 2,
        kA3 = 1u << 3,
        kPaidSackings = 3u << 4,
        kA6 = 1u << 6,
        kA7 = 1u << 7,
        kA8 = 1u << 8,
        kA9 = 1u << 9,
        kA10 = 1u << 10,
        kInCompetitionAtJoin = 1u << 11,
        kJoined = 1u << 12,
        kCoachArrangesFriendlies = 1u << 15,
        kA27 = 1u << 27,
        kVoteOfConfidence = 1u << 28,
        kA29 = 1u << 29,
        kA30 = 1u << 30,
        kA31 = 1u << 31,
        // Bits 13, 14, 16-19, 21-24 and 26: set by the reset.
        kAKeptSet = 3u << 13 | 0xFu << 16 | 0xFu << 21 | 1u << 26,
        // Bits 15, 20 and 25: cleared by the reset.
        kAKeptClear = 1u << 15 | 1u << 20 | 1u << 25,
    };
    // State flags B bits.
    enum : uint32_t
    {
        kB0 = 1u << 0,
        kB1 = 1u << 1,
        kB2 = 1u << 2,
        kPressState = 7u << 3,
        kB6 = 1u << 6,
        kB7 = 1u << 7,
        kFinanceMarks = 0xFFu << 8,
    };

    cUserManager();
    ~cUserManager() override;

    void Reset() override;
    void SetRef(const RecordRef& ref) override;

    // The names are texts, not name ids.
    uint16_t GetFirstNameId() const override { return 0; }
    void SetFirstNameId(uint16_t) override {}
    uint16_t GetSurnameId() const override { return 0; }
    void SetSurnameId(uint16_t) override {}
    const char* GetFirstName() const override { return m_FirstName; }
    const char* GetSurname() const override { return m_Surname; }
    // "First Surname", or the surname alone when the first name is blank.
    std::string FormatFullName() const override;
    // "F Surname", or the surname alone when the first name is blank.
    std::string FormatShortName() const override;
    // Copies both texts (at most 63 characters each); answers the position just past the surname's
    // terminator in the given text (null for a null surname).
    const char* SetNames(const char* first, const char* surname);

    // Leaves the old club and joins the new one when it changes.
    void SetClub(const RecordRef& club) override;
    int32_t IsHumanManager() const override { return 1; }
    // Switches the active slot; with a club the new slot takes the old one's players and the club's line-up
    // plays it. Without a club only stores the reference.
    void SetTacticRef(const RecordRef& tactic) override;
    void UpdateJobSecurity() override;
    int32_t GetChecksum() const override;
    // 1 without a contract or when it started at least 90 days ago (a start in the future counts as old).
    int32_t IsContractOlderThan90Days() const;

    void OnLeaveClub(const RecordRef& old);
    void OnJoinClub(const RecordRef& club);
    // He gives up his club: released by it, club emptied, the club starts its search later and forgets its
    // messages.
    void Resign();
    // Sacked by his club: as Resign, and his job security falls by 7. Nothing while user sackings are off
    // or without a club.
    void LoseJob();
    // --- Daily work (user_manager_daily.cpp)
    // The chairman's emotion type the daily work reads.
    static constexpr int32_t kEmotionChairman = 3;
    // Career events of the transfer window.
    static constexpr int32_t kEventWindowClosing = 30;
    static constexpr int32_t kEventWindowOpened = 35;
    static constexpr int32_t kEventWindowClosed = 36;
    // A club's present manager must have held the post this long before it offers the job away.
    static constexpr uint32_t kJobOfferTenure = 388800;
    // Competition definitions whose clubs may offer an unemployed manager a job.
    static constexpr int32_t kJobOfferDefinitions[8] = {3, 4, 14, 11, 17, 8, 9, 20};

    // The day's work: the centres, the monthly money review, his rating, the ledger, the board's review,
    // the month's paid sackings, and on a new day the shortlist, the expiring contracts on 1 January, the
    // transfer window, the chairman's mood and, without a club, the job offer of the month; then the
    // computer manager's day. 0, or the first error (the centres' or the computer manager's).
    int32_t DailyUpdate(const cGameDay& today, int32_t mode);
    // On the first of the month with a club: the board weighs his club's balance against the last review.
    void MonthlyFinanceReview(const cGameDay& today);
    // Follows his club's transfer window, telling him as it opens, runs out and closes.
    void TrackTransferWindow();
    // Now and then a shortlisted player within reach of his club takes notice of the interest.
    void ShortlistInterestEvent();
    int32_t GetFinanceTrendScore() const { return m_FinanceTrendScore; }
    float GetLastReviewedBalance() const { return m_LastReviewedBalance; }
    int32_t GetLastWindowStatus() const { return m_LastWindowStatus; }
    // --- End of daily work

    // The "USER" record: fills record[0..6999] (zeroed by the caller) and writes it, followed by the
    // character skills. 0 or the stream's error; 4 without a whole record.
    int32_t WriteRecord(cSaveStream& stream, uint8_t* record, size_t size);
    // Reads the record; the answer is the computer-manager part's (0, 4 or 18). The saved line-up is given
    // to the club once the club is known, that is after the computer-manager part.
    int32_t ReadRecord(cSaveStream& stream, const uint8_t* record, size_t size);

    // --- Lists, honours and tactics (user_manager_lists.cpp)
    // Shortlist: the slot of the reference, -1 when absent.
    int32_t FindInShortlist(const RecordRef& ref) const;
    // The existing slot, else the lowest empty one; -1 when full, -2 for a player of his own club.
    int32_t AddToShortlist(const RecordRef& ref);
    // Empties the first matching entry: its slot, or -1.
    int32_t RemoveFromShortlist(const RecordRef& ref);
    int32_t CountShortlistedPlayers() const;

    // Sale list: the player's index 0..9 (his existing one when listed already), -1 when full. A new entry's
    // countdown starts at 3.
    int32_t AddToSaleList(const RecordRef& player);
    // Empties his entry (countdown 255, mark 0): its index, or -1.
    int32_t RemoveFromSaleList(const RecordRef& player);
    int32_t FindInSaleList(const RecordRef& player) const;
    // The transfer market's daily clearing of the day marks.
    void ClearSaleListMarks();
    RecordRef GetSaleListEntry(int32_t i) const { return m_SaleList[i]; }
    uint8_t GetSaleCountdown(int32_t i) const { return m_SaleCountdowns[i]; }
    // The transfer market's day counter and day mark of a sale-list entry.
    void SetSaleCountdown(int32_t i, uint8_t days) { m_SaleCountdowns[i] = days; }
    bool GetSaleMark(int32_t i) const { return m_SaleMarks[i] != 0; }
    void SetSaleMark(int32_t i) { m_SaleMarks[i] = 1; }
    void ClearSaleMark(int32_t i) { m_SaleMarks[i] = 0; }

    // Staff in contract talks: added once, in the lowest empty entry; nothing when all four are taken.
    void AddToPendingList(const RecordRef& staff);
    // His own contract's wages and bonuses add to his earnings.
    void AddPersonalEarnings(int32_t amount) { m_PersonalEarnings += amount; }
    int32_t GetPersonalEarnings() const { return m_PersonalEarnings; }
    void RemoveFromPendingList(const RecordRef& staff);
    RecordRef GetPendingStaff(int32_t i) const { return m_PendingStaff[i]; }

    // 1 at once for his own club; else 0, adding {club index, offered} unless he applied there already or
    // the list holds 15 entries (withdrawn ones included).
    int32_t ApplyForJob(const RecordRef& club, int32_t offered);
    int32_t HasAppliedTo(const RecordRef& club) const;
    // The first entry of the club becomes empty; the entry keeps its place until it is used again.
    void WithdrawApplication(const RecordRef& club);
    // The club's entry, null when he has not applied: its word (ToWord) holds the club index in bits 0-15
    // and kApplicationOffered.
    RecordRef* FindApplication(const RecordRef& club);
    // Resets the list and fills it with the applied clubs (kind 15); answers the list's length.
    int32_t ListJobApplications(RecordRefList& list) const;
    const RecordRefList& GetApplications() const { return m_Applications; }
    // Withdraws every application: the list keeps its room and holds none.
    void ClearApplications() { m_Applications.Allocate(kApplicationCapacity); }

    // His club's win of the competition, in the lowest free entry; nothing when all 100 are used.
    void AddHonour(int32_t competition);
    // The used entries from the last to the first, with their entry numbers when asked, until place number
    // limit (from 0) is filled: the number copied, or limit when it stopped there (limit + 1 copied; the
    // output needs room for limit + 1). 0 without an output or for a limit of 0 or less.
    int32_t ListHonours(int32_t limit, HonourEntry* out, int32_t* entryNumbers) const;

    // His own slot 0..27, null outside. The active slot is the one his tactic reference names.
    cTactic* GetTacticSlot(int32_t index);
    const cTactic* GetTacticSlot(int32_t index) const;
    // Fits the active slot to his club's squad and copies its players into every other defined slot: 1, or
    // 0 without a club or an active slot.
    int32_t FillTacticFromLineup();
    // A player who leaves his club or moves: in every slot his place goes to the first squad player the
    // slot does not hold, else to a new player the club makes.
    void ReplacePlayerInTactics(const RecordRef& player);
    // A player left the club or moved: the human manager who runs it, if any, replaces him in his tactics
    // and his set-piece order.
    static void PlayerLeftClub(const RecordRef& club, const RecordRef& player);

    // The order of ten outfield players for the club's penalty role.
    void ClearSetPieceOrder();
    // Entry 0 takes the active slot's place 10, entry 1 place 9 ... entry 9 place 1.
    void TakeSetPieceOrderFromTactic();
    // The leaving player's entry goes to the player in the active slot's highest place who is not listed
    // already; entry 0 also makes him the club's penalty taker.
    void ReplaceInSetPieceOrder(const RecordRef& player);
    // --- End of lists, honours and tactics

    // --- Requests and replies (user_manager_requests.cpp)
    // The scout contract talk's record: the conversation keeps it in its work buffer as the staff form.
    struct StaffTalkRecord
    {
        RecordRef staff;
        int32_t wageMinimum = 0; // the staff form's wage minimum
        int32_t wageCeiling = 0;
        int32_t offeredWage = 0;
        int32_t values[3] = {};
        int32_t years = 0;
        int32_t last = 0;
    };
    // Fast forward while unemployed: 364 days.
    static constexpr uint32_t kUnemployedFastForward = 524160;

    // Sacks a member of his club's staff: compensation and its messages when his contract is worth
    // something, then the club releases him. 1, or 0 without a club or with an empty reference.
    int32_t SackStaff(const RecordRef& staff);
    // The staff member's existing contract takes the new terms; nothing when he has none. 1.
    int32_t ApplyStaffContract(const StaffContractTerms& terms);
    // The scout contract talk: the opening terms for the scout, and the scout's answer to them (1 when he
    // signs, else his answer unchanged).
    void PrepareScoutContractTalk(const RecordRef& scout, StaffTalkRecord& talk);
    int32_t ConcludeScoutContractTalk(StaffTalkRecord& talk);
    // 1 when a request of that message type about the subject may not be made now, else 0.
    int32_t IsMessageRedundant(const RecordRef& subject, int32_t type);
    // The press state counter 0..7; reaching 5 sends a press character's message and starts again at 0.
    void SetPressState(int32_t state);
    int32_t GetPressState() const { return static_cast<int32_t>((m_FlagsB & kPressState) >> 3); }
    // The coach arranges pre-season friendlies himself, or asks once whether he should.
    void OfferCoachFriendlies();
    // A running league reached a new round: when it is his club's league, his board sets its target for the
    // season afresh (from last season's table, on the club's next daily step).
    void OnSeasonStart();
    void RequestChairmanTalk();
    void RequestChairmanMeeting919();
    void RequestChairmanMeeting922();
    void AskVoteOfConfidence();
    // Opens the conversation's player selection with the first 12 squad players of the current user's club
    // whose contracts end within a year.
    void SelectExpiringContracts(cConversation& conversation);
    // Whether the game may run ahead, and the two edges of the season window it may not run into (minutes).
    // False with a missing output place.
    bool GetFastForwardWindow(uint32_t* first, uint32_t* second);
    // Runs the clock ahead to the window's first edge (a year later when that has passed), with the developer
    // switches "User Transfer Offers" on and "Background Transfers" set to the stop switch. 1 when started.
    int32_t StartFastForward(int32_t stopSwitch);
    // --- End of requests and replies

    // The screen flow's bookmarks: the flow keeps them here and reads them back after a load.
    FlowBookmark* GetBookmarks() { return m_Bookmarks; }
    const FlowBookmark* GetBookmarks() const { return m_Bookmarks; }
    uint32_t GetBookmarkCount() const { return m_BookmarkCount; }
    void SetBookmarkCount(uint32_t count) { m_BookmarkCount = count; }
    // Every bookmark of the record goes, the later ones moving down: the record left the game. The count.
    int32_t RemoveBookmarksOfRecord(const RecordRef& record);

    // Field access for the daily work, the screens and the tests.
    cClubFinance& Ledger() { return m_Ledger; }
    const cClubFinance& Ledger() const { return m_Ledger; }
    cConversation& Conversation() { return m_Conversation; }
    const cConversation& Conversation() const { return m_Conversation; }
    cClubCentres& Centres() { return m_Centres; }
    const cClubCentres& Centres() const { return m_Centres; }
    uint8_t GetCurrentUserFlag() const { return m_CurrentUserFlag; }
    void SetCurrentUserFlag(uint8_t flag) { m_CurrentUserFlag = flag; }
    uint32_t GetFlagsA() const { return m_FlagsA; }
    void SetFlagsA(uint32_t flags) { m_FlagsA = flags; }
    uint32_t GetFlagsB() const { return m_FlagsB; }
    void SetFlagsB(uint32_t flags) { m_FlagsB = flags; }
    int32_t GetBoardReviewCountdown() const { return m_BoardReviewCountdown; }
    void SetBoardReviewCountdown(int32_t days) { m_BoardReviewCountdown = static_cast<int8_t>(days); }
    uint8_t GetJobOfferDay() const { return m_JobOfferDay; }
    int32_t GetClubsManaged() const { return m_ClubsManaged; }
    int32_t GetTransferBudget() const { return m_TransferBudget; }
    void SetTransferBudget(int32_t amount) { m_TransferBudget = amount; }
    RecordRef GetShortlistEntry(int32_t i) const { return m_Shortlist[i]; }
    RecordRef GetSetPieceEntry(int32_t i) const { return m_SetPieceOrder[i]; }
    const HonourEntry& GetHonour(int32_t i) const { return m_Honours[i]; }
    const cCompletedTransfer& GetRecordPurchase() const { return m_RecordPurchase; }
    const cCompletedTransfer& GetRecordSale() const { return m_RecordSale; }
    void SetRecordPurchase(const cCompletedTransfer& record) { m_RecordPurchase = record; }
    void SetRecordSale(const cCompletedTransfer& record) { m_RecordSale = record; }

    // Every saved value that has no operation of its own yet, at once, for the save and the tests.
    struct SavedValues
    {
        RecordRef saleList[kSaleListSize];
        uint8_t saleCountdowns[kSaleListSize] = {};
        uint8_t saleMarks[kSaleListSize] = {};
        int32_t lastWindowStatus = 0;
        RecordRef shortlist[kShortlistSize];
        RecordRef pendingStaff[kPendingStaffSize];
        RecordRef setPieceOrder[kSetPieceOrderSize];
        HonourEntry honours[kHonourCount];
        cCompletedTransfer recordPurchase, recordSale;
        int32_t personalEarnings = 0;
        int32_t matchOption1 = 1, matchOption2 = 2;
        float fractions[kFractionCount] = {0.5f, 0.5f, 0.5f, 0.5f};
        uint8_t clubProfileSeed = 0;
        int32_t transferBudget = 0;
        int8_t boardReviewCountdown = -1;
        uint16_t spare1 = 0, spare2 = 0;
        int32_t spare3 = 0;
        uint8_t spare4 = 255;
        uint16_t spare5 = 65535;
        int32_t smallValues[kSmallValueCount] = {};
        int32_t clubsManaged = 0;
        int32_t financeTrendScore = 0;
        float lastReviewedBalance = 0.0f;
    };
    // The team instructions the tactics screens set and his side takes into each match: A 1..4 (the style),
    // B 1..2 (the marking).
    int32_t GetInstructionA() const { return m_MatchOption1; }
    int32_t GetInstructionB() const { return m_MatchOption2; }
    void SetInstructionA(int32_t value) { m_MatchOption1 = value; }
    void SetInstructionB(int32_t value) { m_MatchOption2 = value; }
    SavedValues GetSavedValues() const;
    void SetSavedValues(const SavedValues& values);
    // The club profile seed: his club's chairman (and the values derived from it) are seeded with it.
    uint8_t GetClubProfileSeed() const { return m_ClubProfileSeed; }
    void SetClubProfileSeed(uint8_t seed) { m_ClubProfileSeed = seed; }

private:
    void ClearLists();
    void ApplySavedLineup();
    // The "USER" record's fields, described once for the write and the read (IO: the record's writer or
    // reader).
    template <class IO> void TransferRecord(IO& io);

    char m_FirstName[kNameSize] = {};
    char m_Surname[kNameSize] = {};
    cClubFinance m_Ledger;
    uint8_t m_CurrentUserFlag = 0;
    RecordRefList m_Applications;
    RecordRef m_SaleList[kSaleListSize];
    uint8_t m_SaleCountdowns[kSaleListSize] = {};
    uint8_t m_SaleMarks[kSaleListSize] = {};
    int32_t m_LastWindowStatus = 0;
    RecordRef m_Shortlist[kShortlistSize];
    cCompletedTransfer m_RecordPurchase;
    cCompletedTransfer m_RecordSale;
    int32_t m_PersonalEarnings = 0;
    cTactic m_Tactics[kTacticSlotCount];
    int32_t m_MatchOption1 = 1;
    int32_t m_MatchOption2 = 2;
    float m_Fractions[kFractionCount] = {0.5f, 0.5f, 0.5f, 0.5f};
    uint8_t m_ClubProfileSeed = 0;
    int32_t m_TransferBudget = 0;
    int8_t m_BoardReviewCountdown = -1;
    uint32_t m_FlagsA = 0;
    uint32_t m_FlagsB = 0;
    uint16_t m_Spare1 = 0;
    uint16_t m_Spare2 = 0;
    int32_t m_Spare3 = 0;
    uint8_t m_Spare4 = 255;
    uint16_t m_Spare5 = 65535;
    int32_t m_SmallValues[kSmallValueCount] = {};
    RecordRef m_PendingStaff[kPendingStaffSize];
    uint8_t m_JobOfferDay = 13;
    RecordRef m_SetPieceOrder[kSetPieceOrderSize];
    HonourEntry m_Honours[kHonourCount];
    cConversation m_Conversation;
    int32_t m_ClubsManaged = 0;
    cClubCentres m_Centres;
    int32_t m_FinanceTrendScore = 0;
    float m_LastReviewedBalance = 0.0f;
    FlowBookmark m_Bookmarks[kBookmarkCount];
    uint32_t m_BookmarkCount = 0;
    // The line-up record of the last read, given to the club once the club is known.
    uint8_t m_SavedLineup[160] = {};
    bool m_HasSavedLineup = false;
    // While the computer-manager part is read, its reset must not wipe what was read before it.
    bool m_ReadingRecord = false;
};

// The current human manager, or null when there is no game or no user.
cUserManager* GetCurrentUserManager();

// Posts a message to the human manager: its type, its sender and the one argument of its generator; false when
// the inbox refuses it.
bool PostUserMessage(int32_t type, const RecordRef& about, const RecordRef& arg = {});

// What the job search reads of a club beyond its record's plain fields.
struct UserJobClubFacts
{
    uint8_t ranking = 0;               // the 8-bit ranking field kept beside the name
    bool availableToHuman = false;     // passes the club's availability tests for a human manager
    bool closedToApplications = false; // its date closed to applications is now or later
};
// The club record keeps no ranking byte, availability word or date closed to applications yet: the ranking
// reads 0 (the job search then orders by rating), and only the record's two-bit marker, which must not be 2,
// decides the availability.
UserJobClubFacts GetClubJobFacts(const cClub& club);
