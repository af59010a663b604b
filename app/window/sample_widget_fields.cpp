#include "app/window/sample_widget_fields.h"

#include "game/clubs/club.h"
#include "game/people/character.h"
#include "game/people/person_skills.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "game/world/int_list.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_system.h"

namespace
{
using namespace sample_widget_fields;

// The sample host's own switches: demonstration settings, not game state.
int32_t s_musicOn = 1;
int32_t s_hintsOn = 0;

// What a tick box's activation hands over: its flipped value; otherwise the setting as it stands.
int32_t Toggle(cUI_FieldRequest& q, int32_t& setting)
{
    if (q.IsActivated() && q.widget != nullptr && q.widget->GetValuePtr() != nullptr)
        setting = *q.widget->GetValuePtr() != 0 ? 1 : 0;
    q.value = setting;
    return 1;
}

int32_t Music(cUI_FieldRequest& q)
{
    const int32_t was = s_musicOn;
    Toggle(q, s_musicOn);
    if (was != 0 && s_musicOn == 0 && g_UIRoot != nullptr) g_UIRoot->sound.CloseAllStreams();
    return 1;
}

int32_t Hints(cUI_FieldRequest& q)
{
    return Toggle(q, s_hintsOn);
}

int32_t EffectsVolume(cUI_FieldRequest& q)
{
    q.value = g_UIRoot != nullptr ? g_UIRoot->sound.GetSfxVolume() : 0;
    return 1;
}

// The club the page is about, else the human manager's, else the sample world's first; its index picks the
// made-up numbers.
RecordRef ClubOf(const cUI_FieldRequest& q)
{
    const RecordRef club = q.GetHandle(kKindClub);
    if (club.IsSet() && club.kind == kKindClub) return club;
    const RecordRef managed = g_GameCore != nullptr ? g_GameCore->users.GetCurrentClubRef() : RecordRef();
    return managed.IsSet() && managed.kind == kKindClub ? managed : RecordRef(1, kKindClub);
}

int32_t ClubForm(cUI_FieldRequest& q)
{
    q.value = 3 + ClubOf(q).index % 6;
    return 1;
}

int32_t ClubFitness(cUI_FieldRequest& q)
{
    q.value = 2 + ClubOf(q).index * 5 % 7;
    return 1;
}

int32_t ClubBonus(cUI_FieldRequest& q)
{
    const uint16_t index = ClubOf(q).index;
    q.value = 40 + index * 13 % 60;
    q.auxValue = 1 + index % 7;
    return 1;
}

// The first skill of the club's first fit player; nothing without a game.
int32_t PlayerSkill(cUI_FieldRequest& q)
{
    const cClub* club = g_GameCore != nullptr ? ClubOf(q).GetClub() : nullptr;
    if (club == nullptr) return 0;
    RecordRefList players;
    if (club->Personnel().ListFitPlayers(players) <= 0) return 0;
    for (int32_t i = 0; i < players.GetLength(); ++i)
    {
        const cPlayer* player = players.Get(i).GetPlayer();
        const cCharacterSkills* skills = player != nullptr ? player->GetSkills() : nullptr;
        if (skills == nullptr || skills->GetCount() == 0) continue;
        q.resultRef = skills->GetList().Get(0);
        return 1;
    }
    return 0;
}

// A made-up series of points for the last weeks, built newest first and turned round, as a graph's callback
// does with real results.
int32_t WeeklySeries(cUI_FieldRequest& q)
{
    IntList* list = q.holder != nullptr ? q.holder->GetIntList() : nullptr;
    if (list == nullptr || list->Allocate(kWeeks) == 0) return 0;
    const uint16_t index = ClubOf(q).index;
    for (int32_t week = 0; week < kWeeks; ++week)
        list->Append(20 + (week * 37 + index * 11) % 70);
    list->Reverse();
    return 1;
}
} // namespace

void RegisterSampleWidgetFields(cUI_CallbackRegistry& registry)
{
    // Each run of the front end starts from the same settings, whatever a run before it in the process chose.
    s_musicOn = 1;
    s_hintsOn = 0;
    registry.Register(kContainer, kMusic, Music);
    registry.Register(kContainer, kEffectsVolume, EffectsVolume);
    registry.Register(kContainer, kHints, Hints);
    registry.Register(kContainer, kClubForm, ClubForm);
    registry.Register(kContainer, kClubFitness, ClubFitness);
    registry.Register(kContainer, kClubBonus, ClubBonus);
    registry.Register(kContainer, kPlayerSkill, PlayerSkill);
    registry.Register(kContainer, kWeeklySeries, WeeklySeries);
}
