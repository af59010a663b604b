// r2 tagged-tree files: a header, a name pool, a string pool and a node stream holding a tree of named groups
// and typed keys. The file object keeps the three blocks; cursors and iterators (r2_node.h) read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

class cR2File;
class cR2Node;

// Byte layout shared by the reader and the content compiler.
constexpr uint32_t kR2HeaderSize = 20;
constexpr uint32_t kR2NodeHeaderSize = 12;
constexpr uint32_t kR2PoolEntryHeaderSize = 8;
constexpr uint32_t kR2DefaultBlockSize = 524288;

// Node kinds (flags & 7).
constexpr uint32_t kR2KindValue = 1;
constexpr uint32_t kR2KindGroupStart = 2;
constexpr uint32_t kR2KindGroupEnd = 3;
constexpr uint32_t kR2KindEndOfTree = 4;

// Value types (flags & 0x38).
constexpr uint32_t kR2TypeString = 0x00;
constexpr uint32_t kR2TypeInt = 0x18;
constexpr uint32_t kR2TypeFloat = 0x20;
constexpr uint32_t kR2TypeData = 0x28;
constexpr uint32_t kR2TypeNone = 0x30;

inline uint32_t R2ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint32_t R2NodeSize(const uint8_t* node)
{
    return R2ReadU32(node);
}
inline uint32_t R2NodeNameOffset(const uint8_t* node)
{
    return R2ReadU32(node + 4);
}
inline uint32_t R2NodeFlags(const uint8_t* node)
{
    return uint32_t(node[8]) | (uint32_t(node[9]) << 8);
}
inline uint32_t R2NodeKind(const uint8_t* node)
{
    return R2NodeFlags(node) & 7;
}
inline uint32_t R2NodeType(const uint8_t* node)
{
    return R2NodeFlags(node) & 0x38;
}
inline uint32_t R2NodeValue(const uint8_t* node)
{
    return R2ReadU32(node + 12);
}

// The key hash stored in each name entry; compared before the text.
int32_t R2HashKey(const char* text);

// One block of texts (names or strings). Entries: hash, a spare word, the NUL-terminated text.
class cR2Pool
{
public:
    cR2Pool(cR2File* owner, int size);
    virtual ~cR2Pool();
    virtual void CopyFrom(const cR2Pool& other);
    virtual cR2Pool* Clone() const;
    virtual void Assign(const cR2Pool& other);
    virtual void Clear();

    // Text of the entry at offset, or null when the entry does not lie inside the loaded pool.
    const char* GetText(int offset) const;
    // Hash word of the entry at offset, or 0 when the entry does not lie inside the loaded pool.
    int32_t GetHash(int offset) const;

    int SetFromMemory(const void* source, int n);
    // Reads exactly n bytes from a stream of the file layer; a short read gives 0.
    int ReadFromFile(std::FILE* file, int n);

    int GetCapacity() const { return m_capacity; }
    int GetUsedSize() const { return m_usedSize; }
    const uint8_t* GetBuffer() const { return m_buffer.get(); }
    cR2File* GetOwner() const { return m_owner; }

private:
    void Fill(int n);

    int m_capacity = 0;
    std::unique_ptr<uint8_t[]> m_buffer;
    int m_usedSize = 0;
    cR2File* m_owner = nullptr;
};

// The node block and its two document-order walks.
class cR2NodeStream
{
public:
    cR2NodeStream(cR2File* owner, int size);
    virtual ~cR2NodeStream();
    virtual void CopyFrom(const cR2NodeStream& other);
    virtual cR2NodeStream* Clone() const;
    virtual void Assign(const cR2NodeStream& other);
    virtual void Clear();

    int SetFromMemory(const void* source, int n);
    int ReadFromFile(std::FILE* file, int n);

    // Steps the stream's own cursor position to the next node in document order (groups are entered).
    void NextNode(cR2Node& cursor);
    // Finds the next group start node after the last group found, nested groups included.
    void NextGroup(cR2Node& cursor);

    int GetCapacity() const { return m_capacity; }
    int GetUsedSize() const { return m_usedSize; }
    const uint8_t* GetBuffer() const { return m_buffer.get(); }
    cR2File* GetOwner() const { return m_owner; }

private:
    void Fill(int n);
    void ResetPositions();

    cR2File* m_owner = nullptr;
    int m_capacity = 0;
    std::unique_ptr<uint8_t[]> m_buffer;
    int m_usedSize = 0;
    const uint8_t* m_groupPosition = nullptr;
    const uint8_t* m_cursorPosition = nullptr;
};

class cR2File
{
public:
    cR2File();
    virtual ~cR2File();
    virtual void CopyFrom(const cR2File& other);
    virtual cR2File* Clone() const;
    virtual void Assign(const cR2File& other);
    virtual void Clear() { Close(); }

    // Replaces the blocks with fresh ones of these capacities (0 gives the default size); returns 1.
    int Reserve(int nodeBytes, int nameBytes, int stringBytes);
    void Release();
    // Reads and checks a file; 1 on success, 0 on failure (GetError tells why). A file that cannot be opened
    // leaves the tree as it was; any later failure leaves it empty.
    int Load(const char* path, int flag = 0);
    // The same from a complete file image of size bytes. The blocks must exist (Reserve or an earlier Load).
    int LoadFromMemory(const void* image, uint32_t size, const char* name = nullptr, int flag = 0);
    void Close();

    cR2Pool* GetNamePool() const { return m_names; }
    cR2Pool* GetStringPool() const { return m_strings; }
    cR2NodeStream* GetNodeStream() const { return m_nodes; }
    uint32_t GetHeaderWord(int index) const { return (index >= 0 && index < 5) ? m_header[index] : 0; }
    bool IsEmpty() const { return m_header[4] == 0; }
    // Why the last load failed; empty after a successful one.
    const char* GetError() const { return m_error; }

private:
    enum class eBlock
    {
        Names,
        Strings,
        Nodes
    };
    bool CheckHeader(const uint8_t* bytes, uint32_t available);
    bool CheckContent();
    // Records and logs why a load failed; Fail also empties the tree.
    void NoteFailure(const char* path, const char* reason);
    bool Fail(const char* path, const char* format, ...) __attribute__((format(printf, 3, 4)));

    cR2Pool* m_names = nullptr;
    cR2Pool* m_strings = nullptr;
    cR2NodeStream* m_nodes = nullptr;
    uint32_t m_header[5] = {};
    char m_error[160] = {};
};

// The application's shared tree, reserved once at start-up; null when there is none and readers make their
// own.
extern cR2File* g_SharedR2File;
