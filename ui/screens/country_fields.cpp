/*
 * Answers interface field requests about countries: lists, names with flags, emblems, cups, fixed
 * numbers, averages and best players. Most handlers take the country from the request's input ref
 * through CountryOf, while the played ticks have theirs fixed by id. Without a country, the name,
 * flag and emblem fields show a placeholder and return 1; the others return 0. PlayedTick also
 * writes to the game, flipping a country's played flag. Six country ids recur in the emblem table,
 * both number tables and the ticks, so a change to that set touches all four places.
 */
#include "ui/screens/country_fields.h"

#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/people/players.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"

#include <cstdio>

namespace
{
constexpr int32_t kCountry = 11;
constexpr int32_t kNoCountryText = 325;
constexpr int32_t kEmblemPage = 2;

// Null without a running game, so handlers that get a country go on to use g_GameCore untested.
cCountry* CountryOf(const cUI_FieldRequest& request)
{
    return g_GameCore != nullptr ? request.inputRef.CountryOf() : nullptr;
}

// Builds the ref from a bare id, so the played ticks work whatever the request's input is.
cCountry* CountryById(uint16_t id)
{
    return g_GameCore != nullptr ? RecordRef(id, kKindCountry).GetCountry() : nullptr;
}

// --- lists --------------------------------------------------------------------------------------------------

int32_t PlayedCountries(cUI_FieldRequest& request)
{
    RecordRefList* list = MakeRefStore(request);
    // The store is made before the game is tested, so without a game the list exists but is empty
    // and the field returns 0.
    if (list == nullptr || g_GameCore == nullptr) return 0;
    g_GameCore->countries.ListFlagged(list);
    return 1;
}

int32_t AllCountries(cUI_FieldRequest& request)
{
    RecordRefList* list = MakeRefStore(request);
    if (list == nullptr || g_GameCore == nullptr) return 0;
    g_GameCore->countries.ListByLanguage(list);
    return 1;
}

int32_t Competitions(cUI_FieldRequest& request)
{
    RecordRefList* list = MakeRefStore(request);
    const cCountry* country = CountryOf(request);
    if (list == nullptr || country == nullptr) return 0;
    const cPnPCompSystem& definitions = g_GameCore->compDefinitions;
    RecordRefList leagues, cups;
    definitions.GetLeagues(leagues, country->GetRef(), true);
    definitions.GetCups(cups, country->GetRef());
    // Room for both lists and one more: 4 leagues and 2 cups ask for 7. The leagues are appended
    // first, then the cups.
    list->Allocate(leagues.GetLength() + cups.GetLength() + 1);
    for (const RecordRefList* part : {&leagues, &cups})
        for (int32_t i = 0; i < part->GetLength(); ++i)
            list->Append(part->Get(i));
    request.resultRef = country->GetRef();
    return 1;
}

// --- names and flags ----------------------------------------------------------------------------------------

template <bool Short> int32_t NameWithFlag(cUI_FieldRequest& request)
{
    const cCountry* country = CountryOf(request);
    if (country == nullptr)
    {
        // The atlas's last cell is blank.
        request.value = 0;
        request.SetText("-");
        request.texturePage = kEmblemPage;
        // Pixels 248 to 255 of a 256-pixel page, given as fractions from 0.96875 to about 0.996.
        SetTextureRect(request, 248.0f / 256, 248.0f / 256, 255.0f / 256, 255.0f / 256);
        request.resultRef = RecordRef();
        return 1;
    }
    request.SetText(Short ? country->GetShortName() : country->GetName());
    FlagUV rectangle;
    // GetFlagUV supplies both the texture page and the rectangle, so a flag needn't be on the
    // emblem page.
    country->GetFlagUV(&request.texturePage, &rectangle);
    SetTextureRect(request, rectangle.left, rectangle.top, rectangle.right, rectangle.bottom);
    request.resultRef = country->GetRef();
    return 1;
}

int32_t NameWithFlagFile(cUI_FieldRequest& request)
{
    const cCountry* country = CountryOf(request);
    if (country == nullptr)
    {
        // With no country only the picture and the result ref change; the text is left alone,
        // unlike NameWithFlag, which writes "-".
        request.SetPicture("TEXTURES\\ZTEMP029.PNG");
        request.resultRef = RecordRef();
        return 1;
    }
    request.SetText(country->GetName());
    char picture[cUI_FieldRequest::kPictureSize];
    // The id is padded to three digits, so country 29 gives NAT_029.PNG. The buffer is as large as
    // the request allows for a picture name, and snprintf cuts off anything longer.
    std::snprintf(picture, sizeof picture, "TEXTURES\\FLAGS\\NAT_%03d.PNG", country->GetId());
    request.SetPicture(picture);
    request.resultRef = country->GetRef();
    return 1;
}

// A country's emblem on the shared page, with its edges in pixels; SetEmblem turns them into
// texture fractions.
struct EmblemCell
{
    uint16_t country;
    int32_t left, top, right, bottom;
};
// Two rows of three cells, each 63 pixels wide and 53 high: the first runs from 1 to 64 across and
// 27 to 80 down.
constexpr EmblemCell kEmblems[] = {
    {29, 1, 27, 64, 80},    {34, 66, 27, 129, 80},  {36, 131, 27, 194, 80},
    {45, 1, 82, 64, 135},   {76, 66, 82, 129, 135}, {82, 131, 82, 194, 135},
};
// Has the same size as the others but is kept out of the table, so Emblem's search can't reach it;
// it is used directly when there is no country.
constexpr EmblemCell kNoEmblem = {0, 159, 178, 222, 231};

void SetEmblem(cUI_FieldRequest& request, const EmblemCell& cell)
{
    request.texturePage = kEmblemPage;
    // The divisor must be a float: 64 / 256.0f is 0.25, while whole-number division would turn
    // these edges into 0.
    SetTextureRect(request, cell.left / 256.0f, cell.top / 256.0f, cell.right / 256.0f, cell.bottom / 256.0f);
}

int32_t Emblem(cUI_FieldRequest& request)
{
    const cCountry* country = CountryOf(request);
    if (country == nullptr)
    {
        request.SetText(GetInterfaceText(kNoCountryText));
        SetEmblem(request, kNoEmblem);
        request.resultRef = RecordRef();
        return 1;
    }
    request.SetText(country->GetShortName());
    for (const EmblemCell& cell : kEmblems)
        if (cell.country == country->GetId())
        {
            SetEmblem(request, cell);
            request.resultRef = country->GetRef();
            return 1;
        }
    // A country outside the table has no emblem and returns 0, though its short name is already in
    // the text by then.
    return 0;
}

// --- cups ---------------------------------------------------------------------------------------------------

template <int32_t Which> int32_t Cup(cUI_FieldRequest& request)
{
    const cCountry* country = CountryOf(request);
    if (country == nullptr) return 0;
    RecordRefList cups;
    country->ListCups(&cups);
    // Which counts from 0, so Cup<1> needs at least two cups. With too few, the request is left as
    // it came and the field still returns 1.
    if (cups.GetLength() > Which)
        if (const cPnPComp* cup = cups.Get(Which).GetCompetition())
        {
            request.SetText(cup->GetName());
            request.resultRef = cup->GetRef();
        }
    return 1;
}

// --- fixed numbers ------------------------------------------------------------------------------------------

struct CountryNumber
{
    uint16_t country;
    int32_t value;
};

// The table and its size are template arguments, so each table gets its own handler; this requires
// the tables to be constants with static storage. A country not listed shows 0. Country 76 shows 2
// from kNumbersA and 3 from kNumbersB.
template <const CountryNumber* Table, size_t Count> int32_t FixedNumber(cUI_FieldRequest& request)
{
    const cCountry* country = CountryOf(request);
    if (country == nullptr) return 0;
    int32_t value = 0;
    for (size_t i = 0; i < Count; ++i)
        if (Table[i].country == country->GetId()) value = Table[i].value;
    ShowNumber(request, value);
    request.resultRef = country->GetRef();
    return 1;
}

constexpr CountryNumber kNumbersA[] = {{29, 4}, {45, 4}, {82, 4}, {34, 3}, {36, 3}, {76, 2}};
constexpr CountryNumber kNumbersB[] = {{29, 4}, {34, 3}, {36, 3}, {45, 3}, {76, 3}, {82, 3}};

// --- the played countries -----------------------------------------------------------------------------------

template <uint16_t Id> int32_t PlayedTick(cUI_FieldRequest& request)
{
    cCountry* country = CountryById(Id);
    if (country == nullptr) return 0;
    // The flip comes before the value is read, so the tick shows its new state in the same call. A
    // request that isn't an activation only reads the flag.
    if (request.IsActivated()) country->SetPlayed(!country->IsPlayed());
    request.value = country->IsPlayed() ? 1 : 0;
    request.resultRef = country->GetRef();
    return 1;
}

// --- knowledge and players ----------------------------------------------------------------------------------

template <int32_t Category> int32_t Knowledge(cUI_FieldRequest& request)
{
    const cCountry* country = CountryOf(request);
    if (country == nullptr) return 0;
    ShowNumber(request, static_cast<int32_t>(country->GetAverageRating(Category)));
    request.resultRef = country->GetRef();
    return 1;
}

using PlayerSearch = RecordRef (cPlayers::*)(const RecordRef&) const;

template <PlayerSearch Search> int32_t BestOfNationality(cUI_FieldRequest& request)
{
    const cCountry* country = CountryOf(request);
    if (country == nullptr) return 0;
    // Here the label is tried first and "-" written only when it reports no player, the reverse of
    // BestPlayer's order in the competition fields.
    if (!ShowPlayerLabel(request, (g_GameCore->players.*Search)(country->GetRef()), true))
    {
        request.SetText("-");
        request.resultRef = RecordRef();
    }
    return 1;
}

} // namespace

