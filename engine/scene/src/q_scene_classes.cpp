/*
 * Describes the scene classes in one table and registers them with the class system from it. Each
 * class has a single record, reached through its ClassRecord function, and the address of that
 * record is its identity. qScene_RegisterClasses walks the table and passes each row on, while
 * qScene_ClassVersion reads the table directly and so does not depend on registration.
 * qClass_FindById instead searches the class system's own list, which is not limited to this
 * table.
 */
#include "engine/scene/q_scene_classes.h"

#include "engine/scene/q_anim_node.h"
#include "engine/scene/q_scene_kinds.h"
#include "engine/scene/q_scene_mesh.h"

#include <cstring>
#include <new>

namespace Quarry_lib
{

namespace
{

// Builds the object in storage that the caller supplies, so nothing is allocated here. Null
// storage is passed over, because placement new must not be given a null pointer.
template <class T> void Construct(void* storage)
{
    if (storage != nullptr) new (storage) T();
}

// One row of registration data. The record and its parent are held as functions, so that the table
// can be built without touching a record that does not exist yet.
struct SceneClass
{
    qClass* (*record)();
    qClass* (*parent)();
    const char* name;
    uint32_t size;
    qConstructFunction construct;
    uint32_t flags;
    int32_t version;
    // The second and third words are cut to 16 bits at registration, so their values must stay at
    // or below 0xFFFF.
    uint32_t id[5];
};

// A parent listed here stands above its children, so it is registered before them; a new class
// belongs below its parent's row. qSceneNode has no construct function, so it cannot be created
// through its record.
const SceneClass kClasses[] = {
    {qSceneNode::ClassRecord,
     qClass_GetObjectRecord,
     "class Quarry_lib::qSceneNode",
     sizeof(qSceneNode),
     nullptr,
     2,
     2,
     {0x8A965EF8, 0xE486, 0x4BCE, 0x8433C6C5, 0x5DA0D330}},
    {qSceneNull::ClassRecord,
     qSceneNode::ClassRecord,
     "class Quarry_lib::qSceneNull",
     sizeof(qSceneNull),
     Construct<qSceneNull>,
     0,
     0,
     {0xC0777EDB, 0x75E4, 0x4B6E, 0xA75A212E, 0x478FE262}},
    {qSceneGroup::ClassRecord,
     qSceneNull::ClassRecord,
     "class Quarry_lib::qSceneGroup",
     sizeof(qSceneGroup),
     Construct<qSceneGroup>,
     0,
     0,
     {0xA04162EC, 0x89D4, 0x44AD, 0xACB41F38, 0xDB068F99}},
    {qSceneDummy::ClassRecord,
     qSceneNull::ClassRecord,
     "class Quarry_lib::qSceneDummy",
     sizeof(qSceneDummy),
     Construct<qSceneDummy>,
     0,
     0,
     {0xE8B18735, 0x231F, 0x4F2A, 0xB3A6AE98, 0x1981A46A}},
    {qSceneBone::ClassRecord,
     qSceneNull::ClassRecord,
     "class Quarry_lib::qSceneBone",
     sizeof(qSceneBone),
     Construct<qSceneBone>,
     0,
     0,
     {0x611527BD, 0xF114, 0x42C3, 0xA371E937, 0x7679C951}},
    {qSceneShape::ClassRecord,
     qSceneNode::ClassRecord,
     "class Quarry_lib::qSceneShape",
     sizeof(qSceneShape),
     Construct<qSceneShape>,
     0,
     0,
     {0x4BCA16BA, 0xA5E8, 0x4ED1, 0xB6DD1CE0, 0xA886FE29}},
    {qSceneCamera::ClassRecord,
     qSceneNode::ClassRecord,
     "class Quarry_lib::qSceneCamera",
     sizeof(qSceneCamera),
     Construct<qSceneCamera>,
     0,
     0,
     {0xF06DCDF2, 0x6755, 0x4379, 0xAAF0F185, 0x9DCD1E1E}},
    {qSceneLight::ClassRecord,
     qSceneNode::ClassRecord,
     "class Quarry_lib::qSceneLight",
     sizeof(qSceneLight),
     Construct<qSceneLight>,
     0,
     0,
     {0x6E2AE06D, 0xB155, 0x4C63, 0xA6E20251, 0x35A704E9}},
    {qAnimNode::ClassRecord,
     qClass_GetObjectRecord,
     "class Quarry_lib::qAnimNode",
     sizeof(qAnimNode),
     Construct<qAnimNode>,
     0,
     0,
     {0x59B818DD, 0x728C, 0x49E2, 0x98F0073E, 0x5EA10ED2}},
    {qSceneMesh::ClassRecord,
     qSceneNode::ClassRecord,
     "class Quarry_lib::qSceneMesh",
     sizeof(qSceneMesh),
     Construct<qSceneMesh>,
     0,
     0,
     {0x888CE99E, 0x3A80, 0x47D6, 0xACFED71F, 0x83DEFD79}},
};

} // namespace

// The function-local static is made on the first call, which lets a record be asked for during
// static initialisation in whatever order the files run. Later calls return the same address, as
// the comparisons by pointer require.
#define QSCENE_CLASS_RECORD(Class)                                                                           \
    qClass* Class::ClassRecord()                                                                             \
    {                                                                                                        \
        static qClass record;                                                                                \
        return &record;                                                                                      \
    }
QSCENE_CLASS_RECORD(qSceneNode)
QSCENE_CLASS_RECORD(qSceneNull)
QSCENE_CLASS_RECORD(qSceneGroup)
QSCENE_CLASS_RECORD(qSceneDummy)
QSCENE_CLASS_RECORD(qSceneBone)
QSCENE_CLASS_RECORD(qSceneShape)
QSCENE_CLASS_RECORD(qSceneCamera)
QSCENE_CLASS_RECORD(qSceneLight)
QSCENE_CLASS_RECORD(qAnimNode)
QSCENE_CLASS_RECORD(qSceneMesh)
#undef QSCENE_CLASS_RECORD

void qScene_RegisterClasses()
{
    for (const SceneClass& c : kClasses)
    {
        qClassId id;
        qClassId_Set(&id, c.id[0], static_cast<uint16_t>(c.id[1]), static_cast<uint16_t>(c.id[2]), c.id[3],
                     c.id[4]);
        qClass_Register(c.record(), c.name, c.size, c.construct, qClass_DestroyNothing, c.flags, id,
                        c.parent());
    }
}

// Records are compared by address. The result for a record outside the table is -1, because 0 is a
// real version that most rows use.
int32_t qScene_ClassVersion(const qClass* record)
{
    for (const SceneClass& c : kClasses)
        if (c.record() == record) return c.version;
    return -1;
}

// The eight bytes of d are compared as raw memory, after the three leading fields.
bool operator==(const qClassId& a, const qClassId& b)
{
    return a.a == b.a && a.b == b.b && a.c == b.c && std::memcmp(a.d, b.d, 8) == 0;
}

// Walks the linked list and returns the first match, or null at its end. The cost grows with the
// number of registered classes.
qClass* qClass_FindById(const qClassId& id)
{
    for (qClass* c = qClass_GetListHead(); c != nullptr; c = c->next)
        if (c->id == id) return c;
    return nullptr;
}

} // namespace Quarry_lib
