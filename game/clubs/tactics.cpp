/*
 * Holds the working parts of a tactic: who fills its places, whether those players may play, and
 * how the whole is packed for the save. Formation ids are translated to shapes and variants
 * through one constant table, which the name and picture helpers build on. The slot table is
 * filled from the binary file by LoadBin, where each record goes to the slot of its formation id,
 * and SaveChunk and LoadChunk later pass the slots through a save stream in slot order. An empty
 * reference marks both a free place and an undefined tactic, so index 0 is reserved throughout.
 */
#include "game/clubs/tactics.h"

#include <cstdio>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/lineup.h"
#include "game/clubs/tactic_bin_layout.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/record_file.h"
#include "game/world/record_ref_list.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

namespace
{
// The offsets follow from one another: 11 places of 12 bytes end at 132, five 2-byte substitutes
// end at 142, and value D at 152 closes the record at 156. Moving one shifts the rest and changes
// the save format for both WriteSaveRecord and ReadSaveRecord.
constexpr size_t kPlaceSize = 12;
constexpr size_t kSubstitutesAt = 132;
constexpr size_t kNameAt = 142;
constexpr size_t kFormationAt = 144;
constexpr size_t kValueAAt = 145;
constexpr size_t kValueBAt = 146;
constexpr size_t kValueCAt = 148;
constexpr size_t kValueDAt = 152;
constexpr int32_t kErrNoRecord = 4;

// Index 0 must become the fully empty reference, not index 0 with the player kind, so that a free
// place still compares as empty after loading.
RecordRef PlayerFromIndex(uint16_t index)
{
    return index ? RecordRef(index, kKindPlayer) : RecordRef();
}
} // namespace

void cTactic::Reset()
{
    m_Ref = RecordRef();
    m_NameId = 0;
    valueA = 0;
    valueB = valueC = 0;
    valueD = 1;
    for (TacticPlace& place : m_Places)
        place = TacticPlace();
    for (RecordRef& substitute : m_Substitutes)
        substitute = RecordRef();
}

int32_t cTactic::FindPlayer(const RecordRef& player) const
{
    // Without this test an empty reference would match the first free place and be reported as
    // found.
    if (!player.IsSet()) return -1;
    for (int32_t p = 0; p < kPlaceCount; ++p)
        if (m_Places[p].player == player) return p;
    return -1;
}

int32_t cTactic::FindSubstitute(const RecordRef& player) const
{
    if (!player.IsSet()) return -1;
    for (int32_t j = 0; j < kSubstituteCount; ++j)
        if (m_Substitutes[j] == player) return j;
    return -1;
}

// Clears one occurrence per call, and the places win over the substitutes. A player held in both
// stays on the substitutes until a second call.
bool cTactic::RemovePlayer(const RecordRef& player)
{
    if (const int32_t p = FindPlayer(player); p >= 0)
    {
        m_Places[p].player = RecordRef();
        return true;
    }
    if (const int32_t j = FindSubstitute(player); j >= 0)
    {
        m_Substitutes[j] = RecordRef();
        return true;
    }
    return false;
}

void cTactic::CopyPlayersFrom(const cTactic& other)
{
    for (int32_t p = 0; p < kPlaceCount; ++p)
        m_Places[p].player = other.m_Places[p].player;
    for (int32_t j = 0; j < kSubstituteCount; ++j)
        m_Substitutes[j] = other.m_Substitutes[j];
}

bool cTactic::CopyFromLineup(const RecordRef& club)
{
    const cClub* owner = club.IsOfKind(kKindClub) ? club.GetClub() : nullptr;
    const cLineup* lineup = owner ? owner->GetLineup() : nullptr;
    // Leaves before the first write, so a failed copy keeps the players the tactic already had.
    if (!lineup) return false;
    for (int32_t p = 0; p < kPlaceCount; ++p)
        m_Places[p].player = lineup->GetStarter(p).player;
    for (int32_t j = 0; j < kSubstituteCount; ++j)
        m_Substitutes[j] = lineup->GetBench(j).player;
    return true;
}

