// The mesh's bounds, picking and change of basis.
#include "engine/scene/q_scene_mesh.h"

namespace Quarry_lib
{

namespace
{

qmVector3 ToVector(const qSceneFloat3& p)
{
    return {p.x, p.y, p.z};
}

// Swapping the arguments flips the result's sign, so the order matters to the callers.
qmVector3 Cross(const qmVector3& a, const qmVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const qmVector3& a, const qmVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Moeller-Trumbore, both faces: the distance along the unit direction, or false.
bool HitTriangle(const qmVector3& origin, const qmVector3& dir, const qmVector3& p0, const qmVector3& p1,
                 const qmVector3& p2, float& t)
{
    // Both edges start at p0, and det is the triple product of the direction and the two edges.
    // Near zero the ray runs along the triangle's plane or the triangle has almost no area, and
    // dividing by det would give a useless distance.
    const qmVector3 e1 = qmVector3_Sub(p1, p0);
    const qmVector3 e2 = qmVector3_Sub(p2, p0);
    const qmVector3 p = Cross(dir, e2);
    const float det = Dot(e1, p);
    if (det > -0.0001f && det < 0.0001f) return false;
    const qmVector3 tv = qmVector3_Sub(origin, p0);
    const float u = Dot(tv, p);
    const qmVector3 q = Cross(tv, e1);
    const float v = Dot(dir, q);
    // u and v are still multiplied by det, so they are held against det instead of 1, and a
    // negative det turns each comparison round. Take the triangle (0,0,0), (1,0,0), (0,1,0) and a
    // ray from (0.25,0.25,-1) along +z: det is -1, u and v are -0.25, their sum -0.5 is not below
    // -1, and t comes out as 1.
    if (det > 0.0f)
    {
        if (u < 0.0f || u > det || v < 0.0f || u + v > det) return false;
    }
    else
    {
        if (u > 0.0f || u < det || v > 0.0f || u + v < det) return false;
    }
    t = Dot(e2, q) / det;
    // A triangle behind the origin is no hit; one exactly at the origin is.
    return t >= 0.0f;
}

// Row vector times matrix, with the translation in row 3. Pass w as 1 for a point and 0 for a
// direction or an offset, which must not be translated.
qSceneFloat3 TimesMatrix(const qSceneFloat3& p, const qmMatrix44& m, float w)
{
    return {p.x * m(0, 0) + p.y * m(1, 0) + p.z * m(2, 0) + w * m(3, 0),
            p.x * m(0, 1) + p.y * m(1, 1) + p.z * m(2, 1) + w * m(3, 1),
            p.x * m(0, 2) + p.y * m(1, 2) + p.z * m(2, 2) + w * m(3, 2)};
}

} // namespace

void qSceneMesh::GetBounds(qmAABox& out)
{
    // The vertices are walked only when the bounds are marked dirty; otherwise the kept values are
    // returned. A mesh without vertices ends up with the default box, since merging two of those
    // gives the same box again.
    if (m_boundsDirty)
    {
        m_boundsDirty = false;
        qmAABox box;
        for (const qSceneMeshSurface& surface : m_surfaceList)
        {
            qmAABox own;
            for (const qSceneMeshVertex& v : surface.m_vertices)
                qmAABox_Grow(own, ToVector(v.position));
            qmAABox_Merge(box, own);
        }
        m_boundsMin = box.min;
        m_boundsMax = box.max;
    }
    out.min = m_boundsMin;
    out.max = m_boundsMax;
}

// Tests the triangles of the surfaces and keeps the nearest hit. The vertices are used as stored,
// with no matrix applied, so the ray has to be given in the mesh's own space.
bool qSceneMesh::Pick(const qmVector3& origin, const qmVector3& direction, qScenePickHit& hit)
{
    qmVector3 dir = direction;
    qmVector3_Normalise(dir);
    float best = kqSceneFloatMax;
    for (const qSceneMeshSurface& surface : m_surfaceList)
    {
        // Surfaces with this flag are passed over here, while RenderOptions asserts on them.
        if ((surface.m_flags & QMESH_SURFACE_PS2_GEOMETRY) != 0) continue;
        const int32_t count = surface.m_indices.Count();
        const int32_t vertexCount = surface.m_vertices.Count();
        const bool strip = surface.IsStrip();
        // A list's remainder of one or two indices is no triangle.
        for (int32_t i = strip ? 2 : 0; strip ? i < count : i + 2 < count; i += strip ? 1 : 3)
        {
            const int32_t first = strip ? i - 2 : i;
            const uint16_t a = surface.m_indices[first];
            const uint16_t b = surface.m_indices[first + 1];
            const uint16_t c = surface.m_indices[first + 2];
            // Surfaces that came from a stream were checked when read; this covers those filled in
            // by code.
            if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
            const qmVector3 p0 = ToVector(surface.m_vertices[a].position);
            const qmVector3 p1 = ToVector(surface.m_vertices[b].position);
            const qmVector3 p2 = ToVector(surface.m_vertices[c].position);
            float t = 0.0f;
            // Only a strictly nearer triangle replaces the best one, so of two at the same
            // distance the first stays.
            if (!HitTriangle(origin, dir, p0, p1, p2, t) || !(t < best)) continue;
            best = t;
            hit.point = qmVector3_Add(origin, qmVector3_Scale(direction, t));
            // The length is twice the triangle's area, not 1, and the side it points to follows
            // from the order of the corners, not from the ray.
            hit.normal = Cross(qmVector3_Sub(p2, p0), qmVector3_Sub(p1, p0));
        }
    }
    // Nothing was found, and hit is left as the caller passed it.
    if (best == kqSceneFloatMax) return false;
    hit.node = this;
    return true;
}

void qSceneMesh::Transform(const qmMatrix44& post, const qmMatrix44& pre)
{
    qSceneNode::Transform(post, pre);
    for (qSceneMeshSurface& surface : m_surfaceList)
    {
        for (qSceneMeshVertex& v : surface.m_vertices)
        {
            // Positions take the translation and normals do not. The normals are brought back to
            // unit length because a scale in post would stretch them.
            v.position = TimesMatrix(v.position, post, 1.0f);
            qmVector3 n = ToVector(TimesMatrix(v.normal, post, 0.0f));
            qmVector3_Normalise(n);
            v.normal = {n.x, n.y, n.z};
        }
        // Only the vertices have changed, so the device copies of the indices and the bone weights
        // stay valid.
        qrMemCacheItem_Release(surface.m_vertexCache);
    }
    // Morph offsets are differences between positions, so they are turned and scaled but not
    // moved.
    for (qSceneMeshMorph& morph : m_morphList)
        for (qSceneMeshMorph::Vertex& v : morph.m_vertices)
            v.offset = TimesMatrix(v.offset, post, 0.0f);
    for (qSceneMeshSurface& surface : m_surfaceList)
        for (qSceneMeshBone& bone : surface.m_bones)
        {
            // The bind matrix is both input and output, which qmMatrix44_Multiply3 allows. The
            // inverse is worked out again straight after, because skinning uses it and it must
            // match the new bind matrix.
            qmMatrix44_Multiply3(bone.bind, pre, bone.bind, post);
            qmMatrix44_Inverse(bone.bind, bone.invBind);
        }
}

} // namespace Quarry_lib
