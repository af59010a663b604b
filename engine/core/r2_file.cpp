#include "engine/core/r2_file.h"

#include "engine/core/file_system.h"
#include "engine/core/q_log.h"
#include "engine/core/r2_node.h"
#include "platform/posix_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

cR2File* g_SharedR2File = nullptr;

int32_t R2HashKey(const char* text)
{
    if (text == nullptr || text[0] == 0) return 0;
    int32_t h = static_cast<signed char>(text[0]);
    for (const char* p = text + 1; *p != 0; ++p)
    {
        // The shift wraps in 32 bits before the remainder; the remainder keeps the dividend's sign.
        const uint32_t shifted = static_cast<uint32_t>(h) << 7;
        const int32_t sum =
            static_cast<int32_t>(shifted + static_cast<uint32_t>(static_cast<signed char>(*p)));
        h = sum % 937908721;
    }
    return h;
}

// ---------------------------------------------------------------------------------------------------------------
// cR2Pool

namespace
{
int BlockCapacity(int size)
{
    return size > 0 ? size : static_cast<int>(kR2DefaultBlockSize);
}

std::unique_ptr<uint8_t[]> ZeroedBytes(int n)
{
    return std::unique_ptr<uint8_t[]>(new uint8_t[n]());
}
} // namespace

cR2Pool::cR2Pool(cR2File* owner, int size)
    : m_capacity(BlockCapacity(size)), m_buffer(ZeroedBytes(m_capacity)), m_owner(owner)
{
}

cR2Pool::~cR2Pool() = default;

void cR2Pool::CopyFrom(const cR2Pool& other)
{
    if (&other == this) return;
    if (m_capacity != other.m_capacity)
    {
        m_buffer = ZeroedBytes(other.m_capacity);
        m_capacity = other.m_capacity;
    }
    std::memcpy(m_buffer.get(), other.m_buffer.get(), m_capacity);
    m_usedSize = other.m_usedSize;
}

cR2Pool* cR2Pool::Clone() const
{
    cR2Pool* copy = new cR2Pool(nullptr, m_capacity);
    copy->CopyFrom(*this);
    return copy;
}

void cR2Pool::Assign(const cR2Pool& other)
{
    if (&other == this) return;
    Clear();
    CopyFrom(other);
}

void cR2Pool::Clear()
{
    std::memset(m_buffer.get(), 0, m_capacity);
    m_usedSize = 0;
}

const char* cR2Pool::GetText(int offset) const
{
    // The text must start inside the pool; a loaded pool ends with a NUL, so it also ends inside.
    if (offset < 0 || offset >= m_usedSize || m_usedSize - offset <= int(kR2PoolEntryHeaderSize))
        return nullptr;
    return reinterpret_cast<const char*>(m_buffer.get() + offset + kR2PoolEntryHeaderSize);
}

int32_t cR2Pool::GetHash(int offset) const
{
    if (offset < 0 || offset >= m_usedSize || m_usedSize - offset < 4) return 0;
    return static_cast<int32_t>(R2ReadU32(m_buffer.get() + offset));
}

void cR2Pool::Fill(int n)
{
    Clear();
    if (m_capacity < n)
    {
        m_buffer = ZeroedBytes(n);
        m_capacity = n;
    }
    m_usedSize = n;
}

int cR2Pool::SetFromMemory(const void* source, int n)
{
    if (source == nullptr || n < 1) return 0;
    Fill(n);
    std::memcpy(m_buffer.get(), source, n);
    return 1;
}