int32_t cTactic::CountPlayers(RecordRefList* list) const
{
    if (list) list->Allocate(kPlaceCount + kSubstituteCount + 7);
    int32_t count = 0;
    const auto count_one = [&](const RecordRef& ref)
    {
        // A reference that resolves to no player is neither counted nor listed, so the count and
        // the number of appended entries stay equal.
        if (!ref.GetPlayer()) return;
        ++count;
        if (list) list->Append(RecordRef(ref.index, 0));
    };
    for (const TacticPlace& place : m_Places)
        count_one(place.player);
    for (const RecordRef& substitute : m_Substitutes)
        count_one(substitute);
    return count;
}

// The order of the tests decides the answer when several apply: a player who is both suspended and
// injured gives 2, and an injured one outside the selection gives 4.
int32_t cTactic::CheckPlayer(const RecordRef& club, const RecordRef& player, const RecordRef& competition) const
{
    const cPlayer* found = player.GetPlayer();
    if (!found) return 0;
    if (!(found->GetClubRef() == club)) return 3;
    cClub* owner = club.GetClub();
    const cLineup* selection = owner ? owner->GetSelection(competition) : nullptr;
    if (!selection || (selection->FindStarter(player) < 0 && selection->FindSubstitute(player) < 0)) return 4;
    if (found->Discipline().IsSuspended(competition)) return 2;
    if (found->IsInjured()) return 5;
    return 1;
}

// A result of 1 needs all 16 references to pass. A place whose reference resolves to no player
// ends the check with 0, so an incomplete tactic does not validate.
int32_t cTactic::Validate(const RecordRef& club, const RecordRef& competition) const
{
    for (const TacticPlace& place : m_Places)
        if (const int32_t r = CheckPlayer(club, place.player, competition); r != 1) return r;
    for (const RecordRef& substitute : m_Substitutes)
        if (const int32_t r = CheckPlayer(club, substitute, competition); r != 1) return r;
    return 1;
}

const char* cTactic::GetName() const
{
    return GetDataText(m_NameId);
}

const char* cTactic::GetFormationName() const
{
    // FormationShapeName gives null for an id outside 1..25, as an undefined tactic has, and the
    // interface text then stands in.
    const char* name = FormationShapeName(m_Ref.index);
    return name ? name : GetInterfaceText(222);
}

int32_t cTactic::GetShape() const
{
    return ShapeOfFormation(m_Ref.index);
}

int32_t cTactic::GetVariant() const
{
    return VariantOfFormation(m_Ref.index);
}

const char* cTactic::GetVariantName() const
{
    return GetVariantNameOf(GetVariant());
}

const char* cTactic::GetVariantNameOf(int32_t variant)
{
    return GetInterfaceText(VariantNameTextId(variant));
}

int32_t cTactic::WriteSaveRecord(uint8_t* record, size_t size) const
{
    if (!record || size < kSaveRecordSize) return kErrNoRecord;
    cRecordWriter out(record, kSaveRecordSize);
    for (int32_t p = 0; p < kPlaceCount; ++p)
    {
        const TacticPlace& place = m_Places[p];
        const size_t at = kPlaceSize * static_cast<size_t>(p);
        out.U16(at, place.player.index);
        out.U8(at + 2, place.code);
        out.U8(at + 3, place.instruction1);
        out.U8(at + 4, place.instruction2);
        // Only the low byte is stored and it is read back as signed, so a place value survives the
        // round trip just within -128..127.
        out.U8(at + 5, static_cast<uint8_t>(place.value));
        // The padding is written out because SaveChunk hands over one uninitialised buffer and
        // reuses it for each slot; skipped bytes would carry stray memory into the save.
        out.U16(at + 6, 0);
        out.S32(at + 8, place.instruction3);
    }
    for (int32_t j = 0; j < kSubstituteCount; ++j)
        out.U16(kSubstitutesAt + 2 * static_cast<size_t>(j), m_Substitutes[j].index);
    out.U16(kNameAt, m_NameId);
    // The kind is not stored. Id 0 stands for an undefined tactic, and reading restores the tactic
    // kind for any other id.
    out.U8(kFormationAt, IsDefined() ? static_cast<uint8_t>(m_Ref.index) : uint8_t{0});
    out.U8(kValueAAt, valueA);
    out.U16(kValueBAt, valueB);
    out.U16(kValueCAt, valueC);
    out.U16(kValueCAt + 2, 0);
    out.S32(kValueDAt, valueD);
    return 0;
}

