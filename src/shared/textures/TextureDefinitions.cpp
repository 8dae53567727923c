/*
 * Turns the text of a texture definition file into numeric textures and back, and gathers a fault
 * line for what the build refuses. File bytes become Latin-1 lines in LinesOf,
 * ParseTextureDefinitionNumbers walks them once, and StrictNumber and TextureSizeFaults supply
 * fault texts that it prefixes with a line number. Reading goes on after a fault, so one pass
 * reports them together and the returned list may hold faulty textures. The faults, not the list,
 * tell whether the file may be built.
 */
#include "shared/textures/TextureDefinitions.h"

#include "platform/TextLines.h"
#include "platform/WholeFile.h"
#include "shared/directive/DirectiveFile.h"

#include <optional>
#include <utility>

namespace winzarv {

namespace {

// QChar::isLetter would also take Latin-1 letters such as byte 0xE9, and a line starting with one
// must start no texture.
bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// The lines of a file's text, each byte one character.
QStringList LinesOf(const QByteArray& data)
{
    // Latin-1 maps each byte to one character, so cutting a name to 8 characters later cuts it to
    // 8 bytes.
    QStringList lines;
    for (const QByteArray& line : SplitLines(data))
        lines.append(QString::fromLatin1(line));
    return lines;
}

bool ReadLines(const QString& path, QStringList* lines, QString* error)
{
    QByteArray data;
    if (!ReadWholeFile(path, &data, error))
        return false;
    *lines = LinesOf(data);
    return true;
}

} // namespace

QStringList TextureSizeFaults(const QString& name, int width, int height, qsizetype patches)
{
    QStringList faults;
    // Both sizes run through one test, so a texture of 0 by 40000 gives two faults, width first.
    for (const auto& [value, what] : {std::pair{width, "width"}, std::pair{height, "height"}}) {
        if (value < 1 || value > 32767)
            faults << QStringLiteral("texture %1 has %2 %3; a texture's width and height are 1 to "
                                     "32767")
                          .arg(name, QLatin1String(what), QString::number(value));
    }
    if (patches == 0)
        faults << QStringLiteral("texture %1 has no patch; a texture is drawn from at least one")
                      .arg(name);
    return faults;
}

namespace {

// A number of a definition line as the tool reads it: a whole decimal number
// (a sign and digits) that an int holds; else nullopt, with a fault naming
// the word as written.
std::optional<int> StrictNumber(const QString& word, const QString& what, QStringList* problems)
{
    // i skips one sign; a word that is empty or only a sign then has no digit left and fails.
    // "12abc" stops at the "a".
    qsizetype i = word.startsWith(QLatin1Char('-')) || word.startsWith(QLatin1Char('+')) ? 1 : 0;
    bool whole = i < word.size();
    for (; whole && i < word.size(); ++i)
        whole = word.at(i) >= QLatin1Char('0') && word.at(i) <= QLatin1Char('9');
    if (!whole) {
        *problems << QStringLiteral("%1 \"%2\" is not a whole decimal number").arg(what, word);
        return std::nullopt;
    }
    bool ok = false;
    const int value = word.toInt(&ok);
    // Only a sign and digits get this far, so toInt fails on size alone: 2147483648 is refused
    // here, while 40000 passes and is left to the range checks made on the result.
    if (!ok) {
        *problems
            << QStringLiteral("%1 %2 lies beyond every field of a texture lump").arg(what, word);
        return std::nullopt;
    }
    return value;
}

} // namespace

QList<TextureDefinition> ParseTextureDefinitionNumbers(const QStringList& lines,
                                                       QStringList* faults)
{
    QList<TextureDefinition> definitions;
    QStringList local;
    // With a null faults pointer the messages go to local and are dropped; a given list is
    // appended to, not cleared.
    QStringList& found = faults ? *faults : local;
    // The same reading as TextureSet's: a texture line of fewer than three
    // words starts no texture, and its patch lines are dropped; but every
    // line the composer would drop or read otherwise than written is a fault
    // here, so that the tool builds nothing else than the file says.
    bool current = false;   // a texture line was read, its patches follow
    bool sizesRead = false; // its width and height are numbers
    int textureLine = 0;
    // The texture's sizes and patches, once all its lines are read.
    auto finish = [&] {
        // A size that could not be read is stored as 0; checking it would add a misleading "width
        // 0" fault to the one already told for the word.
        if (!current || !sizesRead)
            return;
        const TextureDefinition& texture = definitions.last();
        for (const QString& fault :
             TextureSizeFaults(texture.name, texture.width, texture.height, texture.patches.size()))
            found << QStringLiteral("line %1: %2").arg(QString::number(textureLine), fault);
    };
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& raw = lines.at(n);
        // These lines begin with a letter, so they are skipped before the letter test below would
        // take them for textures.
        if (raw.startsWith(QLatin1String("Begin:")) || raw.startsWith(QLatin1String("End:")))
            continue;
        // indexOf gives -1 without a "#", and left(-1) keeps the whole line.
        const QString line = raw.left(raw.indexOf(QLatin1Char('#')));
        if (line.isEmpty())
            continue;
        const QString where = QStringLiteral("line %1: ").arg(n + 1);
        QStringList problems;
        if (line.at(0) == QLatin1Char('*')) {
            const QStringList words = SplitWords(line.mid(1));
            if (words.isEmpty())
                continue;
            // A malformed texture line clears current, so the patch lines under it land here and
            // are not added to the texture before it.
            if (!current) {
                found << where + QStringLiteral("patch %1 follows no texture").arg(words.at(0));
                continue;
            }
            TextureDefinition& texture = definitions.last();
            if (words.size() != 3) {
                found << where + QStringLiteral("patch line of texture %1 has %2 words; a patch "
                                                "line holds \"*\", the patch, X and Y")
                                     .arg(texture.name, QString::number(words.size()));
                continue;
            }
            DecodedPatch patch{words.at(0).left(8), 0, 0};
            const QString of =
                QStringLiteral(" of patch %1 of texture %2").arg(patch.name, texture.name);
            const std::optional<int> x =
                StrictNumber(words.at(1), QStringLiteral("X") + of, &problems);
            const std::optional<int> y =
                StrictNumber(words.at(2), QStringLiteral("Y") + of, &problems);
            for (const auto& [value, axis] : {std::pair{x, "X"}, std::pair{y, "Y"}}) {
                if (value && (*value < -32768 || *value > 32767))
                    problems << QStringLiteral("patch %1 of texture %2 has %3 offset %4; "
                                               "patch offsets are -32768 to 32767")
                                    .arg(patch.name, texture.name, QLatin1String(axis),
                                         QString::number(*value));
            }
            // An unreadable offset becomes 0 and the patch is still added, so the texture does not
            // also get the fault of having no patch.
            patch.x = x.value_or(0);
            patch.y = y.value_or(0);
            texture.patches.append(patch);
        } else if (IsAsciiLetter(line.at(0))) {
            // The previous texture is checked before textureLine, current and sizesRead change, as
            // finish reads all three.
            finish();
            textureLine = static_cast<int>(n + 1);
            const QStringList words = SplitWords(line);
            current = words.size() == 3;
            if (!current) {
                found << where + QStringLiteral("texture line %1 has %2 words; a texture line "
                                                "holds the name, the width and the height")
                                     .arg(words.at(0), QString::number(words.size()));
                continue;
            }
            const QString name = words.at(0).left(8);
            const std::optional<int> width =
                StrictNumber(words.at(1), QStringLiteral("width of texture ") + name, &problems);
            const std::optional<int> height =
                StrictNumber(words.at(2), QStringLiteral("height of texture ") + name, &problems);
            sizesRead = width && height;
            definitions.append(TextureDefinition{name, width.value_or(0), height.value_or(0), {}});
        }
        for (const QString& problem : problems)
            found << where + problem;
    }
    // No texture line follows the last texture, so it is checked here.
    finish();
    return definitions;
}

