// The texture composer's files: the definition file read, watched and saved
// (every texture nobody changed in the lines it had), the patch directories
// listed and watched, the directive file kept naming the definitions and the
// patches, patch files taken in by the lists and by drops, and the texture
// exported as a PNG file.

#include "editors/texture/EdtTextu.h"

#include "editors/texture/ComposedTexture.h"
#include "editors/texture/EdtTextuParts.h"
#include "platform/AtomicFile.h"
#include "platform/ChooserService.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/WholeFile.h"
#include "shared/directive/DirectiveFile.h"
#include "shared/services/Chooser.h"
#include "shared/services/Services.h"
#include "shared/textures/TextureChecks.h"
#include "wad/TextureComposition.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QListWidget>
#include <QSet>
#include <QUrl>

namespace winzarv {

using composer::ListedFaults;
using composer::WithoutExtension;

namespace {

// The patch files a patch list shows: bitmaps, and the PNG files of an
// extraction with -png.
const QStringList PatchExtensions{QStringLiteral(".bmp"), QStringLiteral(".png")};

bool IsBitmapName(const QString& fileName)
{
    return fileName.endsWith(PatchExtensions.first(), Qt::CaseInsensitive);
}

bool IsPatchFileName(const QString& fileName)
{
    for (const QString& extension : PatchExtensions)
        if (fileName.endsWith(extension, Qt::CaseInsensitive))
            return true;
    return false;
}

// A name the definition file's words cannot hold.
bool UnfitForDefinitions(const QString& name)
{
    for (const QChar c : name)
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('#') ||
            c == QLatin1Char(';'))
            return true;
    return false;
}

// The directive file with `line` added to [section]: after the last line of
// the section's last block that is not blank, or in a new section at the end
// of the file. Every other byte stays as it was.
QByteArray WithSectionLine(const QByteArray& data, const QString& section, const QByteArray& line)
{
    const QByteArray header = '[' + section.toLatin1() + ']';
    const QByteArray end = data.contains("\r\n") || !data.contains('\n') ? "\r\n" : "\n";
    qsizetype insertAt = -1; // just after the line end of the line to follow
    bool inSection = false;
    qsizetype at = 0;
    while (at < data.size()) {
        qsizetype next = data.indexOf('\n', at);
        next = next < 0 ? data.size() : next + 1;
        const QByteArray text = data.mid(at, next - at).trimmed();
        if (text.startsWith('[') && text.indexOf(']', 2) >= 2)
            inSection = text.toUpper().startsWith(header);
        if (inSection && !text.isEmpty())
            insertAt = next;
        at = next;
    }
    QByteArray out = data;
    if (insertAt < 0) {
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += end;
        return out + header + end + line + end;
    }
    QByteArray added = line + end;
    if (insertAt > 0 && out.at(insertAt - 1) != '\n')
        added = end + line;
    return out.insert(insertAt, added);
}

// The same texture as read: the save gives it back in the lines it had.
bool SameAsRead(const SetTexture& texture, const SetTexture& read)
{
    if (texture.name != read.name || texture.width != read.width || texture.height != read.height ||
        texture.patches.size() != read.patches.size())
        return false;
    for (qsizetype i = 0; i < texture.patches.size(); ++i) {
        const SetPatch& a = texture.patches.at(i);
        const SetPatch& b = read.patches.at(i);
        if (a.name != b.name || a.x != b.x || a.y != b.y)
            return false;
    }
    return true;
}

} // namespace

QString EdtTextu::textureFilePath() const
{
    return PathJoin(m_context.sectionDirectory, m_textureFile);
}

void EdtTextu::watchPatchDirectories()
{
    // Patches a paint program or a file manager puts into the patch
    // directories show at once, and the open texture draws them.
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
                &EdtTextu::refillPatchLists);
    }
    QStringList watched;
    for (const QString& dir : {m_patchesDir, m_dPatchesDir, m_context.dataDirectory})
        if (!dir.isEmpty() && DirExists(dir))
            watched.append(dir);
    const QStringList old = m_watcher->directories();
    for (const QString& dir : watched)
        if (!old.contains(dir))
            m_watcher->addPath(dir);
}

