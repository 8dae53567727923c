#pragma once
// Files the tests set up and read back. Header only: a test includes it by
// its relative path.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>
#include <stdlib.h>

namespace winzarv::test {

// The file's bytes; "<missing>" when it cannot be read, so that a missing
// file never passes for an empty one.
inline QByteArray ReadTestFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes the bytes, making the directories on the way; false when the file
// could not be written whole. A fixture that is not written fails its test
// (QVERIFY(WriteTestFile(...))): the answer cannot be dropped.
[[nodiscard]] inline bool WriteTestFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// The same for a helper that returns a value, where QVERIFY cannot stand: a
// file that cannot be written stops the test program, naming the file.
inline void WriteFixtureFile(const QString& path, const QByteArray& bytes)
{
    if (!WriteTestFile(path, bytes))
        qFatal("cannot write the test's file %s", qPrintable(path));
}

// A directory of the test's own under /usr/local/share, for the checks that
// the program refuses to rewrite a system file: the file refused is one the
// test made there, never one the package manager installed. Removed with all
// it holds at the end; isValid() is false where it cannot be made (not root).
class SystemTestDirectory
{
public:
    SystemTestDirectory()
    {
        QByteArray name("/usr/local/share/winzarv-test-XXXXXX");
        if (QDir().mkpath(QStringLiteral("/usr/local/share")) && ::mkdtemp(name.data()))
            path_ = QFile::decodeName(name);
    }
    ~SystemTestDirectory()
    {
        if (!path_.isEmpty())
            QDir(path_).removeRecursively();
    }
    SystemTestDirectory(const SystemTestDirectory&) = delete;
    SystemTestDirectory& operator=(const SystemTestDirectory&) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    QString path() const { return path_; }
    QString filePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }

private:
    QString path_;
};

} // namespace winzarv::test
