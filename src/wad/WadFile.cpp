/*
 * Turns a WAD into a checked directory whose data is fetched on demand, and builds new WADs from
 * named blocks. Both ways of reading go through one directory check and then attach a source,
 * which copies of the WAD share; data is asked from it by offset or, for a WAD assembled from
 * parts, by index. For writing to a file, the writer is opened first, then given its entries in
 * order, then committed. Without opening, the blocks stay in memory until they are turned into
 * bytes or written out. A failure while adding is remembered and reported at the end.
 */
#include "wad/WadFile.h"

#include "platform/AtomicFile.h"
#include "wad/ByteOrder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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
    // Only the count is judged here. The directory offset may still be negative or too large, and
    // parse() tests it once the file size is known.
    if (header.count < 0) {
        *error = QStringLiteral("negative number of entries (%1)").arg(header.count);
        return std::nullopt;
    }
    return header;
}

namespace {

// The 8 name bytes at out: Latin-1, NUL padded.
void PutWadName(char* out, const QString& name)
{
    const qsizetype length = qMin<qsizetype>(8, name.size());
    // A character past Latin-1 becomes "?", as QString::toLatin1 makes it.
    for (qsizetype i = 0; i < 8; ++i)
        out[i] = i >= length ? '\0' : name[i].unicode() > 0xFF ? '?' : name[i].toLatin1();
}

} // namespace

QByteArray EncodeWadName(const QString& name)
{
    // The buffer may start uninitialized because PutWadName sets all eight bytes, padding
    // included.
    QByteArray out(8, Qt::Uninitialized);
    PutWadName(out.data(), name);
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
    // Made in place: a directory of tens of thousands of records is made
    // of these.
    QByteArray out(WadRecordSize, Qt::Uninitialized);
    WriteU32At(out, 0, static_cast<uint32_t>(offset));
    WriteU32At(out, 4, static_cast<uint32_t>(size));
    // Offset, size and name fill bytes 0-3, 4-7 and 8-15, so none of the 16 uninitialized bytes is
    // left unset.
    PutWadName(out.data() + 8, name);
    return out;
}

namespace {

// Keeps the case as stored, unlike NameField; the look-ups by name ignore case instead.
QString RecordName(const QByteArray& bytes, qsizetype pos)
{
    QByteArray raw = bytes.mid(pos, 8);
    const qsizetype nul = raw.indexOf('\0');
    if (nul >= 0)
        raw.truncate(nul);
    return QString::fromLatin1(raw);
}

QString SystemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

// Where the entries' data is: the bytes of a WAD read whole, or the open
// file of a WAD read entry by entry (pread, so that threads share it).
class WadSource
{
public:
    explicit WadSource(QByteArray bytes) : bytes_(std::move(bytes)) {}
    explicit WadSource(std::function<QByteArray(int)> parts) : parts_(std::move(parts)) {}
    // Takes ownership of fd, which the destructor closes.
    WadSource(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    ~WadSource()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor twice, so WadFile copies share one source through a
    // shared_ptr.
    WadSource(const WadSource&) = delete;
    WadSource& operator=(const WadSource&) = delete;

    QByteArray read(qint64 offset, qint64 size) const
    {
        // Without a descriptor the data is taken from bytes_. A source made from parts has no
        // bytes either, so callers must test byIndex() first and use part().
        if (fd_ < 0)
            return bytes_.mid(offset, size);
        QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
        qint64 done = 0;
        while (done < size) {
            // pread may deliver less than was asked, so each turn asks for the rest: if 60 of 100
            // bytes came, the next call reads 40 at offset + 60.
            const ssize_t got = ::pread(fd_, out.data() + done, static_cast<size_t>(size - done),
                                        static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            // A result of 0 means the end of the file; without leaving here the loop would never
            // finish.
            if (got <= 0) {
                // A file that shrank under the reader, or a failing disk.
                noteError(got < 0 ? SystemReason(errno)
                                  : QStringLiteral("the file ends before the entry's data"));
                return QByteArray();
            }
            done += got;
        }
        return out;
    }

    // The data of an entry by its index, for a WAD assembled from parts.
    bool byIndex() const { return bool(parts_); }
    QByteArray part(int index) const { return parts_(index); }

    QString error() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return error_;
    }

private:
    void noteError(const QString& why) const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (error_.isEmpty())
            error_ = QStringLiteral("Cannot read %1: %2").arg(path_, why);
    }

