// The commands of the menu bar and the buttons: made from their table
// (WinZarvCommandTable.cpp), and what they do.

#include "app/AboutInfo.h"
#include "app/AuthorInfo.h"
#include "app/ToolReports.h"
#include "app/WindowCommand.h"
#include "app/WinZarv.h"
#include "editors/EditorWindow.h"
#include "platform/DesktopServices.h"
#include "platform/ExtractionMark.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/ProgramPaths.h"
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
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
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
void BindButton(QAbstractButton* button, QAction* action)
{
    QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    button->setEnabled(action->isEnabled());
}

} // namespace

// The menu bar, the editor bar and the buttons' commands, all from the table.
void WinZarv::createCommands()
{
    QHash<QString, QMenu*> menus;
    for (const WindowMenu& menu : Menus()) {
        QMenu* created = menuBar()->addMenu(QLatin1String(menu.title));
        created->setObjectName(QLatin1String(menu.name));
        menus.insert(created->objectName(), created);
        if (menu.aboutToShow) {
            connect(created, &QMenu::aboutToShow, this,
                    [this, &menu] { menu.aboutToShow(*this); });
        }
    }
    const std::span<const WindowCommand> commands = Commands();
    m_commandActions.assign(commands.size(), nullptr);
    m_commandButtons.assign(commands.size(), nullptr);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const WindowCommand& command = commands[i];
        auto* button =
            command.button ? findChild<QAbstractButton*>(QLatin1String(command.button)) : nullptr;
        Q_ASSERT(!command.button || button);
        m_commandButtons[i] = button;
        if (button && command.buttonTip)
            button->setToolTip(QLatin1String(command.buttonTip));
        if (!command.menu) {
            connect(button, &QAbstractButton::clicked, this,
                    [this, &command] { runCommand(command); });
            continue;
        }
        QMenu* menu = menus.value(QLatin1String(command.menu));
        Q_ASSERT(menu);
        if (command.separated)
            menu->addSeparator();
        QAction* action = menu->addAction(QLatin1String(command.caption));
        action->setObjectName(QLatin1String(command.name));
        if (command.key.key() != Qt::Key_unknown)
            action->setShortcut(QKeySequence(command.key));
        if (command.tip) {
            action->setToolTip(action->shortcut().isEmpty()
                                   ? QLatin1String(command.tip)
                                   : QStringLiteral("%1 (%2)").arg(
                                         QLatin1String(command.tip),
                                         action->shortcut().toString(QKeySequence::NativeText)));
        }
        action->setCheckable(command.ticked != nullptr);
        connect(action, &QAction::triggered, this, [this, &command] { runCommand(command); });
        if (button)
            BindButton(button, action);
        m_commandActions[i] = action;
    }
    createEditorBar();
    showTicks();
    followLocks();
}

// The editors one click away: a bar of the Edit menu's items over the window.
void WinZarv::createEditorBar()
{
    EditBar = new QToolBar(QStringLiteral("Editors"), this);
    EditBar->setObjectName(QStringLiteral("EditBar"));
    EditBar->setMovable(false);
    EditBar->setFloatable(false);
    EditBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    EditBar->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, EditBar);
    const std::span<const WindowCommand> commands = Commands();
    int index = 0;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (!commands[i].onEditorBar)
            continue;
        QAction* action = m_commandActions[i];
        EditBar->addAction(action);
        QWidget* button = EditBar->widgetForAction(action);
        button->setObjectName(QStringLiteral("EditBar(%1)").arg(index++));
        button->setAccessibleName(action->iconText());
    }
}

const QString& WinZarv::targetWad() const
{
    return m_services.settings.TargetWad();
}

void WinZarv::runCommand(const WindowCommand& command)
{
    if (command.refusal && refused(*command.refusal))
        return;
    command.run(*this, command.index);
}

// The ticks of the Select and Options menus and the PNG box, as the state
// has them.
void WinZarv::showTicks()
{
    const std::span<const WindowCommand> commands = Commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (!commands[i].ticked)
            continue;
        const bool ticked = commands[i].ticked(m_state, commands[i].index);
        if (m_commandActions[i])
            m_commandActions[i]->setChecked(ticked);
        else
            m_commandButtons[i]->setChecked(ticked);
    }
}

// The commands the locks guard, enabled as the state's locks leave them
// (their buttons follow).
void WinZarv::followLocks()
{
    const std::span<const WindowCommand> commands = Commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].lock != Lock::None)
            m_commandActions[i]->setEnabled(m_state.unlocked(commands[i].lock));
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
    ZvnTWadChange(chosen);
    return true;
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
    const QString target = m_services.settings.TargetWad();
    QString level = FirstLevel(ExistingPath(target));
    if (level.isEmpty())
        level = FirstLevel(ExistingPath(m_services.settings.MainWad()));
    m_tools.RunPlay(target, level);
}

// After its refusal: the reports' directory, then the question.
void WinZarv::ExtractEntries()
{
    if (reportsRefused())
        return;
    // The tool keeps the old directive file as wadinfo.bak and replaces it
    // only when the extraction is complete.
    if (FileExists(WadinfoPath) &&
        !m_services.messages.confirm(QStringLiteral("Old Wad creation directive will be deleted")))
        return;
    RunZarvon(ToolOperation::extract(m_state.sourceWad()));
}

void WinZarv::ShowLastCommand()
{
    m_services.messages.show({LastCommand, QStringLiteral("Last Zarvon Command"),
                              MessageIcon::Information, MessageButtons::Ok, MessageAnswer::Ok});
}

void WinZarv::SelectAll(bool ticked)
{
    m_state.selectAll(ticked);
    showTicks();
}

// A kind's item inverts its tick.
void WinZarv::SelectKind(int kind)
{
    m_state.setKindSelected(kind, !m_state.kindSelected(kind));
    showTicks();
}

// An item of the Options menu: ticked alone among its like, and stored.
void WinZarv::choose(Choice choice, int item)
{
    m_state.choose(choice, item);
    showTicks();
    store(QStringLiteral("Settings"), MainState::StoredKey(choice), m_state.storedType(choice));
}

void WinZarv::followPlayEngine()
{
    m_state.followPlayEngine(m_tools.PlayMergesRanges());
    showTicks();
}

void WinZarv::SetTargetPwad()
{
    ZvnTWadChange(AskFile(m_services.chooser, m_services.settings.TargetWad(),
                          QStringLiteral("*.wad"), false));
}

void WinZarv::SetDataDirectory()
{
    ZvnDataChange(AskDirectory(m_services.chooser, DataDir));
}

void WinZarv::SetDoomDirectory()
{
    ZvnDoomChange(AskDirectory(m_services.chooser, DoomDir));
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
