// The registrars of the categories whose screens are still to come: each registers nothing yet.
#include "ui/screens/field_registrars.h"

// Not built yet: the field callbacks of these categories; each registrar is filled by its screen.
void RegisterFields_Player(cUI_CallbackRegistry&) {}
void RegisterFields_Manager(cUI_CallbackRegistry&) {}
void RegisterFields_Numbers(cUI_CallbackRegistry&) {}
void RegisterFields_Competition(cUI_CallbackRegistry&) {}
void RegisterFields_Fixture(cUI_CallbackRegistry&) {}
void RegisterFields_CompPairs(cUI_CallbackRegistry&) {}
void RegisterFields_Inbox(cUI_CallbackRegistry&) {}
void RegisterFields_TeamSelection(cUI_CallbackRegistry&) {}
void RegisterFields_Stadium(cUI_CallbackRegistry&) {}
void RegisterFields_CompTable(cUI_CallbackRegistry&) {}
void RegisterFields_TableCells(cUI_CallbackRegistry&) {}
void RegisterFields_Facilities(cUI_CallbackRegistry&) {}
void RegisterFields_TransferOffer(cUI_CallbackRegistry&) {}
void RegisterFields_LoanOffer(cUI_CallbackRegistry&) {}
void RegisterFields_Offer29(cUI_CallbackRegistry&) {}
void RegisterFields_Offer30(cUI_CallbackRegistry&) {}
void RegisterFields_Offer31(cUI_CallbackRegistry&) {}
void RegisterFields_Category32(cUI_CallbackRegistry&) {}
void RegisterFields_Training(cUI_CallbackRegistry&) {}
void RegisterFields_FacilityBuild(cUI_CallbackRegistry&) {}
void RegisterFields_Progressor(cUI_CallbackRegistry&) {}