    QByteArray bytes_;
    std::function<QByteArray(int)> parts_;
    int fd_ = -1;
    QString path_;
    // Mutable because read() is const yet notes its failure. It guards error_ alone, since the
    // other members do not change after construction.
    mutable std::mutex mutex_;
    mutable QString error_;
};

WadFile::WadFile() = default;
WadFile::~WadFile() = default;
// A copy shares source_, so a read error met through one copy also shows in readError() of the
// other.
WadFile::WadFile(const WadFile&) = default;
WadFile& WadFile::operator=(const WadFile&) = default;

// Checks the header and every record, and reads only the directory through `read`. The result has
// no source_ yet; the caller attaches it.
std::optional<WadFile> WadFile::parse(const QByteArray& headerBytes, qint64 fileSize,
                                      const std::function<QByteArray(qint64, qint64)>& read,
                                      QString* error)
{
    const std::optional<WadHeader> header = ParseWadHeader(headerBytes, error);
    if (!header)
        return std::nullopt;
    const qint64 count = header->count;
    const qint64 directory = header->directoryOffset;
    // Only a WAD with entries is held to this: with a count of 0, an offset inside the header is
    // accepted.
    if (count > 0 && directory >= 0 && directory < WadHeaderSize) {
        *error = QStringLiteral("the directory offset %1 points into the WAD's own header")
                     .arg(directory);
        return std::nullopt;
    }
    if (directory < 0 || directory > fileSize) {
        *error = QStringLiteral("directory offset %1 lies past the end of the file (%2 bytes)")
                     .arg(QString::number(directory), QString::number(fileSize));
        return std::nullopt;
    }
    // Dividing the room left avoids a product, and the test above ensures that the room is not
    // negative. In a file of 1000 bytes with the directory at 900, 100 / 16 = 6, so 7 entries are
    // refused.
    if (count > (fileSize - directory) / WadRecordSize) {
        *error =
            QStringLiteral("the directory of %1 entries at %2 runs past the end of the file "
                           "(%3 bytes)")
                .arg(QString::number(count), QString::number(directory), QString::number(fileSize));
        return std::nullopt;
    }
    const QByteArray records = read(directory, count * WadRecordSize);
    // A failed read comes back empty. With no entries, 0 bytes are expected and an empty result
    // passes.
    if (records.size() != count * WadRecordSize) {
        *error = QStringLiteral("the directory cannot be read");
        return std::nullopt;
    }
    WadFile wad;
    wad.type_ = header->type;
    wad.directoryOffset_ = directory;
    wad.fileSize_ = fileSize;
    wad.entries_.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        const qsizetype pos = i * WadRecordSize;
        WadEntry entry;
        // Signed, as the engines read it: a forged offset is told as it is held.
        entry.offset = ReadS32(records, pos);
        entry.size = ReadS32(records, pos + 4);
        entry.name = RecordName(records, pos + 8);
        // Markers (size 0) may point anywhere, the header included.
        QString fault;
        // Offset and size are 64-bit here, so the sum in the last test cannot wrap: 2147483647 +
        // 100 is compared as 2147483747.
        if (entry.size < 0)
            fault = QStringLiteral("negative size %1").arg(entry.size);
        else if (entry.size > 0 && entry.offset < WadHeaderSize)
            fault = QStringLiteral("data at %1 overlaps the WAD's header").arg(entry.offset);
        else if (entry.size > 0 && entry.offset + entry.size > fileSize)
            fault = QStringLiteral("data at %1, %2 bytes, runs past the end of the file (%3 bytes)")
                        .arg(QString::number(entry.offset), QString::number(entry.size),
                             QString::number(fileSize));
        if (!fault.isEmpty()) {
            *error = QStringLiteral("entry %1 (%2): %3").arg(entry.name, QString::number(i), fault);
            return std::nullopt;
        }
        wad.entries_.append(entry);
    }
    return wad;
}

