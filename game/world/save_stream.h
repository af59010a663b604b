#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class cSaveStream;

// Result codes of the save stream and of the chunk handlers.
enum SaveResult : int32_t
{
    kSaveOk = 0,
    kSaveErrBadBuffer = 4,       // no block buffer, a bad size, or a piece that fits no block
    kSaveErrWriteFailed = 7,     // a block could not be compressed or written, or the file not replaced
    kSaveErrBadRecordSize = 8,   // a chunk with record size 0
    kSaveErrNothing = 9,         // no source (save); a load handler's "nothing to load" (not an error)
    kSaveErrEmptyFlush = 12,     // flush of an empty block
    kSaveErrNoFile = 13,         // no open file, or the file cannot be opened
    kSaveErrNoTag = 14,          // a chunk without a tag
    kSaveErrNoDestination = 15,  // a read without a destination
    kSaveErrPackedTooLarge = 16, // a block whose packed size exceeds the block buffer
    kSaveErrRawTooLarge = 17,    // a block whose raw size exceeds the block buffer (or is 0)
    kSaveErrBadChunk = 18,       // a chunk or piece that does not match what its reader expects; a short file
    kSaveErrRecordMismatch = 19, // records that do not match the records loaded from the database
    kSaveErrCountNotOne = 20,    // a single-record chunk whose count is not 1
    kSaveErrBadBlock = 23,       // a block that does not inflate to its raw size
};

// What a result code means, in words ("the file is shorter than its blocks say", ...).
const char* SaveResultText(int32_t result);

// Header in front of every chunk's records (28 bytes in the file).
struct SaveChunkHeader
{
    static constexpr uint32_t kSize = 28;
    static constexpr uint32_t kTagSize = 20;

    uint16_t recordCount = 0;
    uint16_t recordSize = 0;
    uint16_t reserved = 0;
    uint8_t flags = 0; // bits 0-1: compression flag
    char tag[kTagSize] = {};
    uint8_t reserved2 = 0; // the chunk's layout number

    void Pack(uint8_t (&out)[kSize]) const;
    static SaveChunkHeader Unpack(const uint8_t (&in)[kSize]);
    uint8_t GetCompression() const { return flags & 0x03; }
};

// A chunk handler: writes (save) or reads (load) its chunks through the stream; 0 on success.
using SaveHandler = int32_t (*)(cSaveStream& stream, void* context);

// A handler that calls a member function of the object given as context.
template <class T, int32_t (T::*Method)(cSaveStream&)>
int32_t MemberSaveHandler(cSaveStream& stream, void* context)
{
    return (static_cast<T*>(context)->*Method)(stream);
}

// Save-game writer and reader: runs the registered handler pairs in registration (= file) order and
// stores the chunk stream as zlib-compressed blocks, padded to a fixed file length. Each block is a deflate
// stream of its own, so a save keeps its full blocks until the handlers are done, compresses them on every
// core and writes the file in one pass: the bytes are those of compressing them one by one.
class cSaveStream
{
public:
    static constexpr int32_t kMaxHandlers = 150;
    static constexpr int32_t kFileLength = 3000000;
    static constexpr int32_t kFillerPiece = 102400;
    static constexpr uint8_t kBlockFill = 0xEF;
    static constexpr uint32_t kChunkCompressed = 0x01;

    cSaveStream();
    ~cSaveStream();
    cSaveStream(const cSaveStream&) = delete;
    cSaveStream& operator=(const cSaveStream&) = delete;

    // Closes an open file and forgets the buffer, the job and every registered handler pair.
    void Reset();

    // 1, or 0 when the registry is full or either function is null.
    int32_t AddHandlers(SaveHandler load, SaveHandler save, void* context = nullptr);
    int32_t GetHandlerCount() const { return m_handlerCount; }

    // The second buffer is carried for the caller and not used by the stream. A save is written to a
    // temporary file beside fileName and replaces it only when the whole save succeeded.
    int32_t Save(const char* fileName, void* blockBuffer, void* secondBuffer, int32_t blockSize);
    int32_t Load(const char* fileName, void* blockBuffer, void* secondBuffer, int32_t blockSize);

    // Handler side.
    // reserved: a word of the chunk's own kept in the header; layout: the chunk's own layout number, for a
    // chunk that grew (both read back through GetLastHeader).
    int32_t BeginWriteChunk(const char* tag, uint16_t recordSize, uint16_t recordCount, uint32_t flags,
                            uint16_t reserved = 0, uint8_t layout = 0);
    int32_t Write(const void* source, uint32_t length);
    int32_t BeginReadChunk(const char* tag);
    int32_t Read(void* destination, uint32_t length);
    const SaveChunkHeader& GetLastHeader() const { return m_lastHeader; }

    // The blocks kept from the last job are dropped: the next save compresses every block.
    void ForgetKeptBlocks() { m_keptBlocks.clear(); }

