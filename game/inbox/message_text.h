#pragma once
// The %-token expander of message texts: names, numbers, dates and money of the message at hand, written in
// the game language and currency.

#include <cstddef>
#include <cstdint>
#include <string>

struct cGameOptions;
struct MessageParams;

// Token kinds 1..43; 0 for no token.
enum eMessageToken : int32_t
{
    kTokNone = 0,
    kTokFirstName1 = 1,
    kTokSurname1 = 2,
    kTokFirstName2 = 3,
    kTokSurname2 = 4,
    kTokFirstName3 = 5,
    kTokSurname3 = 6,
    kTokClub = 7,
    kTokClub1 = 8,
    kTokClub2 = 9,
    kTokClub3 = 10,
    kTokStadium = 11,
    kTokManagerFirst = 12,
    kTokManagerSurname = 13,
    kTokYears = 14,
    kTokMonths = 15,
    kTokWeeks = 16,
    kTokDays = 17,
    kTokLeague = 18,
    kTokLeague1 = 19,
    kTokLeague2 = 20,
    kTokCompetition3 = 21,
    kTokInjuryType = 22,
    kTokPosition1 = 23,
    kTokPosition2 = 24,
    kTokPosition3 = 25,
    kTokOrdinal = 26,
    kTokWeekday = 27,
    kTokMonth = 28,
    kTokNumber = 29,
    kTokNumber1 = 30,
    kTokNumber2 = 31,
    kTokNumber3 = 32,
    kTokNumber4 = 33,
    kTokNumber5 = 34,
    kTokDate = 35,
    kTokMoney = 36,
    kTokWage = 37,
    kTokWagePeriod = 38,
    kTokCountry = 39,
    kTokSpeakerFirst = 40,
    kTokSpeakerSurname = 41,
    kTokClub4 = 42,
    kTokInjuryName = 43,
};

// The kind of the token at text (which points at a "%"; the characters after it are read).
int32_t ParseMessageToken(const char* text);
// Characters after the "%" that the kind consumes; 0 for kind 0 and values above 43.
int32_t MessageTokenLength(int32_t kind);

// Expands the template text into the buffer, NUL-terminated and never past size bytes (an expansion that
// does not fit is cut). A null text writes an empty text; "not defined" in any letter case a single space.
void ExpandMessageText(const cGameOptions& options, const MessageParams& params, char* out, size_t size,
                       const char* text);

// The number with thousands separators: "," in English, "." otherwise.
std::string FormatThousands(const cGameOptions& options, int32_t n);
// The ordinal suffix of the number (never the number); empty for a negative number.
std::string MessageOrdinalSuffix(int32_t n);
