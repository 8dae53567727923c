#pragma once
// What every operation of the tool works with: the options, the report, the
// data directory's section sub-directories and the game's main WAD.

#include "platform/FileOps.h"
#include "shared/directive/DirectiveFile.h"
#include "wad/Palette.h"
#include "wad/WadFile.h"
#include "zarvon/Report.h"
#include "zarvon/ZarvonOptions.h"

#include <optional>
#include <QHash>
#include <QString>
#include <QStringList>

namespace winzarv {

// The game's main WAD in the game directory (FindGameWad: DOOM.WAD,
// DOOM2.WAD, HERETIC.WAD, HERETIC1.WAD, then Freedoom's freedoom2.wad and
// freedoom1.wad, without regard to case); empty when there is none.
QString FindMainWad(const QString& doomDir);

// The existing WAD file a command line names, looked up without regard to
// case; empty, with "PATH: no such WAD file" reported, when there is none.
QString ExistingWadFile(Report& report, const QString& path);

class ZarvonContext
{
public:
    ZarvonContext(const ZarvonOptions& options, Report& report) : options_(options), report_(report)
    {
    }

    const ZarvonOptions& options() const { return options_; }
    Report& report() const { return report_; }

    // The data directory as it exists (any case); empty, with "DIR: no such
    // data directory" reported, when there is none.
    QString existingDataDir() const;
    // DATA/section, as it exists (any case) or as it will be created.
    QString sectionDir(const QString& section) const;
    // An entry file looked for.
    struct Found
    {
        QString path; // empty when nothing of that name exists
        bool isFile = false;
        qint64 size = 0;
        bool link = false; // path is a link (to isFile's file)
        FileIdentity identity; // of isFile's file (the link followed)
    };
    // The existing file DATA/section/base + one of the extensions, tried in
    // order, without regard to case, and its size in *size; empty when none
    // exists. A file reached through a link that leads out of the data
    // directory (the file's own link, or its directory's) is not taken: empty,
    // with *outside set to "LINK (to DESTINATION)". A directive file comes with
    // other people's data directories, and must not pull a file from
    // elsewhere into the WAD. *identity becomes the found file's, as
    // IdentityOf gives it.
    QString findEntryFile(const QString& section, const QString& base,
                          const QStringList& extensions, qint64* size = nullptr,
                          QString* outside = nullptr, FileIdentity* identity = nullptr) const;

    // The main WAD, read once. nullopt (and an error reported when
    // `required`) when there is none or it cannot be read.
    const WadFile* mainWad(bool required) const;
    QString mainWadPath() const { return FindMainWad(options_.doomDir); }
    // The palette: PLAYPAL of `own` when it has one, else the main WAD's.
    // nullopt with an error reported when neither has one.
    std::optional<Palette> palette(const WadFile* own) const;
    std::optional<Palette> paletteFromBytes(const std::optional<QByteArray>& playpal) const;

private:
    // dir/name as ExistingPath finds it, for a name without a "/" in a
    // directory that exists, with what stat(2) says of it; each directory is
    // listed once per run, since a build looks up thousands of entries and a
    // name in another case, or a missed extension, would otherwise list the
    // whole directory each time.
    Found existingIn(const QString& dir, const QString& name) const;

    const ZarvonOptions& options_;
    Report& report_;
    // Per directory: each name under its case-folded form (the first in name
    // order where names differ only in case, as ExistingPath picks).
    mutable QHash<QString, QHash<QString, QString>> listings_;
    // Section name to its directory as it exists (only those found).
    mutable QHash<QString, QString> sectionDirs_;
    // Where path really lies, when it lies outside the data directory;
    // empty when inside.
    QString leadsOut(const QString& path) const;
    mutable std::optional<QString> dataRoot_;     // the data directory without links
    mutable QHash<QString, QString> outsideDirs_; // section directory to leadsOut's answer
    mutable bool mainLoaded_ = false;
    mutable std::optional<WadFile> main_;
    mutable QString mainError_;
};

// The rows of the document's WAD sections: what a build goes through.
qint64 WadRowCount(const DirectiveDocument& document);


} // namespace winzarv
