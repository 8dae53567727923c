/*
 * Reads and writes the settings through IniFile, with m_settingsFile as the switch: it stays empty
 * until InitSettingsFile copies m_filePath into it.
 */
#include "shared/services/Settings.h"

#include "platform/IniFile.h"
#include "platform/WholeFile.h"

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

StoredSettings Settings::ReadAll() const
{
    QByteArray content;
    // Whatever a failed read left in content is dropped, so an unreadable file answers every key
    // like an empty one.
    if (!m_settingsFile.isEmpty() && !ReadWholeFile(m_settingsFile, &content, nullptr))
        content.clear();
    return StoredSettings(std::move(content));
}

QString StoredSettings::GetIni(const QString& section, const QString& key) const
{
    return IniFile::valueIn(m_content, section, key).left(IniValueLimit);
}

void Settings::WriteIni(const QString& section, const QString& key, const QString& value)
{
    if (m_settingsFile.isEmpty())
        return;
    // A good write clears m_lastWriteError; the early return above leaves it as it was.
    if (IniFile::write(m_settingsFile, section, key, value, &m_lastWriteError))
        m_lastWriteError.clear();
}

} // namespace winzarv
