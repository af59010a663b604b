/*
 * Keeps a manager's results, tactic and job security in step with the matches his club plays. A
 * played fixture goes to OnMatchPlayed, which reads it into MatchFacts, counts the result, moves
 * the job security by a table value and posts messages for the board or the news. The threat test
 * compares the job security with the value kept at the last review, so SetClub, UpdateJobSecurity
 * and Dismiss move that baseline too. The rest fills a manager from a database record and turns
 * his fields into a save record and back, where the write and read offsets must agree.
 */
#include "game/people/manager.h"
#include "game/world/game_core.h"

#include <algorithm>
#include <cstring>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/lineup.h"
#include "game/clubs/tactics.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/managers_table.h"
#include "game/world/save_record.h"

namespace
{
// Result messages are about the general news reference.
constexpr RecordRef kNewsRef{0, 61};

// Limits of the fall in job security that a manager survives, by how far his club's quality stands above
// his job security at the review.
constexpr int32_t kThreatLimits[20] = {-30, -29, -28, -27, -25, -24, -23, -21, -20, -18,
                                       -17, -16, -15, -13, -12, -10, -9,  -8,  -7,  -6};

// Columns: win, draw, defeat at home; win, draw, defeat away. Rows: opponent much stronger .. much weaker.
constexpr int32_t kResultDelta[5][6] = {
    {6, 3, 0, 7, 4, 0},    {4, 2, -2, 5, 3, 0},   {2, 0, -3, 3, 1, -1},
    {1, -1, -4, 2, 0, -2}, {0, -2, -6, 0, 0, -4},
};

// Columns: win by 3-4, win by 5+, loss by 3-4, loss by 5+.
constexpr int32_t kMarginBonus[5][4] = {
    {3, 4, 0, 0}, {2, 3, 0, -1}, {1, 2, -1, -2}, {0, 1, -2, -3}, {0, 0, -3, -4},
};

// s is the opponent's rating minus the club's, and the answer picks the row in both tables above.
// A club rated 60 against one rated 70 has s = 10 and lands in row 1; -7 to 7 counts as even.
int32_t RatingRow(int32_t s)
{
    if (s >= 16) return 0;
    if (s >= 8) return 1;
    if (s >= -7) return 2;
    if (s >= -15) return 3;
    return 4;
}


// What the bookkeeping reads of a played fixture.
struct MatchFacts
{
    RecordRef home;
    RecordRef away;
    int32_t homeRating = 0;
    int32_t awayRating = 0;
    RecordRef homeStadium;
    RecordRef awayStadium;
    RecordRef venue;
    int32_t homeGoals = 0;
    int32_t awayGoals = 0;
    RecordRef winner; // empty for a draw
    bool friendly = false;
    bool european = false;
    bool domesticOrLeagueCup = false;
    int32_t bookings = 0; // cautions and sendings-off of both sides
    bool homeSentOff = false;
    bool awaySentOff = false;
    bool homeClubHumanManaged = false;
    bool awayClubHumanManaged = false;
};

MatchFacts FactsOf(const cFixture& fixture)
{
    MatchFacts m;
    m.home = fixture.GetHomeClubRef();
    m.away = fixture.GetAwayClubRef();
    const cClub* home = fixture.GetHomeClub();
    const cClub* away = fixture.GetAwayClub();
    // A side without a club record gets rating 0 and an empty stadium instead of stopping the
    // bookkeeping.
    m.homeRating = home ? home->GetRating() : 0;
    m.awayRating = away ? away->GetRating() : 0;
    m.homeStadium = home ? home->GetStadiumRef() : RecordRef();
    m.awayStadium = away ? away->GetStadiumRef() : RecordRef();
    m.venue = fixture.GetVenue();
    const cMatchRecord& record = fixture.GetMatchRecord();
    m.homeGoals = record.GetScore(0);
    m.awayGoals = record.GetScore(1);
    m.winner = fixture.GetWinner();
    m.friendly = fixture.IsFriendly();
    m.european = fixture.IsEuropean();
    const cPnPComp* comp = fixture.GetPnPComp();
    m.domesticOrLeagueCup = comp && (comp->IsDomesticCup() || comp->IsLeagueCup());
    for (int32_t side = 0; side < 2; ++side)
        m.bookings += record.CountBookings(side, 0) + record.CountBookings(side, 1);
    m.homeSentOff = record.CountBookings(0, 1) > 0;
    m.awaySentOff = record.CountBookings(1, 1) > 0;
    m.homeClubHumanManaged = home && home->IsHumanManaged();
    m.awayClubHumanManaged = away && away->IsHumanManaged();
    return m;
}

// 0 won, 1 drawn, 2 lost, from the club's side.
int32_t Outcome(const MatchFacts& match, const RecordRef& club)
{
    // The answer doubles as a column of kResultDelta and an index into the match counters, so the
    // order win, draw, defeat must match both.
    if (match.winner == club) return 0;
    return match.winner.IsSet() ? 2 : 1;
}
} // namespace