std::optional<WadFile> WadFile::fromBytes(const QByteArray& bytes, QString* error)
{
    std::optional<WadFile> wad = parse(
        bytes.left(WadHeaderSize), bytes.size(),
        [&bytes](qint64 offset, qint64 size) { return bytes.mid(offset, size); }, error);
    // parse() borrows the bytes only for its own run. The source keeps its own QByteArray, which
    // shares the buffer instead of copying it.
    if (wad)
        wad->source_ = std::make_shared<WadSource>(bytes);
    return wad;
}

std::optional<WadFile> WadFile::fromFile(const QString& path, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = QStringLiteral("Cannot open %1: %2").arg(path, SystemReason(errno));
        return std::nullopt;
    }
    // The source owns fd from here on, so every return below closes it.
    auto source = std::make_shared<WadSource>(fd, path);
    struct stat info {};
    // Opening a directory read-only succeeds, so it has to be caught here. Only a regular file has
    // an st_size that parse() can use as its limit.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = QStringLiteral("Cannot read %1: %2")
                     .arg(path, S_ISDIR(info.st_mode) ? SystemReason(EISDIR)
                                                      : QStringLiteral("not a file"));
        return std::nullopt;
    }
    const qint64 fileSize = info.st_size;
    auto read = [&source](qint64 offset, qint64 size) { return source->read(offset, size); };
    QString why;
    // Asking for no more than the file holds lets a 5-byte file be reported as too short for a
    // header, not as a failed read.
    std::optional<WadFile> wad = parse(read(0, qMin<qint64>(fileSize, WadHeaderSize)), fileSize,
                                       read, &why);
    if (!wad) {
        // A read failure is the cause behind parse()'s message and already names the path, so it
        // takes precedence.
        const QString readFault = source->error();
        *error = readFault.isEmpty() ? QStringLiteral("%1: %2").arg(path, why) : readFault;
        return std::nullopt;
    }
    // The `read` lambda refers to this variable, so the move has to wait until parse() is done.
    wad->source_ = std::move(source);
    return wad;
}

// Works on a copy, which keeps the source: the chosen entries keep their offsets, and these still
// point at the right data. Indices must be within entries(), but may repeat.
WadFile WadFile::selected(const QList<int>& indices, WadType type) const
{
    WadFile wad(*this);
    wad.type_ = type;
    wad.entries_.clear();
    wad.entries_.reserve(indices.size());
    for (const int index : indices)
        wad.entries_.append(entries_.at(index));
    // A source by index knows the old positions, so the new ones are translated: with indices {5,
    // 2}, entry 0 asks for part 5. The lambda holds the old source and so keeps it alive.
    if (source_ && source_->byIndex())
        wad.source_ = std::make_shared<WadSource>(
            [source = source_, indices](int index) { return source->part(indices.at(index)); });
    return wad;
}

WadFile WadFile::assembled(WadType type, QList<WadEntry> entries,
                           std::function<QByteArray(int)> read)
{
    WadFile wad;
    wad.type_ = type;
    wad.entries_ = std::move(entries);
    wad.source_ = std::make_shared<WadSource>(std::move(read));
    return wad;
}

QByteArray WadFile::data(int index) const
{
    if (index < 0 || index >= entries_.size() || !source_)
        return QByteArray();
    const WadEntry& e = entries_.at(index);
    // Markers end here, so their arbitrary offsets are never read and a part function is asked
    // only for entries with data.
    if (e.size <= 0)
        return QByteArray();
    if (source_->byIndex())
        return source_->part(index);
    return source_->read(e.offset, e.size);
}

