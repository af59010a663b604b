/*
 * Keeps a table of competition definitions indexed by competition number, together with the choice
 * of which are in play. Load fills the table and sizes the selection, so it has to run before
 * NewGame, which selects definitions and loads their data, and before LoadChunk, which puts saved
 * records back into definitions that already exist. DailyUpdate then passes each game day on to
 * the definitions in turn. The queries either resolve a reference to one definition or walk the
 * table in order and filter it.
 */
#include "game/competitions/pnp_comp_system.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "game/competitions/comp_stage.h"
#include "game/competitions/player_season_stats.h"
#include "game/people/player.h"
#include "game/world/game_core.h"

cPnPCompSystem* g_PnPCompSystem = nullptr;

namespace
{
// European definitions in play whatever countries are chosen.
constexpr int32_t kEuropean[] = {cPnPComp::kEuropeanLeague, cPnPComp::kEuropeanCup};

// A reference that is not a country lets every definition through, so callers pass an empty one to
// ask for all countries.
bool OfCountry(const cPnPComp& comp, const RecordRef& country)
{
    return !country.IsOfKind(kKindCountry) || comp.GetCountryRef() == country;
}

// The definition's running stage exists and has a play amount.
bool StageHasPlayAmount(const cPnPComp& comp)
{
    const cCompStage* stage = comp.GetStage();
    return stage && stage->GetPlayAmount() != 0;
}
// The list is made anew with room for every definition.
void MakeReady(RecordRefList& list, int32_t definitions)
{
    list.Allocate(definitions);
}
} // namespace

cPnPCompSystem::cPnPCompSystem()
{
    g_PnPCompSystem = this;
}

cPnPCompSystem::~cPnPCompSystem()
{
    Clear();
    // A system made later may have taken the global pointer over, so it is cleared only while it
    // still names this one.
    if (g_PnPCompSystem == this) g_PnPCompSystem = nullptr;
}

// With the selection emptied, IsSelected answers false for every number until Load sizes it again.
void cPnPCompSystem::Clear()
{
    m_Loaded = 0;
    m_Selection.clear();
    m_CombinedTable.reset();
    cCollection<cPnPComp>::Clear();
}

cPnPComp* cPnPCompSystem::CreateComp(const RecordRef& ref)
{
    // Zero is the empty reference, and 68 to 127 fit the 7-bit number but not the table. Nothing
    // has been made at this point, so null leaves nothing to free.
    if (ref.index == 0 || ref.index > kHighestNumber) return nullptr;
    auto comp = std::make_unique<cPnPComp>(ref);
    if (PutAt(ref.index, comp.get()) == 0) return comp.release();
    // A second definition of a taken number stays out of the table.
    return comp.release();
}

int32_t cPnPCompSystem::Load()
{
    // The root falls back to the working directory, so the definitions can be read before a game
    // core exists.
    const char* root = g_GameCore ? g_GameCore->GetAssetRoot() : ".\\";
    char path[300];
    std::snprintf(path, sizeof path, "%s\\ASSETS\\competitions.bin", root);
    cRecordFile file;
    // The file is read before Init, so a missing or refused one returns with the table as it was.
    if (file.Load(path, static_cast<uint32_t>(cPnPComp::kFileRecordSize)) != 0) return 4;
    if (Init("Comp Sys", kCapacity) != 0) return 4;
    for (int32_t i = 0; i < file.GetCount(); ++i)
    {
        cRecordReader record = file.GetRecord(i);
        // The number is in bits 14 to 20 of the word at 40: a word of 0xDC000 shifted down by 14
        // gives 55.
        const uint16_t number = static_cast<uint16_t>(record.U32(40) >> 14 & 0x7F);
        // Bits 29 and 30 hold the kind. Only 2 makes a cup; 0, 1 and 3 are all taken as leagues.
        const uint16_t kind = (record.U32(44) >> 29 & 3) == 2 ? kKindCup : kKindLeague;
        // 7 bits in the file, but only 1..67 fit the table and its selection.
        cPnPComp* comp = CreateComp(RecordRef(number, kind));
        // A refusal here ends the load with the earlier definitions still in the table, but with
        // m_Loaded at 0 and the selection empty.
        if (!comp) return 4;
        // CreateComp answers a definition in both cases, so comparing with the slot is the only
        // way to tell who owns it.
        const bool inTable = Get(number) == comp;
        const int32_t read = comp->ReadRecord(&record);
        // A definition of a taken number is read as the file says, then dropped: nothing refers to it.
        if (!inTable) delete comp;
        // The result is tested after the delete, so a duplicate that fails to read is freed too.
        if (read != 0) return 4;
    }
    // Entries are indexed by competition number itself, so entry 0 stands for no definition.
    m_Selection.assign(static_cast<size_t>(GetSlotCount() - 1), 0);
    m_Loaded = 1;
    return 0;
}

