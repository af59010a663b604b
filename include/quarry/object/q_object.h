// The engine's root class and its class registry: one static class record per class, linked newest first.
#pragma once

#include <cstdint>

namespace Quarry_lib
{

class qClass;
class qSerialStream;

// 128-bit class id in the layout of a GUID.
struct qClassId
{
    uint32_t a = 0;
    uint16_t b = 0;
    uint16_t c = 0;
    uint8_t d[8] = {};
};

// Stores a, b and c as they are and the eight bytes as d then e, each most significant byte first.
qClassId* qClassId_Set(qClassId* id, uint32_t a, uint16_t b, uint16_t c, uint32_t d, uint32_t e);

class qObject
{
public:
    virtual ~qObject() = default;
    // An operation with one argument that a derived class may take over; no engine class does.
    virtual void Touch(void* /*argument*/) {}
    // Scene classes read and write themselves here.
    virtual void Serialize(qSerialStream&) {}
    // The record of the object's own class, twice over: every class answers both with its own record, and
    // IsKindOf follows the second.
    virtual qClass* GetClass() const = 0;
    virtual qClass* GetKindClass() const = 0;

    // True for a null record, or when record is the object's class or one of its ancestors.
    bool IsKindOf(const qClass* record) const;
};

// Builds an object of the class in the given storage; nothing for null storage.
using qConstructFunction = void (*)(void* storage);
using qDestroyFunction = void (*)(void* object);

class qClass : public qObject
{
public:
    qClass* GetClass() const override;
    qClass* GetKindClass() const override;

    uint32_t unused[2] = {};
    qClassId id;
    const char* name = nullptr;
    uint32_t objectSize = 0;
    qConstructFunction construct = nullptr;
    qDestroyFunction destroy = nullptr;
    uint32_t flags = 0; // the scene node registers 2, every other class 0
    qClass* parent = nullptr;
    uint32_t zero = 0;
    qClass* next = nullptr; // the record registered before this one

    bool IsRegistered() const { return m_registered; }

private:
    friend qClass* qClass_Register(qClass*, const char*, uint32_t, qConstructFunction, qDestroyFunction,
                                   uint32_t, const qClassId&, qClass*);
    bool m_registered = false;
};

// Fills the record and makes it the head of the class list. typeName is kept (not copied) after a leading
// "class " or "struct " and then a leading "qCore_lib::". A record already registered is left as it is, so
// the list can never loop.
qClass* qClass_Register(qClass* record, const char* typeName, uint32_t objectSize,
                        qConstructFunction construct, qDestroyFunction destroy, uint32_t flags,
                        const qClassId& id, qClass* parent);

// The records of qClass and qObject, registered on the first request.
qClass* qClass_GetClassRecord();
qClass* qClass_GetObjectRecord();

// Newest record of the list (null while it is empty), and the last record registered (the same record).
qClass* qClass_GetListHead();
qClass* qClass_GetLastRegistered();

// The destroy function every class registers: it has nothing to do.
void qClass_DestroyNothing(void* object);

// Frees through the engine allocator when the pointer is not null.
void qSafeFree(void* pointer);

// Moves count 32-bit words between ranges that may overlap.
void qMoveWords(void* target, const void* source, uint32_t count);

} // namespace Quarry_lib
