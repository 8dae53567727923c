#include "zarvon/ZarvonOptions.h"

#include <QHash>

namespace winzarv {

namespace {

struct OperationShape
{
    ZarvonOperation operation;
    int minArguments;
    int maxArguments;
};

const QHash<QString, OperationShape>& Operations()
{
    static const QHash<QString, OperationShape> table{
        {QStringLiteral("-make"), {ZarvonOperation::Make, 2, 2}},
        {QStringLiteral("-extract"), {ZarvonOperation::Extract, 1, 1}},
        {QStringLiteral("-dmtex"), {ZarvonOperation::DmTex, 0, 0}},
        {QStringLiteral("-dmpatch"), {ZarvonOperation::DmPatch, 0, 0}},
        {QStringLiteral("-check"), {ZarvonOperation::Check, 1, 1}},
        {QStringLiteral("-wadir"), {ZarvonOperation::Wadir, 1, 1}},
        {QStringLiteral("-unused"), {ZarvonOperation::Unused, 1, 1}},
        {QStringLiteral("-join"), {ZarvonOperation::Join, 2, 2}},
        {QStringLiteral("-merge"), {ZarvonOperation::Merge, 1, 1}},
        {QStringLiteral("-app"), {ZarvonOperation::App, 1, 1}},
        {QStringLiteral("-restore"), {ZarvonOperation::Restore, 0, 1}},
        {QStringLiteral("-texpng"), {ZarvonOperation::TexPng, 0, 1}},
        {QStringLiteral("-help"), {ZarvonOperation::Help, 0, 0}},
        {QStringLiteral("-version"), {ZarvonOperation::Version, 0, 0}},
    };
    return table;
}

bool ReadNumber(const QStringList& args, int* at, int low, int high, const QString& option,
                int* value, QString* error)
{
    if (*at + 1 >= args.size()) {
        *error = QStringLiteral("option %1 needs a number").arg(option);
        return false;
    }
    bool ok = false;
    const int number = args.at(*at + 1).toInt(&ok);
    if (!ok || number < low || number > high) {
        *error = QStringLiteral("option %1: \"%2\" is not a number from %3 to %4")
                     .arg(option, args.at(*at + 1), QString::number(low), QString::number(high));
        return false;
    }
    ++*at;
    *value = number;
    return true;
}

bool IsOptionWord(const QString& word);

// A directory option. Followed directly by another option it names no
// directory, as the window sends it when none is set: the default stays.
bool ReadText(const QStringList& args, int* at, const QString& option, QString* value,
              QString* error)
{
    if (*at + 1 >= args.size()) {
        *error = QStringLiteral("option %1 needs a directory").arg(option);
        return false;
    }
    if (IsOptionWord(args.at(*at + 1)))
        return true;
    ++*at;
    *value = args.at(*at);
    return true;
}

bool IsOptionWord(const QString& word)
{
    static const QStringList globals{
        QStringLiteral("-output"), QStringLiteral("-progress"), QStringLiteral("-select"),
        QStringLiteral("-bmp"),    QStringLiteral("-gif"),      QStringLiteral("-ppm"),
        QStringLiteral("-png"),    QStringLiteral("-wav"),      QStringLiteral("-au"),
        QStringLiteral("-voc"),    QStringLiteral("-rgb"),      QStringLiteral("-dir"),
        QStringLiteral("-doom"),   QStringLiteral("-iwad"),     QStringLiteral("-changes"),
        QStringLiteral("-engine"), QStringLiteral("-v0"),
        QStringLiteral("-v1"),     QStringLiteral("-v2"),       QStringLiteral("-v3"),
        QStringLiteral("-v4"),     QStringLiteral("-v5")};
    const QString lower = word.toLower();
    return globals.contains(lower) || Operations().contains(lower);
}

// One global option at args[*at]; false with *error when it is not one.
bool ReadGlobalOption(const QStringList& args, int* at, ZarvonOptions& options, QString* error)
{
    const QString option = args.at(*at).toLower();
    if (option == QLatin1String("-output")) {
        options.toReportFiles = true;
    } else if (option == QLatin1String("-progress")) {
        if (*at + 1 >= args.size() || IsOptionWord(args.at(*at + 1))) {
            *error = QStringLiteral("option -progress needs a file");
            return false;
        }
        options.progressFile = args.at(++*at);
    } else if (option.size() == 3 && option.startsWith(QLatin1String("-v")) &&
               option[2] >= QLatin1Char('0') && option[2] <= QLatin1Char('5')) {
        options.verbosity = option[2].digitValue();
    } else if (option == QLatin1String("-select")) {
        return ReadNumber(args, at, 0, 255, option, &options.select, error);
    } else if (option == QLatin1String("-bmp")) {
        options.pictureFormat = PictureFormat::Bmp;
    } else if (option == QLatin1String("-gif")) {
        options.pictureFormat = PictureFormat::Gif;
    } else if (option == QLatin1String("-ppm")) {
        options.pictureFormat = PictureFormat::Ppm;
    } else if (option == QLatin1String("-png")) {
        options.pictureFormat = PictureFormat::Png;
    } else if (option == QLatin1String("-wav")) {
        options.soundFormat = SoundFormat::Wav;
    } else if (option == QLatin1String("-au")) {
        options.soundFormat = SoundFormat::Au;
    } else if (option == QLatin1String("-voc")) {
        options.soundFormat = SoundFormat::Voc;
    } else if (option == QLatin1String("-rgb")) {
        int r = 0, g = 0, b = 0;
        if (!ReadNumber(args, at, 0, 255, option, &r, error) ||
            !ReadNumber(args, at, 0, 255, option, &g, error) ||
            !ReadNumber(args, at, 0, 255, option, &b, error))
            return false;
        options.transparent = qRgb(r, g, b);
    } else if (option == QLatin1String("-dir")) {
        return ReadText(args, at, option, &options.dataDir, error);
    } else if (option == QLatin1String("-doom")) {
        return ReadText(args, at, option, &options.doomDir, error);
    } else if (option == QLatin1String("-iwad")) {
        options.iwad = true;
    } else if (option == QLatin1String("-changes")) {
        options.changes = true;
    } else if (option == QLatin1String("-engine")) {
        const QString value = *at + 1 < args.size() ? args.at(*at + 1).toLower() : QString();
        if (value != QLatin1String("vanilla") && value != QLatin1String("port")) {
            *error = QStringLiteral("option -engine needs vanilla or port");
            return false;
        }
        options.engine = value == QLatin1String("port") ? EngineTarget::Port : EngineTarget::Vanilla;
        ++*at;
    } else {
        *error = QStringLiteral("unknown option %1").arg(args.at(*at));
        return false;
    }
    return true;
}

} // namespace

bool WantsReportFiles(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument.compare(QLatin1String("-output"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::optional<ZarvonOptions> ParseZarvonOptions(const QStringList& rawArguments, QString* error)
{
    QStringList args;
    for (const QString& argument : rawArguments) {
        if (!argument.trimmed().isEmpty())
            args << argument;
    }
    ZarvonOptions options;
    int at = 0;
    for (; at < args.size(); ++at) {
        if (Operations().contains(args.at(at).toLower()))
            break;
        if (!ReadGlobalOption(args, &at, options, error))
            return std::nullopt;
    }
    if (at >= args.size()) {
        *error = QStringLiteral("no operation given (zarvon -help lists them)");
        return std::nullopt;
    }
    const QString name = args.at(at).toLower();
    const OperationShape shape = Operations().value(name);
    options.operation = shape.operation;
    options.arguments = args.mid(at + 1);
    const int count = static_cast<int>(options.arguments.size());
    if (count < shape.minArguments || count > shape.maxArguments) {
        *error = count < shape.minArguments
                     ? QStringLiteral("%1 needs %2 argument(s)")
                           .arg(name, QString::number(shape.minArguments))
                     : QStringLiteral("%1: unexpected argument %2")
                           .arg(name, options.arguments.at(shape.maxArguments));
        return std::nullopt;
    }
    return options;
}

QString ZarvonUsage()
{
    return QStringLiteral(
        "Usage: zarvon [global options] OPERATION [arguments]\n"
        "Global options:\n"
        "  -output            reports to output.txt and error.txt in the current directory\n"
        "  -progress FILE     progress lines \"PHASE DONE TOTAL\" and \"written N\" to FILE\n"
        "  -v0 ... -v5        verbosity\n"
        "  -select N          kinds of entry: 1 levels, 2 lumps, 4 sounds, 8 textures,\n"
        "                     16 graphics, 32 sprites, 64 patches, 128 flats (255 all)\n"
        "  -bmp -gif -ppm     picture files written by extraction, or\n"
        "  -png               palette PNGs with a grAb chunk of their offsets\n"
        "  -wav -au -voc      sound files written by extraction\n"
        "  -rgb R G B         transparent colour of picture files (default 0 255 255)\n"
        "  -dir DIR           data directory (default: the current directory)\n"
        "  -doom DIR          game directory (its DOOM.WAD, DOOM2.WAD, HERETIC.WAD or "
        "HERETIC1.WAD)\n"
        "  -iwad              with -make: build an IWAD\n"
        "  -changes           with -make: a PWAD of only the entries that differ from the\n"
        "                     main WAD's\n"
        "  -engine vanilla    build and check PWADs for an engine that loads them with\n"
        "                     -file and takes their sprite and flat ranges and texture\n"
        "                     lists whole (chocolate-doom -file, DOOM; the default)\n"
        "  -engine port       for a source port or chocolate-doom -merge, which merge\n"
        "                     the ranges\n"
        "Operations:\n"
        "  -make WADINFO TARGET   build TARGET from the directive file and the data directory\n"
        "  -extract SOURCE        extract SOURCE into the data directory and a new wadinfo.txt\n"
        "  -dmtex                 the main WAD's textures as textures/OLDTEX1.TXT, OLDTEX2.TXT\n"
        "  -dmpatch               the main WAD's patches as pictures in oldpatch/\n"
        "  -check WAD             check a WAD's structure and contents\n"
        "  -wadir WAD             list a WAD's directory\n"
        "  -unused WAD            report the bytes no entry uses\n"
        "  -join TARGET SOURCE    add SOURCE's entries to the PWAD TARGET, restorably\n"
        "  -merge SOURCE          add SOURCE's entries to the main WAD, restorably\n"
        "  -app SOURCE            complete SOURCE's sprites and flats from the main WAD\n"
        "  -restore [WAD]         undo the last -join, -merge or -app (of the main WAD)\n"
        "  -texpng [WAD]          every texture of WAD (of the main WAD) composed, as\n"
        "                         textures/png/NAME.PNG\n"
        "  -help, -version");
}

} // namespace winzarv
