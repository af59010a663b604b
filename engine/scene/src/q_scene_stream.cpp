/*
 * Saves a graph of objects as one FORM file and loads it back, with the same Serialize calls
 * serving both directions. When writing, each object met through a pointer gets the next number
 * and joins a list that is walked as it grows, so whatever the roots reach is saved too. When
 * reading, a first pass makes the objects and a second lets them fill themselves in, so a pointer
 * may name an object further on in the file. The parent and child links are then compared before
 * the parentless objects go to the caller. A growable in-memory stream completes the code.
 */
#include "engine/scene/q_scene_stream.h"

#include "engine/core/le_bytes.h"
#include "engine/core/q_memory.h"
#include "engine/scene/q_anim_node.h"
#include "engine/scene/q_scene_classes.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace Quarry_lib
{

namespace
{

// Chunk ids and sizes are stored high byte first, so this value stands in the file as the letters
// F, O, R, M in reading order. Payloads use low byte first instead.
constexpr uint32_t kIdForm = 0x464F524D;     // "FORM"
constexpr uint32_t kIdVersions = 0x43564552; // "CVER"
constexpr uint32_t kIdObject = 0x4F424A20;   // "OBJ "
constexpr uint32_t kClassIdBytes = 16;
constexpr uint32_t kVersionEntryBytes = kClassIdBytes + 4;

// The shift has to be signed: it steps 24, 16, 8, 0 and then -8, which ends the loop.
void PutBE32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Writes the lowest bytes of the value and drops the rest, so a 2-byte field keeps 16 bits. At
// most 4 bytes may be asked for, since a wider shift is undefined for a uint32_t.
void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t GetBE32(const uint8_t* b)
{
    return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
           (static_cast<uint32_t>(b[2]) << 8) | static_cast<uint32_t>(b[3]);
}

uint32_t GetLE(const uint8_t* b, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint32_t>(b[i]) << (8 * i);
    return value;
}

// Field by field rather than a copy of the struct, so padding and host byte order stay out of the
// file. The sizes 4 + 2 + 2 + 8 must add up to kClassIdBytes, and GetClassId must mirror the
// order.
void PutClassId(std::vector<uint8_t>& out, const qClassId& id)
{
    PutLE(out, id.a, 4);
    PutLE(out, id.b, 2);
    PutLE(out, id.c, 2);
    out.insert(out.end(), id.d, id.d + 8);
}

qClassId GetClassId(const uint8_t* b)
{
    qClassId id;
    id.a = GetLE(b, 4);
    id.b = static_cast<uint16_t>(GetLE(b + 4, 2));
    id.c = static_cast<uint16_t>(GetLE(b + 6, 2));
    std::memcpy(id.d, b + 8, 8);
    return id;
}

// The size field leaves out the pad byte that keeps the next chunk at an even distance. Five data
// bytes give a size of 5 but take 8 + 5 + 1 = 14 bytes; ReadFile skips the pad by the same rule.
void PutChunk(std::vector<uint8_t>& out, uint32_t id, const std::vector<uint8_t>& data)
{
    PutBE32(out, id);
    PutBE32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if ((data.size() & 1) != 0) out.push_back(0);
}

// Only scene classes and animation nodes may be made from a file: a factory of any other class (the
// registry's libraries list themselves globally) has no business in a scene.
bool IsSceneClass(const qClass* record)
{
    if (record == nullptr || record->construct == nullptr || record->objectSize == 0) return false;
    // qAnimNode is accepted as that exact class only, while the loop below accepts qSceneNode and
    // whatever derives from it.
    if (record == qAnimNode::ClassRecord()) return true;
    for (const qClass* c = record; c != nullptr; c = c->parent)
        if (c == qSceneNode::ClassRecord()) return true;
    return false;
}

// Seek may stop short of the offset, as qSceneMemoryStream does when it clamps, so the position it
// returns is compared before the read. A short read counts as failure.
bool ReadExactly(qIOStream& in, uint32_t offset, void* buffer, uint32_t count)
{
    if (in.Seek(static_cast<int32_t>(offset), qIOStream::kSeekStart) != offset) return false;
    return in.Read(buffer, count) == count;
}

} // namespace

// The counterpart of the object creation in ReadFile: the object was constructed in storage from
// qPlatform_MemAlloc, so it is destroyed and its storage freed in two steps. The address freed is
// that of the qObject, which must therefore lie at the start of the storage.
void qSceneSerialStream::DeleteObject(qObject* object)
{
    if (object == nullptr) return;
    object->~qObject();
    qPlatform_MemFree(object);
}

// A version the caller gave for the class wins; otherwise the class's current one is used. Write
// leaves a class with a negative version out of the table.
int32_t qSceneSerialStream::VersionOf(const qClass* record) const
{
    if (m_versions != nullptr)
    {
        const auto found = m_versions->find(record);
        if (found != m_versions->end()) return found->second;
    }
    return qScene_ClassVersion(record);
}

void qSceneSerialStream::Transfer(void* data, uint32_t count)
{
    if (count == 0) return;
    if (m_in == nullptr)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
        return;
    }
    // Checked before the read, so an object cannot consume bytes of the next chunk. With 6 bytes
    // left, a first request for 4 passes and a second for 4 throws, because only 2 remain.
    // ReadFile catches the exception.
    if (count > m_left) throw qSceneStreamException("an object runs past its chunk");
    if (m_in->Read(data, count) != count) throw qSceneStreamException("the file ends early");
    m_left -= count;
}

