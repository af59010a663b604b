/*
 * Writes and reads a save as a row of separately compressed blocks, with tagged chunks laid into
 * them by registered handlers. A save gathers pieces in the caller's block buffer, copies each
 * full block aside, and at close packs them all on several threads and writes the file in one go.
 * A load unpacks one block at a time into the same buffer and serves reads from it. Raw and packed
 * blocks are kept between jobs, so that the next save can reuse those that did not change. A job
 * opens, runs its handlers until one fails, closes, and only then gives up the buffers.
 */
#include "game/world/save_stream.h"

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/zip_stream.h"
#include "game/world/save_file.h"
#include "game/world/save_record.h"
#include "platform/cores.h"
#include "platform/posix_file.h"

// One decompressor and one packed buffer serve all blocks of a load. They are made when the first
// block is read and dropped when the job closes.
struct cSaveStream::JobZip
{
    cZipStream zip;
    std::vector<uint8_t> packed; // a read block's packed bytes
};

cSaveStream::JobZip* cSaveStream::ZipOfJob()
{
    if (m_jobZip) return m_jobZip.get();
    // Without memory this stays null, which the block reader reports as a bad block instead of
    // throwing through the handlers.
    m_jobZip.reset(new (std::nothrow) JobZip);
    if (m_jobZip) m_jobZip->zip.SetHeap(SaveFile_CompressionHeap());
    return m_jobZip.get();
}

void cSaveStream::EndJobZip()
{
    if (!m_jobZip) return;
    m_jobZip->zip.Release();
    m_jobZip.reset();
}

const char* SaveResultText(int32_t result)
{
    switch (result)
    {
    case kSaveOk: return "no fault";
    case kSaveErrBadBuffer: return "a piece larger than the job's block buffer";
    case kSaveErrWriteFailed: return "the file could not be written";
    case kSaveErrBadRecordSize: return "a chunk with records of size 0";
    case kSaveErrNothing: return "nothing to write";
    case kSaveErrNoFile: return "the file could not be opened";
    case kSaveErrNoTag: return "a chunk without a tag";
    case kSaveErrPackedTooLarge: return "a block whose packed size is larger than any block";
    case kSaveErrRawTooLarge: return "a block whose size is 0 or larger than any block";
    case kSaveErrBadChunk: return "the file is short, or a chunk is not what its reader expects";
    case kSaveErrRecordMismatch: return "a record that does not match the game's content";
    case kSaveErrCountNotOne: return "a chunk that should hold one record holds another number";
    case kSaveErrBadBlock: return "a block that does not unpack to its size (a damaged file)";
    // Handlers may answer codes of their own, which end up here; the number itself is added by
    // DescribeFailure.
    default: return "a record the game cannot take";
    }
}

void SaveChunkHeader::Pack(uint8_t (&out)[kSize]) const
{
    cRecordWriter w(out, kSize);
    w.U16(0, recordCount);
    w.U16(2, recordSize);
    w.U16(4, reserved);
    w.U8(6, flags);
    // The tag has bytes 7 to 26, between the flags and the layout byte at 27. Unpack uses the same
    // offsets, so both must change together.
    w.Bytes(7, tag, kTagSize);
    w.U8(27, reserved2);
}

SaveChunkHeader SaveChunkHeader::Unpack(const uint8_t (&in)[kSize])
{
    cRecordReader r(in, kSize);
    SaveChunkHeader h;
    h.recordCount = r.U16(0);
    h.recordSize = r.U16(2);
    h.reserved = r.U16(4);
    h.flags = r.U8(6);
    r.Bytes(7, h.tag, kTagSize);
    // A damaged file may hold a tag without an end; the forced zero keeps the string functions
    // used on it inside the array.
    h.tag[kTagSize - 1] = '\0';
    h.reserved2 = r.U8(27);
    return h;
}

cSaveStream::cSaveStream()
{
    Reset();
}

cSaveStream::~cSaveStream()
{
    Reset();
}

void cSaveStream::Reset()
{
    // Comes before the flags are cleared, because the writing flag decides whether the file is
    // discarded or merely closed.
    AbandonFile();
    m_flags &= kFlagKept;
    m_buffer = nullptr;
    m_secondBuffer = nullptr;
    m_blockSize = 0;
    m_position = 0;
    m_chunkLength = 0;
    m_fileTotal = 0;
    m_handlerCount = 0;
    for (HandlerPair& pair : m_handlers)
        pair = HandlerPair{};
    m_blockPackedSize = 0;
    m_blockRawSize = 0;
    m_lastError = 0;
    m_failure.clear();
    m_keptBlocks.clear();
    m_loadedBlocks = 0;
    std::snprintf(m_fileName, sizeof(m_fileName), "%s", "core.sav");
}

