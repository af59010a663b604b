// The transfer market's browsing screens (categories 33 and 45): the year's completed transfers with their
// filters, the two top tens, the club browser by country and competition, and the players on the market.
#pragma once

#include "game/world/record_ref.h"

#include <cstdint>

class cUI_CallbackRegistry;

// Completed transfer n (0-based) is named by {n + 1, 65}.
inline constexpr uint16_t kKindCompletedTransfer = 65;

struct TransferHistoryCriteria
{
    int32_t positionCategory = 8; // 8 any; 9..12 goalkeeper, defender, midfielder, attacker
    RecordRef country;
    int32_t status = 32; // 32 any; 33 not listed; 34 listed; 35 loan-listed; 36 released; 37 roles; 38 ending
    int32_t options[3] = {};
};

struct TransferListCriteria
{
    RecordRef country;
    int32_t positionCategory = 8;
    int32_t status = 32;
    int32_t options[3] = {};
};

struct ClubBrowseChoice
{
    RecordRef country;
    RecordRef competition;
    int32_t competitionOption = 0;
    int32_t countryOption = 0;
};

extern TransferHistoryCriteria g_TransferHistoryCriteria;
extern TransferListCriteria g_TransferListCriteria;
extern ClubBrowseChoice g_ClubBrowseChoice;

// -1 when a's transfer is more recent than b's, 1 when older, 0 when at the same time (or either names no
// record).
int CompareCompletedTransfersByTime(const void* a, const void* b);

// Stores the market fields of categories 33 and 45 straight into their slots.
void RegisterMarketBrowseFields(cUI_CallbackRegistry& registry);
