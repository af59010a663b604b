/*
 * Fills and animates the page that shows both line-ups of one fixture. On entry the fixture is
 * taken from the page's flow node, the page elements are looked up by name into one table, and
 * each side's markers get their colour, text and position with alpha 0. The per-frame call then
 * turns two page events into a fade mode that raises or lowers that alpha. Elements, fixture and
 * fade mode live in file-wide state shared by these steps, so entry has to come before the frames,
 * and leaving clears it all.
 */
#include "ui/screens/prematch_page.h"

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/lineup.h"
#include "game/clubs/tactics.h"
#include "game/competitions/fixture.h"
#include "game/match/match_engine.h"
#include "game/match/match_team.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/menu_callbacks.h"
#include "ui/screens/menu_questions.h"
#include "ui/screens/page_types.h"
#include "ui/screens/team_pitch.h"
#include "ui/widgets/ui_event.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kSides = 2, kSlots = 11;
// Per marker: the marker, its name and its number.
constexpr int32_t kPerMarker = 3;
// Indices into the element table, in the order NameStrings builds it: the hinge is 0, the 2 * 11 *
// 3 = 66 marker entries take 1 to 66, and the panels are 67 and 68. A change to the name order has
// to be made here too.
constexpr size_t kHinge = 0, kFirstMarker = 1, kHomePanel = kFirstMarker + kSides * kSlots * kPerMarker,
                 kAwayPanel = kHomePanel + 1;
constexpr int32_t kFadeHomeInEvent = 403, kSwitchToAwayEvent = 412;
constexpr float kMarkerZ = -0.1f;

// What Fade does each frame. kFadeToAway works on both sides at once: home goes out while away
// comes in.
enum eFade : int32_t
{
    kFadeNone,
    kFadeHomeIn,
    kFadeToAway,
};

cPageElements g_Elements;
RecordRef g_Fixture;
int32_t g_FadeMode = kFadeNone;

// The element names in table order: the hinge, then for home 1..11 and away 1..11 marker, name and number,
// then the two panels.
const std::vector<std::string>& NameStrings()
{
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> list = {"HINGE_FIXTURE"};
        for (const char* side : {"home", "away"})
            for (int32_t n = 1; n <= kSlots; ++n)
            {
                // For home 1 this gives plyr_home_1, plyr_home_1_name and plyr_home_1_number at
                // indices 1 to 3; away 1 starts at 34.
                const std::string marker = std::string("plyr_") + side + "_" + std::to_string(n);
                list.insert(list.end(), {marker, marker + "_name", marker + "_number"});
            }
        list.insert(list.end(), {"HOME_PLAYERS", "AWAY_PLAYERS"});
        return list;
    }();
    return names;
}

// The same names as plain pointers, as the element lookup takes them. They point into the static
// strings of NameStrings, which stay valid because that list is not changed once built.
const std::vector<const char*>& Names()
{
    static const std::vector<const char*> names = []
    {
        std::vector<const char*> list;
        for (const std::string& name : NameStrings())
            list.push_back(name.c_str());
        return list;
    }();
    return names;
}

// Side 0 is home and 1 away, slot runs from 0 to 10, and part is 0 marker, 1 name, 2 number. Side
// 1, slot 0, part 0 gives 1 + 11 * 3 = 34.
size_t MarkerSlot(int32_t side, int32_t slot, int32_t part)
{
    return kFirstMarker + static_cast<size_t>((side * kSlots + slot) * kPerMarker + part);
}

// The fade mode has to go back to none as well, or the next entry would start fading before its
// event runs.
void ResetPage()
{
    g_Elements = cPageElements();
    g_Fixture = RecordRef();
    g_FadeMode = kFadeNone;
}

// The side's tactic: its club manager's current one (a human manager keeps his own tactic table), else the
// engine side's.
const cTactic* SideTactic(const cClub& club, const cMatchTeam* team, const cTactics** table)
{
    const RecordRef managerRef = club.Personnel().GetManagerRef();
    if (managerRef.IsOfKind(kKindUser))
        if (cUserManager* user = managerRef.GetUser())
        {
            *table = nullptr;
            // The null table set above tells LayOutSide that this is a human manager's own tactic,
            // so it takes the formation's layout from the user and the players from this tactic.
            return user->GetTacticSlot(user->GetTacticRef().index);
        }
    *table = &g_GameCore->tactics;
    if (const cManager* manager = managerRef.IsManager() ? managerRef.GetManager() : nullptr)
        return g_GameCore->tactics.GetSlot(manager->GetTacticRef().index);
    return team != nullptr ? team->GetTactic() : g_GameCore->tactics.GetSlot(club.GetTacticRef().index);
}

