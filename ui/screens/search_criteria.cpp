/*
 * Holds the current player and staff search criteria, fills them from selector fields on the page,
 * and tests people against them. A selector is called in two ways: first to ask how many options
 * there are and which one was kept, then to turn an option index into text and a stored criterion.
 * The predicates read the same global criteria when a search runs, so a choice takes effect
 * without being passed along. Criteria are stored as option codes or record references, and the
 * codes in the option tables have to agree with the literals tested in the filters. The typed name
 * is kept beside them, but neither filter here tests it.
 */
#include "ui/screens/search_criteria.h"

#include "game/clubs/club.h"
#include "game/clubs/player_valuation.h"
#include "game/people/disclosers.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/scout.h"
#include "game/world/countries.h"
#include "game/world/currency.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"

#include <cstring>

PlayerSearchCriteria g_PlayerSearchCriteria;
StaffSearchCriteria g_StaffSearchCriteria;
char g_SearchNameText[kSearchNameSize] = {};

// Assigning whole fresh objects returns the criteria and the kept option indices to their defaults
// together, so a selector cannot go on showing an option whose criterion is gone. Ending the name
// at its first byte is enough, because it is read as a terminated string.
void ResetSearchCriteria()
{
    g_PlayerSearchCriteria = PlayerSearchCriteria();
    g_StaffSearchCriteria = StaffSearchCriteria();
    g_SearchNameText[0] = '\0';
}

// A request with neither a holder nor a result reference asks for the number of options; anything
// else asks for the content of one option.
bool IsOptionQuery(const cUI_FieldRequest& request)
{
    return request.holder == nullptr && !request.resultRef.IsSet();
}

// Each pair is an interface text number and the code stored as the criterion; the place in the
// table is the option index. Option 2, for example, shows text 151 and stores code 10, which
// PositionInCategoryCode maps to the defenders.
const SelectorOption kPositionCategoryOptions[5] = {{297, 8}, {150, 9}, {151, 10}, {152, 11}, {153, 12}};
// The order here is the order on screen, not that of the codes: option 1 stores 38, which
// PassesAvailability reads as a contract that is ending.
const SelectorOption kAvailabilityOptions[7] = {{297, 32}, {237, 38}, {234, 36}, {315, 35},
                                              {233, 33}, {314, 34}, {239, 37}};

// Answers the option count and the kept index to an option query. Otherwise it resolves one
// option, stores its code in criterion and its index in kept, and returns 1. Both references point
// into the global criteria, so simply showing an option also selects it.
int32_t SelectOption(cUI_FieldRequest& request, const SelectorOption* options, int32_t count,
                     int32_t& criterion, int32_t& kept)
{
    if (IsOptionQuery(request))
    {
        request.optionIndex = kept;
        return count;
    }
    // An index beyond the options (a stale kept option, a hostile page) reads option 0, never past the table.
    const int32_t at = request.optionIndex >= 0 && request.optionIndex < count ? request.optionIndex : 0;
    // The corrected index is kept, not the requested one: with five options, a request for 7 keeps
    // 0 and stores the code of option 0.
    kept = at;
    request.SetText(GetInterfaceText(options[at].text));
    request.value = criterion = options[at].code;
    return 1;
}

// --- filters
// ------------------------------------------------------------------------------------------------

