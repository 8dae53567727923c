// The commands of the menu bar and the buttons.

#include "app/AboutInfo.h"
#include "app/AuthorInfo.h"
#include "app/ToolReports.h"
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
#include "wad/WadFile.h"
#include "wad/WadLayout.h"

#include "editors/section/EdtFlat.h"
#include "editors/section/EdtGraph.h"
#include "editors/section/EdtLevel.h"
#include "editors/section/EdtLump.h"
#include "editors/section/EdtPatch.h"
#include "editors/section/EdtSound.h"
#include "editors/section/EdtSprit.h"
#include "editors/texture/EdtTextu.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <utility>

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

// A push button that stands for a menu item: a click triggers the item's
// action, and the button is enabled when the action is, so that the two are
// switched in one place. The button keeps its own caption.
void BindButton(QPushButton* button, QAction* action)
{
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    button->setEnabled(action->isEnabled());
}

} // namespace

void WinZarv::connectCommands()
{
    connect(M_SetPwad, &QAction::triggered, this, &WinZarv::SetTargetPwad);
    connect(M_SetData, &QAction::triggered, this, &WinZarv::SetDataDirectory);
    connect(M_SetDoom, &QAction::triggered, this, &WinZarv::SetDoomDirectory);
    connect(M_Quit, &QAction::triggered, this, &QWidget::close);
    for (int i = 0; i < EditItemCount; ++i)
        connect(M_Edit[i], &QAction::triggered, this, [this, i] { EditSection(i); });

    connect(M_ListDir, &QAction::triggered, this,
            [this] { runOnSource(Command::ListContents, &ToolOperation::listContents); });
    connect(M_Unused, &QAction::triggered, this,
            [this] { runOnSource(Command::WastedSpace, &ToolOperation::wastedSpace); });
    connect(M_Check, &QAction::triggered, this, &WinZarv::CheckSource);
    connect(M_NWT, &QAction::triggered, this, [this] { UseWadTool(true); });
    connect(M_WT, &QAction::triggered, this, [this] { UseWadTool(false); });
    connect(M_Zarvon, &QAction::triggered, this, &WinZarv::ShowLastCommand);
    connect(M_Extract, &QAction::triggered, this, &WinZarv::ExtractEntries);
    connect(M_OldPatch, &QAction::triggered, this, &WinZarv::ExtractOldPatches);
    connect(M_OldTex, &QAction::triggered, this, &WinZarv::ExtractOldTextures);
    connect(M_BuildP, &QAction::triggered, this, &WinZarv::BuildPwad);
    connect(M_BuildI, &QAction::triggered, this, &WinZarv::BuildIwad);
    connect(M_BuildC, &QAction::triggered, this, &WinZarv::BuildChanges);
    connect(M_Check2, &QAction::triggered, this, &WinZarv::CheckTarget);
    connect(M_Play, &QAction::triggered, this, &WinZarv::PlayTarget);
    connect(M_Merge, &QAction::triggered, this,
            [this] { runOnSource(Command::MergePwad, &ToolOperation::merge); });
    connect(M_Join, &QAction::triggered, this, &WinZarv::JoinPwads);
    connect(M_App, &QAction::triggered, this,
            [this] { runOnSource(Command::CompleteSource, &ToolOperation::complete); });
    connect(M_RestoreP, &QAction::triggered, this, &WinZarv::RestorePwad);
    connect(M_RestoreI, &QAction::triggered, this, &WinZarv::RestoreIwad);

    connect(M_SelAll, &QAction::triggered, this, [this] { SelectAll(true); });
    connect(M_SelNone, &QAction::triggered, this, [this] { SelectAll(false); });
    for (int i = 0; i < 8; ++i)
        connect(M_Select[i], &QAction::triggered, this, [this, i] { SelectKind(i); });
    for (int i = 0; i < 4; ++i)
        connect(M_Picture[i], &QAction::triggered, this, [this, i] { ChoosePicture(i); });
    connect(PicPng, &QCheckBox::clicked, this, [this](bool png) { ChoosePicture(png ? 3 : 0); });
    for (int i = 0; i < 3; ++i)
        connect(M_Sound[i], &QAction::triggered, this, [this, i] { ChooseSound(i); });
    for (int i = 0; i < 2; ++i)
        connect(M_Engine[i], &QAction::triggered, this, [this, i] { ChooseEngine(i); });
    if (auto* options = menuBar()->findChild<QMenu*>(QStringLiteral("M_Options")))
        connect(options, &QMenu::aboutToShow, this, &WinZarv::followPlayEngine);
    connect(M_About, &QAction::triggered, this, &WinZarv::ShowAbout);
    connect(M_help, &QAction::triggered, this, &WinZarv::ShowHelp);
    connect(M_Author, &QAction::triggered, this, &WinZarv::ShowAuthor);

    bindCommandButtons();
    connect(CmdWadinfo, &QPushButton::clicked, this, [this] { m_tools.RunEditText(WadinfoPath); });
}

