/*
 * Reads country records and answers questions about each country's names, flag, clubs,
 * competitions and nationals. A record gives text ids, which become text through GetDataText when
 * a name is asked for. Most answers are worked out on each call by walking the clubs table or
 * asking the competitions of the running game, and come out empty or 0 when there is none. The
 * table as a whole builds the country lists, such as the played ones and the language-ordered one,
 * and runs the search for job openings. That search starts from the played countries and goes
 * through their running leagues down to single clubs.
 */
#include "game/world/countries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/clubs/club.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/people/players.h"
#include "game/people/users.h"
#include "game/world/clubs_table.h"
#include "game/world/game_core.h"
#include "game/world/game_options.h"
#include "game/world/game_texts.h"

namespace
{
// Languages (cLocale numbering) whose country names the record keeps apart from the English one.
constexpr int32_t kFrench = 2, kGerman = 3, kItalian = 4, kRussian = 6, kDutch = 7;

// Room given to the lists of leagues, cups and played countries. The loops over played countries
// stop once it is used up, so a twenty-first played country would not be listed.
constexpr int32_t kListRoom = 20;

// The fixed head of the language-ordered list, by game language.
constexpr uint16_t kWorldOrder[] = {29, 34, 36, 82, 45, 76, 94, 71, 64, 26, 83, 65, 61, 9, 69};
constexpr uint16_t kFrenchOrder[] = {34, 29, 36, 82, 45, 76, 94, 71, 64, 26, 83, 65, 61, 9, 69};
constexpr uint16_t kGermanOrder[] = {36, 29, 34, 82, 45, 76, 94, 71, 64, 26, 83, 65, 61, 9, 69};
constexpr uint16_t kItalianOrder[] = {45, 29, 34, 36, 82, 76, 94, 71, 64, 26, 83, 65, 61, 9, 69};
constexpr uint16_t kSpanishOrder[] = {82, 29, 34, 36, 45, 76, 94, 71, 64, 26, 83, 65, 61, 9, 69};
// This order opens with 73 and has no 69, unlike the others; 69 then falls into the name-sorted
// rest of the list.
constexpr uint16_t kRussianOrder[] = {73, 29, 34, 36, 45, 82, 76, 61, 94, 71, 64, 26, 83, 65, 9};
constexpr uint16_t kDutchOrder[] = {61, 29, 34, 36, 45, 82, 76, 94, 71, 64, 26, 83, 65, 9, 69};
// Each order must have exactly this many entries, because FixedOrder returns a bare pointer and
// ListByLanguage reads this many from it.
constexpr int32_t kOrderLength = 15;

const uint16_t* FixedOrder(int32_t language)
{
    switch (language)
    {
    case 2:
        return kFrenchOrder;
    case 3:
        return kGermanOrder;
    case 4:
        return kItalianOrder;
    case 5:
        return kSpanishOrder;
    case 6:
        return kRussianOrder;
    case 7:
        return kDutchOrder;
    default:
        return kWorldOrder;
    }
}

// The running game's tables; none outside a game.
cClubs* Clubs()
{
    return g_GameCore ? &g_GameCore->clubs : nullptr;
}

cPlayers* Players()
{
    return g_GameCore ? &g_GameCore->players : nullptr;
}

const cCountries* Countries()
{
    return g_GameCore ? &g_GameCore->countries : nullptr;
}

// Whether a club's league is one of the playable leagues.
bool IsInPlayableLeague(const cClub& club)
{
    // A league reference that leads to no competition counts as not playable, so ListOtherClubs
    // keeps such a club.
    const cPnPComp* league = club.GetLeagueRef().GetLeague();
    return league && league->IsPlayableLeague();
}
} // namespace

