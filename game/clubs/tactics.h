#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/record_ref.h"

class cSaveStream;

// One place of a tactic: the player who fills it, the position it asks for, three instructions for the match
// and one further value that is only kept and saved.
struct TacticPlace
{
    RecordRef player;
    uint8_t code = 0;
    uint8_t instruction1 = 0;
    uint8_t instruction2 = 0;
    int8_t instruction3 = 0;
    int32_t value = 0;
};

// A formation with eleven places (place 0 is the goalkeeper's) and five named substitutes. Its own reference
// is {formation id, 22}; an empty slot has {0, 0}.
class cTactic
{
public:
    static constexpr int32_t kPlaceCount = 11;
    static constexpr int32_t kSubstituteCount = 5;
    static constexpr size_t kSaveRecordSize = 156;

    cTactic() { Reset(); }

    // Empty reference, name 0, values A-C 0, value D 1, every place and substitute cleared.
    void Reset();

    RecordRef GetRef() const { return m_Ref; }
    void SetRef(const RecordRef& ref) { m_Ref = ref; }
    // A slot that holds a formation: a reference of kind 22 with a non-zero index.
    bool IsDefined() const { return m_Ref.IsOfKind(kKindTactic); }
    uint16_t GetNameId() const { return m_NameId; }
    void SetNameId(uint16_t id) { m_NameId = id; }

    // Places 0..10 and substitutes 0..4; the caller keeps to the ranges.
    TacticPlace& Place(int32_t p) { return m_Places[p]; }
    const TacticPlace& Place(int32_t p) const { return m_Places[p]; }
    RecordRef GetPlayer(int32_t p) const { return m_Places[p].player; }
    void SetPlayer(int32_t p, const RecordRef& player) { m_Places[p].player = player; }
    RecordRef GetSubstitute(int32_t j) const { return m_Substitutes[j]; }
    void SetSubstitute(int32_t j, const RecordRef& player) { m_Substitutes[j] = player; }

    // Values the tactics screens and the match engines give a meaning; kept and saved here.
    uint8_t valueA = 0;
    uint16_t valueB = 0;
    uint16_t valueC = 0;
    int32_t valueD = 1;

    // The place / substitute holding the player, -1 when none does (and for an empty reference).
    int32_t FindPlayer(const RecordRef& player) const;
    int32_t FindSubstitute(const RecordRef& player) const;
    // Empties the first place holding him, else the first substitute; true when found.
    bool RemovePlayer(const RecordRef& player);
    // The eleven place players and the five substitutes of the other tactic; codes and instructions stay.
    void CopyPlayersFrom(const cTactic& other);
    // Takes the players of the club's line-up: false without the club or its line-up, else true. The line-up
    // keeps no starters or bench until team selection picks them, so until then the places and substitutes
    // keep the players they hold.
    bool CopyFromLineup(const RecordRef& club);

    // The 156-byte "TACTICS" record: each place in 12 bytes (u16 player index, code, instructions 1 and 2,
    // the low byte of the place value, two zero bytes, instruction 3 as s32), five u16 substitute indexes,
    // u16 name, u8 formation id, u8 value A, u16 values B and C, two zero bytes, s32 value D. Player indexes
    // stand for kind 3. 0, or 4 when the buffer is short (nothing is written or read then).
    int32_t WriteSaveRecord(uint8_t* record, size_t size) const;
    int32_t ReadSaveRecord(const uint8_t* record, size_t size);

    // The sum of every place's player index and position code, for the save checksum.
    uint32_t GetPlacesChecksum() const;

private:
    RecordRef m_Ref;
    uint16_t m_NameId = 0;
    TacticPlace m_Places[kPlaceCount];
    RecordRef m_Substitutes[kSubstituteCount];
};

// The game's 28 tactic slots (each human manager keeps his own 28 cTactic). Only the slot look-up the club
// record needs exists yet; no tactics are loaded, so every slot is missing.
class cTactics
{
public:
    static constexpr int32_t kSlotCount = 28;

    // The slot at 0..27, none outside; none while no tactics are loaded.
    cTactic* GetSlot(int32_t /*index*/) { return nullptr; }

    // The database tactics are not read yet: nothing to reset, load or save.
    void ResetAll() {}
    int32_t LoadBin() { return 0; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }

    // Not built yet: a random tactic slot drawn from the global generator; no tactics are loaded, so it draws
    // nothing and names none.
    RecordRef PickRandom() { return {}; }
};
