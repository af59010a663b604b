/*
 * Answers the calls a conversation script makes about the coach, physio, scout and commercial
 * manager of the user's club. Plain actions give the script a number to branch on or release
 * somebody at once. The form talks come in pairs: a start function writes a StaffForm into the
 * conversation's work buffer, SetStaffFormField can change it there, and a result function reads
 * it back, puts the terms to the person and signs on acceptance. The buffer holds a reference, not
 * a pointer, so the person is looked up again at the end.
 */
#include "game/inbox/conv_staff.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/contracts.h"
#include "game/inbox/conv_board.h"
#include "game/inbox/conv_common.h"
#include "game/inbox/conv_league.h"
#include "game/inbox/conv_registry.h"
#include "game/inbox/conversation.h"
#include "game/people/coach.h"
#include "game/people/commercial_manager.h"
#include "game/people/person.h"
#include "game/people/physio.h"
#include "game/people/scout.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/hook_slots.h"

void StaffForm::Write(std::vector<uint8_t>& form) const
{
    // Eight 4-byte values follow the reference from offset 4, so the last one ends at byte 36,
    // which is kSize. Their order here must match the one in Read.
    form.assign(kSize, 0);
    conv::PutRef(form, 0, person);
    const int32_t values[8] = {wageMinimum, wageMaximum, wage, wageStep, yearsMinimum, yearsMaximum, years, yearsStep};
    for (size_t i = 0; i < 8; ++i)
        conv::PutS32(form, 4 + 4 * i, values[i]);
}

StaffForm StaffForm::Read(const std::vector<uint8_t>& form)
{
    StaffForm f;
    // A short buffer gives an empty person with the default bounds; the result functions take that
    // as nobody to sign and answer 0.
    if (form.size() < kSize) return StaffForm{RecordRef()};
    f.person = conv::GetRef(form, 0);
    int32_t* fields[8] = {&f.wageMinimum, &f.wageMaximum, &f.wage, &f.wageStep,
                          &f.yearsMinimum, &f.yearsMaximum, &f.years, &f.yearsStep};
    for (size_t i = 0; i < 8; ++i)
        *fields[i] = conv::GetS32(form, 4 + 4 * i);
    return f;
}

// The rating divided by ten picks the row and the band the column: rating 45 and band 4 read row
// 4, column 3, a chance of 50. Values out of range are pulled to the nearest row or column, so a
// band of 0 counts as 1.
int32_t CoachAcceptanceChance(int32_t clubRating, int32_t band)
{
    // By row rating / 10 and band 1..6. The table ends at row 9: a rating byte of 100 or more reads it.
    static constexpr uint8_t kChance[10][6] = {
        {100, 100, 0, 0, 0, 0},       {100, 100, 0, 0, 0, 0},       {100, 100, 50, 0, 0, 0},
        {100, 100, 100, 0, 0, 0},     {100, 100, 100, 50, 0, 0},    {100, 100, 100, 100, 0, 0},
        {100, 100, 100, 100, 50, 0},  {100, 100, 100, 100, 100, 0}, {100, 100, 100, 100, 100, 50},
        {100, 100, 100, 100, 100, 100},
    };
    const int32_t r = std::clamp(clubRating / 10, 0, 9);
    return kChance[r][std::clamp(band, 1, 6) - 1];
}

// The draw is seeded from the person's reference and the offset, so opening the form again
// proposes the same term. The remainder by 2 is 0 or 1, giving 2 or 3 years.
int32_t ProposedStaffYears(const RecordRef& person, uint32_t seedOffset)
{
    return 2 + static_cast<int32_t>(conv::SeededDraw(conv::RefSeed(person) + seedOffset) % 2);
}

bool SetStaffFormField(std::vector<uint8_t>& form, const std::string& field, int32_t value)
{
    if (form.size() < StaffForm::kSize) return false;
    StaffForm f = StaffForm::Read(form);
    // The upper bound is raised to the minimum when it lies below it, because std::clamp is
    // undefined with crossed bounds. With the default bounds a wage of 600000 becomes 500000.
    if (field == "wage")
        f.wage = std::clamp(value, f.wageMinimum, std::max(f.wageMinimum, f.wageMaximum));
    else if (field == "years")
        f.years = std::clamp(value, f.yearsMinimum, std::max(f.yearsMinimum, f.yearsMaximum));
    else
        return false;
    f.Write(form);
    return true;
}

