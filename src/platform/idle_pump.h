// The idle pump: work that runs while the event queue is empty.
//
// When Qt's event loop is about to wait for events (the dispatcher's
// aboutToBlock), the pump starts a zero-interval timer and calls the handler
// once per turn of the loop with the idle count 0, 1, 2, ... for as long as
// the handler returns true and nothing else arrives. When the handler returns
// false the pump rests until a message arrives: user input, a close, a timer
// of the program, or a command noted with NoteMessage. A message puts the
// count back to 0, and idle calls start again when the queue next runs dry.
// Painting and the pump's own timer are not messages.
//
// While an EventGuard is in force (a wait or a cancel probe) the pump makes
// no calls. One pump serves the program; tests drive the three steps
// (OnAboutToBlock, OnIdleTimer, NoteMessage) directly or through the loop.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

class IdlePump : public QObject {
public:
    // Returns true to be called again while the queue stays empty.
    using IdleHandler = std::function<bool(int32_t idleCount)>;

    IdlePump();
    ~IdlePump() override;

    // Connects the pump to the application's event loop.
    void Start(IdleHandler handler);
    void Stop();

    // The loop is about to wait: start idle calls unless the pump rests.
    void OnAboutToBlock();
    // One idle call; stops the timer and rests when the handler says false.
    void OnIdleTimer();
    // A message arrived: back to count 0, idle calls resume when idle again.
    void NoteMessage();

    int32_t idleCount() const { return idleCount_; }
    bool resting() const { return resting_; }
    bool timerActive() const { return timer_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IdleHandler handler_;
    QTimer timer_;
    QMetaObject::Connection blockConnection_;
    int32_t idleCount_ = 0;
    bool resting_ = false;
    bool started_ = false;
};
