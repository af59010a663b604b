/*
 * Filters device state, so that a value queued in a block is sent only when it differs from the
 * one last recorded for the device. One shared set of caches holds an entry for each render,
 * sampler and stage state, and an entry sits in one list at a time: idle, active, or that of the
 * block that queued it. Setting a state moves its entry into the block; Apply sends the
 * differences and moves the entries to the active list. The default tables must be filled before
 * the caches are reset, because the reset copies them.
 */
#include "engine/render/qr_state_block.h"

#include "engine/core/q_assert.h"
#include "engine/render/src/pc/qr_module.h"
#include "platform/render/device.h"

namespace Quarry_lib
{
namespace
{

constexpr int32_t kScissorTestEnable = 174; // owned by the scissor functions, never sent from here

struct sCaches
{
    uint32_t renderDefaults[kqrRenderStateCount] = {};
    uint32_t samplerDefaults[kqrSamplerStateCount] = {};
    uint32_t stageDefaults[kqrStageStateCount] = {};
    qrStateEntry renderEntries[kqrRenderStateCount];
    qrStateEntry samplerEntries[kqrSamplerCount][kqrSamplerStateCount];
    qrStateEntry stageEntries[kqrStageCount][kqrStageStateCount];
    qrStateCache render;
    qrStateCache samplers[kqrSamplerCount];
    qrStateCache stages[kqrStageCount];

    sCaches()
    {
        Link(render, renderEntries, kqrRenderStateCount, renderDefaults);
        for (int32_t i = 0; i < kqrSamplerCount; ++i)
            Link(samplers[i], samplerEntries[i], kqrSamplerStateCount, samplerDefaults);
        for (int32_t i = 0; i < kqrStageCount; ++i)
            Link(stages[i], stageEntries[i], kqrStageStateCount, stageDefaults);
    }
    // Entries hold addresses of list heads inside this object, so the links of a copy would lead
    // back into the original.
    sCaches(const sCaches&) = delete;

