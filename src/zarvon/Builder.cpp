#include "zarvon/Builder.h"

#include "platform/AtomicFile.h"
#include "platform/ExtractionMark.h"
#include "platform/FileOps.h"
#include "shared/directive/DirectiveFile.h"
#include "shared/textures/TextureSet.h"
#include "wad/PictureFile.h"
#include "wad/PngFile.h"
#include "wad/SoundFile.h"
#include "wad/TextureLump.h"
#include "wad/WadLayout.h"
#include "zarvon/BuildTarget.h"
#include "zarvon/EngineChecks.h"
#include "zarvon/OrderedJobs.h"
#include "zarvon/RowJob.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace winzarv {

namespace {

// Picture and sound file extensions, the chosen one first.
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

QString Upper(const QString& s)
{
    return s.toUpper();
}

class Build
{
public:
    Build(const ZarvonContext& context, const DirectiveDocument& document,
          const QString& directivePath, const QString& targetPath, const QString& writePath)
        : context_(context), document_(document), directivePath_(directivePath),
          targetPath_(targetPath), writePath_(writePath), target_(IdentityOf(targetPath)),
          writer_(context.options().iwad ? WadType::Iwad : WadType::Pwad)
    {
    }

    // Builds the WAD into a temporary file beside the target, entry by
    // entry; commit() then puts it in place.
    bool run();
    bool commit(QString* error) { return writer_.commit(error); }
    int count() const { return writer_.count(); }

private:
    const QList<DirectiveEntry>& entries(const QString& section) const;
    bool selected(int bits) const { return context_.options().selected(bits); }
    bool buildTexturesNow() const;
    // The entry's file in DATA/section: its file part (as written, then
    // with each extension), without regard to case.
    QString entryFile(const QString& section, const DirectiveEntry& entry,
                      const QStringList& extensions, qint64* size = nullptr);
    // Empty, with the build refused, when the file found is the target: the
    // build would write over its own input.
    QString notTarget(const QString& found, const QString& section, const DirectiveEntry& entry);
    // Empty, with the build refused, for a file reached through a link that
    // leads out of the data directory ("LINK (to DESTINATION)").
    QString leadsOut(const QString& link, const QString& section, const DirectiveEntry& entry);
    std::optional<QByteArray> readFile(const QString& path);
    QString missingMessage(const QString& section, const DirectiveEntry& entry) const;
    bool missing(const QString& section, const DirectiveEntry& entry);
    // A row without its file: its error comes in its turn, after those of
    // the rows before it. False when the build is refused already.
    bool missingRow(RowJob& job);
    bool ensurePalette();
    bool namesFit();
    bool filesInside();
    bool offsetsFit();
    void warnUnknownSections();
    void warnTwiceInRange();

    bool buildLevels();
    bool buildLumps();
    bool buildSounds();
    bool planSound(RowJob& job, RowWork* work);
    bool buildTextures();
    bool readTextureSection(const QString& section, QList<SetTexture>* definitions);
    QStringList patchNames(const QList<SetTexture>& all);
    bool findTexturePatches(const QList<SetTexture>& textures);
    // The TEXTURE1/TEXTURE2 lump of a section's definitions; nullopt, with
    // the build refused, when a patch's PNAMES index passes 16 bits.
    std::optional<QByteArray> textureLump(const QString& section,
                                          const QList<SetTexture>& definitions,
                                          const QStringList& names);
    bool buildPictures(const QString& section, int bit, const QString& start, const QString& end,
                       bool flat);
    // Builds the rows of a section. plan() finds a row's file and gives the
    // work that reads and converts it (none for a row complete as it is), or
    // returns false to end the build; the work runs on the tool's thread
    // pool while the next rows are planned, and the results join the WAD in
    // directive order, with their warnings. The first error ends the build.
    bool buildRows(const QString& section, const QList<DirectiveEntry>& rows,
                   const std::function<bool(RowJob&, RowWork*)>& plan);

