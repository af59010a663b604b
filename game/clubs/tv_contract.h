#pragma once

#include <cstdint>

#include "game/clubs/contracts.h"

class cClub;

// The game's one television deal (kind 3), active while the human manager has a club: a yearly payment on
// 20 July and a monthly merit payment by league position, its terms renewed every two to four years.
class cTvContract : public cContract
{
public:
    static constexpr uint16_t kRecordSize = 192;
    static constexpr int32_t kAmountCount = 29;
    static constexpr int32_t kSettingCount = 32;
    static constexpr int32_t kYearlyCategory = 25;
    static constexpr int32_t kMeritCategory = 26;
    static constexpr int32_t kMsgRenewed = 782;

    cTvContract() { Reset(); }

    int32_t DailyUpdate(const cGameClock& clock) override;
    void OnPeriod(const cGameClock& clock) override;
    // The base reset and the deal's default terms; inactive.
    void Reset() override;
    int32_t GetKind() const override { return kTelevision; }
    uint32_t GetChecksum() const override;
    uint16_t GetRecordSize() const override { return kRecordSize; }
    std::unique_ptr<cContract> Clone() const override { return std::make_unique<cTvContract>(*this); }
    void Write(cRecordWriter& out) const override;
    void Read(cRecordReader& in) override;

    // New terms: two to four years from today, the payments 5 to 10 % up; message 782 while reports are on.
    void Renew(const cGameClock& clock);
    // The monthly merit payment of a club of the tier in the position (1 = top) of a league of the country.
    int32_t GetMeritPayment(int32_t tier, int32_t position, const RecordRef& country) const;
    // The yearly payment of a league tier of the country (tiers 1 and 2 scaled by the country).
    int32_t GetYearlyPayment(int32_t tier, const RecordRef& country) const;

    bool active = false;
    int32_t amounts[kAmountCount] = {};
    uint8_t settings[kSettingCount] = {};
};

// The country's share of a television amount: the six countries with their factors when they are in play,
// 3/10 for another country in play, 0 for one that is not.
int32_t TvCountryFactor(const RecordRef& country, int32_t amount);
