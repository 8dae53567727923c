#pragma once
// The creation-directive file (wadinfo.txt): its entry lines, the fixed-column
// rows the editors show, and reading and writing one section. Shared by the
// window program and the zarvon tool. No widgets here; the list-box forms of
// LoadSection/SaveSection/RemoveEntry live in shared/ui.

#include <QList>
#include <QString>
#include <QStringList>

namespace winzarv {

// An X or Y offset that is not given; never written to a row.
inline constexpr int NoOffset = -6666;

struct DirectiveEntry
{
    QString name;         // upper case
    int x = NoOffset;
    int y = NoOffset;
    QString file;         // the text after "=", else the name
    bool repeat = false;  // "*": repeats the previous entry's data
};

// Cuts the comment ("#", then ";") and splits on blanks and tabs.
QStringList SplitWords(const QString& line);
// The number a word begins with, as BASIC's Val() reads it: blanks skipped,
// a sign, ASCII digits and a fraction, rounded to the nearest integer (halves
// away from zero); 0 when the word does not begin with a number. Limited to
// +-1e9, far beyond any field of the files.
int WordValue(const QString& word);
DirectiveEntry ParseDirectiveLine(const QString& line);
// The fixed-column row; empty when name is empty.
QString FormatEntryLine(const QString& name, int x, int y, const QString& file, bool repeat);
// Splits a row back. The offsets are read as the words after the name, so
// every row FormatEntryLine writes (1000 and beyond included) reads back.
DirectiveEntry ParseEntryLine(const QString& row);

// Reading one section into rows, with the editors' modes (0 full, 1 flats,
// 5 name and file, 7 name only); every block of a section written in
// several blocks, in file order. `found` tells whether the section header was
// there (the list keeps its rows when it was not).
struct SectionRows
{
    bool fileRead = false;
    bool found = false;
    QStringList rows;
    QString error;  // why the file could not be read
};
SectionRows LoadSectionRows(const QString& file, const QString& section, int mode);

// Replaces [section] by the rows (moved to the end of the file; a section
// written in several blocks becomes one, in place of its first block),
// keeping the previous file as NAME.BAK. Returns false and sets *error when the file could
// not be written; the directive file is then as it was. Does nothing (returns
// true, *skipped set) when the file is missing or does not end in ".TXT".
bool SaveSectionRows(const QString& file, const QString& section, const QStringList& rows,
                     QString* error, bool* skipped = nullptr);

// The whole file as the tool reads it: every section with its entries in file
// order (section names upper-cased). Lines before the first section are kept
// in `preamble` unparsed.
struct DirectiveSection
{
    QString name;
    QList<DirectiveEntry> entries;
    QList<int> lineNumbers;  // 1-based line of each entry, for messages
};
struct DirectiveDocument
{
    QList<DirectiveSection> sections;
    const DirectiveSection* section(const QString& name) const;
};
// Reads a directive file; LF and CR LF alike.
bool ReadDirectiveFile(const QString& path, DirectiveDocument* document, QString* error);

} // namespace winzarv
