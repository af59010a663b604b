/*
 * Supplies the text, number, picture and record for fields that describe one person: a player, a
 * staff member, the human manager, a press character, or the chairman behind a club board
 * reference. RegisterFields_Person ties field numbers to handlers; a handler later gets a
 * cUI_FieldRequest, resolves its inputRef and writes the answer back into the same request. Many
 * player values pass through the discloser table first, so a value the manager may not see becomes
 * a "~", while staff values are read straight from the record. List fields fill a store made on
 * the request's holder instead. The handlers read the shared g_GameCore, and the staff search also
 * reads g_StaffSearchCriteria.
 */
#include "ui/screens/person_fields.h"

#include "game/clubs/club.h"
#include "game/inbox/standings.h"
#include "game/people/char_skill_types.h"
#include "game/people/coaches_table.h"
#include "game/people/commercial_managers_table.h"
#include "game/people/disclosers.h"
#include "game/people/person.h"
#include "game/people/person_skills.h"
#include "game/people/physios_table.h"
#include "game/people/player.h"
#include "game/world/countries.h"
#include "game/world/currency.h"
#include "game/world/game_clock.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/int_list.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"
#include "ui/screens/search_criteria.h"
#include "ui/screens/staff_task_lines.h"

#include <cstdio>
#include <string>

