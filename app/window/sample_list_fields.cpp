/*
 * Answers UI field requests about clubs straight from the game core's tables. CountryClubs fills
 * the request's list with club references; the per-club callbacks take a club reference as their
 * input, resolve it with AskedClub and finish through Answer, which writes text, value and result
 * together. A callback returns 0 when it has nothing to answer and 1 once the outputs are written.
 * Nothing is kept between requests, so each answer shows the tables as they stand.
 */
#include "app/window/sample_list_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/stadium.h"
#include "game/world/cities.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_request.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace
{
using namespace sample_list;

// The country the list shows: the asked record when it is a country, else the country with the most clubs
// (the lowest of equals).
RecordRef SampleCountry(const RecordRef& asked)
{
    // A country reference with index 0 counts as not asked and falls through to the search.
    if (asked.kind == kKindCountry && asked.index != 0) return asked;
    std::map<uint16_t, int32_t> clubs;
    for (const cClub& club : Game().clubs)
        if (club.GetCountryRef()->IsSet()) ++clubs[club.GetCountryRef()->index];
    RecordRef most;
    int32_t count = 0;
    // The map runs in ascending index and the test is strict, so if countries 3 and 7 both have 20
    // clubs, 3 stays. With no club in any country the result is an unset reference.
    for (const auto& [country, n] : clubs)
        if (n > count)
        {
            most = RecordRef(country, kKindCountry);
            count = n;
        }
    return most;
}

int32_t CountryClubs(cUI_FieldRequest& q)
{
    // The core is tested before Game() is used, here and in SampleCountry; the store must exist
    // before its list is fetched.
    if (q.holder == nullptr || g_GameCore == nullptr || q.holder->MakeStore(1) == 0) return 0;
    RecordRefList* rows = q.holder->GetRefList();
    if (rows == nullptr) return 0;
    const RecordRef country = SampleCountry(q.inputRef);
    // Counted first so the list is sized once; both loops must keep the same test. A country
    // without clubs still allocates one slot and answers 1 with an empty list.
    int32_t count = 0;
    for (const cClub& club : Game().clubs)
        if (*club.GetCountryRef() == country) ++count;
    rows->Allocate(std::max(count, 1));
    for (const cClub& club : Game().clubs)
        if (*club.GetCountryRef() == country) rows->Append(club.GetRef());
    return 1;
}

const cClub* AskedClub(const cUI_FieldRequest& q)
{
    return g_GameCore != nullptr && q.inputRef.kind == kKindClub ? q.inputRef.GetClub() : nullptr;
}

const cStadium* ClubStadium(const cClub& club)
{
    // Uses Game() unguarded: callers pass a club from AskedClub, which is null without a core.
    const RecordRef ref = club.GetStadiumRef();
    return ref.IsSet() ? Game().stadiums.Get(ref.index) : nullptr;
}

int32_t Answer(cUI_FieldRequest& q, const cClub* club, const char* text, int32_t value)
{
    // Refusing a null club here, before any output is written, lets callers work out fallback text
    // and values without returning early.
    if (club == nullptr) return 0;
    q.SetText(text);
    q.value = value;
    q.resultRef = club->GetRef();
    return 1;
}

int32_t ClubCity(cUI_FieldRequest& q)
{
    const cClub* club = AskedClub(q);
    const cCity* city = club != nullptr && club->GetCityRef().IsSet() ? club->GetCityRef().GetCity() : nullptr;
    return Answer(q, club, city != nullptr ? GetDataText(city->GetNameId()) : "", 0);
}

int32_t StadiumName(cUI_FieldRequest& q)
{
    const cClub* club = AskedClub(q);
    const cStadium* stadium = club != nullptr ? ClubStadium(*club) : nullptr;
    return Answer(q, club, stadium != nullptr ? stadium->GetName() : "", 0);
}

// A club without a stadium has no capacity: the missing value, which shows no number.
int32_t StadiumCapacity(cUI_FieldRequest& q)
{
    const cClub* club = AskedClub(q);
    const cStadium* stadium = club != nullptr ? ClubStadium(*club) : nullptr;
    char text[16] = "";
    if (stadium != nullptr) std::snprintf(text, sizeof text, "%d", stadium->GetCapacity());
    return Answer(q, club, text, stadium != nullptr ? stadium->GetCapacity() : cUI_FieldRequest::kNoValue);
}

int32_t ClubRating(cUI_FieldRequest& q)
{
    const cClub* club = AskedClub(q);
    return Answer(q, club, "", club != nullptr ? std::clamp(club->GetRating(), 0, 100) : 0);
}

// One to eight level icons by the rating.
int32_t ClubLevel(cUI_FieldRequest& q)
{
    const cClub* club = AskedClub(q);
    // A rating of 50 gives 50 / 12 + 1 = 5; 100 would give 9, so the outer clamp holds it at 8,
    // reached from 84 up.
    return Answer(q, club, "", club != nullptr ? std::clamp(std::clamp(club->GetRating(), 0, 100) / 12 + 1, 1, 8) : 0);
}

// The crowd as a share of the stadium, with the club's tier as its bonus icon.
int32_t ClubCrowd(cUI_FieldRequest& q)
{
    const cClub* club = AskedClub(q);
    if (club == nullptr) return 0;
    const cStadium* stadium = ClubStadium(*club);
    const int32_t capacity = stadium != nullptr ? stadium->GetCapacity() : 0;
    const int32_t share =
        capacity > 0 ? std::min(100, static_cast<int32_t>(club->GetBaseAttendance() * 100 / static_cast<uint32_t>(capacity)))
                     : cUI_FieldRequest::kNoValue;
    // Answer leaves auxValue alone, so it is set here; tier 0 becomes icon 1.
    q.auxValue = static_cast<int32_t>(club->GetTier()) + 1;
    return Answer(q, club, "", share);
}
} // namespace

int32_t RegisterSampleListFields()
{
    if (g_CallbackRegistry == nullptr) return 0;
    cUI_CallbackRegistry& r = *g_CallbackRegistry;
    r.Register(kCountry, kCountryClubs, CountryClubs);
    r.Register(kClub, kClubCity, ClubCity);
    r.Register(kClub, kStadiumCapacity, StadiumCapacity);
    r.Register(kClub, kClubRating, ClubRating);
    r.Register(kClub, kClubLevel, ClubLevel);
    r.Register(kClub, kStadiumName, StadiumName);
    r.Register(kClub, kClubCrowd, ClubCrowd);
    return 1;
}
