#pragma once
// Services of the desktop that the program uses besides message boxes and the
// chooser: playing a wave file, the help viewer, and the request to restart
// the computer. The window program uses the real ones (platform/ui); tests
// use the recording ones below.

#include <QString>
#include <QStringList>

namespace winzarv {

class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // Plays in the background; nothing when the file cannot be played or
    // while another sound still plays.
    virtual void playWave(const QString& file) = 0;
};

class HelpViewer
{
public:
    virtual ~HelpViewer() = default;
    // Shows the help file opened at its contents.
    virtual void showContents(const QString& helpFile) = 0;
};

class SessionRestart
{
public:
    virtual ~SessionRestart() = default;
    // Asks the desktop session to restart the computer. Returns only when the
    // restart does not happen (refused, or no session service).
    virtual void requestReboot() = 0;
};

class RecordingSoundPlayer : public SoundPlayer
{
public:
    void playWave(const QString& file) override { played.append(file); }
    QStringList played;
};

class RecordingHelpViewer : public HelpViewer
{
public:
    void showContents(const QString& helpFile) override { shown.append(helpFile); }
    QStringList shown;
};

class RecordingSessionRestart : public SessionRestart
{
public:
    void requestReboot() override { ++requests; }
    int requests = 0;
};

} // namespace winzarv
