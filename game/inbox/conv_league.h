// Conversation functions for the messages that follow a conversation, the user's club's league standing,
// season and honours, and friendlies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/world/record_ref.h"

class cCompStage;

// The friendly form in the work buffer (9 bytes, zeroed when prepared): the opponent, the date in game minutes
// and a flag (0 plays at home).
struct FriendlyForm
{
    static constexpr size_t kSize = 9;
    RecordRef opponent;
    uint32_t date = 0;
    uint8_t away = 0;

    void Write(std::vector<uint8_t>& form) const;
    static FriendlyForm Read(const std::vector<uint8_t>& form);
};

// The friendly editor by name: "date" (YYYYMMDD, a real date of the years the game clock counts, 1800-2399), "opponent"
// (a club's index) or "away" (1 plays away). False for another field, a value that names nothing, or no form.
bool SetFriendlyFormField(std::vector<uint8_t>& form, const std::string& field, int32_t value);

// The league answers for a position in a table of n clubs (1-based; -1 absent).
int32_t LeaguePercentileAnswer(int32_t position, int32_t clubs);
int32_t LeagueThirdAnswer(int32_t position, int32_t leagueSize);

// The player's own message after a conversation about him, by his average match rating and his standing
// score: the low type when the rating passes the low test and the score is below 50, else the high type when
// the score is above 55, else none (0).
int32_t PlayerReactionType(bool lowRating, float score, int32_t lowType, int32_t highType);

// Ids 1-4, 52, 69-78, 81, 85 and 109 of the conversation function table.
void RegisterLeagueConversationFunctions();