int32_t cSaveStream::AddHandlers(SaveHandler load, SaveHandler save, void* context)
{
    if (!load || !save || m_handlerCount >= kMaxHandlers) return 0;
    m_handlers[m_handlerCount++] = HandlerPair{load, save, context};
    return 1;
}

void cSaveStream::ClearBlock()
{
    if (m_buffer && m_blockSize > 0) std::memset(m_buffer, kBlockFill, static_cast<size_t>(m_blockSize));
    m_position = 0;
}

// The buffers are the caller's for the length of one job only.
void cSaveStream::DetachBuffers()
{
    m_buffer = nullptr;
    m_secondBuffer = nullptr;
    m_blockSize = 0;
    m_position = 0;
}

void cSaveStream::AbandonFile()
{
    if (m_file)
    {
        // A file being written is a temporary one with a writer in the save file table, and is
        // removed. A file being read is the player's save and must stay.
        if (m_flags & kFlagWriting)
            SaveFile_DiscardTemporary(m_file);
        else
            SaveFile_Close(m_file);
        m_file = nullptr;
    }
    m_flags &= static_cast<uint8_t>(~(kFlagOpen | kFlagWriting));
}

int32_t cSaveStream::Open(const char* fileName, void* blockBuffer, void* secondBuffer, int32_t blockSize,
                          bool writing)
{
    if (!blockBuffer || blockSize < 1) return kSaveErrBadBuffer;
    static std::atomic<uint64_t> s_jobs{0};
    // The counter is shared by all streams, so no two jobs of the process get the same number, and
    // the first gets 1. Only uniqueness matters, which relaxed order is enough for.
    m_jobNumber = s_jobs.fetch_add(1, std::memory_order_relaxed) + 1;
    AbandonFile();
    m_flags &= static_cast<uint8_t>(~kFlagBlockRead);
    m_buffer = static_cast<uint8_t*>(blockBuffer);
    m_secondBuffer = secondBuffer;
    m_blockSize = blockSize;
    m_fileTotal = 0;
    m_blockPackedSize = 0;
    m_blockRawSize = 0;
    ClearBlock();
    // The kept blocks are left alone here: they come from the previous job and are what this save
    // compares its own blocks with.
    m_savedBlocks.clear();
    m_loadedBlocks = 0;
    // A null or empty name reuses the last one given, or core.sav after a reset.
    if (fileName && fileName[0])
    {
        if (std::strlen(fileName) >= sizeof(m_fileName))
        {
            m_failure = "the file name is too long";
            return kSaveErrNoFile;
        }
        std::snprintf(m_fileName, sizeof(m_fileName), "%s", fileName);
    }
    m_chunkTag[0] = '\0';
    m_chunkFound = false;
    m_chunkRead = 0;
    m_readFailed = false;
    m_file = writing ? SaveFile_OpenTemporary(m_fileName, m_failure) : SaveFile_OpenForReading(m_fileName, m_failure);
    if (!m_file) return kSaveErrNoFile;
    m_flags |= kFlagOpen;
    if (writing) m_flags |= kFlagWriting;
    return kSaveOk;
}

int32_t cSaveStream::Save(const char* fileName, void* blockBuffer, void* secondBuffer, int32_t blockSize)
{
    m_flags |= kFlagSaving;
    m_lastError = 0;
    m_failure.clear();
    int32_t result = Open(fileName, blockBuffer, secondBuffer, blockSize, true);
    for (int32_t i = 0; result == kSaveOk && i < m_handlerCount; ++i)
        result = m_handlers[i].save(*this, m_handlers[i].context);
    // Only a save whose handlers all succeeded is committed. In the other case the close drops the
    // temporary file, and its answer is ignored so that the first error is the one reported.
    if (result == kSaveOk)
        result = Close(true);
    else
        Close(false);
    // Has to follow the close, which still flushes from the buffer and then fills it.
    DetachBuffers();
    m_flags &= static_cast<uint8_t>(~kFlagSaving);
    m_lastError = result;
    DescribeFailure(result, false);
    return result;
}

