/*
 * Answers the interface's category 19 fields: option toggles and step editors, start and match
 * requests, dates, linked widget numbers, staff hiring and page bookmarks. The two register
 * functions at the end bind field ids to callbacks, which take a cUI_FieldRequest, fill its value,
 * text or result reference and return a number, 0 where there is nothing to show. One callback
 * serves both drawing and pressing, so changes made by a press are guarded by IsActivated, while
 * step editors look at the request's step. Choices are kept in globals, which ResetFrontEndValues
 * puts back to their starting values. The hire fields depend on g_MissingStaffKind being set
 * before they are asked.
 */
#include "ui/screens/front_end_fields.h"
#include "ui/screens/live_match_page.h"

#include "engine/core/date_time.h"
#include "game/clubs/club.h"
#include "game/world/game_clock.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/widgets/ui_event.h"
#include "ui/widgets/uip_spreadsheet.h"

#include <cstdio>
#include <utility>

// Entry N is shown and flipped by field 424 + N.
int32_t g_FrontEndToggles[kFrontEndToggleCount] = {};
int32_t g_FrontEndLevelA = 5;
int32_t g_FrontEndLevelB = 5;
// 0 after NormalGame is pressed, 1 after QuickGame.
int32_t g_QuickStartChoice = 0;
// Raised to 1 by StopFastForward and not lowered there, so it stays up until other code or
// ResetFrontEndValues clears it.
int32_t g_FastForwardStop = 0;
int32_t g_MatchActionsRequest = 0;
int32_t g_MatchPlayPressed = 0;
int32_t g_MatchStopPressed = 0;
// A record kind (scout, coach or physio), or 0 for none. It picks the role text and the candidate
// list, and HireCandidate clears it once pressed.
int32_t g_MissingStaffKind = 0;

// Must cover the option globals as well as this file's own, or values from an earlier session
// would carry over.
void ResetFrontEndValues()
{
    g_OptionMatchSpeed = 1;
    g_OptionPlayerPopups = g_OptionEventPopups = 1;
    // Stores the level without touching the sound system; SoundVolume passes it on when its field
    // is displayed.
    g_OptionSoundVolume = 1;
    g_OptionSkipUserMatches = 0;
    for (int32_t& toggle : g_FrontEndToggles)
        toggle = 0;
    g_FrontEndLevelA = g_FrontEndLevelB = 5;
    g_QuickStartChoice = g_FastForwardStop = g_MatchActionsRequest = 0;
    g_MatchPlayPressed = g_MatchStopPressed = g_MissingStaffKind = 0;
}