namespace
{
// Both flags are required; the filter compares the masked value with the whole mask, so a player
// with only one of them is left out.
constexpr uint32_t kSearchableFlags = cPlayer::kFlagKnown | cPlayer::kFlagSeen;
constexpr int32_t kCurrencyToDisplay = 1;

// The player's value range as the user knows it: his market value when he is the user's or a background
// player, else his scouted range; false when nothing is known of him.
bool KnownValueRange(const cPlayer& player, uint32_t& low, uint32_t& high)
{
    if (player.IsAtUserClub() || player.IsBackground())
    {
        int32_t value = static_cast<int32_t>(ValuePlayer(&player, RecordRef(), false, true));
        if (g_Currency != nullptr)
            value = g_Currency->Convert(kCurrencyToDisplay, g_Currency->GetDisplayMode(), value);
        // An exact value is a range of no width, so the band test can treat known and scouted
        // players alike.
        low = high = static_cast<uint32_t>(value);
        return true;
    }
    // Returns before low and high are written, so a caller must check the result before using
    // them.
    if (player.Fields().knowledge <= 0.0f) return false;
    low = static_cast<uint32_t>(player.Fields().scoutedLow);
    high = static_cast<uint32_t>(player.Fields().scoutedHigh);
    return true;
}

// Code 32 passes everyone. Code 36 depends on scouted knowledge instead of the discloser, which is
// why it is decided before the visibility check. The remaining codes reveal contract status, so
// they fail for a player whose status the user may not see, or when there is no discloser table.
bool PassesAvailability(const cPlayer& player, int32_t code)
{
    if (code == 32) return true;
    if (code == 36) return player.Fields().knowledge > 0.0f && player.IsFreeAgent() != 0;
    const cDiscloserTable* disclosers = GetDiscloserTable();
    if (disclosers == nullptr || disclosers->IsVisible(4, player.GetRef(), RecordRef()) == 0) return false;
    const uint32_t status = player.GetSquadStatus();
    const bool roles = (status & cPlayer::kStatusRoles) != 0;
    const bool ending = (status & cPlayer::kStatusContractEnding) != 0;
    switch (code)
    {
    // The code for a player with nothing special about him: he must fail each of the other status
    // tests, including that for free agents.
    case 33:
        return !player.IsTransferListed() && !player.IsLoanListed() && player.IsFreeAgent() == 0 && !roles &&
               !ending;
    case 34:
        return player.IsTransferListed();
    case 35:
        return player.IsLoanListed();
    case 37:
        return roles;
    case 38:
        return ending;
    default:
        return true;
    }
}

// Central is decided first, so a position that counts as central never matches the left or right
// code, even if the side tests would accept it. Code 13, the first side option, falls to the
// default and passes.
bool PassesSide(int32_t code, PlayerPosition position)
{
    const bool central = IsCentralPositionOf(&position);
    switch (code)
    {
    case 14:
        return central;
    case 15:
        return !central && IsLeftPositionOf(&position);
    case 16:
        return !central && IsRightPositionOf(&position);
    default:
        return true;
    }
}
} // namespace

bool PositionInCategoryCode(int32_t code, int32_t position)
{
    static constexpr PositionCategory kCategoryOfCode[] = {kPositionCategoryGK, kPositionCategoryDEF,
                                                           kPositionCategoryMID, kPositionCategoryATT};
    // Codes outside 9 to 12 set no limit, which covers code 8, and the check also keeps the table
    // index within 0 to 3. Code 11, for example, gives index 2, the midfielders.
    if (code < 9 || code > 12) return true;
    return GetPositionCategory(position) == kCategoryOfCode[code - 9];
}

// Returns 1 only if the player passes each criterion in turn; the first failure ends the test.
// Players of the user's own club, background players and inactive ones are refused whatever the
// criteria say.
int32_t PlayerSearchFilter(const cPlayer& player, const PlayerSearchCriteria& criteria)
{
    if ((player.GetPlayerFlags() & kSearchableFlags) != kSearchableFlags) return 0;
    if (criteria.scoutCoverage != 0)
    {
        // Without a scout nobody is covered.
        cScout* scout = GetUserScout();
        if (scout == nullptr || scout->FindTask(player.GetRef()) == nullptr) return 0;
    }
    if (!player.IsActive() || player.IsBackground()) return 0;
    if (player.IsAtUserClub()) return 0;
    if (!AgeInSearchBand(criteria.ageBand, player.GetAge())) return 0;
    const PlayerPosition position = player.GetPosition();
    if (!PositionInCategoryCode(criteria.positionCategory, position)) return 0;
    if (!PassesSide(criteria.positionSide, position)) return 0;
    // An unset reference is not of the country kind, so it places no limit on nationality. The
    // league country below works the same way.
    if (criteria.nationality.IsOfKind(kKindCountry) && player.GetCountryRef() != criteria.nationality)
        return 0;
    if (criteria.leagueCountry.IsOfKind(kKindCountry))
    {
        const cClub* club = player.GetClubRef().ClubOf();
        // A player without a club has no league country, so he drops out as soon as one is chosen.
        if (club == nullptr || *club->GetCountryRef() != criteria.leagueCountry) return 0;
    }
    // Code 24 is the option without a limit. Skipping the test matters, because with any other
    // band a player whose value is unknown is refused.
    if (criteria.valueBand != 24)
    {
        uint32_t low = 0, high = 0;
        if (!KnownValueRange(player, low, high) || !ValueInSearchBand(criteria.valueBand, low, high)) return 0;
    }
    return PassesAvailability(player, criteria.availability) ? 1 : 0;
}

