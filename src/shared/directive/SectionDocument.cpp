#include "shared/directive/SectionDocument.h"

#include "platform/AtomicFile.h"
#include "platform/FileOps.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <QFileInfo>
#include <QHash>

namespace winzarv {

namespace {

// The name of a header line ("[ sprites ] # mine" names SPRITES), or "" for
// any other line: "[" with a "]" at its third or any later character.
QString HeaderName(const QString& line)
{
    if (!line.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype close = line.indexOf(QLatin1Char(']'), 2);
    if (close < 2)
        return {};
    const QString name = line.mid(1, close - 1).trimmed().toUpper();
    return name.isEmpty() ? QStringLiteral("[]") : name;
}

// Where the comment of a line begins, with the blanks before it; -1 without one.
qsizetype CommentStart(const QString& line)
{
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
    qsizetype start = hash < 0 ? semicolon : (semicolon < 0 ? hash : std::min(hash, semicolon));
    if (start < 0)
        return -1;
    while (start > 0 &&
           (line.at(start - 1) == QLatin1Char(' ') || line.at(start - 1) == QLatin1Char('\t')))
        --start;
    return start;
}

} // namespace

bool SectionEntry::sameFields(const SectionEntry& other) const
{
    return name == other.name && exactName == other.exactName && x == other.x && y == other.y &&
           file == other.file && repeat == other.repeat && comment == other.comment;
}

QByteArray SectionEntry::line() const
{
    if (!raw.isEmpty())
        return raw;
    QString text = FormatEntryLine(name, x, y, file, repeat, exactName);
    if (!comment.isEmpty()) {
        if (!comment.at(0).isSpace())
            text += QLatin1Char(' ');
        text += comment;
    }
    return text.toUtf8();
}

bool EntryFromLine(const QByteArray& bytes, SectionEntry* entry)
{
    const QString line = QString::fromUtf8(bytes);
    if (!HeaderName(line).isEmpty())
        return false;
    SectionEntry result;
    bool namesFile = false;
    static_cast<DirectiveEntry&>(result) = ParseDirectiveLine(line, &namesFile);
    if (result.name.isEmpty())
        return false;
    // The file part only when the line names one.
    if (!namesFile)
        result.file.clear();
    const qsizetype comment = CommentStart(line);
    if (comment >= 0)
        result.comment = line.mid(comment);
    result.raw = bytes;
    *entry = result;
    return true;
}

bool SectionDocument::read(const QString& path, const QString& section, QString* error)
{
    m_path = path;
    m_section = section.toUpper();
    m_fileRead = false;
    m_found = false;
    m_lines.clear();
    m_entries.clear();
    m_insertAfter = -1;
    const QString existing = ExistingFile(path);
    if (existing.isEmpty())
        return true;
    QByteArray content;
    QString localError;
    if (!ReadWholeFile(existing, &content, error ? error : &localError))
        return false;
    m_path = existing;
    m_fileRead = true;
    m_content = content;
    parse(content);
    return true;
}

void SectionDocument::parse(const QByteArray& content)
{
    m_lines.clear();
    m_entries.clear();
    m_found = false;
    m_insertAfter = -1;
    int firstHeader = -1;
    int crlf = 0;
    int lf = 0;
    int cr = 0;
    for (const DirectiveLine& read : SplitDirectiveLines(content)) {
        m_lines.append(Line{read.text, read.end});
        if (read.end == "\r\n")
            ++crlf;
        else if (read.end == "\n")
            ++lf;
        else if (read.end == "\r")
            ++cr;
    }
    // New lines end as the file's lines do: in CR alone when every line does,
    // else CR LF unless every line ends in LF (a CR that ends the file
    // aside: a line added after it ends as the others).
    const bool crEndsFile = !m_lines.isEmpty() && m_lines.last().end == "\r";
    m_lineEnd = crlf == 0 && lf == 0 && cr > 0                      ? QByteArray("\r")
                : crlf == 0 && lf > 0 && cr == (crEndsFile ? 1 : 0) ? QByteArray("\n")
                                                                    : QByteArray("\r\n");
    bool inSection = false;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString header = HeaderName(QString::fromUtf8(m_lines.at(i).text));
        if (!header.isEmpty()) {
            inSection = header == m_section;
            if (inSection && firstHeader < 0)
                firstHeader = i;
            continue;
        }
        SectionEntry entry;
        if (!inSection || !EntryFromLine(m_lines.at(i).text, &entry))
            continue;
        entry.id = newId();
        m_lines[i].entryId = entry.id;
        m_entries.append(entry);
        m_insertAfter = i;
    }
    m_found = firstHeader >= 0;
    if (m_insertAfter < 0)
        m_insertAfter = firstHeader;
}

QByteArray SectionDocument::compose(const QList<SectionEntry>& entries) const
{
    QHash<int, qsizetype> position;
    for (qsizetype i = 0; i < entries.size(); ++i)
        position.insert(entries.at(i).id, i);
    QList<std::pair<QByteArray, QByteArray>> out; // line and its end
    // Where the file's last line stands in `out`.
    qsizetype fileEnd = -1;
    qsizetype next = 0;
    const auto emitUpTo = [&](qsizetype last) {
        for (; next <= last; ++next)
            out.append({entries.at(next).line(), m_lineEnd});
    };
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines.at(i);
        if (line.entryId == 0) {
            out.append({line.text, line.end});
            if (i == m_lines.size() - 1)
                fileEnd = out.size() - 1;
        } else {
            // The entry of this line, with every entry before it that is not
            // written yet (added or moved up); nothing when it was removed or
            // already written (moved up).
            const qsizetype at = position.value(line.entryId, -1);
            if (at >= next) {
                emitUpTo(at - 1);
                out.append({entries.at(at).line(), line.end});
                if (i == m_lines.size() - 1)
                    fileEnd = out.size() - 1;
                next = at + 1;
            }
        }
        if (i == m_insertAfter)
            emitUpTo(entries.size() - 1);
    }
    if (m_insertAfter < 0) {
        out.append({QStringLiteral("[%1]").arg(m_section).toUtf8(), m_lineEnd});
        emitUpTo(entries.size() - 1);
    }
    QByteArray content;
    for (qsizetype i = 0; i < out.size(); ++i) {
        content += out.at(i).first;
        // A line that was the last of the file gets a whole end when others
        // follow: it had none, or a CR in a file whose lines end otherwise.
        const QByteArray& end = out.at(i).second;
        const bool lastEnd = end.isEmpty() || (i == fileEnd && end == "\r" && m_lineEnd != "\r");
        content += lastEnd && i + 1 < out.size() ? m_lineEnd : end;
    }
    return content;
}