namespace
{
constexpr int32_t kFrontEnd = 19;
constexpr int32_t kBookmarkedText = 276, kNotBookmarkedText = 277;
constexpr int32_t kHireText = 395;
constexpr int32_t kDateLayoutFull = 15, kDateLayoutShort = 20, kDateLayoutListRow = 18;

// A request with neither a holder nor a result reference asks how many options there are; having
// either one makes it a display request. StepEditor and SoundVolume must agree on this test, since
// a query must not change anything.
bool IsQueryForm(const cUI_FieldRequest& request)
{
    return request.holder == nullptr && !request.resultRef.IsSet();
}

int32_t ShowInterfaceText(cUI_FieldRequest& request, int32_t textId)
{
    request.SetText(GetInterfaceText(textId));
    return 1;
}

// --- toggles ------------------------------------------------------------------------------------------------

int32_t Toggle(cUI_FieldRequest& request, int32_t& setting)
{
    // Flips before the value is copied, so the request that carries the press already shows the
    // new state. Any nonzero setting counts as on and goes to 0.
    if (request.IsActivated()) setting = setting == 0 ? 1 : 0;
    request.value = setting;
    return 1;
}

// The index is a template argument because the registry takes a plain callback with no room for
// extra data; each N yields its own function.
template <int32_t N> int32_t FrontEndToggle(cUI_FieldRequest& request)
{
    return Toggle(request, g_FrontEndToggles[N]);
}

int32_t PlayerPopups(cUI_FieldRequest& request)
{
    return Toggle(request, g_OptionPlayerPopups);
}
int32_t EventPopups(cUI_FieldRequest& request)
{
    return Toggle(request, g_OptionEventPopups);
}
int32_t SkipUserMatches(cUI_FieldRequest& request)
{
    return Toggle(request, g_OptionSkipUserMatches);
}

// --- step editors -------------------------------------------------------------------------------------------

// The query form answers the option count with the value as its option; the display form moves the value
// one step and bounds it.
int32_t StepEditor(cUI_FieldRequest& request, int32_t& setting, int32_t low, int32_t high, int32_t options)
{
    if (IsQueryForm(request))
    {
        // Hands the current setting back through the request, so the caller learns the selected
        // option along with the count.
        request.optionIndex = setting;
        return options;
    }
    int32_t v = setting;
    // Step 2 raises and step 1 lowers; any other step leaves the value alone and just displays it.
    if (request.step == 2) ++v;
    else if (request.step == 1) --v;
    // The bounds are applied on plain displays too, so a stored value out of range is pulled in
    // the first time it is shown. For the match speed, 8 with step 2 becomes 9 and is held to 8.
    setting = v < low ? low : (v > high ? high : v);
    request.value = setting;
    std::snprintf(request.text, sizeof request.text, "%d", setting);
    return 1;
}

int32_t LevelA(cUI_FieldRequest& request)
{
    return StepEditor(request, g_FrontEndLevelA, 0, 10, 10);
}
int32_t LevelB(cUI_FieldRequest& request)
{
    return StepEditor(request, g_FrontEndLevelB, 0, 10, 10);
}
int32_t MatchSpeed(cUI_FieldRequest& request)
{
    return StepEditor(request, g_OptionMatchSpeed, 1, 8, 8);
}
int32_t SoundVolume(cUI_FieldRequest& request)
{
    const int32_t answer = StepEditor(request, g_OptionSoundVolume, 0, 10, 10);
    // Runs after StepEditor so that the bounded level is used, and on every display, not just
    // after a step. Multiplying before dividing keeps the precision in whole numbers: level 5
    // gives 1275 / 10 = 127 and level 10 gives 255, whereas 5 / 10 first would give 0.
    if (!IsQueryForm(request) && g_UIRoot != nullptr) g_UIRoot->sound.SetSfxVolume(g_OptionSoundVolume * 255 / 10);
    return answer;
}

// --- actions ------------------------------------------------------------------------------------------------

int32_t NormalGame(cUI_FieldRequest& request)
{
    if (request.IsActivated()) g_QuickStartChoice = 0;
    return 0;
}
int32_t QuickGame(cUI_FieldRequest& request)
{
    if (request.IsActivated()) g_QuickStartChoice = 1;
    return 0;
}

// Rewinds the event to its start before halting it, so it doesn't stay frozen halfway. An element
// without events, or without this id, is left as it is.
void StopEvent(cUI_Base& element, int32_t id)
{
    cUI_Event* event = element.events ? element.events->FindEvent(id) : nullptr;
    if (event == nullptr) return;
    event->timeline.SetTime(0.0f);
    event->SetRunning(false, 0);
}

// Pressing needs a current user. The flag is raised first, so the request to stop stands even when
// the page or its busy element can't be found; halting the two events affects just what is on
// screen.
int32_t StopFastForward(cUI_FieldRequest& request)
{
    if (!request.IsActivated() || g_GameCore == nullptr || g_GameCore->users.GetCurrentUser() == nullptr) return 0;
    g_FastForwardStop = 1;
    const cUI_Scene* page = request.widget != nullptr ? request.widget->scene : nullptr;
    if (cUI_Base* busy = page != nullptr ? page->FindObjectByName("MENU_CORE_BUSY") : nullptr)
    {
        StopEvent(*busy, 101);
        StopEvent(*busy, 538);
    }
    return 0;
}

int32_t MatchActions(cUI_FieldRequest& request)
{
    if (request.IsActivated()) g_MatchActionsRequest = 1;
    return 1;
}

// --- dates --------------------------------------------------------------------------------------------------

bool Now(uint32_t& minutes, cDateTime& date)
{
    if (g_GameCore == nullptr) return false;
    minutes = g_GameCore->clock.GetTime();
    date = g_GameCore->clock.GetDate();
    return true;
}

// The value carries the raw game minutes beside the formatted text. A caller that has already
// built the calendar date can pass it along, as MonthBack does; otherwise the formatter gets a
// null date.
int32_t ShowDate(cUI_FieldRequest& request, uint32_t minutes, int32_t layout, const cDateTime* date = nullptr)
{
    request.value = static_cast<int32_t>(minutes);
    cGameClock::FormatDate(request.text, sizeof request.text, layout, minutes, date);
    return 1;
}

int32_t CurrentDateFull(cUI_FieldRequest& request)
{
    uint32_t minutes = 0;
    cDateTime date;
    return Now(minutes, date) ? ShowDate(request, minutes, kDateLayoutFull) : 0;
}

int32_t CurrentDateShort(cUI_FieldRequest& request)
{
    uint32_t minutes = 0;
    cDateTime date;
    return Now(minutes, date) ? ShowDate(request, minutes, kDateLayoutShort) : 0;
}

int32_t MonthBack(cUI_FieldRequest& request)
{
    uint32_t minutes = 0;
    cDateTime date;
    if (!Now(minutes, date)) return 0;
    int year = date.GetYear(), month = date.GetMonth() - 1;
    // January steps back to month 0, which becomes December of the year before. This has to happen
    // before the last day is looked up, because that depends on both month and year.
    if (month < 1)
    {
        month = 12;
        --year;
    }
    // Mends a day the shorter month lacks (31 March named no date): held to its last day.
    const int lastDay = DaysInMonth(month, year);
    const cDateTime back(year, month, date.GetDay() > lastDay ? lastDay : date.GetDay());
    const uint32_t backMinutes = back.GetMinutes();
    // A date that has no valid minute count shows nothing rather than a wrong day.
    if (backMinutes == cDateTime::kInvalidMinutes) return 0;
    return ShowDate(request, backMinutes, kDateLayoutShort, &back);
}

// Works on the last two digits of the year: 2005 with yearsBack 0 gives "05-06". For 2000 with
// yearsBack 1, y is -1, so the halves are 99 % 100 and 100 % 100, giving "99-00".
int32_t SeasonLabel(cUI_FieldRequest& request, int32_t yearsBack)
{
    uint32_t minutes = 0;
    cDateTime date;
    if (!Now(minutes, date)) return 0;
    const int32_t y = date.GetYear() % 100 - yearsBack;
    // Mends the century's turn, which printed "-1" or "100": the two digits wrap.
    std::snprintf(request.text, sizeof request.text, "%02d-%02d", (y + 100) % 100, (y + 101) % 100);
    return 1;
}
int32_t ThisSeason(cUI_FieldRequest& request)
{
    return SeasonLabel(request, 0);
}
int32_t LastSeason(cUI_FieldRequest& request)
{
    return SeasonLabel(request, 1);
}

int32_t ListRowDate(cUI_FieldRequest& request)
{
    cUI_ListBinding* holder = request.widget != nullptr ? request.widget->GetValueHolder() : nullptr;
    // The row is read as an integer holding game minutes, so a list whose store is of another kind
    // is refused before GetIntItem is called.
    if (holder == nullptr || holder->GetStore() == nullptr || holder->GetStore()->GetKind() != 4) return 0;
    return ShowDate(request, static_cast<uint32_t>(holder->GetIntItem(request.optionIndex)), kDateLayoutListRow);
}

// --- linked widget numbers ----------------------------------------------------------------------------------

cUI_Base* LinkedWidget(const cUI_FieldRequest& request)
{
    return request.widget != nullptr ? request.widget->dataLink.GetLinkedElement() : nullptr;
}

// The linked widget's current item: a sheet's page, a selection box's option.
int32_t LinkedNumber(cUI_FieldRequest& request)
{
    cUI_Base* linked = LinkedWidget(request);
    if (linked == nullptr) return 0;
    request.value = linked->GetCurrentItem();
    std::snprintf(request.text, sizeof request.text, "%d", request.value);
    return 1;
}

// The linked widget's number when there is one; the placeholder text always.
int32_t LinkedNumberPlaceholder(cUI_FieldRequest& request)
{
    // The answer is ignored on purpose: with no linked widget the placeholder still appears. The
    // call must come before SetText, since LinkedNumber prints the number into the same text;
    // afterwards the number survives in the value alone.
    LinkedNumber(request);
    request.SetText("I DONT KNOW WHAT TO PUT HERE");
    return 1;
}

// The title of the linked spreadsheet's current page, when it has one.
int32_t LinkedPageName(cUI_FieldRequest& request)
{
    cUI_Base* linked = LinkedWidget(request);
    if (linked == nullptr) return 0;
    // The cast gives null for a linked widget that isn't a spreadsheet. Then, as with a sheet
    // without a current page, the text is left unchanged and the field still answers 1.
    const auto* sheet = dynamic_cast<const cUIP_SpreadSheet*>(linked);
    if (const cUIP_ColumnSet* page = sheet != nullptr ? sheet->GetCurrentPage() : nullptr)
        request.SetText(page->title.c_str());
    return 1;
}

// --- staff hire ---------------------------------------------------------------------------------------------

int32_t MissingStaffRole(cUI_FieldRequest& request)
{
    request.value = g_MissingStaffKind;
    if (g_MissingStaffKind == kKindScout) request.SetText(GetInterfaceText(529));
    else if (g_MissingStaffKind == kKindCoach) request.SetText(GetInterfaceText(528));
    else if (g_MissingStaffKind == kKindPhysio) request.SetText(GetInterfaceText(530));
    return 1;
}

cClub* UserClub()
{
    if (g_GameCore == nullptr) return nullptr;
    return g_GameCore->users.GetCurrentClubRef().GetClub();
}

// Fills the holder's list with staff of the missing kind. The store must be made before its
// reference list can be fetched, and the list needs room, here for 15 entries, before it is
// filled. Without a holder, a store, the room or a user's club the answer is 0.
int32_t HireCandidates(cUI_FieldRequest& request)
{
    if (request.holder == nullptr || request.holder->MakeStore(1) == 0) return 0;
    RecordRefList* list = request.holder->GetRefList();
    if (list == nullptr || list->Allocate(15) == 0 || UserClub() == nullptr) return 0;
    cClubPersonnel::ListStaffForHire(static_cast<uint16_t>(g_MissingStaffKind), *list);
    request.resultRef = request.inputRef;
    return 1;
}

// Shows the hire label for one candidate and, when pressed, signs him for the user's club. Label
// and result reference are set before the press is tested, so a plain draw gets them too.
int32_t HireCandidate(cUI_FieldRequest& request)
{
    cClub* club = UserClub();
    if (club == nullptr) return 0;
    request.SetText(GetInterfaceText(kHireText));
    request.resultRef = g_GameCore->users.GetCurrentClubRef();
    if (!request.IsActivated()) return 1;
    const RecordRef candidate = request.inputRef;
    // Index 0 marks an empty reference and hires nobody. The hire call follows the candidate's own
    // kind, not g_MissingStaffKind, so a record always goes to the matching role.
    if (candidate.index != 0)
    {
        if (candidate.kind == kKindScout) club->Personnel().HireScout(candidate);
        else if (candidate.kind == kKindCoach) club->Personnel().HireCoach(candidate);
        else if (candidate.kind == kKindPhysio) club->Personnel().HirePhysio(candidate);
    }
    g_MissingStaffKind = 0;
    return 1;
}

// --- bookmarks ----------------------------------------------------------------------------------------------

struct PageMark
{
    uint32_t node = 0;
    RecordRef record;
    cUI_Bookmarks* bookmarks = nullptr;
};

PageMark MarkOf(const cUI_FieldRequest& request)
{
    PageMark mark;
    const cUI_Scene* page = request.widget != nullptr ? request.widget->scene : nullptr;
    // The null bookmark pointer left here is what tells callers the page can't be marked; both
    // bookmark fields then show it as not bookmarked.
    if (page == nullptr || g_UIRoot == nullptr) return mark;
    if (page->flowNode != nullptr) mark.node = page->flowNode->GetId();
    mark.record = page->dataHandle;
    mark.bookmarks = &g_UIRoot->flow.bookmarks;
    return mark;
}

int32_t BookmarkState(cUI_FieldRequest& request)
{
    const PageMark mark = MarkOf(request);
    // Find answers a position, so 0 is a hit and a negative number means absent.
    const bool marked = mark.bookmarks != nullptr && mark.bookmarks->Find(mark.node, mark.record) >= 0;
    request.value = marked ? 1 : 0;
    return ShowInterfaceText(request, marked ? kBookmarkedText : kNotBookmarkedText);
}

int32_t BookmarkToggle(cUI_FieldRequest& request)
{
    const PageMark mark = MarkOf(request);
    bool marked = mark.bookmarks != nullptr && mark.bookmarks->Find(mark.node, mark.record) >= 0;
    if (request.IsActivated() && mark.bookmarks != nullptr)
    {
        if (marked) mark.bookmarks->Remove(mark.node, mark.record);
        // Reads the old state to work out the new one. A page that was marked has just been
        // removed, so the test stops before Add and gives false; an unmarked page counts as marked
        // only if Add answers a position, so a refused add keeps the unmarked text.
        marked = !marked && mark.bookmarks->Add(mark.node, mark.record) >= 0;
    }
    request.value = marked ? 1 : 0;
    return ShowInterfaceText(request, marked ? kBookmarkedText : kNotBookmarkedText);
}

// --- fixed texts --------------------------------------------------------------------------------------------

template <int32_t TextId> int32_t FixedText(cUI_FieldRequest& request)
{
    return ShowInterfaceText(request, TextId);
}

// Expands to one Register call per index: 0 takes id 424, 1 takes 425 and so on. The ids must stay
// below 438, which StopFastForward uses, so there is room for 14 toggles.
template <size_t... I> void RegisterToggles(cUI_CallbackRegistry& registry, std::index_sequence<I...>)
{
    (registry.Register(kFrontEnd, 424 + static_cast<int32_t>(I), FrontEndToggle<static_cast<int32_t>(I)>), ...);
}
} // namespace

