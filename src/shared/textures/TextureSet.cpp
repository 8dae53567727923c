#include "shared/textures/TextureSet.h"

#include "platform/AtomicFile.h"
#include "platform/WholeFile.h"
#include "shared/directive/DirectiveFile.h"

#include <optional>
#include <QFile>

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

TextureSet TextureSet::parse(const QByteArray& data)
{
    TextureSet set;
    QList<DefinitionLine> lines;
    bool endKnown = false;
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
        if (!endKnown && !line.end.isEmpty()) {
            set.lineEnd = line.end;
            endKnown = true;
        }
        lines.append(line);
    }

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
    for (const DefinitionLine& line : lines) {
        if (const std::optional<ReadTexture> texture = TextureLineOf(line.text)) {
            inTexture = texture->valid;
            if (!inTexture) {
                keep(line);
                continue;
            }
            SetTexture t;
            t.name = texture->name;
            t.width = texture->width;
            t.height = texture->height;
            t.block.append({SetTexture::LineKind::Texture, line});
            set.textures.append(t);
            continue;
        }
        std::optional<SetPatch> patch = PatchLineOf(line.text);
        if (patch && inTexture) {
            patch->line = line.text;
            patch->lineEnd = line.end;
            set.textures.last().patches.append(*patch);
            set.textures.last().block.append({SetTexture::LineKind::Patch, {}});
            continue;
        }
        keep(line);
    }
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

bool ReadTextureSet(const QString& path, TextureSet* set, QString* error)
{
    QByteArray data;
    if (!ReadWholeFile(path, &data, error))
        return false;
    *set = TextureSet::parse(data);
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
