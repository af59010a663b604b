// The world, view and projection transforms with their product, and the world-matrix stack.
#include "engine/render/qr_draw_shader.h"
#include "engine/render/qr_static_init.h"
#include "engine/render/src/pc/qr_module.h"

namespace Quarry_lib
{

// Keeps the world, view and projection matrices in the module state and works out their product on
// demand. SetTransform stores a matrix and raises transformsDirty; UpdateTransforms multiplies
// once, however many matrices were set since, and hands the result to the current draw shader.
// Pushing and popping the world stack both end in SetTransform, so they take the same path.
void qRender_BuildTransforms()
{
    qrModuleState& m = qrModule();
    qmMatrix44_Identity(m.transform.world);
    qmMatrix44_Identity(m.transform.view);
    qmMatrix44_Identity(m.transform.projection);
    qmMatrix44_Identity(m.transform.worldViewProjection);
    m.worldStack.clear();
}

namespace qRender
{

qrTransformState& GetTransformState()
{
    return qrModule().transform;
}

void SetTransform(int32_t kind, const qmMatrix44& matrix)
{
    qrModuleState& m = qrModule();
    switch (kind)
    {
    case kTransformWorld:
        m.transform.world = matrix;
        break;
    case kTransformView:
        m.transform.view = matrix;
        break;
    case kTransformProjection:
        m.transform.projection = matrix;
        break;
    default:
        // An unknown kind leaves the dirty flag alone, so it causes no recalculation.
        return;
    }
    m.transformsDirty = true;
}

bool UpdateTransforms()
{
    qrModuleState& m = qrModule();
    if (!m.transformsDirty) return false;
    m.transformsDirty = false;
    qmMatrix44 worldView;
    qmMatrix44_Multiply(worldView, m.transform.world, m.transform.view);
    qmMatrix44_Multiply(m.transform.worldViewProjection, worldView, m.transform.projection);
    if (m.currentDrawShader != nullptr) m.currentDrawShader->SetConstants(&m.transform);
    return true;
}

void PushWorldMatrix(const qmMatrix44& matrix)
{
    qrModuleState& m = qrModule();
    m.worldStack.reserve(m.worldStack.size() + 1);
    m.worldStack.push_back(matrix);
    SetTransform(kTransformWorld, matrix);
}

void PushMultiplyWorldMatrix(const qmMatrix44& matrix)
{
    qrModuleState& m = qrModule();
    qmMatrix44 top = matrix;
    // The new matrix goes on the left, so it applies before the transform already on top; what is
    // pushed is the finished product, and a pop needs no inverse.
    if (!m.worldStack.empty()) qmMatrix44_Multiply(top, matrix, m.worldStack.back());
    PushWorldMatrix(top);
}

void PopWorldMatrix()
{
    qrModuleState& m = qrModule();
    if (!m.worldStack.empty()) m.worldStack.pop_back();
    m.worldStack.shrink_to_fit();
    // Popping the last entry, or popping an empty stack, sets the world matrix to identity.
    qmMatrix44 top;
    if (m.worldStack.empty())
        qmMatrix44_Identity(top);
    else
        top = m.worldStack.back();
    SetTransform(kTransformWorld, top);
}

} // namespace qRender
} // namespace Quarry_lib
