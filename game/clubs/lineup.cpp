/*
 * Holds a club's match selection, fills it automatically or from a tactic, tests whether it is
 * still playable, and copies it to and from a fixed 160-byte record. AutoPick scores the club's
 * available players against the tactic's places, while SetFromTactic copies a choice already made.
 * Both keep the tactic pointer, through which RemovePlayer also strikes a departed player from the
 * tactic. RemovePlayer raises m_Changed, IsIncomplete then asks for a new pick, and a completed
 * pick or a tactic copy lowers it. The club reference has to be set before AutoPick or
 * IsIncomplete can find a squad.
 */
#include "game/clubs/lineup.h"

#include <algorithm>

#include "game/clubs/club.h"
#include "game/clubs/tactics.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/world/game_core.h"
#include "game/world/record_ref_list.h"
#include "game/world/save_record.h"

namespace
{
constexpr int32_t kCandidateCapacity = 100;
constexpr int32_t kUsedBench = 5;
// The record is laid out without gaps: eleven 6-byte starters run from 28 to 93, so the bench
// begins at 28 + 66 = 94 and ends at 94 + 66 = 160, the record size. Changing an entry's size or
// either count moves everything behind it.
constexpr size_t kStartersAt = 28;
constexpr size_t kBenchAt = 94;
constexpr size_t kEntrySize = 6;

bool IsActivePlayer(const cPlayer* player)
{
    return player && player->IsActive();
}
} // namespace

cLineup::cLineup()
{
    m_Roles[0] = RecordRef(0, kKindCoach);
    m_Roles[1] = RecordRef(0, kKindPhysio);
    m_Roles[2] = RecordRef(0, kKindComputerManager);
    m_Roles[3] = RecordRef(0, 5);
}

bool cLineup::Clear()
{
    // Only the player is emptied, so each place keeps its position code.
    for (Entry& starter : m_Starters)
        starter.player = RecordRef();
    for (int32_t i = 0; i < kUsedBench; ++i)
        m_Bench[i].player = RecordRef();
    return true;
}

int32_t cLineup::CountAvailableStarters() const
{
    int32_t count = 0;
    // Injury and suspension play no part here; IsIncomplete tests those.
    for (const Entry& starter : m_Starters)
        if (starter.player.IsSet() && IsActivePlayer(starter.player.GetPlayer())) ++count;
    return count;
}

bool cLineup::IsIncomplete(const RecordRef& competition) const
{
    if (m_Changed) return true;
    const cClub* club = m_Club.IsOfKind(kKindClub) ? m_Club.GetClub() : nullptr;
    if (!club || !club->IsActive()) return true;
    // Unfit means no longer at this club, injured, or suspended for this very competition, so the
    // same eleven can be complete for one match and incomplete for another.
    const auto unfit = [&](const cPlayer& player)
    {
        return !(player.GetClubRef() == m_Club) || player.IsInjured() ||
               player.Discipline().IsSuspended(competition);
    };
    for (const Entry& starter : m_Starters)
    {
        const cPlayer* player = starter.player.IsSet() ? starter.player.GetPlayer() : nullptr;
        if (!IsActivePlayer(player) || unfit(*player)) return true;
    }
    int32_t bench = 0;
    for (const Entry& entry : m_Bench)
    {
        const cPlayer* player = entry.player.IsSet() ? entry.player.GetPlayer() : nullptr;
        // An empty slot or an inactive player is merely not counted, while an active but unfit one
        // forces a new pick. The loop covers all eleven slots, so an unfit player beyond the fifth
        // counts against the selection too.
        if (!IsActivePlayer(player)) continue;
        if (unfit(*player)) return true;
        ++bench;
    }
    return bench < kUsedBench;
}

int32_t cLineup::FindStarter(const RecordRef& player) const
{
    for (int32_t i = 0; i < kStarterCount; ++i)
        if (m_Starters[i].player == player) return i;
    return -1;
}

int32_t cLineup::FindSubstitute(const RecordRef& player) const
{
    for (int32_t i = 0; i < kBenchCount; ++i)
        if (m_Bench[i].player == player) return i;
    return -1;
}

