#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/record_ref.h"

class cTactic;

// A club's team selection for its next match: the tactic it plays, eleven starters each with the position code
// of the tactic's place, and the bench (the first five slots are used).
class cLineup
{
public:
    static constexpr int32_t kStarterCount = 11;
    static constexpr int32_t kBenchCount = 11;
    static constexpr int32_t kRoleCount = 4;
    static constexpr size_t kSaveRecordSize = 160;

    struct Entry
    {
        RecordRef player;
        uint8_t code = 0;
    };

    cLineup();
    cLineup(const cLineup&) = delete;
    cLineup& operator=(const cLineup&) = delete;

    cTactic* GetTactic() const { return m_Tactic; }
    void SetTactic(cTactic* tactic) { m_Tactic = tactic; }
    RecordRef GetClubRef() const { return m_Club; }
    void SetClubRef(const RecordRef& club) { m_Club = club; }
    uint8_t IsChanged() const { return m_Changed; }
    void SetChanged(uint8_t changed) { m_Changed = changed; }
    const Entry& GetStarter(int32_t i) const { return m_Starters[i]; }
    const Entry& GetBench(int32_t i) const { return m_Bench[i]; }
    void SetStarter(int32_t i, const Entry& entry) { m_Starters[i] = entry; }
    void SetBench(int32_t i, const Entry& entry) { m_Bench[i] = entry; }
    RecordRef GetRole(int32_t i) const { return m_Roles[i]; }

    // Empties the starters' players (their codes stay) and bench slots 0..4. True.
    bool Clear();
    // Starters whose player exists and is active.
    int32_t CountAvailableStarters() const;
    // Whether the selection must be picked again before a match of the competition: changed, no active club, a
    // starter empty, gone, injured or suspended for it, a bench player gone, injured or suspended, or fewer
    // than five bench players.
    bool IsIncomplete(const RecordRef& competition) const;
    int32_t FindStarter(const RecordRef& player) const;
    int32_t FindSubstitute(const RecordRef& player) const;
    // The tactic's placed players and its five substitutes (bench codes 0); nothing is left to pick again.
    // False; a null tactic does nothing.
    bool SetFromTactic(cTactic* tactic);
    // A player left the club: his starter place and bench slot (0..5) empty, the tactic forgets him, and the
    // selection must be picked again.
    void RemovePlayer(const RecordRef& player);
    // Picks the eleven for the tactic's places from the club's available players, then the substitutes (a
    // goalkeeper, a defender, a midfielder, an attacker, then any). True when the eleven places were filled;
    // the second value is ignored.
    bool AutoPick(cTactic* tactic, int32_t ignored, int32_t substitutes, const RecordRef& competition);

    // The 160-byte record kept in the human manager's record. Reading takes the tactic as the slot of the
    // game's tactics with the stored formation id. 0.
    int32_t WriteSaveRecord(uint8_t* record) const;
    int32_t ReadSaveRecord(const uint8_t* record);

private:
    cTactic* m_Tactic = nullptr; // not owned
    RecordRef m_Club{0, kKindClub};
    uint32_t m_Reserved = 0;
    Entry m_Starters[kStarterCount];
    Entry m_Bench[kBenchCount];
    RecordRef m_Roles[kRoleCount];
    uint8_t m_Changed = 0;
    // What a read found where no field lies (the tactic reference without a slot, the padding), so a record
    // read and written again comes out the same.
    uint32_t m_ReadTacticWord = 0;
    uint8_t m_Padding[3] = {};
    uint8_t m_EntryPadding[kStarterCount + kBenchCount] = {};
};
