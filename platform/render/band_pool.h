#pragma once
// The software device's worker threads: made once, then handed the bands of each flushed frame. The calling
// thread works beside them and Run returns when every band is done, so a frame's memory needs no other lock.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::render
{

class BandPool
{
public:
    // threads counts the caller: 1 makes no thread and runs every band on the caller.
    explicit BandPool(uint32_t threads);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    uint32_t Threads() const { return static_cast<uint32_t>(m_workers.size()) + 1; }
    // Calls work(worker, band) once for each band below bandCount, bands taken in order by whichever thread
    // is free; worker is below Threads() and no two calls at once share it.
    void Run(uint32_t bandCount, const std::function<void(uint32_t, uint32_t)>& work);

private:
    void Work(uint32_t worker);
    void TakeBands(uint32_t worker);

    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_start;
    std::condition_variable m_done;
    uint64_t m_generation = 0;
    uint32_t m_busy = 0;
    bool m_stop = false;
    const std::function<void(uint32_t, uint32_t)>* m_work = nullptr;
    uint32_t m_bandCount = 0;
    std::atomic<uint32_t> m_next{0};
};

// The threads a device draws with: its own setting when not 0, else TOLVANE_RENDER_THREADS when set to a
// count, else one a core.
uint32_t RenderThreadCount(uint32_t configured);

} // namespace platform::render
