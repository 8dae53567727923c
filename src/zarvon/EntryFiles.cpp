#include "zarvon/EntryFiles.h"

#include "shared/services/FileOps.h"
#include "shared/textures/TextureDefinitions.h"
#include "wad/PictureFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <sys/stat.h>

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

bool WriteEntryFile(const QString& path, const QByteArray& bytes, QString* error)
{
    auto fail = [&](const QString& why) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, why);
        return false;
    };
    QTemporaryFile file(QFileInfo(path).absolutePath() + QStringLiteral("/.zarvon-XXXXXX"));
    if (!file.open())
        return fail(file.errorString());
    // Written whole or not at all: flush() fails on a short write, and the
    // size is checked as well.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size())
        return fail(file.errorString());
    // A temporary file is private; the entry file gets the permissions of the
    // file it replaces, or those a new file gets.
    struct stat old;
    const QByteArray target = QFile::encodeName(path);
    mode_t mode = 0;
    if (stat(target.constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(file.handle(), mode) != 0)
        return fail(QString::fromLocal8Bit(strerror(errno)));
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(), target.constData()) != 0)
        return fail(QString::fromLocal8Bit(strerror(errno)));
    file.setAutoRemove(false);
    return true;
}

namespace {

bool WriteImageEntry(const ZarvonContext& context, const QString& path, const QImage& image,
                     QString* error)
{
    const std::optional<QByteArray> bytes =
        EncodePictureFile(image, context.options().pictureFormat, error);
    if (!bytes) {
        *error = QStringLiteral("%1: %2").arg(path, *error);
        return false;
    }
    return WriteEntryFile(path, *bytes, error);
}

} // namespace

bool WritePicture(const ZarvonContext& context, const QString& path, const DoomPicture& picture,
                  const Palette& palette, QString* error)
{
    return WriteImageEntry(context, path,
                           PictureToImage(picture, palette, context.options().transparent), error);
}

bool WriteFlat(const ZarvonContext& context, const QString& path, const QByteArray& flat,
               const Palette& palette, QString* error)
{
    return WriteImageEntry(context, path, FlatToImage(flat, palette), error);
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