// The player of line-up slot g: the engine side's while the engine holds this fixture; else the human
// manager's own choice, his tactic (the club's copy is brought in step with it only as the match is set up,
// so a change made on the tactics page shows here at once), or the club's selection.
RecordRef SlotPlayer(const cClub& club, const cMatchTeam* team, const cTactic* ownTactic, int32_t g)
{
    if (team != nullptr) return team->Player(g).GetPerson();
    if (ownTactic != nullptr) return ownTactic->GetPlayer(g);
    const cLineup* lineup = club.GetLineup();
    return lineup != nullptr ? lineup->GetStarter(g).player : RecordRef();
}

// Sets alpha to 0 along with the colour, so whatever is laid out stays invisible until FadeSide
// raises it.
void SetCorners(cUI_Base* element, const cUI_Colour& colour)
{
    if (element == nullptr) return;
    for (cUI_Colour& corner : element->colours)
        corner = {0, colour.r, colour.g, colour.b};
    element->flags |= cUI_Base::kColourDirty;
}

// 0 when the side's tactic gives no formation (the side is not laid out).
int32_t LayOutSide(const cFixture& fixture, int32_t side)
{
    cClub* club = side == 0 ? fixture.GetHomeClub() : fixture.GetAwayClub();
    if (club == nullptr) return 0;
    cMatchEngine& engine = g_GameCore->matchEngine;
    // The engine's team counts only while the engine holds this very fixture object; otherwise
    // team is null and the line-up comes from the tactic or the club.
    const cMatchTeam* team = engine.GetFixture() == &fixture ? &engine.GetTeam(side) : nullptr;
    const cTactics* table = nullptr;
    const cTactic* tactic = SideTactic(*club, team, &table);
    if (tactic == nullptr) return 0;
    int32_t formation = FormationFromShape(tactic->GetShape(), tactic->GetVariant());
    // A shape with no formation for its variant falls back to variant 0; below 1 means none was
    // found.
    if (formation < 1) formation = FormationFromShape(tactic->GetShape(), 0);
    if (formation < 1) return 0;
    // The formation number doubles as a slot index: the tactic in that slot, from the table the
    // side's tactic came from or from the user, supplies the position codes that colour the
    // markers.
    const cTactic* layout = nullptr;
    if (table != nullptr)
        layout = table->GetSlot(formation);
    else if (cUserManager* user = club->Personnel().GetManagerRef().GetUser())
        layout = user->GetTacticSlot(formation);
    if (layout == nullptr) return 0;
    const cUI_Base* panel = g_Elements.Get(side == 0 ? kHomePanel : kAwayPanel);
    const float w = panel != nullptr ? panel->GetWorldWidth() : 0.0f, h = panel != nullptr ? panel->GetWorldHeight() : 0.0f;
    for (int32_t g = 0; g < kSlots; ++g)
    {
        cUI_Base* marker = g_Elements.Get(MarkerSlot(side, g, 0));
        cUI_Base* name = g_Elements.Get(MarkerSlot(side, g, 1));
        cUI_Base* number = g_Elements.Get(MarkerSlot(side, g, 2));
        SetCorners(marker, PositionUIColour(layout->Place(g).code));
        // Mends unreadable names: on the panel's green the marker's dark outline colour cannot be read.
        SetCorners(name, g_UIColourWhite);
        SetCorners(number, g_MarkerOutlineColour);
        // A slot without a player keeps the texts its elements already have; only colour and
        // position are set.
        if (const cPlayer* player = SlotPlayer(*club, team, table == nullptr ? tactic : nullptr, g).GetPlayer())
        {
            // The surname alone: markers of neighbouring lines stand closer than an initial and surname are long.
            if (name != nullptr) name->SetText(player->GetSurname());
            char text[16];
            std::snprintf(text, sizeof text, "%d", WornShirtNumber(*player));
            if (number != nullptr) number->SetText(text);
        }
        cMatchSlotRef cell;
        GetFormationSlotCell(formation, g, side, cell);
        if (marker == nullptr || !cell.IsSet()) continue;
        // Cell row runs across the panel in 17ths and column down its height in 11ths, both
        // measured from the panel's centre, with a fixed shift and cut to whole units. With w =
        // 340, row 8 gives 160 - 170 + 17 = 7; with h = 220, column 5 gives 100 - 110 + 20 = 10.
        marker->position[0] = std::trunc(w * static_cast<float>(cell.row) / 17.0f - w / 2.0f + 17.0f);
        marker->position[1] = std::trunc(h * static_cast<float>(cell.column) / 11.0f - h / 2.0f + 20.0f);
        marker->position[2] = kMarkerZ;
        marker->flags |= cUI_Base::kTransformDirty;
    }
    return 1;
}

