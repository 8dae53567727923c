#pragma once
// The records an in-place change leaves in a WAD so that it can be undone.
//
// A change appends, in this order: a pending record at the old end of the
// file, the new entries' data, the new directory and a restore record right
// after it; it then rewrites the 12-byte header. Both records hold the old
// header, the old file length and the new header:
//
//   8 bytes  "WinZarvB" (pending) or "WinZarvR" (restore)
//  12 bytes  the header before the change, as it was
//   8 bytes  uint64 file length before the change
//  12 bytes  the header the change writes
//   4 bytes  uint32 CRC-32 of the 40 bytes before it
//
// The restore record is found from the header (directory offset + 16 times
// the entry count). The pending record lets a change that was cut off before
// its header was written be removed again: it lies at the old file length it
// names and holds the header the file still has.

#include <optional>
#include <QByteArray>
#include <QString>

namespace winzarv {

inline constexpr int kRestoreRecordSize = 44;

enum class RecordKind
{
    Pending,
    Restore
};

struct RestoreRecord
{
    RecordKind kind = RecordKind::Restore;
    QByteArray oldHeader; // 12 bytes
    qint64 oldLength = 0;
    QByteArray newHeader; // 12 bytes
};

QByteArray EncodeRestoreRecord(const RestoreRecord& record);
// The record of that kind at `pos` of the file, when its marker and its
// check sum are right.
std::optional<RestoreRecord> DecodeRestoreRecord(const QByteArray& file, qint64 pos,
                                                 RecordKind kind);

// Where the header says the restore record of the last change lies; -1 when
// the header cannot be read.
qint64 RestoreRecordPosition(const QByteArray& file);

// The restore record of the file's last change: found where its header points
// and naming that very header.
std::optional<RestoreRecord> LastChangeRecord(const QByteArray& file);

// True when the file holds a restore record anywhere, also one whose header
// has since changed.
bool HoldsAnyRestoreRecord(const QByteArray& file);

// The file length before a change that was cut off before its header was
// written: everything from there on belongs to it. nullopt when there is none.
std::optional<qint64> UnfinishedChangeStart(const QByteArray& file);
// The same from the file's bytes from `tailStart` on and its header: the
// pending record lies past everything the header names.
std::optional<qint64> UnfinishedChangeStart(const QByteArray& tail, qint64 tailStart,
                                            const QByteArray& header);

quint32 Crc32(const QByteArray& data);

} // namespace winzarv
