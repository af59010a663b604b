// The concrete node kinds: a plain transform (null), a gathering node (group), a marker box (dummy), a
// skeleton joint (bone), a polyline (shape), a camera and a light.
#pragma once

#include "engine/scene/q_scene_node.h"

namespace Quarry_lib
{

// Gives the node kinds without geometry their neutral answers: a default box, no hit, nothing
// drawn and a class flag of 0. Group, dummy and bone derive from it and replace just what differs.
class qSceneNull : public qSceneNode
{
public:
    // ClassRecord is static, so the call binds to the class whose body this is. A derived kind
    // must repeat both getters beside its own ClassRecord, or its objects would report the
    // parent's record.
    qClass* GetClass() const override { return ClassRecord(); }
    qClass* GetKindClass() const override { return ClassRecord(); }
    static qClass* ClassRecord();

    void GetBounds(qmAABox& out) override { out = qmAABox{}; }
    // A miss leaves hit as the caller passed it.
    bool Pick(const qmVector3&, const qmVector3&, qScenePickHit&) override { return false; }
    void DebugDraw() override {}
    int32_t ClassFlag() const override { return 0; }
};

// Adds no state or behaviour to the null; its own class record is what tells the two apart.
class qSceneGroup : public qSceneNull
{
public:
    qClass* GetClass() const override { return ClassRecord(); }
    qClass* GetKindClass() const override { return ClassRecord(); }
    static qClass* ClassRecord();
};

class qSceneDummy : public qSceneNull
{
public:
    qSceneDummy();
    qClass* GetClass() const override { return ClassRecord(); }
    qClass* GetKindClass() const override { return ClassRecord(); }
    static qClass* ClassRecord();

    void Serialize(qSerialStream& stream) override;
    // Hands out the stored corners as they are, without the ordering that the bone's bounds go
    // through.
    void GetBounds(qmAABox& out) override { out = m_box; }
    // Replaces the constant miss inherited from the null with the box test that bone, shape,
    // camera and light use too.
    bool Pick(const qmVector3& origin, const qmVector3& vector, qScenePickHit& hit) override
    {
        return BoxPick(origin, vector, hit);
    }
    void DebugDraw() override;

    qmAABox m_box;
};

// Its animated transform drives skinned meshes.
class qSceneBone : public qSceneNull
{
public:
    qSceneBone();
    qClass* GetClass() const override { return ClassRecord(); }
    qClass* GetKindClass() const override { return ClassRecord(); }
    static qClass* ClassRecord();

    void Serialize(qSerialStream& stream) override;
    // The box spanned by the two corners, whatever their order.
    void GetBounds(qmAABox& out) override;
    bool Pick(const qmVector3& origin, const qmVector3& vector, qScenePickHit& hit) override
    {
        return BoxPick(origin, vector, hit);
    }
    void DebugDraw() override;

    // The corners may be stored in either order, so code that needs a minimum and a maximum should
    // ask GetBounds: x corners of 2 and -1 come back as -1 to 2.
    qmAABox m_box;
};

class qSceneShape : public qSceneNode
{
public:
    qClass* GetClass() const override { return ClassRecord(); }
    qClass* GetKindClass() const override { return ClassRecord(); }
    static qClass* ClassRecord();

    void Serialize(qSerialStream& stream) override;
    void GetBounds(qmAABox& out) override;
    bool Pick(const qmVector3& origin, const qmVector3& vector, qScenePickHit& hit) override
    {
        return BoxPick(origin, vector, hit);
    }
    void DebugDraw() override;
    int32_t ClassFlag() const override { return 0; }
    // The points are held beside the node's own transforms, so a change of basis has this further
    // data to deal with; the null kinds have no such override.
    void Transform(const qmMatrix44& post, const qmMatrix44& pre) override;

    // Capacity is kept equal to the count, so each Add moves the storage and invalidates pointers
    // into it. Adding 100 points singly moves 4950 elements in total; one Resize to 100 beforehand
    // avoids that.
    qSceneArray<qmVector3, kqSceneAllocTag> m_points;
};

class qSceneCamera : public qSceneNode
{
public:
    qSceneCamera();
    qClass* GetClass() const override { return ClassRecord(); }
    qClass* GetKindClass() const override { return ClassRecord(); }
    static qClass* ClassRecord();

    void Serialize(qSerialStream& stream) override;
    void GetBounds(qmAABox& out) override;
    bool Pick(const qmVector3& origin, const qmVector3& vector, qScenePickHit& hit) override
    {
        return BoxPick(origin, vector, hit);
    }
    void DebugDraw() override;
    int32_t ClassFlag() const override { return 0; }
    void Transform(const qmMatrix44& post, const qmMatrix44& pre) override;

    // The offset followed by world without the scale of its axes; the clip distances scaled by world's z
    // axis.
    void GetView(qmMatrix44& out, const qmMatrix44& world, float* nearOut, float* farOut) const;

    // Applied before the world transform, so it places the view relative to the node.
    qmMatrix44 m_offset;
    float m_fov = 90.0f;
    // Both clip distances are held before world scale: under a world z axis of length 2, GetView
    // turns the defaults 1 and 1000 into 2 and 2000.
    float m_near = 1.0f;
    float m_far = 1000.0f;
};

class qSceneLight : public qSceneNode
{
public:
    // Numbering starts at 1, so a zeroed type matches none of the three.
    enum : uint32_t
    {
        kSpot = 1,
        kDirectional = 2,
        kPoint = 3,
    };

    qSceneLight();
    qClass* GetClass() const override { return ClassRecord(); }
    qClass* GetKindClass() const override { return ClassRecord(); }
    static qClass* ClassRecord();

    void Serialize(qSerialStream& stream) override;
    void GetBounds(qmAABox& out) override;
    bool Pick(const qmVector3& origin, const qmVector3& vector, qScenePickHit& hit) override
    {
        return BoxPick(origin, vector, hit);
    }
    void DebugDraw() override;
    int32_t ClassFlag() const override { return 0; }
    void Transform(const qmMatrix44& post, const qmMatrix44& pre) override;

    // Row 2 of the rotation of offset x world, normalised.
    qmVector3 GetDirection(const qmMatrix44& world) const;

    // Only the type, colour and cone angles are read outside the class; the rest is carried and stored.
    qmMatrix44 m_offset;
    uint8_t m_flagA = 1;
    // A plain integer, not an enum type, so it can hold values outside the three named ones.
    uint32_t m_type = kPoint;
    uint8_t m_flagB = 0;
    qmVector4 m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    float m_valueA = 0.0f;
    float m_valueB = 0.0f;
    float m_valueC = 0.0f;
    float m_innerAngle = 0.0f;
    float m_outerAngle = 0.0f;
    float m_params[7] = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float m_valueD = 0.0f;
    qmVector4 m_vectorA;
    float m_valueE = 0.0f;
    uint8_t m_flagC = 1;
    uint8_t m_flagD = 1;
    float m_valueF = 0.0f;
    uint8_t m_flagE = 0;
    // Copying or destroying the array handles pointers, not nodes, so an entry dangles once its
    // node is deleted elsewhere.
    qSceneArray<qSceneNode*, kqSceneAllocTag> m_nodes; // not owned
};

} // namespace Quarry_lib
