#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/collection.h"
#include "game/world/game_time.h"
#include "game/world/record_ref.h"
#include "game/world/record_ref_list.h"

// Where a country's flag lies in the flag atlas, in texture coordinates.
struct FlagUV
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// One country of the world (kind 18): its names in every game language, a few values from the data file, the
// number of its nationals among the players, and whether its leagues are played.
class cCountry
{
public:
    static constexpr uint32_t kRecordSize = 20;
    // flags: bit 0 the country's leagues are played in this game; bits 1 and 2 set when loaded.
    static constexpr uint32_t kFlagPlayed = 0x1;
    static constexpr uint32_t kFlagsLoaded = 0x6;
    static constexpr int32_t kFlagAtlas = 3;

    // The country id of a "COUNTRIES.BIN" record (0: no country).
    static uint32_t IdOfRecord(cRecordReader& record) { return record.U32(0) >> 21 & 0xFF; }
    // Fills the country from one record: 1, or 0 when refused (a short record or id 0), leaving it as it was.
    int32_t ReadBinRecord(cRecordReader& record);

    RecordRef GetRef() const { return RecordRef(m_Id, m_Kind); }
    uint16_t GetId() const { return m_Id; }

    // The name in the game language: French, German, Italian, Russian and Dutch have their own, every other
    // language reads the English one.
    const char* GetName() const { return GetNameIn(GetNameLanguage()); }
    const char* GetNameIn(int32_t language) const;
    uint16_t GetNameId(int32_t language) const;
    const char* GetShortName() const;
    uint16_t GetShortNameId() const { return m_ShortName; }

    // Atlas 3: 25 x 15 cells of a 256 x 256 atlas, ten to a row, cell id - 1. Always 1.
    int32_t GetFlagUV(int32_t* atlas, FlagUV* rectangle) const;
    bool IsHomeNation() const;
    // One of the six countries with playable leagues.
    bool IsPlayable() const;

    // The country's league (kind 21) or cup (kind 38) competitions; the list is made ready for 20. Answers
    // the list's length.
    int32_t ListLeagues(RecordRefList* list, int32_t activeOnly) const;
    int32_t ListCups(RecordRefList* list) const;
    // Counts the country's clubs (optionally without the current user's club) and appends them while the
    // list has room; the list may be null. Answers the count.
    int32_t ListClubs(RecordRefList* list, int32_t withoutUserClub) const;
    // The same for the country's clubs whose league is missing or not a playable league.
    int32_t ListOtherClubs(RecordRefList* list) const;
    // Mean over the country's clubs of the club's average player value in percent (the user's knowledge of
    // their players) for a position category (5: all); 0 without clubs; 100 or more: fully known.
    float GetAverageRating(int32_t category) const;
    // Four dates of the club on top of the country's first division, as texts in date layout 11; all four
    // are emptied first. Each text holds textSize bytes.
    void GetLeaderDates(char* const texts[4], size_t textSize) const;
    // The same for the club on top of a league's running stage (any league of the game); all four emptied
    // when the league has no running table.
    void GetTransferWindowDates(char* const texts[4], size_t textSize, const RecordRef& league) const;

    // Three values the data file carries (5, 7 and 16 bits) that no rule of the game reads; kept as read.
    uint32_t GetUnreadValue5() const { return m_UnreadValue5; }
    uint32_t GetUnreadValue7() const { return m_UnreadValue7; }
    uint32_t GetUnreadValue16() const { return m_UnreadValue16; }
    uint32_t GetNationals() const { return m_Nationals; }
    void SetNationals(uint32_t count) { m_Nationals = count; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsPlayed() const { return (m_Flags & kFlagPlayed) != 0; }
    void SetPlayed(bool played);

    // The language a name is read in: the game language.
    static int32_t GetNameLanguage();

private:
    uint16_t m_Id = 0;
    uint16_t m_Kind = 0;
    uint16_t m_EnglishName = 0;
    uint16_t m_FrenchName = 0;
    uint16_t m_GermanName = 0;
    uint16_t m_ItalianName = 0;
    uint16_t m_DutchName = 0;
    uint16_t m_RussianName = 0;
    uint16_t m_ShortName = 0;
    uint32_t m_UnreadValue5 = 0;
    uint32_t m_UnreadValue7 = 0;
    uint32_t m_UnreadValue16 = 0;
    uint32_t m_Nationals = 0;
    uint32_t m_Flags = 0;
};

// The world's countries, loaded once from "COUNTRIES.BIN"; never saved.
class cCountries : public cCollection<cCountry>
{
public:
    static constexpr int32_t kCapacity = 144;
    static constexpr int32_t kPlayableCount = 6;
    static constexpr uint32_t kPlayable[kPlayableCount] = {29, 34, 36, 45, 76, 82};
    static constexpr uint32_t kHomeNations[5] = {29, 64, 71, 76, 94};

    // "%s\ASSETS\COUNTRIES.BIN" under the game data folder (".\" when null): 0, 13 when the file is missing,
    // 4 for a refused file, a failed Init, an id above 144 or repeated, or a refused record.
    int32_t Load(const char* dataFolder);

    // Stage 9 of the game step, on a new day: a country has no daily work. 0.
    int32_t DailyUpdate(const cGameDay& /*today*/) { return 0; }

    // The six plain ids 29, 34, 36, 45, 76, 82 (not references) in a list made ready for exactly six;
    // answers 6, or 0 without a list.
    static int32_t ListPlayable(RecordRefList* list);
    // References of the countries whose leagues are played, in index order, in a list made ready for 20.
    int32_t ListFlagged(RecordRefList* list) const;
    // As ListFlagged, with the current user's club's country first when it is playable.
    int32_t ListFlaggedUserFirst(RecordRefList* list) const;
    // Every country once: first the game language's fixed order (whether or not those countries exist), then
    // the rest sorted by name. The sort reaches names through the installed countries table
    // (CompareCountriesByName takes no table), so the table listed is the installed one.
    int32_t ListByLanguage(RecordRefList* list);
    // Mean of every country's GetAverageRating; 0 without countries.
    float GetAverageRating(int32_t category) const;
    // The job search: an unemployed current user's applications when he has any; else, in a list that holds
    // nothing yet, up to six clubs of the running leagues of the played countries that may take him, those
    // closest to his rating first sought (an employed user gets any club that may take him). A list without
    // room for six is made ready for six. Answers the list's length; 0 without a current user.
    int32_t ListJobOpenings(RecordRefList& list) const;
};

// ForEach callback: the country's nationals become the number of players of its nationality. 0.
int RecountNationals(cCountry* country, void* user);

// qsort-style comparison of two 4-byte entries holding country indexes: missing countries first, then the
// names in the game language byte by byte (unsigned). -1, 0 or 1.
int CompareCountriesByName(const void* a, const void* b);