int cR2Pool::ReadFromFile(std::FILE* file, int n)
{
    if (file == nullptr || n < 1) return 0;
    Fill(n);
    if (cFileSystem::Read(m_buffer.get(), 1, size_t(n), file) != size_t(n))
    {
        Clear();
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------------------------
// cR2NodeStream

cR2NodeStream::cR2NodeStream(cR2File* owner, int size)
    : m_owner(owner), m_capacity(BlockCapacity(size)), m_buffer(ZeroedBytes(m_capacity))
{
    Clear();
}

cR2NodeStream::~cR2NodeStream() = default;

void cR2NodeStream::CopyFrom(const cR2NodeStream& other)
{
    if (&other == this) return;
    if (m_capacity != other.m_capacity)
    {
        m_buffer = ZeroedBytes(other.m_capacity);
        m_capacity = other.m_capacity;
    }
    std::memcpy(m_buffer.get(), other.m_buffer.get(), m_capacity);
    m_usedSize = other.m_usedSize;
    // Positions are pointers into the buffer: carry them over as offsets.
    m_groupPosition =
        other.m_groupPosition ? m_buffer.get() + (other.m_groupPosition - other.m_buffer.get()) : nullptr;
    m_cursorPosition = m_buffer.get() + (other.m_cursorPosition - other.m_buffer.get());
}

cR2NodeStream* cR2NodeStream::Clone() const
{
    cR2NodeStream* copy = new cR2NodeStream(nullptr, m_capacity);
    copy->CopyFrom(*this);
    return copy;
}

void cR2NodeStream::Assign(const cR2NodeStream& other)
{
    if (&other == this) return;
    Clear();
    CopyFrom(other);
}

void cR2NodeStream::Clear()
{
    std::memset(m_buffer.get(), 0, m_capacity);
    m_usedSize = 0;
    m_groupPosition = nullptr;
    m_cursorPosition = m_buffer.get();
}

void cR2NodeStream::ResetPositions()
{
    m_groupPosition = m_buffer.get();
    m_cursorPosition = m_buffer.get();
}

void cR2NodeStream::Fill(int n)
{
    Clear();
    if (m_capacity < n)
    {
        m_buffer = ZeroedBytes(n);
        m_capacity = n;
    }
    m_usedSize = n;
}

int cR2NodeStream::SetFromMemory(const void* source, int n)
{
    if (source == nullptr || n < 1) return 0;
    Fill(n);
    std::memcpy(m_buffer.get(), source, n);
    ResetPositions();
    return 1;
}

int cR2NodeStream::ReadFromFile(std::FILE* file, int n)
{
    if (file == nullptr || n < 1) return 0;
    Fill(n);
    if (cFileSystem::Read(m_buffer.get(), 1, size_t(n), file) != size_t(n))
    {
        Clear();
        return 0;
    }
    ResetPositions();
    return 1;
}

void cR2NodeStream::NextNode(cR2Node& cursor)
{
    const uint8_t* base = m_buffer.get();
    const uint32_t at = uint32_t(m_cursorPosition - base);
    if (m_usedSize < int(kR2NodeHeaderSize) || at > uint32_t(m_usedSize) - kR2NodeHeaderSize)
    {
        cursor.SetEnd(1);
        return;
    }
    const uint32_t step =
        R2NodeType(m_cursorPosition) == kR2TypeNone ? kR2NodeHeaderSize : R2NodeSize(m_cursorPosition);
    // A checked stream never has a step below 12; refusing it here keeps a walk from standing still.
    if (step < kR2NodeHeaderSize || uint64_t(at) + step >= uint64_t(m_usedSize))
    {
        cursor.SetEnd(1);
        return;
    }
    m_cursorPosition += step;
    if (R2NodeKind(m_cursorPosition) == kR2KindEndOfTree)
        cursor.SetEnd(1);
    else
        cursor.PointAt(m_cursorPosition);
}

void cR2NodeStream::NextGroup(cR2Node& cursor)
{
    // A cursor that has reached the end keeps reporting it, and keeps its validity.
    if (cursor.GetEnd())
    {
        cursor.PointAt(nullptr);
        return;
    }
    const uint8_t* base = m_buffer.get();
    const uint8_t* group = m_groupPosition ? m_groupPosition : base;
    uint64_t at = uint64_t(group - base) + kR2NodeHeaderSize;
    if (at + kR2NodeHeaderSize > uint64_t(m_usedSize))
    {
        cursor.SetEnd(1);
        cursor.PointAt(nullptr);
        cursor.SetValid(0);
        return;
    }
    cursor.PointAt(base + at);
    for (;;)
    {
        const uint8_t* node = base + at;
        const uint32_t kind = R2NodeKind(node);
        if (kind == kR2KindGroupStart)
        {
            m_groupPosition = node;
            cursor.SetValid(1);
            return;
        }
        const uint32_t step = kind == kR2KindGroupEnd ? kR2NodeHeaderSize : R2NodeSize(node);
        at += step;
        if (step < kR2NodeHeaderSize || at + kR2NodeHeaderSize > uint64_t(m_usedSize))
        {
            cursor.SetEnd(1);
            cursor.PointAt(nullptr);
            cursor.SetValid(0);
            return;
        }
        cursor.PointAt(base + at);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// cR2File

cR2File::cR2File() = default;

cR2File::~cR2File()
{
    delete m_nodes;
    delete m_names;
    delete m_strings;
}

namespace
{
template <typename Block> void CopyBlock(Block*& mine, const Block* theirs, cR2File* owner)
{
    if (theirs == nullptr)
    {
        delete mine;
        mine = nullptr;
        return;
    }
    if (mine == nullptr) mine = new Block(owner, theirs->GetCapacity());
    mine->CopyFrom(*theirs);
}
} // namespace

void cR2File::CopyFrom(const cR2File& other)
{
    if (&other == this) return;
    std::memcpy(m_header, other.m_header, sizeof(m_header));
    CopyBlock(m_names, other.m_names, this);
    CopyBlock(m_strings, other.m_strings, this);
    CopyBlock(m_nodes, other.m_nodes, this);
    std::memcpy(m_error, other.m_error, sizeof(m_error));
}

cR2File* cR2File::Clone() const
{
    cR2File* copy = new cR2File();
    copy->CopyFrom(*this);
    return copy;
}

void cR2File::Assign(const cR2File& other)
{
    if (&other == this) return;
    Clear();
    CopyFrom(other);
}

int cR2File::Reserve(int nodeBytes, int nameBytes, int stringBytes)
{
    delete m_nodes;
    delete m_names;
    delete m_strings;
    m_nodes = new cR2NodeStream(this, nodeBytes);
    m_names = new cR2Pool(this, nameBytes);
    m_strings = new cR2Pool(this, stringBytes);
    return 1;
}

void cR2File::Release()
{
    if (m_nodes) m_nodes->Clear();
    delete m_nodes;
    delete m_names;
    delete m_strings;
    m_nodes = nullptr;
    m_names = nullptr;
    m_strings = nullptr;
    Close();
}

void cR2File::Close()
{
    if (m_names) m_names->Clear();
    if (m_strings) m_strings->Clear();
    if (m_nodes) m_nodes->Clear();
    std::memset(m_header, 0, sizeof(m_header));
}

bool cR2File::Fail(const char* path, const char* format, ...)
{
    char reason[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(reason, sizeof(reason), format, args);
    va_end(args);
    NoteFailure(path, reason);
    Close();
    return false;
}

void cR2File::NoteFailure(const char* path, const char* reason)
{
    std::snprintf(m_error, sizeof(m_error), "%s: %s", path ? path : "(memory)", reason);
    Quarry_lib::qLog_Printf("r2: refused %s\n", m_error);
}

bool cR2File::CheckHeader(const uint8_t* bytes, uint32_t available)
{
    for (int i = 0; i < 5; ++i)
        m_header[i] = R2ReadU32(bytes + 4 * i);
    if (m_header[1] != kR2HeaderSize) return false;
    for (int i = 1; i < 4; ++i)
        if (m_header[i + 1] < m_header[i]) return false;
    return m_header[4] <= available && m_header[4] <= 0x7FFFFFFFu;
}

bool cR2File::CheckContent()
{
    const cR2Pool* pools[2] = {m_names, m_strings};
    for (const cR2Pool* pool : pools)
    {
        if (pool && pool->GetUsedSize() > 0 && pool->GetBuffer()[pool->GetUsedSize() - 1] != 0)
        {
            std::snprintf(m_error, sizeof(m_error), "%s pool does not end with a NUL",
                          pool == m_names ? "name" : "string");
            return false;
        }
    }
    const uint32_t used = m_nodes ? uint32_t(m_nodes->GetUsedSize()) : 0;
    if (used == 0)
    {
        std::snprintf(m_error, sizeof(m_error), "empty node stream");
        return false;
    }
    const uint8_t* base = m_nodes->GetBuffer();
    struct OpenGroup
    {
        uint32_t start, size, name;
    };
    std::vector<OpenGroup> open;
    bool rootClosed = false;
    uint32_t at = 0;
    for (;;)
    {
        if (used - at < kR2NodeHeaderSize)
        {
            std::snprintf(m_error, sizeof(m_error), "node at %u runs past the node stream", at);
            return false;
        }
        const uint8_t* node = base + at;
        const uint32_t size = R2NodeSize(node), name = R2NodeNameOffset(node);
        const uint32_t kind = R2NodeKind(node), type = R2NodeType(node);
        if (size < kR2NodeHeaderSize || size > used - at)
        {
            std::snprintf(m_error, sizeof(m_error), "node at %u has a bad size word %u", at, size);
            return false;
        }
        if (kind == kR2KindEndOfTree)
        {
            if (rootClosed) return true;
            std::snprintf(m_error, sizeof(m_error), "end of tree at %u inside a group", at);
            return false;
        }
        if (rootClosed)
        {
            std::snprintf(m_error, sizeof(m_error), "node at %u follows the root group", at);
            return false;
        }
        if (kind < kR2KindValue || kind > kR2KindGroupEnd || (at == 0 && kind != kR2KindGroupStart))
        {
            std::snprintf(m_error, sizeof(m_error), "unexpected node kind %u at %u", kind, at);
            return false;
        }
        if (m_names == nullptr || name > 0x7FFFFFFFu || m_names->GetText(int(name)) == nullptr)
        {
            std::snprintf(m_error, sizeof(m_error), "node at %u has a name offset %u outside the name pool",
                          at, name);
            return false;
        }
        if (kind != kR2KindValue && type != kR2TypeNone)
        {
            std::snprintf(m_error, sizeof(m_error), "group node at %u has value type 0x%x", at, type);
            return false;
        }
        switch (kind)
        {
        case kR2KindValue:
            if (type == kR2TypeNone ? size != kR2NodeHeaderSize
                                    : (type == kR2TypeString || type == kR2TypeInt || type == kR2TypeFloat ||
                                       type == kR2TypeData) &&
                                          size < kR2NodeHeaderSize + 4)
            {
                std::snprintf(m_error, sizeof(m_error), "value node at %u is too short for its type", at);
                return false;
            }
            if (type == kR2TypeString)
            {
                const uint32_t value = R2NodeValue(node);
                if (m_strings == nullptr || value > 0x7FFFFFFFu || m_strings->GetText(int(value)) == nullptr)
                {
                    std::snprintf(m_error, sizeof(m_error),
                                  "node at %u has a string offset %u outside the string pool", at, value);
                    return false;
                }
            }
            at += size;
            break;
        case kR2KindGroupStart:
            open.push_back({at, size, name});
            at += kR2NodeHeaderSize;
            break;
        default: // group end
            if (open.empty() || open.back().name != name ||
                uint64_t(open.back().start) + open.back().size != uint64_t(at) + kR2NodeHeaderSize)
            {
                std::snprintf(m_error, sizeof(m_error), "group end at %u does not close its group", at);
                return false;
            }
            open.pop_back();
            rootClosed = open.empty();
            at += kR2NodeHeaderSize;
            break;
        }
    }
}

int cR2File::LoadFromMemory(const void* image, uint32_t size, const char* name, int /*flag*/)
{
    m_error[0] = 0;
    // Nothing to read leaves the tree as it was.
    if (image == nullptr) return NoteFailure(name, "no image"), 0;
    Close();
    const uint8_t* bytes = static_cast<const uint8_t*>(image);
    if (size < kR2HeaderSize) return Fail(name, "shorter than the header"), 0;
    if (!CheckHeader(bytes, size)) return Fail(name, "header offsets do not rise or do not fit the file"), 0;
    cR2Pool* pools[2] = {m_names, m_strings};
    for (int i = 0; i < 3; ++i)
    {
        const uint32_t n = m_header[i + 2] - m_header[i + 1];
        if (n == 0) continue;
        const int capacity =
            i < 2 ? (pools[i] ? pools[i]->GetCapacity() : -1) : (m_nodes ? m_nodes->GetCapacity() : -1);
        if (capacity < 0) return Fail(name, "block %d was not reserved", i), 0;
        if (n > uint32_t(capacity))
            return Fail(name, "block %d of %u bytes exceeds its capacity %d", i, n, capacity), 0;
        const uint8_t* source = bytes + m_header[i + 1];
        if (i < 2)
            pools[i]->SetFromMemory(source, int(n));
        else
            m_nodes->SetFromMemory(source, int(n));
    }
    if (!CheckContent())
    {
        char reason[160];
        std::memcpy(reason, m_error, sizeof(reason));
        return Fail(name, "%s", reason), 0;
    }
    return 1;
}

int cR2File::Load(const char* path, int /*flag*/)
{
    m_error[0] = 0;
    // A file that is not there leaves the tree as it was.
    if (path == nullptr) return NoteFailure(path, "no path"), 0;
    std::FILE* file = cFileSystem::Open(path, "rb");
    if (file == nullptr) return NoteFailure(path, "cannot be opened"), 0;
    Close();
    // Knowing the length keeps a hostile header from sizing blocks beyond the file.
    const std::optional<platform::FileStatus> status = platform::StatFile(fileno(file));
    const uint64_t length = status ? status->size : 0;
    uint8_t header[kR2HeaderSize];
    bool ok = cFileSystem::Read(header, 1, sizeof(header), file) == sizeof(header);
    if (!ok || !CheckHeader(header, uint32_t(length < 0x7FFFFFFFu ? length : 0x7FFFFFFFu)))
    {
        cFileSystem::Close(file);
        return Fail(path,
                    ok ? "header offsets do not rise or do not fit the file" : "shorter than the header"),
               0;
    }
    // The parts follow the header back to back, so they are read in order without seeking.
    for (int i = 0; i < 3; ++i)
    {
        const uint32_t n = m_header[i + 2] - m_header[i + 1];
        if (n == 0) continue;
        int capacity;
        if (i < 2)
        {
            cR2Pool*& pool = i == 0 ? m_names : m_strings;
            if (pool == nullptr) pool = new cR2Pool(this, int(n));
            capacity = pool->GetCapacity();
        }
        else
        {
            if (m_nodes == nullptr) m_nodes = new cR2NodeStream(this, int(n));
            capacity = m_nodes->GetCapacity();
        }
        if (n > uint32_t(capacity))
        {
            cFileSystem::Close(file);
            return Fail(path, "block %d of %u bytes exceeds its capacity %d", i, n, capacity), 0;
        }
        const int read = i == 0   ? m_names->ReadFromFile(file, int(n))
                         : i == 1 ? m_strings->ReadFromFile(file, int(n))
                                  : m_nodes->ReadFromFile(file, int(n));
        if (!read)
        {
            cFileSystem::Close(file);
            return Fail(path, "truncated: block %d is shorter than its header says", i), 0;
        }
    }
    cFileSystem::Close(file);
    if (!CheckContent())
    {
        char reason[160];
        std::memcpy(reason, m_error, sizeof(reason));
        return Fail(path, "%s", reason), 0;
    }
    return 1;
}