namespace
{
// The container number under which RegisterFields_Person registers the whole table of handlers.
constexpr int32_t kPerson = 14;
constexpr int32_t kPressName = 208;
constexpr int32_t kStaffSearchCapacity = 1000;
// Traits are numbered from 1, so valid trait numbers run from 1 to 5.
constexpr int32_t kTraitCount = 5;
constexpr int32_t kWeeksMarker = 26;
// 365 * 24 * 60 minutes; leap days are not counted.
constexpr int32_t kContractYearMinutes = 525600;
// Fixed text shared by the primer handlers, which set it without touching request.value.
constexpr const char* kPrimer = "DO NOT USE THIS PRIMER";

// Handlers that reach g_GameCore without going through PersonOf or ChairmanClub must ask this
// first.
bool InGame() { return g_GameCore != nullptr; }

// Answers null outside a game as well as for an unresolved reference, so one null test covers both
// and lets a handler read g_GameCore afterwards.
cPerson* PersonOf(const cUI_FieldRequest& request)
{
    return InGame() ? request.inputRef.GetPerson() : nullptr;
}

// The club whose board a kind-13 reference names; null for any other reference or index 0.
cClub* ChairmanClub(const cUI_FieldRequest& request)
{
    return InGame() && request.inputRef.IsOfKind(kKindClubBoard) ? request.inputRef.ClubOf() : nullptr;
}

// The test that decides between the discloser path and direct reading; after it, a cast to cPlayer
// is valid, as ContractTimeLeft does.
bool IsPlayer(const cPerson& person) { return person.GetRef().kind == kKindPlayer; }

// The discloser rule: the item as "%d" when the human manager may see it, else "~" and 31268.
int32_t Disclose(cUI_FieldRequest& request, int32_t id, const cPerson& player)
{
    // Callers use two results: the returned value, compared with kNoValue to detect a hidden item,
    // and request.value, which receives the number. The text is written as well, so a caller that
    // wants another format must replace it after this call.
    const cDiscloserTable* table = GetDiscloserTable();
    // Without a table the item counts as hidden, the same choice DiscloserVisible makes.
    if (table == nullptr)
    {
        request.SetText("~");
        request.value = cUI_FieldRequest::kNoValue;
        return request.value;
    }
    return table->FormatValue(id, player.GetRef(), RecordRef(), request.text, sizeof request.text, &request.value);
}

// Asks only whether an item may be seen and leaves the request alone, for handlers that compute
// the number themselves instead of taking it from the table.
bool DiscloserVisible(int32_t id, const cPerson& player)
{
    const cDiscloserTable* table = GetDiscloserTable();
    return table != nullptr && table->IsVisible(id, player.GetRef(), RecordRef()) != 0;
}

// Leaves the request's picture as it was when no face texture name is found.
void ShowFace(cUI_FieldRequest& request, const RecordRef& ref)
{
    std::string face;
    if (GetFaceTextureName(face, ref) != 0) request.SetPicture(face.c_str());
}

// The history belongs to the person's skills, so the pointer is borrowed and is null exactly when
// the person has no skills record.
const cWeeklyHistory* HistoryOf(const cPerson& person)
{
    const cCharacterSkills* skills = person.GetSkills();
    return skills != nullptr ? &skills->GetHistory() : nullptr;
}

// Makes the holder's store of the given kind and only then runs fill, which is why the fill
// lambdas use request.holder without a null test. Kind 4 is paired here with GetIntList and kind 1
// with GetRefList; a new caller has to keep the kind and the list getter in step. The answer is
// fill's own, or 0 when there is no store.
template <class Fill> int32_t FillList(cUI_FieldRequest& request, int32_t kind, Fill fill)
{
    if (request.holder == nullptr || request.holder->MakeStore(kind) == 0) return 0;
    return fill();
}

// --- the staff search ---------------------------------------------------------------------------------------

template <class Table> void AppendStaff(RecordRefList& list, Table& table, const StaffSearchCriteria& criteria)
{
    // Walks the whole table in its own order and appends the reference of each person the filter
    // accepts. It is a template because the physio, commercial manager and coach tables are
    // separate objects; a table needs only to be iterable and yield records with GetRef.
    for (const auto& person : table)
        if (StaffSearchFilter(person, criteria) != 0) list.Append(person.GetRef());
}

// Runs the search with the shared criteria in g_StaffSearchCriteria, so the result depends on what
// was last set there and not on request.inputRef.
int32_t StaffSearch(cUI_FieldRequest& request)
{
    if (request.holder == nullptr || request.holder->MakeStore(1) == 0) return 0;
    RecordRefList* list = request.holder->GetRefList();
    if (list == nullptr || !InGame()) return 0;
    // The list gets its room before ListStaffSearch appends, because that function neither
    // allocates nor clears.
    list->Allocate(kStaffSearchCapacity);
    ListStaffSearch(*list, g_StaffSearchCriteria);
    return 1;
}

// --- names, age, nationality, club ----------------------------------------------------------------------------

int32_t Name(cUI_FieldRequest& request)
{
    if (!InGame()) return 0;
    // Press characters are settled before the person lookup: they share one interface text as
    // their name, and only the face depends on the reference.
    if (request.inputRef.IsOfKind(kKindPressCharacter))
    {
        request.SetText(GetInterfaceText(kPressName));
        ShowFace(request, request.inputRef);
        request.resultRef = request.inputRef;
        return 1;
    }
    if (const cClub* club = ChairmanClub(request))
    {
        club->GetChairmanShortName(request.text, sizeof request.text);
        request.resultRef = request.inputRef;
        ShowFace(request, request.inputRef);
        return 1;
    }
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    // The player label helper fills the request by itself, so none of the name and face steps
    // below run for players.
    if (IsPlayer(*person)) return ShowPlayerLabel(request, person->GetRef(), true) ? 1 : 0;
    request.SetText(person->FormatFullName().c_str());
    // Must be taken from the person and not from inputRef, since inputRef is rewritten below for
    // the human manager. The result still names the manager while the face comes from the board
    // reference.
    request.resultRef = person->GetRef();
    if (person->GetRef().kind == kKindUser)
    {
        // The human manager is shown with his chairman's face.
        const RecordRef club = g_GameCore->users.GetCurrentClubRef();
        request.inputRef = RecordRef(club.index, kKindClubBoard);
    }
    ShowFace(request, request.inputRef);
    return 1;
}

int32_t ShortName(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    request.SetText(person->FormatShortName().c_str());
    request.resultRef = person->GetRef();
    return 1;
}

int32_t Age(cUI_FieldRequest& request)
{
    if (const cClub* club = ChairmanClub(request))
    {
        ShowNumber(request, club->GetChairmanAge());
        return 1;
    }
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    ShowNumber(request, person->GetAge());
    request.resultRef = person->GetRef();
    return 1;
}

// Finds the country of the chairman or the person, then shows its short name and flag. A reference
// of another kind or with index 0 gives "-" and an empty result record, still answered with 1.
int32_t Nationality(cUI_FieldRequest& request)
{
    RecordRef countryRef;
    if (const cClub* club = ChairmanClub(request))
        countryRef = *club->GetCountryRef();
    else if (const cPerson* person = PersonOf(request))
        countryRef = person->GetCountryRef();
    else
        return 0;
    if (!countryRef.IsOfKind(kKindCountry) || countryRef.index == 0)
    {
        request.SetText("-");
        request.resultRef = RecordRef();
        return 1;
    }
    const cCountry* country = countryRef.GetCountry();
    // The reference looked valid but has no record: the request is left untouched and the answer
    // is still 1.
    if (country == nullptr) return 1;
    request.SetText(country->GetShortName());
    request.resultRef = countryRef;
    ShowFlag(request, *country);
    return 1;
}

int32_t ClubName(cUI_FieldRequest& request)
{
    const cClub* club = ChairmanClub(request);
    if (club == nullptr)
    {
        const cPerson* person = PersonOf(request);
        if (person == nullptr) return 0;
        const RecordRef clubRef = person->GetClubRef();
        // Only the index of the person's club reference is used; the reference is rebuilt with the
        // club kind before the lookup. Index 0 means no club and ends in the "-" below.
        club = clubRef.index != 0 ? RecordRef(clubRef.index, kKindClub).GetClub() : nullptr;
        if (club == nullptr)
        {
            request.SetText("-");
            request.resultRef = RecordRef();
            return 1;
        }
    }
    request.SetText(club->GetName());
    request.resultRef = club->GetRef();
    return 1;
}

int32_t KindName(cUI_FieldRequest& request)
{
    if (ChairmanClub(request) != nullptr)
    {
        request.SetText(request.inputRef.GetKindName());
        return 1;
    }
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    request.SetText(person->GetRef().GetKindName());
    request.resultRef = person->GetRef();
    return 1;
}

// --- ratings and levels -------------------------------------------------------------------------------------

int32_t RatingPercent(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    if (IsPlayer(*person))
    {
        // Discloser item numbers follow one scheme across these handlers: 1 and 2 for the rating
        // band and percent, 3 wage, 4 contract end, 5 morale, 6 satisfaction, 7 time at club, 8 to
        // 12 traits, 13 to 16 levels and raw ratings, 17 to 23 characteristics. A wrong number
        // would show a different item or apply the wrong visibility.
        Disclose(request, 2, *person);
        return 1;
    }
    ShowNumber(request, person->GetRatingPercent());
    request.resultRef = person->GetRef();
    return 1;
}

int32_t RatingBand(cUI_FieldRequest& request)
{
    if (const cClub* club = ChairmanClub(request))
    {
        ShowNumber(request, club->GetInvestmentRating());
        request.resultRef = request.inputRef;
        return 1;
    }
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    request.resultRef = person->GetRef();
    if (IsPlayer(*person))
    {
        Disclose(request, 1, *person);
        return 1;
    }
    // Number and text differ on purpose of use: value holds the percent while the text is the
    // rating's wording, so ShowNumber is not used here.
    request.value = person->GetRatingPercent();
    request.SetText(person->GetRatingText());
    return 1;
}

// The raw rating, or its percent of the full scale.
template <bool Percent> int32_t Rating(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    request.resultRef = person->GetRef();
    if (IsPlayer(*person))
    {
        Disclose(request, Percent ? 15 : 14, *person);
        return 1;
    }
    const uint32_t rating = person->GetRating();
    // The full scale is 1000000, so a rating of 250000 gives 0.25 * 100 = 25 percent. The division
    // is done in floating point because an integer one would give 0 for ratings below the full
    // scale; the cast then drops the fraction.
    ShowNumber(request, Percent ? static_cast<int32_t>(rating / 1000000.0 * 100.0) : static_cast<int32_t>(rating));
    return 1;
}

int32_t LevelProgress(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    // GetLevelProgress gives a fraction, so 0.4 of the way through a level becomes about 40, with
    // the remainder cut off by the cast.
    const int32_t percent = static_cast<int32_t>(GetLevelProgress(person->GetLevel(), person->GetRating()) * 100.0f);
    request.resultRef = person->GetRef();
    // The discloser is asked only about visibility, under the same item as the level itself,
    // because the percent is computed here.
    if (IsPlayer(*person) && !DiscloserVisible(16, *person))
    {
        request.SetText("~");
        return 1;
    }
    ShowNumber(request, percent);
    return 1;
}

// Shows the cached level, whereas Level shows the one GetLevel answers; players use separate
// discloser items for the two, 13 and 16.
int32_t StoredLevel(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    if (IsPlayer(*person))
    {
        Disclose(request, 13, *person);
        return 1;
    }
    ShowNumber(request, person->GetCachedLevel());
    request.resultRef = request.inputRef;
    return 1;
}

int32_t Level(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    if (IsPlayer(*person))
    {
        request.resultRef = person->GetRef();
        Disclose(request, 16, *person);
        return 1;
    }
    const int32_t level = person->GetLevel();
    ShowNumber(request, level);
    char picture[cUI_FieldRequest::kPictureSize];
    // The picture follows the level number: level 3 asks for facl3.PNG. Players return earlier and
    // get no picture from here.
    std::snprintf(picture, sizeof picture, "TEXTURES\\FACILITY\\facl%d.PNG", level);
    request.SetPicture(picture);
    request.resultRef = request.inputRef;
    return 1;
}

// --- traits and characteristics -----------------------------------------------------------------------------

int32_t TraitList(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    // A missing person is answered with 1 and no store, unlike a store that cannot be made, which
    // gives 0.
    if (person == nullptr) return 1;
    return FillList(request, 4, [&] {
        IntList* list = request.holder->GetIntList();
        if (list == nullptr) return 0;
        // Room for exactly the five traits appended below, so trait k ends up at position k - 1.
        list->Allocate(kTraitCount);
        for (int32_t k = 1; k <= kTraitCount; ++k)
            list->Append(static_cast<int32_t>(person->GetTrait(k)));
        return 1;
    });
}

// N is the trait number from 1 to 5. For players it is shifted to discloser items 8 to 12, so
// Trait<3>, field 919, asks for item 10.
template <int32_t N> int32_t Trait(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    if (IsPlayer(*person))
    {
        Disclose(request, 7 + N, *person);
        return 1;
    }
    ShowNumber(request, static_cast<int32_t>(person->GetTrait(N)));
    request.resultRef = request.inputRef;
    return 1;
}

// Characteristic kinds of fields 938 to 944 (kind 11 is not shown).
constexpr uint32_t kCharacteristicKinds[] = {6, 7, 8, 9, 10, 12, 13};

// N is a position in kCharacteristicKinds, not a kind. Field 943 is N = 5: staff show kind 12, and
// players ask for discloser item 17 + 5 = 22. The kinds table, the discloser numbers and the
// registered fields must therefore keep the same order.
template <int32_t N> int32_t Characteristic(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    if (IsPlayer(*person))
    {
        request.resultRef = person->GetRef();
        Disclose(request, 17 + N, *person);
        return 1;
    }
    ShowNumber(request, person->GetCharacteristicPercent(kCharacteristicKinds[N]));
    request.resultRef = request.inputRef;
    return 1;
}

// --- character skills and their weekly history --------------------------------------------------------------

int32_t SkillList(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    const cCharacterSkills* skills = person->GetSkills();
    // A person without skills is a normal case: the answer is 1 and no store is made.
    if (skills == nullptr || skills->GetCount() == 0) return 1;
    return FillList(request, 1, [&] {
        skills->ListSkills(request.holder->GetRefList());
        return 1;
    });
}

// One body serves both the strongest and the weakest skill. The skill becomes the result record,
// its points the value and its type name the text; a person without such a skill gets "-", 0 and
// an empty record.
template <bool Strongest> int32_t SkillExtreme(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    const cCharacterSkills* skills = person->GetSkills();
    const cPersonSkill* skill = skills == nullptr      ? nullptr
                                : Strongest            ? skills->GetStrongestSkill()
                                                       : skills->GetWeakestSkill();
    if (skill == nullptr)
    {
        request.resultRef = RecordRef();
        request.value = 0;
        request.SetText("-");
        return 1;
    }
    request.resultRef = skill->GetRef();
    request.value = static_cast<int32_t>(skill->points);
    request.SetText(skill->GetTypeName());
    char icon[64];
    char picture[cUI_FieldRequest::kPictureSize];
    // The icon name is written into the path at once, while the local buffer handed to GetIconName
    // is still alive.
    std::snprintf(picture, sizeof picture, "TEXTURES\\SKILLS\\%s.PNG", skill->GetIconName(0, icon, sizeof icon));
    request.SetPicture(picture);
    return 1;
}

int32_t Primer(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    request.SetText(kPrimer);
    request.resultRef = person->GetRef();
    return 1;
}

// Adds one condition to Primer: a person without skills is answered with 0.
int32_t PrimerWithSkills(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr || person->GetSkills() == nullptr) return 0;
    return Primer(request);
}

