#pragma once
// The launchers of the outside programs of the Extern command table, and
// PlayWave. Each checks its input, reads its command from the settings (a
// command without its marker is replaced by the default and written back),
// splits it into words, fills the placeholders word by word and starts it
// without a shell and without waiting. Failures are reported by message.

#include <functional>
#include <memory>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace winzarv {

struct Services;
struct Placeholder;
class StoredSettings;

class ExternalTools
{
public:
    explicit ExternalTools(Services& services);
    ~ExternalTools();

    void RunEditBmp(const QString& file);
    void RunEditor(const QString& wad, const QString& level);
    void RunMidi2Mus(const QString& midi);
    void RunMus2Midi(const QString& mus);
    void RunNodes(const QString& wad, const QString& level);
    void RunNewWadTool(const QString& wad);
    void RunReject(const QString& wad, const QString& level);
    void RunEditTed(const QString& lump);
    // The text editor of EditText, or the program's own viewer when EditText
    // names it ("builtin-viewer %FILE%"). An editor that cannot be started
    // or ends with a failing status is reported, and the file is shown in
    // the program's own viewer.
    void RunEditText(const QString& file);
    // The outside text editor only: EditText, or the desktop's choice
    // (xdg-open) when EditText names the program's own viewer.
    void RunOutsideTextEditor(const QString& file);
    // Where the program's own viewer shows a file: this launcher's own, else
    // the program's. Without either the command is reported as not found.
    using OwnViewer = std::function<void(const QString& file)>;
    void setOwnViewer(OwnViewer viewer) { m_ownViewer = std::move(viewer); }
    static void SetProgramViewer(OwnViewer viewer);
    void RunWadTool(const QString& wad);
    void RunPlayMidi(const QString& midi);
    // The game engine on the target WAD (`Play`), or on one level's WAD
    // warped to that level (`PlayLevel`). Play with a level warps to it:
    // "-warp" and its words follow the command (a %WARP% of the command's
    // own takes them instead).
    void RunPlay(const QString& wad, const QString& level = QString());
    void RunPlayLevel(const QString& wad, const QString& level);
    void RunDoomCAD(const QString& wad, const QString& level);
    void RunWinDEU(const QString& wad, const QString& level);
    // Plays a .WAV file; an empty text when it plays, else the message that
    // says why nothing is heard.
    QString PlayWave(const QString& file);

    // A row of the Extern command table (defined with the table).
    struct Command;

    // Whether an engine's command line loads a PWAD with its sprite and
    // flat ranges merged into the main WAD's: a source port (crispy-doom,
    // dsda-doom, ...) or a command with -merge. Any other engine is taken
    // for a vanilla one, which takes the PWAD's ranges whole under -file.
    static bool MergesRanges(const QString& command);
    // The same of the Play command: as the settings hold it, else as it
    // would be written (nothing is written).
    bool PlayMergesRanges() const;
    // The same from the settings as read at one moment.
    bool PlayMergesRanges(const StoredSettings& stored) const;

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
    void startWarped(const Command& command, QList<Placeholder> placeholders,
                     const QStringList& warp, bool orAfter);
    void runBuilder(const Command& command, const QString& wad, const QString& backup,
                    const QString& level);
    QString toolDirectory(const QString& key, const QString& prompt);
    void startWindowsProgram(const QString& directory, const QString& exeName,
                             const QString& workDir, const QString& notFound);
    void commandNotFound(const QString& text);
    void viewText(const QString& file, bool ownViewerAfterFailure);

    Services& m_services;
    // Drops the watch on a text editor started from here when this goes.
    std::unique_ptr<QObject> m_watchContext;
    OwnViewer m_ownViewer;
};

} // namespace winzarv
