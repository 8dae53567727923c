/*
 * Composes the textures of one WAD, the named one or the main one, and writes them as PNG files
 * under the data directory. The texture lists and PNAMES are decoded first; then each texture's
 * patches are looked up on the calling thread through a cache, while composing, encoding and
 * writing run as queued jobs. Results are taken back in texture order. A missing patch, a repeated
 * name or an oversized texture costs a warning; a list that does not decode, a failed write or a
 * WAD read error makes the result false.
 */
#include "zarvon/TexturePictures.h"

#include "platform/FileOps.h"
#include "wad/PictureFile.h"
#include "wad/PngFile.h"
#include "wad/TextureComposition.h"
#include "wad/TextureLump.h"
#include "zarvon/DirectoryNames.h"
#include "zarvon/EntryFiles.h"
#include "zarvon/Extractor.h"
#include "zarvon/OrderedJobs.h"

#include <memory>
#include <QDir>
#include <QHash>
#include <QSet>

namespace winzarv {

namespace {

// Patches by name, each read and decoded once: textures share them.
class PatchSource
{
public:
    // Keeps references to the WADs, the palette and the context, so all of them must outlive this
    // object. `main` may be null.
    PatchSource(const WadFile& wad, const WadFile* main, const Palette& palette,
                const ZarvonContext& context)
        : wad_(wad), main_(main), palette_(palette), context_(context)
    {
    }

    // Null, warned once for the patch, when neither WAD has a picture of
    // that name.
    const DoomPicture* find(const QString& name, const QString& texture)
    {
        // Upper case, so that spellings of a name that differ in case share one slot of the table.
        const QString key = name.toUpper();
        auto found = patches_.find(key);
        if (found == patches_.end()) {
            std::optional<DoomPicture> picture = read(key, texture);
            // A failed read is stored too, as a null pointer: the next texture that asks for the
            // patch finds the slot filled, and neither reads nor warns again. The warning
            // therefore names the texture that asked first.
            found = patches_.insert(
                key, picture ? std::make_shared<const DoomPicture>(std::move(*picture)) : nullptr);
        }
        return found->get();
    }

private:
    std::optional<DoomPicture> read(const QString& name, const QString& texture)
    {
        // The WAD's own entry wins over one of the same name in the main WAD.
        std::optional<QByteArray> data = wad_.find(name);
        if (!data && main_)
            data = main_->find(name);
        if (!data) {
            context_.report().warning(
                QStringLiteral("texture %1: patch %2 is in neither the WAD nor the main WAD; "
                               "the texture is drawn without it")
                    .arg(texture, name));
            return std::nullopt;
        }
        QString error;
        std::optional<DoomPicture> picture;
        // The source ports also take PNG patches.
        if (IsPngData(*data)) {
            // When the PNG does not decode, `picture` stays empty and the warning below covers it
            // together with the game's own format.
            if (const std::optional<PngImage> png = DecodePng(*data, &error))
                picture = ImageToPicture(PngWithGamePalette(*png, palette_), palette_,
                                         context_.options().transparent, 0, 0);
        } else {
            picture = DecodePicture(*data, &error);
        }
        if (!picture)
            context_.report().warning(QStringLiteral("texture %1: patch %2 does not decode (%3); "
                                                     "the texture is drawn without it")
                                          .arg(texture, name, error));
        return picture;
    }

