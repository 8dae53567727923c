#include "inplace/InPlaceOperations.h"

#include "inplace/InPlaceFile.h"
#include "inplace/RestoreRecord.h"
#include "inplace/WadAppend.h"
#include "inplace/WadMerge.h"
#include "platform/FileOps.h"
#include "platform/SystemFile.h"
#include "platform/WholeFile.h"
#include "wad/WadFile.h"

#include <algorithm>
#include <cstring>
#include <QFile>

namespace winzarv {

namespace {

// A WAD about to be changed: its directory, its header and what a change cut
// off left at its end. The entries' data stays in the file, to be read only
// where the change needs it, so that merging into the game's WAD takes the
// same time and memory whatever its size.
struct LoadedWad
{
    QString path;
    std::optional<FileIdentity> identity; // of the file read: the one the change writes
    QByteArray header;
    WadFile wad;
    std::optional<qint64> unfinished; // UnfinishedChangeStart
};

// The bytes of a file; false, with the reason in result->errors, when it
// cannot be read whole: a restore cut back by one would damage it.
bool ReadBytes(const QString& path, QByteArray* bytes, InPlaceResult* result)
{
    if (const int code = ReadFileBytes(path, bytes); code != 0) {
        result->errors << QStringLiteral("Cannot open %1: %2")
                              .arg(path, QString::fromLocal8Bit(std::strerror(code)));
        return false;
    }
    return true;
}

// Reads the bytes from `from` to the end of the file, or `size` of them.
bool ReadTail(const QString& path, qint64 from, QByteArray* bytes, InPlaceResult* result,
              qint64 size = -1)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result->errors << QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    if (!file.seek(from) || (*bytes = size < 0 ? file.readAll() : file.read(size),
                             file.error() != QFileDevice::NoError)) {
        result->errors << QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Whether path still names the file whose identity was taken before it was
// read: the parts read are of one file, the one the change then writes.
bool StillTheFileRead(const QString& path, const std::optional<FileIdentity>& identity,
                      InPlaceResult* result)
{
    if (identity && IdentityOf(path) == identity)
        return true;
    result->errors << QStringLiteral("%1 was replaced by another file while it was read: it is "
                                     "not changed; run the change again")
                          .arg(path);
    return false;
}

// Reads a WAD's directory; a WAD whose directory lies is refused (WadFile's
// check, the one every reader of WADs makes).
bool LoadWad(const QString& path, LoadedWad* loaded, InPlaceResult* result)
{
    loaded->path = path;
    loaded->identity = IdentityOf(path);
    QString error;
    std::optional<WadFile> wad = WadFile::fromFile(path, &error);
    if (!wad) {
        result->errors << error;
        return false;
    }
    loaded->wad = *wad;
    // A change cut off before its header was written left its pending
    // record at the old end of the file, which lies past everything the
    // header still names: only that tail is searched.
    qint64 named = WadHeaderSize;
    named = std::max(named, wad->directoryOffset() + qint64(wad->count()) * WadRecordSize);
    for (const WadEntry& entry : wad->entries())
        named = std::max(named, entry.offset + entry.size);
    QByteArray head;
    QByteArray tail;
    if (!ReadTail(path, 0, &head, result, WadHeaderSize) || !ReadTail(path, named, &tail, result))
        return false;
    loaded->header = head;
    loaded->unfinished = UnfinishedChangeStart(tail, named, head);
    return StillTheFileRead(path, loaded->identity, result);
}

// The system's files (under /usr, through any link, hard link or bind mount,
// also for root) and other users' files are never changed in place: the user
// changes a copy. Asked here for a clear refusal before anything is read, and
// again by InPlaceFile of the descriptor it writes.
bool RefuseNotOwn(const QString& path, InPlaceResult* result)
{
    const QString reason = NotOwnFileReason(path);
    if (reason.isEmpty())
        return false;
    result->errors << NotChangedInPlace(path, reason);
    return true;
}

// Whether every entry the plan read from the WAD was read whole.
bool ReadWhole(const LoadedWad& loaded, InPlaceResult* result)
{
    if (loaded.wad.readError().isEmpty())
        return true;
    result->errors << loaded.wad.readError();
    return false;
}

bool RequirePwad(const LoadedWad& loaded, const QString& what, InPlaceResult* result)
{
    if (loaded.wad.type() == WadType::Pwad)
        return true;
    result->errors << QStringLiteral("%1 is not a PWAD (it is an IWAD): %2").arg(loaded.path, what);
    return false;
}

// Writes the plan into the changed WAD, first removing what a change that
// was cut off left at its end.
void Commit(const LoadedWad& target, const WadPlan& plan, InPlaceResult* result)
{
    result->warnings << plan.warnings;
    result->output << plan.output;
    if (!plan.changed) {
        result->output << QStringLiteral("%1 is left as it was: nothing to add").arg(target.path);
        return;
    }
    QString error;
    qint64 length = target.wad.fileSize();
    if (const std::optional<qint64> start = target.unfinished) {
        if (!CutBack(target.path, *start, &error, target.identity)) {
            result->errors << error;
            return;
        }
        length = *start;
        result->warnings
            << QStringLiteral("%1 ended in an unfinished change; it was removed").arg(target.path);
    }
    if (!AppendChange(target.path, target.header, length, plan, &error, target.identity)) {
        result->errors << error;
        return;
    }
    result->output << QStringLiteral("%1 changed: %2 entries; -restore undoes the change")
                          .arg(target.path, QString::number(plan.entries.size()));
}

InPlaceResult MergeInto(const QString& basePath, const QString& sourcePath, bool join)
{
    InPlaceResult result;
    if (RefuseNotOwn(basePath, &result))
        return result;
    LoadedWad base;
    LoadedWad source;
    if (!LoadWad(basePath, &base, &result) || !LoadWad(sourcePath, &source, &result))
        return result;
    if (SameFile(basePath, sourcePath)) {
        result.errors << QStringLiteral("%1 cannot be %2 itself")
                             .arg(sourcePath, join ? QStringLiteral("joined to")
                                                   : QStringLiteral("merged into"));
        return result;
    }
    if ((join && !RequirePwad(base,
                              QStringLiteral("only PWADs are joined; use -merge for the "
                                             "main WAD"),
                              &result)) ||
        !RequirePwad(source, QStringLiteral("only a PWAD can be added"), &result))
        return result;
    WadPlan plan;
    QString error;
    if (!PlanMerge(base.wad, source.wad, sourcePath, &plan, &error)) {
        result.errors
            << QStringLiteral("%1 and %2 cannot be merged: %3").arg(basePath, sourcePath, error);
        return result;
    }
    if (!ReadWhole(base, &result) || !ReadWhole(source, &result))
        return result;
    Commit(base, plan, &result);
    return result;
}

} // namespace

InPlaceResult JoinWads(const QString& targetPwad, const QString& sourcePwad)
{
    return MergeInto(targetPwad, sourcePwad, true);
}

InPlaceResult MergeIntoMainWad(const QString& mainWad, const QString& sourcePwad)
{
    return MergeInto(mainWad, sourcePwad, false);
}

InPlaceResult CompleteSpritesAndFlats(const QString& pwad, const QString& mainWad)
{
    InPlaceResult result;
    if (RefuseNotOwn(pwad, &result))
        return result;
    LoadedWad target;
    LoadedWad main;
    if (!LoadWad(pwad, &target, &result) || !LoadWad(mainWad, &main, &result))
        return result;
    if (SameFile(pwad, mainWad)) {
        result.errors << QStringLiteral("%1 is the main WAD itself").arg(pwad);
        return result;
    }
    if (!RequirePwad(target, QStringLiteral("only a PWAD is completed"), &result))
        return result;
    WadPlan plan;
    PlanCompletion(target.wad, main.wad, &plan);
    if (!ReadWhole(target, &result) || !ReadWhole(main, &result))
        return result;
    Commit(target, plan, &result);
    return result;
}

InPlaceResult RestoreWad(const QString& wad)
{
    InPlaceResult result;
    if (RefuseNotOwn(wad, &result))
        return result;
    const std::optional<FileIdentity> identity = IdentityOf(wad);
    QByteArray bytes;
    if (!ReadBytes(wad, &bytes, &result) || !StillTheFileRead(wad, identity, &result))
        return result;
    QString error;
    if (!ParseWadHeader(bytes, &error)) {
        result.errors << QStringLiteral("%1: %2").arg(wad, error);
        return result;
    }
    if (const std::optional<qint64> start = UnfinishedChangeStart(bytes)) {
        if (!CutBack(wad, *start, &error, identity))
            result.errors << error;
        else
            result.output << QStringLiteral("%1: an unfinished change was removed; the WAD is as "
                                            "it was before it")
                                 .arg(wad);
        return result;
    }
    if (!LastChangeRecord(bytes)) {
        result.errors
            << (HoldsAnyRestoreRecord(bytes)
                    ? QStringLiteral("%1 was changed since its last restorable change "
                                     "(its header no longer matches the restore "
                                     "record): not restored")
                          .arg(wad)
                    : QStringLiteral("%1 holds no restore record: nothing to restore").arg(wad));
        return result;
    }
    if (!UndoChange(wad, bytes, &error, identity)) {
        result.errors << error;
        return result;
    }
    result.output << QStringLiteral("%1 restored to its state before the last change").arg(wad);
    return result;
}

} // namespace winzarv
