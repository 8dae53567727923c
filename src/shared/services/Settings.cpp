#include "shared/services/Settings.h"

#include "platform/IniFile.h"

#include <utility>

namespace winzarv {

Settings::Settings(QString filePath) : m_filePath(std::move(filePath)) {}

void Settings::InitSettingsFile()
{
    m_settingsFile = m_filePath;
}

QString Settings::GetIni(const QString& section, const QString& key) const
{
    if (m_settingsFile.isEmpty())
        return {};
    return IniFile::read(m_settingsFile, section, key);
}

void Settings::WriteIni(const QString& section, const QString& key, const QString& value)
{
    if (m_settingsFile.isEmpty())
        return;
    if (IniFile::write(m_settingsFile, section, key, value, &m_lastWriteError))
        m_lastWriteError.clear();
}

} // namespace winzarv
