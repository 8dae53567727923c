/*
 * Pairs each corpus folder name with the function that runs one input of that folder; the list is
 * built on the first call, and later calls return a reference to that same list.
 */
#include "FuzzEntries.h"

namespace winzarv::fuzz {

const QList<FuzzTarget>& FuzzTargets()
{
    static const QList<FuzzTarget> targets = {
        {"wad", FuzzWad},
        {"wadcheck", FuzzWadCheck},
        {"extractbuild", FuzzExtractBuild},
        {"picture", FuzzPicture},
        {"flat", FuzzFlat},
        {"sound", FuzzSound},
        {"soundfile", FuzzSoundFile},
        {"texturelump", FuzzTextureLump},
        {"mus", FuzzMus},
        {"midi", FuzzMidi},
        {"picturefile", FuzzPictureFile},
        {"png", FuzzPngFile},
        {"directive", FuzzDirective},
        {"texturedefs", FuzzTextureDefs},
        {"settings", FuzzSettings},
        {"level", FuzzLevel},
    };
    return targets;
}

} // namespace winzarv::fuzz
