#include "app/window/sample_cursor_fields.h"

#include "game/clubs/club.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/screens/field_request.h"

#include <vector>

namespace
{
using namespace sample_cursor;

// The chosen country's place among the countries with clubs; the game never sees it.
int32_t g_choice = 0;

std::vector<RecordRef> CountriesWithClubs()
{
    std::vector<RecordRef> countries;
    if (g_GameCore == nullptr) return countries;
    for (const cCountry& country : Game().countries)
        for (const cClub& club : Game().clubs)
            if (*club.GetCountryRef() == country.GetRef())
            {
                countries.push_back(country.GetRef());
                break;
            }
    return countries;
}

// Asked without the activation flag: the count and the choice. Asked for a label: a step makes the option
// the choice; the answer names the country and hands it on as the result (a list linked to the chooser lists
// its clubs).
int32_t CountryChoice(cUI_FieldRequest& q)
{
    const std::vector<RecordRef> countries = CountriesWithClubs();
    if (countries.empty()) return 0;
    const auto count = static_cast<int32_t>(countries.size());
    if (g_choice >= count) g_choice = 0;
    if (!q.IsActivated())
    {
        q.optionIndex = g_choice;
        return count;
    }
    if (q.step != 0 && q.optionIndex >= 0 && q.optionIndex < count) g_choice = q.optionIndex;
    const RecordRef chosen = countries[static_cast<size_t>(q.optionIndex >= 0 && q.optionIndex < count ? q.optionIndex : g_choice)];
    const cCountry* country = Game().countries.Get(chosen.index);
    q.SetText(country != nullptr ? country->GetName() : "");
    q.resultRef = chosen;
    return 1;
}
} // namespace

int32_t RegisterSampleCursorFields()
{
    if (g_CallbackRegistry == nullptr) return 0;
    // Each run of the front end starts on the first country, whatever a run before it in the process chose.
    g_choice = 0;
    g_CallbackRegistry->Register(kCountry, kCountryChoice, CountryChoice);
    return 1;
}
