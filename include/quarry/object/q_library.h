// The two classes of the registry itself.
#pragma once

#include "quarry/containers/q_array.h"
#include "quarry/object/q_object.h"

namespace Quarry_lib
{

class qClassMetaData : public qObject
{
public:
    qClass* GetClass() const override { return ClassRecord(); }
    qClass* GetKindClass() const override { return ClassRecord(); }
    static qClass* ClassRecord();

    uint32_t value = 0;
};

class qLibrary : public qObject
{
public:
    // Every live library is listed in the global array (qLibrary_GetLibraries).
    qLibrary();
    ~qLibrary() override;
    qLibrary(const qLibrary&) = delete;
    qLibrary& operator=(const qLibrary&) = delete;

    qClass* GetClass() const override { return ClassRecord(); }

    qClass* GetKindClass() const override { return ClassRecord(); }
    static qClass* ClassRecord();

    qArray<uint32_t, 13> items;
};

// The live qLibrary objects.
qArray<qLibrary*, 13>& qLibrary_GetLibraries();

// Registers the registry's own classes in their fixed order: qClassMetaData, then qLibrary (the first request
// for their parent registers qObject before them).
void qClass_RegisterRegistryClasses();

} // namespace Quarry_lib
