/*
 * Quads gathered in a cUI_QuadBatch become a cUI_SpriteMesh when Flush hands them to a sprite, and
 * the sprite is then pushed into the draw queue. An entry keeps a pointer to its sprite and a copy
 * of the state word in g_UIShaderCurrent, so the state must be set before queueing, while matrix,
 * mesh and colours are read only when the queue draws. Sprite and entry point at each other, and
 * removal or clearing cuts both links. Drawing joins neighbouring sprites of equal state and
 * scissor into one run; the entries stay until Clear.
 */
#include "ui/runtime/ui_sprite.h"

#include "UI_Lib_Plus/line_draw.h"
#include "UI_Lib_Plus/rect_pc.h"
#include "engine/render/q_render.h"
#include "engine/render/qr_colour.h"
#include "engine/render/qr_draw_batch.h"
#include "engine/render/qr_draw_shader.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_shader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Quarry_lib;

namespace
{

// Maps a byte 0..255 to 0..1: 255 gives full strength, 51 about 0.2.
void ToFloats(float (&out)[4], const cUI_Colour& c)
{
    constexpr float kScale = 1.0f / 255.0f;
    out[0] = static_cast<float>(c.r) * kScale;
    out[1] = static_cast<float>(c.g) * kScale;
    out[2] = static_cast<float>(c.b) * kScale;
    out[3] = static_cast<float>(c.a) * kScale;
}

// The truncation toward zero the sprite code uses for positions.
float Truncate(float v)
{
    return std::trunc(v);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

std::unique_ptr<cUI_SpriteMesh> cUI_SpriteMesh::Create(const cUI_Quad* quads, int32_t count)
{
    auto mesh = std::make_unique<cUI_SpriteMesh>();
    // With no quads the answer is an empty mesh, not null; it has no groups, so both draw loops do
    // nothing.
    if (count <= 0) return mesh;
    // The first quad alone decides the rule for the whole mesh. By key, a run takes the texture of
    // its opening quad even if later quads in it name another. Only neighbours are compared, which
    // keeps the drawing order: textures A, A, B, A give three groups with counts 2, 1 and 1.
    const bool byKey = quads[0].groupKey != -1;
    mesh->quads.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const cUI_Quad& q = quads[i];
        const bool opens = i == 0 || (byKey ? q.groupKey != quads[i - 1].groupKey
                                            : q.texture.get() != quads[i - 1].texture.get());
        if (opens) mesh->groups.push_back({q.texture, i, 0});
        ++mesh->groups.back().count;

        cUI_MeshQuad m{};
        const bool anchored = (q.flags & cUI_Quad::kAnchored) != 0;
        // A centred quad's corner is cut to a whole pixel: x 100 and width 33 give 83.5, stored as
        // 83. An anchored corner is kept as given, fraction included.
        m.left = anchored ? q.x : Truncate(q.x - q.width * 0.5f);
        m.top = anchored ? q.y : Truncate(q.y - q.height * 0.5f);
        m.width = q.width;
        m.height = q.height;
        // Half a texel puts each sample on a texel's centre under the device's sampling, so cut-outs of a
        // texture page do not take colour from their neighbours.
        const int32_t tw = GetImageWidth(q.texture), th = GetImageHeight(q.texture);
        // A missing texture has size 0, which must not reach the division; the shift is then 0.
        // Both edges move by the same amount, so the cut-out keeps its size: on a texture 64 wide,
        // u 0..0.5 becomes 0.0078125..0.5078125.
        const float e = tw > 0 ? 0.5f / static_cast<float>(tw) : 0.0f;
        const float f = th > 0 ? 0.5f / static_cast<float>(th) : 0.0f;
        m.u0 = q.u0 + e;
        m.v0 = q.v0 + f;
        m.u1 = q.u1 + e;
        m.v1 = q.v1 + f;
        m.z = q.z;
        ToFloats(m.colours[0], q.colours[0]);
        ToFloats(m.colours[1], q.colours[1]);
        // The quad lists its corners clockwise while the mesh ends with bottom-left, bottom-right,
        // so the last two change places.
        ToFloats(m.colours[2], q.colours[3]);
        ToFloats(m.colours[3], q.colours[2]);
        mesh->quads.push_back(m);
    }
    return mesh;
}

// Draws with whatever shader is current, so the caller selects it first.
void cUI_SpriteMesh::Draw() const
{
    for (const cUI_MeshGroup& group : groups)
        for (int32_t i = group.first; i < group.first + group.count; ++i)
        {
            const cUI_MeshQuad& q = quads[static_cast<size_t>(i)];
            const uint32_t colours[4] = {qrColour_ToARGB(q.colours[0]), qrColour_ToARGB(q.colours[1]),
                                         qrColour_ToARGB(q.colours[2]), qrColour_ToARGB(q.colours[3])};
            RectDrawBatch_Add(group.texture, q.left, q.top, q.left + q.width, q.top + q.height, q.u0, q.v0,
                              q.u1, q.v1, colours, q.z);
        }
    // Sent before returning, since the caller may change the shader next and quads still waiting
    // would be drawn with the new settings.
    RectDrawBatch_Flush();
}

namespace
{
// As the vertex program's dot product: the same operations in the same order, so the same floats.
float Dot4(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

bool Finite(const cUI_MeshQuad& q)
{
    // The far edges are tested as sums because two finite numbers can add up to infinity; an
    // infinite or NaN width or height fails here too.
    return std::isfinite(q.left) && std::isfinite(q.top) && std::isfinite(q.left + q.width) &&
           std::isfinite(q.top + q.height) && std::isfinite(q.z);
}
} // namespace

bool cUI_SpriteMesh::QueuePlaced(const qmMatrix44& rows) const
{
    // All quads are tested before the first is added, so after a false answer the caller can draw
    // the whole sprite the other way without doubling any quad.
    for (const cUI_MeshQuad& q : quads)
        if (!Finite(q)) return false;
    for (const cUI_MeshGroup& group : groups)
        for (int32_t i = group.first; i < group.first + group.count; ++i)
        {
            const cUI_MeshQuad& q = quads[static_cast<size_t>(i)];
            // The edges are compared after the addition, so a width too small to change the float
            // counts as none: 100 + 0.000001 is still 100.
            const float x0 = q.left, y0 = q.top, x1 = q.left + q.width, y1 = q.top + q.height;
            if (x0 == x1 || y0 == y1) continue; // the batch takes no quad without area
            const uint32_t colours[4] = {qrColour_ToARGB(q.colours[0]), qrColour_ToARGB(q.colours[1]),
                                         qrColour_ToARGB(q.colours[2]), qrColour_ToARGB(q.colours[3])};
            DrawBatchVertex vertices[4];
            DrawBatch::Corners(x0, y0, x1, y1, q.z, q.u0, q.v0, q.u1, q.v1, colours, vertices);
            for (DrawBatchVertex& v : vertices)
            {
                // The corner is copied because v.x is overwritten before y and z are worked out
                // from it. Three rows are enough: the queue places a sprite only when the fourth
                // would give 1.
                const float in[4] = {v.x, v.y, v.z, 1.0f};
                v.x = Dot4(in, rows.m);
                v.y = Dot4(in, rows.m + 4);
                v.z = Dot4(in, rows.m + 8);
            }
            RectDrawBatch_AddPlaced(group.texture, vertices);
        }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------

cUI_Sprite::cUI_Sprite()
{
    qmMatrix44_Identity(matrix);
}

void cUI_Sprite::Reset()
{
    // The queue holds a bare pointer, so the entry has to let go before the sprite is destroyed or
    // reused; the destructor comes through here too.
    if (slot != kUINotQueued) GetUIDrawQueue().Remove(slot);
    slot = kUINotQueued;
    m_mesh.reset();
    qmMatrix44_Identity(matrix);
}

void cUI_Sprite::SetMesh(std::unique_ptr<cUI_SpriteMesh> mesh)
{
    if (mesh.get() != m_mesh.get()) m_mesh = std::move(mesh);
}

int32_t cUI_Sprite::Queue()
{
    // A full queue answers kUINotQueued, which lies above every index it can give (31268 against a
    // capacity of 2000), so slot then reads as not queued. The result is 1 either way; slot tells
    // whether the sprite was taken.
    slot = static_cast<uint16_t>(GetUIDrawQueue().PushSprite(this, g_UIShaderCurrent));
    return 1;
}

int32_t cUI_Sprite::QueueShadowed(float dx, float dy, const cUI_Colour& shadow)
{
    slot = static_cast<uint16_t>(GetUIDrawQueue().PushShadowed(this, g_UIShaderCurrent, shadow, dx, dy));
    return 1;
}

int32_t cUI_Sprite::SetColour(int32_t group, const cUI_Colour& colour)
{
    cUI_CornerColours block;
    FillCornerColours(block, colour);
    return SetCornerColours(group, block);
}

int32_t cUI_Sprite::SetCornerColours(int32_t group, const cUI_CornerColours& colours)
{
    if (!m_mesh) return 0;
    // Writes straight into the mesh, so a sprite that is already queued is drawn with the new
    // colours. A group number the mesh does not have changes nothing and still answers 1.
    for (int32_t g = 0; g < static_cast<int32_t>(m_mesh->groups.size()); ++g)
    {
        if (group != -1 && group != g) continue;
        const cUI_MeshGroup& run = m_mesh->groups[static_cast<size_t>(g)];
        for (int32_t i = run.first; i < run.first + run.count; ++i)
            for (int32_t corner = 0; corner < 4; ++corner)
                ToFloats(m_mesh->quads[static_cast<size_t>(i)].colours[corner], colours.c[corner]);
    }
    return 1;
}

int32_t cUI_Sprite::Draw()
{
    if (!m_mesh) return 0;
    // Draws with the state and matrix g_UIShaderCurrent holds at this moment. The sprite's own
    // matrix is not read here, so the caller puts it into the shader beforehand.
    qRender::SetDrawShader(&g_UIShaderCurrent);
    m_mesh->Draw();
    return 1;
}

int32_t cUI_Sprite::DrawShadowed(const cUI_Shader& shader, float dx, float dy, const cUI_Colour& shadow)
{
    // The mesh is drawn twice, the moved shadow first and the sprite over it. The shader passed in
    // must be neither g_UIShaderCurrent nor g_UIShaderShadow: both are overwritten before it is
    // read for the second draw.
    if (!m_mesh) return 0;
    const uint32_t shadowWord = shadow.ToARGB();
    qmMatrix44 moved = matrix;
    // The shadow lands on whole pixels: a sprite at 100.5 with dx 2 gives 102.5, stored as 102.
    // Only the copy moves.
    moved(3, 0) = Truncate(moved(3, 0) + dx);
    moved(3, 1) = Truncate(moved(3, 1) + dy);
    g_UIShaderShadow.SetFromSprite(shader.state, moved);
    // The constant colour takes the place of the mesh's corner colours, so the whole shadow has
    // one colour. Alpha test and blend are forced on, whatever the sprite's own state says.
    g_UIShaderShadow.state |= cUI_Shader::kAlphaTest | cUI_Shader::kAlphaBlend | cUI_Shader::kConstantColour;
    g_UIShaderShadow.SetColour(shadowWord);
    g_UIShaderCurrent.Assign(g_UIShaderShadow);
    qRender::SetDrawShader(&g_UIShaderCurrent);
    m_mesh->Draw();
    g_UIShaderCurrent.Assign(shader);
    // Selected again although it is the same object, because the constants are set when a shader
    // is made current.
    qRender::SetDrawShader(&g_UIShaderCurrent);
    m_mesh->Draw();
    return 1;
}

// ---------------------------------------------------------------------------------------------------------------

int32_t cUI_QuadBatch::Add(const cUI_Quad& quad)
{
    if (m_count >= kCapacity) return -1;
    m_quads[static_cast<size_t>(m_count)] = quad;
    return m_count++;
}

int32_t cUI_QuadBatch::Flush(cUI_Sprite& sprite)
{
    if (m_count == 0) return 0;
    sprite.SetMesh(cUI_SpriteMesh::Create(m_quads.data(), m_count));
    // The mesh has its own texture references by now. The other fields can stay, since Add
    // overwrites the whole quad when it next uses the place.
    for (int32_t i = 0; i < m_count; ++i)
        m_quads[static_cast<size_t>(i)].texture.Release();
    m_count = 0;
    return 1;
}

void cUI_QuadBatch::GetBounds(float& x, float& y, float& w, float& h) const
{
    // The first quad replaces these start values; an empty batch answers them as they are. The
    // width and height found are the largest of any single quad.
    x = y = 9999999.0f;
    w = h = -1.0f;
    for (int32_t i = 0; i < m_count; ++i)
    {
        const cUI_Quad& q = m_quads[static_cast<size_t>(i)];
        x = std::min(x, q.x);
        y = std::min(y, q.y);
        w = std::max(w, q.width);
        h = std::max(h, q.height);
    }
}

void cUI_QuadBatch::Clear()
{
    // Goes over the whole array and not just the first m_count, since Reset only sets the count to
    // 0 and quads behind it can still hold textures.
    for (cUI_Quad& quad : m_quads)
        quad.Reset();
    m_count = 0;
}

// ---------------------------------------------------------------------------------------------------------------

cUI_DrawQueueEntry* cUI_DrawQueue::Next()
{
    if (m_count >= kCapacity) return nullptr;
    cUI_DrawQueueEntry& entry = m_entries[static_cast<size_t>(m_count)];
    // Entries are reused with their old flags. These two bits are cleared here, while each push
    // sets or clears the shadow and line bits itself. The count goes up only in the push, once the
    // entry is filled.
    entry.flags &= ~(cUI_DrawQueueEntry::kScissor | cUI_DrawQueueEntry::kOwned);
    if (qRender::GetScissorEnable())
    {
        // The scissor in force at the push is kept with the entry, so a page may change it or
        // switch it off before the queue draws.
        qRender::GetScissor(entry.scissor[0], entry.scissor[1], entry.scissor[2], entry.scissor[3]);
        entry.flags |= cUI_DrawQueueEntry::kScissor;
    }
    return &entry;
}

int32_t cUI_DrawQueue::PushSprite(cUI_Sprite* sprite, const cUI_Shader& shader)
{
    cUI_DrawQueueEntry* entry = Next();
    if (entry == nullptr) return kUINotQueued;
    entry->sprite = sprite;
    entry->state = shader.state;
    entry->flags &= ~(cUI_DrawQueueEntry::kShadowed | cUI_DrawQueueEntry::kLine);
    return m_count++;
}

int32_t cUI_DrawQueue::PushShadowed(cUI_Sprite* sprite, const cUI_Shader& shader, const cUI_Colour& shadow,
                                    float dx, float dy)
{
    cUI_DrawQueueEntry* entry = Next();
    if (entry == nullptr) return kUINotQueued;
    entry->sprite = sprite;
    entry->state = shader.state;
    entry->shadowColour = shadow;
    entry->shadowX = dx;
    entry->shadowY = dy;
    entry->flags = (entry->flags & ~cUI_DrawQueueEntry::kLine) | cUI_DrawQueueEntry::kShadowed;
    return m_count++;
}

int32_t cUI_DrawQueue::PushLine(float x0, float y0, float x1, float y1, float width, const cUI_Colour& colour)
{
    cUI_DrawQueueEntry* entry = Next();
    if (entry == nullptr) return kUINotQueued;
    // A line has no sprite, so Draw has to look at the line bit before it skips entries without
    // one.
    entry->sprite = nullptr;
    entry->line[0] = x0;
    entry->line[1] = y0;
    entry->line[2] = x1;
    entry->line[3] = y1;
    entry->lineWidth = width;
    entry->lineColour = colour;
    entry->flags = (entry->flags & ~cUI_DrawQueueEntry::kShadowed) | cUI_DrawQueueEntry::kLine;
    return m_count++;
}

int32_t cUI_DrawQueue::PushImage(float x, float y, float width, float height,
                                 const cUI_CornerColours* colours, const qrTextureRef& texture, float u0,
                                 float v0, float u1, float v1)
{
    // Tested before anything is allocated: the push further down then cannot fail, and its answer
    // can be used as an index at once.
    if (m_count >= kCapacity) return kUINotQueued;
    cUI_Quad quad;
    quad.width = width;
    quad.height = height;
    quad.flags = cUI_Quad::kAnchored;
    quad.u0 = u0;
    quad.v0 = v0;
    quad.u1 = u1;
    quad.v1 = v1;
    if (colours != nullptr)
        for (int32_t i = 0; i < 4; ++i)
            quad.colours[i] = colours->c[i];
    quad.texture = texture;
    auto* sprite = new cUI_Sprite;
    cUI_QuadBatch& batch = GetUIQuadBatch();
    // Starting over drops any quads that were added to this batch but not flushed, so callers
    // flush their own before pushing an image.
    batch.Reset();
    batch.Add(quad);
    batch.Flush(*sprite);
    // The quad itself sits at 0, 0; its place is in the matrix's translation row, cut to whole
    // pixels (10.7 becomes 10).
    sprite->matrix(3, 0) = Truncate(x);
    sprite->matrix(3, 1) = Truncate(y);
    sprite->matrix(3, 2) = 1.0f;

    cUI_Shader& shader = texture ? g_UIShaderSprite : g_UIShaderImage;
    uint32_t state = cUI_Shader::kDefaultState;
    // The default word already has alpha test and blend, so what this adds is depth write and
    // depth test.
    state |=
        cUI_Shader::kDepthWrite | cUI_Shader::kDepthTest | cUI_Shader::kAlphaTest | cUI_Shader::kAlphaBlend;
    state &= ~cUI_Shader::kConstantColour;
    shader.SetFromSprite(state, sprite->matrix);
    // The image's state stays behind in g_UIShaderCurrent, and a sprite queued next takes it
    // unless the caller sets its own.
    g_UIShaderCurrent.Assign(shader);

    const int32_t index = PushSprite(sprite, g_UIShaderCurrent);
    // Marks the sprite for deletion in Clear. Next clears this bit, so it has to be set after the
    // push.
    m_entries[static_cast<size_t>(index)].flags |= cUI_DrawQueueEntry::kOwned;
    sprite->slot = static_cast<uint16_t>(index);
    return index;
}

void cUI_DrawQueue::Remove(int32_t index)
{
    // An index at or past the count names no live entry.
    if (index == kUINotQueued || index < 0 || index >= m_count) return;
    cUI_DrawQueueEntry& entry = m_entries[static_cast<size_t>(index)];
    if (entry.sprite != nullptr) entry.sprite->slot = kUINotQueued;
    // The entry stays as a gap that Draw and Clear pass over. Closing it up would shift the later
    // entries and make their sprites' slots wrong.
    entry.sprite = nullptr;
}

namespace
{
// A sprite whose element transform keeps w at 1 can be drawn with its vertices placed on the CPU: then a
// run of them shares one draw.
bool Placeable(const cUI_DrawQueueEntry& entry)
{
    // A line has no mesh, and a shadowed sprite needs its two draws one after the other with
    // different shader settings.
    if ((entry.flags & (cUI_DrawQueueEntry::kLine | cUI_DrawQueueEntry::kShadowed)) != 0) return false;
    if (entry.sprite == nullptr || entry.sprite->GetMesh() == nullptr) return false;
    const qmMatrix44& m = entry.sprite->matrix;
    for (const float v : m.m)
        if (!std::isfinite(v)) return false;
    // With this fourth column, w = x * 0 + y * 0 + z * 0 + 1 for every vertex.
    return m(0, 3) == 0.0f && m(1, 3) == 0.0f && m(2, 3) == 0.0f && m(3, 3) == 1.0f;
}

// Entries that draw with one shader, state word and scissor.
bool SameDraw(const cUI_DrawQueueEntry& a, const cUI_DrawQueueEntry& b)
{
    // The owned bit counts because it selects the shader in Draw.
    constexpr uint32_t kKind = cUI_DrawQueueEntry::kOwned | cUI_DrawQueueEntry::kScissor;
    if (a.state != b.state || (a.flags & kKind) != (b.flags & kKind)) return false;
    // The flags already agree here, so one side's scissor bit speaks for both. Without it the
    // stored rectangles are leftovers and are not compared.
    return (a.flags & cUI_DrawQueueEntry::kScissor) == 0 ||
           std::equal(std::begin(a.scissor), std::end(a.scissor), std::begin(b.scissor));
}
} // namespace

int32_t cUI_DrawQueue::Draw()
{
    for (int32_t i = 0; i < m_count; ++i)
    {
        cUI_DrawQueueEntry& entry = m_entries[static_cast<size_t>(i)];
        const bool line = (entry.flags & cUI_DrawQueueEntry::kLine) != 0;
        if (!line && (entry.sprite == nullptr || entry.sprite->GetMesh() == nullptr)) continue;
        // PushImage is the one push that sets the owned bit, so a shadowed entry gets
        // g_UIShaderSprite here, the same shader that DrawShadowed is given below.
        cUI_Shader& shader =
            (entry.flags & cUI_DrawQueueEntry::kOwned) != 0 ? g_UIShaderImage : g_UIShaderSprite;
        if (!line)
        {
            shader.SetFromSprite(entry.state, entry.sprite->matrix);
            g_UIShaderCurrent.Assign(shader);
        }
        if ((entry.flags & cUI_DrawQueueEntry::kScissor) != 0)
            qRender::SetScissor(true, entry.scissor[0], entry.scissor[1], entry.scissor[2], entry.scissor[3]);
        else
            qRender::SetScissor(false, 0.0f, 0.0f, 1.0f, 1.0f);

        if (line)
        {
            DrawLine(0, qrTextureRef(), entry.line[0], entry.line[1], entry.line[2], entry.line[3],
                     entry.lineWidth, entry.lineColour.ToARGB());
            // Sent at once, so that the line keeps its place in the order and is cut by its own
            // entry's scissor.
            GetDrawLineBatch().Flush(false);
        }
        else if ((entry.flags & cUI_DrawQueueEntry::kShadowed) != 0)
            entry.sprite->DrawShadowed(g_UIShaderSprite, entry.shadowX, entry.shadowY, entry.shadowColour);
        else if (!Placeable(entry))
            entry.sprite->Draw();
        else
        {
            // This sprite and the placeable ones after it with the same state go out in as few draws as
            // their textures allow; the pixels are those of drawing them one by one.
            g_UIShaderCurrent.placed = true;
            qRender::SetDrawShader(&g_UIShaderCurrent);
            for (int32_t next = i; next < m_count; ++next)
            {
                const cUI_DrawQueueEntry& member = m_entries[static_cast<size_t>(next)];
                if (next > i && (!Placeable(member) || !SameDraw(entry, member))) break;
                qmMatrix44 rows;
                cUI_Shader::ElementRows(member.sprite->matrix, rows);
                if (!member.sprite->GetMesh()->QueuePlaced(rows))
                {
                    // Drawn on its own through the element transform; the shader's constants are set when it
                    // is made current, so it is made current again, placed, for the rest of the run.
                    RectDrawBatch_Flush();
                    shader.SetFromSprite(member.state, member.sprite->matrix);
                    g_UIShaderCurrent.Assign(shader);
                    member.sprite->Draw();
                    g_UIShaderCurrent.placed = true;
                    qRender::SetDrawShader(&g_UIShaderCurrent);
                }
                // Moves the outer loop past the run: with entries 0 to 2 alike and 3 shadowed, the
                // run stops at 3, i stays at 2 and the next pass takes 3.
                i = next;
            }
            RectDrawBatch_Flush();
            // Left as drawing the last sprite alone leaves it: current, with that sprite's transform.
            const cUI_DrawQueueEntry& last = m_entries[static_cast<size_t>(i)];
            shader.SetFromSprite(last.state, last.sprite->matrix);
            g_UIShaderCurrent.Assign(shader);
            qRender::SetDrawShader(&g_UIShaderCurrent);
        }
    }
    // Off again, so that what the pages draw straight after the queue is not cut by its last entry's scissor.
    qRender::SetScissor(false, 0.0f, 0.0f, 1.0f, 1.0f);
    return 1;
}

void cUI_DrawQueue::Clear()
{
    for (int32_t i = 0; i < m_count; ++i)
    {
        cUI_DrawQueueEntry& entry = m_entries[static_cast<size_t>(i)];
        cUI_Sprite* sprite = entry.sprite;
        entry.sprite = nullptr;
        if (sprite != nullptr)
        {
            // Both links are cut before the delete; with slot still set, the sprite's destructor
            // would call back into Remove.
            sprite->slot = kUINotQueued;
            if ((entry.flags & cUI_DrawQueueEntry::kOwned) != 0) delete sprite;
        }
        entry.flags &= ~(cUI_DrawQueueEntry::kOwned | cUI_DrawQueueEntry::kLine);
    }
    m_count = 0;
}

cUI_DrawQueue& GetUIDrawQueue()
{
    // Kept for the whole run: sprites of static objects leave it when they are destroyed at exit.
    static cUI_DrawQueue& queue = *new cUI_DrawQueue;
    return queue;
}

// ---------------------------------------------------------------------------------------------------------------

int32_t GetImageWidth(const qrTextureRef& texture)
{
    qImageLevelInfo level{};
    return texture && texture->GetLevel(0, level) ? level.width : 0;
}

int32_t GetImageHeight(const qrTextureRef& texture)
{
    qImageLevelInfo level{};
    return texture && texture->GetLevel(0, level) ? level.height : 0;
}

void GetImageSize(const qrTextureRef& texture, float& width, float& height)
{
    if (!texture) return;
    width = static_cast<float>(GetImageWidth(texture));
    height = static_cast<float>(GetImageHeight(texture));
}

float CosineInterpolate(float a, float b, float t)
{
    // Eases in and out: t 0 gives a, 0.5 the middle and 1 gives b, while 0.25 from 0 to 10 gives
    // about 1.46. Past 1 the cosine turns back, so t 2 is a again.
    const float c = (1.0f - std::cos(t * std::numbers::pi_v<float>)) * 0.5f;
    return (1.0f - c) * a + c * b;
}

uint32_t UIRandom(uint32_t n)
{
    static uint32_t state = 305419896u;
    // Takes 16 bits of the product and scales them by n, so the upper half of the result is the
    // answer. The first call with n 10 takes 21553, keeps 215530 and answers 3. The scaled value
    // is what is kept, so the sequence depends on the n of earlier calls.
    state = (((state * 16807u) >> 15) & 0xFFFFu) * n;
    return state >> 16;
}
