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
#include <QMainWindow>
#include <QProcessEnvironment>
#include <QStringList>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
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
    void setButtonTips();
    void createDecoration();
    void createMenus();
    void createFilesMenu();
    void createEditMenu();
    void createEditorBar();
    void createToolMenus();
    void createSelectMenu();
    void createOptionsMenu();
    void createHelpMenu();
    void connectControls();
    void arrangeTabOrder();
    // The window's own colours in a light palette; the palette's in a dark one.
    void applyColours();
    QColor lockCaptionColour(bool ticked) const;
    QAction* addItem(QMenu* menu, const char* name, const QString& caption);

    // Start-up, state and shut-down (WinZarvState.cpp).
    void shutDown();
    void ZvnDoomChange();
    void ZvnDataChange();
    void ZvnTWadChange();
    void ZvnSDirChange(const QString& path);
    void ZvnSWadClick();
    void ZvnSWadDelete();
    void LockDoomClick(bool ticked);
    void LockDataClick(bool ticked);
    void ColScrollChange(int index);
    void CmdColDfClick();
    void setColour(int index, int value);
    QColor transparentColour() const;
    void readStoredColours();
    void resetChoices();
    void readStoredChoices();
    void readStoredFormats();
    void readStoredProgram();
    void showGameWads();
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

    // Commands (WinZarvCommands.cpp).
    void connectCommands();
    void bindCommandButtons();
    void followLocks();
    void RestoreIwad();
    void ExtractOldTextures();
    void ExtractOldPatches();
    void BuildPwad();
    void BuildIwad();
    void BuildChanges();
    void build(ToolOperation (*operation)(const QString& wadinfo, const QString& target));
    bool askTargetWhenNone();
    void CheckTarget();
    void PlayTarget();
    void CheckSource();
    void ExtractEntries();
    void JoinPwads();
    void runOnSource(Command command, ToolOperation (*operation)(const QString&));
    void RestorePwad();
    void UseWadTool(bool newWadTool);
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
    void SelectKind(int index);
    void ChoosePicture(int index);
    void ChooseSound(int index);
    void ChooseEngine(int index);
    // The engine's tick and option without storing it, and the engine of
    // the Play command while none is chosen.
    void showEngine(int index);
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

    // State of the window: the directories, the game, the source WAD and the
    // locks in m_state (DoomDir, DataDir and WadinfoPath name its values for
    // the code that composes tool runs); the tool's options here.
    MainState m_state;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    const QString& DoomDir = m_state.doomDir();
    const QString& DataDir = m_state.dataDir();
    const QString& WadinfoPath = m_state.wadinfoPath();
    QString ZarvonProgram;
    QString PictureOption;
    QString SoundOption;
    QString EngineOption;
    bool m_engineChosen = false; // picked in Options, or stored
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

    // Menu items.
    QAction* M_SetPwad = nullptr;
    QAction* M_SetData = nullptr;
    QAction* M_SetDoom = nullptr;
    QAction* M_Quit = nullptr;
    QAction* M_Edit[EditItemCount] = {};
    QAction* M_ListDir = nullptr;
    QAction* M_Unused = nullptr;
    QAction* M_Check = nullptr;
    QAction* M_NWT = nullptr;
    QAction* M_WT = nullptr;
    QAction* M_Zarvon = nullptr;
    QAction* M_Extract = nullptr;
    QAction* M_OldPatch = nullptr;
    QAction* M_OldTex = nullptr;
    QAction* M_BuildP = nullptr;
    QAction* M_BuildI = nullptr;
    QAction* M_BuildC = nullptr; // a PWAD of what differs from the game's main WAD
    QAction* M_Check2 = nullptr;
    QAction* M_Play = nullptr;
    QAction* M_Merge = nullptr;
    QAction* M_Join = nullptr;
    QAction* M_App = nullptr;
    QAction* M_RestoreP = nullptr;
    QAction* M_RestoreI = nullptr;
    QAction* M_SelAll = nullptr;
    QAction* M_SelNone = nullptr;
    QAction* M_Select[8] = {};
    QAction* M_Picture[4] = {}; // BMP, GIF, PPM, PNG
    QAction* M_Sound[3] = {};
    QAction* M_Engine[2] = {};
    QAction* M_About = nullptr;
    QAction* M_help = nullptr;
    QAction* M_Author = nullptr;
};

} // namespace winzarv