int32_t CurrentWeekPoints(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    const cWeeklyHistory* history = HistoryOf(*person);
    ShowNumber(request, history != nullptr ? history->GetCurrentWeekValue() : request.value);
    request.resultRef = person->GetRef();
    return 1;
}

int32_t BestWeekPoints(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    const cWeeklyHistory* history = person != nullptr ? HistoryOf(*person) : nullptr;
    if (history == nullptr) return 0;
    ShowNumber(request, history->GetMaxWeek());
    request.resultRef = person->GetRef();
    return 1;
}

// Differs from PrimerWithSkills in answering 1 even when there is nothing to show, and in
// returning the input reference as the result.
int32_t InputPrimer(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person != nullptr && person->GetSkills() != nullptr)
    {
        request.SetText(kPrimer);
        request.resultRef = request.inputRef;
    }
    return 1;
}

int32_t AverageWeekPoints(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    // Without a history the request stays as it came and the answer is still 1; BestWeekPoints
    // answers 0 in that case. The average is cut to a whole number.
    if (const cWeeklyHistory* history = person != nullptr ? HistoryOf(*person) : nullptr)
    {
        ShowNumber(request, static_cast<int32_t>(history->GetWeeklyAverage()));
        request.resultRef = request.inputRef;
    }
    return 1;
}

