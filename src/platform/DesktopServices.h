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

// What became of a request to restart the computer.
enum class RestartRequest
{
    Asked,            // the session manager took it: it asks the user and the programs
    Refused,          // the session manager answered no
    NoSessionManager, // no session manager answered
};

class SessionRestart
{
public:
    virtual ~SessionRestart() = default;
    // Asks the desktop session to end and restart the computer, through the
    // session manager, which lets every program save or object.
    virtual RestartRequest requestReboot() = 0;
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
    RestartRequest requestReboot() override
    {
        ++requests;
        return answer;
    }
    int requests = 0;
    RestartRequest answer = RestartRequest::Refused;
};

} // namespace winzarv
