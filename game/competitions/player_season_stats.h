// A player's season figures by competition class, carried inside the player and his save record: six
// entries of three words, one per class. Every field wraps at its width.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/record_ref.h"

class cClub;
class cFixture;
class cPlayer;
class cRecordReader;
class cRecordWriter;

// Competition classes of the statistics. 0..5 name one entry; 6..9 name a sum of entries.
enum SeasonStatsClass : int32_t
{
    kStatsOther = 0, // European definitions other than the two below
    kStatsLeague = 1,
    kStatsDomesticCup = 2,
    kStatsLeagueCup = 3,
    kStatsEuropeanLeague = 4, // competition 31
    kStatsEuropeanCup = 5,    // competition 32
    kStatsEuropean = 6,       // 4 + 5
    kStatsDomesticCups = 7,   // 2 + 3
    kStatsDomestic = 8,       // 1 + 2 + 3
    kStatsAll = 9,            // 1 to 5
};

// The class of a league (kind 21) or cup (kind 38) reference comes from its competition definition; where
// no definition names it, the class argument of a query stands.
// True, with the class, when the reference is a non-empty league or cup that names a definition.
bool LookupSeasonStatsClass(const RecordRef& competition, int32_t& statsClass);

// One match's figures for one player, as the match adds them.
struct SeasonMatchFigures
{
    uint32_t minutes = 0;
    uint32_t tackles = 0;
    uint32_t passCompletion = 0; // percent; the entry keeps a tenth
    uint32_t rating = 0;         // the match rating, already rounded as the adder wants
    uint32_t sendingsOff = 0;
    uint32_t cautions = 0;
    uint32_t goals = 0;
    uint32_t shots = 0;
    uint32_t shotsOnTarget = 0;
};

class cPlayerSeasonStats
{
public:
    static constexpr size_t kRecordSize = 72;
    static constexpr int32_t kEntryCount = 6;

    cPlayerSeasonStats() { ClearAll(); }

    void ClearAll();
    // One class's entry, or the entries of a sum (9 clears 1 to 5 and keeps class 0).
    void Clear(const RecordRef& competition, int32_t statsClass);
    void Clear(int32_t statsClass) { Clear(RecordRef(), statsClass); }
    // A move from club a to club b drops the classes the two clubs do not share; classes 1 to 5 all go
    // when either is not an existing club. Class 0 always stays.
    void ResetForNewClub(const RecordRef& a, const RecordRef& b);
    // The same for clubs already resolved (null: no such club).
    void ResetForNewClub(const cClub* a, const cClub* b);

    // Each getter answers a class or the sum over a sum's classes; the reference's class, when it names a
    // definition, replaces the class argument. A class outside 0..9 answers 0.
    int32_t GetAppearances(const RecordRef& competition, int32_t statsClass) const;
    int32_t GetGoals(const RecordRef& competition, int32_t statsClass) const;
    int32_t GetYellowCards(const RecordRef& competition, int32_t statsClass) const;
    int32_t GetRedCards(const RecordRef& competition, int32_t statsClass) const;
    int32_t GetTally(const RecordRef& competition, int32_t statsClass) const;
    int32_t GetRatingTotal(const RecordRef& competition, int32_t statsClass) const;
    int32_t GetPerformanceTotal(const RecordRef& competition, int32_t statsClass) const;
    int32_t GetShotsOnTarget(const RecordRef& competition, int32_t statsClass) const;
    int32_t GetShotsOffTarget(const RecordRef& competition, int32_t statsClass) const;
    int32_t GetShots(const RecordRef& competition, int32_t statsClass) const;
    // GetAppearances(RecordRef(), kStatsAll) without the look-up: every player's recovery asks it daily.
    int32_t GetAllAppearances() const
    {
        static_assert(kAppearances.word == 0 && kAppearances.shift + kAppearances.width == 32);
        return static_cast<int32_t>((m_words[1][0] >> kAppearances.shift) + (m_words[2][0] >> kAppearances.shift) +
                                    (m_words[3][0] >> kAppearances.shift) + (m_words[4][0] >> kAppearances.shift) +
                                    (m_words[5][0] >> kAppearances.shift));
    }
    // Rating total / appearances; the rating total itself without appearances.
    float GetAveragePerformance(const RecordRef& competition, int32_t statsClass) const;
    // Only a league or cup that names a definition qualifies: more than 15 league appearances, more than 6
    // in any other class.
    bool HasQualifyingAppearances(const RecordRef& competition) const;

    // Adds one match to a class's entry (0..5; a sum or another value adds nothing and answers 0). A
    // player who did not play (0 minutes) gets nothing, but the match still counts as handled: 1.
    int32_t AddMatchFigures(int32_t statsClass, const SeasonMatchFigures& figures);

    // A played fixture of the player's club as the match engine recorded it, into the class of the
    // fixture's competition. 1, also when he did not play; 0 without a player or a played fixture of his
    // club.
    int32_t AddMatch(const cFixture* fixture, const cPlayer* player);

    // The 72 bytes as the player's save record holds them.
    void Write(cRecordWriter& writer, size_t offset) const;
    void Read(cRecordReader& reader, size_t offset);

    uint32_t GetWord(int32_t entry, int32_t word) const { return m_words[entry][word]; }
    void SetWord(int32_t entry, int32_t word, uint32_t value) { m_words[entry][word] = value; }
    bool operator==(const cPlayerSeasonStats&) const = default;

private:
    // A field of an entry: the word it lives in, its shift and width.
    struct Field
    {
        uint8_t word, shift, width;
    };
    static constexpr Field kTackles{0, 0, 11};
    static constexpr Field kRating{0, 11, 10};
    static constexpr Field kSendingsOff{0, 21, 5};
    static constexpr Field kAppearances{0, 26, 6};
    static constexpr Field kPassCompletion{1, 0, 10};
    static constexpr Field kGoals{1, 10, 6};
    static constexpr Field kOnTarget{1, 16, 8};
    static constexpr Field kOffTarget{1, 24, 8};
    static constexpr Field kCautions{2, 0, 6};

    int32_t Sum(const RecordRef& competition, int32_t statsClass, Field field) const;
    void Add(int32_t entry, Field field, uint32_t amount);
    void ClearEntry(int32_t entry);

    uint32_t m_words[kEntryCount][3];
};