// Answers 1 without touching the request; several registered fields need no more than that.
int32_t ReturnOne(cUI_FieldRequest&) { return 1; }

// Rebuilds past ratings from the present one, since only the weekly gains are stored. It starts at
// the current rating, subtracts the gains from the last entry to the first and then reverses the
// list, so the current rating comes last. With a rating of 1000 and gains 10, 20, 30 the steps are
// 1000, 970, 950, 940, and the finished list is 940, 950, 970, 1000.
int32_t RatingHistory(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    const cWeeklyHistory* history = person != nullptr ? HistoryOf(*person) : nullptr;
    if (history == nullptr) return 1;
    return FillList(request, 4, [&] {
        IntList* points = request.holder->GetIntList();
        if (points == nullptr) return 0;
        RecordRefList gains;
        const int32_t count = history->ListWeeks(&gains, false);
        // One entry more than there are gains, for the current rating itself.
        points->Allocate(count + 1);
        int32_t rating = static_cast<int32_t>(person->GetRating());
        points->Append(rating);
        for (int32_t i = count - 1; i >= 0; --i)
        {
            // The reference list serves as a plain number list here: each raw entry is a week's
            // gain, not a record. The cast to a signed type lets a week with a loss raise the
            // earlier rating.
            rating -= static_cast<int32_t>(gains.GetRaw(i));
            points->Append(rating);
        }
        points->Reverse();
        return 1;
    });
}

