#pragma once
// WAD files: the 12-byte header, the directory of 16-byte records and the
// entries' data.
//
// Layout (Unofficial Doom Specs, "WAD file"): "IWAD" or "PWAD"; int32 number
// of entries; int32 offset of the directory. Each record: int32 offset, int32
// size, 8 characters of name padded with NUL.
//
// Reading never trusts the file. A directory that lies is refused whole: a
// header that cannot be read, a directory that starts inside the header or
// runs past the end of the file, an entry whose data overlaps the header, has
// a negative size or runs past the end of the file. Entries that overlap each
// other (or share their data) are legal. Every reader of WADs (the tool's
// operations, the in-place operations) goes through this one check.
//
// A WAD read from a file keeps only its directory in memory: each entry's
// data is read from the file when it is asked for, so that a WAD of any size
// is read in the memory of its largest entry. Reads may come from several
// threads at once.
//
// WadWriter writes a WAD in the same way: opened on a file, it writes each
// entry as it is added, through AtomicFile, and keeps only the directory.

#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace winzarv {

enum class WadType
{
    Iwad,
    Pwad
};

inline constexpr int WadHeaderSize = 12;
inline constexpr int WadRecordSize = 16;
// The header's count and directory offset and the records' offsets and sizes
// are signed 32-bit numbers: a WAD, directory included, holds at most this
// many bytes.
inline constexpr qint64 MaxWadSize = 0x7FFFFFFF;

struct WadEntry
{
    QString name;      // as stored, up to 8 characters, cut at the first NUL
    qint64 offset = 0; // of the data in the file
    qint64 size = 0;
};

struct WadHeader
{
    WadType type = WadType::Pwad;
    qint64 count = 0;
    qint64 directoryOffset = 0;
};

// Parses the first 12 bytes; nullopt with *error for a short file or a bad
// signature.
std::optional<WadHeader> ParseWadHeader(const QByteArray& bytes, QString* error);
QByteArray EncodeWadHeader(WadType type, qint64 count, qint64 directoryOffset);
// One directory record as the file holds it; the name is cut to 8 characters.
QByteArray EncodeWadRecord(const QString& name, qint64 offset, qint64 size);
// The 8 name bytes of a record, NUL padded.
QByteArray EncodeWadName(const QString& name);

class WadSource;
class AtomicFile;

class WadFile
{
public:
    WadFile();
    ~WadFile();
    WadFile(const WadFile&);
    WadFile& operator=(const WadFile&);

    // The whole WAD from its bytes (for small WADs and in-place changes).
    // nullopt with *error naming the fault when the directory lies.
    static std::optional<WadFile> fromBytes(const QByteArray& bytes, QString* error);
    // The directory of the file (looked up as given); the data stays in the
    // file. nullopt with *error ("PATH: fault") when it cannot be read or its
    // directory lies.
    static std::optional<WadFile> fromFile(const QString& path, QString* error);

    // The entries at `indices` of this WAD, in that order, as a WAD of
    // `type`: their data stays where it is and is read from there.
    WadFile selected(const QList<int>& indices, WadType type) const;
    // A WAD of `entries` that is not in a file yet: `read` gives the data of
    // the entry at an index (it is asked for entries of a size above 0 only,
    // maybe from several threads at once). For a look at a WAD about to be
    // written from its parts.
    static WadFile assembled(WadType type, QList<WadEntry> entries,
                             std::function<QByteArray(int)> read);

    WadType type() const { return type_; }
    qint64 directoryOffset() const { return directoryOffset_; }
    qint64 fileSize() const { return fileSize_; }
    const QList<WadEntry>& entries() const { return entries_; }
    int count() const { return static_cast<int>(entries_.size()); }
    const WadEntry& entry(int index) const { return entries_.at(index); }