bool cLineup::SetFromTactic(cTactic* tactic)
{
    if (!tactic) return false;
    m_Tactic = tactic;
    // Each starter takes the code of the tactic's place with the same index, so starter i and
    // place i must stay in step.
    for (int32_t i = 0; i < kStarterCount; ++i)
        m_Starters[i] = {tactic->Place(i).player, tactic->Place(i).code};
    for (int32_t j = 0; j < cTactic::kSubstituteCount; ++j)
        m_Bench[j] = {tactic->GetSubstitute(j), 0};
    // The human manager's own choice is the selection now: a mark left by a player who went before he chose
    // would have it picked again for his club's tactic. One he names who cannot play still makes it incomplete.
    m_Changed = 0;
    return false;
}

void cLineup::RemovePlayer(const RecordRef& player)
{
    // The places are emptied, not closed up, because a starter's index ties him to his place in
    // the tactic. A player found in neither list still marks the selection as changed.
    if (const int32_t i = FindStarter(player); i >= 0) m_Starters[i].player = RecordRef();
    if (const int32_t j = FindSubstitute(player); j >= 0 && j <= kUsedBench) m_Bench[j].player = RecordRef();
    if (m_Tactic) m_Tactic->RemovePlayer(player);
    m_Changed = 1;
}

bool cLineup::AutoPick(cTactic* tactic, int32_t /*ignored*/, int32_t substitutes, const RecordRef& competition)
{
    if (!tactic) return false;
    m_Tactic = tactic;
    cClub* club = m_Club.IsOfKind(kKindClub) ? m_Club.GetClub() : nullptr;
    if (!club) return false;

    // The candidates are this pick's own: a pick elsewhere cannot touch them.
    RecordRefList list(kCandidateCapacity);
    Clear();
    // With five substitutes 16 players are wanted: a list of 14 causes a top-up and a second
    // listing. The loop ends once enough are there or a top-up brings no growth, so it cannot run
    // forever.
    int32_t n = club->Personnel().ListAvailablePlayers(&list, competition);
    // The top-up may find no more players to make (the players table keeps at most 999 generated ones):
    // the pick then takes who is there.
    while (n < kStarterCount + substitutes)
    {
        club->FillSquadTo16(competition);
        const int32_t before = n;
        n = club->Personnel().ListAvailablePlayers(&list, competition);
        if (n <= before) break;
    }

    // Each candidate's figures read once: the eleven places and the bench then compare plain numbers instead
    // of finding every player again for every place. Nothing a pick reads changes while it picks.
    struct Candidate
    {
        RecordRef ref;
        float ability;
        int32_t abilityWhole;
        int32_t category;
        uint8_t position;
        bool usable; // taken, suspended, inactive, of no club or no player: never picked
    };
    // Only the listed entries are written: a pick is a few hundred instructions, the array a hundred entries.
    Candidate candidates[kCandidateCapacity];
    // The list's length is capped at the array's size, and only these first entries are ever
    // initialised, so later loops must stop at end.
    const int32_t count = std::min(list.GetLength(), kCandidateCapacity);
    for (int32_t i = 0; i < count; ++i)
    {
        Candidate& c = candidates[i];
        // Resetting the entry makes it unusable by default, so each continue below leaves a
        // candidate that no later loop will choose.
        c = Candidate{};
        c.ref = list.Get(i);
        const cPlayer* player = c.ref.IsOfKind(kKindPlayer) ? c.ref.GetPlayer() : nullptr;
        if (!IsActivePlayer(player) || !player->GetClubRef().IsSet()) continue;
        // A competition of kind 0 stands for none, and suspensions are then not looked at.
        if (competition.kind != 0 && player->Discipline().IsSuspended(competition)) continue;
        c.usable = true;
        c.position = static_cast<uint8_t>(player->GetPosition());
        c.abilityWhole = player->CalcAbility();
        c.ability = static_cast<float>(c.abilityWhole);
        c.category = GetPositionCategory(c.position);
    }
    Candidate* const end = candidates + count;

    // Places are filled in the tactic's order and a chosen player is gone for later ones, so an
    // early place can take a man a later place would suit better.
    for (int32_t i = 0; i < kStarterCount; ++i)
    {
        const uint8_t code = tactic->Place(i).code;
        float best = 0.0f;
        Candidate* chosen = nullptr;
        for (Candidate* c = candidates; c != end; ++c)
            if (c->usable)
            {
                // Fit and ability are multiplied: ability 80 at compatibility 0.5 scores 40 and
                // loses to ability 60 at 0.8, which scores 48. Equal scores go to the earlier
                // candidate, and a score of 0 never wins.
                const float score = GetPositionCompatibility(code, c->position) * c->ability;
                if (score > best)
                {
                    best = score;
                    chosen = c;
                }
            }
        // The places filled so far stay filled and m_Changed keeps its value when the pick gives
        // up here.
        if (!chosen) return false;
        m_Starters[i] = {chosen->ref, code};
        chosen->usable = false;
    }

    static constexpr int32_t kWantedGroup[4] = {kPositionCategoryGK, kPositionCategoryDEF, kPositionCategoryMID,
                                                 kPositionCategoryATT};
    for (int32_t k = 0; k < substitutes && k < kBenchCount; ++k)
    {
        const int32_t wanted = k < 4 ? kWantedGroup[k] : 0;
        Candidate* chosen = nullptr;
        // The first pass looks for the wanted category and the second accepts anyone, so a club
        // without a spare goalkeeper still fills slot 0. From the fifth slot on wanted is already
        // 0 and one pass is enough.
        for (int32_t group : {wanted, 0})
        {
            int32_t best = 0;
            for (Candidate* c = candidates; c != end; ++c)
                if (c->usable && (group == 0 || c->category == group) && c->abilityWhole > best)
                {
                    best = c->abilityWhole;
                    chosen = c;
                }
            if (chosen || group == 0) break;
        }
        // Nobody is left for the bench, but the eleven are in place, so the pick still reports
        // success.
        if (!chosen) return true;
        m_Bench[k] = {chosen->ref, chosen->position};
        chosen->usable = false;
    }
    m_Changed = 0;
    return true;
}

