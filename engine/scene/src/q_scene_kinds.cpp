/*
 * Implements storage, bounds, transforms and debug drawing for the dummy, bone, shape, camera and
 * light nodes. Each Serialize runs the qSceneNode part first and then its own fields, with the
 * same calls for reading and writing, so the order of the calls is the stored format. Cameras and
 * lights also carry an offset matrix that Transform changes and that is combined with the world
 * matrix when a view or direction is asked for.
 */
#include "engine/scene/q_scene_kinds.h"

#include "engine/render/qr_draw_shader.h"
#include "engine/render/qr_prim_draw.h"
#include "quarry/io/q_serial_stream.h"
#include "quarry/math/q_view_projection.h"

namespace Quarry_lib
{

namespace
{

void TransferBox(qSerialStream& stream, qmAABox& box)
{
    qScene_TransferVector3(stream, box.min);
    qScene_TransferVector3(stream, box.max);
}

qmAABox UnitBox()
{
    qmAABox box;
    box.min = {-0.5f, -0.5f, -0.5f};
    box.max = {0.5f, 0.5f, 0.5f};
    return box;
}

// Puts the corners in order for each axis, since a stored min may exceed its max. Corners (1, 0,
// 0) and (-1, 2, 3) give a box from (-1, 0, 0) to (1, 2, 3).
qmAABox SpannedBox(const qmAABox& corners)
{
    qmAABox box;
    qmAABox_Grow(box, corners.min);
    qmAABox_Grow(box, corners.max);
    return box;
}

} // namespace

qSceneDummy::qSceneDummy() : m_box(UnitBox()) {}

void qSceneDummy::Serialize(qSerialStream& stream)
{
    qSceneNode::Serialize(stream);
    TransferBox(stream, m_box);
}

void qSceneDummy::DebugDraw()
{
    qrPrimDraw::DrawAABox(m_box.min, m_box.max, 0xff808080u);
}

qSceneBone::qSceneBone() : m_box(UnitBox()) {}

void qSceneBone::Serialize(qSerialStream& stream)
{
    qSceneNode::Serialize(stream);
    TransferBox(stream, m_box);
}

void qSceneBone::GetBounds(qmAABox& out)
{
    out = SpannedBox(m_box);
}

void qSceneBone::DebugDraw()
{
    const qmAABox box = SpannedBox(m_box);
    qrPrimDraw::DrawAABox(box.min, box.max, 0xff00ff00u);
}

void qSceneShape::Serialize(qSerialStream& stream)
{
    qSceneNode::Serialize(stream);
    // A stored point takes 12 bytes, three floats of 4.
    const uint32_t count = qScene_TransferCount(stream, static_cast<uint32_t>(m_points.Count()), 12);
    // When reading, the array gets its size here, so that the loop below can fill the points in
    // place just as it writes them.
    if (stream.IsReading() && !m_points.Resize(static_cast<int32_t>(count)))
        throw qSceneStreamException("no memory for the points");
    for (qmVector3& p : m_points)
        qScene_TransferVector3(stream, p);
}

// A shape without points yields the default box.
void qSceneShape::GetBounds(qmAABox& out)
{
    qmAABox box;
    for (const qmVector3& p : m_points)
        qmAABox_Grow(box, p);
    out = box;
}

void qSceneShape::DebugDraw()
{
    // Draws an open line: four points make three segments, and none or one point draws nothing.
    // Writing i + 1 < Count() avoids subtracting from a zero count.
    for (int32_t i = 0; i + 1 < m_points.Count(); ++i)
        qrPrimDraw::DrawSeg(m_points[i], m_points[i + 1], 0xffffffffu);
}

void qSceneShape::Transform(const qmMatrix44& post, const qmMatrix44& pre)
{
    qSceneNode::Transform(post, pre);
    // The points take only post; pre goes no further than the base class call.
    for (qmVector3& p : m_points)
        qmMatrix44_TransformPoint(p, p, post);
}

qSceneCamera::qSceneCamera()
{
    qmMatrix44_Identity(m_offset);
}

void qSceneCamera::Serialize(qSerialStream& stream)
{
    qSceneNode::Serialize(stream);
    qScene_TransferFloat(stream, m_fov);
    qScene_TransferFloat(stream, m_near);
    qScene_TransferFloat(stream, m_far);
    qScene_TransferMatrix(stream, m_offset);
}

void qSceneCamera::GetBounds(qmAABox& out)
{
    out = UnitBox();
}

void qSceneCamera::Transform(const qmMatrix44& post, const qmMatrix44& pre)
{
    qSceneNode::Transform(post, pre);
    qmMatrix44 product;
    // The product goes through a temporary because m_offset is also an input.
    qmMatrix44_Multiply(product, m_offset, post);
    m_offset = product;
}

// Takes the scale out of the world matrix and moves it into the clip distances. With a z axis of
// length 2, a near of 0.5 and a far of 100, unscale(2, 2) is 0.5 and the distances become 1 and
// 200. Either distance pointer may be null. The axis lengths must not be zero, as each is divided
// by.
void qSceneCamera::GetView(qmMatrix44& out, const qmMatrix44& world, float* nearOut, float* farOut) const
{
    const qmVector3 s = qmMatrix44_AxisLengths(world);
    qmMatrix44 unscale;
    qmMatrix44_Identity(unscale);
    unscale(0, 0) = 1.0f / s.x;
    unscale(1, 1) = 1.0f / s.y;
    unscale(2, 2) = 1.0f / s.z;
    if (nearOut != nullptr) *nearOut = s.z * m_near;
    if (farOut != nullptr) *farOut = s.z * m_far;
    qmMatrix44_Multiply3(out, m_offset, unscale, world);
}

void qSceneCamera::DebugDraw()
{
    qrPrimDraw::DrawSphereOutline({0.0f, 0.0f, 0.0f}, 0.5f, 0xff0000ffu);
    qmMatrix44 identity;
    qmMatrix44_Identity(identity);
    qrPrimDraw::DrawAxes(identity, 1.0f, false, false);
    // The view already contains the world matrix, so the frustum is drawn under an identity world
    // matrix. The push needs its matching pop at the end.
    qRender::PushWorldMatrix(identity);
    qmMatrix44 world;
    GetWorldMatrix(world, nullptr);
    qrViewProjection camera;
    float nearZ = 0.0f;
    float farZ = 0.0f;
    GetView(camera.view, world, &nearZ, &farZ);
    camera.SetPerspective(m_fov, 1.0f, nearZ, farZ);
    qrPrimDraw::DrawFrustum(camera, 0xff0000ffu);
    qRender::PopWorldMatrix();
}

qSceneLight::qSceneLight()
{
    qmMatrix44_Identity(m_offset);
}

// The flags are stored in the order E, A, C, D, B, which is part of the format and must not be
// sorted.
void qSceneLight::Serialize(qSerialStream& stream)
{
    qSceneNode::Serialize(stream);
    qScene_TransferU32(stream, m_type);
    qScene_TransferVector4(stream, m_colour);
    qScene_TransferFloat(stream, m_valueA);
    qScene_TransferFloat(stream, m_innerAngle);
    qScene_TransferFloat(stream, m_outerAngle);
    qScene_TransferFloats(stream, m_params, 7);
    qScene_TransferFloat(stream, m_valueB);
    qScene_TransferFloat(stream, m_valueC);
    qScene_TransferFloat(stream, m_valueD);
    qScene_TransferVector4(stream, m_vectorA);
    qScene_TransferFloat(stream, m_valueE);
    qScene_TransferFloat(stream, m_valueF);
    qScene_TransferFlag(stream, m_flagE);
    qScene_TransferFlag(stream, m_flagA);
    qScene_TransferFlag(stream, m_flagC);
    qScene_TransferFlag(stream, m_flagD);
    qScene_TransferFlag(stream, m_flagB);
    const uint32_t count = qScene_TransferCount(stream, static_cast<uint32_t>(m_nodes.Count()), 4);
    if (stream.IsReading() && !m_nodes.Resize(static_cast<int32_t>(count)))
        throw qSceneStreamException("no memory for the lit nodes");
    for (qSceneNode*& node : m_nodes)
        node = qScene_TransferNode(stream, node, qSceneNode::ClassRecord());
    qScene_TransferMatrix(stream, m_offset);
}

void qSceneLight::GetBounds(qmAABox& out)
{
    out = UnitBox();
}

void qSceneLight::Transform(const qmMatrix44& post, const qmMatrix44& pre)
{
    qSceneNode::Transform(post, pre);
    qmMatrix44 product;
    qmMatrix44_Multiply(product, m_offset, post);
    m_offset = product;
}

// The direction is the third row of offset x world. It is normalised because either matrix may
// scale: a row of (0, 0, 3) gives (0, 0, 1).
qmVector3 qSceneLight::GetDirection(const qmMatrix44& world) const
{
    qmMatrix44 placed;
    qmMatrix44_Multiply(placed, m_offset, world);
    qmVector3 direction{placed(2, 0), placed(2, 1), placed(2, 2)};
    qmVector3_Normalise(direction);
    return direction;
}

void qSceneLight::DebugDraw()
{
    qrPrimDraw::DrawSphereOutline({0.0f, 0.0f, 0.0f}, 1.0f, 0xff0000ffu);
    qmMatrix44 world;
    GetWorldMatrix(world, nullptr);
    // The direction has unit length, so the line drawn is 5 units long.
    const qmVector3 d = qmVector3_Scale(GetDirection(world), 5.0f);
    qrPrimDraw::DrawSeg({0.0f, 0.0f, 0.0f}, d, 0xffffffffu);
}

} // namespace Quarry_lib