// Lists the weekly points themselves, where RatingHistory lists the running rating. The raw
// entries of the reference list are again numbers, copied in the order ListWeeks gives them.
int32_t WeeklyPoints(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 1;
    const cWeeklyHistory* history = HistoryOf(*person);
    if (history == nullptr || request.holder == nullptr || request.holder->MakeStore(4) == 0) return 0;
    IntList* points = request.holder->GetIntList();
    if (points == nullptr) return 0;
    RecordRefList weeks;
    const int32_t count = history->ListWeeks(&weeks, true);
    points->Allocate(count);
    for (int32_t i = 0; i < count; ++i)
        points->Append(static_cast<int32_t>(weeks.GetRaw(i)));
    // The parameter belongs to the store made above, so it can be set only after MakeStore has
    // succeeded.
    request.holder->GetStore()->SetParam(0, kWeeksMarker);
    return 1;
}

int32_t PointsToNextLevel(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (const cCharacterSkills* skills = person != nullptr ? person->GetSkills() : nullptr)
    {
        ShowNumber(request, skills->GetPointsToNextLevel());
        request.resultRef = person->GetRef();
    }
    return 1;
}

int32_t PointsGained(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (const cCharacterSkills* skills = person != nullptr ? person->GetSkills() : nullptr)
    {
        // The gain is the present total less the stored one: 5200 against a stored 5000 shows 200.
        // The cast makes a lower present total come out negative.
        ShowNumber(request, static_cast<int32_t>(skills->GetTotalPoints() - skills->GetStoredTotal()));
        request.resultRef = person->GetRef();
    }
    return 1;
}

