// Start-up, the state the window keeps, and shut-down.

#include "app/AboutInfo.h"
#include "app/Panel3D.h"
#include "app/PathLabel.h"
#include "app/WinZarv.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/ui/CaptionLabel.h"
#include "shared/services/Services.h"
#include "shared/services/Settings.h"
#include "shared/ui/DirListBox.h"
#include "shared/ui/DriveListBox.h"
#include "shared/ui/FileListBox.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

namespace winzarv {

namespace {

const QString Directory = QStringLiteral("Directory");
const QString SettingsSection = QStringLiteral("Settings");
const QString Transparent = QStringLiteral("Transparent");
const char* const ColourKeys[3] = {"Red", "Green", "Blue"};

} // namespace

void WinZarv::startUp()
{
    // The run directory is the program's current directory (main sets it);
    // the instance lock tells whether another instance runs.
    m_anotherInstance = !m_instanceLock.acquire() && m_instanceLock.anotherInstanceRuns();
    resetChoices();
    // The game where the system keeps it (DOOMWADDIR, DOOMWADPATH, the data
    // directories' games/doom), unless a game directory is stored below.
    const QString gameDirectory = MainState::StartGameDirectory(m_environment);
    if (!gameDirectory.isEmpty()) {
        m_state.setDoomDir(gameDirectory);
        showGame();
    }
    // From here on settings are read and written. The file is read once, and
    // what start-up takes from it is not written back: it is there already.
    m_services.settings.InitSettingsFile();
    const StoredSettings stored = m_services.settings.ReadAll();
    m_state.readStoredColour(stored);
    showColour();
    if (stored.GetIni(SettingsSection, QStringLiteral("Warned")) != QLatin1String("ok"))
        ShowAbout();
    // The stored directories, target, formats and tool program; with no
    // engine stored, the Play command's.
    m_state.readStoredChoices(stored);
    m_state.followPlayEngine(m_tools.PlayMergesRanges(stored));
    showStoredChoices();
    // The default tool program is stored when the settings name none, so
    // that the user finds the key to change.
    if (stored.GetIni(QStringLiteral("Extern"), QStringLiteral("Zarvon")).isEmpty())
        store(QStringLiteral("Extern"), QStringLiteral("Zarvon"), m_state.zarvonProgram());
}

// What the window starts with before the settings are read: no run, no
// paths (the game panel says "Bad Doom directory", the target WAD is blank),
// bitmaps and waves, both locks ticked.
void WinZarv::resetChoices()
{
    ZarvonTime->stop();
    ZarvonTask = nullptr;
    LastCommand.clear();
    m_state.setDoomDir(QString());
    m_services.settings.SetTargetWad(QString());
    m_state.setWadsDir(QString());
    m_state.setDataLocked(true);
    m_state.setDoomLocked(true);
    showGame();
    ZvnData->setCaption(QString());
    ZvnTWad->setCaption(QString());
    showTicks();
    showLocks();
}

// What start-up read, shown.
void WinZarv::showStoredChoices()
{
    showGame();
    ZvnData->setCaption(DataDir);
    ZvnTWad->setCaption(m_services.settings.TargetWad());
    if (!m_state.wadsDir().isEmpty())
        showWads(m_state.wadsDir());
    showTicks();
}

// The source lists on a directory: the directory list without its change,
// which is the user's and stored. With no directory of the user's own they
// open on the game directory's WADs, and nothing is stored until the user
// moves them, so the next start opens on the game directory of that time.
void WinZarv::showWads(const QString& directory)
{
    {
        const QSignalBlocker quiet(ZvnSDir);
        if (!ZvnSDir->setPath(directory))
            return;
    }
    ZvnSWad->setPath(ZvnSDir->path());
    ZvnSDriv->showDriveOf(ZvnSDir->path());
    m_state.setWadsDir(ZvnSDir->path());
}

// Settings are stored the moment they change. A settings file that cannot be
// written is reported once; the window goes on with the values it holds.
void WinZarv::store(const QString& section, const QString& key, const QString& value)
{
    m_services.settings.WriteIni(section, key, value);
    const QString& error = m_services.settings.lastWriteError();
    if (error.isEmpty() || m_settingsErrorShown)
        return;
    m_settingsErrorShown = true;
    m_services.messages.error(QStringLiteral("The settings cannot be stored.\n") + error);
}

// The colour is stored at shut-down, each value after a blank; a value the
// file holds already is left as it is.
void WinZarv::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    if (!m_anotherInstance) {
        const StoredSettings stored = m_services.settings.ReadAll();
        for (int i = 0; i < 3; ++i) {
            const QString key = QLatin1String(ColourKeys[i]);
            const QString value = QString::number(m_state.transparent(i));
            if (stored.GetIni(Transparent, key) != value)
                store(Transparent, key, QLatin1Char(' ') + value);
        }
    }
    m_instanceLock.release();
}

