/*
 * Keeps the players in one indexed table, filled from database folders or a saved game and
 * extended with generated players while the game runs. Both loaders look up the players' clubs, so
 * the clubs must be in place first. Queries, the daily step and the season reset walk the indexes
 * from 1 to the highest and skip empty slots. The generated and position counters are kept beside
 * the table and rebuilt by a load. Saving and loading also sum the players' checksums, and
 * JobChecksums hands that sum out while the same stream job is still running.
 */
#include "game/people/players.h"

#include <algorithm>
#include <bitset>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/world/clubs_table.h"
#include "game/world/countries.h"
#include "game/world/game_clock.h"
#include "game/world/game_core.h"
#include "game/world/game_time.h"
#include "game/world/record_file.h"
#include "game/world/save_stream.h"

namespace
{
constexpr uint32_t kSeasonMilestones = 0xFu << 22;
constexpr int32_t kAllClasses = 9;

cClub* ClubOf(const RecordRef& ref)
{
    return ref.GetClub();
}

bool IsBackground(const cPlayer& player)
{
    return player.IsBackground();
}

bool IsListedOrFree(const cPlayer& player)
{
    return player.IsTransferListed() || player.IsLoanListed() || player.IsFreeAgent() != 0;
}

int IsListedPredicate(void* /*user*/, cPlayer* player)
{
    return player && IsListedOrFree(*player) ? 1 : 0;
}

bool IsCompetition(const RecordRef& ref)
{
    return ref.IsOfKind(kKindLeague) || ref.IsOfKind(kKindCup);
}

// Whether a player counts for a best-player query's scope, and the class its statistics are read in.
bool InScope(const cPlayer& player, const RecordRef& scope)
{
    // Nationals count with or without a club, while a competition scope needs a club that can be
    // found and whose league is that very reference.
    if (scope.IsOfKind(kKindCountry)) return player.GetCountryRef() == scope;
    if (IsCompetition(scope))
    {
        const cClub* club = ClubOf(player.GetClubRef());
        return club && club->GetLeagueRef() == scope;
    }
    return true;
}

// The player of the highest value strictly above 0 (the first of equals), or an empty reference.
template <class Value> RecordRef FindBest(const cPlayers& table, const RecordRef& scope, Value value)
{
    RecordRef best;
    int32_t bestValue = 0;
    for (int32_t i = 1; i <= table.GetHighestIndex(); ++i)
    {
        const cPlayer* player = table.Get(i);
        if (!player || !InScope(*player, scope)) continue;
        const int32_t v = value(*player);
        if (v > bestValue)
        {
            bestValue = v;
            best = player->GetRef();
        }
    }
    return best;
}

RecordRef UserCountry()
{
    const cGameCore* game = g_GameCore;
    if (!game) return RecordRef();
    if (const cClub* club = ClubOf(game->users.GetCurrentClubRef())) return *club->GetCountryRef();
    if (const cPerson* user = game->users.GetCurrentUserRef().GetPerson()) return user->GetCountryRef();
    return RecordRef();
}

// The loan club keeps the player among its loaned-in persons.
void RegisterLoanedPerson(cClub& club, const RecordRef& player)
{
    // The slots are searched for the player before a free one is taken, so registering him twice
    // does not use up a second slot. With every slot taken by others nothing changes.
    for (int32_t i = 0; i < cClub::kLoanSlotCount; ++i)
        if (club.GetLoanSlot(i) == player) return;
    for (int32_t i = 0; i < cClub::kLoanSlotCount; ++i)
        if (!club.GetLoanSlot(i).IsSet())
        {
            club.SetLoanSlot(i, player);
            return;
        }
}

int32_t WriteCountChunk(cSaveStream& stream, const char* tag, uint32_t count)
{
    int32_t result = stream.BeginWriteChunk(tag, 4, 1, cSaveStream::kChunkCompressed);
    if (result != 0) return result;
    uint8_t bytes[4];
    cRecordWriter writer(bytes, sizeof bytes);
    writer.U32(0, count);
    return stream.Write(bytes, sizeof bytes);
}

int32_t ReadCountChunk(cSaveStream& stream, const char* tag, uint32_t& count)
{
    int32_t records = 0;
    int32_t result = cCollection<cPlayer>::BeginLoadRecords(stream, tag, 4, records);
    if (result != 0) return result;
    uint8_t bytes[4] = {};
    if ((result = stream.Read(bytes, sizeof bytes)) != 0) return result;
    cRecordReader reader(bytes, sizeof bytes);
    count = reader.U32(0);
    return 0;
}
} // namespace

