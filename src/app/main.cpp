// winzarv: the window program. Reads its command line, makes the run
// directory its current directory, puts the real services together and runs
// the main window.

#include "app/MainState.h"
#include "app/WinZarv.h"
#include "platform/AtomicFile.h"
#include "platform/FileOps.h"
#include "platform/ProgramPaths.h"
#include "platform/ProgramRunner.h"
#include "platform/ui/DialogMessageService.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/QtSoundPlayer.h"
#include "platform/ui/SessionManagerRestart.h"
#include "shared/services/Services.h"
#include "shared/services/Settings.h"
#include "shared/ui/DialogChooser.h"

#include <cstdio>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QProcessEnvironment>

namespace {

// What readCommandLine hands to main. The early returns fill it by position as {settingsFile,
// exitNow, exitCode}, so a field put in or moved before exitCode changes what those returns mean.
// When exitNow is set, main returns exitCode and reads no other field.
struct Options
{
    QString settingsFile;
    bool exitNow = false;
    int exitCode = 0;
    bool printGame = false;
};

// Read before the application object exists, so that --help and --version
// answer on a terminal without a display.
Options readCommandLine(int argc, char** argv)
{
    // The words are converted by hand because QCoreApplication::arguments() needs an application
    // object, and none exists yet. The program's name stays in front, since the parser skips the
    // first word.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("WinZarv, the window front end of the zarvon WAD tool."));
    const QCommandLineOption settings(QStringLiteral("settings"),
                                      QStringLiteral("Use FILE as the settings file instead of "
                                                     "~/.config/winzarv/winzarv.ini."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and end."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Show the version and end."));
    const QCommandLineOption printGame(
        QStringLiteral("print-game"),
        QStringLiteral("Print the game directory and main WAD found at the start, and end "
                       "(exit status 1 when no game is found)."));
    parser.addOptions({settings, printGame, help, version});
    // The toolkit's own options ("-platform offscreen", "-style Fusion" ...)
    // are left to the application object.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // These options take a value. They are declared so that the parser accepts them and takes the
    // next word with them: "-style Fusion" would otherwise end as an unknown option with status 2.
    // Their values are not read here; QApplication gets the same argv later.
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "style",
                             "stylesheet", "session", "display", "geometry", "qwindowgeometry",
                             "qwindowtitle", "qwindowicon", "name", "title"}) {
        QCommandLineOption toolkit(QLatin1String(name), QString(), QStringLiteral("value"));
        toolkit.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(toolkit);
    }
    // The toolkit's options without a value, declared only so that parse() lets them pass.
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption toolkit{QString::fromLatin1(name)};
        toolkit.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(toolkit);
    }
    // Without an application object the parser does not know the program's name.
    const QString helpText =
        parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("winzarv"));
    Options options;
    // parse() only reports a failure, where process() would end the program itself and needs an
    // application object. Status 2 marks a bad command line, apart from the 1 of a game not found
    // or a failed start.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "winzarv: %s\n%s", qPrintable(parser.errorText()),
                     qPrintable(helpText));
        return {QString(), true, 2};
    }
    // Help is tested before the version, so a command line with both shows the help only.
    if (parser.isSet(help)) {
        std::printf("%s", qPrintable(helpText));
        return {QString(), true, 0};
    }
    if (parser.isSet(version)) {
        std::printf("winzarv %s\n", WINZARV_VERSION);
        return {QString(), true, 0};
    }
    // The path is made absolute now because main later changes the current directory to the run
    // directory, where a relative name would mean another file. Started in /tmp/x, "--settings
    // ../a.ini" becomes /tmp/a.ini.
    options.settingsFile =
        parser.isSet(settings)
            ? QDir::cleanPath(QDir::current().absoluteFilePath(parser.value(settings)))
            : winzarv::ProgramPaths::settingsFile();
    options.printGame = parser.isSet(printGame);
    return options;
}

// The game as the window's start finds it: the stored game directory when it
// exists, else the first directory where the system keeps a game.
int PrintGame(const QString& settingsFile)
{
    winzarv::Settings settings(settingsFile);
    settings.InitSettingsFile();
    QString directory = settings.GetIni(QStringLiteral("Directory"), QStringLiteral("Doom"));
    if (!winzarv::DirExists(directory))
        directory =
            winzarv::MainState::StartGameDirectory(QProcessEnvironment::systemEnvironment());
    winzarv::MainState state(settings);
    state.setDoomDir(directory);
    // The caption and directory are printed even when no game is found; only the exit status and
    // the absent second line tell the difference.
    std::printf("%s: %s\n", qPrintable(state.gameCaption()), qPrintable(directory));
    if (!state.gameFound())
        return 1;
    std::printf("main WAD: %s\n", qPrintable(settings.MainWad()));
    return 0;
}

} // namespace

// The order matters: whatever can end without a window comes before QApplication, which needs a
// display, and the run directory is made current before the settings and the window are created.
int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("winzarv"));
    QCoreApplication::setApplicationVersion(QStringLiteral(WINZARV_VERSION));
    const Options options = readCommandLine(argc, argv);
    if (options.exitNow)
        return options.exitCode;
    if (options.printGame)
        return PrintGame(options.settingsFile);
    // A file-size limit makes a save fail with "File too large", reported in
    // a box, instead of ending the program and the user's unsaved work.
    winzarv::IgnoreFileSizeSignal();

    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/winzarv/winzarv-64.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("winzarv"));

    const QString runDirectory = winzarv::ProgramPaths::runDirectory();
    QString error;
    // The directory is made current only if creating it succeeded. A failure of setCurrent leaves
    // error empty, and the box then names the directory instead. The box has no parent, as there
    // is no window yet.
    if (!winzarv::ProgramPaths::createRunDirectory(runDirectory, &error) ||
        !QDir::setCurrent(runDirectory)) {
        QMessageBox::critical(
            nullptr, QStringLiteral("Error"),
            error.isEmpty() ? QStringLiteral("Cannot use the directory ") + runDirectory : error);
        return 1;
    }
    const QString programDirectory = winzarv::ProgramPaths::programDirectory();

    // The services are declared before the window, so they are destroyed after it and still exist
    // while its destructor runs.
    winzarv::Settings settings(options.settingsFile);
    winzarv::DialogMessageService messages;
    winzarv::DialogChooser chooser;
    winzarv::ProgramRunner programs(programDirectory);
    winzarv::QtSoundPlayer sound;
    winzarv::WidgetHelpViewer help;
    winzarv::SessionManagerRestart restart;
    winzarv::Services services{settings, messages, chooser,      programs,        sound,
                               help,     restart,  runDirectory, programDirectory};

    winzarv::WinZarv window(services);
    // The window needs the services at its construction, so the message service can learn of its
    // parent window only afterwards.
    messages.setParent(&window);
    // The queued connection lets the code that emits unloaded finish before the program quits. It
    // also keeps a signal sent during startUp(): a direct quit() before exec() would have no
    // effect, while the queued one waits for the event loop.
    QObject::connect(&window, &winzarv::WinZarv::unloaded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.startUp();
    window.show();
    return app.exec();
}
