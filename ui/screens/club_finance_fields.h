// The club category's ledger fields: the human manager's ledger line by line for this month, last month,
// this season and last season, its totals, nets and balance. Computer clubs keep no ledger and show "-".
#pragma once

class cUI_CallbackRegistry;

void RegisterFields_ClubFinance(cUI_CallbackRegistry& registry);