// Size and id are checked before the first field is written, which is what leaves the country as
// it was on refusal. The id sits in bits 21 to 28 of the first word: id 29 is stored as 29 << 21,
// or 0x03A00000. IdOfRecord reads the same bits, so a change of layout must be made in both
// places.
int32_t cCountry::ReadBinRecord(cRecordReader& record)
{
    if (record.Size() < kRecordSize) return 0;
    const uint32_t w0 = record.U32(0);
    const uint32_t w1 = record.U32(4);
    const uint32_t id = w0 >> 21 & 0xFF;
    if (id == 0) return 0;
    m_Id = static_cast<uint16_t>(id);
    m_Kind = kKindCountry;
    m_UnreadValue5 = w0 & 0x1F;
    m_UnreadValue7 = w1 & 0x7F;
    m_UnreadValue16 = w1 >> 7 & 0xFFFF;
    m_FrenchName = record.U16(8);
    m_GermanName = record.U16(10);
    m_ItalianName = record.U16(12);
    m_EnglishName = record.U16(14);
    // The six text ids at offsets 8 to 18 include none for Dutch, so Dutch readers get the English
    // name.
    m_DutchName = m_EnglishName;
    m_RussianName = record.U16(16);
    m_ShortName = record.U16(18);
    // The bits are added and not assigned, so a played flag that is already set survives a reload.
    m_Flags |= kFlagsLoaded;
    return 1;
}

int32_t cCountry::GetNameLanguage()
{
    return GetGameLanguage();
}

// Languages without a case here, Spanish (5) among them, fall through to the English name.
uint16_t cCountry::GetNameId(int32_t language) const
{
    switch (language)
    {
    case kFrench:
        return m_FrenchName;
    case kGerman:
        return m_GermanName;
    case kItalian:
        return m_ItalianName;
    case kRussian:
        return m_RussianName;
    case kDutch:
        return m_DutchName;
    default:
        return m_EnglishName;
    }
}

const char* cCountry::GetNameIn(int32_t language) const
{
    return GetDataText(GetNameId(language));
}

const char* cCountry::GetShortName() const
{
    return GetDataText(m_ShortName);
}

// Either pointer may be null when the caller wants only the other answer. Id 29 is cell 28, so
// column 8 of row 2: left 200 and top 30, giving 0.78125 to 0.87890625 across and 0.1171875 to
// 0.17578125 down. The highest id, 144, ends at pixel row 225 and still fits the atlas.
int32_t cCountry::GetFlagUV(int32_t* atlas, FlagUV* rectangle) const
{
    if (atlas) *atlas = kFlagAtlas;
    if (rectangle)
    {
        // A country that was never loaded has id 0 and takes the first cell, which keeps the
        // coordinates from going negative.
        const int32_t cell = m_Id ? m_Id - 1 : 0;
        const int32_t left = cell % 10 * 25, top = cell / 10 * 15;
        rectangle->left = static_cast<float>(left) / 256.0f;
        rectangle->right = static_cast<float>(left + 25) / 256.0f;
        rectangle->top = static_cast<float>(top) / 256.0f;
        rectangle->bottom = static_cast<float>(top + 15) / 256.0f;
    }
    return 1;
}

bool cCountry::IsHomeNation() const
{
    for (uint32_t id : cCountries::kHomeNations)
        if (m_Id == id) return true;
    return false;
}

bool cCountry::IsPlayable() const
{
    for (uint32_t id : cCountries::kPlayable)
        if (m_Id == id) return true;
    return false;
}

void cCountry::SetPlayed(bool played)
{
    m_Flags = played ? m_Flags | kFlagPlayed : m_Flags & ~kFlagPlayed;
}

// Without a running game the list is still made ready, but nothing is added to it.
int32_t cCountry::ListLeagues(RecordRefList* list, int32_t activeOnly) const
{
    if (!list) return 0;
    list->Allocate(kListRoom);
    if (g_GameCore) g_GameCore->compDefinitions.GetLeagues(*list, GetRef(), activeOnly != 0);
    return list->GetLength();
}

int32_t cCountry::ListCups(RecordRefList* list) const
{
    if (!list) return 0;
    list->Allocate(kListRoom);
    if (g_GameCore) g_GameCore->compDefinitions.GetCups(*list, GetRef());
    return list->GetLength();
}

// The count goes on after the list is full, so the answer can be larger than the list's length. A
// caller that passes a list should loop over its length and not over this answer.
int32_t cCountry::ListClubs(RecordRefList* list, int32_t withoutUserClub) const
{
    cClubs* clubs = Clubs();
    if (!clubs) return 0;
    // Stays null when the user's club is wanted too; the comparison below then matches no club,
    // since empty slots are skipped before it.
    const cClub* userClub = withoutUserClub ? GetUserClub() : nullptr;
    const RecordRef own = GetRef();
    int32_t count = 0;
    for (int32_t i = 1; i <= clubs->GetHighestIndex(); ++i)
    {
        const cClub* club = clubs->Get(i);
        if (!club || *club->GetCountryRef() != own || club == userClub) continue;
        ++count;
        if (list) list->Append(club->GetRef());
    }
    return count;
}