void EdtTextu::refillPatchLists()
{
    for (QListWidget* list : {m_patches, m_dPatches}) {
        const QString current = list->currentItem() ? list->currentItem()->text() : QString();
        const QSignalBlocker blocker(list);
        fillPatchList(list, list == m_patches ? m_patchesDir : m_dPatchesDir);
        const QList<QListWidgetItem*> found = list->findItems(current, Qt::MatchExactly);
        if (!found.isEmpty())
            list->setCurrentItem(found.first());
    }
    watchPatchDirectories();
    applyPatchFilter();
    // A patch file that came (or went) changes what the open texture draws.
    m_composed->ShowTexture(m_state.open >= 0 && m_state.open < m_state.textures.size()
                                ? &m_state.textures.at(m_state.open)
                                : nullptr,
                            m_composed->SelectedPatch());
    m_composed->RedrawTexture();
}

void EdtTextu::keepDirectivePointing()
{
    keepSectionPointing(m_textureSection, m_textureFile);
}

void EdtTextu::keepSectionPointing(const QString& sectionName, const QString& fileName)
{
    const QString wadInfo = m_context.directiveFile;
    if (wadInfo.isEmpty() || !FileExists(wadInfo))
        return;
    DirectiveDocument document;
    QString error;
    if (!ReadDirectiveFile(wadInfo, &document, &error)) {
        m_services.messages.error(error);
        return;
    }
    // A file that lists the definition file already is left as it is.
    if (const DirectiveSection* section = document.section(sectionName)) {
        for (const DirectiveEntry& entry : section->entries)
            if (entry.name.compare(fileName, Qt::CaseInsensitive) == 0 ||
                entry.file.compare(fileName, Qt::CaseInsensitive) == 0)
                return;
    }
    QByteArray directive;
    if (!ReadWholeFile(wadInfo, &directive, &error)) {
        m_services.messages.error(error);
        return;
    }
    if (!AtomicFile::write(wadInfo, WithSectionLine(directive, sectionName, fileName.toLatin1()),
                           &error))
        m_services.messages.error(error);
}

bool EdtTextu::readTextureFile(const QString& file, TextureSet* set, bool tellRefused,
                               QByteArray* bytes)
{
    const QString path = ExistingPath(file);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QByteArray text;
    QString error;
    if (!ReadWholeFile(path, &text, &error)) {
        m_services.messages.error(error);
        return false;
    }
    // The faults are what -make would stop at in the same bytes.
    QStringList faults;
    *set = TextureSet::parse(text, &faults);
    if (bytes)
        *bytes = text;
    if (!tellRefused)
        return true;
    if (!faults.isEmpty()) {
        MessageRequest warning;
        warning.text = QStringLiteral("zarvon -make refuses these lines of %1:\n\n%2\n\n"
                                      "They are kept as they are; mend them before you build.")
                           .arg(path, ListedFaults(faults));
        warning.title = QStringLiteral("Warning");
        warning.icon = MessageIcon::Exclamation;
        m_services.messages.show(warning);
    }
    return true;
}

QStringList EdtTextu::refusedTextures() const
{
    QStringList faults;
    for (qsizetype i = 0; i < m_state.textures.size(); ++i) {
        const SetTexture& texture = m_state.textures.at(i);
        // A texture kept as read keeps its lines; what they hold was told
        // when the file was opened.
        if (i < m_set.textures.size() && SameAsRead(texture, m_set.textures.at(i)))
            continue;
        faults +=
            TextureSizeFaults(texture.name, texture.width, texture.height, texture.patches.size());
        // Where no game's WAD is known, a patch the directories lack may be
        // the game's: the build tells.
        if (m_composed->HasGameWad())
            faults += MissingPatchFaults(texture, patchWidths());
    }
    return faults;
}

