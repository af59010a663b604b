// Demonstration field callbacks of the sample host for the options page (music, effects volume, hints) and
// the club page (levels, frequency bonus, a player's skill, a weekly series).
#pragma once

#include <cstdint>

class cUI_CallbackRegistry;

// The container and fields the sample pages bind (data/ui/fields.txt).
namespace sample_widget_fields
{
inline constexpr int32_t kContainer = 3;
inline constexpr int32_t kMusic = 1001;
inline constexpr int32_t kEffectsVolume = 1002;
inline constexpr int32_t kHints = 1003;
inline constexpr int32_t kClubForm = 1004;
inline constexpr int32_t kClubFitness = 1005;
inline constexpr int32_t kClubBonus = 1006;
inline constexpr int32_t kPlayerSkill = 1007;
inline constexpr int32_t kWeeklySeries = 1008;
inline constexpr int32_t kWeeks = 12;
} // namespace sample_widget_fields

void RegisterSampleWidgetFields(cUI_CallbackRegistry& registry);
