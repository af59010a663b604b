// The scene file: an IFF FORM of type "QSCN" holding a "CVER" chunk (the class versions the objects were
// written in: per class a 16-byte class id and an i32 version) and one "OBJ " chunk per object (its 16-byte
// class id, then the object's own Serialize bytes), in write order. Chunk sizes are big-endian as IFF has
// them; everything inside a chunk is little-endian. Pointer tokens are 32-bit object numbers in write order
// counted from 1, 0 for null. Reading makes every object through its class's factory first and resolves
// tokens afterwards, so references may point forwards or backwards.
//
// Tokens stand for engine objects: TransferPointer takes and returns qObject pointers (as void pointers).
#pragma once

#include "engine/scene/q_scene_array.h"
#include "engine/scene/q_scene_node.h"
#include "quarry/io/q_io_stream.h"
#include "quarry/io/q_serial_stream.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Quarry_lib
{

inline constexpr uint32_t kqSceneFileType = 0x5153434E; // "QSCN"

class qSceneSerialStream final : public qSerialStream
{
public:
    // Writes roots and every object reachable from their pointer fields, each once, roots first. False when
    // an object's class is not registered or the stream refuses the bytes.
    static bool Write(qIOStream& out, qObject* const* roots, int32_t rootCount);
    // The same, writing the given classes in other versions than today's (older files).
    static bool Write(qIOStream& out, qObject* const* roots, int32_t rootCount,
                      const std::map<const qClass*, int32_t>& versions);
    // The objects of the file that have no parent, in file order, for the caller to delete; false, with
    // nothing added to roots and every object made destroyed again, when the file is not a sound scene.
    static bool Read(qIOStream& in, qSceneArray<qObject*, kqSceneAllocTag>& roots);

    // Destroys an object a class factory made in engine-allocated storage.
    static void DeleteObject(qObject* object);

    void Transfer(void* data, uint32_t count) override;
    void* TransferPointer(void* object) override;
    bool IsReading() const override { return m_in != nullptr; }
    bool IsWriting() const override { return m_in == nullptr; }
    uint32_t BytesLeft() const override { return m_left; }

private:
    struct ObjectChunk
    {
        qObject* object;
        uint32_t offset; // of the bytes after the class id
        uint32_t size;
    };

    qSceneSerialStream() = default;
    int32_t VersionOf(const qClass* record) const;
    bool ReadFile(qIOStream& in);
    bool ResolveTree() const;
    void DestroyAll();

    // Writing
    const std::map<const qClass*, int32_t>* m_versions = nullptr;
    std::map<const qObject*, uint32_t> m_numbers;
    std::vector<qObject*> m_order;
    std::vector<uint8_t> m_bytes;
    // Reading
    qIOStream* m_in = nullptr;
    uint32_t m_left = 0;
    std::vector<ObjectChunk> m_objects;
};

// A byte stream over memory that reads and writes: scene files built and read back in tests and tools.
class qSceneMemoryStream final : public qIOStream
{
public:
    qSceneMemoryStream() = default;
    explicit qSceneMemoryStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    bool IsReadable() override { return true; }
    bool IsWritable() override { return true; }
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    uint32_t Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override { return m_position; }
    uint32_t Length() override { return static_cast<uint32_t>(m_bytes.size()); }

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_position = 0;
};

} // namespace Quarry_lib