// --- contract, wage, morale, satisfaction -------------------------------------------------------------------

bool PlayerHasClub(const cPerson& player)
{
    // Both parts are needed: index 0 is no club even when the kind is right, and a reference of
    // another kind does not count as a club.
    const RecordRef club = player.GetClubRef();
    return club.IsOfKind(kKindClub) && club.index != 0;
}

int32_t Wage(cUI_FieldRequest& request)
{
    if (const cClub* club = ChairmanClub(request))
    {
        request.value = static_cast<int32_t>(club->GetBoardWage());
        request.SetText(club->GetBoardWageText().c_str());
        request.resultRef = request.inputRef;
        return 1;
    }
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    if (IsPlayer(*person))
    {
        request.resultRef = person->GetRef();
        // A hidden wage ends here, keeping the "~" and kNoValue. Going on would format kNoValue as
        // if it were an amount of money.
        if (Disclose(request, 3, *person) == cUI_FieldRequest::kNoValue) return 1;
        if (PlayerHasClub(*person) && g_Currency != nullptr)
        {
            // Replaces the plain number Disclose wrote with a money text; request.value keeps the
            // amount. A player without a club gets "-" and 0 instead.
            request.SetText(g_Currency->FormatMoney(request.value, 0).c_str());
        }
        else
        {
            request.SetText("-");
            request.value = 0;
        }
        return 1;
    }
    request.SetText(person->GetWageText().c_str());
    request.value = person->GetExpectedWage();
    return 1;
}

int32_t ContractEnd(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    if (IsPlayer(*person))
    {
        request.resultRef = person->GetRef();
        // Disclose supplies both the permission and the end time. A hidden end keeps its "~", 0
        // means there is no end date and shows "-", and other values are formatted as a date over
        // the plain number.
        const int32_t end = Disclose(request, 4, *person);
        if (end == cUI_FieldRequest::kNoValue) return 1;
        if (end == 0)
            request.SetText("-");
        else
            cGameClock::FormatDate(request.text, sizeof request.text, 14, static_cast<uint32_t>(end));
        return 1;
    }
    request.SetText(person->FormatContractEnd().c_str());
    PersonContract contract;
    // GetContract fills the local contract only when it succeeds, so the value is 0 for a person
    // without one.
    request.value = person->GetContract(contract) ? static_cast<int32_t>(contract.end) : 0;
    return 1;
}

int32_t BirthDate(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    request.value = static_cast<int32_t>(person->GetBirthDate());
    cGameClock::FormatDate(request.text, sizeof request.text, 0, person->GetBirthDate());
    request.resultRef = person->GetRef();
    return 1;
}

int32_t NotApplicable(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    request.resultRef = person->GetRef();
    request.value = 0;
    request.SetText(person->FormatNotApplicable().c_str());
    return 1;
}

int32_t TimeAtClub(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    // For players Disclose is called only for its verdict. When the item is visible, its text and
    // value are overwritten below with the duration and the minutes.
    if (IsPlayer(*person) && Disclose(request, 7, *person) == cUI_FieldRequest::kNoValue) return 1;
    const uint32_t minutes = person->GetTimeAtClub();
    request.value = static_cast<int32_t>(minutes);
    FormatDuration(minutes, request.text, sizeof request.text);
    request.resultRef = request.inputRef;
    return 1;
}

