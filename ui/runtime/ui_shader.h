// The UI shader: every sprite of the interface is drawn through one, configured from a compact render-state
// word and the sprite's matrix; and the fade, a full-screen black overlay that clears when a page opens.
#pragma once

#include "engine/render/qr_draw_shader.h"
#include "quarry/math/q_matrix.h"
#include "ui/runtime/ui_sprite.h"

#include "ui/runtime/ui_page_file.h"

#include <cstdint>

class cUI_Shader : public Quarry_lib::qrDefaultDrawShader
{
public:
    // The render-state word.
    enum : uint32_t
    {
        kSourceBlendMask = 0xFFu, // a blend value 1..13, else source alpha (5)
        kDestBlendShift = 8,      // bits 8-15, 1..13, else inverse source alpha (6)
        kDepthWrite = 1u << 16,
        kDepthTest = 1u << 17,
        kAlphaTest = 1u << 18,
        kAlphaBlend = 1u << 19,
        kAddressShift = 20, // bits 20-21: 0 wrap, 2 mirror, 1 or 3 clamp
        kAddressMask = 3u << 20,
        kFilterShift = 22, // bits 22-23: 1 linear, else point
        kFilterMask = 3u << 22,
        kConstantColour = 1u << 24, // the vertices take the shader's colour
        kDefaultBits = 0x01FFFFFFu, // the bits the default word sets; the rest are kept
        kDefaultState = 5u | 6u << 8 | kAlphaTest | kAlphaBlend | 1u << kAddressShift,
    };

    static_assert(kDefaultState == ui_page::kDefaultRenderState);

    cUI_Shader();
    cUI_Shader(float width, float height);

    void Reset();
    void SetDefaultState() { state = (state & ~kDefaultBits) | kDefaultState; }
    void SetScreen(float width, float height);
    // colour = the word's red, green, blue, alpha / 255; answers the alpha byte.
    uint8_t SetColour(uint32_t argb);
    void SetFromSprite(uint32_t stateWord, const Quarry_lib::qmMatrix44& spriteMatrix);
    // Every setting of the other shader; this one stays itself.
    void Assign(const cUI_Shader& other);

    bool Select(Quarry_lib::qrTransformState* transforms) override;
    bool SetConstants(Quarry_lib::qrTransformState* transforms) override;

    // The device values the state word stands for.
    static uint32_t SourceBlend(uint32_t stateWord);
    static uint32_t DestBlend(uint32_t stateWord);
    static uint32_t Address(uint32_t stateWord);
    static uint32_t Filter(uint32_t stateWord);
    // The element transform of a sprite's matrix as the vertex program takes it: four rows, each one a
    // dot product with a batch vertex (x, y, z, 1).
    static void ElementRows(const Quarry_lib::qmMatrix44& spriteMatrix, Quarry_lib::qmMatrix44& rows);

    uint32_t state = 0;
    Quarry_lib::qmMatrix44 matrix;
    Quarry_lib::qmMatrix44 projection;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float screenWidth = 1.0f;
    float screenHeight = 1.0f;
    // The vertices arrive already through their sprite's element transform (the draw queue places a run of
    // sprites that way to draw them together): the element transform is left out.
    bool placed = false;
};

// The working instances (made on first use, kept for the whole run): the current one is the one selected as
// the renderer's draw shader; the others are assigned into it.
extern cUI_Shader& g_UIShaderCurrent;
extern cUI_Shader& g_UIShaderImage;
extern cUI_Shader& g_UIShaderSprite;
extern cUI_Shader& g_UIShaderElement;
extern cUI_Shader& g_UIShaderShadow;

// Sets the screen of the sprite, element, shadow and image shaders (and with all, the current one too).
void SetUIShaderScreens(float width, float height, bool all);

class cUI_Fade
{
public:
    static constexpr int32_t kHeldFrames = 16;

    cUI_Fade() { Reset(); }
    void Reset();
    void Start();
    int32_t Build();
    // Once per page draw: advances the alpha and queues the overlay.
    void Draw();

    int32_t GetState() const { return m_state; }
    int32_t GetAlpha() const { return m_alpha; }
    const cUI_Sprite& GetSprite() const { return m_sprite; }

private:
    int32_t m_state = 0;
    int32_t m_alpha = 0;
    int32_t m_direction = 0;
    int32_t m_count = 0;
    cUI_Sprite m_sprite;
};
