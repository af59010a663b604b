#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/clubs/club_personnel.h"
#include "game/world/record_ref.h"

struct cCompDay;
class cCoach;
class cCompStage;
class cPnPComp;
class cFixture;
class cLentOutCounts;
class cLineup;
class cUserContract;
struct ClubStaffFacts;
class cRecordReader;
class cRecordWriter;

// One football club of the world (kind 15): identity, competitions, money, season bookkeeping, set-piece
// takers, tactic and selection, and in its first part its people.
class cClub
{
public:
    static constexpr size_t kBinRecordSize = 84;
    static constexpr size_t kSaveRecordSize = 688;
    static constexpr uint32_t kSaveCheckValue = 1111;
    // The save record's own reference, from which a load takes the club's index.
    static constexpr size_t kSaveOwnRefOffset = 236;
    static constexpr int32_t kNoRecord = 4;
    static constexpr int32_t kMinimumBankBalance = 250000;
    static constexpr int32_t kKitCodeCount = 16;
    static constexpr int32_t kSetPieceRoleCount = 8;
    static constexpr int32_t kRivalCount = 4;
    static constexpr int32_t kRecentRefCount = 8;
    static constexpr int32_t kLoanSlotCount = 8;
    static constexpr int32_t kPositionCountCount = 5;
    static constexpr int32_t kLeagueHistoryCapacity = 48;
    // How long the board keeps a manager after a human manager leaves.
    static constexpr uint32_t kManagerProtectionMinutes = 90 * GameTime::kMinutesPerDay;

    struct LeagueHistoryEntry
    {
        uint16_t position = 0;
        uint16_t opponentIndex = 0;
    };

    cClub();
    ~cClub();
    cClub(const cClub&) = delete;
    cClub& operator=(const cClub&) = delete;

    void Reset();
    // Fills the club from one "CLUBS.BIN" record: 1, or 0 for no record, a short one or a club index of 0.
    int32_t ReadClubsBinRecord(cRecordReader& record);
    int32_t ReadClubsBinRecord(const uint8_t* record, size_t size);
    // The 688-byte "CLUBS" save record, every byte written (those no field covers as 0). 0, or 4 without
    // room.
    int32_t WriteSaveRecord(cRecordWriter& out);
    int32_t WriteSaveRecord(uint8_t* out, size_t size);
    // 0; 4 without a whole record; the personnel part's 18 for its bad check value (the club is then
    // unchanged but for its emptied personnel).
    int32_t ReadSaveRecord(cRecordReader& record);
    int32_t ReadSaveRecord(const uint8_t* record, size_t size);
    uint32_t GetChecksum() const;

    // The club's daily step, run by the clubs table on every game step: 0, or the first staff job's error
    // (the rest of the step is then skipped and the last opponent stays set).
    int32_t DailyUpdate(const cGameDay& today, bool newDay, int32_t mode);

    // Identity.
    RecordRef GetRef() const { return m_Ref; }
    uint16_t GetIndex() const { return m_Ref.index; }
    const char* GetName() const;
    const char* GetSecondName() const;
    uint16_t GetNameIndex() const { return m_ClubName; }
    uint16_t GetGroundNameIndex() const { return m_GroundName; }
    // "TEXTURES\BADGES\cb%d.png" with the club index; the text is cut to the buffer.
    void GetBadgePath(char* buffer, size_t size) const;
    uint16_t GetBadgeCell() const { return m_BadgeCell; }
    void SetBadgeCell(uint16_t cell) { m_BadgeCell = cell; }
    uint16_t GetKitTexture() const { return m_KitTexture; }
    // The club file's 16-bit value, by which the screens rank a league's clubs (lowest first).
    uint16_t GetRankValue() const { return m_FileValue; }
    void SetRankValue(uint16_t rank) { m_FileValue = rank; }
    uint16_t GetColourSchemeIndex() const;
    const char* GetColourSchemeName() const;
    // The scheme's three-letter colour word and a terminating zero.
    void GetColourWord(char word[4]) const;
    // The three-letter colour code in the names of the club's background tiles, and a terminating zero: the
    // backgrounds are drawn in the scheme's colour.
    void GetBackgroundColourCode(char code[4]) const { GetColourWord(code); }
    uint8_t GetKitColour(int32_t code) const;
    void SetKitColour(int32_t code, uint8_t colour);

