#pragma once

#include <cstdint>

#include "game/world/save_stream.h"

class cNameGenerator;

// The handler pairs of a save game, in their fixed file order. Each subsystem puts its own pair in its place
// in a cSaveChunkTable; the pairs are registered on the save stream in this order whatever order they were
// put in.
enum eSavePair : int32_t
{
    SAVE_PAIR_TIME,                // "TIME": game clock
    SAVE_PAIR_TACTICS,             // "TACTICS": database tactics
    SAVE_PAIR_STADIUMS,            // "STADIUM": stadiums table
    SAVE_PAIR_COMP_DEFINITIONS,    // "PNP_CS": competition definitions
    SAVE_PAIR_COMP_SYSTEM,         // "COMP_SYS": competition system
    SAVE_PAIR_FIX_SYSTEM,          // "FIX_SYS_HEAP", "FIX_SYS": fixture system
    SAVE_PAIR_PLAYER_LIBRARY,      // "PLRLIB": match-statistics library
    SAVE_PAIR_CLUBS,               // "CLUBS": clubs table
    SAVE_PAIR_ALL_SKILLS,          // "ALLSKILLS": character skills
    SAVE_PAIR_MANAGERS,            // "MANAGER": computer managers
    SAVE_PAIR_PLAYERS,             // "BOT_AM", "PL_AM", "PLAYER": players table
    SAVE_PAIR_USER,                // "USER": users table
    SAVE_PAIR_CONTRACTS,           // "CONUSER", "CONSTAFF", "CONSPONS", "CONTV", "CONTRANS": contracts
    SAVE_PAIR_TRANSFERS,           // "TRANSFERS": transfer market
    SAVE_PAIR_SCOUTS,              // "SCOUT": scouts table
    SAVE_PAIR_COACHES,             // "COACH": coaches table
    SAVE_PAIR_PHYSIOS,             // "PHYSIO": physios table
    SAVE_PAIR_COMMERCIAL_MANAGERS, // "BUSMAN": commercial managers table
    SAVE_PAIR_COMPLETED_TRANSFERS, // "COMP_TRANS": completed transfers
    SAVE_PAIR_LOANS,               // "LOANS": loan market
    SAVE_PAIR_LOG_USER,            // "LOG_USER": human player's profile
    SAVE_PAIR_GLOBALS,             // "GLOBALS": game core
    SAVE_PAIR_STANDINGS,           // "STANDINGS": standings
    SAVE_PAIR_INFORMER,            // "INFORMER": informer
    SAVE_PAIR_CLUB_CENTRES, // "TRAININGCENTRE", "MEDICALCENTRE", "BUSCENTRE", "STADIUM": the human club's
                            // centres
    SAVE_PAIR_PROGRESSOR,   // "PROGRESSOR": progressor
    SAVE_PAIR_CHECKSUM,     // "CHECKSUM": game core
    SAVE_PAIR_COUNT
};

class cSaveChunkTable
{
public:
    // Puts a pair in its place, replacing one put there before; 0 for a place outside the table or a null
    // function, else 1.
    int32_t Set(eSavePair pair, SaveHandler load, SaveHandler save, void* context);
    // The pair of an object's LoadChunk and SaveChunk members.
    template <class T> int32_t Set(eSavePair pair, T* object)
    {
        return Set(pair, &MemberSaveHandler<T, &T::LoadChunk>, &MemberSaveHandler<T, &T::SaveChunk>, object);
    }
    void Clear();
    bool IsSet(eSavePair pair) const;
    // Registers the pairs that are set on the stream, in file order; answers how many were registered.
    int32_t RegisterOn(cSaveStream& stream) const;

private:
    struct Entry
    {
        SaveHandler load = nullptr;
        SaveHandler save = nullptr;
        void* context = nullptr;
    };
    Entry m_entries[SAVE_PAIR_COUNT];
};

