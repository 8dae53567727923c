/*
 * Turns names into existing files below the data directory and in the game directory, and supplies
 * the main WAD and a palette. findEntryFile() finds a section's directory, asks existingIn() for
 * the file in any case and leadsOut() whether links take it elsewhere; paletteFromBytes() falls
 * back on mainWad(). The const methods fill mutable caches that last as long as the context, so a
 * change on disk after the first look may go unseen. Failures come back as an empty string, a null
 * pointer or nullopt.
 */
#include "zarvon/ZarvonContext.h"

#include "platform/FileOps.h"
#include "platform/GameDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace winzarv {

namespace {

// A name folded code point by code point, as QString's comparison without
// regard to case folds it.
QString FoldedName(const QString& name)
{
    QString folded;
    folded.reserve(name.size());
    // toUcs4() joins surrogate pairs, so a character beyond U+FFFF is folded whole; its halves
    // alone have no case. "Doom.WAD" and "DOOM.wad" both give "doom.wad".
    for (const uint point : name.toUcs4())
        folded += QChar::fromUcs4(QChar::toCaseFolded(char32_t(point)));
    return folded;
}

} // namespace

QString FindMainWad(const QString& doomDir)
{
    return FindGameWad(doomDir).path;
}

QString ExistingWadFile(Report& report, const QString& path)
{
    const QString found = ExistingPath(path);
    if (found.isEmpty() || !QFileInfo(found).isFile()) {
        report.error(QStringLiteral("%1: no such WAD file").arg(path));
        return QString();
    }
    return found;
}

QString ZarvonContext::existingDataDir() const
{
    const QString dir = ExistingPath(options_.dataDir);
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
        report_.error(QStringLiteral("%1: no such data directory").arg(options_.dataDir));
        return QString();
    }
    return dir;
}

QString ZarvonContext::sectionDir(const QString& section) const
{
    return PathForWrite(QDir(options_.dataDir).filePath(section));
}

QString ZarvonContext::leadsOut(const QString& path) const
{
    // An optional, so that a root that came out empty still counts as worked out.
    if (!dataRoot_)
        dataRoot_ = QFileInfo(ExistingPath(options_.dataDir)).canonicalFilePath();
    const QString real = QFileInfo(path).canonicalFilePath();
    // The slash matters: with the root /data, /data2/x begins with "/data" but not with "/data/",
    // and so lies outside. The root itself has no slash after it and is compared on its own.
    if (real.isEmpty() || dataRoot_->isEmpty() || real == *dataRoot_ ||
        real.startsWith(*dataRoot_ + QLatin1Char('/')))
        return QString();
    return real;
}

QString ZarvonContext::findEntryFile(const QString& section, const QString& base,
                                     const QStringList& extensions, qint64* size,
                                     QString* outside, FileIdentity* identity) const
{
    // A build looks up thousands of entry files in a few section
    // directories: each is found (in any case), and where it leads looked
    // at, once.
    auto known = sectionDirs_.constFind(section);
    if (known == sectionDirs_.constEnd()) {
        const QString found = ExistingPath(QDir(options_.dataDir).filePath(section));
        if (found.isEmpty())
            return QString();
        known = sectionDirs_.insert(section, found);
    }
    const QString dir = *known;
    for (const QString& extension : extensions) {
        const Found found = existingIn(dir, base + extension);
        // A directory or a dangling link of that name does not end the search; the next extension
        // gets its turn.
        if (!found.isFile)
            continue;
        // A file that is no link, named in its section's directory, lies
        // where that directory does.
        QString real;
        if (!(base + extension).contains(QLatin1Char('/'))) {
            auto out = outsideDirs_.constFind(dir);
            if (out == outsideDirs_.constEnd())
                out = outsideDirs_.insert(dir, leadsOut(dir));
            if (!out->isEmpty()) {
                if (outside)
                    *outside = QStringLiteral("%1 (to %2)").arg(dir, *out);
                return QString();
            }
            if (found.link)
                real = leadsOut(found.path);
        } else {
            real = leadsOut(found.path);
        }
        // A refused file ends the search, even if a later extension would name one inside the data
        // directory.
        if (!real.isEmpty()) {
            if (outside)
                *outside = QStringLiteral("%1 (to %2)").arg(found.path, real);
            return QString();
        }
        // *size and *identity are written only for a file that is returned, *outside only for a
        // refused one. A caller that tells missing from refused needs an empty *outside
        // beforehand.
        if (size)
            *size = found.size;
        if (identity)
            *identity = found.identity;
        return found.path;
    }
    return QString();
}

