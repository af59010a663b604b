/*
 * Keeps a player's season figures as bit fields packed into six entries of three 32-bit words, one
 * entry per competition class. A query first turns its competition and class into a mask of
 * entries, and Sum then adds one field over the entries in that mask. Figures come in through
 * AddMatch, which gathers them from a played fixture's record and passes them to AddMatchFigures,
 * where Add raises each field of a single entry. Write and Read move the packed words unchanged,
 * so the field layout is also the save layout.
 */
#include "game/competitions/player_season_stats.h"

#include "game/clubs/club.h"
#include "game/competitions/fixture.h"
#include "game/competitions/player_match_stats.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "game/world/save_record.h"

namespace
{
// Entries covered by each class 0..9, as a bit mask over entries 0..5.
constexpr uint32_t kClassEntries[10] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x30, 0x0C, 0x0E, 0x3E};
} // namespace

// For a reference that is neither league nor cup, or while there is no game core, statsClass is
// left as the caller set it. EntriesOf and AddMatch rely on that for their default.
bool LookupSeasonStatsClass(const RecordRef& competition, int32_t& statsClass)
{
    if (!competition.IsOfKind(kKindLeague) && !competition.IsOfKind(kKindCup)) return false;
    return g_GameCore && g_GameCore->compDefinitions.GetStatsClass(competition, statsClass);
}

namespace
{
// The look-up's answer is dropped on purpose: on failure the caller's own class is used. Class 8,
// for example, gives 0x0E, which is entries 1, 2 and 3, while a class outside 0..9 gives an empty
// mask.
uint32_t EntriesOf(const RecordRef& competition, int32_t statsClass)
{
    LookupSeasonStatsClass(competition, statsClass);
    return statsClass >= 0 && statsClass <= 9 ? kClassEntries[statsClass] : 0;
}
} // namespace

void cPlayerSeasonStats::ClearAll()
{
    for (int32_t e = 0; e < kEntryCount; ++e)
        ClearEntry(e);
}

// The entry is not range-checked here, so callers must pass 0..5.
void cPlayerSeasonStats::ClearEntry(int32_t entry)
{
    m_words[entry][0] = m_words[entry][1] = m_words[entry][2] = 0;
}

// A competition that names a definition overrides statsClass here too, so the entries cleared may
// be other than those the argument names.
void cPlayerSeasonStats::Clear(const RecordRef& competition, int32_t statsClass)
{
    const uint32_t entries = EntriesOf(competition, statsClass);
    for (int32_t e = 0; e < kEntryCount; ++e)
        if (entries >> e & 1) ClearEntry(e);
}

void cPlayerSeasonStats::ResetForNewClub(const RecordRef& a, const RecordRef& b)
{
    // A reference that is not a club becomes null, which the other overload treats as nothing
    // shared.
    ResetForNewClub(a.IsOfKind(kKindClub) ? a.GetClub() : nullptr, b.IsOfKind(kKindClub) ? b.GetClub() : nullptr);
}

void cPlayerSeasonStats::ResetForNewClub(const cClub* a, const cClub* b)
{
    // Without two clubs there is nothing to compare. The loop starts at 1 because entry 0 survives
    // every move.
    if (!a || !b)
    {
        for (int32_t e = 1; e < kEntryCount; ++e)
            ClearEntry(e);
        return;
    }
    if (a->GetLeagueRef() != b->GetLeagueRef()) ClearEntry(kStatsLeague);
    if (a->GetEntryCompetitionId(1) != b->GetEntryCompetitionId(1)) ClearEntry(kStatsDomesticCup);
    if (a->GetEntryCompetitionId(2) != b->GetEntryCompetitionId(2)) ClearEntry(kStatsLeagueCup);
    // Both European entries hang on the same competition id, so they are dropped or kept together.
    if (a->GetEntryCompetitionId(3) != b->GetEntryCompetitionId(3))
    {
        ClearEntry(kStatsEuropeanLeague);
        ClearEntry(kStatsEuropeanCup);
    }
}

