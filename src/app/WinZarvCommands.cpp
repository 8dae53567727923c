// The commands of the menu bar and the buttons.

#include "app/AboutInfo.h"
#include "app/AuthorInfo.h"
#include "app/WinZarv.h"
#include "editors/EditorWindow.h"
#include "editors/section/EdtFlat.h"
#include "editors/section/EdtGraph.h"
#include "editors/section/EdtLevel.h"
#include "editors/section/EdtLump.h"
#include "editors/section/EdtSound.h"
#include "editors/section/EdtSprit.h"
#include "editors/texture/EdtTextu.h"
#include "platform/DesktopServices.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/ProgramPaths.h"
#include "platform/ui/CaptionLabel.h"
#include "shared/services/Chooser.h"
#include "shared/services/Services.h"
#include "shared/services/Settings.h"

#include <QAction>
#include <QDir>
#include <QPushButton>

namespace winzarv {

namespace {

struct EditItem
{
    const char* subDirectory;
    int textureNumber;
};

// The Edit menu's items in order; "Patches" (6) has no editor.
constexpr EditItem EditItems[9] = {
    {"levels", 0},  {"lumps", 0}, {"sounds", 0}, {"textures", 1}, {"graphics", 0},
    {"sprites", 0}, {"", 0},      {"flats", 0},  {"textures", 2},
};

constexpr int PatchesItem = 6;

} // namespace

void WinZarv::connectCommands()
{
    for (int i = 0; i < 8; ++i)
        connect(Cmd[i], &QPushButton::clicked, this, [this, i] { CmdClick(i); });
    connect(CmdBuild, &QPushButton::clicked, this, &WinZarv::BuildPwad);
    connect(CmdExtract, &QPushButton::clicked, this, &WinZarv::ExtractEntries);
    connect(CmdJoin, &QPushButton::clicked, this, &WinZarv::JoinPwads);
    connect(CmdApp, &QPushButton::clicked, this, &WinZarv::CompleteSource);
    connect(CmdWadinfo, &QPushButton::clicked, this, [this] { m_tools.RunEditText(WadinfoPath); });

    connect(M_SetPwad, &QAction::triggered, this, &WinZarv::SetTargetPwad);
    connect(M_SetData, &QAction::triggered, this, &WinZarv::SetDataDirectory);
    connect(M_SetDoom, &QAction::triggered, this, &WinZarv::SetDoomDirectory);
    connect(M_Quit, &QAction::triggered, this, &QWidget::close);
    for (int i = 0; i < 9; ++i)
        connect(M_Edit[i], &QAction::triggered, this, [this, i] { EditSection(i); });

    connect(M_ListDir, &QAction::triggered, this, [this] { CmdClick(4); });
    connect(M_Unused, &QAction::triggered, this, [this] { CmdClick(5); });
    connect(M_Check, &QAction::triggered, this, &WinZarv::CheckSource);
    connect(M_NWT, &QAction::triggered, this, [this] { UseWadTool(true); });
    connect(M_WT, &QAction::triggered, this, [this] { UseWadTool(false); });
    connect(M_Zarvon, &QAction::triggered, this, &WinZarv::ShowLastCommand);
    connect(M_Extract, &QAction::triggered, this, &WinZarv::ExtractEntries);
    connect(M_OldPatch, &QAction::triggered, this, [this] { CmdClick(3); });
    connect(M_OldTex, &QAction::triggered, this, [this] { CmdClick(2); });
    connect(M_BuildP, &QAction::triggered, this, &WinZarv::BuildPwad);
    connect(M_BuildI, &QAction::triggered, this, &WinZarv::BuildIwad);
    connect(M_BuildC, &QAction::triggered, this, &WinZarv::BuildChanges);
    connect(M_Check2, &QAction::triggered, this, &WinZarv::CheckTarget);
    connect(M_Play, &QAction::triggered, this, &WinZarv::PlayTarget);
    connect(M_Merge, &QAction::triggered, this, [this] { CmdClick(1); });
    connect(M_Join, &QAction::triggered, this, &WinZarv::JoinPwads);
    connect(M_App, &QAction::triggered, this, &WinZarv::CompleteSource);
    connect(M_RestoreP, &QAction::triggered, this, &WinZarv::RestorePwad);
    connect(M_RestoreI, &QAction::triggered, this, [this] { CmdClick(0); });

    connect(M_SelAll, &QAction::triggered, this, [this] { SelectAll(true); });
    connect(M_SelNone, &QAction::triggered, this, [this] { SelectAll(false); });
    for (int i = 0; i < 8; ++i)
        connect(M_Select[i], &QAction::triggered, this, [this, i] { SelectKind(i); });
    for (int i = 0; i < 4; ++i)
        connect(M_Picture[i], &QAction::triggered, this, [this, i] { ChoosePicture(i); });
    for (int i = 0; i < 3; ++i)
        connect(M_Sound[i], &QAction::triggered, this, [this, i] { ChooseSound(i); });
    connect(M_About, &QAction::triggered, this, &WinZarv::ShowAbout);
    connect(M_help, &QAction::triggered, this, &WinZarv::ShowHelp);
    connect(M_Author, &QAction::triggered, this, &WinZarv::ShowAuthor);
}

void WinZarv::CmdClick(int index)
{
    switch (index) {
    case 0:
        RunZarvon(ToolOperation::restoreIwad());
        break;
    case 1:
        RunBesideMainWad(&ToolOperation::merge, QStringLiteral("merged into"));
        break;
    case 2:
        if (!dataDirectoryMissing())
            RunZarvon(ToolOperation::oldTextures());
        break;
    case 3:
        if (!dataDirectoryMissing())
            RunZarvon(ToolOperation::oldPatches());
        break;
    case 4:
        RunNeedingSource(&ToolOperation::listContents);
        break;
    case 5:
        RunNeedingSource(&ToolOperation::wastedSpace);
        break;
    case 6:
        CheckSource();
        break;
    case 7:
        RestorePwad();
        break;
    default:
        break;
    }
}

// The game WAD a path names (the main WAD, or another game WAD of the game
// directory), through any spelling, case or link; empty when it names none.
QString WinZarv::gameWadNamed(const QString& path) const
{
    QStringList gameWads{m_services.settings.MainWad()};
    if (!DoomDir.isEmpty()) {
        for (const QString& name : GameWadNames)
            gameWads << PathJoin(DoomDir, name + QStringLiteral(".WAD"));
    }
    for (const QString& wad : gameWads) {
        if (!wad.isEmpty() && SameFile(path, wad))
            return ExistingPath(wad);
    }
    return QString();
}

bool WinZarv::dataDirectoryMissing()
{
    if (!DataDir.isEmpty() && DirExists(DataDir))
        return false;
    // The window takes only a data directory that exists; one stored but
    // gone since is named from the settings.
    QString named = DataDir;
    if (named.isEmpty())
        named = m_services.settings.GetIni(QStringLiteral("Directory"), QStringLiteral("Data"));
    m_services.messages.error(
        named.isEmpty()
            ? QStringLiteral("No data directory is set: choose one with Files, Set Data Directory.")
            : QStringLiteral("The data directory %1 does not exist: choose one with Files, Set "
                             "Data Directory.")
                  .arg(named));
    return true;
}

bool WinZarv::runRefused()
{
    if (ZarvonTask) {
        m_services.messages.error(QStringLiteral("Zarvon is already running."));
        return true;
    }
    if (!DoomBad->isHidden()) {
        m_services.messages.error(QStringLiteral("No registered DOOM or HERETIC wad"));
        return true;
    }
    return false;
}

// Every refusal comes before the question. After OK the old target is not
// deleted: the tool writes the new WAD beside it and renames it into place
// only when it is complete, so a run that fails, is killed or never starts
// leaves the old target as it was.
void WinZarv::build(const ToolOperation& operation)
{
    const QString target = m_services.settings.TargetWad();
    const QString gameWad = gameWadNamed(target);
    if (!gameWad.isEmpty()) {
        m_services.messages.error(
            QStringLiteral("The target WAD %1 is the game's own WAD %2: a build would replace "
                           "it. Choose another target WAD.")
                .arg(target, gameWad));
        return;
    }
    if (dataDirectoryMissing())
        return;
    if (!FileExists(WadinfoPath)) {
        m_services.messages.error(QStringLiteral("No Wad creation directive"));
        return;
    }
    if (runRefused())
        return;
    if (FileExists(target) && !m_services.messages.confirm(QStringLiteral("Deleting Old Pwad")))
        return;
    RunZarvon(operation);
}

void WinZarv::BuildPwad()
{
    build(ToolOperation::buildPwad(WadinfoPath, m_services.settings.TargetWad()));
}

void WinZarv::BuildIwad()
{
    build(ToolOperation::buildIwad(WadinfoPath, m_services.settings.TargetWad()));
}

void WinZarv::BuildChanges()
{
    build(ToolOperation::buildChanges(WadinfoPath, m_services.settings.TargetWad()));
}

void WinZarv::CheckTarget()
{
    const QString target = m_services.settings.TargetWad();
    if (!FileExists(target)) {
        m_services.messages.error(QStringLiteral("No target WAD"));
        return;
    }
    RunZarvon(ToolOperation::check(target));
}

// The game engine on the target WAD, refused as Check WAD is without one;
// the engine needs the game's main WAD as well.
void WinZarv::PlayTarget()
{
    const QString target = m_services.settings.TargetWad();
    if (!FileExists(target)) {
        m_services.messages.error(QStringLiteral("No target WAD"));
        return;
    }
    if (!DoomBad->isHidden() || !FileExists(m_services.settings.MainWad())) {
        m_services.messages.error(QStringLiteral("No registered DOOM or HERETIC wad"));
        return;
    }
    m_tools.RunPlay(target);
}

void WinZarv::CheckSource()
{
    if (!FileExists(SourceWad)) {
        m_services.messages.error(QStringLiteral("No Source WAD"));
        return;
    }
    RunZarvon(ToolOperation::check(SourceWad));
}

void WinZarv::ExtractEntries()
{
    if (!FileExists(SourceWad)) {
        m_services.messages.error(QStringLiteral("No source WAD"));
        return;
    }
    if (dataDirectoryMissing() || runRefused())
        return;
    // The tool keeps the old directive file as wadinfo.bak and replaces it
    // only when the extraction is complete.
    if (FileExists(WadinfoPath) &&
        !m_services.messages.confirm(QStringLiteral("Old Wad creation directive will be deleted")))
        return;
    RunZarvon(ToolOperation::extract(SourceWad));
}

void WinZarv::JoinPwads()
{
    const QString target = m_services.settings.TargetWad();
    if (!FileExists(SourceWad)) {
        m_services.messages.error(QStringLiteral("No source WAD"));
        return;
    }
    if (!FileExists(target)) {
        m_services.messages.error(QStringLiteral("No target WAD"));
        return;
    }
    if (SameFile(SourceWad, target)) {
        m_services.messages.error(
            QStringLiteral("The source WAD %1 is the target WAD %2: a WAD cannot be joined to "
                           "itself.")
                .arg(SourceWad, target));
        return;
    }
    RunZarvon(ToolOperation::join(target, SourceWad));
}

void WinZarv::RunNeedingSource(ToolOperation (*operation)(const QString&))
{
    if (!FileExists(SourceWad)) {
        m_services.messages.error(QStringLiteral("No source WAD"));
        return;
    }
    RunZarvon(operation(SourceWad));
}

// Merge and completion change one WAD from the main WAD: the source must be
// another file.
void WinZarv::RunBesideMainWad(ToolOperation (*operation)(const QString&), const QString& what)
{
    if (!FileExists(SourceWad)) {
        m_services.messages.error(QStringLiteral("No source WAD"));
        return;
    }
    if (SameFile(SourceWad, m_services.settings.MainWad())) {
        m_services.messages.error(
            QStringLiteral("The source WAD %1 is the game's own WAD: it cannot be %2 itself.")
                .arg(SourceWad, what));
        return;
    }
    RunZarvon(operation(SourceWad));
}

void WinZarv::CompleteSource()
{
    RunBesideMainWad(&ToolOperation::complete, QStringLiteral("completed from"));
}

void WinZarv::RestorePwad()
{
    const QString target = m_services.settings.TargetWad();
    if (!FileExists(target)) {
        m_services.messages.error(QStringLiteral("No target WAD"));
        return;
    }
    RunZarvon(ToolOperation::restorePwad(target));
}

void WinZarv::UseWadTool(bool newWadTool)
{
    if (!FileExists(SourceWad)) {
        m_services.messages.error(QStringLiteral("No source WAD"));
        return;
    }
    if (newWadTool)
        m_tools.RunNewWadTool(SourceWad);
    else
        m_tools.RunWadTool(SourceWad);
}

void WinZarv::ShowLastCommand()
{
    m_services.messages.show({LastCommand, QStringLiteral("Last Zarvon Command"),
                              MessageIcon::Information, MessageButtons::Ok, MessageAnswer::Ok});
}

void WinZarv::SelectAll(bool ticked)
{
    for (QAction* item : M_Select)
        item->setChecked(ticked);
    SelectOption = ticked ? QStringLiteral("-select 255") : QStringLiteral("-select 0");
}

void WinZarv::SelectKind(int index)
{
    // A checkable item has already inverted its tick when it is triggered.
    Q_UNUSED(index);
    int n = 0;
    for (int i = 7; i >= 0; --i)
        n = n * 2 + (M_Select[i]->isChecked() ? 1 : 0);
    // Two blanks before the number, unlike the fixed texts of All and None.
    SelectOption = QStringLiteral("-select  ") + QString::number(n);
}

void WinZarv::ChoosePicture(int index)
{
    static const char* const options[4] = {"-bmp", "-gif", "-ppm", "-png"};
    static const char* const types[4] = {"BMP", "GIF", "PPM", "PNG"};
    for (int i = 0; i < 4; ++i)
        M_Picture[i]->setChecked(i == index);
    PictureOption = QLatin1String(options[index]);
    store(QStringLiteral("Settings"), QStringLiteral("PicType"), QLatin1String(types[index]));
}

void WinZarv::ChooseSound(int index)
{
    static const char* const options[3] = {"-wav", "-au", "-voc"};
    static const char* const types[3] = {"WAV", "AU", "VOC"};
    for (int i = 0; i < 3; ++i)
        M_Sound[i]->setChecked(i == index);
    SoundOption = QLatin1String(options[index]);
    store(QStringLiteral("Settings"), QStringLiteral("SoundType"), QLatin1String(types[index]));
}

void WinZarv::SetTargetPwad()
{
    ZvnTWad->setCaption(AskFile(m_services.chooser, m_services.settings.TargetWad(),
                                QStringLiteral("*.wad"), false));
}

void WinZarv::SetDataDirectory()
{
    ZvnData->setCaption(AskDirectory(m_services.chooser, DataDir));
}

void WinZarv::SetDoomDirectory()
{
    ZvnDoom->setCaption(AskDirectory(m_services.chooser, DoomDir));
}

void WinZarv::EditSection(int item)
{
    if (item == PatchesItem)
        return;
    if (ZarvonTask) {
        m_services.messages.show({QStringLiteral("Zarvon is running."), QStringLiteral("Wait"),
                                  MessageIcon::Stop, MessageButtons::Ok, MessageAnswer::Ok});
        return;
    }
    if (!DirExists(DataDir) || !FileExists(WadinfoPath))
        return;
    OpenEditor(item, QLatin1String(EditItems[item].subDirectory), DataDir, WadinfoPath,
               EditItems[item].textureNumber);
}

void WinZarv::OpenEditor(int item, const QString& subDirectory, const QString& dataDirectory,
                         const QString& directivePath, int textureNumber)
{
    QString sub = PathJoin(dataDirectory, subDirectory);
    if (!DirExists(dataDirectory))
        return;
    if (!DirExists(sub))
        QDir().mkdir(sub);
    if (!DirExists(sub))
        return;
    // An existing "LEVELS" serves for "levels".
    sub = ExistingPath(sub);
    std::unique_ptr<EditorWindow> editor =
        m_editorFactory ? m_editorFactory(item) : makeEditor(item);
    if (!editor)
        return;
    if (textureNumber == 1 || textureNumber == 2)
        editor->Which->setCaption(QString::number(textureNumber));
    editor->WorkDirec->setCaption(sub);
    // The name the file has on disk ("wadinfo.txt" as the tool writes it), so
    // that the closing question names the file the user sees.
    editor->WadInfo->setCaption(ExistingPath(directivePath));
    hide();
    editor->exec();
    show();
}

std::unique_ptr<EditorWindow> WinZarv::makeEditor(int item)
{
    Services& services = m_services;
    switch (item) {
    case 0:
        return std::make_unique<EdtLevel>(services, this);
    case 1:
        return std::make_unique<EdtLump>(services, this);
    case 2:
        return std::make_unique<EdtSound>(services, this);
    case 4:
        return std::make_unique<EdtGraph>(services, this);
    case 5:
        return std::make_unique<EdtSprit>(services, this);
    case 7:
        return std::make_unique<EdtFlat>(services, this);
    case 3:
    case 8:
        return std::make_unique<EdtTextu>(services, this);
    default:
        return nullptr;
    }
}

void WinZarv::ShowAbout()
{
    AboutInfo about(m_services, isVisible() ? this : nullptr);
    about.exec();
}

void WinZarv::ShowHelp()
{
    const QString path =
        ProgramPaths::dataFile(m_services.programDirectory, QStringLiteral("winzarv.hlp"));
    if (!FileExists(path)) {
        m_services.messages.error(
            QStringLiteral("winzarv.hlp not found in the directory of winzarv.exe!"));
        return;
    }
    m_services.help.showContents(ExistingPath(path));
}

void WinZarv::ShowAuthor()
{
    AuthorInfo author(this);
    author.exec();
}

} // namespace winzarv