int32_t Enter(cUI_Base* element)
{
    // Without a flow node the fixture already held is kept; a node that carries something other
    // than a fixture refuses the entry.
    const cFR_Menu* node = element != nullptr && element->scene != nullptr ? element->scene->flowNode : nullptr;
    if (node != nullptr)
    {
        if (!node->dataHandle.IsOfKind(kKindFixture)) return 0;
        g_Fixture = node->dataHandle;
    }
    const cFixture* fixture = g_GameCore != nullptr ? g_Fixture.GetFixture() : nullptr;
    if (fixture == nullptr) return 0;
    const std::vector<const char*>& names = Names();
    // Has to run before LayOutSide, which reaches panels and markers only through this table.
    g_Elements.Find(element, names);
    g_Elements.With(kHinge, [fixture](cUI_Base& hinge) {
        hinge.dataLink.inputRecord = fixture->GetRef();
        hinge.SetDataHandle(fixture->GetRef());
    });
    g_PreMatchFixture = fixture->GetRef();
    // The result is ignored on purpose: a side without a formation is skipped and the page still
    // opens with the other.
    for (int32_t side = 0; side < kSides; ++side)
        LayOutSide(*fixture, side);
    return 1;
}

// Stops the event when it runs: true then.
bool TakeEvent(cUI_Base& element, int32_t id)
{
    // Stopping the event makes it count once, so a later frame does not set the fade mode again
    // from the same run.
    cUI_Event* event = element.events != nullptr ? element.events->FindEvent(id) : nullptr;
    if (event == nullptr || !event->running) return false;
    element.RunEvent(id, false);
    return true;
}

// Moves each corner's alpha by the fraction t of what is left to the goal, so the change slows
// down as it nears it. From 0 with t = 0.2 the first steps are 51 and then 91, as fractions are
// cut off.
void FadeSide(int32_t side, bool in, float t)
{
    for (int32_t g = 0; g < kSlots; ++g)
        for (int32_t part = 0; part < kPerMarker; ++part)
            g_Elements.With(MarkerSlot(side, g, part), [in, t](cUI_Base& element) {
                element.flags |= cUI_Base::kColourDirty;
                for (cUI_Colour& corner : element.colours)
                {
                    const float goal = in ? 255.0f : 0.0f;
                    corner.a = static_cast<uint8_t>(corner.a + (goal - corner.a) * t);
                }
            });
}

void Fade()
{
    const float factor = g_UIRoot != nullptr ? g_UIRoot->clock.GetFrameFactor() : 1.0f;
    // The frame factor is held between 0.1 and 1, so a frame covers 2 to 20 percent of the
    // remaining way, however long it took.
    const float t = std::clamp(factor, 0.1f, 1.0f) * 0.2f;
    // Both events are looked for on the first home marker alone. If both run in one frame the
    // switch to away wins, as it is tested last.
    if (cUI_Base* first = g_Elements.Get(MarkerSlot(0, 0, 0)); first != nullptr && first->events != nullptr)
    {
        if (TakeEvent(*first, kFadeHomeInEvent)) g_FadeMode = kFadeHomeIn;
        if (TakeEvent(*first, kSwitchToAwayEvent)) g_FadeMode = kFadeToAway;
    }
    if (g_FadeMode == kFadeHomeIn) FadeSide(0, true, t);
    if (g_FadeMode == kFadeToAway)
    {
        FadeSide(0, false, t);
        FadeSide(1, true, t);
    }
}
} // namespace

// Mode 0 enters, 1 runs each frame and 2 leaves. Only entering can return 0; a call that
// PageFunctionMayRun turns down does nothing and returns 1.
int32_t MenuCB_PreMatch(cUI_Base* element, int32_t mode)
{
    if (!PageFunctionMayRun(element, mode)) return 1;
    switch (mode)
    {
    case 0: return Enter(element);
    case 1: Fade(); return 1;
    case 2: ResetPage(); return 1;
    default: return 1;
    }
}
