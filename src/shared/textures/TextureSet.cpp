#include "shared/textures/TextureSet.h"

#include "platform/AtomicFile.h"
#include "platform/WholeFile.h"
#include "shared/directive/DirectiveFile.h"

#include <optional>
#include <QFile>
#include <tuple>
#include <utility>

namespace winzarv {

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The part of a line that counts: nothing for "Begin:" and "End:" lines,
// the text before "#" for every other.
QString Meaning(const QByteArray& text)
{
    if (text.startsWith("Begin:") || text.startsWith("End:"))
        return QString();
    const QString line = QString::fromLatin1(text);
    return line.left(line.indexOf(QLatin1Char('#')));
}

struct ReadTexture
{
    bool valid = false;
    QString name;
    int width = 0;
    int height = 0;
};

// A texture line: valid when it starts a texture the composer lists.
std::optional<ReadTexture> TextureLineOf(const QByteArray& text)
{
    const QString line = Meaning(text);
    if (line.isEmpty() || !IsAsciiLetter(line.at(0).toLatin1()))
        return std::nullopt;
    const QStringList words = SplitWords(line);
    ReadTexture texture;
    if (words.size() >= 3)
        texture = {true, words.at(0).left(8), WordValue(words.at(1)), WordValue(words.at(2))};
    return texture;
}

std::optional<SetPatch> PatchLineOf(const QByteArray& text)
{
    const QString line = Meaning(text);
    if (line.isEmpty() || line.at(0) != QLatin1Char('*'))
        return std::nullopt;
    const QStringList words = SplitWords(line.mid(1));
    if (words.size() < 3)
        return std::nullopt;
    SetPatch patch;
    patch.name = words.at(0).left(8);
    patch.x = WordValue(words.at(1));
    patch.y = WordValue(words.at(2));
    return patch;
}

// A changed line keeps the comment and the line end it had.
QByteArray WithComment(const QByteArray& formatted, const QByteArray& old)
{
    const qsizetype hash = old.indexOf('#');
    if (hash < 0 || old.startsWith("Begin:") || old.startsWith("End:"))
        return formatted;
    return formatted + '\t' + old.mid(hash);
}

DefinitionLine PatchOutput(const SetPatch& patch, const QByteArray& lineEnd)
{
    if (!patch.line.isEmpty()) {
        const std::optional<SetPatch> read = PatchLineOf(patch.line);
        if (read && read->name == patch.name && read->x == patch.x && read->y == patch.y)
            return {patch.line, patch.lineEnd};
        return {WithComment(FormatPatchLine(patch), patch.line),
                patch.lineEnd.isEmpty() ? lineEnd : patch.lineEnd};
    }
    return {FormatPatchLine(patch), lineEnd};
}

} // namespace