    // Links.
    const RecordRef* GetCountryRef() const { return &m_Country; }
    RecordRef GetCityRef() const { return m_City; }
    RecordRef GetStadiumRef() const { return m_Stadium; }
    RecordRef GetLeagueRef() const { return m_League; }
    void SetLeagueRef(const RecordRef& league) { m_League = league; }
    RecordRef GetSeasonStartLeagueRef() const { return m_SeasonStartLeague; }
    void SetSeasonStartLeagueRef(const RecordRef& league) { m_SeasonStartLeague = league; }
    RecordRef GetRival(int32_t i) const { return m_Rivals[i]; }
    void SetRival(int32_t i, const RecordRef& club) { m_Rivals[i] = club; }
    // The league reference, or the id of competition entry 1, 2 or 3.
    bool IsInCompetition(const RecordRef& competition) const;
    uint16_t GetEntryCompetitionId(int32_t entry) const;
    // The definition of competition entry 1, 2 or 3 when its id is 1..67 and the game holds it, else null.
    const cPnPComp* GetEntryCompetition(int32_t entry) const;
    // The competitions the club plays this season: its league (kind 21 or 38) and its three entries.
    const cPnPComp* GetLeagueCompetition() const;
    const cPnPComp* GetEntryCompetition1() const { return GetEntryCompetition(1); }
    const cPnPComp* GetEntryCompetition2() const { return GetEntryCompetition(2); }
    const cPnPComp* GetEntryCompetition3() const { return GetEntryCompetition(3); }
    // The competition node numbered as the club's league is a stage that plays no matches (a league of the
    // clubs outside the divisions).
    bool HasNoLeagueMatches() const;
    uint8_t GetEntryStage(int32_t entry) const;
    void SetEntry(int32_t entry, uint16_t competitionId, uint8_t stage);

    // State words.
    bool IsActive() const { return m_KitWord1 >> 31; }
    bool IsHumanManaged() const { return m_KitWord3 >> 30 & 1; }
    void SetHumanManaged(bool on);
    bool GetDailyUpdateFlag() const { return m_KitWord1 >> 30 & 1; }
    void SetDailyUpdateFlag(bool on);
    uint32_t GetSeasonLeagueState() const { return m_KitWord2 >> 30; }
    void SetSeasonLeagueState(uint32_t state);
    uint32_t GetStatus() const { return m_StatusWord & 0x1F; }
    uint32_t GetBoardTarget() const { return m_StatusWord >> 5 & 0x1F; }
    void SetBoardTarget(uint32_t position);
    uint32_t GetTier() const { return m_StatusWord >> 10 & 0x7; }
    bool IsInUnplayableLeague() const { return m_StatusWord >> 13 & 1; }
    uint32_t GetFacilityGrade() const { return m_StatusWord >> 14 & 0x7; }
    uint32_t GetTableOrderKey() const { return m_NameWord >> 25; }
    void SetTableOrderKey(uint32_t key);
    uint8_t GetPreviousRating() const { return static_cast<uint8_t>(m_NameWord >> 1); }
    uint32_t GetBaseAttendance() const { return m_AttendanceWord & 0x1FFFF; }
    // The whole status word (its top two bits equal to 2: a club that sells).
    uint32_t GetStatusWord() const { return m_StatusWord; }
    void SetStatusWord(uint32_t word) { m_StatusWord = word; }
    // One of five values 1..100 seeded by the club, picked with one step of the game generator.
    int32_t GetSeededValue() const;

