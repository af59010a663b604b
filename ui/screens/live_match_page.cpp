/*
 * Runs the page on which the user watches a match: it steps the match engine, draws the players as
 * numbered shirts on a pitch diagram, raises notices and plays the crowd. Entering finds the
 * elements by name, builds the markers and opens the actions menu. An update turns button presses
 * into changes of the run state, refreshes the screen and advances the engine while g_MatchRun is
 * set. Leaving writes the result, then resets the engine. One page object and the global match
 * flags hold the state between calls; updates and the writing of the result run under the game
 * step lock.
 */
#include "ui/screens/live_match_page.h"

#include "app/common/save_slot_file.h"
#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/match/match_engine.h"
#include "game/people/manager.h"
#include "game/people/person.h"
#include "game/people/player.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/kit_colours.h"
#include "game/world/game_texts.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_focus_list.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_picture.h"
#include "ui/runtime/ui_resources.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_sprite.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_text.h"
#include "ui/screens/field_request.h"
#include "ui/screens/front_end_fields.h"
#include "ui/screens/live_match_flags.h"
#include "ui/screens/menu_callbacks.h"
#include "ui/screens/team_pitch.h"
#include "ui/widgets/ui_event.h"
#include "ui/widgets/uip_button.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <string>

namespace
{
// --- the elements -------------------------------------------------------------------------------------------

enum Slot : size_t
{
    // A slot is the index of its element's name in kNames, so an entry added or moved here needs
    // the same change there. kSlotCount stays last because it sizes that table.
    kBall,
    kPitch,
    kPitchAlternative,
    kDimensions,
    kScoreBar,
    kScores,
    kTabs,
    kPossessionHome,
    kPossessionAway,
    kActions,
    kMaster,
    kGoalNotice,
    kGoalTime,
    kYellowNotice,
    kYellowTime,
    kRedNotice,
    kRedTime,
    kInjuryNotice,
    kStaffAlert,
    kAlertName,
    kAlertRole,
    kAlertText,
    kAlertPicture,
    kAlertPlayer,
    kAlertStaff,
    kAlertShirt,
    kAlertShorts,
    kSubstitution,
    kSubstitutionClub,
    kPitchButton,
    kPitchPitchButton,
    kBackButton,
    kSlotCount,
};
// The fixed size makes one name too many a compile error, but one too few would leave a null name
// at the end.
constexpr const char* kNames[kSlotCount] = {
    "ball",
    "MENU_PITCH",
    "L5",
    "HOG_DIMENSIONS",
    "MENU_SCOREBAR",
    "MENU_SCORES",
    "PCTL_TABS",
    "POSSESSION_HOME",
    "POSSESSION_AWAY",
    "MENU_ACTIONS",
    "MASTER",
    "MENU_GOAL_SCORED",
    "val_goal_time",
    "MENU_YELLOW_CARD",
    "val_yellow_card_time",
    "MENU_RED_CARD",
    "val_red_card_time",
    "MENU_INJURY",
    "MENU_STAFF_ALERT",
    "val_coach_name",
    "val_coach_role",
    "val_coach_text",
    "val_staff_pic",
    "MNU_PLAYER_SA",
    "MNU_STAFF_SA",
    "val_alert_player_shirt",
    "val_alert_player_shorts",
    "MENU_SUBSTITUTION",
    "val_substitution_clubname",
    "PCB_pitch",
    "PCB_pitch_pitch",
    "PCB_back",
};

// Sixteen markers a side are the eleven on the pitch, n 0 to 10, and five of the bench, n 11 to
// 15.
constexpr int32_t kMarkers = 16, kOnPitch = 11, kSubstitutionRows = 3;
// The engine's period states (half time, full time) and event codes the page acts on.
constexpr int32_t kPhaseHalfTime = 7, kPhaseFullTime = 13;
// The period states at which play moves on by itself (kick-offs, whistles, full time, the shoot-out).
constexpr int32_t kPlayingPhases[] = {2, 6, 8, 12, 13, 15, 16, 20, 22, 26, 27, 28};
// Named like the period states above, but compared with the codes of the event log and not with
// GetPeriodState.
constexpr int32_t kPhaseGoal = 55, kPhaseCaution = 64, kPhaseSendingOff = 65;
// The play phases of the walk off at a whistle and the wait after it.
constexpr int32_t kPhaseWalkOff = 4, kPhaseWalkedOff = 5;
// Numbers of UI events, looked up on an element by StartEvent; an element without the event is
// passed over.
constexpr int32_t kEventNotice = 538, kEventIn = 402, kEventIdle = 101, kEventShown = 401;
constexpr int32_t kEventStopConfirmed = 410, kEventLeave = 411;
// The staff alert's role line for a coach.
constexpr int32_t kCoachRoleText = 246;
constexpr uint32_t kRefreshFlag = 1u << 29;
// The goalkeeper's shirt; his number reads against the kit colour 7.
constexpr cUI_Colour kKeeperShirt{255, 40, 140, 0};
constexpr int32_t kKeeperNumberKit = 7;
// The markers' art on texture page 2 (left, top, right, bottom texels): the shadow outline drawn 2 pixels
// down and right, the trim and the shirt body 1 pixel right of it; the number in UI font 3 over them.
constexpr int32_t kMarkerFont = 3;
// The trim is 19 by 19 texels, and DrawMarker uses that size as the box in which it centres the
// number.
constexpr float kMarkerOutlineArt[4] = {169, 3, 191, 26}, kMarkerTrimArt[4] = {131, 3, 150, 22},
                kMarkerShirtArt[4] = {150, 3, 168, 22};

// The crowd: ambience, reactions and the sounds of events (the sound bank's samples).
constexpr int32_t kAmbience = 19;
// UpdateCrowd masks its draw with 7, so this table has to keep exactly eight entries.
constexpr int32_t kReactions[8] = {9, 10, 11, 12, 13, 14, 8, 15};
constexpr int32_t kSoundSlots = 20;

// What the page keeps between updates. The element pointers are looked up on entry and never freed
// here; the markers own the sprites that their picture elements show.
struct Page
{
    cPageElements elements;
    PitchMarker markers[2][kMarkers];
    // Per row of the substitution notice: on and off name, number and shirt elements.
    cUI_Base* substitutionRows[kSubstitutionRows][6] = {};
    // The engine's substitution slots already shown, by side.
    uint32_t substitutionsShown[2] = {};
    // The divisors in Place. They start at 1, not 0, and take the full extent of the engine's
    // pitch on entry.
    float pitchLength = 1.0f, pitchWidth = 1.0f;
    int32_t ambience = -1;
    int32_t reaction = -1;
    // Channels of the event sounds, with -1 for a free slot. They are spelled out because a plain
    // zero would read as channel 0 in use.
    int32_t sounds[kSoundSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    LiveMatchPageState state;
    bool entered = false;

    cUI_Base* Get(size_t slot) const { return elements.Get(slot); }
    bool Shown(size_t slot) const
    {
        // An element the page doesn't have counts as not shown, so a missing notice can never hold
        // up play.
        const cUI_Base* e = Get(slot);
        return e != nullptr && e->IsShown();
    }
    void Show(size_t slot, bool on) const
    {
        if (cUI_Base* e = Get(slot)) e->SetShown(on ? 1 : 0);
    }
    // The substitution notice is left out here, so callers that must wait for it test
    // kSubstitution as well.
    bool AnyNoticeShown() const
    {
        return Shown(kRedNotice) || Shown(kYellowNotice) || Shown(kGoalNotice) || Shown(kStaffAlert);
    }
};

Page g_Page;

// Null unless the engine has a fixture, so code that got its engine here may use GetFixture
// without a check of its own.
cMatchEngine* Engine()
{
    if (g_GameCore == nullptr || g_GameCore->matchEngine.GetFixture() == nullptr) return nullptr;
    return &g_GameCore->matchEngine;
}

// Running an event rewinds it to its start first, so a notice shown a second time plays from the
// beginning; stopping one leaves its timeline where it is.
void StartEvent(cUI_Base* element, int32_t id, bool run = true)
{
    if (element == nullptr || !element->events) return;
    if (cUI_Event* event = element->events->FindEvent(id))
    {
        if (run) event->timeline.SetTime(0.0f);
        event->SetRunning(run, element->handle);
    }
}

void SetText(cUI_Base* element, const char* text)
{
    // The type check is what makes the cast below valid; an element of another type is left as it
    // is.
    if (element == nullptr || element->GetType() != ui_page::kTypeText) return;
    static_cast<cUI_Text*>(element)->StoreText(text);
    element->flags |= cUI_Base::kChanged;
}

void SetNumberText(cUI_Base* element, int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    SetText(element, text);
}

std::string Upper(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // accented letters can have as plain chars.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void SetColours(cUI_Base* element, const cUI_Colour& colour)
{
    if (element == nullptr) return;
    for (cUI_Colour& corner : element->colours)
        corner = colour;
    element->flags |= cUI_Base::kColourDirty | cUI_Base::kChanged;
}

// The colour starts as opaque white, which is what remains if the lookup sets nothing.
cUI_Colour KitColour(int32_t code, bool contrast = false)
{
    int32_t a = 255, r = 255, g = 255, b = 255;
    if (contrast) GetKitContrastARGB(code, &a, &r, &g, &b);
    else GetKitColourARGB(code, &a, &r, &g, &b);
    return {static_cast<uint8_t>(a), static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// --- crowd sounds -------------------------------------------------------------------------------------------

SoundManager* Sound()
{
    return g_UIRoot != nullptr ? &g_UIRoot->sound : nullptr;
}

// A crowd reaction plays on a channel of its own and runs to its end, even past the page.
bool ReactionPlaying()
{
    SoundManager* sound = Sound();
    return sound != nullptr && g_Page.reaction >= 0 && sound->IsSamplePlaying(g_Page.reaction);
}

// The channel of an earlier reaction is overwritten, so the caller first makes sure that none is
// playing.
void PlayReaction(int32_t sample)
{
    if (SoundManager* sound = Sound()) g_Page.reaction = sound->PlaySample(sample, false, 0.4f);
}

void PlayInSlot(int32_t sample, float volume)
{
    // Counted before the sound system is looked at, so the count goes up even when nothing can be
    // played.
    ++g_Page.state.eventSounds;
    SoundManager* sound = Sound();
    if (sound == nullptr) return;
    // The first free slot takes the sound; with all twenty in use the sound is dropped.
    for (int32_t& channel : g_Page.sounds)
        if (channel < 0)
        {
            channel = sound->PlaySample(sample, false, volume);
            return;
        }
}

// The slots are set to -1 even without a sound system, so a second call, as happens on leaving,
// stops nothing twice. The reaction's channel is left alone.
void StopCrowd()
{
    SoundManager* sound = Sound();
    if (sound != nullptr && g_Page.ambience >= 0) sound->StopSample(g_Page.ambience);
    g_Page.ambience = -1;
    for (int32_t& channel : g_Page.sounds)
    {
        if (sound != nullptr && channel >= 0) sound->StopSample(channel);
        channel = -1;
    }
}

// The sound of the first event that arrived since the last one voiced; the crowd's draws come from the UI's
// own generator, so watching a match never moves the game's.
void VoiceEvents(const cMatchEngine& engine)
{
    const int32_t count = engine.GetEventLogCount();
    // Both UpdateCrowd and EventNotices come here, possibly in the same update; the second call
    // finds nothing new and stays silent.
    if (g_Page.state.nextVoiced >= count) return;
    const int32_t code = engine.GetEventLogEntry(g_Page.state.nextVoiced).Code();
    // Jumps to the end of the log: if it grew from 4 entries to 7, entry 4 is voiced and entries 5
    // and 6 are passed over.
    g_Page.state.nextVoiced = count;
    const auto cheer = [] { return UIRandom(3) == 1 ? 5 : 4; };
    switch (code)
    {
    case 3:
    case 5: PlayInSlot(17, 0.2f); break;
    case 18:
    case 43: PlayInSlot(cheer(), 0.2f); break;
    case 51: PlayInSlot(8, 0.2f); break;
    case kPhaseGoal:
        // A goal takes two slots at once, one for its own sound and one for the cheer over it.
        PlayInSlot((UIRandom(2) & 1) != 0 ? 6 : 7, 0.2f);
        PlayInSlot(cheer(), 0.2f);
        break;
    case 56:
    case 57:
    case 58:
    case 59: PlayInSlot((UIRandom(2) & 1) != 0 ? 3 : 16, 0.2f); break;
    default: break;
    }
}

void UpdateCrowd(const cMatchEngine& engine)
{
    // Finished channels are freed even while the clock stands, so the slots are ready again when
    // play goes on.
    if (SoundManager* sound = Sound())
        for (int32_t& channel : g_Page.sounds)
            if (channel >= 0 && !sound->IsSamplePlaying(channel)) channel = -1;
    if (g_MatchRun == 0) return;
    // A draw below 20 out of 1000 starts a reaction, and only if none is playing. The mask keeps
    // the index within the eight entries whatever the draw gives.
    if (UIRandom(1000) < 20 && !ReactionPlaying()) PlayReaction(kReactions[UIRandom(8) & 7]);
    VoiceEvents(engine);
}

// --- markers ------------------------------------------------------------------------------------------------

cMatchPlayer* MarkerPlayer(cMatchEngine& engine, int32_t side, int32_t n)
{
    cMatchTeam& team = engine.GetTeam(side);
    // Marker 10 is the last player on the pitch; marker 11 is bench player 0 and marker 15 bench
    // player 4.
    return n < kOnPitch ? &team.Player(n) : &team.BenchPlayer(n - kOnPitch);
}

void ReleaseMarker(PitchMarker& marker)
{
    // No mesh means nothing was drawn, so a marker can be released any number of times.
    if (marker.sprite.GetMesh() == nullptr) return;
    marker.sprite.Reset();
    // The picture was given this sprite's address, so it has to let go of it once the sprite is
    // emptied.
    if (auto* picture = dynamic_cast<cUI_Texture*>(marker.element)) picture->SetImage(nullptr, 0.0f, 0.0f);
}

// The marker's drawing: shadow, trim and shirt from page 2, the shirt number centred over the shirt; the
// element shows it at the drawn size (grown by `margin`).
void DrawMarker(PitchMarker& marker, const cUI_Colour& shirt, const cUI_Colour& trim, const cUI_Colour& number,
                int32_t shirtNumber, float margin)
{
    ReleaseMarker(marker);
    const Quarry_lib::qrTextureRef page = MarkerArtPage();
    cUI_QuadBatch& batch = GetUIQuadBatch();
    // The quad batch is shared, so whatever it still holds is dropped before this marker's quads
    // go in.
    batch.Reset();
    // The order of adding is the order of layers: shadow, trim, shirt, and then the number on top.
    batch.Add(MarkerArtQuad(kMarkerOutlineArt, page, g_MarkerOutlineColour, 2.0f, 2.0f));
    batch.Add(MarkerArtQuad(kMarkerTrimArt, page, trim));
    batch.Add(MarkerArtQuad(kMarkerShirtArt, page, shirt, 1.0f, 0.0f));
    if (cFont_Font* font = GetUIFont(kMarkerFont))
    {
        char text[16];
        std::snprintf(text, sizeof text, "%d", shirtNumber);
        int32_t advance = 0;
        const float across = kMarkerTrimArt[2] - kMarkerTrimArt[0], down = kMarkerTrimArt[3] - kMarkerTrimArt[1];
        // A number 9 pixels wide in the 19 pixel box starts at 5. Truncating keeps the glyphs on
        // whole pixels.
        font->drawOffsetX = std::trunc((across - font->GetTextWidth(text)) / 2.0f);
        font->DrawLine(text, std::trunc((down + font->GetCellHeight()) / 2.0f), number, advance);
        // The offset is state of the shared font; left set, it would shift the next text drawn
        // with it.
        font->drawOffsetX = 0.0f;
    }
    float x = 0, y = 0, w = 0, h = 0;
    // The bounds are read while the quads are still in the batch, before it is flushed into the
    // sprite.
    batch.GetBounds(x, y, w, h);
    batch.Flush(marker.sprite);
    if (auto* picture = dynamic_cast<cUI_Texture*>(marker.element)) picture->SetImage(&marker.sprite, w + margin, h + margin);
}

// The kit of the side, or the goalkeeper's own shirt.
void DrawPlayerMarker(PitchMarker& marker, const cMatchTeam& team, const cMatchPlayer& player, float margin)
{
    const cPlayer* person = player.GetPerson().GetPlayer();
    // A person who can't be resolved as a player is drawn with number 0.
    const int32_t number = person != nullptr ? WornShirtNumber(*person) : 0;
    const int32_t kit = team.GetFixtureKit();
    const cUI_Colour trim = KitColour(team.GetFixtureKitDetail());
    // The goalkeeper's number takes the outline colour when the markers are first built, with a
    // margin of 1, and the contrast of kit 7 when he is redrawn after a substitution, with a
    // margin of 0.
    if (player.IsGoalkeeperSlot())
        DrawMarker(marker, kKeeperShirt, trim,
                   margin > 0.0f ? g_MarkerOutlineColour : KitColour(kKeeperNumberKit, true), number, margin);
    else
        DrawMarker(marker, KitColour(kit), trim, KitColour(kit, true), number, margin);
}

void BuildMarkers(cMatchEngine& engine)
{
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t n = 0; n < kMarkers; ++n)
        {
            PitchMarker& marker = g_Page.markers[side][n];
            const cMatchPlayer* player = MarkerPlayer(engine, side, n);
            // Noted for bench markers and empty slots too, so RefreshMarkers redraws a marker on
            // the pitch only when its person really changes.
            marker.record = player->GetPerson();
            if (marker.record.IsPlayer()) DrawPlayerMarker(marker, engine.GetTeam(side), *player, 1.0f);
        }
}

// Engine x runs across the diagram, engine z down it.
void Place(cUI_Base* element, const Vector3f& at, float z)
{
    const cUI_Base* box = g_Page.Get(kDimensions);
    if (element == nullptr || box == nullptr) return;
    // Scales the engine's position to the box and adds the box's fixed offset: on a pitch 100 long
    // and a box 400 wide, x of 25 lands at 400 * 0.25 + 153 = 253.
    const float to[3] = {static_cast<float>(box->width) * (at.x / g_Page.pitchLength) + 153.0f,
                         static_cast<float>(box->height) * (at.z / g_Page.pitchWidth) + 17.0f, z};
    element->SetPositionVec(to, 0);
    element->flags |= cUI_Base::kTransformDirty | cUI_Base::kChanged;
}

void RefreshMarkers(cMatchEngine& engine)
{
    // At a whistle the engine walks every player off to one point on the touchline, where the 22 markers would
    // stand as one: through the walk and the break they keep the places the whistle found them in.
    const bool walkingOff = engine.GetPhase() == kPhaseWalkOff || engine.GetPhase() == kPhaseWalkedOff;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t n = 0; n < kMarkers; ++n)
        {
            PitchMarker& marker = g_Page.markers[side][n];
            cUI_Base* element = marker.element;
            if (element == nullptr) continue;
            const cMatchPlayer& player = *MarkerPlayer(engine, side, n);
            // A substitution puts another person in the slot: his shirt and number are drawn anew.
            if (n < kOnPitch && player.GetPerson() != marker.record)
            {
                // Noted before drawing, so the next update sees the same person and doesn't draw
                // him again.
                marker.record = player.GetPerson();
                if (marker.record.IsPlayer()) DrawPlayerMarker(marker, engine.GetTeam(side), player, 0.0f);
                else ReleaseMarker(marker);
            }
            // Bench markers are never shown. A marker on the pitch disappears when its slot is
            // empty, or its player has been sent off, has moved to a bench slot or is flagged as
            // off the pitch.
            const bool shown = n < kOnPitch && player.GetPerson().IsPlayer() && player.CountSendingsOff() == 0 &&
                               player.GetSlot() < kOnPitch && !player.HasStatsWord2Flag(cMatchPlayer::kOffPitch);
            element->SetShown(shown ? 1 : 0);
            if (shown && !walkingOff) Place(element, player.GetDisplayedPosition(), -0.1f);
        }
    // Until the kick-off puts it on the centre spot the engine's ball rests at its origin, the diagram's top
    // corner: it is shown from the moment it has a place in play.
    const Vector3f ball = engine.GetBall().GetPosition();
    if (cUI_Base* element = g_Page.Get(kBall)) element->SetShown(ball.x != 0.0f || ball.z != 0.0f ? 1 : 0);
    // The ball has a depth of its own, -0.11 against the players' -0.1, so the two don't compete
    // for the same one when they overlap.
    Place(g_Page.Get(kBall), ball, -0.11f);
}

// --- notices ------------------------------------------------------------------------------------------------

// A notice about the person comes up: refreshed for him, shown, its opening events run.
void PopUp(cUI_Base* element, const RecordRef& person)
{
    // The caller has checked that the element exists. The person is set before the refresh and the
    // events, so that they work on him and not on the person of the last notice.
    element->dataHandle = person;
    element->flags |= kRefreshFlag;
    StartEvent(element, kEventNotice);
    element->SetShown(1);
    StartEvent(element, kEventIn);
    StartEvent(element, kEventIdle, false);
    StartEvent(element, kEventShown);
}

void ShowNotice(size_t notice, size_t time, const RecordRef& person, int32_t minute)
{
    SetNumberText(g_Page.Get(time), minute);
    // Without the notice element play simply goes on, since nothing on screen could be dismissed
    // to restart it.
    if (g_Page.Get(notice) == nullptr) return;
    PopUp(g_Page.Get(notice), person);
    // Stops the clock in this update already; PageUpdate then keeps it stopped for as long as the
    // notice is shown.
    g_MatchRun = 0;
}

void EventNotices(cMatchEngine& engine)
{
    // Returning here leaves nextNotice where it is, so an event that arrives under the menu or
    // another notice is still announced once that is gone.
    if (g_MatchBackFromTactics != 0 || g_Page.Shown(kActions) || g_Page.Shown(kSubstitution) ||
        g_MatchMenuRequest != 0 || g_MatchMenuOpen != 0 || g_OptionEventPopups == 0 || g_Page.AnyNoticeShown())
        return;
    const int32_t count = engine.GetEventLogCount();
    const int32_t index = g_Page.state.nextNotice;
    // The index is held against the number of logged events and against the log's size before an
    // entry is read.
    if (index >= count || index < 0 || index >= cMatchEngine::kEventLogSize) return;
    // Events that arrived together: only the first is shown and voiced.
    g_Page.state.nextNotice = count;
    // UpdateCrowd voices events only while the clock runs, so the event is voiced here too; if it
    // has been already, this does nothing.
    VoiceEvents(engine);
    const cMatchEngine::MatchEventLogEntry& event = engine.GetEventLogEntry(index);
    const RecordRef person(event.first, kKindPlayer);
    switch (event.Code())
    {
    case kPhaseGoal: ShowNotice(kGoalNotice, kGoalTime, person, event.Minute()); break;
    case kPhaseCaution:
    {
        // A second caution: the sending-off is already counted.
        const cMatchPlayer* player = engine.FindMatchPlayer(person);
        // The red notice then replaces the yellow one.
        if (player != nullptr && player->CountSendingsOff() > 0)
            ShowNotice(kRedNotice, kRedTime, person, event.Minute());
        else
            ShowNotice(kYellowNotice, kYellowTime, person, event.Minute());
        break;
    }
    case kPhaseSendingOff: ShowNotice(kRedNotice, kRedTime, person, event.Minute()); break;
    default: break;
    }
}

// The engine's waiting commentary is the staff alert: who speaks and what is said.
void StaffAlert(cMatchEngine& engine)
{
    // The commentary stays in the engine while one of these is up, and is taken up by a later
    // update.
    if (g_MatchBackFromTactics != 0 || g_Page.Shown(kActions) || g_MatchMenuRequest != 0 || g_Page.Shown(kSubstitution))
        return;
    // With these popups turned off the commentary is thrown away, so it doesn't pile up for the
    // moment they are turned on.
    if (g_OptionPlayerPopups == 0)
    {
        engine.ClearCommentary();
        return;
    }
    if (g_MatchMenuOpen != 0 || g_Page.AnyNoticeShown() || !engine.HasCommentary()) return;
    const RecordRef who = engine.GetCommentaryFirst();
    const bool player = who.IsPlayer(),
               staff = who.kind == kKindCoach || who.kind == kKindPhysio || who.kind == kKindClubBoard;
    // A speaker the alert can't present is cleared, or he would come back here at every update.
    if (!player && !staff)
    {
        engine.ClearCommentary();
        return;
    }
    if (cUI_Base* alert = g_Page.Get(kStaffAlert)) PopUp(alert, who);
    const cPerson* person = who.GetPerson();
    std::string name = person != nullptr ? person->FormatShortName() : std::string();
    // The board speaks through the chairman of the user's club.
    if (who.kind == kKindClubBoard)
        if (const cClub* club = g_GameCore->users.GetCurrentClub())
        {
            char chairman[128] = {};
            club->GetChairmanFullName(chairman, sizeof chairman);
            name = chairman;
        }
    SetText(g_Page.Get(kAlertName), Upper(name).c_str());
    if (cUI_Base* e = g_Page.Get(kAlertName)) e->dataHandle = who;
    // The coach's title is an interface text of its own; the other speakers use the name of their
    // kind.
    const std::string role = who.kind == kKindCoach ? std::string(GetInterfaceText(kCoachRoleText)) : who.GetKindName();
    SetText(g_Page.Get(kAlertRole), Upper(role).c_str());
    SetText(g_Page.Get(kAlertText), engine.GetCommentaryText().c_str());
    // Exactly one of the two panels is shown, the player's or the staff's.
    g_Page.Show(kAlertPlayer, player);
    g_Page.Show(kAlertStaff, !player);
    // The speaker's face: the coach's or physio's, or the chairman's for the board.
    if (auto* picture = dynamic_cast<cUI_Texture*>(g_Page.Get(kAlertPicture)); picture != nullptr && !player)
    {
        std::string face;
        if (GetFaceTextureName(face, who) != 0)
        {
            picture->SetTextureByName(face.c_str());
            picture->flags |= cUI_Base::kChanged;
        }
    }
    // The player's shirt and shorts are updated on the spot, so they match the new name as soon as
    // the alert appears.
    for (size_t slot : {kAlertShirt, kAlertShorts})
        if (cUI_Base* e = g_Page.Get(slot); e != nullptr && player)
        {
            e->dataHandle = who;
            e->flags2 |= cUI_Base::kNoBudget;
            e->flags |= cUI_Base::kRefresh;
            e->Update();
        }
    // Cleared last, because the spoken text above is still read from the engine.
    engine.ClearCommentary();
}

// The club's kit picture; a side without a club shows the kit of a player without one.
void ShowKit(cUI_Base* element, const cClub* club)
{
    auto* picture = dynamic_cast<cUI_Texture*>(element);
    if (picture == nullptr) return;
    char path[160];
    if (club != nullptr)
        std::snprintf(path, sizeof path, "TEXTURES\\KITS\\%s.PNG", GetDataText(club->GetKitTexture()));
    else
        std::snprintf(path, sizeof path, "TEXTURES\\KITS\\shinoclb.PNG");
    picture->SetTextureByName(path);
    picture->flags |= cUI_Base::kChanged;
}

void SubstitutionNotice(cMatchEngine& engine)
{
    // Nothing is marked as shown on this way out, so changes made meanwhile wait for a later
    // update.
    if (g_MatchBackFromTactics != 0 || g_Page.Shown(kActions) || g_MatchMenuRequest != 0 ||
        g_Page.Shown(kSubstitution) || g_MatchMenuOpen != 0 || g_Page.AnyNoticeShown())
        return;
    for (int32_t side = 0; side < 2; ++side)
    {
        const cMatchTeam& team = engine.GetTeam(side);
        int32_t row = 0;
        // A notice holds three changes. A fourth stays unmarked and comes up in the next notice.
        for (int32_t slot = 0; slot < cMatchTeam::kSubstitutionSlots && row < kSubstitutionRows; ++slot)
        {
            const MatchSubstitution& s = team.Substitution(slot);
            if (s.on == 0 || (g_Page.substitutionsShown[side] & 1u << slot) != 0) continue;
            // One bit per engine slot: slot 2 sets the value 4. The bits are cleared when the page
            // is reset.
            g_Page.substitutionsShown[side] |= 1u << slot;
            // The first change of a new notice hides all rows, so names from an earlier, longer
            // notice don't remain below it.
            if (row == 0)
                for (auto& elements : g_Page.substitutionRows)
                    for (cUI_Base* e : elements)
                        if (e != nullptr) e->SetShown(0);
            const RecordRef players[2] = {RecordRef(s.on, kKindPlayer), RecordRef(s.off, kKindPlayer)};
            for (int32_t k = 0; k < 2; ++k)
            {
                const cPlayer* p = players[k].GetPlayer();
                // The player coming on, k of 0, uses elements 0 to 2 of the row; the one going off
                // uses 3 to 5.
                cUI_Base* name = g_Page.substitutionRows[row][k * 3];
                cUI_Base* number = g_Page.substitutionRows[row][k * 3 + 1];
                cUI_Base* shirt = g_Page.substitutionRows[row][k * 3 + 2];
                SetText(name, p != nullptr ? p->FormatShortName().c_str() : "");
                if (name != nullptr) name->dataHandle = players[k], name->SetShown(1);
                // A player on loan wears the number of his loan club, which is kept apart from his
                // own squad number.
                if (p != nullptr) SetNumberText(number, p->IsOnLoan() ? p->Fields().loanSquadNumber : p->Fields().squadNumber);
                if (number != nullptr) number->SetShown(1);
                ShowKit(shirt, team.GetClub());
                if (shirt != nullptr) shirt->SetShown(1);
            }
            if (const cClub* club = team.GetClub()) SetText(g_Page.Get(kSubstitutionClub), club->GetName());
            ++row;
        }
        // The home side is looked at first and the return below ends the search, so away changes
        // made at the same time get their own notice after this one.
        if (row == 0) continue;
        cUI_Base* notice = g_Page.Get(kSubstitution);
        if (notice != nullptr) notice->SetShown(1);
        StartEvent(notice, kEventIn);
        StartEvent(notice, kEventIdle, false);
        StartEvent(notice, kEventShown);
        g_MatchRun = 0;
        return;
    }
}

// --- play control -------------------------------------------------------------------------------------------

void HideNotices()
{
    // Called when the actions menu opens, so that no notice stays up beside it and holds the clock
    // after the menu closes.
    for (size_t slot : {kRedNotice, kYellowNotice, kGoalNotice, kSubstitution, kStaffAlert})
        g_Page.Show(slot, false);
}

void OpenMenu()
{
    g_Page.Show(kActions, true);
    g_MatchMenuOpen = 1;
    g_MatchRun = 0;
}

// Doesn't touch g_MatchRun: whether play goes on is decided by the code that closes the menu.
void CloseMenu()
{
    g_Page.Show(kActions, false);
    g_MatchMenuOpen = 0;
}

// Full time: the page's record becomes the fixture and the control element's leave event runs.
int32_t LeaveAtFullTime(const cMatchEngine& engine, cUI_Base* element)
{
    // The leave event runs on this element, so without it the page can't be left this way and 0 is
    // answered.
    cUI_Base* master = g_Page.Get(kMaster);
    if (master == nullptr) return 0;
    const RecordRef fixture = engine.GetFixture()->GetRef();
    master->dataHandle = fixture;
    // The scene and its flow node get the fixture as well, and before the leave event starts, so
    // it is in place when the page changes.
    if (element != nullptr && element->scene != nullptr)
    {
        element->scene->dataHandle = fixture;
        if (element->scene->flowNode != nullptr) element->scene->flowNode->dataHandle = fixture;
    }
    StartEvent(master, kEventLeave);
    return 1;
}

// Works in a fixed order: bring the menu flag in line, let moving phases run, open the menu if
// due, then handle stop and lastly play. Stop comes before play so that a play press made while a
// stop is pending has to wait.
int32_t MatchControl(cMatchEngine& engine, bool openRequest, cUI_Base* element)
{
    // The back button hides the menu element without touching the flag, so the element decides. A
    // menu already on screen also uses up any request to open it.
    if (!g_Page.Shown(kActions)) g_MatchMenuOpen = 0;
    else g_MatchMenuRequest = 0;
    const int32_t phase = engine.GetPeriodState();
    bool open = false;
    if (std::find(std::begin(kPlayingPhases), std::end(kPlayingPhases), phase) != std::end(kPlayingPhases))
    {
        // In these phases a stop or a menu request is dropped and play is made to run. A menu
        // still on screen holds the clock all the same, through PageUpdate.
        g_MatchStopPressed = g_MatchStopPending = g_MatchMenuRequest = g_MatchMenuOpen = 0;
        g_MatchRun = 1;
    }
    else
        open = g_MatchMenuOpen != 0;
    if (!open)
    {
        if (openRequest || g_MatchMenuRequest != 0)
        {
            OpenMenu();
            g_MatchMenuRequest = 0;
            open = true;
        }
        else if (phase == kPhaseHalfTime && g_MatchHalfTimeMenuShown == 0)
        {
            OpenMenu();
            // Set so that the break opens the menu once; if the user closes it, the next update
            // doesn't bring it back.
            g_MatchHalfTimeMenuShown = 1;
            open = true;
        }
        else if (phase == kPhaseFullTime && g_Page.state.fullTimeMenuShown == 0)
        {
            OpenMenu();
            g_Page.state.fullTimeMenuShown = 1;
            open = true;
        }
    }
    if (open) HideNotices();
    if (g_MatchStopPressed != 0)
    {
        // The engine is only asked to pause here and confirms it later, so the clock is set
        // running and the menu closed to let it get there.
        engine.SetRunState(cMatchEngine::kRunPauseRequested);
        g_MatchStopPressed = g_MatchMenuRequest = g_MatchUserPaused = 0;
        g_MatchStopPending = g_MatchRun = 1;
        CloseMenu();
    }
    // The engine has reached its pause: the stop is no longer pending, and the control element
    // runs its event for it.
    if (g_MatchStopPending != 0 && engine.GetRunState() == cMatchEngine::kRunPaused)
    {
        g_MatchStopPressed = g_MatchStopPending = 0;
        StartEvent(g_Page.Get(kMaster), kEventStopConfirmed);
    }
    // A press made while the stop is pending keeps its flag. Once the pause is confirmed the same
    // press passes this test and resumes the match below.
    if (g_MatchPlayPressed == 0 || g_MatchStopPending != 0) return 1;
    g_MatchPlayPressed = g_MatchMenuRequest = 0;
    const int32_t state = engine.GetRunState();
    // In running play the button is a toggle: the first press sets the pause flag to 1 and the
    // clock to 0, the second reverses both.
    if (state == cMatchEngine::kRunPlaying && phase != kPhaseHalfTime && phase != kPhaseFullTime)
    {
        g_MatchUserPaused = g_MatchUserPaused != 0 ? 0 : 1;
        g_MatchRun = 1 - g_MatchUserPaused;
        CloseMenu();
        return 1;
    }
    if (state == cMatchEngine::kRunBeforeKickOff || g_MatchKickedOff == 0)
    {
        g_MatchKickedOff = 1;
        // The page was entered over a started match (the line-up check's); kick off only once.
        if (state == cMatchEngine::kRunBeforeKickOff) engine.KickOff(256.0f);
        g_MatchRun = 1;
        CloseMenu();
        return 1;
    }
    // After a confirmed stop the engine itself is paused, so setting the clock flag alone wouldn't
    // be enough; it has to be told to resume.
    if (state == cMatchEngine::kRunPaused)
    {
        engine.Resume();
        g_MatchRun = 1;
        g_MatchUserPaused = 0;
        CloseMenu();
        return 1;
    }
    if (phase == kPhaseFullTime)
    {
        CloseMenu();
        g_MatchUserPaused = 0;
        return LeaveAtFullTime(engine, element);
    }
    if (phase == kPhaseHalfTime)
    {
        g_MatchUserPaused = 0;
        // The menu counts as shown, so it doesn't open again while the period state is still half
        // time, and the break counts as played, which lets PageUpdate run the clock.
        g_MatchRun = g_MatchHalfTimeMenuShown = g_MatchHalfTimePlayed = 1;
        CloseMenu();
    }
    return 1;
}

float StepOfSpeed()
{
    // The step doubles with the speed setting: 1 or less gives 1, 2 gives 2, 3 gives 4, 4 gives 8.
    // The shift is capped at 16, which keeps it within an int.
    return g_OptionMatchSpeed <= 1 ? 1.0f : static_cast<float>(1 << std::min(g_OptionMatchSpeed - 1, 16));
}

void PageUpdate(cMatchEngine& engine, cUI_Base* element)
{
    // Stays 0 in an update that doesn't advance the engine.
    g_Page.state.lastAdvance = 0.0f;
    // Without the tabs element the page behaves as on tab 0. The score bar belongs to tabs 0 to 2,
    // the scores to tabs 0 and 1.
    const int32_t tab = g_Page.Get(kTabs) != nullptr ? g_Page.Get(kTabs)->selection : 0;
    g_Page.Show(kScoreBar, tab >= 0 && tab <= 2);
    g_Page.Show(kScores, tab == 0 || tab == 1);

    // Control comes first so that a press takes effect in this update. The staff alert goes before
    // the event notices: if it comes up, the waiting event is held back until it is gone.
    MatchControl(engine, false, element);
    StaffAlert(engine);
    UpdateCrowd(engine);
    EventNotices(engine);

    for (int32_t side = 0; side < 2; ++side)
    {
        // Half of the possession is a scale of 1: 50 percent gives 1.0 and 65 percent gives 1.3.
        // The minimum of 1 percent keeps a bar from shrinking to nothing.
        const int32_t p = std::max(engine.GetTeam(side).GetPossessionPercent(), 1);
        g_Page.state.possessionScale[side] = static_cast<float>(p) / 100.0f * 2.0f;
        if (cUI_Base* bar = g_Page.Get(side == 0 ? kPossessionHome : kPossessionAway))
        {
            bar->scale[0] = g_Page.state.possessionScale[side];
            bar->flags |= cUI_Base::kChanged | cUI_Base::kTransformDirty;
        }
    }
    RefreshMarkers(engine);

    // The last word on the clock, over whatever the steps above set: the menu stops it, then a
    // notice does, and otherwise it runs. While the user holds the match the flag is left as it
    // is.
    if (g_Page.Shown(kActions))
        g_MatchRun = 0;
    else if (g_MatchUserPaused == 0)
    {
        if (g_Page.AnyNoticeShown() || g_Page.Shown(kSubstitution) || g_MatchMenuOpen != 0)
            g_MatchRun = 0;
        // At half time play waits for the actions menu's play; a substitution made at the break shows its
        // notice only after that play, so the break plays on once the notice is gone.
        else if (engine.GetRunState() != cMatchEngine::kRunBeforeKickOff &&
                 (engine.GetPeriodState() != kPhaseHalfTime || g_MatchHalfTimePlayed != 0))
            g_MatchRun = 1;
    }
    if (g_MatchRun != 0)
    {
        g_Page.state.lastAdvance = StepOfSpeed();
        engine.Advance(g_Page.state.lastAdvance);
        engine.SetFlags(cMatchEngine::kFlagStatsChanged, true);
    }
    // Comes after the engine's step, so a substitution made in that step is announced in the same
    // update.
    SubstitutionNotice(engine);
    // The input is used up here, so one key press isn't acted on again by the next update.
    g_LastReleasedInput = 0;
}

// --- enter and leave ----------------------------------------------------------------------------------------

void ResetPage()
{
    // The sprites are released while the element pointers are still there, because ReleaseMarker
    // needs the element to detach its picture.
    for (auto& side : g_Page.markers)
        for (PitchMarker& marker : side)
        {
            ReleaseMarker(marker);
            marker.record = RecordRef();
            marker.element = nullptr;
        }
    for (auto& row : g_Page.substitutionRows)
        std::fill(std::begin(row), std::end(row), nullptr);
    g_Page.substitutionsShown[0] = g_Page.substitutionsShown[1] = 0;
    g_MatchActionsRequest = g_MatchKickedOff = g_MatchRun = g_MatchUserPaused = g_MatchPlayPressed = 0;
    g_MatchStopPressed = g_MatchMenuOpen = g_MatchMenuRequest = g_MatchHalfTimeMenuShown = g_MatchHalfTimePlayed = 0;
    g_Page.state = LiveMatchPageState();
    StopCrowd();
}

int32_t Enter(cUI_Base* element)
{
    if (element == nullptr) return 0;
    // Clears what an earlier visit may have left before the new elements are looked up.
    ResetPage();
    g_Page.elements.Find(element, kNames);
    cMatchEngine* engine = Engine();
    if (engine != nullptr)
    {
        // The diagram's length follows engine x, whose extent is the pitch's half width, so the
        // two names cross over here.
        g_Page.pitchLength = 2.0f * engine->GetPitch().halfWidth;
        g_Page.pitchWidth = 2.0f * engine->GetPitch().halfLength;
    }
    const cUI_Scene* page = element->scene;
    for (int32_t side = 0; side < 2 && page != nullptr; ++side)
        for (int32_t n = 0; n < kMarkers; ++n)
        {
            char name[16];
            // The elements count from 1: marker 0 of the home side is PLY_H_1 and marker 15 of the
            // away side PLY_A_16.
            std::snprintf(name, sizeof name, side == 0 ? "PLY_H_%d" : "PLY_A_%d", n + 1);
            g_Page.markers[side][n].element = page->FindObjectByName(name);
        }
    for (int32_t row = 0; row < kSubstitutionRows && page != nullptr; ++row)
    {
        // The order is the one SubstitutionNotice indexes: name, number and shirt of the player
        // coming on, then the same for the one going off. The placeholder takes the row counted
        // from 1.
        static constexpr const char* kRowNames[6] = {
            "val_substitution_player_on%d_name",         "val_substitution_player_on%d_shirt_number",
            "val_substitution_player_on%d_shirt",        "val_substitution_player_off%d_name",
            "val_substitution_player_off%d_shirt_number", "val_substitution_player_off%d_shirt"};
        for (int32_t k = 0; k < 6; ++k)
        {
            char name[64];
            std::snprintf(name, sizeof name, kRowNames[k], row + 1);
            g_Page.substitutionRows[row][k] = page->FindObjectByName(name);
        }
    }
    g_Page.Show(kTabs, true);
    for (size_t slot : {kRedNotice, kYellowNotice, kGoalNotice, kStaffAlert, kInjuryNotice, kSubstitution})
        g_Page.Show(slot, false);
    // Alpha 0 keeps the box invisible; Place uses only its width and height.
    SetColours(g_Page.Get(kDimensions),
               cUI_Colour{0, g_MarkerOutlineColour.r, g_MarkerOutlineColour.g, g_MarkerOutlineColour.b});
    if (engine != nullptr)
    {
        SetColours(g_Page.Get(kPossessionHome), KitColour(engine->GetTeam(0).GetFixtureKit()));
        SetColours(g_Page.Get(kPossessionAway), KitColour(engine->GetTeam(1).GetFixtureKit()));
        BuildMarkers(*engine);
    }
    g_MatchRun = 1;
    OpenMenu();
    // OpenMenu has just cleared the flag, hence this second setting. PageUpdate still holds the
    // clock for as long as the menu is on screen.
    g_MatchRun = 1;
    g_Page.Show(kPitchAlternative, true);
    if (SoundManager* sound = Sound()) g_Page.ambience = sound->PlaySample(kAmbience, true, 0.5f);
    g_Page.entered = true;
    return 1;
}

// The result handed on as the page is left: the opponents, the managers and the table, then the clubs'
// after-match updates.
void HandOnResult(cFixture& fixture)
{
    cClub* home = fixture.GetHomeClub();
    cClub* away = fixture.GetAwayClub();
    const cPnPComp* definition = fixture.GetPnPComp();
    // Only a match in a league competition with both clubs known counts as the last meeting.
    if (definition != nullptr && definition->HasLeagueFlag() && home != nullptr && away != nullptr)
    {
        home->SetLastOpponent(away->GetRef());
        away->SetLastOpponent(home->GetRef());
    }
    // A friendly reaches neither the managers nor a table, but its participants are still updated
    // below.
    if (!fixture.IsFriendly())
    {
        for (const cClub* club : {home, away})
            if (club != nullptr)
                if (cManager* manager = club->GetRef().ManagerOf()) manager->OnMatchPlayed(fixture);
        if (cCompStage* stage = fixture.GetStage()) stage->ThisYear().EnterResult(stage, fixture);
    }
    // The clubs' after-match updates, with the after-match step of every player who took part. Mends the
    // user's own match passing his players' milestones and morale by. The club's update moves skill 20 of the
    // human club's squad once; a second pass here would count the match twice.
    fixture.UpdateParticipants();
    // Noted last, so that the table and the clubs are already up to date when the change is picked
    // up.
    g_GameCore->compSystem.GetFixSystem().NoteChange();
}

// The match record written and the result handed on. Mends a match dropped half played: one left before full
// time (the program closing over it) is played out first, and one never kicked off is neither written nor
// handed on.
void WriteResult(cMatchEngine& engine)
{
    cFixture* fixture = engine.GetFixture();
    if (fixture == nullptr || engine.GetRunState() == cMatchEngine::kRunBeforeKickOff) return;
    // A match already at full time skips the playing out; if playing out fails, nothing is
    // written.
    if (engine.GetPeriodState() != kPhaseFullTime && !engine.PlayToFullTime()) return;
    // Handed on only when the record was written and the fixture counts as played, so an
    // unfinished match never enters the table.
    if (engine.WriteMatchRecord() == 1 && fixture->IsPlayed()) HandOnResult(*fixture);
}

int32_t Leave()
{
    for (auto& side : g_Page.markers)
        for (PitchMarker& marker : side)
        {
            ReleaseMarker(marker);
            marker.record = RecordRef();
        }
    cMatchEngine* engine = Engine();
    // Created unlocked and taken only if there is an engine. Unlike an update, leaving waits for
    // the lock, since the result can't be put off to a later frame; it is then held until the
    // function returns.
    std::unique_lock<std::recursive_mutex> lock(g_GameStepLock, std::defer_lock);
    if (engine != nullptr)
    {
        lock.lock();
        // Has to come before both resets, which clear the state of the match it writes.
        WriteResult(*engine);
    }
    ResetPage();
    if (engine != nullptr)
    {
        // The user's tactic is taken out of the engine before the reset empties it.
        engine->StoreUserTactic();
        engine->Reset();
    }
    StopCrowd();
    g_Page.entered = false;
    return 1;
}

bool FocusedOn(size_t slot)
{
    // The null check matters when both sides are missing: with no focus and no such element the
    // comparison alone would be true.
    return g_FocusedElement != nullptr && g_FocusedElement == g_Page.Get(slot);
}

int32_t Update(cUI_Base* element)
{
    // The game core is read and advanced only while no game step holds it.
    std::unique_lock<std::recursive_mutex> lock(g_GameStepLock, std::try_to_lock);
    // While a game step holds the lock this frame is skipped, and the input code is left in place
    // for the next one.
    if (!lock.owns_lock()) return 1;
    cMatchEngine* engine = Engine();
    if (engine == nullptr) return 1;
    // A reference to the global, so setting code to 0 uses up the input for everyone who reads it.
    int32_t& code = g_LastReleasedInput;
    if (code == kInputNine || (code == kInputAccept && (FocusedOn(kPitchButton) || FocusedOn(kPitchPitchButton))))
    {
        code = 0;
        // Swaps the two pitch views: whichever state the first one had, the alternative takes it
        // over.
        const bool pitch = g_Page.Shown(kPitch);
        g_Page.Show(kPitch, !pitch);
        g_Page.Show(kPitchAlternative, pitch);
        PageUpdate(*engine, element);
    }
    else if (code == kInputAccept && FocusedOn(kBackButton))
        g_Page.Show(kActions, false);
    // A request for the menu goes straight to MatchControl and returns, so the engine isn't
    // advanced in this frame.
    if (g_Page.Get(kActions) != nullptr && (code == kInputDelete || g_MatchActionsRequest != 0))
    {
        g_MatchActionsRequest = 0;
        code = 0;
        return MatchControl(*engine, true, element);
    }
    PageUpdate(*engine, element);
    return 1;
}
} // namespace

namespace
{
constexpr int32_t kPlayText = 404, kPauseText = 405, kContinueText = 406;
constexpr int32_t kPhaseBeforeKickOff = 1;

// A button that cannot act is dimmed (alpha 100) and left out of the focus order.
void EnableButton(cUI_Base& button, bool enabled)
{
    const uint8_t alpha = enabled ? 255 : 100;
    for (cUI_Colour& corner : button.colours)
        corner = {alpha, g_UIColourWhite.r, g_UIColourWhite.g, g_UIColourWhite.b};
    button.flags |= cUI_Base::kColourDirty | cUI_Base::kChanged;
    // Button functions run again and again, so the focus list is rebuilt only when the button
    // really changes between focusable and not.
    if ((button.IsFocusable() != 0) == enabled) return;
    button.flags = enabled ? button.flags | cUI_Base::kFocusable : button.flags & ~cUI_Base::kFocusable;
    if (cUI_Scene* page = button.scene)
    {
        page->focusList.RequestRebuild();
        page->focusList.RebuildIfNeeded(page);
    }
}

// The play button's caption: play before the kick-off, continue at the breaks and after a stop, pause while
// the match runs (play again while the user holds it); 0 keeps the caption it has.
int32_t PlayCaption()
{
    if (g_MatchKickedOff == 0) return kPlayText;
    const cMatchEngine* engine = Engine();
    if (engine == nullptr) return 0;
    // Tested before the period states, so a match stopped in the middle of a half also offers to
    // continue.
    if (g_MatchStopPending == 0 && engine->GetRunState() == cMatchEngine::kRunPaused) return kContinueText;
    const int32_t phase = engine->GetPeriodState();
    if (phase == kPhaseBeforeKickOff) return kPlayText;
    if (phase == kPhaseHalfTime || phase == kPhaseFullTime) return kContinueText;
    if (engine->GetRunState() == cMatchEngine::kRunPlaying) return g_MatchUserPaused != 0 ? kPlayText : kPauseText;
    return 0;
}

cUIP_Button* AsButton(cUI_Base* element)
{
    // The type is compared before the cast; any other element gives null, and the button functions
    // then leave the drawing out.
    return element != nullptr && element->GetType() == cUIP_Button::kType ? static_cast<cUIP_Button*>(element)
                                                                           : nullptr;
}
} // namespace

int32_t MatchPlayButton(cUI_FieldRequest& request)
{
    // The press is only noted here, and MatchControl acts on it in a page update. It is noted
    // before the widget check, so it counts even when there is no button to redraw.
    if (request.IsActivated()) g_MatchPlayPressed = 1;
    cUIP_Button* button = AsButton(request.widget);
    if (button == nullptr) return 1;
    EnableButton(*button, g_MatchStopPending == 0 && g_MatchStopPressed == 0);
    if (const int32_t caption = PlayCaption(); caption != 0) button->SetCaption(GetInterfaceText(caption));
    return 1;
}

int32_t MatchStopButton(cUI_FieldRequest& request)
{
    if (request.IsActivated()) g_MatchStopPressed = 1;
    cUIP_Button* button = AsButton(request.widget);
    if (button == nullptr) return 1;
    const cMatchEngine* engine = Engine();
    const int32_t phase = engine != nullptr ? engine->GetPeriodState() : 0;
    // The phases that move on by themselves dim the button too, because MatchControl drops a stop
    // pressed during them.
    const bool dimmed = g_MatchStopPending != 0 || g_MatchStopPressed != 0 ||
                        std::find(std::begin(kPlayingPhases), std::end(kPlayingPhases), phase) != std::end(kPlayingPhases);
    EnableButton(*button, !dimmed);
    // The play button follows at once: it is dimmed while the stop is pending.
    if (dimmed && g_MatchStopPressed != 0 && button->scene != nullptr)
        if (cUI_Base* play = button->scene->FindObjectByName("PCB_start"))
        {
            // This request carries just the play button, to have its dimming and caption renewed.
            cUI_FieldRequest refresh;
            refresh.widget = play;
            MatchPlayButton(refresh);
        }
    return 1;
}

const LiveMatchPageState& GetLiveMatchPageState()
{
    return g_Page.state;
}

const PitchMarker& GetLiveMatchMarker(int32_t side, int32_t n)
{
    // Indices out of range are pulled to the nearest marker: side 5 reads side 1, and n of 40
    // reads marker 15.
    return g_Page.markers[std::clamp(side, 0, 1)][std::clamp(n, 0, kMarkers - 1)];
}

int32_t MenuCB_Match(cUI_Base* element, int32_t mode)
{
    return PageFunctionMayRun(element, mode) ? RunLiveMatchPage(element, mode) : 0;
}

int32_t RunLiveMatchPage(cUI_Base* element, int32_t mode)
{
    // Entering the page simply clears the flag. An update turns it into a request instead, which
    // MatchControl answers by opening the actions menu.
    if (mode != 0 && g_MatchBackFromTactics != 0) g_MatchMenuRequest = 1;
    g_MatchBackFromTactics = 0;
    switch (mode)
    {
    case 0: return Enter(element);
    case 1: return Update(element);
    case 2: return Leave();
    default: return 1;
    }
}
