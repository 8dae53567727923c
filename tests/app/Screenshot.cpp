// Saves a picture of the main window with a game directory, for the
// project's documentation: winzarv_screenshot FILE.png [GAMEDIR]

#include "app/WinZarv.h"
#include "platform/ChooserService.h"
#include "platform/DesktopServices.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramRunner.h"
#include "shared/services/Services.h"
#include "shared/services/Settings.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (argc < 2)
        return 2;
    QTemporaryDir root;
    const QString settingsFile = root.filePath(QStringLiteral("winzarv.ini"));
    QString error;
    winzarv::IniFile::write(settingsFile, QStringLiteral("Settings"), QStringLiteral("Warned"),
                            QStringLiteral("ok"), &error);
    const QString game = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::homePath();
    const QString data = root.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    const auto store = [&](const char* section, const char* key, const QString& value) {
        winzarv::IniFile::write(settingsFile, QLatin1String(section), QLatin1String(key), value,
                                &error);
    };
    store("Directory", "Doom", game);
    store("Directory", "Wads", game);
    store("Directory", "Data", data);
    store("Settings", "Target", QDir(data).filePath(QStringLiteral("NEW.WAD")));
    winzarv::Settings settings(settingsFile);
    winzarv::ScriptedMessageService messages;
    winzarv::ScriptedChooserService chooser;
    winzarv::ProgramRunner programs(root.path());
    winzarv::RecordingSoundPlayer sound;
    winzarv::RecordingHelpViewer help;
    winzarv::RecordingSessionRestart restart;
    winzarv::Services services{settings, messages, chooser,     programs,   sound,
                               help,     restart,  root.path(), root.path()};
    winzarv::WinZarv window(services);
    window.startUp();
    window.show();
    QApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