int32_t Morale(cUI_FieldRequest& request)
{
    if (!InGame()) return 0;
    const RecordRef& input = request.inputRef;
    // A club reference and a board reference both mean the board's opinion here, and the result is
    // always the board reference. Index 0 falls through to the person lookup.
    if ((input.IsOfKind(kKindClubBoard) || input.IsOfKind(kKindClub)) && input.index != 0)
    {
        const cClub* club = input.ClubOf();
        if (club == nullptr) return 0;
        request.resultRef = RecordRef(input.index, kKindClubBoard);
        ShowNumber(request, club->GetBoardOpinion());
        return 1;
    }
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    if (IsPlayer(*person))
    {
        request.resultRef = person->GetRef();
        Disclose(request, 5, *person);
        return 1;
    }
    // The human manager has no morale of his own to show, so he gets "-" and 0.
    if (person->GetRef().kind == kKindUser)
    {
        request.SetText("-");
        request.value = 0;
        return 1;
    }
    ShowNumber(request, person->GetMorale());
    request.resultRef = person->GetRef();
    return 1;
}

// A question that does not apply scores -1 and so counts as 101: the mean has no upper clamp.
int32_t StaffSatisfaction(const RecordRef& ref)
{
    const cStandings& standings = g_GameCore->standings;
    // Scores are turned round, so a high question score means low satisfaction: scores 30 and 50
    // give 70 and 50, and the mean is 60. A score above 100 would go negative and is held at 0
    // before averaging, so it cannot pull the other answer down.
    float s0 = 100.0f - standings.GetQuestionScore(ref, 0);
    float s1 = 100.0f - standings.GetQuestionScore(ref, 1);
    if (s0 < 0.0f) s0 = 0.0f;
    if (s1 < 0.0f) s1 = 0.0f;
    return static_cast<int32_t>((s0 + s1) * 0.5f);
}

int32_t Satisfaction(cUI_FieldRequest& request)
{
    // The zero is set before anything is looked up, so being outside a game, a missing record or
    // an unsupported kind all show "0" and still answer 1. Players and the three staff kinds
    // overwrite it.
    request.SetText("0");
    request.value = 0;
    if (!InGame()) return 1;
    const RecordRef& input = request.inputRef;
    switch (input.kind)
    {
    case kKindPlayer:
        if (const cPlayer* player = input.GetPlayerByIndex())
        {
            request.resultRef = player->GetRef();
            Disclose(request, 6, *player);
        }
        return 1;
    case kKindPhysio:
    case kKindCommercialManager:
    case kKindCoach:
        if (const cPerson* person = input.GetPerson())
        {
            request.resultRef = person->GetRef();
            ShowNumber(request, StaffSatisfaction(person->GetRef()));
        }
        return 1;
    default: return 1;
    }
}

// Wage, weekly (Weekly) or yearly; the element's format kind makes the text.
template <bool Weekly> int32_t WageValue(cUI_FieldRequest& request)
{
    request.resultRef = request.inputRef;
    if (const cClub* club = ChairmanClub(request))
    {
        request.value = static_cast<int32_t>(club->GetBoardWage()) / (Weekly ? 12 : 1);
        return 1;
    }
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    if (IsPlayer(*person))
    {
        request.resultRef = person->GetRef();
        // Disclose must stay the first operand: it fills request.value, and the yearly form needs
        // that too. A hidden wage is not divided, because kNoValue / 52 would no longer be
        // recognised as hidden. A visible yearly 104000 becomes 2000 a week, with fractions
        // dropped.
        if (Disclose(request, 3, *person) != cUI_FieldRequest::kNoValue && Weekly) request.value /= 52;
        return 1;
    }
    request.value = static_cast<int32_t>(person->GetWage() / (Weekly ? 52u : 1u));
    return 1;
}

int32_t ContractTimeLeft(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    request.resultRef = request.inputRef;
    if (!IsPlayer(*person))
    {
        request.value = person->GetContractTimeLeft();
        return 1;
    }
    request.resultRef = person->GetRef();
    // Time left would reveal the contract end, so it is guarded by the same discloser item, 4.
    if (!DiscloserVisible(4, *person))
    {
        request.SetText("~");
        request.value = cUI_FieldRequest::kNoValue;
        return 1;
    }
    const uint32_t end = static_cast<const cPlayer*>(person)->GetContractEnd();
    const uint32_t now = g_GameCore->clock.GetTime();
    // Both times are unsigned, so the comparison comes before the subtraction: an end of 500 at
    // time 800 gives 0 rather than wrapping to a huge number. g_GameCore is known to exist here
    // because PersonOf found a person.
    request.value = end > now ? static_cast<int32_t>(end - now) : 0;
    return 1;
}