// The id takes the top 15 bits of the word at offset 8. The word 0x00060001, for example, gives id
// 3 with the kBinKeepWithoutClub bit set, while anything up to 0x1FFFF answers 0.
uint32_t cPlayers::IdOfRecord(cRecordReader& record)
{
    const uint32_t word = record.U32(8);
    return word <= kBinNoId ? 0 : word >> kBinIdShift;
}

uint32_t cPlayers::ClubOfRecord(cRecordReader& record)
{
    return record.U32(16) & 0x7FF;
}

int32_t cPlayers::Init(const char* dataFolder)
{
    // With two arguments this is the collection's own Init, not a recursive call. The ranges are
    // recorded only once the table exists, and an error from the disclosers is passed on with the
    // table already set up.
    if (Init(kName, kCapacity) != 0) return kTableFailed;
    m_DatabaseRange = kDatabaseRange;
    m_GeneratedRange = kGeneratedRange;
    return dataFolder ? disclosers.Load(dataFolder) : 0;
}

void cPlayers::Clear()
{
    cCollection<cPlayer>::Clear();
    m_Generated = 0;
    m_DatabaseRange = m_GeneratedRange = 0;
    m_Goalkeepers = m_Defenders = m_Midfielders = m_Attackers = 0;
    disclosers.Clear();
}

int32_t cPlayers::GetPositionCount(int32_t category) const
{
    switch (category)
    {
    case kPositionCategoryDEF:
        return m_Defenders;
    case kPositionCategoryMID:
        return m_Midfielders;
    case kPositionCategoryATT:
        return m_Attackers;
    case kPositionCategoryGK:
        return m_Goalkeepers;
    default:
        return 0;
    }
}

void cPlayers::CountPosition(const cPlayer& player)
{
    switch (GetPositionCategory(player.GetPosition()))
    {
    case kPositionCategoryGK:
        ++m_Goalkeepers;
        break;
    case kPositionCategoryDEF:
        ++m_Defenders;
        break;
    case kPositionCategoryMID:
        ++m_Midfielders;
        break;
    case kPositionCategoryATT:
        ++m_Attackers;
        break;
    default:
        break;
    }
}

int32_t cPlayers::LoadBin(const char* folder)
{
    if (!folder) return 0;
    char path[300];
    std::snprintf(path, sizeof path, "%s\\PLAYERS.BIN", folder);
    cRecordFile file;
    if (const int32_t result = file.Load(path, kBinRecordSize); result != 0) return result;
    for (int32_t i = 0; i < file.GetCount(); ++i)
    {
        cRecordReader record = file.GetRecord(i);
        const uint32_t id = IdOfRecord(record);
        if (id == 0 || Get(static_cast<int32_t>(id))) continue;
        // Clubs are loaded before their players; a player of a club that is not there stays out unless the
        // record keeps him without a club.
        const uint32_t club = ClubOfRecord(record);
        const bool keep = (record.U32(8) & kBinKeepWithoutClub) != 0;
        if (!keep && (club == 0 || !ClubOf(RecordRef(static_cast<uint16_t>(club), kKindClub)))) continue;
        const int32_t index = static_cast<int32_t>(id);
        if (CreateAt(index) == kNoSlot) return kTableFailed;
        cPlayer& player = *Get(index);
        // The slot has to exist before it can be filled. When the filler refuses the record the
        // slot is emptied again, so no half-filled player stays behind; players from earlier
        // records remain and the rest of the records are not read.
        if (!player.FillFromDatabase(record))
        {
            DeleteAt(index);
            return kTableFailed;
        }
        CountPosition(player);
    }
    return 0;
}

