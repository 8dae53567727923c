#pragma once
// What the main window knows, apart from its widgets: the game directory and
// the game found in it, the data directory, the source WAD picked, the two
// locks, the kinds selected, the transparent colour, the picture, sound and
// engine options, the tool program, and the target and main WADs (kept in
// Settings). It reads them from the settings at start-up, and says what a
// command refuses and why, so that the window only shows the answer; tests
// drive it without a window.

#include "platform/GameDirectory.h"

#include <array>
#include <QProcessEnvironment>
#include <QString>

namespace winzarv {

class Settings;
class StoredSettings;

// The items of the Edit menu, in the menu's order.
enum EditItem : int
{
    EditLevels = 0,
    EditLumps,
    EditSounds,
    EditTexture1,
    EditGraphics,
    EditSprites,
    EditPatches,
    EditFlats,
    EditTexture2,
    EditItemCount
};

// The commands that can be refused before they run or ask anything.
enum class Command
{
    RestoreIwad,
    MergePwad,
    OldTextures,
    OldPatches,
    ListContents,
    WastedSpace,
    CheckSource,
    RestorePwad,
    BuildWad,
    ExtractEntries,
    JoinPwads,
    CompleteSource,
    CheckTarget,
    PlayTarget,
    UseWadTool,
};

// The lock that guards a command: the game directory's (the commands that
// rewrite the game's WAD) or the data directory's (those that write into the
// data directory).
enum class Lock
{
    None,
    Doom,
    Data,
};

// The Options menu's three choices, each stored under a key of its own.
enum class Choice
{
    Picture, // BMP, GIF, PPM, PNG
    Sound,   // WAV, AU, VOC
    Engine,  // a vanilla engine with -file, a source port or -merge
};

enum class GameState
{
    BadDirectory, // no such directory
    NoFiles,      // a directory without the game's main WAD
    Found,
};

class MainState
{
public:
    explicit MainState(Settings& settings);

    // Game detection on a new game directory (also one that proves bad).
    // When the game is found, its WAD becomes Settings' main WAD; otherwise the
    // main WAD stays what it was.
    void setDoomDir(const QString& directory);
    const QString& doomDir() const { return m_doomDir; }
    GameState gameState() const { return m_gameState; }
    bool gameFound() const { return m_gameState == GameState::Found; }
    // "DOOM", "DOOM2", "HERETIC" or "HERETIC1" when found.
    const QString& gameName() const { return m_gameName; }
    // What the game panel says: "Bad Doom directory", "No Doom files" or the
    // game's name and " directory".
    QString gameCaption() const;

    // The game directory to start with when none is stored: the first
    // directory of the game search path that holds the game; else DOOMWADDIR
    // when it names a directory (its panel then says what it lacks); else "".
    static QString StartGameDirectory(const QProcessEnvironment& environment);

    // Takes an existing directory only (false, and nothing changes, else).
    bool setDataDir(const QString& directory);
    const QString& dataDir() const { return m_dataDir; }
    const QString& wadinfoPath() const { return m_wadinfoPath; }

    // Takes an existing file only.
    bool setSourceWad(const QString& path);
    const QString& sourceWad() const { return m_sourceWad; }
    void setWadsDir(const QString& directory) { m_wadsDir = directory; }
    const QString& wadsDir() const { return m_wadsDir; }

    void setDoomLocked(bool locked) { m_doomLocked = locked; }
    void setDataLocked(bool locked) { m_dataLocked = locked; }
    bool doomLocked() const { return m_doomLocked; }
    bool dataLocked() const { return m_dataLocked; }
    // Whether the lock leaves its commands free (Lock::None always does).
    bool unlocked(Lock lock) const;

    // The kinds of entry the tool works on, in the Select menu's order
    // (levels, lumps, sounds, textures, graphics, sprites, patches, flats);
    // all at first.
    static constexpr int KindCount = 8;
    void selectAll(bool selected);
    void setKindSelected(int kind, bool selected);
    bool kindSelected(int kind) const { return (m_kinds >> kind & 1) != 0; }
    // The tool's -select option: "-select 255" or "-select 0" after All or
    // None, and the kinds' bits after two blanks, "-select  190", once a kind
    // has been ticked or cleared on its own.
    const QString& selectOption() const { return m_selectOption; }

    // The transparent colour, a channel (red, green, blue) at a time, each
    // kept within 0 to 255; cyan at first.
    void setTransparent(int channel, int value);
    int transparent(int channel) const { return m_transparent.at(channel); }
    // The tool's -rgb option: "-rgb 0 255 255".
    QString colourOption() const;
    // A stored colour reads as the number it starts with (" 12" is 12, text
    // that is not a number is 0), kept within 0 to 255.
    static int StoredColour(const QString& text);

    // The item chosen of a choice, in its menu's order (the first at first;
    // an item out of range changes nothing).
    void choose(Choice choice, int item);
    // Until an engine is chosen (in Options, or stored), PWADs are built for
    // the one the Play command starts, so that Play Target WAD plays what was
    // built: a source port or -merge merges the ranges itself; any other
    // engine, and no engine found, is taken for a vanilla one.
    void followPlayEngine(bool playMergesRanges);
    bool engineChosen() const { return m_engineChosen; }
    int chosen(Choice choice) const { return m_choices.at(static_cast<std::size_t>(choice)); }
    // The tool's option for the item chosen: "-bmp", "-au", "-engine port";
    // none for the vanilla engine, the tool's default.
    QString option(Choice choice) const;
    // The key of Settings the choice is stored under ("PicType") and what it
    // stores for the item chosen ("BMP").
    static QString StoredKey(Choice choice);
    QString storedType(Choice choice) const;

    // The program that runs the tool (Extern/Zarvon); "zarvon.pif" at first.
    const QString& zarvonProgram() const { return m_zarvonProgram; }

    // Start-up: the transparent colour stored, then (after the About box)
    // the game, data and source directories, the target WAD, the Options
    // menu's choices and the tool program. A stored directory that is gone
    // and a value that is empty or unknown are passed over. Nothing is
    // written: the settings hold these already.
    void readStoredColour(const StoredSettings& stored);
    void readStoredChoices(const StoredSettings& stored);

    // Why the command is refused, as the text of its "Error" box, checked in
    // the order the user meets them; empty when it may go on (to its question,
    // if it asks one). toolRunning: a tool run is under way.
    QString refusal(Command command, bool toolRunning) const;
    // What every tool run refuses: a second run, and a run without the game.
    QString runRefusal(bool toolRunning) const;
    // The game WAD a path names (the main WAD or another game WAD of the game
    // directory), through any spelling, case or link; "" when it names none.
    QString gameWadNamed(const QString& path) const;

private:
    QString dataDirectoryRefusal() const;
    QString systemFileRefusal(const QString& wad, const QString& what) const;

    Settings& m_settings;
    QString m_doomDir;
    GameState m_gameState = GameState::BadDirectory;
    QString m_gameName;
    QString m_dataDir;
    QString m_wadinfoPath;
    QString m_sourceWad;
    QString m_wadsDir;
    bool m_doomLocked = true;
    bool m_dataLocked = true;
    int m_kinds = 255;
    QString m_selectOption = QStringLiteral("-select 255");
    std::array<int, 3> m_transparent{0, 255, 255};
    std::array<int, 3> m_choices{0, 0, 0};
    bool m_engineChosen = false;
    QString m_zarvonProgram = QStringLiteral("zarvon.pif");
};

} // namespace winzarv
