// The node kinds: bounds, box picking, the camera's view and the light's direction, and their debug outlines
// as they reach the device.
#include "scene_test_util.h"

#include "engine/image/q_image.h"
#include "engine/render/qr_draw_shader.h"
#include "engine/render/render_fixture.h"

#include <memory>
#include <string>

using namespace scene_test;

namespace
{

// The empty box is inside out, with min at the largest float and max at its negative, so the first
// point added becomes both corners.
bool IsEmptyBox(const qmAABox& box)
{
    return box.min.x == kqSceneFloatMax && box.min.y == kqSceneFloatMax && box.min.z == kqSceneFloatMax &&
           box.max.x == -kqSceneFloatMax && box.max.y == -kqSceneFloatMax && box.max.z == -kqSceneFloatMax;
}

TEST(SceneKinds, NullAndGroupHaveNoBoundsAndAreNeverPicked)
{
    for (qSceneNode* node :
         {static_cast<qSceneNode*>(new qSceneNull), static_cast<qSceneNode*>(new qSceneGroup)})
    {
        qmAABox box;
        // Starts from a box that is not empty, to show that GetBounds overwrites what it is given.
        box.min = {1, 1, 1};
        node->GetBounds(box);
        EXPECT_TRUE(IsEmptyBox(box));
        qScenePickHit hit;
        // This segment runs through the origin and would hit the unit box of a dummy.
        EXPECT_FALSE(node->Pick({0, 0, -5}, {0, 0, 10}, hit));
        EXPECT_EQ(node->ClassFlag(), 0);
        delete node;
    }
}

TEST(SceneKinds, BoxPickTestsTheSegmentAgainstTheBounds)
{
    struct Case
    {
        const char* what;
        qmVector3 origin, vector;
        bool hit;
        qmVector3 point, normal;
    };
    // The vector is the whole segment, not a direction: the first row enters the box at z = -5 +
    // 0.45 * 10 = -0.5, while the second stops at z = -3. A start inside the box is a hit at the
    // origin itself. The normal is the vector negated, neither normalised nor taken from the face
    // that was hit.
    const Case cases[] = {
        {"hit at t = 4.5", {0, 0, -5}, {0, 0, 10}, true, {0, 0, -0.5f}, {0, 0, -10}},
        {"segment ends short", {0, 0, -5}, {0, 0, 2}, false, {}, {}},
        {"starts inside", {0.1f, 0.2f, 0.3f}, {0, 0, 10}, true, {0.1f, 0.2f, 0.3f}, {0, 0, -10}},
        {"parallel outside in x", {1, 0, -5}, {0, 0, 1}, false, {}, {}},
        {"pointing away", {0, 0, -5}, {0, 0, -10}, false, {}, {}},
        {"diagonal", {-5, 0, 0}, {10, 0.1f, 0}, true, {-0.5f, 0.045f, 0}, {-10, -0.1f, 0}},
    };
    qSceneDummy dummy;
    for (const Case& c : cases)
    {
        qScenePickHit hit;
        hit.point = {9, 9, 9};
        EXPECT_EQ(dummy.Pick(c.origin, c.vector, hit), c.hit) << c.what;
        if (c.hit)
        {
            ExpectNear(hit.point, c.point, 1e-4f);
            ExpectNear(hit.normal, c.normal);
            EXPECT_EQ(hit.node, &dummy) << c.what;
        }
        else
        {
            ExpectNear(hit.point, {9, 9, 9}); // a miss leaves the record alone
        }
    }
    // Cameras and lights pick their fixed unit box whatever their members.
    qSceneCamera camera;
    camera.m_far = 0.001f;
    qScenePickHit hit;
    EXPECT_TRUE(camera.Pick({0, 0, -5}, {0, 0, 10}, hit));
    ExpectNear(hit.point, {0, 0, -0.5f});
}

TEST(SceneKinds, BoundsOfBonesAndShapes)
{
    qSceneBone bone;
    // The corners are swapped in x and y but not in z, so the bounds have to be sorted axis by
    // axis.
    bone.m_box.min = {1, 2, 3};
    bone.m_box.max = {-1, 0, 5};
    qmAABox box;
    bone.GetBounds(box);
    ExpectNear(box.min, {-1, 0, 3});
    ExpectNear(box.max, {1, 2, 5});
    std::swap(bone.m_box.min, bone.m_box.max);
    qmAABox swapped;
    bone.GetBounds(swapped);
    ExpectNear(swapped.min, box.min);
    ExpectNear(swapped.max, box.max);

    qSceneShape shape;
    shape.GetBounds(box);
    EXPECT_TRUE(IsEmptyBox(box));
    // One point gives a box of no size at that point, with nothing left over from the empty box.
    shape.m_points.Add({2, -1, 0});
    shape.GetBounds(box);
    ExpectNear(box.min, {2, -1, 0});
    ExpectNear(box.max, {2, -1, 0});
    shape.m_points.Add({-3, 4, 1});
    shape.GetBounds(box);
    ExpectNear(box.min, {-3, -1, 0});
    ExpectNear(box.max, {2, 4, 1});
}

TEST(SceneKinds, CameraViewDropsTheScaleAndScalesTheClipDistances)
{
    // On a node scaled by 2 along z.
    qSceneNull* node = new qSceneNull;
    qSceneCamera* onNode = new qSceneCamera;
    Attach(node, {onNode});
    node->m_local = Product(Scaling(1, 1, 2), Translation(3, 0, 0));
    qmMatrix44 world;
    onNode->GetWorldMatrix(world, nullptr);
    float nearZ = 0.0f, farZ = 0.0f;
    qmMatrix44 view;
    onNode->GetView(view, world, &nearZ, &farZ);
    // The default distances 1 and 1000 are multiplied by the length of the node's z axis, here 2,
    // while the view keeps the translation and loses the scale.
    EXPECT_FLOAT_EQ(nearZ, 2.0f);
    EXPECT_FLOAT_EQ(farZ, 2000.0f);
    ExpectNear(view, Translation(3, 0, 0));
    delete node;

    qSceneCamera camera;
    camera.GetView(view, world, nullptr, nullptr); // either distance may be left out

    camera.m_offset = Translation(0, 1, 0);
    camera.GetView(view, Identity(), nullptr, &farZ);
    ExpectNear(view, Translation(0, 1, 0));
    EXPECT_FLOAT_EQ(farZ, 1000.0f);

    // Its change of basis follows the offset by the basis.
    camera.Transform(Scaling(2, 2, 2), Identity());
    // The order shows in the translation: offset first and then scale moves it to y = 2, the other
    // way round would leave it at 1.
    ExpectNear(camera.m_offset, Product(Translation(0, 1, 0), Scaling(2, 2, 2)));
}

TEST(SceneKinds, LightDirectionIsTheNormalisedZAxisOfItsPlacement)
{
    qSceneLight light;
    EXPECT_EQ(light.m_type, qSceneLight::kPoint);
    ExpectNear(light.GetDirection(Scaling(3, 3, 3)), {0, 0, 1});
    // A turn about z leaves the z axis alone, so the tilt alone decides the result if the offset
    // is applied first: z becomes (4, 0, 0), normalised to x. With the tilt applied first, the
    // turn would carry x on to the y axis.
    light.m_offset = QuarterTurnZ();
    qmMatrix44 tilt = Identity(); // z goes to x
    tilt(2, 2) = 0.0f;
    tilt(2, 0) = 4.0f;
    tilt(0, 0) = 0.0f;
    tilt(0, 2) = -1.0f;
    ExpectNear(light.GetDirection(tilt), {1, 0, 0});
}

// Draws on a 200 by 200 surface with all three matrices at identity, so positions are clip
// coordinates: x = -0.5 lands on column 50 and the origin on pixel (100, 100).
class SceneDebugDrawTest : public render_test::RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        qrSurfaceInternal* surface = ViewSurface(200, 200);
        ASSERT_NE(surface, nullptr);
        qRender::SurfaceSelect(surface);
        for (int32_t kind :
             {qRender::kTransformWorld, qRender::kTransformView, qRender::kTransformProjection})
            qRender::SetTransform(kind, Identity());
        qRender::BufferClear(0xFF000000u);
        // Drops the calls made by the set-up, so each test counts from its own first draw.
        calls->Clear();
    }

    // Line-list draws of the given number of lines.
    int LineDraws(int lines) const { return IndexedDraws(2, lines); }
    int Draws() const { return calls->Count("DrawIndexedPrimitive"); }
    uint32_t Pixel(int x, int y)
    {
        const std::unique_ptr<qImage> image = qRender::SurfaceCreateImage();
        qImageLevelInfo info{};
        // A failed read answers a value that none of the expected colours equals, so the
        // comparison fails instead of reading a null image.
        if (image == nullptr || !image->GetLevel(0, info)) return 0xDEADu;
        // The pitch counts bytes, so the row offset is added before the cast to pixels. The mask
        // drops the alpha.
        return reinterpret_cast<const uint32_t*>(info.pixels + y * info.pitch)[x] & 0xFFFFFFu;
    }
};

