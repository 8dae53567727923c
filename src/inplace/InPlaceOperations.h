#pragma once
// Changes to a WAD in place that can be undone: joining a PWAD into another,
// merging a PWAD into the main WAD, completing a PWAD's sprites and flats from
// the main WAD, and restoring the state before the last such change.
//
// The old data stays where it is. New entry data, a new directory and a
// restore record are appended and flushed to disk before the 12-byte header
// is rewritten, so the file is a valid WAD at every moment.
//
// A WAD of the system (under /usr, also through a link) or of another user is
// never changed: each operation refuses it before it reads anything.

#include <QString>
#include <QStringList>

namespace winzarv {

struct InPlaceResult
{
    QStringList errors;    // each ends the operation; the WAD is then unchanged
    QStringList warnings;
    QStringList output;    // progress and summary lines
    bool ok() const { return errors.isEmpty(); }
};

InPlaceResult JoinWads(const QString& targetPwad, const QString& sourcePwad);
InPlaceResult MergeIntoMainWad(const QString& mainWad, const QString& sourcePwad);
InPlaceResult CompleteSpritesAndFlats(const QString& pwad, const QString& mainWad);
// Undoes the last change of `wad`.
InPlaceResult RestoreWad(const QString& wad);

} // namespace winzarv
