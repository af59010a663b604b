/*
 * Answers numbered questions about a player, such as his morale, skills or season statistics, and
 * decides whether the user knows him well enough to see the answer. Load reads one three-word
 * record per id from the data file and then binds an accessor function to each id. CanSee is the
 * gate the other questions pass through: it weighs the player's knowledge level against the
 * record's threshold for his position and then calls the accessor. The remaining methods turn
 * visible values into text, percentages of a scale, or a comparison with the user's squad. The
 * squad tally reaches the table through a global pointer that the constructor sets.
 */
#include "game/people/disclosers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/wad_system.h"
#include "game/clubs/club.h"
#include "game/clubs/contracts.h"
#include "game/clubs/transfer_contract.h"
#include "game/competitions/player_season_stats.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "game/people/positions.h"
#include "game/world/save_record.h"

cDiscloserTable* g_DiscloserTable = nullptr;

namespace
{
// --- What the disclosers ask of the world around a player

const cPlayer* FindPlayer(const RecordRef& ref)
{
    return ref.GetPlayerByIndex();
}


const cClub* UserClub()
{
    return g_GameCore ? g_GameCore->users.GetCurrentClubRef().GetClub() : nullptr;
}

// A season statistic of a competition (its class when it names a league or cup) or of a class.
int32_t SeasonStatOf(const cPlayer& player, const RecordRef& competition, int32_t cls, DiscloserStat stat)
{
    const cPlayerSeasonStats& stats = player.SeasonStats();
    switch (stat)
    {
    case kStatGoals:
        return stats.GetGoals(competition, cls);
    case kStatAppearances:
        return stats.GetAppearances(competition, cls);
    case kStatAveragePerformance:
        // The average is cut to a whole number here, so any fraction is lost before scaling or
        // comparing.
        return static_cast<int32_t>(stats.GetAveragePerformance(competition, cls));
    case kStatYellowCards:
        return stats.GetYellowCards(competition, cls);
    case kStatRedCards:
        return stats.GetRedCards(competition, cls);
    case kStatPerformanceTotal:
        return stats.GetPerformanceTotal(competition, cls);
    case kStatTally:
        return stats.GetTally(competition, cls);
    case kStatShotsOnTarget:
        return stats.GetShotsOnTarget(competition, cls);
    case kStatShotsOffTarget:
        return stats.GetShotsOffTarget(competition, cls);
    case kStatShots:
        return stats.GetShots(competition, cls);
    case kStatShotsOffPlusOn:
        return stats.GetShotsOffTarget(competition, cls) + stats.GetShotsOnTarget(competition, cls);
    }
    return 0;
}

// The player's contract with his present club, when it is a transfer contract.
const cTransferContract* PlayerContract(const cPlayer& player)
{
    // The kind is checked before the cast because the transfer fields exist only in that kind of
    // contract. Any other kind gives null, which the contract accessors show as -1.
    const cContract* contract = g_GameCore ? g_GameCore->contracts.FindPlayerContractOf(player.GetRef()) : nullptr;
    return contract && contract->GetKind() == cContract::kTransfer ? static_cast<const cTransferContract*>(contract)
                                                                    : nullptr;
}

int32_t Truncate(float value)
{
    // The fraction is dropped towards zero: 74.9 becomes 74 and -0.5 becomes 0.
    return static_cast<int32_t>(value);
}

// --- Accessors

int32_t RatingBand(const cPlayer& p, const RecordRef&)
{
    return p.GetRatingBand();
}
int32_t Ability(const cPlayer& p, const RecordRef&)
{
    // Only the low byte is kept, so the answer lies in 0 to 255.
    return p.GetAbility() & 0xFF;
}
int32_t YearlyWorth(const cPlayer& p, const RecordRef&)
{
    // Reading the worth fills its cache; the value does not change.
    return const_cast<cPlayer&>(p).GetWorth() * 52;
}
int32_t ContractEnd(const cPlayer& p, const RecordRef&)
{
    return static_cast<int32_t>(p.GetContractEnd());
}
int32_t Morale(const cPlayer& p, const RecordRef&)
{
    return p.GetMorale();
}
int32_t StandingMood(const cPlayer& p, const RecordRef&)
{
    const float s2 = g_GameCore ? g_GameCore->standings.GetQuestionScore(p.GetRef(), 2) : -1.0f;
    const float s3 = g_GameCore ? g_GameCore->standings.GetQuestionScore(p.GetRef(), 3) : -1.0f;
    // Each score is turned round against 100 and held at 0 before averaging. Scores of 40 and 120
    // give 60 and 0, so the answer is 30.
    return Truncate((std::max(0.0f, 100.0f - s2) + std::max(0.0f, 100.0f - s3)) / 2.0f);
}
int32_t TimeAtClub(const cPlayer& p, const RecordRef&)
{
    return static_cast<int32_t>(p.GetTimeAtClub());
}
template <int K> int32_t Trait(const cPlayer& p, const RecordRef&)
{
    return static_cast<int32_t>(p.GetTrait(K));
}
int32_t CachedLevel(const cPlayer& p, const RecordRef&)
{
    return p.GetCachedLevel();
}
int32_t Rating(const cPlayer& p, const RecordRef&)
{
    return static_cast<int32_t>(p.GetRating());
}
int32_t RatingPercent(const cPlayer& p, const RecordRef&)
{
    return static_cast<int32_t>(p.GetRating() / (cCharacter::kFullRating / 100));
}
int32_t Level(const cPlayer& p, const RecordRef&)
{
    return p.GetLevel();
}
template <int K> int32_t CharacteristicPercent(const cPlayer& p, const RecordRef&)
{
    return p.GetCharacteristicPercent(K);
}
int32_t Condition(const cPlayer& p, const RecordRef&)
{
    // The lower bound is 1, so a shown condition is never 0.
    return std::clamp(p.GetCondition(), 1, 100);
}
// Skill number and training-bonus type (0 none) of ids 25..44.
constexpr int32_t kSkillOfId[20] = {17, 16, 18, 20, 19, 11, 10, 12, 4, 6, 2, 7, 8, 15, 1, 14, 9, 5, 3, 13};
// Both tables are indexed by id - 25 and must stay in step. Id 25 reads skill 17 with bonus type
// 1; ids 28, 34 and 35 have type 0 and get no bonus.
constexpr int32_t kBonusOfId[20] = {1, 3, 2, 0, 10, 13, 12, 11, 14, 0, 0, 15, 17, 16, 7, 6, 4, 9, 8, 5};
template <int I> int32_t Skill(const cPlayer& p, const RecordRef&)
{
    const int32_t bonus = kBonusOfId[I] ? p.GetTrainingBonus(kBonusOfId[I]) : 0;
    return p.ScaleSkill(p.GetStoredSkill(kSkillOfId[I]), bonus);
}
// Ids 45..88: blocks of eleven for classes 9, 1, 7 and 6.
constexpr int32_t kClassOfBlock[4] = {9, 1, 7, 6};
template <int I> int32_t SeasonStat(const cPlayer& p, const RecordRef&)
{
    const int32_t cls = kClassOfBlock[I / 11];
    const DiscloserStat stat = static_cast<DiscloserStat>(I % 11);
    return SeasonStatOf(p, {}, cls, stat);
}
int32_t CompetitionPerformance(const cPlayer& p, const RecordRef& second)
{
    // This is the one accessor that uses the second reference; the others ignore it. Class 0 goes
    // with it, unlike the fixed classes of ids 45 to 88.
    return SeasonStatOf(p, second, 0, kStatAveragePerformance);
}
// Two amounts of his contract, which the screens show as money: the weekly wage the contract names and its
// first clause (the appearance clause's percent); -1 without a contract. Id 90 answers the wage, not the
// one-byte term after the yearly wage: that term is a percent, and the screens showed it as an amount of money.
int32_t ContractWage(const cPlayer& p, const RecordRef&)
{
    const cTransferContract* contract = PlayerContract(p);
    return contract ? contract->weeklyWage : -1;
}
int32_t ContractClause(const cPlayer& p, const RecordRef&)
{
    const cTransferContract* contract = PlayerContract(p);
    return contract ? contract->appearancePercent : -1;
}

// An accessor receives the player and a second reference but not its own id, so each id needs its
// own instance of the template. The fold makes one SetAccessor call for each number in the
// sequence.
template <int... I> void BindSkills(cDiscloserTable& table, std::integer_sequence<int, I...>)
{
    (table.SetAccessor(25 + I, Skill<I>), ...);
}
template <int... I> void BindStats(cDiscloserTable& table, std::integer_sequence<int, I...>)
{
    (table.SetAccessor(45 + I, SeasonStat<I>), ...);
}
} // namespace

