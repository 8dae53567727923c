#include "editors/section/SectionEditor.h"

#include "editors/section/EditorKeys.h"
#include "editors/section/OffsetFrame.h"
#include "editors/section/SectionControls.h"
#include "platform/AtomicFile.h"
#include "platform/ChooserService.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/WholeFile.h"
#include "shared/services/Chooser.h"
#include "shared/services/Services.h"
#include "shared/ui/IdentBox.h"
#include "shared/ui/OffsetPreview.h"
#include "shared/ui/PictureBox.h"
#include "wad/PictureFile.h"
#include "wad/PictureFileCrop.h"
#include "wad/PngFile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QUndoCommand>
#include <QUndoStack>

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

SectionEditor::SectionEditor(Services& services, const EditorContext& context, QString section,
                             RowForm form, QWidget* parent)
    : EditorWindow(parent), m_services(services), m_context(context), m_tools(services),
      m_section(std::move(section)), m_model(new SectionModel(form, this)),
      m_undo(new QUndoStack(this))
{
    m_undoAction = m_undo->createUndoAction(this, QStringLiteral("Undo"));
    m_undoAction->setObjectName(QStringLiteral("ActUndo"));
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = m_undo->createRedoAction(this, QStringLiteral("Redo"));
    m_redoAction->setObjectName(QStringLiteral("ActRedo"));
    // Ctrl+Shift+Z, and the desktop's own redo keys (Ctrl+Y), each once: a key
    // bound twice to one action would be ambiguous and do nothing.
    QList<QKeySequence> redoKeys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Redo)) {
        if (!redoKeys.contains(key))
            redoKeys.append(key);
    }
    m_redoAction->setShortcuts(redoKeys);
    auto* save = new QAction(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("ActSave"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &SectionEditor::SaveEditor);
    addActions({m_undoAction, m_redoAction, save});
}

bool SectionEditor::isModified() const
{
    return !m_undo->isClean() || m_touched;
}

void SectionEditor::EditorLoad()
{
    if (!m_keysAdded) {
        AddEditorKeys(this);
        m_keysAdded = true;
    }
    LoadIdentRows();
    QString error;
    if (!m_document.read(m_context.directiveFile, m_section, &error))
        Report(error);
    m_model->setEntries(m_document.entries());
    m_undo->clear();
    m_touched = false;
    // Each list selects its first row, which runs its selection handling.
    for (SectionListView* list : findChildren<SectionListView*>()) {
        if (list->model()->rowCount() > 0)
            list->selectEntryRow(list->entryRowOf(list->model()->index(0, 0)));
    }
    AfterLoad();
}

bool SectionEditor::EditorClose()
{
    if (!isModified())
        return true;
    // Enter takes the default answer: it saves.
    const MessageAnswer answer = m_services.messages.show(
        {QStringLiteral("Save file ") + m_context.directiveFile + QStringLiteral(" ?"),
         QStringLiteral("Warning"), MessageIcon::Stop, MessageButtons::OkCancel,
         MessageAnswer::Ok});
    if (answer != MessageAnswer::Ok)
        return true;
    // A save that failed keeps the window open, so that the edits are not
    // lost with it; closing again and answering Cancel drops them.
    return SaveRows();
}

bool SectionEditor::SaveRows()
{
    // A text editor may have changed the file while this window was open:
    // the save would write over that, so it asks first; No keeps the
    // window and the file as they are.
    if (m_document.changedOnDisk() &&
        !m_services.messages.agree(
            m_context.directiveFile +
                QStringLiteral(" was changed by another program after this editor read it.\n\n"
                               "Saving writes the file as this editor read it, with its "
                               "changes: the changes made outside are lost (the file as it "
                               "is now is kept as wadinfo.bak).\n\nSave anyway?"),
            MessageIcon::Exclamation))
        return false;
    QString error;
    if (!m_document.save(m_model->entries(), &error)) {
        Report(error);
        return false;
    }
    for (const QString& path : std::as_const(m_deleteAtSave)) {
        QString deleteError;
        if (FileExists(path) && !DeleteFileReporting(path, &deleteError))
            Report(deleteError);
    }
    m_deleteAtSave.clear();
    m_undo->setClean();
    m_touched = false;
    return true;
}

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

void SectionEditor::SaveEditor()
{
    if (isModified())
        SaveRows();
}

void SectionEditor::IdentifySelected(SectionListView* list, QComboBox* identBox)
{
    SectionEntry entry;
    if (SelectedEntry(list, &entry))
        IdentifyEntry(identBox, entry.name);
}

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