int32_t cSaveStream::Load(const char* fileName, void* blockBuffer, void* secondBuffer, int32_t blockSize)
{
    m_flags |= kFlagLoading;
    m_lastError = 0;
    m_failure.clear();
    m_loadHandlersRun = 0;
    int32_t result = Open(fileName, blockBuffer, secondBuffer, blockSize, false);
    for (int32_t i = 0; result == kSaveOk && i < m_handlerCount; ++i)
    {
        // Counted before the call, so after a failure the number includes the handler that failed.
        ++m_loadHandlersRun;
        result = m_handlers[i].load(*this, m_handlers[i].context);
        // A load handler may answer that it had nothing to do; this does not stop the load.
        if (result == kSaveErrNothing) result = kSaveOk;
    }
    Close(false);
    DetachBuffers();
    m_flags &= static_cast<uint8_t>(~kFlagLoading);
    m_lastError = result;
    DescribeFailure(result, true);
    return result;
}

int32_t cSaveStream::Close(bool complete)
{
    int32_t result = kSaveOk;
    if (complete && (m_flags & kFlagOpen) && (m_flags & kFlagWriting))
    {
        // The last, partly filled block is still in the buffer and would be lost without this
        // flush.
        if (m_position > 0) result = FlushBlock();
        if (result == kSaveOk) result = WriteBlocks();
        if (result == kSaveOk)
        {
            // The commit ends the stream whether it succeeds or not, so the member is emptied
            // first; otherwise AbandonFile below would try to end it a second time.
            std::FILE* file = m_file;
            m_file = nullptr;
            m_flags &= static_cast<uint8_t>(~(kFlagOpen | kFlagWriting));
            if (!SaveFile_CommitTemporary(file, m_failure)) result = kSaveErrWriteFailed;
        }
    }
    // Anything still open here is a failed save (its temporary file is dropped) or a finished load.
    AbandonFile();
    ClearBlock();
    EndJobZip();
    m_savedBlocks.clear();
    return result;
}

// The job's blocks are taken, not copied: the file is written by now.
void cSaveStream::KeepBlocks(std::vector<std::vector<uint8_t>>& raw, std::vector<std::vector<uint8_t>>& packed)
{
    // Only the resize can run out of memory, and it comes before the first move. Raw and packed
    // bytes share one index, which is also the block's place in the file.
    try
    {
        m_keptBlocks.resize(raw.size());
        for (size_t i = 0; i < raw.size(); ++i)
        {
            m_keptBlocks[i].raw = std::move(raw[i]);
            m_keptBlocks[i].packed = std::move(packed[i]);
        }
    }
    catch (const std::bad_alloc&)
    {
        // Nothing kept: the next save compresses every block.
        m_keptBlocks.clear();
    }
}

