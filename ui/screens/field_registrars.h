// The category registrars: each registers the field callbacks of its category in the UI root's registry.
// RegisterAllFieldCallbacks runs every one of them once, when the UI root loads its field descriptions.
#pragma once

// Declares the registrars, one per field category, so that RegisterAllFieldCallbacks and the
// sources that define them share one signature. Each takes the registry by reference and adds its
// callbacks to it. The forward declaration is enough for that and keeps the registry's own header
// out of the sources that include this one. The number after a declaration is its category:
// RegisterFields_Fixture, marked 6, registers under category 6.
class cUI_CallbackRegistry;

// Declaring a registrar here installs nothing; it must also be called in
// RegisterAllFieldCallbacks. The numbers have gaps, such as 12, 13 and 20, so a category cannot be
// worked out from the position in this list.
void RegisterFields_Player(cUI_CallbackRegistry& registry);            // 1
void RegisterFields_Manager(cUI_CallbackRegistry& registry);           // 2
void RegisterFields_Numbers(cUI_CallbackRegistry& registry);           // 3
void RegisterFields_Club(cUI_CallbackRegistry& registry);              // 4
void RegisterFields_Competition(cUI_CallbackRegistry& registry);       // 5
void RegisterFields_Fixture(cUI_CallbackRegistry& registry);           // 6
void RegisterFields_Scout(cUI_CallbackRegistry& registry);             // 7
void RegisterFields_CoachTraining(cUI_CallbackRegistry& registry);     // 8
void RegisterFields_Physio(cUI_CallbackRegistry& registry);            // 9
void RegisterFields_CommercialManager(cUI_CallbackRegistry& registry); // 10
void RegisterFields_Country(cUI_CallbackRegistry& registry);           // 11
void RegisterFields_Person(cUI_CallbackRegistry& registry);            // 14
void RegisterFields_CompPairs(cUI_CallbackRegistry& registry);         // 15
void RegisterFields_CompRound(cUI_CallbackRegistry& registry);         // 16
void RegisterFields_UserStatus(cUI_CallbackRegistry& registry);        // 17
void RegisterFields_Inbox(cUI_CallbackRegistry& registry);             // 18
void RegisterFields_FrontEnd(cUI_CallbackRegistry& registry);          // 19
void RegisterFields_TeamSelection(cUI_CallbackRegistry& registry);     // 21
void RegisterFields_Stadium(cUI_CallbackRegistry& registry);           // 22
void RegisterFields_CompTable(cUI_CallbackRegistry& registry);         // 23
void RegisterFields_TableCells(cUI_CallbackRegistry& registry);        // 24
void RegisterFields_Facilities(cUI_CallbackRegistry& registry);        // 25
void RegisterFields_SaveSlots(cUI_CallbackRegistry& registry);         // 26
void RegisterFields_TransferOffer(cUI_CallbackRegistry& registry);     // 27
void RegisterFields_LoanOffer(cUI_CallbackRegistry& registry);         // 28
void RegisterFields_Offer29(cUI_CallbackRegistry& registry);           // 29
void RegisterFields_Offer30(cUI_CallbackRegistry& registry);           // 30
void RegisterFields_Offer31(cUI_CallbackRegistry& registry);           // 31
void RegisterFields_Category32(cUI_CallbackRegistry& registry);        // 32
void RegisterFields_Training(cUI_CallbackRegistry& registry);          // 34
void RegisterFields_FacilityBuild(cUI_CallbackRegistry& registry);     // 36
void RegisterFields_Progressor(cUI_CallbackRegistry& registry);        // 42
