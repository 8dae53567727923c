// The files a section editor takes in: a new entry's file chosen or dropped,
// Replace... and a file dropped on a row, each copied into the section's
// directory under a file part no other row keeps other data under.

#include "editors/section/SectionEditor.h"

#include "editors/section/SectionControls.h"
#include "platform/AtomicFile.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/WholeFile.h"
#include "shared/services/Chooser.h"
#include "shared/services/Services.h"
#include "shared/ui/IdentBox.h"
#include "wad/PngFile.h"

#include <QComboBox>

namespace winzarv {

namespace {

// Whether two files hold the same bytes (false when either cannot be read).
bool SameBytes(const QString& a, const QString& b)
{
    QByteArray first;
    QByteArray second;
    QString error;
    return FileExists(b) && ReadWholeFile(a, &first, &error) &&
           ReadWholeFile(ExistingPath(b), &second, &error) && first == second;
}

// A file name that would not read back from the directive file, where blanks
// separate words and "#" and ";" start comments.
bool UnfitForDirective(const QString& file)
{
    for (const QChar c : file) {
        if (c.isSpace() || c == QLatin1Char('#') || c == QLatin1Char(';'))
            return true;
    }
    return false;
}

} // namespace

SectionEntry SectionEditor::NewEntry(const QString& name)
{
    SectionEntry entry;
    entry.name = UpperName(name);
    entry.id = m_document.newId();
    return entry;
}

bool SectionEditor::NewEntryFromFile(SectionListView* list, QComboBox* nameBox,
                                     const QString& givenName, const NewEntryVariant& variant,
                                     const QString& givenSource)
{
    // The name first: nothing is copied for a name that cannot be used.
    const QString name =
        givenName.isEmpty() ? GetEntryName(nameBox, m_services.messages) : givenName;
    if (name.isEmpty() || (variant.nameCheck && !variant.nameCheck(name)))
        return false;
    const QString source =
        givenSource.isEmpty()
            ? AskFile(m_services.chooser, QStringLiteral("."), variant.pattern, true)
            : givenSource;
    SectionEntry entry = NewEntry(name);
    entry.x = variant.x;
    entry.y = variant.y;
    if (!FileExists(source)) {
        if (!variant.noFileMakesRepeat)
            return false;
        entry.repeat = true;
    } else if (!CopyIntoWork(source, variant.convertMidi, &entry.file)) {
        return false;
    } else if (variant.x != NoOffset) {
        TakePngOffsets(source, &entry);
    }
    AddEntry(list, entry, variant.selectNewRow, QStringLiteral("New %1").arg(entry.name));
    return true;
}

bool SectionEditor::CopyIntoWork(const QString& source, bool convertMidi, QString* filePart)
{
    QString file = FileNamePart(source);
    if (UnfitForDirective(file)) {
        Report(QStringLiteral("The file name %1 holds a blank, '#' or ';', which the "
                              "creation-directive file cannot hold. Rename the file.")
                   .arg(file));
        return false;
    }
    // Under a name of its own when another row keeps other data under the
    // file's name, as Replace... does; the same bytes are shared.
    const qsizetype dot = file.indexOf(QLatin1Char('.'));
    const QString suffix = dot > 0 ? file.mid(dot) : QString();
    const QString wanted = dot > 0 ? file.left(dot) : file;
    QString part = FreeFilePart(wanted, suffix, -1);
    if (part != wanted && SameBytes(source, WorkPath(file)))
        part = wanted;
    const QString target = WorkPath(part + suffix);
    QString error;
    if (!CopyFileReplacing(source, target, &error, m_context.dataDirectory)) {
        Report(error);
        return false;
    }
    if (convertMidi)
        m_tools.RunMidi2Mus(PathForWrite(target));
    *filePart = part;
    return true;
}

QString SectionEditor::FreeFilePart(const QString& wanted, const QString& suffix,
                                    int exceptRow) const
{
    QString part = wanted;
    for (int n = 2; m_model->filePartUsed(part, exceptRow) ||
                    (part != wanted && FileExists(ExistingPath(WorkPath(part + suffix))));
         ++n)
        part = QStringLiteral("%1~%2").arg(wanted, QString::number(n));
    return part;
}

void SectionEditor::ReplaceSelected(SectionListView* list, const QString& pattern)
{
    SectionEntry entry;
    int row = -1;
    if (!SelectedEntry(list, &entry, &row))
        return;
    const QString source = AskFile(m_services.chooser, QStringLiteral("."), pattern, true);
    if (FileExists(source))
        ReplaceEntryFile(list, row, source, false);
}

// The chosen file is copied into the work directory under its own name, or,
// when another row keeps its data under that name, under NAME~2, NAME~3...
// (a name no file has yet), so that the other entry keeps its data. The copy
// and the entry's new file part are one step: undoing it gives the file
// written the bytes it held (removes it when it is new). The entry keeps its
// name, offsets (unless a PNG file brings its own) and place; it is no longer
// a repeat.
void SectionEditor::ReplaceEntryFile(SectionListView* list, int row, const QString& source,
                                     bool convertMidi)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QString chosen = FileNamePart(source);
    if (UnfitForDirective(chosen)) {
        Report(QStringLiteral("The file name %1 holds a blank, '#' or ';', which the "
                              "creation-directive file cannot hold. Rename the file.")
                   .arg(chosen));
        return;
    }
    const qsizetype dot = chosen.indexOf(QLatin1Char('.'));
    const QString suffix = dot > 0 ? chosen.mid(dot) : QString();
    const QString part = FreeFilePart(dot > 0 ? chosen.left(dot) : chosen, suffix, row);
    SectionEntry entry = m_model->entry(row);
    entry.file = part;
    entry.repeat = false;
    // A PNG file with offsets of its own brings them.
    TakePngOffsets(source, &entry);
    // A row the build refuses for its name stays as it is: nothing is copied.
    if (const QString refusal = RowRefusal(entry); !refusal.isEmpty()) {
        Report(QStringLiteral("%1 is not changed: the build refuses its row, as %2.")
                   .arg(MessageWord(entry.name), refusal));
        return;
    }
    const QString target = PathForWrite(WorkPath(part + suffix));
    QByteArray after;
    QString error;
    if (!ReadWholeFile(source, &after, &error)) {
        Report(error);
        return;
    }
    std::optional<QByteArray> before;
    if (FileExists(target)) {
        QByteArray old;
        if (!ReadWholeFile(target, &old, &error)) {
            Report(error);
            return;
        }
        before = old;
    }
    if (!AtomicFile::write(target, after, &error, m_context.dataDirectory)) {
        Report(error);
        return;
    }
    if (convertMidi)
        m_tools.RunMidi2Mus(target);
    ChangeFileAndEntry(list, row, target, before, after, entry,
                       QStringLiteral("Replace %1").arg(entry.name), true);
}