// Stores a pointer as a 4-byte token: 0 for null, otherwise the object's place in the file counted
// from 1. An object not yet numbered is appended to m_order, which makes Write serialize it later;
// one already numbered reuses its token, so shared objects and cycles are written once.
void* qSceneSerialStream::TransferPointer(void* object)
{
    if (m_in == nullptr)
    {
        uint32_t token = 0;
        if (object != nullptr)
        {
            // The void pointer must have been made from a qObject pointer, as this cast adjusts
            // nothing.
            qObject* target = static_cast<qObject*>(object);
            const auto found = m_numbers.find(target);
            if (found != m_numbers.end())
            {
                token = found->second;
            }
            else
            {
                m_order.push_back(target);
                token = static_cast<uint32_t>(m_order.size());
                m_numbers.emplace(target, token);
            }
        }
        uint8_t bytes[4];
        PutLE32(bytes, token);
        Transfer(bytes, 4);
        return object;
    }
    uint8_t bytes[4];
    Transfer(bytes, 4);
    const uint32_t token = GetLE(bytes, 4);
    if (token == 0) return nullptr;
    // Chunks are read in the order in which m_order was written, so token n is entry n - 1. The
    // objects all exist by now, though those further on still hold only what their constructors
    // set. No class is compared here.
    if (token > m_objects.size()) throw qSceneStreamException("a token names no object");
    return m_objects[token - 1].object;
}

bool qSceneSerialStream::Write(qIOStream& out, qObject* const* roots, int32_t rootCount)
{
    static const std::map<const qClass*, int32_t> kToday;
    return Write(out, roots, rootCount, kToday);
}

// Builds the whole file in memory and hands it to the stream in a single call, so an unregistered
// class makes it fail before anything is written.
bool qSceneSerialStream::Write(qIOStream& out, qObject* const* roots, int32_t rootCount,
                               const std::map<const qClass*, int32_t>& versions)
{
    qSceneSerialStream stream;
    stream.m_versions = &versions;
    // Roots are numbered before any object is serialized and so take the lowest tokens. Null and
    // repeated roots are skipped: A, null, B, A gives A token 1 and B token 2.
    for (int32_t i = 0; i < rootCount; ++i)
    {
        if (roots[i] == nullptr || stream.m_numbers.count(roots[i]) != 0) continue;
        stream.m_order.push_back(roots[i]);
        stream.m_numbers.emplace(roots[i], static_cast<uint32_t>(stream.m_order.size()));
    }

    std::vector<uint8_t> versionTable;
    uint32_t versionCount = 0;
    std::vector<uint8_t> objects;
    for (size_t i = 0; i < stream.m_order.size(); ++i) // grows while objects name further objects
    {
        // Serialize may append to m_order and move its storage, so the loop goes by index and
        // copies the pointer out first.
        qObject* object = stream.m_order[i];
        const qClass* record = object->GetClass();
        if (record == nullptr || !record->IsRegistered()) return false;
        // Every class of the object's line gets its version before the object asks for it.
        for (const qClass* c = record; c != nullptr; c = c->parent)
        {
            const int32_t version = stream.VersionOf(c);
            // An index of -1 means the class is not in the table yet, so each class is entered
            // once however many objects share it. That meaning holds because negative versions are
            // never stored.
            if (version < 0 || qIOStream::FindPointerIndex(stream, c) != -1) continue;
            stream.SetPointerIndex(c, version);
            PutClassId(versionTable, c->id);
            PutLE(versionTable, static_cast<uint32_t>(version), 4);
            ++versionCount;
        }
        // The buffer is shared by all objects and starts afresh for each, with the class id ahead
        // of the fields. ReadFile needs the id to make the object and leaves it out of the range
        // that Serialize reads.
        stream.m_bytes.clear();
        PutClassId(stream.m_bytes, record->id);
        object->Serialize(stream);
        PutChunk(objects, kIdObject, stream.m_bytes);
    }

    // The table is complete only after the last object has been serialized, yet it goes ahead of
    // the objects in the file. Three classes take 4 + 3 * 20 = 64 bytes.
    std::vector<uint8_t> versionChunk;
    PutLE(versionChunk, versionCount, 4);
    versionChunk.insert(versionChunk.end(), versionTable.begin(), versionTable.end());
    std::vector<uint8_t> body;
    PutBE32(body, kqSceneFileType);
    PutChunk(body, kIdVersions, versionChunk);
    body.insert(body.end(), objects.begin(), objects.end());
    std::vector<uint8_t> file;
    PutChunk(file, kIdForm, body);
    return out.Write(file.data(), static_cast<uint32_t>(file.size())) == file.size();
}

