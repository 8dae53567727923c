#include "shared/directive/DirectiveFile.h"

#include "platform/FileOps.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <cmath>
#include <QDir>
#include <QFileInfo>

namespace winzarv {

namespace {

// A line that opens a section: "[" with a "]" at its third or any later
// character. Text after the "]" (a comment) is allowed.
bool IsHeaderLine(const QString& line)
{
    return line.startsWith(QLatin1Char('[')) && line.indexOf(QLatin1Char(']'), 2) >= 2;
}

// An offset as a word gives it, limited to the 16 bits of the WAD fields.
int OffsetValue(const QString& word)
{
    return std::clamp(WordValue(word), -32768, 32767);
}

QString OffsetText(int value)
{
    const QString text =
        value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
    return text.rightJustified(4, QLatin1Char(' '));
}

bool IsControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// Bytes that stand as themselves inside a quoted name.
bool LiteralInQuotes(QChar c)
{
    const char16_t u = c.unicode();
    return u > 0x20 && u < 0x7F && u != '"' && u != '\\' && u != '#' && u != ';';
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

bool IsPlainName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String("=") || name == QLatin1String("*") ||
        name.startsWith(QLatin1Char('[')) || name.startsWith(QLatin1Char('"')))
        return false;
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u > 0x20 && u < 0x7F && !(u >= 'a' && u <= 'z') && u != '#' && u != ';';
    });
}

QString QuotedName(const QString& name)
{
    QString word(QLatin1Char('"'));
    for (const QChar c : name) {
        if (LiteralInQuotes(c) || c.unicode() > 0xFF)
            word += c;
        else
            word += QStringLiteral("\\x") +
                    QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return word + QLatin1Char('"');
}

bool UnquoteName(const QString& word, QString* name)
{
    if (word.size() < 3 || !word.startsWith(QLatin1Char('"')) || !word.endsWith(QLatin1Char('"')))
        return false;
    const QString inner = word.mid(1, word.size() - 2);
    QString decoded;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner.at(i);
        if (c == QLatin1Char('\\')) {
            const int high = i + 2 < inner.size() ? HexDigit(inner.at(i + 2)) : -1;
            const int low = i + 3 < inner.size() ? HexDigit(inner.at(i + 3)) : -1;
            // A NUL would end the name in the WAD's directory.
            if (i + 1 >= inner.size() || inner.at(i + 1) != QLatin1Char('x') || high < 0 ||
                low < 0 || (high == 0 && low == 0))
                return false;
            decoded += QChar(char16_t(high * 16 + low));
            i += 3;
        } else if (c == QLatin1Char('"') || c.unicode() <= 0x20) {
            return false;
        } else {
            // Other characters (a Latin-1 letter typed by hand) stand as
            // themselves; one beyond a byte is refused where names are built.
            decoded += c;
        }
    }
    *name = decoded;
    return true;
}

QString UpperName(const QString& name)
{
    QString upper = name;
    for (QChar& c : upper) {
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(char16_t(c.unicode() - 'a' + 'A'));
    }
    return upper;
}

QString NameRefusal(const QString& name, bool quoted)
{
    if (name.contains(QChar(0)))
        return QStringLiteral("holds a NUL byte, which would end the name in the WAD's directory");
    if (quoted)
        return {};
    if (name.startsWith(QLatin1Char('"')))
        return QStringLiteral("does not read as a quoted name");
    if (std::any_of(name.cbegin(), name.cend(), IsControl))
        return QStringLiteral("holds a control byte as it stands");
    return {};
}

bool FilePartLeavesData(const QString& part)
{
    return QDir::isAbsolutePath(part) || part.split(QLatin1Char('/')).contains(QLatin1String(".."));
}

