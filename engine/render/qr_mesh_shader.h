// The draw shader of mesh surfaces: per-draw lighting, material, fog, addressing, pass and skinning settings,
// and the vertex and pixel programs generated as HLSL text for each combination of them, each combination
// generated, logged and compiled once and cached for the rest of the run.
#pragma once

#include "engine/render/qr_draw_shader.h"
#include "quarry/containers/q_array.h"
#include "quarry/math/q_matrix.h"
#include "quarry/math/q_vector.h"

#include <cstdint>
#include <string>

namespace Quarry_lib
{

// The constant registers the generated programs declare.
inline constexpr int32_t kqrMeshFirstLightRegister = 26;
inline constexpr int32_t kqrMeshPixelFirstLightRegister = 3;
inline constexpr int32_t kqrMeshShRegister = 9;
inline constexpr int32_t kqrMeshShadowRegister = 17;
inline constexpr int32_t kqrMeshWorldRegister = 21;
inline constexpr int32_t kqrMeshFogRegister = 25;
inline constexpr int32_t kqrMeshPaletteSize = 40;
// Lights numbered beyond this are left out of the text (their constants are still uploaded).
inline constexpr int32_t kqrMeshLastLightNumber = 100;

class MeshDrawShader : public qrDefaultDrawShader
{
public:
    enum : int32_t
    {
        kPoint = 0,
        kDirectional = 1,
        kSpot = 2,
    };

    struct vshaderHLSL
    {
        qrHLSLVertexShaderInline* shader;
        int32_t point;
        int32_t dir;
        int32_t spot;
        uint8_t sh;
        uint8_t shadow;
        int32_t fog;
        uint8_t specular;
        int32_t bones;
        uint8_t vertexColours;
        uint8_t perPixel;
        int32_t firstLightRegister;
        int32_t boneRegister;
    };
    struct pshaderHLSL
    {
        qrHLSLPixelShaderInline* shader;
        int32_t point;
        int32_t dir;
        int32_t spot;
        uint8_t specular;
        int32_t firstLightRegister;
    };
    struct lightInfo
    {
        qmVector4 position;
        qmVector4 direction;
        qmVector4 ambient;
        qmVector4 diffuse;
        qmVector4 specular;
        qmVector4 attenuation;
        qmVector4 spot;
    };

    MeshDrawShader() = default;
    ~MeshDrawShader() override;

    bool Select(qrTransformState* transforms) override;
    bool SetConstants(qrTransformState* transforms) override;

    void AddLight(int32_t kind, const qmVector3& position, const qmVector3& direction,
                  const qmVector4& ambient, const qmVector4& diffuse, const qmVector4& specular,
                  const qmVector4& attenuation, const qmVector3& spot);
    void SetMaterial(const qmVector4& ambient, const qmVector4& diffuse, const qmVector4& specular,
                     float power);
    void SetShadowId(uint32_t id);
    // One float4x3 (three registers) per matrix from the bone register; the shaders read the first 40.
    void SetBonePalette(const qmMatrix44* matrices, int32_t count);

    // The cached program of these inputs, generated on first request. The register outputs may be null.
    static qrHLSLVertexShaderInline* FindVertexShaderHLSL(int32_t point, int32_t dir, int32_t spot, bool sh,
                                                          bool shadow, bool specular, bool vertexColours,
                                                          bool perPixel, int32_t bones, int32_t fog,
                                                          int32_t* firstLightRegister, int32_t* boneRegister);
    static qrHLSLPixelShaderInline* FindPixelShaderHLSL(int32_t point, int32_t dir, int32_t spot,
                                                        bool specular, int32_t* firstLightRegister);
    static vshaderHLSL BuildVertexShaderHLSL(int32_t point, int32_t dir, int32_t spot, bool sh, bool shadow,
                                             bool specular, bool vertexColours, bool perPixel, int32_t bones,
                                             int32_t fog);
    static pshaderHLSL BuildPixelShaderHLSL(int32_t point, int32_t dir, int32_t spot, bool specular);
    // The generated texts, without creating anything (the builders use them).
    static std::string VertexShaderText(int32_t point, int32_t dir, int32_t spot, bool sh, bool shadow,
                                        bool specular, bool vertexColours, bool perPixel, int32_t bones,
                                        int32_t fog, int32_t* boneRegister);
    static std::string PixelShaderText(int32_t point, int32_t dir, int32_t spot, bool specular);
    // The fixed ps.1.1 programs: 0 PsTexture, 1 PsTextureSpecular, 2 PsShadowId, 3 PsShadowReceive.
    static qrPixelShaderInline* FixedPixelShader(int32_t which);
    static int32_t VertexCacheCount();
    static int32_t PixelCacheCount();

    uint8_t m_shEnabled = 0;
    uint8_t m_lighting = 1;
    uint8_t m_specular = 1;
    uint8_t m_shadowCreate = 0;
    uint8_t m_shadowReceive = 0;
    uint8_t m_vertexColours = 0;
    uint8_t m_perPixel = 0;
    float m_power = 0.0f;
    int32_t m_boneCount = 0;
    int32_t m_fogMode = 0;
    uint32_t m_fogColour = 0;
    int32_t m_addressU = 1;
    int32_t m_addressV = 1;
    int32_t m_addressW = 1;
    int32_t m_boneRegister = 0;
    qmMatrix44 m_shadowMatrix;
    uint8_t m_alphaTest192 = 1;
    uint8_t m_translucentPass = 0;
    uint8_t m_opaquePass = 0;
    qArray<lightInfo, 17> m_lights[3];

private:
    bool Specular() const { return m_specular != 0 && m_power > 0.0f; }
    // Sends every light's block from register first, as vertex or pixel constants.
    void UploadLights(int32_t first, bool pixel) const;
};

// Builds the two program caches in their place of the start-up order.
void qrMeshShader_BuildCaches();

} // namespace Quarry_lib