int32_t ExpectedWage(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    request.value = person->GetExpectedWage();
    request.resultRef = person->GetRef();
    return 1;
}

int32_t AskedContractLength(cUI_FieldRequest& request)
{
    const cPerson* person = PersonOf(request);
    if (person == nullptr) return 0;
    // The trait score counts as years: a score of 3 gives 3 * 525600 = 1576800 minutes.
    request.value = person->GetTraitScore() * kContractYearMinutes;
    request.resultRef = person->GetRef();
    return 1;
}

// Chooses the line writer by the kind of the input reference, which names a task and not a person.
// Other kinds are answered with 0.
int32_t TaskLine(cUI_FieldRequest& request)
{
    switch (request.inputRef.kind)
    {
    case kKindCoachCourse: return CoachSlotLine(request);
    case kKindPhysioReport: return PhysioTaskLine(request);
    case kKindScoutAssignment: return ScoutTaskLine(request);
    default: return 0;
    }
}
} // namespace

// Appends the matches to the caller's list without clearing or sizing it, so the caller prepares
// the list first. When all staff are asked for, physios come first, then commercial managers, then
// coaches.
void ListStaffSearch(RecordRefList& list, const StaffSearchCriteria& criteria)
{
    if (!InGame()) return;
    const int32_t selector = criteria.staffKind;
    if (selector == kStaffSearchAll || selector == kStaffSearchPhysios)
        AppendStaff(list, g_GameCore->physios, criteria);
    if (selector == kStaffSearchAll || selector == kStaffSearchCommercial)
        AppendStaff(list, g_GameCore->commercialManagers, criteria);
    // Coaches are taken for a range of selectors, not a single one. This test only decides whether
    // the coach table is walked; the full criteria still go to StaffSearchFilter for each coach.
    if (selector >= kStaffSearchAll && selector <= kStaffSearchCoachLast)
        AppendStaff(list, g_GameCore->coaches, criteria);
}

// Registers each row of one table under container 14, so adding a field takes a handler and a row.
// Several numbers may share a handler, as 911 and 913 do, and template handlers get one row per
// argument; the argument has to match the field, since nothing else links them.
void RegisterFields_Person(cUI_CallbackRegistry& registry)
{
    struct Entry
    {
        int32_t field;
        FieldCallback callback;
    };
    static constexpr Entry kFields[] = {
        {15, StaffSearch},
        {18, RatingPercent},
        {20, RatingBand},
        {16, Name},
        {19, Nationality},
        {17, Age},
        {21, KindName},
        {218, ShortName},
        {219, BirthDate},
        {220, ClubName},
        {111, Wage},
        {112, ContractEnd},
        {225, NotApplicable},
        {588, Morale},
        {333, Satisfaction},
        {715, SkillList},
        {736, Rating<false>},
        {737, Rating<true>},
        {905, LevelProgress},
        {906, TimeAtClub},
        {907, TraitList},
        {908, StoredLevel},
        {909, SkillExtreme<false>},
        {910, SkillExtreme<true>},
        {911, Primer},
        {912, CurrentWeekPoints},
        {913, Primer},
        {914, PrimerWithSkills},
        {915, BestWeekPoints},
        {916, PrimerWithSkills},
        {917, Trait<1>},
        {918, Trait<2>},
        {919, Trait<3>},
        {920, Trait<4>},
        {921, Trait<5>},
        {922, InputPrimer},
        {923, AverageWeekPoints},
        {924, InputPrimer},
        {925, ReturnOne},
        {926, RatingHistory},
        {927, ReturnOne},
        {928, ReturnOne},
        {929, WeeklyPoints},
        {930, ReturnOne},
        {937, Level},
        {938, Characteristic<0>},
        {939, Characteristic<1>},
        {940, Characteristic<2>},
        {941, Characteristic<3>},
        {942, Characteristic<4>},
        {943, Characteristic<5>},
        {944, Characteristic<6>},
        {945, PointsToNextLevel},
        {946, PointsGained},
        {1048, WageValue<true>},
        {1049, WageValue<false>},
        {1050, ContractTimeLeft},
        {1084, ExpectedWage},
        {1085, AskedContractLength},
        {1160, TaskLine},
    };
    for (const Entry& entry : kFields)
        registry.Register(kPerson, entry.field, entry.callback);
}
