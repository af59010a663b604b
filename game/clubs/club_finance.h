#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/record_ref.h"

class cClub;

// The club's season-ticket holders are recomputed at each new league season by the club finances; until
// those exist the count set with the league tier stands. Answers 0.
int32_t UpdateSeasonTicketHolders(const RecordRef& club);

// The human manager's ledger of his club's income and expenses. It keeps its fields, opens on the club's
// bank balance and settles back into it; booking the day's lines comes with the club finances, so until then
// the running balance only changes when it is opened.
class cClubFinance
{
public:
    static constexpr int32_t kLineCount = 92;
    static constexpr int32_t kTotalCount = 18;
    static constexpr int32_t kSeriesCount = 5;
    // The ledger's part of the human manager's save record: 4 zero bytes, then the fields.
    static constexpr size_t kImageSize = 500;

    // Clears every line and total and forgets the club.
    void Reset();
    // Binds the ledger to the club and starts the running balance from its bank balance.
    void OpenForClub(const cClub& club);
    // The club's bank balance takes the running balance; the club is forgotten and the lines cleared.
    void SettleIntoClub(cClub& club);
    // Books the day for the manager; the bookings come with the club finances.
    int32_t DailyUpdate(const RecordRef& /*manager*/) { return 0; }
    // Every field but the table of operations; of the last word only bits 0-15.
    void CopyFrom(const cClubFinance& other);
    uint32_t GetChecksum() const;

    // The running balance: this week's income less its expenses plus the club's bank balance.
    int32_t GetRunningBalance() const { return m_Totals[0]; }
    RecordRef GetClubRef() const { return m_Club; }

    // The image, at image[0..499]; reading keeps only bits 0-15 of the last word.
    void WriteImage(uint8_t* image) const;
    void ReadImage(const uint8_t* image);

    // --- Staff and the human manager
    // Not built yet: the bookings. A payment from one party to another (the amount in a category) is not
    // booked.
    void BookTransaction(const RecordRef& /*from*/, const RecordRef& /*to*/, int32_t /*amount*/,
                         int32_t /*category*/)
    {
    }

    // Every field, for the save and the tests.
    int32_t m_Lines[kLineCount] = {};
    int32_t m_Totals[kTotalCount] = {};
    RecordRef m_Club;
    int32_t m_SeriesA[kSeriesCount] = {};
    int32_t m_SeriesB[kSeriesCount] = {};
    uint16_t m_Small[2] = {};
    int32_t m_Extra = 0;
    uint32_t m_LastWord = 0;
};
