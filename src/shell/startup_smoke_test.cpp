// Starts the real program on the offscreen platform in a fresh program
// folder, lets it draw its first chart, and checks what it leaves behind: a
// screenshot that is not blank and the settings files of a normal exit.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "testsupport/globals_reset.h"

namespace {

TEST(StartupSmokeTest, StartsDrawsTheFirstChartAndExitsThroughTheNormalPath)
{
    ResetGlobalsForTest();
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../../orvantis");
    if (!QFile::exists(program))
        GTEST_SKIP() << "the program is not built beside the tests";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // A global parameter file, written by the program's own writer, that
    // saves at exit without asking (no one answers a question offscreen).
    SetGlobalFileDefaults();
    GlobalParams.exitSaveMode = 1;
    const std::vector<uint8_t> bytes = EncodeGlobalParams();
    QFile global(home.filePath(QStringLiteral("global.ovp")));
    ASSERT_TRUE(global.open(QIODevice::WriteOnly));
    ASSERT_EQ(global.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
              static_cast<qint64>(bytes.size()));
    global.close();

    const QString png = QCoreApplication::applicationDirPath() + QStringLiteral("/smoke_first_chart.png");
    QFile::remove(png);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANTIS_HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home.path());
    process.start(program, {QStringLiteral("--smoke-test=") + png});
    ASSERT_TRUE(process.waitForStarted(10000));
    const bool finished = process.waitForFinished(120000);
    if (!finished)
        process.kill();
    ASSERT_TRUE(finished) << "the program did not exit";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    EXPECT_TRUE(output.contains(QStringLiteral("first chart after"))) << output.toStdString();
    std::printf("%s", output.toLocal8Bit().constData());

    // The screenshot shows a chart: many colours, not one background.
    QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    QSet<QRgb> colours;
    for (int y = shot.height() / 3; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 3);

    // The exit wrote the settings and the profile.
    for (const char* name : {"default.ovi", "global.ovp", "windparm.ovp", "movedlabels.ovp"})
        EXPECT_TRUE(QFile::exists(home.filePath(QString::fromLatin1(name)))) << name;
    const QStringList profiles = QDir(home.filePath(QStringLiteral("config/TVN Software"))).entryList(QDir::Files);
    EXPECT_FALSE(profiles.isEmpty()) << "the window placement is kept in the profile";
}

} // namespace