// Each command button is its menu item's: Check PWAD is Show, Check Wad,
// Build WAD is Build PWAD.
void WinZarv::bindCommandButtons()
{
    QAction* const actions[8] = {M_RestoreI, M_Merge,  M_OldTex, M_OldPatch,
                                 M_ListDir,  M_Unused, M_Check,  M_RestoreP};
    for (int i = 0; i < 8; ++i)
        BindButton(Cmd[i], actions[i]);
    BindButton(CmdBuild, M_BuildP);
    BindButton(CmdExtract, M_Extract);
    BindButton(CmdJoin, M_Join);
    BindButton(CmdApp, M_App);
}

// The commands the locks guard, enabled as the state's locks leave them
// (their buttons follow).
void WinZarv::followLocks()
{
    const std::pair<Command, QAction*> guarded[] = {
        {Command::RestoreIwad, M_RestoreI},   {Command::MergePwad, M_Merge},
        {Command::ExtractEntries, M_Extract}, {Command::OldTextures, M_OldTex},
        {Command::OldPatches, M_OldPatch},
    };
    for (const auto& [command, action] : guarded)
        action->setEnabled(m_state.unlocked(command));
}

void WinZarv::RestoreIwad()
{
    if (!refused(Command::RestoreIwad))
        RunZarvon(ToolOperation::restoreIwad());
}

void WinZarv::ExtractOldTextures()
{
    if (!refused(Command::OldTextures))
        RunZarvon(ToolOperation::oldTextures());
}

void WinZarv::ExtractOldPatches()
{
    if (!refused(Command::OldPatches))
        RunZarvon(ToolOperation::oldPatches());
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
        return reportsRefused();
    m_services.messages.error(refusal);
    return true;
}

bool WinZarv::reportsRefused()
{
    const QString reason = ToolReports::UnwritableReason(toolDirectory());
    if (reason.isEmpty())
        return false;
    m_services.messages.error(
        QStringLiteral("Zarvon cannot write its report: %1. The tool writes output.txt and "
                       "error.txt into %2; make that directory writable.")
            .arg(reason, toolDirectory()));
    return true;
}

// Every refusal comes before the question. After OK the old target is not
// deleted: the tool writes the new WAD beside it and renames it into place
// only when it is complete, so a run that fails, is killed or never starts
// leaves the old target as it was.
void WinZarv::build(ToolOperation (*operation)(const QString&, const QString&))
{
    // The reports' directory first, before any question; then a target to
    // build to, when there is none yet.
    if (reportsRefused() || !askTargetWhenNone() || refused(Command::BuildWad))
        return;
    const QString target = m_services.settings.TargetWad();
    if (FileExists(target) && !m_services.messages.confirm(QStringLiteral("Deleting Old Pwad")))
        return;
    RunZarvon(operation(WadinfoPath, target));
}

// A build with no target WAD yet offers the chooser on a name beside the data
// directory (its name and ".wad"); false after Cancel. With no data directory
// or directive file the build's own refusal says what is missing.
bool WinZarv::askTargetWhenNone()
{
    if (!m_services.settings.TargetWad().trimmed().isEmpty() || !DirExists(DataDir) ||
        !FileExists(WadinfoPath))
        return true;
    const QFileInfo dataDirectory(ExistingPath(DataDir));
    const QString suggested =
        PathJoin(dataDirectory.absolutePath(), dataDirectory.fileName() + QStringLiteral(".wad"));
    const QString chosen = AskNewFile(m_services.chooser, suggested, QStringLiteral("*.wad"));
    if (chosen.trimmed().isEmpty())
        return false;
    ZvnTWad->setCaption(chosen);
    return true;
}

void WinZarv::BuildPwad()
{
    build(&ToolOperation::buildPwad);
}

void WinZarv::BuildIwad()
{
    build(&ToolOperation::buildIwad);
}

void WinZarv::BuildChanges()
{
    build(&ToolOperation::buildChanges);
}

void WinZarv::CheckTarget()
{
    if (!refused(Command::CheckTarget))
        RunZarvon(ToolOperation::check(m_services.settings.TargetWad()));
}

