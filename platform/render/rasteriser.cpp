// The software device's indexed draw as it is made: vertex fetch and programs, clipping and projection, and
// the record of the draw's state and screen primitives for the painters (raster_painter.cpp). Flush hands the
// recorded frame to the painters, band by band of rows.
#include "platform/render/rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::render
{

using namespace raster;

namespace
{

// Rows a thread paints at a time: small enough to share a frame's rows out evenly, large enough that a
// triangle is set up in few bands.
constexpr int32_t kBandRows = 16;

// Recorded primitives past this are painted at once, so a caller that never presents holds little memory.
constexpr size_t kMostWork = size_t{1} << 16;

// Expands one vertex element into four floats. Parts the element does not give keep the defaults
// set first, so a kDeclFloat2 position comes out as (x, y, 0, 1), and an unknown type reads
// nothing at all.
void Decode(uint8_t type, const uint8_t* p, float* out)
{
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = 1.0f;
    switch (type)
    {
    case kDeclFloat1:
    case kDeclFloat2:
    case kDeclFloat3:
    case kDeclFloat4:
        // The copy length relies on the four float types having the consecutive values 0 to 3:
        // type 2 copies (2 + 1) * 4 = 12 bytes.
        std::memcpy(out, p, sizeof(float) * (type + 1));
        break;
    case kDeclColour:
        // The bytes lie in memory as blue, green, red, alpha, so the first and third are swapped
        // to give r, g, b, a. A byte of 255 becomes exactly 1.
        out[0] = static_cast<float>(p[2]) / 255.0f;
        out[1] = static_cast<float>(p[1]) / 255.0f;
        out[2] = static_cast<float>(p[0]) / 255.0f;
        out[3] = static_cast<float>(p[3]) / 255.0f;
        break;
    case kDeclUByte4:
        // Unlike a colour, these bytes are not scaled: 255 stays 255.0.
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<float>(p[i]);
        break;
    case kDeclShort2:
    case kDeclShort4:
        for (int i = 0; i < (type == kDeclShort2 ? 2 : 4); ++i)
        {
            int16_t v;
            // Copied rather than read through a cast pointer, as the vertex data need not be
            // aligned for int16_t.
            std::memcpy(&v, p + 2 * i, 2);
            out[i] = static_cast<float>(v);
        }
        break;
    default:
        break;
    }
}

// The bytes Decode reads for a type. PrepareInputs bounds its buffer check with this, so a type
// added to Decode with another size must be added here too, or the check passes reads beyond the
// buffer. The default covers the four-byte types: colour, UByte4 and Short2.
uint32_t ElementSize(uint8_t type)
{
    switch (type)
    {
    case kDeclFloat1:
        return 4;
    case kDeclFloat2:
        return 8;
    case kDeclFloat3:
        return 12;
    case kDeclFloat4:
        return 16;
    case kDeclShort4:
        return 8;
    default:
        return 4;
    }
}

} // namespace

// Matches each input register to a declared element and stores a direct pointer to that element in
// vertex 0, so Vertex only has to add vertex * stride. False means an element has no buffer, or
// that vertex lastVertex would read past the buffer's end; lower vertices lie before it and need
// no check of their own.
bool Rasteriser::PrepareInputs(uint32_t lastVertex)
{
    m_fetches.clear();
    const auto* declaration = d.m_declaration.get();
    auto add = [&](int reg, uint8_t usage, uint8_t usageIndex) -> bool
    {
        for (const VertexElement& e : declaration->elements)
        {
            if (e.usage != usage || e.usageIndex != usageIndex) continue;
            const SoftwareDevice::StreamSource& stream = d.m_streams[e.stream];
            if (!stream.buffer) return false;
            // Worked out in 64 bits so that large strides and vertex numbers cannot wrap. With
            // offset 0, stride 24, lastVertex 3 and a kDeclFloat3 at offset 12, the end is 72 + 12
            // + 12 = 96, which a buffer of 96 bytes just satisfies.
            const uint64_t end = static_cast<uint64_t>(stream.offset) +
                                 static_cast<uint64_t>(lastVertex) * stream.stride + e.offset +
                                 ElementSize(e.type);
            if (end > stream.buffer->memory.Length()) return false;
            m_fetches.push_back(
                {reg, stream.buffer->memory.Data() + stream.offset + e.offset, stream.stride, e.type});
            return true;
        }
        return true; // an input the declaration lacks reads (0, 0, 0, 1)
    };
    if (d.m_vertexShader)
    {
        for (const ShaderProgram::Input& input : d.m_vertexShader->program->inputs)
            if (!add(input.reg, input.usage, input.usageIndex)) return false;
        return true;
    }
    // Without a program: the position passes through, diffuse, specular and coordinates as given.
    if (!add(0, kUsagePosition, 0) || !add(1, kUsageColour, 0) || !add(2, kUsageColour, 1)) return false;
    for (int i = 0; i < 4; ++i)
        if (!add(3 + i, kUsageTexCoord, static_cast<uint8_t>(i))) return false;
    return true;
}

// Returns the processed vertex for an index, running the program the first time the draw asks for
// it and handing out the stored result afterwards. Draw sizes m_vertices before the first call and
// does not resize it while drawing, so the references Triangle receives stay valid together. The
// index must already have passed Draw's range check, as it is not checked here.
const ClipVertex& Rasteriser::Vertex(uint32_t index)
{
    const uint32_t slot = index - m_minIndex;
    ClipVertex& out = m_vertices[slot];
    if (m_done[slot]) return out;
    m_done[slot] = 1;
    // Slots count from m_minIndex but the fetch counts from the base vertex: with minIndex 8 and
    // base 100, index 10 uses slot 2 and reads vertex 110. The sum is signed because the base may
    // be negative.
    const uint64_t vertex = static_cast<uint64_t>(static_cast<int64_t>(index) + m_base);
    float inputs[kVertexInputCount][4] = {};
    for (auto& in : inputs)
        in[3] = 1.0f;
    // A missing colour must not take the usual input default of (0, 0, 0, 1), so its presence is
    // noted: diffuse then falls back to opaque white and specular to zero.
    bool haveColour[2] = {false, false};
    for (const Fetch& f : m_fetches)
    {
        Decode(f.type, f.data + vertex * f.stride, inputs[f.reg]);
        if (!d.m_vertexShader && (f.reg == 1 || f.reg == 2)) haveColour[f.reg - 1] = true;
    }
    VertexOutput o;
    if (d.m_vertexShader)
    {
        RunVertexProgram(*d.m_vertexShader->program, inputs, d.m_vertexConstants.data(),
                         static_cast<uint32_t>(d.m_vertexConstants.size() / 4), o, d.m_native);
    }
    else
    {
        std::memcpy(o.position, inputs[0], sizeof o.position);
        for (int i = 0; i < 4; ++i)
        {
            o.colour[0][i] = haveColour[0] ? inputs[1][i] : 1.0f;
            o.colour[1][i] = haveColour[1] ? inputs[2][i] : 0.0f;
        }
        for (int t = 0; t < 4; ++t)
            std::memcpy(o.texCoord[t], inputs[3 + t], sizeof o.texCoord[t]);
        // Vertex fog without a program is carried in the specular alpha.
        o.fog = haveColour[1] ? inputs[2][3] : 1.0f;
    }
    std::memcpy(out.pos, o.position, sizeof out.pos);
    std::memcpy(out.attr + kAttrColour0, o.colour[0], sizeof(float) * 4);
    std::memcpy(out.attr + kAttrColour1, o.colour[1], sizeof(float) * 4);
    for (int t = 0; t < 4; ++t)
        std::memcpy(out.attr + kAttrTex + 4 * t, o.texCoord[t], sizeof(float) * 4);
    out.attr[kAttrFog] = o.fog;
    return out;
}

// Copies what the painters need out of the device, since painting waits until Flush and the caller
// may change the device's states before then. The pixel rectangle it leaves has exclusive right
// and bottom edges and may be empty, which Draw tests for.
void Rasteriser::PrepareState(DrawState& st)
{
    const uint32_t* rs = d.m_renderStates;
    st.target = d.m_renderTarget;
    st.native = d.m_native;
    st.wide = d.m_native && d.m_wide && raster::CpuHasWideSpans();
    std::memcpy(st.stage0, d.m_stageStates[0], sizeof st.stage0);
    std::memcpy(st.floatConstants, d.m_pixelConstants, sizeof st.floatConstants);
    st.opaqueTarget = st.target->GetFormat() == Format::X8R8G8B8;
    m_viewport = d.m_viewport;
    st.rx0 = static_cast<int32_t>(m_viewport.x);
    st.ry0 = static_cast<int32_t>(m_viewport.y);
    st.rx1 = std::min(static_cast<int32_t>(m_viewport.x + m_viewport.width),
                      static_cast<int32_t>(st.target->Width()));
    st.ry1 = std::min(static_cast<int32_t>(m_viewport.y + m_viewport.height),
                      static_cast<int32_t>(st.target->Height()));
    // The scissor can only shrink the viewport's rectangle. If the two do not meet, the left edge
    // ends up at or past the right one, or the top at or past the bottom.
    if (rs[kRsScissorTestEnable] != 0)
    {
        st.rx0 = std::max(st.rx0, d.m_scissor.left);
        st.ry0 = std::max(st.ry0, d.m_scissor.top);
        st.rx1 = std::min(st.rx1, d.m_scissor.right);
        st.ry1 = std::min(st.ry1, d.m_scissor.bottom);
    }
    st.depth = rs[kRsZEnable] != 0 && d.m_depthStencil != nullptr;
    st.depthSurface = st.depth ? d.m_depthStencil : nullptr;
    if (st.depth)
    {
        // A depth surface smaller than the target limits the drawing too, so that no pixel looks
        // up a depth outside it.
        st.rx1 = std::min(st.rx1, static_cast<int32_t>(st.depthSurface->Width()));
        st.ry1 = std::min(st.ry1, static_cast<int32_t>(st.depthSurface->Height()));
    }
    st.depthWrite = st.depth && rs[kRsZWriteEnable] != 0;
    st.depthFunc = rs[kRsZFunc];
    st.cull = rs[kRsCullMode];
    st.fill = rs[kRsFillModeState];
    // With the native routines, a test that passes every value (always, or a function out of range) is no
    // test, so the draw may take the fast spans; the reference path still makes it.
    st.alphaFunc = rs[kRsAlphaFunc];
    st.alphaTest = rs[kRsAlphaTestEnable] != 0 && (!st.native || (st.alphaFunc >= 1 && st.alphaFunc <= 7));
    st.alphaRef = rs[kRsAlphaRef] & 0xFF;
    st.blend = rs[kRsAlphaBlendEnable] != 0;
    st.srcBlend = rs[kRsSrcBlend];
    st.destBlend = rs[kRsDestBlend];
    st.fog = rs[kRsFogEnable] != 0;
    for (int c = 0; c < 3; ++c)
        st.fogColour[c] = FixedFromByte((rs[kRsFogColor] >> (16 - 8 * c)) & 0xFF);
    for (int c = 0; c < 4; ++c)
        st.tfactor[c] = FixedFromByte((rs[kRsTextureFactor] >> (c == 3 ? 24 : 16 - 8 * c)) & 0xFF);
    st.specular = rs[kRsSpecularEnable] != 0;

    // Shading, and the stages it samples.
    uint8_t sampled = 0;
    const uint32_t* stage0 = d.m_stageStates[0];
    st.pixelProgram = d.m_pixelShader ? d.m_pixelShader->program : nullptr;
    if (st.pixelProgram != nullptr)
    {
        st.shade = Shade::Program;
        sampled = st.pixelProgram->texturesSampled;
        for (int r = 0; r < kPixelConstantCount; ++r)
            for (int c = 0; c < 4; ++c)
                st.pixelConstants[r][c] = FixedFromFloat(d.m_pixelConstants[r][c]);
        // Applied after the device's constants, so a register the program defines itself overrides
        // the value set on the device.
        for (const ShaderProgram::Definition& def : st.pixelProgram->definitions)
            for (int c = 0; c < 4; ++c)
                st.pixelConstants[def.reg][c] = FixedFromFloat(def.value[c]);
        if (d.m_native && st.pixelProgram->native == NativeProgram::PsTextureDiffuse)
            st.shade = Shade::TextureDiffuse;
    }
    else
    {
        st.shade = Shade::FixedFunction;
        // Whether an operation reads the texture. The two select operations look at one argument,
        // so a texture named in the other does not count; other enabled operations look at both.
        // The mask drops modifier bits above the argument's source.
        auto uses = [&](uint32_t op, uint32_t a1, uint32_t a2)
        {
            if (op == kTopDisable) return false;
            const bool one = (a1 & 0xF) == kTaTexture;
            const bool two = (a2 & 0xF) == kTaTexture;
            return op == kTopSelectArg1 ? one : (op == kTopSelectArg2 ? two : one || two);
        };
        if (uses(stage0[kTssColourOp], stage0[kTssColourArg1], stage0[kTssColourArg2]) ||
            (stage0[kTssColourOp] != kTopDisable &&
             uses(stage0[kTssAlphaOp], stage0[kTssAlphaArg1], stage0[kTssAlphaArg2])))
            sampled = 1;
        const bool modulate = stage0[kTssColourOp] == kTopModulate && stage0[kTssAlphaOp] == kTopModulate;
        // Texture times diffuse in either order. Current counts as diffuse because nothing comes
        // before the first stage. The arguments are compared whole, so one with a modifier bit
        // does not match and stays on the general fixed-function path.
        auto pair = [](uint32_t a, uint32_t b)
        {
            return (a == kTaTexture && (b == kTaDiffuse || b == kTaCurrent)) ||
                   (b == kTaTexture && (a == kTaDiffuse || a == kTaCurrent));
        };
        // This shade does no more than multiply the texture by the diffuse colour, hence the
        // demands for no specular and for coordinate set 0, the set the attribute list below gives
        // stage 0 for this shade.
        if (d.m_native && modulate && !st.specular && pair(stage0[kTssColourArg1], stage0[kTssColourArg2]) &&
            pair(stage0[kTssAlphaArg1], stage0[kTssAlphaArg2]) && stage0[kTssTexCoordIndex] == 0)
            st.shade = Shade::TextureDiffuse;
    }

    st.stageCount = 0;
    for (int s = 0; s < 4; ++s)
    {
        Sampler& sm = st.samplers[s];
        sm = {};
        st.lodStage[s] = false;
        if (((sampled >> s) & 1) == 0) continue;
        // One past the highest sampled stage, not a count: a mask of 0101 in binary gives 3, with
        // stage 1 left as a cleared sampler.
        st.stageCount = s + 1;
        const uint32_t* ss = d.m_samplerStates[s];
        st.textures[s] = d.m_textures[s];
        // A plain pointer, valid as long as the draw's state lives because st.textures holds the
        // reference. Moving the state into m_states moves that reference along and leaves the
        // texture where it is.
        sm.texture = st.textures[s].get();
        sm.levels = sm.texture != nullptr ? sm.texture->GetLevelCount() : 0;
        sm.addressU = ss[kSsAddressU];
        sm.addressV = ss[kSsAddressV];
        sm.border = ss[kSsBorderColour];
        sm.mag = ss[kSsMagFilter];
        sm.min = ss[kSsMinFilter];
        sm.mip = ss[kSsMipFilter];
        sm.maxLevel = ss[kSsMaxMipLevel];
        // The level of detail matters only if it can change the result: by choosing between
        // differing min and mag filters, or between several mip levels.
        sm.needLod = sm.texture != nullptr && (sm.min != sm.mag || (sm.levels > 1 && sm.mip != kFilterNone));
        st.lodStage[s] = sm.needLod;
    }

    // The attributes each pixel needs.
    st.slotCount = 0;
    // Lists the attributes to interpolate, so that a simple draw pays for few. Fixed function with
    // one texture and neither specular nor fog needs 4 + 2 = 6; a general pixel program takes both
    // colours and all four coordinate sets whole, 4 + 4 + 16 = 24.
    auto need = [&](int first, int count)
    {
        for (int i = 0; i < count; ++i)
            st.slots[st.slotCount++] = first + i;
    };
    need(kAttrColour0, 4);
    const bool programReadsAll = st.shade == Shade::Program;
    if (programReadsAll || st.specular) need(kAttrColour1, 4);
    for (int s = 0; s < 4; ++s)
    {
        const int coordSet = st.shade == Shade::FixedFunction
                                 ? static_cast<int>(d.m_stageStates[0][kTssTexCoordIndex] & 3)
                                 : s;
        if (programReadsAll)
            need(kAttrTex + 4 * s, 4);
        else if (s < st.stageCount)
            need(kAttrTex + 4 * coordSet, 2);
    }
    if (st.fog) need(kAttrFog, 1);
}

// Checks the call, processes the vertices and records the primitives; pixels are painted later, by
// Flush. All checks come before anything is recorded, so a failed call leaves the recorded frame
// as it was. A draw with nothing to show succeeds.
Result Rasteriser::Draw(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                        uint32_t startIndex, uint32_t primitiveCount)
{
    uint64_t indexCount = 0;
    switch (type)
    {
    case kPrimitiveTriangleList:
        indexCount = uint64_t{primitiveCount} * 3;
        break;
    case kPrimitiveTriangleStrip:
        // A strip shares two indices between neighbours: 4 triangles take 6 indices, where a list
        // takes 12. Zero is handled apart so that an empty strip does not ask for 2.
        indexCount = primitiveCount == 0 ? 0 : uint64_t{primitiveCount} + 2;
        break;
    case kPrimitiveLineList:
        indexCount = uint64_t{primitiveCount} * 2;
        break;
    default:
        return kErrInvalidCall;
    }
    if (!d.m_inScene || !d.m_declaration || !d.m_indices || !d.m_renderTarget) return kErrInvalidCall;
    if (primitiveCount == 0) return kOk;
    const SoftwareBufferMemory& indexMemory = d.m_indices->memory;
    if (uint64_t{startIndex} + indexCount > indexMemory.Length() / 2) return kErrInvalidCall;
    if (vertexCount == 0) return kErrInvalidCall;
    const uint8_t* indexBytes = indexMemory.Data() + uint64_t{startIndex} * 2;
    auto index = [&](uint64_t i) {
        return static_cast<uint32_t>(indexBytes[2 * i]) | (static_cast<uint32_t>(indexBytes[2 * i + 1]) << 8);
    };
    // Every index is checked before the first vertex is processed, because Vertex uses it
    // unchecked as a slot and as a place in the buffers. Testing value < minIndex first keeps the
    // unsigned subtraction from wrapping.
    for (uint64_t i = 0; i < indexCount; ++i)
    {
        const uint32_t value = index(i);
        if (value < minIndex || value - minIndex >= vertexCount ||
            static_cast<int64_t>(value) + baseVertex < 0)
            return kErrInvalidCall;
    }
    // The last vertex of the range the caller declared, not of the indices really used, so a range
    // that overruns a buffer fails even if no index reaches that far.
    const int64_t lastVertex = static_cast<int64_t>(minIndex) + vertexCount - 1 + baseVertex;
    if (lastVertex < 0 || !PrepareInputs(static_cast<uint32_t>(std::min<int64_t>(lastVertex, 0xFFFFFFFF))))
        return kErrInvalidCall;
    // Placed after the checks, so that a device that is not ready still reports a bad call but
    // accepts and drops a good one.
    if (d.m_state != SoftwareDevice::State::Ready) return kOk;

    m_base = baseVertex;
    m_minIndex = minIndex;
    m_vertices.resize(vertexCount);
    m_done.assign(vertexCount, 0);
    {
        DrawState state;
        PrepareState(state);
        if (state.rx0 >= state.rx1 || state.ry0 >= state.ry1) return kOk;
        m_states.push_back(std::move(state));
    }
    // Record reads the row limits through this pointer and numbers its work by the last state.
    // Both hold only while no state is added or removed, so nothing may flush in the middle of the
    // loop below.
    m_drawing = &m_states.back();
    const size_t before = m_work.size();

    for (uint32_t p = 0; p < primitiveCount; ++p)
    {
        switch (type)
        {
        case kPrimitiveTriangleList:
            Triangle(&Vertex(index(3 * p)), &Vertex(index(3 * p + 1)), &Vertex(index(3 * p + 2)));
            break;
        case kPrimitiveTriangleStrip:
            if ((p & 1) == 0)
                Triangle(&Vertex(index(p)), &Vertex(index(p + 1)), &Vertex(index(p + 2)));
            else
                Triangle(&Vertex(index(p + 1)), &Vertex(index(p)), &Vertex(index(p + 2)));
            break;
        default:
            Line(Vertex(index(2 * p)), Vertex(index(2 * p + 1)));
            break;
        }
    }
    if (m_work.size() == before)
    {
        m_states.pop_back(); // nothing reached the screen
        return kOk;
    }
    const DrawState& drawn = m_states.back();
    // Marks what the draw uses, now that work has been recorded for the coming Flush to paint and
    // unmark. The size test follows, so a flush made here clears these marks as well.
    Hold(drawn.target.get());
    Hold(drawn.depthSurface.get());
    for (const auto& texture : drawn.textures)
        Hold(texture.get());
    if (m_work.size() >= kMostWork) Flush();
    return kOk;
}

namespace
{

constexpr float kMinW = 1.0e-5f;
constexpr float kGuard = 8.0f;
constexpr int kPlaneCount = 6;

// Signed distance to a clip plane, zero or more being inside. Plane 0 keeps w at kMinW or above so
// that Project can divide by it. The side planes stand at eight times the view's half size: with w
// = 1, x = 5 is off screen yet kept whole (8 - 5 = 3), while x = 9 gives -1 and is clipped. Few
// triangles thus need cutting, and screen coordinates stay bounded.
float PlaneDistance(const ClipVertex& v, int plane)
{
    const float x = v.pos[0], y = v.pos[1], z = v.pos[2], w = v.pos[3];
    switch (plane)
    {
    case 0:
        return w - kMinW;
    case 1:
        return z;
    case 2:
        return kGuard * w - x;
    case 3:
        return kGuard * w + x;
    case 4:
        return kGuard * w - y;
    default:
        return kGuard * w + y;
    }
}

bool Finite(const ClipVertex& v)
{
    return std::isfinite(v.pos[0]) && std::isfinite(v.pos[1]) && std::isfinite(v.pos[2]) &&
           std::isfinite(v.pos[3]);
}

void Lerp(const ClipVertex& a, const ClipVertex& b, float t, ClipVertex& out)
{
    for (int i = 0; i < 4; ++i)
        out.pos[i] = a.pos[i] + t * (b.pos[i] - a.pos[i]);
    for (int i = 0; i < kAttrCount; ++i)
        out.attr[i] = a.attr[i] + t * (b.attr[i] - a.attr[i]);
}

} // namespace

// Takes a clipped vertex to the screen. It needs w above zero, which plane 0 ensures. Attributes
// divided by w change linearly across the screen, and q is kept beside them so that the true
// values can be recovered.
void Rasteriser::Project(const ClipVertex& in, ScreenVertex& out, bool perspective) const
{
    const float q = 1.0f / in.pos[3];
    const float x = static_cast<float>(m_viewport.x) +
                    (in.pos[0] * q + 1.0f) * (static_cast<float>(m_viewport.width) * 0.5f);
    // Subtracted from 1 because clip space has y upwards and rows count downwards.
    const float y = static_cast<float>(m_viewport.y) +
                    (1.0f - in.pos[1] * q) * (static_cast<float>(m_viewport.height) * 0.5f);
    // Positions snap to sixteenths of a pixel, and the float position is then taken from the
    // snapped one so that the two agree. For x = 10.03, 160.48 + 0.5 floors to 160, which is 10.0.
    out.fx = static_cast<int64_t>(std::floor(x * 16.0f + 0.5f));
    out.fy = static_cast<int64_t>(std::floor(y * 16.0f + 0.5f));
    out.x = static_cast<float>(out.fx) / 16.0f;
    out.y = static_cast<float>(out.fy) / 16.0f;
    out.z = m_viewport.minZ + in.pos[2] * q * (m_viewport.maxZ - m_viewport.minZ);
    out.q = perspective ? q : 1.0f;
    for (int i = 0; i < kAttrCount; ++i)
        out.attr[i] = perspective ? in.attr[i] * q : in.attr[i];
}

// Clips a triangle to the planes where needed, then records the remaining convex polygon as a fan
// of triangles. Most of the work is skipped when all three corners are inside.
void Rasteriser::Triangle(const ClipVertex* a, const ClipVertex* b, const ClipVertex* c)
{
    const ClipVertex* in[3] = {a, b, c};
    bool inside = true;
    for (const ClipVertex* v : in)
        for (int p = 0; p < kPlaneCount && inside; ++p)
            inside = PlaneDistance(*v, p) >= 0.0f;
    // Two buffers take turns: poly points at the corners from the previous plane while the next
    // set is written to the other. A convex polygon gains at most one corner per plane, so three
    // corners and six planes give at most nine, well within sixteen.
    ClipVertex buffers[2][16];
    const ClipVertex* poly[16] = {a, b, c};
    int count = 3;
    if (!inside)
    {
        int which = 0;
        for (int p = 0; p < kPlaneCount && count >= 3; ++p)
        {
            ClipVertex* out = buffers[which];
            int outCount = 0;
            for (int i = 0; i < count; ++i)
            {
                const ClipVertex& s = *poly[i];
                const ClipVertex& e = *poly[(i + 1) % count];
                const float ds = PlaneDistance(s, p), de = PlaneDistance(e, p);
                if (ds >= 0.0f) out[outCount++] = s;
                // An edge that crosses the plane adds the crossing point. With ds = 3 and de = -1,
                // t is 3 / 4 = 0.75; going the other way, -1 / -4 = 0.25. As the signs differ, the
                // divisor is not zero.
                if ((ds >= 0.0f) != (de >= 0.0f) && outCount < 16)
                    Lerp(s, e, ds / (ds - de), out[outCount++]);
            }
            for (int i = 0; i < outCount; ++i)
                poly[i] = &out[i];
            count = outCount;
            which ^= 1;
        }
        if (count < 3) return;
    }
    bool perspective = false;
    for (int i = 0; i < count; ++i)
    {
        // A position that is not a number leaves nothing to draw.
        if (!Finite(*poly[i])) return;
        // One flag serves the whole polygon, since corners with and without the division by w
        // cannot be interpolated together. If every w is 1, the division would change nothing and
        // is left out.
        perspective |= poly[i]->pos[3] != 1.0f;
    }
    ScreenVertex s0, s1, s2;
    Project(*poly[0], s0, perspective);
    Project(*poly[1], s1, perspective);
    // Corner 0 is common to the whole fan: five corners give (0, 1, 2), (0, 2, 3) and (0, 3, 4),
    // which keeps the winding.
    for (int i = 2; i < count; ++i)
    {
        Project(*poly[i], s2, perspective);
        {
            const ScreenVertex v[3] = {s0, s1, s2};
            Record(Work::Kind::Triangle, perspective, v, 3);
        }
        s1 = s2;
    }
}

// Clips by narrowing the range t0 to t1 of the line that lies inside, rather than by building new
// points at each plane. The ends are worked out once, from the original vertices.
void Rasteriser::Line(const ClipVertex& a, const ClipVertex& b)
{
    float t0 = 0.0f, t1 = 1.0f;
    for (int p = 0; p < kPlaneCount; ++p)
    {
        const float da = PlaneDistance(a, p), db = PlaneDistance(b, p);
        if (da < 0.0f && db < 0.0f) return;
        // A start outside moves t0 up and an end outside moves t1 down. With da = -1 and db = 3,
        // the line enters at -1 / -4 = 0.25.
        if (da < 0.0f) t0 = std::max(t0, da / (da - db));
        if (db < 0.0f) t1 = std::min(t1, da / (da - db));
    }
    // A line can miss the volume past a corner although no single plane rejects it; it then enters
    // one plane after leaving another.
    if (t0 > t1) return;
    ClipVertex ca, cb;
    Lerp(a, b, t0, ca);
    Lerp(a, b, t1, cb);
    if (!Finite(ca) || !Finite(cb)) return;
    const bool perspective = ca.pos[3] != 1.0f || cb.pos[3] != 1.0f;
    ScreenVertex sa, sb;
    Project(ca, sa, perspective);
    Project(cb, sb, perspective);
    const ScreenVertex v[2] = {sa, sb};
    Record(Work::Kind::Line, perspective, v, 2);
}

Rasteriser::Rasteriser(SoftwareDevice& device, uint32_t threads) : d(device), m_pool(threads)
{
    // One painter for each of the pool's threads, picked by worker number in Flush, so two threads
    // do not share a painter's working data.
    m_painters.resize(m_pool.Threads());
    // Room for a busy page's frame, written through once now: a list that outgrows its room is copied whole
    // and faults fresh pages in, in the middle of the frame that first draws that much.
    m_work.resize(kWorkRoom);
    m_work.clear();
    m_states.resize(kStateRoom);
    m_states.clear();
}

Rasteriser::~Rasteriser()
{
    // Paints what is still recorded, and clears the marks that would otherwise leave surfaces and
    // textures pointing at this device.
    Flush();
}

// Marks a surface as having work of this device waiting. Work another device has waiting on it is
// flushed first, to keep the order of the calls. The mark is set after that, because a flush
// clears the marks on what it painted.
void Rasteriser::Hold(SoftwareSurface* surface)
{
    if (surface == nullptr) return;
    if (SoftwareDevice* other = surface->PendingDevice(); other != nullptr && other != &d) other->Flush();
    surface->SetPendingDevice(&d);
}

// A draw only reads its textures, but it reads them at Flush, so they are marked just as the
// surfaces are.
void Rasteriser::Hold(const SoftwareTexture* texture)
{
    if (texture == nullptr) return;
    if (SoftwareDevice* other = texture->PendingDevice(); other != nullptr && other != &d) other->Flush();
    texture->SetPendingDevice(&d);
}

// Adds one screen primitive to the current draw, unless its rows miss the draw's rectangle. Draw
// sees that m_work has not grown when all were dropped. Columns are not tested here.
void Rasteriser::Record(Work::Kind kind, bool perspective, const ScreenVertex* v, int count)
{
    // The rows a primitive can touch, with a row to spare each side for the rounding of lines and points.
    float low = v[0].y, high = v[0].y;
    for (int i = 1; i < count; ++i)
    {
        low = std::min(low, v[i].y);
        high = std::max(high, v[i].y);
    }
    const DrawState& state = *m_drawing;
    const int32_t top = std::max(state.ry0, static_cast<int32_t>(std::floor(low)) - 1);
    // The bottom row is exclusive: y from 10.2 to 14.6 gives rows 9 up to, but not including, 17,
    // before the rectangle's limits apply.
    const int32_t bottom = std::min(state.ry1, static_cast<int32_t>(std::ceil(high)) + 2);
    if (top >= bottom) return;
    Work& w = m_work.emplace_back();
    w.kind = kind;
    w.perspective = perspective;
    w.item = static_cast<uint32_t>(m_states.size() - 1);
    w.top = top;
    w.bottom = bottom;
    for (int i = 0; i < count; ++i)
        w.v[i] = v[i];
    m_rows = std::max(m_rows, bottom);
}

// Records a clear in the same list as the primitives, so it is painted in its turn between the
// draws around it. An empty rectangle leaves no work and no marks.
void Rasteriser::Clear(const ClearPiece& piece)
{
    if (piece.rect.left >= piece.rect.right || piece.rect.top >= piece.rect.bottom) return;
    Hold(piece.target.get());
    Hold(piece.depthSurface.get());
    m_clears.push_back(piece);
    Work& w = m_work.emplace_back();
    w.kind = Work::Kind::Clear;
    w.perspective = false;
    // For a clear, item is a place in m_clears; for triangles and lines it is a place in m_states.
    w.item = static_cast<uint32_t>(m_clears.size() - 1);
    w.top = piece.rect.top;
    w.bottom = piece.rect.bottom;
    m_rows = std::max(m_rows, piece.rect.bottom);
}

// Sorts the recorded work into bands of rows, paints them on the pool, then releases everything.
// Work that spans several bands is listed in each, and each band keeps the recorded order, which
// blending and depth testing depend on.
void Rasteriser::Flush()
{
    if (m_work.empty()) return;
    // Each band's work, in the order it was made.
    const int32_t bandRows = m_pool.Threads() == 1 ? m_rows : kBandRows;
    const uint32_t bandCount = static_cast<uint32_t>((m_rows + bandRows - 1) / bandRows);
    m_bands.resize(bandCount);
    for (std::vector<uint32_t>& band : m_bands)
        band.clear();
    for (uint32_t i = 0; i < m_work.size(); ++i)
    {
        const Work& w = m_work[i];
        // Rows 10 to 20 with bands of 16 start in band 0 and also enter band 1, as 16 < 20, but
        // not band 2, as 32 is past the end.
        for (int32_t band = std::max(w.top, 0) / bandRows; band * bandRows < w.bottom; ++band)
            m_bands[static_cast<size_t>(band)].push_back(i);
    }
    // Bands have no rows in common, so threads write to different rows of the target. The lists
    // are shared and emptied below, so Run must have finished all bands when it returns.
    m_pool.Run(bandCount,
               [&](uint32_t worker, uint32_t band)
               {
                   const int32_t top = static_cast<int32_t>(band) * bandRows;
                   m_painters[worker].Paint(m_work, m_bands[band], m_states, m_clears, top,
                                            std::min(top + bandRows, m_rows));
               });
    for (const DrawState& state : m_states)
    {
        state.target->SetPendingDevice(nullptr);
        if (state.depthSurface) state.depthSurface->SetPendingDevice(nullptr);
        for (const auto& texture : state.textures)
            if (texture) texture->SetPendingDevice(nullptr);
    }
    for (const ClearPiece& clear : m_clears)
    {
        if (clear.target) clear.target->SetPendingDevice(nullptr);
        if (clear.depthSurface) clear.depthSurface->SetPendingDevice(nullptr);
    }
    // Clearing keeps the lists' room for the next frame, while the states and clears let go of
    // their surfaces and textures.
    m_work.clear();
    m_states.clear();
    m_clears.clear();
    m_rows = 0;
}

Result SoftwareDevice::DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex,
                                            uint32_t vertexCount, uint32_t startIndex,
                                            uint32_t primitiveCount)
{
    // This comes before Draw's checks, so even a bad call succeeds when its target is unseen.
    if (Unseen(m_renderTarget.get())) return kOk;
    return m_rasteriser->Draw(type, baseVertex, minIndex, vertexCount, startIndex, primitiveCount);
}

// Whether drawing to the surface can be skipped: just the implicit chain's back buffer counts, and
// just while frames go unseen. Other targets are still drawn, as their contents may be used later.
bool SoftwareDevice::Unseen(const SoftwareSurface* surface) const
{
    return m_framesUnseen && surface != nullptr && m_implicit && surface == m_implicit->BackBuffer().get();
}

void SoftwareDevice::RasteriserDeleter::operator()(Rasteriser* rasteriser) const
{
    // Deleting runs the destructor, which still flushes, so the device's members that painting
    // uses must be alive at this point.
    delete rasteriser;
}

} // namespace platform::render
