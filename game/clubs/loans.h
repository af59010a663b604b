// The loan market: one club's request to borrow one player from the club that owns him, and the machine that
// takes it from the owner's answer through the player's and the medical to the spell itself and his return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/clubs/slots_by_player.h"
#include "game/world/record_ref.h"

class cClub;
class cLoanList;
class cPlayer;
class cSaveStream;

// One loan entry of the market.
class cLoanOffer
{
public:
    static constexpr size_t kSaveRecordSize = 40;
    static constexpr uint32_t kCheckValue = 1111;

    // The three lengths of a loan, and how long each runs.
    enum eLength : uint32_t
    {
        kShort = 0,
        kMedium = 1,
        kLong = 2,
    };
    static constexpr uint32_t kLengthMinutes[3] = {44640, 133920, 624960};
    // What a new entry's kind limit is: no length is ruled out yet.
    static constexpr uint32_t kNoLimit = 3;

    enum eState : uint32_t
    {
        kNew = 1,
        kEnded = 2,
        kAskedOwner = 3,
        kMoneyAndRoom = 5,
        kAskedPlayer = 6,
        kMedical = 8,
        kParked = 9,
        kWaitingForUser = 10,
        kUserConfirms = 11,
        kStarts = 12,
        kOnLoan = 13,
    };
    // Results of Process.
    enum eResult : int32_t
    {
        kGoOn = 1,
        kOver = 2,
        kSettledWithUser = 5,
        kRunning = 6,
    };
    // Process's modes: a daily step, a step on any game step, and the settling of a closed window.
    enum eMode : int32_t
    {
        kDaily = 0,
        kAnyStep = 1,
        kSettle = 2,
    };
    // The wage share runs 0..50 in steps of 10 (the borrower pays 50 + share per cent of the player's worth);
    // the conversations may store up to 63.
    static constexpr uint32_t kShareMask = 0x3F;
    static constexpr uint32_t kTalksMask = 0x7;

    // A cleared entry.
    cLoanOffer() = default;
    // A new request of the club for the player, with random terms (Init).
    cLoanOffer(const RecordRef& player, const RecordRef& borrowingClub);

    // Player and borrower; the owner is the player's own club; four draws of the game's generator give the
    // length, the wage share, the talks left and the mark that lets the owner break off.
    void Init(const RecordRef& player, const RecordRef& borrowingClub);
    void Clear() { *this = cLoanOffer(); }
    // Deadline = now + minutes.
    void SetTimer(uint32_t minutes);

    // One step of the machine (eMode); eResult.
    int32_t Process(int32_t mode);
    // Settles the entry at once: a human manager's entry waits for his word (message 670, answer 5), any
    // other ends (answer 2).
    int32_t Resolve(const cClub* owner, const cClub* borrower);

    RecordRef GetKey() const { return m_Key; }
    void SetKey(const RecordRef& key) { m_Key = key; }
    // The key as the inbox's loan argument carries it.
    int32_t GetKeyWord() const { return static_cast<int32_t>(m_Key.ToWord()); }
    RecordRef GetPlayer() const { return m_Player; }
    void SetPlayer(const RecordRef& player) { m_Player = player; }
    RecordRef GetBorrower() const { return m_Borrower; }
    RecordRef GetOwner() const { return m_Owner; }
    void SetOwner(const RecordRef& owner) { m_Owner = owner; }
    uint32_t GetLengthKind() const { return m_LengthKind; }
    void SetLengthKind(uint32_t kind) { m_LengthKind = kind; }
    uint32_t GetKindLimit() const { return m_KindLimit; }
    void SetKindLimit(uint32_t limit) { m_KindLimit = limit; }
    uint32_t GetState() const { return m_State; }
    void SetState(uint32_t state) { m_State = state; }
    uint32_t GetDeadline() const { return m_Deadline; }
    void SetDeadline(uint32_t minute) { m_Deadline = minute; }

    bool IsHumanBorrower() const { return m_HumanBorrower; }
    void SetHumanBorrower(bool on) { m_HumanBorrower = on; }
    bool WasUserAsked() const { return m_UserAsked; }
    bool MayBreakOff() const { return m_MayBreakOff; }
    void SetMayBreakOff(bool on) { m_MayBreakOff = on; }
    // A three-bit counter: one below 0 is 7.
    uint32_t GetTalksLeft() const { return m_TalksLeft; }
    void SetTalksLeft(uint32_t talks) { m_TalksLeft = static_cast<uint8_t>(talks & kTalksMask); }
    // Six bits.
    uint32_t GetWageShare() const { return m_WageShare; }
    void SetWageShare(uint32_t share) { m_WageShare = static_cast<uint8_t>(share & kShareMask); }

