// COv5App: the application object. InitInstance connects the subsystems,
// creates the main frame (whose creation runs the start-up sequence),
// restores the window's rectangle and placement and starts the idle pump;
// OnIdle is the idle handler; ExitInstance writes the recent-file list.
#pragma once

#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/idle_pump.h"

class CMainFrame;

class COv5App {
public:
    COv5App();
    ~COv5App();

    // Start-up; false ends the program (the frame's creation was aborted).
    bool InitInstance();
    // The idle handler: true to be called again while the queue stays empty.
    bool OnIdle(int32_t lCount);
    // The application's exit; returns the exit code.
    int ExitInstance();

    CMainFrame* frame() const { return frame_.get(); }
    IdlePump& idlePump() { return pump_; }

private:
    IdlePump pump_;
    QTimer wake_;   // wakes the idle handler when a telescope poll falls due
    std::unique_ptr<CMainFrame> frame_;
    std::vector<std::string> recentFiles_;
};

extern COv5App* g_app;