cManager::cManager()
{
    // ClearOwnFields leaves the review baseline alone, so the constructor has to set it itself.
    ClearOwnFields();
    m_JobSecurityAtReview = 0;
}

cManager::~cManager()
{
    ClearOwnFields();
}

// Shared by the constructor, the destructor and Reset. A new field belongs here too, unless it has
// to outlive a Reset as m_JobSecurityAtReview does.
void cManager::ClearOwnFields()
{
    m_Wage = 0;
    m_Tactic = RecordRef(1, kKindTactic);
    m_JobSecurity = 0;
    m_Wins = m_Losses = m_Draws = 0;
    m_ClubQuality = 0;
    m_JobSecurityChange = 0;
    m_PreviousJobSecurity = 0;
    m_CounterA = m_CounterB = 0;
    std::fill(std::begin(m_MatchCounters), std::end(m_MatchCounters), 0u);
    m_AwardCount = 0;
}

void cManager::Reset()
{
    cPerson::Reset();
    // The threshold survives: a regenerated manager is judged against it until his next club or review.
    ClearOwnFields();
}

void cManager::SetClub(const RecordRef& club)
{
    if (club.IsOfKind(kKindClub))
    {
        // The baseline moves up to the present value, so the fall that IsUnderThreat measures
        // starts from 0 at the new club. An empty reference skips this block and leaves the
        // baseline as it was.
        m_JobSecurityAtReview = m_JobSecurity;
        // The club plays his tactic from now on.
        if (cClub* owner = club.GetClub())
        {
            if (cLineup* lineup = owner->GetLineup())
            {
                lineup->SetClubRef(club);
                lineup->SetTactic(g_GameCore ? g_GameCore->tactics.GetSlot(m_Tactic.index) : nullptr);
            }
            owner->SetTactic(m_Tactic);
        }
    }
    cPerson::SetClub(club);
    // Joining or leaving a club changes who is unemployed, so the table's cached list has to be
    // rebuilt.
    if (g_GameCore) g_GameCore->managers.MarkStale();
}

void cManager::SetTacticRef(const RecordRef& tactic)
{
    // Only the reference is stored here; SetClub is where the club and its line-up are given the
    // tactic.
    m_Tactic = tactic;
    SetInitialised(1);
}

// The review: it closes the period since the last one and starts a new baseline. Right after it
// the fall is 0, and since the mildest limit in IsUnderThreat is -11, he is not under threat.
void cManager::UpdateJobSecurity()
{
    // Without a club the quality of the last one is kept.
    if (const cClub* club = GetClub())
        m_ClubQuality = static_cast<uint32_t>(std::clamp(club->GetRating(), 1, 100));
    // Matches move the value without a limit, so it is brought back to -10..110 before it is
    // copied. The change must be taken before the previous value is overwritten: 115 after a
    // previous 100 becomes 110, with a change of 10.
    m_JobSecurity = std::clamp(m_JobSecurity, kMinJobSecurity, kMaxJobSecurity);
    m_JobSecurityAtReview = m_JobSecurity;
    m_JobSecurityChange = m_JobSecurity - m_PreviousJobSecurity;
    m_PreviousJobSecurity = m_JobSecurity;
}