namespace {

// The first level a WAD holds (MAP01, E1M1 ...), "" for none or a WAD that
// cannot be read.
QString FirstLevel(const QString& path)
{
    QString error;
    const std::optional<WadFile> wad = WadFile::fromFile(path, &error);
    if (!wad)
        return QString();
    for (const WadEntry& entry : wad->entries()) {
        if (IsMapName(entry.name.toUpper()))
            return entry.name.toUpper();
    }
    return QString();
}

} // namespace

// The game engine on the target WAD, refused as Check WAD is without one;
// the engine needs the game's main WAD as well. It starts on the first level
// the target holds (the level a build of the changes changed), else on the
// main WAD's first, with the Play command of the settings.
void WinZarv::PlayTarget()
{
    if (refused(Command::PlayTarget))
        return;
    const QString target = m_services.settings.TargetWad();
    QString level = FirstLevel(ExistingPath(target));
    if (level.isEmpty())
        level = FirstLevel(ExistingPath(m_services.settings.MainWad()));
    m_tools.RunPlay(target, level);
}

void WinZarv::CheckSource()
{
    if (!refused(Command::CheckSource))
        RunZarvon(ToolOperation::check(m_state.sourceWad()));
}

void WinZarv::ExtractEntries()
{
    if (refused(Command::ExtractEntries) || reportsRefused())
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

// A tool run on the source WAD. Merge and completion change one WAD from the
// main WAD: their refusals ask for a source that is another file.
void WinZarv::runOnSource(Command command, ToolOperation (*operation)(const QString&))
{
    if (!refused(command))
        RunZarvon(operation(m_state.sourceWad()));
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
    m_state.selectAll(ticked);
    for (int i = 0; i < MainState::KindCount; ++i)
        M_Select[i]->setChecked(m_state.kindSelected(i));
}

void WinZarv::SelectKind(int index)
{
    // A checkable item has already inverted its tick when it is triggered.
    m_state.setKindSelected(index, M_Select[index]->isChecked());
}

void WinZarv::ChoosePicture(int index)
{
    static const char* const options[4] = {"-bmp", "-gif", "-ppm", "-png"};
    static const char* const types[4] = {"BMP", "GIF", "PPM", "PNG"};
    for (int i = 0; i < 4; ++i)
        M_Picture[i]->setChecked(i == index);
    PicPng->setChecked(index == 3);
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

// The engine the user plays: a vanilla engine with -file (chocolate-doom,
// which Debian's freedoom runs by default), or a source port or -merge. The
// vanilla engine is the tool's own default: its command line stays as it was.
void WinZarv::ChooseEngine(int index)
{
    static const char* const types[2] = {"VANILLA", "PORT"};
    showEngine(index);
    m_engineChosen = true;
    store(QStringLiteral("Settings"), QStringLiteral("Engine"), QLatin1String(types[index]));
}

void WinZarv::showEngine(int index)
{
    static const char* const options[2] = {"", "-engine port"};
    for (int i = 0; i < 2; ++i)
        M_Engine[i]->setChecked(i == index);
    EngineOption = QLatin1String(options[index]);
}

// Until the user picks an engine in Options, PWADs are built for the one
// the Play command starts, so that Play Target WAD plays what was built: a
// source port or -merge merges the ranges itself; any other engine, and no
// engine found, is taken for a vanilla one.
void WinZarv::followPlayEngine()
{
    if (!m_engineChosen)
        showEngine(m_tools.PlayMergesRanges() ? 1 : 0);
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
    if (!DirExists(dataDirectory) || extractionUnfinished(dataDirectory))
        return;
    const QString sub = sectionDirectory(dataDirectory, subDirectory);
    if (sub.isEmpty())
        return;
    EditorContext context;
    context.dataDirectory = dataDirectory;
    context.sectionDirectory = sub;
    // The name the file has on disk ("wadinfo.txt" as the tool writes it), so
    // that the closing question names the file the user sees.
    context.directiveFile = ExistingPath(directivePath);
    context.textureList = textureNumber == 2 ? 2 : 1;
    context.transparent = transparentColour();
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

// The folder of the data directory an editor works in, made when it is not
// there, by the name it has on disk (an existing "LEVELS" serves for
// "levels"); "" when there is none and none can be made.
QString WinZarv::sectionDirectory(const QString& dataDirectory, const QString& subDirectory)
{
    const QString sub = PathJoin(dataDirectory, subDirectory);
    if (!DirExists(sub))
        QDir().mkdir(sub);
    if (!DirExists(sub))
        return QString();
    return ExistingPath(sub);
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