RecordRef cPlayers::CreateGenerated(const RecordRef& club)
{
    // With 998 generated players alive the test is 999 >= 1000 and one more is made; with 999 it
    // is 1000 >= 1000 and the answer is an empty reference, the same as for a full table.
    if (m_Generated + 1 >= kGeneratedRange) return RecordRef();
    const int32_t index = GetFreeIndex();
    if (CreateAt(index) == kNoSlot) return RecordRef();
    cPlayer& player = *Get(index);
    player.Fields().flags |= cPlayer::kFlagBackground;
    cPlayer::GenerationParams params;
    params.club = club;
    params.maxAge = kGeneratedMaxAge;
    params.templates = this;
    player.GenerateNew(params);

    const RecordRef ref(static_cast<uint16_t>(index), kKindPlayer);
    player.SetRef(ref);
    // Points equal to the scale make a ratio of 1 in GetAverageKnowledge's terms, so a generated
    // player starts out fully known.
    player.Fields().knowledge = player.GetKnowledgeScale();
    player.Fields().flags |= cPlayer::kFlagKnown | cPlayer::kFlagSeen;
    // The kind sits in the top byte above the index, which gives each slot its own number: index
    // 17500 with kind 3 makes 0x0300445C. The same slot passes the same number each time it is
    // filled.
    cCharacter::GenerateTraits(static_cast<uint32_t>(kKindPlayer) << 24 | static_cast<uint32_t>(index),
                               &player, player.GetAbility());
    const RecordRef userClub = g_GameCore ? g_GameCore->users.GetCurrentClubRef() : RecordRef();
    // Skills are made here only for a player of the current user's club. The IsSet test matters
    // when there is no user club, because two empty references would otherwise compare equal.
    if (club.IsSet() && club == userClub) player.CreateSkills(&player);
    ++m_Generated;
    return ref;
}

int32_t cPlayers::DropAndDelete(int32_t index)
{
    if (const cPlayer* player = Get(index))
    {
        const RecordRef ref = player->GetRef().IsSet() ? player->GetRef()
                                                       : RecordRef(static_cast<uint16_t>(index), kKindPlayer);
        const RecordRef userClubRef = g_GameCore ? g_GameCore->users.GetCurrentClubRef() : RecordRef();
        const RecordRef clubRef = player->GetClubRef();
        // The user's club gets its own call below, whether or not it is the player's club, so it
        // is left out here to avoid dropping him twice. Both calls come before DeleteAt, while the
        // player and his references still exist.
        if (clubRef != userClubRef)
            if (cClub* club = ClubOf(clubRef)) club->DropPlayer(ref);
        if (cClub* userClub = ClubOf(userClubRef)) userClub->DropPlayer(ref);
    }
    return DeleteAt(index);
}

int32_t cPlayers::RemovePlayer(const RecordRef& ref)
{
    if (!ref.IsOfKind(kKindPlayer)) return 0;
    const cPlayer* player = Get(ref.index);
    // Mends a count that would drift: only a generated player's removal lowers the generated count.
    const bool background = player && IsBackground(*player);
    // The background flag was read before this call because the player is gone afterwards. An
    // empty slot answers 0 and leaves the generated count alone.
    if (DropAndDelete(ref.index) == kTableSlotEmpty) return 0;
    if (background && m_Generated > 0) --m_Generated;
    return 1;
}

int32_t cPlayers::RemoveAllBackground()
{
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (const cPlayer* player = Get(i); player && IsBackground(*player)) DropAndDelete(i);
    return 1;
}

