/*
 * Keeps the run-time class records in a singly linked list and answers kind queries by walking
 * their parent links. The records made here are function-local statics that qClass_Register fills
 * in once. Those of qClass and qObject register themselves on first request, while those of
 * qClassMetaData and qLibrary are filled in when qClass_RegisterRegistryClasses runs. Libraries
 * list themselves in a shared array for as long as they live.
 */
#include "quarry/object/q_library.h"
#include "quarry/object/q_object.h"

#include "engine/core/q_assert.h"
#include "engine/core/q_memory.h"

#include <cstring>
#include <new>

namespace Quarry_lib
{

namespace
{

qClass* g_classListHead = nullptr;
qClass* g_lastRegistered = nullptr;

const char* StripTypeName(const char* name)
{
    // The result points into the given string and is not a copy. The keyword is stripped before
    // the namespace, so "class qCore_lib::X" becomes "X", while "Quarry_lib::qObject" comes back
    // whole.
    if (name == nullptr) return nullptr;
    if (std::strncmp(name, "class ", 6) == 0)
        name += 6;
    else if (std::strncmp(name, "struct ", 7) == 0)
        name += 7;
    if (std::strncmp(name, "qCore_lib::", 11) == 0) name += 11;
    return name;
}

void ConstructClassMetaData(void* storage)
{
    // Builds the object in storage the caller has already allocated, which must be large enough
    // and aligned for it.
    if (storage != nullptr) new (storage) qClassMetaData();
}

void ConstructLibrary(void* storage)
{
    if (storage != nullptr) new (storage) qLibrary();
}

} // namespace

qClassId* qClassId_Set(qClassId* id, uint32_t a, uint16_t b, uint16_t c, uint32_t d, uint32_t e)
{
    id->a = a;
    id->b = b;
    id->c = c;
    // d and e are stored most significant byte first, whatever the machine's byte order:
    // 0x11223344 as d gives 11, 22, 33, 44 in d[0] to d[3].
    for (int i = 0; i < 4; ++i)
    {
        id->d[i] = static_cast<uint8_t>(d >> (24 - 8 * i));
        id->d[4 + i] = static_cast<uint8_t>(e >> (24 - 8 * i));
    }
    return id;
}

bool qObject::IsKindOf(const qClass* record) const
{
    // A null record matches every object. The walk begins at the object's own class, so a class is
    // a kind of itself, and it ends at a record without a parent.
    if (record == nullptr) return true;
    for (const qClass* c = GetKindClass(); c != nullptr; c = c->parent)
    {
        if (c == record) return true;
    }
    return false;
}

qClass* qClass::GetClass() const
{
    return qClass_GetClassRecord();
}

qClass* qClass::GetKindClass() const
{
    return qClass_GetClassRecord();
}

qClass* qClass_Register(qClass* record, const char* typeName, uint32_t objectSize,
                        qConstructFunction construct, qDestroyFunction destroy, uint32_t flags,
                        const qClassId& id, qClass* parent)
{
    // Only the first registration counts. Linking the record again while it is the list head would
    // make its next point at itself, and a walk of the list would not end.
    if (record == nullptr || record->m_registered) return record;
    record->id = id;
    record->name = StripTypeName(typeName);
    record->objectSize = objectSize;
    record->construct = construct;
    record->destroy = destroy;
    record->flags = flags;
    record->parent = parent;
    record->zero = 0;
    // Records go in at the front, so the list runs from the newest registration to the oldest.
    record->next = g_classListHead;
    record->m_registered = true;
    g_classListHead = record;
    g_lastRegistered = record;
    return record;
}

qClass* qClass_GetClassRecord()
{
    static qClass record;
    // The initialiser runs once, on the first call, and concurrent first callers wait for it. The
    // null parent makes this record the end of a parent walk.
    static qClass* registered = []
    {
        qClassId id;
        qClassId_Set(&id, 0x3C1A7E52, 0x90B4, 0x4D2F, 0x8E61C0A5, 0x7B3D19F4);
        return qClass_Register(&record, "Quarry_lib::qClass", sizeof(qClass), nullptr, qClass_DestroyNothing,
                               0, id, nullptr);
    }();
    return registered;
}

qClass* qClass_GetObjectRecord()
{
    static qClass record;
    // Registered on first request, so merely naming this record as a parent brings it into the
    // list.
    static qClass* registered = []
    {
        qClassId id;
        qClassId_Set(&id, 0x71E4D0B9, 0x2A6C, 0x4F83, 0xA417E95B, 0x06C2D83E);
        return qClass_Register(&record, "Quarry_lib::qObject", sizeof(qObject), nullptr,
                               qClass_DestroyNothing, 0, id, nullptr);
    }();
    return registered;
}

qClass* qClass_GetListHead()
{
    return g_classListHead;
}

qClass* qClass_GetLastRegistered()
{
    return g_lastRegistered;
}

void qClass_DestroyNothing(void*) {}

void qSafeFree(void* pointer)
{
    if (pointer != nullptr) qPlatform_MemFree(pointer);
}

void qMoveWords(void* target, const void* source, uint32_t count)
{
    if (count == 0 || target == source) return;
    // Word by word from the first is safe whenever the target lies before the source.
    uint8_t* t = static_cast<uint8_t*>(target);
    const uint8_t* s = static_cast<const uint8_t*>(source);
    if (t < s)
    {
        // count is in four-byte words, so 3 moves 12 bytes. Copying through memcpy lets the words
        // lie at unaligned addresses.
        for (uint32_t i = 0; i < count; ++i)
            std::memcpy(t + 4 * i, s + 4 * i, 4);
        return;
    }
    // The target lies after the source here, and a forward copy could overwrite words not yet
    // read; memmove copes with the overlap.
    std::memmove(t, s, static_cast<size_t>(count) * 4);
}

qClass* qClassMetaData::ClassRecord()
{
    static qClass record;
    return &record;
}

qClass* qLibrary::ClassRecord()
{
    static qClass record;
    return &record;
}

void qClass_RegisterRegistryClasses()
{
    qClassId id;
    qClassId_Set(&id, 0x586EB10C, 0x7E67, 0x49C8, 0xBA5C1AEB, 0x4A2AD7E8);
    // The parent record is fetched as an argument, so qObject is registered before its child.
    qClass_Register(qClassMetaData::ClassRecord(), "Quarry_lib::qClassMetaData", sizeof(qClassMetaData),
                    ConstructClassMetaData, qClass_DestroyNothing, 0, id, qClass_GetObjectRecord());
    qClassId_Set(&id, 0xB66232F6, 0xABFE, 0x4868, 0xAE4E9E73, 0xB2442C92);
    qClass_Register(qLibrary::ClassRecord(), "Quarry_lib::qLibrary", sizeof(qLibrary), ConstructLibrary,
                    qClass_DestroyNothing, 0, id, qClass_GetObjectRecord());
}

qLibrary::qLibrary()
{
    // Fetching the array here completes its construction before the library's own. A library with
    // static storage is therefore destroyed before the array, and its destructor can still remove
    // itself.
    auto& libraries = qLibrary_GetLibraries();
    libraries.Add(this);
}

qLibrary::~qLibrary()
{
    qLibrary_GetLibraries().RemoveValue(this);
    items.Release();
}

qArray<qLibrary*, 13>& qLibrary_GetLibraries()
{
    static qArray<qLibrary*, 13> libraries;
    return libraries;
}

} // namespace Quarry_lib
