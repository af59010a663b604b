// What the player and staff searches narrow their lists by: two program-wide criteria records edited by the
// selection boxes of categories 12 and 13, the filters that apply them to one person each, and the country
// selector shared by the search and transfer-market screens.
#pragma once

#include "game/world/record_ref.h"

#include <cstdint>

class cPerson;
class cPlayer;
class cUI_CallbackRegistry;
struct cUI_FieldRequest;

// Each criterion is a value code; each selector also keeps the option it showed last.
struct PlayerSearchCriteria
{
    enum Selector : int32_t
    {
        kPositionSelector,
        kSideSelector,
        kAgeSelector,
        kNationalitySelector,
        kLeagueCountrySelector,
        kValueSelector,
        kAvailabilitySelector,
        kScoutSelector,
        kSelectors
    };

    int32_t ageBand = 1;          // 1 any; 2 up to 16; 3 16-20; 4 21-25; 5 26-30; 6 30-35; 7 from 36
    int32_t positionCategory = 8; // 8 any; 9 goalkeeper; 10 defender; 11 midfielder; 12 attacker
    int32_t positionSide = 13;    // 13 any; 14 central; 15 left; 16 right
    int32_t availability = 32;    // 32 any; 33 not listed; 34 transfer-listed; 35 loan-listed; 36 free;
                                  // 37 a role of the squad status; 38 contract ending
    int32_t valueBand = 24;       // 24 any; 25..31 bands
    RecordRef nationality;        // a country, or empty for any
    RecordRef leagueCountry;      // a country, or empty for any
    int32_t scoutCoverage = 0;    // 1: only players the user's scout has a task on
    int32_t options[kSelectors] = {};
};

struct StaffSearchCriteria
{
    enum Selector : int32_t
    {
        kKindSelector,
        kRatingSelector,
        kAgeSelector,
        kNationalitySelector,
        kSelectors
    };

    int32_t staffKind = 55; // 55 any; 56..62
    int32_t ratingBand = 0; // 0 any; 1..6
    int32_t ageBand = 43;   // 43 any; 44 up to 30; 45 31-40; 46 41-50; 47 51-65
    RecordRef nationality;
    int32_t options[kSelectors] = {};
};

// The criteria the search screens edit; they keep their values across games until the hub resets them.
extern PlayerSearchCriteria g_PlayerSearchCriteria;
extern StaffSearchCriteria g_StaffSearchCriteria;
// The name the searches look for (63 characters and the terminator).
inline constexpr int32_t kSearchNameSize = 64;
extern char g_SearchNameText[kSearchNameSize];

// Both criteria records, their kept options and the name back to their initial values (the home hub's
// enter and leave).
void ResetSearchCriteria();

// 1 when the player passes the criteria, else 0.
int32_t PlayerSearchFilter(const cPlayer& player, const PlayerSearchCriteria& criteria);
// The players table's predicate over g_PlayerSearchCriteria.
int PlayerSearchPredicate(void* user, cPlayer* player);
// 1 when the person passes the staff criteria, else 0.
int32_t StaffSearchFilter(const cPerson& person, const StaffSearchCriteria& criteria);
int StaffSearchPredicate(void* user, cPerson* person);

// The age and value bands are the scout task's (AgeInSearchBand, ValueInSearchBand in
// game/people/scout_assignments.h).
// Position category of the search codes 9..12 (8 and other codes pass).
bool PositionInCategoryCode(int32_t code, int32_t position);

// The country selector's two forms over the asking element's own value holder: the source lists the
// countries after the "any" entry, at most (capacity - 1) of them; onlyWhenEmpty keeps a list once made.
enum class CountrySource : int32_t
{
    kByLanguage,
    kPluggedIn,
    kFlagged,
};
int32_t CountrySelector(cUI_FieldRequest& request, CountrySource source, bool onlyWhenEmpty, int32_t capacity,
                        RecordRef& criterion, int32_t& keptOption);

// The query form of an option field: no value holder and no record asked about.
bool IsOptionQuery(const cUI_FieldRequest& request);

// An option of a selection box: its interface text and the code it stores in its criterion.
struct SelectorOption
{
    int32_t text;
    int32_t code;
};
// The position category options every player list's selector offers (any, then codes 9..12).
extern const SelectorOption kPositionCategoryOptions[5];
// Any, then the market statuses: the player search's availability and the transfer history's status.
extern const SelectorOption kAvailabilityOptions[7];
// Query form: the kept option and the count. Display form: the option (0 outside the options) is kept, its
// text and code shown and the code stored in the criterion; 1.
int32_t SelectOption(cUI_FieldRequest& request, const SelectorOption* options, int32_t count,
                     int32_t& criterion, int32_t& kept);
template <int32_t N>
int32_t SelectOption(cUI_FieldRequest& request, const SelectorOption (&options)[N], int32_t& criterion,
                     int32_t& kept)
{
    return SelectOption(request, options, N, criterion, kept);
}

// Stores the search fields of categories 12 and 13 straight into their slots.
void RegisterSearchCriteriaFields(cUI_CallbackRegistry& registry);