namespace {

// A path and what stat(2) says of it: a link is followed, and a dangling
// one is there (it takes the name) but no file.
ZarvonContext::Found Status(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info
    {
    };
    if (::lstat(name.constData(), &info) != 0)
        return {};
    // What lstat(2) says of a file that is no link is what stat(2) says.
    const bool link = S_ISLNK(info.st_mode);
    // link was taken from the lstat() result before this call overwrites info with what the link
    // points to.
    if (link && ::stat(name.constData(), &info) != 0)
        return {path, false, 0, true, {}};
    return {path, S_ISREG(info.st_mode), static_cast<qint64>(info.st_size), link,
            FileIdentity{info.st_dev, info.st_ino}};
}

} // namespace

ZarvonContext::Found ZarvonContext::existingIn(const QString& dir, const QString& name) const
{
    const QString exact = QDir(dir).filePath(name);
    // The listing below holds plain entry names without "." and "..", so it cannot answer for
    // these; ExistingPath() does.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String("..")) {
        const QString existing = ExistingPath(QDir(dir).filePath(name));
        return existing.isEmpty() ? Found() : Status(existing);
    }
    // The exact spelling wins over others and needs no listing.
    if (Found found = Status(exact); !found.path.isEmpty())
        return found;
    auto listing = listings_.find(dir);
    if (listing == listings_.end()) {
        QHash<QString, QString> names;
        const QStringList entries = QDir(dir).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& entry : entries) {
            const QString key = FoldedName(entry);
            // Entries come sorted, so of IMP.BMP and Imp.bmp, both under imp.bmp, the first stays.
            if (!names.contains(key))
                names.insert(key, entry);
        }
        listing = listings_.insert(dir, names);
    }
    const QString match = listing->value(FoldedName(name));
    // Status is asked anew, so a file gone since the listing was made gives an empty Found.
    return match.isEmpty() ? Found() : Status(QDir(dir).filePath(match));
}

const WadFile* ZarvonContext::mainWad(bool required) const
{
    if (!mainLoaded_) {
        // Set before the attempt, so that a failed load is not repeated; mainError_ keeps the
        // reason for a later call with `required`.
        mainLoaded_ = true;
        const QString path = mainWadPath();
        if (path.isEmpty()) {
            mainError_ = options_.doomDir.isEmpty()
                             ? QStringLiteral("no game directory given (-doom)")
                             : QStringLiteral("no DOOM.WAD, DOOM2.WAD, HERETIC.WAD, HERETIC1.WAD, "
                                              "freedoom2.wad or freedoom1.wad in %1")
                                   .arg(options_.doomDir);
        } else {
            QString error;
            main_ = WadFile::fromFile(path, &error);
            if (!main_)
                mainError_ = QStringLiteral("main WAD: %1").arg(error);
        }
    }
    if (!main_ && required)
        report_.error(mainError_);
    // Points into this context's main_, so it must not outlive the context.
    return main_ ? &*main_ : nullptr;
}

std::optional<Palette>
ZarvonContext::paletteFromBytes(const std::optional<QByteArray>& playpal) const
{
    QString error;
    if (playpal) {
        std::optional<Palette> palette = Palette::fromPlaypal(*playpal, &error);
        if (palette)
            return palette;
    }
    // mainWad(false) reports nothing itself, so failing to get a palette from either source gives
    // one error, at the end. What was wrong with playpal goes unmentioned when the main WAD's
    // palette serves.
    const WadFile* main = mainWad(false);
    if (main) {
        if (const std::optional<QByteArray> data = main->find(QStringLiteral("PLAYPAL"))) {
            std::optional<Palette> palette = Palette::fromPlaypal(*data, &error);
            if (palette)
                return palette;
        }
    }
    report_.error(error.isEmpty() ? QStringLiteral("no palette: neither the WAD nor a main WAD "
                                                   "(-doom) has a PLAYPAL")
                                  : QStringLiteral("no usable palette: %1").arg(error));
    return std::nullopt;
}

std::optional<Palette> ZarvonContext::palette(const WadFile* own) const
{
    return paletteFromBytes(own ? own->find(QStringLiteral("PLAYPAL")) : std::nullopt);
}

qint64 WadRowCount(const DirectiveDocument& document)
{
    qint64 rows = 0;
    for (const DirectiveSection& section : document.sections) {
        // Sections of 3 and 5 rows that WadSections() contains and one of 4 that it does not give
        // 8.
        if (WadSections().contains(section.name))
            rows += section.entries.size();
    }
    return rows;
}

} // namespace winzarv