// The selection and the definitions' own in-play flags say the same thing and are reset together.
// The vector keeps its length, which the bounds checks of the selecting methods rely on.
void cPnPCompSystem::ClearSelection()
{
    std::fill(m_Selection.begin(), m_Selection.end(), 0);
    for (cPnPComp& comp : *this)
        comp.SetInPlay(false);
}

bool cPnPCompSystem::IsSelected(int32_t number) const
{
    return number >= 1 && static_cast<size_t>(number) < m_Selection.size() && m_Selection[number] != 0;
}

// Replaces the earlier choice instead of adding to it. A country listed twice does no harm, since
// the same marks are set again; an entry that is not a country is skipped.
void cPnPCompSystem::SelectCountries(const RecordRefList& countries)
{
    ClearSelection();
    for (int32_t i = 0; i < countries.GetLength(); ++i)
    {
        const RecordRef country = countries.Get(i);
        if (!country.IsOfKind(kKindCountry)) continue;
        for (cPnPComp& comp : *this)
            if (comp.GetCountryRef() == country && static_cast<size_t>(comp.GetNumber()) < m_Selection.size())
            {
                comp.SetInPlay(true);
                m_Selection[comp.GetNumber()] = 1;
            }
    }
}

int32_t cPnPCompSystem::NewGame()
{
    cGameCore& game = Game();
    RecordRefList chosen;
    game.countries.ListFlagged(&chosen);
    SelectCountries(chosen);
    // This has to follow SelectCountries, which clears every mark first.
    for (const int32_t number : kEuropean)
        if (GetHighestIndex() >= number && static_cast<size_t>(number) < m_Selection.size())
        {
            if (cPnPComp* comp = Get(number)) comp->SetInPlay(true);
            m_Selection[number] = 1;
        }

    const char* root = game.GetAssetRoot();
    // Data is loaded in number order and the first failure ends the set-up, leaving what was
    // loaded before it in place.
    for (int32_t number = 1; number <= GetHighestIndex(); ++number)
    {
        cPnPComp* comp = Get(number);
        if (comp && IsSelected(number) && !comp->LoadCountryData(root)) return kNewGameFolderFailed;
    }

    char common[300];
    std::snprintf(common, sizeof common, "%s\\ASSETS", root);
    // Players are read only after the clubs have loaded with 0; otherwise 4 takes the place of
    // their result.
    const int32_t players = game.clubs.LoadBin(common) == 0 ? game.players.LoadBin(common) : 4;
    // A result of kRecordFileMissing is accepted, so a game can start without a common player
    // file.
    if (players != 0 && players != kRecordFileMissing) return kNewGameCommonFailed;

    // These walks come last so that they cover the records from the definitions' data and from the
    // common folder alike.
    game.countries.ForEach(RecountNationals, nullptr);
    game.players.ForEach(PlaceLoanedPlayer, nullptr);
    game.players.ForEach(RefreshPlayerClubStatus, nullptr);
    return 0;
}

int32_t cPnPCompSystem::DailyUpdate()
{
    cGameCore& game = Game();
    const cDateTime today = game.clock.GetDate();
    // Once, on the new day of 20 June, however many steps the day takes.
    if (game.clock.HasFlags(cGameClock::kNewDay) && today.GetMonth() == 6 && today.GetDay() == 20)
    {
        game.clubs.TrimSquads();
        game.compSystem.ResetSeasonTables();
        // The reset comes before the definitions' own daily update below, so on 20 June they
        // already work with the cleared lists.
        for (cPnPComp& comp : *this)
            for (const int32_t type : {4, 5, 6})
                comp.ClearStatList(type, 1);
        game.players.RenewMarked();
    }
    const bool newMonth = game.clock.HasFlags(cGameClock::kNewMonth);
    // The first definition that answers an error stops the walk, and those with higher numbers do
    // not get their day.
    for (cPnPComp& comp : *this)
        if (const int32_t result = comp.DailyUpdate(newMonth); result != 0) return result;
    return 0;
}

