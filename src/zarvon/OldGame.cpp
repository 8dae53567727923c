/*
 * Exports two things from the main WAD: its texture lists as text files, and the patches its
 * PNAMES names as picture files. Both exports begin with the same helper, which finds the WAD and
 * decodes PNAMES, and they make their directory only after that. A failure that ends an export
 * makes it return false, and files written before it stay; a patch that is missing or broken costs
 * only a warning.
 */
#include "zarvon/OldGame.h"

#include "platform/FileOps.h"
#include "wad/Picture.h"
#include "wad/TextureLump.h"
#include "zarvon/DirectoryNames.h"
#include "zarvon/EntryFiles.h"
#include "zarvon/Extractor.h"

#include <QDir>

namespace winzarv {

namespace {

// The main WAD and its PNAMES, which the old game's textures and patches
// come from; null, reported, when the data directory, the WAD or a usable
// PNAMES is missing.
const WadFile* MainWithPatchNames(const ZarvonContext& context, QStringList* pnames)
{
    if (context.existingDataDir().isEmpty())
        return nullptr;
    const WadFile* main = context.mainWad(true);
    if (!main)
        return nullptr;
    const std::optional<QByteArray> data = main->find(QStringLiteral("PNAMES"));
    // The text for a missing lump is set beforehand. DecodePatchNames gets the same string for its
    // own reason, so the one report below serves both cases.
    QString error = QStringLiteral("the main WAD has no PNAMES");
    const std::optional<QStringList> names = data ? DecodePatchNames(*data, &error) : std::nullopt;
    if (!names) {
        context.report().error(QStringLiteral("main WAD: %1").arg(error));
        return nullptr;
    }
    *pnames = *names;
    return main;
}

} // namespace

bool ExtractOldTextures(const ZarvonContext& context)
{
    QStringList pnames;
    const WadFile* main = MainWithPatchNames(context, &pnames);
    if (!main)
        return false;
    QString error;
    int written = 0;
    // The texts are gathered before anything is written: with a good TEXTURE1 and a TEXTURE2 that
    // does not decode, the export ends with no directory or file made.
    QList<QPair<QString, QByteArray>> files;
    for (int n : {1, 2}) {
        const QString list = QStringLiteral("TEXTURE%1").arg(n);
        const std::optional<QByteArray> data = main->find(list);
        if (!data)
            continue;
        const std::optional<QList<TextureLumpEntry>> textures =
            DecodeTextureLump(*data, static_cast<int>(pnames.size()), &error);
        if (!textures) {
            context.report().error(QStringLiteral("main WAD %1: %2").arg(list, error));
            return false;
        }
        files.append(qMakePair(QStringLiteral("OLDTEX%1.TXT").arg(n),
                               TextureDefinitionText(*textures, pnames)));
        context.report().progress(
            QStringLiteral("%1: %2 textures").arg(list, QString::number(textures->size())));
    }
    // This counts lists, not textures: a WAD with TEXTURE1 alone passes and gives OLDTEX1.TXT
    // only.
    if (files.isEmpty()) {
        context.report().error(QStringLiteral("the main WAD has no TEXTURE1 or TEXTURE2"));
        return false;
    }
    const QString dir = MakeSectionDir(context, QStringLiteral("textures"), &error);
    if (dir.isEmpty()) {
        context.report().error(error);
        return false;
    }
    for (const auto& [name, bytes] : files) {
        if (!WriteBytesFile(PathForWrite(QDir(dir).filePath(name)), bytes, &error)) {
            context.report().error(error);
            return false;
        }
        ++written;
    }
    context.report().progress(
        QStringLiteral("%1 texture file(s) written in %2").arg(QString::number(written), dir));
    return true;
}

bool ExtractOldPatches(const ZarvonContext& context)
{
    QStringList pnames;
    const WadFile* main = MainWithPatchNames(context, &pnames);
    if (!main)
        return false;
    // Taken before the directory is made, so that a missing palette leaves no empty oldpatch
    // behind.
    const std::optional<Palette> palette = context.palette(main);
    if (!palette)
        return false;
    QString error;
    const QString dir = MakeSectionDir(context, QStringLiteral("oldpatch"), &error);
    if (dir.isEmpty()) {
        context.report().error(error);
        return false;
    }
    const QString extension = PictureExtension(context.options().pictureFormat);
    DirectoryNames names(dir);
    int written = 0;
    // A name that the list holds twice is looked up, written and counted twice.
    for (const QString& name : pnames) {
        const std::optional<QByteArray> data = main->find(name);
        if (!data) {
            context.report().warning(
                QStringLiteral("patch %1 of PNAMES is not in the main WAD").arg(name));
            continue;
        }
        const std::optional<DoomPicture> picture = DecodePicture(*data, &error);
        if (!picture) {
            context.report().warning(
                QStringLiteral("patch %1 does not decode: %2").arg(name, error));
            continue;
        }
        // The name comes from the WAD, so it goes through SafeFilePart before it becomes part of a
        // path. A failed write ends the export, unlike a patch that cannot be read.
        if (!WritePicture(context, names.pathForWrite(SafeFilePart(name) + extension), *picture,
                          *palette, &error)) {
            context.report().error(error);
            return false;
        }
        ++written;
    }
    // With 350 names of which 2 gave a warning, this says 348 and the export still succeeds.
    context.report().progress(
        QStringLiteral("%1 patches written in %2").arg(QString::number(written), dir));
    return true;
}

} // namespace winzarv
