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

#include <QByteArray>
#include <QString>
#include <utility>

namespace winzarv {

// The settings file as it was read at one moment, read by the same rules as
// GetIni: start-up reads the file once and takes every value from here.
class StoredSettings
{
public:
    explicit StoredSettings(QByteArray content = {}) : m_content(std::move(content)) {}
    QString GetIni(const QString& section, const QString& key) const;

private:
    QByteArray m_content;
};

class Settings
{
public:
    // filePath: where the settings file lives once named (normally
    // ~/.config/winzarv/winzarv.ini, or the file a command-line option names).
    explicit Settings(QString filePath);

    void InitSettingsFile();
    QString GetIni(const QString& section, const QString& key) const;
    void WriteIni(const QString& section, const QString& key, const QString& value);
    // The whole file at once (empty before InitSettingsFile, or when there is
    // no file).
    StoredSettings ReadAll() const;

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
