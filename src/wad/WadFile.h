#pragma once
// WAD files: the 12-byte header, the directory of 16-byte records and the
// entries' data, read from bytes or a file and written whole.
//
// Layout (Unofficial Doom Specs, "WAD file"): "IWAD" or "PWAD"; int32 number
// of entries; int32 offset of the directory. Each record: int32 offset, int32
// size, 8 characters of name padded with NUL.
//
// Reading never trusts the file: a header or directory that cannot be read is
// an error; an entry whose data lies outside the file is kept in the
// directory, flagged, and described in problems(), so the rest of the WAD
// stays usable.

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

struct WadEntry
{
    QString name;      // as stored, up to 8 characters, cut at the first NUL
    qint64 offset = 0; // of the data in the file
    qint64 size = 0;
    bool dataOk = true; // the data lies inside the file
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

class WadFile
{
public:
    WadFile() = default;

    // The whole WAD from its bytes. nullopt with *error when the header or
    // the directory cannot be read; entry faults go to problems().
    static std::optional<WadFile> fromBytes(const QByteArray& bytes, QString* error);
    // Reads the file (looked up as given) and parses it.
    static std::optional<WadFile> fromFile(const QString& path, QString* error);

    WadType type() const { return type_; }
    qint64 directoryOffset() const { return directoryOffset_; }
    const QByteArray& bytes() const { return bytes_; }
    const QList<WadEntry>& entries() const { return entries_; }
    int count() const { return static_cast<int>(entries_.size()); }
    const WadEntry& entry(int index) const { return entries_.at(index); }

    // The entry's data; empty when the index is out of range or the data
    // lies outside the file.
    QByteArray data(int index) const;
    // First index at or after `from` whose name equals `name` (without
    // regard to case); -1 when there is none.
    int indexOf(const QString& name, int from = 0) const;
    // Last such index (the one the engines use); -1 when none.
    int lastIndexOf(const QString& name) const;
    // Data of the last entry of that name; nullopt when there is none or its
    // data is broken.
    std::optional<QByteArray> find(const QString& name) const;

    // Faults of the structure found while reading (one line each, naming
    // the entry).
    const QStringList& problems() const { return problems_; }

private:
    WadType type_ = WadType::Pwad;
    qint64 directoryOffset_ = 0;
    QByteArray bytes_;
    QList<WadEntry> entries_;
    QStringList problems_;
};

// Builds a WAD: header, the entries' data in order, then the directory.
class WadWriter
{
public:
    explicit WadWriter(WadType type = WadType::Pwad) : type_(type) {}

    void setType(WadType type) { type_ = type; }
    void add(const QString& name, const QByteArray& data);
    void addMarker(const QString& name) { add(name, QByteArray()); }
    // A new record that points at the same bytes as the previous entry (the
    // directive file's repeat mark); a marker when there is none.
    void addRepeat(const QString& name);
    int count() const { return static_cast<int>(records_.size()); }

    QByteArray toBytes() const;
    // Writes through a temporary file beside the target, renamed over it.
    bool writeFile(const QString& path, QString* error) const;

private:
    // The directory records, and where the directory starts after the data.
    QByteArray directoryBytes(qint64* directoryOffset) const;

    struct Record
    {
        QString name;
        int block = -1; // index into blocks_, -1 for no data
    };
    WadType type_;
    QList<QByteArray> blocks_;
    QList<Record> records_;
};

} // namespace winzarv
