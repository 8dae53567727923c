#pragma once
// The real main window offscreen on real files: a temporary directory with
// its run and program ("bin") directories and a settings file
// (config/winzarv.ini), the services with scripted message and chooser
// answers, and the window driven as a person drives it. A control or a menu
// item the test names and the window lacks stops the test with its name.
// Header only: a test includes it by its relative path.

#include "../common/Controls.h"
#include "../common/PersonInput.h"
#include "../common/TestServices.h"
#include "app/WinZarv.h"
#include "platform/IniFile.h"

#include <memory>
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <utility>
#include <vector>

namespace winzarv::test {

// The temporary directory, made before the services that live in it.
struct FixtureRoot
{
    explicit FixtureRoot(const QString& rootTemplate)
        : root(rootTemplate.isEmpty() ? QDir::tempPath() + QStringLiteral("/winzarv-XXXXXX")
                                      : QDir::tempPath() + QLatin1Char('/') + rootTemplate)
    {
    }
    QTemporaryDir root;
};

class MainWindowFixture : public FixtureRoot, public TestDesktop
{
public:
    // programDirectory: where the window looks for programs named without a
    // directory (zarvon.pif); the temporary "bin" when empty. rootTemplate:
    // the temporary directory's name (QTemporaryDir's template).
    explicit MainWindowFixture(const QString& programDirectory = QString(),
                               const QString& rootTemplate = QString())
        : FixtureRoot(rootTemplate),
          TestDesktop(programDirectory.isEmpty() ? root.filePath(QStringLiteral("bin"))
                                                 : programDirectory)
    {
        QDir().mkpath(runDirectory());
        QDir().mkpath(path(QStringLiteral("bin")));
        qunsetenv("DOOMWADDIR");
    }

    QString path(const QString& name) const { return root.filePath(name); }
    QString runDirectory() const { return path(QStringLiteral("run")); }
    QString gameDirectory() const { return path(QStringLiteral("game")); }
    QString dataDirectory() const { return path(QStringLiteral("data")); }
    QString settingsFile() const { return path(QStringLiteral("config/winzarv.ini")); }

    void store(const QString& section, const QString& key, const QString& value)
    {
        QString error;
        QVERIFY2(IniFile::write(settingsFile(), section, key, value, &error), qPrintable(error));
    }
    QString stored(const QString& section, const QString& key) const
    {
        return IniFile::read(settingsFile(), section, key);
    }

    // A new window with services of its own, as at a new start of the
    // program, on the settings file or another one.
    WinZarv& startWindow(const QString& otherSettingsFile = QString())
    {
        newServices(otherSettingsFile);
        window = std::make_unique<WinZarv>(*services);
        window->setEnvironment(gameEnvironment());
        window->startUp();
        if (m_showWindow)
            window->show();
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
    Settings& settings() { return *m_settings; }
    void newServices(const QString& otherSettingsFile = QString())
    {
        // A window moved out of the fixture keeps using the services it got.
        if (m_settings)
            m_retired.emplace_back(std::move(m_settings), std::move(services));
        m_settings = std::make_unique<Settings>(otherSettingsFile.isEmpty() ? settingsFile()
                                                                            : otherSettingsFile);
        services = std::make_unique<Services>(
            with(*m_settings, runDirectory(), programs.programDirectory()));
    }

    // The window's control or menu item of that name (a name it lacks ends
    // the test program, naming it).
    template <typename T> T* find(const QString& name) const { return Child<T>(window.get(), name); }
    // Opens the item's menu by its letter (Alt and the letter, sent to the
    // focused window) and picks the item by its own letter. An item that
    // cannot be picked so (no letter, the menu does not open) ends the test
    // program, naming it.
    void pick(const QString& item) const
    {
        if (!person::PickFromMenu(window.get(), find<QAction>(item)))
            qFatal("the menu item %s cannot be picked by its letters", qPrintable(item));
    }
    // A click with the mouse.
    void click(const QString& button) const { person::ClickButton(find<QAbstractButton>(button)); }
    void unlock(const QString& lock) const
    {
        auto* box = find<QAbstractButton>(lock);
        if (box->isChecked())
            person::ClickButton(box);
    }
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

    std::unique_ptr<Services> services;
    std::unique_ptr<WinZarv> window;

protected:
    // The window is shown as soon as it has started (the whole-workflow
    // tests, which give it keys as a person would).
    void showOnStart() { m_showWindow = true; }

private:
    bool m_showWindow = false;
    std::vector<std::pair<std::unique_ptr<Settings>, std::unique_ptr<Services>>> m_retired;
    std::unique_ptr<Settings> m_settings;
};

} // namespace winzarv::test
