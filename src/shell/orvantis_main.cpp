// Orvantis: the main program.
//
// --smoke-test=<png>: after the first chart, save the window as a PNG, print
// the time it took (the splash minimum left out) and exit through the normal
// close path. Used by the start-up test; it asks nothing of the user.
#include <QApplication>
#include <QMessageBox>
#include <clocale>
#include <cstdio>

#include "platform/program_folder.h"
#include "platform/tick_count.h"
#include "shell/main_frame.h"
#include "shell/ov5_app.h"
#include "shell/smoke_poll.h"

namespace {

// Waits for the first chart, grabs the window, and closes through Exit.
void RunSmokeTest(COv5App* app, const QString& pngPath, uint32_t startTick)
{
    StartSmokeTestPoll(app->frame(), [app, pngPath, startTick] {
        const uint32_t elapsed = GetTickCount() - startTick - g_splashWaitMs;
        std::printf("first chart after %u ms (splash minimum left out)\n", elapsed);
        std::fflush(stdout);
        (void)app->frame()->grab().save(pngPath, "PNG");
        (void)app->frame()->SendCommand(kCmdExit);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Qt takes the locale from the environment; numbers in files and on the
    // chart are always written with a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Orvantis"));
    if (InitProgramFolder() != kFolderOk) {
        QMessageBox::critical(nullptr, QStringLiteral("Orvantis"),
                              QStringLiteral("Cannot create or open the program folder\n%1")
                                  .arg(QString::fromStdString(ResolveProgramFolderPath())));
        return 1;
    }
    const uint32_t startTick = GetTickCount();
    QString smokePng;
    for (const QString& arg : QApplication::arguments())
        if (arg.startsWith(QStringLiteral("--smoke-test=")))
            smokePng = arg.mid(13);
    COv5App app;
    if (!app.InitInstance())
        return 0;
    if (!smokePng.isEmpty())
        RunSmokeTest(&app, smokePng, startTick);
    const int code = QApplication::exec();
    const int exitCode = app.ExitInstance();
    return code != 0 ? code : exitCode;
}
