#pragma once
// Reading a whole file, with the reason when it cannot be read.

#include <QByteArray>
#include <QString>

namespace winzarv {

// The file's bytes in *content. False, with *error ("Cannot read PATH:
// reason") when given, when the file cannot be opened or a read fails part
// way, so that no caller works on a part of the file.
bool ReadWholeFile(const QString& path, QByteArray* content, QString* error);
// The same with the system's error number (0 when the file was read): one
// open, one status and the reads, for the thousands of files of a build.
int ReadFileBytes(const QString& path, QByteArray* content);
// Whether the file can be read and holds other bytes than `content`: another
// program changed it since it was read. False when it cannot be read.
bool FileChangedFrom(const QString& path, const QByteArray& content);

} // namespace winzarv
