// Sprites, the quad batch that builds them and the draw queue that draws them. An element describes what it
// shows as screen-aligned quads on the 640 x 512 virtual screen, flushes them into its sprite (a matrix and a
// mesh of quads grouped by texture) and queues the sprite each frame with the render state it wants; the
// queue draws its entries in push order.
#pragma once

#include "engine/render/qr_texture_resource.h"
#include "quarry/math/q_matrix.h"
#include "ui/runtime/ui_colour.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class cUI_Shader;

// What the queue answers for a push it cannot take, and a sprite's slot when it is not queued.
inline constexpr uint16_t kUINotQueued = 31268;

struct cUI_Quad
{
    enum : uint32_t
    {
        kAnchored = 1u << 1, // (x, y) is the top-left corner, else the centre (the corner truncated)
    };

    cUI_Quad() = default;
    void Reset() { *this = cUI_Quad(); }

    float x = 0.0f, y = 0.0f;
    float width = 1.0f, height = 1.0f;
    float z = 0.0f;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    Quarry_lib::qrTextureRef texture; // null: the renderer's white default texture
    cUI_Colour colours[4];            // clockwise: top-left, top-right, bottom-right, bottom-left
    int32_t marker = 0;               // text drawing only
    uint32_t textFlags = 0;           // text drawing only
    int32_t groupKey = -1;            // not -1: grouped by key instead of by texture
    uint32_t flags = 0;
};

struct cUI_MeshQuad
{
    float left, top, width, height;
    float u0, v0, u1, v1; // moved by half a texel
    float z;
    float colours[4][4]; // r, g, b, a in 0..1: top-left, top-right, bottom-left, bottom-right
};

struct cUI_MeshGroup
{
    Quarry_lib::qrTextureRef texture;
    int32_t first = 0; // index of the group's first quad
    int32_t count = 0;
};

class cUI_SpriteMesh
{
public:
    // The quads in order, grouped into runs of one texture (or one key, when the first quad has one).
    static std::unique_ptr<cUI_SpriteMesh> Create(const cUI_Quad* quads, int32_t count);

    void Draw() const;
    // Queues the quads with their vertices through the element transform of rows (cUI_Shader::ElementRows),
    // for a shader that leaves that transform out; the caller flushes. False, with nothing queued, when a
    // quad is not finite.
    bool QueuePlaced(const Quarry_lib::qmMatrix44& rows) const;

    std::vector<cUI_MeshGroup> groups;
    std::vector<cUI_MeshQuad> quads;
};

class cUI_Sprite
{
public:
    cUI_Sprite();
    ~cUI_Sprite() { Reset(); }
    cUI_Sprite(const cUI_Sprite&) = delete;
    cUI_Sprite& operator=(const cUI_Sprite&) = delete;

    // Leaves the queue, drops the mesh, identity matrix.
    void Reset();
    void SetMesh(std::unique_ptr<cUI_SpriteMesh> mesh);
    const cUI_SpriteMesh* GetMesh() const { return m_mesh.get(); }
    int32_t Queue();
    int32_t QueueShadowed(float dx, float dy, const cUI_Colour& shadow);
    // group -1: every group. 0 without a mesh.
    int32_t SetColour(int32_t group, const cUI_Colour& colour);
    int32_t SetCornerColours(int32_t group, const cUI_CornerColours& topLeftTopRightBottomLeftBottomRight);
    int32_t Draw();
    int32_t DrawShadowed(const cUI_Shader& shader, float dx, float dy, const cUI_Colour& shadow);

    Quarry_lib::qmMatrix44 matrix;
    uint16_t slot = kUINotQueued;

private:
    std::unique_ptr<cUI_SpriteMesh> m_mesh;
};

class cUI_QuadBatch
{
public:
    static constexpr int32_t kCapacity = 1000;

    void Reset() { m_count = 0; }
    // The quad's index, or -1 when the batch is full (the quad is not taken).
    int32_t Add(const cUI_Quad& quad);
    // 0 when empty; else gives the sprite a mesh of the quads, lets go of their textures and empties.
    int32_t Flush(cUI_Sprite& sprite);
    void GetBounds(float& x, float& y, float& w, float& h) const;
    void Clear();
    int32_t GetCount() const { return m_count; }

private:
    std::array<cUI_Quad, kCapacity> m_quads;
    int32_t m_count = 0;
};

struct cUI_DrawQueueEntry
{
    enum : uint32_t
    {
        kShadowed = 1u << 0,
        kScissor = 1u << 1,
        kLine = 1u << 2,
        kOwned = 1u << 3,
    };
    cUI_Sprite* sprite = nullptr;
    uint32_t state = 0;
    cUI_Colour shadowColour;
    float shadowX = 0.0f, shadowY = 0.0f;
    float scissor[4] = {};
    float line[4] = {};
    float lineWidth = 0.0f;
    cUI_Colour lineColour;
    uint32_t flags = 0;
};

class cUI_DrawQueue
{
public:
    // Room for the longest line graph (500 points with its shadow, 151 square markers of four lines each and a
    // grid of 20 lines: 1,624 entries) beside the rest of its page.
    static constexpr int32_t kCapacity = 2000;

    cUI_DrawQueue() = default;
    ~cUI_DrawQueue() { Clear(); }
    cUI_DrawQueue(const cUI_DrawQueue&) = delete;
    cUI_DrawQueue& operator=(const cUI_DrawQueue&) = delete;

    // Each push answers the entry's index, or kUINotQueued when the queue is full.
    int32_t PushSprite(cUI_Sprite* sprite, const cUI_Shader& shader);
    int32_t PushShadowed(cUI_Sprite* sprite, const cUI_Shader& shader, const cUI_Colour& shadow, float dx,
                         float dy);
    // End points in 0..1 of the screen, the width in pixels of the current surface.
    int32_t PushLine(float x0, float y0, float x1, float y1, float width, const cUI_Colour& colour);
    // A one-off image the queue owns and deletes when it is cleared.
    int32_t PushImage(float x, float y, float width, float height, const cUI_CornerColours* colours,
                      const Quarry_lib::qrTextureRef& texture, float u0, float v0, float u1, float v1);
    void Remove(int32_t index);
    int32_t Draw();
    void Clear();

    int32_t GetCount() const { return m_count; }
    const cUI_DrawQueueEntry& GetEntry(int32_t index) const { return m_entries[index]; }

private:
    cUI_DrawQueueEntry* Next();

    std::array<cUI_DrawQueueEntry, kCapacity> m_entries{};
    int32_t m_count = 0;
};

cUI_DrawQueue& GetUIDrawQueue();

// Width and height of a texture's level 0 (0 for none); GetImageSize leaves the outputs alone for none.
int32_t GetImageWidth(const Quarry_lib::qrTextureRef& texture);
int32_t GetImageHeight(const Quarry_lib::qrTextureRef& texture);
void GetImageSize(const Quarry_lib::qrTextureRef& texture, float& width, float& height);
float CosineInterpolate(float a, float b, float t);
// 0..n-1 for n up to 65536, from a generator of its own.
uint32_t UIRandom(uint32_t n);