    // The entry's data; empty when the index is out of range or the file
    // could not be read (readError() then says why).
    QByteArray data(int index) const;
    // The first failed read of an entry's data ("Cannot read PATH: reason"),
    // empty when every read succeeded.
    QString readError() const;
    // First index at or after `from` whose name equals `name` (without
    // regard to case); -1 when there is none.
    int indexOf(const QString& name, int from = 0) const;
    // Last such index (the one the engines use); -1 when none.
    int lastIndexOf(const QString& name) const;
    // Data of the last entry of that name; nullopt when there is none.
    std::optional<QByteArray> find(const QString& name) const;

private:
    static std::optional<WadFile> parse(const QByteArray& header, qint64 fileSize,
                                        const std::function<QByteArray(qint64, qint64)>& read,
                                        QString* error);

    WadType type_ = WadType::Pwad;
    qint64 directoryOffset_ = 0;
    qint64 fileSize_ = 0;
    QList<WadEntry> entries_;
    std::shared_ptr<WadSource> source_;
};

// Builds a WAD: header, the entries' data in order, then the directory.
// Opened on a file, each entry goes to the file as it is added and commit()
// puts the WAD in place; else the entries are held for toBytes() or
// writeFile().
class WadWriter
{
public:
    explicit WadWriter(WadType type = WadType::Pwad);
    ~WadWriter();
    WadWriter(WadWriter&&) noexcept;
    WadWriter& operator=(WadWriter&&) noexcept;

    void setType(WadType type) { type_ = type; }
    // Before open(): whether commit() flushes the file to the disk first
    // (the default). A scratch WAD that is read once and removed needs not.
    void setFlush(bool flush) { flush_ = flush; }
    // Before open(): the WAD is held in memory while its entries take at
    // most `bytes`, and goes to the file only once they pass that; commit()
    // of a WAD still held writes nothing, and holding() says so. For a
    // scratch WAD that is read once, where most stay small.
    void setHoldUpTo(qint64 bytes) { holdUpTo_ = bytes; }
    // Starts writing to path (through a temporary file beside it); the old
    // file stays until commit().
    bool open(const QString& path, QString* error);
    // Opened, committed and never written to its file.
    bool holding() const { return holding_; }
    // The entries held, as a WAD of the bytes toBytes() gives (the same
    // offsets), without copying them.
    WadFile heldWad() const;
    void add(const QString& name, const QByteArray& data);
    void addMarker(const QString& name) { add(name, QByteArray()); }
    // A new record that points at the same bytes as the previous entry (the
    // directive file's repeat mark); a marker when there is none.
    void addRepeat(const QString& name);
    int count() const { return static_cast<int>(records_.size()); }
    // A write of the open file failed, or the entries outgrew MaxWadSize:
    // nothing more is written and commit() reports the reason. (Writes go out
    // a megabyte at a time, so a failure shows up to a megabyte after the
    // entry that caused it.)
    bool failed() const { return !error_.isEmpty(); }
    // Why, with the file's name ("Cannot write PATH: reason").
    const QString& error() const { return error_; }
    // Writes the directory and the header of the open file and puts it in
    // place of the target.
    bool commit(QString* error);

    QByteArray toBytes() const;
    // Writes the held entries through AtomicFile.
    bool writeFile(const QString& path, QString* error) const;

private:
    QByteArray directoryBytes() const;
    void flushPending();
    // A held WAD goes to its file: false with the writer failed.
    bool openFile(QString* error);
    // False, with the writer failed, when `data` more bytes and `records`
    // more directory records would pass MaxWadSize.
    bool fits(qint64 data, qint64 records);

    struct Record
    {
        QString name;
        qint64 offset = 0;
        qint64 size = 0;
    };
    WadType type_;
    QList<QByteArray> blocks_; // held data, when no file is open
    QList<Record> records_;
    qint64 end_ = WadHeaderSize; // where the next entry's data goes
    std::unique_ptr<AtomicFile> file_;
    bool flush_ = true;
    qint64 holdUpTo_ = -1;
    bool holding_ = false; // opened, the entries held until they pass holdUpTo_
    QString path_; // of the open file, for messages
    static constexpr qsizetype PendingBytes = 1024 * 1024;
    static constexpr qsizetype MaxPendingBlocks = 1024; // the most one writev(2) takes
    QList<QByteArray> pending_; // data of the open file not written yet
    qsizetype pendingBytes_ = 0;
    QString error_;
};

} // namespace winzarv
