// The mesh's data: construction, copying, destruction and the stored form.
#include "engine/scene/q_scene_mesh.h"

#include "engine/scene/q_scene_kinds.h"
#include "quarry/io/q_serial_stream.h"

namespace Quarry_lib
{

namespace
{

// Smallest stored size of the records behind each count, so a count can be checked before anything is sized.
constexpr uint32_t kVertexBytes = 48;
// Four float weights at 16 bytes, then four one-byte bone indices.
constexpr uint32_t kBoneWeightBytes = 20;
// The 128 is the bind matrix and its inverse, 16 floats of 4 bytes each.
constexpr uint32_t kBoneBytes = 4 + 128;
// The size of a surface with nothing in it: flags, cull mode and four array counts make six 32-bit
// words, then come the present-bytes of the material and the vertex animation. 26 bytes in all.
constexpr uint32_t kSurfaceBytes = 4 * 6 + 2;
// A morph with an empty name and no vertices: the name's length, its values and the vertex count.
constexpr uint32_t kMorphBytes = 4 + 12 + 4;
constexpr uint32_t kMorphVertexBytes = 20;
// An empty frame: its value, its position count and its texture coordinate count.
constexpr uint32_t kFrameBytes = 12;

// Writing leaves the array alone. The cast to a signed count holds because qScene_TransferCount
// has already refused anything above 0x7FFFFFFF.
template <class T, int Tag>
void ResizeForReading(qSerialStream& stream, qSceneArray<T, Tag>& array, uint32_t count)
{
    if (stream.IsReading() && !array.Resize(static_cast<int32_t>(count)))
        throw qSceneStreamException("no memory for a mesh array");
}

// Leaves the array at the size its loop needs in both directions, so a caller can follow this with
// one loop over the elements for reading and writing alike. elementBytes is the least an element
// can take in the stream: a read count of 1000 vertices at 48 bytes needs 48000 bytes still to
// come, or it is refused before any memory is asked for.
template <class T, int Tag>
uint32_t TransferArrayCount(qSerialStream& stream, qSceneArray<T, Tag>& array, uint32_t elementBytes)
{
    const uint32_t count = qScene_TransferCount(stream, static_cast<uint32_t>(array.Count()), elementBytes);
    ResizeForReading(stream, array, count);
    return count;
}

void TransferFloat3(qSerialStream& stream, qSceneFloat3& v)
{
    qScene_TransferFloat(stream, v.x);
    qScene_TransferFloat(stream, v.y);
    qScene_TransferFloat(stream, v.z);
}

// The texture reference itself is not stored, only its name; RenderOptions looks the texture up by
// that name when the reference is empty.
void TransferLayer(qSerialStream& stream, qSceneMeshTextureLayer& layer)
{
    qScene_TransferString(stream, layer.textureName);
    qScene_TransferU32(stream, layer.value4);
    // Each 64-bit value travels as two 32-bit words, low word first: 0x1122334455667788 goes out
    // as 0x55667788, then 0x11223344.
    for (uint64_t& value : layer.value8)
    {
        uint32_t low = static_cast<uint32_t>(value);
        uint32_t high = static_cast<uint32_t>(value >> 32);
        qScene_TransferU32(stream, low);
        qScene_TransferU32(stream, high);
        value = (static_cast<uint64_t>(high) << 32) | low;
    }
    qScene_TransferBool(stream, layer.mirrorU);
    qScene_TransferBool(stream, layer.mirrorV);
    qScene_TransferBool(stream, layer.wrapU);
    qScene_TransferBool(stream, layer.wrapV);
    qScene_TransferU32(stream, layer.values4b[0]);
    qScene_TransferU32(stream, layer.values4b[1]);
}

void TransferMaterial(qSerialStream& stream, qSceneMeshMaterial& material)
{
    qScene_TransferString(stream, material.name);
    for (qSceneMeshTextureLayer& layer : material.layers)
        TransferLayer(stream, layer);
    qScene_TransferVector4(stream, material.diffuse);
    qScene_TransferVector4(stream, material.ambient);
    qScene_TransferVector4(stream, material.specular);
    qScene_TransferFloat(stream, material.power);
    qScene_TransferVector4(stream, material.emissive);
    qScene_TransferBool(stream, material.wireframe);
    qScene_TransferBool(stream, material.reserved);
    qScene_TransferU32(stream, material.alphaBlend);
}

// Positions and texture coordinates are counted separately in each frame, so a frame may move the
// vertices, shift the coordinates, or do both for different numbers of vertices.
void TransferVertexAnim(qSerialStream& stream, qSceneMeshVertexAnim& anim)
{
    qScene_TransferI32(stream, anim.frameRate);
    TransferArrayCount(stream, anim.frames, kFrameBytes);
    for (qSceneMeshVertexAnimFrame& frame : anim.frames)
    {
        qScene_TransferU32(stream, frame.value);
        TransferArrayCount(stream, frame.positions, 12);
        for (qSceneFloat3& p : frame.positions)
            TransferFloat3(stream, p);
        TransferArrayCount(stream, frame.texCoords, 8);
        for (qSceneFloat2& t : frame.texCoords)
        {
            qScene_TransferFloat(stream, t.u);
            qScene_TransferFloat(stream, t.v);
        }
    }
}

// A present-byte, then the record when it is set; reading makes or drops the record to match.
template <class T, class F>
void TransferOptional(qSerialStream& stream, std::unique_ptr<T>& record, F transfer)
{
    // When reading, this first value is only a placeholder that the stored byte replaces.
    bool present = record != nullptr;
    qScene_TransferBool(stream, present);
    if (stream.IsReading())
    {
        if (!present)
        {
            record.reset();
            return;
        }
        // A record that is already there is kept and read over; a new one is made only where there
        // was none.
        if (record == nullptr) record = std::make_unique<T>();
    }
    if (present) transfer(stream, *record);
}

// The order of these calls is the stored layout for both directions, so a field that is moved,
// added or left out changes the format. The cache items are not part of it.
void TransferSurface(qSerialStream& stream, qSceneMeshSurface& s)
{
    qScene_TransferU32(stream, s.m_flags);
    qScene_TransferI32(stream, s.m_cullMode);
    TransferArrayCount(stream, s.m_vertices, kVertexBytes);
    // Twelve floats to a vertex, which is the 48 bytes the count was checked against: position 3,
    // normal 3, colour 4, texture coordinates 2.
    for (qSceneMeshVertex& v : s.m_vertices)
    {
        TransferFloat3(stream, v.position);
        TransferFloat3(stream, v.normal);
        qScene_TransferFloats(stream, v.colour, 4);
        qScene_TransferFloat(stream, v.u);
        qScene_TransferFloat(stream, v.v);
    }
    TransferArrayCount(stream, s.m_indices, 2);
    for (uint16_t& index : s.m_indices)
    {
        // Low byte first whatever the machine's own order: index 0x0102 is stored as 02 01.
        uint8_t bytes[2] = {static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8)};
        stream.Transfer(bytes, 2);
        index = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    }
    TransferArrayCount(stream, s.m_boneWeights, kBoneWeightBytes);
    for (qSceneMeshBoneWeight& w : s.m_boneWeights)
    {
        qScene_TransferFloats(stream, w.weights, 4);
        stream.Transfer(w.indices, 4);
    }
    TransferArrayCount(stream, s.m_bones, kBoneBytes);
    for (qSceneMeshBone& bone : s.m_bones)
    {
        // The node goes as a pointer token and may come back null. Any scene node is accepted
        // here; RenderOptions narrows that to qSceneBone before it uses one.
        bone.node = qScene_TransferNode(stream, bone.node, qSceneNode::ClassRecord());
        qScene_TransferMatrix(stream, bone.bind);
        qScene_TransferMatrix(stream, bone.invBind);
    }
    TransferOptional(stream, s.m_material, TransferMaterial);
    TransferOptional(stream, s.m_vertexAnim, TransferVertexAnim);
}

void TransferMorph(qSerialStream& stream, qSceneMeshMorph& morph)
{
    qScene_TransferString(stream, morph.name);
    for (uint32_t& value : morph.values)
        qScene_TransferU32(stream, value);
    TransferArrayCount(stream, morph.m_vertices, kMorphVertexBytes);
    for (qSceneMeshMorph::Vertex& v : morph.m_vertices)
    {
        qScene_TransferU32(stream, v.values[0]);
        qScene_TransferU32(stream, v.values[1]);
        TransferFloat3(stream, v.offset);
    }
}

// What the drawing and the picking index by must stay inside what they index.
void CheckReadSurface(const qSceneMeshSurface& s)
{
    // With 4 vertices the highest index that passes is 3. An empty surface passes only if it has
    // no indices either.
    const int32_t vertexCount = s.m_vertices.Count();
    for (uint16_t index : s.m_indices)
        if (index >= vertexCount) throw qSceneStreamException("an index beyond its surface's vertices");
    if (!s.m_boneWeights.IsEmpty() && s.m_boneWeights.Count() != vertexCount)
        throw qSceneStreamException("bone weights not one per vertex");
    // All four indices of each vertex are checked, even those whose weight is zero, so a surface
    // with weights but no bones is refused too.
    for (const qSceneMeshBoneWeight& w : s.m_boneWeights)
        for (uint8_t bone : w.indices)
            if (bone >= s.m_bones.Count()) throw qSceneStreamException("a bone index beyond the bone list");
    // Frames shorter than the surface are allowed; ApplyVertexAnimation then leaves the remaining
    // vertices as they are.
    if (s.m_vertexAnim != nullptr)
        for (const qSceneMeshVertexAnimFrame& frame : s.m_vertexAnim->frames)
            if (frame.positions.Count() > vertexCount || frame.texCoords.Count() > vertexCount)
                throw qSceneStreamException("a vertex-animation frame beyond its surface's vertices");
}

} // namespace

