#pragma once
// The main window: the game, data and source directories, the target WAD, the
// tool's global options, and the commands that run the tool, open the
// editors and show the About, help and author boxes.

#include "app/MainState.h"
#include "app/ZarvonCommand.h"
#include "platform/InstanceLock.h"
#include "shared/services/ExternalTools.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>
#include <QMainWindow>
#include <QProcessEnvironment>
#include <QStringList>

class QAbstractButton;
class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QProcess;
class QPushButton;
class QScrollBar;
class QTimer;
class QToolBar;

namespace winzarv {

struct Services;
class CaptionLabel;
class PathLabel;
class DirListBox;
class DriveListBox;
class EditorWindow;
struct EditorContext;
class FileListBox;
class Panel3D;
struct RunMonitor;
struct ToolReport;
struct WindowCommand;
struct WindowMenu;

class WinZarv : public QMainWindow
{
    Q_OBJECT
public:
    explicit WinZarv(Services& services, QWidget* parent = nullptr);
    ~WinZarv() override;

    // The window's Load: settings, game detection and, until it has been
    // answered, the About box. Call once, before the window is shown.
    void startUp();

    const QString& lastCommand() const { return LastCommand; }
    const QString& sourceWad() const { return m_state.sourceWad(); }
    const MainState& state() const { return m_state; }
    // The environment whose DOOMWADDIR, DOOMWADPATH and data directories the
    // start-up looks for the game in (the program's own by default).
    void setEnvironment(const QProcessEnvironment& environment) { m_environment = environment; }
    bool zarvonRunning() const { return ZarvonTask != nullptr; }
    bool anotherInstanceRuns() const { return m_anotherInstance; }
    // The directory the tool runs in and leaves its reports in: this
    // window's own.
    QString toolDirectory() const;

    // Starts the tool with the global options and the operation, or refuses.
    void RunZarvon(const ToolOperation& operation);

    // Makes the editor windows of the Edit menu; replaceable so that a test
    // can stand in its own window.
    using EditorFactory =
        std::function<std::unique_ptr<EditorWindow>(int item, const EditorContext& context)>;
    void setEditorFactory(EditorFactory factory) { m_editorFactory = std::move(factory); }

Q_SIGNALS:
    // The window has been closed and stored what it stores at shut-down:
    // the program ends (other windows, such as the help, go with it).
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the window (WinZarvLayout.cpp).
    void createControls();
    void createTitle();
    void createRunIndicator();
    void createPanels();
    void createSourceFrame();
    void createColourPanel();
    void createButtons();
    void createDecoration();
    void connectControls();
    void arrangeTabOrder();
    // The window's own colours in a light palette; the palette's in a dark one.
    void applyColours();
    QColor lockCaptionColour(bool ticked) const;

    // Start-up, state and shut-down (WinZarvState.cpp). The controls show
    // the state; a change the user makes goes to the state (and is stored),
    // then shows.
    void shutDown();
    void resetChoices();
    void showStoredChoices();
    void ZvnDoomChange(const QString& directory);
    void ZvnDataChange(const QString& directory);
    void ZvnTWadChange(const QString& path);
    void ZvnSDirChange(const QString& path);
    void ZvnSWadClick();
    void ZvnSWadDelete();
    void LockDoomClick(bool ticked);
    void LockDataClick(bool ticked);
    void ColScrollChange(int index, int value);
    void CmdColDfClick();
    void showGame();
    void showWads(const QString& directory);
    void showLocks();
    void showColour();
    QColor transparentColour() const;
    void store(const QString& section, const QString& key, const QString& value);

    // Tool runs and reports (WinZarvRun.cpp).
    void createRunMonitor();
    void createRunDirectory();
    void createStatusBar();
    void showRunning(const QString& name);
    void ZarvonTimeTick();
    void ScanToolReports();
    void StopZarvon();
    void showProgress();
    void showOutcome(const ToolReport& report);
    void showReport(const ToolReport& report);
    void showTextFile(const QString& file);
    void createReportWindow();
    ToolOptions toolOptions() const;

