#pragma once
// Merging the texture lists of two WADs by texture name: the source's
// definition of a name replaces the old one where it stands, its other
// textures are added, and PNAMES is rebuilt (the old patch names keep their
// indices, the source's new ones follow) with the source's patch indices
// remapped to it.

#include "wad/WadFile.h"

#include <QByteArray>
#include <QStringList>

namespace winzarv {

struct TextureMerge
{
    bool active = false; // the source has texture lists
    QByteArray patchNames;
    QByteArray texture1;
    QByteArray texture2;
    bool hasTexture1 = false;
    bool hasTexture2 = false;
    int replaced = 0;
    int added = 0;
    int patchNamesAdded = 0;

    // The new data of PNAMES, TEXTURE1 or TEXTURE2.
    QByteArray dataFor(const QString& name) const;
};

// False with a message when a texture list or PNAMES of either WAD cannot be
// read. `sourceName` names the source in warnings.
bool MergeTextureLists(const WadFile& base, const WadFile& source, const QString& sourceName,
                       TextureMerge* merge, QStringList* warnings, QString* error);

} // namespace winzarv
