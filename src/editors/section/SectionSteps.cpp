// The steps of a section editor's undo history: an entry added, removed (its
// file to the desktop's trash), changed or moved, and a file given other bytes
// with its entry.

#include "editors/section/SectionEditor.h"

#include "editors/section/SectionControls.h"
#include "platform/AtomicFile.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "shared/services/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUndoCommand>
#include <QUndoStack>

namespace winzarv {

namespace {

// The user's trash of the desktop (XDG), made when missing as the desktops
// make it: without it the trash of Qt may take the file into the current
// directory.
bool HomeTrashReady()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return false;
    QDir trash(data + QStringLiteral("/Trash"));
    return trash.mkpath(QStringLiteral("files")) && trash.mkpath(QStringLiteral("info"));
}

} // namespace

// One change of the section: an entry added, removed (with the deletion of
// its file the user agreed to), changed or moved. Each step selects the row
// it concerns in the list it was made in.
class EntryCommand : public QUndoCommand
{
public:
    enum Kind
    {
        Insert,
        Remove,
        Replace,
        Move,
    };

    EntryCommand(SectionEditor* editor, SectionListView* list, Kind kind, int row,
                 SectionEntry before, SectionEntry after, const QString& text)
        : QUndoCommand(text), m_editor(editor), m_list(list), m_kind(kind), m_row(row),
          m_before(std::move(before)), m_after(std::move(after))
    {
    }

    // Removal: the file to delete with the entry.
    void setFile(const QString& path) { m_file = path; }
    // Moving: where the entry goes.
    void setTarget(int row) { m_target = row; }
    // Adding: whether the new row is selected.
    void setSelectAdded(bool select) { m_selectAdded = select; }

    void redo() override
    {
        SectionModel* model = m_editor->m_model;
        switch (m_kind) {
        case Insert:
            model->insertEntry(m_row, m_after);
            if (m_selectAdded)
                m_list->selectEntryRow(m_row);
            break;
        case Remove: {
            if (!m_file.isEmpty())
                m_trashed = m_editor->TrashOrLater(m_file);
            const int shown = m_list->shownRowOf(m_row);
            model->removeEntry(m_row);
            // The row now at the same place of the list, if any, is the
            // selected one.
            m_list->selectShownRow(-1);
            m_list->selectShownRow(shown);
            break;
        }
        case Replace:
            model->replaceEntry(m_row, m_after);
            reselect(m_row);
            break;
        case Move:
            model->moveEntry(m_row, m_target);
            m_list->selectEntryRow(m_target);
            break;
        }
    }

    void undo() override
    {
        SectionModel* model = m_editor->m_model;
        switch (m_kind) {
        case Insert:
            model->removeEntry(m_row);
            m_list->selectEntryRow(-1);
            break;
        case Remove:
            if (!m_file.isEmpty())
                m_editor->Restore(m_file, m_trashed);
            model->insertEntry(m_row, m_before);
            m_list->selectEntryRow(m_row);
            break;
        case Replace:
            model->replaceEntry(m_row, m_before);
            reselect(m_row);
            break;
        case Move:
            model->moveEntry(m_target, m_row);
            m_list->selectEntryRow(m_row);
            break;
        }
    }

private:
    // Selecting the row again runs the list's selection handling, so that
    // the controls show the entry as it now is.
    void reselect(int row)
    {
        m_list->selectEntryRow(-1);
        m_list->selectEntryRow(row);
    }

    SectionEditor* m_editor;
    SectionListView* m_list;
    Kind m_kind;
    int m_row;
    SectionEntry m_before;
    SectionEntry m_after;
    QString m_file;
    QString m_trashed;
    int m_target = -1;
    bool m_selectAdded = false;
};

// A file of the section given other bytes (a crop, a replacement): undoing
// writes the bytes it held back, or removes it when there was no file.
class FileCommand : public QUndoCommand
{
public:
    FileCommand(SectionEditor* editor, SectionListView* list, int row, QString path,
                std::optional<QByteArray> before, QByteArray after, bool written)
        : m_editor(editor), m_list(list), m_row(row), m_path(std::move(path)),
          m_before(std::move(before)), m_after(std::move(after)), m_skipWrite(written)
    {
    }

    void redo() override
    {
        if (!m_skipWrite)
            write(m_after);
        m_skipWrite = false;
        reselect();
    }

    void undo() override
    {
        if (m_before)
            write(*m_before);
        else if (!QFile::remove(m_path))
            m_editor->Report(QStringLiteral("Cannot remove %1").arg(m_path));
        reselect();
    }

private:
    // The entry is shown again, with its file as it now is.
    void reselect()
    {
        m_list->selectEntryRow(-1);
        m_list->selectEntryRow(m_row);
    }

    void write(const QByteArray& content)
    {
        QString error;
        if (!AtomicFile::write(m_path, content, &error, m_editor->m_context.dataDirectory))
            m_editor->Report(error);
    }

