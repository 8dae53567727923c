#include "shared/services/ExternalTools.h"

#include "platform/AtomicFile.h"
#include "platform/ChooserService.h"
#include "platform/CommandLine.h"
#include "platform/DesktopServices.h"
#include "platform/DesktopTextEditor.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramRunner.h"
#include "shared/services/Chooser.h"
#include "shared/services/Services.h"
#include "shared/services/Settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>

namespace winzarv {

// One row of the Extern command table: the key, the placeholder a usable
// entry must hold, the default command on Linux, and whether replacing an
// unusable entry is announced to the user.
struct ExternalTools::Command
{
    QString key;
    QString marker;
    QString defaultCommand;
    bool announce;
};

namespace {

using Command = ExternalTools::Command;

const Command EditBmp{"EditBmp", "%FILE%", "kolourpaint %FILE%", true};
const Command Editor{"Editor", "%WAD%", "eureka -iwad %DOOM% -file %WAD% -warp %LEVEL%", false};
const Command Midi2Mus{"Midi2Mus", "%MIDI%", "midi2mus %MIDI%", true};
const Command Mus2Midi{"Mus2Midi", "%MUS%", "mus2midi %MUS% %MIDI%", true};
const Command Nodes{"Nodes", "%OLD%", "zdbsp -o %WAD% %OLD%", true};
const Command NewWadTool{"NewWadTool", "%WAD%", "nwt -file %WAD%", true};
const Command Reject{"Reject", "%OLD%", "rmb %OLD% %WAD% %LEVEL%", true};
const Command EditTed{"EditTed", "%LUMP%", "ted %LUMP%", true};
// The text editor's default is looked up on the desktop (DefaultCommand);
// the program's own viewer is its last resort.
const Command EditText{"EditText", "%FILE%", "xdg-open %FILE%", true};
const Command WadTool{"WadTool", "%WAD%", "wt -file %WAD%", true};
const Command PlayMidi{"PlayMidi", "%MIDI%", "timidity %MIDI%", false};

const QString ExternSection = QStringLiteral("Extern");

bool hasSuffix(const QString& name, const char* suffix)
{
    return name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// The file name with its last `cut` characters replaced, as the derived
// names of the converters and builders are made («SONG.mid» → «SONG.mus»).
QString derivedName(const QString& name, int cut, const char* ending)
{
    return name.chopped(std::min<qsizetype>(cut, name.size())) + QLatin1String(ending);
}

// Gives a node or reject builder's backup its WAD name back when no file of
// the WAD name is there: the builder did not start, or ended without
// writing the WAD. The user's WAD is never left under the backup name.
void restoreBackup(const QString& wad, const QString& backup)
{
    if (!ExistingPath(wad).isEmpty())
        return;
    const QString found = ExistingPath(backup);
    if (!found.isEmpty())
        QFile::rename(found, wad);
}

// The command a row falls back to. The text editor is the desktop's own
// graphical one, looked up only when a default is needed: a terminal editor
// started without a terminal would show nothing.
QString DefaultCommand(const Command& command)
{
    if (command.key == EditText.key)
        return GraphicalTextEditorCommand();
    return command.defaultCommand;
}

ExternalTools::OwnViewer& OwnViewerOfTheProgram()
{
    static ExternalTools::OwnViewer viewer;
    return viewer;
}

} // namespace

ExternalTools::ExternalTools(Services& services)
    : m_services(services), m_watchContext(std::make_unique<QObject>())
{
}

ExternalTools::~ExternalTools() = default;

void ExternalTools::SetProgramViewer(OwnViewer viewer)
{
    OwnViewerOfTheProgram() = std::move(viewer);
}

// A relative name means a file in the program's current directory.
QString ExternalTools::located(const QString& path) const
{
    if (path.isEmpty() || QDir::isAbsolutePath(path) || m_services.runDirectory.isEmpty())
        return path;
    return QDir(m_services.runDirectory).filePath(path);
}

// The existing file a launcher accepts (its real spelling), or empty.
QString ExternalTools::acceptedInput(const QString& file, const QString& suffix,
                                     bool notEmpty) const
{
    const QString path = located(file);
    if (!FileExists(path) || !file.endsWith(suffix, Qt::CaseInsensitive))
        return {};
    const QString found = ExistingPath(path);
    if (notEmpty && QFileInfo(found).size() <= 0)
        return {};
    return found;
}

// The checks of the level-editor launchers: an existing level WAD and an
// existing game WAD. The target WAD setting is left as it is, also when it
// names no file yet: the next build makes it.
bool ExternalTools::acceptedLevelWad(const QString& wad, QString* found) const
{
    *found = acceptedInput(wad, QStringLiteral(".WAD"), false);
    return !found->isEmpty() && FileExists(m_services.settings.MainWad());
}

namespace {

// What the command of an Extern key does, for the box that announces it.
QString Purpose(const QString& key)
{
    static const QHash<QString, QString> purposes{
        {QStringLiteral("EditBmp"), QStringLiteral("opens a picture in a paint program")},
        {QStringLiteral("Midi2Mus"), QStringLiteral("converts a MIDI file to the game's MUS")},
        {QStringLiteral("Mus2Midi"), QStringLiteral("converts a MUS file to MIDI")},
        {QStringLiteral("Nodes"), QStringLiteral("builds the nodes of a level")},
        {QStringLiteral("Reject"), QStringLiteral("builds the reject table of a level")},
        {QStringLiteral("NewWadTool"), QStringLiteral("opens a WAD in the new WAD tool")},
        {QStringLiteral("WadTool"), QStringLiteral("opens a WAD in the WAD tool")},
        {QStringLiteral("EditTed"), QStringLiteral("edits a lump")},
        {QStringLiteral("EditText"),
         QStringLiteral("opens text files: the tool's reports and wadinfo.txt")},
    };
    return purposes.value(key, QStringLiteral("starts an outside program"));
}

} // namespace

QString ExternalTools::commandFor(const Command& command)
{
    QString text = m_services.settings.GetIni(ExternSection, command.key);
    if (text.contains(command.marker))
        return text;
    text = DefaultCommand(command);
    m_services.settings.WriteIni(ExternSection, command.key, text);
    if (command.announce) {
        // The settings file by its real name and place, and what the line is for.
        const QString file = m_services.settings.SettingsFile();
        m_services.messages.show(
            {QStringLiteral("WinZarv wrote this line into the [Extern] section of its settings "
                            "file %1:\n\n%2=%3\n\nIt is the command that %4. Change it there to "
                            "use another program.")
                 .arg(file, command.key, text, Purpose(command.key)),
             QStringLiteral("Addition to ") + QFileInfo(file).fileName(), MessageIcon::None,
             MessageButtons::Ok, MessageAnswer::Ok});
    }
    return text;
}

void ExternalTools::commandNotFound(const QString& text)
{
    m_services.messages.show({text, QStringLiteral("Command not found"), MessageIcon::Exclamation,
                              MessageButtons::Ok, MessageAnswer::Ok});
}

void ExternalTools::runCommand(const Command& command, const QList<Placeholder>& placeholders)
{
    const QString text = commandFor(command);
    QString error;
    if (!m_services.programs.startDetached(CommandLine::words(text, placeholders),
                                           m_services.runDirectory, &error))
        commandNotFound(CommandLine::fill(text, placeholders));
}

// The node and reject builders read the level from the backup and write the
// WAD anew. Their end is watched so that the backup gets its name back when
// they wrote nothing.
void ExternalTools::runBuilder(const Command& command, const QString& wad, const QString& backup,
                               const QString& level)
{
    const QString text = commandFor(command);
    QString error;
    if (!DeleteFileReporting(backup, &error)) {
        m_services.messages.error(error);
        return;
    }
    if (!QFile::rename(wad, backup)) {
        m_services.messages.error(QStringLiteral("Cannot rename %1 to %2").arg(wad, backup));
        return;
    }
    const QList<Placeholder> placeholders{{QStringLiteral("%OLD%"), backup},
                                          {QStringLiteral("%LEVEL%"), level},
                                          {QStringLiteral("%WAD%"), wad}};
    QProcess* process = m_services.programs.startTracked(CommandLine::words(text, placeholders),
                                                         m_services.runDirectory, nullptr, &error);
    if (!process) {
        restoreBackup(wad, backup);
        commandNotFound(CommandLine::fill(text, placeholders));
        return;
    }
    // The process outlives this launcher (and the window that called it);
    // it cleans up after itself when the builder ends.
    QObject::connect(process, &QProcess::finished, process, [process, wad, backup] {
        restoreBackup(wad, backup);
        process->deleteLater();
    });
}

void ExternalTools::RunEditBmp(const QString& file)
{
    const QString found = acceptedInput(file, QStringLiteral(".bmp"), true);
    if (!found.isEmpty())
        runCommand(EditBmp, {{QStringLiteral("%FILE%"), found}});
}

void ExternalTools::RunEditor(const QString& wad, const QString& level)
{
    QString found;
    if (!acceptedLevelWad(wad, &found))
        return;
    const Settings& settings = m_services.settings;
    runCommand(Editor, {{QStringLiteral("%DOOM%"), ExistingPath(settings.MainWad())},
                        {QStringLiteral("%DATA%"), ExistingPath(settings.TargetWad())},
                        {QStringLiteral("%WAD%"), found},
                        {QStringLiteral("%LEVEL%"), level}});
}

void ExternalTools::RunMidi2Mus(const QString& midi)
{
    const QString found = acceptedInput(midi, QStringLiteral(".mid"), false);
    if (!found.isEmpty())
        runCommand(Midi2Mus, {{QStringLiteral("%MIDI%"), found},
                              {QStringLiteral("%MUS%"), derivedName(found, 3, "mus")}});
}

void ExternalTools::RunMus2Midi(const QString& mus)
{
    const QString found = acceptedInput(mus, QStringLiteral(".mus"), false);
    if (!found.isEmpty())
        runCommand(Mus2Midi, {{QStringLiteral("%MUS%"), found},
                              {QStringLiteral("%MIDI%"), derivedName(found, 3, "mid")}});
}

void ExternalTools::RunNodes(const QString& wad, const QString& level)
{
    const QString found = acceptedInput(wad, QStringLiteral(".WAD"), false);
    if (!found.isEmpty())
        runBuilder(Nodes, found, derivedName(found, 4, "OLD"), level);
}

void ExternalTools::RunReject(const QString& wad, const QString& level)
{
    const QString found = acceptedInput(wad, QStringLiteral(".WAD"), false);
    if (!found.isEmpty())
        runBuilder(Reject, found, derivedName(found, 4, ".OLD"), level);
}

void ExternalTools::RunNewWadTool(const QString& wad)
{
    const QString found = acceptedInput(wad, QStringLiteral(".WAD"), true);
    if (!found.isEmpty())
        runCommand(NewWadTool, {{QStringLiteral("%WAD%"), found}});
}

void ExternalTools::RunEditTed(const QString& lump)
{
    const QString found = acceptedInput(lump, QStringLiteral(".lmp"), true);
    if (!found.isEmpty())
        runCommand(EditTed, {{QStringLiteral("%LUMP%"), found}});
}

void ExternalTools::RunEditText(const QString& file)
{
    viewText(file, true);
}

void ExternalTools::RunOutsideTextEditor(const QString& file)
{
    viewText(file, false);
}

void ExternalTools::viewText(const QString& file, bool ownViewerAfterFailure)
{
    const QString found = acceptedInput(file, QStringLiteral(".TXT"), true);
    if (found.isEmpty())
        return;
    const OwnViewer own = m_ownViewer ? m_ownViewer : OwnViewerOfTheProgram();
    QString text = commandFor(EditText);
    if (IsOwnTextViewer(text)) {
        if (own && ownViewerAfterFailure) {
            own(found);
            return;
        }
        text = QStringLiteral("xdg-open %FILE%");
    }
    const QList<Placeholder> placeholders{{QStringLiteral("%FILE%"), found}};
    const QString filled = CommandLine::fill(text, placeholders);
    const bool fallBack = own && ownViewerAfterFailure;
    QString error;
    QElapsedTimer started;
    started.start();
    const auto ended = [this, own, filled, found, fallBack, started](int exitCode, bool crashed) {
        // An editor that has been open a while has shown the file; how it
        // ends later says nothing of that.
        if ((!crashed && exitCode == 0) || started.elapsed() > 30000)
            return;
        QString message = crashed ? QStringLiteral("The text editor %1 crashed.").arg(filled)
                                  : QStringLiteral("The text editor %1 ended with status %2.")
                                        .arg(filled, QString::number(exitCode));
        if (fallBack)
            message += QStringLiteral(" The file is shown in WinZarv's own viewer.");
        m_services.messages.show({message, QStringLiteral("Text editor"), MessageIcon::Exclamation,
                                  MessageButtons::Ok, MessageAnswer::Ok});
        if (fallBack)
            own(found);
    };
    if (m_services.programs.startWatched(CommandLine::words(text, placeholders),
                                         m_services.runDirectory, m_watchContext.get(), ended,
                                         &error))
        return;
    commandNotFound(filled);
    if (fallBack)
        own(found);
}

void ExternalTools::RunWadTool(const QString& wad)
{
    const QString found = acceptedInput(wad, QStringLiteral(".WAD"), true);
    if (!found.isEmpty())
        runCommand(WadTool, {{QStringLiteral("%WAD%"), found}});
}

void ExternalTools::RunPlayMidi(const QString& midi)
{
    const QString found = acceptedInput(midi, QString(), false);
    if (!found.isEmpty())
        runCommand(PlayMidi, {{QStringLiteral("%MIDI%"), found}});
}

// The directory a directory launcher keeps under its key, asked for when it
// is not an existing directory; empty when there is still none.
QString ExternalTools::toolDirectory(const QString& key, const QString& prompt)
{
    QString directory = m_services.settings.GetIni(ExternSection, key);
    if (!DirExists(located(directory))) {
        m_services.messages.show({prompt, QStringLiteral("Warning"), MessageIcon::Exclamation,
                                  MessageButtons::Ok, MessageAnswer::Ok});
        directory = AskDirectory(m_services.chooser, QStringLiteral("."));
        m_services.settings.WriteIni(ExternSection, key, directory);
    }
    const QString found = ExistingPath(located(directory));
    return DirExists(found) ? found : QString();
}

// DoomCAD and WinDEU are Windows programs: they run through wine.
void ExternalTools::startWindowsProgram(const QString& directory, const QString& exeName,
                                        const QString& workDir, const QString& notFound)
{
    const QString exe = ExistingPath(PathJoin(directory, exeName));
    const QString wine = m_services.programs.resolveProgram(QStringLiteral("wine"));
    QString error;
    if (exe.isEmpty() || !QFileInfo(exe).isFile() || wine.isEmpty() ||
        !m_services.programs.startDetached({wine, exe}, workDir, &error))
        m_services.messages.show({notFound, QStringLiteral("Error"), MessageIcon::Exclamation,
                                  MessageButtons::Ok, MessageAnswer::Ok});
}

void ExternalTools::RunDoomCAD(const QString& wad, const QString& /*level*/)
{
    QString found;
    if (!acceptedLevelWad(wad, &found))
        return;
    const QString directory = toolDirectory(
        QStringLiteral("DoomCAD"),
        QStringLiteral("Please indicate the directory of DoomCAD.EXE and DoomCAD.INI"));
    if (directory.isEmpty())
        return;
    const QString ini = PathForWrite(PathJoin(directory, QStringLiteral("doomcad.ini")));
    const QString section = QStringLiteral("DOOMCAD");
    QString error;
    if (!IniFile::write(ini, section, QStringLiteral("CurWadFile"), found, &error) ||
        !IniFile::write(ini, section, QStringLiteral("WadFileLoc"),
                        ExistingPath(m_services.settings.MainWad()), &error)) {
        m_services.messages.error(error);
        return;
    }
    // DoomCAD looks for its doomcad.ini in its own directory.
    startWindowsProgram(directory, QStringLiteral("doomcad.exe"), directory,
                        QStringLiteral("DoomCAD not found"));
}

void ExternalTools::RunWinDEU(const QString& wad, const QString& /*level*/)
{
    QString found;
    if (!acceptedLevelWad(wad, &found))
        return;
    const QString directory = toolDirectory(
        QStringLiteral("WinDEU"), QStringLiteral("Please indicate the directory of WinDEU.EXE"));
    if (directory.isEmpty())
        return;
    const Settings& settings = m_services.settings;
    const QStringList lines{
        QStringLiteral("# DEU ini file generated by WinZarv"),
        QStringLiteral("main = ") + ExistingPath(settings.MainWad()),
        QStringLiteral("file = ") + found + QLatin1Char(' ') + ExistingPath(settings.TargetWad()),
        QStringLiteral("debug = true"),
        QStringLiteral("select0 = False"),
        QStringLiteral("reminder1 = false"),
    };
    const QString ini = PathForWrite(located(QStringLiteral("windeu.ini")));
    QString error;
    if (!AtomicFile::write(
            ini, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), &error)) {
        m_services.messages.error(error);
        return;
    }
    // WinDEU reads windeu.ini from its current directory, the program's own.
    startWindowsProgram(directory, QStringLiteral("windeu.exe"), m_services.runDirectory,
                        QStringLiteral("WinDEU not found"));
}

// The engines looked for, in order: the first installed one makes the
// default command. Debian puts them in /usr/games, which is not on every
// PATH; one found only there is named with its directory.
ExternalTools::Command ExternalTools::engineCommand(const QString& key,
                                                    const QString& arguments) const
{
    static const char* const engines[] = {"dsda-doom", "crispy-doom", "chocolate-doom"};
    QString engine;
    for (const char* name : engines) {
        const QString program = QLatin1String(name);
        if (!m_services.programs.resolveProgram(program).isEmpty()) {
            engine = program;
            break;
        }
        const QString games = QStringLiteral("/usr/games/") + program;
        if (!m_services.programs.resolveProgram(games).isEmpty()) {
            engine = games;
            break;
        }
    }
    if (engine.isEmpty())
        engine = QLatin1String(engines[0]);
    return Command{key, QStringLiteral("%WAD%"), engine + QLatin1Char(' ') + arguments, false};
}

bool ExternalTools::MergesRanges(const QString& command)
{
    // Debian's ports and the common others; chocolate-doom and the original
    // engine take a PWAD's ranges whole under -file.
    static const QStringList ports{
        QStringLiteral("crispy-doom"), QStringLiteral("dsda-doom"),   QStringLiteral("prboom-plus"),
        QStringLiteral("glboom-plus"), QStringLiteral("gzdoom"),      QStringLiteral("lzdoom"),
        QStringLiteral("zdoom"),       QStringLiteral("zandronum"),   QStringLiteral("eternity"),
        QStringLiteral("woof"),        QStringLiteral("nugget-doom"), QStringLiteral("doomretro"),
        QStringLiteral("odamex")};
    const QStringList words = CommandLine::splitWords(command);
    if (words.isEmpty())
        return false;
    for (const QString& word : words) {
        if (word.compare(QLatin1String("-merge"), Qt::CaseInsensitive) == 0)
            return true;
    }
    QString program = QFileInfo(words.first()).fileName().toLower();
    if (program.endsWith(QLatin1String(".exe")))
        program.chop(4);
    return ports.contains(program);
}

bool ExternalTools::PlayMergesRanges() const
{
    return PlayMergesRanges(m_services.settings.ReadAll());
}

bool ExternalTools::PlayMergesRanges(const StoredSettings& settings) const
{
    const Command play =
        engineCommand(QStringLiteral("Play"), QStringLiteral("-iwad %DOOM% -file %WAD%"));
    const QString stored = settings.GetIni(ExternSection, play.key);
    return MergesRanges(stored.contains(play.marker) ? stored : DefaultCommand(play));
}

QStringList ExternalTools::WarpWords(const QString& level)
{
    static const QRegularExpression map(QStringLiteral("^MAP(\\d\\d)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression episode(QStringLiteral("^E(\\d)M(\\d)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = map.match(level); m.hasMatch())
        return {QString::number(m.captured(1).toInt())};
    if (const QRegularExpressionMatch m = episode.match(level); m.hasMatch())
        return {m.captured(1), m.captured(2)};
    return {};
}

void ExternalTools::RunPlay(const QString& wad, const QString& level)
{
    const QString found = acceptedInput(wad, QStringLiteral(".WAD"), false);
    const QString doom = ExistingPath(m_services.settings.MainWad());
    if (found.isEmpty() || !FileExists(doom))
        return;
    const Command command =
        engineCommand(QStringLiteral("Play"), QStringLiteral("-iwad %DOOM% -file %WAD%"));
    const QStringList warp = WarpWords(level);
    if (warp.isEmpty()) {
        runCommand(command, {{QStringLiteral("%DOOM%"), doom}, {QStringLiteral("%WAD%"), found}});
        return;
    }
    startWarped(command, {{QStringLiteral("%DOOM%"), doom}, {QStringLiteral("%WAD%"), found}}, warp,
                true);
}

// The command with the warp's words where it says %WARP%; `orAfter`: after
// the command when it does not.
void ExternalTools::startWarped(const Command& command, QList<Placeholder> placeholders,
                                const QStringList& warp, bool orAfter)
{
    const QString text = commandFor(command);
    placeholders.append({QStringLiteral("%WARP%"), warp.join(QLatin1Char(' '))});
    QStringList words;
    bool warped = false;
    for (const QString& word : CommandLine::splitWords(text)) {
        if (word == QLatin1String("%WARP%")) {
            words += warp;
            warped = true;
            continue;
        }
        warped = warped || word.contains(QLatin1String("%WARP%"));
        const QString filled = CommandLine::fill(word, placeholders);
        if (!filled.isEmpty())
            words << filled;
    }
    if (!warped && orAfter)
        words << QStringLiteral("-warp") << warp;
    QString error;
    if (!m_services.programs.startDetached(words, m_services.runDirectory, &error))
        commandNotFound(CommandLine::fill(text, placeholders));
}

// %WARP% stands for one or two arguments: a word that is just %WARP% gives
// the warp's words, one inside a longer word its text ("2 3"). The other
// placeholders are filled word by word as in every command.
void ExternalTools::RunPlayLevel(const QString& wad, const QString& level)
{
    QString found;
    const QStringList warp = WarpWords(level);
    if (!acceptedLevelWad(wad, &found) || warp.isEmpty())
        return;
    const Command command = engineCommand(QStringLiteral("PlayLevel"),
                                          QStringLiteral("-iwad %DOOM% -file %WAD% -warp %WARP%"));
    startWarped(command,
                {{QStringLiteral("%DOOM%"), ExistingPath(m_services.settings.MainWad())},
                 {QStringLiteral("%WAD%"), found}},
                warp, false);
}

QString ExternalTools::PlayWave(const QString& file)
{
    const QString path = located(file);
    if (!FileExists(path))
        return QStringLiteral("The sound file %1 cannot be found.").arg(file);
    if (!hasSuffix(file, ".WAV"))
        return QStringLiteral("%1 is not a wave file: only .WAV files are played.").arg(file);
    return m_services.sound.playWave(ExistingPath(path));
}

} // namespace winzarv