int32_t cTactic::ReadSaveRecord(const uint8_t* record, size_t size)
{
    // Tested before Reset, so a refused buffer leaves the tactic as it was.
    if (!record || size < kSaveRecordSize) return kErrNoRecord;
    cRecordReader in(record, kSaveRecordSize);
    Reset();
    for (int32_t p = 0; p < kPlaceCount; ++p)
    {
        TacticPlace& place = m_Places[p];
        const size_t at = kPlaceSize * static_cast<size_t>(p);
        place.player = PlayerFromIndex(in.U16(at));
        place.code = in.U8(at + 2);
        place.instruction1 = in.U8(at + 3);
        place.instruction2 = in.U8(at + 4);
        place.value = static_cast<int8_t>(in.U8(at + 5));
        // The field was written as a sign-extended 32-bit value, and its first byte is enough to
        // restore it: -1 is stored as four FF bytes and FF reads back as -1.
        place.instruction3 = static_cast<int8_t>(in.U8(at + 8));
    }
    for (int32_t j = 0; j < kSubstituteCount; ++j)
        m_Substitutes[j] = PlayerFromIndex(in.U16(kSubstitutesAt + 2 * static_cast<size_t>(j)));
    m_NameId = in.U16(kNameAt);
    const uint8_t formation = in.U8(kFormationAt);
    m_Ref = formation ? RecordRef(formation, kKindTactic) : RecordRef();
    valueA = in.U8(kValueAAt);
    valueB = in.U16(kValueBAt);
    valueC = in.U16(kValueCAt);
    valueD = in.S32(kValueDAt);
    return 0;
}

// Substitutes and instructions do not enter the sum. Player 100 with code 3 and player 200 with
// code 5 add up to 308, and the unsigned total wraps instead of overflowing.
uint32_t cTactic::GetPlacesChecksum() const
{
    uint32_t sum = 0;
    for (const TacticPlace& place : m_Places)
        sum += place.player.index + place.code;
    return sum;
}

// --- Formations
// -----------------------------------------------------------------------------------------------------

namespace
{
// Formation ids by shape (1..7) and variant (0..5); 0 where the pair does not exist.
constexpr int8_t kFormationOf[8][6] = {
    {0, 0, 0, 0, 0, 0},       {1, 2, 3, 4, 5, 0},     {6, 7, 8, 0, 0, 0},     {9, 11, 12, 0, 0, 10},
    {13, 15, 16, 0, 0, 14}, {17, 18, 19, 0, 0, 0}, {20, 21, 22, 0, 0, 0}, {23, 24, 25, 0, 0, 0},
};
constexpr const char* kShapeNames[8] = {nullptr, "4-4-2", "4-3-3", "3-5-2", "5-3-2", "5-4-1", "4-2-4", "4-5-1"};
} // namespace

// Shape 3 with variant 5 gives 10, while shape 3 with variant 3 meets a 0 in the table and gives
// -1.
int32_t FormationFromShape(int32_t shape, int32_t variant)
{
    if (shape < 1 || shape > 7 || variant < 0 || variant > 5) return -1;
    const int32_t id = kFormationOf[shape][variant];
    return id ? id : -1;
}

int32_t ShapeOfFormation(int32_t formation)
{
    // Shape 1 is left out of the search because it is also the fallback: ids 1..5 end there, and
    // so does an id the table lacks, such as 0 or 26.
    for (int32_t shape = 2; shape <= 7; ++shape)
        for (int32_t id : kFormationOf[shape])
            if (id != 0 && id == formation) return shape;
    return 1;
}

