#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/TextLines.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace winzarv {

namespace {

QByteArray joinLines(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& line : lines)
        out += line + "\r\n";
    return out;
}

bool sameName(const QByteArray& raw, const QString& name)
{
    return QString::fromUtf8(raw.trimmed()).compare(name.trimmed(), Qt::CaseInsensitive) == 0;
}

// The name of a "[section]" line, or a null array for any other line.
QByteArray sectionName(const QByteArray& line)
{
    QByteArray trimmed = line.trimmed();
    // A file saved by a Windows editor may begin with a UTF-8 byte order mark.
    if (trimmed.startsWith("\xEF\xBB\xBF"))
        trimmed = trimmed.mid(3).trimmed();
    if (!trimmed.startsWith('['))
        return {};
    const qsizetype close = trimmed.indexOf(']');
    QByteArray name = trimmed.mid(1, close < 0 ? -1 : close - 1);
    return name.isNull() ? QByteArray("") : name;
}

bool isComment(const QByteArray& line)
{
    return line.trimmed().startsWith(';');
}

// Where a section's lines are: the header line and the first line after it.
struct SectionRange
{
    qsizetype header = -1;
    qsizetype end = -1;
};

SectionRange findSection(const QList<QByteArray>& lines, const QString& section)
{
    SectionRange range;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray name = sectionName(lines[i]);
        if (name.isNull())
            continue;
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (sameName(name, section))
            range.header = i;
    }
    if (range.header >= 0)
        range.end = lines.size();
    return range;
}

qsizetype findKey(const QList<QByteArray>& lines, const SectionRange& range, const QString& key)
{
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const QByteArray& line = lines[i];
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0 && !isComment(line) && sameName(line.left(eq), key))
            return i;
    }
    return -1;
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

QString IniFile::valueIn(const QByteArray& content, const QString& section, const QString& key)
{
    const QList<QByteArray> lines = SplitLines(content);
    const SectionRange range = findSection(lines, section);
    if (range.header < 0)
        return {};
    const qsizetype at = findKey(lines, range, key);
    if (at < 0)
        return {};
    const QByteArray& line = lines[at];
    return QString::fromUtf8(line.mid(line.indexOf('=') + 1).trimmed());
}

QByteArray IniFile::withValue(const QByteArray& content, const QString& section, const QString& key,
                              const QString& value)
{
    QList<QByteArray> lines = SplitLines(content);
    const SectionRange range = findSection(lines, section);
    const QByteArray valueBytes = value.toUtf8();
    if (range.header < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QByteArray());
        lines.append('[' + section.trimmed().toUtf8() + ']');
        lines.append(key.trimmed().toUtf8() + '=' + valueBytes);
        return joinLines(lines);
    }
    const qsizetype at = findKey(lines, range, key);
    if (at >= 0) {
        // Keep the key as the file spells it.
        const QByteArray& line = lines[at];
        lines[at] = line.left(line.indexOf('=')).trimmed() + '=' + valueBytes;
        return joinLines(lines);
    }
    // A new key goes after the section's last line that is not blank, so the
    // blank line before the next section stays where it is.
    qsizetype insertAt = range.end;
    while (insertAt - 1 > range.header && lines[insertAt - 1].trimmed().isEmpty())
        --insertAt;
    lines.insert(insertAt, key.trimmed().toUtf8() + '=' + valueBytes);
    return joinLines(lines);
}

QString IniFile::read(const QString& file, const QString& section, const QString& key, int limit)
{
    QByteArray bytes;
    if (!ReadWholeFile(file, &bytes, nullptr))
        return {};
    return valueIn(bytes, section, key).left(limit);
}

bool IniFile::write(const QString& file, const QString& section, const QString& key,
                    const QString& value, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty())
        return fail(QStringLiteral("An empty section or key name cannot be stored"));
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value) ||
        section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('=')))
        return fail(QStringLiteral("The setting %1/%2 holds a character that cannot be stored")
                        .arg(section, key));

    // Write through a link to the file it names, so a linked settings file
    // stays linked.
    const QFileInfo info(file);
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : file;

    // A file read only in part would lose its other lines when written back.
    QByteArray content;
    if (QFile::exists(target)) {
        if (!ReadWholeFile(target, &content, error))
            return false;
    } else if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        return fail(QStringLiteral("Cannot create the directory of %1").arg(target));
    }

    if (!AtomicFile::write(target, withValue(content, section, key, value), error))
        return false;
    if (error)
        error->clear();
    return true;
}

} // namespace winzarv