// Blocks are taken by the workers one at a time from a shared counter; each worker keeps its own zlib state.
int32_t cSaveStream::WriteBlocks()
{
    constexpr unsigned kMaxWorkers = 8;
    const size_t count = m_savedBlocks.size();
    // Each result goes to its block's own index, so the file order does not depend on which worker
    // finishes first, and the workers need no lock.
    std::vector<std::vector<uint8_t>> packed(count);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&]
    {
        cZipStream zip;
        // Each block is packed into the worker's own room (filled once, never cleared) and only its packed
        // bytes are kept: a block's worst case sized and zeroed for every block cost more than the copy.
        std::unique_ptr<uint8_t[]> room;
        uint32_t roomSize = 0;
        try
        {
            // Every increment gives out an index once. A failure in one worker stops the others
            // before their next block, as the file cannot be written any more.
            for (size_t i = next++; i < count && !failed; i = next++)
            {
                const std::vector<uint8_t>& raw = m_savedBlocks[i];
                // A block is reused only at the same place and with equal bytes. If an early chunk
                // grows, the contents behind it shift, and the later blocks are usually packed
                // anew.
                if (i < m_keptBlocks.size() && m_keptBlocks[i].raw == raw)
                {
                    // Taken, not copied: the kept blocks are replaced by this save's once it is written, and
                    // dropped if it fails.
                    packed[i] = std::move(m_keptBlocks[i].packed);
                    continue;
                }
                const uint32_t bound = cZipStream::CompressBound(static_cast<uint32_t>(raw.size()));
                if (bound > roomSize)
                {
                    room.reset(new uint8_t[bound]);
                    roomSize = bound;
                }
                // Holds the room available on the way in and the packed size on the way out.
                uint32_t size = bound;
                if (!zip.Compress(raw.data(), static_cast<uint32_t>(raw.size()), room.get(), &size))
                    failed = true;
                else
                    packed[i].assign(room.get(), room.get() + size);
            }
        }
        catch (const std::bad_alloc&)
        {
            // An exception that left a thread's function would end the whole process, so it
            // becomes the shared failure flag.
            failed = true;
        }
        zip.Release();
    };
    std::vector<std::thread> helpers;
    // No more workers than the cores the process may use: more would only wait their turn, each with its
    // compressor set up for nothing.
    const size_t workers = std::min<size_t>(std::clamp(platform::UsableCoreCount(), 1u, kMaxWorkers), count);
    try
    {
        for (size_t w = 1; w < workers; ++w)
            helpers.emplace_back(work);
    }
    catch (const std::system_error&)
    {
        // Fewer helpers: the blocks are shared out among those there are.
    }
    // The calling thread works too, so all blocks are packed even if no helper could be started.
    work();
    // The helpers use locals of this function by reference, so they must have ended before the
    // results are read or any return is reached.
    for (std::thread& helper : helpers)
        helper.join();
    if (failed)
    {
        // Some packed bytes may already have been moved out of the kept blocks. Left in place,
        // such a block would match in the next save and be written with a packed size of 0.
        m_keptBlocks.clear();
        return kSaveErrWriteFailed;
    }

    std::vector<uint8_t> file;
    try
    {
        size_t total = 0;
        // The 8 bytes are the two sizes in front of each block, packed size first and raw size
        // second, as LoadBlock reads them.
        for (const std::vector<uint8_t>& block : packed)
            total += block.size() + 8;
        file.reserve(std::max<size_t>(total, kFileLength));
        for (size_t i = 0; i < count; ++i)
        {
            uint8_t sizes[8];
            cRecordWriter w(sizes, sizeof(sizes));
            w.U32(0, static_cast<uint32_t>(packed[i].size()));
            w.U32(4, static_cast<uint32_t>(m_savedBlocks[i].size()));
            file.insert(file.end(), sizes, sizes + sizeof(sizes));
            file.insert(file.end(), packed[i].begin(), packed[i].end());
        }
        // The filler: a file shorter than the fixed length is padded with zeros, a longer one is left as it is.
        if (file.size() < static_cast<size_t>(kFileLength)) file.resize(kFileLength, 0);
    }
    catch (const std::bad_alloc&)
    {
        m_keptBlocks.clear();
        return kSaveErrWriteFailed;
    }
    if (std::fwrite(file.data(), 1, file.size(), m_file) != file.size())
    {
        m_failure = platform::FileFailureText("cannot write", m_fileName, errno);
        m_keptBlocks.clear();
        return kSaveErrWriteFailed;
    }
    // The size on disk, filler included.
    m_fileTotal = static_cast<int32_t>(file.size());
    KeepBlocks(m_savedBlocks, packed);
    return kSaveOk;
}

int32_t cSaveStream::FlushBlock()
{
    if (!(m_flags & kFlagOpen) || !(m_flags & kFlagWriting) || !m_file) return kSaveErrNoFile;
    // Has a code of its own so that Write can tell an empty buffer from a real failure and carry
    // on.
    if (m_position == 0) return kSaveErrEmptyFlush;
    try
    {
        // Copied because the buffer is used again at once for the next block. Just the filled part
        // is taken; packing waits for the close, when all blocks are known.
        m_savedBlocks.emplace_back(m_buffer, m_buffer + m_position);
    }
    catch (const std::bad_alloc&)
    {
        return kSaveErrWriteFailed;
    }
    // Not refilled: a save reads back only the bytes it wrote, and the job's close fills the buffer.
    m_position = 0;
    return kSaveOk;
}

int32_t cSaveStream::BeginWriteChunk(const char* tag, uint16_t recordSize, uint16_t recordCount,
                                     uint32_t flags, uint16_t reserved, uint8_t layout)
{
    if (recordSize == 0) return kSaveErrBadRecordSize;
    if (!tag) return kSaveErrNoTag;
    // Covers the header and the counted records only, not what a handler writes behind them.
    m_chunkLength =
        static_cast<int32_t>(recordCount) * recordSize + static_cast<int32_t>(SaveChunkHeader::kSize);
    // The choice is recorded in the header; it does not steer the packing, since WriteBlocks
    // compresses every block.
    m_flags &= static_cast<uint8_t>(~kFlagCompression);
    if (flags & kChunkCompressed) m_flags |= kFlagCompression;

    SaveChunkHeader header;
    header.recordCount = recordCount;
    header.recordSize = recordSize;
    header.reserved = reserved;
    header.reserved2 = layout;
    header.flags = GetCompression();
    std::strncpy(header.tag, tag, SaveChunkHeader::kTagSize - 1);
    std::snprintf(m_chunkTag, sizeof m_chunkTag, "%s", header.tag);
    m_chunkFound = true;
    m_chunkRead = 0;
    uint8_t raw[SaveChunkHeader::kSize];
    header.Pack(raw);
    return Write(raw, sizeof(raw));
}