// Each entry's field is shifted down and masked before it is added, so the sum itself can exceed
// the field's width. Goals, for instance, are read as word 1 >> 10 & 63.
int32_t cPlayerSeasonStats::Sum(const RecordRef& competition, int32_t statsClass, Field field) const
{
    const uint32_t entries = EntriesOf(competition, statsClass);
    const uint32_t mask = (1u << field.width) - 1;
    int32_t sum = 0;
    for (int32_t e = 0; e < kEntryCount; ++e)
        if (entries >> e & 1) sum += static_cast<int32_t>(m_words[e][field.word] >> field.shift & mask);
    return sum;
}

// The sum is masked back to the field, so an overflow wraps without carrying into the field above
// it. With 63 goals stored, adding 1 gives 64 << 10, which lies outside the mask: goals become 0
// and the shots on target from bit 16 stay as they were.
void cPlayerSeasonStats::Add(int32_t entry, Field field, uint32_t amount)
{
    const uint32_t mask = ((1u << field.width) - 1) << field.shift;
    uint32_t& word = m_words[entry][field.word];
    word = (word & ~mask) | (((word & mask) + (amount << field.shift)) & mask);
}

int32_t cPlayerSeasonStats::GetAppearances(const RecordRef& competition, int32_t statsClass) const
{
    return Sum(competition, statsClass, kAppearances);
}

int32_t cPlayerSeasonStats::GetGoals(const RecordRef& competition, int32_t statsClass) const
{
    return Sum(competition, statsClass, kGoals);
}

int32_t cPlayerSeasonStats::GetYellowCards(const RecordRef& competition, int32_t statsClass) const
{
    return Sum(competition, statsClass, kCautions);
}

int32_t cPlayerSeasonStats::GetRedCards(const RecordRef& competition, int32_t statsClass) const
{
    return Sum(competition, statsClass, kSendingsOff);
}

int32_t cPlayerSeasonStats::GetTally(const RecordRef& competition, int32_t statsClass) const
{
    return Sum(competition, statsClass, kTackles);
}

int32_t cPlayerSeasonStats::GetRatingTotal(const RecordRef& competition, int32_t statsClass) const
{
    return Sum(competition, statsClass, kRating);
}

int32_t cPlayerSeasonStats::GetPerformanceTotal(const RecordRef& competition, int32_t statsClass) const
{
    return Sum(competition, statsClass, kPassCompletion);
}

int32_t cPlayerSeasonStats::GetShotsOnTarget(const RecordRef& competition, int32_t statsClass) const
{
    return Sum(competition, statsClass, kOnTarget);
}

int32_t cPlayerSeasonStats::GetShotsOffTarget(const RecordRef& competition, int32_t statsClass) const
{
    return Sum(competition, statsClass, kOffTarget);
}

int32_t cPlayerSeasonStats::GetShots(const RecordRef& competition, int32_t statsClass) const
{
    return GetShotsOnTarget(competition, statsClass) + GetShotsOffTarget(competition, statsClass);
}

float cPlayerSeasonStats::GetAveragePerformance(const RecordRef& competition, int32_t statsClass) const
{
    const float total = static_cast<float>(GetRatingTotal(competition, statsClass));
    const int32_t n = GetAppearances(competition, statsClass);
    return n == 0 ? total : total / static_cast<float>(n);
}

// Unlike the getters, this does not fall back on a class when the look-up fails. The limits are
// exclusive: 16 league appearances qualify and 15 do not, while 7 are enough elsewhere.
bool cPlayerSeasonStats::HasQualifyingAppearances(const RecordRef& competition) const
{
    int32_t statsClass = 0;
    if (!LookupSeasonStatsClass(competition, statsClass)) return false;
    const int32_t n = GetAppearances(competition, statsClass);
    return statsClass == kStatsLeague ? n > 15 : n > 6;
}

