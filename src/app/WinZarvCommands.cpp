// The commands of the menu bar and the buttons.

#include "app/AboutInfo.h"
#include "app/AuthorInfo.h"
#include "app/WinZarv.h"
#include "editors/EditorWindow.h"
#include "platform/DesktopServices.h"
#include "platform/ExtractionMark.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/ProgramPaths.h"
#include "platform/ui/CaptionLabel.h"
#include "shared/services/Chooser.h"
#include "shared/services/Services.h"
#include "shared/services/Settings.h"

#include "editors/section/EdtFlat.h"
#include "editors/section/EdtGraph.h"
#include "editors/section/EdtLevel.h"
#include "editors/section/EdtLump.h"
#include "editors/section/EdtPatch.h"
#include "editors/section/EdtSound.h"
#include "editors/section/EdtSprit.h"
#include "editors/texture/EdtTextu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace winzarv {

namespace {

struct EditFolder
{
    const char* subDirectory;
    int textureNumber;
};

// The folder of the data directory each Edit item works in, in the menu's
// order.
constexpr EditFolder EditFolders[EditItemCount] = {
    {"levels", 0},  {"lumps", 0}, {"sounds", 0}, {"textures", 1}, {"graphics", 0},
    {"sprites", 0}, {"patches", 0},      {"flats", 0},  {"textures", 2},
};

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
    for (int i = 0; i < EditItemCount; ++i)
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
        if (!refused(Command::RestoreIwad))
            RunZarvon(ToolOperation::restoreIwad());
        break;
    case 1:
        RunBesideMainWad(Command::MergePwad, &ToolOperation::merge);
        break;
    case 2:
        if (!refused(Command::OldTextures))
            RunZarvon(ToolOperation::oldTextures());
        break;
    case 3:
        if (!refused(Command::OldPatches))
            RunZarvon(ToolOperation::oldPatches());
        break;
    case 4:
        RunNeedingSource(Command::ListContents, &ToolOperation::listContents);
        break;
    case 5:
        RunNeedingSource(Command::WastedSpace, &ToolOperation::wastedSpace);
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

bool WinZarv::refused(Command command)
{
    const QString refusal = m_state.refusal(command, ZarvonTask != nullptr);
    if (refusal.isEmpty())
        return false;
    m_services.messages.error(refusal);
    return true;
}

bool WinZarv::extractionUnfinished(const QString& dataDirectory)
{
    const QString unfinished = UnfinishedExtraction(dataDirectory);
    if (!unfinished.isEmpty())
        m_services.messages.error(unfinished);
    return !unfinished.isEmpty();
}

bool WinZarv::runRefused()
{
    const QString refusal = m_state.runRefusal(ZarvonTask != nullptr);
    if (refusal.isEmpty())
        return false;
    m_services.messages.error(refusal);
    return true;
}

// Every refusal comes before the question. After OK the old target is not
// deleted: the tool writes the new WAD beside it and renames it into place
// only when it is complete, so a run that fails, is killed or never starts
// leaves the old target as it was.
void WinZarv::build(const ToolOperation& operation)
{
    if (refused(Command::BuildWad))
        return;
    if (FileExists(m_services.settings.TargetWad()) &&
        !m_services.messages.confirm(QStringLiteral("Deleting Old Pwad")))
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
    if (!refused(Command::CheckTarget))
        RunZarvon(ToolOperation::check(m_services.settings.TargetWad()));
}

// The game engine on the target WAD, refused as Check WAD is without one;
// the engine needs the game's main WAD as well.
void WinZarv::PlayTarget()
{
    if (!refused(Command::PlayTarget))
        m_tools.RunPlay(m_services.settings.TargetWad());
}

void WinZarv::CheckSource()
{
    if (!refused(Command::CheckSource))
        RunZarvon(ToolOperation::check(m_state.sourceWad()));
}

void WinZarv::ExtractEntries()
{
    if (refused(Command::ExtractEntries))
        return;
    // The tool keeps the old directive file as wadinfo.bak and replaces it
    // only when the extraction is complete.
    if (FileExists(WadinfoPath) &&
        !m_services.messages.confirm(QStringLiteral("Old Wad creation directive will be deleted")))
        return;
    RunZarvon(ToolOperation::extract(m_state.sourceWad()));
}

void WinZarv::JoinPwads()
{
    if (!refused(Command::JoinPwads))
        RunZarvon(ToolOperation::join(m_services.settings.TargetWad(), m_state.sourceWad()));
}

void WinZarv::RunNeedingSource(Command command, ToolOperation (*operation)(const QString&))
{
    if (!refused(command))
        RunZarvon(operation(m_state.sourceWad()));
}

// Merge and completion change one WAD from the main WAD: the source must be
// another file.
void WinZarv::RunBesideMainWad(Command command, ToolOperation (*operation)(const QString&))
{
    if (!refused(command))
        RunZarvon(operation(m_state.sourceWad()));
}

void WinZarv::CompleteSource()
{
    RunBesideMainWad(Command::CompleteSource, &ToolOperation::complete);
}

void WinZarv::RestorePwad()
{
    if (!refused(Command::RestorePwad))
        RunZarvon(ToolOperation::restorePwad(m_services.settings.TargetWad()));
}

void WinZarv::UseWadTool(bool newWadTool)
{
    if (refused(Command::UseWadTool))
        return;
    if (newWadTool)
        m_tools.RunNewWadTool(m_state.sourceWad());
    else
        m_tools.RunWadTool(m_state.sourceWad());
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

namespace {

// The game of the main WAD the main window found: Freedoom's WADs count as
// the games they stand for.
GameKind GameOfName(const QString& game)
{
    if (game == QLatin1String("DOOM2"))
        return GameKind::Doom2;
    if (game == QLatin1String("DOOM"))
        return GameKind::Doom;
    if (game == QLatin1String("HERETIC") || game == QLatin1String("HERETIC1"))
        return GameKind::Heretic;
    return GameKind::Unknown;
}

} // namespace

void WinZarv::EditSection(int item)
{
    if (ZarvonTask) {
        m_services.messages.show({QStringLiteral("Zarvon is running."), QStringLiteral("Wait"),
                                  MessageIcon::Stop, MessageButtons::Ok, MessageAnswer::Ok});
        return;
    }
    if (!DirExists(DataDir) || !FileExists(WadinfoPath))
        return;
    OpenEditor(item, QLatin1String(EditFolders[item].subDirectory), DataDir, WadinfoPath,
               EditFolders[item].textureNumber);
}

void WinZarv::OpenEditor(int item, const QString& subDirectory, const QString& dataDirectory,
                         const QString& directivePath, int textureNumber)
{
    QString sub = PathJoin(dataDirectory, subDirectory);
    if (!DirExists(dataDirectory) || extractionUnfinished(dataDirectory))
        return;
    if (!DirExists(sub))
        QDir().mkdir(sub);
    if (!DirExists(sub))
        return;
    // An existing "LEVELS" serves for "levels".
    sub = ExistingPath(sub);
    EditorContext context;
    context.dataDirectory = dataDirectory;
    context.sectionDirectory = sub;
    // The name the file has on disk ("wadinfo.txt" as the tool writes it), so
    // that the closing question names the file the user sees.
    context.directiveFile = ExistingPath(directivePath);
    context.textureList = textureNumber == 2 ? 2 : 1;
    context.transparent = ColView->palette().color(QPalette::Window);
    context.game = m_state.gameFound() ? GameOfName(m_state.gameName()) : GameKind::Unknown;
    context.gameDirectory = m_state.gameFound() ? DoomDir : QString();
    std::unique_ptr<EditorWindow> editor =
        m_editorFactory ? m_editorFactory(item, context) : makeEditor(item, context);
    if (!editor)
        return;
    hide();
    editor->exec();
    show();
}

std::unique_ptr<EditorWindow> WinZarv::makeEditor(int item, const EditorContext& context)
{
    Services& services = m_services;
    switch (item) {
    case EditLevels:
        return std::make_unique<EdtLevel>(services, context, this);
    case EditLumps:
        return std::make_unique<EdtLump>(services, context, this);
    case EditSounds:
        return std::make_unique<EdtSound>(services, context, this);
    case EditGraphics:
        return std::make_unique<EdtGraph>(services, context, this);
    case EditSprites:
        return std::make_unique<EdtSprit>(services, context, this);
    case EditFlats:
        return std::make_unique<EdtFlat>(services, context, this);
    case EditPatches:
        return std::make_unique<EdtPatch>(services, context, this);
    case EditTexture1:
    case EditTexture2:
        return std::make_unique<EdtTextu>(services, context, this);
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
        const QStringList places = ProgramPaths::dataFilePlaces(m_services.programDirectory,
                                                                QStringLiteral("winzarv.hlp"));
        m_services.messages.error(
            QStringLiteral("The help file winzarv.hlp was not found. WinZarv looks for it "
                           "beside the program, as %1, and where it is installed, as %2.")
                .arg(places.at(0), places.at(1)));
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