int32_t cSaveStream::Write(const void* source, uint32_t length)
{
    if (!source) return kSaveErrNothing;
    if (!(m_flags & kFlagOpen) || !(m_flags & kFlagWriting)) return kSaveErrNoFile;
    // A block holds at most block size - 1 bytes and a piece never straddles two blocks.
    if (length >= static_cast<uint32_t>(m_blockSize)) return kSaveErrBadBuffer;
    // With a block size of 100 and 60 bytes used, a piece of 39 still fits and makes 99. A piece
    // of 40 reaches 100, so the block is flushed and the piece starts the next one.
    if (static_cast<uint32_t>(m_position) + length >= static_cast<uint32_t>(m_blockSize))
    {
        int32_t flushed = FlushBlock();
        if (flushed != kSaveOk && flushed != kSaveErrEmptyFlush) return flushed;
    }
    if (length) std::memcpy(m_buffer + m_position, source, length);
    m_position += static_cast<int32_t>(length);
    return kSaveOk;
}

int32_t cSaveStream::BeginReadChunk(const char* tag)
{
    if (!tag) return kSaveErrNoTag;
    std::snprintf(m_chunkTag, sizeof m_chunkTag, "%s", tag);
    // Stays false until the header has been read, which lets the failure text say that the header
    // itself was the trouble.
    m_chunkFound = false;
    uint8_t raw[SaveChunkHeader::kSize];
    int32_t result = Read(raw, sizeof(raw));
    if (result != kSaveOk) return result;
    m_lastHeader = SaveChunkHeader::Unpack(raw);
    m_chunkFound = true;
    // Reading the header counted its own bytes; from here on only the chunk's contents count, as
    // the record number in a failure text is worked out from them.
    m_chunkRead = 0;
    // A different tag is left to the handler's own count and size checks.
    if (std::strncmp(m_lastHeader.tag, tag, SaveChunkHeader::kTagSize) == 0)
    {
        m_flags &= static_cast<uint8_t>(~kFlagCompression);
        // The shift puts the header's compression value back at the place it has among the
        // stream's flags.
        m_flags |= static_cast<uint8_t>(m_lastHeader.GetCompression() << 2);
    }
    return kSaveOk;
}

int32_t cSaveStream::LoadBlock()
{
    m_position = 0;
    // Cleared first, so that after a failure below no stale block can be read.
    m_flags &= static_cast<uint8_t>(~kFlagBlockRead);
    m_blockPackedSize = 0;
    m_blockRawSize = 0;

    uint8_t sizes[8];
    if (std::fread(sizes, 1, sizeof(sizes), m_file) != sizeof(sizes)) return kSaveErrBadChunk;
    cRecordReader r(sizes, sizeof(sizes));
    uint32_t packedSize = r.U32(0);
    uint32_t rawSize = r.U32(4);
    if (packedSize > static_cast<uint32_t>(m_blockSize)) return kSaveErrPackedTooLarge;
    // Both sizes are checked before they are used as lengths. A read that runs into the zero
    // filler behind the last block finds sizes 0 and 0 and ends here.
    if (rawSize > static_cast<uint32_t>(m_blockSize) || rawSize == 0) return kSaveErrRawTooLarge;
    if (packedSize == 0) return kSaveErrBadBlock;

    JobZip* job = ZipOfJob();
    if (!job) return kSaveErrBadBlock;
    try
    {
        // Grows to the largest packed block met so far and never shrinks during the job.
        if (job->packed.size() < packedSize) job->packed.resize(packedSize);
    }
    catch (const std::bad_alloc&)
    {
        return kSaveErrBadBlock;
    }
    uint8_t* packed = job->packed.data();
    if (std::fread(packed, 1, packedSize, m_file) != packedSize) return kSaveErrBadChunk;

    // Inflate straight into the block buffer with the raw size as the limit; only the rest of the buffer
    // gets the fill.
    uint32_t size = rawSize;
    uint8_t* out = job->zip.Decompress(packed, packedSize, m_buffer, &size);
    // The block must unpack to exactly the size it states; a shorter result counts as damage as
    // well.
    if (!out || job->zip.GetStatus() != cZipStream::kStatusOk || size != rawSize)
    {
        // A failed unpacking may have left part of its output in the buffer.
        ClearBlock();
        return kSaveErrBadBlock;
    }
    std::memset(m_buffer + rawSize, kBlockFill, static_cast<size_t>(m_blockSize) - rawSize);
    // Must happen while the buffer still holds this block and the packed bytes are not yet
    // overwritten by the next.
    KeepLoadedBlock(packed, packedSize, rawSize);
    m_blockPackedSize = packedSize;
    m_blockRawSize = rawSize;
    m_flags |= kFlagBlockRead;
    return kSaveOk;
}

