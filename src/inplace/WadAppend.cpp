/*
 * Turns a finished plan into bytes at the end of a WAD and takes such bytes away again. All
 * positions are worked out before the file is opened, then the tail is written and synced, and the
 * header comes last as the step that makes the change count. Undo runs the other way round: the
 * old header goes back first, and only then is the tail cut off.
 */
#include "inplace/WadAppend.h"

#include "inplace/InPlaceFile.h"
#include "inplace/RestoreRecord.h"
#include "wad/ByteOrder.h"

#include <limits>

namespace winzarv {

namespace {

// WAD offsets and sizes are int32.
constexpr qint64 kMaxWadLength = std::numeric_limits<qint32>::max();

struct Layout
{
    QList<qint64> blockOffsets;
    qint64 directoryOffset = 0;
    qint64 recordOffset = 0;
    qint64 end = 0;
};

// With an old length of 1000, blocks of 100 and 50 bytes and two entries, the blocks go to 1044
// and 1144, the directory to 1194, the restore record to 1226, and the file ends at 1270.
Layout PlaceBlocks(const WadPlan& plan, qint64 oldLength)
{
    Layout layout;
    qint64 pos = oldLength + kRestoreRecordSize;
    for (const QByteArray& block : plan.blocks) {
        layout.blockOffsets.append(pos);
        pos += block.size();
    }
    layout.directoryOffset = pos;
    layout.recordOffset = pos + qint64(plan.entries.size()) * WadRecordSize;
    layout.end = layout.recordOffset + kRestoreRecordSize;
    return layout;
}

QByteArray Directory(const WadPlan& plan, const Layout& layout)
{
    QByteArray directory;
    directory.reserve(plan.entries.size() * WadRecordSize);
    for (const PlannedEntry& entry : plan.entries) {
        // An entry with a block points into the appended data; one with a negative block keeps its
        // offset among the old bytes, which are not moved.
        const qint64 offset = entry.block >= 0 ? layout.blockOffsets[entry.block] : entry.offset;
        directory += EncodeWadRecord(entry.name, offset, entry.size);
    }
    return directory;
}

bool WriteTail(InPlaceFile& file, const WadPlan& plan, const Layout& layout,
               const RestoreRecord& record, qint64 oldLength, QString* error)
{
    // Both records carry the same headers and old length and differ only in kind. The pending one
    // sits exactly at oldLength, which is what UnfinishedChangeStart tests for.
    RestoreRecord pending = record;
    pending.kind = RecordKind::Pending;
    if (!file.writeAt(oldLength, EncodeRestoreRecord(pending), error))
        return false;
    for (int i = 0; i < int(plan.blocks.size()); ++i)
        if (!plan.blocks[i].isEmpty() &&
            !file.writeAt(layout.blockOffsets[i], plan.blocks[i], error))
            return false;
    return file.writeAt(layout.directoryOffset, Directory(plan, layout), error) &&
           file.writeAt(layout.recordOffset, EncodeRestoreRecord(record), error) &&
           file.sync(error);
}

} // namespace

bool AppendChange(const QString& path, const QByteArray& oldHeader, qint64 oldLength,
                  const WadPlan& plan, QString* error, const std::optional<FileIdentity>& expected)
{
    const Layout layout = PlaceBlocks(plan, oldLength);
    // Checked before the file is opened, so a plan that is too large leaves it untouched.
    if (layout.end > kMaxWadLength) {
        *error = QStringLiteral("%1 would grow past 2 GiB, more than a WAD can address").arg(path);
        return false;
    }
    RestoreRecord record;
    record.oldHeader = oldHeader;
    record.oldLength = oldLength;
    record.newHeader =
        EncodeWadHeader(plan.type, qint64(plan.entries.size()), layout.directoryOffset);

    InPlaceFile file;
    if (!file.open(path, error, expected))
        return false;
    if (!WriteTail(file, plan, layout, record, oldLength, error) ||
        !file.writeAt(0, record.newHeader, error)) {
        // Until the header is written the file is the old WAD; put back the
        // old header in case a failed write touched it, and cut the rest.
        QString ignored;
        // The header goes back before the cut, so it doesn't point at a directory that is already
        // gone. Errors of this clean-up go to `ignored`, and the caller sees the one that caused
        // it.
        file.writeAt(0, oldHeader, &ignored);
        file.truncate(oldLength, &ignored);
        file.sync(&ignored);
        return false;
    }
    return file.sync(error);
}

bool CutBack(const QString& path, qint64 length, QString* error,
             const std::optional<FileIdentity>& expected)
{
    InPlaceFile file;
    return file.open(path, error, expected) && file.truncate(length, error) && file.sync(error);
}

// `bytes` must be the file from its start, as the record is found by absolute offset. An earlier
// change whose restore record lies within the old length can be undone next.
bool UndoChange(const QString& path, const QByteArray& bytes, QString* error,
                const std::optional<FileIdentity>& expected)
{
    const std::optional<RestoreRecord> record = LastChangeRecord(bytes);
    if (!record) {
        *error = QStringLiteral("%1 holds no restore record").arg(path);
        return false;
    }
    QString why;
    const std::optional<WadHeader> old = ParseWadHeader(record->oldHeader, &why);
    if (!old || old->directoryOffset + old->count * WadRecordSize > record->oldLength) {
        *error = QStringLiteral("The restore record of %1 is broken: its old directory does not "
                                "lie in the old file")
                     .arg(path);
        return false;
    }
    InPlaceFile file;
    // The old header must be on disk before the cut. If the work stops between the two, the file
    // is the old WAD with unused bytes behind it; the other way round the new header would name a
    // directory that was cut off.
    return file.open(path, error, expected) && file.writeAt(0, record->oldHeader, error) &&
           file.sync(error) && file.truncate(record->oldLength, error) && file.sync(error);
}

} // namespace winzarv
