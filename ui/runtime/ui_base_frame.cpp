// The element's per-frame behaviour that the page drives: the tree update with its transforms and colours,
// the transform setters, the script function and events, and the drawing support every type shares.
#include "ui/runtime/ui_base.h"

#include "engine/render/q_render.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_shader.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_text.h"

#include <algorithm>
#include <cmath>

using Quarry_lib::qmMatrix44;

namespace
{
constexpr float kPi = 3.1415927f;
constexpr float kDegrees = kPi / 180.0f;

// The rotation matrix of angles in degrees into the upper 3 x 3 (row vectors times matrix).
void RotationMatrix(qmMatrix44& m, const float degrees[3])
{
    // For row vectors the product turns about z first, then y, then x, so the order counts once
    // two angles are non-zero. With z alone at 90 degrees row 0 becomes (0, 1, 0), and the point
    // (1, 0, 0) lands on (0, 1, 0).
    const float x = degrees[0] * kDegrees, y = degrees[1] * kDegrees, z = degrees[2] * kDegrees;
    const float cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y), cz = std::cos(z),
                sz = std::sin(z);
    m(0, 0) = cz * cy;
    m(0, 1) = sz * cx + cz * sy * sx;
    m(0, 2) = sz * sx - cz * sy * cx;
    m(1, 0) = -sz * cy;
    m(1, 1) = cz * cx - sz * sy * sx;
    m(1, 2) = cz * sx + sz * sy * cx;
    m(2, 0) = sy;
    m(2, 1) = -cy * sx;
    m(2, 2) = cy * cx;
}

void Normalise(float v[3])
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays zero; dividing by its length would fill it with NaN.
    if (length == 0.0f) return;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