int32_t cLineup::WriteSaveRecord(uint8_t* record) const
{
    if (!record) return 4;
    cRecordWriter out(record, kSaveRecordSize);
    // Without a tactic the word found by the last read is written back unchanged.
    out.U32(0, m_Tactic ? m_Tactic->GetRef().ToWord() : m_ReadTacticWord);
    out.U16(4, m_Club.index);
    out.U16(6, m_Club.kind);
    for (int32_t i = 0; i < kRoleCount; ++i)
    {
        out.U16(8 + 4 * static_cast<size_t>(i), m_Roles[i].index);
        out.U16(10 + 4 * static_cast<size_t>(i), m_Roles[i].kind);
    }
    out.U8(24, m_Changed);
    out.Bytes(25, m_Padding, sizeof m_Padding);
    const auto entries = [&](size_t at, const Entry* list, const uint8_t* padding)
    {
        // One loop length serves both lists, which holds only while the bench has as many slots as
        // there are starters.
        for (int32_t i = 0; i < kStarterCount; ++i, at += kEntrySize)
        {
            out.U16(at, list[i].player.index);
            out.U16(at + 2, list[i].player.kind);
            out.U8(at + 4, list[i].code);
            out.U8(at + 5, padding[i]);
        }
    };
    entries(kStartersAt, m_Starters, m_EntryPadding);
    entries(kBenchAt, m_Bench, m_EntryPadding + kStarterCount);
    return 0;
}

int32_t cLineup::ReadSaveRecord(const uint8_t* record)
{
    if (!record) return 4;
    cRecordReader in(record, kSaveRecordSize);
    m_ReadTacticWord = in.U32(0);
    // The low half of the stored word is the slot number; the full word is then compared with the
    // tactic found there. A stored slot of 0 is exempt from that comparison.
    m_Tactic = g_GameCore ? Game().tactics.GetSlot(in.U16(0)) : nullptr;
    // A slot that does not hold the stored formation would write another reference back.
    if (m_Tactic && m_Tactic->GetRef().ToWord() != m_ReadTacticWord && in.U16(0) != 0) m_Tactic = nullptr;
    m_Club = RecordRef(in.U16(4), in.U16(6));
    for (int32_t i = 0; i < kRoleCount; ++i)
        m_Roles[i] = RecordRef(in.U16(8 + 4 * static_cast<size_t>(i)), in.U16(10 + 4 * static_cast<size_t>(i)));
    m_Changed = in.U8(24);
    m_Reserved = 0;
    in.Bytes(25, m_Padding, sizeof m_Padding);
    const auto entries = [&](size_t at, Entry* list, uint8_t* padding)
    {
        for (int32_t i = 0; i < kStarterCount; ++i, at += kEntrySize)
        {
            list[i] = {RecordRef(in.U16(at), in.U16(at + 2)), in.U8(at + 4)};
            padding[i] = in.U8(at + 5);
        }
    };
    entries(kStartersAt, m_Starters, m_EntryPadding);
    entries(kBenchAt, m_Bench, m_EntryPadding + kStarterCount);
    return 0;
}
