/*
 * Reads PNAMES, TEXTURE1 and TEXTURE2 of two WADs into texture sets, merges the sets by upper-case
 * texture name and encodes the three lumps anew. The source is read first, and without texture
 * lists in it the merge stays inactive and the base is not looked at. Otherwise the source's patch
 * indices are moved to a patch name table that starts as the base's PNAMES and only grows, so the
 * base textures that remain need no change. The result holds encoded bytes and counts; placing
 * them in a directory is up to the caller.
 */
#include "inplace/TextureMerge.h"

#include "wad/TextureLump.h"

#include <QHash>
#include <QSet>

namespace winzarv {

namespace {

// Texture patches hold an int16 index: PNAMES numbers 0 to 32767.
constexpr int kMaxPatchNames = MaxPatchIndex + 1;

struct TextureSet
{
    QStringList patchNames;
    bool hasPatchNames = false;
    bool hasTexture1 = false;
    bool hasTexture2 = false;
    QList<TextureLumpEntry> texture1;
    QList<TextureLumpEntry> texture2;
};

// A WAD without the list is no error: *present becomes false and *list stays as it was. A list
// without PNAMES is one, since its patch indices would refer to nothing.
bool ReadList(const WadFile& wad, const QString& name, const TextureSet& set,
              QList<TextureLumpEntry>* list, bool* present, QString* error)
{
    const std::optional<QByteArray> data = wad.find(name);
    *present = data.has_value();
    if (!data)
        return true;
    if (!set.hasPatchNames) {
        *error = QStringLiteral("%1 has no PNAMES").arg(name);
        return false;
    }
    std::optional<QList<TextureLumpEntry>> textures =
        DecodeTextureLump(*data, int(set.patchNames.size()), error);
    if (!textures) {
        *error = QStringLiteral("%1: %2").arg(name, *error);
        return false;
    }
    *list = *textures;
    return true;
}

// PNAMES has to be read before the lists, because ReadList checks hasPatchNames and passes the
// number of names to the decoder.
bool ReadTextureSet(const WadFile& wad, TextureSet* set, QString* error)
{
    if (const std::optional<QByteArray> names = wad.find(QStringLiteral("PNAMES"))) {
        std::optional<QStringList> decoded = DecodePatchNames(*names, error);
        if (!decoded)
            return false;
        set->patchNames = *decoded;
        set->hasPatchNames = true;
    }
    return ReadList(wad, QStringLiteral("TEXTURE1"), *set, &set->texture1, &set->hasTexture1,
                    error) &&
           ReadList(wad, QStringLiteral("TEXTURE2"), *set, &set->texture2, &set->hasTexture2,
                    error);
}

// PNAMES grown by the patch names the source's textures use.
class PatchNameTable
{
public:
    explicit PatchNameTable(const QStringList& names) : names_(names)
    {
        // Goes backwards so that the first of several equal names wins: for A, B, a the key A is
        // set to 2 and then overwritten with 0. names_ keeps the duplicates, or the indices after
        // them would shift.
        for (int i = int(names_.size()) - 1; i >= 0; --i)
            index_.insert(names_[i].toUpper(), i);
    }

    // Returns the index of a name regardless of case, appending it in upper case when it is new.
    // The table may grow past the int16 range here; MergeTextureLists checks the size once all the
    // names are in.
    int indexOf(const QString& name)
    {
        const QString key = name.toUpper();
        auto found = index_.constFind(key);
        if (found != index_.constEnd())
            return *found;
        names_.append(key);
        index_.insert(key, int(names_.size()) - 1);
        ++added_;
        return int(names_.size()) - 1;
    }

