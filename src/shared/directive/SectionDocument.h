#pragma once
// One section of a creation-directive file as the editors edit it: the
// section's entries, each with every field its line gave, read once from the
// whole file, which is kept line by line. Writing the section back changes
// only the lines of entries that were added, changed, moved or removed: an
// entry nobody changed is written byte for byte as it was read, and every
// other line (comments, blank lines, other sections, the header lines of a
// section written in several blocks) stays where it stood.

#include "shared/directive/DirectiveFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace winzarv {

// An entry as the tool reads it (the name's bytes as Latin-1, its offsets,
// the repeat mark, `exactName` when it was written between '"'), with what
// the editors keep of its line. Here `file` is the word after "=", empty when
// the line names no file.
struct SectionEntry : DirectiveEntry
{
    QString comment;     // the line's comment from its "#" or ";", with the blanks before it
    QByteArray raw;      // the line as read; empty once a field was changed here
    int id = 0;          // which entry it is, for as long as the document lives

    // The entry's file part: the file the line names, or the name itself.
    QString fileOrName() const { return file.isEmpty() ? name : file; }
    // The same fields (the line as read and the id aside).
    bool sameFields(const SectionEntry& other) const;
    // The line as it is written: the line as read, or one formatted from the
    // fields with the comment after it.
    QByteArray line() const;
};

// The entry of one line of the file; false for a line that holds none (blank,
// a comment alone, a header).
bool EntryFromLine(const QByteArray& line, SectionEntry* entry);

class SectionDocument
{
public:
    // Reads the whole file and the entries of [section] (a header is
    // recognised as the tool recognises it: case-blind, blanks trimmed),
    // every block of it in file order. False with *error when the file
    // exists but cannot be read; a missing file reads as empty.
    bool read(const QString& path, const QString& section, QString* error);

    bool fileRead() const { return m_fileRead; }
    bool found() const { return m_found; }
    const QList<SectionEntry>& entries() const { return m_entries; }
    // An id no entry of this document has had.
    int newId() { return ++m_lastId; }

    // The file's content with `entries` as the section.
    QByteArray compose(const QList<SectionEntry>& entries) const;
    // Writes compose(entries) in place of the file, keeping the previous
    // file beside it as NAME.bak (the tool's backup name). Does nothing
    // (true, *skipped set) when the file is missing or its name does not end
    // in ".TXT". False with *error when it could not be written: the file is
    // then as it was. After a save the document holds what was written.
    bool save(const QList<SectionEntry>& entries, QString* error, bool* skipped = nullptr);
    // Whether the file is no longer what this document read or last wrote:
    // another program changed it meanwhile. False when it cannot be read
    // (the save says why).
    bool changedOnDisk() const;

private:
    struct Line
    {
        QByteArray text;
        QByteArray end;  // "\r\n", "\n", "\r", or empty for a last line without an end
        int entryId = 0; // an entry of the section, else 0
    };
    void parse(const QByteArray& content);

    QString m_path;
    QString m_section;
    bool m_fileRead = false;
    bool m_found = false;
    QList<Line> m_lines;
    QByteArray m_content; // the file as read or last written
    int m_insertAfter = -1; // where entries beyond the last entry line go
    QByteArray m_lineEnd = "\r\n";
    QList<SectionEntry> m_entries;
    int m_lastId = 0;
};

} // namespace winzarv