// On success the caller receives just the objects without a parent; the others are reached through
// the parents, which ResolveTree has found to list them.
bool qSceneSerialStream::Read(qIOStream& in, qSceneArray<qObject*, kqSceneAllocTag>& roots)
{
    qSceneSerialStream stream;
    if (!stream.ReadFile(in))
    {
        stream.DestroyAll();
        return false;
    }
    for (const ObjectChunk& chunk : stream.m_objects)
    {
        const qObject* object = chunk.object;
        if (object->IsKindOf(qSceneNode::ClassRecord()) &&
            static_cast<const qSceneNode*>(object)->m_parent != nullptr)
            continue;
        if (object->IsKindOf(qAnimNode::ClassRecord()) &&
            static_cast<const qAnimNode*>(object)->m_parent != nullptr)
            continue;
        if (!roots.Add(chunk.object))
        {
            stream.DestroyAll();
            return false;
        }
    }
    return true;
}

bool qSceneSerialStream::ReadFile(qIOStream& in)
{
    const uint32_t start = in.Tell();
    const uint32_t length = in.Length();
    uint8_t header[12];
    // The length is compared with the start first, as the unsigned subtraction would otherwise
    // wrap. The 12 bytes are the FORM id, its size and the file type.
    if (length < start || length - start < 12 || !ReadExactly(in, start, header, 12)) return false;
    if (GetBE32(header) != kIdForm || GetBE32(header + 8) != kqSceneFileType) return false;
    const uint32_t formSize = GetBE32(header + 4);
    // The form's size counts from the file type on, hence the minimum of 4. With start 0 and
    // length 100 it may be at most 92, which puts the end at 100.
    if (formSize < 4 || formSize > length - start - 8) return false;
    const uint32_t end = start + 8 + formSize;

    // First pass: the version table, and every object made through its class's factory.
    bool haveVersions = false;
    for (uint32_t at = start + 12; at < end;)
    {
        uint8_t chunk[8];
        if (end - at < 8 || !ReadExactly(in, at, chunk, 8)) return false;
        const uint32_t id = GetBE32(chunk);
        const uint32_t size = GetBE32(chunk + 4);
        const uint32_t data = at + 8;
        // Compared with what remains rather than by adding the size to the offset, a sum that
        // could wrap for a huge size.
        if (size > end - data) return false;
        if (id == kIdVersions)
        {
            uint8_t countBytes[4];
            if (haveVersions || size < 4 || !ReadExactly(in, data, countBytes, 4)) return false;
            haveVersions = true;
            const uint32_t count = GetLE(countBytes, 4);
            // Dividing avoids the overflow that multiplying a huge count could cause. A chunk of
            // 44 bytes has room for (44 - 4) / 20 = 2 entries.
            if (count > (size - 4) / kVersionEntryBytes) return false;
            for (uint32_t i = 0; i < count; ++i)
            {
                uint8_t entry[kVersionEntryBytes];
                if (!ReadExactly(in, data + 4 + i * kVersionEntryBytes, entry, kVersionEntryBytes))
                    return false;
                const qClass* record = qClass_FindById(GetClassId(entry));
                if (record == nullptr) return false;
                SetPointerIndex(record, static_cast<int32_t>(GetLE(entry + kClassIdBytes, 4)));
            }
        }
        else if (id == kIdObject)
        {
            uint8_t classId[kClassIdBytes];
            if (size < kClassIdBytes || !ReadExactly(in, data, classId, kClassIdBytes)) return false;
            const qClass* record = qClass_FindById(GetClassId(classId));
            if (!IsSceneClass(record)) return false;
            void* storage = qPlatform_MemAlloc(kqSceneAllocTag, record->objectSize);
            if (storage == nullptr) return false;
            record->construct(storage);
            // The recorded range starts after the class id, so the second pass gives the object
            // its own fields alone. From here on DestroyAll can find the object.
            m_objects.push_back({static_cast<qObject*>(storage), data + kClassIdBytes, size - kClassIdBytes});
        }
        at = data + size + (size & 1);
    }

    // Second pass: every object reads itself; its tokens name objects made above.
    m_in = &in;
    // Serialize has no result to return, so Transfer and the node readers report bad data by
    // throwing. The exception becomes a plain false here, and Read then destroys the objects.
    try
    {
        for (const ObjectChunk& chunk : m_objects)
        {
            if (in.Seek(static_cast<int32_t>(chunk.offset), qIOStream::kSeekStart) != chunk.offset)
                return false;
            m_left = chunk.size;
            chunk.object->Serialize(*this);
            if (m_left != 0) return false; // the object's fields do not account for its chunk
        }
    }
    catch (const qSceneStreamException&)
    {
        return false;
    }
    m_left = 0;
    // Leaves the stream just behind the form, wherever the last object ended.
    in.Seek(static_cast<int32_t>(end), qIOStream::kSeekStart);
    return ResolveTree();
}