    // Money and figures.
    int32_t GetBankBalance() const { return m_BankBalance; }
    void SetBankBalance(int32_t amount) { m_BankBalance = amount; }
    uint32_t GetCrowdValue() const { return m_CrowdValue; }
    void SetCrowdValue(uint32_t value) { m_CrowdValue = value; }
    // The crowd value scaled by the league tier.
    uint32_t GetTierCrowd() const;
    // The average home crowd of the club's league matches this season (their total over their count, from
    // the league's attendance ranking), or the base attendance before its first home league match.
    uint32_t GetAverageAttendance() const;
    uint32_t GetSeasonTicketHolders() const { return m_SeasonTicketHolders; }
    void SetSeasonTicketHolders(uint32_t holders) { m_SeasonTicketHolders = holders; }
    uint16_t GetSeasonTicketPrice() const { return m_TicketPrices[0]; }
    uint16_t GetSecondTicketPrice() const { return m_TicketPrices[1]; }
    uint8_t GetRatingByte() const { return m_Rating; }
    void SetRatingByte(uint8_t rating) { m_Rating = rating; }
    // The stored rating byte, or while it is 0 the mean ability of the best eleven squad players.
    int32_t GetRating() const;
    uint32_t GetLeagueOutlook() const { return m_LeagueOutlook; }
    uint32_t GetNextSquadReview() const { return m_NextSquadReview; }
    void SetNextSquadReview(uint32_t minute) { m_NextSquadReview = minute; }
    // The next computer squad review at the midnight that many days ahead, plus (index % 22) + 1 hours.
    void ScheduleSquadReview(int32_t days);
    uint32_t GetProtectedUntil() const { return m_ProtectedUntil; }
    // The manager-search date: for 90 days from now the club takes no application from the human manager
    // (its board keeps the manager it has).
    void StartManagerProtection();
    // Now is not past the manager-search date.
    bool IsClosedToApplications() const;
    uint8_t GetFacilityType(int32_t category) const { return m_FacilityTypes[category]; }
    // The human manager's centres hand their types back when he leaves.
    void SetFacilityType(int32_t category, uint8_t type) { m_FacilityTypes[category] = type; }

    // The yearly transfer tallies the clubs table recomputes.
    uint16_t GetPlayersSold() const { return m_PlayersSold; }
    uint16_t GetPlayersBought() const { return m_PlayersBought; }
    int32_t GetMoneySpent() const { return m_MoneySpent; }
    int32_t GetMoneyReceived() const { return m_MoneyReceived; }
    void ClearTransferTallies();
    void AddPurchaseTally(int32_t fee)
    {
        ++m_PlayersBought;
        m_MoneySpent += fee;
    }
    void AddSaleTally(int32_t fee)
    {
        ++m_PlayersSold;
        m_MoneyReceived += fee;
    }
    void AddPurchase(int32_t fee);
    void AddSale(int32_t fee);

    // Set-piece roles in storage order 0 captain, 1 and 2 corners, 3, 5, 4 free kicks, 6 deep free kicks,
    // 7 penalties.
    RecordRef GetSetPieceSlot(int32_t slot) const { return m_SetPieceRoles[slot]; }
    void SetSetPieceSlot(int32_t slot, const RecordRef& player) { m_SetPieceRoles[slot] = player; }
    // By role 0..7: 0 captain, 1 and 2 corners (left, right), 3 wide free kicks left, 4 central free kicks,
    // 5 wide free kicks right, 6 deep free kicks, 7 penalties.
    RecordRef GetSetPieceTaker(int32_t role) const;
    // Names the holder of one role 0..7; nothing for a role outside.
    void SetSetPieceTaker(int32_t role, const RecordRef& player);
    // Empties role 0, 1 and 2 together, 3-5 together, 6 or 7.
    void ClearSetPieceTaker(int32_t role);
    void ClearSetPieceTakers();
    // Empties every role the player holds: he is no longer the club's to field (gone, or away on loan).
    void ForgetSetPieceTaker(const RecordRef& player);
    // The best of the selection's available outfield starters for the role; a holder among them keeps it.
    void PickSetPieceTaker(int32_t role) { PickSetPieceTaker(role, nullptr); }
    void PickSetPieceTakers();
    // The player leaves his roles: each is picked anew.
    void RepickRolesOf(const RecordRef& player);
    // The player is gone from the game: the club's staff forget him, he leaves the squad and the line-up, and
    // his offers and loan entries go. Answers 1.
    int32_t DropPlayer(const RecordRef& player);

