// The valuation, the clubs' windows and dealings and the contract offer's record that the transfer market
// asks of their owners, in their simplest honest form until those owners land beside the market.
#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cClub;
class cContractOffer;
class cPlayer;
class cRecordReader;
class cRecordWriter;

// Not built yet: the player's market value. An asking price when asked for and set; 0 without a club
// (unless allowed); otherwise a flat value from ability alone (no age, position, form, rating or tier).
uint32_t ValuePlayer(const cPlayer& player, const RecordRef& club, int32_t allowNoClub, int32_t useAskingPrice);
// Not built yet: what his club asks. 0 without a club or as a free agent; the asking price when asked for and
// set; else the value above, without premium, margin or contract months.
uint32_t AskingPrice(const cPlayer& player, const RecordRef& buyer, int32_t useAskingPrice);
// Not built yet: a computer club's price: the lower of the asking price and the value, without the draw.
uint32_t ComputerAskingPrice(const cPlayer& player, const RecordRef& buyer);
// Not built yet: the join chance is a flat 50 % for every player and club; one draw of the game's generator.
int32_t RollJoinChance(const cPlayer& player, const RecordRef& buyer);

// Not built yet (cClub::GetTransferWindowStatus): every window is open (3).
int32_t GetTransferWindowStatus(const cClub& club, int32_t fullLastDay);
// Not built yet (cClub::GetNextWindowOpening): windows never close, so the next opening is now.
uint32_t GetNextWindowOpening(const cClub& club);
// Not built yet (cClub::WantsPlayer): no computer club wants a listed player.
bool WantsPlayer(const cClub& club, const cPlayer& player);
// Not built yet (cClub::RemoveRecentRef): clubs keep no recent transfer references; nothing to remove.
void RemoveRecentRef(cClub& club, const RecordRef& ref);

// Not built yet: the contract offer's own 40-byte save form. Every field goes through its accessors; the
// score and required score are written but cannot be set back, so a loaded offer keeps the ones it had
// (they are recomputed wherever they are used).
void WriteContractOfferPart(const cContractOffer& offer, cRecordWriter& out, size_t at);
void ReadContractOfferPart(cContractOffer& offer, cRecordReader& in, size_t at);