namespace
{

// Every child names its parent and every parent lists its child exactly once; the loops of the parent chain
// were refused while the nodes were read.
template <class Node, class Chunks> bool IsSoundTree(const Chunks& objects)
{
    // Collects the children across all lists, so a failed insert reveals a child listed twice, be
    // it by one parent or by two.
    std::set<const Node*> listed;
    for (const auto& chunk : objects)
    {
        if (!chunk.object->IsKindOf(Node::ClassRecord())) continue;
        const Node* node = static_cast<const Node*>(chunk.object);
        for (const Node* child : node->m_children)
            if (child->m_parent != node || !listed.insert(child).second) return false;
    }
    for (const auto& chunk : objects)
    {
        if (!chunk.object->IsKindOf(Node::ClassRecord())) continue;
        const Node* node = static_cast<const Node*>(chunk.object);
        // The first loop starts from the parents and cannot notice a node whose parent does not
        // list it; this one can.
        if (node->m_parent != nullptr && listed.count(node) == 0) return false;
    }
    return true;
}

} // namespace

bool qSceneSerialStream::ResolveTree() const
{
    return IsSoundTree<qSceneNode>(m_objects) && IsSoundTree<qAnimNode>(m_objects);
}

void qSceneSerialStream::DestroyAll()
{
    // Links first, so no destructor reaches an object already gone.
    for (const ObjectChunk& chunk : m_objects)
        if (chunk.object->IsKindOf(qSceneNode::ClassRecord()))
            static_cast<qSceneNode*>(chunk.object)->ForgetLinks();
        else if (chunk.object->IsKindOf(qAnimNode::ClassRecord()))
            static_cast<qAnimNode*>(chunk.object)->ForgetLinks();
    // With the links forgotten no parent deletes its children, so each object is destroyed once,
    // here.
    for (const ObjectChunk& chunk : m_objects)
        DeleteObject(chunk.object);
    m_objects.clear();
}

// Returns fewer bytes than asked at the end: with 10 bytes held and the position at 8, a request
// for 4 copies 2. A position beyond the data counts as nothing available, since the unsigned
// difference would wrap.
uint32_t qSceneMemoryStream::Read(void* buffer, uint32_t count)
{
    const size_t available = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(count, available));
    if (n > 0) std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    return n;
}

// Overwrites from the position on and grows the buffer only for what goes past its end: 4 bytes
// written at position 8 of 10 make it 12 long.
uint32_t qSceneMemoryStream::Write(const void* buffer, uint32_t count)
{
    if (count == 0) return 0;
    if (m_position + static_cast<size_t>(count) > m_bytes.size())
        m_bytes.resize(m_position + static_cast<size_t>(count));
    std::memcpy(m_bytes.data() + m_position, buffer, count);
    m_position += count;
    return count;
}

// Computes in 64 bits, so position plus offset cannot overflow, then clamps to the data. With 10
// bytes, -3 from the end gives 7, and 20 from the start gives 10. An origin other than start or
// current counts from the end.
uint32_t qSceneMemoryStream::Seek(int32_t offset, int32_t origin)
{
    const int64_t base = origin == kSeekStart     ? 0
                         : origin == kSeekCurrent ? m_position
                                                  : static_cast<int64_t>(m_bytes.size());
    m_position =
        static_cast<uint32_t>(std::clamp<int64_t>(base + offset, 0, static_cast<int64_t>(m_bytes.size())));
    return m_position;
}

} // namespace Quarry_lib