    // --- Squad analysis (club_squad.cpp)
    static constexpr int32_t kAnalysisGroups = 11;
    static constexpr int32_t kAnalysisListSize = 8;
    struct SquadAnalysis
    {
        struct Entry
        {
            float score = 0.0f;
            RecordRef player;
        };
        struct Group
        {
            uint8_t position = 0;
            uint32_t places = 0;
            uint32_t count = 0;
            Entry entries[kAnalysisListSize];
        };
        uint32_t squadSize = 0;
        uint32_t unlisted = 0; // squad players without status bit 0x0010
        uint32_t listed = 0;
        uint32_t groupCount = 0;
        Group groups[kAnalysisGroups];
    };
    // The position groups of the club's tactic with the best players for each.
    void AnalyseSquad(SquadAnalysis& out, bool includeInjured) const;
    // The squad player of the highest ability (the first of equals).
    RecordRef GetBestPlayer() const;
    bool IsTopThreePlayer(const RecordRef& player) const;
    // Among the first 15 of the squad by ability, highest first (a stable order among equals).
    bool IsAmongBestFifteen(const RecordRef& player) const;
    // 0..11 for the human manager's club from its physio and medical centre; 0 for other clubs.
    int32_t GetMedicalScore() const;
    // No player field keeps a rank in the squad, so there is nothing to record.
    void RefreshSquadRanking(int32_t /*flag*/) {}
    // The available players per position group (goalkeepers, defenders, midfielders, attackers) and in all,
    // for the competition: counted at each question, as a kept count would go stale with every arrival,
    // departure, injury and ban.
    void CountPositions(const RecordRef& competition, uint8_t (&counts)[kPositionCountCount]) const;
    // More than 15 available players for the competition.
    bool HasFullSquad(const RecordRef& competition = RecordRef()) const;
    // --- Match day
    // The crowd (home and away fans, without the season-ticket holders) of a match against the opponent at
    // the club's ground (venue 0) or at the stadium of that index, with the sold-out messages when asked and
    // the gate receipts of the human manager's club when asked. 0 without an opponent club or for a kind
    // outside 0..5.
    uint32_t ComputeMatchAttendance(const RecordRef& opponent, uint32_t importance, int32_t kind,
                                    float stageFactor, uint32_t venue, bool messages, bool booking);
    // 1 for the leader up to 100: the club's row in its league's table over the table's rows; 100 without
    // a running league or a row.
    int32_t GetLeaguePositionPercent() const;
    // The club's step after a played fixture of its own: the gate receipts and the squad's match skill. 0.
    int32_t AfterMatch(const cFixture& fixture);
    // Squad status after a match: participants are the players who took part.
    void UpdateSquadAfterMatch(const RecordRef* participants, int32_t count);
    // A generated player of the position (1..18; another value keeps the one he is made with) joins the
    // club without a contract; his reference, or empty when the players table can make no more.
    RecordRef CreatePlayerAtPosition(int32_t position);
    // Generated players until 16 are available (first for the tactic's places no available player holds):
    // the number available then. Stops early when no more players can be made.
    int32_t FillSquadTo16(const RecordRef& competition);
    // The club's lineup for the competition, picked anew when it is incomplete; none without a tactic slot or
    // when the pick fails.
    // `wasComplete`, when given, tells whether the line-up needed no new pick.
    cLineup* GetSelection(const RecordRef& competition, bool* wasComplete = nullptr);
    // The tactic slot of the club's tactic reference, or none.
    class cTactic* GetTacticSlot() const;

    RecordRef GetRecentRef(int32_t i) const { return m_RecentRefs[i]; }
    // Finds the person among the eight associated persons or puts him in the first empty entry: the entry
    // 1..8, or 0 when the person is empty or every entry is taken.
    int32_t RegisterAssociate(const RecordRef& person);
    uint16_t GetRecentCursor() const { return m_RecentCursor; }
    RecordRef GetLoanSlot(int32_t i) const { return m_LoanSlots[i]; }
    void SetLoanSlot(int32_t i, const RecordRef& player) { m_LoanSlots[i] = player; }
    RecordRef GetPendingManager() const { return m_PendingManager; }
    void SetPendingManager(const RecordRef& manager) { m_PendingManager = manager; }
    RecordRef GetLastOpponent() const { return m_LastOpponent; }
    void SetLastOpponent(const RecordRef& club) { m_LastOpponent = club; }
    uint16_t GetLeagueHistoryCount() const { return m_HistoryCount; }
    LeagueHistoryEntry GetLeagueHistoryEntry(int32_t i) const { return m_LeagueHistory[i]; }
    // A league season begins: no entries.
    void ClearLeagueHistory() { m_HistoryCount = 0; }

    // Tactic and selection.
    RecordRef GetTacticRef() const { return m_Tactic; }
    // Stores the tactic and asks for the daily update.
    void SetTactic(const RecordRef& tactic);
    // The club and its lineup take the manager's tactic.
    void AdoptManagerTactic();
    cLineup* GetLineup() const { return m_Lineup; }

