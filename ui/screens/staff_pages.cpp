/*
 * Runs four menu pages through callbacks that take an element and a mode: 0 sets the page up, 1
 * updates it and 2 lets its elements go. Three of the pages keep a file-wide set of elements,
 * found by name on entry and read by slot number on later updates, so each name table must stay in
 * step with its slot numbers. The staff and training pages follow g_FocusedElement, while the
 * factfile follows the cursor of its history list and fades trophies a step per update. The
 * comparison page holds no elements and looks its sheet up in the current scene each time.
 */
#include "ui/screens/staff_pages.h"

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_page_file.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/menu_callbacks.h"
#include "ui/screens/page_elements.h"
#include "ui/widgets/uip_spreadsheet.h"
#include "ui/widgets/uip_tree.h"
#include "ui/widgets/uip_widget.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using page_elements::AskRefresh;
using page_elements::SetPageRecord;
using page_elements::SetRecord;
using page_elements::Show;

constexpr int32_t kPageUpdateMessage = 510;
constexpr uint32_t kRefreshBits = cUI_Base::kChanged | cUI_Base::kRefresh;

cClub* UserClub()
{
    return g_GameCore != nullptr ? g_GameCore->users.GetCurrentClub() : nullptr;
}

// --- the staff overview ---------------------------------------------------------------------------------------

// The person slots (chairman, the four coaches, physio, commercial manager, five scouts), their action menus
// (the five scouts share one), then the general menus and the details title.
constexpr size_t kPersonSlots = 12, kScoutSlot = 7, kMenus = 8;
// The slots run on from one another: persons 0..11, their menus 12..19, the two general menus 20
// and 21, the title 22, which makes 23 names. A new person or menu shifts everything after it, and
// kStaffNames must gain its name at the same place.
constexpr size_t kFirstMenu = kPersonSlots, kGeneralStaff = kFirstMenu + kMenus, kGeneralChairman = kGeneralStaff + 1,
                 kTitleDetails = kGeneralChairman + 1, kStaffSlots = kTitleDetails + 1;
constexpr std::array<const char*, kStaffSlots> kStaffNames = {
    "val_chairman", "val_first_team_coach", "val_fitness_coach", "val_gk_coach", "val_youth_coach", "val_physio",
    "val_commercial_manager", "val_scout1", "val_scout2", "val_scout3", "val_scout4", "val_scout5",
    "ACTIVATOR_MENU_CHAIRMAN", "ACTIVATOR_MENU_FIRST_TEAM_COACH", "ACTIVATOR_MENU_FITNESS_COACH",
    "ACTIVATOR_MENU_GK_COACH", "ACTIVATOR_MENU_YOUTH_COACH", "ACTIVATOR_MENU_PHYSIO",
    "ACTIVATOR_MENU_COMMERCIAL_MANAGER", "ACTIVATOR_MENU_SCOUT", "ACTIVATOR_GENERAL_STAFF",
    "ACTIVATOR_GENERAL_CHAIRMAN", "MNU_TITLE_DETAILS"};
constexpr size_t kChairman = 0, kFirstTeamCoach = 1, kPhysio = 5, kCommercialManager = 6;

cPageElements g_Staff;
// The focus UpdateStaff last acted on. It is only compared, never followed as a pointer.
const cUI_Base* g_StaffFocus = nullptr;

size_t MenuOf(size_t personSlot)
{
    // Slots 0..6 map to menus 12..18 one to one; scout slots 7..11 all give 19.
    return kFirstMenu + (personSlot < kScoutSlot ? personSlot : kScoutSlot);
}

void ShowWithRecord(cUI_Base* element, const RecordRef& record, uint32_t bits = kRefreshBits)
{
    // A page may lack the element, so a null one is passed over.
    if (element == nullptr) return;
    SetRecord(element, record);
    Show(element, true);
    AskRefresh(element, bits);
}

// The person's slot shows him with his own record, or stays hidden when the club has nobody there.
void FillPersonSlot(size_t slot, const RecordRef& person, bool present)
{
    if (present)
        ShowWithRecord(g_Staff.Get(slot), person);
    else
        Show(g_Staff.Get(slot), false);
}

