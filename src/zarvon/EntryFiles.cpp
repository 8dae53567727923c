#include "zarvon/EntryFiles.h"

#include "shared/services/FileOps.h"
#include "shared/textures/TextureDefinitions.h"
#include "wad/PictureFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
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
    // A named temporary file of its own: QSaveFile and QTemporaryFile start
    // from an unnamed one (O_TMPFILE), which on ext4 costs more than all the
    // rest of an extraction of an IWAD.
    const QString temporary = QStringLiteral("%1/.zarvon-%2-%3.tmp")
                                  .arg(QFileInfo(path).absolutePath())
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(QRandomGenerator::global()->generate64(), 0, 16);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    auto failRemoving = [&](const QString& why) {
        file.close();
        QFile::remove(temporary);
        return fail(why);
    };
    // Unbuffered: a short write (full disk, file-size limit) shows in the count.
    if (file.write(bytes) != bytes.size())
        return failRemoving(file.errorString());
    // The entry file gets the permissions of the file it replaces, or those a
    // new file gets (the temporary file already has the latter).
    const QByteArray target = QFile::encodeName(path);
    struct stat old;
    if (stat(target.constData(), &old) == 0 && fchmod(file.handle(), old.st_mode & 07777) != 0)
        return failRemoving(QString::fromLocal8Bit(strerror(errno)));
    file.close();
    if (std::rename(QFile::encodeName(temporary).constData(), target.constData()) != 0) {
        const QString why = QString::fromLocal8Bit(strerror(errno));
        QFile::remove(temporary);
        return fail(why);
    }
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
