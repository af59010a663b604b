#include "engine/core/zip_stream.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

#include <libdeflate.h>

#include "engine/core/heap.h"

namespace
{
std::atomic<bool> s_streamExists{false};

constexpr const char* kTagWork = "ZIP-WORK";
constexpr const char* kTagCompressed = "ZIP-COMP";
constexpr const char* kTagDecompressed = "ZIP-DCMP";
constexpr uint32_t kResultAlignment = 64;
} // namespace

cZipStream::cZipStream()
{
    s_streamExists = true;
}

cZipStream::~cZipStream()
{
    if (m_work || m_compressor || m_decompressor) Release();
}

bool cZipStream::AnyStreamExists()
{
    return s_streamExists;
}

uint32_t cZipStream::CompressBound(uint32_t length)
{
    return static_cast<uint32_t>(libdeflate_zlib_compress_bound(nullptr, length));
}

void* cZipStream::AllocBlock(uint32_t size, const char* tag)
{
    if (size == 0) size = 1;
    if (m_heap) return m_heap->Alloc(size, kResultAlignment, tag);
    return new (std::nothrow) uint8_t[size];
}

void cZipStream::FreeBlock(void* block)
{
    if (!block) return;
    if (m_heap)
        m_heap->Free(block);
    else
        delete[] static_cast<uint8_t*>(block);
}

void cZipStream::FreeResult(void* block)
{
    FreeBlock(block);
}

void cZipStream::ReleaseWorkBuffer()
{
    FreeBlock(m_work);
    m_work = nullptr;
}

// A stream whose owner never set a heap (one that only writes into caller buffers) gets its work buffer
// from the general allocator when a job first needs it, rather than writing through a null one.
bool cZipStream::EnsureWorkBuffer()
{
    if (!m_work) m_work = static_cast<uint8_t*>(AllocBlock(kWorkBufferSize, kTagWork));
    return m_work != nullptr;
}

void cZipStream::SetHeap(cHeap* heap)
{
    ReleaseWorkBuffer();
    m_heap = heap;
    m_work = static_cast<uint8_t*>(AllocBlock(kWorkBufferSize, kTagWork));
    m_options &= static_cast<uint8_t>(~kOptionBusy);
    if (m_work) std::memset(m_work, 0, kWorkBufferSize);
    m_status = kStatusOk;
}

void cZipStream::Release()
{
    m_options &= static_cast<uint8_t>(~kOptionBusy);
    if (m_work) std::memset(m_work, 0, kWorkBufferSize);
    m_status = kStatusOk;
    ResetStream();
    ReleaseWorkBuffer();
    s_streamExists = false;
}

void cZipStream::ResetStream()
{
    libdeflate_free_compressor(m_compressor);
    m_compressor = nullptr;
    m_compressorLevel = -1;
    libdeflate_free_decompressor(m_decompressor);
    m_decompressor = nullptr;
}

libdeflate_compressor* cZipStream::CompressorOf(int level)
{
    if (m_compressor && m_compressorLevel == level) return m_compressor;
    libdeflate_free_compressor(m_compressor);
    m_compressor = libdeflate_alloc_compressor(level);
    m_compressorLevel = m_compressor ? level : -1;
    return m_compressor;
}

libdeflate_decompressor* cZipStream::Decompressor()
{
    if (!m_decompressor) m_decompressor = libdeflate_alloc_decompressor();
    return m_decompressor;
}

uint8_t* cZipStream::Fail(int32_t status)
{
    m_status = status;
    m_options &= static_cast<uint8_t>(~kOptionBusy);
    return nullptr;
}

uint8_t* cZipStream::FinishOutput(void* out, uint32_t total, const char* tag)
{
    uint8_t* result = static_cast<uint8_t*>(out);
    if (!result)
    {
        result = static_cast<uint8_t*>(AllocBlock(total, tag));
        if (!result) return nullptr;
        std::memcpy(result, m_work, total);
    }
    m_status = kStatusOk;
    m_options &= static_cast<uint8_t>(~kOptionBusy);
    return result;
}

bool cZipStream::AcceptArguments(const void* data, uint32_t length, const void* out, const uint32_t* size)
{
    if (!data || length == 0 || !size)
    {
        m_status = kStatusBadArguments;
        return false;
    }
    if (IsBusy())
    {
        m_status = kStatusBusy;
        return false;
    }
    // A caller buffer needs its size: without it the output would be written into it unbounded.
    if (out && *size == 0)
    {
        m_status = kStatusBadArguments;
        return false;
    }
    return true;
}

uint8_t* cZipStream::Compress(const void* data, uint32_t length, void* out, uint32_t* size)
{
    if (!AcceptArguments(data, length, out, size)) return nullptr;
    // Writing into a caller buffer needs its capacity: it is the only limit of the output.
    const uint32_t capacity = out ? *size : kWorkBufferSize;
    Begin();
    if (!out && !EnsureWorkBuffer()) return Fail(kStatusCompressFailed);

    const uint8_t code = GetLevelCode();
    libdeflate_compressor* compressor = CompressorOf(code == kLevelDefault ? kDefaultLevel : code);
    if (!compressor) return Fail(kStatusCompressFailed);
    uint8_t* room = out ? static_cast<uint8_t*>(out) : m_work;
    // libdeflate keeps a few bytes in hand and may refuse a room the stream would just fit: a room short of
    // the bound gets the stream made in one of the bound, copied when it fits. Nothing is written past the
    // capacity either way.
    const size_t bound = libdeflate_zlib_compress_bound(compressor, length);
    uint8_t* spare = nullptr;
    if (capacity < bound)
    {
        spare = bound <= UINT32_MAX ? static_cast<uint8_t*>(AllocBlock(static_cast<uint32_t>(bound), kTagWork))
                                    : nullptr;
        if (!spare) return Fail(kStatusCompressFailed);
    }
    size_t total = libdeflate_zlib_compress(compressor, data, length, spare ? spare : room, spare ? bound : capacity);
    if (spare)
    {
        if (total > capacity)
            total = 0;
        else if (total != 0)
            std::memcpy(room, spare, total);
        FreeBlock(spare);
    }
    if (total == 0) return Fail(out ? kStatusOutputTooSmall : kStatusCompressFailed);

    uint8_t* result = FinishOutput(out, static_cast<uint32_t>(total), kTagCompressed);
    if (!result) return Fail(kStatusCompressFailed);
    *size = static_cast<uint32_t>(total);
    return result;
}

uint8_t* cZipStream::Decompress(const void* data, uint32_t length, void* out, uint32_t* size)
{
    if (!AcceptArguments(data, length, out, size)) return nullptr;
    const uint32_t expected = *size;
    Begin();
    if (!out && !EnsureWorkBuffer()) return Fail(kStatusDecompressFailed);

    libdeflate_decompressor* decompressor = Decompressor();
    if (!decompressor) return Fail(kStatusDecompressFailed);
    size_t total = 0;
    const libdeflate_result result = libdeflate_zlib_decompress(decompressor, data, length, out ? out : m_work,
                                                                out ? expected : kWorkBufferSize, &total);
    // Output past the work buffer is the work buffer's limit, not a fault of the stream.
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE && !out) return Fail(kStatusCompressFailed);
    if (result != LIBDEFLATE_SUCCESS) return Fail(kStatusDecompressFailed);
    if (expected != 0 && total > expected) return Fail(kStatusDecompressFailed);

    uint8_t* block = FinishOutput(out, static_cast<uint32_t>(total), kTagDecompressed);
    if (!block) return Fail(kStatusDecompressFailed);
    *size = static_cast<uint32_t>(total);
    return block;
}