// Leagues and cups share one number range, so the kind only has to be one of the two: a league
// reference with number 5 also finds a cup defined as 5.
cPnPComp* cPnPCompSystem::Find(const RecordRef& competition) const
{
    if (!competition.IsOfKind(kKindLeague) && !competition.IsOfKind(kKindCup)) return nullptr;
    return Get(competition.index);
}

int32_t cPnPCompSystem::GetComps(RecordRefList& list, const RecordRef& country, bool inPlayOnly) const
{
    MakeReady(list, GetCount());
    for (const cPnPComp& comp : *this)
    {
        if (!OfCountry(comp, country)) continue;
        // A cup only has to be in play; a league also needs a stage with a play amount.
        if (inPlayOnly && (!comp.IsInPlay() || (comp.IsLeague() && !StageHasPlayAmount(comp)))) continue;
        list.Append(comp.GetRef());
    }
    return list.GetLength();
}

// The in-play flag is not consulted here: runningOnly goes by the stage alone.
int32_t cPnPCompSystem::GetLeagues(RecordRefList& list, const RecordRef& country, bool runningOnly) const
{
    MakeReady(list, GetCount());
    for (const cPnPComp& comp : *this)
    {
        if (!comp.IsLeague() || !OfCountry(comp, country)) continue;
        // GetStage can be followed without a test because StageHasPlayAmount, checked first, is
        // false for a null stage.
        if (runningOnly && !(StageHasPlayAmount(comp) && comp.GetStage()->IsActive())) continue;
        list.Append(comp.GetRef());
    }
    return list.GetLength();
}

int32_t cPnPCompSystem::GetCups(RecordRefList& list, const RecordRef& country) const
{
    MakeReady(list, GetCount());
    for (const cPnPComp& comp : *this)
        if (comp.IsCup() && OfCountry(comp, country)) list.Append(comp.GetRef());
    return list.GetLength();
}

int32_t cPnPCompSystem::GetEuropeanComps(RecordRefList& list) const
{
    MakeReady(list, GetCount());
    for (const cPnPComp& comp : *this)
        if (comp.IsEuropean()) list.Append(comp.GetRef());
    return list.GetLength();
}

// The lists hold club numbers, and the great clubs are searched first: club 9 answers 2, club 11
// answers 1 and club 4 answers 0.
int32_t cPnPCompSystem::GetClubTier(const RecordRef& club)
{
    static constexpr uint16_t kGreatClubs[] = {1,   3,   9,   10,  99,  106, 139, 142, 150, 185,
                                               188, 192, 235, 236, 239, 244, 283, 285, 294, 297};
    static constexpr uint16_t kKnownClubs[] = {2,   11,  12,  56,  103, 152, 158, 170, 180,
                                               202, 214, 237, 240, 246, 281, 296, 299, 943};
    // Numbers repeat across kinds, so without this test a player with index 9 would rank as a
    // great club.
    if (!club.IsOfKind(kKindClub)) return 0;
    if (std::find(std::begin(kGreatClubs), std::end(kGreatClubs), club.index) != std::end(kGreatClubs)) return 2;
    if (std::find(std::begin(kKnownClubs), std::end(kKnownClubs), club.index) != std::end(kKnownClubs)) return 1;
    return 0;
}

int32_t cPnPCompSystem::IsClubInEurope(const RecordRef& club) const
{
    return g_GameCore && g_GameCore->compSystem.IsClubInEurope(club) ? 1 : 0;
}

// Only an active league stage with a play amount can make the answer 0. Outside a game there is
// nothing to wait for, hence 1.
int32_t cPnPCompSystem::AllLeagueTablesFilled() const
{
    if (!g_GameCore) return 1;
    for (const cPnPComp& comp : *this)
        if (const cCompStage* stage = comp.IsLeague() ? comp.GetStage() : nullptr;
            stage && stage->GetPlayAmount() != 0 && stage->IsActive() && stage->ThisYear().GetRowCount() == 0)
            return 0;
    return 1;
}

int32_t cPnPCompSystem::SaveChunk(cSaveStream& stream)
{
    return SaveRecords(stream, kChunkTag, static_cast<uint16_t>(cPnPComp::kSaveRecordSize),
                       [](cPnPComp& comp, cRecordWriter& out) { comp.WriteSaveRecord(out); });
}

