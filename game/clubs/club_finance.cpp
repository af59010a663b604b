#include "game/clubs/club_finance.h"

#include "game/clubs/club.h"
#include "game/world/save_record.h"

int32_t UpdateSeasonTicketHolders(const RecordRef& /*club*/)
{
    return 0;
}

void cClubFinance::Reset()
{
    *this = cClubFinance();
}

void cClubFinance::OpenForClub(const cClub& club)
{
    Reset();
    m_Club = club.GetRef();
    m_Totals[0] = club.GetBankBalance();
}

void cClubFinance::SettleIntoClub(cClub& club)
{
    club.SetBankBalance(m_Totals[0]);
    Reset();
}

void cClubFinance::CopyFrom(const cClubFinance& other)
{
    const uint32_t high = m_LastWord & 0xFFFF0000u;
    *this = other;
    m_LastWord = high | (other.m_LastWord & 0xFFFFu);
}

uint32_t cClubFinance::GetChecksum() const
{
    uint32_t sum = 0;
    for (int32_t v : m_Lines)
        sum += static_cast<uint32_t>(v);
    for (int32_t v : m_Totals)
        sum += static_cast<uint32_t>(v);
    sum += m_Club.index + m_Club.kind;
    for (int32_t v : m_SeriesA)
        sum += static_cast<uint32_t>(v);
    for (int32_t v : m_SeriesB)
        sum += static_cast<uint32_t>(v);
    sum += m_Small[0] + m_Small[1] + static_cast<uint32_t>(m_Extra) + (m_LastWord & 0xFFFF);
    return sum;
}

void cClubFinance::WriteImage(uint8_t* image) const
{
    cRecordWriter out(image, kImageSize);
    size_t at = 4;
    const auto words = [&](const int32_t* values, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i, at += 4)
            out.S32(at, values[i]);
    };
    words(m_Lines, kLineCount);
    words(m_Totals, kTotalCount);
    out.U16(at, m_Club.index);
    out.U16(at + 2, m_Club.kind);
    at += 4;
    words(m_SeriesA, kSeriesCount);
    words(m_SeriesB, kSeriesCount);
    out.U16(at, m_Small[0]);
    out.U16(at + 2, m_Small[1]);
    out.S32(at + 4, m_Extra);
    out.U32(at + 8, m_LastWord & 0xFFFF);
}

void cClubFinance::ReadImage(const uint8_t* image)
{
    cRecordReader in(image, kImageSize);
    size_t at = 4;
    const auto words = [&](int32_t* values, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i, at += 4)
            values[i] = in.S32(at);
    };
    words(m_Lines, kLineCount);
    words(m_Totals, kTotalCount);
    m_Club = RecordRef(in.U16(at), in.U16(at + 2));
    at += 4;
    words(m_SeriesA, kSeriesCount);
    words(m_SeriesB, kSeriesCount);
    m_Small[0] = in.U16(at);
    m_Small[1] = in.U16(at + 2);
    m_Extra = in.S32(at + 4);
    m_LastWord = (m_LastWord & 0xFFFF0000u) | (in.U32(at + 8) & 0xFFFF);
}
