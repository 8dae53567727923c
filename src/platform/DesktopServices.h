#pragma once
// Services of the desktop that the program uses besides message boxes and the
// chooser: playing a wave file, the help viewer, and the request to restart
// the computer. The window program uses the real ones (platform/ui); tests
// use the recording ones below.

#include <functional>
#include <QString>
#include <QStringList>
#include <utility>

namespace winzarv {

class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // Starts playing in the background. Returns an empty text when the sound
    // plays; otherwise the message that tells the user why nothing is heard
    // (no audio device answers, the file is missing, a sound still plays).
    virtual QString playWave(const QString& file) = 0;
    // Told, from the event loop, when a sound that playWave started cannot be
    // played after all (its file does not decode, the device gives up).
    void setFailureHandler(std::function<void(const QString&)> handler)
    {
        m_failed = std::move(handler);
    }

protected:
    void reportFailure(const QString& message) const
    {
        if (m_failed)
            m_failed(message);
    }

private:
    std::function<void(const QString&)> m_failed;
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
    QString playWave(const QString& file) override
    {
        played.append(file);
        return answer;
    }
    // What playWave answers: empty (the sound plays) unless a test sets it.
    QString answer;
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
