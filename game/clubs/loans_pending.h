#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

// Not built yet: the transfer contract (kind 4) that a loan to a human-managed club makes for the player: his
// weekly wage, his market value as the fee and the loan's end as the expiry. No contract is made.
void CreateLoanContract(const RecordRef& player, const RecordRef& club, int32_t weeklyWage, int32_t fee,
                        uint32_t end);