    const QStringList& names() const { return names_; }
    int added() const { return added_; }

private:
    QStringList names_;
    QHash<QString, int> index_;
    int added_ = 0;
};

struct SourceTexture
{
    TextureLumpEntry texture;
    bool fromTexture2 = false;
};

// The source's textures with their patches in the new PNAMES; the first
// definition of a name counts, as the engines search TEXTURE1 first.
QList<SourceTexture> RemapSource(const TextureSet& source, PatchNameTable* table)
{
    QList<SourceTexture> textures;
    QSet<QString> seen;
    for (bool second : {false, true}) {
        // Each texture is taken by value, so the remapping leaves the source set untouched.
        // Patches of a skipped duplicate never reach the table and add no names to PNAMES.
        for (TextureLumpEntry texture : second ? source.texture2 : source.texture1) {
            if (seen.contains(texture.name.toUpper()))
                continue;
            seen.insert(texture.name.toUpper());
            for (TexturePatch& patch : texture.patches)
                patch.patch = table->indexOf(source.patchNames.at(patch.patch));
            textures.append(SourceTexture{texture, second});
        }
    }
    return textures;
}

void WarnMissingPatches(const WadFile& base, const WadFile& source, const PatchNameTable& table,
                        int oldCount, const QString& sourceName, QStringList* warnings)
{
    // Starts at the first added name, so gaps the base already had aren't reported. A missing
    // patch gives a warning and doesn't stop the merge.
    for (int i = oldCount; i < int(table.names().size()); ++i) {
        const QString& name = table.names()[i];
        if (base.indexOf(name) < 0 && source.indexOf(name) < 0)
            warnings->append(QStringLiteral("Patch %1 of a texture of %2 is in neither WAD")
                                 .arg(name, sourceName));
    }
}

} // namespace

// Every name other than PNAMES and TEXTURE2 yields the TEXTURE1 data, so callers should ask for
// these three only.
QByteArray TextureMerge::dataFor(const QString& name) const
{
    if (name.compare(QLatin1String("PNAMES"), Qt::CaseInsensitive) == 0)
        return patchNames;
    if (name.compare(QLatin1String("TEXTURE2"), Qt::CaseInsensitive) == 0)
        return texture2;
    return texture1;
}

bool MergeTextureLists(const WadFile& base, const WadFile& source, const QString& sourceName,
                       TextureMerge* merge, QStringList* warnings, QString* error)
{
    *merge = TextureMerge();
    TextureSet oldSet;
    TextureSet newSet;
    if (!ReadTextureSet(source, &newSet, error))
        return false;
    if (!newSet.hasTexture1 && !newSet.hasTexture2) {
        if (newSet.hasPatchNames)
            warnings->append(QStringLiteral("PNAMES of %1 left out: it has no TEXTURE1 or "
                                            "TEXTURE2 to go with it")
                                 .arg(sourceName));
        return true;
    }
    // The main WAD's lists are read only when the source brings textures.
    if (!ReadTextureSet(base, &oldSet, error))
        return false;
    PatchNameTable table(oldSet.patchNames);
    const QList<SourceTexture> incoming = RemapSource(newSet, &table);
    if (table.names().size() > kMaxPatchNames) {
        *error = QStringLiteral("The merged textures use %1 patch names, more than %2")
                     .arg(QString::number(table.names().size()), QString::number(kMaxPatchNames));
        return false;
    }
    WarnMissingPatches(base, source, table, int(oldSet.patchNames.size()), sourceName, warnings);

    // RemapSource lets each name through once, so every name has exactly one position.
    QHash<QString, int> position; // of each source texture in `incoming`
    for (int i = 0; i < int(incoming.size()); ++i)
        position.insert(incoming[i].texture.name.toUpper(), i);
    QSet<int> used;
    // Overwrites a texture in its old slot, which keeps the order of the list. A name that occurs
    // twice in the base is replaced both times, but the set counts it once.
    auto replace = [&](QList<TextureLumpEntry>& list) {
        for (TextureLumpEntry& texture : list) {
            const int i = position.value(texture.name.toUpper(), -1);
            if (i >= 0) {
                texture = incoming[i].texture;
                used.insert(i);
            }
        }
    };
    QList<TextureLumpEntry> texture1 = oldSet.texture1;
    QList<TextureLumpEntry> texture2 = oldSet.texture2;
    replace(texture1);
    replace(texture2);
    merge->replaced = int(used.size());
    merge->hasTexture1 = oldSet.hasTexture1 || newSet.hasTexture1;
    // A base with only TEXTURE1 doesn't gain a TEXTURE2: the source's TEXTURE2 textures are then
    // appended to TEXTURE1. If the base has neither list, the source's own split is kept.
    merge->hasTexture2 = oldSet.hasTexture2 || (newSet.hasTexture2 && !oldSet.hasTexture1);
    for (int i = 0; i < int(incoming.size()); ++i) {
        if (used.contains(i))
            continue;
        // No texture ends up in a list flagged as absent: one from TEXTURE2 falls back to TEXTURE1
        // only when the base has a TEXTURE1, and one from TEXTURE1 means that the source has that
        // list.
        const bool second = incoming[i].fromTexture2 && merge->hasTexture2;
        (second ? texture2 : texture1).append(incoming[i].texture);
        ++merge->added;
    }
    merge->active = true;
    // Encoded last, after the remapping has added every name the textures refer to.
    merge->patchNames = EncodePatchNames(table.names());
    merge->texture1 = EncodeTextureLump(texture1);
    merge->texture2 = EncodeTextureLump(texture2);
    merge->patchNamesAdded = table.added();
    return true;
}

} // namespace winzarv
