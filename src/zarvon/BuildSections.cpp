/*
 * Builds the LEVELS, LUMPS, SOUNDS and picture sections of a WAD from the rows of the directive
 * file. Each builder passes its rows to buildRows with a planning callback, which finds the row's
 * entry file, sets the flags of its RowJob and leaves in `work` the function that will read or
 * convert the file. That function gets the job itself as its argument, so path, size and flags
 * must be set while planning. A row without a file ends in missingRow, unless it is skipped or
 * stands for a marker.
 */
#include "wad/WadLayout.h"
#include "zarvon/WadBuild.h"

#include <QFileInfo>

namespace winzarv {

bool WadBuild::buildLevels()
{
    return buildRows(QStringLiteral("LEVELS"), entries(QStringLiteral("LEVELS")),
                     [this](RowJob& job, RowWork* work) {
                         job.path = entryFile(QStringLiteral("LEVELS"), job.entry,
                                              {QStringLiteral(".WAD")}, &job.size);
                         if (job.path.isEmpty())
                             return missingRow(job);
                         *work = [](RowJob& level) { ReadLevel(&level); };
                         return true;
                     });
}

bool WadBuild::buildLumps()
{
    // Settled once before the rows are planned, so every row sees the same answer.
    const bool texturesMakePnames = buildTexturesNow();
    return buildRows(QStringLiteral("LUMPS"), entries(QStringLiteral("LUMPS")),
                     [this, texturesMakePnames](RowJob& job, RowWork* work) {
                         // PNAMES is made with the textures; its listed file only gives the
                         // order of the names.
                         if (job.entry.name == QLatin1String("PNAMES") && texturesMakePnames) {
                             // A skipped row gets neither path nor work, yet planning returns
                             // true: it is not a failure.
                             job.row = RowJob::Row::Skip;
                             return true;
                         }
                         job.path = entryFile(QStringLiteral("LUMPS"), job.entry,
                                              {QStringLiteral(".LMP")}, &job.size);
                         if (job.path.isEmpty())
                             return missingRow(job);
                         job.asItIs = true;
                         *work = [](RowJob& lump) { ReadLump(&lump); };
                         return true;
                     });
}

// The entry's name only chooses the order of the extensions given to entryFile; the extension of
// the file found chooses the reader. DPPISTOL lists .TXT first, but if its file is DPPISTOL.WAV it
// is read as a wave sound.
bool WadBuild::planSound(RowJob& job, RowWork* work)
{
    const DirectiveEntry& entry = job.entry;
    const QStringList waves = SoundExtensions(context_.options().soundFormat);
    const QStringList musics{QStringLiteral(".MUS"), QStringLiteral(".MID")};
    QStringList order;
    if (entry.name.startsWith(QLatin1String("DP")))
        order = QStringList{QStringLiteral(".TXT")} + waves + musics;
    else if (entry.name.startsWith(QLatin1String("D_")) ||
             entry.name.startsWith(QLatin1String("MUS")))
        order = musics + waves + QStringList{QStringLiteral(".TXT")};
    else
        order = waves + musics + QStringList{QStringLiteral(".TXT")};
    job.path = entryFile(QStringLiteral("SOUNDS"), entry, order, &job.size);
    if (job.path.isEmpty())
        return missingRow(job);
    // QFileInfo gives the suffix without its dot and in the file's own case; d_e1m1.mid becomes
    // .MID here, which the list of musics can match.
    const QString suffix = QStringLiteral(".") + QFileInfo(job.path).suffix().toUpper();
    if (suffix == QLatin1String(".TXT"))
        *work = [](RowJob& sound) { ReadPcSpeakerSound(&sound); };
    else if (musics.contains(suffix)) {
        job.asItIs = true;
        *work = [](RowJob& sound) { ReadMusic(&sound); };
    } else
        *work = [](RowJob& sound) { ReadWaveSound(&sound); };
    return true;
}

bool WadBuild::buildSounds()
{
    return buildRows(QStringLiteral("SOUNDS"), entries(QStringLiteral("SOUNDS")),
                     [this](RowJob& job, RowWork* work) { return planSound(job, work); });
}

namespace {

// A row of [PATCHES] or [FLATS] that names a sub-marker of its range
// (P1_START ... P3_END, F1_START ... F3_END) and has no entry file stands for
// that empty marker, written where it stands.

bool IsSubMarker(const QString& section, const QString& name)
{
    // MarkerRange leaves both flags alone when it returns None, so they must start false. P2_START
    // passes in PATCHES but not in FLATS; P_START and PP_START are not nested and fail in both.
    bool start = false;
    bool nested = false;
    const RangeKind range = MarkerRange(name, &start, &nested);
    return nested && ((range == RangeKind::Patches && section == QLatin1String("PATCHES")) ||
                      (range == RangeKind::Flats && section == QLatin1String("FLATS")));
}

} // namespace

bool WadBuild::buildPictures(const QString& section, int bit, const QString& start,
                             const QString& end, bool flat)
{
    // The selection bit holds back only the section's own rows: extra patches are still added
    // below, so PATCHES can be written without being selected.
    QList<DirectiveEntry> list = selected(bit) ? entries(section) : QList<DirectiveEntry>();
    if (section == QLatin1String("PATCHES")) {
        list.append(extraPatches_);
    }
    if (list.isEmpty())
        return true;
    if (!ensurePalette())
        return false;
    // Added only once there are rows and a palette, so an empty section leaves no bare pair of
    // markers.
    if (!start.isEmpty())
        writer_.addMarker(start);
    const Palette* palette = &*palette_;
    const QRgb transparent = context_.options().transparent;
    const QStringList extensions = PictureExtensions(context_.options().pictureFormat);
    const bool built = buildRows(section, list, [&](RowJob& job, RowWork* work) {
        job.path = entryFile(section, job.entry, extensions, &job.size);
        // Must come before the missing file test, which would otherwise take the marker row for a
        // lost picture.
        if (job.path.isEmpty() && IsSubMarker(section, job.entry.name)) {
            job.row = RowJob::Row::Marker;
            return true;
        }
        if (job.path.isEmpty())
            return missingRow(job);
        job.keepPng = NamesPngLump(job.entry);
        job.asItIs = job.keepPng;
        // The palette is copied on the job's thread: its lookups keep a
        // memo. Nothing changes the shared one while the section builds.
        *work = [palette, transparent, flat](RowJob& picture) {
            const Palette own = *palette;
            ConvertPicture(&picture, own, transparent, flat);
        };
        return true;
    });
    if (!built)
        return false;
    if (!end.isEmpty())
        writer_.addMarker(end);
    return true;
}

} // namespace winzarv