int32_t cManager::IsUnderThreat() const
{
    // Quality 60 against a review value of 50 gives (10 + 99) / 10 = 10, so the table answers -17
    // and the limit is -22: a fall of 22 survives, one of 23 does not. The clamp keeps extreme
    // differences inside the 20 entries. The better the club is compared with the baseline, the
    // smaller the fall it takes.
    const int32_t i =
        std::clamp((static_cast<int32_t>(m_ClubQuality) - m_JobSecurityAtReview + 99) / 10, 0, 19);
    const int32_t limit = kThreatLimits[i] - 5;
    return m_JobSecurity - m_JobSecurityAtReview < limit ? 1 : 0;
}

// Asks whether a further fall of n would put him under threat. The field is lowered for the call
// because IsUnderThreat reads it directly, then put back; the baseline does not move.
int32_t cManager::IsUnderThreatBy(int32_t n)
{
    const int32_t kept = m_JobSecurity;
    m_JobSecurity -= n;
    const int32_t answer = IsUnderThreat();
    m_JobSecurity = kept;
    return answer;
}

// A plain sum in unsigned arithmetic, so overflow wraps and negative values are well defined. The
// match counters and the tactic's kind are not part of it.
int32_t cManager::GetChecksum() const
{
    uint32_t sum = GetPersonChecksum() + m_Tactic.index + 2 * m_Wage + m_AwardCount;
    sum += m_Wins + m_Losses + m_Draws + m_ClubQuality;
    sum += static_cast<uint32_t>(m_JobSecurity) + static_cast<uint32_t>(m_JobSecurityAtReview) +
           static_cast<uint32_t>(m_JobSecurityChange) + static_cast<uint32_t>(m_PreviousJobSecurity);
    sum += m_CounterA + m_CounterB;
    return static_cast<int32_t>(sum);
}

// --- Database record
// ------------------------------------------------------------------------------------------------

int32_t cManager::FillFromDatabase(const uint8_t* data, size_t size)
{
    // This and the id test come before the first setter, so a refused record leaves the manager as
    // he was.
    if (!data || size < kBinRecordSize) return 0;
    cRecordReader record(data, kBinRecordSize);
    const uint16_t id = record.U16(10) & 0xFFF;
    if (id == 0) return 0;
    SetRef(RecordRef(id, kKindComputerManager));
    SetBirthDate(record.U32(4) & 0x7FFFFFFF);
    SetFirstNameId(record.U16(8));
    SetSurnameId(record.U16(12));
    SetCountry(RecordRef(record.U8(16), kKindCountry));
    const uint16_t tactic = record.U8(0) & 0x1F;
    // The tactic is the low 5 bits; 0 stands for no choice and becomes tactic 1, the same default
    // as in ClearOwnFields.
    m_Tactic = RecordRef(tactic ? tactic : 1, kKindTactic);
    const uint32_t percent = record.U8(17) & 0x7F;
    // The percent is scaled up to the character rating, where kFullRating is 100 percent.
    const uint32_t rating = percent * (cCharacter::kFullRating / 100);
    Generate(static_cast<uint32_t>(kKindComputerManager) << 24 | id, kKindComputerManager, id, RecordRef(),
             rating, 1);
    SetActive(1);
    return 1;
}

// --- Daily work and results
// -----------------------------------------------------------------------------------------

int32_t cManager::DailyUpdate(const cGameDay& today)
{
    // An answer of 1 ends his day here, before the tactic or the rating is touched.
    if (UpdateSkills(this) == 1) return 4;
    // A computer manager takes a random tactic of the game's each new week.
    if (GetRef().kind != kKindUser && g_GameCore && today.newWeek)
    {
        const RecordRef tactic = g_GameCore->tactics.PickRandom();
        // The pick is checked because a reference of another kind must not replace his tactic.
        if (tactic.kind == kKindTactic) SetTacticRef(tactic);
    }
    // The human manager is rated by his squad (an empty one averages 0).
    if (GetRef().kind == kKindUser)
        if (const cClub* club = GetClub())
            SetRating(static_cast<uint32_t>(club->Personnel().GetAverageRating()));
    return 0;
}