    SectionEditor* m_editor;
    SectionListView* m_list;
    int m_row;
    QString m_path;
    std::optional<QByteArray> m_before;
    QByteArray m_after;
    bool m_skipWrite;
};

// The desktop's trash takes the file, so that undoing the removal brings it
// back; where there is none, the file is deleted when the section is saved.
QString SectionEditor::TrashOrLater(const QString& path)
{
    QString trashed;
    if (HomeTrashReady() && QFile::moveToTrash(path, &trashed)) {
        if (QFileInfo(trashed).isAbsolute())
            return trashed;
        // Not a trash the desktop knows: the file goes back where it was.
        QFile::rename(trashed, path);
    }
    m_deleteAtSave.append(path);
    return {};
}

void SectionEditor::Restore(const QString& path, const QString& trashed)
{
    if (trashed.isEmpty()) {
        m_deleteAtSave.removeOne(path);
        return;
    }
    if (!QFile::rename(trashed, path))
        Report(QStringLiteral("Cannot bring %1 back from the trash (%2)").arg(path, trashed));
}

void SectionEditor::ForgetEntry(SectionListView* list, const QString& ext)
{
    SectionEntry entry;
    int row = -1;
    if (!SelectedEntry(list, &entry, &row)) {
        m_touched = true;
        return;
    }
    QString file;
    const QString own = entry.repeat ? QString() : EntryFile(entry, ext);
    if (!own.isEmpty()) {
        const QString path = ExistingPath(own);
        if (FileExists(path) &&
            m_services.messages.show({path, QStringLiteral("File Deletion"), MessageIcon::Question,
                                      MessageButtons::OkCancel, MessageAnswer::Cancel}) ==
                MessageAnswer::Ok)
            file = path;
    }
    auto* command = new EntryCommand(this, list, EntryCommand::Remove, row, entry, SectionEntry(),
                                     QStringLiteral("Remove %1").arg(entry.name));
    command->setFile(file);
    m_undo->push(command);
}

void SectionEditor::AddEntry(SectionListView* list, const SectionEntry& entry, bool select,
                             const QString& what)
{
    if (const QString refusal = RowRefusal(entry); !refusal.isEmpty()) {
        Report(QStringLiteral("%1 is not added: the build would refuse its row, as %2.")
                   .arg(MessageWord(entry.name), refusal));
        return;
    }
    auto* command = new EntryCommand(this, list, EntryCommand::Insert, m_model->rowCount(),
                                     SectionEntry(), entry, what);
    command->setSelectAdded(select);
    m_undo->push(command);
}

void SectionEditor::ChangeEntry(SectionListView* list, int row, SectionEntry changed,
                                const QString& what)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const SectionEntry& before = m_model->entry(row);
    if (changed.sameFields(before))
        return;
    // A refused row stays as it was read: formatted again it would read back
    // as another entry, or still name a file outside.
    if (const QString refusal = RowRefusal(changed); !refusal.isEmpty()) {
        Report(QStringLiteral("%1 is not changed: the build refuses its row, as %2.")
                   .arg(MessageWord(before.name), refusal));
        return;
    }
    changed.raw.clear();
    m_undo->push(new EntryCommand(this, list, EntryCommand::Replace, row, before, changed, what));
}

void SectionEditor::MoveSelected(SectionListView* list, int step)
{
    SectionEntry entry;
    int row = -1;
    if (!SelectedEntry(list, &entry, &row))
        return;
    // The neighbour the list shows: in a list of part of the section, the
    // entry moves past the next entry of that part.
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    const int shown = selected.first().row() + step;
    if (shown < 0 || shown >= list->model()->rowCount())
        return;
    const int target = list->entryRowOf(list->model()->index(shown, 0));
    auto* command = new EntryCommand(this, list, EntryCommand::Move, row, entry, entry,
                                     QStringLiteral("Move %1").arg(entry.name));
    command->setTarget(target);
    m_undo->push(command);
}

void SectionEditor::SetRepeatMark(SectionListView* list, bool repeat)
{
    SectionEntry entry;
    int row = -1;
    if (!SelectedEntry(list, &entry, &row) || entry.repeat == repeat)
        return;
    entry.repeat = repeat;
    ChangeEntry(list, row, entry,
                repeat ? QStringLiteral("Set repeat mark") : QStringLiteral("Clear repeat mark"));
}

void SectionEditor::ChangeFileAndEntry(SectionListView* list, int row, const QString& path,
                                       const std::optional<QByteArray>& before,
                                       const QByteArray& after, const SectionEntry& changed,
                                       const QString& what, bool written)
{
    m_undo->beginMacro(what);
    m_undo->push(new FileCommand(this, list, row, path, before, after, written));
    ChangeEntry(list, row, changed, what); // nothing when the fields stay
    m_undo->endMacro();
}

} // namespace winzarv