// --- Records

int32_t cDiscloserTable::Record::GetThreshold(int32_t category) const
{
    // Word 1 packs four three-bit thresholds from bit 17 up, each 0 to 7. A word of 0x00A00000
    // gives 2 for defence, 1 for goalkeepers and 0 for the other two. An unknown category gets 0,
    // which any knowledge level from 0 up meets.
    switch (category)
    {
    case kPositionCategoryATT:
        return static_cast<int32_t>((words[1] >> 17) & 7);
    case kPositionCategoryDEF:
        return static_cast<int32_t>((words[1] >> 20) & 7);
    case kPositionCategoryGK:
        return static_cast<int32_t>((words[1] >> 23) & 7);
    case kPositionCategoryMID:
        return static_cast<int32_t>((words[1] >> 26) & 7);
    default:
        return 0;
    }
}

bool cDiscloserTable::Record::CountsFor(int32_t category) const
{
    switch (category)
    {
    case kPositionCategoryATT:
        return words[2] & 1;
    case kPositionCategoryDEF:
        return words[2] & 2;
    case kPositionCategoryGK:
        return words[2] & 4;
    case kPositionCategoryMID:
        return words[2] & 8;
    default:
        return false;
    }
}

// --- Table

cDiscloserTable::cDiscloserTable()
{
    // The table made last becomes the one the squad functions use.
    g_DiscloserTable = this;
}

