#pragma once
// The byte side of a change in place: appending a plan to a WAD, removing a
// change that was cut off, and undoing the last change.

#include "inplace/WadPlan.h"

#include <QByteArray>
#include <QString>

namespace winzarv {

// Appends a pending record, the plan's new data, its directory and a restore
// record after the file's `oldLength` bytes, flushes them to disk, and only
// then writes the new header. A failure before the header cuts the file back
// to its old length.
bool AppendChange(const QString& path, const QByteArray& oldHeader, qint64 oldLength,
                  const WadPlan& plan, QString* error);

// Cuts the file back to `length`, flushed to disk.
bool CutBack(const QString& path, qint64 length, QString* error);

// Writes the record's old header, flushed to disk, then cuts the file back to
// its old length.
bool UndoChange(const QString& path, const QByteArray& file, QString* error);

} // namespace winzarv