// Variant 0 doubles as the answer for an unknown id, so a caller who must tell the two apart has
// to check the id first. Id 10 is found in shape 3 at variant 5.
int32_t VariantOfFormation(int32_t formation)
{
    for (int32_t shape = 1; shape <= 7; ++shape)
        for (int32_t variant = 0; variant < 6; ++variant)
            if (kFormationOf[shape][variant] != 0 && kFormationOf[shape][variant] == formation) return variant;
    return 0;
}

const char* FormationShapeName(int32_t formation)
{
    // The range is tested here because ShapeOfFormation answers 1 for unknown ids, which would
    // name id 26 "4-4-2".
    if (formation < 1 || formation > 25) return nullptr;
    return kShapeNames[ShapeOfFormation(formation)];
}

int32_t ListShapeVariants(int32_t shape, int32_t* out)
{
    if (!out || shape < 1 || shape > 7) return 0;
    static constexpr int32_t kFive[] = {0, 1, 2, 3, 4};
    // Shapes 3 and 4 have variants 0, 1, 2 and 5, listed in this order, so shape 3 yields the ids
    // 9, 10, 12, 11. The remaining shapes above 1 take the first three of the other list. Both
    // lists must agree with the zeros of kFormationOf.
    static constexpr int32_t kFour[] = {0, 5, 2, 1};
    const int32_t* from = shape == 1 ? kFive : shape == 3 || shape == 4 ? kFour : kFive;
    const int32_t n = shape == 1 ? 5 : shape == 3 || shape == 4 ? 4 : 3;
    for (int32_t i = 0; i < n; ++i)
        out[i] = from[i];
    return n;
}

int32_t VariantNameTextId(int32_t variant)
{
    static constexpr int32_t kIds[6] = {341, 336, 337, 340, 339, 338};
    return variant >= 0 && variant < 6 ? kIds[variant] : 222;
}

void GetFormationPicturePath(const cTactic& tactic, char* buffer, size_t size)
{
    if (!buffer || size == 0) return;
    // snprintf cuts a long path and still ends it with a zero. An undefined tactic has index 0 and
    // gives FRM_0.
    std::snprintf(buffer, size, "TEXTURES\\PITCHES\\FRM_%d.PNG", static_cast<int>(tactic.GetRef().index));
}

// --- The game's tactics table
// ---------------------------------------------------------------------------------------

int32_t UnpackTacticRecord(const uint8_t* record, cTactic& tactic)
{
    cRecordReader in(record, tactic_bin::kRecordSize);
    uint32_t words[tactic_bin::kWordCount];
    for (int32_t w = 0; w < tactic_bin::kWordCount; ++w)
        words[w] = in.U32(4 * static_cast<size_t>(w));
    int32_t formation = 0;
    for (const tactic_bin::Field& f : tactic_bin::kFields)
    {
        // The shift binds tighter than the mask. A word 0 of 1310720 shifted by 17 is 10, and 10 &
        // 31 leaves formation 10. Nothing is sign-extended, so instruction 3 is never negative
        // when it comes from this file.
        const uint32_t v = words[f.word] >> f.shift & tactic_bin::Mask(f);
        switch (f.target)
        {
        case tactic_bin::kName:
            tactic.SetNameId(static_cast<uint16_t>(v));
            break;
        case tactic_bin::kFormation:
            formation = static_cast<int32_t>(v);
            break;
        case tactic_bin::kCode:
            tactic.Place(f.place).code = static_cast<uint8_t>(v);
            break;
        case tactic_bin::kInstruction1:
            tactic.Place(f.place).instruction1 = static_cast<uint8_t>(v);
            break;
        case tactic_bin::kInstruction2:
            tactic.Place(f.place).instruction2 = static_cast<uint8_t>(v);
            break;
        case tactic_bin::kInstruction3:
            tactic.Place(f.place).instruction3 = static_cast<int8_t>(v);
            break;
        }
    }
    // Set after the loop, once the id has been picked out of the table walk; id 0 leaves the
    // tactic undefined.
    tactic.SetRef(formation ? RecordRef(static_cast<uint16_t>(formation), kKindTactic) : RecordRef());
    return formation;
}

