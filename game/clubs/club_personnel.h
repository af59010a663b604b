#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/game_time.h"
#include "game/world/record_ref.h"
#include "game/world/record_ref_list.h"

class cClub;
class cContract;
class cRecordReader;
class cRecordWriter;

// The first part of every club: its five staff posts, its squad, its last four managers and last ten
// departures. People join and leave a club only through it.
class cClubPersonnel
{
public:
    static constexpr int32_t kSquadCapacity = 100;
    static constexpr int32_t kFormerManagerCount = 4;
    static constexpr int32_t kDepartureCount = 10;
    static constexpr size_t kSaveRecordSize = 232;
    static constexpr uint32_t kSaveCheckValue = 31268;
    // At most this many squad references fit the save record.
    static constexpr int32_t kSavedSquadCount = 34;
    static constexpr int32_t kNoRecord = 4;
    static constexpr int32_t kBadCheckValue = 18;
    // flags bit 0: players get a squad number when they join.
    static constexpr uint32_t kFlagSquadNumbers = 0x1;

    cClubPersonnel();
    ~cClubPersonnel();
    cClubPersonnel(const cClubPersonnel&) = delete;
    cClubPersonnel& operator=(const cClubPersonnel&) = delete;

    // Empties the posts, the squad (capacity 100 again), the manager dates, the former managers and the
    // departures; clears flags bit 0, the owner and the human-manager-left word.
    void Clear();

    // Scout, physio, coach or manager, or in the squad; the commercial manager is not a member.
    bool IsMember(const RecordRef& ref) const;
    // Newest first; the oldest falls out.
    void AddFormerManager(const RecordRef& ref);
    void AddDeparture(const RecordRef& ref);
    // Searches the former managers, then the departures; position is the place in the list it was found in.
    bool IsFormerManagerOrDeparture(const RecordRef& ref, int32_t* position = nullptr) const;
    // 1 for the staff kinds; otherwise the squad, plus the players out on loan when asked.
    int32_t GetSquadSize(uint16_t kind, bool includeLoans) const;

    // People are taken by value: a caller may hand in one of the block's own posts, which a release empties.

