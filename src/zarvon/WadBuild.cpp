/*
 * Builds one WAD by going through the sections of a directive document in a fixed order and
 * handing their entries to a single writer. run() makes its checks, opens the writer and builds
 * the sections; commit() is a separate call that must follow. buildRows() plans rows on the
 * calling thread, queues their reading and conversion as jobs, and appends the results in row
 * order. Errors go to the report, and refused_ remembers an input that must not be used, so that
 * it is reported once and the run still ends false.
 */
#include "zarvon/WadBuild.h"

#include "platform/FileOps.h"
#include "wad/PngFile.h"
#include "wad/WadLayout.h"
#include "zarvon/OrderedJobs.h"

#include <algorithm>
#include <QFileInfo>

namespace winzarv {

// The chosen format leads and the others keep their order: Gif gives Gif, Bmp, Ppm, Png.
QStringList PictureExtensions(PictureFormat first)
{
    QStringList list{PictureExtension(first)};
    for (PictureFormat format :
         {PictureFormat::Bmp, PictureFormat::Gif, PictureFormat::Ppm, PictureFormat::Png}) {
        if (format != first)
            list << PictureExtension(format);
    }
    return list;
}

QStringList SoundExtensions(SoundFormat first)
{
    QStringList list{SoundExtension(first)};
    for (SoundFormat format : {SoundFormat::Wav, SoundFormat::Au, SoundFormat::Voc}) {
        if (format != first)
            list << SoundExtension(format);
    }
    return list;
}

const QList<DirectiveEntry>& WadBuild::entries(const QString& section) const
{
    // Static, because the function returns a reference and an absent section needs an empty list
    // that outlives the call.
    static const QList<DirectiveEntry> none;
    const DirectiveSection* found = document_.section(section);
    return found ? found->entries : none;
}

QString WadBuild::entryFile(const QString& section, const DirectiveEntry& entry,
                            const QStringList& extensions, qint64* size)
{
    const QString part = entry.file.isEmpty() ? entry.name : entry.file;
    QString outside;
    FileIdentity identity;
    // A part with a suffix, such as TROOA1.PNG, is first looked for as written, and with the
    // extensions added when that finds nothing. A link that leads out in the first search skips
    // the second. An empty result means either not found or refused; refused_ tells them apart.
    if (QFileInfo(part).suffix().size() > 0) {
        const QString found =
            context_.findEntryFile(section, part, {QString()}, size, &outside, &identity);
        if (!found.isEmpty())
            return notTarget(found, identity, section, entry);
    }
    if (outside.isEmpty()) {
        const QString found =
            context_.findEntryFile(section, part, extensions, size, &outside, &identity);
        if (outside.isEmpty())
            return notTarget(found, identity, section, entry);
    }
    return leadsOut(outside, section, entry);
}

QString WadBuild::leadsOut(const QString& link, const QString& section, const DirectiveEntry& entry)
{
    if (!refused_)
        fail(QStringLiteral("[%1] %2: its file is reached through the link %3, which leads out "
                            "of the data directory; entry files are read from inside it only: "
                            "copy the file in")
                 .arg(section.toUpper(), entry.name, link));
    // Besides silencing further refusals, this keeps missing() and missingRow() from reporting the
    // same row as a missing file.
    refused_ = true;
    return QString();
}

QString WadBuild::notTarget(const QString& found, const FileIdentity& identity,
                            const QString& section, const DirectiveEntry& entry)
{
    // Compares identities, not paths. Without an identity for the target nothing can match, and
    // the file is accepted.
    if (found.isEmpty() || !target_ || identity != *target_)
        return found;
    if (!refused_)
        fail(QStringLiteral("%1 is the entry file %2 of [%3] %4: the build would write over its "
                            "own input; build into another file")
                 .arg(targetPath_, found, section.toUpper(), entry.name));
    refused_ = true;
    return QString();
}

std::optional<QByteArray> WadBuild::readFile(const QString& path)
{
    QString error;
    std::optional<QByteArray> bytes = ReadWhole(path, &error);
    if (!bytes)
        fail(error);
    return bytes;
}

QString WadBuild::missingMessage(const QString& section, const DirectiveEntry& entry) const
{
    return QStringLiteral("%1 %2: no file %3 in %4")
        .arg(section, entry.name, entry.file.isEmpty() ? entry.name : entry.file,
             context_.sectionDir(section.toLower()));
}

bool WadBuild::missing(const QString& section, const DirectiveEntry& entry)
{
    // The result is false in both cases, since fail() returns false; refused_ just decides whether
    // a message is added.
    return !refused_ && fail(missingMessage(section, entry));
}

bool WadBuild::missingRow(RowJob& job)
{
    if (refused_)
        return false;
    // Kept in the job instead of reported now: rows planned earlier may still be running, and
    // their errors come first.
    job.error = missingMessage(job.section, job.entry);
    return true;
}

bool WadBuild::ensurePalette()
{
    // Made once per build, by the first caller that needs it, and kept for the later sections.
    if (palette_)
        return true;
    std::optional<QByteArray> own;
    // The loop goes on after a match, so of several PLAYPAL rows the last one read supplies the
    // bytes.
    for (const DirectiveEntry& entry : entries(QStringLiteral("LUMPS"))) {
        if (entry.name == QLatin1String("PLAYPAL")) {
            const QString path =
                entryFile(QStringLiteral("LUMPS"), entry, {QStringLiteral(".LMP")});
            if (!path.isEmpty())
                own = readFile(path);
        }
    }
    if (refused_)
        return false;
    palette_ = context_.paletteFromBytes(own);
    return palette_.has_value();
}

bool WadBuild::buildRows(const QString& section, const QList<DirectiveEntry>& rows,
                         const std::function<bool(RowJob&, RowWork*)>& plan)
{
    const DirectiveSection* lines = document_.section(section);
    OrderedJobs<RowJob> jobs;
    // Runs on the calling thread, one job at a time in row order; the jobs themselves never touch
    // the writer or the report. A row's warnings come out before its error.
    auto place = [this](const RowJob& job) {
        for (const QString& warning : job.warnings)
            warn(warning);
        switch (job.row) {
        case RowJob::Row::Skip:
            return true;
        case RowJob::Row::Marker:
            writer_.addMarker(job.entry.name);
            return true;
        case RowJob::Row::Repeat:
            writer_.addRepeat(job.entry.name);
            return true;
        case RowJob::Row::Data:
            break;
        }
        if (!job.error.isEmpty())
            return fail(job.error);
        writer_.add(job.entry.name, job.data);
        for (const auto& [name, data] : job.following)
            writer_.add(name, data);
        context_.report().step();
        return !writer_.failed();
    };
    bool hasEntry = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        while (jobs.full()) {
            if (!place(jobs.takeNext()))
                return false;
        }
        RowJob job;
        job.entry = rows.at(i);
        job.section = section;
        if (lines && i < lines->entries.size())
            job.line = lines->lineNumbers.value(i);
        if (job.entry.repeat && hasEntry) {
            job.row = RowJob::Row::Repeat;
            jobs.ready(std::move(job));
            continue;
        }
        // A repeat mark on the first entry has nothing to repeat: that entry
        // is built from its file, as any other.
        if (job.entry.repeat)
            job.warnings << QStringLiteral("%1: the first entry of its section has nothing to "
                                           "repeat")
                                .arg(job.entry.name);
        RowWork work;
        if (!plan(job, &work))
            return false;
        // Markers and skipped rows do not count: a repeat mark after nothing but those still has
        // no data to share.
        hasEntry = hasEntry || job.row == RowJob::Row::Data;
        // A file larger than a whole WAD can hold is refused before it is
        // read: its offsets would wrap.
        if (work && job.asItIs && job.size > MaxWadSize - WadHeaderSize - WadRecordSize) {
            job.error = QStringLiteral("%1: %2 holds %3 bytes, more than a WAD can hold (its "
                                       "offsets and sizes are signed 32-bit numbers, at most %4)")
                            .arg(job.where(), job.path, QString::number(job.size),
                                 QString::number(MaxWadSize));
            // Without work the job is queued as ready, and place() reports its error when its turn
            // comes.
            work = nullptr;
        }
        if (!work) {
            jobs.ready(std::move(job));
            continue;
        }
        // A picture weighs what it takes decoded, with what it is converted
        // to: a small PNG file can hold a big picture.
        const qint64 weight = job.path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)
                                  ? std::max(job.size, 2 * PngDecodedBytes(job.path))
                                  : job.size;
        // A PNG file of 3000 bytes for which PngDecodedBytes gives 64000 weighs 128000; a file of
        // another kind weighs its size.
        jobs.run(
            [job = std::move(job), work = std::move(work)]() mutable {
                work(job);
                // The move is spelled out because a captured variable would otherwise be copied on
                // return, with all its data.
                return std::move(job);
            },
            weight);
    }
    while (!jobs.empty()) {
        if (!place(jobs.takeNext()))
            return false;
    }
    return true;
}