void Cross(float out[3], const float a[3], const float b[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Rows 1-3 made orthonormal from row 1 and row 2; the translation row stays.
void Orthonormalise(qmMatrix44& m)
{
    float r1[3] = {m(0, 0), m(0, 1), m(0, 2)}, r2[3] = {m(1, 0), m(1, 1), m(1, 2)}, r3[3];
    // Row 1 keeps its direction, row 2 is only straightened against it, and the old row 3 is not
    // read. r3 must come from the old r2 before r2 is replaced: (2, 0, 0) and (1, 3, 0) give (1,
    // 0, 0), (0, 1, 0) and (0, 0, 1).
    Normalise(r1);
    Cross(r3, r1, r2);
    Normalise(r3);
    Cross(r2, r3, r1);
    Normalise(r2);
    for (int c = 0; c < 3; ++c)
    {
        m(0, c) = r1[c];
        m(1, c) = r2[c];
        m(2, c) = r3[c];
    }
}

// A point (row vector, w = 1) through the whole matrix.
void TransformPoint(float out[3], const float p[3], const qmMatrix44& m)
{
    for (int c = 0; c < 3; ++c)
        out[c] = p[0] * m(0, c) + p[1] * m(1, c) + p[2] * m(2, c) + m(3, c);
}

// The vector through the upper 3 x 3 only.
void RotateVector(float out[3], const float v[3], const qmMatrix44& m)
{
    for (int c = 0; c < 3; ++c)
        out[c] = v[0] * m(0, c) + v[1] * m(1, c) + v[2] * m(2, c);
}
} // namespace

// --- tree ------------------------------------------------------------------------------------------------------

void cUI_Base::UpdateTree(int32_t colourChain, int32_t transformChain)
{
    // A hidden element takes its whole subtree with it, and nothing below it is recomputed in this
    // pass.
    if (!IsShown())
    {
        HideSubtree();
        return;
    }
    SetVisible(1);
    // Both counts are passed by value, so a dirty element reaches its descendants but not its
    // siblings.
    transformChain += (flags & kTransformDirty) ? 1 : 0;
    colourChain += IsColourChainDirty();
    // This must finish before the children run, because they read this element's matrix,
    // worldScale, worldRotation and worldPosition.
    UpdateTransform(colourChain, transformChain, parent != nullptr ? &parent->matrix : nullptr);
    for (const std::unique_ptr<cUI_Base>& child : children)
        child->UpdateTree(colourChain, transformChain);
}

// Climbs from the element itself to the first dirty colour, or to the first element that does not
// inherit, since colours above that one cannot reach here. The dirty test comes first, so a
// changed element that inherits nothing still answers 1.
int32_t cUI_Base::IsColourChainDirty() const
{
    for (const cUI_Base* e = this; e != nullptr; e = e->parent)
    {
        if (e->flags & kColourDirty) return 1;
        if (!(e->flags & kInheritColour)) return 0;
    }
    return 0;
}

// Raises the dirty flags but clears neither. The result is 1 on every path, so it does not tell
// whether the matrix changed.
int32_t cUI_Base::UpdateTransform(int32_t colourChain, int32_t transformChain, const qmMatrix44* parentWorld)
{
    // A resize makes each visited element recompute, even where nothing in the tree has moved.
    if (g_UIRoot != nullptr && g_UIRoot->resized != 0) flags |= kTransformDirty;
    // A colour change further up marks an inheriting element as changed too, although its own
    // colours are the same.
    if (!(flags & kColourDirty) && parentWorld != nullptr && colourChain != 0 && (flags & kInheritColour))
        flags |= kColourDirty;
    if (!(flags & kTransformDirty))
    {
        // With no change here or above, the matrix of the last computation stays in use.
        if (parentWorld == nullptr || transformChain == 0) return 1;
        flags |= kTransformDirty;
    }
    ComputeWorldScale(worldScale);
    ComputeWorldRotation(worldRotation);
    ComputeWorldPosition(worldPosition);

    qmMatrix44 local;
    Quarry_lib::qmMatrix44_Identity(local);
    RotationMatrix(local, rotation);
    float offset[3];
    GetAlignmentOffset(offset);
    for (int c = 0; c < 3; ++c)
    {
        // Scaling by column applies the scale after the turn: with z at 90 degrees and scale (2,
        // 1, 1), the point (1, 0, 0) goes to (0, 1, 0) and is not stretched. The translation row
        // is written afterwards and stays unscaled.
        for (int r = 0; r < 3; ++r)
            local(r, c) *= scale[c];
        local(3, c) = position[c] + offset[c];
    }
    matrix = local;
    if (parentWorld == nullptr) return 1;

    const uint32_t relative = flags & (kRelativePosition | kRelativeRotation | kRelativeScale);
    // With none of the three relative flags the local matrix already is the world matrix.
    if (relative == 0) return 1;
    if (relative == (kRelativePosition | kRelativeRotation | kRelativeScale))
        Quarry_lib::qmMatrix44_Multiply(matrix, local, *parentWorld);
    else if (flags & kRelativeRotation)
    {
        // Works on a copy, because siblings still need the parent's full matrix. What the element
        // does not inherit is taken out of the copy: the position by zeroing the translation row,
        // the scale by making the rows unit length.
        qmMatrix44 p = *parentWorld;
        if (!(flags & kRelativePosition))
            for (int c = 0; c < 3; ++c)
                p(3, c) = 0.0f;
        if (!(flags & kRelativeScale)) Orthonormalise(p);
        Quarry_lib::qmMatrix44_Multiply(matrix, local, p);
    }
    else
    {
        // The parent itself is read here, not just parentWorld, so a matrix may be passed in only
        // for an element that has a parent.
        if (flags & kRelativeScale)
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    matrix(r, c) *= parent->worldScale[r];
        if (flags & kRelativePosition)
        {
            // The element's own translation goes through the parent's whole matrix, so a turned
            // parent swings the child around itself while the child's own axes keep their
            // direction.
            const float point[3] = {matrix(3, 0), matrix(3, 1), matrix(3, 2)};
            float moved[3];
            TransformPoint(moved, point, *parentWorld);
            for (int c = 0; c < 3; ++c)
                matrix(3, c) = moved[c];
        }
    }
    return 1;
}

// --- transforms ------------------------------------------------------------------------------------------------

void cUI_Base::ComputeWorldScale(float out[3]) const
{
    // The parent's worldScale is already the product of the chain above it, so one multiplication
    // is enough as long as the parent was updated first.
    for (int i = 0; i < 3; ++i)
        out[i] = parent != nullptr ? parent->worldScale[i] * scale[i] : scale[i];
}

void cUI_Base::ComputeWorldRotation(float out[3]) const
{
    for (int i = 0; i < 3; ++i)
        out[i] = parent != nullptr ? parent->worldRotation[i] + rotation[i] : rotation[i];
}

// The aligned position is scaled by the parent, turned with it, then added to its position. For
// position (10, 0, 0) without alignment, under a parent at (100, 50, 0) with scale 2 and a z turn
// of 90 degrees, that is (20, 0, 0), then (0, 20, 0), then (100, 70, 0).
void cUI_Base::ComputeWorldPosition(float out[3]) const
{
    float v[3];
    GetAlignmentOffset(v);
    for (int i = 0; i < 3; ++i)
        v[i] += position[i];
    if (parent == nullptr || !(flags & kRelativePosition))
    {
        std::copy(v, v + 3, out);
        return;
    }
    for (int i = 0; i < 3; ++i)
        v[i] *= parent->worldScale[i];
    qmMatrix44 r;
    Quarry_lib::qmMatrix44_Identity(r);
    RotationMatrix(r, parent->GetRotation());
    float turned[3];
    RotateVector(turned, v, r);
    for (int i = 0; i < 3; ++i)
        out[i] = parent->worldPosition[i] + turned[i];
}

void cUI_Base::GetAlignmentOffset(float out[3]) const
{
    out[0] = out[1] = out[2] = 0.0f;
    const uint32_t align = (flags & kAlignMask) >> kAlignShift;
    if (align == 0) return;
    const float w = width, h = height, sx = scale[0], sy = scale[1];
    float x = w * sx * 0.5f, y;
    // Scaling grows an element from its centre, and the offset puts the aligned edge back. With
    // height 100 and scale 2 the top answer is 100 - 50 = 50, so the top edge lies at 50 - 100 =
    // -50, where it was unscaled. Top wins when both the top and bottom bits are set.
    if (align & 4) // top
        y = h * sy * 0.5f - h * 0.5f;
    else if (align & 8) // bottom
        y = h * 0.5f - h * sy * 0.5f;
    else
        y = 0.0f;
    if (align & 1) // left: moves the element up by half its width, as the layouts expect
        y -= w * 0.5f;
    else if (align & 2) // right
        x = w * 0.5f - w * sx * 0.5f;
    else
        x = 0.0f;
    out[0] = x;
    out[1] = y;
}

void cUI_Base::SetPositionVec(const float to[3], int32_t pageOrigin)
{
    if (!IsUIReady()) return;
    float offset[3];
    GetAlignmentOffset(offset);
    for (int i = 0; i < 3; ++i)
    {
        // Undoes what ComputeWorldPosition adds: under an unturned parent at 100 with scale 2, a
        // target of 300 is stored as 100, less the alignment offset that is added again later.
        if (parent != nullptr && (flags & kRelativePosition))
            position[i] = (to[i] - parent->worldPosition[i]) / parent->worldScale[i] - offset[i];
        else
        {
            position[i] = to[i] - offset[i];
            // The scroll offset matters only for elements placed on the page directly; a relative
            // one takes its origin from its parent.
            if (pageOrigin != 0) position[i] += g_UIRoot->GetCurrentScene()->scrollOffset[i];
        }
        worldPosition[i] = position[i];
    }
    flags |= kTransformDirty;
}

void cUI_Base::MoveBy(const float offset[3])
{
    if (!IsUIReady()) return;
    // The offset is in page units. Under a parent of scale 2 a move of 10 is stored as 5, which a
    // relative position multiplies back to 10.
    for (int i = 0; i < 3; ++i)
        position[i] += parent != nullptr ? offset[i] / parent->worldScale[i] : offset[i];
    flags |= kTransformDirty;
}

void cUI_Base::SetScale(const float to[3])
{
    // The argument is the wanted world scale: 3 under a parent scaled by 2 is stored as 1.5, and
    // ComputeWorldScale gives 3 again.
    for (int i = 0; i < 3; ++i)
        scale[i] = parent != nullptr && (flags & kRelativeScale) ? to[i] / parent->worldScale[i] : to[i];
    flags |= kTransformDirty;
}

void cUI_Base::SetRotationVec(const float to[3])
{
    if (!IsUIReady()) return;
    const bool relative = parent != nullptr && (flags & kRelativeRotation);
    for (int i = 0; i < 3; ++i)
    {
        // A relative element stores only the difference: 90 degrees asked for under a parent at 30
        // is kept as 60.
        rotation[i] = relative ? to[i] - parent->GetRotation()[i] : to[i];
        worldRotation[i] = rotation[i];
    }
    flags |= kTransformDirty;
}

void cUI_Base::SetRotation(float x, float y, float z)
{
    const float to[3] = {x, y, z};
    SetRotationVec(to);
    // Shows the turn at once instead of at the next tree update. The upper 3 x 3 then holds the
    // bare rotation without scale, until UpdateTransform rebuilds it.
    RotationMatrix(matrix, GetRotation());
}

void cUI_Base::RotateBy(const float by[3])
{
    const float* current = GetRotation();
    float next[3];
    // Both angles are cut to whole degrees before adding, so 45.7 plus 10.9 gives 55. The
    // remainder keeps its sign: -350 plus -20 gives -10, not 350.
    for (int i = 0; i < 3; ++i)
        next[i] = static_cast<float>((static_cast<int32_t>(current[i]) + static_cast<int32_t>(by[i])) % 360);
    SetRotation(next[0], next[1], next[2]);
}

void cUI_Base::RotateByXYZ(float x, float y, float z)
{
    const float by[3] = {x, y, z};
    RotateBy(by);
}

// --- colours ---------------------------------------------------------------------------------------------------

void cUI_Base::SetColour(const cUI_Colour& colour)
{
    std::fill(std::begin(colours), std::end(colours), colour);
    // This flag is what carries the new colour to inheriting descendants in the next UpdateTree.
    flags |= kColourDirty;
}

// Multiplies each corner by the same corner of its ancestors and cuts to a whole byte at each
// step. Three levels of 200 give 156, then 122.
void cUI_Base::GetEffectiveColours(cUI_Colour out[4]) const
{
    std::copy(std::begin(colours), std::end(colours), out);
    if (parent == nullptr || !(flags & kInheritColour)) return;
    const auto scaled = [](uint8_t byte, uint8_t by) { return static_cast<uint8_t>(byte * (by / 255.0)); };
    for (const cUI_Base* a = parent; a != nullptr; a = a->parent)
    {
        for (int i = 0; i < 4; ++i)
            out[i] = {scaled(out[i].a, a->colours[i].a), scaled(out[i].r, a->colours[i].r),
                      scaled(out[i].g, a->colours[i].g), scaled(out[i].b, a->colours[i].b)};
        // An ancestor that does not inherit still tints its descendants; only what lies above it
        // is left out.
        if (!(a->flags & kInheritColour)) break;
    }
}

// Keeps fractions until the end and cuts once, so it can differ by a step from
// GetEffectiveColours: three levels of 200 give 123 here and 122 there.
void cUI_Base::GetEffectiveColour(int32_t corner, cUI_Colour& out) const
{
    // The mask wraps the corner into 0 to 3, so 5 reads corner 1.
    const cUI_Colour& own = colours[corner & 3];
    if (parent == nullptr || !(flags & kInheritColour))
    {
        out = own;
        return;
    }
    constexpr float kByte = 1.0f / 255.0f;
    float f[4] = {own.a * kByte, own.r * kByte, own.g * kByte, own.b * kByte};
    for (const cUI_Base* a = parent; a != nullptr; a = a->parent)
    {
        const cUI_Colour& c = a->colours[corner & 3];
        f[0] *= c.a * kByte;
        f[1] *= c.r * kByte;
        f[2] *= c.g * kByte;
        f[3] *= c.b * kByte;
        if (!(a->flags & kInheritColour)) break;
    }
    const auto byte = [](float fraction) { return static_cast<uint8_t>(fraction * 255.0f); };
    out = {byte(f[0]), byte(f[1]), byte(f[2]), byte(f[3])};
}

// Tests alpha after the ancestors are applied: an opaque element that inherits from a fully
// transparent parent answers 0, while a single corner above zero is enough for 1.
int32_t cUI_Base::HasVisibleColour() const
{
    cUI_Colour effective[4];
    GetEffectiveColours(effective);
    for (const cUI_Colour& c : effective)
        if (c.a != 0) return 1;
    return 0;
}

// --- drawing support -------------------------------------------------------------------------------------------

int32_t cUI_Base::HasMarkedAncestor() const
{
    // The walk starts at the element itself, so its own mark counts as well.
    for (const cUI_Base* a = this; a != nullptr; a = a->parent)
        if (a->flags2 & kMarked) return 1;
    return 0;
}

int32_t cUI_Base::IsOnScreen() const
{
    const float w = GetWorldWidth(), h = GetWorldHeight();
    const float* turn = GetRotation();
    // The screen in page units, not pixels: a view smaller than 640 x 512 would otherwise cull visible elements.
    if (turn[0] == 0.0f && turn[1] == 0.0f && turn[2] == 0.0f)
    {
        const float screenW = g_UIRoot != nullptr ? g_UIRoot->GetPageWidth() : 640.0f;
        const float screenH = g_UIRoot != nullptr ? g_UIRoot->GetPageHeight() : 512.0f;
        // worldPosition is the centre, and touching an edge counts as visible: a width of 100
        // centred at x = -50 reaches exactly 0 and answers 1.
        return worldPosition[0] + w / 2 >= 0.0f && worldPosition[0] - w / 2 <= screenW &&
                       worldPosition[1] + h / 2 >= 0.0f && worldPosition[1] - h / 2 <= screenH
                   ? 1
                   : 0;
    }
    float screenW = 640.0f, screenH = 512.0f;
    if (g_UIRoot != nullptr && Quarry_lib::qRender::SurfaceGetCurrent() != nullptr)
    {
        screenW = g_UIRoot->GetPageWidth();
        screenH = g_UIRoot->GetPageHeight();
    }
    float low[2] = {1e30f, 1e30f}, high[2] = {-1e30f, -1e30f};
    for (int i = 0; i < 4; ++i)
    {
        const float corner[3] = {(i & 1) ? w / 2 : -w / 2, (i & 2) ? h / 2 : -h / 2, matrix(3, 2)};
        float p[3];
        TransformPoint(p, corner, matrix);
        if (p[0] >= 0.0f && p[0] <= screenW && p[1] >= 0.0f && p[1] <= screenH) return 1;
        for (int k = 0; k < 2; ++k)
        {
            low[k] = std::min(low[k], p[k]);
            high[k] = std::max(high[k], p[k]);
        }
    }
    // No corner lies on the screen, yet an element larger than the screen can still cover it, so
    // the box around the corners decides. That box is wider than the turned shape, so a near miss
    // may also answer 1.
    return high[0] >= 0.0f && low[0] <= screenW && high[1] >= 0.0f && low[1] <= screenH ? 1 : 0;
}

// The label is invalidated even when the element has no mesh of its own to drop.
int32_t cUI_Base::InvalidateSprite()
{
    InvalidateOwnSprite();
    if (cUIP_Title* label = GetTitleLabel()) label->Invalidate();
    return 1;
}

// kChanged is raised only when a mesh was really dropped, so repeated calls do not report further
// changes.
int32_t cUI_Base::InvalidateOwnSprite()
{
    if (sprite.GetMesh() != nullptr)
    {
        sprite.Reset();
        flags |= kChanged;
    }
    return 1;
}

// The returned reference is the one shared sprite shader. The next call, for whichever element,
// overwrites it, so it must be used before then.
const cUI_Shader& cUI_Base::PrepareSpriteShader(const qmMatrix44* spriteMatrix)
{
    g_UIShaderSprite.SetFromSprite(renderState, spriteMatrix != nullptr ? *spriteMatrix : sprite.matrix);
    g_UIShaderCurrent.Assign(g_UIShaderSprite);
    return g_UIShaderSprite;
}

// Only the matrix is set here; the render state is what InitElementShaders left in the shared
// shader, so that has to run first.
const cUI_Shader& cUI_Base::PrepareElementShader(const qmMatrix44* elementMatrix)
{
    g_UIShaderElement.matrix = elementMatrix != nullptr ? *elementMatrix : sprite.matrix;
    g_UIShaderCurrent.Assign(g_UIShaderElement);
    return g_UIShaderElement;
}

void InitElementShaders()
{
    g_UIShaderElement.Reset();
    g_UIShaderElement.SetDefaultState(); // alpha test and blend, no depth, clamped, point filtered
    g_UIShaderElement.SetScreen(640.0f, 480.0f);
    g_UIShaderCurrent.Reset();
    g_UIShaderSprite.Reset();
    g_UIShaderSprite.SetScreen(640.0f, 480.0f);
    g_UIShaderImage.Reset();
    g_UIShaderImage.SetScreen(640.0f, 480.0f);
}

int32_t cUI_Base::DrawDebugOutline(int32_t /*pass*/)
{
    const cUI_Scene* page = g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
    // The outline is for a page that is not running, or for no page at all.
    if (page != nullptr && page->state == cUI_Scene::kRunning) return 0;
    const float l = GetLeft() / 640.0f, r = GetRight() / 640.0f, t = GetTop() / 512.0f, b = GetBottom() / 512.0f;
    // Alpha comes first in cUI_Colour, so this is opaque yellow.
    const cUI_Colour colour{255, 175, 175, 0};
    cUI_DrawQueue& queue = GetUIDrawQueue();
    queue.PushLine(l, t, r, t, 1.0f, colour);
    queue.PushLine(r, t, r, b, 1.0f, colour);
    queue.PushLine(r, b, l, b, 1.0f, colour);
    queue.PushLine(l, b, l, t, 1.0f, colour);
    queue.PushLine(l, t, r, b, 1.0f, colour);
    queue.PushLine(r, t, l, b, 1.0f, colour);
    return 1;
}

int32_t cUI_Base::GetScissorRect(float out[4]) const
{
    // An element that does not clip hands the question upwards, so the nearest clipping ancestor
    // supplies the rectangle. Where there is none the answer is 0 and out is not written.
    if (!(flags2 & kClipsChildren)) return parent != nullptr ? parent->GetScissorRect(out) : 0;
    return ClipRect(GetWorldWidth() + 1, GetWorldHeight() + 1, out);
}

// Answers 1 with left, top, width and height in page units, or 2 when nothing is left to draw
// into; out is then untouched.
int32_t cUI_Base::ClipRect(float clipWidth, float clipHeight, float out[4]) const
{
    float left = worldPosition[0] - clipWidth / 2, right = worldPosition[0] + clipWidth / 2;
    float top = worldPosition[1] - clipHeight / 2, bottom = worldPosition[1] + clipHeight / 2;
    if (flags & kClipToAncestors)
        for (const cUI_Base* a = parent; a != nullptr; a = a->parent)
        {
            // Ancestors that do not clip are passed over, but the climb goes on, because one above
            // them may still narrow the rectangle.
            if (!(a->flags2 & kClipsChildren)) continue;
            left = std::max(left, a->GetLeft());
            right = std::min(right, a->GetRight());
            top = std::max(top, a->GetTop());
            bottom = std::min(bottom, a->GetBottom());
        }
    // Clamping both edges makes a rectangle wholly off the page collapse: 700 to 800 becomes 640
    // to 640, and the test below answers 2.
    left = std::clamp(left, 0.0f, 640.0f);
    right = std::clamp(right, 0.0f, 640.0f);
    top = std::clamp(top, 0.0f, 512.0f);
    bottom = std::clamp(bottom, 0.0f, 512.0f);
    if (right - left <= 0.0f || bottom - top <= 0.0f) return 2;
    out[0] = left;
    out[1] = top;
    out[2] = right - left;
    out[3] = bottom - top;
    return 1;
}

// An answer of 2 sets no scissor and the previous one stays in force, so the caller has to look at
// the result before drawing.
int32_t cUI_Base::ApplyScissor()
{
    if (Quarry_lib::qRender::GetDevice() == nullptr) return 0;
    float rect[4];
    const int32_t answer = GetScissorRect(rect);
    if (answer == 1)
        Quarry_lib::qRender::SetScissor(true, rect[0] / 640.0f, rect[1] / 512.0f, rect[2] / 640.0f, rect[3] / 512.0f);
    else if (answer == 0)
        Quarry_lib::qRender::SetScissor(false, 0.0f, 0.0f, 0.0f, 0.0f);
    return answer;
}

// --- script function and events --------------------------------------------------------------------------------

UIScriptFunction cUI_Base::GetScriptFunction() const
{
    // The name is looked up on each call, and an element without a name answers null without
    // asking the registry.
    return scriptFunction.empty() ? nullptr : GetFunctionRegistry().Find(scriptFunction.c_str());
}

void cUI_Base::RunScriptFunction()
{
    const UIScriptFunction function = GetScriptFunction();
    const cUI_Scene* page = g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
    // The second argument is the reason: 0 for the first call, 1 for later ones.
    if (function != nullptr && page != nullptr && page->state == cUI_Scene::kRunning)
        function(this, scriptCalls == 0 ? 0 : 1);
    // The count steps from -1 straight to 1, because 0 would make the next call look like the
    // first.
    scriptCalls = scriptCalls == -1 ? 1 : scriptCalls + 1;
}

// Sends reason 0 whatever state the page is in, and leaves scriptCalls as it was.
void cUI_Base::NotifyScriptFirst()
{
    if (const UIScriptFunction function = GetScriptFunction()) function(this, 0);
}

int32_t cUI_Base::IsDataWidgetType() const
{
    switch (GetType())
    {
    case 80:
    case 82:
    case 84:
    case 85:
    case 86:
    case 87:
    case 88:
    case 91:
    case 92:
    case 93:
    case 95:
    case 98:
    case 99:
    case 102:
        return 1;
    default:
        return 0;
    }
}

void cUI_Base::NotifyScriptClosing()
{
    if (const UIScriptFunction function = GetScriptFunction()) function(this, 2);
}

void cUI_Base::CallScript(int32_t reason)
{
    const UIScriptFunction function = GetScriptFunction();
    if (function == nullptr) return;
    // A function must see reason 0 before another reason: CallScript(2) on an element with no
    // calls yet runs it with 0 and then with 2.
    if (scriptCalls == 0 && reason != 0)
    {
        function(this, 0);
        scriptCalls = 1;
    }
    function(this, reason);
}

void cUI_Base::RunEvent(int32_t eventId, bool start)
{
    cUI_Event* event = events ? events->FindEvent(eventId) : nullptr;
    if (event == nullptr) return;
    // The timeline goes back to its start when the event is stopped as well as when it is started.
    event->timeline.SetTime(0.0f);
    event->SetRunning(start, 0);
}

// An element without the event is passed over, but its children are still visited.
void cUI_Base::RunEventTree(int32_t eventId, bool start)
{
    RunEvent(eventId, start);
    for (const std::unique_ptr<cUI_Base>& child : children)
        child->RunEventTree(eventId, start);
}
