#include "platform/profile_settings.h"

#include <QSettings>
#include <QString>
#include <algorithm>
#include <memory>

namespace {

std::string g_profileFile;   // empty: the user's profile

std::unique_ptr<QSettings> OpenProfile()
{
    if (!g_profileFile.empty())
        return std::make_unique<QSettings>(QString::fromStdString(g_profileFile), QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QString::fromLatin1(kProfileOrganisation),
                                       QString::fromLatin1(kProfileApplication));
}

QString Key(const char* section, const char* entry)
{
    return QString::fromLatin1(section) + QLatin1Char('/') + QString::fromLatin1(entry);
}

bool Sync(QSettings& settings)
{
    settings.sync();
    return settings.status() == QSettings::NoError;
}

constexpr char kRecentSection[] = "Recent File List";

} // namespace

int32_t GetProfileInt(const char* section, const char* entry, int32_t defaultValue)
{
    auto settings = OpenProfile();
    const QVariant value = settings->value(Key(section, entry));
    if (!value.isValid())
        return defaultValue;
    bool ok = false;
    const int32_t number = value.toInt(&ok);
    return ok ? number : defaultValue;
}

bool WriteProfileInt(const char* section, const char* entry, int32_t value)
{
    auto settings = OpenProfile();
    settings->setValue(Key(section, entry), value);
    return Sync(*settings);
}

std::string GetProfileString(const char* section, const char* entry, const std::string& defaultValue)
{
    auto settings = OpenProfile();
    const QVariant value = settings->value(Key(section, entry));
    if (!value.isValid())
        return defaultValue;
    return value.toString().toLocal8Bit().toStdString();
}

bool WriteProfileString(const char* section, const char* entry, const std::string& value)
{
    auto settings = OpenProfile();
    settings->setValue(Key(section, entry), QString::fromLocal8Bit(value.data(), static_cast<qsizetype>(value.size())));
    return Sync(*settings);
}

QByteArray GetProfileBinary(const char* section, const char* entry)
{
    auto settings = OpenProfile();
    return settings->value(Key(section, entry)).toByteArray();
}

bool WriteProfileBinary(const char* section, const char* entry, const QByteArray& value)
{
    auto settings = OpenProfile();
    settings->setValue(Key(section, entry), value);
    return Sync(*settings);
}

std::vector<std::string> ReadRecentFileList()
{
    auto settings = OpenProfile();
    std::vector<std::string> paths;
    for (int i = 1; i <= kRecentFileSlots; ++i) {
        const QString path = settings->value(Key(kRecentSection, ("File" + std::to_string(i)).c_str()))
                                 .toString();
        if (!path.isEmpty())
            paths.push_back(path.toStdString());
    }
    return paths;
}

bool WriteRecentFileList(const std::vector<std::string>& paths)
{
    auto settings = OpenProfile();
    for (int i = 1; i <= kRecentFileSlots; ++i) {
        const QString key = Key(kRecentSection, ("File" + std::to_string(i)).c_str());
        if (static_cast<size_t>(i) <= paths.size())
            settings->setValue(key, QString::fromStdString(paths[static_cast<size_t>(i - 1)]));
        else
            settings->remove(key);
    }
    return Sync(*settings);
}

void AddToRecentFileList(std::vector<std::string>* list, const std::string& path)
{
    list->erase(std::remove(list->begin(), list->end(), path), list->end());
    list->insert(list->begin(), path);
    if (list->size() > static_cast<size_t>(kRecentFileSlots))
        list->resize(static_cast<size_t>(kRecentFileSlots));
}

void SetProfileFileForTest(const std::string& iniPath) { g_profileFile = iniPath; }