void cManager::RecordMatch(const cFixture& fixture)
{
    const MatchFacts match = FactsOf(fixture);
    const int32_t outcome = Outcome(match, GetClubRef());
    // The counters are four groups of three: all matches, then other matches, domestic or league
    // cup, and European. Each match counts twice: a cup defeat has outcome 2 and kind 2, so it
    // raises counters 2 and 8. European is tested first and wins if both flags are set.
    const int32_t kind = match.european ? 3 : match.domesticOrLeagueCup ? 2 : 1;
    ++m_MatchCounters[outcome];
    ++m_MatchCounters[outcome + 3 * kind];
}

void cManager::OnMatchPlayed(const cFixture& fixture)
{
    const RecordRef club = GetClubRef();
    if (!club.IsOfKind(kKindClub)) return;
    const MatchFacts match = FactsOf(fixture);
    RecordMatch(fixture);
    if (IsHumanManager() == 1) BookMatchInLedger(fixture);

    // The delta is applied before the result is handled, so the threat tests below already see
    // this match. A friendly gives 0 but is still counted as a win, draw or defeat.
    const int32_t d = JobSecurityDeltaForMatch(fixture, club);
    m_JobSecurity += d;

    cInformer dropped; // outside a game the messages go nowhere
    cInformer& inbox = g_GameCore ? g_GameCore->informer : dropped;
    const bool home = match.home == club;
    const RecordRef opponent = home ? match.away : match.home;
    switch (Outcome(match, club))
    {
    case 0:
        ++m_Wins;
        break;
    case 1:
        ++m_Draws;
        break;
    default:
        ++m_Losses;
        if (IsUnderThreat()) inbox.PostMessage(kMsgManagerUnderThreat, kNewsRef, club, opponent);
        break;
    }

    if (home ? match.homeClubHumanManaged : match.awayClubHumanManaged)
    {
        // The board shares the club's index under its own kind. A club run by a human hears from
        // its board and returns, so the random news and the poor-result message are for the other
        // clubs.
        const RecordRef board(club.index, kKindClubBoard);
        if (d >= 4)
            inbox.PostMessage(kMsgBoardPleased, board, opponent, {});
        else if (d <= -4)
            inbox.PostMessage(kMsgBoardDispleased, board, opponent, {});
        return;
    }

    if (NextRandom() % 20 == 0)
    {
        if (match.bookings > 7)
            inbox.PostMessage(kMsgManagerBookings, kNewsRef, GetRef(), {});
        else
        {
            if (match.homeSentOff) inbox.PostMessage(kMsgManagerSentOff, kNewsRef, club, {});
            if (match.awaySentOff) inbox.PostMessage(kMsgManagerSentOff, kNewsRef, club, {});
        }
    }
    // A manager already under threat is left out, as a defeat has then posted the stronger message
    // above. The message can be null, so the counter is set only on a posted one.
    if (d <= -5 && !IsUnderThreat())
    {
        if (cMessage* message = inbox.PostMessage(kMsgManagerPoorResult, kNewsRef, club, opponent))
            inbox.SetMessageCounter(message, 2);
    }
}

cMessage* cManager::Dismiss()
{
    // The release forgets his club; the message names it.
    const RecordRef club = GetClubRef();
    if (cClub* owner = GetClub()) owner->Personnel().RemovePerson(GetRef(), 0);
    // The fall applies even when he had no club. Moving the baseline with it keeps the 7 points
    // from counting as a fall at his next club: 40 becomes 33 in both fields. The previous value
    // stays, so the next review still shows the 7 in its change.
    m_JobSecurity -= 7;
    m_JobSecurityAtReview = m_JobSecurity;
    cGameCore* game = g_GameCore;
    return game ? game->informer.PostMessage(kMsgManagerDismissed, kNewsRef, GetRef(), club) : nullptr;
}

cLineup* cManager::GetClubLineup() const
{
    const cClub* club = GetClub();
    return club ? club->GetLineup() : nullptr;
}