    int32_t GetLastError() const { return m_lastError; }
    void ClearLastError() { m_lastError = 0; }
    // Puts back a job's error and its words after the stream was reset since (a core put back after a
    // failed load keeps telling why it failed).
    void KeepFailure(int32_t error, const std::string& failure)
    {
        m_lastError = error;
        m_failure = failure;
    }
    // The last job's failure in words: the file and the system's reason, or the chunk, the record and what
    // was wrong with it. Empty after a job that succeeded.
    const std::string& GetFailure() const { return m_failure; }
    // How many load handlers the last load ran: 0 when it failed before reading anything into the game.
    int32_t GetLoadHandlersRun() const { return m_loadHandlersRun; }
    bool IsLoading() const { return (m_flags & kFlagLoading) != 0; }
    bool IsSaving() const { return (m_flags & kFlagSaving) != 0; }
    bool IsBusy() const { return (m_flags & (kFlagLoading | kFlagSaving)) != 0; }
    uint8_t GetCompression() const { return static_cast<uint8_t>((m_flags >> 2) & 0x03); }
    const char* GetFileName() const { return m_fileName; }
    void* GetSecondBuffer() const { return m_secondBuffer; }
    int32_t GetFileTotal() const { return m_fileTotal; }
    int32_t GetChunkLength() const { return m_chunkLength; }
    // The running job's number, unique in the process (no two jobs of any streams share one); 0 before the
    // first job. A handler can tell by it that something it kept was made in this very job.
    uint64_t GetJobNumber() const { return m_jobNumber; }

private:
    static constexpr uint8_t kFlagOpen = 0x01;
    static constexpr uint8_t kFlagWriting = 0x02;
    static constexpr uint8_t kFlagCompression = 0x0C;
    static constexpr uint8_t kFlagBlockRead = 0x10;
    static constexpr uint8_t kFlagLoading = 0x20;
    static constexpr uint8_t kFlagSaving = 0x40;
    static constexpr uint8_t kFlagKept = 0x80;
    static constexpr int32_t kFileNameSize = 256;

    struct HandlerPair
    {
        SaveHandler load = nullptr;
        SaveHandler save = nullptr;
        void* context = nullptr;
    };

    int32_t Open(const char* fileName, void* blockBuffer, void* secondBuffer, int32_t blockSize,
                 bool writing);
    int32_t Close(bool complete);
    int32_t FlushBlock();
    int32_t LoadBlock();
    // The kept blocks compressed, then written with the filler up to the file length.
    int32_t WriteBlocks();
    void ClearBlock();
    // The job's blocks kept for the next save: a save's once written, a load's as each is read.
    void KeepBlocks(std::vector<std::vector<uint8_t>>& raw, std::vector<std::vector<uint8_t>>& packed);
    void KeepLoadedBlock(const uint8_t* packed, uint32_t packedSize, uint32_t rawSize);
    void AbandonFile();
    void DetachBuffers();
    // Words for a failed job's result, where the file layer has not given its own.
    void DescribeFailure(int32_t result, bool loading);

    // The zip stream of the running job: made by its first block, reset between blocks and released when
    // the job closes, so zlib is set up once per job.
    struct JobZip;
    JobZip* ZipOfJob();
    void EndJobZip();

    uint8_t m_flags = 0;
    uint8_t* m_buffer = nullptr;
    int32_t m_blockSize = 0;
    int32_t m_position = 0;
    int32_t m_fileTotal = 0;
    int32_t m_chunkLength = 0;
    char m_fileName[kFileNameSize] = {};
    int32_t m_loadHandlersRun = 0;
    std::FILE* m_file = nullptr;
    HandlerPair m_handlers[kMaxHandlers];
    int32_t m_handlerCount = 0;
    uint32_t m_blockPackedSize = 0;
    uint32_t m_blockRawSize = 0;
    SaveChunkHeader m_lastHeader;
    int32_t m_lastError = 0;
    std::string m_failure;
    // The chunk a handler last began (the tag it asked for), the tag the file held there, and the bytes
    // read of it since, so a failure can name its record.
    char m_chunkTag[SaveChunkHeader::kTagSize] = {};
    bool m_chunkFound = false;
    uint32_t m_chunkRead = 0;
    bool m_readFailed = false;
    void* m_secondBuffer = nullptr;
    std::unique_ptr<JobZip> m_jobZip;
    // A save's full blocks, raw, in file order.
    std::vector<std::vector<uint8_t>> m_savedBlocks;
    // The blocks of the last save or load at each place in the file, raw and packed: a block a save finds
    // unchanged at its place takes the packed bytes kept, which are those compressing it again would give.
    struct KeptBlock
    {
        std::vector<uint8_t> raw;
        std::vector<uint8_t> packed;
    };
    std::vector<KeptBlock> m_keptBlocks;
    // The place of the next block a load reads.
    size_t m_loadedBlocks = 0;
    uint64_t m_jobNumber = 0;
};
