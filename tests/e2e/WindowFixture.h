#pragma once
// The real main window offscreen on real files: a settings file, a run
// directory and a game directory of its own in a temporary directory, and the
// services with scripted message and chooser answers. The text editor that
// gets the tool's output is a script that records the file it was handed.

#include "../common/PersonInput.h"
#include "app/WinZarv.h"
#include "E2ESupport.h"
#include "platform/ChooserService.h"
#include "platform/DesktopServices.h"
#include "platform/MessageService.h"
#include "platform/ProgramRunner.h"
#include "shared/services/Services.h"
#include "shared/services/Settings.h"

#include <memory>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace winzarv::e2e {

class WindowFixture
{
public:
    // programDirectory: where the window looks for programs named without a
    // directory (zarvon.pif); the temporary "bin" when empty. rootTemplate:
    // the temporary directory's name (QTemporaryDir's template).
    explicit WindowFixture(const QString& programDirectory = QString(),
                           const QString& rootTemplate = QString())
        : m_root(rootTemplate.isEmpty() ? QDir::tempPath() + QStringLiteral("/e2e-XXXXXX")
                                        : QDir::tempPath() + QLatin1Char('/') + rootTemplate),
          m_programDirectory(programDirectory.isEmpty() ? path(QStringLiteral("bin"))
                                                        : programDirectory),
          programs(m_programDirectory)
    {
        for (const char* sub : {"run", "bin", "config", "data", "wads"})
            QDir().mkpath(path(QLatin1String(sub)));
        MakeGameDirectory(gameDirectory());
        qunsetenv("DOOMWADDIR");
        const QString editor = path(QStringLiteral("bin/record-editor"));
        WriteAll(editor, "#!/bin/sh\ncat \"$1\" >> '" + QFile::encodeName(editedText()) + "'\n");
        QFile::setPermissions(editor, QFile::permissions(editor) | QFileDevice::ExeOwner);
    }

    QString path(const QString& name) const { return m_root.filePath(name); }
    QString runDirectory() const { return path(QStringLiteral("run")); }
    QString gameDirectory() const { return path(QStringLiteral("game")); }
    QString dataDirectory() const { return path(QStringLiteral("data")); }
    QString settingsFile() const { return path(QStringLiteral("config/winzarv.ini")); }
    // Everything the text editor was handed, one file after the other.
    QString editedText() const { return path(QStringLiteral("edited.txt")); }

    // The text editor of the Extern table: the recording script.
    void storeTextEditor()
    {
        Settings file(settingsFile());
        file.InitSettingsFile();
        file.WriteIni(QStringLiteral("Extern"), QStringLiteral("EditText"),
                      path(QStringLiteral("bin/record-editor")) + QStringLiteral(" %FILE%"));
    }
    void store(const QString& section, const QString& key, const QString& value)
    {
        Settings file(settingsFile());
        file.InitSettingsFile();
        file.WriteIni(section, key, value);
    }

    WinZarv& startWindow()
    {
        settings = std::make_unique<Settings>(settingsFile());
        services =
            std::make_unique<Services>(Services{*settings, messages, chooser, programs, sound, help,
                                                restart, runDirectory(), m_programDirectory});
        window = std::make_unique<WinZarv>(*services);
        // Data directories of the fixture's own: no game the machine holds
        // is found unless a test puts it there.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("xdg/home")));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), path(QStringLiteral("xdg/system")));
        window->setEnvironment(environment);
        window->startUp();
        window->show();
        return *window;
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
    bool waitForIdle(int ms = 120000) const
    {
        return QTest::qWaitFor([this] { return !window->zarvonRunning(); }, ms);
    }
    // The boxes shown since the last call, "title: text" each.
    QStringList takeBoxes()
    {
        QStringList boxes;
        for (const MessageRequest& box : messages.shown())
            boxes << box.title + QStringLiteral(":") + box.text;
        messages.clear();
        return boxes;
    }

private:
    QTemporaryDir m_root;
    QString m_programDirectory;

public:
    ScriptedMessageService messages;
    ScriptedChooserService chooser;
    ProgramRunner programs;
    RecordingSoundPlayer sound;
    RecordingHelpViewer help;
    RecordingSessionRestart restart;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Services> services;
    std::unique_ptr<WinZarv> window;
};

// Runs `act` on the next modal window once it is open (an editor's exec()
// or a chooser), from the event loop that window runs. A window that `act`
// leaves open (a failed check returns early) is closed without its closing
// questions, so that the test goes on to report the failure.
inline void WhenModalOpens(std::function<void(QWidget*)> act, int triesLeft = 500)
{
    QTimer::singleShot(10, [act = std::move(act), triesLeft]() mutable {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog) {
            act(dialog);
            auto* modal = qobject_cast<QDialog*>(dialog);
            if (modal && modal->isVisible())
                modal->QDialog::done(QDialog::Rejected);
        } else if (triesLeft > 0)
            WhenModalOpens(std::move(act), triesLeft - 1);
        else
            qWarning("no modal window opened");
    });
}

} // namespace winzarv::e2e
