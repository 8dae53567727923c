#include "platform/DesktopTextEditor.h"

#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>

namespace winzarv {

namespace {

// Editors that draw in the terminal they were started from: started by a
// window program they have nothing to draw in.
const QSet<QString>& TerminalPrograms()
{
    static const QSet<QString> names{QStringLiteral("vi"),
                                     QStringLiteral("vim"),
                                     QStringLiteral("vim.basic"),
                                     QStringLiteral("vim.tiny"),
                                     QStringLiteral("vim.nox"),
                                     QStringLiteral("nvim"),
                                     QStringLiteral("nvi"),
                                     QStringLiteral("elvis"),
                                     QStringLiteral("vile"),
                                     QStringLiteral("view"),
                                     QStringLiteral("nano"),
                                     QStringLiteral("pico"),
                                     QStringLiteral("micro"),
                                     QStringLiteral("ed"),
                                     QStringLiteral("red"),
                                     QStringLiteral("joe"),
                                     QStringLiteral("jmacs"),
                                     QStringLiteral("jstar"),
                                     QStringLiteral("jpico"),
                                     QStringLiteral("jed"),
                                     QStringLiteral("mcedit"),
                                     QStringLiteral("mc"),
                                     QStringLiteral("ne"),
                                     QStringLiteral("mg"),
                                     QStringLiteral("zile"),
                                     QStringLiteral("kak"),
                                     QStringLiteral("hx"),
                                     QStringLiteral("helix"),
                                     QStringLiteral("dte"),
                                     QStringLiteral("tilde"),
                                     QStringLiteral("e3"),
                                     QStringLiteral("emacs-nox"),
                                     QStringLiteral("less"),
                                     QStringLiteral("more"),
                                     QStringLiteral("most"),
                                     QStringLiteral("editor"),
                                     QStringLiteral("sensible-editor")};
    return names;
}

// Graphical editors tried in this order when the desktop names none.
const char* const KnownEditors[] = {"gedit", "kate", "mousepad", "pluma", "xed"};

const QString FilePlaceholder = QStringLiteral("%FILE%");

// The executable `name` names: a path as it stands, a bare name on PATH.
QString FindProgram(const QString& name, const QProcessEnvironment& environment)
{
    if (name.isEmpty())
        return {};
    const auto executable = [](const QString& path) {
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable();
    };
    if (name.contains(QLatin1Char('/')))
        return executable(name) ? name : QString();
    const QStringList directories =
        environment.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& directory : directories) {
        const QString path = QDir(directory).filePath(name);
        if (executable(path))
            return path;
    }
    return {};
}

QStringList DataDirectories(const QProcessEnvironment& environment)
{
    QString home = environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (home.isEmpty())
        home = environment.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share");
    QStringList directories{home};
    QString system = environment.value(QStringLiteral("XDG_DATA_DIRS"));
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    directories += system.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return directories;
}

// The desktop's default application for text/plain, as xdg-mime reports it.
QString DefaultTextApplication(const QProcessEnvironment& environment)
{
    const QString xdgMime = FindProgram(QStringLiteral("xdg-mime"), environment);
    if (xdgMime.isEmpty())
        return {};
    QProcess query;
    query.setProcessEnvironment(environment);
    query.setStandardInputFile(QProcess::nullDevice());
    query.setStandardErrorFile(QProcess::nullDevice());
    query.start(xdgMime,
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    const QString answer = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
    const QString first = answer.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(';'), 0, 0);
    return first.endsWith(QLatin1String(".desktop")) ? first.trimmed() : QString();
}

// The keys of the [Desktop Entry] group, their values with the escapes of
// the desktop entry format undone (\s, \n, \t, \r, \\).
QHash<QString, QString> ReadDesktopEntry(const QString& path)
{
    QHash<QString, QString> keys;
    QByteArray bytes;
    if (!ReadWholeFile(path, &bytes, nullptr))
        return keys;
    bool inEntry = false;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inEntry || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (keys.contains(key))
            continue;
        QString value;
        const QString raw = line.mid(equals + 1).trimmed();
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const QChar c = raw.at(i);
            if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
                value += c;
                continue;
            }
            const QChar next = raw.at(++i);
            if (next == QLatin1Char('s'))
                value += QLatin1Char(' ');
            else if (next == QLatin1Char('n'))
                value += QLatin1Char('\n');
            else if (next == QLatin1Char('t'))
                value += QLatin1Char('\t');
            else if (next == QLatin1Char('r'))
                value += QLatin1Char('\r');
            else if (next == QLatin1Char('\\'))
                value += QLatin1Char('\\');
            else
                value += QLatin1Char('\\') + QString(next);
        }
        keys.insert(key, value);
    }
    return keys;
}

// The words of an Exec value: blanks separate them, double quotes group
// them, and inside quotes a backslash keeps the next ", `, $ or \ as it is.
// False when a quote is left open.
bool SplitExec(const QString& exec, QStringList* words)
{
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                       QStringLiteral("\"`$\\").contains(exec.at(i + 1))) {
                word += exec.at(++i);
            } else {
                word += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord)
                *words << word;
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return false;
    if (inWord)
        *words << word;
    return true;
}

