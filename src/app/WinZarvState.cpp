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

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

namespace winzarv {

namespace {

const QString Directory = QStringLiteral("Directory");
const QString SettingsSection = QStringLiteral("Settings");
const QString Transparent = QStringLiteral("Transparent");
const char* const ColourKeys[3] = {"Red", "Green", "Blue"};

// A stored colour reads as the number it starts with (" 12" is 12, text that
// is not a number is 0), kept within the scroll range.
int storedColour(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    const int value = match.hasMatch() ? match.captured(1).toInt() : 0;
    return std::clamp(value, 0, 255);
}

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
    if (!gameDirectory.isEmpty())
        ZvnDoom->setCaption(gameDirectory);
    // From here on settings are read and written: what was set before is
    // not stored over the user's settings.
    m_services.settings.InitSettingsFile();
    readStoredColours();
    if (m_services.settings.GetIni(SettingsSection, QStringLiteral("Warned")) !=
        QLatin1String("ok"))
        ShowAbout();
    // The stored directories, target, formats and tool program.
    readStoredChoices();
}

// What the window starts with before the settings are read: no run, the
// default tool program, no paths, bitmaps and waves, both locks ticked.
void WinZarv::resetChoices()
{
    ZarvonTime->stop();
    ZarvonTask = nullptr;
    ZarvonProgram = QStringLiteral("zarvon.pif");
    LastCommand.clear();
    // Empty paths: the game panel says "Bad Doom directory", the target WAD
    // is blank (its setting is not written yet: the settings are not open).
    ZvnDoom->setCaption(QString());
    ZvnData->setCaption(QString());
    ZvnTWad->setCaption(QString());
    m_state.setWadsDir(QString());
    // Bitmaps and waves, both locks ticked.
    ChoosePicture(0);
    ChooseSound(0);
    showEngine(0);
    m_engineChosen = false;
    LockData->setChecked(true);
    LockDataClick(true);
    LockDoom->setChecked(true);
    LockDoomClick(true);
}

void WinZarv::readStoredColours()
{
    for (int i = 0; i < 3; ++i) {
        const QString stored =
            m_services.settings.GetIni(Transparent, QLatin1String(ColourKeys[i]));
        if (!stored.isEmpty())
            setColour(i, storedColour(stored));
    }
}

void WinZarv::readStoredChoices()
{
    Settings& settings = m_services.settings;
    const QString doom = settings.GetIni(Directory, QStringLiteral("Doom"));
    if (DirExists(doom))
        ZvnDoom->setCaption(doom);
    const QString dataDir = settings.GetIni(Directory, QStringLiteral("Data"));
    if (DirExists(dataDir))
        ZvnData->setCaption(dataDir);
    const QString wads = settings.GetIni(Directory, QStringLiteral("Wads"));
    if (DirExists(wads))
        ZvnSDir->setPath(ExistingPath(wads));
    else if (m_state.gameFound())
        showGameWads();
    const QString target = settings.GetIni(SettingsSection, QStringLiteral("Target"));
    if (!target.isEmpty())
        ZvnTWad->setCaption(target);
    readStoredFormats();
    readStoredProgram();
}

void WinZarv::readStoredFormats()
{
    Settings& settings = m_services.settings;
    const QString picture = settings.GetIni(SettingsSection, QStringLiteral("PicType")).toUpper();
    const int pictureIndex = QStringList{QStringLiteral("BMP"), QStringLiteral("GIF"),
                                         QStringLiteral("PPM"), QStringLiteral("PNG")}
                                 .indexOf(picture);
    if (pictureIndex >= 0)
        ChoosePicture(pictureIndex);
    const QString sound = settings.GetIni(SettingsSection, QStringLiteral("SoundType")).toUpper();
    const int soundIndex =
        QStringList{QStringLiteral("WAV"), QStringLiteral("AU"), QStringLiteral("VOC")}.indexOf(
            sound);
    if (soundIndex >= 0)
        ChooseSound(soundIndex);
    const QString engine = settings.GetIni(SettingsSection, QStringLiteral("Engine")).toUpper();
    const int engineIndex =
        QStringList{QStringLiteral("VANILLA"), QStringLiteral("PORT")}.indexOf(engine);
    if (engineIndex >= 0)
        ChooseEngine(engineIndex);
    else
        followPlayEngine();
}

// The tool program the settings name; the default is stored when they name
// none, so that the user finds the key to change.
void WinZarv::readStoredProgram()
{
    const QString zarvon =
        m_services.settings.GetIni(QStringLiteral("Extern"), QStringLiteral("Zarvon"));
    if (!zarvon.isEmpty())
        ZarvonProgram = zarvon;
    else
        store(QStringLiteral("Extern"), QStringLiteral("Zarvon"), ZarvonProgram);
}

// With no directory of the user's own the source list opens on the game
// directory's WADs. Nothing is stored until the user moves the list, so the
// next start opens on the game directory of that time.
void WinZarv::showGameWads()
{
    const QString directory = ExistingPath(DoomDir);
    {
        const QSignalBlocker quiet(ZvnSDir);
        ZvnSDir->setPath(directory);
    }
    ZvnSWad->setPath(directory);
    ZvnSDriv->showDriveOf(directory);
    m_state.setWadsDir(directory);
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

void WinZarv::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    if (!m_anotherInstance) {
        for (int i = 0; i < 3; ++i) {
            store(Transparent, QLatin1String(ColourKeys[i]),
                  QLatin1Char(' ') + QString::number(m_state.transparent(i)));
        }
    }
    m_instanceLock.release();
}

void WinZarv::ZvnDoomChange()
{
    m_state.setDoomDir(ZvnDoom->caption());
    Panel[0]->setCaption(m_state.gameCaption());
    DoomBad->setHidden(m_state.gameFound());
    if (m_state.gameFound())
        store(Directory, QStringLiteral("Doom"), DoomDir);
}

void WinZarv::ZvnDataChange()
{
    if (!m_state.setDataDir(ZvnData->caption()))
        return;
    store(Directory, QStringLiteral("Data"), DataDir);
}

void WinZarv::ZvnTWadChange()
{
    m_services.settings.SetTargetWad(ZvnTWad->caption());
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
    followLocks();
    Panel[0]->setCaptionColor(lockCaptionColour(ticked));
}

void WinZarv::LockDataClick(bool ticked)
{
    m_state.setDataLocked(ticked);
    followLocks();
    Panel[1]->setCaptionColor(lockCaptionColour(ticked));
}

void WinZarv::setColour(int index, int value)
{
    ColScroll[index]->setValue(value);
    // Also when the value was already there: the caption and option follow.
    ColScrollChange(index);
}

void WinZarv::ColScrollChange(int index)
{
    m_state.setTransparent(index, ColScroll[index]->value());
    ColValue[index]->setText(QString::number(m_state.transparent(index)));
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
    setColour(0, 0);
    setColour(1, 255);
    setColour(2, 255);
}

} // namespace winzarv
