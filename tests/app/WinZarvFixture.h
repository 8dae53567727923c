#pragma once
// A main window on real files in a temporary directory: a game directory with
// DOOM2.WAD linked to Freedoom, a data directory, a settings file, and a
// stand-in tool configured as Extern/Zarvon that records its arguments one
// per line, copies prepared report files into its working directory and,
// while a "hold" file exists, keeps running.

#include "../common/MainWindowFixture.h"
#include "../common/PersonInput.h"
#include "../common/TestFiles.h"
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

// WriteTestFile, and a program the owner may run when `executable`.
inline bool writeFile(const QString& path, const QByteArray& content, bool executable = false)
{
    return WriteTestFile(path, content) &&
           (!executable ||
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner |
                                            QFileDevice::ExeUser));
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

class WinZarvFixture : public MainWindowFixture
{
public:
    WinZarvFixture()
    {
        QDir().mkpath(gameDirectory());
        QDir().mkpath(dataDirectory());
        QFile::link(QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad"),
                    QDir(gameDirectory()).filePath(QStringLiteral("DOOM2.WAD")));
        writeTool();
    }

    QString toolPath() const { return root.filePath(QStringLiteral("bin/standin-tool")); }

    // The usual start: About box answered before, the stand-in tool, the game
    // and data directories stored.
    void storeUsualSettings()
    {
        store(QStringLiteral("Settings"), QStringLiteral("Warned"), QStringLiteral("ok"));
        store(QStringLiteral("Extern"), QStringLiteral("Zarvon"), toolPath());
        store(QStringLiteral("Directory"), QStringLiteral("Doom"), gameDirectory());
        store(QStringLiteral("Directory"), QStringLiteral("Data"), dataDirectory());
        // The vanilla engine chosen: without a choice the window builds for
        // the engine of the Play command, which names the first engine the
        // machine has.
        store(QStringLiteral("Settings"), QStringLiteral("Engine"), QStringLiteral("VANILLA"));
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

    // The arguments the stand-in tool was started with, one per line.
    QStringList recordedArguments() const
    {
        const QString file = path(QStringLiteral("args.txt"));
        if (!QFile::exists(file))
            return {};
        const QByteArray recorded = ReadTestFile(file);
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
