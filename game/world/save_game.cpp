/*
 * Orders the chunks of a save game and handles the two that belong to the game core: the global
 * values and the closing checksums. The chunk table collects the handler pairs by place and hands
 * them to the stream, which later calls them one after another. Each chunk is built in a byte
 * record and written behind its header; a load checks the header, reads the record and then
 * restores or compares. The checksums look at the finished tables, so their pair must run after
 * those of the tables.
 */
#include "game/world/save_game.h"

#include <cstdio>
#include <cstring>

#include "engine/core/crt_random.h"
#include "engine/core/random.h"
#include "game/people/player.h"
#include "game/world/name_generator.h"
#include "game/world/save_record.h"

namespace
{
// Begins a single-record chunk and checks its header: 18 for another tag or record size, countError for a
// count other than 1.
int32_t BeginSingleRecord(cSaveStream& stream, const char* tag, uint32_t recordSize, int32_t countError)
{
    int32_t result = stream.BeginReadChunk(tag);
    if (result != kSaveOk) return result;
    // The stream accepts a header with a different tag, so the tag has to be compared here before
    // the record's bytes are given a meaning.
    const SaveChunkHeader& header = stream.GetLastHeader();
    if (header.recordSize != recordSize || std::strcmp(header.tag, tag) != 0) return kSaveErrBadChunk;
    if (header.recordCount != 1) return countError;
    return kSaveOk;
}

// Sums are compared in this order, which is not the file order.
constexpr eChecksumTable kCompareOrder[CHECKSUM_COUNT] = {
    CHECKSUM_PLAYERS,     CHECKSUM_CLUBS,      CHECKSUM_USERS,
    CHECKSUM_CONTRACTS,   CHECKSUM_FACILITIES, CHECKSUM_COMP_DEFINITIONS,
    CHECKSUM_COMP_SYSTEM, CHECKSUM_FIX_SYSTEM, CHECKSUM_STADIUMS,
    CHECKSUM_COACHES,     CHECKSUM_PHYSIOS,    CHECKSUM_COM_MANAGERS,
};

// Indexed by eChecksumTable and so in the record's order, not in that of the comparison above; a
// new table needs its entry at the same place in both the enum and this list.
constexpr const char* kTableNames[CHECKSUM_COUNT] = {
    "Players",         "Clubs",       "Users",      "Contracts", "Facilities", "Stadiums",
    "PnP_Comp_System", "Comp System", "Fix System", "Coaches",   "Physios",    "Com Managers",
};
} // namespace

int32_t cSaveChunkTable::Set(eSavePair pair, SaveHandler load, SaveHandler save, void* context)
{
    if (pair < 0 || pair >= SAVE_PAIR_COUNT || !load || !save) return 0;
    m_entries[pair] = Entry{load, save, context};
    return 1;
}

void cSaveChunkTable::Clear()
{
    for (Entry& entry : m_entries)
        entry = Entry{};
}

bool cSaveChunkTable::IsSet(eSavePair pair) const
{
    return pair >= 0 && pair < SAVE_PAIR_COUNT && m_entries[pair].load;
}

int32_t cSaveChunkTable::RegisterOn(cSaveStream& stream) const
{
    int32_t registered = 0;
    // The stream answers 1 for a pair it took and 0 when its list is full, so a result below the
    // number of pairs set means that some chunks will be missing. Pairs are appended: registering
    // twice without a reset of the stream runs each twice.
    for (const Entry& entry : m_entries)
        if (entry.load) registered += stream.AddHandlers(entry.load, entry.save, entry.context);
    return registered;
}

void cSaveGlobals::Reset()
{
    quickMatchEvents = 0;
    statsLibraryLength = kDefaultLibraryLength;
    gameSeed = 0;
    SetRandomSeed(kDefaultRandomSeed);
}

int32_t cSaveGlobals::SaveChunk(cSaveStream& stream)
{
    // The header describes the 16-byte record alone. The 8 generator bytes and the names behind it
    // are announced only by the layout number, which the load finds in reserved2.
    int32_t result =
        stream.BeginWriteChunk(kChunkTag, kRecordSize, 1, cSaveStream::kChunkCompressed, 0, kLayoutWithNames);
    if (result != kSaveOk) return result;
    uint8_t record[kRecordSize] = {};
    cRecordWriter w(record, kRecordSize);
    w.U32(0, quickMatchEvents);
    w.U32(4, statsLibraryLength);
    w.U32(8, GetRandomSeed());
    w.S32(12, gameSeed);
    if ((result = stream.Write(record, kRecordSize)) != kSaveOk) return result;
    uint8_t generators[kGeneratorsSize] = {};
    cRecordWriter g(generators, kGeneratorsSize);
    g.U32(0, CrtRandState());
    g.U32(4, cPlayer::GetPlayerRandomState());
    if ((result = stream.Write(generators, kGeneratorsSize)) != kSaveOk) return result;
    if (names) return names->SaveState(stream);
    // The layout number promises names, so an empty set is written; otherwise the load would take
    // the next chunk's header for them.
    const cNameGenerator empty;
    return empty.SaveState(stream);
}

