#pragma once
// The software device's rasteriser, inside platform/render. Draws are taken apart as they are made (vertex
// programs, clipping, projection) and recorded with every state their pixels depend on; Flush paints the
// recorded frame band by band of rows on the device's threads. A band applies the recorded work in order and
// writes only its own rows, so the pixels are those of one thread painting it all.
#include "platform/render/band_pool.h"
#include "platform/render/software_device.h"

#include <memory>
#include <vector>

namespace platform::render
{
namespace raster
{

enum : uint32_t
{
    kRsFillModeState = 8,
    kSsAddressU = 1,
    kSsAddressV = 2,
    kSsBorderColour = 4,
    kSsMagFilter = 5,
    kSsMinFilter = 6,
    kSsMipFilter = 7,
    kSsMaxMipLevel = 9,
    kTssColourOp = 1,
    kTssColourArg1 = 2,
    kTssColourArg2 = 3,
    kTssAlphaOp = 4,
    kTssAlphaArg1 = 5,
    kTssAlphaArg2 = 6,
    kTssTexCoordIndex = 11,

    kAddressWrap = 1,
    kAddressMirror = 2,
    kAddressClamp = 3,
    kAddressBorder = 4,
    kAddressMirrorOnce = 5,
    kFilterNone = 0,
    kFilterPoint = 1,
    kFilterLinear = 2,

    kTopDisable = 1,
    kTopSelectArg1 = 2,
    kTopSelectArg2 = 3,
    kTopModulate = 4,
    kTopModulate2x = 5,
    kTopModulate4x = 6,
    kTopAdd = 7,
    kTaDiffuse = 0,
    kTaCurrent = 1,
    kTaTexture = 2,
    kTaTFactor = 3,
    kTaSpecular = 4,
    kTaComplement = 0x10,
    kTaAlphaReplicate = 0x20,
};

// Attribute slots of a vertex after its program: diffuse, specular, four texture coordinates, fog.
constexpr int kAttrColour0 = 0;
constexpr int kAttrColour1 = 4;
constexpr int kAttrTex = 8;
constexpr int kAttrFog = 24;
constexpr int kAttrCount = 25;

struct ClipVertex
{
    float pos[4];
    float attr[kAttrCount];
};

struct ScreenVertex
{
    int64_t fx; // 28.4
    int64_t fy;
    float x, y, z, q;
    float attr[kAttrCount]; // times q when the primitive is drawn with perspective
};

struct Sampler
{
    const SoftwareTexture* texture = nullptr;
    uint32_t levels = 0;
    uint32_t addressU = kAddressWrap;
    uint32_t addressV = kAddressWrap;
    uint32_t border = 0;
    uint32_t mag = kFilterPoint;
    uint32_t min = kFilterPoint;
    uint32_t mip = kFilterNone;
    uint32_t maxLevel = 0;
    bool needLod = false;
};

enum class Shade
{
    FixedFunction,
    Program,
    TextureDiffuse, // the native routine of tex t0 / mul r0, t0, v0 and of stage 0 modulating texture and
                    // diffuse
};

// Everything a draw's pixels depend on, taken when the draw is made: later state changes, and the release of
// what it drew with, cannot reach it.
struct DrawState
{
    std::shared_ptr<SoftwareSurface> target;
    std::shared_ptr<SoftwareSurface> depthSurface;
    std::shared_ptr<const SoftwareTexture> textures[4];
    std::shared_ptr<const ShaderProgram> pixelProgram;
    Shade shade = Shade::FixedFunction;
    bool native = true;
    bool wide = false; // the native spans may take eight pixels at a time (AVX2)
    int32_t pixelConstants[kPixelConstantCount][4]{};
    float floatConstants[32][4]{}; // as the device holds them, for 2.0 programs
    uint32_t stage0[kTextureStageStateCount]{};
    Sampler samplers[4];
    int stageCount = 0; // stages that sample
    int slots[kAttrCount]{};
    int slotCount = 0;
    bool lodStage[4]{};
    int32_t rx0 = 0, ry0 = 0, rx1 = 0, ry1 = 0; // the pixels it may write: viewport, scissor, surfaces
    uint32_t cull = 1;
    uint32_t fill = 3;
    bool depth = false;
    bool depthWrite = false;
    uint32_t depthFunc = 4;
    bool alphaTest = false;
    uint32_t alphaFunc = 8;
    uint32_t alphaRef = 0;
    bool blend = false;
    uint32_t srcBlend = 2;
    uint32_t destBlend = 1;
    bool fog = false;
    int32_t fogColour[3]{};
    bool specular = false;
    bool opaqueTarget = true;
    int32_t tfactor[4]{};
};

// A clear of one rectangle.
struct ClearPiece
{
    std::shared_ptr<SoftwareSurface> target;       // null when the colour is kept
    std::shared_ptr<SoftwareSurface> depthSurface; // null when depth and stencil are kept
    Rect rect;
    uint32_t flags;
    uint32_t colour;
    uint32_t depthWord;
    uint32_t stencil;
};

// One recorded piece of work, in the order it was made, with the rows it may touch.
struct Work
{
    enum class Kind : uint8_t
    {
        Triangle,
        Line,
        Clear,
    };
    Kind kind;
    bool perspective;
    uint32_t item;       // the draw state, or the clear piece
    int32_t top, bottom; // rows [top, bottom)
    ScreenVertex v[3];
};

// Pixels a span takes at a time through its stages.
constexpr int kSpanChunk = 64;

// Paints recorded work into one band of rows; one painter a thread, each with its own scratch, on cache lines
// of its own (a neighbour's writes would otherwise stall the reads of its inner loops).
class alignas(64) Painter
{
public:
    // Paints rows [top, bottom) with the given pieces of work, in order.
    void Paint(const std::vector<Work>& work, const std::vector<uint32_t>& pieces,
               const std::vector<DrawState>& states, const std::vector<ClearPiece>& clears, int32_t top,
               int32_t bottom);

private:
    // A solid triangle made ready to walk: its planes over the snapped positions from its first vertex, its
    // rows and columns, and its edges, each with its row bound carried from row to row.
    struct TriangleWalk
    {
        struct Edge
        {
            int64_t ax, ay, dx, dy, bias;
            int64_t quotient, remainder, divisor, stepQuotient, stepRemainder;
        };
        const ScreenVertex* v0;
        bool perspective;
        bool anyLod;
        int fast; // FastSpanKind
        float zx, zy, qx, qy;
        float ax[kAttrCount], ay[kAttrCount];
        int yStart, yEnd, xStart, xEnd;
        Edge edges[3];
    };