// Returns 0 only for a null element. Without a current club the page still opens, with every
// person and menu hidden.
int32_t EnterStaff(cUI_Base* element)
{
    if (element == nullptr) return 0;
    g_Staff = cPageElements();
    g_StaffFocus = nullptr;
    g_Staff.Find(element, kStaffNames);
    // Everything before the title starts hidden, so a slot that is not filled below stays out of
    // sight, and the menus wait for UpdateStaff to see a person focused.
    for (size_t slot = 0; slot < kTitleDetails; ++slot)
        Show(g_Staff.Get(slot), false);
    const cClub* club = UserClub();
    if (club == nullptr) return 1;
    // The page stands for the user's club whatever record the way here carried (the hub hands on what it was
    // left): its buttons without a record of their own (the scout's, the physio's) find his staff from it.
    SetPageRecord(element, club->GetRef());
    // A record index of 0 stands for no chairman here; the other posts are tested by resolving
    // their reference to a person.
    const RecordRef board = ChairmanOf(club->GetRef());
    FillPersonSlot(kChairman, board, board.index != 0);
    const cClubPersonnel& staff = club->Personnel();
    FillPersonSlot(kFirstTeamCoach, staff.GetCoachRef(), staff.GetCoachRef().GetCoach() != nullptr);
    FillPersonSlot(kPhysio, staff.GetPhysioRef(), staff.GetPhysioRef().GetPhysio() != nullptr);
    FillPersonSlot(kCommercialManager, staff.GetCommercialManagerRef(),
                   staff.GetCommercialManagerRef().GetCommercialManager() != nullptr);
    // Until a person is focused the title describes the chairman.
    if (cUI_Base* title = g_Staff.Get(kTitleDetails))
    {
        SetRecord(title, board);
        AskRefresh(title, cUI_Base::kDataChanged);
    }
    return 1;
}

// The focused person's action menu and the general menu of his kind show with his record; the others hide.
void UpdateStaff()
{
    if (UserClub() == nullptr) return;
    const cUI_Base* focused = g_FocusedElement;
    // An open context popup takes the focus without counting as a move, so the menus under it stay
    // as they are. An unchanged focus ends here too, which keeps the rebuild below to one per
    // move.
    if (focused == nullptr || focused == g_OpenContextPopup || focused == g_StaffFocus) return;
    // Noted before the slot search, so focus on something other than a person leaves the last
    // person's menus up, and going back to that person builds them again.
    g_StaffFocus = focused;
    size_t slot = 0;
    while (slot < kPersonSlots && g_Staff.Get(slot) != focused)
        ++slot;
    if (slot == kPersonSlots) return;
    // All menus go down before the right two come up, since the previous person's menus are not
    // remembered.
    Show(g_Staff.Get(kGeneralStaff), false);
    Show(g_Staff.Get(kGeneralChairman), false);
    for (size_t menu = kFirstMenu; menu < kFirstMenu + kMenus; ++menu)
        Show(g_Staff.Get(menu), false);
    // The focused slot carries the record that FillPersonSlot gave it, and the menus and title
    // take it over.
    const RecordRef person = focused->dataHandle;
    ShowWithRecord(g_Staff.Get(MenuOf(slot)), person);
    ShowWithRecord(g_Staff.Get(person.IsClubBoard() ? kGeneralChairman : kGeneralStaff), person);
    if (cUI_Base* title = g_Staff.Get(kTitleDetails))
    {
        SetRecord(title, person);
        AskRefresh(title, kRefreshBits);
    }
    // The menus that came up join the keys' focus list, and those that went leave it.
    if (focused->scene != nullptr) focused->scene->focusList.RequestRebuild();
}

// --- the factfile ----------------------------------------------------------------------------------------------

enum eTrophy : size_t
{
    // Divisions 2 to 4 have no names of their own: they are slots 1..3, reached by adding to
    // kDivision1, which is why kDomesticCup is set to 4. The history list shares the value 8 with
    // kTrophies, as the first slot after the trophies.
    kDivision1,
    kDomesticCup = 4,
    kDomesticTrophy,
    kEuroCup,
    kEuroLeague,
    kTrophies,
    kTrophyHistory = kTrophies,
    kFactfileSlots,
};
constexpr std::array<const char*, kFactfileSlots> kFactfileNames = {
    "trophy_div1",          "trophy_div2",     "trophy_div3",        "trophy_div4",        "trophy_domestic_cup",
    "trophy_domestic_trophy", "trophy_euro_cup", "trophy_euro_league", "PCSS_TROPHY_HISTORY"};
constexpr uint16_t kEuroLeagueNumber = 31, kEuroCupNumber = 32;
// One past the last trophy, so the loop in UpdateFactfile matches none and dims them all.
constexpr size_t kNoTrophy = kTrophies;

cPageElements g_Factfile;
size_t g_ChosenTrophy = kNoTrophy;

