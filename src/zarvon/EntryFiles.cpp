#include "zarvon/EntryFiles.h"

#include "shared/services/FileOps.h"
#include "shared/textures/TextureDefinitions.h"
#include "wad/PictureFile.h"

#include <QDir>
#include <QSaveFile>

namespace winzarv {

QString MakeSectionDir(const ZarvonContext& context, const QString& section, QString* error)
{
    const QString dir = context.sectionDir(section);
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("cannot create the directory %1").arg(dir);
        return QString();
    }
    return dir;
}

bool WriteBytesFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool WritePicture(const ZarvonContext& context, const QString& path, const DoomPicture& picture,
                  const Palette& palette, QString* error)
{
    const QImage image = PictureToImage(picture, palette, context.options().transparent);
    return WritePictureFile(path, image, context.options().pictureFormat, error);
}

bool WriteFlat(const ZarvonContext& context, const QString& path, const QByteArray& flat,
               const Palette& palette, QString* error)
{
    return WritePictureFile(path, FlatToImage(flat, palette), context.options().pictureFormat,
                            error);
}

QByteArray TextureDefinitionText(const QList<TextureLumpEntry>& textures, const QStringList& pnames)
{
    QList<TextureDefinition> definitions;
    for (const TextureLumpEntry& texture : textures) {
        TextureDefinition definition{texture.name, texture.width, texture.height, {}};
        for (const TexturePatch& patch : texture.patches)
            definition.patches.append(DecodedPatch{pnames.at(patch.patch), patch.x, patch.y});
        definitions.append(definition);
    }
    return FormatTextureDefinitions(FromDefinitions(definitions));
}

} // namespace winzarv
