#include "game/clubs/tactics.h"

#include "game/clubs/club.h"
#include "game/clubs/lineup.h"
#include "game/world/save_record.h"

namespace
{
constexpr size_t kPlaceSize = 12;
constexpr size_t kSubstitutesAt = 132;
constexpr size_t kNameAt = 142;
constexpr size_t kFormationAt = 144;
constexpr size_t kValueAAt = 145;
constexpr size_t kValueBAt = 146;
constexpr size_t kValueCAt = 148;
constexpr size_t kValueDAt = 152;
constexpr int32_t kErrNoRecord = 4;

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
    const cClub* owner = club.GetClub();
    return owner && owner->GetLineup();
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
        out.U8(at + 5, static_cast<uint8_t>(place.value));
        out.U16(at + 6, 0);
        out.S32(at + 8, place.instruction3);
    }
    for (int32_t j = 0; j < kSubstituteCount; ++j)
        out.U16(kSubstitutesAt + 2 * static_cast<size_t>(j), m_Substitutes[j].index);
    out.U16(kNameAt, m_NameId);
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

uint32_t cTactic::GetPlacesChecksum() const
{
    uint32_t sum = 0;
    for (const TacticPlace& place : m_Places)
        sum += place.player.index + place.code;
    return sum;
}
