// The element's per-frame behaviour that the page drives: the tree's transforms and visibility, effective
// colours, the on-screen test and the sprite's shader.
#include "ui/runtime/ui_base.h"

#include "ui/runtime/ui_shader.h"

// Not built yet: the full transform (rotation, alignment offsets, the chain counters and the page origin),
// clipping, the data refresh through the field-callback registry and focus; positions and scales compose by
// translation and scale only, and Update refreshes nothing.

int32_t cUI_Base::UpdateTransform(const Quarry_lib::qmMatrix44* /*parentWorld*/)
{
    for (int i = 0; i < 3; ++i)
    {
        const bool withParent = parent != nullptr;
        worldScale[i] = withParent && (flags & kRelativeScale) ? scale[i] * parent->worldScale[i] : scale[i];
        worldPosition[i] = withParent && (flags & kRelativePosition)
                               ? parent->worldPosition[i] + position[i] * parent->worldScale[i]
                               : position[i];
        worldRotation[i] = withParent && (flags & kRelativeRotation) ? rotation[i] + parent->worldRotation[i]
                                                                     : rotation[i];
    }
    Quarry_lib::qmMatrix44_Identity(matrix);
    for (int i = 0; i < 3; ++i)
    {
        matrix(i, i) = worldScale[i];
        matrix(3, i) = worldPosition[i];
    }
    return 1;
}

void cUI_Base::UpdateTree(const Quarry_lib::qmMatrix44* parentWorld, bool parentVisible)
{
    const bool visible = parentVisible && IsShown();
    if (visible != (IsVisible() != 0)) flags |= kChanged;
    flags = visible ? flags | kVisible : flags & ~kVisible;
    UpdateTransform(parentWorld);
    for (const std::unique_ptr<cUI_Base>& child : children)
        child->UpdateTree(&matrix, visible);
}

void cUI_Base::GetEffectiveColours(cUI_Colour out[4]) const
{
    for (int i = 0; i < 4; ++i)
        out[i] = colours[i];
    if (!(flags & kInheritColour) || parent == nullptr) return;
    cUI_Colour inherited[4];
    parent->GetEffectiveColours(inherited);
    const auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); };
    for (int i = 0; i < 4; ++i)
        out[i] = {mul(out[i].a, inherited[i].a), mul(out[i].r, inherited[i].r), mul(out[i].g, inherited[i].g),
                  mul(out[i].b, inherited[i].b)};
}

int32_t cUI_Base::HasVisibleColour() const
{
    cUI_Colour effective[4];
    GetEffectiveColours(effective);
    for (const cUI_Colour& c : effective)
        if (c.a != 0) return 1;
    return 0;
}

int32_t cUI_Base::HasMarkedAncestor() const
{
    for (const cUI_Base* a = parent; a != nullptr; a = a->parent)
        if (a->flags2 & kMarked) return 1;
    return 0;
}

int32_t cUI_Base::IsOnScreen() const
{
    const float halfW = width * worldScale[0] * 0.5f;
    const float halfH = height * worldScale[1] * 0.5f;
    return worldPosition[0] + halfW >= 0.0f && worldPosition[0] - halfW <= 640.0f &&
                   worldPosition[1] + halfH >= 0.0f && worldPosition[1] - halfH <= 512.0f
               ? 1
               : 0;
}

int32_t cUI_Base::InvalidateSprite()
{
    sprite.Reset();
    flags |= kChanged;
    return 1;
}

const cUI_Shader& cUI_Base::PrepareSpriteShader(const Quarry_lib::qmMatrix44* spriteMatrix)
{
    g_UIShaderCurrent.Assign(g_UIShaderSprite);
    g_UIShaderCurrent.SetFromSprite(renderState, spriteMatrix != nullptr ? *spriteMatrix : sprite.matrix);
    return g_UIShaderCurrent;
}

void cUI_Base::SetPositionVec(const float to[3], int32_t /*pageOrigin*/)
{
    for (int i = 0; i < 3; ++i)
        position[i] = to[i];
    flags |= kTransformDirty;
}
