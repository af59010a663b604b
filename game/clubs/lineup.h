#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/record_ref.h"

class cTactic;

// A club's team selection for its next match. Only what the club record touches exists yet: the tactic it
// plays, its club and the changed flag; the starters, the bench and the automatic pick come with team
// selection.
class cLineup
{
public:
    cLineup() = default;
    cLineup(const cLineup&) = delete;
    cLineup& operator=(const cLineup&) = delete;

    cTactic* GetTactic() const { return m_Tactic; }
    void SetTactic(cTactic* tactic) { m_Tactic = tactic; }
    RecordRef GetClubRef() const { return m_Club; }
    void SetClubRef(const RecordRef& club) { m_Club = club; }
    uint8_t IsChanged() const { return m_Changed; }
    void SetChanged(uint8_t changed) { m_Changed = changed; }

    // A player left the club: the selection must be picked again. Clearing his starter or bench place comes
    // with team selection.
    void RemovePlayer(const RecordRef& player);
    // Whether the selection must be picked again before a match of the competition. With no starters kept
    // yet, a selection without a tactic or marked changed needs a pick.
    bool IsIncomplete(const RecordRef& competition) const;
    // Picks the selection for the tactic: 1, or 0 without a tactic. Choosing the starters and the bench
    // comes with team selection; the tactic is taken and the selection counts as complete.
    int32_t AutoPick(cTactic* tactic, int32_t players, int32_t substitutes, const RecordRef& competition);
    // Plays the tactic with its players. Until team selection keeps starters and a bench, the line-up only
    // takes the tactic; the players stay in the tactic.
    void SetFromTactic(cTactic* tactic) { m_Tactic = tactic; }

    // The 160-byte save record kept in the human manager's record. Until team selection exists the line-up
    // keeps the record it was last given and writes it back unchanged (zeros when it was never given one).
    static constexpr size_t kSaveRecordSize = 160;
    void WriteSaveRecord(uint8_t* record) const;
    void ReadSaveRecord(const uint8_t* record);

private:
    uint8_t m_SavedRecord[kSaveRecordSize] = {};
    cTactic* m_Tactic = nullptr; // not owned
    RecordRef m_Club{0, kKindClub};
    uint8_t m_Changed = 0;
};