QString WadFile::readError() const
{
    return source_ ? source_->error() : QString();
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
    if (index < 0)
        return std::nullopt;
    // A failed read gives an empty array here, not nullopt, which stands for a missing name only;
    // readError() tells an unread entry from an empty one.
    return data(index);
}

WadWriter::WadWriter(WadType type) : type_(type) {}
WadWriter::~WadWriter() = default;
WadWriter::WadWriter(WadWriter&&) noexcept = default;
WadWriter& WadWriter::operator=(WadWriter&&) noexcept = default;

bool WadWriter::open(const QString& path, QString* error)
{
    // Drops all entries and any error from earlier use, while the type, flush setting and holding
    // limit stay. With a limit set, no file is created yet.
    path_ = path;
    error_.clear();
    records_.clear();
    blocks_.clear();
    pending_.clear();
    pendingBytes_ = 0;
    end_ = WadHeaderSize;
    holding_ = holdUpTo_ >= 0;
    return holding_ || openFile(error);
}

// Called by open() when nothing is to be held, or by add() once the limit is passed.
bool WadWriter::openFile(QString* error)
{
    file_ = std::make_unique<AtomicFile>(path_);
    file_->setFlush(flush_);
    // The header is written again by commit(), once the directory's place is
    // known.
    if (!file_->open(error) || !file_->write(EncodeWadHeader(type_, 0, 0), error)) {
        file_.reset();
        return false;
    }
    // What was held goes first, as the entries would have gone.
    for (const QByteArray& block : std::exchange(blocks_, {})) {
        // The blocks move over in their order and behind a header of the same 12 bytes, so the
        // offsets already in records_ stay right.
        pending_.append(block);
        pendingBytes_ += block.size();
        if (pendingBytes_ >= PendingBytes || pending_.size() >= MaxPendingBlocks)
            flushPending();
    }
    return true;
}

WadFile WadWriter::heldWad() const
{
    QList<WadEntry> entries;
    // Records and blocks do not match one to one, as markers and repeats have no block of their
    // own. An entry A, its repeat, a marker and an entry C give 0, 0, -1, 1.
    QList<int> blockOf; // of each entry with data
    entries.reserve(records_.size());
    blockOf.reserve(records_.size());
    int block = -1;
    qint64 last = -1; // offset of the last block's data
    for (const Record& record : records_) {
        entries.append(WadEntry{record.name, record.offset, record.size});
        // A repeat copies the record just before it, so comparing with the last offset is enough
        // to recognise it.
        if (record.size > 0 && record.offset != last) {
            ++block;
            last = record.offset;
        }
        blockOf.append(record.size > 0 ? block : -1);
    }
    // The lambda keeps its own list of blocks, which shares their bytes, so entries added to the
    // writer later do not change this WAD.
    return WadFile::assembled(type_, std::move(entries),
                              [blocks = blocks_, blockOf](int index) {
                                  const int at = blockOf.at(index);
                                  return at >= 0 ? blocks.at(at) : QByteArray();
                              });
}

bool WadWriter::fits(qint64 data, qint64 records)
{
    // Counts the directory as well: a first entry of 100 bytes needs 12 + 100 + 16 = 128.
    if (end_ + data + (records_.size() + records) * WadRecordSize <= MaxWadSize)
        return true;
    if (error_.isEmpty())
        error_ = QStringLiteral("Cannot write %1: the WAD would pass %2 bytes, the most its "
                                "signed 32-bit offsets and sizes can hold")
                     .arg(path_.isEmpty() ? QStringLiteral("the WAD") : path_,
                          QString::number(MaxWadSize));
    return false;
}