    // Commands: their table (WinZarvCommandTable.cpp), and the menus, the
    // editor bar and the buttons made from it and what the commands do
    // (WinZarvCommands.cpp).
    static std::span<const WindowMenu> Menus();
    static std::span<const WindowCommand> Commands();
    void createCommands();
    void createEditorBar();
    // The command's refusal, if it has one, then what it does.
    void runCommand(const WindowCommand& command);
    void showTicks();
    void followLocks();
    const QString& targetWad() const;
    void build(ToolOperation (*operation)(const QString& wadinfo, const QString& target));
    bool askTargetWhenNone();
    void PlayTarget();
    void ExtractEntries();
    void ShowLastCommand();
    // The refusals, each shown in an "Error" box; true when it refused.
    bool runRefused();
    // The tool's report files cannot be written in the window's directory:
    // said with the reason, and no run starts (it would end without a word).
    bool reportsRefused();
    bool refused(Command command);
    // A data directory an extraction into did not finish.
    bool extractionUnfinished(const QString& dataDirectory);
    void SelectAll(bool ticked);
    void SelectKind(int kind);
    void choose(Choice choice, int item);
    // The engine of the Play command while none is chosen, ticked.
    void followPlayEngine();
    void SetTargetPwad();
    void SetDataDirectory();
    void SetDoomDirectory();
    void EditSection(int item);
    void OpenEditor(int item, const QString& subDirectory, const QString& dataDirectory,
                    const QString& directivePath, int textureNumber);
    static QString sectionDirectory(const QString& dataDirectory, const QString& subDirectory);
    std::unique_ptr<EditorWindow> makeEditor(int item, const EditorContext& context);
    void ShowAbout();
    void ShowHelp();
    void ShowAuthor();

    Services& m_services;
    ExternalTools m_tools;
    InstanceLock m_instanceLock;
    bool m_anotherInstance = false;
    bool m_shutDown = false;
    bool m_settingsErrorShown = false;
    EditorFactory m_editorFactory;
    bool m_darkPalette = false;
    bool m_applyingColours = false;
    std::unique_ptr<RunMonitor> m_run;

    // State of the window: the directories, the game, the source WAD, the
    // locks, the colour and the tool's options in m_state (DoomDir, DataDir
    // and WadinfoPath name its values for the code that composes tool runs).
    MainState m_state;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    const QString& DoomDir = m_state.doomDir();
    const QString& DataDir = m_state.dataDir();
    const QString& WadinfoPath = m_state.wadinfoPath();
    QString LastCommand;
    QProcess* ZarvonTask = nullptr;

    // Controls.
    QWidget* m_client = nullptr;
    QLabel* Info[3] = {};
    QLabel* Sleep0 = nullptr;
    QLabel* DoomOk = nullptr;
    QLabel* DoomBad = nullptr;
    Panel3D* Panel[3] = {};
    CaptionLabel* ZvnDoom = nullptr;
    QCheckBox* LockDoom = nullptr;
    CaptionLabel* ZvnData = nullptr;
    QCheckBox* LockData = nullptr;
    QPushButton* CmdWadinfo = nullptr;
    CaptionLabel* ZvnTWad = nullptr;
    QGroupBox* FrameSWad = nullptr;
    FileListBox* ZvnSWad = nullptr;
    DirListBox* ZvnSDir = nullptr;
    DriveListBox* ZvnSDriv = nullptr;
    Panel3D* Panel3D1 = nullptr;
    QScrollBar* ColScroll[3] = {};
    QLabel* ColValue[3] = {};
    QLabel* ColView = nullptr;
    QPushButton* CmdColDf = nullptr;
    QPushButton* Cmd[8] = {};
    QPushButton* CmdBuild = nullptr;
    QPushButton* CmdExtract = nullptr;
    // Over Extract Entries: PNG pictures (Options, PNG) in one click;
    // cleared, bitmaps.
    QCheckBox* PicPng = nullptr;
    QPushButton* CmdJoin = nullptr;
    QPushButton* CmdApp = nullptr;
    QLabel* ZarvonRun = nullptr;
    QTimer* ZarvonTime = nullptr;
    QFrame* Line1[32] = {};
    QToolBar* EditBar = nullptr; // the Edit menu's items as buttons
    // ZvnDoom, ZvnData and ZvnTWad as the path labels they are.
    PathLabel* m_pathLabels[3] = {};

    // The menu item of each row of the table of commands (none for a
    // button's own command), in the table's order.
    std::vector<QAction*> m_commandActions;
    // The button of each row, if it has one.
    std::vector<QAbstractButton*> m_commandButtons;
};

} // namespace winzarv
