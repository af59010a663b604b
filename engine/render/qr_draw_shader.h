// Draw shaders: objects that set the device up for one kind of geometry (Select), upload what they need of
// the transforms (SetConstants) and issue the draw (PostGeometry). The renderer holds one current shader; the
// default shader is current whenever no other is. Also the transforms, the shader-constant shadows and the
// inline shader programs the draw shaders select.
#pragma once

#include "engine/render/qr_transform_state.h"
#include "quarry/containers/q_string.h"

#include <cstdint>
#include <memory>

namespace Quarry_lib
{

enum : int32_t
{
    kqrPrimTriangleList = 0,
    kqrPrimLineList = 1,
    kqrPrimTriangleStrip = 3,
};

class qrDrawShader
{
public:
    virtual ~qrDrawShader();
    virtual bool Select(qrTransformState* transforms) = 0;
    virtual bool SetConstants(qrTransformState* transforms) = 0;
    // Flushes the shader constants and draws the indices of the streams set before; false for a kind it does
    // not know (nothing drawn).
    virtual bool PostGeometry(qrTransformState* transforms, int32_t kind, uint32_t start, uint32_t count);
};

// Textured, coloured geometry without lighting; the base of the other draw shaders.
class qrDefaultDrawShader : public qrDrawShader
{
public:
    bool Select(qrTransformState* transforms) override;
    bool SetConstants(qrTransformState* transforms) override;

    int32_t m_fillMode = 3; // 3 solid, 2 wireframe
    int32_t m_cull = 2;     // 0 counter-clockwise, 1 clockwise, 2 none
    uint8_t m_alphaTest = 0;
    uint8_t m_alphaBlend = 0;
    uint8_t m_zEnable = 1;
    uint8_t m_zWrite = 1;
};

// Shader programs written as text inside the engine, assembled (or compiled) on first use and again whenever
// the device changes. A program that fails stays null for that device.
class qrVertexShaderInline
{
public:
    explicit qrVertexShaderInline(const char* source) : m_source(source) {}
    platform::render::VertexShader* Get(platform::render::Device* device);
    bool Select();

    uint8_t m_created = 0;
    platform::render::Device* m_device = nullptr;
    std::shared_ptr<platform::render::VertexShader> m_shader;
    qString m_source;
};

class qrPixelShaderInline
{
public:
    explicit qrPixelShaderInline(const char* source) : m_source(source) {}
    platform::render::PixelShader* Get(platform::render::Device* device);
    bool Select();

    uint8_t m_created = 0;
    platform::render::Device* m_device = nullptr;
    std::shared_ptr<platform::render::PixelShader> m_shader;
    qString m_source;
};

class qrHLSLVertexShaderInline
{
public:
    qrHLSLVertexShaderInline(const char* source, const char* profile, const char* entryPoint)
        : m_source(source), m_profile(profile), m_entryPoint(entryPoint)
    {
    }
    platform::render::VertexShader* Get(platform::render::Device* device);
    bool Select();

    uint8_t m_created = 0;
    platform::render::Device* m_device = nullptr;
    std::shared_ptr<platform::render::VertexShader> m_shader;
    qString m_source;
    qString m_profile;
    qString m_entryPoint;
};

class qrHLSLPixelShaderInline
{
public:
    qrHLSLPixelShaderInline(const char* source, const char* profile, const char* entryPoint)
        : m_source(source), m_profile(profile), m_entryPoint(entryPoint)
    {
    }
    platform::render::PixelShader* Get(platform::render::Device* device);
    bool Select();

    uint8_t m_created = 0;
    platform::render::Device* m_device = nullptr;
    std::shared_ptr<platform::render::PixelShader> m_shader;
    qString m_source;
    qString m_profile;
    qString m_entryPoint;
};

namespace qRender
{
// Makes the shader current (null: none), selects it and gives it the transforms once.
void SetDrawShader(qrDrawShader* shader);
void SelectDefaultDrawShader();
qrDrawShader* GetDrawShader();
qrDrawShader* GetDefaultDrawShader();
// Draws count indices from start of the streams set before with the current shader, in a scene of its own.
// Answers the end of the scene's result, or 0 when nothing was drawn.
int32_t DrawIndexed(int32_t kind, int32_t start, int32_t count);

enum : int32_t
{
    kTransformWorld = 0,
    kTransformView = 1,
    kTransformProjection = 2,
};
void SetTransform(int32_t kind, const qmMatrix44& matrix);
bool UpdateTransforms();
void PushWorldMatrix(const qmMatrix44& matrix);
void PushMultiplyWorldMatrix(const qmMatrix44& matrix);
void PopWorldMatrix();
qrTransformState& GetTransformState();

void SetVertexShaderConstants(int32_t first, const float* data, int32_t count);
void SetPixelShaderConstants(int32_t first, const float* data, int32_t count);
void FlushShaderConstants();
int32_t GetPixelShaderConstantCount();
} // namespace qRender

} // namespace Quarry_lib