    // A failed write names the target, not the scratch file it is built in.
    bool fail(const QString& message)
    {
        context_.report().error(QString(message).replace(writePath_, targetPath_));
        return false;
    }
    void warn(const QString& message) { context_.report().warning(message); }

    const ZarvonContext& context_;
    const DirectiveDocument& document_;
    const QString directivePath_;
    const QString targetPath_;
    const QString writePath_; // the target, or where -changes builds the whole WAD
    const std::optional<FileIdentity> target_;
    bool refused_ = false; // an input is the target or lies outside: reported once
    WadWriter writer_;
    std::optional<Palette> palette_;
    QList<DirectiveEntry> extraPatches_; // patches of the textures found in patches/ only
};

const QList<DirectiveEntry>& Build::entries(const QString& section) const
{
    static const QList<DirectiveEntry> none;
    const DirectiveSection* found = document_.section(section);
    return found ? found->entries : none;
}

QString Build::entryFile(const QString& section, const DirectiveEntry& entry,
                         const QStringList& extensions, qint64* size)
{
    const QString part = entry.file.isEmpty() ? entry.name : entry.file;
    QString outside;
    if (QFileInfo(part).suffix().size() > 0) {
        const QString found = context_.findEntryFile(section, part, {QString()}, size, &outside);
        if (!found.isEmpty())
            return notTarget(found, section, entry);
    }
    if (outside.isEmpty()) {
        const QString found = context_.findEntryFile(section, part, extensions, size, &outside);
        if (outside.isEmpty())
            return notTarget(found, section, entry);
    }
    return leadsOut(outside, section, entry);
}

QString Build::leadsOut(const QString& link, const QString& section, const DirectiveEntry& entry)
{
    if (!refused_)
        fail(QStringLiteral("[%1] %2: its file is reached through the link %3, which leads out "
                            "of the data directory; entry files are read from inside it only: "
                            "copy the file in")
                 .arg(section.toUpper(), entry.name, link));
    refused_ = true;
    return QString();
}

QString Build::notTarget(const QString& found, const QString& section, const DirectiveEntry& entry)
{
    if (found.isEmpty() || !target_ || IdentityOf(found) != target_)
        return found;
    if (!refused_)
        fail(QStringLiteral("%1 is the entry file %2 of [%3] %4: the build would write over its "
                            "own input; build into another file")
                 .arg(targetPath_, found, section.toUpper(), entry.name));
    refused_ = true;
    return QString();
}

std::optional<QByteArray> Build::readFile(const QString& path)
{
    QString error;
    std::optional<QByteArray> bytes = ReadWhole(path, &error);
    if (!bytes)
        fail(error);
    return bytes;
}

QString Build::missingMessage(const QString& section, const DirectiveEntry& entry) const
{
    return QStringLiteral("%1 %2: no file %3 in %4")
        .arg(section, entry.name, entry.file.isEmpty() ? entry.name : entry.file,
             context_.sectionDir(section.toLower()));
}

bool Build::missing(const QString& section, const DirectiveEntry& entry)
{
    return !refused_ && fail(missingMessage(section, entry));
}

bool Build::missingRow(RowJob& job)
{
    if (refused_)
        return false;
    job.error = missingMessage(job.section, job.entry);
    return true;
}

bool Build::ensurePalette()
{
    if (palette_)
        return true;
    std::optional<QByteArray> own;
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

bool Build::buildLevels()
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

bool Build::buildTexturesNow() const
{
    return selected(SelectTextures) && (!entries(QStringLiteral("TEXTURE1")).isEmpty() ||
                                        !entries(QStringLiteral("TEXTURE2")).isEmpty());
}

bool Build::buildLumps()
{
    const bool texturesMakePnames = buildTexturesNow();
    return buildRows(QStringLiteral("LUMPS"), entries(QStringLiteral("LUMPS")),
                     [this, texturesMakePnames](RowJob& job, RowWork* work) {
                         // PNAMES is made with the textures; its listed file only gives the
                         // order of the names.
                         if (job.entry.name == QLatin1String("PNAMES") && texturesMakePnames) {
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

bool Build::planSound(RowJob& job, RowWork* work)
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

bool Build::buildSounds()
{
    return buildRows(QStringLiteral("SOUNDS"), entries(QStringLiteral("SOUNDS")),
                     [this](RowJob& job, RowWork* work) { return planSound(job, work); });
}

bool Build::readTextureSection(const QString& section, QList<SetTexture>* definitions)
{
    for (const DirectiveEntry& entry : entries(section)) {
        QString outside;
        const QString found = context_.findEntryFile(QStringLiteral("textures"), entry.file,
                                                     {QString()}, nullptr, &outside);
        const QString path = outside.isEmpty() ? notTarget(found, section, entry)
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
QStringList Build::patchNames(const QList<SetTexture>& all)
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
bool Build::findTexturePatches(const QList<SetTexture>& textures)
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
            const DirectiveEntry probe =
                rowOf.value(name, DirectiveEntry{name, 0, 0, name, false});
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

std::optional<QByteArray> Build::textureLump(const QString& section,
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

bool Build::buildTextures()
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

// A row of [PATCHES] or [FLATS] that names a sub-marker of its range
// (P1_START ... P3_END, F1_START ... F3_END) and has no entry file stands for
// that empty marker, written where it stands.

bool IsSubMarker(const QString& section, const QString& name)
{
    bool start = false;
    bool nested = false;
    const RangeKind range = MarkerRange(name, &start, &nested);
    return nested && ((range == RangeKind::Patches && section == QLatin1String("PATCHES")) ||
                      (range == RangeKind::Flats && section == QLatin1String("FLATS")));
}

bool Build::buildPictures(const QString& section, int bit, const QString& start, const QString& end,
                          bool flat)
{
    QList<DirectiveEntry> list = selected(bit) ? entries(section) : QList<DirectiveEntry>();
    if (section == QLatin1String("PATCHES")) {
        list.append(extraPatches_);
    }
    if (list.isEmpty())
        return true;
    if (!ensurePalette())
        return false;
    if (!start.isEmpty())
        writer_.addMarker(start);
    const Palette* palette = &*palette_;
    const QRgb transparent = context_.options().transparent;
    const QStringList extensions = PictureExtensions(context_.options().pictureFormat);
    const bool built = buildRows(section, list, [&](RowJob& job, RowWork* work) {
        job.path = entryFile(section, job.entry, extensions, &job.size);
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

bool Build::buildRows(const QString& section, const QList<DirectiveEntry>& rows,
                      const std::function<bool(RowJob&, RowWork*)>& plan)
{
    const DirectiveSection* lines = document_.section(section);
    OrderedJobs<RowJob> jobs;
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
        hasEntry = hasEntry || job.row == RowJob::Row::Data;
        // A file larger than a whole WAD can hold is refused before it is
        // read: its offsets would wrap.
        if (work && job.asItIs && job.size > MaxWadSize - WadHeaderSize - WadRecordSize) {
            job.error = QStringLiteral("%1: %2 holds %3 bytes, more than a WAD can hold (its "
                                       "offsets and sizes are signed 32-bit numbers, at most %4)")
                            .arg(job.where(), job.path, QString::number(job.size),
                                 QString::number(MaxWadSize));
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
        jobs.run(
            [job = std::move(job), work = std::move(work)]() mutable {
                work(job);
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

// Entry names hold at most 8 characters; a longer one would be cut and
// could clash with another.
bool Build::namesFit()
{
    for (const DirectiveSection& section : document_.sections) {
        if (section.name.startsWith(QLatin1String("TEXTURE")))
            continue;
        for (qsizetype i = 0; i < section.entries.size(); ++i) {
            const QString& name = section.entries.at(i).name;
            if (name.size() > 8)
                return fail(
                    QStringLiteral("[%1] line %2: entry name %3 is longer than 8 characters")
                        .arg(section.name, QString::number(section.lineNumbers.value(i)),
                             MessageWord(name)));
            // A WAD name holds bytes: Latin-1 characters, each as its byte.
            if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() > 0xFF; }))
                return fail(QStringLiteral("[%1] line %2: entry name %3 holds a character that is "
                                           "not one byte (write it as \\xHH in a quoted name)")
                                .arg(section.name, QString::number(section.lineNumbers.value(i)),
                                     MessageWord(name)));
        }
    }
    return true;
}

// Entry files are found inside the data directory only: a directive file
// comes with other people's data directories, and a row must not pull a file
// from elsewhere (a key, a document) into the WAD. Links the user made inside
// the data directory are followed.
bool Build::filesInside()
{
    for (const DirectiveSection& section : document_.sections) {
        if (!WadSections().contains(section.name))
            continue;
        for (qsizetype i = 0; i < section.entries.size(); ++i) {
            const DirectiveEntry& entry = section.entries.at(i);
            const QString part = entry.file.isEmpty() ? entry.name : entry.file;
            if (FilePartLeavesData(part))
                return fail(QStringLiteral("[%1] line %2: entry %3 names the file %4, outside the "
                                           "data directory; entry files are found in its "
                                           "sub-directories only")
                                .arg(section.name, QString::number(section.lineNumbers.value(i)),
                                     MessageWord(entry.name), MessageWord(part)));
        }
    }
    return true;
}

// The rows' faults the directive reader found: a name a WAD cannot hold (a
// control byte), or a number beyond the 16 bits of a picture's offsets,
// which would be written cut or wrapped.
bool Build::offsetsFit()
{
    bool fit = true;
    for (const DirectiveSection& section : document_.sections) {
        if (!WadSections().contains(section.name))
            continue;
        for (const QString& fault : section.faults)
            fit = fail(QStringLiteral("%1 [%2] %3").arg(directivePath_, section.name, fault));
    }
    return fit;
}

// A name twice in the sprites, patches or flats: the engine takes one of
// them, and the other is never seen.
void Build::warnTwiceInRange()
{
    for (const QString& name :
         {QStringLiteral("SPRITES"), QStringLiteral("PATCHES"), QStringLiteral("FLATS")}) {
        const DirectiveSection* section = document_.section(name);
        if (!section)
            continue;
        QHash<QString, int> seen; // name -> line of its first row
        for (qsizetype i = 0; i < section->entries.size(); ++i) {
            const DirectiveEntry& entry = section->entries.at(i);
            if (IsMarkerName(entry.name))
                continue;
            const int line = section->lineNumbers.value(i);
            const auto first = seen.constFind(entry.name);
            if (first == seen.cend())
                seen.insert(entry.name, line);
            else
                warn(QStringLiteral("[%1] line %2: %3 stands twice in the range (also line %4); "
                                    "the engine takes one of them")
                         .arg(name, QString::number(line), MessageWord(entry.name),
                              QString::number(*first)));
        }
    }
}

// A misspelt header ([LUMP]) would drop its entries without a word.
void Build::warnUnknownSections()
{
    for (const DirectiveSection& section : document_.sections) {
        if (!WadSections().contains(section.name))
            warn(QStringLiteral("section [%1] is not a section of a WAD; its %2 entries are "
                                "not built")
                     .arg(MessageWord(section.name), QString::number(section.entries.size())));
    }
}

bool Build::run()
{
    warnUnknownSections();
    warnTwiceInRange();
    if (!namesFit() || !offsetsFit() || !filesInside())
        return false;
    QString error;
    // The whole build of -changes is scratch, read once and removed: only
    // the target it gives is flushed.
    writer_.setFlush(writePath_ == targetPath_);
    if (!writer_.open(writePath_, &error))
        return fail(error);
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
    return built && !refused_;
}

} // namespace

namespace {

bool IsIwadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == "IWAD";
}

// The engine check of the PWAD written (an IWAD is a game of its own): what
// makes the engines stop and what they draw wrong, each a warning, since the
// WAD is written and may be mended.
void WarnOfEngines(const ZarvonContext& context, const QString& target)
{
    if (context.options().iwad)
        return;
    QString error;
    const std::optional<WadFile> built = WadFile::fromFile(target, &error);
    if (!built)
        return;
    const CheckFindings findings =
        EngineChecks(*built, ClassifyWad(*built), context.mainWad(false), context.options().engine);
    for (const QString& fault : findings.faults)
        context.report().warning(QStringLiteral("engine check: %1").arg(fault));
    for (const QString& warning : findings.warnings)
        context.report().warning(QStringLiteral("engine check: %1").arg(warning));
}

} // namespace

bool BuildWad(const ZarvonContext& context, const QString& wadinfo, const QString& target)
{
    Report& report = context.report();
    const QString dataDir = context.existingDataDir();
    if (dataDir.isEmpty())
        return false;
    if (const QString unfinished = UnfinishedExtraction(dataDir); !unfinished.isEmpty()) {
        report.error(unfinished);
        return false;
    }
    const QString directivePath = ExistingPath(wadinfo);
    if (directivePath.isEmpty()) {
        report.error(QStringLiteral("%1: no such directive file").arg(wadinfo));
        return false;
    }
    DirectiveDocument document;
    QString error;
    if (!ReadDirectiveFile(directivePath, &document, &error)) {
        report.error(error);
        return false;
    }
    // Sections without a single row read build an empty WAD: a file that was
    // not read as it was meant (its line ends, its text encoding) must not
    // pass as a build that succeeded.
    if (!document.sections.isEmpty() && document.rowCount() == 0) {
        report.error(QStringLiteral("%1 has %2 and no entry row in them: nothing to build")
                         .arg(directivePath,
                              document.sections.size() == 1
                                  ? QStringLiteral("a section")
                                  : QStringLiteral("%1 sections").arg(document.sections.size())));
        return false;
    }
    const QString targetPath = PathForWrite(target);
    // A name that ends in "/" or names a directory is no WAD to write: said
    // so before the build starts, not as an odd failure of its last rename.
    if (target.endsWith(QLatin1Char('/')) || QFileInfo(targetPath).isDir()) {
        report.error(QStringLiteral("Cannot write %1: Is a directory").arg(target));
        return false;
    }
    const std::optional<FileIdentity> targetIdentity = IdentityOf(targetPath);
    if (targetIdentity && IdentityOf(directivePath) == targetIdentity) {
        report.error(QStringLiteral("%1 is the directive file %2: the build would write over its "
                                    "own input; build into another file")
                         .arg(target, directivePath));
        return false;
    }
    const QString mainPath = context.mainWadPath();
    if (targetIdentity && IdentityOf(mainPath) == targetIdentity) {
        report.error(QStringLiteral("%1 is the main WAD; build into another file").arg(target));
        return false;
    }
    if (targetIdentity && !context.options().iwad && IsIwadFile(targetPath)) {
        report.error(QStringLiteral("%1 is an IWAD, a game's own WAD: a PWAD build does not "
                                    "replace it. To build over it on purpose, delete it first "
                                    "or build an IWAD (-iwad)")
                         .arg(target));
        return false;
    }
    AtomicFile::removeLeftovers(QFileInfo(targetPath).absolutePath());
    report.progress(QStringLiteral("Building %1 from %2").arg(targetPath, directivePath));
    BuildTarget forEngine(context, targetPath);
    if (!forEngine.prepare())
        return false;
    report.beginPhase("build", WadRowCount(document));
    Build build(context, document, directivePath, targetPath, forEngine.fullBuildPath());
    if (!build.run() || !build.commit(&error)) {
        if (!error.isEmpty())
            report.error(error.replace(forEngine.fullBuildPath(), targetPath));
        return false;
    }
    int count = build.count();
    if (!forEngine.finish(&count))
        return false;
    report.endPhase();
    WarnOfEngines(context, targetPath);
    report.entriesWritten(count);
    report.progress(
        QStringLiteral("%1 written: %2 entries").arg(targetPath, QString::number(count)));
    return true;
}

} // namespace winzarv