// Adapts the filter to a search callback. The context pointer is ignored and the criteria are read
// from the global at each call; a null player does not match.
int PlayerSearchPredicate(void*, cPlayer* player)
{
    return player != nullptr ? PlayerSearchFilter(*player, g_PlayerSearchCriteria) : 0;
}

// Refuses staff of the user's current club, then applies nationality, rating and age, and lastly
// looks for open messages. The staffKind criterion plays no part in this test.
int32_t StaffSearchFilter(const cPerson& person, const StaffSearchCriteria& criteria)
{
    if (g_GameCore == nullptr) return 0;
    if (person.GetClubRef() == g_GameCore->users.GetCurrentClubRef()) return 0;
    if (criteria.nationality.IsOfKind(kKindCountry) && person.GetCountryRef() != criteria.nationality)
        return 0;
    if (criteria.ratingBand != 0 && person.GetRatingBand() != criteria.ratingBand) return 0;
    const int32_t age = person.GetAge();
    // The bands meet without overlapping: age 30 belongs to 44 and age 31 to 45. Someone older
    // than 65 passes only when no age band is set, as with code 43.
    switch (criteria.ageBand)
    {
    case 44:
        if (age > 30) return 0;
        break;
    case 45:
        if (age < 31 || age > 40) return 0;
        break;
    case 46:
        if (age < 41 || age > 50) return 0;
        break;
    case 47:
        if (age < 51 || age > 65) return 0;
        break;
    default:
        break;
    }
    // Someone already in talks with the user (an application, an approach, an offer) is not offered again.
    for (int32_t type : {407, 347, 359})
        if (g_GameCore->informer.HasMessageFromOrAbout(type, person.GetRef())) return 0;
    return 1;
}

int StaffSearchPredicate(void*, cPerson* person)
{
    return person != nullptr ? StaffSearchFilter(*person, g_StaffSearchCriteria) : 0;
}

// --- selectors
// ----------------------------------------------------------------------------------------------