    // The league tier, with the season-ticket holders and the ticket prices it sets.
    void SetTier(uint32_t tier);
    int32_t NewLeagueSeason();

    // --- The daily step's parts and the season events (club_daily.cpp, club_season_events.cpp)
    // The part of the daily step that runs once a day: the manager post, illness, the coach reminder and the
    // human club's fixture events.
    void NewDayWork(const cGameDay& today);
    // One league match's entry in the season's history (48 at most: later matches are not kept) and, for
    // the human manager's club, its league position events.
    void RecordLeaguePosition(int32_t position, const RecordRef& opponent);
    // The history for the league-position chart: per match (opponent index << 16) | (clubs - position + 1),
    // as many as the club has league fixtures; the list's length (0 without a running league).
    int32_t GetLeaguePositionHistory(RecordRefList* list) const;
    // Mode 1 (each 25 December) or 2 (the league season has ended): the outlook 1..5 from the club's place.
    void UpdateLeagueOutlook(int32_t mode);
    // A chance that an illness in the squad spreads to one or two more players.
    void SpreadIllness();
    // The league's statistics milestones on the eve of a league match.
    void CheckLeagueMilestones();
    // The winning-run and unbeaten-run news from the club's league results.
    void CheckResultStreaks();
    void PostResultStreakNews(const struct ResultStreaks& streaks);
    // The human club's last result and next fixture for the progress screen, from its fixtures sorted by
    // kick-off.
    void RecordFixtureEvents(const RecordRefList& fixtures, uint32_t now);
    // A league season ends with the club in a promotion place of the stage (up: the competition that takes
    // it) or in a relegation place (down). 0 when a stage's division 5 hands nobody up, else 1.
    int32_t OnPromotion(const cCompStage* stage, const RecordRef& up);
    int32_t OnRelegation(const cCompStage* stage, const RecordRef& down);
    // A friendly on a calendar day of the club's league stage against the other club, at home when home is
    // not 0; true when it is scheduled. The day as a value names the day record of that stage in the
    // calendar bucket of that number.
    bool ArrangeFriendly(const cCompDay* day, const RecordRef& other, int32_t home);
    // The dates (game minutes) a friendly may still be asked for: the league's reschedule days on
    // which the club plays no fixture, each moved into this year keeping its weekday, from tomorrow on. The
    // request page offers these and the friendly talk counts them, so both speak of the same dates.
    std::vector<uint32_t> ListFriendlyDates() const;
    // The club's fixtures in the competition (any for the empty reference) sorted by kick-off: the count.
    int32_t ListFixtures(RecordRefList* list, const RecordRef& competition) const;
    // The weekly squad depth marks: 0 for a first choice of his position group, up to 3 deeper (3 also for
    // a player in no group's list).
    void UpdateSquadDepthFlags(bool includeInjured);
    // One facility type of each category at the club's grade + 1.
    int32_t UpdateFacilityLevels();

    // What the club tells of its staff quality, staff level and money ratings. True.
    bool GetStaffFacts(ClubStaffFacts& out) const;

    cClubPersonnel& Personnel() { return m_Personnel; }
    const cClubPersonnel& Personnel() const { return m_Personnel; }
    // The club's coach, or null without one.
    cCoach* GetCoach() const;

    // --- Money ratings, transfer windows and dealings (club_money.cpp)
    // 30..100 from the bank balance, in steps of 2.
    int32_t GetFinanceRating() const;
    // 1..5 from the spendable balance against the thresholds of the club's tier.
    int32_t GetFinancialStatus() const;
    // The bank balance, 0 when negative.
    int32_t GetSpendableBalance() const;
    // The budget band is worked out from the chairman's seed whenever it is asked, so a player leaving has
    // nothing to refresh.
    void RefreshBudgetBand() {}
    // The club record keeps no date of a squad-status notice and nothing gives one, so the last notice
    // reads as long ago.
    uint32_t GetSquadNoticeDate() const { return 0; }

    // The status of the club's window (1 closed, 3 open, 4 under 30 days left, 5 under a week, 6 last day);
    // with fullLastDay 0 the window closes a day earlier. 3 without a league.
    int32_t GetTransferWindowStatus(int32_t fullLastDay) const;
    // The game minute at which the club's window next opens, or now when it is open.
    uint32_t GetNextWindowOpening() const;
    // The season's four dates of the club: the clock's window dates for a club of a country with playable
    // leagues (true), else four zeros.
    bool GetWindowDates(uint32_t& summerStart, uint32_t& summerEnd, uint32_t& winterStart,
                        uint32_t& winterEnd) const;

