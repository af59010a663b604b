#include "ui/screens/tactics_page.h"

#include "game/clubs/club.h"
#include "game/clubs/lineup.h"
#include "game/clubs/tactics.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/match/match_engine.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_picture.h"
#include "ui/runtime/ui_resources.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_sprite.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_text.h"
#include "ui/screens/menu_callbacks.h"
#include "ui/screens/staff_pages.h"
#include "ui/screens/team_pitch.h"
#include "ui/screens/team_selection_fields.h"
#include "ui/widgets/uip_tablist.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace
{
enum eSlot : size_t
{
    kTabs,
    kRoles,
    kCaptain, // the seven set-piece selectors in role order
    kPenaltyTaker = kCaptain + 6,
    kFormation,
    kPlayingStyle,
    kPassingStyle,
    kMarking,
    kAnimsPassing,
    kAnimsMarking,
    kPatientPassing, // the passing animations of options 0..3
    kManMarking = kPatientPassing + 4, // the marking animations of options 0..1
    kFirstMarker = kManMarking + 2,
    kPanel = kFirstMarker + kTacticsMarkers,
    kCompareTop,
    kCompareBottom,
    kSlotCount,
};
constexpr std::array<const char*, kSlotCount> kNames = {
    "PCTL_TABS", "TAB3_ROLES", "PCSB_captain", "PCSB_corners_left", "PCSB_corners_right",
    "PCSB_free_kick_(left)", "PCSB_free_kick_(right)", "PCSB_free_kick_(centre)", "PCSB_penalty_taker",
    "PCSB_formation", "PCSB_playing_style", "PCSB_passing_style", "PCSB_marking", "ANIMS_PASSING_STYLE",
    "ANIMS_MARKING_STYLES", "PATIENT_PASSING", "DIRECT_PASSING", "LONG_PASSING", "COUNTER_ATTACK", "MAN_MARKING",
    "ZONAL", "formation_player_1", "formation_player_2", "formation_player_3", "formation_player_4",
    "formation_player_5", "formation_player_6", "formation_player_7", "formation_player_8", "formation_player_9",
    "formation_player_10", "formation_player_11", "MENU_FORMATION_PLAYERS", "MENU_COMPARE_TURN_OFF_GTM",
    "MENU_COMPARE_TURN_OFF_BTM"};
constexpr int32_t kRolesTab = 3;
constexpr int32_t kShowAnimationEvent = 401;
constexpr float kEasingWeight = 0.1f;
// The markers' art on texture page 2: the outline, then the body in the position's colour.
constexpr float kOutline[4] = {224, 178, 254, 208}, kBody[4] = {224, 210, 254, 240};
constexpr int32_t kMarkerFont = 3;
constexpr float kNumberBaseline = 9.0f;
// Where a marker's element stands against its place on the panel.
constexpr float kPlaceOffsetX = 93.0f, kPlaceOffsetY = 155.0f, kMarkerZ = -0.1f;

cPageElements g_Elements;
PitchMarker g_Markers[kTacticsMarkers];
int32_t g_RolesInitialised = 0;

cUI_Base* Element(size_t slot)
{
    return g_Elements.Get(slot);
}

void ResetPage()
{
    g_Elements = cPageElements();
    for (PitchMarker& marker : g_Markers)
        marker.element = nullptr;
    g_RolesInitialised = 0;
}

bool HasDrawing(const PitchMarker& marker)
{
    return marker.sprite.GetMesh() != nullptr;
}

void ReleaseDrawing(PitchMarker& marker, float size)
{
    marker.sprite.Reset();
    if (auto* picture = dynamic_cast<cUI_Texture*>(marker.element)) picture->SetImage(nullptr, size, size);
}

// The marker's drawing: outline, body in the position colour, the shirt number centred over them. The
// element shows the sprite at the drawn size.
void DrawMarker(PitchMarker& marker, const cUI_Colour& colour, int32_t number)
{
    const Quarry_lib::qrTextureRef page = MarkerArtPage();
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    batch.Add(MarkerArtQuad(kOutline, page, g_MarkerOutlineColour));
    batch.Add(MarkerArtQuad(kBody, page, colour));
    if (cFont_Font* font = GetUIFont(kMarkerFont))
    {
        char text[16];
        std::snprintf(text, sizeof text, "%d", number);
        int32_t advance = 0;
        font->drawOffsetX = std::trunc((kOutline[2] - kOutline[0] - font->GetTextWidth(text)) / 2);
        font->DrawLine(text, kNumberBaseline, g_UIColourWhite, advance);
        font->drawOffsetX = 0.0f;
    }
    float x = 0, y = 0, w = 0, h = 0;
    batch.GetBounds(x, y, w, h);
    batch.Flush(marker.sprite);
    if (auto* picture = dynamic_cast<cUI_Texture*>(marker.element)) picture->SetImage(&marker.sprite, w, h);
}

// Marker n for the player in place n of the tactic: the place's colour, his shirt number.
void DrawPlaceMarker(const cTactic& tactic, int32_t n)
{
    PitchMarker& marker = g_Markers[n];
    if (HasDrawing(marker)) ReleaseDrawing(marker, 8.0f);
    const cPlayer* player = marker.record.GetPlayer();
    DrawMarker(marker, PositionUIColour(tactic.Place(n).code), player != nullptr ? WornShirtNumber(*player) : 0);
}

// The markers of the active tactic's line-up, up to its first place without a player.
void BuildMarkers()
{
    const cTactic* tactic = GetUserActiveTactic();
    for (int32_t n = 0; tactic != nullptr && n < kTacticsMarkers; ++n)
    {
        g_Markers[n].record = tactic->GetPlayer(n);
        if (!g_Markers[n].record.IsOfKind(kKindPlayer)) break;
        DrawPlaceMarker(*tactic, n);
    }
    g_FormationChanged = 0;
}

void ReleaseMarkers()
{
    for (PitchMarker& marker : g_Markers)
        if (HasDrawing(marker)) ReleaseDrawing(marker, 0.0f);
}

// A swap on the line-up list changes who stands in a place without changing the formation: the marker of each
// place whose player changed is drawn for the new one. A place emptied or filled moves where the markers
// stop, so they are all built again.
void FollowLineup()
{
    const cTactic* tactic = GetUserActiveTactic();
    for (int32_t n = 0; tactic != nullptr && n < kTacticsMarkers; ++n)
    {
        PitchMarker& marker = g_Markers[n];
        const RecordRef person = tactic->GetPlayer(n);
        const bool player = person.IsOfKind(kKindPlayer);
        if (person != marker.record)
        {
            if (!player || !marker.record.IsOfKind(kKindPlayer))
            {
                ReleaseMarkers();
                BuildMarkers();
                return;
            }
            marker.record = person;
            DrawPlaceMarker(*tactic, n);
        }
        if (!player) return;
    }
}

// A user's tactic that names fewer than the sixteen is completed from his club's selection for the
// competition in hand (the live match's, else the league's). True when it was.
bool CompleteLineup()
{
    cUserManager* user = GetCurrentUserManager();
    cClub* club = user != nullptr ? g_GameCore->users.GetCurrentClubRef().GetClub() : nullptr;
    if (club == nullptr) return false;
    RecordRef competition = club->GetLeagueRef();
    if (const cFixture* fixture = g_GameCore->matchEngine.GetFixture())
        if (const cPnPComp* comp = fixture->GetPnPComp()) competition = comp->GetRef();
    cTactic* tactic = GetUserActiveTactic();
    if (tactic != nullptr && tactic->CountPlayers() >= cTactic::kPlaceCount + cTactic::kSubstituteCount)
        return false;
    user->EnsureLineupComplete(competition);
    if (tactic != nullptr) tactic->CopyFromLineup(club->GetRef());
    return true;
}

// What he chose on the page becomes his club's selection as he leaves it: the quick simulator plays the club's
// selection when he skips a match (the live match takes it from his tactic as the match is set up).
void HandSelectionToClub()
{
    cTactic* tactic = g_GameCore != nullptr ? GetUserActiveTactic() : nullptr;
    cClub* club = tactic != nullptr ? g_GameCore->users.GetCurrentClubRef().GetClub() : nullptr;
    if (club != nullptr && club->GetLineup() != nullptr) club->GetLineup()->SetFromTactic(tactic);
}

// The page's lists and labels read the tactic again: the line-up list and its role labels were fetched
// before the page function ran, or before the formation changed.
void RefetchPage(cUI_Base& element)
{
    if (element.scene != nullptr) element.scene->refreshAll = 1;
}

int32_t Enter(cUI_Base* element)
{
    if (element == nullptr) return 0;
    if (g_GameCore != nullptr && CompleteLineup()) RefetchPage(*element);
    ResetPage();
    g_Elements.Find(element, kNames);
    for (int32_t n = 0; n < kTacticsMarkers; ++n)
        g_Markers[n].element = Element(kFirstMarker + static_cast<size_t>(n));
    g_Elements.With(kPanel, [](cUI_Base& panel) { panel.SetShown(1); });
    for (size_t slot = kPatientPassing; slot < kFirstMarker; ++slot)
        g_Elements.With(slot, [](cUI_Base& animation) { animation.SetShown(0); });
    BuildMarkers();
    return 1;
}

// Of the animations, only the chosen option's shows; it starts as it appears.
void ShowOnlyAnimation(size_t first, size_t count, const cUI_Base* selector)
{
    if (selector == nullptr) return;
    for (size_t i = 0; i < count; ++i)
    {
        cUI_Base* animation = Element(first + i);
        if (animation == nullptr) continue;
        const bool chosen = static_cast<int32_t>(i) == selector->selection;
        if (!chosen && animation->IsShown()) animation->SetShown(0);
        if (chosen && !animation->IsShown())
        {
            animation->SetShown(1);
            animation->RunEvent(kShowAnimationEvent, true);
        }
    }
}

void ShowInRoles(const RecordRef& record)
{
    cUI_Base* roles = Element(kRoles);
    if (roles == nullptr) return;
    roles->SetDataHandle(record);
    roles->flags |= cUI_Base::kDataChanged;
}

void FollowRoles()
{
    const auto* tabs = dynamic_cast<const cUIP_TabList*>(Element(kTabs));
    const cUI_Base* captain = Element(kCaptain);
    if (tabs != nullptr && tabs->GetCurrentTab() == kRolesTab && g_RolesInitialised == 0 && captain != nullptr &&
        captain->dataHandle.IsOfKind(kKindPlayer))
    {
        g_RolesInitialised = 1;
        ShowInRoles(captain->dataHandle);
    }
}

void FollowFocusedSetPiece()
{
    const cUI_Base* roles = Element(kRoles);
    if (roles == nullptr) return;
    for (size_t slot = kCaptain; slot <= kPenaltyTaker; ++slot)
    {
        const cUI_Base* selector = Element(slot);
        if (selector == nullptr || (selector->flags2 & cUI_Base::kFocused) == 0) continue;
        if (selector->dataHandle != roles->dataHandle) ShowInRoles(selector->dataHandle);
        return;
    }
}

void GlideMarkers()
{
    const cTactic* tactic = GetUserActiveTactic();
    const cUI_Base* panel = Element(kPanel);
    if (tactic == nullptr || panel == nullptr) return;
    const float w = panel->GetWorldWidth(), h = panel->GetWorldHeight();
    for (int32_t n = 0; n < kTacticsMarkers; ++n)
    {
        PitchMarker& marker = g_Markers[n];
        if (!HasDrawing(marker) || marker.element == nullptr) continue;
        cMatchSlotRef cell;
        GetFormationSlotCell(tactic->GetRef().index, n, 0, cell);
        const float target[2] = {w * (static_cast<float>(cell.column) * (1.0f / 11.0f)),
                                 h * (static_cast<float>(16 - cell.row) * (1.0f / 17.0f))};
        marker.position[0] = CosineInterpolate(marker.position[0], target[0], kEasingWeight);
        marker.position[1] = CosineInterpolate(marker.position[1], target[1], kEasingWeight);
        marker.position[2] = kMarkerZ;
        marker.element->position[0] = std::trunc(marker.position[0]) - kPlaceOffsetX;
        marker.element->position[1] = std::trunc(marker.position[1]) - kPlaceOffsetY;
        marker.element->position[2] = kMarkerZ;
        marker.element->flags |= cUI_Base::kTransformDirty | cUI_Base::kChanged;
    }
}

void Update(cUI_Base& element)
{
    g_MatchBackFromTactics = 1;
    // Back ends a comparison as the comparison pages do; Delete ends it through the shown one of the two buttons.
    if (CancelPlayerComparison() == 0 && g_LastReleasedInput == kInputDelete)
    {
        g_LastReleasedInput = 0;
        for (size_t slot : {kCompareTop, kCompareBottom})
            if (cUI_Base* button = Element(slot); button != nullptr && button->IsShown())
            {
                button->Activate();
                return;
            }
    }
    FollowRoles();
    ShowOnlyAnimation(kPatientPassing, 4, Element(kPassingStyle));
    ShowOnlyAnimation(kManMarking, 2, Element(kMarking));
    FollowFocusedSetPiece();
    if (g_FormationChanged != 0)
    {
        ReleaseMarkers();
        BuildMarkers();
        RefetchPage(element);
    }
    FollowLineup();
    GlideMarkers();
}
} // namespace

int32_t MenuCB_Tactics(cUI_Base* element, int32_t mode)
{
    if (!PageFunctionMayRun(element, mode)) return 1;
    switch (mode)
    {
    case kUIMessagePageReentered: BuildMarkers(); return 1;
    case 0: return Enter(element);
    case 1: Update(*element); return 1;
    case 2:
        HandSelectionToClub();
        ReleaseMarkers();
        ResetPage();
        return 1;
    default: return 1;
    }
}

const PitchMarker& GetTacticsMarker(int32_t n)
{
    return g_Markers[n];
}

float TacticsMarkerEasing()
{
    return CosineInterpolate(0.0f, 1.0f, kEasingWeight);
}