cDiscloserTable::~cDiscloserTable()
{
    // The test keeps the destruction of an older table from unhooking a newer one.
    if (g_DiscloserTable == this) g_DiscloserTable = nullptr;
}

cDiscloserTable* GetDiscloserTable()
{
    return g_DiscloserTable;
}

void cDiscloserTable::Clear()
{
    std::fill(std::begin(m_Records), std::end(m_Records), Record{});
    // The accessors go as well, so after Clear no id can be seen until they are bound again.
    std::fill(std::begin(m_Accessors), std::end(m_Accessors), nullptr);
    m_Loaded = false;
}

int32_t cDiscloserTable::Load(const char* dataFolder)
{
    Clear();
    char path[300];
    std::snprintf(path, sizeof path, "%s\\ASSETS\\DISCLOSERS.BIN", dataFolder ? dataFolder : ".\\");
    cWadSystem::Get();
    uint8_t* buffer = LoadAssetFile(path, nullptr, nullptr, 1);
    if (!buffer) return kMissingFile;
    // LoadFrom copies the words it needs into m_Records, so the buffer can be freed right after
    // it.
    const int32_t result = LoadFrom(buffer, cWadSystem::Get()->GetLastSize());
    delete[] buffer;
    return result;
}

int32_t cDiscloserTable::LoadFrom(const uint8_t* data, size_t size)
{
    // The old contents go before the new data is checked, so a refused file leaves an empty table,
    // not the previous one.
    Clear();
    // A short file would leave the last ids reading past its end: it is refused whole.
    if (!data || size < kFileSize) return kMissingFile;
    cRecordReader reader(data, size);
    for (int32_t id = 1; id <= kCount; ++id)
    {
        // Ids start at 1 but records in the file start at 0: id 3 is read from two records past
        // the header. Entry 0 of m_Records is not filled.
        const size_t at = kHeaderSize + static_cast<size_t>(id - 1) * kRecordSize;
        for (size_t w = 0; w < 3; ++w)
            m_Records[id].words[w] = reader.U32(at + 4 * w);
    }
    m_Loaded = true;
    // Binding has to follow Clear, which would otherwise wipe the accessors again.
    BindDiscloserAccessors(*this);
    return 0;
}

void cDiscloserTable::SetAccessor(int32_t id, DiscloserAccessor accessor)
{
    if (id >= 1 && id <= kCount) m_Accessors[id] = accessor;
}

DiscloserAccessor cDiscloserTable::GetAccessor(int32_t id) const
{
    return id >= 1 && id <= kCount ? m_Accessors[id] : nullptr;
}

const cDiscloserTable::Record* cDiscloserTable::GetRecord(int32_t id) const
{
    // Before a successful load the answer is null even for a valid id, so callers must test it.
    return m_Loaded && id >= 1 && id <= kCount ? &m_Records[id] : nullptr;
}

