#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/record_ref.h"

class cSaveStream;
class RecordRefList;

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
    // Takes the players of the club's line-up (its 11 starters and bench slots 0..4): false without the
    // club or its line-up, else true. Codes and instructions stay.
    bool CopyFromLineup(const RecordRef& club);
    // The number of places and substitutes holding a player of the players table; their indexes go into the
    // list (made with room for 23) when one is given.
    int32_t CountPlayers(RecordRefList* list = nullptr) const;
    // 0 no such player, 3 not at the club, 4 not in the club's selection for the competition, 2 suspended for
    // it, 5 injured, else 1.
    int32_t CheckPlayer(const RecordRef& club, const RecordRef& player, const RecordRef& competition) const;
    // CheckPlayer over the places, then the substitutes: the first answer other than 1, else 1.
    int32_t Validate(const RecordRef& club, const RecordRef& competition) const;
    // The name text, the shape's name, the shape 1..7 and the variant 0..5 of the formation.
    const char* GetName() const;
    const char* GetFormationName() const;
    int32_t GetShape() const;
    int32_t GetVariant() const;
    // The interface text of the formation's variant (the style), or of a variant by number; text 222 for
    // a number outside 0..5.
    const char* GetVariantName() const;
    static const char* GetVariantNameOf(int32_t variant);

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

// The game's 28 tactic slots, filled from "TACTICS.BIN" and saved as "TACTICS"; each human manager keeps 28
// of his own. The slot of a tactic is its formation id; slot 0 is never filled from the file.
class cTactics
{
public:
    static constexpr int32_t kSlotCount = 28;
    static constexpr uint32_t kBinRecordSize = 24;
    static constexpr int32_t kMissing = 13;

    // The slot at 0..27, none outside.
    cTactic* GetSlot(int32_t index);
    const cTactic* GetSlot(int32_t index) const;
    void ResetAll();
    // "%s\ASSETS\TACTICS.BIN" under the data folder: 0; 13 when the file is missing; 4 when refused.
    int32_t LoadBin(const char* dataFolder);
    // The records of a framed file, in file order; a later record of one formation id overwrites an earlier
    // one; ids 0 and 28..31 are skipped.
    void ReadBinRecords(const class cRecordFile& file);
    // The "TACTICS" chunk: 28 records of 156 bytes in slot order, slot 0 always empty.
    int32_t SaveChunk(cSaveStream& stream);
    int32_t LoadChunk(cSaveStream& stream);

    // The own reference of a random slot 1..27 drawn with the game generator (empty for an empty slot).
    RecordRef PickRandom();

private:
    cTactic m_Slots[kSlotCount];
};

// Unpacks one 24-byte "TACTICS.BIN" record (six little-endian words) into the tactic's fields; the rest of the
// tactic stays. Answers the record's formation id (0..31).
int32_t UnpackTacticRecord(const uint8_t* record, cTactic& tactic);
// The formation id of a shape 1..7 and variant, -1 when the pair does not exist.
int32_t FormationFromShape(int32_t shape, int32_t variant);
// The variants of a shape into out (room for 5); their number, 0 for a shape outside 1..7 or no list.
int32_t ListShapeVariants(int32_t shape, int32_t* out);
// The shape 1..7 and variant 0..5 of a formation id.
int32_t ShapeOfFormation(int32_t formation);
int32_t VariantOfFormation(int32_t formation);
// "4-4-2" .. "4-5-1", none outside 1..25.
const char* FormationShapeName(int32_t formation);
// The interface text id of a variant: 341, 336, 337, 340, 339, 338 for 0..5, else 222.
int32_t VariantNameTextId(int32_t variant);
// "TEXTURES\PITCHES\FRM_%d.PNG" with the formation id, cut to the buffer.
void GetFormationPicturePath(const cTactic& tactic, char* buffer, size_t size);
