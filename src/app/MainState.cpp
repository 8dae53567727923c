/*
 * Keeps what the user has set up, namely directories, WADs, entry kinds, transparent colour and
 * tool options, and decides from it whether a command may run. readStoredChoices and
 * readStoredColour pass most saved values through the same setters that check new ones, so both
 * obey the same limits. The option methods turn the state into command-line text. refusal and its
 * helpers look at the files again on each call and return the message to show, or an empty string
 * when nothing stands in the way.
 */
#include "app/MainState.h"

#include "platform/ExtractionMark.h"
#include "platform/FileOps.h"
#include "platform/SystemFile.h"
#include "shared/services/Settings.h"

#include <algorithm>
#include <QRegularExpression>
#include <span>

namespace winzarv {

namespace {

const QString Directory = QStringLiteral("Directory");
const QString SettingsSection = QStringLiteral("Settings");
// The position is the channel number used by setTransparent and colourOption: 0 red, 1 green, 2
// blue.
const char* const ColourKeys[3] = {"Red", "Green", "Blue"};

// An item of a choice: the tool's option and the text stored for it.
struct ChoiceItem
{
    const char* option;
    const char* type;
};

// m_choices holds positions in these tables, so reordering a table changes what a position means.
// Stored types must be upper case, because readStoredChoices converts the saved text to upper case
// before it compares.
constexpr ChoiceItem PictureItems[] = {
    {"-bmp", "BMP"}, {"-gif", "GIF"}, {"-ppm", "PPM"}, {"-png", "PNG"}};
constexpr ChoiceItem SoundItems[] = {{"-wav", "WAV"}, {"-au", "AU"}, {"-voc", "VOC"}};
// The vanilla engine is the tool's own default: its command line names none.
constexpr ChoiceItem EngineItems[] = {{"", "VANILLA"}, {"-engine port", "PORT"}};

std::span<const ChoiceItem> ItemsOf(Choice choice)
{
    switch (choice) {
    case Choice::Picture:
        return PictureItems;
    case Choice::Sound:
        return SoundItems;
    case Choice::Engine:
        return EngineItems;
    }
    // A value outside the enumeration gets an empty span, and choose() then rejects every position
    // for it.
    return {};
}

} // namespace

MainState::MainState(Settings& settings) : m_settings(settings) {}

// The directory is kept even when it is bad or holds no game, and the state records which. The
// name is cleared first so that a failure cannot leave the former game's name behind. The main WAD
// in the settings changes only on success.
void MainState::setDoomDir(const QString& directory)
{
    m_doomDir = directory;
    m_gameName.clear();
    if (!DirExists(directory)) {
        m_gameState = GameState::BadDirectory;
        return;
    }
    const GameWad wad = FindGameWad(ExistingPath(directory));
    if (!wad.found()) {
        m_gameState = GameState::NoFiles;
        return;
    }
    m_gameState = GameState::Found;
    m_gameName = wad.game;
    m_settings.SetMainWad(wad.path);
}

QString MainState::gameCaption() const
{
    switch (m_gameState) {
    case GameState::BadDirectory:
        return QStringLiteral("Bad Doom directory");
    case GameState::NoFiles:
        return QStringLiteral("No Doom files");
    case GameState::Found:
        break;
    }
    return m_gameName + QStringLiteral(" directory");
}

// The first directory on the search path that holds a game WAD wins. Failing that, DOOMWADDIR is
// returned if it exists, even without a WAD in it, and otherwise an empty string.
QString MainState::StartGameDirectory(const QProcessEnvironment& environment)
{
    for (const QString& directory : GameSearchPath(environment)) {
        if (FindGameWad(directory).found())
            return directory;
    }
    const QString wadDir = environment.value(QStringLiteral("DOOMWADDIR"));
    return !wadDir.isEmpty() && DirExists(wadDir) ? wadDir : QString();
}

// A missing directory changes nothing and returns false. The directory and the directive's path
// are set together so that they always match; the directive itself need not exist yet, as refusal
// checks it before a build.
bool MainState::setDataDir(const QString& directory)
{
    if (!DirExists(directory))
        return false;
    m_dataDir = directory;
    m_wadinfoPath = PathJoin(directory, QStringLiteral("WADINFO.TXT"));
    return true;
}

// On failure the earlier source WAD stays in place. refusal tests the file again, since it may
// vanish after this check.
bool MainState::setSourceWad(const QString& path)
{
    if (!FileExists(path))
        return false;
    m_sourceWad = path;
    return true;
}

bool MainState::unlocked(Lock lock) const
{
    switch (lock) {
    case Lock::Doom:
        return !m_doomLocked;
    case Lock::Data:
        return !m_dataLocked;
    case Lock::None:
        break;
    }
    return true;
}

void MainState::selectAll(bool selected)
{
    // 255 has bits 0 to 7 set, in the same mask that setKindSelected changes one bit at a time.
    m_kinds = selected ? 255 : 0;
    m_selectOption = selected ? QStringLiteral("-select 255") : QStringLiteral("-select 0");
}

void MainState::setKindSelected(int kind, bool selected)
{
    if (kind < 0 || kind >= KindCount)
        return;
    // Bit number kind stands for that kind. With m_kinds at 5, selecting kind 1 gives 5 | 2 = 7,
    // and clearing kind 0 then gives 7 & ~1 = 6. The range check above keeps the shift valid.
    m_kinds = selected ? m_kinds | 1 << kind : m_kinds & ~(1 << kind);
    m_selectOption = QStringLiteral("-select  ") + QString::number(m_kinds);
}

// An unknown channel is ignored, while a value out of range is brought to the nearest limit: 300
// becomes 255 and -5 becomes 0.
void MainState::setTransparent(int channel, int value)
{
    if (channel >= 0 && channel < 3)
        m_transparent.at(channel) = std::clamp(value, 0, 255);
}

QString MainState::colourOption() const
{
    return QStringLiteral("-rgb %1 %2 %3")
        .arg(QString::number(m_transparent[0]), QString::number(m_transparent[1]),
             QString::number(m_transparent[2]));
}

// Reads the leading whole number and ignores what follows, so "12abc" gives 12 and "-5" gives 0
// after the clamp. Text without a leading number gives 0, and so does a number too big for an int,
// because toInt() returns 0 on overflow.
int MainState::StoredColour(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    const int value = match.hasMatch() ? match.captured(1).toInt() : 0;
    return std::clamp(value, 0, 255);
}

// A position outside the table is ignored, which keeps the lookups in option() and storedType()
// within bounds. Choosing an engine also sets the flag that stops followPlayEngine from changing
// it.
void MainState::choose(Choice choice, int item)
{
    if (item < 0 || item >= static_cast<int>(ItemsOf(choice).size()))
        return;
    m_choices.at(static_cast<std::size_t>(choice)) = item;
    if (choice == Choice::Engine)
        m_engineChosen = true;
}

// Moves the engine only until one has been chosen, whether by the user or from the settings.
// Position 1 is PORT and 0 is VANILLA in EngineItems, so the two must keep their order.
void MainState::followPlayEngine(bool playMergesRanges)
{
    if (!m_engineChosen)
        m_choices.at(static_cast<std::size_t>(Choice::Engine)) = playMergesRanges ? 1 : 0;
}

// The result is empty for the vanilla engine, so code that builds a command line must allow for an
// option with no text.
QString MainState::option(Choice choice) const
{
    return QLatin1String(ItemsOf(choice)[static_cast<std::size_t>(chosen(choice))].option);
}

QString MainState::StoredKey(Choice choice)
{
    switch (choice) {
    case Choice::Picture:
        return QStringLiteral("PicType");
    case Choice::Sound:
        return QStringLiteral("SoundType");
    case Choice::Engine:
        return QStringLiteral("Engine");
    }
    return QString();
}

// Gives the text that readStoredChoices recognises under StoredKey(choice), so a value saved this
// way selects the same item when it is read back.
QString MainState::storedType(Choice choice) const
{
    return QLatin1String(ItemsOf(choice)[static_cast<std::size_t>(chosen(choice))].type);
}

void MainState::readStoredColour(const StoredSettings& stored)
{
    for (int i = 0; i < 3; ++i) {
        const QString text =
            stored.GetIni(QStringLiteral("Transparent"), QLatin1String(ColourKeys[i]));
        // A missing entry leaves the channel as it was, whereas one that is present but not a
        // number sets it to 0.
        if (!text.isEmpty())
            setTransparent(i, StoredColour(text));
    }
}

// The game directory is read first because the fallback for the source list needs gameFound() and
// m_doomDir. Values that are missing or no longer valid leave the present state alone.
void MainState::readStoredChoices(const StoredSettings& stored)
{
    const QString doom = stored.GetIni(Directory, QStringLiteral("Doom"));
    if (DirExists(doom))
        setDoomDir(doom);
    // The result can be ignored: if the stored directory is gone, dataDirectoryRefusal reads its
    // name from the settings and tells the user.
    setDataDir(stored.GetIni(Directory, QStringLiteral("Data")));
    // The source list opens on the directory stored, else on the game's WADs.
    const QString wads = stored.GetIni(Directory, QStringLiteral("Wads"));
    if (DirExists(wads))
        m_wadsDir = ExistingPath(wads);
    else if (gameFound())
        m_wadsDir = ExistingPath(m_doomDir);
    const QString target = stored.GetIni(SettingsSection, QStringLiteral("Target"));
    if (!target.isEmpty())
        m_settings.SetTargetWad(target);
    for (Choice choice : {Choice::Picture, Choice::Sound, Choice::Engine}) {
        const QString type = stored.GetIni(SettingsSection, StoredKey(choice)).toUpper();
        const std::span<const ChoiceItem> items = ItemsOf(choice);
        for (std::size_t i = 0; i < items.size(); ++i) {
            // A stored "png" becomes "PNG" and selects position 3; empty or unknown text matches
            // no item. Going through choose() makes a stored engine count as chosen.
            if (type == QLatin1String(items[i].type))
                choose(choice, static_cast<int>(i));
        }
    }
    const QString program = stored.GetIni(QStringLiteral("Extern"), QStringLiteral("Zarvon"));
    if (!program.isEmpty())
        m_zarvonProgram = program;
}

// Compares the path with the main WAD and with each known game file name in the Doom directory, so
// another game's WAD lying there is caught too. Returns the matching WAD, or an empty string if
// there is none.
QString MainState::gameWadNamed(const QString& path) const
{
    QStringList gameWads{m_settings.MainWad()};
    if (!m_doomDir.isEmpty()) {
        for (const QString& name : GameWadFileNames())
            gameWads << PathJoin(m_doomDir, name);
    }
    for (const QString& wad : gameWads) {
        if (!wad.isEmpty() && SameFile(path, wad))
            return ExistingPath(wad);
    }
    return QString();
}

QString MainState::runRefusal(bool toolRunning) const
{
    if (toolRunning)
        return QStringLiteral("Zarvon is already running.");
    if (!gameFound())
        return QStringLiteral("No registered DOOM or HERETIC wad");
    return QString();
}

// The window takes only a data directory that exists; one stored but gone
// since is named from the settings.
QString MainState::dataDirectoryRefusal() const
{
    // Tested again here because the directory may have been removed after setDataDir accepted it.
    if (!m_dataDir.isEmpty() && DirExists(m_dataDir))
        return QString();
    QString named = m_dataDir;
    if (named.isEmpty())
        named = m_settings.GetIni(QStringLiteral("Directory"), QStringLiteral("Data"));
    return named.isEmpty()
               ? QStringLiteral("No data directory is set: choose one with Files, Set Data "
                                "Directory.")
               : QStringLiteral("The data directory %1 does not exist: choose one with Files, Set "
                                "Data Directory.")
                     .arg(named);
}

// The game's WAD as the system installed it (Freedoom's under /usr, say) or
// as another user keeps it is never rewritten: the user works on a copy.
QString MainState::systemFileRefusal(const QString& wad, const QString& what) const
{
    const QString reason = NotOwnFileReason(wad);
    if (reason.isEmpty())
        return QString();
    // Names the copy in the suggested command; with no game name known it becomes DOOM2.WAD.
    const QString name =
        (m_gameName.isEmpty() ? QStringLiteral("DOOM2") : m_gameName) + QStringLiteral(".WAD");
    return QStringLiteral("The game's WAD %1 %2, so WinZarv does not %3 it. Copy it into a game "
                          "directory of your own, for example\n"
                          "mkdir -p ~/doom && cp %1 ~/doom/%4\n"
                          "and choose that directory with Files, Set Doom Directory.")
        .arg(ExistingPath(wad), reason, what, name);
}

// The checks of a command run in order and the first that fails supplies the message, so their
// order decides what the user is told when several things are wrong.
QString MainState::refusal(Command command, bool toolRunning) const
{
    const QString target = m_settings.TargetWad();
    const QString& mainWad = m_settings.MainWad();
    const bool source = FileExists(m_sourceWad);
    switch (command) {
    case Command::RestoreIwad:
        return gameFound() ? systemFileRefusal(mainWad, QStringLiteral("restore")) : QString();
    case Command::MergePwad:
    case Command::CompleteSource:
        if (!source)
            return QStringLiteral("No source WAD");
        // Both commands need a source other than the game's WAD and differ only in the wording. A
        // merge alone goes on to ask whether the game's WAD is the user's own.
        if (SameFile(m_sourceWad, mainWad))
            return QStringLiteral("The source WAD %1 is the game's own WAD: it cannot be %2 "
                                  "itself.")
                .arg(m_sourceWad, command == Command::MergePwad ? QStringLiteral("merged into")
                                                                : QStringLiteral("completed from"));
        if (command == Command::MergePwad && gameFound())
            return systemFileRefusal(mainWad, QStringLiteral("merge a PWAD into"));
        return QString();
    case Command::OldTextures:
    case Command::OldPatches:
        return dataDirectoryRefusal();
    case Command::ListContents:
    case Command::WastedSpace:
    case Command::UseWadTool:
        return source ? QString() : QStringLiteral("No source WAD");
    case Command::CheckSource:
        return source ? QString() : QStringLiteral("No Source WAD");
    case Command::RestorePwad:
    case Command::CheckTarget:
        return FileExists(target) ? QString() : QStringLiteral("No target WAD");
    case Command::PlayTarget:
        if (!FileExists(target))
            return QStringLiteral("No target WAD");
        // gameFound() reflects the moment the directory was set, so the file is looked up again
        // before play.
        if (!gameFound() || !FileExists(mainWad))
            return QStringLiteral("No registered DOOM or HERETIC wad");
        return QString();
    case Command::BuildWad: {
        // The target only has to be named, not to exist, since a build writes it.
        if (target.isEmpty())
            return QStringLiteral("No target WAD");
        const QString gameWad = gameWadNamed(target);
        if (!gameWad.isEmpty())
            return QStringLiteral("The target WAD %1 is the game's own WAD %2: a build would "
                                  "replace it. Choose another target WAD.")
                .arg(target, gameWad);
        if (QString refused = dataDirectoryRefusal(); !refused.isEmpty())
            return refused;
        // Placed after the data directory check so that m_dataDir is known to exist when it is
        // examined.
        if (QString unfinished = UnfinishedExtraction(m_dataDir); !unfinished.isEmpty())
            return unfinished;
        if (!FileExists(m_wadinfoPath))
            return QStringLiteral("No Wad creation directive");
        return runRefusal(toolRunning);
    }
    // Unlike a build, this does not ask about an unfinished extraction, so extracting again
    // remains possible after one was cut short.
    case Command::ExtractEntries:
        if (!source)
            return QStringLiteral("No source WAD");
        if (QString refused = dataDirectoryRefusal(); !refused.isEmpty())
            return refused;
        return runRefusal(toolRunning);
    case Command::JoinPwads:
        if (!source)
            return QStringLiteral("No source WAD");
        if (!FileExists(target))
            return QStringLiteral("No target WAD");
        // Both files are known to exist by now, so a missing one has already been reported with
        // its own message.
        if (SameFile(m_sourceWad, target))
            return QStringLiteral("The source WAD %1 is the target WAD %2: a WAD cannot be "
                                  "joined to itself.")
                .arg(m_sourceWad, target);
        return QString();
    }
    // Each case above returns, so only a command without a case gets here, and it is not refused.
    return QString();
}

} // namespace winzarv
