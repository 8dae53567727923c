#pragma once
// The settings file and the two shared WAD paths.
//
// GetIni/WriteIni follow the private-profile rules: section and key names
// without regard to case, a missing file, section or key reads as "", at most
// 254 characters are returned, a write creates the file, section or key as
// needed and keeps every other line of the file as it was. A write replaces
// the file atomically, so a crash mid-write never loses it.
//
// Until InitSettingsFile() has run, GetIni returns "" and WriteIni writes
// nothing (start-up relies on it).

#include <QString>

namespace winzarv {

class Settings
{
public:
    // filePath: where the settings file lives once named (normally
    // ~/.config/winzarv/winzarv.ini, or the file a command-line option names).
    explicit Settings(QString filePath);

    void InitSettingsFile();
    QString GetIni(const QString& section, const QString& key) const;
    void WriteIni(const QString& section, const QString& key, const QString& value);

    // The file named by InitSettingsFile, empty before it ran.
    const QString& SettingsFile() const { return m_settingsFile; }
    // The error of the last failed write, empty after a good one.
    const QString& lastWriteError() const { return m_lastWriteError; }

    void SetMainWad(const QString& path) { m_mainWad = path; }
    void SetTargetWad(const QString& path) { m_targetWad = path; }
    const QString& MainWad() const { return m_mainWad; }
    const QString& TargetWad() const { return m_targetWad; }

private:
    QString m_filePath;
    QString m_settingsFile;
    QString m_lastWriteError;
    QString m_mainWad;
    QString m_targetWad;
};

} // namespace winzarv
