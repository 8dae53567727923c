#include "zarvon/Extractor.h"

#include "platform/AtomicFile.h"
#include "platform/ExtractionMark.h"
#include "platform/FileOps.h"
#include "shared/directive/DirectiveFile.h"
#include "shared/textures/TextureSet.h"
#include "wad/PngFile.h"
#include "wad/Sound.h"
#include "wad/SoundFile.h"
#include "wad/TextureLump.h"
#include "wad/WadLayout.h"
#include "zarvon/DirectoryNames.h"
#include "zarvon/EntryFiles.h"
#include "zarvon/OrderedJobs.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <vector>

namespace winzarv {

QString SafeFilePart(const QString& entryName)
{
    QString part;
    for (const QChar c : UpperName(entryName)) {
        const bool safe = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                          (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                          QStringLiteral("_-[]$!~^&@%(){}").contains(c);
        part += safe ? c : QLatin1Char('_');
    }
    return part.isEmpty() ? QStringLiteral("_") : part;
}

namespace {

QString KindOfSection(const QString& section)
{
    if (section == QLatin1String("FLATS"))
        return QStringLiteral("flat");
    if (section == QLatin1String("SPRITES"))
        return QStringLiteral("sprite");
    if (section == QLatin1String("PATCHES"))
        return QStringLiteral("patch");
    return QStringLiteral("graphic");
}

struct SectionOut
{
    QStringList rows;
    QSet<QString> files; // file names used in the directory, upper case
    qint64 lastOffset = -1;
    qint64 lastSize = -1;
};

class Extraction
{
public:
    Extraction(const ZarvonContext& context, const WadFile& wad, const QString& wadPath)
        : context_(context), wad_(wad), wadPath_(wadPath), layout_(ClassifyWad(wad))
    {
    }

    bool run();
    QByteArray directiveText(const QString& sourceName) const;
    const QHash<QString, SectionOut>& sections() const { return sections_; }

private:
    bool extractEntry(int index);
    bool extractLevel(int marker);
    void extractMarker(int index);
    bool extractLump(int index, const QString& why = QString());
    bool extractSound(int index);
    bool extractTextures(int index);
    bool extractPicture(int index, const QString& section, bool flat);
    bool extractPngLump(int index, const QString& section);
    // The file part for an entry (unique in the section) and whether the
    // row must name it.
    QString filePart(const QString& section, const QString& name, const QString& extension);
    bool repeatsPrevious(const QString& section, int index);
    void addRow(const QString& section, int index, const QString& file, int x, int y, bool repeat);
    QString dirOf(const QString& section);
    // Where a file of the section is written: dirOf(section) must have
    // succeeded.
    QString pathIn(const QString& section, const QString& fileName);
    // The row of an entry written as a file of the section: a repeat row when
    // it repeats the previous entry's data (*path then stays empty), else its
    // own file part (named with its extension when rowNamesExtension) and
    // *path. False when the section's directory cannot be made.
    bool addFileRow(const QString& section, int index, const QString& extension, int x, int y,
                    bool rowNamesExtension, QString* path);
    bool fail(const QString& message)
    {
        context_.report().error(message);
        return false;
    }

    // What writing one picture file came to: an error, and whether it is
    // one of a picture the chosen format cannot hold.
    struct PictureFileResult
    {
        QString error;
        bool unfit = false;
    };
    // The entry files are written on the tool's thread pool while the
    // entries are read; the first that fails, in entry order, ends the
    // extraction.
    // weight: the bytes the job holds, which bound the jobs under way.
    bool writePictureFile(std::function<PictureFileResult()> write, qint64 weight);
    bool writeLater(const QString& path, const QByteArray& bytes);
    bool takePictureFile();
    bool finishPictureFiles();

    const ZarvonContext& context_;
    const WadFile& wad_;
    const QString wadPath_;
    const WadLayout layout_;
    bool marked_ = false; // the data directory carries the mark
    std::optional<Palette> palette_;
    QHash<QString, SectionOut> sections_;
    QHash<QString, QString> dirs_;
    QHash<QString, DirectoryNames> names_;
    QStringList unfitPictures_;
    // Last, so that it is destroyed first: its destructor waits for the jobs
    // still under way, which use the palette and the context.
    OrderedJobs<PictureFileResult> pictureFiles_;
};

QString Extraction::dirOf(const QString& section)
{
    // Before the first file is written: the directory is marked until the
    // extraction's end.
    if (!marked_) {
        QString error;
        const QString dataDir = context_.existingDataDir();
        if (dataDir.isEmpty() || !SetExtractionMark(dataDir, wadPath_, &error)) {
            if (!error.isEmpty())
                context_.report().error(error);
            return QString();
        }
        marked_ = true;
        AtomicFile::removeLeftovers(dataDir);
    }
    if (!dirs_.contains(section)) {
        QString error;
        const QString dir = MakeSectionDir(context_, section.toLower(), &error);
        dirs_.insert(section, dir);
        if (!error.isEmpty())
            context_.report().error(error);
        else
            names_.insert(section, DirectoryNames(dir));
    }
    return dirs_.value(section);
}

QString Extraction::pathIn(const QString& section, const QString& fileName)
{
    return names_[section].pathForWrite(fileName);
}

QString Extraction::filePart(const QString& section, const QString& name, const QString& extension)
{
    SectionOut& out = sections_[section];
    const QString base = SafeFilePart(name);
    QString part = base;
    for (int n = 2; out.files.contains(part + extension); ++n)
        part = QStringLiteral("%1~%2").arg(base, QString::number(n));
    out.files.insert(part + extension);
    return part;
}

bool Extraction::repeatsPrevious(const QString& section, int index)
{
    SectionOut& out = sections_[section];
    const WadEntry& e = wad_.entry(index);
    const bool repeat = e.size > 0 && e.offset == out.lastOffset && e.size == out.lastSize;
    out.lastOffset = e.offset;
    out.lastSize = e.size;
    return repeat;
}

void Extraction::addRow(const QString& section, int index, const QString& file, int x, int y,
                        bool repeat)
{
    // Every name stands in the row byte for byte (quoted when it is not
    // plain); only an empty one has no form and is listed under its file part.
    QString name = wad_.entry(index).name;
    if (name.isEmpty()) {
        name = SafeFilePart(name);
        context_.report().warning(
            QStringLiteral("an entry without a name cannot stand in a directive file; listed as %1")
                .arg(name));
    }
    const QString shown = file.compare(name, Qt::CaseSensitive) == 0 ? QString() : file;
    sections_[section].rows << FormatEntryLine(name, x, y, repeat ? QString() : shown, repeat,
                                               true);
}

bool Extraction::extractLevel(int marker)
{
    if (!context_.options().selected(SelectLevels))
        return true;
    WadWriter level(WadType::Pwad);
    level.add(wad_.entry(marker).name, wad_.data(marker));
    for (int i = marker + 1; i < wad_.count() && layout_.mapOf[i] == marker; ++i)
        level.add(wad_.entry(i).name, wad_.data(i));
    const QString dir = dirOf(QStringLiteral("LEVELS"));
    if (dir.isEmpty())
        return false;
    const QString part = filePart(QStringLiteral("LEVELS"), wad_.entry(marker).name, ".WAD");
    addRow(QStringLiteral("LEVELS"), marker, part, NoOffset, NoOffset, false);
    return writeLater(pathIn(QStringLiteral("LEVELS"), part + ".WAD"), level.toBytes());
}

bool Extraction::addFileRow(const QString& section, int index, const QString& extension, int x,
                            int y, bool rowNamesExtension, QString* path)
{
    path->clear();
    if (repeatsPrevious(section, index)) {
        addRow(section, index, QString(), x, y, true);
        return true;
    }
    if (dirOf(section).isEmpty())
        return false;
    const QString part = filePart(section, wad_.entry(index).name, extension);
    *path = pathIn(section, part + extension);
    addRow(section, index, rowNamesExtension ? part + extension : part, x, y, false);
    return true;
}

bool Extraction::extractLump(int index, const QString& why)
{
    if (!why.isEmpty())
        context_.report().warning(why);
    QString path;
    if (!addFileRow(QStringLiteral("LUMPS"), index, QStringLiteral(".LMP"), NoOffset, NoOffset,
                    false, &path))
        return false;
    return path.isEmpty() || writeLater(path, wad_.data(index));
}

bool Extraction::extractSound(int index)
{
    const QString section = QStringLiteral("SOUNDS");
    const QString name = wad_.entry(index).name;
    const QByteArray data = wad_.data(index);
    QString error;
    QByteArray bytes;
    QString extension;
    std::optional<DmxSound> sound;
    switch (layout_.kinds[index]) {
    case EntryKind::PcSound:
        if (const std::optional<QByteArray> tones = DecodePcSpeaker(data, &error)) {
            bytes = FormatPcSpeakerText(*tones);
            extension = QStringLiteral(".TXT");
        }
        break;
    case EntryKind::Music:
        bytes = data;
        extension = DetectMusic(data) == MusicFormat::Midi ? QStringLiteral(".MID")
                                                           : QStringLiteral(".MUS");
        break;
    default:
        sound = DecodeDmxSound(data, &error);
        extension = SoundExtension(context_.options().soundFormat);
        break;
    }
    if (extension.isEmpty() || (layout_.kinds[index] == EntryKind::Sound && !sound))
        return extractLump(index,
                           QStringLiteral("sound %1: %2; extracted as a lump").arg(name, error));
    QString path;
    if (!addFileRow(section, index, extension, NoOffset, NoOffset, false, &path))
        return false;
    if (path.isEmpty())
        return true;
    if (!sound)
        return writeLater(path, bytes);
    const SoundFormat format = context_.options().soundFormat;
    const QString dataDir = context_.options().dataDir;
    return writePictureFile(
        [path, sound = std::move(*sound), format, dataDir] {
            PictureFileResult result;
            if (const std::optional<QByteArray> file =
                    EncodeSoundFile(sound, format, &result.error))
                WriteEntryFile(path, *file, &result.error, dataDir);
            else
                result.error = QStringLiteral("cannot write %1: %2").arg(path, result.error);
            return result;
        },
        data.size());
}

bool Extraction::extractTextures(int index)
{
    const QString name = wad_.entry(index).name.toUpper();
    if (layout_.kinds[index] == EntryKind::PatchNames)
        return extractLump(index);
    QString error;
    std::optional<QByteArray> pnamesData = wad_.find(QStringLiteral("PNAMES"));
    if (!pnamesData && context_.mainWad(false))
        pnamesData = context_.mainWad(false)->find(QStringLiteral("PNAMES"));
    std::optional<QStringList> pnames;
    if (pnamesData)
        pnames = DecodePatchNames(*pnamesData, &error);
    if (!pnames)
        return extractLump(index, QStringLiteral("%1: no usable PNAMES (%2); extracted as a lump")
                                      .arg(name, error.isEmpty() ? QStringLiteral("none") : error));
    const std::optional<QList<TextureLumpEntry>> lump =
        DecodeTextureLump(wad_.data(index), static_cast<int>(pnames->size()), &error);
    if (!lump)
        return extractLump(index, QStringLiteral("%1: %2; extracted as a lump").arg(name, error));
    const QString dir = dirOf(QStringLiteral("TEXTURES"));
    if (dir.isEmpty())
        return false;
    const QString file = name + QStringLiteral(".TXT");
    // What the build would refuse, told now rather than at the next -make.
    for (const TextureLumpEntry& texture : *lump) {
        for (const QString& fault :
             TextureSizeFaults(texture.name, texture.width, texture.height, texture.patches.size()))
            context_.report().warning(
                QStringLiteral("%1: %2; -make refuses it until it is mended in textures/%3")
                    .arg(name, fault, file));
    }
    if (!WriteBytesFile(pathIn(QStringLiteral("TEXTURES"), file),
                        TextureDefinitionText(*lump, *pnames), &error, context_.options().dataDir))
        return fail(error);
    sections_[name].rows << FormatEntryLine(file, NoOffset, NoOffset, QString(), false);
    return true;
}

// A PNG lump of a sprite, patch or flat range (the source ports read them)
// stays what it is: its file is the lump's bytes, and its row names the file
// with the extension, which tells the builder to store it as it is.
bool Extraction::extractPngLump(int index, const QString& section)
{
    QString path;
    if (!addFileRow(section, index, QStringLiteral(".PNG"), NoOffset, NoOffset, true, &path))
        return false;
    return path.isEmpty() || writeLater(path, wad_.data(index));
}

bool Extraction::extractPicture(int index, const QString& section, bool flat)
{
    const QString name = wad_.entry(index).name;
    const QByteArray data = wad_.data(index);
    if (section != QLatin1String("GRAPHICS") && IsPngData(data))
        return extractPngLump(index, section);
    QString error;
    std::optional<DoomPicture> picture;
    if (flat)
        picture = FlatToPicture(data);
    else
        picture = DecodePicture(data, &error);
    if (!picture) {
        const QString why =
            flat ? QStringLiteral("size %1 is not a whole number of 64-pixel rows").arg(data.size())
                 : error;
        return extractLump(index, QStringLiteral("%1 %2 does not decode (%3); extracted as a lump")
                                      .arg(KindOfSection(section), name, why));
    }
    if (!palette_) {
        palette_ = context_.palette(&wad_);
        if (!palette_)
            return false;
    }
    const int x = flat ? NoOffset : picture->leftOffset;
    const int y = flat ? NoOffset : picture->topOffset;
    QString path;
    if (!addFileRow(section, index, PictureExtension(context_.options().pictureFormat), x, y, false,
                    &path))
        return false;
    if (path.isEmpty())
        return true;
    // Writing a picture file reads the palette's colours only, and each job
    // has its own file: the jobs share nothing they change.
    const Palette* palette = &*palette_;
    const ZarvonContext* context = &context_;
    if (flat)
        return writePictureFile(
            [context, path, data, palette] {
                PictureFileResult result;
                WriteFlat(*context, path, data, *palette, &result.error);
                return result;
            },
            data.size());
    const qint64 weight = picture->pixels.size() + picture->opaque.size();
    return writePictureFile(
        [context, path, picture = std::move(*picture), palette] {
            PictureFileResult result;
            WritePicture(*context, path, picture, *palette, &result.error, &result.unfit);
            return result;
        },
        weight);
}

// A picture the format cannot hold is an error of its own: the other
// entries and the directive file are still written (its row stays, for a
// file of another format). Any other failure ends the extraction.
bool Extraction::takePictureFile()
{
    const PictureFileResult result = pictureFiles_.takeNext();
    if (result.error.isEmpty())
        return true;
    if (!result.unfit)
        return fail(result.error);
    unfitPictures_ << result.error;
    return true;
}

bool Extraction::writeLater(const QString& path, const QByteArray& bytes)
{
    const QString dataDir = context_.options().dataDir;
    return writePictureFile(
        [path, bytes, dataDir] {
            PictureFileResult result;
            WriteEntryFile(path, bytes, &result.error, dataDir);
            return result;
        },
        bytes.size());
}

bool Extraction::writePictureFile(std::function<PictureFileResult()> write, qint64 weight)
{
    while (pictureFiles_.full()) {
        if (!takePictureFile())
            return false;
    }
    pictureFiles_.run(std::move(write), weight);
    return true;
}

bool Extraction::finishPictureFiles()
{
    while (!pictureFiles_.empty()) {
        if (!takePictureFile())
            return false;
    }
    for (const QString& error : unfitPictures_)
        context_.report().error(error);
    return true;
}

// The sub-markers of the patch and flat ranges (P1_START ... F3_END) are
// rows where they stand; the outer markers are made by the build.
void Extraction::extractMarker(int index)
{
    bool start = false;
    bool nested = false;
    const QString name = wad_.entry(index).name;
    const RangeKind range = MarkerRange(name, &start, &nested);
    if (!nested)
        return;
    // The name stands byte for byte, as every other entry's.
    if (range == RangeKind::Patches && context_.options().selected(SelectPatches))
        sections_[QStringLiteral("PATCHES")].rows
            << FormatEntryLine(name, NoOffset, NoOffset, QString(), false, true);
    else if (range == RangeKind::Flats && context_.options().selected(SelectFlats))
        sections_[QStringLiteral("FLATS")].rows
            << FormatEntryLine(name, NoOffset, NoOffset, QString(), false, true);
}

bool Extraction::extractEntry(int index)
{
    const ZarvonOptions& options = context_.options();
    switch (layout_.kinds[index]) {
    case EntryKind::MapMarker:
        return extractLevel(index);
    case EntryKind::MapData:
        return true;
    case EntryKind::Marker:
        extractMarker(index);
        return true;
    case EntryKind::Lump:
        return !options.selected(SelectLumps) || extractLump(index);
    case EntryKind::Sound:
    case EntryKind::PcSound:
    case EntryKind::Music:
        return !options.selected(SelectSounds) || extractSound(index);
    case EntryKind::TextureList:
    case EntryKind::PatchNames:
        return !options.selected(SelectTextures) || extractTextures(index);
    case EntryKind::Graphic:
        return !options.selected(SelectGraphics) ||
               extractPicture(index, QStringLiteral("GRAPHICS"), false);
    case EntryKind::Sprite:
        return !options.selected(SelectSprites) ||
               extractPicture(index, QStringLiteral("SPRITES"), false);
    case EntryKind::Patch:
        return !options.selected(SelectPatches) ||
               extractPicture(index, QStringLiteral("PATCHES"), false);
    case EntryKind::Flat:
        return !options.selected(SelectFlats) ||
               extractPicture(index, QStringLiteral("FLATS"), true);
    }
    return true;
}

bool Extraction::run()
{
    for (const QString& problem : layout_.problems)
        context_.report().warning(problem);
    // The palette is needed before the first file is written, so that a
    // WAD without one leaves the data directory as it was.
    const int pictureBits = SelectGraphics | SelectSprites | SelectPatches | SelectFlats;
    for (int i = 0; i < wad_.count() && context_.options().selected(pictureBits); ++i) {
        const EntryKind kind = layout_.kinds[i];
        if (kind == EntryKind::Graphic || kind == EntryKind::Sprite || kind == EntryKind::Patch ||
            kind == EntryKind::Flat) {
            palette_ = context_.palette(&wad_);
            if (!palette_)
                return false;
            if (palette_->contains(context_.options().transparent))
                context_.report().warning(
                    QStringLiteral("the transparent colour is a colour of the palette: its "
                                   "pixels will read back as transparent"));
            break;
        }
    }
    for (int i = 0; i < wad_.count(); ++i) {
        if (!extractEntry(i))
            return false;
        context_.report().step();
    }
    if (!finishPictureFiles())
        return false;
    // An entry that could not be read was extracted empty: the extraction
    // failed.
    if (!wad_.readError().isEmpty())
        return fail(wad_.readError());
    return true;
}

QByteArray Extraction::directiveText(const QString& sourceName) const
{
    QString text = QStringLiteral("# Made by zarvon %1 -extract from %2\r\n")
                       .arg(QStringLiteral(WINZARV_VERSION), sourceName);
    for (const QString& section : WadSections()) {
        const auto it = sections_.constFind(section);
        if (it == sections_.constEnd() || it->rows.isEmpty())
            continue;
        text += QStringLiteral("\r\n[%1]\r\n").arg(section);
        for (const QString& row : it->rows)
            text += row + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

} // namespace

bool ExtractWad(const ZarvonContext& context, const QString& source)
{
    Report& report = context.report();
    const QString path = ExistingWadFile(report, source);
    if (path.isEmpty())
        return false;
    const QString dataDir = context.existingDataDir();
    if (dataDir.isEmpty())
        return false;
    QString error;
    const QString wadinfo = PathForWrite(QDir(dataDir).filePath(QStringLiteral("wadinfo.txt")));
    // Refused before any entry file is written, as the write itself would be.
    if (!NotMarkedReadOnly(wadinfo, &error)) {
        report.error(error);
        return false;
    }
    const std::optional<WadFile> wad = WadFile::fromFile(path, &error);
    if (!wad) {
        report.error(error);
        return false;
    }
    report.progress(QStringLiteral("Extracting %1 (%2 entries) into %3")
                        .arg(path, QString::number(wad->count()), dataDir));
    report.beginPhase("extract", wad->count());
    // The files an extraction over an older one replaces are written over
    // as the temporary files of the next ones.
    const AtomicFile::ReuseReplaced reuse;
    Extraction extraction(context, *wad, path);
    if (!extraction.run())
        return false;
    report.endPhase();
    // The previous directive file may hold the user's edits: keep it.
    if (QFileInfo::exists(wadinfo)) {
        const QString backup = PathForWrite(QDir(dataDir).filePath(QStringLiteral("wadinfo.bak")));
        if (!AtomicFile::copy(wadinfo, backup, &error, dataDir)) {
            report.error(QStringLiteral("cannot keep the previous %1: %2").arg(wadinfo, error));
            return false;
        }
        report.progress(QStringLiteral("Previous directive file kept as %1").arg(backup));
    }
    if (!WriteBytesFile(wadinfo, extraction.directiveText(QFileInfo(path).fileName()), &error,
                        dataDir)) {
        report.error(error);
        return false;
    }
    qint64 written = 0;
    // The entry files and the directive file agree again.
    RemoveExtractionMark(dataDir);
    for (const QString& section : WadSections()) {
        const int rows = static_cast<int>(extraction.sections().value(section).rows.size());
        written += rows;
        if (rows > 0)
            report.progress(QStringLiteral("%1: %2 entries").arg(section, QString::number(rows)));
    }
    report.progress(QStringLiteral("Directive file %1 written").arg(wadinfo));
    report.entriesWritten(written);
    return true;
}

} // namespace winzarv