    void Bind(const DrawState& state, int32_t top, int32_t bottom);
    // Sets up a triangle to fill, or draws its points or lines by the fill mode; false when there is
    // nothing to fill. v1 and v2 may be swapped; t refers to v0.
    bool Prepare(ScreenVertex& v0, ScreenVertex& v1, ScreenVertex& v2, bool perspective, TriangleWalk& t);
    // The span [lo, hi] of row py, rows taken in order from yStart.
    void RowBounds(TriangleWalk& t, int py, int64_t& lo, int64_t& hi) const;
    void PaintRow(const TriangleWalk& t, int py, int64_t lo, int64_t hi);
    // Any span of the native routines the textured span does not take (perspective, depth, fog, level
    // choice, alpha test, any shading): Pixel's steps taken stage by stage over a chunk of pixels, four or
    // eight at a time, with Pixel's arithmetic lane by lane.
    void GeneralRow(const TriangleWalk& t, int py, int64_t lo, int64_t hi);
    bool SamePlanes(const TriangleWalk& s, const TriangleWalk& t) const;
    void RasterTriangle(ScreenVertex v0, ScreenVertex v1, ScreenVertex v2, bool perspective);
    // Two triangles of one draw, in order.
    void RasterPair(const Work& first, const Work& second);
    void RasterLine(const ScreenVertex& a, const ScreenVertex& b, bool perspective);
    void Pixel(int x, int y, float z, const float* attr, const float* lod);
    // The native span of textured, coloured pixels without depth, alpha test, fog or level selection, as
    // most of the user interface draws; the same arithmetic as Pixel, without its decisions per pixel.
    int FastSpanKind(bool perspective, bool anyLod) const;
    template <bool kLinear, uint32_t kAddress, bool kBlend>
    void TextureDiffuseSpan(int y, int64_t lo, int64_t hi, float x0, float rowTerms[], const float* base,
                            const float* ax);
    // The pixel's colour by the draw's shading, before its clamp to [0, 256].
    void ShadeColour(const float* attr, const float* lod, int32_t* colour) const;
    void ShadeFixedFunction(const float* attr, const float* lod, int32_t* colour) const;
    void Arg(uint32_t arg, const int32_t* diffuse, const int32_t* specular, const int32_t* texture,
             int32_t* out) const;

