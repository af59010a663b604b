// Category 7: the user's scout and his assignments (progress, reports, the estimate of an assignment, the
// button that starts or stops scouting the record on screen) and the editor of an assignment's criteria
// (g_ScoutCriteriaEdit: its option boxes, taking the criteria from an assignment, clearing and applying them).
#pragma once

#include "game/world/record_ref.h"

#include <cstdint>
#include <vector>

class cUI_CallbackRegistry;

void RegisterFields_Scout(cUI_CallbackRegistry& registry);

// The user's conversation data buffer as a waiting answer lays out its players: twenty record references
// from byte 8 on (four groups of five). The players among them (a nonzero index and kind 3) go to out in buffer
// order; answers their number, or -1 when the buffer is too short to hold the twenty.
constexpr int32_t kConversationRefCount = 20;
int32_t ReadConversationPlayers(const std::vector<uint8_t>& buffer, RecordRef (&out)[kConversationRefCount]);
