#pragma once
// File names compared without regard to case, as DOS did: the program's
// settings, directive files and the user's habits name "DOOM2.WAD" for a
// file that Linux stores as "doom2.wad".

#include <QString>

namespace winzarv {

class CaseInsensitivePath
{
public:
    // The existing file or directory the path names: the exact path when it
    // exists, else the path whose components each match the given ones
    // without regard to case (an exact component wins over another spelling).
    // Empty when there is none. A relative path stays relative.
    static QString existing(const QString& path);

    // The path to write: the existing file whose name differs only in case,
    // else the path as given, its directory part looked up without regard to
    // case so that the file goes beside its siblings.
    static QString forWrite(const QString& path);
};

} // namespace winzarv
