#pragma once
// A main window on real files in a temporary directory: a game directory with
// DOOM2.WAD linked to Freedoom, a data directory, a settings file, and a
// stand-in tool configured as Extern/Zarvon that records its arguments one
// per line, copies prepared report files into its working directory and,
// while a "hold" file exists, keeps running.

#include "../common/PersonInput.h"
#include "app/WinZarv.h"
#include "platform/ChooserService.h"
#include "platform/DesktopServices.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramRunner.h"
#include "shared/services/Services.h"
#include "shared/services/Settings.h"
#include "shared/ui/FileListBox.h"

#include <functional>
#include <memory>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <utility>
#include <vector>

namespace winzarv::test {

inline bool writeFile(const QString& path, const QByteArray& content, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(content);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Clicks the named button of the next modal dialog once it is open; the
// result receives the dialog's object name when it has been clicked. The
// clicker gives up after about three seconds.
class DialogClicker : public QObject
{
public:
    DialogClicker(QString buttonName, std::shared_ptr<QString> clicked)
        : m_buttonName(std::move(buttonName)), m_clicked(std::move(clicked))
    {
        poll(300);
    }

private:
    void poll(int triesLeft)
    {
        QTimer::singleShot(10, this, [this, triesLeft] {
            QWidget* dialog = QApplication::activeModalWidget();
            auto* button = dialog ? dialog->findChild<QAbstractButton*>(m_buttonName) : nullptr;
            if (button) {
                *m_clicked = dialog->objectName();
                deleteLater();
                button->click();
            } else if (triesLeft > 0) {
                poll(triesLeft - 1);
            } else {
                deleteLater();
            }
        });
    }

    QString m_buttonName;
    std::shared_ptr<QString> m_clicked;
};

inline std::shared_ptr<QString> clickInNextDialog(const QString& buttonName)
{
    auto clicked = std::make_shared<QString>();
    new DialogClicker(buttonName, clicked);
    return clicked;
}

class WinZarvFixture
{
public:
    WinZarvFixture() : programs(root.filePath(QStringLiteral("bin")))
    {
        QDir().mkpath(runDirectory());
        QDir().mkpath(root.filePath(QStringLiteral("bin")));
        QDir().mkpath(gameDirectory());
        QDir().mkpath(dataDirectory());
        QFile::link(QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad"),
                    QDir(gameDirectory()).filePath(QStringLiteral("DOOM2.WAD")));
        writeTool();
        qunsetenv("DOOMWADDIR");
    }

    QString path(const QString& name) const { return root.filePath(name); }
    QString runDirectory() const { return root.filePath(QStringLiteral("run")); }
    QString gameDirectory() const { return root.filePath(QStringLiteral("game")); }
    QString dataDirectory() const { return root.filePath(QStringLiteral("data")); }
    QString toolPath() const { return root.filePath(QStringLiteral("bin/standin-tool")); }
    QString settingsFile() const { return root.filePath(QStringLiteral("config/winzarv.ini")); }

    void store(const QString& section, const QString& key, const QString& value)
    {
        QString error;
        QVERIFY2(IniFile::write(settingsFile(), section, key, value, &error), qPrintable(error));
    }
    QString stored(const QString& section, const QString& key) const
    {
        return IniFile::read(settingsFile(), section, key);
    }

    // The usual start: About box answered before, the stand-in tool, the game
    // and data directories stored.
    void storeUsualSettings()
    {
        store(QStringLiteral("Settings"), QStringLiteral("Warned"), QStringLiteral("ok"));
        store(QStringLiteral("Extern"), QStringLiteral("Zarvon"), toolPath());
        store(QStringLiteral("Directory"), QStringLiteral("Doom"), gameDirectory());
        store(QStringLiteral("Directory"), QStringLiteral("Data"), dataDirectory());
    }

    // A new window with services of its own, as at a new start of the program.
    WinZarv& startWindow(const QString& otherSettingsFile = QString())
    {
        newServices(otherSettingsFile);
        window = std::make_unique<WinZarv>(*services);
        window->setEnvironment(gameEnvironment());
        window->startUp();
        return *window;
    }

    // The program's environment with data directories of the fixture's own,
    // so that no game the machine holds (Freedoom in /usr/share/games/doom)
    // is found unless a test puts it there.
    QProcessEnvironment gameEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("xdg/home")));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), path(QStringLiteral("xdg/system")));
        return environment;
    }

    // The game directory's DOOM2.WAD as a file of the user's own (an empty
    // IWAD) instead of the link to the system's Freedoom, which the commands
    // that rewrite the game's WAD refuse.
    void ownGameWad()
    {
        const QString wad = QDir(gameDirectory()).filePath(QStringLiteral("DOOM2.WAD"));
        QFile::remove(wad);
        writeFile(wad, QByteArray("IWAD\0\0\0\0\x0c\0\0\0", 12));
    }

    template <typename T> T* find(const QString& name) const
    {
        T* child = window->findChild<T*>(name);
        if (!child)
            qWarning("no control %s", qPrintable(name));
        return child;
    }
    // Opens the item's menu by its letter (Alt and the letter, sent to the
    // focused window) and picks the item by its own letter.
    void pick(const QString& item) const
    {
        QVERIFY2(person::PickFromMenu(window.get(), find<QAction>(item)), qPrintable(item));
    }
    // A click with the mouse.
    void click(const QString& button) const { person::ClickButton(find<QAbstractButton>(button)); }
    void unlock(const QString& lock) const
    {
        auto* box = find<QAbstractButton>(lock);
        if (box->isChecked())
            person::ClickButton(box);
    }

    // The arguments the stand-in tool was started with, one per line.
    QStringList recordedArguments() const
    {
        const QByteArray recorded = readFile(path(QStringLiteral("args.txt")));
        QStringList lines = QString::fromUtf8(recorded).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    // What the tool writes into error.txt and output.txt on its next run.
    void prepareReports(const QByteArray& errorText, const QByteArray& outputText = {})
    {
        writeFile(path(QStringLiteral("error.in")), errorText);
        if (!outputText.isNull())
            writeFile(path(QStringLiteral("output.in")), outputText);
    }
    void holdTool() { writeFile(path(QStringLiteral("hold")), "1"); }
    void releaseTool() { QFile::remove(path(QStringLiteral("hold"))); }
    bool waitForIdle(int ms = 10000) const
    {
        return QTest::qWaitFor([this] { return !window->zarvonRunning(); }, ms);
    }

    Settings& settings() { return *m_settings; }
    void newServices(const QString& otherSettingsFile = QString())
    {
        // A window moved out of the fixture keeps using the services it got.
        if (m_settings)
            m_retired.emplace_back(std::move(m_settings), std::move(services));
        m_settings = std::make_unique<Settings>(otherSettingsFile.isEmpty() ? settingsFile()
                                                                            : otherSettingsFile);
        services = std::make_unique<Services>(Services{*m_settings, messages, chooser, programs,
                                                       sound, help, restart, runDirectory(),
                                                       root.filePath(QStringLiteral("bin"))});
    }

    QTemporaryDir root;
    ScriptedMessageService messages;
    ScriptedChooserService chooser;
    ProgramRunner programs;
    RecordingSoundPlayer sound;
    RecordingHelpViewer help;
    RecordingSessionRestart restart;
    std::vector<std::pair<std::unique_ptr<Settings>, std::unique_ptr<Services>>> m_retired;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Services> services;
    std::unique_ptr<WinZarv> window;

private:
    void writeTool()
    {
        const QByteArray dir = QFile::encodeName(root.path());
        const QByteArray script = "#!/bin/sh\n"
                                  ": > '" +
                                  dir +
                                  "/args.txt'\n"
                                  "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                  dir +
                                  "/args.txt'; done\n"
                                  "pwd > '" +
                                  dir +
                                  "/cwd.txt'\n"
                                  "[ -f '" +
                                  dir + "/error.in' ] && cp '" + dir +
                                  "/error.in' error.txt\n"
                                  "[ -f '" +
                                  dir + "/output.in' ] && cp '" + dir +
                                  "/output.in' output.txt\n"
                                  "while [ -f '" +
                                  dir +
                                  "/hold' ]; do sleep 0.05; done\n"
                                  "exit 0\n";
        writeFile(toolPath(), script, true);
    }
};