    // In use: it names a player and is not parked.
    bool InUse() const { return m_Player.kind != 0 && m_State != kParked; }
    bool IsParked() const { return m_Player.kind != 0 && m_State == kParked; }

    // The 40-byte "LOANS" record; the check value is written and not tested.
    void WriteSaveRecord(uint8_t* record) const;
    void ReadSaveRecord(const uint8_t* record);

private:
    template <class IO> void Transfer(IO& io);

    int32_t RunState(int32_t mode, cPlayer& player, cClub* owner, cClub* borrower);
    int32_t RunOn(uint32_t state);
    int32_t End(uint32_t timer);
    int32_t Wait(uint32_t state, uint32_t timer);
    int32_t StateNew(int32_t mode, cPlayer& player, cClub* owner, cClub* borrower);
    int32_t StateAskedOwner(cPlayer& player, cClub* owner, cClub* borrower);
    int32_t StateMoneyAndRoom(cPlayer& player, cClub* borrower);
    int32_t StateAskedPlayer(cPlayer& player, cClub* owner, cClub* borrower);
    int32_t StateMedical(cPlayer& player, cClub* owner, cClub* borrower);
    int32_t StateUserConfirms(cPlayer& player, cClub* borrower);
    int32_t StateStarts(cPlayer& player, cClub* owner, cClub* borrower);
    int32_t StateOnLoan(cPlayer& player);

    RecordRef m_Key{0, kKindLoanOffer};
    RecordRef m_Player;
    RecordRef m_Borrower;
    RecordRef m_Owner;
    uint32_t m_LengthKind = kShort;
    uint32_t m_KindLimit = 0;
    uint32_t m_State = 0;
    uint32_t m_Deadline = 0;
    bool m_HumanBorrower = false;
    bool m_UserAsked = false; // message 670 has gone out
    bool m_MayBreakOff = false;
    uint8_t m_TalksLeft = 0;
    uint8_t m_WageShare = 0;
};

// The localised name of a loan length (texts 240..242; text 222 for any other value), cut to the buffer.
void GetLoanKindName(int32_t kind, char* buffer, size_t size);

// The owning computer club's answer to a computer club's request: yes or no, one draw of the game's generator.
bool GetLoanAcceptChance(const cLoanOffer& entry);

// The running loans each club has lent out, counted in one walk of the list when first asked: for a run of
// questions during which no loan starts or ends (the market asking every club of the world about one player),
// where a walk per question would read all 600 entries a thousand times.
class cLentOutCounts
{
public:
    explicit cLentOutCounts(const cLoanList& loans) : m_Loans(loans) {}
    // What CountClubLoans(club, true, false) answers.
    int32_t Of(const RecordRef& club);

private:
    const cLoanList& m_Loans;
    std::vector<int32_t> m_ByClub;
    bool m_Counted = false;
};

// The loan market: 600 entries, run once a day by game step stage 4 and saved as "LOANS".
class cLoanList
{
public:
    static constexpr int32_t kSlotCount = 600;
    static constexpr uint16_t kLastEntryId = 0xFFFE;
    // How often the settling of a closed window may run one entry's step in a day.
    static constexpr int32_t kSettleCap = 16;

    cLoanList();

    // Every entry cleared, the keys from 0 again, the peak 0.
    void Clear();
    void Reset() { Clear(); }
    int32_t Init();
    // Game step stage 4; 0.
    int32_t DailyUpdate(const int32_t* arg);
    int32_t SaveChunk(cSaveStream& stream);
    int32_t LoadChunk(cSaveStream& stream);