QStringList TextureSizeFaults(const QString& name, int width, int height, qsizetype patches)
{
    QStringList faults;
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

QString SetTexture::row() const
{
    return name + QLatin1Char(' ') + QString::number(width) + QLatin1Char(' ') +
           QString::number(height);
}

SetTexture SetTexture::detached() const
{
    SetTexture copy = *this;
    copy.block.clear();
    for (SetPatch& patch : copy.patches) {
        patch.line.clear();
        patch.lineEnd.clear();
    }
    return copy;
}

QByteArray FormatTextureLine(const SetTexture& texture)
{
    return texture.name.left(8).toLatin1() + '\t' + QByteArray::number(texture.width) + '\t' +
           QByteArray::number(texture.height);
}

QByteArray FormatPatchLine(const SetPatch& patch)
{
    return "*\t" + patch.name.left(8).toLatin1() + '\t' + QByteArray::number(patch.x) + '\t' +
           QByteArray::number(patch.y);
}

namespace {

// A number of a definition line as the tool reads it: a whole decimal number
// (a sign and digits) that an int holds; else a fault naming the word as
// written. Where it is one that a texture lump holds, WordValue reads the
// same number.
bool StrictNumber(const QString& word, const QString& what, QStringList* problems,
                  int* value = nullptr)
{
    qsizetype i = word.startsWith(QLatin1Char('-')) || word.startsWith(QLatin1Char('+')) ? 1 : 0;
    bool whole = i < word.size();
    for (; whole && i < word.size(); ++i)
        whole = word.at(i) >= QLatin1Char('0') && word.at(i) <= QLatin1Char('9');
    if (!whole) {
        *problems << QStringLiteral("%1 \"%2\" is not a whole decimal number").arg(what, word);
        return false;
    }
    bool ok = false;
    const int number = word.toInt(&ok);
    if (!ok) {
        *problems
            << QStringLiteral("%1 %2 lies beyond every field of a texture lump").arg(what, word);
        return false;
    }
    if (value)
        *value = number;
    return true;
}

// A patch line as the tool reads it (its words after the "*") in the texture
// it builds, if any: true when the tool adds the patch; its faults, if any,
// in *problems.
bool ToolPatchLine(const QStringList& words, const QString* texture, QStringList* problems)
{
    if (words.isEmpty())
        return false; // a "*" alone is no patch line
    if (!texture) {
        *problems << QStringLiteral("patch %1 follows no texture").arg(words.at(0));
        return false;
    }
    if (words.size() != 3) {
        *problems << QStringLiteral("patch line of texture %1 has %2 words; a patch line holds "
                                    "\"*\", the patch, X and Y")
                         .arg(*texture, QString::number(words.size()));
        return false;
    }
    const QString name = words.at(0).left(8);
    const QString of = QStringLiteral(" of patch %1 of texture %2").arg(name, *texture);
    int x = 0;
    int y = 0;
    const bool xRead = StrictNumber(words.at(1), QStringLiteral("X") + of, problems, &x);
    const bool yRead = StrictNumber(words.at(2), QStringLiteral("Y") + of, problems, &y);
    for (const auto& [read, value, axis] : {std::tuple{xRead, x, "X"}, std::tuple{yRead, y, "Y"}}) {
        if (read && (value < -32768 || value > 32767))
            *problems << QStringLiteral("patch %1 of texture %2 has %3 offset %4; patch offsets "
                                        "are -32768 to 32767")
                             .arg(name, *texture, QLatin1String(axis), QString::number(value));
    }
    return true;
}

// The lines of a file's text with their line ends.
QList<DefinitionLine> SplitDefinitionLines(const QByteArray& data, QByteArray* firstEnd)
{
    QList<DefinitionLine> lines;
    qsizetype at = 0;
    while (at < data.size()) {
        const qsizetype newline = data.indexOf('\n', at);
        DefinitionLine line;
        if (newline < 0) {
            line.text = data.mid(at);
            at = data.size();
        } else {
            line.text = data.mid(at, newline - at);
            line.end = "\n";
            if (line.text.endsWith('\r')) {
                line.text.chop(1);
                line.end = "\r\n";
            }
            at = newline + 1;
        }
        if (firstEnd->isEmpty())
            *firstEnd = line.end;
        lines.append(line);
    }
    return lines;
}

} // namespace

TextureSet TextureSet::parse(const QByteArray& data, QStringList* faults)
{
    TextureSet set;
    QByteArray firstEnd;
    const QList<DefinitionLine> lines = SplitDefinitionLines(data, &firstEnd);
    if (!firstEnd.isEmpty())
        set.lineEnd = firstEnd;

    // Where the lines that belong to no texture go: the preamble, or the
    // texture before them.
    auto keep = [&set](const DefinitionLine& line) {
        if (set.textures.isEmpty())
            set.preamble.append(line);
        else
            set.textures.last().block.append({SetTexture::LineKind::Other, line});
    };
    // After a texture line of fewer than three words its patch lines belong
    // to no texture.
    bool inTexture = false;

    // The tool's reading of the same lines: every line the set keeps
    // otherwise than written, or passes over, is a fault, so that the tool
    // builds nothing else than the file says. It takes a texture line of
    // exactly three words (then also a texture of the set) and patch lines of
    // exactly three words.
    QStringList local;
    QStringList& found = faults ? *faults : local;
    bool built = false;     // a texture line the tool builds was read, its patches follow
    bool sizesRead = false; // its width and height are numbers
    qsizetype builtPatches = 0;
    int builtWidth = 0; // as written, beyond what the set's fields hold
    int builtHeight = 0;
    int textureLine = 0;
    // The texture's sizes and patches, once all its lines are read.
    auto finish = [&] {
        if (!built || !sizesRead)
            return;
        for (const QString& fault :
             TextureSizeFaults(set.textures.last().name, builtWidth, builtHeight, builtPatches))
            found << QStringLiteral("line %1: %2").arg(QString::number(textureLine), fault);
    };

    for (qsizetype n = 0; n < lines.size(); ++n) {
        const DefinitionLine& line = lines.at(n);
        const QString meaning = Meaning(line.text);
        if (meaning.isEmpty()) {
            keep(line);
            continue;
        }
        // The tool reads a CR that ends the file as a line end; the set keeps
        // it in the line's text.
        const bool endsInCr = line.end.isEmpty() && line.text.endsWith('\r');
        const QString toolMeaning = endsInCr ? Meaning(line.text.chopped(1)) : meaning;
        const QString where = QStringLiteral("line %1: ").arg(n + 1);
        QStringList problems;
        if (IsAsciiLetter(meaning.at(0).toLatin1())) {
            finish();
            textureLine = static_cast<int>(n + 1);
            const QStringList words = SplitWords(meaning);
            const QStringList toolWords = endsInCr ? SplitWords(toolMeaning) : words;
            built = toolWords.size() == 3;
            inTexture = words.size() >= 3;
            if (!built)
                found << where + QStringLiteral("texture line %1 has %2 words; a texture line "
                                                "holds the name, the width and the height")
                                     .arg(toolWords.at(0), QString::number(toolWords.size()));
            if (!inTexture) {
                keep(line);
                continue;
            }
            SetTexture texture;
            texture.name = words.at(0).left(8);
            texture.width = WordValue(words.at(1));
            texture.height = WordValue(words.at(2));
            texture.block.append({SetTexture::LineKind::Texture, line});
            set.textures.append(texture);
            if (built) {
                builtPatches = 0;
                const bool width = StrictNumber(toolWords.at(1),
                                                QStringLiteral("width of texture ") + texture.name,
                                                &problems, &builtWidth);
                const bool height = StrictNumber(
                    toolWords.at(2), QStringLiteral("height of texture ") + texture.name, &problems,
                    &builtHeight);
                sizesRead = width && height;
            }
        } else if (meaning.at(0) == QLatin1Char('*')) {
            const QStringList words = SplitWords(meaning.mid(1));
            const QStringList toolWords = endsInCr ? SplitWords(toolMeaning.mid(1)) : words;
            if (ToolPatchLine(toolWords, built ? &set.textures.last().name : nullptr, &problems))
                ++builtPatches;
            if (words.size() >= 3 && inTexture) {
                SetPatch patch;
                patch.name = words.at(0).left(8);
                patch.x = WordValue(words.at(1));
                patch.y = WordValue(words.at(2));
                patch.line = line.text;
                patch.lineEnd = line.end;
                set.textures.last().patches.append(patch);
                set.textures.last().block.append({SetTexture::LineKind::Patch, {}});
            } else {
                keep(line);
            }
        } else {
            keep(line);
        }
        for (const QString& problem : problems)
            found << where + problem;
    }
    finish();
    return set;
}

QByteArray TextureSet::format() const
{
    QList<DefinitionLine> out = preamble;
    for (const SetTexture& texture : textures) {
        auto header = [&](const DefinitionLine& old) -> DefinitionLine {
            const std::optional<ReadTexture> read = TextureLineOf(old.text);
            if (read && read->valid && read->name == texture.name && read->width == texture.width &&
                read->height == texture.height)
                return old;
            return {WithComment(FormatTextureLine(texture), old.text),
                    old.end.isEmpty() ? lineEnd : old.end};
        };
        auto patchesFrom = [&](qsizetype first) {
            for (qsizetype i = first; i < texture.patches.size(); ++i)
                out.append(PatchOutput(texture.patches.at(i), lineEnd));
        };
        if (texture.block.isEmpty()) {
            out.append({FormatTextureLine(texture), lineEnd});
            patchesFrom(0);
            continue;
        }
        qsizetype slots = 0;
        for (const SetTexture::BlockLine& line : texture.block)
            slots += line.kind == SetTexture::LineKind::Patch;
        qsizetype slot = 0;
        for (const SetTexture::BlockLine& line : texture.block) {
            switch (line.kind) {
            case SetTexture::LineKind::Texture:
                out.append(header(line.line));
                if (slots == 0)
                    patchesFrom(0);
                break;
            case SetTexture::LineKind::Patch:
                if (slot < texture.patches.size())
                    out.append(PatchOutput(texture.patches.at(slot), lineEnd));
                // Patches beyond the slots follow the last one.
                if (++slot == slots)
                    patchesFrom(slots);
                break;
            case SetTexture::LineKind::Other:
                out.append(line.line);
                break;
            }
        }
    }
    QByteArray data;
    for (qsizetype i = 0; i < out.size(); ++i) {
        data += out.at(i).text;
        // A line that was last in its file and is no longer gets a line end.
        if (!out.at(i).end.isEmpty())
            data += out.at(i).end;
        else if (i + 1 < out.size())
            data += lineEnd;
    }
    return data;
}

bool ReadTextureSet(const QString& path, TextureSet* set, QString* error, QStringList* faults)
{
    QByteArray data;
    if (!ReadWholeFile(path, &data, error))
        return false;
    *set = TextureSet::parse(data, faults);
    return true;
}

bool WriteTextureSetFile(const QString& path, const TextureSet& set, const QString& backup,
                         QString* error)
{
    AtomicFile file(path);
    QString localError;
    QString& message = error ? *error : localError;
    if (!file.open(&message) || !file.write(set.format(), &message))
        return false;
    if (!backup.isEmpty() && QFile::exists(path)) {
        // The previous file becomes the backup only once the new text is safely
        // in the temporary file; the file itself stays until the rename below.
        QString backupError;
        if (!AtomicFile::copy(path, backup, &backupError)) {
            message = QStringLiteral("Cannot write %1: its backup cannot be made (%2)")
                          .arg(path, backupError);
            return false;
        }
    }
    return file.commit(&message);
}

} // namespace winzarv