int32_t cCountry::ListOtherClubs(RecordRefList* list) const
{
    cClubs* clubs = Clubs();
    if (!clubs) return 0;
    const RecordRef own = GetRef();
    int32_t count = 0;
    for (int32_t i = 1; i <= clubs->GetHighestIndex(); ++i)
    {
        const cClub* club = clubs->Get(i);
        if (!club || *club->GetCountryRef() != own) continue;
        // A league index of 0 means the club has no league; it is kept without looking a league
        // up.
        if (club->GetLeagueRef().index != 0 && IsInPlayableLeague(*club)) continue;
        ++count;
        if (list) list->Append(club->GetRef());
    }
    return count;
}

// Every club weighs the same, however many players it has. Clubs at 40 and 80 percent give 60.
float cCountry::GetAverageRating(int32_t category) const
{
    cClubs* clubs = Clubs();
    if (!clubs) return 0.0f;
    const RecordRef own = GetRef();
    float sum = 0.0f;
    int32_t count = 0;
    for (int32_t i = 1; i <= clubs->GetHighestIndex(); ++i)
    {
        const cClub* club = clubs->Get(i);
        if (!club || *club->GetCountryRef() != own) continue;
        sum += club->Personnel().GetAverageValuePercent(category);
        ++count;
    }
    return count ? sum / static_cast<float>(count) : 0.0f;
}

void cCountry::GetLeaderDates(char* const texts[4], size_t textSize) const
{
    // The first division of each playable country; 76 reads competition 1 as 29 does (every playable
    // country's clubs share the clock's window dates).
    static constexpr struct
    {
        uint32_t country;
        uint16_t division;
    } kFirstDivisions[] = {{29, 1}, {76, 1}, {34, 13}, {36, 10}, {45, 16}, {82, 19}};
    // Stays 0 for a country outside the table above; GetTransferWindowDates then empties the texts
    // and stops at its check for league index 0.
    uint16_t division = 0;
    for (const auto& d : kFirstDivisions)
        if (d.country == m_Id) division = d.division;
    GetTransferWindowDates(texts, textSize, RecordRef(division, kKindLeague));
}

void cCountry::GetTransferWindowDates(char* const texts[4], size_t textSize, const RecordRef& league) const
{
    // Emptying comes before any check, so each early return below leaves valid empty strings. Null
    // entries are skipped, and a textSize of 0 means nothing may be written.
    for (int i = 0; i < 4; ++i)
        if (texts[i] && textSize) texts[i][0] = '\0';
    if (league.index == 0 || !g_GameCore || !Game().compDefinitions.Find(league.index)) return;
    StageTable table;
    if (!Game().compSystem.GetRunningStageTable(league.index, table) || table.rows.empty()) return;
    // The leader is simply the first row, so this relies on the stage table coming in standings
    // order.
    const cClub* leader = table.rows.front().club.GetClub();
    if (!leader) return;
    uint32_t dates[4] = {};
    leader->GetWindowDates(dates[0], dates[1], dates[2], dates[3]);
    for (int i = 0; i < 4; ++i)
        if (texts[i] && textSize) cGameClock::FormatDate(texts[i], textSize, 11, dates[i]);
}

int32_t cCountries::Load(const char* dataFolder)
{
    char path[300];
    std::snprintf(path, sizeof path, "%s\\ASSETS\\COUNTRIES.BIN", dataFolder ? dataFolder : ".\\");
    RecordFileLoad how;
    how.path = path;
    how.recordSize = cCountry::kRecordSize;
    how.initName = "Countries";
    how.initCapacity = kCapacity;
    // The first function reads the id that says where a record belongs, the second fills the
    // country from that same record. A 0 from ReadBinRecord becomes false and marks the record as
    // refused.
    return LoadRecordFile(
        how, [](cRecordReader& r) { return cCountry::IdOfRecord(r); },
        [](cCountry& country, cRecordReader& r) { return country.ReadBinRecord(r) != 0; });
}

int32_t cCountries::ListPlayable(RecordRefList* list)
{
    if (!list) return 0;
    list->Allocate(kPlayableCount);
    // Raw entries carry the bare id without a kind, so readers must take them as plain numbers and
    // not as country references.
    for (uint32_t id : kPlayable)
        list->AppendRaw(id);
    return kPlayableCount;
}