void BindDiscloserAccessors(cDiscloserTable& table)
{
    table.SetAccessor(1, RatingBand);
    table.SetAccessor(2, Ability);
    table.SetAccessor(3, YearlyWorth);
    table.SetAccessor(4, ContractEnd);
    table.SetAccessor(5, Morale);
    table.SetAccessor(6, StandingMood);
    table.SetAccessor(7, TimeAtClub);
    table.SetAccessor(8, Trait<1>);
    table.SetAccessor(9, Trait<2>);
    table.SetAccessor(10, Trait<3>);
    table.SetAccessor(11, Trait<4>);
    table.SetAccessor(12, Trait<5>);
    table.SetAccessor(13, CachedLevel);
    table.SetAccessor(14, Rating);
    table.SetAccessor(15, RatingPercent);
    table.SetAccessor(16, Level);
    table.SetAccessor(17, CharacteristicPercent<6>);
    table.SetAccessor(18, CharacteristicPercent<7>);
    table.SetAccessor(19, CharacteristicPercent<8>);
    table.SetAccessor(20, CharacteristicPercent<9>);
    table.SetAccessor(21, CharacteristicPercent<10>);
    table.SetAccessor(22, CharacteristicPercent<12>);
    table.SetAccessor(23, CharacteristicPercent<13>);
    table.SetAccessor(24, Condition);
    BindSkills(table, std::make_integer_sequence<int, 20>{});
    // The 44 ids are four blocks of eleven statistics, 45 to 88. A new block needs a longer
    // sequence here and a longer kClassOfBlock, and it would run into id 89.
    BindStats(table, std::make_integer_sequence<int, 44>{});
    table.SetAccessor(89, CompetitionPerformance);
    table.SetAccessor(90, ContractWage);
    table.SetAccessor(91, ContractClause);
}

// --- Questions

int32_t cDiscloserTable::CanSee(int32_t id, const RecordRef& playerRef, const RecordRef& second,
                                int32_t* value) const
{
    if (!value) return 0;
    *value = 0;
    if (id < 1 || id > kCount) return 0;
    const cPlayer* player = FindPlayer(playerRef);
    if (!player) return 0;
    // Players at the user's club and those with the background flag skip the knowledge test
    // altogether.
    if (!player->IsAtUserClub() && !(player->GetPlayerFlags() & cPlayer::kFlagBackground))
    {
        // Without a file every threshold is out of reach.
        const int32_t threshold =
            m_Loaded ? m_Records[id].GetThreshold(GetPositionCategory(player->GetPosition())) : 8;
        // Meeting the threshold is enough: with a threshold of 3, level 3 sees the value and level
        // 2 does not. The value stays 0 on refusal, so callers must go by the return value.
        if (player->GetKnowledgeLevel() < threshold) return 0;
    }
    if (!m_Accessors[id]) return 0;
    *value = m_Accessors[id](*player, second);
    return 1;
}

int32_t cDiscloserTable::FormatValue(int32_t id, const RecordRef& player, const RecordRef& second, char* text,
                                     size_t size, int32_t* value) const
{
    int32_t shown = 0;
    if (CanSee(id, player, second, &shown))
    {
        if (text && size > 0) std::snprintf(text, size, "%d", static_cast<int>(shown));
        if (value) *value = shown;
        return shown;
    }
    if (text && size > 0) std::snprintf(text, size, "~");
    if (value) *value = kEmptyValue;
    // The text and the number signal a hidden value separately, so a caller that passes no text
    // buffer can still recognise it by kEmptyValue.
    return kEmptyValue;
}

int32_t cDiscloserTable::IsVisible(int32_t id, const RecordRef& player, const RecordRef& second) const
{
    int32_t value = 0;
    return CanSee(id, player, second, &value);
}

int32_t cDiscloserTable::GetShownValue(int32_t id, const RecordRef& player, const RecordRef& second) const
{
    int32_t value = 0;
    const Record* record = GetRecord(id);
    // Every reason for having no percentage gives the same -1: no record, a hidden value, an
    // unscaled record or a scale maximum of 0. The last test also keeps the division below from
    // dividing by zero.
    if (!record || !CanSee(id, player, second, &value) || !record->IsScaled() || record->GetScaleMax() == 0)
        return -1;
    return Truncate(static_cast<float>(value) / static_cast<float>(record->GetScaleMax()) * 100.0f);
}