    // The chairman byte: for the human manager's club his club profile seed, which a new chairman changes;
    // 0 for other clubs. The chairman's seed adds it to the club and the game's seed.
    uint32_t GetChairmanByte() const;
    uint32_t GetChairmanSeed() const;
    // The chairman's seeded figures.
    int32_t GetBudgetBand() const; // 0..4
    int32_t GetTransferBudget() const;
    int32_t GetInvestmentRating() const; // 0..99
    int32_t GetChairmanAge() const;      // 40..79
    const char* GetBudgetBandText() const;
    const char* GetInvestmentRatingText() const;
    // The board's wage figure, and as money text.
    uint32_t GetBoardWage() const;
    std::string GetBoardWageText() const;
    // The chairman's first-name id and the budget band, which seed the board's face. True.
    bool GetBoardFaceFacts(uint32_t& chairmanFirstName, uint32_t& budgetBand) const;

    // Yearly wage bounds by the rating byte (read as 1..100).
    int32_t GetWageFloor() const;
    int32_t GetWageCeiling() const;
    // 1..5: how far a value lies below (1, 2) or above (4, 5) the club's rating.
    int32_t GetLevelDifference(int32_t value) const;
    // The club's standard contract for the manager (human or computer): a wage by his job security against
    // the club's rating, for as many years as the level difference of his job security.
    void MakeContractOffer(cUserContract& out, const RecordRef& manager) const;
    // The wage of that offer; 0 when the reference names no manager.
    int32_t GetManagerWageOffer(const RecordRef& manager) const;
    // The club's judgement of a manager's counter-demand to its offer: 1 acceptable, 9 far too much, 2 the
    // wage, 7 the years, 8 the clauses' sum, 3 or 4 clause 1 (3 at a tier-1 club), 5 clause 2, 6 clause 3.
    int32_t JudgeContractCounter(const cUserContract& offer, const cUserContract& counter) const;

    // The eight loan slots.
    void AddLoanSlot(const RecordRef& player);
    void RemoveLoanSlot(const RecordRef& player);
    // 1 when the club can take the player on loan; -2 when it has as many loanees as it may (2 between two
    // league-1 clubs, else 5); -3 when every slot holds another player.
    int32_t CanTakeOnLoan(const RecordRef& player) const;
    // The ring of eight recent transfer references.
    void AddRecentRef(const RecordRef& ref);
    bool HasRecentRef(const RecordRef& ref) const;
    void RemoveRecentRef(const RecordRef& ref);
    // Whether the computer club would go after the player (one draw of the game's generator). The loans the
    // clubs have lent out are read from the counts when given (a run of questions about one player).
    bool WantsPlayer(const RecordRef& player, cLentOutCounts* lentOut = nullptr) const;
    // Non-zero when the club will not release the player whose contract the human manager buys out.
    int32_t RefusesRelease(const RecordRef& player) const;

    // The club pays (or, for income categories, receives) an amount through ClubTransaction.
    void BookTransaction(const RecordRef& to, int32_t amount, int32_t category);