int32_t cCountries::ListFlagged(RecordRefList* list) const
{
    if (!list) return 0;
    list->Allocate(kListRoom);
    for (int32_t i = 1; i <= GetHighestIndex() && !list->IsFull(); ++i)
        if (const cCountry* country = Get(i); country && country->IsPlayed()) list->Append(country->GetRef());
    return list->GetLength();
}

// The user's country needs to be playable but not flagged as played to take first place. With 29,
// 34 and 82 played and a user's club from 82, the list reads 82, 29, 34.
int32_t cCountries::ListFlaggedUserFirst(RecordRefList* list) const
{
    if (!list) return 0;
    list->Allocate(kListRoom);
    RecordRef first;
    if (const cClub* club = GetUserClub())
    {
        const cCountry* country = Get(club->GetCountryRef()->index);
        if (country && country->IsPlayable())
        {
            first = country->GetRef();
            list->Append(first);
        }
    }
    for (int32_t i = 1; i <= GetHighestIndex() && !list->IsFull(); ++i)
    {
        const cCountry* country = Get(i);
        // The country placed first is skipped here, or it would appear twice when it is also
        // played. Without such a country, first stays an empty reference that matches no loaded
        // country.
        if (country && country->IsPlayed() && country->GetRef() != first) list->Append(country->GetRef());
    }
    return list->GetLength();
}

int32_t cCountries::ListByLanguage(RecordRefList* list)
{
    if (!list) return 0;
    RecordRefList sorted;
    // Gathers bare indexes, the form CompareCountriesByName expects. The sort must come before the
    // merge below, which keeps the sorted order for the rest.
    CollectIndexes(nullptr, &sorted, nullptr, 0);
    sorted.Sort(CompareCountriesByName);
    // The room equals the number of loaded countries, so the fixed ids have to be among them for
    // the whole rest to fit.
    list->Allocate(GetCount());
    const uint16_t* order = FixedOrder(cCountry::GetNameLanguage());
    for (int32_t i = 0; i < kOrderLength; ++i)
        list->Append(RecordRef(order[i], kKindCountry));
    for (int32_t i = 0; i < sorted.GetLength(); ++i)
    {
        const RecordRef country(static_cast<uint16_t>(sorted.GetRaw(i)), kKindCountry);
        // Countries already placed by the fixed order are passed over, so each appears once.
        if (!list->Contains(country)) list->Append(country);
    }
    return list->GetLength();
}

// This is a mean of country means: a country with two clubs weighs as much as one with fifty, and
// a country without clubs adds 0 and still counts.
float cCountries::GetAverageRating(int32_t category) const
{
    float sum = 0.0f;
    int32_t count = 0;
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
    {
        if (const cCountry* country = Get(i))
        {
            sum += country->GetAverageRating(category);
            ++count;
        }
    }
    return count ? sum / static_cast<float>(count) : 0.0f;
}

