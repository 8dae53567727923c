#pragma once
// The services a test hands a window: message boxes and the chooser answer
// as the test queued, sound, help and the restart request are recorded, and
// programs run for real. Header only: a test includes it by its relative path.

#include "platform/ChooserService.h"
#include "platform/DesktopServices.h"
#include "platform/MessageService.h"
#include "platform/ProgramRunner.h"
#include "shared/services/Services.h"
#include "shared/services/Settings.h"

#include <QDir>
#include <QString>

namespace winzarv::test {

// Everything but the settings, for a fixture that makes its settings anew.
struct TestDesktop
{
    explicit TestDesktop(const QString& programDirectory) : programs(programDirectory) {}

    // The bundle of these with the settings, the run and the program directory.
    Services with(Settings& settings, const QString& runDirectory, const QString& programDirectory)
    {
        return Services{settings, messages, chooser,      programs,        sound,
                        help,     restart,  runDirectory, programDirectory};
    }

    ScriptedMessageService messages;
    ScriptedChooserService chooser;
    ProgramRunner programs;
    RecordingSoundPlayer sound;
    RecordingHelpViewer help;
    RecordingSessionRestart restart;
};

// The whole bundle in one directory: its run and program directory, with the
// settings file config/winzarv.ini in it.
struct TestServices : TestDesktop
{
    explicit TestServices(const QString& directory)
        : TestDesktop(directory), settings(directory + QStringLiteral("/config/winzarv.ini")),
          services(with(settings, directory, directory))
    {
        QDir(directory).mkpath(QStringLiteral("config"));
        settings.InitSettingsFile();
    }

    Settings settings;
    Services services;
};

} // namespace winzarv::test
