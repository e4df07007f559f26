#include "testsupport/generated_data.h"

#include <QDir>

#include <cstdlib>

std::string GeneratedDataFolder()
{
    const char* folder = std::getenv("ORVANTIS_GENERATED_DATA");
    return folder != nullptr ? folder : "";
}

void GeneratedDataTest::SetUp()
{
    folder_ = GeneratedDataFolder();
    if (folder_.empty())
        GTEST_SKIP() << "ORVANTIS_GENERATED_DATA is not set";
}

void GeneratedDataTest::TearDown()
{
    if (!previous_.isEmpty())
        (void)QDir::setCurrent(previous_);
    previous_.clear();
}

bool GeneratedDataTest::EnterFolder(const QString& path)
{
    if (previous_.isEmpty())
        previous_ = QDir::currentPath();
    return QDir::setCurrent(path);
}

bool GeneratedDataTest::EnterDataFolder()
{
    return EnterFolder(QString::fromLocal8Bit(folder_.c_str()));
}
