/*
 * Makes the directories for extracted entries and turns decoded entries into the bytes of their
 * files. WritePicture and WriteFlat choose by the pictureFormat option: PNG and BMP are encoded
 * straight from the decoded data and the palette, other formats by way of a QImage. Every branch
 * ends in WriteEntryFile with the data directory as link root. Nothing is kept between calls; a
 * failure comes back as false or an empty string, with the reason in *error.
 */
#include "zarvon/EntryFiles.h"

#include "platform/AtomicFile.h"
#include "platform/FileOps.h"
#include "shared/textures/TextureSet.h"
#include "wad/BmpFile.h"
#include "wad/PictureFile.h"
#include "wad/PngFile.h"

#include <cerrno>
#include <cstring>
#include <QDir>
#include <QFileInfo>

namespace winzarv {

QString MakeDataDir(const ZarvonContext& context, const QString& dir, QString* error)
{
    // Canonical, as is the path compared with it below, so a data directory that is itself reached
    // through a link still matches its own subdirectories.
    const QString root =
        QFileInfo(ExistingPath(context.options().dataDir)).canonicalFilePath();
    // Where it lies, or where the nearest part of it that exists does: the
    // directories made below that part are real ones.
    QString existing = dir;
    // Climbs to the nearest existing parent: for DATA/a/b with only DATA there, it stops at DATA.
    // The second test ends the loop at a path that is its own parent, such as "/".
    while (!QFileInfo(existing).exists() && QFileInfo(existing).path() != existing)
        existing = QFileInfo(existing).path();
    const QString real = QFileInfo(existing).canonicalFilePath();
    // The added slash keeps out siblings that merely share the prefix: with the root /d/data,
    // /d/data/flats passes and /d/data2 does not.
    if (!root.isEmpty() && real != root && !real.startsWith(root + QLatin1Char('/'))) {
        *error = QStringLiteral("%1 is a link that leads out of the data directory (to %2): "
                                "nothing is written through it; remove the link")
                     .arg(existing, real);
        return QString();
    }
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("cannot create the directory %1").arg(dir);
        return QString();
    }
    return dir;
}

QString MakeSectionDir(const ZarvonContext& context, const QString& section, QString* error)
{
    const QString dir = MakeDataDir(context, context.sectionDir(section), error);
    if (dir.isEmpty())
        return QString();
    // What a killed run left there.
    AtomicFile::removeLeftovers(dir);
    // Cleaned only after MakeDataDir has accepted the directory, so no files are removed in one it
    // refused.
    return dir;
}

bool NotMarkedReadOnly(const QString& path, QString* error)
{
    const QFileInfo file(path);
    const QFileInfo directory(file.absolutePath());
    // Tests the owner's permission bit itself, whoever runs the tool. A file that does not exist
    // yet is judged by its directory alone.
    const bool readOnly =
        (file.exists() && !(file.permissions() & QFileDevice::WriteOwner)) ||
        (directory.exists() && !(directory.permissions() & QFileDevice::WriteOwner));
    if (readOnly)
        *error = QStringLiteral("Cannot write %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(EACCES)));
    return !readOnly;
}

bool WriteBytesFile(const QString& path, const QByteArray& bytes, QString* error,
                    const QString& linkRoot)
{
    return AtomicFile::write(path, bytes, error, linkRoot);
}

bool WriteEntryFile(const QString& path, const QByteArray& bytes, QString* error,
                    const QString& linkRoot)
{
    return AtomicFile::writeUnflushed(path, bytes, error, linkRoot);
}

namespace {

bool WriteImageEntry(const ZarvonContext& context, const QString& path, const QImage& image,
                     QString* error, bool* unfit = nullptr)
{
    const std::optional<QByteArray> bytes =
        EncodePictureFile(image, context.options().pictureFormat, error);
    if (!bytes) {
        *error = QStringLiteral("%1: %2").arg(path, *error);
        // Set only when encoding fails. A failed write leaves it alone, and so the extraction can
        // go on after the first but ends on the second.
        if (unfit)
            *unfit = true;
        return false;
    }
    return WriteEntryFile(path, *bytes, error, context.options().dataDir);
}

// A PNG file is made from the picture's indices, not from its colours: the
// palette PNG keeps them exactly, and its grAb chunk the offsets.
bool WritePngEntry(const ZarvonContext& context, const QString& path,
                   const std::optional<QByteArray>& bytes, QString* error)
{
    // The caller encodes while passing the arguments, so *error already holds the encoder's reason
    // here and only gains the path.
    if (!bytes) {
        *error = QStringLiteral("%1: %2").arg(path, *error);
        return false;
    }
    return WriteEntryFile(path, *bytes, error, context.options().dataDir);
}

} // namespace

bool WritePicture(const ZarvonContext& context, const QString& path, const DoomPicture& picture,
                  const Palette& palette, QString* error, bool* unfit)
{
    if (context.options().pictureFormat == PictureFormat::Png)
        return WritePngEntry(context, path, EncodePngPicture(picture, palette, error), error);
    if (context.options().pictureFormat == PictureFormat::Bmp)
        return WriteEntryFile(path,
                              EncodePictureBmp(picture, palette, context.options().transparent),
                              error, context.options().dataDir);
    return WriteImageEntry(context, path,
                           PictureToImage(picture, palette, context.options().transparent), error,
                           unfit);
}

bool WriteFlat(const ZarvonContext& context, const QString& path, const QByteArray& flat,
               const Palette& palette, QString* error)
{
    if (context.options().pictureFormat == PictureFormat::Png)
        return WritePngEntry(context, path, EncodePngFlat(flat, palette, error), error);
    if (context.options().pictureFormat == PictureFormat::Bmp)
        return WriteEntryFile(path, EncodeFlatBmp(flat, palette), error, context.options().dataDir);
    // Passes no unfit pointer, so a flat that fails to encode counts as an ordinary failure.
    return WriteImageEntry(context, path, FlatToImage(flat, palette), error);
}

QByteArray TextureDefinitionText(const QList<TextureLumpEntry>& textures, const QStringList& pnames)
{
    TextureSet set;
    for (const TextureLumpEntry& entry : textures) {
        SetTexture texture;
        texture.name = entry.name;
        texture.width = entry.width;
        texture.height = entry.height;
        // Patches keep their order, as later ones are drawn over earlier ones. The index counts
        // from 0: patch 2 takes the third name of pnames, and one outside the list would break
        // at().
        for (const TexturePatch& patch : entry.patches)
            texture.patches.append(SetPatch{pnames.at(patch.patch), patch.x, patch.y, {}, {}});
        set.textures.append(texture);
    }
    return set.format();
}

} // namespace winzarv