cTactic* cTactics::GetSlot(int32_t index)
{
    return index >= 0 && index < kSlotCount ? &m_Slots[index] : nullptr;
}

const cTactic* cTactics::GetSlot(int32_t index) const
{
    return index >= 0 && index < kSlotCount ? &m_Slots[index] : nullptr;
}

void cTactics::ResetAll()
{
    for (cTactic& slot : m_Slots)
        slot.Reset();
}

void cTactics::ReadBinRecords(const cRecordFile& file)
{
    std::vector<uint8_t> bytes(tactic_bin::kRecordSize);
    for (int32_t i = 0; i < file.GetCount(); ++i)
    {
        cRecordReader record = file.GetRecord(i);
        record.Bytes(0, bytes.data(), bytes.size());
        // Reads the id ahead of the unpacking because it selects the slot to unpack into. Shift
        // and mask repeat the kFormation entry of kFields and must change together with it.
        const uint32_t formation = record.U32(0) >> 17 & 0x1F;
        // Ids 28..31 would lie past the table's slots.
        if (formation == 0 || formation >= static_cast<uint32_t>(kSlotCount)) continue;
        // A later record of the same id overwrites what an earlier one unpacked; the slot is not reset.
        UnpackTacticRecord(bytes.data(), m_Slots[formation]);
    }
}

// Slots are touched only after the file has loaded, and those whose id does not occur in it keep
// their content. ResetAll has to be called first if they should be empty.
int32_t cTactics::LoadBin(const char* dataFolder)
{
    char path[300];
    std::snprintf(path, sizeof path, "%s\\ASSETS\\TACTICS.BIN", dataFolder ? dataFolder : ".\\");
    cRecordFile file;
    const int32_t result = file.Load(path, tactic_bin::kRecordSize, kMissing);
    if (result != 0) return result;
    ReadBinRecords(file);
    return 0;
}

int32_t cTactics::SaveChunk(cSaveStream& stream)
{
    // Slot 0 is cleared in the live table as well, not just in the saved copy.
    m_Slots[0].Reset();
    int32_t result = stream.BeginWriteChunk("TACTICS", static_cast<uint16_t>(cTactic::kSaveRecordSize),
                                            static_cast<uint16_t>(kSlotCount), cSaveStream::kChunkCompressed);
    if (result != 0) return result;
    uint8_t record[cTactic::kSaveRecordSize];
    for (const cTactic& slot : m_Slots)
    {
        slot.WriteSaveRecord(record, sizeof record);
        if ((result = stream.Write(record, sizeof record)) != 0) return result;
    }
    return 0;
}

int32_t cTactics::LoadChunk(cSaveStream& stream)
{
    int32_t result = stream.BeginReadChunk("TACTICS");
    if (result != 0) return result;
    const SaveChunkHeader& header = stream.GetLastHeader();
    // The sizes are compared before the first slot is read, so a chunk of another layout changes
    // nothing. A read that fails later leaves the slots before it already replaced.
    if (header.recordSize != cTactic::kSaveRecordSize || header.recordCount != kSlotCount)
        return kSaveErrBadChunk;
    uint8_t record[cTactic::kSaveRecordSize];
    for (cTactic& slot : m_Slots)
    {
        if ((result = stream.Read(record, sizeof record)) != 0) return result;
        slot.ReadSaveRecord(record, sizeof record);
    }
    return 0;
}

RecordRef cTactics::PickRandom()
{
    const uint32_t c = NextRandom();
    // The 1 added to the draw keeps u above zero. A c >> 12 of 262143 gives 262144 / 524288 = 0.5.
    const float u = static_cast<float>((c >> 12) + 1) / 524288.0f;
    // The cast truncates toward zero: 0.5 * -26 is -13 and gives slot 14, and slot 27 is reached
    // only when u is exactly 1. Slot 0 cannot come up, and a result past the table makes GetSlot
    // return null.
    const int32_t slot = 1 - static_cast<int32_t>(u * -26.0f);
    const cTactic* tactic = GetSlot(slot);
    return tactic ? tactic->GetRef() : RecordRef();
}
