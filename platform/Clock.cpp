#include "Clock.h"

#include <atomic>
#include <ctime>

int64_t CSystemClock::Seconds() const
{
    return static_cast<int64_t>(std::time(nullptr));
}

uint32_t CSystemClock::TickCount() const
{
    // Milliseconds of the monotonic clock, cut to 32 bits so the count wraps as the tick
    // count of the system does (about every 49.7 days).
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

void CTestClock::AdvanceMs(uint32_t ms)
{
    m_dwTick += ms; // wraps like the real tick count
    const uint64_t total = static_cast<uint64_t>(m_dwMsRemainder) + ms;
    m_nSeconds += static_cast<int64_t>(total / 1000u);
    m_dwMsRemainder = static_cast<uint32_t>(total % 1000u);
}

namespace {
std::atomic<const CClock*> g_pClock{nullptr};
} // namespace

namespace Platform {

const CClock& Clock()
{
    static const CSystemClock systemClock;
    if (const CClock* clock = g_pClock.load(std::memory_order_acquire))
        return *clock;
    return systemClock;
}

void SetClock(const CClock* clock)
{
    g_pClock.store(clock, std::memory_order_release);
}

} // namespace Platform