void RegisterFields_FrontEnd(cUI_CallbackRegistry& registry)
{
    registry.Register(kFrontEnd, 223, CurrentDateFull);
    registry.Register(kFrontEnd, 414, ListRowDate);
    RegisterToggles(registry, std::make_index_sequence<kFrontEndToggleCount>());
    registry.Register(kFrontEnd, 438, StopFastForward);
    registry.Register(kFrontEnd, 499, LevelA);
    registry.Register(kFrontEnd, 500, LevelB);
    registry.Register(kFrontEnd, 501, MatchSpeed);
    registry.Register(kFrontEnd, 504, SoundVolume);
    registry.Register(kFrontEnd, 502, PlayerPopups);
    registry.Register(kFrontEnd, 503, EventPopups);
    registry.Register(kFrontEnd, 531, LinkedPageName);
    registry.Register(kFrontEnd, 661, MatchPlayButton);
    registry.Register(kFrontEnd, 662, MatchStopButton);
    registry.Register(kFrontEnd, 663, MatchActions);
    registry.Register(kFrontEnd, 1031, LinkedNumber);
    registry.Register(kFrontEnd, 1032, LinkedNumberPlaceholder);
    registry.Register(kFrontEnd, 1039, FixedText<492>);
    registry.Register(kFrontEnd, 1041, FixedText<493>);
    registry.Register(kFrontEnd, 1042, FixedText<494>);
    registry.Register(kFrontEnd, 1043, FixedText<495>);
    registry.Register(kFrontEnd, 1044, FixedText<496>);
    registry.Register(kFrontEnd, 1055, CurrentDateShort);
    registry.Register(kFrontEnd, 1056, MonthBack);
    registry.Register(kFrontEnd, 1057, ThisSeason);
    registry.Register(kFrontEnd, 1058, LastSeason);
    registry.Register(kFrontEnd, 1059, MissingStaffRole);
    registry.Register(kFrontEnd, 1060, HireCandidates);
    registry.Register(kFrontEnd, 1061, HireCandidate);
    registry.Register(kFrontEnd, 1078, FixedText<535>);
    registry.Register(kFrontEnd, 1079, FixedText<536>);
    registry.Register(kFrontEnd, 1080, FixedText<537>);
    registry.Register(kFrontEnd, 1081, FixedText<538>);
    registry.Register(kFrontEnd, 1082, FixedText<539>);
    registry.Register(kFrontEnd, 1113, BookmarkState);
    registry.Register(kFrontEnd, 1112, BookmarkToggle);
    registry.Register(kFrontEnd, 1114, SkipUserMatches);
}

// Kept apart from the main registration, so both must be called for the whole category to be
// bound.
void RegisterFields_QuickStart(cUI_CallbackRegistry& registry)
{
    registry.Register(kFrontEnd, 215, NormalGame);
    registry.Register(kFrontEnd, 216, QuickGame);
}