    const WadFile& wad_;
    const WadFile* main_;
    const Palette& palette_;
    const ZarvonContext& context_;
    // Held apart from the table, so that what find() gave stays put.
    QHash<QString, std::shared_ptr<const DoomPicture>> patches_;
};

} // namespace

bool WriteTexturePictures(const ZarvonContext& context, const QString& wadPath)
{
    Report& report = context.report();
    if (context.existingDataDir().isEmpty())
        return false;
    // A null main WAD ends the run when no WAD was named. With a named WAD it just takes away the
    // fallback for PNAMES and patches.
    const WadFile* main = context.mainWad(wadPath.isEmpty());
    std::optional<WadFile> named;
    if (!wadPath.isEmpty()) {
        const QString path = ExistingWadFile(report, wadPath);
        if (path.isEmpty())
            return false;
        QString error;
        named = WadFile::fromFile(path, &error);
        if (!named) {
            report.error(error);
            return false;
        }
    } else if (!main) {
        return false;
    }
    // Refers to either `named` or `*main`, so `named` must not be reset or reassigned below.
    const WadFile& wad = named ? *named : *main;
    const QString wadName = wadPath.isEmpty() ? QStringLiteral("the main WAD") : wadPath;

    QString error;
    std::optional<QByteArray> pnamesData = wad.find(QStringLiteral("PNAMES"));
    if (!pnamesData && main)
        pnamesData = main->find(QStringLiteral("PNAMES"));
    if (!pnamesData) {
        report.error(QStringLiteral("%1 has no PNAMES, nor has the main WAD").arg(wadName));
        return false;
    }
    const std::optional<QStringList> pnames = DecodePatchNames(*pnamesData, &error);
    if (!pnames) {
        report.error(QStringLiteral("PNAMES: %1").arg(error));
        return false;
    }
    QList<TextureLumpEntry> textures;
    // TEXTURE1 comes first, which decides the duplicates: of a name found in both lists, the
    // TEXTURE1 definition is met first. A missing list is passed over, but one that does not
    // decode ends the run before any file is written.
    for (const QString& list : {QStringLiteral("TEXTURE1"), QStringLiteral("TEXTURE2")}) {
        const std::optional<QByteArray> data = wad.find(list);
        if (!data)
            continue;
        const std::optional<QList<TextureLumpEntry>> decoded =
            DecodeTextureLump(*data, static_cast<int>(pnames->size()), &error);
        if (!decoded) {
            report.error(QStringLiteral("%1 %2: %3").arg(wadName, list, error));
            return false;
        }
        textures += *decoded;
    }
    if (textures.isEmpty()) {
        report.error(QStringLiteral("%1 has no TEXTURE1 or TEXTURE2").arg(wadName));
        return false;
    }
    const std::optional<Palette> palette = context.palette(&wad);
    if (!palette)
        return false;

    // As an extraction writes: a linked directory that leads out of the data
    // directory is refused, a file's link that does is replaced by the file.
    const QString textureDir = MakeSectionDir(context, QStringLiteral("textures"), &error);
    // When the section directory could not be made, MakeDataDir is not called, so `error` still
    // holds the first reason.
    const QString dir =
        textureDir.isEmpty()
            ? QString()
            : MakeDataDir(context, PathForWrite(QDir(textureDir).filePath(QStringLiteral("png"))),
                          &error);
    if (dir.isEmpty()) {
        report.error(error);
        return false;
    }
    const QString dataDir = context.options().dataDir;
    PatchSource patches(wad, main, *palette, context);
    DirectoryNames files(dir);
    QSet<QString> written;
    // The patches are read here, in the textures' order; each texture is
    // composed, compressed and written on the pool, its error taken in that
    // order. Declared after the patches, which the jobs still use until
    // they are done.
    OrderedJobs<QString> jobs;
    // Takes the oldest job's result and reports its failure. False tells the caller to stop, so no
    // later result is reported.
    const auto takeOne = [&] {
        const QString failure = jobs.takeNext();
        if (!failure.isEmpty())
            report.error(failure);
        return failure.isEmpty();
    };
    for (const TextureLumpEntry& texture : textures) {
        // The engines draw the first texture of a name.
        if (written.contains(texture.name)) {
            report.warning(QStringLiteral("texture %1 is defined twice; the first is written")
                               .arg(texture.name));
            continue;
        }
        if (!TextureFitsPicture(texture.width, texture.height)) {
            // The name is not noted as written here, so a later definition of the same name that
            // fits is still written.
            report.warning(TextureTooLargeText(texture.name, texture.width, texture.height));
            continue;
        }
        QList<PlacedPatch> placed;
        // A patch that could not be had stays in the list as a null pointer. The pointers belong
        // to `patches`; the job copies the list, not the pictures.
        for (const TexturePatch& patch : texture.patches)
            placed.append({patches.find(pnames->at(patch.patch), texture.name), patch.x, patch.y});
        const QString path =
            files.pathForWrite(SafeFilePart(texture.name) + QStringLiteral(".PNG"));
        const Palette* colours = &*palette;
        // The weight is the pixel count, widened to 64 bits before the multiplication: a texture
        // of 256 by 128 weighs 32768.
        jobs.run(
            [texture, placed, path, colours, dataDir] {
                const DoomPicture picture = ComposeTexture(texture.width, texture.height, placed);
                QString failure;
                const std::optional<QByteArray> png =
                    EncodePngPicture(picture, *colours, &failure);
                // An empty string means success to takeOne, so a failure that came without a
                // reason gets a general message instead.
                if (!png || !WriteEntryFile(path, *png, &failure, dataDir))
                    return failure.isEmpty() ? QStringLiteral("Cannot write %1").arg(path)
                                             : failure;
                return QString();
            },
            qint64(texture.width) * texture.height);
        written.insert(texture.name);
        // Results are taken as soon as the queue is full, which limits how many finished and
        // waiting jobs pile up.
        while (jobs.full())
            if (!takeOne())
                return false;
    }
    while (!jobs.empty())
        if (!takeOne())
            return false;
    // Read errors of the WADs are asked for after the last job, so the run can still return false
    // here although its files have been written.
    for (const QString& failure : {wad.readError(), main ? main->readError() : QString()}) {
        if (!failure.isEmpty()) {
            report.error(failure);
            return false;
        }
    }
    report.progress(
        QStringLiteral("%1 textures written in %2").arg(QString::number(written.size()), dir));
    return true;
}

} // namespace winzarv
