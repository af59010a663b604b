// Category 6: one fixture on screen (lists of fixtures and results, the live match's scoreboard, clock,
// statistics bars, goal and sending-off lists and event log, a played match's statistics) and one player's
// figures in it. Every field reads the live engine while it plays the fixture, else the fixture's record.
#pragma once

#include <cstdint>

class cUI_CallbackRegistry;
struct cUI_FieldRequest;

void RegisterFields_Fixture(cUI_CallbackRegistry& registry);

// The full score line of a played fixture (field 423): aggregates on a second leg, the shoot-out marker beside
// its winner; "-" before the match is played. The progressor's score values show it too.
int32_t FixtureScoreLine(cUI_FieldRequest& request);

// Texture page 2's cells the match fields and the live match page show.
struct MatchIconCell
{
    float left, top, right, bottom;
};
inline constexpr int32_t kMatchIconPage = 2;
inline constexpr MatchIconCell kBlankIcon{0.96875f, 0.96875f, 0.99609375f, 0.99609375f};
void SetMatchIcon(cUI_FieldRequest& request, const MatchIconCell& cell);