// False means only that the file could not be read; definitions then stays as it was. A file with
// faults still gives true.
bool ReadTextureDefinitionNumbers(const QString& path, QList<TextureDefinition>* definitions,
                                  QStringList* faults, QString* error)
{
    QStringList lines;
    if (!ReadLines(path, &lines, error))
        return false;
    *definitions = ParseTextureDefinitionNumbers(lines, faults);
    return true;
}

QStringList TextureDefinitionFaults(const QByteArray& data)
{
    QStringList faults;
    ParseTextureDefinitionNumbers(LinesOf(data), &faults);
    return faults;
}

QByteArray FormatTextureDefinitionNumbers(const QList<TextureDefinition>& definitions)
{
    QByteArray out;
    for (const TextureDefinition& texture : definitions) {
        // toLatin1 undoes the fromLatin1 of LinesOf, so names read from a file come back byte for
        // byte, up to the cut at 8.
        out += texture.name.left(8).toLatin1() + '\t' + QByteArray::number(texture.width) + '\t' +
               QByteArray::number(texture.height) + "\r\n";
        for (const DecodedPatch& patch : texture.patches)
            out += "*\t" + patch.name.left(8).toLatin1() + '\t' + QByteArray::number(patch.x) +
                   '\t' + QByteArray::number(patch.y) + "\r\n";
    }
    return out;
}

} // namespace winzarv
