#pragma once
// The flow's question hooks: the table of 56 numbered hooks that the flow's question nodes ask. A hook runs in
// the main thread's data pass: it takes g_GameStepLock without waiting and answers "ask again" (31299) while
// a game step holds it, so no hook ever sees the game half stepped.

#include <cstdint>
#include <filesystem>
#include <vector>

class cFR_If;
class cFR_HookTable;
class cHeadlessGame;

// The save file that the save and load hooks use next (a game path under the start folder, "QV09_3.SAV").
extern std::filesystem::path g_SaveGamePath;
// The new-game seed: 0 draws one from the clock; the command line's --seed sets it.
extern int32_t g_NewGameSeed;
// The playable countries of a quick game; empty: every playable one (the command line's --countries).
extern std::vector<int32_t> g_QuickGameCountries;
// Set to kCompletionDone by the step that completes the day the advance-day hook asked for.
extern int32_t g_DayDoneWord;

constexpr int32_t kHookAskAgain = 31299;
// Ids 0-55 are the flow's own; 56 is the sample flow's contract talk.
constexpr int32_t kHookCount = 57;

// Makes the UI's hook table and registers the hooks: 0 without a UI or a table, else 1.
int32_t RegisterFlowQuestions();
// The same on a table of one's own.
int32_t RegisterFlowQuestions(cFR_HookTable& table);
// The hook registered under a question id, run as the flow runner runs it (null question: no record); 0
// for an id without one.
int32_t AskFlowQuestion(const cFR_HookTable& table, int32_t id, cFR_If* question = nullptr);

// Once a frame, before the exception pages are polled: the word that "CoreBusy" and "Search" watch (bound
// by the recreate-core hook) takes the core's state.
void RefreshCoreStateFlags();

// The notices of the save and load hooks, by their fixed flow numbers: a save that worked, a save or a load
// that failed (the reason in g_SaveOutcome).
enum : uint32_t
{
    kNoticeSaved = 9940,
    kNoticeSaveFailed = 9941,
    kNoticeLoadFailed = 9942,
};
// How long the saved notice stays before it goes by itself, in milliseconds: a glance, so that the hub is
// back before the user's next click (the flow holds input back for 50 frames after opening a page anyway).
constexpr uint32_t kSavedNoticeMs = 1000;
// Once a frame, after the flow's update: a notice a hook asked for opens over the page the flow went on to
// (once no question waits at the list's end); the saved notice closes itself after kSavedNoticeMs.
void RunFileNotices(uint32_t nowMs);

// The shell's game driver: made by the new-game hooks, kept until the program ends.
cHeadlessGame* GetShellGame();
// Deletes the shell's game (the caller holds g_GameStepLock).
void DeleteShellGame();

// The seed of a new game from a clock reading in seconds: 64-bit, reduced modulo 2^31-1, never 0.
int32_t NewGameSeedFromClock(double seconds);
