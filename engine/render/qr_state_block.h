// The renderer's cache of the device's render, sampler and texture-stage states, and the state blocks that
// queue changes for one draw: applying a block sends only what differs from the cached device value; a forced
// apply first returns whatever earlier blocks left changed to its recorded default.
#pragma once

#include <cstdint>

namespace Quarry_lib
{

struct qrStateEntry
{
    int32_t state = 0;
    uint32_t deviceValue = 0;
    uint32_t queuedValue = 0;
    qrStateEntry* next = nullptr;
    qrStateEntry** link = nullptr; // the pointer that points at this entry
};

// Entries of one family (render states, one sampler's states or one stage's states). Every entry sits in
// exactly one list: the active list (may differ from its default), the idle list, or one block's list.
struct qrStateCache
{
    qrStateEntry* active = nullptr;
    qrStateEntry* idle = nullptr;
    qrStateEntry* entries = nullptr;
    int32_t count = 0;
    const uint32_t* defaults = nullptr; // the recorded default of each state number
};

inline constexpr int32_t kqrRenderStateCount = 210;
inline constexpr int32_t kqrSamplerStateCount = 14;
inline constexpr int32_t kqrStageStateCount = 33;
inline constexpr int32_t kqrSamplerCount = 16;
inline constexpr int32_t kqrStageCount = 8;

class qrStateBlock
{
public:
    explicit qrStateBlock(bool force = false) : m_force(force) {}
    qrStateBlock(const qrStateBlock&) = delete;
    qrStateBlock& operator=(const qrStateBlock&) = delete;
    // Hands every entry back to its cache (idle when its queued value is the default); sends nothing.
    ~qrStateBlock();

    void ForceAll() { m_force = true; }
    // States outside their table (a state beyond 209, a sampler beyond 15, a stage beyond 7, a type beyond 13
    // or 32) have no entry: the call is asserted and ignored.
    void SetRenderState(int32_t state, uint32_t value);
    void SetSamplerState(int32_t sampler, int32_t type, uint32_t value);
    void SetTextureStageState(int32_t stage, int32_t type, uint32_t value);
    // Render states, then samplers 0 to 15, then stages 0 to 7; then the force flag is cleared.
    void Apply();

private:
    qrStateEntry* m_render = nullptr;
    qrStateEntry* m_samplers[kqrSamplerCount] = {};
    qrStateEntry* m_stages[kqrStageCount] = {};
    bool m_force;
};

namespace qRender
{
// Every cached device value becomes its recorded default (a new or reset device starts there); lists stay.
void ResetRenderStateCache();
void ResetSamplerStateCaches();
void ResetTextureStageStateCaches();
void ResetStateCaches();
// The cached device value, for tests and diagnostics; 0 for a state outside the tables.
uint32_t GetCachedRenderState(int32_t state);
} // namespace qRender

// The recorded defaults (filled by qRender::Init from a throw-away device).
uint32_t* qrStateCache_RenderDefaults();
uint32_t* qrStateCache_SamplerDefaults();
uint32_t* qrStateCache_StageDefaults();
// Numbers every entry and links it into its cache's idle list; the start-up order runs it once.
void qrStateCache_Build();

} // namespace Quarry_lib