size_t TrophyOf(const cPnPComp& competition)
{
    // The two numbered competitions are settled first, before the tests of kind. A league needs a
    // division of 1 to 4: division 3 gives slot 2, "trophy_div3", and division 5 gives kNoTrophy.
    if (competition.GetNumber() == kEuroLeagueNumber) return kEuroLeague;
    if (competition.GetNumber() == kEuroCupNumber) return kEuroCup;
    if (competition.IsDomesticCup()) return kDomesticCup;
    if (competition.IsLeagueCup()) return kDomesticTrophy;
    const uint32_t division = competition.GetDivision();
    if (competition.IsLeague() && division >= 1 && division <= 4) return kDivision1 + division - 1;
    return kNoTrophy;
}

// The trophy of the career entry under the history list's cursor while the list has the focus. False when
// the entry names no competition the game knows: the update stops there.
bool ChooseTrophy(const cUserManager& user)
{
    auto* history = dynamic_cast<cUIP_Widget*>(g_Factfile.Get(kTrophyHistory));
    cUI_ListBinding* holder = history != nullptr ? history->GetValueHolder() : nullptr;
    // A missing, empty or unfocused list returns true with g_ChosenTrophy untouched, so the last
    // choice goes on brightening after the focus leaves the list.
    if (holder == nullptr || holder->GetCount() <= 0 || !(history->flags2 & cUI_Base::kFocused)) return true;
    const int32_t entry = holder->GetItemRef(history->GetSelectedItem()).index;
    if (entry >= cUserManager::kHonourCount) return false;
    const int32_t number = user.GetHonour(entry).competition;
    const cPnPComp* competition = number != 0 ? g_GameCore->compDefinitions.Find(number) : nullptr;
    // False makes UpdateFactfile return before any step, so the trophies hold their present alpha.
    if (competition == nullptr) return false;
    // This may be kNoTrophy for a known competition without a trophy on the page; then all of them
    // dim.
    g_ChosenTrophy = TrophyOf(*competition);
    return true;
}

template <class Step> void StepCorners(cUI_Base* trophy, Step step)
{
    if (trophy == nullptr) return;
    for (int32_t corner = 0; corner < 4; ++corner)
    {
        cUI_Colour colour;
        // The step starts from the effective colour, and the result is stored in the element's own
        // corner colours with red, green and blue carried over. Each update thus continues from
        // the last one.
        trophy->GetEffectiveColour(corner, colour);
        trophy->colours[corner] = {step(colour.a), colour.r, colour.g, colour.b};
    }
    trophy->flags |= cUI_Base::kColourDirty;
}

void UpdateFactfile()
{
    const cUserManager* user = g_GameCore != nullptr ? g_GameCore->users.GetCurrentUser() : nullptr;
    if (user == nullptr || !ChooseTrophy(*user)) return;
    for (size_t trophy = 0; trophy < kTrophies; ++trophy)
        if (trophy == g_ChosenTrophy)
            StepCorners(g_Factfile.Get(trophy), RaiseTrophyAlpha);
        else
            StepCorners(g_Factfile.Get(trophy), DimTrophyAlpha);
}

// --- the training grid ----------------------------------------------------------------------------------------

constexpr int32_t kDays = 7, kSessions = 6;
constexpr std::array<const char*, kDays> kDayNames = {"trn_SUN", "trn_MON", "trn_TUE", "trn_WED",
                                                      "trn_THU", "trn_FRI", "trn_SAT"};

cPageElements g_Training;
TrainingCell g_TrainingFocus;

const std::vector<const char*>& TrainingNames()
{
    // The name pointers in the second list point into these strings, so both are static and this
    // list is not changed once built.
    static const std::vector<std::string> strings = []
    {
        std::vector<std::string> list;
        for (const char* day : kDayNames)
            for (int32_t session = 1; session <= kSessions; ++session)
            {
                // The names run by day, then session from 1: "trn_WED3" is entry 3 * 6 + 2 = 20.
                // FollowTrainingFocus relies on this order.
                char name[16];
                std::snprintf(name, sizeof name, "%s%d", day, session);
                list.emplace_back(name);
            }
        return list;
    }();
    static const std::vector<const char*> names = []
    {
        std::vector<const char*> list;
        for (const std::string& name : strings)
            list.push_back(name.c_str());
        return list;
    }();
    return names;
}

void FollowTrainingFocus()
{
    const cUI_Base* focused = g_FocusedElement;
    if (focused == nullptr) return;
    for (int32_t cell = 0; cell < kDays * kSessions; ++cell)
        if (g_Training.Get(static_cast<size_t>(cell)) == focused)
        {
            // Undoes the order of the names: cell 20 gives day 3, session 2, counted from 0. When
            // the focus is outside the grid the last cell is kept.
            g_TrainingFocus = {cell / kSessions, cell % kSessions};
            return;
        }
}