int32_t cSaveGlobals::LoadChunk(cSaveStream& stream)
{
    int32_t result = BeginSingleRecord(stream, kChunkTag, kRecordSize, kSaveErrBadChunk);
    if (result != kSaveOk) return result;
    uint8_t record[kRecordSize] = {};
    result = stream.Read(record, kRecordSize);
    if (result != kSaveOk) return result;
    cRecordReader r(record, kRecordSize);
    quickMatchEvents = r.U32(0);
    statsLibraryLength = r.U32(4);
    SetRandomSeed(r.U32(8));
    gameSeed = r.S32(12);
    // An older chunk ends here. Reading on would swallow the start of the next chunk. The record's
    // values are already in place by now, so a failure further down leaves them changed.
    if (stream.GetLastHeader().reserved2 < kLayoutWithGenerators) return kSaveOk;
    uint8_t generators[kGeneratorsSize] = {};
    if ((result = stream.Read(generators, kGeneratorsSize)) != kSaveOk) return result;
    cRecordReader g(generators, kGeneratorsSize);
    CrtSrand(g.U32(0));
    cPlayer::SetPlayerRandomState(g.U32(4));
    if (stream.GetLastHeader().reserved2 < kLayoutWithNames) return kSaveOk;
    if (names) return names->LoadState(stream);
    // The names are read even when nobody keeps them, to bring the stream to the next chunk.
    cNameGenerator ignored;
    return ignored.LoadState(stream);
}

int32_t cSaveChecksums::SetSource(eChecksumTable table, SumFn sum, void* context, JobSumFn jobSum)
{
    if (table < 0 || table >= CHECKSUM_COUNT || table == CHECKSUM_FACILITIES) return 0;
    m_sources[table] = Source{sum, context, jobSum};
    return 1;
}

void cSaveChecksums::Compute(const cSaveStream& stream, uint32_t (&sums)[CHECKSUM_COUNT]) const
{
    for (int32_t i = 0; i < CHECKSUM_COUNT; ++i)
    {
        const Source& source = m_sources[i];
        // The sum gathered during the job is tried first, and the full count runs only without
        // one. A false answer also overwrites whatever the job function left in the slot.
        if (!source.jobSum || !source.jobSum(source.context, stream, sums[i]))
            sums[i] = source.sum ? source.sum(source.context) : 0;
    }
}

const char* cSaveChecksums::GetTableName(eChecksumTable table)
{
    return table >= 0 && table < CHECKSUM_COUNT ? kTableNames[table] : nullptr;
}

int32_t cSaveChecksums::SaveChunk(cSaveStream& stream)
{
    int32_t result = stream.BeginWriteChunk(kChunkTag, kRecordSize, 1, cSaveStream::kChunkCompressed);
    if (result != kSaveOk) return result;
    uint32_t sums[CHECKSUM_COUNT];
    Compute(stream, sums);
    uint8_t record[kRecordSize] = {};
    cRecordWriter w(record, kRecordSize);
    // Four bytes for each table at its enum value: the stadiums, value 5, lie at offset 20, and
    // the twelve sums fill the 48 bytes exactly.
    for (int32_t i = 0; i < CHECKSUM_COUNT; ++i)
        w.U32(static_cast<size_t>(i) * 4, sums[i]);
    return stream.Write(record, kRecordSize);
}

int32_t cSaveChecksums::LoadChunk(cSaveStream& stream)
{
    // Runs before the header is even read, so its effects stay when the chunk turns out to be bad.
    if (m_beforeLoad) m_beforeLoad(m_beforeLoadContext);
    int32_t result = BeginSingleRecord(stream, kChunkTag, kRecordSize, kSaveErrCountNotOne);
    if (result != kSaveOk) return result;
    uint8_t record[kRecordSize] = {};
    result = stream.Read(record, kRecordSize);
    if (result != kSaveOk) return result;

    cRecordReader r(record, kRecordSize);
    uint32_t sums[CHECKSUM_COUNT];
    Compute(stream, sums);
    for (eChecksumTable table : kCompareOrder)
    {
        // Both sides are looked up by table, not by loop position, since the two orders differ. If
        // clubs and stadiums are both wrong, only the clubs are reported.
        if (r.U32(static_cast<size_t>(table) * 4) == sums[table]) continue;
        if (m_log)
        {
            char line[64];
            std::snprintf(line, sizeof(line), "Bad Load Checksum - %s\n", kTableNames[table]);
            m_log(line);
        }
        return kSaveErrBadChunk;
    }
    return kSaveOk;
}