// Which of the files a command checks exist before the window starts.
enum Present
{
    Source = 1,
    Target = 2,
    Directive = 4
};

// A window over a source WAD, a target WAD and a creation-directive file
// (each can be left out); startUnlocked clears both locks and picks the
// source in the list.
class WadsFixture : public WinZarvFixture
{
public:
    explicit WadsFixture(int present = Source | Target | Directive) : m_present(present)
    {
        QDir().mkpath(path(QStringLiteral("wads")));
        if (present & Source)
            writeFile(source(), "PWAD");
        if (present & Target)
            writeFile(target(), "PWAD");
        if (present & Directive)
            writeFile(wadinfo(), "[levels]\r\n");
        storeUsualSettings();
        store(QStringLiteral("Directory"), QStringLiteral("Wads"), path(QStringLiteral("wads")));
        store(QStringLiteral("Settings"), QStringLiteral("Target"), target());
    }
    QString source() const { return path(QStringLiteral("wads/SOURCE.WAD")); }
    QString target() const { return path(QStringLiteral("wads/TARGET.WAD")); }
    QString wadinfo() const
    {
        return QDir(dataDirectory()).filePath(QStringLiteral("WADINFO.TXT"));
    }

    void startUnlocked()
    {
        startWindow();
        unlock(QStringLiteral("LockDoom"));
        unlock(QStringLiteral("LockData"));
        if (m_present & Source)
            pickSource(QStringLiteral("SOURCE.WAD"));
    }
    void pickSource(const QString& name)
    {
        auto* list = find<FileListBox>(QStringLiteral("ZvnSWad"));
        const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        person::ClickRow(list, list->indexFromItem(items.first()));
    }

private:
    int m_present;
};

} // namespace winzarv::test