namespace
{
constexpr int32_t kSearch = 12, kStaffSearch = 13;
constexpr int32_t kAnyText = 297, kEmptyNameText = 461;
constexpr int32_t kTextElement = 12;
constexpr int32_t kFlagPage = 2;

constexpr SelectorOption kSideOptions[] = {{297, 13}, {304, 14}, {305, 15}, {306, 16}};
constexpr SelectorOption kAgeOptions[] = {{297, 1}, {299, 3}, {300, 4}, {301, 5}, {302, 6}, {303, 7}};
// Code 24 must stay the one that PlayerSearchFilter compares against to skip the value test.
constexpr SelectorOption kValueOptions[] = {{297, 24}, {307, 25}, {308, 26}, {309, 27},
                                            {310, 28}, {311, 29}, {312, 30}, {313, 31}};
constexpr SelectorOption kScoutOptions[] = {{428, 0}, {556, 1}};
constexpr SelectorOption kStaffKindOptions[] = {{297, 55}, {232, 61}, {220, 56}, {221, 59},
                                                {218, 58}, {219, 57}, {230, 60}, {229, 62}};
// These codes are compared directly with GetRatingBand, with 0 meaning no limit. They rise while
// the text numbers fall, so the two columns must not be sorted separately.
constexpr SelectorOption kRatingOptions[] = {{297, 0}, {143, 1}, {142, 2}, {141, 3},
                                             {140, 4}, {139, 5}, {138, 6}};
constexpr SelectorOption kStaffAgeOptions[] = {{297, 43}, {316, 44}, {317, 45}, {318, 46}, {319, 47}};

PlayerSearchCriteria& P()
{
    return g_PlayerSearchCriteria;
}
StaffSearchCriteria& S()
{
    return g_StaffSearchCriteria;
}

int32_t PositionSelector(cUI_FieldRequest& r)
{
    return SelectOption(r, kPositionCategoryOptions, P().positionCategory,
                        P().options[PlayerSearchCriteria::kPositionSelector]);
}
int32_t SideSelector(cUI_FieldRequest& r)
{
    return SelectOption(r, kSideOptions, P().positionSide, P().options[PlayerSearchCriteria::kSideSelector]);
}
int32_t AgeSelector(cUI_FieldRequest& r)
{
    return SelectOption(r, kAgeOptions, P().ageBand, P().options[PlayerSearchCriteria::kAgeSelector]);
}
int32_t ValueSelector(cUI_FieldRequest& r)
{
    return SelectOption(r, kValueOptions, P().valueBand, P().options[PlayerSearchCriteria::kValueSelector]);
}
int32_t AvailabilitySelector(cUI_FieldRequest& r)
{
    return SelectOption(r, kAvailabilityOptions, P().availability,
                        P().options[PlayerSearchCriteria::kAvailabilitySelector]);
}
int32_t ScoutSelector(cUI_FieldRequest& r)
{
    return SelectOption(r, kScoutOptions, P().scoutCoverage,
                        P().options[PlayerSearchCriteria::kScoutSelector]);
}
int32_t NationalitySelector(cUI_FieldRequest& r)
{
    return CountrySelector(r, CountrySource::kByLanguage, false, 0, P().nationality,
                           P().options[PlayerSearchCriteria::kNationalitySelector]);
}
int32_t LeagueCountrySelector(cUI_FieldRequest& r)
{
    return CountrySelector(r, CountrySource::kPluggedIn, false, 0, P().leagueCountry,
                           P().options[PlayerSearchCriteria::kLeagueCountrySelector]);
}
int32_t StaffKindSelector(cUI_FieldRequest& r)
{
    return SelectOption(r, kStaffKindOptions, S().staffKind, S().options[StaffSearchCriteria::kKindSelector]);
}
int32_t StaffRatingSelector(cUI_FieldRequest& r)
{
    return SelectOption(r, kRatingOptions, S().ratingBand, S().options[StaffSearchCriteria::kRatingSelector]);
}
int32_t StaffAgeSelector(cUI_FieldRequest& r)
{
    return SelectOption(r, kStaffAgeOptions, S().ageBand, S().options[StaffSearchCriteria::kAgeSelector]);
}
int32_t StaffNationalitySelector(cUI_FieldRequest& r)
{
    return CountrySelector(r, CountrySource::kByLanguage, false, 0, S().nationality,
                           S().options[StaffSearchCriteria::kNationalitySelector]);
}

// Takes over the typed text only when a text element is activated; other calls just show the
// stored name.
int32_t SearchName(cUI_FieldRequest& request)
{
    if (request.IsActivated() && request.widget != nullptr && request.widget->GetType() == kTextElement)
    {
        // A text element keeps a lone blank for no text.
        const char* typed = request.widget->GetText();
        if (typed == nullptr || std::strcmp(typed, " ") == 0) typed = "";
        std::strncpy(g_SearchNameText, typed, kSearchNameSize - 1);
        // strncpy adds no terminator when the typed text fills the space it is given, so the last
        // byte is set explicitly.
        g_SearchNameText[kSearchNameSize - 1] = '\0';
    }
    // The placeholder text is only displayed and never copied into the buffer, so an empty name
    // stays empty.
    request.SetText(g_SearchNameText[0] != '\0' ? g_SearchNameText : GetInterfaceText(kEmptyNameText));
    return 1;
}

// Fills the list with an empty reference followed by the countries of the source, and returns its
// length including that first entry. The empty reference makes index 0 the option without a limit,
// which CountrySelector relies on.
int32_t FillCountries(RecordRefList& list, CountrySource source, int32_t capacity)
{
    if (g_GameCore == nullptr) return 0;
    RecordRefList countries;
    switch (source)
    {
    case CountrySource::kByLanguage:
        g_GameCore->countries.ListByLanguage(&countries);
        break;
    case CountrySource::kPluggedIn:
        g_GameCore->countries.ListFlaggedUserFirst(&countries);
        break;
    case CountrySource::kFlagged:
        g_GameCore->countries.ListFlagged(&countries);
        break;
    }
    // A capacity of 0 means sized to fit: 40 countries give 41 places. A positive capacity counts
    // the empty entry too, so 10 leaves room for nine countries.
    list.Allocate(capacity > 0 ? capacity : countries.GetLength() + 1);
    list.Append(RecordRef());
    for (int32_t i = 0; i < countries.GetLength(); ++i)
        if (list.Append(countries.Get(i)) == 0) break;
    return list.GetLength();
}
} // namespace

