#pragma once
// The byte side of a change in place: appending a plan to a WAD, removing a
// change that was cut off, and undoing the last change. Each writes only the
// file `expected` names, when given: the file the change was planned from
// (see InPlaceFile::open).

#include "inplace/WadPlan.h"
#include "platform/FileOps.h"

#include <optional>
#include <QByteArray>
#include <QString>

namespace winzarv {

// Appends a pending record, the plan's new data, its directory and a restore
// record after the file's `oldLength` bytes, flushes them to disk, and only
// then writes the new header. A failure before the header cuts the file back
// to its old length.
bool AppendChange(const QString& path, const QByteArray& oldHeader, qint64 oldLength,
                  const WadPlan& plan, QString* error,
                  const std::optional<FileIdentity>& expected = std::nullopt);

// Cuts the file back to `length`, flushed to disk.
bool CutBack(const QString& path, qint64 length, QString* error,
             const std::optional<FileIdentity>& expected = std::nullopt);

// Writes the record's old header, flushed to disk, then cuts the file back to
// its old length.
bool UndoChange(const QString& path, const QByteArray& file, QString* error,
                const std::optional<FileIdentity>& expected = std::nullopt);

} // namespace winzarv