    const DrawState* m_s = nullptr;
    SoftwareSurface* m_target = nullptr;
    SoftwareSurface* m_depthSurface = nullptr;
    int32_t m_rx0 = 0, m_ry0 = 0, m_rx1 = 0, m_ry1 = 0; // the draw's pixels within the band
    // The textured span's blended texel columns of the chunk of pixels in hand (four floats each, or four
    // planes of one channel each), and the texels they blend when the columns need addressing.
    std::vector<float> m_columns;
    std::vector<uint32_t> m_columnTexels;

public:
    // The general span's values of the chunk of pixels in hand, a plane of each (raster_painter.cpp).
    struct alignas(32) SpanPlanes
    {
        float attr[kAttrCount][kSpanChunk];
        float lod[4][kSpanChunk];
        int32_t depth[kSpanChunk];     // the pixels' depths
        int32_t live[kSpanChunk];      // -1 while the pixel is still drawn
        int32_t colour[4][kSpanChunk]; // r, g, b, a in fixed point
        uint32_t targetWords[kSpanChunk];
        uint32_t depthWords[kSpanChunk];
    };

private:
    SpanPlanes m_planes;
};

void PaintClear(const ClearPiece& clear, int32_t top, int32_t bottom);

// Whether this CPU runs the eight-pixel (AVX2) spans; asked once.
bool CpuHasWideSpans();

int64_t FloorDiv(int64_t a, int64_t b);
int64_t CeilDiv(int64_t a, int64_t b);
int32_t FixedFromUnit(float v);

} // namespace raster

class Rasteriser
{
public:
    Rasteriser(SoftwareDevice& device, uint32_t threads);
    ~Rasteriser();

    Result Draw(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                uint32_t startIndex, uint32_t primitiveCount);
    void Clear(const raster::ClearPiece& piece);
    // Paints everything recorded; every surface and texture it touched is then free.
    void Flush();
    bool Pending() const { return !m_work.empty(); }
    uint32_t Threads() const { return m_pool.Threads(); }

private:
    struct Fetch
    {
        int reg; // v register, or the fixed-function slot
        const uint8_t* data;
        uint32_t stride;
        uint8_t type;
    };

    bool PrepareInputs(uint32_t lastVertex);
    const raster::ClipVertex& Vertex(uint32_t index);
    void PrepareState(raster::DrawState& s);
    void Triangle(const raster::ClipVertex* a, const raster::ClipVertex* b, const raster::ClipVertex* c);
    void Line(const raster::ClipVertex& a, const raster::ClipVertex& b);
    void Project(const raster::ClipVertex& in, raster::ScreenVertex& out, bool perspective) const;
    void Record(raster::Work::Kind kind, bool perspective, const raster::ScreenVertex* v, int count);
    void Hold(SoftwareSurface* surface);
    void Hold(const SoftwareTexture* texture);

    SoftwareDevice& d;
    std::vector<Fetch> m_fetches;
    std::vector<raster::ClipVertex> m_vertices;
    std::vector<uint8_t> m_done;
    int32_t m_base = 0;
    uint32_t m_minIndex = 0;
    Viewport m_viewport{};
    const raster::DrawState* m_drawing = nullptr; // the draw being taken apart

    // A frame of the interface's busiest list pages records about 3,500 pieces of work in 200 states.
    static constexpr size_t kWorkRoom = 8192;
    static constexpr size_t kStateRoom = 512;
    std::vector<raster::Work> m_work;
    std::vector<raster::DrawState> m_states;
    std::vector<raster::ClearPiece> m_clears;
    int32_t m_rows = 0;                         // the rows the recorded work may touch
    std::vector<std::vector<uint32_t>> m_bands; // the work each band touches
    BandPool m_pool;
    std::vector<raster::Painter> m_painters;
};

} // namespace platform::render
