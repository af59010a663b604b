/*
 * Decides club by club who may pass along a link of the competition graph, through a table of
 * functions indexed by question number. A question sees the destination s, the source r and one
 * source row, and judges by such things as the stages' tables, European places or last season's
 * cup holder. Some keep a limit and a count in a stage's question counters between calls, so their
 * answers depend on the order in which positions are asked. Allocate sizes the table and
 * FillDefaults puts the questions into its empty slots.
 */
#include "game/competitions/comp_questions.h"

#include <algorithm>
#include <initializer_list>

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"

namespace
{
// The game data behind the questions: competition numbers, countries and nodes they name.
constexpr uint16_t kEuropeanLeague = 31;
constexpr uint16_t kEuropeanCup = 32;
constexpr uint16_t kNodeA = 468;
constexpr uint16_t kNodeB = 2010;
constexpr uint32_t kCountryA = 29, kCountryB = 34, kCountryC = 36, kCountryD = 45, kCountryE = 76,
                   kCountryF = 82;
constexpr uint32_t kHolderCountries[] = {9, 25, 26, 38, 61, 65, 69, 73, 83, 88};

cCompSystem& System()
{
    return Game().compSystem;
}

RecordRef ClubOf(const cCompTableRow* row)
{
    return row->GetClubRef();
}

bool InDestination(const cCompStage* s, const RecordRef& club)
{
    return s->ThisYear().ContainsClub(club);
}

bool InEurope(const RecordRef& club)
{
    return System().IsClubInEurope(club);
}

bool IsUserClub(const RecordRef& club)
{
    return club.IsSet() && Game().users.GetCurrentClubRef() == club;
}

// The source's definition: none, or in play.
bool NoneOrInPlay(const cCompStage* r)
{
    const cPnPComp* d = r->GetPnPComp();
    return !d || d->IsInPlay();
}

uint32_t SourceCountry(const cCompStage* r)
{
    const cPnPComp* d = r->GetPnPComp();
    // 0 stands for a source without a definition and matches none of the country constants.
    return d ? d->GetCountryRef().index : 0;
}

bool CountryIn(uint32_t country, std::initializer_list<uint32_t> list)
{
    return std::find(list.begin(), list.end(), country) != list.end();
}

// Last season's winner of the European cup: the first row of last year's table of its first final.
RecordRef Holder()
{
    const cCompStage* final = System().FindStageOfRound(kEuropeanCup, cCompStage::kRoundFinal);
    return final ? final->LastYear().GetClubRefAt(1) : RecordRef();
}

const cClub* ClubOfRef(const RecordRef& ref)
{
    return ref.IsOfKind(kKindClub) ? ref.GetClub() : nullptr;
}

bool InTableOfNode(uint16_t node, const RecordRef& club, bool lastYear)
{
    const cCompStage* stage = System().GetStageNode(node);
    if (!stage) return false;
    return (lastYear ? stage->LastYear() : stage->ThisYear()).ContainsClub(club);
}

int32_t EuropeanClubsOfRunningStages(std::initializer_list<uint16_t> definitions)
{
    // A club in two of the stages counts twice, and a definition without a stage adds nothing.
    int32_t count = 0;
    for (const uint16_t d : definitions)
        if (const cCompStage* stage = System().GetStageOfComp(d))
            for (const cCompTableRow& row : stage->ThisYear())
                count += InEurope(row.GetClubRef()) ? 1 : 0;
    return count;
}

// Counters of the source that let a number of clubs through: a pass raises the count; at the limit both
// return to 0 and the club is refused.
int32_t Counted(cCompStage* r, bool ok)
{
    // With a limit of 2, two suitable clubs pass and the third is refused; an unsuitable club
    // below the limit uses up no place. After the reset the limit is 0, so clubs are refused until
    // a question sets a new one.
    if (r->GetQuestionCount() < r->GetQuestionLimit() && ok)
    {
        r->SetQuestionCounters(r->GetQuestionLimit(), r->GetQuestionCount() + 1);
        return 1;
    }
    if (r->GetQuestionCount() >= r->GetQuestionLimit()) r->SetQuestionCounters(0, 0);
    return 0;
}

int32_t UserOrCounted(cCompStage* r, const cCompTableRow* row, int32_t position, int32_t limit,
                      int32_t limitWithoutUser)
{
    const RecordRef club = ClubOf(row);
    if (IsUserClub(club)) return 1;
    if (position == 1)
    {
        // The user's club passes uncounted, so when it is in the source table the lower limit
        // leaves a place for it: for Q3, 11 counted clubs instead of 12.
        const bool userInSource = r->ThisYear().ContainsClub(Game().users.GetCurrentClubRef());
        r->SetQuestionCounters(userInSource ? limit : limitWithoutUser, 0);
    }
    return Counted(r, true);
}

#define QUESTION(name) int32_t name(cCompStage* s, cCompStage* r, const cCompTableRow* row, int32_t position)
// Refuses when a stage or the row is missing; the void casts silence unused warnings.
#define GUARD                                                                                                  \
    if (!s || !r || !row) return 0;                                                                            \
    const RecordRef club = ClubOf(row);                                                                        \
    (void)club;                                                                                                \
    (void)position

QUESTION(Q1)
{
    GUARD;
    return !InDestination(s, club) && InEurope(club);
}
QUESTION(Q2)
{
    GUARD;
    return !InDestination(s, club) && !InEurope(club);
}
QUESTION(Q3)
{
    GUARD;
    return UserOrCounted(r, row, position, 11, 12);
}
QUESTION(Q5)
{
    GUARD;
    return UserOrCounted(r, row, position, 13, 14);
}

// The place test: the club did not finish at the places of its country's league that lead elsewhere.
bool PlaceTest(const cCompStage* s, const cCompStage* r, const RecordRef& club)
{
    struct Places
    {
        uint32_t country;
        uint16_t definition;
        int32_t first, last;
    };
    static constexpr Places kPlaces[] = {{kCountryB, 13, 4, 5}, {kCountryC, 10, 4, 5}, {kCountryD, 16, 5, 6},
                                         {kCountryE, 6, 3, 5},  {kCountryF, 19, 5, 6}};
    // Countries without an entry, and a source without a definition, use definition 1 and places 5
    // to 6. For country 34 it is definition 13: a club that was 4th or 5th last year fails, one
    // that was 3rd passes this step.
    Places places = {0, 1, 5, 6};
    for (const Places& p : kPlaces)
        if (p.country == SourceCountry(r)) places = p;
    if (System().IsClubInComp(kEuropeanLeague, club, false) || InTableOfNode(kNodeB, club, true) ||
        InDestination(s, club))
        return false;
    const cCompStage* league = System().GetStageOfComp(places.definition);
    if (!league) return true;
    const int32_t at = league->LastYear().FindClubPosition(club);
    return !(at >= places.first && at <= places.last);
}

QUESTION(Q6)
{
    GUARD;
    const cPnPComp* d = r->GetPnPComp();
    // The destination's question limit serves here as a set of flags, not as a number. Definition
    // 29 uses bit 2 (value 4), other sources bit 1 (value 2), so one club passes for each flag
    // until the limit is set anew.
    const uint32_t bit = 1u << (d && d->GetNumber() == 29 ? 2 : 1);
    if ((static_cast<uint32_t>(s->GetQuestionLimit()) & bit) != 0 || !PlaceTest(s, r, club)) return 0;
    s->SetQuestionCounters(static_cast<int32_t>(static_cast<uint32_t>(s->GetQuestionLimit()) | bit),
                           s->GetQuestionCount());
    return 1;
}
QUESTION(Q7)
{
    GUARD;
    const cPnPComp* d = r->GetPnPComp();
    return !InDestination(s, club) && d && !d->IsInPlay();
}
QUESTION(Q8)
{
    GUARD;
    const cPnPComp* d = r->GetPnPComp();
    return !InDestination(s, club) && d && d->IsInPlay();
}
QUESTION(Q9)
{
    GUARD;
    return !InDestination(s, club) && !System().IsClubInComp(kEuropeanLeague, club, false);
}
QUESTION(Q10)
{
    GUARD;
    const RecordRef holder = Holder();
    // Beyond the destination check the answer hangs on the holder, not on the club asked about.
    return !InDestination(s, club) && holder.IsSet() && System().IsClubInComp(kEuropeanLeague, holder, false);
}
QUESTION(Q11)
{
    GUARD;
    if (!NoneOrInPlay(r) || InDestination(s, club)) return 0;
    const cClub* holder = ClubOfRef(Holder());
    const cPnPComp* d = r->GetPnPComp();
    if (!holder || !d || holder->GetLeagueRef() != d->GetRef()) return 1;
    const int32_t p = r->LastYear().FindClubPosition(holder->GetRef());
    if (p <= 0) return 1;
    const uint32_t country = SourceCountry(r);
    // One position is refused when the holder finished last year below it: in country 29 with the
    // holder 9th, position 6 fails and position 5 passes. In country 34 position 5 fails once the
    // holder was 6th or lower.
    const bool caseA = position == 6 && p > 6 && CountryIn(country, {kCountryA, kCountryD, kCountryF});
    const bool caseB = position == 5 && p >= 6 && CountryIn(country, {kCountryB, kCountryC, kCountryE});
    return !(caseA || caseB);
}
QUESTION(Q12)
{
    GUARD;
    const cPnPComp* d = r->GetPnPComp();
    if ((d && d->IsInPlay()) || InDestination(s, club)) return 0;
    const cClub* holder = ClubOfRef(Holder());
    if (!holder || !d || holder->GetLeagueRef() != d->GetRef()) return 1;
    const int32_t p = r->ThisYear().FindClubPosition(holder->GetRef());
    if (p <= 0) return 1;
    const uint32_t country = SourceCountry(r);
    // -1 matches no position, so no club is refused while the holder stands high enough. In
    // country 29 a holder in 10th place makes o 8, and the club at position 8 fails.
    int32_t o = -1;
    if (country == kCountryA && p > 8)
        o = 8;
    else if (CountryIn(country, {kCountryB, kCountryC}) && p > 6)
        o = 6;
    else if (CountryIn(country, {kCountryD, kCountryF}) && p > 7)
        o = 7;
    else if (country == kCountryE && p > 5)
        o = 5;
    return position != o;
}
QUESTION(Q13)
{
    GUARD;
    const uint32_t country = SourceCountry(r);
    // The limit is the number of European clubs in the named competitions: with 3 of them in 2, 3
    // and 4, a source of country 29 lets three suitable clubs pass from position 16 down. Other
    // countries run on the counters already held.
    if (position == 1 && country == kCountryD) r->SetQuestionCounters(EuropeanClubsOfRunningStages({17, 18}), 0);
    if (position == 16 && country == kCountryA)
        r->SetQuestionCounters(EuropeanClubsOfRunningStages({2, 3, 4}), 0);
    return Counted(r, !InDestination(s, club) && !InEurope(club));
}
QUESTION(Q14)
{
    GUARD;
    const cClub* holder = ClubOfRef(Holder());
    if (InDestination(s, club) || !holder) return 0;
    const uint16_t country = holder->GetCountryRef()->index;
    // The holder's country must be neither playable nor listed in kHolderCountries; one without a
    // record counts as not playable. A missing holder refuses here, while in Q11, Q12 and Q17 it
    // lets the club pass.
    const cCountry* record = Game().countries.Get(country);
    if (record && record->IsPlayable()) return 0;
    return std::find(std::begin(kHolderCountries), std::end(kHolderCountries), country) ==
           std::end(kHolderCountries);
}
QUESTION(Q15)
{
    GUARD;
    return !InDestination(s, club);
}
QUESTION(Q16)
{
    GUARD;
    if (position == 1) r->SetQuestionCounters(12, 0);
    return Counted(r, !InDestination(s, club) && !InEurope(club) && !InTableOfNode(kNodeA, club, false));
}
QUESTION(Q17)
{
    GUARD;
    if (!NoneOrInPlay(r) || InDestination(s, club)) return 0;
    const cClub* holder = ClubOfRef(Holder());
    const uint32_t country = SourceCountry(r);
    if (!holder || holder->GetCountryRef()->index != country) return 1;
    struct League
    {
        uint32_t country;
        uint16_t definition;
        int32_t places;
    };
    static constexpr League kLeagues[] = {{kCountryB, 13, 5}, {kCountryC, 10, 5}, {kCountryE, 6, 5},
                                          {kCountryA, 1, 6},  {kCountryD, 16, 6}, {kCountryF, 19, 6}};
    for (const League& l : kLeagues)
    {
        if (l.country != country) continue;
        const cCompStage* league = System().GetStageOfComp(l.definition);
        if (!league) return 0;
        if (country == kCountryF && !league->HasEnded()) return 1;
        const int32_t p = league->LastYear().FindClubPosition(holder->GetRef());
        // With country 34 and 5 places, a holder that was 3rd last year lets the club pass and one
        // that was 7th does not.
        return p > 0 && p <= l.places;
    }
    return 1;
}
QUESTION(Q18)
{
    GUARD;
    return NoneOrInPlay(r) && !InDestination(s, club) && !InTableOfNode(kNodeB, club, false);
}
QUESTION(Q19)
{
    GUARD;
    // 999 means no limit and applies when competition 18 holds no European club; otherwise 13
    // clubs may pass.
    if (position == 1) r->SetQuestionCounters(EuropeanClubsOfRunningStages({18}) == 0 ? 999 : 13, 0);
    const bool ok = !InDestination(s, club) && !InEurope(club);
    if ((r->GetQuestionLimit() == 999 || r->GetQuestionCount() < r->GetQuestionLimit()) && ok)
    {
        r->SetQuestionCounters(r->GetQuestionLimit(), r->GetQuestionCount() + 1);
        return 1;
    }
    // Unlike Counted, an unsuitable club resets the counters too, even below the limit, so the
    // clubs after it are refused until position 1 is asked again.
    r->SetQuestionCounters(0, 0);
    return 0;
}
QUESTION(Q20)
{
    GUARD;
    const cPnPComp* d = s->GetPnPComp();
    return d && d->IsInPlay() && !System().IsClubInComp(d->GetNumber(), club, false);
}
QUESTION(Q21)
{
    GUARD;
    // Counts the clubs of country 29 already in the destination: with 3 a club may pass, with 4 it
    // is refused, whatever its own country.
    return !InDestination(s, club) && s->ThisYear().CountClubsOfCountry(kCountryA) < 4 && !InEurope(club);
}

#undef GUARD
#undef QUESTION

// The place in the array is the question number stored in the graph, so the order is fixed; slots
// 3 and 4 share Q3.
constexpr CompQuestionFn kDefaults[cCompQuestionTable::kSlotCount] = {
    nullptr, Q1,  Q2,  Q3,  Q3,  Q5,  Q6,  Q7,  Q8,  Q9,  Q10,
    Q11,     Q12, Q13, Q14, Q15, Q16, Q17, Q18, Q19, Q20, Q21,
};
} // namespace

CompQuestionFn cCompQuestionTable::GetDefault(uint32_t slot)
{
    return slot < static_cast<uint32_t>(kSlotCount) ? kDefaults[slot] : nullptr;
}

int32_t cCompQuestionTable::Allocate(int32_t count)
{
    if (count <= 0) return 0;
    m_Slots.assign(static_cast<size_t>(count), nullptr);
    FillDefaults();
    return 1;
}

void cCompQuestionTable::FillDefaults()
{
    // A question placed with Set stays. Slot 0 and slots from 22 up have no default and remain
    // null.
    for (uint32_t i = 0; i < m_Slots.size(); ++i)
        if (!m_Slots[i]) m_Slots[i] = GetDefault(i);
}
