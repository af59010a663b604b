/*
 * Prices players for the transfer market and turns a contract offer into its fixed save record and
 * back. A valuation stored on the player is used as it stands; otherwise the price comes from
 * ability through FlatValue, which ValuePlayer and AskingPrice share. ComputerAskingPrice combines
 * those two, so a change to either moves it as well. The writer and the reader must agree on each
 * offset.
 */
#include "game/clubs/market_pending.h"

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/contract_offer.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "game/world/game_random.h"
#include "game/world/save_record.h"

namespace
{
constexpr int32_t kNoAskingPrice = -1;

bool HasAskingPrice(const cPlayer& player)
{
    return player.Fields().valuation != kNoAskingPrice;
}

bool HasClub(const cPlayer& player)
{
    return player.cPerson::GetClubRef().IsOfKind(kKindClub);
}

uint32_t FlatValue(const cPlayer& player)
{
    // Grows with the fourth power of ability: 60 gives about 194,400 before the rounding to a
    // money step. Low abilities meet the floor instead, as 10 gives 150 and is raised to 1000.
    const float q = static_cast<float>(player.CalcAbility());
    const float value = q * q * q * q * 0.015f;
    const uint32_t rounded = RoundMoney(static_cast<uint32_t>(value), cContractOffer::kFeeTable);
    return rounded < 1000 ? 1000 : rounded;
}
} // namespace

uint32_t ValuePlayer(const cPlayer& player, const RecordRef& /*club*/, int32_t allowNoClub, int32_t useAskingPrice)
{
    // Tested before the club, so a set price is returned even for a player without one.
    if (useAskingPrice && HasAskingPrice(player)) return static_cast<uint32_t>(player.Fields().valuation);
    if (!allowNoClub && !HasClub(player)) return 0;
    return FlatValue(player);
}

uint32_t AskingPrice(const cPlayer& player, const RecordRef& /*buyer*/, int32_t useAskingPrice)
{
    // Unlike in ValuePlayer, the club comes first here: without one the answer is 0 whatever price
    // is set.
    if (!HasClub(player)) return 0;
    if (useAskingPrice && HasAskingPrice(player)) return static_cast<uint32_t>(player.Fields().valuation);
    if (player.IsFreeAgent()) return 0;
    return FlatValue(player);
}

uint32_t ComputerAskingPrice(const cPlayer& player, const RecordRef& buyer)
{
    // A set price makes both sides equal for a player with a club. Without a club AskingPrice
    // gives 0, and the lower of the two is then 0.
    const uint32_t value = HasAskingPrice(player) ? static_cast<uint32_t>(player.Fields().valuation)
                                                  : ValuePlayer(player, buyer, 0, 0);
    const uint32_t asked = AskingPrice(player, buyer, 1);
    return asked < value ? asked : value;
}

int32_t RollJoinChance(const cPlayer& /*player*/, const RecordRef& /*buyer*/)
{
    // The product is cut to a whole number, so 49.9 counts as 49 and joins while 50.0 does not.
    const int32_t draw = static_cast<int32_t>(GameRandom::ToUnitFloat(NextRandom()) * 100.0f);
    return draw < 50 ? 1 : 0;
}

int32_t GetTransferWindowStatus(const cClub& /*club*/, int32_t /*fullLastDay*/)
{
    return 3;
}

uint32_t GetNextWindowOpening(const cClub& /*club*/)
{
    return Game().clock.GetTime();
}

bool WantsPlayer(const cClub& /*club*/, const cPlayer& /*player*/)
{
    return false;
}

void RemoveRecentRef(cClub& /*club*/, const RecordRef& /*ref*/) {}

void WriteContractOfferPart(const cContractOffer& offer, cRecordWriter& out, size_t at)
{
    // The reader takes the references back in this same order, four bytes each: index, then kind.
    const RecordRef refs[3] = {offer.GetPlayer(), offer.GetClub(), offer.GetPlayerClub()};
    for (size_t i = 0; i < 3; ++i)
    {
        out.U16(at + 4 * i, refs[i].index);
        out.U16(at + 4 * i + 2, refs[i].kind);
    }
    out.U32(at + 12, offer.GetWage());
    out.U32(at + 16, offer.GetGoalBonus());
    out.U32(at + 20, offer.GetCleanSheetBonus());
    out.U32(at + 24, offer.GetSigningFee());
    // Years and both scores keep only their low 16 bits.
    out.U16(at + 28, static_cast<uint16_t>(offer.GetYears()));
    out.U16(at + 30, static_cast<uint16_t>(offer.GetScore()));
    out.U16(at + 32, static_cast<uint16_t>(offer.GetRequiredScore()));
    out.U16(at + 34, 0);
    out.U8(at + 36, offer.GetFlags());
    out.U8(at + 37, 0);
    out.U8(at + 38, 0);
    out.U8(at + 39, 0);
}

void ReadContractOfferPart(cContractOffer& offer, cRecordReader& in, size_t at)
{
    RecordRef refs[3];
    for (size_t i = 0; i < 3; ++i)
        refs[i] = RecordRef(in.U16(at + 4 * i), in.U16(at + 4 * i + 2));
    offer.SetPlayer(refs[0]);
    offer.SetClub(refs[1]);
    offer.SetPlayerClub(refs[2]);
    // The wage is a stored money step already: set as it stands, not rounded again.
    offer.SetWage(in.U32(at + 12));
    offer.SetGoalBonus(in.U32(at + 16));
    offer.SetCleanSheetBonus(in.U32(at + 20));
    offer.SetSigningFee(in.U32(at + 24));
    offer.SetYears(in.U16(at + 28));
    offer.SetFlags(in.U8(at + 36));
}