cLineup* cManager::EnsureLineupComplete(const RecordRef& competition, bool* wasComplete)
{
    cTactic* tactic = g_GameCore ? g_GameCore->tactics.GetSlot(m_Tactic.index) : nullptr;
    cLineup* lineup = GetClubLineup();
    // On this early return wasComplete is not written, so a caller must set it beforehand if it
    // reads it after a null answer.
    if (!tactic || !lineup) return nullptr;
    const bool complete = !lineup->IsIncomplete(competition);
    if (wasComplete) *wasComplete = complete;
    if (complete) return lineup;
    return lineup->AutoPick(tactic, 22, 5, competition) ? lineup : nullptr;
}

// Equal ratings count as not above, so ties favour him. He is skipped by address and does not
// count among the others.
int32_t cManager::GetRatingRankPercent() const
{
    const cManagers* table = g_GameCore ? &g_GameCore->managers : nullptr;
    const int32_t own = GetRatingPercent();
    int32_t others = 0, notAbove = 0;
    for (int32_t i = 1; table && i <= table->GetHighestIndex(); ++i)
    {
        const cManager* other = table->Get(i);
        if (!other || other == this) continue;
        ++others;
        if (other->GetRatingPercent() <= own) ++notAbove;
    }
    // The fraction is cut off, so 2 of 3 others gives 66. The zero test also covers a missing game
    // and avoids a division by zero.
    return others == 0 ? 100 : static_cast<int32_t>(static_cast<float>(notAbove) / static_cast<float>(others) * 100.0f);
}

int32_t JobSecurityMarginBonus(int32_t s, int32_t g)
{
    if (g > -3 && g < 3) return 0;
    // The tests rely on margins of -2 to 2 having returned already, so the third one sees only -3
    // and below. With s = 10 and g = -5 the row is 1 and the column 3, which gives -1.
    const int32_t col = g >= 5 ? 1 : g >= 3 ? 0 : g >= -4 ? 2 : 3;
    return kMarginBonus[RatingRow(s)][col];
}

// Adds the result's table value to the margin bonus. A club rated 60 that loses 0-3 in its own
// stadium to one rated 50 has s = -10 and row 3: -4 for the defeat and -2 for the margin make -6.
int32_t JobSecurityDeltaForMatch(const cFixture& fixture, const RecordRef& club)
{
    const MatchFacts match = FactsOf(fixture);
    if (!club.IsOfKind(kKindClub) || match.friendly) return 0;
    const bool home = match.home == club;
    if (!home && match.away != club) return 0;
    const int32_t g = home ? match.homeGoals - match.awayGoals : match.awayGoals - match.homeGoals;
    const int32_t own = std::clamp(home ? match.homeRating : match.awayRating, 1, 100);
    const int32_t s = (home ? match.awayRating : match.homeRating) - own;
    const RecordRef stadium = home ? match.homeStadium : match.awayStadium;
    // The venue decides the column, not the side in the fixture: on neutral ground both clubs use
    // the away columns, which start at 3.
    const int32_t col = Outcome(match, club) + (match.venue != stadium ? 3 : 0);
    const int32_t row = RatingRow(s);
    return kResultDelta[row][col] + JobSecurityMarginBonus(s, g);
}

// --- Save record
// -----------------------------------------------------------------------------------------------------

cManager::Fields cManager::GetFields() const
{
    Fields f;
    f.wage = m_Wage;
    f.tactic = m_Tactic;
    f.wins = m_Wins;
    f.losses = m_Losses;
    f.draws = m_Draws;
    f.clubQuality = m_ClubQuality;
    f.jobSecurity = m_JobSecurity;
    f.jobSecurityAtReview = m_JobSecurityAtReview;
    f.jobSecurityChange = m_JobSecurityChange;
    f.previousJobSecurity = m_PreviousJobSecurity;
    f.counterA = m_CounterA;
    f.counterB = m_CounterB;
    std::copy(std::begin(m_MatchCounters), std::end(m_MatchCounters), f.matchCounters);
    f.awards = m_AwardCount;
    return f;
}

