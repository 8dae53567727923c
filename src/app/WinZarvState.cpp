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
    // No run, the default tool program and options.
    ZarvonTime->stop();
    ZarvonTask = nullptr;
    ZarvonProgram = QStringLiteral("zarvon.pif");
    LastCommand.clear();
    ColorOption = QStringLiteral("-rgb 0 255 255");
    SelectOption = QStringLiteral("-select 255");
    // Empty paths: the game panel says "Bad Doom directory", the target WAD
    // is blank (its setting is not written yet, see below).
    ZvnDoom->setCaption(QString());
    ZvnData->setCaption(QString());
    ZvnTWad->setCaption(QString());
    m_state.setWadsDir(QString());
    // Bitmaps and waves, both locks ticked.
    ChoosePicture(0);
    ChooseSound(0);
    LockData->setChecked(true);
    LockDataClick(true);
    LockDoom->setChecked(true);
    LockDoomClick(true);
    // The game where the system keeps it (DOOMWADDIR, DOOMWADPATH, the data
    // directories' games/doom), unless a game directory is stored below.
    const QString gameDirectory = MainState::StartGameDirectory(m_environment);
    if (!gameDirectory.isEmpty())
        ZvnDoom->setCaption(gameDirectory);
    // From here on settings are read and written: what was set above is not
    // stored over the user's settings.
    m_services.settings.InitSettingsFile();
    readStoredColours();
    if (m_services.settings.GetIni(SettingsSection, QStringLiteral("Warned")) !=
        QLatin1String("ok"))
        ShowAbout();
    // The stored directories, target, formats and tool program.
    readStoredChoices();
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

    const QString zarvon = settings.GetIni(QStringLiteral("Extern"), QStringLiteral("Zarvon"));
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
                  QLatin1Char(' ') + QString::number(ColScroll[i]->value()));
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
    for (QWidget* control : {static_cast<QWidget*>(Cmd[1]), static_cast<QWidget*>(Cmd[0])})
        control->setEnabled(!ticked);
    M_RestoreI->setEnabled(!ticked);
    M_Merge->setEnabled(!ticked);
    Panel[0]->setCaptionColor(lockCaptionColour(ticked));
}

void WinZarv::LockDataClick(bool ticked)
{
    m_state.setDataLocked(ticked);
    for (QWidget* control : {static_cast<QWidget*>(CmdExtract), static_cast<QWidget*>(Cmd[2]),
                             static_cast<QWidget*>(Cmd[3])})
        control->setEnabled(!ticked);
    M_Extract->setEnabled(!ticked);
    M_OldTex->setEnabled(!ticked);
    M_OldPatch->setEnabled(!ticked);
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
    ColValue[index]->setText(QString::number(ColScroll[index]->value()));
    const QColor colour(ColScroll[0]->value(), ColScroll[1]->value(), ColScroll[2]->value());
    QPalette palette = ColView->palette();
    palette.setColor(QPalette::Window, colour);
    ColView->setPalette(palette);
    ColView->setAccessibleName(QStringLiteral("Transparent color: red %1, green %2, blue %3")
                                   .arg(QString::number(colour.red()),
                                        QString::number(colour.green()),
                                        QString::number(colour.blue())));
    ColorOption = QStringLiteral("-rgb %1 %2 %3")
                      .arg(QString::number(colour.red()), QString::number(colour.green()),
                           QString::number(colour.blue()));
}

void WinZarv::CmdColDfClick()
{
    setColour(0, 0);
    setColour(1, 255);
    setColour(2, 255);
}

} // namespace winzarv
