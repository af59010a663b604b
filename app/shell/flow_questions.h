#pragma once
// The flow's question hooks: the table of 56 numbered hooks that the flow's question nodes ask.

#include <cstdint>
#include <filesystem>

// The save file that the save and load hooks use next (a native path, resolved under the start folder).
extern std::filesystem::path g_SaveGamePath;

// Makes the hook table and registers the hooks; 1 when every registration was taken.
int32_t RegisterFlowQuestions();