// The sheets a comparison marks its first player on, by packed handle: type 85 with id 86, 38 or 33.
constexpr std::array<uint32_t, 3> kComparisonSheets = {
    ui_page::MakeHandle(cUIP_SpreadSheet::kType, 86), ui_page::MakeHandle(cUIP_SpreadSheet::kType, 38),
    ui_page::MakeHandle(cUIP_SpreadSheet::kType, 33)};
} // namespace

uint8_t RaiseTrophyAlpha(uint8_t alpha)
{
    if (alpha >= 254) return alpha;
    // At least one step, or the truncation would leave the highlight short of full (at 222) for good.
    int32_t raised = static_cast<int32_t>((255 - alpha) * 0.03f + alpha);
    // At 222 the step is 33 * 0.03 = 0.99, which truncates back to 222; this line makes it 223.
    // From 64 the first step gives 69. A result above 252 jumps to 255 to end the fade.
    if (raised <= alpha) raised = alpha + 1;
    return static_cast<uint8_t>(raised > 252 ? 255 : raised);
}

uint8_t DimTrophyAlpha(uint8_t alpha)
{
    if (alpha <= 64) return alpha;
    // Keeps 3 percent of the distance above 64, so dimming is much quicker than raising: 255 goes
    // to 69, then to 64. An alpha already at or below 64 is not lifted.
    const int32_t dimmed = static_cast<int32_t>((alpha - 64) * 0.03f + 64);
    return static_cast<uint8_t>(dimmed < 66 ? 64 : dimmed);
}

int32_t CancelPlayerComparison()
{
    if (g_LastReleasedInput != kInputBack || g_UIRoot == nullptr) return 0;
    const cUI_Scene* page = g_UIRoot->GetCurrentScene();
    if (page == nullptr) return 0;
    cUIP_SpreadSheet* sheet = nullptr;
    // The first handle that resolves to a spreadsheet wins; an object of another type casts to
    // null and the search goes on.
    for (uint32_t handle : kComparisonSheets)
        if ((sheet = dynamic_cast<cUIP_SpreadSheet*>(page->FindObject(handle))) != nullptr) break;
    if (sheet == nullptr || sheet->markedRow == -1) return 0;
    // With the mark gone, a second call on the same Back returns 0, although the input itself is
    // not cleared here.
    sheet->markedRow = -1;
    cUI_ListBinding& holder = sheet->valueHolder;
    // Parameter 1 must be copied into parameter 0 before it is cleared.
    holder.SetParam(0, holder.GetParam(1));
    holder.ClearParam(1);
    holder.ClearParam(2);
    AskRefresh(sheet, cUI_Base::kDataChanged);
    return 1;
}

TrainingCell GetTrainingFocus()
{
    return g_TrainingFocus;
}

int32_t MenuCB_Staff(cUI_Base* element, int32_t mode)
{
    if (!PageFunctionMayRun(element, mode)) return 1;
    switch (mode)
    {
    case 0: return EnterStaff(element);
    case 1:
    case kPageUpdateMessage: UpdateStaff(); return 1;
    case 2:
        g_Staff = cPageElements();
        g_StaffFocus = nullptr;
        return 1;
    default: return 1;
    }
}

int32_t MenuCB_MyFactfile(cUI_Base* element, int32_t mode)
{
    if (!PageFunctionMayRun(element, mode)) return 1;
    switch (mode)
    {
    case 0:
        if (element == nullptr) return 0;
        // Each visit starts with no trophy chosen, as leaving the page does not reset the choice.
        g_ChosenTrophy = kNoTrophy;
        g_Factfile.Find(element, kFactfileNames);
        return 1;
    // kPageUpdateMessage is not handled on this page, so the fade advances only in mode 1.
    case 1: UpdateFactfile(); return 1;
    case 2: g_Factfile = cPageElements(); return 1;
    default: return 1;
    }
}

int32_t MenuCB_Training(cUI_Base* element, int32_t mode)
{
    if (!PageFunctionMayRun(element, mode)) return 1;
    switch (mode)
    {
    case 0:
        // The focus is reset on entry and not on leaving, so GetTrainingFocus still gives the last
        // cell after the page has closed.
        g_TrainingFocus = TrainingCell();
        g_Training.Find(element, TrainingNames());
        return 1;
    case 1:
    case kPageUpdateMessage: FollowTrainingFocus(); return 1;
    case 2: g_Training = cPageElements(); return 1;
    default: return 1;
    }
}

int32_t MenuCB_GenCancelCompare(cUI_Base* element, int32_t mode)
{
    if (!PageFunctionMayRun(element, mode)) return 1;
    switch (mode)
    {
    case 0: return element != nullptr ? 1 : 0;
    // The result is dropped: this page has nothing more to do whether or not a row was unmarked.
    case 1: CancelPlayerComparison(); return 1;
    default: return 1;
    }
}