bool SectionDocument::save(const QList<SectionEntry>& entries, QString* error, bool* skipped)
{
    if (skipped)
        *skipped = false;
    const QString path = ExistingFile(m_path);
    if (path.isEmpty() || path.size() < 5 || !path.toUpper().endsWith(QLatin1String(".TXT"))) {
        if (skipped)
            *skipped = true;
        return true;
    }
    QString localError;
    QString& message = error ? *error : localError;
    QByteArray previous;
    if (!ReadWholeFile(path, &previous, &message))
        return false;
    // The backup first: if it cannot be written, the directive file is not
    // touched at all.
    const QString wanted = path.left(path.size() - 4) + QStringLiteral(".bak");
    const QString backup = PathForWrite(wanted);
    if (!AtomicFile::write(backup, previous, &message))
        return false;
    const QByteArray content = compose(entries);
    if (!AtomicFile::write(path, content, &message))
        return false;
    m_content = content;
    // The lines now stand as written, each entry on its own line.
    const int lastId = m_lastId;
    parse(content);
    m_lastId = lastId;
    // parse() numbered the entries anew: give each line the id of the entry
    // written there, in order.
    qsizetype k = 0;
    for (Line& line : m_lines) {
        if (line.entryId != 0 && k < entries.size())
            line.entryId = entries.at(k++).id;
    }
    m_entries = entries;
    return true;
}

bool SectionDocument::changedOnDisk() const
{
    const QString path = ExistingFile(m_path);
    return m_fileRead && !path.isEmpty() && FileChangedFrom(path, m_content);
}

} // namespace winzarv