// The game directory chosen: detected (the state keeps it also when it
// proves bad), shown, and stored when the game is found there.
void WinZarv::ZvnDoomChange(const QString& directory)
{
    m_state.setDoomDir(directory);
    showGame();
    if (m_state.gameFound())
        store(Directory, QStringLiteral("Doom"), DoomDir);
}

void WinZarv::showGame()
{
    ZvnDoom->setCaption(DoomDir);
    Panel[0]->setCaption(m_state.gameCaption());
    DoomBad->setHidden(m_state.gameFound());
}

// The data directory chosen: shown, and taken and stored only when it exists.
void WinZarv::ZvnDataChange(const QString& directory)
{
    ZvnData->setCaption(directory);
    if (!m_state.setDataDir(directory))
        return;
    store(Directory, QStringLiteral("Data"), DataDir);
}

void WinZarv::ZvnTWadChange(const QString& path)
{
    m_services.settings.SetTargetWad(path);
    ZvnTWad->setCaption(m_services.settings.TargetWad());
    store(SettingsSection, QStringLiteral("Target"), m_services.settings.TargetWad());
}

void WinZarv::ZvnSDirChange(const QString& path)
{
    ZvnSWad->setPath(path);
    ZvnSDriv->showDriveOf(path);
    m_state.setWadsDir(path);
    store(Directory, QStringLiteral("Wads"), path);
}

void WinZarv::ZvnSWadClick()
{
    const QString name = ZvnSWad->fileName();
    if (name.isEmpty())
        return;
    m_state.setSourceWad(PathJoin(ZvnSWad->path(), name));
}

void WinZarv::ZvnSWadDelete()
{
    const QString name = ZvnSWad->fileName();
    if (!name.isEmpty())
        AskDeleteFile(m_services.messages, PathJoin(ZvnSWad->path(), name));
}

void WinZarv::LockDoomClick(bool ticked)
{
    m_state.setDoomLocked(ticked);
    showLocks();
}

void WinZarv::LockDataClick(bool ticked)
{
    m_state.setDataLocked(ticked);
    showLocks();
}

void WinZarv::showLocks()
{
    LockDoom->setChecked(m_state.doomLocked());
    LockData->setChecked(m_state.dataLocked());
    followLocks();
    Panel[0]->setCaptionColor(lockCaptionColour(m_state.doomLocked()));
    Panel[1]->setCaptionColor(lockCaptionColour(m_state.dataLocked()));
}

void WinZarv::ColScrollChange(int index, int value)
{
    m_state.setTransparent(index, value);
    showColour();
}

void WinZarv::showColour()
{
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker quiet(ColScroll[i]);
        ColScroll[i]->setValue(m_state.transparent(i));
        ColValue[i]->setText(QString::number(m_state.transparent(i)));
    }
    const QColor colour = transparentColour();
    QPalette palette = ColView->palette();
    palette.setColor(QPalette::Window, colour);
    ColView->setPalette(palette);
    ColView->setAccessibleName(QStringLiteral("Transparent color: red %1, green %2, blue %3")
                                   .arg(QString::number(colour.red()),
                                        QString::number(colour.green()),
                                        QString::number(colour.blue())));
}

QColor WinZarv::transparentColour() const
{
    return QColor(m_state.transparent(0), m_state.transparent(1), m_state.transparent(2));
}

void WinZarv::CmdColDfClick()
{
    m_state.setTransparent(0, 0);
    m_state.setTransparent(1, 255);
    m_state.setTransparent(2, 255);
    showColour();
}

} // namespace winzarv