bool WadBuild::run()
{
    warnUnknownSections();
    warnTwiceInRange();
    // These checks come before the writer is opened, so a directive file that breaks a rule ends
    // the build with no output begun.
    if (!namesFit() || !offsetsFit() || !filesInside())
        return false;
    QString error;
    // The whole build of -changes is scratch, read once and removed: only
    // the target it gives is flushed.
    writer_.setFlush(writePath_ == targetPath_);
    if (!writer_.open(writePath_, &error))
        return fail(error);
    // The order of the calls is the order of the entries in the WAD, and the first section that
    // fails stops the rest. buildTextures() and buildPictures() are called whatever is selected;
    // the latter gets its selection bit as an argument.
    const bool built =
        (!selected(SelectLevels) || buildLevels()) && (!selected(SelectLumps) || buildLumps()) &&
        buildTextures() && (!selected(SelectSounds) || buildSounds()) &&
        buildPictures(QStringLiteral("GRAPHICS"), SelectGraphics, QString(), QString(), false) &&
        buildPictures(QStringLiteral("SPRITES"), SelectSprites, QStringLiteral("S_START"),
                      QStringLiteral("S_END"), false) &&
        buildPictures(QStringLiteral("PATCHES"), SelectPatches, QStringLiteral("P_START"),
                      QStringLiteral("P_END"), false) &&
        buildPictures(QStringLiteral("FLATS"), SelectFlats, QStringLiteral("F_START"),
                      QStringLiteral("F_END"), true);
    // A failed write of the WAD (a full disk, a file-size limit, a WAD past
    // the format's size), in whichever section it came, ends the build with
    // its reason.
    if (writer_.failed())
        return fail(writer_.error());
    // refused_ is tested as well because entryFile() signals a refusal just by an empty path,
    // which a section may pass over.
    return built && !refused_;
}

} // namespace winzarv