// A load keeps its blocks as a save does, so the first save after it finds the unchanged ones packed.
void cSaveStream::KeepLoadedBlock(const uint8_t* packed, uint32_t packedSize, uint32_t rawSize)
{
    const size_t place = m_loadedBlocks++;
    try
    {
        // The first block of a load throws out what an earlier job kept.
        if (place == 0) m_keptBlocks.clear();
        // After a lack of memory the list is empty while the place goes on counting, so later
        // blocks are skipped. Otherwise block 4 could be stored at place 0 and compared with the
        // wrong block.
        if (place != m_keptBlocks.size()) return;
        KeptBlock kept;
        kept.raw.assign(m_buffer, m_buffer + rawSize);
        kept.packed.assign(packed, packed + packedSize);
        m_keptBlocks.push_back(std::move(kept));
    }
    catch (const std::bad_alloc&)
    {
        m_keptBlocks.clear();
    }
}

int32_t cSaveStream::Read(void* destination, uint32_t length)
{
    if (!destination) return kSaveErrNoDestination;
    if (!(m_flags & kFlagOpen) || (m_flags & kFlagWriting) || !m_file) return kSaveErrNoFile;
    if (length == 0) return kSaveOk;
    // The next block is fetched only when a read needs it, so finishing a block exactly at its end
    // does not touch the file.
    if (!(m_flags & kFlagBlockRead) || static_cast<uint32_t>(m_position) >= m_blockRawSize)
    {
        int32_t result = LoadBlock();
        m_readFailed = result != kSaveOk;
        if (result != kSaveOk) return result;
    }
    // Every piece was written wholly inside one block; one that runs past it was never written so.
    m_readFailed = length > m_blockRawSize - static_cast<uint32_t>(m_position);
    if (m_readFailed) return kSaveErrBadChunk;
    std::memcpy(destination, m_buffer + m_position, length);
    m_position += static_cast<int32_t>(length);
    m_chunkRead += length;
    return kSaveOk;
}

void cSaveStream::DescribeFailure(int32_t result, bool loading)
{
    if (result == kSaveOk)
    {
        m_failure.clear();
        return;
    }
    if (!m_failure.empty()) return; // the file layer said which file and why
    std::string words = SaveResultText(result);
    if (m_chunkTag[0])
    {
        std::string where = "chunk \"" + std::string(m_chunkTag) + "\"";
        if (loading && !m_chunkFound)
            where += ", its header";
        else if (m_chunkFound && std::strncmp(m_lastHeader.tag, m_chunkTag, SaveChunkHeader::kTagSize) != 0)
            where += " (the file holds \"" + std::string(m_lastHeader.tag) + "\" there)";
        else if (loading && m_chunkFound && m_lastHeader.recordSize > 0 && m_lastHeader.recordCount > 0)
        {
            // A read that failed was on its way into the next record; a record read whole and then refused is
            // the last one read.
            const uint32_t whole = m_chunkRead / m_lastHeader.recordSize;
            // With records of 16 bytes, 40 bytes read means record 3 was under way. After 32
            // bytes, a record refused by its handler is number 2, while a read that failed was
            // heading for number 3.
            const bool refused = !m_readFailed && whole > 0 && m_chunkRead % m_lastHeader.recordSize == 0;
            const uint32_t record = refused ? whole : whole + 1;
            // Data behind the counted records can push the number past the count, as when the
            // generators after the single globals record cannot be read; then no record is named.
            if (record <= m_lastHeader.recordCount)
                where += ", record " + std::to_string(record) + " of " + std::to_string(m_lastHeader.recordCount);
        }
        words = where + ": " + words;
    }
    m_failure = words + " (" + std::to_string(result) + ")";
}
