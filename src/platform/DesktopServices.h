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
    void requestReboot() override { ++requests; }
    int requests = 0;
};

} // namespace winzarv