// The game core's global values, saved as the single 16-byte "GLOBALS" record: the quick-match event
// counter, the match-statistics library length, the global random state (NextRandom's) and the game seed.
// Behind the record, from layout 1 on, the two generators a day may draw from besides the global one: the
// runtime library's (a released staff member's new identity) and the player code's (skills and peaks of new
// players). Without them a loaded game drew other names and skills than the game it was saved from; an
// older save (layout 0) leaves them as the running process has them. From layout 2 on, what the name
// generator learnt follows (a game without one writes it empty); a loaded game learns names from its players
// only when the save is older.
struct cSaveGlobals
{
    static constexpr uint32_t kRecordSize = 16;
    static constexpr uint8_t kLayoutWithGenerators = 1;
    static constexpr uint8_t kLayoutWithNames = 2;
    static constexpr uint32_t kGeneratorsSize = 8;
    static constexpr uint32_t kDefaultLibraryLength = 32;
    static constexpr const char* kChunkTag = "GLOBALS";

    uint32_t quickMatchEvents = 0;
    uint32_t statsLibraryLength = kDefaultLibraryLength;
    int32_t gameSeed = 0;
    // The game's name generator, whose pools the chunk carries; none in a bare stream test.
    cNameGenerator* names = nullptr;

    // 0, 32, seed 0, and the global random state back to 54321.
    void Reset();
    int32_t SaveChunk(cSaveStream& stream);
    // Restores the four values, the global random state included; 18 unless the chunk holds one record.
    int32_t LoadChunk(cSaveStream& stream);
};

// The tables whose sums the "CHECKSUM" record holds, in file order.
enum eChecksumTable : int32_t
{
    CHECKSUM_PLAYERS,
    CHECKSUM_CLUBS,
    CHECKSUM_USERS,
    CHECKSUM_CONTRACTS,
    CHECKSUM_FACILITIES, // always 0
    CHECKSUM_STADIUMS,
    CHECKSUM_COMP_DEFINITIONS,
    CHECKSUM_COMP_SYSTEM,
    CHECKSUM_FIX_SYSTEM,
    CHECKSUM_COACHES,
    CHECKSUM_PHYSIOS,
    CHECKSUM_COM_MANAGERS,
    CHECKSUM_COUNT
};

// The game's closing "CHECKSUM" chunk: one wrapping 32-bit sum per table, computed by the table's owner.
// A load compares the saved sums with those of the loaded game and fails on the first difference.
class cSaveChecksums
{
public:
    using SumFn = uint32_t (*)(void* context);
    using LogFn = void (*)(const char* text);
    using HookFn = void (*)(void* context);
    // A table that summed its records as the running job wrote or read them: true with that sum, false when
    // it holds none of this job's (then its sum is worked out in full).
    using JobSumFn = bool (*)(void* context, const cSaveStream& stream, uint32_t& sum);

    static constexpr uint32_t kRecordSize = 48;
    static constexpr const char* kChunkTag = "CHECKSUM";

    // A table's sum; a table without one sums to 0. 0 for a table outside the list (or the facilities,
    // whose sum is always 0), else 1.
    int32_t SetSource(eChecksumTable table, SumFn sum, void* context, JobSumFn jobSum = nullptr);
    // Where the mismatch line goes (the competition log); null drops it.
    void SetLog(LogFn log) { m_log = log; }
    // Run at the start of a load, before the sums are compared (re-linking what the sums depend on).
    void SetBeforeLoad(HookFn hook, void* context)
    {
        m_beforeLoad = hook;
        m_beforeLoadContext = context;
    }

    // Each table's sum as the job running on the stream has it.
    void Compute(const cSaveStream& stream, uint32_t (&sums)[CHECKSUM_COUNT]) const;
    int32_t SaveChunk(cSaveStream& stream);
    // 18 with "Bad Load Checksum - <table>" in the log at the first table that differs, in the order
    // players, clubs, users, contracts, facilities, competition definitions, competition system, fixture
    // system, stadiums, coaches, physios, commercial managers.
    int32_t LoadChunk(cSaveStream& stream);

    static const char* GetTableName(eChecksumTable table);

private:
    struct Source
    {
        SumFn sum = nullptr;
        void* context = nullptr;
        JobSumFn jobSum = nullptr;
    };
    Source m_sources[CHECKSUM_COUNT];
    LogFn m_log = nullptr;
    HookFn m_beforeLoad = nullptr;
    void* m_beforeLoadContext = nullptr;
};
