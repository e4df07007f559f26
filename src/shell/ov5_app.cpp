#include "shell/ov5_app.h"

#include <QGuiApplication>
#include <QSessionManager>

#include "platform/profile_settings.h"
#include "shell/animation.h"
#include "shell/main_frame.h"
#include "shell/shell_state.h"
#include "shell/window_files.h"
#include "ui/shell_hooks.h"

COv5App* g_app = nullptr;

COv5App::COv5App()
{
    g_app = this;
    wake_.setSingleShot(true);
}

COv5App::~COv5App()
{
    pump_.Stop();
    frame_.reset();
    if (g_app == this)
        g_app = nullptr;
}

bool COv5App::InitInstance()
{
    // The profile under the maker's key: the recent files (4 entries).
    recentFiles_ = ReadRecentFileList();
    ConnectShellHooks();
    frame_ = std::make_unique<CMainFrame>();
    if (frame_->OnCreate() == -1) {
        frame_.reset();
        return false;
    }
    ReadWindowParams();
    if (!frame_->RestoreWindowPlacement()) {
        frame_->move(WindowLayout.mainX, WindowLayout.mainY);
        frame_->resize(WindowLayout.mainWidth, WindowLayout.mainHeight);
        frame_->show();
    }
    frame_->update();   // the first paint asks for the first chart
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(gui, &QGuiApplication::commitDataRequest, frame_.get(),
                         [this](QSessionManager&) { frame_->OnEndSession(); });
    }
    pump_.Start([this](int32_t count) { return OnIdle(count); });
    return true;
}

bool COv5App::OnIdle(int32_t lCount)
{
    const IdleResult result = RunIdleStep(lCount);
    if (result.wakeAfterMs > 0)
        wake_.start(static_cast<int>(result.wakeAfterMs));   // its tick is a message: idle starts again
    return result.again;
}

int COv5App::ExitInstance()
{
    pump_.Stop();
    (void)WriteRecentFileList(recentFiles_);
    return 0;
}
