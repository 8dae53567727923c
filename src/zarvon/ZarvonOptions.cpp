/*
 * Turns the command line into a ZarvonOptions and writes the help text, both from two constant
 * tables: OperationRows, expanded from the operations macro, and GlobalOptions.
 * ParseZarvonOptions() walks the words with one index; up to the first operation word each goes
 * through ReadGlobalOption(), which looks up its row, has ReadValues() read what follows and lets
 * the row's apply() store it. The words after the operation are its arguments. The readers leave
 * the index on the last word they used, and the first failure fills *error and ends the parse.
 */
#include "zarvon/ZarvonOptions.h"

#include <algorithm>
#include <array>

namespace winzarv {

namespace {

// clang-format off
#define WINZARV_OPERATION_ROW(full, enumerator, word, least, most, arguments, usage, function) \
    ZarvonOperationRow{ZarvonOperation::enumerator, QLatin1StringView(word), least, most,       \
                       QLatin1StringView(arguments), QLatin1StringView(usage), full},
// CORE or FULL turns into the needsFullTool flag here. The row's last field, the function, is
// dropped by WINZARV_OPERATION_ROW, so this file needs no declaration of RunMake and the others.
#define WINZARV_CORE_ROW(...) WINZARV_OPERATION_ROW(false, __VA_ARGS__)
#define WINZARV_FULL_ROW(...) WINZARV_OPERATION_ROW(true, __VA_ARGS__)
// The rows stand in the order of the ZarvonOperation enumerators, because both are expanded from
// the same table; OperationRow() relies on it.
const std::array OperationRows{WINZARV_ZARVON_OPERATIONS(WINZARV_CORE_ROW, WINZARV_FULL_ROW)};
#undef WINZARV_CORE_ROW
#undef WINZARV_FULL_ROW
#undef WINZARV_OPERATION_ROW
// clang-format on

// The row of an operation word (any case), or null.
const ZarvonOperationRow* FindOperation(const QString& word)
{
    // The whole word must match: "-MAKE" finds the row of "-make", "-mak" finds none. The pointer
    // leads into the constant table and stays valid for the run.
    for (const ZarvonOperationRow& row : OperationRows) {
        if (word.compare(row.word, Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

// What follows the word of a global option.
enum class OptionValue
{
    None,
    Number,       // a number from 0 to 255
    ThreeNumbers, // three of them
    Directory,    // a directory, or none when another option follows directly
    File,         // a file, which is not an option word
    Engine,       // vanilla or port
};

// The values read after an option's word.
struct OptionValues
{
    // A single number lands in numbers[0]; three fill the array in the order they were typed.
    std::array<int, 3> numbers{};
    // The file or directory as typed, or the engine word in lower case.
    QString text;
    bool given = true; // false: a directory option that names none
};

// One row of the global option table. Adding an option that takes one of the existing kinds of
// value needs a new row and no change to the parser.
struct GlobalOption
{
    QLatin1StringView word;
    // Picks the branch of ReadValues(), and so what apply() finds filled in its values.
    OptionValue value;
    // Its words and values and its line in -help. A row without them is
    // listed on the line of the row before it; a usage of more than one
    // line goes on at the usage's column.
    QLatin1StringView shown;
    QLatin1StringView usage;
    // A plain function pointer, so the lambdas in the table must not capture anything. It is
    // called once the values have been read and checked, which leaves the options untouched by an
    // option that fails.
    void (*apply)(ZarvonOptions& options, const OptionValues& values);
};

using namespace Qt::Literals::StringLiterals;
using Value = OptionValue;
using Options = ZarvonOptions;
using Values = OptionValues;

// clang-format off
const std::array GlobalOptions{
    GlobalOption{"-output"_L1, Value::None, "-output"_L1,
                 "reports to output.txt and error.txt in the current directory"_L1,
                 [](Options& o, const Values&) { o.toReportFiles = true; }},
    GlobalOption{"-progress"_L1, Value::File, "-progress FILE"_L1,
                 "progress lines \"PHASE DONE TOTAL\" and \"written N\" to FILE"_L1,
                 [](Options& o, const Values& v) { o.progressFile = v.text; }},
    GlobalOption{"-v0"_L1, Value::None, "-v0 ... -v5"_L1, "verbosity"_L1,
                 [](Options& o, const Values&) { o.verbosity = 0; }},
    GlobalOption{"-v1"_L1, Value::None, {}, {},
                 [](Options& o, const Values&) { o.verbosity = 1; }},
    GlobalOption{"-v2"_L1, Value::None, {}, {},
                 [](Options& o, const Values&) { o.verbosity = 2; }},
    GlobalOption{"-v3"_L1, Value::None, {}, {},
                 [](Options& o, const Values&) { o.verbosity = 3; }},
    GlobalOption{"-v4"_L1, Value::None, {}, {},
                 [](Options& o, const Values&) { o.verbosity = 4; }},
    GlobalOption{"-v5"_L1, Value::None, {}, {},
                 [](Options& o, const Values&) { o.verbosity = 5; }},
    GlobalOption{"-select"_L1, Value::Number, "-select N"_L1,
                 "kinds of entry: 1 levels, 2 lumps, 4 sounds, 8 textures,\n"
                       "16 graphics, 32 sprites, 64 patches, 128 flats (255 all)"_L1,
                 [](Options& o, const Values& v) { o.select = v.numbers[0]; }},
    GlobalOption{"-bmp"_L1, Value::None, "-bmp -gif -ppm"_L1,
                 "picture files written by extraction, or"_L1,
                 [](Options& o, const Values&) { o.pictureFormat = PictureFormat::Bmp; }},
    GlobalOption{"-gif"_L1, Value::None, {}, {},
                 [](Options& o, const Values&) { o.pictureFormat = PictureFormat::Gif; }},
    GlobalOption{"-ppm"_L1, Value::None, {}, {},
                 [](Options& o, const Values&) { o.pictureFormat = PictureFormat::Ppm; }},
    GlobalOption{"-png"_L1, Value::None, "-png"_L1,
                 "palette PNGs with a grAb chunk of their offsets"_L1,
                 [](Options& o, const Values&) { o.pictureFormat = PictureFormat::Png; }},
    GlobalOption{"-wav"_L1, Value::None, "-wav -au -voc"_L1,
                 "sound files written by extraction"_L1,
                 [](Options& o, const Values&) { o.soundFormat = SoundFormat::Wav; }},
    GlobalOption{"-au"_L1, Value::None, {}, {},
                 [](Options& o, const Values&) { o.soundFormat = SoundFormat::Au; }},
    GlobalOption{"-voc"_L1, Value::None, {}, {},
                 [](Options& o, const Values&) { o.soundFormat = SoundFormat::Voc; }},
    GlobalOption{"-rgb"_L1, Value::ThreeNumbers, "-rgb R G B"_L1,
                 "transparent colour of picture files (default 0 255 255)"_L1,
                 [](Options& o, const Values& v) {
                     // ReadNumber() has already held each of the three to 0 to 255.
                     o.transparent = MakeRgb(v.numbers[0], v.numbers[1], v.numbers[2]);
                 }},
    GlobalOption{"-dir"_L1, Value::Directory, "-dir DIR"_L1,
                 "data directory (default: the current directory)"_L1,
                 [](Options& o, const Values& v) { o.dataDir = v.text; }},
    GlobalOption{"-doom"_L1, Value::Directory, "-doom DIR"_L1,
                 "game directory (its DOOM.WAD, DOOM2.WAD, HERETIC.WAD or HERETIC1.WAD)"_L1,
                 [](Options& o, const Values& v) { o.doomDir = v.text; }},
    GlobalOption{"-iwad"_L1, Value::None, "-iwad"_L1, "with -make: build an IWAD"_L1,
                 [](Options& o, const Values&) { o.iwad = true; }},
    GlobalOption{"-changes"_L1, Value::None, "-changes"_L1,
                 "with -make: a PWAD of only the entries that differ from the\n"
                       "main WAD's"_L1,
                 [](Options& o, const Values&) { o.changes = true; }},
    GlobalOption{"-engine"_L1, Value::Engine, "-engine vanilla"_L1,
                 "build and check PWADs for an engine that loads them with\n"
                       "-file and takes their sprite and flat ranges and texture\n"
                       "lists whole (chocolate-doom -file, DOOM; the default)\n"
                       "-engine port: for a source port or chocolate-doom -merge,\n"
                       "which merge the ranges"_L1,
                 [](Options& o, const Values& v) {
                     // ReadValues() lets only "vanilla" and "port" through, in lower case, so
                     // whatever is not port here is vanilla.
                     o.engine = v.text == QLatin1String("port") ? EngineTarget::Port
                                                                : EngineTarget::Vanilla;
                 }},
};
// clang-format on

const GlobalOption* FindGlobalOption(const QString& word)
{
    for (const GlobalOption& option : GlobalOptions) {
        if (word.compare(option.word, Qt::CaseInsensitive) == 0)
            return &option;
    }
    return nullptr;
}

bool IsOptionWord(const QString& word)
{
    // Operation words count too, so in "-dir -make" the word -make is not taken for a directory. A
    // file or directory that bears such a name has to be written with a path, as in ./-make.
    return FindGlobalOption(word) || FindOperation(word);
}

bool ReadNumber(const QStringList& args, int* at, const QString& option, int* value, QString* error)
{
    constexpr int low = 0;
    constexpr int high = 255;
    // *at stands on the word before the number and moves only when the number is good, so
    // ThreeNumbers can call this three times in a row.
    if (*at + 1 >= args.size()) {
        *error = QStringLiteral("option %1 needs a number").arg(option);
        return false;
    }
    // Digits only: toInt() would also take blanks around them and a sign
    // (" 5", "+1", "-0").
    const QString& word = args.at(*at + 1);
    // all_of() is true for an empty range, hence the separate test for an empty word.
    bool ok = !word.isEmpty() && std::all_of(word.cbegin(), word.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    // toInt() clears ok when the digits overflow an int, as in 99999999999. "256" converts and
    // fails the range test below, while "007" passes as 7.
    const int number = ok ? word.toInt(&ok) : 0;
    if (!ok || number < low || number > high) {
        *error = QStringLiteral("option %1: \"%2\" is not a number from %3 to %4")
                     .arg(option, args.at(*at + 1), QString::number(low), QString::number(high));
        return false;
    }
    ++*at;
    *value = number;
    return true;
}

// The values of the option at args[*at], *at left on the last word read.
bool ReadValues(const QStringList& args, int* at, const GlobalOption& option, Values* values,
                QString* error)
{
    const QString word = option.word.toString();
    const bool more = *at + 1 < args.size();
    switch (option.value) {
    case Value::None:
        return true;
    case Value::Number:
        return ReadNumber(args, at, word, &values->numbers[0], error);
    case Value::ThreeNumbers:
        // && runs the three from left to right and stops at the first failure. In "-rgb 0 255
        // -make" the third call meets -make and reports that it is not a number.
        return ReadNumber(args, at, word, &values->numbers[0], error) &&
               ReadNumber(args, at, word, &values->numbers[1], error) &&
               ReadNumber(args, at, word, &values->numbers[2], error);
    case Value::File:
        // Unlike a directory option, one that needs a file cannot be left without it: an option
        // word in its place is an error.
        if (!more || IsOptionWord(args.at(*at + 1))) {
            *error = QStringLiteral("option %1 needs a file").arg(word);
            return false;
        }
        values->text = args.at(++*at);
        return true;
    case Value::Engine:
        // Lower case lets "PORT" pass and spares apply() a comparison without regard to case. With
        // no word left the text is empty and fails the test below.
        values->text = more ? args.at(*at + 1).toLower() : QString();
        if (values->text != QLatin1String("vanilla") && values->text != QLatin1String("port")) {
            *error = QStringLiteral("option %1 needs vanilla or port").arg(word);
            return false;
        }
        ++*at;
        return true;
    case Value::Directory:
        if (!more) {
            *error = QStringLiteral("option %1 needs a directory").arg(word);
            return false;
        }
        // Followed directly by another option it names no directory, as
        // the window sends it when none is set: the default stays.
        if (IsOptionWord(args.at(*at + 1)))
            values->given = false;
        else
            values->text = args.at(++*at);
        // When no directory was named, *at still stands on the option itself, so the caller's loop
        // reads the next word as an option or operation of its own.
        return true;
    }
    return false;
}

// One global option at args[*at]; false with *error when it is not one or
// its values are wrong.
bool ReadGlobalOption(const QStringList& args, int* at, ZarvonOptions& options, QString* error)
{
    const GlobalOption* option = FindGlobalOption(args.at(*at));
    if (!option) {
        *error = QStringLiteral("unknown option %1").arg(args.at(*at));
        return false;
    }
    Values values;
    if (!ReadValues(args, at, *option, &values, error))
        return false;
    // Without this test a directory option that names none would overwrite the directory with an
    // empty text. In "-dir a -dir -make" the directory stays a.
    if (values.given)
        option->apply(options, values);
    return true;
}

// "  SHOWN    USAGE": the usage at `column`, its further lines there too.
QString UsageLine(const QString& shown, QString usage, qsizetype column)
{
    const QString indent(column, QLatin1Char(' '));
    // With column 21, "  -iwad" is padded to 20 characters and the blank makes 21, where the usage
    // starts; the indent of 21 blanks puts further lines below it. leftJustified() does not cut a
    // longer text, so the added blank still separates the two.
    return (QStringLiteral("  ") + shown).leftJustified(column - 1) + QLatin1Char(' ') +
           usage.replace(QLatin1Char('\n'), QLatin1Char('\n') + indent);
}

} // namespace

const ZarvonOperationRow& OperationRow(ZarvonOperation operation)
{
    // The enumerator's value is the index, Make being 0 and Extract 1. at() checks the range and
    // throws for a value outside the table.
    return OperationRows.at(static_cast<size_t>(operation));
}

bool WantsReportFiles(const QStringList& arguments)
{
    // Works on the raw words, since a command line that fails to parse leaves no ZarvonOptions to
    // ask.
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
        // Arguments of nothing but blanks are dropped as well; the others are kept as typed,
        // blanks around them included. From here on positions refer to args, not to rawArguments.
        if (!argument.trimmed().isEmpty())
            args << argument;
    }
    ZarvonOptions options;
    int at = 0;
    // The loop's own step moves past the last word a reader used. In "-select 9 -make in.txt
    // out.wad" the index goes from 0 to 1 while 9 is read, then to 2, where -make ends the loop.
    for (; at < args.size(); ++at) {
        if (FindOperation(args.at(at)))
            break;
        if (!ReadGlobalOption(args, &at, options, error))
            return std::nullopt;
    }
    // The loop ran to the end without meeting an operation, which also covers an empty command
    // line.
    if (at >= args.size()) {
        *error = QStringLiteral("no operation given (zarvon -help lists them)");
        return std::nullopt;
    }
    const QString name = args.at(at).toLower();
    // Not null: the loop stopped at a word FindOperation() knows, and the lower case does not
    // matter to it.
    const ZarvonOperationRow& row = *FindOperation(name);
    options.operation = row.operation;
    // Global options are no longer recognised after the operation: "-make a b -iwad" has three
    // arguments where two are allowed, and the error names -iwad.
    options.arguments = args.mid(at + 1);
    const int count = static_cast<int>(options.arguments.size());
    // With too many arguments, the one at index maxArguments is the first surplus one, and count >
    // maxArguments guarantees that it exists.
    if (count < row.minArguments || count > row.maxArguments) {
        *error = count < row.minArguments ? QStringLiteral("%1 needs %2 argument(s)")
                                                .arg(name, QString::number(row.minArguments))
                                          : QStringLiteral("%1: unexpected argument %2")
                                                .arg(name, options.arguments.at(row.maxArguments));
        return std::nullopt;
    }
    return options;
}

QString ZarvonUsage()
{
    QStringList lines{QStringLiteral("Usage: zarvon [global options] OPERATION [arguments]"),
                      QStringLiteral("Global options:")};
    for (const GlobalOption& option : GlobalOptions) {
        if (!option.shown.isEmpty())
            lines << UsageLine(option.shown, option.usage, 21);
    }
    lines << QStringLiteral("Operations:");
    QStringList unexplained;
    for (const ZarvonOperationRow& row : OperationRows) {
        // Rows without a usage, -help and -version, are gathered for the single line after the
        // loop.
        if (row.usage.isEmpty()) {
            unexplained << row.word.toString();
            continue;
        }
        const QString shown = row.arguments.isEmpty()
                                  ? QString(row.word)
                                  : QStringLiteral("%1 %2").arg(row.word, row.arguments);
        lines << UsageLine(shown, row.usage, 25);
    }
    lines << QStringLiteral("  ") + unexplained.join(QStringLiteral(", "));
    // The text has no newline at its end; whoever prints it adds one if needed.
    return lines.join(QLatin1Char('\n'));
}

} // namespace winzarv
