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
    if (m_work || m_zlibState != ZlibState::None) Release();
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

// zlib writes the output before anything reads it, so the buffer is not cleared.
bool cZipStream::EnsureWorkBuffer()
{
    if (!m_work) m_work = static_cast<uint8_t*>(AllocBlock(kWorkBufferSize, kTagWork));
    return m_work != nullptr;
}

void cZipStream::SetHeap(cHeap* heap)
{
    ReleaseWorkBuffer();
    m_heap = heap;
    m_options &= static_cast<uint8_t>(~kOptionBusy);
    m_status = kStatusOk;
}

void cZipStream::Release()
{
    m_options &= static_cast<uint8_t>(~kOptionBusy);
    m_status = kStatusOk;
    EndZlib();
    ReleaseWorkBuffer();
    s_streamExists = false;
}

void cZipStream::EndZlib()
{
    if (m_zlibState == ZlibState::Deflate)
        deflateEnd(&m_zlib);
    else if (m_zlibState == ZlibState::Inflate)
        inflateEnd(&m_zlib);
    m_zlibState = ZlibState::None;
}

// A reset stream compresses exactly as a newly initialised one of the same level.
bool cZipStream::StartDeflate(int level)
{
    if (m_zlibState == ZlibState::Deflate && deflateReset(&m_zlib) == Z_OK) return true;
    EndZlib();
    ResetStream();
    if (deflateInit(&m_zlib, level) != Z_OK)
    {
        deflateEnd(&m_zlib);
        return false;
    }
    m_zlibState = ZlibState::Deflate;
    return true;
}

bool cZipStream::StartInflate()
{
    if (m_zlibState == ZlibState::Inflate && inflateReset(&m_zlib) == Z_OK) return true;
    EndZlib();
    ResetStream();
    if (inflateInit(&m_zlib) != Z_OK)
    {
        inflateEnd(&m_zlib);
        return false;
    }
    m_zlibState = ZlibState::Inflate;
    return true;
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

    uint8_t code = GetLevelCode();
    int level = code == kLevelDefault ? Z_DEFAULT_COMPRESSION : code;
    if (!StartDeflate(level)) return Fail(kStatusCompressFailed);
    m_zlib.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    m_zlib.avail_in = length;
    m_zlib.next_out = out ? static_cast<Bytef*>(out) : m_work;
    m_zlib.avail_out = out ? capacity : kWorkBufferSize;

    Outcome outcome = RunToEnd(m_zlib, [](z_stream& zs) { return deflate(&zs, Z_FINISH); });
    uint32_t total = static_cast<uint32_t>(m_zlib.total_out);
    // A failed stream is not reset but dropped: the next job starts from a new one.
    if (outcome != Outcome::Done) EndZlib();
    if (outcome == Outcome::Overflow) return Fail(out ? kStatusOutputTooSmall : kStatusCompressFailed);
    if (outcome != Outcome::Done) return Fail(kStatusCompressFailed);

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

    if (!StartInflate()) return Fail(kStatusDecompressFailed);
    m_zlib.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    m_zlib.avail_in = length;
    m_zlib.next_out = out ? static_cast<Bytef*>(out) : m_work;
    m_zlib.avail_out = out ? expected : kWorkBufferSize;

    Outcome outcome = RunToEnd(m_zlib, [](z_stream& zs) { return inflate(&zs, Z_NO_FLUSH); });
    uint32_t total = static_cast<uint32_t>(m_zlib.total_out);
    if (outcome != Outcome::Done) EndZlib();
    if (outcome == Outcome::Overflow) return Fail(out ? kStatusDecompressFailed : kStatusCompressFailed);
    if (outcome != Outcome::Done) return Fail(kStatusDecompressFailed);
    if (expected != 0 && total > expected) return Fail(kStatusDecompressFailed);

    uint8_t* result = FinishOutput(out, total, kTagDecompressed);
    if (!result) return Fail(kStatusDecompressFailed);
    *size = total;
    return result;
}