// The tick fields don't follow the order of the country ids: 161 is country 82, 162 is 76 and 163
// is 45. The knowledge fields are out of step too, with 902 for category 5, 1123 for 4 and 1124 to
// 1126 for 1 to 3.
void RegisterFields_Country(cUI_CallbackRegistry& registry)
{
    registry.Register(kCountry, 82, AllCountries);
    registry.Register(kCountry, 34, PlayedCountries);
    registry.Register(kCountry, 83, NameWithFlag<false>);
    registry.Register(kCountry, 86, NameWithFlag<true>);
    registry.Register(kCountry, 84, FixedNumber<kNumbersA, std::size(kNumbersA)>);
    registry.Register(kCountry, 85, FixedNumber<kNumbersB, std::size(kNumbersB)>);
    registry.Register(kCountry, 29, Cup<0>);
    registry.Register(kCountry, 30, Cup<1>);
    registry.Register(kCountry, 158, PlayedTick<29>);
    registry.Register(kCountry, 159, PlayedTick<34>);
    registry.Register(kCountry, 160, PlayedTick<36>);
    registry.Register(kCountry, 163, PlayedTick<45>);
    registry.Register(kCountry, 161, PlayedTick<82>);
    registry.Register(kCountry, 162, PlayedTick<76>);
    registry.Register(kCountry, 224, Emblem);
    registry.Register(kCountry, 1030, NameWithFlagFile);
    registry.Register(kCountry, 902, Knowledge<5>);
    registry.Register(kCountry, 1123, Knowledge<4>);
    registry.Register(kCountry, 1124, Knowledge<1>);
    registry.Register(kCountry, 1125, Knowledge<2>);
    registry.Register(kCountry, 1126, Knowledge<3>);
    registry.Register(kCountry, 1127, BestOfNationality<&cPlayers::FindWorstDiscipline>);
    registry.Register(kCountry, 1128, BestOfNationality<&cPlayers::FindTopScorer>);
    registry.Register(kCountry, 1129, BestOfNationality<&cPlayers::FindBestAbility>);
    registry.Register(kCountry, 1165, Competitions);
    registry.Register(kCountry, 1166, BestOfNationality<&cPlayers::FindBestRatedOfCountry>);
}
