#include "game/world/clubs_table.h"

#include <algorithm>
#include <cstdio>

#include "game/clubs/loans.h"
#include "game/clubs/transfers.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "game/world/save_stream.h"

namespace
{
constexpr int32_t kNewGameSquad = 34;

// Ability order of two squad entries, best first; references that are not players come first.
int CompareSquadByAbility(const void* a, const void* b)
{
    return ComparePlayersByAbility(a, b);
}

// A squad player the yearly trim may let go: a background player with no loan entry and no transfer offer.
bool IsTrimmable(const cGameCore& game, const RecordRef& ref)
{
    const cPlayer* player = ref.GetPlayer();
    return player && player->IsBackground() && !game.loans.FindByPlayer(ref) &&
           game.transfers.GetFirstOfferState(ref) < 0;
}

// The club lets a player go for good: he leaves the squad and the game.
void DropFromGame(cGameCore& game, cClub& club, const RecordRef& player)
{
    club.Personnel().RemovePerson(player, 0);
    game.players.RemovePlayer(player);
}
} // namespace

int32_t cClubs::Init()
{
    return Init("Clubs", kCapacity);
}

int32_t cClubs::LoadBin(const char* folder)
{
    if (!folder) return kTableFailed;
    char path[300];
    std::snprintf(path, sizeof path, "%s\\CLUBS.BIN", folder);
    cRecordFile file;
    const int32_t result = file.Load(path, static_cast<uint32_t>(cClub::kBinRecordSize));
    if (result != 0) return result;
    return FillFromRecords(
        file, [](cRecordReader& r) { return IdOfRecord(r); },
        [](cClub& club, cRecordReader& r) { return club.ReadClubsBinRecord(r) != 0; }, true);
}

int32_t cClubs::DailyUpdate(const cGameClock& clock, const int32_t* arg)
{
    const int32_t mode = arg ? *arg : 0;
    if (mode == 1 && !IsInitialised()) return 0;
    const cGameDay today = cGameDay::From(clock);
    const bool newDay = clock.HasFlags(cGameClock::kNewDay);
    m_AvailableThisPass.assign(static_cast<size_t>(GetHighestIndex()) + 1, -1);
    for (cClub& club : *this)
        if (club.DailyUpdate(today, newDay, mode) != 0)
        {
            m_AvailableThisPass.clear();
            m_Candidates.Clear();
            return kTableFailed;
        }
    m_AvailableThisPass.clear();
    m_Candidates.Clear();
    UpdateTransferTallies();
    return 0;
}

const cMarketCandidates* cClubs::MarketCandidates()
{
    if (m_AvailableThisPass.empty()) return nullptr;
    if (!m_Candidates.IsBuilt())
        m_Candidates.Build(Game().players);
    else
        m_Candidates.CatchUpClubs(Game().players);
    return &m_Candidates;
}

int32_t cClubs::CountAvailablePlayers(const cClub& club)
{
    const size_t i = club.GetRef().index;
    if (i >= m_AvailableThisPass.size()) return club.Personnel().CountAvailablePlayers(kAvailableEnough);
    if (m_AvailableThisPass[i] < 0)
        m_AvailableThisPass[i] = static_cast<int16_t>(club.Personnel().CountAvailablePlayers(kAvailableEnough));
    return m_AvailableThisPass[i];
}

int32_t cClubs::CountedAvailablePlayers(uint16_t clubIndex) const
{
    return clubIndex < m_AvailableThisPass.size() ? m_AvailableThisPass[clubIndex] : -1;
}

void cClubs::UpdateTransferTallies()
{
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (cClub* club = Get(i)) club->ClearTransferTallies();
    Game().transfers.AddTransferTallies();
}

int32_t cClubs::TrimSquads()
{
    cGameCore& game = Game();
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
    {
        cClub* club = Get(i);
        if (!club || club->Personnel().GetSquad().GetLength() == 0) continue;
        // A copy, so a removal never makes the walk pass over the next player.
        RecordRefList squad(cClubPersonnel::kSquadCapacity);
        club->Personnel().CopySquadList(squad);
        for (int32_t p = 0; p < squad.GetLength(); ++p)
        {
            if (club->IsHumanManaged() && club->Personnel().GetSquad().GetLength() <= kHumanSquadAfterTrim)
                break;
            if (IsTrimmable(game, squad.Get(p))) DropFromGame(game, *club, squad.Get(p));
        }
    }
    return 0;
}