namespace
{
using PersonOf = cPerson* (*)(const RecordRef&);

cPerson* CoachOfSubject(const RecordRef& ref)
{
    return ref.GetCoach();
}
cPerson* PhysioOfSubject(const RecordRef& ref)
{
    return ref.PhysioOf();
}
cPerson* CommercialManagerOfSubject(const RecordRef& ref)
{
    return ref.CommercialManagerOf();
}

// The person holds one of the club's staff posts.
bool HoldsPost(const cClub& club, const RecordRef& person)
{
    const cClubPersonnel& staff = club.Personnel();
    // An unset reference is ruled out first; otherwise it could equal the reference of a vacant
    // post and count as staff.
    return person.IsSet() && (person == staff.GetCoachRef() || person == staff.GetPhysioRef() ||
                              person == staff.GetScoutRef() || person == staff.GetCommercialManagerRef());
}

// The club's new staff contract with the person: a newcomer takes his post first, then the contract takes the
// place of whatever he held.
void HandStaffContract(cClub& club, const RecordRef& person, int32_t wage, int32_t years)
{
    if (!HoldsPost(club, person)) club.Personnel().AddPerson(person);
    cStaffContract contract;
    contract.Init(club.GetRef(), person, wage, years, Game().clock.GetTime());
    club.Personnel().ReplaceStaffContract(person, contract);
}

// The present contract's wage of the person with the club; 0 without one.
int32_t PresentWage(const RecordRef& person, const RecordRef& club)
{
    PersonContract contract;
    if (!g_GameCore || !g_GameCore->contracts.FindContract(person, club, contract)) return 0;
    // Without the cap, an unsigned wage above INT32_MAX would turn negative and lose the
    // comparison in ConvStaffForm.
    return static_cast<int32_t>(std::min<uint32_t>(contract.wage, INT32_MAX));
}

// --- The coach's answers

cCoach* SubjectCoach(cConversation* c)
{
    return c->GetSubject().IsOfKind(kKindCoach) ? c->GetSubject().GetCoach() : nullptr;
}

// Rolls 0 to 99 against the table's chance and answers 1 for yes, 2 for no, so a chance of 100
// accepts on each roll and 0 on none. The script can then take the reply with that answer number;
// 0 means no coach or no club.
int32_t ConvCoachAcceptance(cConversation* c)
{
    const cCoach* coach = SubjectCoach(c);
    const cClub* club = conv::UserClub(*c);
    if (!coach || !club) return 0;
    const int32_t chance = CoachAcceptanceChance(club->GetRatingByte(), coach->GetRatingBand());
    return static_cast<int32_t>(NextRandom() % 100) < chance ? 1 : 2;
}

// Answers 1 when the coach's rating is at most 10 above the club's, or below it, and 2 otherwise.
// For a club at 60, a coach at 70 gives 1 and a coach at 71 gives 2.
int32_t ConvCoachRatingGapAnswer(cConversation* c)
{
    const cCoach* coach = SubjectCoach(c);
    const cClub* club = conv::UserClub(*c);
    if (!coach || !club) return 0;
    return coach->GetRatingPercent() - static_cast<int32_t>(club->GetRatingByte()) <= 10 ? 1 : 2;
}

template <int32_t Odd, int32_t Even> int32_t ConvCoachSuggests(cConversation* c)
{
    cCoach* coach = c->GetSubject().CoachOf();
    if (!coach || !conv::User(*c)) return 0;
    const int32_t n = NextRandom() % 2 == 0 ? Even : Odd;
    coach->SuggestPlayers(n);
    return 0;
}

// --- Releases

// The subject leaves the user's club: his contract with it ends and his post is emptied. Only a member of the
// club's staff is released, so a stale subject changes nothing.
void ReleaseFromUserClub(cConversation* c, const RecordRef& person)
{
    cClub* club = conv::UserClub(*c);
    if (!club || !HoldsPost(*club, person)) return;
    Game().contracts.RemoveContract(person, club->GetRef());
    club->Personnel().RemovePerson(person, 0);
}

int32_t ConvReleaseStaff(cConversation* c)
{
    ReleaseFromUserClub(c, c->GetSubject());
    return 0;
}

int32_t ConvReleaseSubjectStaff(cConversation* c)
{
    const RecordRef subject = c->GetSubject();
    ReleaseFromUserClub(c, subject);
    if (cUserManager* user = conv::User(*c)) user->RemoveFromPendingList(subject);
    return 0;
}

int32_t ConvReleaseCommercialManager(cConversation* c)
{
    // The contract is marked as notified first, because ConvReleaseStaff removes the contract with
    // the user's club and there would be nothing left to mark.
    if (const cPerson* manager = c->GetSubject().CommercialManagerOf(); manager && g_GameCore)
        if (cContract* contract = g_GameCore->contracts.FindPersonContract(manager->GetClubRef(), manager->GetRef()))
            contract->SetNotified();
    return ConvReleaseStaff(c);
}

int32_t ConvReleasePhysio(cConversation* c)
{
    const cClub* club = conv::UserClub(*c);
    // The physio comes from the club's own post, whatever the subject of the talk is.
    if (club) ReleaseFromUserClub(c, club->Personnel().GetPhysioRef());
    return 0;
}

// --- The staff form

template <PersonOf Find, uint32_t Offset, bool Renewal> void ConvStaffForm(cConversation* c)
{
    // Emptied first so that a return without a person leaves no earlier form behind; the result
    // function then reads an empty person and answers 0.
    c->WorkBuffer().clear();
    const cUserManager* user = conv::User(*c);
    cPerson* person = Find(c->GetSubject());
    if (!user || !person) return;
    StaffForm form;
    form.person = person->GetRef();
    const RecordRef club = user->GetClubRef();
    form.wage = person->GetWageDemand(club, 0);
    if (Renewal) form.wage = std::max(form.wage, PresentWage(form.person, club));
    form.years = ProposedStaffYears(form.person, Offset);
    form.Write(c->WorkBuffer());
}

template <PersonOf Find, uint32_t Offset> void ConvHireStaffForm(cConversation* c)
{
    ConvStaffForm<Find, Offset, false>(c);
}

// A renewal proposes at least the wage of the present contract.
template <PersonOf Find, uint32_t Offset> void ConvRenewStaffForm(cConversation* c)
{
    ConvStaffForm<Find, Offset, true>(c);
}

// The person of the form, found again; null when he is gone or the form is missing.
cPerson* FormPerson(const StaffForm& form)
{
    return form.person.IsPerson() ? form.person.GetPerson() : nullptr;
}

// The form's terms put to its person for the user's club: answer 0 when the person, the user or his club is
// missing.
struct StaffVerdict
{
    StaffForm form;
    cPerson* person = nullptr;
    cClub* club = nullptr;
    cUserManager* user = nullptr;
    int32_t answer = 0;
};

// Rebuilds everything from the work buffer and asks the person, but leaves the signing to the
// callers. kOfferAccept has to differ from 0, because a verdict with answer 0 may carry null
// pointers that the callers would use.
StaffVerdict JudgeStaffForm(cConversation* c, int32_t mode)
{
    StaffVerdict v;
    v.form = StaffForm::Read(c->WorkBuffer());
    v.person = FormPerson(v.form);
    v.club = conv::UserClub(*c);
    v.user = conv::User(*c);
    if (!v.person || !v.club || !v.user) return v;
    // Years are cut to a byte, and the callers cut them the same way when they sign, so the term
    // judged is the term signed. A negative wage is judged as 0.
    const int32_t years = static_cast<uint8_t>(v.form.years);
    v.answer = v.person->EvaluateContractOffer(static_cast<uint32_t>(std::max(v.form.wage, 0)), years,
                                               v.club->GetRef(), mode);
    return v;
}

template <int32_t Mode> int32_t ConvHireStaff(cConversation* c)
{
    const StaffVerdict v = JudgeStaffForm(c, Mode);
    if (v.answer == cPerson::kOfferAccept)
        HandStaffContract(*v.club, v.form.person, v.form.wage, static_cast<uint8_t>(v.form.years));
    return v.answer;
}

int32_t ConvRenewStaff(cConversation* c)
{
    const StaffVerdict v = JudgeStaffForm(c, 0);
    if (v.answer != cPerson::kOfferAccept) return v.answer;
    HandStaffContract(*v.club, v.form.person, v.form.wage, static_cast<uint8_t>(v.form.years));
    v.user->RemoveFromPendingList(v.form.person);
    return v.answer;
}

int32_t ConvSignCommercialManager(cConversation* c)
{
    const StaffVerdict v = JudgeStaffForm(c, 0);
    if (v.answer != cPerson::kOfferAccept) return v.answer;
    v.user->RemoveFromPendingList(v.form.person);
    const int32_t years = static_cast<uint8_t>(v.form.years);
    // A manager already under contract with the club gets the new terms through OfferContract.
    // Without such a contract he takes the newcomer's path, which also fills the post if he does
    // not hold it.
    if (Game().contracts.FindPersonContract(v.club->GetRef(), v.form.person))
        v.person->OfferContract(static_cast<uint32_t>(v.form.wage), years);
    else
        HandStaffContract(*v.club, v.form.person, v.form.wage, years);
    return v.answer;
}

// --- The scout's contract talk: the scout's own pair, its record the form.

void ConvScoutTalkForm(cConversation* c)
{
    c->WorkBuffer().clear();
    cUserManager* user = conv::User(*c);
    const cPerson* scout = c->GetSubject().ScoutOf();
    if (!user || !scout) return;
    cUserManager::StaffTalkRecord talk;
    user->PrepareScoutContractTalk(scout->GetRef(), talk);
    // The form is filled by position in the order of StaffForm's fields, so values[0] lands in
    // wageStep, values[1] and values[2] in the year bounds and last in yearsStep.
    // ConvScoutTalkResult undoes this mapping; change both together.
    const StaffForm form{talk.staff,    talk.wageMinimum, talk.wageCeiling, talk.offeredWage, talk.values[0],
                         talk.values[1], talk.values[2],  talk.years,       talk.last};
    form.Write(c->WorkBuffer());
}

int32_t ConvScoutTalkResult(cConversation* c)
{
    cUserManager* user = conv::User(*c);
    const StaffForm form = StaffForm::Read(c->WorkBuffer());
    if (!user || !FormPerson(form)) return 0;
    cUserManager::StaffTalkRecord talk;
    talk.staff = form.person;
    talk.wageMinimum = form.wageMinimum;
    talk.wageCeiling = form.wageMaximum;
    talk.offeredWage = form.wage;
    talk.values[0] = form.wageStep;
    talk.values[1] = form.yearsMinimum;
    talk.values[2] = form.yearsMaximum;
    talk.years = form.years;
    talk.last = form.yearsStep;
    return user->ConcludeScoutContractTalk(talk);
}

constexpr uint32_t kCoachSeed = 483596, kPhysioSeed = 453543, kCommercialSeed = 67917;

// Each row gives either an action, run at once, or a wait pair whose start fills the form and
// whose result runs when the talk resumes. Null entries are skipped at registration and leave the
// table's pointers as they were.
const ConvRegistryRow kStaffFunctions[] = {
    {44, ConvCoachAcceptance, nullptr, nullptr},
    {45, ConvCoachRatingGapAnswer, nullptr, nullptr},
    {46, nullptr, ConvHireStaffForm<CoachOfSubject, kCoachSeed>, ConvHireStaff<1>},
    {48, nullptr, ConvHireStaffForm<CoachOfSubject, kCoachSeed>, ConvHireStaff<0>},
    {49, ConvCoachSuggests<4, 5>, nullptr, nullptr},
    {50, ConvCoachSuggests<2, 3>, nullptr, nullptr},
    {51, ConvCoachSuggests<1, 1>, nullptr, nullptr},
    {53, nullptr, ConvHireStaffForm<CommercialManagerOfSubject, kCommercialSeed>,
     ConvSignCommercialManager},
    {55, nullptr, ConvRenewStaffForm<CommercialManagerOfSubject, kCommercialSeed>, ConvRenewStaff},
    {57, ConvReleaseCommercialManager, nullptr, nullptr},
    {86, nullptr, ConvRenewStaffForm<PhysioOfSubject, kPhysioSeed>, ConvRenewStaff},
    {87, ConvReleasePhysio, nullptr, nullptr},
    {89, nullptr, ConvHireStaffForm<PhysioOfSubject, kPhysioSeed>, ConvHireStaff<0>},
    {91, nullptr, ConvScoutTalkForm, ConvScoutTalkResult},
    {92, ConvReleaseStaff, nullptr, nullptr},
    {140, nullptr, ConvRenewStaffForm<CoachOfSubject, 0>, ConvRenewStaff},
    {141, ConvReleaseSubjectStaff, nullptr, nullptr},
    {142, ConvReleaseSubjectStaff, nullptr, nullptr},
};
} // namespace

void RegisterStaffConversationFunctions()
{
    RegisterConversationRows(kStaffFunctions);
    RegisterBoardConversationFunctions();
    RegisterLeagueConversationFunctions();
}
