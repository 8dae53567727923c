#include "wad/TextureLump.h"
#include "zarvon/WadBuild.h"

#include <QHash>
#include <QSet>

namespace winzarv {

namespace {

QString Upper(const QString& s)
{
    return s.toUpper();
}

} // namespace

bool WadBuild::buildTexturesNow() const
{
    return selected(SelectTextures) && (!entries(QStringLiteral("TEXTURE1")).isEmpty() ||
                                        !entries(QStringLiteral("TEXTURE2")).isEmpty());
}

bool WadBuild::readTextureSection(const QString& section, QList<SetTexture>* definitions)
{
    for (const DirectiveEntry& entry : entries(section)) {
        QString outside;
        FileIdentity identity;
        const QString found = context_.findEntryFile(QStringLiteral("textures"), entry.file,
                                                     {QString()}, nullptr, &outside, &identity);
        const QString path = outside.isEmpty() ? notTarget(found, identity, section, entry)
                                               : leadsOut(outside, section, entry);
        if (path.isEmpty())
            return missing(section, entry);
        TextureSet read;
        QStringList faults;
        QString error;
        if (!ReadTextureSet(path, &read, &error, &faults))
            return fail(QStringLiteral("%1: %2").arg(path, error));
        // A number the lump's 16-bit fields cannot hold would be written
        // wrapped: each is an error, and nothing is built.
        for (const QString& fault : faults)
            fail(QStringLiteral("%1 %2").arg(path, fault));
        if (!faults.isEmpty())
            return false;
        *definitions += read.textures;
    }
    return true;
}

// PNAMES: the names of the listed PNAMES lump first (so an extracted WAD
// keeps its order and its unused names), then every other patch the
// textures use, in order of first use.
QStringList WadBuild::patchNames(const QList<SetTexture>& all)
{
    QStringList names;
    for (const DirectiveEntry& entry : entries(QStringLiteral("LUMPS"))) {
        if (entry.name != QLatin1String("PNAMES"))
            continue;
        const QString path = entryFile(QStringLiteral("LUMPS"), entry, {QStringLiteral(".LMP")});
        QString error;
        if (const std::optional<QByteArray> data = path.isEmpty() ? std::nullopt : readFile(path)) {
            if (const std::optional<QStringList> listed = DecodePatchNames(*data, &error))
                names = *listed;
            else
                warn(QStringLiteral("PNAMES %1: %2; its order is not kept").arg(path, error));
        }
    }
    QSet<QString> known(names.cbegin(), names.cend());
    for (const SetTexture& texture : all) {
        for (const SetPatch& patch : texture.patches) {
            const QString name = Upper(patch.name);
            if (!known.contains(name)) {
                known.insert(name);
                names << name;
            }
        }
    }
    return names;
}

// Every patch of the textures must be found: in [PATCHES] (when patches are
// built), else as a file in patches/ (then added between P_START and
// P_END), else in the main WAD. A patch added so keeps what its row of
// [PATCHES] gives (offsets, file part), as it would were patches built;
// of two rows of one name, the last, the one the engine would find.
bool WadBuild::findTexturePatches(const QList<SetTexture>& textures)
{
    QSet<QString> inSection;
    QHash<QString, DirectiveEntry> rowOf;
    for (const DirectiveEntry& entry : entries(QStringLiteral("PATCHES"))) {
        if (selected(SelectPatches))
            inSection.insert(entry.name);
        else if (!entry.repeat)
            rowOf.insert(Upper(entry.name), entry);
    }
    const WadFile* main = context_.mainWad(false);
    // The main WAD's names, and the patches already found: textures share
    // their patches, and each is looked up once.
    QSet<QString> inMain;
    if (main) {
        for (const WadEntry& entry : main->entries())
            inMain.insert(Upper(entry.name));
    }
    QSet<QString> found;
    QSet<QString> seen;
    for (const SetTexture& texture : textures) {
        const QString textureName = Upper(texture.name);
        if (seen.contains(textureName))
            warn(QStringLiteral("texture %1 is defined twice").arg(textureName));
        if (textureName.size() > 8)
            warn(QStringLiteral("texture name %1 is cut to 8 characters").arg(textureName));
        seen.insert(textureName);
        for (const SetPatch& patch : texture.patches) {
            const QString name = Upper(patch.name);
            if (inSection.contains(name) || found.contains(name))
                continue;
            const DirectiveEntry probe = rowOf.value(name, DirectiveEntry{name, 0, 0, name, false});
            const QStringList extensions = PictureExtensions(context_.options().pictureFormat);
            if (!entryFile(QStringLiteral("PATCHES"), probe, extensions).isEmpty()) {
                extraPatches_ << probe;
                found.insert(name);
            } else if (refused_) {
                return false;
            } else if (inMain.contains(name)) {
                found.insert(name);
            } else {
                return fail(QStringLiteral("patch %1 of texture %2 is in neither patches/ nor the "
                                           "main WAD")
                                .arg(name, textureName));
            }
        }
    }
    return true;
}

std::optional<QByteArray> WadBuild::textureLump(const QString& section,
                                                const QList<SetTexture>& definitions,
                                                const QStringList& names)
{
    QHash<QString, int> indexOf;
    for (int i = 0; i < names.size(); ++i)
        indexOf.insert(names.at(i), i);
    QList<TextureLumpEntry> textures;
    for (const SetTexture& definition : definitions) {
        TextureLumpEntry texture{
            Upper(definition.name).left(8), 0, definition.width, definition.height, {}};
        for (const SetPatch& patch : definition.patches) {
            const int index = indexOf.value(Upper(patch.name));
            // A texture names its patches by a signed 16-bit index.
            if (index > MaxPatchIndex) {
                QStringList files;
                for (const DirectiveEntry& entry : entries(section))
                    files << entry.file;
                fail(QStringLiteral("[%1] %2: its textures use %3 patches with those before "
                                    "them in PNAMES; a texture list can name at most %4 (patch "
                                    "%5 of texture %6 would be number %7)")
                         .arg(section, files.join(QLatin1String(", ")),
                              QString::number(names.size()), QString::number(MaxPatchIndex + 1),
                              Upper(patch.name), texture.name, QString::number(index + 1)));
                return std::nullopt;
            }
            texture.patches.append(TexturePatch{patch.x, patch.y, index});
        }
        textures.append(texture);
    }
    return EncodeTextureLump(textures);
}

bool WadBuild::buildTextures()
{
    if (!buildTexturesNow())
        return true;
    QList<SetTexture> first;
    QList<SetTexture> second;
    if (!readTextureSection(QStringLiteral("TEXTURE1"), &first) ||
        !readTextureSection(QStringLiteral("TEXTURE2"), &second) ||
        !findTexturePatches(first + second))
        return false;
    const QStringList names = patchNames(first + second);
    if (refused_)
        return false;
    std::optional<QByteArray> lumps[2];
    for (int i = 0; i < 2; ++i) {
        const QString section = i == 0 ? QStringLiteral("TEXTURE1") : QStringLiteral("TEXTURE2");
        if (entries(section).isEmpty())
            continue;
        lumps[i] = textureLump(section, i == 0 ? first : second, names);
        if (!lumps[i])
            return false;
    }
    if (lumps[0])
        writer_.add(QStringLiteral("TEXTURE1"), *lumps[0]);
    if (lumps[1])
        writer_.add(QStringLiteral("TEXTURE2"), *lumps[1]);
    writer_.add(QStringLiteral("PNAMES"), EncodePatchNames(names));
    return true;
}

} // namespace winzarv
