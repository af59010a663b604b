#include "engine/core/zip_stream.h"

#include <atomic>
#include <cstring>

#include "engine/core/heap.h"

namespace
{
std::atomic<bool> s_streamExists{false};

constexpr const char* kTagWork = "ZIP-WORK";
constexpr const char* kTagCompressed = "ZIP-COMP";
constexpr const char* kTagDecompressed = "ZIP-DCMP";
constexpr uint32_t kResultAlignment = 64;

// zlib may report "no more room" only after the output was exactly used up. A one-byte probe tells a
// stream that ended exactly at the limit from one that has more to give.
enum class Outcome
{
    Done,
    Overflow,
    Failed
};

template <class Step> Outcome RunToEnd(z_stream& zs, Step step)
{
    for (;;)
    {
        int ret = step(zs);
        if (ret == Z_STREAM_END) return Outcome::Done;
        if (ret != Z_OK && ret != Z_BUF_ERROR) return Outcome::Failed;
        if (zs.avail_out != 0)
        {
            if (ret == Z_BUF_ERROR) return Outcome::Failed; // input ran out before the end of the stream
            continue;
        }
        Bytef probe = 0;
        Bytef* savedNext = zs.next_out;
        zs.next_out = &probe;
        zs.avail_out = 1;
        ret = step(zs);
        bool used = zs.avail_out == 0;
        zs.next_out = savedNext;
        zs.avail_out = 0;
        if (ret == Z_STREAM_END && !used) return Outcome::Done;
        if (used || ret == Z_OK || ret == Z_BUF_ERROR) return Outcome::Overflow;
        return Outcome::Failed;
    }
}
} // namespace

cZipStream::cZipStream()
{
    s_streamExists = true;
}

cZipStream::~cZipStream()
{
    if (m_work) Release();
}

bool cZipStream::AnyStreamExists()
{
    return s_streamExists;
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

bool cZipStream::EnsureWorkBuffer()
{
    if (!m_work)
    {
        m_work = static_cast<uint8_t*>(AllocBlock(kWorkBufferSize, kTagWork));
        if (m_work) std::memset(m_work, 0, kWorkBufferSize);
    }
    return m_work != nullptr;
}

void cZipStream::SetHeap(cHeap* heap)
{
    ReleaseWorkBuffer();
    m_heap = heap;
    EnsureWorkBuffer();
    m_options &= static_cast<uint8_t>(~kOptionBusy);
    m_status = kStatusOk;
}

void cZipStream::Release()
{
    m_options &= static_cast<uint8_t>(~kOptionBusy);
    if (m_work) std::memset(m_work, 0, kWorkBufferSize);
    m_status = kStatusOk;
    ReleaseWorkBuffer();
    s_streamExists = false;
}

void cZipStream::ResetStream()
{
    std::memset(&m_zlib, 0, sizeof(m_zlib));
    m_zlib.zalloc = m_alloc;
    m_zlib.zfree = m_free;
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
    // A caller buffer needs its size.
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
    uint32_t capacity = *size;
    Begin();
    if (!out && !EnsureWorkBuffer()) return Fail(kStatusCompressFailed);

    ResetStream();
    uint8_t code = GetLevelCode();
    int level = code == kLevelDefault ? Z_DEFAULT_COMPRESSION : code;
    if (deflateInit(&m_zlib, level) != Z_OK)
    {
        deflateEnd(&m_zlib);
        return Fail(kStatusCompressFailed);
    }
    m_zlib.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    m_zlib.avail_in = length;
    m_zlib.next_out = out ? static_cast<Bytef*>(out) : m_work;
    m_zlib.avail_out = out ? capacity : kWorkBufferSize;

    Outcome outcome = RunToEnd(m_zlib, [](z_stream& zs) { return deflate(&zs, Z_FINISH); });
    uint32_t total = static_cast<uint32_t>(m_zlib.total_out);
    int endResult = deflateEnd(&m_zlib);
    if (outcome == Outcome::Overflow) return Fail(out ? kStatusOutputTooSmall : kStatusCompressFailed);
    if (outcome != Outcome::Done || endResult != Z_OK) return Fail(kStatusCompressFailed);

    uint8_t* result = FinishOutput(out, total, kTagCompressed);
    if (!result) return Fail(kStatusCompressFailed);
    *size = total;
    return result;
}

uint8_t* cZipStream::Decompress(const void* data, uint32_t length, void* out, uint32_t* size)
{
    if (!AcceptArguments(data, length, out, size)) return nullptr;
    uint32_t expected = *size;
    Begin();
    if (!out && !EnsureWorkBuffer()) return Fail(kStatusDecompressFailed);

    ResetStream();
    if (inflateInit(&m_zlib) != Z_OK)
    {
        inflateEnd(&m_zlib);
        return Fail(kStatusDecompressFailed);
    }
    m_zlib.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    m_zlib.avail_in = length;
    m_zlib.next_out = out ? static_cast<Bytef*>(out) : m_work;
    m_zlib.avail_out = out ? expected : kWorkBufferSize;

    Outcome outcome = RunToEnd(m_zlib, [](z_stream& zs) { return inflate(&zs, Z_NO_FLUSH); });
    uint32_t total = static_cast<uint32_t>(m_zlib.total_out);
    int endResult = inflateEnd(&m_zlib);
    if (outcome == Outcome::Overflow) return Fail(out ? kStatusDecompressFailed : kStatusCompressFailed);
    if (outcome != Outcome::Done || endResult != Z_OK) return Fail(kStatusDecompressFailed);
    if (expected != 0 && total > expected) return Fail(kStatusDecompressFailed);

    uint8_t* result = FinishOutput(out, total, kTagDecompressed);
    if (!result) return Fail(kStatusDecompressFailed);
    *size = total;
    return result;
}