int32_t cPnPCompSystem::LoadChunk(cSaveStream& stream)
{
    // The chosen countries are those whose definitions were in play.
    if (g_GameCore)
        for (const uint32_t id : cCountries::kPlayable)
            if (cCountry* country = g_GameCore->countries.Get(static_cast<int32_t>(id)))
                country->SetPlayed(false);
    int32_t count = 0;
    int32_t result =
        BeginLoadRecords(stream, kChunkTag, static_cast<uint16_t>(cPnPComp::kSaveRecordSize), count);
    if (result != 0) return result;
    // One record per definition, in number order: another count is another set of definitions.
    if (count != GetCount()) return kSaveErrRecordMismatch;
    // The counter lives outside the lambda and is captured by reference, so each record carries on
    // from where the previous one stopped.
    int32_t number = 0;
    return LoadRecords(stream, count, static_cast<uint16_t>(cPnPComp::kSaveRecordSize),
                       [this, &number](cRecordReader& record)
                       {
                           cPnPComp* comp = nullptr;
                           // Empty slots are stepped over: with definitions 1, 2 and 5, the third
                           // record goes to 5. Running out of definitions is reported as a
                           // mismatch.
                           while (!comp && number < GetHighestIndex())
                               comp = Get(++number);
                           return comp ? comp->ReadSaveRecord(record) : kSaveErrRecordMismatch;
                       });
}

// The sum wraps at 32 bits by design of unsigned arithmetic and does not depend on the order of
// the definitions.
uint32_t cPnPCompSystem::GetChecksum() const
{
    uint32_t sum = 0;
    for (const cPnPComp& comp : *this)
        sum += comp.GetChecksum();
    return sum;
}

// When nothing is found, country and code keep the caller's values, so the result must be checked
// before they are used.
bool cPnPCompSystem::FindCompetition(const RecordRef& competition, RecordRef& country, int32_t& code) const
{
    const cPnPComp* comp = Find(competition);
    if (!comp) return false;
    country = comp->GetCountryRef();
    code = comp->GetNumber();
    return true;
}

// The vector is emptied before the lookup, so an unknown competition gives no clubs rather than
// the caller's old ones.
void cPnPCompSystem::GetAllClubs(const RecordRef& competition, std::vector<RecordRef>& clubs) const
{
    clubs.clear();
    const cPnPComp* comp = Find(competition);
    if (!comp) return;
    RecordRefList list;
    const int32_t count = comp->GetAllClubs(list);
    for (int32_t i = 0; i < count; ++i)
        clubs.push_back(list.Get(i));
}

bool cPnPCompSystem::GetLeagueSeasonDates(const RecordRef& league, uint32_t& start, uint32_t& end) const
{
    const cPnPComp* comp = Find(league);
    if (!comp) return false;
    start = comp->GetSeasonStart();
    end = comp->GetSeasonEnd();
    return true;
}

// Takes a bare number and looks straight into the table, so a cup's number is answered as well;
// isPlayableLeague tells them apart only as far as the definition does.
bool cPnPCompSystem::GetLeagueFacts(uint16_t leagueId, LeagueFacts& out) const
{
    const cPnPComp* comp = Get(leagueId);
    if (!comp) return false;
    out.firstFlags = comp->GetFlags();
    out.isPlayableLeague = comp->IsPlayableLeague();
    return true;
}

bool cPnPCompSystem::GetStatsClass(const RecordRef& competition, int32_t& statsClass) const
{
    const cPnPComp* comp = Find(competition);
    if (!comp) return false;
    statsClass = comp->GetStatsClass();
    return true;
}

// An unknown competition falls into the ordinary group instead of failing.
DisciplineGroup cPnPCompSystem::GetDisciplineGroup(const RecordRef& competition) const
{
    const cPnPComp* comp = Find(competition);
    return comp && comp->IsEuropean() ? kDisciplineSeparate : kDisciplineOrdinary;
}

// Only these two fields are written; anything else in the structure stays as the caller left it.
bool cPnPCompSystem::GetLeagueDefinition(const RecordRef& league, LeagueDefinitionInfo& out) const
{
    const cPnPComp* comp = Find(league);
    if (!comp) return false;
    out.active = comp->IsInPlay();
    out.referenceDate = comp->GetSeasonStart();
    return true;
}
