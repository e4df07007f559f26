// Shared main of every test executable: no display, a fresh program folder,
// and a QApplication so that drawing, widgets and dialogs work offscreen.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/program_folder.h"
#include "testsupport/globals_reset.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    setenv("ORVANTIS_HOME", home.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (InitProgramFolder() != kFolderOk)
        return 2;
    ResetGlobalsForTest();
    return RUN_ALL_TESTS();
}
