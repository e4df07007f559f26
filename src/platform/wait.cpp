#include "platform/wait.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdlib>

#include "platform/event_guard.h"
#include "platform/tick_count.h"

namespace {

// The elapsed time as the absolute difference of two tick readings.
uint32_t ElapsedSince(uint32_t start)
{
    const int64_t diff = static_cast<int32_t>(GetTickCount() - start);
    return static_cast<uint32_t>(std::llabs(diff));
}

} // namespace

void WaitMilliseconds(uint32_t ms)
{
    const uint32_t start = GetTickCount();
    EventGuard guard(kGuardPaintOnly);
    while (ElapsedSince(start) < ms) {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                                | QEventLoop::ExcludeSocketNotifiers);
        QThread::msleep(1);
    }
}