int32_t cPlayers::DailyUpdate(const cGameClock& clock, const int32_t* arg)
{
    if (!clock.HasFlags(cGameClock::kNewDay)) return 0;
    const int32_t value = arg ? *arg : 0;
    // Only the value 1 turns the call on an uninitialised table into a quiet no-op; a null arg
    // counts as 0 and goes on.
    if (value == 1 && !IsInitialised()) return 0;
    CountActive();
    const cGameDay today = cGameDay::From(clock);
    // The clubs a human manages, gathered once: a player's day neither changes who manages a club nor makes
    // one, so only a player whose club is among them can be marked known, and the rest skip the club look-up.
    std::bitset<cClubs::kCapacity + 1> human;
    if (const cGameCore* game = g_GameCore)
        for (int32_t i = 1; i <= game->clubs.GetHighestIndex() && i <= cClubs::kCapacity; ++i)
            if (const cClub* club = game->clubs.Get(i); club && club->IsHumanManaged()) human.set(i);
    // By index, as the table's walk goes (the highest index asked again after every player).
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
    {
        cPlayer* player = Get(i);
        if (!player) continue;
        // The index is compared with the capacity first because test throws std::out_of_range
        // beyond the set's size. Marking comes before the IsActive check, so a player who gets no
        // daily work can still be marked known.
        if (const RecordRef club = player->GetClubRef(); club.IsOfKind(kKindClub) &&
                                                         club.index <= cClubs::kCapacity && human.test(club.index))
            player->MarkKnownAtUserClub();
        if (player->IsActive()) player->DailyUpdate(today);
    }
    return 0;
}

// Goes by the background flag and not by cPlayer::IsActive, which decides on the daily work, so
// the two sets need not agree.
void cPlayers::CountActive()
{
    int32_t active = 0;
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (const cPlayer* player = Get(i); player && !IsBackground(*player)) ++active;
    m_Active = active;
}

int32_t cPlayers::SumChecksums() const
{
    uint32_t sum = 0;
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (const cPlayer* player = Get(i)) sum += player->GetChecksum();
    return static_cast<int32_t>(sum);
}

int32_t cPlayers::SaveChunk(cSaveStream& stream)
{
    uint32_t background = 0, others = 0;
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (const cPlayer* player = Get(i)) ++(IsBackground(*player) ? background : others);
    int32_t result = WriteCountChunk(stream, "BOT_AM", background);
    if (result == 0) result = WriteCountChunk(stream, "PL_AM", others);
    if (result != 0) return result;
    // A chunk header counts in 16 bits; the table's capacity stays below that.
    if (GetCount() > 0xFFFF) return kTableFailed;
    result = stream.BeginWriteChunk("PLAYER", kSaveRecordSize, static_cast<uint16_t>(GetCount()),
                                    cSaveStream::kChunkCompressed);
    if (result != 0) return result;
    // Zero marks the sum as unusable, and the job number is put in only after the last record, so
    // a save that stops half-way leaves JobChecksums answering false.
    m_SumJob = 0;
    uint32_t sum = 0;
    uint8_t record[cPlayer::kRecordSize];
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
    {
        cPlayer* player = Get(i);
        if (!player) continue;
        // The buffer is shared by all players, so clearing it keeps bytes that WriteRecord leaves
        // alone from carrying over from the previous player into the save and the checksum.
        std::memset(record, 0, sizeof record);
        if ((result = player->WriteRecord(stream, record, sizeof record)) != 0) return result;
        sum += player->GetChecksumOfRecord(record);
    }
    m_JobSum = sum;
    m_SumJob = stream.GetJobNumber();
    return 0;
}

bool cPlayers::JobChecksums(const cSaveStream& stream, uint32_t& sum) const
{
    // A stored job number of 0 means no whole chunk was summed, and a number from a finished or
    // different job is stale. The caller then has to use SumChecksums.
    if (m_SumJob == 0 || !stream.IsBusy() || stream.GetJobNumber() != m_SumJob) return false;
    // Nothing a save writes or a load reads after the players' chunk may change a player; and a player read
    // back writes the bytes he was read from, so the sum of the records read is the one of the game loaded.
    assert(m_JobSum == static_cast<uint32_t>(SumChecksums()));
    sum = m_JobSum;
    return true;
}