PatchWidthLookup EdtTextu::patchWidths() const
{
    ComposedTexture* composed = m_composed;
    return [composed](const QString& name) { return composed->PatchWidth(name); };
}

void EdtTextu::fillPatchList(QListWidget* list, const QString& directory)
{
    list->clear();
    const bool exists = DirExists(directory);
    list->setEnabled(exists);
    if (!exists)
        return;
    // Without QDir::CaseSensitive the patterns match "*.BMP" as well.
    QStringList patterns;
    for (const QString& extension : PatchExtensions)
        patterns << QLatin1Char('*') + extension;
    const QStringList files =
        QDir(directory).entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // A patch that has a bitmap is listed by its bitmap alone, the file its
    // texture draws.
    QSet<QString> bitmaps;
    for (const QString& file : files)
        if (IsBitmapName(file))
            bitmaps.insert(WithoutExtension(file).toUpper());
    for (const QString& file : files)
        if (IsBitmapName(file) || !bitmaps.contains(WithoutExtension(file).toUpper()))
            list->addItem(file);
}

void EdtTextu::patchClicked(QListWidget* list, const QString& directory, QListWidgetItem* item)
{
    if (!item || !list->isEnabled())
        return;
    m_composed->SetCurrentPatch(WithoutExtension(item->text()), PathJoin(directory, item->text()));
}

bool EdtTextu::copyIntoPatches(const QString& source)
{
    // The new-patch directory is made when it is missing: it is where the
    // tool looks for the new patches.
    if (!DirExists(m_patchesDir) && !QDir().mkpath(m_patchesDir)) {
        m_services.messages.error(QStringLiteral("Cannot create the directory ") + m_patchesDir);
        return false;
    }
    QString error;
    const QString target = PathForWrite(PathJoin(m_patchesDir, FileNamePart(source)));
    if (SameFile(source, target))
        return true;
    if (!CopyFileReplacing(source, target, &error, m_context.dataDirectory)) {
        m_services.messages.error(error);
        return false;
    }
    return true;
}

void EdtTextu::addPatch()
{
    const QString file =
        AskFile(m_services.chooser, QStringLiteral("."), QStringLiteral("*.bmp;*.png"), true);
    const QString source = ExistingPath(file);
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return;
    copyIntoPatches(source);
    fillPatchList(m_patches, m_patchesDir);
}

void EdtTextu::filesDropped(const QList<QUrl>& files, QPoint at)
{
    QStringList names;
    for (const QUrl& url : files) {
        const QString source = url.toLocalFile();
        const QString fileName = FileNamePart(source);
        if (source.isEmpty() || !QFileInfo(source).isFile())
            continue;
        if (!IsPatchFileName(fileName)) {
            m_services.messages.error(
                QStringLiteral("%1 is no picture file (.bmp or .png): it cannot be a patch.")
                    .arg(fileName));
            continue;
        }
        const QString name = WithoutExtension(fileName);
        if (name.size() > 8 || UnfitForDefinitions(name)) {
            m_services.messages.error(
                QStringLiteral("The patch name %1 is longer than 8 characters or holds a blank, "
                               "'#' or ';'. Rename the file.")
                    .arg(name));
            continue;
        }
        // A patch taken from the patch directories is placed as it is.
        const bool inPlace = SameFile(source, PathJoin(m_patchesDir, fileName)) ||
                             SameFile(source, PathJoin(m_dPatchesDir, fileName));
        if (!inPlace) {
            const QString target = ExistingPath(PathJoin(m_patchesDir, fileName));
            if (!target.isEmpty() &&
                !m_services.messages.agree(
                    QStringLiteral("Replace the patch file %1 ?").arg(target)))
                continue;
            if (!copyIntoPatches(source))
                continue;
        }
        names.append(name);
    }
    if (names.isEmpty())
        return;
    fillPatchList(m_patches, m_patchesDir);
    m_composed->PlacePatches(names, at);
}