    // --- The board (board.cpp): its expectation, its concerns and the manager post. The board is addressed
    // as {club index, 13}.
    // The expectation state 0..9 from the club's rating rank in its league's running stage (5 when the stage's
    // table does not hold the club); with post set, the board's message of that state.
    int32_t ReviewBoardExpectation(bool post);
    // 0..100 for the human manager's club (from his transfer funds, by tier), else -1.
    int32_t GetFinanceConcern() const;
    // 0..100 for the human manager's club with a league, a running league stage and a board target (50 on
    // target), else -1.
    int32_t GetPositionConcern() const;
    // The human manager's club only (else 0): messages 1040 and 10 when a concern is above 90 and the inbox
    // does not hold them yet. 1.
    int32_t CheckEndOfSeasonWarnings();
    // The standings' score of the board, 1..100.
    int32_t GetBoardOpinion() const;
    // Whether the board takes the manager, by his rating against the club's (the human manager also by the
    // protection period); draws from the game generator.
    bool AcceptsManager(const RecordRef& manager, int32_t clubRating);
    // The human manager when he applied and is accepted, else the best free computer manager the board would
    // take; empty for none.
    RecordRef FindManagerCandidate();
    // An empty manager post is filled (a computer manager) or offered (the human manager) once the manager
    // has been gone seven days.
    void AppointManagerIfDue(uint32_t now);
    // The new day's look at the post: a computer club's manager under threat is dismissed; an empty post
    // without a pending offer is filled when due.
    void ReviewManagerPost(uint32_t now);
    // The human manager's answer to the job offer: a refusal puts him among the departures; an acceptance
    // ends his contract with his present club and keeps the new one (when given).
    void ResolveManagerOffer(const RecordRef& manager, bool accepted,
                             const cUserContract* contract = nullptr);
    // False while a job offer is pending; else the human manager applies here. True.
    bool ApplyForManagerJob();
    // The chairman's names: picks of the name generator for the club's country.
    uint32_t GetChairmanFirstNameId() const;
    const char* GetChairmanFirstName() const;
    const char* GetChairmanSurname() const;
    // "First Surname" and "F Surname", cut to the buffer.
    void GetChairmanName(char* buffer, size_t size) const;
    void GetChairmanShortName(char* buffer, size_t size) const;
    // The board screens' names of the same figures: the chairman's full and short name, and the supporter
    // base, which is the board's wage figure.
    void GetChairmanFullName(char* buffer, size_t size) const { GetChairmanName(buffer, size); }
    void FormatChairmanName(char* buffer, size_t size) const { GetChairmanShortName(buffer, size); }
    uint32_t GetSupporterBase() const { return GetBoardWage(); }
    std::string GetSupporterBaseText() const { return GetBoardWageText(); }
    // The board introduces its chairman (message 1104).
    void PostChairmanGreeting();
    // The human manager's club only: a new chairman (a new seed), who greets him and gives him 10 points
    // of job security.
    void ReplaceChairman();

private:
    // Picks the role's taker, from `complete` when a pick just before found that selection complete (only
    // the takers have changed since, so it still is); answers the selection when it was found complete.
    const cLineup* PickSetPieceTaker(int32_t role, const cLineup* complete);

    // The save record's own fields for both directions (IO: cRecordLoad or cRecordSave); the personnel part
    // and the check value are the callers'.
    template <class IO> void Transfer(IO& io);
    void SetSeasonTicketHoldersFromTier();

    cClubPersonnel m_Personnel;
    // bits 0-16 base attendance; 17-22 kit colour code 0; 23-27 a file value (1 after a reset); 28-29 and
    // 30-31 two kept values.
    uint32_t m_AttendanceWord = 0;
    // Kit colour codes 1-5 / 6-10 / 11-15 in bits 0-29. Word 1 bit 30: daily update wanted; bit 31: active.
    // Word 2 bits 30-31: season league state (1 promoted, 2 relegated). Word 3 bit 30: human manager; bit 31
    // kept.
    uint32_t m_KitWord1 = 0;
    uint32_t m_KitWord2 = 0;
    uint32_t m_KitWord3 = 0;
    // bit 0 kept; bits 1-8 previous rating; 9-24 colour scheme name index; 25-31 table order key.
    uint32_t m_NameWord = 0;
    // bits 0-4 status; 5-9 board target position; 10-12 league tier; 13 league not playable; 14-16 facility
    // grade.
    uint32_t m_StatusWord = 0;
    RecordRef m_Ref;
    RecordRef m_League;
    RecordRef m_SeasonStartLeague;
    RecordRef m_Stadium;
    RecordRef m_Country;
    RecordRef m_City;
    uint32_t m_CrowdValue = 0;
    RecordRef m_SetPieceRoles[kSetPieceRoleCount];
    uint16_t m_GroundName = 0;
    uint16_t m_ClubName = 0;
    uint16_t m_BadgeCell = 0;
    uint16_t m_KitTexture = 0;
    uint16_t m_FileValue = 0;
    RecordRef m_Rivals[kRivalCount];
    uint8_t m_Reserved22[5] = {};
    int32_t m_BankBalance = 0;
    uint16_t m_Entry3Id = 0;
    uint8_t m_Entry1Id = 0;
    uint8_t m_Entry1Stage = 0;
    uint8_t m_Entry2Id = 0;
    uint8_t m_Entry2Stage = 0;
    uint8_t m_Entry3Stage = 0;
    uint8_t m_Spare[2] = {};
    uint8_t m_Rating = 0;
    RecordRef m_RecentRefs[kRecentRefCount];
    uint16_t m_RecentCursor = 0;
    uint32_t m_NextSquadReview = 0;
    uint32_t m_LeagueOutlook = 3;
    uint16_t m_TicketPrices[2] = {};
    uint32_t m_SeasonTicketHolders = 0;
    cLineup* m_Lineup = nullptr;
    RecordRef m_Tactic;
    // What a squad analysis takes from the tactic alone: the groups its place codes make, and the group and
    // fit of each position code (0 standing for every code that is no position). Kept with the codes it was
    // worked out from and used while the tactic's codes are those: the analyses come weekly and with every
    // squad review, the tactic seldom changes. Never saved.
    struct TacticShape
    {
        static constexpr int32_t kPlaces = 11;
        static constexpr int32_t kCodes = 19;
        bool known = false;
        uint8_t codes[kPlaces] = {};
        uint32_t groupCount = 0;
        uint8_t positions[kAnalysisGroups] = {};
        uint32_t places[kAnalysisGroups] = {};
        int8_t fitGroup[kCodes] = {};
        float fitBest[kCodes] = {};
    };
    const TacticShape& ShapeOfTactic(const cTactic& tactic) const;
    void KeepSquadNumbersWithManager();
    mutable TacticShape m_TacticShape;
    RecordRef m_PendingManager;
    uint16_t m_PlayersSold = 0;
    uint16_t m_PlayersBought = 0;
    int32_t m_MoneySpent = 0;
    int32_t m_MoneyReceived = 0;
    uint32_t m_ProtectedUntil = 0;
    RecordRef m_LoanSlots[kLoanSlotCount];
    uint8_t m_Reserved43 = 0;
    uint8_t m_FacilityTypes[3] = {};
    uint8_t m_Reserved45[2] = {};
    LeagueHistoryEntry m_LeagueHistory[kLeagueHistoryCapacity];
    uint16_t m_HistoryCount = 0;
    RecordRef m_LastOpponent;
};