QPushButton* SectionEditor::MakeReplaceButton(const QList<SectionListView*>& lists,
                                              std::function<SectionListView*()> list)
{
    QPushButton* button = MakeButton(QStringLiteral("CmdRepFile"), QStringLiteral("Replace..."));
    button->setToolTip(QStringLiteral("Give the selected entry a file you choose, keeping its "
                                      "name, place and offsets (a PNG file with offsets brings "
                                      "its own) (Ctrl+R)"));
    const auto follow = [button, lists] {
        bool selected = false;
        for (SectionListView* shown : lists)
            selected = selected || shown->selectedEntryRow() >= 0;
        button->setEnabled(selected);
    };
    for (SectionListView* shown : lists)
        connect(shown->selectionModel(), &QItemSelectionModel::selectionChanged, button, follow);
    connect(m_model, &QAbstractItemModel::modelReset, button, follow);
    connect(button, &QPushButton::clicked, this, [list] {
        SectionListView* chosen = list();
        if (!chosen)
            return;
        if (auto* replace = chosen->findChild<QAction*>(QStringLiteral("ActReplace")))
            replace->trigger();
    });
    button->setEnabled(false);
    return button;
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

void SectionEditor::ShowEntryPicture(SectionListView* list, QLabel* picture)
{
    SectionEntry entry;
    if (!SelectedEntry(list, &entry))
        return;
    const QString file = entry.fileOrName();
    QString path = entry.repeat ? QString() : EntryFile(entry, QStringLiteral(".bmp"));
    // Without a bitmap, the PNG file of a picture extracted as PNG, or the
    // PNG lump a row names with its extension.
    if (!path.isEmpty() && !FileExists(ExistingPath(path))) {
        const QString png = WorkPath(file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)
                                         ? file
                                         : file + QStringLiteral(".png"));
        if (FileExists(ExistingPath(png)))
            path = png;
    }
    QString error;
    ShowPicture(picture, m_shownFile, path, &error);
    if (!error.isEmpty())
        Report(error);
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

bool SectionEditor::SelectedEntry(SectionListView* list, SectionEntry* entry, int* row) const
{
    const int selected = list ? list->selectedEntryRow() : -1;
    if (selected < 0 || selected >= m_model->rowCount())
        return false;
    *entry = m_model->entry(selected);
    if (row)
        *row = selected;
    return true;
}

SectionListView* SectionEditor::MakeList(const QString& name, const QString& pattern,
                                         QAbstractItemModel* filter)
{
    auto* list = new SectionListView(name, this);
    list->setModel(filter ? filter : m_model);
    auto* replace = new QAction(QStringLiteral("Replace..."), list);
    replace->setObjectName(QStringLiteral("ActReplace"));
    auto* up = new QAction(QStringLiteral("Move Up"), list);
    up->setObjectName(QStringLiteral("ActMoveUp"));
    auto* down = new QAction(QStringLiteral("Move Down"), list);
    down->setObjectName(QStringLiteral("ActMoveDown"));
    connect(replace, &QAction::triggered, this,
            [this, list, pattern] { ReplaceSelected(list, pattern); });
    connect(up, &QAction::triggered, this, [this, list] { MoveSelected(list, -1); });
    connect(down, &QAction::triggered, this, [this, list] { MoveSelected(list, 1); });
    auto* separator = new QAction(list);
    separator->setSeparator(true);
    list->addActions({m_undoAction, m_redoAction, separator, replace, up, down});
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    return list;
}

QString SectionEditor::WorkPath(const QString& name) const
{
    return PathJoin(m_context.sectionDirectory, name);
}

QString SectionEditor::EntryFile(const SectionEntry& entry, const QString& ext) const
{
    return FilePartLeavesData(entry.fileOrName()) ? QString() : WorkPath(entry.fileOrName() + ext);
}

QPushButton* SectionEditor::MakeButton(const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

ClickablePicture* SectionEditor::MakeForget()
{
    auto* forget = new ClickablePicture(QStringLiteral("CmdForget"), this);
    forget->setAccessibleName(QStringLiteral("Remove the selected entry"));
    forget->setPixmap(WasteBinPixmap());
    forget->setToolTip(QStringLiteral("Remove the selected entry"));
    return forget;
}

void SectionEditor::Report(const QString& error)
{
    m_services.messages.error(error);
}

void SectionEditor::reject()
{
    if (EditorClose())
        EditorWindow::reject();
}

void SectionEditor::ShowRowOffsets(const SectionEntry& entry, OffsetFrame* frame)
{
    if (entry.x != NoOffset)
        frame->SetOfsX->setValue(entry.x);
    if (entry.y != NoOffset)
        frame->SetOfsY->setValue(entry.y);
}

void SectionEditor::ApplyOffsets(SectionListView* list, const OffsetFrame* frame)
{
    SectionEntry entry;
    int row = -1;
    if (!SelectedEntry(list, &entry, &row))
        return;
    entry.x = frame->X();
    entry.y = frame->Y();
    ChangeOffsets(list, row, entry, QStringLiteral("Apply offsets"));
}

SectionEditor::NewEntryVariant SectionEditor::PictureWithOffsetsVariant()
{
    NewEntryVariant variant;
    variant.pattern = PictureFilePattern();
    variant.noFileMakesRepeat = true;
    variant.x = 0;
    variant.y = 0;
    variant.selectNewRow = true;
    return variant;
}

void SectionEditor::NewPictureWithOffsets(SectionListView* list, QComboBox* nameBox)
{
    NewEntryFromFile(list, nameBox, QString(), PictureWithOffsetsVariant());
}

SectionEditor::PictureParts SectionEditor::MakePictureParts(const QString& list,
                                                            const QString& picture,
                                                            const QString& identCaption)
{
    PictureParts parts;
    parts.list = MakeList(list, PictureFilePattern());
    parts.ident = MakeIdentBox(QStringLiteral("Ident"), this);
    MakeFilteredNameBox(parts.ident);
    parts.repeat = new QCheckBox(QStringLiteral("Repeat previous entry"), this);
    parts.repeat->setObjectName(QStringLiteral("ERepeat"));
    parts.picture = new ClickablePicture(picture, this);
    parts.identButton = MakeButton(QStringLiteral("CmdIdent"), identCaption);
    parts.newButton = MakeButton(QStringLiteral("CmdNew"), QStringLiteral("New"));
    SectionListView* shown = parts.list;
    parts.replaceButton = MakeReplaceButton({shown}, [shown] { return shown; });
    parts.saveButton = MakeButton(QStringLiteral("CmdSave"), QStringLiteral("Save"));
    parts.exitButton = MakeButton(QStringLiteral("Exit"), QStringLiteral("Done"));
    parts.forget = MakeForget();
    return parts;
}

void SectionEditor::ConnectPictureParts(const PictureParts& parts,
                                        const std::function<void()>& show,
                                        const NewEntryVariant& newVariant, bool paintOnClick)
{
    SectionListView* list = parts.list;
    QComboBox* ident = parts.ident;
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [show] { show(); });
    connect(list, &QAbstractItemView::doubleClicked, this, [this, list, ident, show] {
        show();
        IdentifySelected(list, ident);
    });
    connect(parts.identButton, &QPushButton::clicked, this,
            [this, list, ident] { IdentifySelected(list, ident); });
    connect(list, &SectionListView::deletePressed, this,
            [this, list] { ForgetEntry(list, QStringLiteral(".BMP")); });
    connect(parts.forget, &ClickablePicture::clicked, this,
            [this, list] { ForgetEntry(list, QStringLiteral(".BMP")); });
    QComboBox* nameBox = parts.ident;
    connect(parts.newButton, &QPushButton::clicked, this, [this, list, nameBox, newVariant] {
        NewEntryFromFile(list, nameBox, QString(), newVariant);
    });
    AcceptFileDrops(list, [newVariant](const QString&) { return newVariant; });
    connect(parts.saveButton, &QPushButton::clicked, this, &SectionEditor::SaveEditor);
    connect(parts.repeat, &QCheckBox::clicked, this,
            [this, list](bool on) { SetRepeatMark(list, on); });
    const auto paint = [this] { m_tools.RunEditBmp(m_shownFile); };
    if (paintOnClick)
        connect(parts.picture, &ClickablePicture::clicked, this, paint);
    else
        connect(parts.picture, &ClickablePicture::doubleClicked, this, paint);
    connect(parts.exitButton, &QPushButton::clicked, this, &SectionEditor::reject);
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

OffsetPreview* SectionEditor::MakeOffsetPreview(SectionListView* list, OffsetFrame* frame)
{
    auto* preview = new OffsetPreview(this);
    preview->setToolTip(QStringLiteral("The picture with its offset point: drag the crosshair or "
                                       "type the offsets to move it (Ctrl+wheel, + and - zoom)"));
    m_preview = preview;
    m_previewList = list;
    m_previewFrame = frame;
    const auto barsMoved = [this] {
        if (!m_barsFromPreview)
            m_preview->setOffsets(QPoint(m_previewFrame->X(), m_previewFrame->Y()));
    };
    connect(frame->SetOfsX, &QScrollBar::valueChanged, this, barsMoved);
    connect(frame->SetOfsY, &QScrollBar::valueChanged, this, barsMoved);
    connect(preview, &OffsetPreview::offsetsChanged, this, [this](QPoint offsets) {
        m_barsFromPreview = true;
        m_previewFrame->SetOffsets(offsets.x(), offsets.y());
        m_barsFromPreview = false;
        if (!m_previewDragging)
            ApplyPreviewOffsets();
    });
    preview->canvas()->installEventFilter(this);
    return preview;
}

bool SectionEditor::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (m_preview && watched == m_preview->canvas() &&
        (press || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (press) {
            m_previewDragging = true;
        } else if (m_previewDragging) {
            m_previewDragging = false;
            ApplyPreviewOffsets();
        }
    }
    return EditorWindow::eventFilter(watched, event);
}

void SectionEditor::ApplyPreviewOffsets()
{
    SectionEntry entry;
    int row = -1;
    if (!SelectedEntry(m_previewList, &entry, &row))
        return;
    const QPoint offsets = m_preview->offsets();
    entry.x = offsets.x();
    entry.y = offsets.y();
    ChangeOffsets(m_previewList, row, entry, QStringLiteral("Move offset point"));
}

void SectionEditor::ShowPreview(const SectionEntry& entry)
{
    QImage image;
    if (!m_shownFile.isEmpty()) {
        const QString path = ExistingPath(m_shownFile);
        QString error;
        if (const auto read = ReadPictureFile(path, &error))
            image = *read;
        else
            image = QImage(path);
    }
    m_preview->setPicture(image, m_context.transparent.rgb());
    m_preview->setOffsets(QPoint(entry.x != NoOffset ? entry.x : m_previewFrame->X(),
                                 entry.y != NoOffset ? entry.y : m_previewFrame->Y()));
}

void SectionEditor::CropSelected()
{
    SectionEntry entry;
    int row = -1;
    if (!SelectedEntry(m_previewList, &entry, &row))
        return;
    const QString path = m_shownFile.isEmpty() ? QString() : ExistingPath(m_shownFile);
    if (entry.repeat || path.isEmpty()) {
        Report(QStringLiteral("%1 has no picture file to crop.").arg(entry.name));
        return;
    }
    QByteArray before;
    QString error;
    if (!ReadWholeFile(path, &before, &error)) {
        Report(error);
        return;
    }
    // An entry without offsets of its own stands at 0, 0 until cropped.
    const QPoint offsets(entry.x != NoOffset ? entry.x : 0, entry.y != NoOffset ? entry.y : 0);
    const auto result = CropPictureFile(path, m_context.transparent.rgb(), offsets, &error,
                                        m_context.dataDirectory);
    if (!result) {
        Report(error);
        return;
    }
    if (!result->changed)
        return;
    QByteArray after;
    if (!ReadWholeFile(path, &after, &error)) {
        Report(error);
        return;
    }
    entry.x = result->offsets.x();
    entry.y = result->offsets.y();
    // A PNG keeps the offsets the row now has in its grAb chunk.
    if (const std::optional<QByteArray> grabbed = BytesWithOffsets(after, entry);
        grabbed && *grabbed != after) {
        if (!AtomicFile::write(path, *grabbed, &error, m_context.dataDirectory))
            Report(error);
        else
            after = *grabbed;
    }
    ChangeFileAndEntry(m_previewList, row, path, before, after, entry,
                       QStringLiteral("Crop %1").arg(entry.name), true);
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

std::optional<QByteArray> SectionEditor::BytesWithOffsets(const QByteArray& bytes,
                                                          const SectionEntry& entry)
{
    if (!IsPngData(bytes) || entry.x == NoOffset || entry.y == NoOffset)
        return std::nullopt;
    QString error;
    return PngWithGrab(bytes, QPoint(entry.x, entry.y), &error);
}

// The row is the entry's offsets, and a PNG file of its own in the data
// directory says the same in its grAb chunk: both change in one step, which
// Undo takes back whole. A file that cannot be written is reported and the
// row changes alone, as the build then reads it.
void SectionEditor::ChangeOffsets(SectionListView* list, int row, const SectionEntry& changed,
                                  const QString& what)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const SectionEntry& current = m_model->entry(row);
    // The file shown is the selected entry's picture file, found inside the
    // data directory (EntryFile); none for a repeat row or a row the build
    // refuses.
    const QString path = m_shownFile.isEmpty() || current.repeat || row != list->selectedEntryRow()
                             ? QString()
                             : ExistingPath(m_shownFile);
    QByteArray before;
    QString error;
    if (path.isEmpty() || changed.sameFields(current) || !RowRefusal(changed).isEmpty() ||
        !IsPngFile(path) || !ReadWholeFile(path, &before, &error)) {
        ChangeEntry(list, row, changed, what);
        return;
    }
    const std::optional<QByteArray> after = BytesWithOffsets(before, changed);
    if (!after || *after == before) {
        ChangeEntry(list, row, changed, what);
        return;
    }
    // Written under the data directory's rule: a link leading out of it is
    // replaced by the file, never written through.
    if (!AtomicFile::write(path, *after, &error, m_context.dataDirectory)) {
        Report(error);
        ChangeEntry(list, row, changed, what);
        return;
    }
    ChangeFileAndEntry(list, row, path, before, *after, changed, what, true);
}

} // namespace winzarv
