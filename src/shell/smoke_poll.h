// The start-up test's wait for the first chart (orvantis --smoke-test).
//
// A timer polls until a chart has been drawn and nothing is running that
// would eat what the test does next: no redraw in progress and no event
// guard in force (a slow chart's cancel probe or a wait processes events
// behind a guard that eats the close the test's Exit sends, so finishing
// there left the test waiting for ever). Then it calls finish once.
#pragma once

#include <functional>

class QObject;

inline constexpr int kSmokePollMs = 20;

// True when the first chart is in the backing image and the program is idle
// enough for the test to grab the window and exit.
bool SmokeTestMayFinish();

// Starts the poll (a timer owned by owner); finish runs once, from the event
// loop, when SmokeTestMayFinish() first holds at a tick.
void StartSmokeTestPoll(QObject* owner, std::function<void()> finish);
