// The node of the animation tree, which runs beside the scene tree and drives scene nodes' animated
// transforms.
#pragma once

#include "engine/scene/q_scene_node.h"

#include <cstddef>

namespace Quarry_lib
{

// Not built yet: the animation node tree; the class is registered and made by its factory, but it holds no
// name, links, animation or target, and reads and writes nothing.
class qAnimNode : public qObject
{
public:
    static void* operator new(std::size_t size) noexcept;
    static void* operator new(std::size_t, void* storage) noexcept { return storage; }
    static void operator delete(void* storage) noexcept;
    static void operator delete(void*, void*) noexcept {}

    qClass* GetClass() const override { return ClassRecord(); }
    static qClass* ClassRecord();
};

} // namespace Quarry_lib