int32_t cPlayers::LoadChunk(cSaveStream& stream)
{
    uint32_t background = 0, others = 0;
    int32_t result = ReadCountChunk(stream, "BOT_AM", background);
    if (result == 0) result = ReadCountChunk(stream, "PL_AM", others);
    if (result != 0) return result;
    // This return and the next come before the table is touched, so a save with nothing to load or
    // a chunk of the wrong shape leaves the current players in place.
    if (static_cast<int32_t>(others) <= 0) return kSaveErrNothing;
    int32_t count = 0;
    if ((result = BeginLoadRecords(stream, "PLAYER", kSaveRecordSize, count)) != 0) return result;

    m_SumJob = 0;
    if (!IsInitialised() && Init() != 0) return kTableFailed;
    // The clubs are the save's by now (their chunk comes first): the old players leave the table only.
    // Dropping the old background players from their clubs, as removing them from the game does, would take
    // the loaded clubs' players of the same indexes out of their squads and set-piece roles.
    DeleteAll();
    // The players' pool is made anew once the old players are gone: destroyed first, it would take their
    // storage from under their destructors. Room for the saved players and every generated one.
    ReplacePool(kPoolName, others + kGeneratedRange);
    // These counts are rebuilt from the records below, so they start at zero. m_Active is not
    // among them and keeps its value until CountActive runs.
    m_Generated = 0;
    m_Goalkeepers = m_Defenders = m_Midfielders = m_Attackers = 0;

    std::vector<uint8_t> record(cPlayer::kRecordSize);
    // The checksum term is summed from the records as read, sparing the load the writing of every player
    // again to sum him.
    uint32_t sum = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if ((result = stream.Read(record.data(), cPlayer::kRecordSize)) != 0) return result;
        cRecordReader reader(record.data(), record.size());
        // The slot comes from the record itself, not from its place in the chunk, so players
        // return to the indexes that saved references use. An index that is refused fails the
        // load, and by then the old players are already gone.
        const int32_t index = reader.U16(cPlayer::kPersonOffset);
        if (CreateAt(index) == kNoSlot) return kSaveErrBadChunk;
        cPlayer& player = *Get(index);
        player.Reset();
        if ((result = player.ReadRecord(stream, record.data(), record.size())) != 0) return result;
        // A player saved without a club stays as saved: releasing him again would change his squad status
        // and draw from the game's generator.
        if (player.GetClubRef().IsSet()) player.JoinCurrentClub();
        CountPosition(player);
        if (IsBackground(player)) ++m_Generated;
        sum += player.GetChecksumOfRecord(record.data());
    }
    if (cGameCore* game = g_GameCore)
    {
        // Both passes need the complete table: a squad is whole only after the last player has
        // joined, and a country's nationals may stand in any record.
        for (int32_t i = 1; i <= game->clubs.GetHighestIndex(); ++i)
            if (cClub* club = game->clubs.Get(i)) club->Personnel().RestoreSavedSquadOrder();
        game->countries.ForEach(RecountNationals, nullptr);
    }
    m_JobSum = sum;
    m_SumJob = stream.GetJobNumber();
    return 0;
}

int32_t cPlayers::ResetSeasonStats()
{
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (cPlayer* player = Get(i))
        {
            player->SeasonStats().Clear(kAllClasses);
            player->Fields().flags &= ~kSeasonMilestones;
        }
    return 1;
}

void cPlayers::RenewMarked()
{
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (cPlayer* player = Get(i); player && (player->GetPlayerFlags() & cPlayer::kFlagRetiring))
            player->Regenerate();
}