void SectionEditor::TakePngOffsets(const QString& source, SectionEntry* entry) const
{
    // Only the editors whose rows carry offsets (they show the offset point).
    if (!m_preview || !IsPngFile(source))
        return;
    QByteArray bytes;
    QString error;
    if (!ReadWholeFile(source, &bytes, &error))
        return;
    const std::optional<PngImage> png = DecodePng(bytes, &error);
    if (!png || !png->grab)
        return;
    entry->x = png->grab->x();
    entry->y = png->grab->y();
}

void SectionEditor::ReplaceByDroppedFile(SectionListView* list, int row, const QString& source,
                                         bool convertMidi)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const SectionEntry& entry = m_model->entry(row);
    if (m_services.messages.show(
            {QStringLiteral("Replace the file of %1 by %2 ?").arg(entry.name, source),
             QStringLiteral("Replace"), MessageIcon::Question, MessageButtons::OkCancel,
             MessageAnswer::Ok}) != MessageAnswer::Ok)
        return;
    ReplaceEntryFile(list, row, source, convertMidi);
}

void SectionEditor::AcceptFileDrops(SectionListView* list,
                                    std::function<NewEntryVariant(const QString& file)> variant)
{
    connect(list, &SectionListView::filesDropped, this,
            [this, list, variant](const QStringList& paths, int row) {
                activateWindow();
                if (row >= 0) {
                    if (paths.size() != 1) {
                        Report(QStringLiteral("Drop one file on an entry to replace its file."));
                        return;
                    }
                    if (FileExists(paths.first()))
                        ReplaceByDroppedFile(list, row, paths.first(),
                                             variant(paths.first()).convertMidi);
                    return;
                }
                for (const QString& path : paths) {
                    if (!FileExists(path))
                        continue;
                    QString name = FileNamePart(path);
                    const int dot = name.indexOf(QLatin1Char('.'));
                    if (dot >= 0)
                        name.truncate(dot);
                    if (name.isEmpty() || name.size() > 8) {
                        Report(QStringLiteral("The file name %1 gives no entry name: an entry's "
                                              "name has 1 to 8 characters.")
                                   .arg(FileNamePart(path)));
                        continue;
                    }
                    NewEntryVariant drop = variant(path);
                    drop.noFileMakesRepeat = false;
                    NewEntryFromFile(list, nullptr, name, drop, path);
                }
            });
}

} // namespace winzarv
