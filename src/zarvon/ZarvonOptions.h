#pragma once
// The zarvon command line: global options, then one operation and its
// arguments. The operations are the rows of ZarvonOperations.h; the global
// options are the rows of the table in ZarvonOptions.cpp. The parse, the
// usage and the choice of the program that runs an operation are read from
// those two tables.

#include "wad/FileFormats.h"
#include "wad/Rgb.h"
#include "zarvon/ZarvonOperations.h"

#include <optional>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

namespace winzarv {

enum class ZarvonOperation
{
#define WINZARV_OPERATION_ENUMERATOR(enumerator, ...) enumerator,
    WINZARV_ZARVON_OPERATIONS(WINZARV_OPERATION_ENUMERATOR, WINZARV_OPERATION_ENUMERATOR)
#undef WINZARV_OPERATION_ENUMERATOR
};

// What the table knows of an operation besides the function that runs it.
struct ZarvonOperationRow
{
    ZarvonOperation operation;
    QLatin1StringView word;
    int minArguments;
    int maxArguments;
    QLatin1StringView arguments;
    QLatin1StringView usage;
    bool needsFullTool; // reads or writes picture and sound files: zarvon-full runs it
};

// The row of an operation.
const ZarvonOperationRow& OperationRow(ZarvonOperation operation);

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
    Rgb transparent = MakeRgb(0, 255, 255);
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
