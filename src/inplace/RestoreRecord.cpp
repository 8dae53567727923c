/*
 * Encodes the 44-byte records of an in-place change and finds them again in bytes the caller has
 * already read. A record counts only when its marker, its check sum and its old length hold up,
 * and the lookups for undo and for clean-up also compare it with the header the file has now. The
 * header leads straight to a restore record, while a pending record is searched for backwards from
 * the end.
 */
#include "inplace/RestoreRecord.h"

#include "wad/ByteOrder.h"
#include "wad/WadFile.h"

namespace winzarv {

namespace {

constexpr int kMarkerSize = 8;
constexpr int kCheckedSize = kRestoreRecordSize - 4;

QByteArray Marker(RecordKind kind)
{
    return kind == RecordKind::Pending ? QByteArrayLiteral("WinZarvB")
                                       : QByteArrayLiteral("WinZarvR");
}

quint64 ReadU64(const QByteArray& data, qsizetype pos)
{
    return quint64(ReadU32(data, pos)) | (quint64(ReadU32(data, pos + 4)) << 32);
}

std::optional<RestoreRecord> DecodeRecordAt(const QByteArray& file, qint64 pos, qint64 bytesStart,
                                            RecordKind kind);

} // namespace

quint32 Crc32(const QByteArray& data)
{
    // CRC-32 of ISO 3309 / ITU-T V.42 (the one of zip and PNG), bit by bit:
    // the records are small.
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : data) {
        crc ^= quint8(byte);
        // 0 minus the low bit gives a mask of all ones or all zeros, so the polynomial is mixed in
        // only when the bit shifted out is 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray EncodeRestoreRecord(const RestoreRecord& record)
{
    QByteArray out = Marker(record.kind);
    // Cut or padded to exactly 12 bytes, as every later field is read at a fixed position.
    out += record.oldHeader.left(WadHeaderSize).leftJustified(WadHeaderSize, '\0');
    AppendU32(out, quint32(quint64(record.oldLength) & 0xFFFFFFFFu));
    AppendU32(out, quint32(quint64(record.oldLength) >> 32));
    out += record.newHeader.left(WadHeaderSize).leftJustified(WadHeaderSize, '\0');
    AppendU32(out, Crc32(out));
    return out;
}

std::optional<RestoreRecord> DecodeRestoreRecord(const QByteArray& file, qint64 pos,
                                                 RecordKind kind)
{
    return DecodeRecordAt(file, pos, 0, kind);
}

namespace {

// The record at `pos` of bytes that start at `bytesStart` of the file.
std::optional<RestoreRecord> DecodeRecordAt(const QByteArray& file, qint64 pos, qint64 bytesStart,
                                            RecordKind kind)
{
    if (!HasBytes(file, pos, kRestoreRecordSize))
        return std::nullopt;
    if (file.mid(pos, kMarkerSize) != Marker(kind))
        return std::nullopt;
    // The sum covers bytes 0 to 39 and stands at 40, so marker text that merely occurs in lump
    // data is turned down here.
    if (Crc32(file.mid(pos, kCheckedSize)) != ReadU32(file, pos + kCheckedSize))
        return std::nullopt;
    RestoreRecord record;
    record.kind = kind;
    record.oldHeader = file.mid(pos + kMarkerSize, WadHeaderSize);
    record.oldLength = qint64(ReadU64(file, pos + kMarkerSize + WadHeaderSize));
    record.newHeader = file.mid(pos + kMarkerSize + WadHeaderSize + 8, WadHeaderSize);
    // A record is written at or after the old end of its file. For a tail that starts at 5000 and
    // a record at 200 in it, an old length up to 5200 is accepted.
    if (record.oldLength < WadHeaderSize || record.oldLength > bytesStart + pos)
        return std::nullopt;
    return record;
}

} // namespace

qint64 RestoreRecordPosition(const QByteArray& file)
{
    if (file.size() < WadHeaderSize)
        return -1;
    const qint64 count = ReadS32(file, 4);
    const qint64 directory = ReadS32(file, 8);
    if (count < 0 || directory < 0)
        return -1;
    // Computed in 64 bits, so a huge count can't overflow: directory 1000 with 10 entries gives
    // 1160. The result may lie past the end of the file; decoding checks that.
    return directory + count * WadRecordSize;
}

std::optional<RestoreRecord> LastChangeRecord(const QByteArray& file)
{
    const qint64 pos = RestoreRecordPosition(file);
    if (pos < 0)
        return std::nullopt;
    std::optional<RestoreRecord> record = DecodeRestoreRecord(file, pos, RecordKind::Restore);
    if (!record || record->newHeader != file.left(WadHeaderSize))
        return std::nullopt;
    return record;
}

bool HoldsAnyRestoreRecord(const QByteArray& file)
{
    const QByteArray marker = Marker(RecordKind::Restore);
    // lastIndexOf takes -1 as the last position, so a match at 0 must end the loop or the search
    // would start over from the end.
    for (qsizetype pos = file.lastIndexOf(marker); pos >= 0;
         pos = pos > 0 ? file.lastIndexOf(marker, pos - 1) : -1)
        if (DecodeRestoreRecord(file, pos, RecordKind::Restore))
            return true;
    return false;
}

std::optional<qint64> UnfinishedChangeStart(const QByteArray& file)
{
    return UnfinishedChangeStart(file, 0, file.left(WadHeaderSize));
}

std::optional<qint64> UnfinishedChangeStart(const QByteArray& tail, qint64 tailStart,
                                            const QByteArray& header)
{
    const QByteArray marker = Marker(RecordKind::Pending);
    for (qsizetype pos = tail.lastIndexOf(marker); pos >= 0;
         pos = pos > 0 ? tail.lastIndexOf(marker, pos - 1) : -1) {
        const std::optional<RestoreRecord> record =
            DecodeRecordAt(tail, pos, tailStart, RecordKind::Pending);
        // A pending record of a change that did end names the header from
        // before it, which the file no longer has.
        if (record && record->oldLength == tailStart + pos && record->oldHeader == header)
            return tailStart + pos;
    }
    return std::nullopt;
}

} // namespace winzarv