// Gives the item back to its cache only if it has one, is loaded and is linked; otherwise it just
// clears the loaded mark. Code that changes the data behind an item calls this, so that the stale
// device copy is not drawn again.
void qrMemCacheItem_Release(qrMemCacheItem& item)
{
    if (item.cache != nullptr && item.loaded != 0 && item.next != nullptr)
        item.cache->Free(&item);
    else
        item.loaded = 0;
}

qSceneMeshSurface& qSceneMeshSurface::operator=(const qSceneMeshSurface& other)
{
    // Assigning a surface to itself stops here, which also keeps its device copies.
    if (&other == this) return *this;
    // The optional records are copied by value, never shared: the copy is dropped if the source
    // has none, made if only the source has one, and overwritten in place if both do. The vertex
    // animation below follows the same three cases.
    if (other.m_material == nullptr)
        m_material.reset();
    else if (m_material == nullptr)
        m_material = std::make_unique<qSceneMeshMaterial>(*other.m_material);
    else
        *m_material = *other.m_material;
    if (other.m_vertexAnim == nullptr)
        m_vertexAnim.reset();
    else if (m_vertexAnim == nullptr)
        m_vertexAnim = std::make_unique<qSceneMeshVertexAnim>(*other.m_vertexAnim);
    else
        *m_vertexAnim = *other.m_vertexAnim;
    m_flags = other.m_flags;
    m_cullMode = other.m_cullMode;
    m_vertices = other.m_vertices;
    m_indices = other.m_indices;
    m_boneWeights = other.m_boneWeights;
    m_bones = other.m_bones;
    // The source keeps its device copies and this surface drops its own, to upload its data at the next draw:
    // taking over the source's ring-linked items would free the source's device copy under it.
    qrMemCacheItem_Release(m_vertexCache);
    qrMemCacheItem_Release(m_indexCache);
    qrMemCacheItem_Release(m_boneWeightCache);
    return *this;
}

