#pragma once
// The zarvon command line: global options, then one operation and its
// arguments.

#include "wad/PictureFile.h"
#include "wad/SoundFile.h"

#include <optional>
#include <QRgb>
#include <QString>
#include <QStringList>

namespace winzarv {

enum class ZarvonOperation
{
    Make,
    Extract,
    DmTex,
    DmPatch,
    Check,
    Wadir,
    Unused,
    Join,
    Merge,
    App,
    Restore,
    TexPng,
    Help,
    Version,
};

// Kinds of entry of -select.
enum SelectBits : int
{
    SelectLevels = 1,
    SelectLumps = 2,
    SelectSounds = 4,
    SelectTextures = 8,
    SelectGraphics = 16,
    SelectSprites = 32,
    SelectPatches = 64,
    SelectFlats = 128,
    SelectAll = 255,
};

// The engines a PWAD is built and checked for. A vanilla engine loading it
// with -file (chocolate-doom, the original DOOM) takes the PWAD's sprite and
// flat ranges and its texture lists for the game's whole ones; a source port,
// or chocolate-doom's -merge, merges the ranges itself.
enum class EngineTarget
{
    Vanilla,
    Port,
};

struct ZarvonOptions
{
    bool toReportFiles = false; // -output
    QString progressFile;       // -progress FILE: where a window follows the run
    int verbosity = 2;
    int select = SelectAll;
    PictureFormat pictureFormat = PictureFormat::Bmp;
    SoundFormat soundFormat = SoundFormat::Wav;
    QRgb transparent = qRgb(0, 255, 255);
    QString dataDir = QStringLiteral(".");
    QString doomDir;
    bool iwad = false;
    bool changes = false; // -changes: -make writes what differs from the main WAD
    EngineTarget engine = EngineTarget::Vanilla; // -engine vanilla | port
    ZarvonOperation operation = ZarvonOperation::Help;
    QStringList arguments;

    bool selected(int bits) const { return (select & bits) != 0; }
};

// Parses the arguments after the program name. nullopt with *error for an
// unknown option, a missing or bad value, or a wrong number of arguments.
// Empty arguments are skipped.
std::optional<ZarvonOptions> ParseZarvonOptions(const QStringList& arguments, QString* error);
// Only finds out whether -output was given, so that an error of the command
// line goes where the caller looks for it.
bool WantsReportFiles(const QStringList& arguments);

QString ZarvonUsage();

} // namespace winzarv
