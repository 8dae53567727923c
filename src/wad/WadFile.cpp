#include "wad/WadFile.h"

#include "wad/ByteOrder.h"

#include <QFile>
#include <QSaveFile>

namespace winzarv {

std::optional<WadHeader> ParseWadHeader(const QByteArray& bytes, QString* error)
{
    if (bytes.size() < WadHeaderSize) {
        *error = QStringLiteral("file too short for a WAD header (%1 bytes)").arg(bytes.size());
        return std::nullopt;
    }
    const QByteArray signature = bytes.left(4);
    WadHeader header;
    if (signature == "IWAD")
        header.type = WadType::Iwad;
    else if (signature == "PWAD")
        header.type = WadType::Pwad;
    else {
        *error = QStringLiteral("not a WAD file (no IWAD or PWAD signature)");
        return std::nullopt;
    }
    header.count = ReadS32(bytes, 4);
    header.directoryOffset = ReadS32(bytes, 8);
    if (header.count < 0) {
        *error = QStringLiteral("negative number of entries (%1)").arg(header.count);
        return std::nullopt;
    }
    return header;
}

QByteArray EncodeWadName(const QString& name)
{
    QByteArray out = name.left(8).toLatin1();
    out.append(QByteArray(8 - out.size(), '\0'));
    return out;
}

QByteArray EncodeWadHeader(WadType type, qint64 count, qint64 directoryOffset)
{
    QByteArray out(type == WadType::Iwad ? "IWAD" : "PWAD");
    AppendU32(out, static_cast<uint32_t>(count));
    AppendU32(out, static_cast<uint32_t>(directoryOffset));
    return out;
}

QByteArray EncodeWadRecord(const QString& name, qint64 offset, qint64 size)
{
    QByteArray out;
    AppendU32(out, static_cast<uint32_t>(offset));
    AppendU32(out, static_cast<uint32_t>(size));
    out.append(EncodeWadName(name));
    return out;
}

namespace {

QString RecordName(const QByteArray& bytes, qsizetype pos)
{
    QByteArray raw = bytes.mid(pos, 8);
    const qsizetype nul = raw.indexOf('\0');
    if (nul >= 0)
        raw.truncate(nul);
    return QString::fromLatin1(raw);
}

} // namespace

std::optional<WadFile> WadFile::fromBytes(const QByteArray& bytes, QString* error)
{
    const std::optional<WadHeader> header = ParseWadHeader(bytes, error);
    if (!header)
        return std::nullopt;
    if (header->directoryOffset < 0 || header->directoryOffset > bytes.size()) {
        *error = QStringLiteral("directory offset %1 lies past the end of the file (%2 bytes)")
                     .arg(header->directoryOffset)
                     .arg(bytes.size());
        return std::nullopt;
    }
    WadFile wad;
    wad.type_ = header->type;
    wad.directoryOffset_ = header->directoryOffset;
    wad.bytes_ = bytes;
    qint64 count = header->count;
    const qint64 room = (bytes.size() - header->directoryOffset) / WadRecordSize;
    if (count > room) {
        wad.problems_ << QStringLiteral("directory cut short: %1 of %2 entries are in the file")
                             .arg(room)
                             .arg(count);
        count = room;
    }
    wad.entries_.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        const qsizetype pos = header->directoryOffset + i * WadRecordSize;
        WadEntry entry;
        entry.offset = ReadS32(bytes, pos);
        entry.size = ReadS32(bytes, pos + 4);
        entry.name = RecordName(bytes, pos + 8);
        if (entry.size > 0 && !HasBytes(bytes, entry.offset, entry.size)) {
            entry.dataOk = false;
            wad.problems_ << QStringLiteral("entry %1 (%2): data at %3, %4 bytes, lies outside "
                                            "the file (%5 bytes)")
                                 .arg(entry.name)
                                 .arg(i)
                                 .arg(entry.offset)
                                 .arg(entry.size)
                                 .arg(bytes.size());
        } else if (entry.size < 0) {
            entry.dataOk = false;
            wad.problems_ << QStringLiteral("entry %1 (%2): negative size %3")
                                 .arg(entry.name)
                                 .arg(i)
                                 .arg(entry.size);
        }
        wad.entries_.append(entry);
    }
    return wad;
}

std::optional<WadFile> WadFile::fromFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QString why;
    std::optional<WadFile> wad = fromBytes(bytes, &why);
    if (!wad)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return wad;
}

QByteArray WadFile::data(int index) const
{
    if (index < 0 || index >= entries_.size())
        return QByteArray();
    const WadEntry& e = entries_.at(index);
    if (!e.dataOk || e.size <= 0)
        return QByteArray();
    return bytes_.mid(e.offset, e.size);
}

int WadFile::indexOf(const QString& name, int from) const
{
    for (int i = qMax(0, from); i < entries_.size(); ++i) {
        if (entries_.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int WadFile::lastIndexOf(const QString& name) const
{
    for (int i = count() - 1; i >= 0; --i) {
        if (entries_.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QByteArray> WadFile::find(const QString& name) const
{
    const int index = lastIndexOf(name);
    if (index < 0 || !entries_.at(index).dataOk)
        return std::nullopt;
    return data(index);
}

void WadWriter::add(const QString& name, const QByteArray& data)
{
    Record record{name, -1};
    if (!data.isEmpty()) {
        record.block = static_cast<int>(blocks_.size());
        blocks_.append(data);
    }
    records_.append(record);
}

void WadWriter::addRepeat(const QString& name)
{
    const int block = records_.isEmpty() ? -1 : records_.last().block;
    records_.append(Record{name, block});
}

QByteArray WadWriter::directoryBytes(qint64* directoryOffset) const
{
    QList<qint64> offsets;
    offsets.reserve(blocks_.size());
    qint64 end = WadHeaderSize;
    for (const QByteArray& block : blocks_) {
        offsets.append(end);
        end += block.size();
    }
    *directoryOffset = end;
    QByteArray directory;
    directory.reserve(records_.size() * WadRecordSize);
    for (const Record& record : records_) {
        if (record.block < 0)
            directory.append(EncodeWadRecord(record.name, 0, 0));
        else
            directory.append(EncodeWadRecord(record.name, offsets.at(record.block),
                                             blocks_.at(record.block).size()));
    }
    return directory;
}

QByteArray WadWriter::toBytes() const
{
    qint64 directoryOffset = 0;
    const QByteArray directory = directoryBytes(&directoryOffset);
    QByteArray out = EncodeWadHeader(type_, records_.size(), directoryOffset);
    out.reserve(directoryOffset + directory.size());
    for (const QByteArray& block : blocks_)
        out.append(block);
    out.append(directory);
    return out;
}

bool WadWriter::writeFile(const QString& path, QString* error) const
{
    // Unbuffered, so that a short write (full disk, file-size limit) shows in
    // write()'s count; buffered, QSaveFile would commit a truncated file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = QStringLiteral("cannot create %1: %2").arg(path, file.errorString());
        return false;
    }
    // Written piece by piece rather than from toBytes(), so that the WAD is
    // not held a second time in memory.
    qint64 directoryOffset = 0;
    const QByteArray directory = directoryBytes(&directoryOffset);
    auto put = [&file](const QByteArray& bytes) { return file.write(bytes) == bytes.size(); };
    bool ok = put(EncodeWadHeader(type_, records_.size(), directoryOffset));
    for (qsizetype i = 0; ok && i < blocks_.size(); ++i)
        ok = put(blocks_.at(i));
    if (!ok || !put(directory) || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace winzarv
