#pragma once
// The flow's question hooks: the table of 56 numbered hooks that the flow's question nodes ask.

#include "ui/screens/save_slot_fields.h" // g_SaveGamePath

#include <cstdint>

// Makes the hook table and registers the hooks; 1 when every registration was taken.
int32_t RegisterFlowQuestions();
