/*
 * Lets a repeating timer test the drawing state at each tick, and at the first tick that passes
 * stops the timer and runs the caller's finish.
 */
#include "shell/smoke_poll.h"

#include <QTimer>

#include "chart/chart_layers.h"
#include "chart/render_pass.h"
#include "platform/event_guard.h"

bool SmokeTestMayFinish()
{
    return g_offscreenValid != 0 && !g_chartImage.isNull() && g_renderInProgress == 0 && !InsideEventGuard();
}

void StartSmokeTestPoll(QObject* owner, std::function<void()> finish)
{
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, finish = std::move(finish)] {
        if (!SmokeTestMayFinish())
            return;   // tried again at the next tick
        // Stopped before finish runs, so a finish that processes events cannot be entered again by
        // a later tick.
        poll->stop();
        finish();
    });
    poll->start(kSmokePollMs);
}