// The country counterpart of SelectOption: the options live in the widget's own list, filled
// during the option query and read back by index afterwards. The query therefore has to come
// first. Without a widget or a value holder it returns 0 and leaves the criterion alone.
int32_t CountrySelector(cUI_FieldRequest& request, CountrySource source, bool onlyWhenEmpty, int32_t capacity,
                        RecordRef& criterion, int32_t& keptOption)
{
    cUI_ListBinding* own = request.widget != nullptr ? request.widget->GetValueHolder() : nullptr;
    if (own == nullptr) return 0;
    if (IsOptionQuery(request))
    {
        // The store is made before the list is fetched, since the list is taken from it.
        own->MakeStore(1);
        RecordRefList* list = own->GetRefList();
        if (list == nullptr) return 0;
        request.optionIndex = keptOption;
        // With onlyWhenEmpty set, a list that already has entries is kept as it is; otherwise it
        // is refilled at each option query.
        if (onlyWhenEmpty && list->GetLength() > 0) return list->GetLength();
        return FillCountries(*list, source, capacity);
    }
    keptOption = request.optionIndex;
    const cCountry* country = own->GetRefItem(request.optionIndex).GetCountry();
    // An entry that yields no country is treated like index 0, so the criterion is cleared instead
    // of keeping the previous country.
    if (request.optionIndex == 0 || country == nullptr)
    {
        request.SetText(GetInterfaceText(kAnyText));
        request.resultRef = RecordRef();
        criterion = RecordRef();
        request.texturePage = kFlagPage;
        // There is no country to supply a flag here, so a fixed patch near the corner of the page
        // is used, from 31/32 to 255/256 in both directions.
        SetTextureRect(request, 0.96875f, 0.96875f, 0.99609375f, 0.99609375f);
        return 1;
    }
    request.SetText(country->GetName());
    request.resultRef = criterion = country->GetRef();
    FlagUV flag;
    country->GetFlagUV(&request.texturePage, &flag);
    SetTextureRect(request, flag.left, flag.top, flag.right, flag.bottom);
    return 1;
}

// Ties each selector to its category and field number. Player fields go under kSearch and staff
// fields under kStaffSearch, so field 12 of the staff search is unrelated to category 12.
void RegisterSearchCriteriaFields(cUI_CallbackRegistry& registry)
{
    registry.Register(kSearch, 2, SearchName);
    registry.Register(kSearch, 3, PositionSelector);
    registry.Register(kSearch, 4, SideSelector);
    registry.Register(kSearch, 5, AgeSelector);
    registry.Register(kSearch, 6, NationalitySelector);
    registry.Register(kSearch, 7, LeagueCountrySelector);
    registry.Register(kSearch, 8, ValueSelector);
    registry.Register(kSearch, 9, AvailabilitySelector);
    registry.Register(kSearch, 1143, ScoutSelector);
    registry.Register(kStaffSearch, 11, StaffKindSelector);
    registry.Register(kStaffSearch, 12, StaffRatingSelector);
    registry.Register(kStaffSearch, 13, StaffAgeSelector);
    registry.Register(kStaffSearch, 14, StaffNationalitySelector);
}