// Copies the values as given, with no clamping and without passing the tactic on to a club.
void cManager::SetFields(const Fields& f)
{
    m_Wage = f.wage;
    m_Tactic = f.tactic;
    m_Wins = f.wins;
    m_Losses = f.losses;
    m_Draws = f.draws;
    m_ClubQuality = f.clubQuality;
    m_JobSecurity = f.jobSecurity;
    m_JobSecurityAtReview = f.jobSecurityAtReview;
    m_JobSecurityChange = f.jobSecurityChange;
    m_PreviousJobSecurity = f.previousJobSecurity;
    m_CounterA = f.counterA;
    m_CounterB = f.counterB;
    std::copy(std::begin(f.matchCounters), std::end(f.matchCounters), m_MatchCounters);
    m_AwardCount = f.awards;
}

// Writes the first 104 bytes: wage to counterB up to 47, the twelve match counters from 48 to 95,
// the awards at 96 and the check value at 100. The person part follows at kPersonOffset.
// ReadRecord uses the same offsets, so both must change together.
void cManager::FillRecord(uint8_t* data) const
{
    cRecordWriter record(data, kPersonOffset);
    record.U32(0, m_Wage);
    record.U16(4, m_Tactic.index);
    record.U16(6, m_Tactic.kind);
    record.U32(8, m_Wins);
    record.U32(12, m_Losses);
    record.U32(16, m_Draws);
    record.U32(20, m_ClubQuality);
    record.S32(24, m_JobSecurity);
    record.S32(28, m_JobSecurityAtReview);
    record.S32(32, m_JobSecurityChange);
    record.S32(36, m_PreviousJobSecurity);
    record.U32(40, m_CounterA);
    record.U32(44, m_CounterB);
    for (int32_t i = 0; i < kMatchCounterCount; ++i)
        record.U32(48 + 4 * static_cast<size_t>(i), m_MatchCounters[i]);
    record.U32(96, m_AwardCount);
    record.U32(100, kCheckValue);
}

int32_t cManager::WriteRecord(cSaveStream& stream)
{
    uint8_t record[kRecordSize] = {};
    FillRecord(record);
    return cPerson::WriteRecord(stream, record, kRecordSize, kPersonOffset);
}

int32_t cManager::WriteRecordInto(cSaveStream& stream, uint8_t* buffer, size_t size, size_t offset)
{
    // The offset is compared first because size - offset is unsigned: offset 120 in a buffer of
    // 100 would wrap to a huge number and pass.
    if (!buffer || offset > size || size - offset < kRecordSize) return kErrNoRecord;
    std::memset(buffer + offset, 0, kRecordSize);
    FillRecord(buffer + offset);
    return cPerson::WriteRecord(stream, buffer, size, offset + kPersonOffset);
}

int32_t cManager::ReadRecord(cSaveStream& stream, const uint8_t* data, size_t size)
{
    if (!data || size < kRecordSize) return kErrNoRecord;
    cRecordReader record(data, kRecordSize);
    // The check value is tested before Reset, so a record that fails it does not cost the manager
    // his present state.
    if (record.U32(100) != kCheckValue) return kErrBadCheck;
    Reset();
    m_Wage = record.U32(0);
    m_Tactic = RecordRef(record.U16(4), record.U16(6));
    m_Wins = record.U32(8);
    m_Losses = record.U32(12);
    m_Draws = record.U32(16);
    m_ClubQuality = record.U32(20);
    m_JobSecurity = record.S32(24);
    m_JobSecurityAtReview = record.S32(28);
    m_JobSecurityChange = record.S32(32);
    m_PreviousJobSecurity = record.S32(36);
    m_CounterA = record.U32(40);
    m_CounterB = record.U32(44);
    for (int32_t i = 0; i < kMatchCounterCount; ++i)
        m_MatchCounters[i] = record.U32(48 + 4 * static_cast<size_t>(i));
    m_AwardCount = record.U32(96);
    // His own fields are already replaced by now, so an error from the person part leaves him
    // partly loaded. The size test above keeps the subtraction from wrapping.
    return cPerson::ReadRecord(stream, data + kPersonOffset, size - kPersonOffset);
}

