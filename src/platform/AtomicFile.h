#pragma once
// Writing a file so that a failure never leaves it half written: the content
// goes to a temporary file beside the target, which is renamed into place
// only when every byte has reached it.
//
// QSaveFile alone is not enough: with its default buffering a short write
// (a full disk, a file-size limit) is not reported, and commit() then renames
// a truncated file over the target. Writing unbuffered and checking each
// write closes that gap.

#include <QByteArray>
#include <QString>

namespace winzarv {

class AtomicFile
{
public:
    // Replaces (or creates) path with content. False, with *error set, when
    // the file could not be written whole; the old file is then untouched.
    static bool write(const QString& path, const QByteArray& content, QString* error);
    // Replaces (or creates) target with a copy of source, the same way.
    static bool copy(const QString& source, const QString& target, QString* error);
};

} // namespace winzarv
