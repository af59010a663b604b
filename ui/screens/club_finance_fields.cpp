/*
 * Fills the club screens' money fields by binding one callback, LedgerField, at compile time to a
 * small function that picks one figure from a ledger. RegisterFields_ClubFinance enters each
 * combination in the registry under its field number. When a field is requested, the club in the
 * request only decides whether a figure may be shown; the figure itself is read from the current
 * user's ledger.
 */
#include "ui/screens/club_finance_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/screens/field_request.h"

#include <cstdint>

namespace
{
constexpr int32_t kClub = 4;
using ePeriod = cClubFinance::ePeriod;

// The amount a field shows, read from the ledger as it stands (never recomputed here).
using LedgerFigure = int32_t (*)(const cClubFinance& ledger);

// Returns 0 only when there is no game or no club. A club without a human manager, or a missing
// current user, still returns 1 and shows the dash.
template <LedgerFigure Figure> int32_t LedgerField(cUI_FieldRequest& request)
{
    const cClub* club = g_GameCore != nullptr ? request.inputRef.ClubOf() : nullptr;
    if (club == nullptr) return 0;
    // Set before the checks below, so that their early return leaves a dash and 0 in the request.
    request.SetText("-");
    request.value = 0;
    const cUserManager* user = g_GameCore->users.GetCurrentUser();
    if (!club->IsHumanManaged() || user == nullptr) return 1;
    const int32_t amount = Figure(user->Ledger());
    request.value = amount;
    request.SetText(g_GameCore->options.currency.FormatMoney(amount, 1).c_str());
    return 1;
}

// The sum of the ledger lines whose bits are set, in one period; plain 32-bit arithmetic, as stored.
template <ePeriod Period, uint32_t Lines> int32_t LineSum(const cClubFinance& ledger)
{
    uint32_t sum = 0;
    for (int32_t line = 0; line < cClubFinance::kLineCount; ++line)
        if (Lines >> line & 1u) sum += static_cast<uint32_t>(ledger.GetLine(Period, line));
    return static_cast<int32_t>(sum);
}

template <ePeriod Period> int32_t Income(const cClubFinance& ledger) { return ledger.GetIncome(Period); }
template <ePeriod Period> int32_t Expense(const cClubFinance& ledger) { return ledger.GetExpense(Period); }
template <ePeriod Period> int32_t Net(const cClubFinance& ledger)
{
    // Subtracted unsigned for the same reason. Income 500 and expense 800 wrap to 4294966996,
    // which the outer cast turns into -300.
    return static_cast<int32_t>(static_cast<uint32_t>(ledger.GetIncome(Period)) -
                                static_cast<uint32_t>(ledger.GetExpense(Period)));
}
int32_t Balance(const cClubFinance& ledger) { return ledger.GetCurrentBalance(); }

constexpr uint32_t L(int32_t line) { return 1u << line; }

// One row of the ledger: its lines, with the fields of this month, last month, this season and last season.
template <uint32_t Lines> void RegisterRow(cUI_CallbackRegistry& registry, const int32_t (&fields)[4])
{
    // The position in the array decides the period, so the four numbers must be given in this
    // order. A fifth number would not compile, but a forgotten one would silently become field 0.
    registry.Register(kClub, fields[0], LedgerField<LineSum<cClubFinance::kThisMonth, Lines>>);
    registry.Register(kClub, fields[1], LedgerField<LineSum<cClubFinance::kLastMonth, Lines>>);
    registry.Register(kClub, fields[2], LedgerField<LineSum<cClubFinance::kThisSeason, Lines>>);
    registry.Register(kClub, fields[3], LedgerField<LineSum<cClubFinance::kLastSeason, Lines>>);
}

} // namespace

void RegisterFields_ClubFinance(cUI_CallbackRegistry& registry)
{
    // In these pairs last month has the lower field number, the reverse of the order RegisterRow
    // expects.
    registry.Register(kClub, 55, LedgerField<Income<cClubFinance::kLastMonth>>);
    registry.Register(kClub, 56, LedgerField<Income<cClubFinance::kThisMonth>>);
    registry.Register(kClub, 57, LedgerField<Expense<cClubFinance::kLastMonth>>);
    registry.Register(kClub, 58, LedgerField<Expense<cClubFinance::kThisMonth>>);
    registry.Register(kClub, 59, LedgerField<Net<cClubFinance::kThisMonth>>);
    registry.Register(kClub, 60, LedgerField<Net<cClubFinance::kThisSeason>>);
    registry.Register(kClub, 217, LedgerField<Balance>);
    registry.Register(kClub, 659, LedgerField<Income<cClubFinance::kThisSeason>>);
    registry.Register(kClub, 660, LedgerField<Expense<cClubFinance::kThisSeason>>);

    RegisterRow<L(0)>(registry, {115, 116, 117, 118});
    RegisterRow<L(1) | L(2) | L(3)>(registry, {119, 120, 121, 122});
    RegisterRow<L(5)>(registry, {123, 124, 125, 126});
    RegisterRow<L(6)>(registry, {127, 128, 129, 130});
    RegisterRow<L(7)>(registry, {131, 132, 133, 134});
    RegisterRow<L(8)>(registry, {135, 136, 137, 138});
    RegisterRow<L(9)>(registry, {139, 140, 141, 142});
    RegisterRow<L(4) | L(10)>(registry, {143, 144, 145, 166});
    RegisterRow<L(11)>(registry, {167, 168, 169, 170});
    RegisterRow<L(12)>(registry, {171, 172, 173, 174});
    RegisterRow<L(13)>(registry, {175, 176, 177, 178});
    RegisterRow<L(14)>(registry, {179, 180, 181, 182});
    RegisterRow<L(15)>(registry, {183, 184, 185, 186});
    RegisterRow<L(16)>(registry, {187, 188, 189, 190});
    RegisterRow<L(17)>(registry, {191, 192, 193, 194});
    RegisterRow<L(18)>(registry, {195, 196, 197, 198});
    RegisterRow<L(19)>(registry, {199, 200, 201, 202});
    RegisterRow<L(20)>(registry, {203, 204, 205, 206});
    RegisterRow<L(21)>(registry, {207, 208, 209, 210});
    RegisterRow<L(22)>(registry, {211, 212, 213, 214});
}
