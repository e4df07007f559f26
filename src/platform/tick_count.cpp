#include "platform/tick_count.h"

#include <chrono>

namespace {

uint32_t (*g_tickSource)() = nullptr;

uint32_t RealTickCount()
{
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    // Wraps like the system tick count; callers use unsigned differences.
    return static_cast<uint32_t>(static_cast<uint64_t>(elapsed.count()));
}

} // namespace

uint32_t GetTickCount() { return g_tickSource != nullptr ? g_tickSource() : RealTickCount(); }

void SetTickSourceForTest(uint32_t (*source)()) { g_tickSource = source; }