TEST_F(SceneDebugDrawTest, BoxesAndPolylinesInTheirColours)
{
    qSceneDummy dummy;
    dummy.m_box.min = {-0.5f, -0.5f, 0.5f};
    dummy.m_box.max = {0.5f, 0.5f, 0.6f};
    dummy.DebugDraw();
    EXPECT_EQ(LineDraws(12), 1);
    EXPECT_EQ(Pixel(50, 100), 0x808080u); // left edge at x -0.5

    // Clears the picture but not the call log, so the count for the bone below goes on from the
    // dummy's draw and reaches 2.
    qRender::BufferClear(0xFF000000u);
    qSceneBone bone;
    bone.m_box.min = {0.5f, 0.5f, 0.6f}; // corners swapped
    bone.m_box.max = {-0.5f, -0.5f, 0.5f};
    bone.DebugDraw();
    EXPECT_EQ(LineDraws(12), 2);
    EXPECT_EQ(Pixel(50, 100), 0x00FF00u);

    calls->Clear();
    qSceneShape shape;
    shape.m_points.Add({-0.9f, 0, 0.5f});
    shape.DebugDraw();
    EXPECT_EQ(Draws(), 0); // one point draws nothing
    shape.m_points.Add({0.9f, 0, 0.5f});
    shape.m_points.Add({0.9f, 0.9f, 0.5f});
    shape.DebugDraw();
    // Three points make two segments, each sent as a draw of one line; the polyline is not closed.
    EXPECT_EQ(LineDraws(1), 2);
    EXPECT_EQ(Pixel(100, 100), 0xFFFFFFu);

    calls->Clear();
    qSceneGroup group;
    group.DebugDraw();
    EXPECT_EQ(Draws(), 0);
}

TEST_F(SceneDebugDrawTest, CameraAndLightDrawTheirFiguresAndLeaveTheWorldMatrix)
{
    // The matrix is not the identity, so a figure that reset the world matrix instead of restoring
    // it would be noticed.
    const qmMatrix44 world = Translation(0.1f, 0, 0);
    qRender::PushWorldMatrix(world);
    qSceneCamera camera;
    camera.DebugDraw();
    EXPECT_EQ(LineDraws(210), 1); // the sphere outline
    EXPECT_EQ(LineDraws(1), 9);   // the axis tripod
    EXPECT_EQ(LineDraws(12), 1);  // the frustum
    ExpectNear(qRender::GetTransformState().world, world);

    calls->Clear();
    qSceneLight light;
    light.DebugDraw();
    EXPECT_EQ(LineDraws(210), 1);
    // A light has a single line beside its sphere, where the camera has a tripod and a frustum.
    EXPECT_EQ(LineDraws(1), 1);
    // Balances the push above, which the drawing calls must leave on the stack.
    qRender::PopWorldMatrix();
}

} // namespace
