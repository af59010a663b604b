// The engine classes of the scene, animation and mesh, registered with the class registry at start-up.
#pragma once

#include "engine/core/static_init.h"
#include "quarry/object/q_object.h"

#include <cstdint>

namespace Quarry_lib
{

// Registers qSceneNode, qSceneNull, qSceneGroup, qSceneDummy, qSceneBone, qSceneShape, qSceneCamera,
// qSceneLight, qAnimNode and qSceneMesh, in this order, after the registry's own classes.
void qScene_RegisterClasses();

inline constexpr StaticInitHook kqSceneStaticInitHook = {STATIC_INIT_CLASS_RECORDS, qScene_RegisterClasses};

// The version a scene class is written in today; -1 for any other class.
int32_t qScene_ClassVersion(const qClass* record);

// The registered record of the class id, null when no class has it.
qClass* qClass_FindById(const qClassId& id);

bool operator==(const qClassId& a, const qClassId& b);

} // namespace Quarry_lib
