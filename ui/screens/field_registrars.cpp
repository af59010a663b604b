/*
 * Fills the UI callback registry with the screens' field callbacks by calling one registrar after
 * another on the same registry. The numbered categories go first, from 42 down to 1, with the club
 * finance registrar between 4 and 3. The registrars that store straight into their slots come
 * last, because they take only slots that are still empty. A slot that a category registrar has
 * filled is thus left alone.
 */
#include "ui/screens/field_registrars.h"

#include "ui/runtime/ui_callback_registry.h"
#include "ui/screens/club_finance_fields.h"
#include "ui/screens/friendly_fields.h"
#include "ui/screens/front_end_fields.h"
#include "ui/screens/inbox_fields.h"
#include "ui/screens/market_fields.h"
#include "ui/screens/search_criteria.h"

int32_t RegisterAllFieldCallbacks(cUI_CallbackRegistry& registry)
{
    RegisterFields_Progressor(registry);
    RegisterFields_FacilityBuild(registry);
    RegisterFields_Training(registry);
    RegisterFields_Category32(registry);
    RegisterFields_Offer31(registry);
    RegisterFields_Offer30(registry);
    RegisterFields_Offer29(registry);
    RegisterFields_LoanOffer(registry);
    RegisterFields_TransferOffer(registry);
    RegisterFields_SaveSlots(registry);
    RegisterFields_Facilities(registry);
    RegisterFields_TableCells(registry);
    RegisterFields_CompTable(registry);
    RegisterFields_Stadium(registry);
    RegisterFields_TeamSelection(registry);
    RegisterFields_FrontEnd(registry);
    RegisterFields_Inbox(registry);
    RegisterFields_UserStatus(registry);
    RegisterFields_CompRound(registry);
    RegisterFields_CompPairs(registry);
    RegisterFields_Person(registry);
    RegisterFields_Country(registry);
    RegisterFields_CommercialManager(registry);
    RegisterFields_Physio(registry);
    RegisterFields_CoachTraining(registry);
    RegisterFields_Scout(registry);
    RegisterFields_Fixture(registry);
    RegisterFields_Competition(registry);
    RegisterFields_Club(registry);
    RegisterFields_ClubFinance(registry);
    RegisterFields_Numbers(registry);
    RegisterFields_Manager(registry);
    RegisterFields_Player(registry);

    // The callbacks stored straight into their slots (only where the slot is still empty).
    RegisterFields_QuickStart(registry);
    RegisterInboxDirectFields(registry);
    RegisterSearchCriteriaFields(registry);
    RegisterMarketBrowseFields(registry);
    RegisterFriendlyFields(registry);
    // No registrar's result is looked at, so this 1 tells the caller just that the calls were
    // made.
    return 1;
}