void WadWriter::add(const QString& name, const QByteArray& data)
{
    // Tested before anything changes, so a refused entry leaves records_ and end_ as they were.
    if (!fits(data.size(), 1))
        return;
    // The offset is taken before end_ moves on. Empty data gets offset 0, which makes the record a
    // marker.
    Record record{name, data.isEmpty() ? 0 : end_, data.size()};
    // end_ includes the 12 header bytes but not the directory: with a limit of 100, a first entry
    // of 88 bytes is held and one of 89 goes to the file.
    if (holding_ && end_ + data.size() > holdUpTo_) {
        holding_ = false;
        QString error;
        if (!openFile(&error)) {
            error_ = error;
            return;
        }
    }
    if (!data.isEmpty()) {
        if (file_) {
            // Small entries go out together, in writes of about a megabyte,
            // each from its own bytes (shared, not copied).
            pending_.append(data);
            pendingBytes_ += data.size();
            if (pendingBytes_ >= PendingBytes || pending_.size() >= MaxPendingBlocks)
                flushPending();
        } else {
            // Reached while holding, and also for a writer that was never opened.
            blocks_.append(data);
        }
        end_ += data.size();
    }
    records_.append(record);
}

void WadWriter::addRepeat(const QString& name)
{
    if (!fits(0, 1))
        return;
    Record record{name, 0, 0};
    // Only the directory grows by 16 bytes. end_ stays, as no data is added.
    if (!records_.isEmpty()) {
        record.offset = records_.last().offset;
        record.size = records_.last().size;
    }
    records_.append(record);
}

void WadWriter::flushPending()
{
    // After a failure the waiting blocks are dropped unwritten, so memory does not fill up while
    // entries keep coming. Blocks wait here only while file_ is set, so it needs no test.
    if (error_.isEmpty() && !pending_.isEmpty())
        file_->write(pending_, &error_);
    pending_.resize(0); // keeps the list's room for the next entries
    pendingBytes_ = 0;
}

QByteArray WadWriter::directoryBytes() const
{
    QByteArray directory;
    directory.reserve(records_.size() * WadRecordSize);
    for (const Record& record : records_)
        directory.append(EncodeWadRecord(record.name, record.offset, record.size));
    return directory;
}

bool WadWriter::commit(QString* error)
{
    if (holding_) {
        // holding_ stays true and the blocks are kept, so heldWad() and toBytes() still work after
        // this.
        if (error_.isEmpty())
            return true;
        *error = error_;
        return false;
    }
    if (!file_) {
        *error = QStringLiteral("no WAD file is open for writing");
        return false;
    }
    // The order matters: the data must be out before the directory, which then lands at end_, the
    // offset the header names. The && chain stops at the first failure, so the file is not
    // committed unless every write succeeded.
    flushPending();
    const bool ok = error_.isEmpty() && file_->write(directoryBytes(), &error_) &&
                    file_->writeAt(0, EncodeWadHeader(type_, records_.size(), end_), &error_) &&
                    file_->commit(&error_);
    // The file is given up on failure too, so a second commit() reports that none is open.
    file_.reset();
    if (!ok)
        *error = error_;
    return ok;
}

QByteArray WadWriter::toBytes() const
{
    const QByteArray directory = directoryBytes();
    // Header, blocks in order, then directory: this is the layout add() counted offsets for, so
    // the directory starts exactly at end_. It needs the data still in blocks_, not already sent
    // to a file.
    QByteArray out = EncodeWadHeader(type_, records_.size(), end_);
    out.reserve(end_ + directory.size());
    for (const QByteArray& block : blocks_)
        out.append(block);
    out.append(directory);
    return out;
}

bool WadWriter::writeFile(const QString& path, QString* error) const
{
    if (!error_.isEmpty()) {
        *error = error_;
        return false;
    }
    // Piece by piece rather than from toBytes(), so that the WAD is not held
    // a second time in memory.
    AtomicFile file(path);
    // The count and the directory's place are known by now, so the header is final at once and
    // needs no second write.
    if (!file.open(error) || !file.write(EncodeWadHeader(type_, records_.size(), end_), error))
        return false;
    for (const QByteArray& block : blocks_) {
        if (!file.write(block, error))
            return false;
    }
    // The method is const, so a failure goes to *error alone and the writer can be used again, for
    // example with another path.
    return file.write(directoryBytes(), error) && file.commit(error);
}

} // namespace winzarv
