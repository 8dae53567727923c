#pragma once
// The launchers of the outside programs of the Extern command table, and
// PlayWave. Each checks its input, reads its command from the settings (a
// command without its marker is replaced by the default and written back),
// splits it into words, fills the placeholders word by word and starts it
// without a shell and without waiting. Failures are reported by message.

#include <QList>
#include <QString>
#include <QStringList>

namespace winzarv {

struct Services;
struct Placeholder;

class ExternalTools
{
public:
    explicit ExternalTools(Services& services);

    void RunEditBmp(const QString& file);
    void RunEditor(const QString& wad, const QString& level);
    void RunMidi2Mus(const QString& midi);
    void RunMus2Midi(const QString& mus);
    void RunNodes(const QString& wad, const QString& level);
    void RunNewWadTool(const QString& wad);
    void RunReject(const QString& wad, const QString& level);
    void RunEditTed(const QString& lump);
    void RunEditText(const QString& file);
    void RunWadTool(const QString& wad);
    void RunPlayMidi(const QString& midi);
    // The game engine on the target WAD (`Play`), or on one level's WAD
    // warped to that level (`PlayLevel`).
    void RunPlay(const QString& wad);
    void RunPlayLevel(const QString& wad, const QString& level);
    void RunDoomCAD(const QString& wad, const QString& level);
    void RunWinDEU(const QString& wad, const QString& level);
    // Plays a .WAV file; an empty text when it plays, else the message that
    // says why nothing is heard.
    QString PlayWave(const QString& file);

    // A row of the Extern command table (defined with the table).
    struct Command;

    // The -warp arguments of a level: "5" for MAP05, "2", "3" for E2M3;
    // none for another name.
    static QStringList WarpWords(const QString& level);

private:
    QString located(const QString& path) const;
    QString acceptedInput(const QString& file, const QString& suffix, bool notEmpty) const;
    bool acceptedLevelWad(const QString& wad, QString* found) const;
    QString commandFor(const Command& command);
    Command engineCommand(const QString& key, const QString& arguments) const;
    void runCommand(const Command& command, const QList<Placeholder>& placeholders);
    void runBuilder(const Command& command, const QString& wad, const QString& backup,
                    const QString& level);
    QString toolDirectory(const QString& key, const QString& prompt);
    void startWindowsProgram(const QString& directory, const QString& exeName,
                             const QString& workDir, const QString& notFound);
    void commandNotFound(const QString& text);

    Services& m_services;
};

} // namespace winzarv