// The word with its field codes filled: the file codes (%f %F %u %U) become
// "%FILE%" and set *hasFile, %% is a percent sign, the other codes go.
QString FillFieldCodes(const QString& word, bool* hasFile)
{
    QString filled;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word.at(i);
        if (c != QLatin1Char('%') || i + 1 == word.size()) {
            filled += c;
            continue;
        }
        const QChar code = word.at(++i);
        if (code == QLatin1Char('%')) {
            filled += QLatin1Char('%');
        } else if (QStringLiteral("fFuU").contains(code)) {
            if (!*hasFile)
                filled += FilePlaceholder;
            *hasFile = true;
        }
    }
    return filled;
}

bool IsTerminalProgram(const QString& program, const QStringList& arguments)
{
    const QString name = QFileInfo(program).fileName();
    if (TerminalPrograms().contains(name))
        return true;
    // Emacs told to stay in the terminal.
    return name.startsWith(QLatin1String("emacs")) &&
           (arguments.contains(QLatin1String("-nw")) ||
            arguments.contains(QLatin1String("--no-window-system")) ||
            arguments.contains(QLatin1String("-t")) || arguments.contains(QLatin1String("--tty")));
}

// The file of the desktop entry `desktopId` ("org.gnome.gedit.desktop") in
// the XDG data directories, or empty.
QString DesktopEntryFile(const QString& desktopId, const QProcessEnvironment& environment)
{
    if (desktopId.isEmpty() || desktopId.contains(QLatin1Char('/')) ||
        desktopId.startsWith(QLatin1Char('.')))
        return {};
    // An entry in a sub-directory has the directory in its name, "-" for "/"
    // (applications/kde/kate.desktop is kde-kate.desktop).
    QStringList relatives{desktopId};
    for (qsizetype dash = desktopId.indexOf(QLatin1Char('-')); dash > 0;
         dash = desktopId.indexOf(QLatin1Char('-'), dash + 1)) {
        QString relative = desktopId;
        relative[dash] = QLatin1Char('/');
        relatives << relative;
    }
    for (const QString& directory : DataDirectories(environment)) {
        for (const QString& relative : relatives) {
            const QString path =
                QDir(directory).filePath(QStringLiteral("applications/") + relative);
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return {};
}

// The command line of the desktop entry with "%FILE%" for its file
// argument, or empty when it does not start a graphical program on PATH.
QString GraphicalCommandOfDesktopEntry(const QString& desktopFile,
                                       const QProcessEnvironment& environment)
{
    const QHash<QString, QString> entry = ReadDesktopEntry(desktopFile);
    if (entry.value(QStringLiteral("Type"), QStringLiteral("Application")) !=
            QLatin1String("Application") ||
        entry.value(QStringLiteral("Hidden")) == QLatin1String("true") ||
        entry.value(QStringLiteral("Terminal")) == QLatin1String("true"))
        return {};
    const QString tryExec = entry.value(QStringLiteral("TryExec"));
    if (!tryExec.isEmpty() && FindProgram(tryExec, environment).isEmpty())
        return {};
    QStringList words;
    if (!SplitExec(entry.value(QStringLiteral("Exec")), &words) || words.isEmpty())
        return {};
    // "env NAME=VALUE program ...": the program is the first word after the
    // settings.
    qsizetype programAt = 0;
    if (QFileInfo(words.first()).fileName() == QLatin1String("env")) {
        programAt = 1;
        while (programAt < words.size() && words.at(programAt).contains(QLatin1Char('=')))
            ++programAt;
    }
    if (programAt >= words.size())
        return {};
    const QString program = words.at(programAt);
    if (FindProgram(program, environment).isEmpty() ||
        IsTerminalProgram(program, words.mid(programAt + 1)))
        return {};

    bool hasFile = false;
    QStringList command;
    for (const QString& word : words) {
        const QString filled = FillFieldCodes(word, &hasFile);
        if (filled.isEmpty())
            continue;
        // The settings' command lines group words with double quotes and
        // have no way to write one inside a word.
        if (filled.contains(QLatin1Char('"')))
            return {};
        command << (filled.contains(QLatin1Char(' ')) || filled.contains(QLatin1Char('\t'))
                        ? QLatin1Char('"') + filled + QLatin1Char('"')
                        : filled);
    }
    if (!hasFile)
        command << FilePlaceholder;
    return command.join(QLatin1Char(' '));
}

} // namespace

QString GraphicalTextEditorCommand(const QProcessEnvironment& environment)
{
    const QString desktopFile = DesktopEntryFile(DefaultTextApplication(environment), environment);
    if (!desktopFile.isEmpty()) {
        const QString command = GraphicalCommandOfDesktopEntry(desktopFile, environment);
        if (!command.isEmpty())
            return command;
    }
    for (const char* editor : KnownEditors) {
        const QString name = QLatin1String(editor);
        if (!FindProgram(name, environment).isEmpty())
            return name + QLatin1Char(' ') + FilePlaceholder;
    }
    // xdg-open would hand the file to whatever the desktop names, a
    // terminal editor included, and fail where there is no terminal.
    return OwnTextViewerCommand();
}

QString OwnTextViewerCommand()
{
    return QStringLiteral("builtin-viewer ") + FilePlaceholder;
}

bool IsOwnTextViewer(const QString& command)
{
    return command.trimmed().section(QLatin1Char(' '), 0, 0) == QLatin1String("builtin-viewer");
}

} // namespace winzarv
