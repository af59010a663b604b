// Scenes built in memory and written to and read back from scene files in memory.
#pragma once

#include "engine/scene/q_scene_classes.h"
#include "engine/scene/q_scene_kinds.h"
#include "engine/scene/q_scene_mesh.h"
#include "engine/scene/q_scene_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

namespace scene_test
{
using namespace Quarry_lib;

// The classes are registered by each test that needs them, not at start-up: the start-up test wants a
// registry that nothing has touched.
class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override { qScene_RegisterClasses(); }
};

inline qmMatrix44 Identity()
{
    qmMatrix44 m;
    qmMatrix44_Identity(m);
    return m;
}

inline qmMatrix44 Translation(float x, float y, float z)
{
    qmMatrix44 m = Identity();
    m(3, 0) = x;
    m(3, 1) = y;
    m(3, 2) = z;
    return m;
}

inline qmMatrix44 Scaling(float x, float y, float z)
{
    qmMatrix44 m = Identity();
    m(0, 0) = x;
    m(1, 1) = y;
    m(2, 2) = z;
    return m;
}

// A rotation by 90 degrees about z: x goes to y.
inline qmMatrix44 QuarterTurnZ()
{
    qmMatrix44 m;
    m(0, 1) = 1.0f;
    m(1, 0) = -1.0f;
    m(2, 2) = 1.0f;
    m(3, 3) = 1.0f;
    return m;
}

inline qmMatrix44 Product(const qmMatrix44& a, const qmMatrix44& b)
{
    qmMatrix44 out;
    qmMatrix44_Multiply(out, a, b);
    return out;
}

inline void ExpectNear(const qmVector3& a, const qmVector3& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

inline void ExpectNear(const qmMatrix44& a, const qmMatrix44& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

inline void Attach(qSceneNode* parent, std::initializer_list<qSceneNode*> children)
{
    for (qSceneNode* child : children)
        ASSERT_TRUE(parent->BranchAttach(child));
}

inline std::vector<uint8_t> Write(std::initializer_list<qObject*> roots,
                                  const std::map<const qClass*, int32_t>& versions = {})
{
    std::vector<qObject*> list(roots);
    qSceneMemoryStream out;
    EXPECT_TRUE(qSceneSerialStream::Write(out, list.data(), static_cast<int32_t>(list.size()), versions));
    return out.Bytes();
}

// The roots of a scene file, deleted with the reader.
struct ReadScene
{
    explicit ReadScene(const std::vector<uint8_t>& bytes)
    {
        qSceneMemoryStream in(bytes);
        ok = qSceneSerialStream::Read(in, roots);
    }
    ~ReadScene()
    {
        for (qObject* root : roots)
            qSceneSerialStream::DeleteObject(root);
    }
    template <class T> T* Root(int32_t i = 0) const
    {
        return i < roots.Count() ? dynamic_cast<T*>(roots[i]) : nullptr;
    }

    bool ok = false;
    qSceneArray<qObject*, kqSceneAllocTag> roots;
};

inline int32_t LiveBlocks()
{
    return qPlatform_MemGetCounters().live;
}

} // namespace scene_test
