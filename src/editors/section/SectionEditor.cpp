/*
 * Carries a section's entries from the directive file into a model shared by the lists, and back
 * again on save. EditorLoad reads the document, fills the model, resets the undo stack and selects
 * a first row in each list, so lists must exist before it runs. Edits then count as unsaved
 * through the undo stack's clean state or the touched flag, which closing and saving both consult.
 * SaveRows is the one path here that writes the section, and it clears both marks after the write
 * succeeds. The rest builds the lists, buttons and paths that the derived editors assemble.
 */
#include "editors/section/SectionEditor.h"

#include "editors/section/EditorKeys.h"
#include "editors/section/SectionControls.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "shared/services/Services.h"
#include "shared/ui/IdentBox.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QUndoStack>

namespace winzarv {

// Loading is left to the derived constructors: LoadIdentRows is pure virtual, and while this
// constructor runs a virtual call would not reach the derived override.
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
    // Added to the window itself so that the shortcuts work without a menu or button holding the
    // actions.
    addActions({m_undoAction, m_redoAction, save});
}

// Undoing back to the saved position makes the stack clean again, so such edits stop counting;
// m_touched stays set until a load or a save.
bool SectionEditor::isModified() const
{
    return !m_undo->isClean() || m_touched;
}

void SectionEditor::EditorLoad()
{
    // The flag lets a repeated load refresh the section without adding the editor keys a second
    // time.
    if (!m_keysAdded) {
        AddEditorKeys(this);
        m_keysAdded = true;
    }
    // Runs before rows are selected below, since the selection handling may show an entry's kind
    // in the identification box.
    LoadIdentRows();
    QString error;
    if (!m_document.read(m_context.directiveFile, m_section, &error))
        Report(error);
    m_model->setEntries(m_document.entries());
    // The old steps belong to the entries just replaced. Clearing also leaves the stack clean, so
    // a fresh load is not modified.
    m_undo->clear();
    m_touched = false;
    // Each list selects its first row, which runs its selection handling.
    for (SectionListView* list : findChildren<SectionListView*>()) {
        // Row 0 of the list's own model may be another row of the section: if a filter shows
        // section row 5 first, entryRowOf gives 5 and that is selected. An empty list is skipped.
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

// Returns false, with the undo stack, the touched flag and the pending deletions unchanged, when
// the user declines or the write fails; the editor then still counts as modified.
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
    // Deletion waits until the section is written, so a failed save does not remove files that the
    // directive file on disk may still name. A failed deletion is reported but does not undo the
    // save.
    for (const QString& path : std::as_const(m_deleteAtSave)) {
        QString deleteError;
        if (FileExists(path) && !DeleteFileReporting(path, &deleteError))
            Report(deleteError);
    }
    m_deleteAtSave.clear();
    // Marks the present position as saved; undoing past it makes the editor modified again.
    m_undo->setClean();
    m_touched = false;
    return true;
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

// The function `list` is called at each click, not here, so the button acts on the list that is
// current then. Triggering that list's own ActReplace reuses the file pattern given to MakeList.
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
    // Setting a model gives a view a new selection model, so the lists must already have theirs,
    // as those from MakeList do.
    for (SectionListView* shown : lists)
        connect(shown->selectionModel(), &QItemSelectionModel::selectionChanged, button, follow);
    // A model reset clears the selection without emitting selectionChanged, so the button has to
    // be updated separately.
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

// The row given back is the section model's, even for a filtered list, so it can index m_model
// directly. On false, `entry` and `row` are left untouched; a null list also gives false.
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

// The list becomes a child of the window, which is how EditorLoad finds it. Without a filter it
// shows the whole section model.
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
    // Undo and Redo are the window's own actions, shared by every list's menu, as all lists change
    // the same entries through one stack.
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
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // one.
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

// The base reject runs only once EditorClose agrees, so a failed or declined save leaves the
// window open with its edits.
void SectionEditor::reject()
{
    if (EditorClose())
        EditorWindow::reject();
}

} // namespace winzarv