    // --- Entries in use, in slot order
    cLoanOffer* First() const;
    cLoanOffer* Next(const cLoanOffer* entry) const;
    int32_t Count() const;
    uint32_t GetPeakCount() const { return m_PeakCount; }
    cLoanOffer* GetSlot(int32_t slot)
    {
        m_ByPlayer.MarkStale();
        return &m_Entries[static_cast<size_t>(slot)];
    }
    uint16_t GetNextEntryId() const { return m_NextId; }
    void SetNextEntryId(uint16_t id) { m_NextId = id; }
    cLoanOffer* FindByKey(const RecordRef& key) const;
    cLoanOffer* FindByKey(int32_t keyWord) const
    {
        return FindByKey(RecordRef::FromWord(static_cast<uint32_t>(keyWord)));
    }
    cLoanOffer* FindByPlayerAndClub(const RecordRef& player, const RecordRef& borrowingClub) const;
    cLoanOffer* FindByPlayer(const RecordRef& player) const;
    // False when the player certainly has no entry; the cheap question before any of the finds by player.
    bool MayHaveEntryFor(const RecordRef& player) const { return m_ByPlayer.MayHold(player); }
    // The next entry for the player after the given one (from the start without one).
    cLoanOffer* FindNextForPlayer(const RecordRef& player, const cLoanOffer* after) const;

    // --- Parked entries: at most one a player, kept out of the pass and the save
    cLoanOffer* FindParkedForPlayer(const RecordRef& player) const;
    void EndParkedForPlayer(const RecordRef& player);
    // Parks the entry unless the player's parked entry is as short or shorter; a longer one makes way.
    void ParkEntry(cLoanOffer& entry);

    // --- Ending entries: state 2, deadline now
    void CloseOtherEntriesForPlayer(const cLoanOffer& entry);
    void CloseEntriesOfBorrower(const RecordRef& club);
    void CancelForPlayer(const RecordRef& player);
    // The player's running loan comes to its end now; with run, its step runs at once.
    void EndActiveLoanForPlayer(const RecordRef& player, bool run);

    // Copies the entry into the first free slot and keys it (state 1 unless keepState); a full table lets
    // only the current human manager's club displace a computer entry. 1 stored, 0 refused.
    int32_t AddEntry(const cLoanOffer& entry, bool keepState);

    // --- Decisions (each may move the entry's talks and kind limit)
    // The owning computer club's answer to a human borrower: quick 0/1; else 1 accepted, 2 refused, 3 only
    // for a longer stay, 4 the wage share too low, 5 broken off.
    int32_t OwnerConsidersLoan(cLoanOffer& entry, bool quick);
    // The player's answer: 1 yes; 2..6 no, by reason.
    int32_t PlayerConsidersLoan(cLoanOffer& entry, bool quick);

    // --- The conversations' operations
    // The human borrower's terms put to the computer owner: the owner's full answer.
    int32_t JudgeTerms(cLoanOffer& entry) { return OwnerConsidersLoan(entry, false); }
    // Talks closed for now: the agreed terms are kept as the player's parked entry.
    void CloseEntry(cLoanOffer& entry) { ParkEntry(entry); }

    // --- The clubs', the people's and the staff's questions
    // The running loans (state 13) of the club as lender (lentOut) or borrower; leagueOneLenders counts only
    // those whose lending club plays in league 1.
    int32_t CountClubLoans(const RecordRef& club, bool lentOut, bool leagueOneLenders) const;
    // CountClubLoans(club, true, false) of every club at once, by club index, in one walk of the entries.
    void CountLentOutByClub(std::vector<int32_t>& byClub) const;
    // The club's entry for the player that has not ended (a state other than 2).
    bool HasOpenEntry(const RecordRef& club, const RecordRef& player) const;
    // The human manager's club asks for the player.
    void AddUserLoanRequest(const RecordRef& player, const RecordRef& club);

private:
    cLoanOffer* FindIf(const cLoanOffer* after, auto test) const;
    // FindIf over the player's entries only.
    cLoanOffer* FindForPlayer(const RecordRef& player, const cLoanOffer* after, auto test) const;
    cLoanOffer* ChooseDisplaced();
    bool KeyHeld(uint16_t id) const;
    uint16_t IssueKey();
    // The window rule of the daily pass: a closed window settles the entry at once.
    bool NegotiatesToday(const cLoanOffer& entry) const;
    void Settle(cLoanOffer& entry);

    uint16_t m_NextId = 0;
    uint32_t m_PeakCount = 0;
    std::vector<cLoanOffer> m_Entries;
    cSlotsByPlayer<cLoanOffer> m_ByPlayer;
};