QString MessageWord(const QString& word)
{
    constexpr qsizetype Shown = 40;
    QString shown;
    for (qsizetype i = 0; i < std::min(word.size(), Shown); ++i) {
        const QChar c = word.at(i);
        if (IsControl(c))
            shown += QStringLiteral("\\x") +
                     QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            shown += c;
    }
    if (word.size() > Shown)
        shown += QStringLiteral("... (%1 characters)").arg(word.size());
    return shown;
}

QStringList SplitWords(const QString& line)
{
    QString text = line;
    const int hash = text.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        text.truncate(hash);
    const int semicolon = text.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        text.truncate(semicolon);
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

int WordValue(const QString& word)
{
    const auto digitAt = [&word](qsizetype i) {
        return i < word.size() && word.at(i) >= QLatin1Char('0') && word.at(i) <= QLatin1Char('9');
    };
    qsizetype start = 0;
    while (start < word.size() && word.at(start) == QLatin1Char(' '))
        ++start;
    qsizetype end = start;
    if (end < word.size() && (word.at(end) == QLatin1Char('-') || word.at(end) == QLatin1Char('+')))
        ++end;
    bool digits = false;
    for (; digitAt(end); ++end)
        digits = true;
    if (end < word.size() && word.at(end) == QLatin1Char('.')) {
        for (++end; digitAt(end); ++end)
            digits = true;
    }
    if (!digits)
        return 0;
    // toDouble gives an infinity for a number too large and 0 for one too
    // small; the limit keeps the conversion to int defined.
    const double value = word.mid(start, end - start).toDouble();
    return static_cast<int>(std::lround(std::clamp(value, -1e9, 1e9)));
}

namespace {

// The words of a row that the tool reads strictly: an offset must be a whole
// decimal number (a sign and digits), since 0x10, 1e3 or 12abc would be read
// as another number than the one meant.
bool IsWholeDecimal(const QString& word)
{
    qsizetype i = word.startsWith(QLatin1Char('-')) || word.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (i >= word.size())
        return false;
    for (; i < word.size(); ++i) {
        if (word.at(i) < QLatin1Char('0') || word.at(i) > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The entry of a line. With `faults`, every word the tool would misread is
// one fault (without the line's number): a name that holds a control byte
// (a NUL among them) as it stands, or a quoted one that does not read as a
// name (\x00 among them), an offset
// that is not a whole decimal number or lies outside the 16 bits of the WAD
// fields (told as written), a word past the name, X, Y, "= FILE" and "*".
DirectiveEntry ParseLine(const QString& line, QStringList* faults, bool* namesFile = nullptr)
{
    DirectiveEntry entry;
    QStringList words = SplitWords(line);
    if (words.isEmpty())
        return entry;
    const bool control = std::any_of(words.first().cbegin(), words.first().cend(), IsControl);
    if (faults && control)
        *faults << QStringLiteral("the name \"%1\" holds a control byte, which no entry name "
                                  "holds")
                       .arg(MessageWord(words.first()));
    // Written as \xHH in quotes a control byte other than NUL is meant: the
    // extraction writes so the name of a WAD that holds one.
    if (UnquoteName(words.first(), &entry.name)) {
        entry.exactName = true;
    } else {
        if (faults && !control && words.first().startsWith(QLatin1Char('"')))
            *faults << QStringLiteral("the quoted name %1 does not read as a name: inside the "
                                      "quotes each byte other than a letter, digit or sign is "
                                      "written as \\xHH, and a NUL (\\x00) stands in no name")
                           .arg(MessageWord(words.first()));
        // A plain name that begins with "[" is no entry: its row would read
        // back as a section header, and the entries after it would move to
        // that section.
        if (words.first().startsWith(QLatin1Char('[')))
            return entry;
        entry.name = UpperName(words.first());
    }
    entry.file = entry.name;
    if (words.size() >= 2 && words.last() == QLatin1String("*")) {
        words.removeLast();
        entry.repeat = true;
    }
    if (words.size() >= 3 && words.at(words.size() - 2) == QLatin1String("=")) {
        entry.file = words.last();
        words.resize(words.size() - 2);
        if (namesFile)
            *namesFile = true;
    }
    if (words.size() >= 3)
        entry.y = OffsetValue(words.at(2));
    if (words.size() >= 2)
        entry.x = OffsetValue(words.at(1));
    if (!faults)
        return entry;
    const QString shownName = MessageWord(entry.name);
    for (qsizetype i = 1; i < std::min<qsizetype>(words.size(), 3); ++i) {
        const QString& word = words.at(i);
        const QLatin1String axis(i == 1 ? "X" : "Y");
        bool inRange = false;
        if (IsWholeDecimal(word)) {
            const qlonglong value = word.toLongLong(&inRange);
            inRange = inRange && value >= -32768 && value <= 32767;
        } else {
            *faults << QStringLiteral("%1 offset \"%2\" of %3 is not a whole decimal number")
                           .arg(axis, MessageWord(word), shownName);
            continue;
        }
        if (!inRange)
            *faults << QStringLiteral("%1 offset %2 of %3 is outside -32768 .. 32767, the "
                                      "offsets a WAD holds")
                           .arg(axis, MessageWord(word), shownName);
    }
    if (words.size() > 3)
        *faults << QStringLiteral("\"%1\" after the offsets of %2 is a word too many (a row "
                                  "holds a name, X, Y, \"= FILE\" and \"*\")")
                       .arg(MessageWord(words.at(3)), shownName);
    return entry;
}

} // namespace

DirectiveEntry ParseDirectiveLine(const QString& line, bool* namesFile)
{
    if (namesFile)
        *namesFile = false;
    return ParseLine(line, nullptr, namesFile);
}

namespace {

QString FormatRow(const QString& name, int x, int y, const QString& file, bool repeat,
                  bool exactName)
{
    const QString text = exactName ? name : UpperName(name);
    const bool quoted = !IsPlainName(text);
    QString row = (quoted ? QuotedName(text) : text).leftJustified(8, QLatin1Char(' '));
    if (x != NoOffset)
        row += QLatin1Char(' ') + OffsetText(x);
    if (y != NoOffset)
        row += QLatin1Char(' ') + OffsetText(y);
    // A quoted name whose file part is the name itself reads back without it.
    if (!file.isEmpty() && !(quoted && file == text))
        row += QStringLiteral(" = ") + file;
    if (repeat)
        row += QStringLiteral(" *");
    return row;
}

} // namespace

QString FormatEntryLine(const QString& name, int x, int y, const QString& file, bool repeat,
                        bool exactName)
{
    if (name.isEmpty() || name.contains(QChar(0)))
        return {};
    return FormatRow(name, x, y, file, repeat, exactName);
}

QString FormatShownRow(const QString& name, int x, int y, const QString& file, bool repeat,
                       bool exactName)
{
    if (name.isEmpty())
        return {};
    constexpr qsizetype Shown = 40;
    if (name.size() <= Shown)
        return FormatRow(name, x, y, file, repeat, exactName);
    // The cut name is shown as it stands, not quoted: it is no name to read.
    QString row = MessageWord(name);
    if (x != NoOffset)
        row += QLatin1Char(' ') + OffsetText(x);
    if (y != NoOffset)
        row += QLatin1Char(' ') + OffsetText(y);
    if (!file.isEmpty() && file != name)
        row += QStringLiteral(" = ") + MessageWord(file);
    if (repeat)
        row += QStringLiteral(" *");
    return row;
}

DirectiveEntry ParseEntryLine(const QString& row)
{
    DirectiveEntry entry;
    if (row.size() < 8)
        return entry;
    // The name fills the first 8 columns; a longer name (written whole by
    // FormatEntryLine) runs on to the first blank.
    int nameEnd = row.indexOf(QLatin1Char(' '), 1);
    if (nameEnd < 0)
        nameEnd = row.size();
    entry.name = row.left(nameEnd);
    entry.exactName = UnquoteName(entry.name, &entry.name);
    QString rest = row.mid(nameEnd);
    if (rest.endsWith(QLatin1String(" *"))) {
        entry.repeat = true;
        rest.chop(2);
    }
    const int equals = rest.indexOf(QStringLiteral("= "));
    if (equals >= 0) {
        entry.file = rest.mid(equals + 2);
        rest.truncate(std::max(0, equals - 1));
    } else {
        entry.file = entry.name;
    }
    // The offsets are the words after the name, whatever their width.
    const QStringList numbers = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!numbers.isEmpty())
        entry.x = OffsetValue(numbers.at(0));
    if (numbers.size() >= 2)
        entry.y = OffsetValue(numbers.at(1));
    return entry;
}

QList<DirectiveLine> SplitDirectiveLines(const QByteArray& content)
{
    QList<DirectiveLine> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = start;
        while (end < content.size() && content.at(end) != '\n' && content.at(end) != '\r')
            ++end;
        DirectiveLine line{content.mid(start, end - start), QByteArray()};
        if (end < content.size()) {
            const bool crlf =
                content.at(end) == '\r' && end + 1 < content.size() && content.at(end + 1) == '\n';
            line.end = content.mid(end, crlf ? 2 : 1);
        }
        start = end + line.end.size();
        lines.append(line);
    }
    return lines;
}

qsizetype DirectiveDocument::rowCount() const
{
    qsizetype rows = 0;
    for (const DirectiveSection& s : sections)
        rows += s.entries.size();
    return rows;
}

const DirectiveSection* DirectiveDocument::section(const QString& name) const
{
    const QString wanted = name.toUpper();
    for (const DirectiveSection& s : sections) {
        if (s.name == wanted)
            return &s;
    }
    return nullptr;
}

const QStringList& WadSections()
{
    static const QStringList sections{
        QStringLiteral("LEVELS"),   QStringLiteral("LUMPS"),    QStringLiteral("SOUNDS"),
        QStringLiteral("TEXTURE1"), QStringLiteral("TEXTURE2"), QStringLiteral("GRAPHICS"),
        QStringLiteral("SPRITES"),  QStringLiteral("PATCHES"),  QStringLiteral("FLATS")};
    return sections;
}

bool ReadDirectiveFile(const QString& path, DirectiveDocument* document, QString* error)
{
    QString localError;
    QString& message = error ? *error : localError;
    const QString existing = ExistingFile(path);
    if (existing.isEmpty()) {
        message = QStringLiteral("Cannot read %1: no such file").arg(path);
        return false;
    }
    QByteArray content;
    if (!ReadWholeFile(existing, &content, &message))
        return false;
    document->sections.clear();
    qsizetype current = -1;
    const QList<DirectiveLine> lines = SplitDirectiveLines(content);
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines.at(i).text);
        if (IsHeaderLine(line)) {
            const QString name =
                line.mid(1, line.indexOf(QLatin1Char(']'), 2) - 1).trimmed().toUpper();
            // A section named twice is read as one, in file order, so that no
            // entry is silently dropped.
            const auto& sections = document->sections;
            const auto found =
                std::find_if(sections.cbegin(), sections.cend(),
                             [&](const DirectiveSection& s) { return s.name == name; });
            current = found - sections.cbegin();
            if (found == sections.cend())
                document->sections.append(DirectiveSection{name, {}, {}});
            continue;
        }
        if (current < 0)
            continue;
        QStringList faults;
        const DirectiveEntry entry = ParseLine(line, &faults);
        if (entry.name.isEmpty())
            continue;
        for (const QString& fault : faults)
            document->sections[current].faults
                << QStringLiteral("line %1: %2").arg(QString::number(i + 1), fault);
        document->sections[current].entries.append(entry);
        document->sections[current].lineNumbers.append(i + 1);
    }
    return true;
}

} // namespace winzarv