uint32_t cClubs::SumChecksums() const
{
    uint32_t sum = 0;
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (const cClub* club = Get(i)) sum += club->GetChecksum();
    return sum;
}

int32_t cClubs::SaveChunk(cSaveStream& stream)
{
    return SaveRecords(stream, kChunkTag, cClub::kSaveRecordSize,
                       [](cClub& club, cRecordWriter& out) { club.WriteSaveRecord(out); });
}

int32_t cClubs::LoadChunk(cSaveStream& stream)
{
    int32_t count = 0;
    int32_t result = BeginLoadRecords(stream, kChunkTag, cClub::kSaveRecordSize, count);
    if (result != 0) return result;
    // A load starts from an empty table: a chunk without records leaves it empty.
    Clear();
    if (Init("CLUBS", kCapacity) != 0) return kTableFailed;
    if (count == 0) return kSaveErrNothing;
    // The clubs' pool is made anew once the old clubs are gone (Clear drops it with them): destroyed first,
    // it would take the old clubs' storage from under their destructors.
    ReplacePool(kPoolName, static_cast<uint32_t>(count));
    return LoadRecords(stream, count, cClub::kSaveRecordSize,
                       [this](cRecordReader& record)
                       {
                           const int32_t index = record.U16(cClub::kSaveOwnRefOffset);
                           // The club's own reader answers nothing the load acts on.
                           if (CreateAt(index) != kNoSlot) Get(index)->ReadSaveRecord(record);
                           return 0;
                       });
}

int PrepareClubForNewGame(cClub* club, void* /*user*/)
{
    if (!club) return 0;
    cClubPersonnel& personnel = club->Personnel();
    RecordRefList squad(cClubPersonnel::kSquadCapacity);
    personnel.CopySquadList(squad);
    squad.Sort(CompareSquadByAbility);
    // The players cut from the squad stay in the table, inactive.
    for (int32_t p = kNewGameSquad; p < squad.GetLength(); ++p)
    {
        personnel.RemovePerson(squad.Get(p), 0);
        if (cPerson* player = squad.Get(p).GetPerson()) player->SetActive(0);
    }

    const uint32_t id = club->GetIndex();
    club->ScheduleSquadReview(static_cast<int32_t>(id % 20));
    const uint32_t now = Game().clock.GetTime();
    const uint32_t years = (1 + id % 4) * GameTime::kMinutesPerYear;
    personnel.SetManagerSince(now > years ? now - years : 0);

    club->SetRatingByte(static_cast<uint8_t>(club->GetRating()));
    club->RefreshSquadRanking(1);
    const RecordRef manager = personnel.GetManagerRef();
    if (manager.IsOfKind(kKindComputerManager) || manager.IsOfKind(kKindUser))
    {
        if (cManager* found = manager.GetManager())
            found->SetClubQuality(std::clamp<uint32_t>(club->GetRatingByte(), 1, 100));
    }
    else
        personnel.SetManagerSince(0);

    for (int32_t p = 0; p < personnel.GetSquad().GetLength(); ++p)
        personnel.AssignSquadNumber(personnel.GetSquad().Get(p));
    club->ClearSetPieceTakers();
    club->PickSetPieceTakers();
    return 0;
}

namespace
{
// A computer club that wants the listed player bids at his asking terms; the timed bid has a deadline 4
// minutes ahead and is marked as a listing bid.
int ListPlayerForTransferOf(cClub* club, void* player, bool timed)
{
    if (!g_GameCore || !club || !player) return kTableFailed;
    cGameCore& game = *g_GameCore;
    const RecordRef ref = static_cast<const cPlayer*>(player)->GetRef();
    if (!game.IsInitialised()) return 0;
    cLentOutCounts lentOut(game.loans);
    game.transfers.ListPlayerForTransfer(*club, ref, timed, lentOut);
    return 0;
}
} // namespace

int ListPlayerForTransfer(cClub* club, void* player)
{
    return ListPlayerForTransferOf(club, player, false);
}

int ListPlayerForTransferTimed(cClub* club, void* player)
{
    return ListPlayerForTransferOf(club, player, true);
}

int IsInLeague(void* league, cClub* club)
{
    const RecordRef* wanted = static_cast<const RecordRef*>(league);
    if (!club) return 0;
    return !wanted || !wanted->IsSet() || *wanted == club->GetLeagueRef();
}