qSceneMeshSurface::~qSceneMeshSurface()
{
    m_material.reset();
    m_vertexAnim.reset();
    m_bones.Release();
    // From here on each device copy is given up before the array it was uploaded from.
    qrMemCacheItem_Release(m_boneWeightCache);
    m_boneWeights.Release();
    qrMemCacheItem_Release(m_indexCache);
    m_indices.Release();
    qrMemCacheItem_Release(m_vertexCache);
    m_vertices.Release();
}

qSceneMesh::qSceneMesh()
{
    // The bounds start as a default-constructed box, the same start that GetBounds grows from.
    const qmAABox empty;
    m_boundsMin = empty.min;
    m_boundsMax = empty.max;
}

qSceneMesh::~qSceneMesh()
{
    m_morphList.Release();
    m_surfaceList.Release();
}

// The base node's part comes first, then the bounds, the surfaces and the morphs, in an order that
// the stored form fixes. Checks and repairs wait until everything has been read, since an index
// can only be judged once its surface's vertices and bones are there.
void qSceneMesh::Serialize(qSerialStream& stream)
{
    qSceneNode::Serialize(stream);
    qScene_TransferVector3(stream, m_boundsMin);
    qScene_TransferVector3(stream, m_boundsMax);
    TransferArrayCount(stream, m_surfaceList, kSurfaceBytes);
    for (qSceneMeshSurface& surface : m_surfaceList)
        TransferSurface(stream, surface);
    TransferArrayCount(stream, m_morphList, kMorphBytes);
    for (qSceneMeshMorph& morph : m_morphList)
        TransferMorph(stream, morph);
    if (!stream.IsReading()) return;

    for (qSceneMeshSurface& surface : m_surfaceList)
    {
        CheckReadSurface(surface);
        // A surface stored with neither topology bit is taken as a triangle list; one that has
        // either bit keeps its flags.
        if ((surface.m_flags & (QMESH_SURFACE_TRIANGLE_LIST | QMESH_SURFACE_TRIANGLE_STRIP)) == 0)
            surface.m_flags |= QMESH_SURFACE_TRIANGLE_LIST;
    }
    // The stored bounds hold only until the next GetBounds, which works them out again from the
    // vertices just read.
    m_boundsDirty = true;
}

} // namespace Quarry_lib
