#pragma once

#include <cstdint>
#include <zlib.h>

class cHeap;

// One block of memory compressed or decompressed at a time with zlib, through a fixed work buffer.
// The outcome of the last job is kept in the status code; a failed job answers null. The zlib state of the
// last job's direction is kept and reset for the next job, so a run of blocks pays zlib's set-up once; the
// output of every job is exactly that of a fresh stream.
class cZipStream
{
public:
    enum Status : int32_t
    {
        kStatusOk = 1,
        kStatusBadArguments = 2,
        kStatusBusy = 3,
        kStatusCompressFailed = 4, // or the output does not fit the work buffer and there is no caller buffer
        kStatusDecompressFailed = 5, // or the output is larger than the expected size
        kStatusOutputTooSmall = 6,   // the caller's buffer is smaller than the output
    };

    static constexpr uint32_t kWorkBufferSize = 409600;
    static constexpr uint8_t kLevelDefault = 10;

    using AllocFunc = void* (*)(void* opaque, unsigned items, unsigned size);
    using FreeFunc = void (*)(void* opaque, void* address);

    cZipStream();
    ~cZipStream();
    cZipStream(const cZipStream&) = delete;
    cZipStream& operator=(const cZipStream&) = delete;

    // Must be called before the first job; null heap means the general allocator. The work buffer and
    // the result blocks come from this heap; the work buffer is allocated by the first job that writes into
    // it (one without a caller buffer).
    void SetHeap(cHeap* heap);
    // Frees the work buffer and the zlib state.
    void Release();
    void ResetStream();

    // size in: the capacity of out (required when out is given); out: the compressed length.
    // Without out the result is a new block of exactly the output length, released with FreeResult.
    uint8_t* Compress(const void* data, uint32_t length, void* out, uint32_t* size);
    // size in: the expected (largest accepted) size, 0 = any, and the capacity of out when out is given;
    // out: the decompressed length. The zlib stream must be complete.
    uint8_t* Decompress(const void* data, uint32_t length, void* out, uint32_t* size);

    // Releases a result block made by Compress or Decompress without a caller buffer.
    void FreeResult(void* block);

    int32_t GetStatus() const { return m_status; }
    bool IsBusy() const { return (m_options & kOptionBusy) != 0; }
    uint8_t GetLevelCode() const { return static_cast<uint8_t>((m_options >> 1) & 0x0F); }

    // True while any stream exists (set by construction, cleared by Release).
    static bool AnyStreamExists();

private:
    static constexpr uint8_t kOptionBusy = 0x01;

    void* AllocBlock(uint32_t size, const char* tag);
    void FreeBlock(void* block);
    void ReleaseWorkBuffer();
    bool EnsureWorkBuffer();
    // A zlib state of the direction, ready for a new stream: the kept one reset, or a new one.
    bool StartDeflate(int level);
    bool StartInflate();
    void EndZlib();
    uint8_t* FinishOutput(void* out, uint32_t total, const char* tag);
    // Sets the status and gives false when a call cannot start.
    bool AcceptArguments(const void* data, uint32_t length, const void* out, const uint32_t* size);
    void Begin() { m_options |= kOptionBusy; }
    uint8_t* Fail(int32_t status);

    enum class ZlibState : uint8_t
    {
        None,
        Deflate,
        Inflate,
    };

    uint8_t* m_work = nullptr;
    z_stream m_zlib{};
    ZlibState m_zlibState = ZlibState::None;
    int32_t m_status = kStatusOk;
    uint8_t m_options = kLevelDefault << 1;
    AllocFunc m_alloc = nullptr;
    FreeFunc m_free = nullptr;
    cHeap* m_heap = nullptr;
};