    // Attaches a person by kind (a player to the squad while it has room, staff and computer managers to
    // their post) and links him to the club; the contract list keeps a copy of a contract given. 1, or 0 for a
    // reference that is not a person.
    int32_t AddPerson(RecordRef person, const cContract* contract = nullptr);
    // Releases a person by kind; keep 0 also drops his skills, contracts and club. 1, or 0 for a reference
    // that is not a person.
    int32_t RemovePerson(RecordRef person, int32_t keep);
    // 1, or 0 for a reference that is not a player.
    int32_t RemoveSquadPlayer(RecordRef player);
    // The staff forget the player, then he leaves the squad. 1.
    int32_t PlayerLeaving(RecordRef player);
    // 1, or 0 when the reference names no person of that kind.
    int32_t HireScout(const RecordRef& person) { return Hire(person, kKindScout); }
    int32_t HirePhysio(const RecordRef& person) { return Hire(person, kKindPhysio); }
    int32_t HireCoach(const RecordRef& person) { return Hire(person, kKindCoach); }
    // Appoints a manager. 1, or 0 for an empty reference.
    int32_t SignPerson(RecordRef manager);
    // Releases the scout, physio, commercial manager and coach; a human manager's post goes to a computer
    // manager drawn from the managers table, and the club lets the human club go.
    void ReplaceHumanManager();
    // The current human manager takes the manager post and the club draws a physio, coach, commercial
    // manager and scout from the staff tables, renewed for the club.
    void HireStartingStaff();
    int32_t ReleaseHumanClub();
    // A member's new staff contract (the commercial manager's too) takes the place of his contracts, and the
    // inbox's talks about his old terms go. 1, or 0 for a person who is not on the staff.
    int32_t ReplaceStaffContract(const RecordRef& person, const cContract& contract);
    // A free squad number 1..99 for a player who joins.
    void AssignSquadNumber(const RecordRef& player);
    // The staff's daily work of a new day: scout, physio, commercial manager, coach, manager; the first
    // non-zero result is returned.
    int32_t RunStaffJobs(const cGameDay& today, int32_t mode);
    // Squad listings, in squad order. The players not injured: the list is made ready for them (and one
    // more) and filled; answers their number.
    int32_t ListFitPlayers(RecordRefList& list) const;
    // The players of a position category (1 defender, 2 midfielder, 3 attacker, 4 goalkeeper); a list
    // without room is made ready for 100; filled while it has room; answers how many were listed.
    int32_t ListPlayersByCategory(RecordRefList& list, int32_t category) const;
    int32_t CountPlayersAtPosition(int32_t position) const;
    // Injured players, of that injury type when it is not 0.
    int32_t CountInjuredOfType(int32_t type) const;
    // The players who play for the club, are not injured and (for a competition) not suspended for it; the
    // list (or none) is emptied and filled while it has room. Answers how many there are.
    int32_t ListAvailablePlayers(RecordRefList* list, const RecordRef& competition) const;
    // As ListAvailablePlayers without a list or competition, counting no further than `enough`.
    int32_t CountAvailablePlayers(int32_t enough) const;
    // Injured players, optionally without those in treatment (player flag 0x4000); mode 1 only those not
    // yet diagnosed (injury flag 0x200 clear), mode 2 only the diagnosed. The list is made ready for them and
    // one more; answers their number.
    int32_t ListInjuredPlayers(RecordRefList* list, bool skipInTreatment, int32_t mode) const;
    // Injured players who are (or are not) in treatment; answers the list's length.
    int32_t ListInjuredByFlag(RecordRefList& list, bool inTreatment) const;
    // Injured players whose injury type has the grade letter 'A'..'E'.
    int32_t CountInjuredOfGrade(int32_t grade) const;
    // The squad's top scorer of the season over all competitions (first of equals); empty when none scored.
    RecordRef GetTopScorer() const;
    // Up to 15 scouts, coaches or physios (kind 6, 7, 8) whose rating suits the current human manager's;
    // 0 for other kinds.
    int32_t ListStaffCandidates(uint16_t kind, RecordRefList& list) const;
    // A tactic reference: that slot of the game's tactics; a club or person: the tactic of the club's
    // manager (a human manager's own slot), or without a manager its selection's tactic.
    class cTactic* GetTacticForRef(const RecordRef& ref) const;
    // The three highest abilities, best first (a holder is displaced only by a better player); empty
    // references where the squad is shorter.
    void GetTopThreePlayers(RecordRef out[3]) const;
    // The squad in order with the players of the category (5: any) sorted among the places they hold,
    // highest ability first; the first n into out (room for n). True when the player is among them.
    bool GetBestPlayers(RecordRef* out, int32_t n, const RecordRef& player, int32_t category) const;
    // The highest 3 x sendings-off + bookings over all competitions (first of equals), empty when nobody
    // was booked.
    RecordRef GetMostBookedPlayer() const;
    // The highest market value above 0 (first of equals), empty when none.
    RecordRef GetMostValuablePlayer() const;
    // The squad's bookings and sendings-off over all competitions; either out may be missing.
    void CountSeasonCards(int32_t* bookings, int32_t* sendingsOff) const;
    // The highest average performance above 0 over all competitions, empty when none.
    RecordRef GetBestPerformer() const;
    int32_t CountTransferListed() const;
    // Squad players whose squad status has any bit of the mask.
    int32_t CountWithStatus(uint32_t mask) const;
    // The squad players whose contract with the club ends within years x 365 whole days from now; the list
    // (or none) is emptied and filled while it has room. Answers how many there are.
    int32_t ListExpiringContracts(RecordRefList* list, int32_t years) const;
    // Appends the squad while the list has room; answers the list's length.
    int32_t CopySquadList(RecordRefList& list) const;
    // The mean character rating (0..1,000,000) of the squad players found, over the squad size; 0 for an
    // empty squad.
    int32_t GetAverageRating() const;
    // The mean over the squad players of a position category (5: every one) of the user's knowledge of them
    // in percent of its scale; 0 without such players.
    float GetAverageValuePercent(int32_t category) const;
    // Up to 15 people of the staff kind (scouts, coaches or physios) who hold no post at any club, in table
    // order, appended while the list has room; their number. 0 for any other kind.
    static int32_t ListStaffForHire(uint16_t kind, RecordRefList& list);
    // The truncated mean of the values of a discloser id the user may see over the squad (0 when none is),
    // and their share of the squad list's length when asked.
    int32_t GetDiscloserAverage(int32_t id, float* share) const;
    // Players on loan at this club; optionally only those lent by league-1 clubs.
    int32_t CountLoanedIn(bool leagueOneLendersOnly) const;