int32_t cDiscloserTable::GetSquadClosenessPercent(int32_t id, const RecordRef& player,
                                                  const RecordRef& second) const
{
    const int32_t shown = GetShownValue(id, player, second);
    const Record* record = GetRecord(id);
    // A record without a scale, or none at all, counts as a perfect match.
    if (!record || !record->IsScaled()) return 100;
    const uint32_t m = record->GetScaleMax();
    const cClub* club = UserClub();
    if (m == 0 || !club) return 0;
    const int32_t average = GetSquadAverageDiscloser(club, id, nullptr);
    // Compared as unsigned values: a hidden value (-1) counts as the scale maximum.
    const uint32_t c = std::min(static_cast<uint32_t>(shown), m);
    const uint32_t d = std::min(static_cast<uint32_t>(average), m);
    // The smaller is taken from the larger because an unsigned difference below zero would wrap to
    // a huge number.
    const float gap = static_cast<float>(c > d ? c - d : d - c);
    // Both sides were capped at m, so the gap is at most m and the answer stays within 0 to 100.
    // With m = 20, c = 20 and d = 15 the gap is 5 and the answer 75.
    return Truncate((1.0f - gap / static_cast<float>(m)) * 100.0f);
}

int32_t cDiscloserTable::SummariseKnowledge(int32_t group, const RecordRef& playerRef, int32_t* mean,
                                            int32_t* hidden) const
{
    const cPlayer* player = FindPlayer(playerRef);
    if (!player) return 0;
    const bool own = player->IsAtUserClub() != 0;
    const int32_t k = player->GetKnowledgeLevel();
    // At level 0 only hidden is written; mean keeps whatever the caller had in it.
    if (k == 0)
    {
        if (hidden) *hidden = own ? 0 : 100;
        return 0;
    }
    // These defaults are what the caller gets, along with the answer 0, when no record turns out
    // to be known.
    if (mean) *mean = 0;
    if (hidden) *hidden = 100;
    const int32_t category = GetPositionCategory(player->GetPosition());
    int32_t counted = 0, known = 0, withheld = 0;
    float sum = 0.0f;
    for (int32_t id = 1; id <= kCount; ++id)
    {
        const Record* record = GetRecord(id);
        if (!record || !record->IsScaled() || record->GetScaleMax() == 0) continue;
        // A group number other than 1, 2 or 3 takes in every scaled record.
        const bool member = group == 1   ? record->InGroup1()
                            : group == 2 ? record->InGroup2()
                            : group == 3 ? record->InGroup3()
                                         : true;
        if (!member) continue;
        ++counted;
        const int32_t threshold = own ? 0 : record->GetThreshold(category);
        // One step stricter than CanSee: a value known only at the present level does not count as known.
        if (threshold > k - 1)
        {
            ++withheld;
            continue;
        }
        // CountsFor answers false for an unknown category, so it is asked only for 1 to 4;
        // otherwise such a player would have no known records. A record skipped here has already
        // been counted and still lowers the hidden share.
        if (category >= 1 && category <= 4 && !record->CountsFor(category)) continue;
        ++known;
        // Each known record walks the user's whole squad again for its average, which makes this
        // the costly step of the loop.
        sum += static_cast<float>(GetSquadClosenessPercent(id, playerRef, {})) / 100.0f;
    }
    if (known == 0) return 0;
    if (mean) *mean = Truncate(sum / static_cast<float>(known) * 100.0f);
    // The share is taken over all counted records, not just the known ones: 2 withheld out of 8
    // give 25.
    if (hidden)
        *hidden =
            withheld == 0 ? 0 : Truncate(static_cast<float>(withheld) / static_cast<float>(counted) * 100.0f);
    return 1;
}

SquadDiscloserTally TallySquadDiscloser(const RecordRefList& squad, int32_t id)
{
    const cDiscloserTable* table = GetDiscloserTable();
    SquadDiscloserTally tally;
    tally.length = squad.GetLength();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
    {
        const RecordRef ref = squad.Get(i);
        // References that lead to no player still count in length but not in resolvable, which is
        // the base of the visible share.
        if (!FindPlayer(ref)) continue;
        ++tally.resolvable;
        int32_t value = 0;
        // Hidden values add nothing to the sum. Without a registered table no value is visible,
        // though the players are still counted.
        if (table && table->CanSee(id, ref, {}, &value))
        {
            ++tally.visible;
            tally.sum += value;
        }
    }
    return tally;
}

int32_t GetSquadAverageDiscloser(const cClub* club, int32_t id, float* share)
{
    if (!club) return 0;
    const SquadDiscloserTally tally = TallySquadDiscloser(club->Personnel().GetSquad(), id);
    // With 20 of 25 resolvable players visible the share is 0.8. A squad without resolvable
    // players gives 0 instead of dividing by zero.
    if (share)
        *share = tally.resolvable ? static_cast<float>(tally.visible) / static_cast<float>(tally.resolvable) : 0.0f;
    return tally.Mean();
}