// The current human manager's club, or none.
cClub* GetUserClub();

// How a club's league results run, fixture by fixture in number order: the winning run (W) and the unbeaten
// run (U) that the last result continued or ended, and the last fixture of each outcome.
struct ResultStreaks
{
    enum eResult
    {
        kWin,
        kDraw,
        kLoss
    };
    int32_t wins = 0;     // current winning run
    int32_t unbeaten = 0; // current unbeaten run
    int32_t winRun = 0;
    int32_t unbeatenRun = 0;
    bool notWin = false;
    bool lost = false;
    RecordRef lastWon;
    RecordRef lastDrawn;
    RecordRef lastLost;

    void Add(eResult result, const RecordRef& fixture);
};

// qsort-style comparisons of 4-byte entries whose low half is a club index.
int CompareClubsByNameIndex(const void* a, const void* b);
int CompareClubsByRating(const void* a, const void* b);
int CompareClubsByPreviousRating(const void* a, const void* b);
// By the clubs' rank value, lowest first.
int CompareClubsByRank(const void* a, const void* b);

// The status of a window from start to end at the minute now: 1 closed, 3 open, 4 under 30 days left, 5 under
// a week left, 6 the last day. The two-argument form reads the game clock.
int32_t GetWindowStatus(uint32_t start, uint32_t end, uint32_t now);
int32_t GetWindowStatus(uint32_t start, uint32_t end);
// The transfer budget of a band 0..4 in a tier 1..4; 0 outside them.
int32_t GetBudgetAmount(int32_t band, int32_t tier);
// Interface texts 362..358 for bands 0..4, else text 222.
const char* GetBudgetBandText(int32_t band);
inline const char* BudgetBandToText(int32_t band) { return GetBudgetBandText(band); }
// The band 1..6 of a value 0..100 (above 90 is 6, above 75 is 5 ... otherwise 1); 0 outside 0..100.
int32_t RatingToBand(int32_t value);

class cTransferOffer;
// The selling club's judgement of a bid for one of its players: 11 the player cannot be sold to it, 10 he
// has just moved, 8 the terms are acceptable, 7 they fall far short; otherwise what the club asks to change:
// 3 or 4 the clauses, 5 the fee against the sell-on, 6 or 2 the payment, 1 anything.
int32_t EvaluateTransferBid(cTransferOffer& offer);