    // The 232-byte part of the club's save record, at offset at of the writer's record. 0, or 4 without
    // room.
    int32_t WriteSaveRecord(cRecordWriter& out, size_t at = 0);
    int32_t WriteSaveRecord(uint8_t* out, size_t size);
    // 0; 4 without a whole record; 18 for a bad check value (nothing is read then). The squad stays empty:
    // players join again as they are loaded.
    int32_t ReadSaveRecord(cRecordReader& record, size_t at = 0);
    int32_t ReadSaveRecord(const uint8_t* record, size_t size);

    cClub* GetOwner() const { return m_Owner; }
    void SetOwner(cClub* owner) { m_Owner = owner; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }

    RecordRef GetScoutRef() const { return m_Scout; }
    RecordRef GetPhysioRef() const { return m_Physio; }
    RecordRef GetCommercialManagerRef() const { return m_CommercialManager; }
    RecordRef GetCoachRef() const { return m_Coach; }
    RecordRef GetManagerRef() const { return m_Manager; }
    // Fills the manager post directly (the callers that appoint a human manager do so themselves).
    void SetManagerRef(const RecordRef& manager) { m_Manager = manager; }

    const RecordRefList& GetSquad() const { return m_Squad; }
    // After a load has put the players back: the squad takes the order its save record wrote (the players it
    // names first, in that order, then the others as they are), so a loaded game goes on as the saved one.
    void RestoreSavedSquadOrder();
    RecordRef GetFormerManager(int32_t i) const { return m_FormerManagers[i]; }
    RecordRef GetDeparture(int32_t i) const { return m_Departures[i]; }
    uint32_t GetManagerLeft() const { return m_ManagerLeft; }
    uint32_t GetManagerSince() const { return m_ManagerSince; }
    void SetManagerSince(uint32_t minute) { m_ManagerSince = minute; }
    uint32_t GetHumanManagerLeft() const { return m_HumanManagerLeft; }
    uint32_t GetLastStaffDay() const { return m_LastStaffDay; }

private:
    // The save record's fields for both directions (IO: cRecordLoad or cRecordSave); the check value is the
    // callers'.
    template <class IO> void Transfer(IO& io);
    int32_t Hire(RecordRef person, uint16_t kind);
    RecordRef OwnRef() const;
    RecordRef* PostOf(uint16_t kind);

    uint32_t m_Flags = 0;
    cClub* m_Owner = nullptr;
    RecordRef m_Scout;
    RecordRef m_Physio;
    RecordRef m_CommercialManager;
    RecordRef m_Coach;
    RecordRef m_Manager;
    uint32_t m_LastStaffDay = 1;
    RecordRefList m_Squad;
    uint32_t m_ManagerLeft = 0;
    uint32_t m_ManagerSince = 0;
    RecordRef m_FormerManagers[kFormerManagerCount];
    RecordRef m_Departures[kDepartureCount];
    uint32_t m_HumanManagerLeft = 0;
    // The squad order of the last save record read, until the players' load has used it.
    RecordRef m_SavedSquadOrder[kSavedSquadCount];
};

// Renews a person for a club from a seed (bit 31 cleared, 0 becomes 1): with no club and no rating the rating
// is drawn from 125,000 to 999,999 on a local generator started at the seed.
void GeneratePersonWithSeed(uint32_t seed, const RecordRef& person, const RecordRef& club, uint32_t rating);