// Runs up to four searches, from strict to relaxed and, within each, from clubs without a manager
// to clubs that have one. The first search that yields anything ends the whole run, so later ones
// only serve a user who would otherwise get nothing.
int32_t cCountries::ListJobOpenings(RecordRefList& list) const
{
    constexpr int32_t kOpenings = 6;
    constexpr int64_t kWidest = 500000;
    const cUserManager* user = GetCurrentUserManager();
    if (!user) return 0;
    const bool employed = user->GetClubRef().IsOfKind(kKindClub);
    if (!employed)
        if (const int32_t applied = user->ListJobApplications(list); applied > 0) return applied;
    // Entries the caller left in the list are returned untouched; past this point the list is
    // empty, and its length is the number of openings found.
    if (list.GetLength() > 0) return list.GetLength();
    // Copying no applications leaves the list with room for none.
    if (list.GetCapacity() < kOpenings) list.Allocate(kOpenings);

    RecordRefList countries;
    if (ListFlagged(&countries) == 0) return 0;
    const cCompSystem& competitions = Game().compSystem;
    const int64_t rating = user->GetRating();

    const auto qualifies = [&](const cClub& club, int32_t managed, bool relaxed)
    {
        const RecordRef manager = club.Personnel().GetManagerRef();
        // In the first search (managed 0) a club passes only with no manager, or with one who is
        // neither a computer manager nor a user. The second lets computer managers through as
        // well, while the human-managed test still shuts out users' clubs.
        const bool managerMayGo = managed == 1 || manager.index == 0 ||
                                  (manager.kind != kKindComputerManager && manager.kind != kKindUser);
        if (!managerMayGo || club.IsHumanManaged()) return false;
        const UserJobClubFacts facts = GetClubJobFacts(club);
        if (!facts.availableToHuman) return false;
        // The relaxed search forgets earlier applications and closed dates, but the availability
        // test above still holds.
        return relaxed || (!user->HasAppliedTo(club.GetRef()) && !facts.closedToApplications);
    };

    for (const bool relaxed : {false, true})
    {
        // An employed user gets strict matches only; the list is empty here, so 0 is its length.
        if (relaxed && employed) return 0;
        for (int32_t managed = 0; managed < 2; ++managed)
        {
            // Mends an endless search: a width of 0 never widens, so the search starts at 1.
            int64_t width = std::max<int64_t>(rating / 10, 1);
            int32_t found = 0;
            for (;;)
            {
                // One pass over all running leagues at the current width. For a rating of 4000 the
                // width starts at 400 and accepts averages from 3600 to 4400, then doubles to 800,
                // 1600 and so on up to 409600; the next doubling exceeds kWidest and ends the
                // search.
                for (int32_t c = 0; c < countries.GetLength(); ++c)
                {
                    RecordRefList leagues(kListRoom);
                    competitions.ListRunningLeagues(countries.Get(c), leagues);
                    for (int32_t l = 0; l < leagues.GetLength(); ++l)
                    {
                        StageTable table;
                        if (!competitions.GetRunningStageTable(leagues.Get(l).index, table)) continue;
                        for (const StageTable::Row& row : table.rows)
                        {
                            const cClub* club = row.club.GetClub();
                            if (!club || !qualifies(*club, managed, relaxed)) continue;
                            const int64_t average = club->Personnel().GetAverageRating();
                            if (!employed && std::llabs(average - rating) > width) continue;
                            list.Append(club->GetRef());
                            // The sixth club ends the search at once, so which six are offered
                            // depends on the order of countries, leagues and rows.
                            if (++found > kOpenings - 1) return list.GetLength();
                        }
                    }
                }
                width *= 2;
                if (width > kWidest) break;
                // The width is not tested for an employed user, so a wider pass would only find
                // the same clubs again.
                if (employed) return list.GetLength();
                // Widening goes on only after a pass that found nothing. Without this stop, the
                // wider pass would append the same clubs a second time.
                if (found != 0) break;
            }
            if (list.GetLength() > 0) return list.GetLength();
        }
    }
    return list.GetLength();
}

// Passing no list makes CollectIndexes only count the players that IsOfCountry matches with the
// reference. Without a running game the number becomes 0.
int RecountNationals(cCountry* country, void* /*user*/)
{
    if (!country) return 0;
    cPlayers* players = Players();
    RecordRef ref = country->GetRef();
    const int32_t count = players ? players->CollectIndexes(&ref, nullptr, IsOfCountry, 0) : 0;
    country->SetNationals(static_cast<uint32_t>(count));
    return 0;
}

// A name that is the start of another sorts before it, since its closing NUL is the lowest byte.
// Reading bytes as unsigned puts accented letters above 127 after the plain ones; as signed values
// they would come first.
int CompareCountriesByName(const void* a, const void* b)
{
    const cCountries* countries = Countries();
    const auto countryOf = [countries](const void* entry) -> const cCountry*
    {
        RecordRef raw;
        // Copying avoids reading the entry through a pointer of another type. The entry must hold
        // a bare index, because its whole word is used as the table index and a kind in it would
        // spoil the lookup.
        std::memcpy(&raw, entry, sizeof raw);
        return countries ? countries->Get(static_cast<int32_t>(raw.ToWord())) : nullptr;
    };
    const cCountry* first = countryOf(a);
    const cCountry* second = countryOf(b);
    if (!first || !second) return first ? 1 : second ? -1 : 0;
    const auto* x = reinterpret_cast<const unsigned char*>(first->GetName());
    const auto* y = reinterpret_cast<const unsigned char*>(second->GetName());
    for (; *x && *x == *y; ++x, ++y)
    {
    }
    return *x < *y ? -1 : *x > *y ? 1 : 0;
}