int32_t cPlayerSeasonStats::AddMatchFigures(int32_t statsClass, const SeasonMatchFigures& f)
{
    // Add indexes m_words without a check, so this test also keeps the sum classes 6..9 out of the
    // array.
    if (statsClass < 0 || statsClass >= kEntryCount) return 0;
    if (f.minutes == 0) return 1;
    Add(statsClass, kAppearances, 1);
    Add(statsClass, kTackles, f.tackles);
    // The division drops the remainder: 87 percent adds 8.
    Add(statsClass, kPassCompletion, f.passCompletion / 10);
    Add(statsClass, kRating, f.rating);
    Add(statsClass, kSendingsOff, f.sendingsOff);
    Add(statsClass, kCautions, f.cautions);
    Add(statsClass, kGoals, f.goals);
    Add(statsClass, kOnTarget, f.shotsOnTarget);
    // On and off target are stored apart, and GetShots adds them again: 7 shots with 3 on target
    // add 3 and 4.
    Add(statsClass, kOffTarget, f.shots - f.shotsOnTarget);
    return 1;
}

int32_t cPlayerSeasonStats::AddMatch(const cFixture* fixture, const cPlayer* player)
{
    if (!fixture || !player || !fixture->IsPlayed()) return 0;
    const RecordRef club = player->GetClubRef();
    // The club is the one the player has at the time of the call, so a fixture of a former club
    // answers 0.
    if (!club.IsOfKind(kKindClub) || !fixture->HasClub(club.index)) return 0;
    // Stays -1 when the fixture has no competition or the look-up fails. AddMatchFigures then adds
    // nothing, yet the match is still answered with 1.
    int32_t statsClass = -1;
    const cPnPComp* comp = fixture->GetPnPComp();
    if (comp) LookupSeasonStatsClass(comp->GetRef(), statsClass);
    const cMatchRecord& record = fixture->GetMatchRecord();
    int32_t side = 0, index = 0;
    const RecordRef ref = player->GetRef();
    if (!record.FindLineupEntry(ref, side, index)) return 1;
    const cLineupEntry entry = record.GetLineupEntry(side, index);
    const cMatchStatsLibrary& library = Game().matchStats;
    // Only the shots come from the shared pattern. Minutes, tackles and pass completion are in the
    // line-up entry itself.
    const MatchStatsItem item = library.GetItem(entry.statsIndex);
    const int32_t position = static_cast<int32_t>(player->GetPosition());
    SeasonMatchFigures figures;
    figures.minutes = entry.minutes;
    figures.tackles = entry.tackles;
    figures.passCompletion = entry.passCompletion;
    figures.rating = static_cast<uint32_t>(record.GetEntryRating(library, side, index, position));
    figures.sendingsOff = static_cast<uint32_t>(record.GetEntryStat(library, side, index, 18, position));
    figures.cautions = static_cast<uint32_t>(record.GetEntryStat(library, side, index, 17, position));
    figures.goals = static_cast<uint32_t>(record.GetEntryStat(library, side, index, 2, position));
    figures.shots = item.shots;
    figures.shotsOnTarget = item.onTarget;
    AddMatchFigures(statsClass, figures);
    return 1;
}

// Entry e, word w lies at 12 * e + 4 * w: entry 3, word 2 is at 44, and the last word is at 68,
// which fills the 72 bytes. Read must use the same offsets.
void cPlayerSeasonStats::Write(cRecordWriter& writer, size_t offset) const
{
    for (int32_t e = 0; e < kEntryCount; ++e)
        for (int32_t w = 0; w < 3; ++w)
            writer.U32(offset + static_cast<size_t>(12 * e + 4 * w), m_words[e][w]);
}

void cPlayerSeasonStats::Read(cRecordReader& reader, size_t offset)
{
    for (int32_t e = 0; e < kEntryCount; ++e)
        for (int32_t w = 0; w < 3; ++w)
            m_words[e][w] = reader.U32(offset + static_cast<size_t>(12 * e + 4 * w));
}