// With a list the predicate is asked twice per player, so it must answer the same both times or
// the list will not fit its allocated size. It receives a null user pointer here, so IsOfCountry,
// which needs a country there, would match nobody.
int32_t cPlayers::Collect(RecordRefList* list, Predicate predicate)
{
    if (!predicate) return 0;
    int32_t count = 0;
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (cPlayer* player = Get(i); player && predicate(nullptr, player)) ++count;
    if (!list) return count;
    list->Allocate(count);
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (cPlayer* player = Get(i); player && predicate(nullptr, player)) list->Append(player->GetRef());
    return count;
}

int32_t cPlayers::ListListed(RecordRefList* list)
{
    return Collect(list, IsListedPredicate);
}

void cPlayers::CountByClubCountry(const RecordRef& clubRef, int32_t* home, int32_t* homeKnown,
                                  int32_t* abroad, int32_t* abroadKnown) const
{
    if (!home || !homeKnown || !abroad || !abroadKnown) return;
    *home = *homeKnown = *abroad = *abroadKnown = 0;
    const cClub* club = ClubOf(clubRef);
    if (!club) return;
    const RecordRef country = *club->GetCountryRef();
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
    {
        const cPlayer* player = Get(i);
        if (!player || IsBackground(*player)) continue;
        const cClub* at = ClubOf(player->GetClubRef());
        // Players without a club fall on neither side, so home plus abroad can be less than the
        // number of players that are not background players.
        if (!at) continue;
        const bool known = (player->GetPlayerFlags() & cPlayer::kFlagKnown) != 0;
        if (*at->GetCountryRef() == country)
        {
            ++*home;
            if (known) ++*homeKnown;
        }
        else
        {
            ++*abroad;
            if (known) ++*abroadKnown;
        }
    }
}

float cPlayers::GetAverageKnowledge(int32_t mode, int32_t category) const
{
    const RecordRef userCountry = mode == 1 || mode == 2 ? UserCountry() : RecordRef();
    float sum = 0.0f;
    int32_t counted = 0;
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
    {
        const cPlayer* player = Get(i);
        if (!player || IsBackground(*player)) continue;
        if (category != 0 && GetPositionCategory(player->GetPosition()) != category) continue;
        if (mode == 1 || mode == 2)
        {
            const cClub* club = ClubOf(player->GetClubRef());
            const RecordRef country = club ? *club->GetCountryRef() : player->GetCountryRef();
            // Skips a player when the comparison does not fit the mode. In mode 2 a foreign
            // country gives false != true and is skipped; in mode 1 the user's own country gives
            // true != false and is skipped.
            if ((country == userCountry) != (mode == 2)) continue;
        }
        const float scale = player->GetKnowledgeScale();
        // A scale of 0 adds nothing, but the player still counts: one with 30 points of 60 and one
        // with a zero scale average 0.25.
        sum += scale > 0.0f ? player->Fields().knowledge / scale : 0.0f;
        ++counted;
    }
    return counted ? sum / static_cast<float>(counted) : 0.0f;
}

RecordRef cPlayers::FindTopScorer(const RecordRef& scope) const
{
    const RecordRef competition = IsCompetition(scope) ? scope : RecordRef();
    return FindBest(*this, scope,
                    [&](const cPlayer& p) { return p.SeasonStats().GetGoals(competition, kAllClasses); });
}

RecordRef cPlayers::FindBestAbility(const RecordRef& scope) const
{
    // Background players compete as well, since FindBest does not test their flag.
    return FindBest(*this, scope, [](const cPlayer& p) { return p.GetAbility(); });
}

RecordRef cPlayers::FindWorstDiscipline(const RecordRef& scope) const
{
    const RecordRef competition = IsCompetition(scope) ? scope : RecordRef();
    return FindBest(*this, scope,
                    [&](const cPlayer& p)
                    {
                        if (competition.IsSet() && !p.GetClubRef().IsOfKind(kKindClub)) return 0;
                        const cPlayerSeasonStats& stats = p.SeasonStats();
                        // A red card weighs as much as three yellows: one red and two yellows make
                        // 5 and outrank four yellows.
                        return 3 * stats.GetRedCards(competition, kAllClasses) +
                               stats.GetYellowCards(competition, kAllClasses);
                    });
}

