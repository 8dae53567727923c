#pragma once
// Files the tests set up and read back. Header only: a test includes it by
// its relative path.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace winzarv::test {

// The file's bytes; "<missing>" when it cannot be read, so that a missing
// file never passes for an empty one.
inline QByteArray ReadTestFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes the bytes, making the directories on the way; false when the file
// could not be written whole.
inline bool WriteTestFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace winzarv::test
