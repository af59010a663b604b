#include "game/clubs/transfers.h"

#include "game/world/save_record.h"

namespace
{
uint32_t RefSum(const RecordRef& ref)
{
    return ref.index + (static_cast<uint32_t>(ref.kind) << 24);
}

void WriteRef(cRecordWriter& out, size_t at, const RecordRef& ref)
{
    out.U16(at, ref.index);
    out.U16(at + 2, ref.kind);
}

RecordRef ReadRef(cRecordReader& in, size_t at)
{
    return RecordRef(in.U16(at), in.U16(at + 2));
}
} // namespace

void cCompletedTransfer::WriteSaveRecord(uint8_t* record) const
{
    cRecordWriter out(record, kSaveRecordSize);
    WriteRef(out, 0, player);
    WriteRef(out, 4, buyer);
    WriteRef(out, 8, seller);
    out.U32(12, time);
    out.S32(16, fee);
    out.U16(20, detail);
    out.U8(22, kCheckByte);
    out.U8(23, 0);
}

void cCompletedTransfer::ReadSaveRecord(const uint8_t* record)
{
    cRecordReader in(record, kSaveRecordSize);
    player = ReadRef(in, 0);
    buyer = ReadRef(in, 4);
    seller = ReadRef(in, 8);
    time = in.U32(12);
    fee = in.S32(16);
    detail = in.U16(20);
}

uint32_t cCompletedTransfer::GetChecksum() const
{
    return RefSum(player) + RefSum(buyer) + RefSum(seller) + time + static_cast<uint32_t>(fee) + detail;
}
