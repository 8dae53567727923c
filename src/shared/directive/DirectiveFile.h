#pragma once
// The creation-directive file (wadinfo.txt): its entry lines, the fixed-column
// rows, and the whole file as the tool reads it. Shared by the window program
// and the zarvon tool. No widgets here; one section as the editors edit it is
// SectionDocument.

#include <QList>
#include <QString>
#include <QStringList>

namespace winzarv {

// An X or Y offset that is not given; never written to a row. It lies outside
// the 16 bits of an offset, so that every offset (-6666 included) stands for
// itself.
inline constexpr int NoOffset = -100000;

// Entry names: a plain name is one word of printable ASCII without lower-case
// letters, "#" or ";", that does not begin with "[" or '"' and is neither "="
// nor "*"; it is written as it stands. Any other name of a WAD (a blank, "#",
// "[LUMPS]", "*", lower case, bytes above 127) is written quoted, byte for
// byte: between two '"', every printable ASCII byte but '"', '\', "#" and ";"
// stands as itself, every other byte as \xHH (two hexadecimal digits). "ß"
// (byte DF) in "DßRUNINI" gives "D\xDFRUNINI". Names hold bytes: characters 0
// to 255 of the QString (Latin-1).
bool IsPlainName(const QString& name);
QString QuotedName(const QString& name);
// The name a quoted word stands for; false when the word is not a quoted name
// (then it is read as a plain word).
bool UnquoteName(const QString& word, QString* name);
// Names are upper-cased as DOS and the engines do it: ASCII letters only.
QString UpperName(const QString& name);
// Why the tool refuses a name as it was read (`quoted`: from between '"'),
// or "" when it takes it: a NUL would end the name in the WAD's directory, a
// control byte as it stands cannot be told from its neighbours (written as
// \xHH in quotes it is meant), and a word in quotes that did not read as a
// quoted name ("\x00" in it) is no name.
QString NameRefusal(const QString& name, bool quoted);
// A file part (the text after "=", or the name) that names a file outside
// the data directory: an absolute path, or one that climbs out with "..".
// The tool refuses such a row, and the editors touch no file of it.
bool FilePartLeavesData(const QString& part);
// A word of the file as a message quotes it: control bytes as \xHH (a NUL
// would cut the message), and a word past 40 characters cut to them and
// "...", so that a line of megabytes is not echoed whole.
QString MessageWord(const QString& word);

struct DirectiveEntry
{
    QString name; // upper case, or exactly as quoted
    int x = NoOffset;
    int y = NoOffset;
    QString file;           // the text after "=", else the name
    bool repeat = false;    // "*": repeats the previous entry's data
    bool exactName = false; // the name was quoted: its bytes stand as written
};

// Cuts the comment ("#", then ";") and splits on blanks and tabs.
QStringList SplitWords(const QString& line);
// The number a word begins with, as BASIC's Val() reads it: blanks skipped,
// a sign, ASCII digits and a fraction, rounded to the nearest integer (halves
// away from zero); 0 when the word does not begin with a number. Limited to
// +-1e9, far beyond any field of the files.
int WordValue(const QString& word);
// *namesFile (if given): whether the line names its file ("= FILE").
DirectiveEntry ParseDirectiveLine(const QString& line, bool* namesFile = nullptr);
// The fixed-column row; empty when name is empty or holds a NUL, which no
// row can hold, so that no row is written that would read back as another
// entry. The name
// is upper-cased unless `exactName`; a name that is not plain is written
// quoted (and its file part only when it differs from the name).
QString FormatEntryLine(const QString& name, int x, int y, const QString& file, bool repeat,
                        bool exactName = false);
// The row as a section list shows it: FormatEntryLine's, also for a name
// with a NUL (quoted, the NUL as \x00), and a name past 40 characters cut as
// MessageWord cuts it.
QString FormatShownRow(const QString& name, int x, int y, const QString& file, bool repeat,
                       bool exactName = false);
// Splits a row back. The offsets are read as the words after the name, so
// every row FormatEntryLine writes (1000 and beyond included) reads back.
DirectiveEntry ParseEntryLine(const QString& row);

// The lines of a directive file, each with its end: CR LF, LF, or a CR alone
// (the line ends of old Macintosh editors: a CR that no LF follows ends its
// line, so that such a file is not read as one line holding its first
// header). A last line without an end has an empty one.
struct DirectiveLine
{
    QByteArray text;
    QByteArray end;
};
QList<DirectiveLine> SplitDirectiveLines(const QByteArray& content);

// The whole file as the tool reads it: every section with its entries in file
// order (section names upper-cased). Lines before the first section are kept
// in `preamble` unparsed.
struct DirectiveSection
{
    QString name;
    QList<DirectiveEntry> entries;
    QList<int> lineNumbers; // 1-based line of each entry, for messages
    // The words of the rows the tool would misread, "line N: ...": an offset
    // that is not a whole decimal number or lies beyond the 16 bits of a
    // WAD's fields (the entries hold it limited to 16 bits), a word too many.
    QStringList faults{};
};
struct DirectiveDocument
{
    QList<DirectiveSection> sections;
    const DirectiveSection* section(const QString& name) const;
    // The entry rows of every section.
    qsizetype rowCount() const;
};
// The sections of a WAD's directive file, in the order the tool writes them.
const QStringList& WadSections();
// Reads a directive file; CR LF, LF and CR line ends alike.
bool ReadDirectiveFile(const QString& path, DirectiveDocument* document, QString* error);

} // namespace winzarv
