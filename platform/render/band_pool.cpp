/*
 * Shares the numbered bands of one job among the calling thread and a fixed set of workers. Run
 * publishes the job under the mutex and raises the generation, which wakes the workers; caller and
 * workers then draw band numbers from one atomic counter until it passes the band count. Run
 * returns only after every worker has reported back, and calls to it must not overlap because the
 * job fields are shared.
 */
#include "platform/render/band_pool.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace platform::render
{

BandPool::BandPool(uint32_t threads)
{
    // A machine out of threads (a process or container limit, many programs drawing at once) leaves the pool
    // with those it got: the frame is shared among fewer, never lost to an exception out of a constructor.
    try
    {
        for (uint32_t i = 1; i < threads; ++i)
            m_workers.emplace_back([this, i] { Work(i); });
    }
    catch (const std::system_error&)
    {
    }
}

BandPool::~BandPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_start.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

void BandPool::TakeBands(uint32_t worker)
{
    for (uint32_t band = m_next.fetch_add(1, std::memory_order_relaxed); band < m_bandCount;
         band = m_next.fetch_add(1, std::memory_order_relaxed))
        (*m_work)(worker, band);
}

void BandPool::Run(uint32_t bandCount, const std::function<void(uint32_t, uint32_t)>& work)
{
    if (bandCount == 0) return;
    if (m_workers.empty() || bandCount == 1)
    {
        for (uint32_t band = 0; band < bandCount; ++band)
            work(0, band);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_work = &work;
        m_bandCount = bandCount;
        m_next.store(0, std::memory_order_relaxed);
        // Counts every worker, even one that will find no band left, so none can still be in
        // TakeBands when a later Run resets m_next.
        m_busy = static_cast<uint32_t>(m_workers.size());
        ++m_generation;
    }
    m_start.notify_all();
    TakeBands(0);
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_busy == 0; });
    m_work = nullptr;
}

void BandPool::Work(uint32_t worker)
{
    uint64_t seen = 0;
    for (;;)
    {
        {
            std::unique_lock lock(m_mutex);
            // seen starts at 0, so a worker first scheduled after Run raised the generation to 1
            // still joins that job, as m_busy expects.
            m_start.wait(lock, [&] { return m_stop || m_generation != seen; });
            if (m_stop) return;
            seen = m_generation;
        }
        TakeBands(worker);
        {
            std::lock_guard lock(m_mutex);
            --m_busy;
        }
        m_done.notify_one();
    }
}

uint32_t RenderThreadCount(uint32_t configured)
{
    if (configured != 0) return std::min(configured, 64u);
    if (const char* text = std::getenv("TOLVANE_RENDER_THREADS"); text != nullptr)
    {
        char* end = nullptr;
        const unsigned long count = std::strtoul(text, &end, 10);
        // Only a whole number counts: "8" gives 8, "200" gives 64, and "8x" falls through to the
        // core count.
        if (end != text && *end == '\0' && count > 0) return static_cast<uint32_t>(std::min(count, 64ul));
    }
    return std::clamp(std::thread::hardware_concurrency(), 1u, 64u);
}

} // namespace platform::render
