#pragma once

#include <cstdint>

class cHeap;
struct libdeflate_compressor;
struct libdeflate_decompressor;

// One block of memory compressed or decompressed at a time, through a fixed work buffer. Each block is one
// deflate stream in zlib's wrapper (readable by zlib's inflate), made and read by libdeflate.
// The outcome of the last job is kept in the status code; a failed job answers null. The compressor and the
// decompressor are made by the first job that needs them and kept for the next jobs, so a run of blocks pays
// their set-up once; every job's output is exactly that of a fresh stream.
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
    // The level the default code stands for: zlib's default, which the save's blocks have always used.
    static constexpr int kDefaultLevel = 6;

    cZipStream();
    ~cZipStream();
    cZipStream(const cZipStream&) = delete;
    cZipStream& operator=(const cZipStream&) = delete;

    // The most bytes compressing length bytes can give: a caller buffer of this size never fails.
    static uint32_t CompressBound(uint32_t length);

    // Must be called before the first job; null heap means the general allocator. Allocates the zeroed work
    // buffer from this heap; the result blocks come from it too.
    void SetHeap(cHeap* heap);
    // Frees the work buffer, the compressor and the decompressor.
    void Release();
    // Frees the compressor and the decompressor: the next job makes new ones.
    void ResetStream();

    // size in: the capacity of out (required when out is given); out: the compressed length.
    // Without out the result is a new block of exactly the output length, released with FreeResult.
    uint8_t* Compress(const void* data, uint32_t length, void* out, uint32_t* size);
    // size in: the expected (largest accepted) size, 0 = any, and the capacity of out when out is given;
    // out: the decompressed length. The stream must be complete and its checksum right.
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
    // The compressor of the level, kept from the last job or made now; null when it cannot be made.
    libdeflate_compressor* CompressorOf(int level);
    libdeflate_decompressor* Decompressor();
    uint8_t* FinishOutput(void* out, uint32_t total, const char* tag);
    // Sets the status and gives false when a call cannot start.
    bool AcceptArguments(const void* data, uint32_t length, const void* out, const uint32_t* size);
    void Begin() { m_options |= kOptionBusy; }
    uint8_t* Fail(int32_t status);

    uint8_t* m_work = nullptr;
    libdeflate_compressor* m_compressor = nullptr;
    int m_compressorLevel = -1;
    libdeflate_decompressor* m_decompressor = nullptr;
    int32_t m_status = kStatusOk;
    uint8_t m_options = kLevelDefault << 1;
    cHeap* m_heap = nullptr;
};