bool EdtTextu::SaveTextureFile(const QString& file)
{
    const QString path = PathForWrite(file);
    QString backup;
    if (QFileInfo(path).isFile() && path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        backup = PathForWrite(path.left(path.size() - 3) + QStringLiteral("bak"));
    // A texture the build refuses is not written: the save stops, and the
    // edits stay in the composer to be mended.
    if (const QStringList refused = refusedTextures(); !refused.isEmpty()) {
        m_services.messages.error(QStringLiteral("%1 is not saved: zarvon -make would refuse "
                                                 "it.\n\n%2")
                                      .arg(path, ListedFaults(refused)));
        return false;
    }
    if (keepsOutsideChanges(path))
        return false;

    TextureSet set = m_set;
    set.textures = m_state.textures;
    QString error;
    if (!WriteTextureSetFile(path, set, backup, &error)) {
        m_services.messages.error(error);
        return false;
    }
    QString readError;
    if (!ReadWholeFile(path, &m_fileBytes, &readError))
        m_fileBytes.clear();
    QString moved;
    if (!saveOtherSet(&moved))
        return false;
    m_savedTextures = m_state.textures;
    m_undo.setClean();
    showRows();
    tell(QStringLiteral("Saved %1 textures to %2%3").arg(m_state.textures.size()).arg(path, moved));
    return true;
}

bool EdtTextu::keepsOutsideChanges(const QString& path)
{
    if (m_fileBytes.isEmpty() || !SameFile(path, textureFilePath()) ||
        !FileChangedFrom(path, m_fileBytes))
        return false;
    return !m_services.messages.agree(
        path + QStringLiteral(" was changed by another program after the composer read it.\n\n"
                              "Saving writes the textures as the composer holds them: the "
                              "changes made outside are lost (the file as it is now is kept as "
                              "its .bak).\n\nSave anyway?"),
        MessageIcon::Exclamation);
}

void EdtTextu::ExportPng()
{
    if (!m_composed->HasTexture())
        return;
    // The rule of -texpng: a texture larger than a picture of it is made is
    // not written.
    const SetTexture& texture = m_composed->Texture();
    if (!TextureFitsPicture(texture.width, texture.height)) {
        m_services.messages.error(
            TextureTooLargeText(texture.name, texture.width, texture.height) + QLatin1Char('.'));
        return;
    }
    m_composed->RedrawTexture();
    // The chooser offers NAME.PNG where -texpng writes its pictures,
    // textures/png of the data directory (made when missing).
    const QString base =
        m_context.dataDirectory.isEmpty() ? m_context.sectionDirectory : m_context.dataDirectory;
    const QString pngDir =
        PathJoin(PathJoin(base, QStringLiteral("textures")), QStringLiteral("png"));
    const QString directory =
        DirExists(pngDir) || QDir().mkpath(pngDir) ? ExistingPath(pngDir) : base;
    const QString offered =
        PathJoin(directory, m_composed->TextureName().toUpper() + QStringLiteral(".PNG"));
    QString file = AskFile(m_services.chooser, offered, QStringLiteral("*.png"), false);
    // Cancel gives the name offered back; Okay with no name typed gives the
    // directory joined with a blank.
    if (!m_services.chooser.lastChosen() || file.isEmpty() || QFileInfo(file).isDir() ||
        QFileInfo(file).fileName().trimmed().isEmpty())
        return;
    if (!file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        file += QStringLiteral(".png");
    const QString path = PathForWrite(file);
    if (QFileInfo::exists(path) &&
        !m_services.messages.agree(QStringLiteral("Replace %1 ?").arg(path)))
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    const QImage image = m_composed->ExportImage();
    if (!image.save(&buffer, "PNG"))
        m_services.messages.error(
            QStringLiteral("Cannot write %1: the picture cannot be made").arg(path));
    else if (!AtomicFile::write(path, png, &error))
        m_services.messages.error(error);
    else
        tell(QStringLiteral("Wrote %1 (%2 x %3)").arg(path).arg(image.width()).arg(image.height()));
}

} // namespace winzarv