RecordRef cPlayers::FindBestRatedOfCountry(const RecordRef& country) const
{
    RecordRef best;
    int32_t bestValue = 0;
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
    {
        const cPlayer* player = Get(i);
        if (!player || player->GetCountryRef() != country || !ClubOf(player->GetClubRef())) continue;
        // This is a total, not an average, so playing more can outweigh playing better: ten
        // ratings of 6 make 60 against 40 for five ratings of 8.
        const int32_t v = player->SeasonStats().GetRatingTotal(RecordRef(), kAllClasses);
        if (v > bestValue)
        {
            bestValue = v;
            best = player->GetRef();
        }
    }
    return best;
}

int32_t cPlayers::ListByPerformance(RecordRefList* list, const RecordRef& competition, int32_t n) const
{
    if (!list) return 0;
    struct Entry
    {
        RecordRef ref;
        float average;
    };
    std::vector<Entry> found;
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
    {
        const cPlayer* player = Get(i);
        if (!player) continue;
        const cClub* club = ClubOf(player->GetClubRef());
        if (!club || !club->IsInCompetition(competition)) continue;
        const float average = player->SeasonStats().GetAveragePerformance(competition, kAllClasses);
        if (average > 0.0f) found.push_back({player->GetRef(), average});
    }
    // The stable sort keeps table order among equal averages, so at the cut the lower index stays
    // in.
    std::stable_sort(found.begin(), found.end(),
                     [](const Entry& a, const Entry& b) { return a.average > b.average; });
    const int32_t kept = std::min<int32_t>(std::max(n, 0), static_cast<int32_t>(found.size()));
    list->Allocate(kept + 1);
    for (int32_t i = 0; i < kept; ++i)
        list->Append(found[static_cast<size_t>(i)].ref);
    return list->GetLength();
}

int PlaceLoanedPlayer(cPlayer* player, void* /*user*/)
{
    if (!player || player->Fields().loanClub == 0) return 0;
    // The qualified call reads the club held by the person part, which is the owner here; the loan
    // club is only an index in loanClub.
    const RecordRef owner = player->cPerson::GetClubRef();
    if (!owner.IsOfKind(kKindClub)) return kTableFailed;
    const RecordRef ref = player->GetRef();
    cClub* ownerClub = ClubOf(owner);
    if (cClub* loanClub = ClubOf(RecordRef(player->Fields().loanClub, kKindClub)))
    {
        // The player changes squads first and the owner is stored afterwards, so his own club
        // stays the owner whatever the two squad calls did to it.
        if (ownerClub) ownerClub->Personnel().RemovePerson(ref, 1);
        loanClub->Personnel().AddPerson(ref);
        player->SetClubRef(owner);
        RegisterLoanedPerson(*loanClub, ref);
    }
    else
    {
        // The missing club's index is copied into a reference before loanClub is zeroed, because
        // the loan entry is found by it. With the loan gone, the player is put back into his
        // owner's squad if that club exists.
        const RecordRef missing(player->Fields().loanClub, kKindClub);
        if (cLoanOffer* entry = Game().loans.FindByPlayerAndClub(ref, missing)) entry->Clear();
        player->Fields().loanClub = 0;
        if (ownerClub) ownerClub->Personnel().AddPerson(ref);
    }
    return 0;
}

int RefreshPlayerClubStatus(cPlayer* player, void* /*user*/)
{
    // A player whose club does not exist is left without one.
    if (player) player->SyncClubState();
    return 0;
}

int IsOfCountry(void* country, cPlayer* player)
{
    if (!country || !player) return 0;
    // The user pointer is cast unchecked, so it must point to a RecordRef that lives as long as
    // the walk.
    return player->GetCountryRef() == *static_cast<const RecordRef*>(country) ? 1 : 0;
}