    static void Link(qrStateCache& cache, qrStateEntry* entries, int32_t count, const uint32_t* defaults)
    {
        cache.entries = entries;
        cache.count = count;
        // One table serves all samplers and one all stages, so a default cannot differ from one
        // sampler to the next.
        cache.defaults = defaults;
        // Pushed from the last, so the idle list runs in state order.
        for (int32_t i = count - 1; i >= 0; --i)
        {
            entries[i].state = i;
            entries[i].next = cache.idle;
            if (cache.idle != nullptr) cache.idle->link = &entries[i].next;
            entries[i].link = &cache.idle;
            cache.idle = &entries[i];
        }
    }
};

sCaches& Caches()
{
    static sCaches caches;
    return caches;
}

// link holds the address of the pointer that leads to this entry, either a list head or the
// previous entry's next, so removal needs no search. The entry must be in a list, or link is null.
void Unlink(qrStateEntry* entry)
{
    *entry->link = entry->next;
    if (entry->next != nullptr) entry->next->link = entry->link;
    entry->next = nullptr;
    entry->link = nullptr;
}

void Push(qrStateEntry*& head, qrStateEntry* entry)
{
    entry->next = head;
    if (head != nullptr) head->link = &entry->next;
    entry->link = &head;
    head = entry;
}

enum class eFamily
{
    Render,
    Sampler,
    Stage,
};

// Without a device the value is dropped, although the caller has already recorded it as the
// device's; ResetStateCaches sets the records right once a device exists.
void Send(eFamily family, int32_t index, const qrStateEntry& entry, uint32_t value)
{
    platform::render::Device* device = qrModule().device.get();
    if (device == nullptr) return;
    switch (family)
    {
    case eFamily::Render:
        if (entry.state != kScissorTestEnable)
            device->SetRenderState(static_cast<uint32_t>(entry.state), value);
        break;
    case eFamily::Sampler:
        device->SetSamplerState(static_cast<uint32_t>(index), static_cast<uint32_t>(entry.state), value);
        break;
    case eFamily::Stage:
        device->SetTextureStageState(static_cast<uint32_t>(index), static_cast<uint32_t>(entry.state), value);
        break;
    }
}

// With force, active states that the block does not set go back to default first; without it they
// keep their values and the block adds to them. Example: default 1, device 5. If the block queues
// 5, nothing is sent; if it leaves the state out, force sends 1. The block's list is empty
// afterwards.
void ApplyCache(qrStateCache& cache, qrStateEntry*& block, eFamily family, int32_t index, bool force)
{
    if (force)
    {
        while (qrStateEntry* entry = cache.active)
        {
            const uint32_t def = cache.defaults[entry->state];
            if (entry->deviceValue != def)
            {
                entry->deviceValue = def;
                Send(family, index, *entry, def);
            }
            Unlink(entry);
            Push(cache.idle, entry);
        }
    }
    while (qrStateEntry* entry = block)
    {
        Unlink(entry);
        Push(cache.active, entry);
        if (entry->queuedValue != entry->deviceValue)
        {
            entry->deviceValue = entry->queuedValue;
            Send(family, index, *entry, entry->queuedValue);
        }
    }
}

// A block that dies without Apply has to hand its entries back, since their links point at list
// heads inside the block. Nothing is sent.
void ReturnAll(qrStateCache& cache, qrStateEntry*& block)
{
    while (qrStateEntry* entry = block)
    {
        Unlink(entry);
        Push(entry->queuedValue == cache.defaults[entry->state] ? cache.idle : cache.active, entry);
    }
}

// The entry is taken from whatever list holds it, even another block's, which then no longer sets
// that state. Setting a state twice in one block keeps one entry with the last value.
void Queue(qrStateEntry*& head, qrStateEntry& entry, uint32_t value)
{
    Unlink(&entry);
    Push(head, &entry);
    entry.queuedValue = value;
}

// Changes only the record of what the device holds; lists and queued values stay as they are.
void ResetCache(qrStateCache& cache)
{
    for (int32_t i = 0; i < cache.count; ++i)
        cache.entries[i].deviceValue = cache.defaults[i];
}

} // namespace

void qrStateCache_Build()
{
    Caches();
}

uint32_t* qrStateCache_RenderDefaults()
{
    return Caches().renderDefaults;
}

uint32_t* qrStateCache_SamplerDefaults()
{
    return Caches().samplerDefaults;
}

uint32_t* qrStateCache_StageDefaults()
{
    return Caches().stageDefaults;
}

qrStateBlock::~qrStateBlock()
{
    sCaches& caches = Caches();
    ReturnAll(caches.render, m_render);
    for (int32_t i = 0; i < kqrSamplerCount; ++i)
        ReturnAll(caches.samplers[i], m_samplers[i]);
    for (int32_t i = 0; i < kqrStageCount; ++i)
        ReturnAll(caches.stages[i], m_stages[i]);
}

// A state out of range is reported and ignored, so it never indexes the entry table.
void qrStateBlock::SetRenderState(int32_t state, uint32_t value)
{
    if (state < 0 || state >= kqrRenderStateCount)
    {
        qASSERT(state >= 0 && state < kqrRenderStateCount);
        return;
    }
    Queue(m_render, Caches().renderEntries[state], value);
}

void qrStateBlock::SetSamplerState(int32_t sampler, int32_t type, uint32_t value)
{
    if (sampler < 0 || sampler >= kqrSamplerCount || type < 0 || type >= kqrSamplerStateCount)
    {
        qASSERT(sampler >= 0 && sampler < kqrSamplerCount && type >= 0 && type < kqrSamplerStateCount);
        return;
    }
    Queue(m_samplers[sampler], Caches().samplerEntries[sampler][type], value);
}

void qrStateBlock::SetTextureStageState(int32_t stage, int32_t type, uint32_t value)
{
    if (stage < 0 || stage >= kqrStageCount || type < 0 || type >= kqrStageStateCount)
    {
        qASSERT(stage >= 0 && stage < kqrStageCount && type >= 0 && type < kqrStageStateCount);
        return;
    }
    Queue(m_stages[stage], Caches().stageEntries[stage][type], value);
}

void qrStateBlock::Apply()
{
    sCaches& caches = Caches();
    ApplyCache(caches.render, m_render, eFamily::Render, 0, m_force);
    for (int32_t i = 0; i < kqrSamplerCount; ++i)
        ApplyCache(caches.samplers[i], m_samplers[i], eFamily::Sampler, i, m_force);
    for (int32_t i = 0; i < kqrStageCount; ++i)
        ApplyCache(caches.stages[i], m_stages[i], eFamily::Stage, i, m_force);
    // Force counts for one Apply; later ones only add to what is active.
    m_force = false;
}

namespace qRender
{

void ResetRenderStateCache()
{
    ResetCache(Caches().render);
}

void ResetSamplerStateCaches()
{
    for (qrStateCache& cache : Caches().samplers)
        ResetCache(cache);
}

void ResetTextureStageStateCaches()
{
    for (qrStateCache& cache : Caches().stages)
        ResetCache(cache);
}

void ResetStateCaches()
{
    ResetRenderStateCache();
    ResetSamplerStateCaches();
    ResetTextureStageStateCaches();
    // The recorded defaults come from a device without a depth buffer; a device with one starts with the
    // depth test on. Bring every state the device holds otherwise to the recorded default, so the cache's
    // idea of the device is true and a block that turns the depth test off reaches it. (Texture stages are
    // left alone: their defaults differ from stage to stage, and the recorded ones are stage 0's.)
    platform::render::Device* device = qrModule().device.get();
    if (device == nullptr) return;
    sCaches& caches = Caches();
    for (int32_t s = 0; s < kqrRenderStateCount; ++s)
    {
        uint32_t value = 0;
        // States the device gives no answer for are skipped, and so is the scissor test, which has
        // its own functions.
        if (s != kScissorTestEnable && device->GetRenderState(static_cast<uint32_t>(s), value) == 0 &&
            value != caches.renderDefaults[s])
            device->SetRenderState(static_cast<uint32_t>(s), caches.renderDefaults[s]);
    }
    for (int32_t sampler = 0; sampler < kqrSamplerCount; ++sampler)
        for (int32_t t = 0; t < kqrSamplerStateCount; ++t)
        {
            uint32_t value = 0;
            if (device->GetSamplerState(static_cast<uint32_t>(sampler), static_cast<uint32_t>(t), value) ==
                    0 &&
                value != caches.samplerDefaults[t])
                device->SetSamplerState(static_cast<uint32_t>(sampler), static_cast<uint32_t>(t),
                                        caches.samplerDefaults[t]);
        }
}

// Answers the value recorded at the last Apply or reset, not one still queued in a block. Out of
// range gives 0, which can also be a real value.
uint32_t GetCachedRenderState(int32_t state)
{
    if (state < 0 || state >= kqrRenderStateCount) return 0;
    return Caches().renderEntries[state].deviceValue;
}

} // namespace qRender

} // namespace Quarry_lib
