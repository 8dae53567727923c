// The texture composer's lists as a person manages them: the new textures
// filtered, renamed, duplicated, removed, sorted, made from a patch and moved
// into the other set; what uses what (the textures of a patch, the patches
// and textures nothing uses, the levels that show a texture); the status
// line. Every change is a step of the window's history.

#include "editors/texture/ComposedTexture.h"
#include "editors/texture/EdtTextu.h"
#include "editors/texture/EdtTextuParts.h"
#include "editors/texture/TextureLevels.h"
#include "platform/FileOps.h"
#include "platform/GameDirectory.h"
#include "platform/MessageService.h"
#include "shared/services/Services.h"
#include "shared/textures/TextureEditing.h"
#include "wad/WadFile.h"

#include <functional>
#include <memory>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QUndoCommand>

namespace winzarv {

using composer::ListedFaults;
using composer::WithoutExtension;

namespace {

// A step of the history that is no change of the textures (patch files
// moved to the trash and back): what it does and what undoes it.
class FileCommand : public QUndoCommand
{
public:
    // Both functions are kept by value, so whatever they capture has to stay valid for as long as
    // the step is in the history, not just until the method that pushed it returns.
    FileCommand(const QString& text, std::function<void()> redo, std::function<void()> undo)
        : QUndoCommand(text), m_redo(std::move(redo)), m_undo(std::move(undo))
    {
    }
    // Pushing the command on the undo stack already calls this once, so the first run of the work
    // and a later redo are the same code.
    void redo() override { m_redo(); }
    void undo() override { m_undo(); }

private:
    std::function<void()> m_redo;
    std::function<void()> m_undo;
};

} // namespace

// Runs at the end of showRows, so each applied state, undo and redo included, is filtered afresh.
// Rows are only hidden, not taken out: row i of m_texuNew must stay texture i of m_state.textures,
// because the other methods use the row as an index.
void EdtTextu::applyFilter()
{
    const QString filter = m_texuFilter->text();
    QSet<QString> unused;
    // The set is gathered once before the loops and only when the box is ticked, since the first
    // call has to read the levels of all the WADs found.
    if (m_texuUnused->isChecked())
        for (const QString& name : UnusedNewTextures())
            unused.insert(name);
    for (QListWidget* list : {m_texuNew, m_texuOld})
        for (int i = 0; i < list->count(); ++i) {
            bool hidden = !MatchesFilter(list->item(i)->text(), filter);
            // The unused box narrows the new textures only; the old list follows the text filter
            // alone. The size check keeps a row without a texture behind it from being looked up.
            if (list == m_texuNew && m_texuUnused->isChecked() && i < m_state.textures.size())
                hidden = hidden || !unused.contains(m_state.textures.at(i).name);
            list->item(i)->setHidden(hidden);
        }
    // Which patches are used depends on the textures just applied, so the line about the current
    // patch and the patch lists are brought up to date here too.
    showPatchUse();
    applyPatchFilter();
}

QString EdtTextu::PatchUseText() const
{
    return m_patchUse->text();
}

// Looks the current patch up in the new textures and in the game's separately and shows both
// results in one line, which is emptied when there is no current patch.
void EdtTextu::showPatchUse()
{
    const QString patch = m_composed->CurrentPatchName();
    if (patch.isEmpty()) {
        m_patchUse->clear();
        return;
    }
    // Longer lists are cut to this many names and the rest is counted: 15 textures give 12 names
    // and "and 3 more".
    constexpr qsizetype Shown = 12;
    auto names = [](const QStringList& all) {
        QString text = all.mid(0, Shown).join(QStringLiteral(", "));
        if (all.size() > Shown)
            text += QStringLiteral(" and %1 more").arg(all.size() - Shown);
        return text;
    };
    const QStringList mine = TexturesUsingPatch(m_state.textures, patch);
    const QStringList game = TexturesUsingPatch(m_oldTextures, patch);
    QStringList parts;
    if (!mine.isEmpty())
        parts << QStringLiteral("new: ") + names(mine);
    if (!game.isEmpty())
        parts << QStringLiteral("the game's: ") + names(game);
    // With both parts filled, a patch P reads "P is used in new: A, B; the game's: C"; a part
    // without textures is left out with its label.
    const QString text = parts.isEmpty() ? QStringLiteral("%1 is used in no texture").arg(patch)
                                         : QStringLiteral("%1 is used in ").arg(patch) +
                                               parts.join(QStringLiteral("; "));
    m_patchUse->setText(text);
    m_patchUse->setAccessibleName(text);
}

// A patch counts as used when a new texture or one of the game's has it, in both patch lists
// alike. With the box off the unused list stays empty and every row is shown again.
void EdtTextu::applyPatchFilter()
{
    const bool unusedOnly = m_patchUnused->isChecked();
    for (QListWidget* list : {m_patches, m_dPatches}) {
        QStringList names;
        // One name for each row, in row order, so that names.at(i) below belongs to item i. The
        // extension goes because textures name a patch without it.
        for (int i = 0; i < list->count(); ++i)
            names << WithoutExtension(list->item(i)->text());
        const QStringList unused =
            unusedOnly ? UnusedPatches(names, {m_state.textures, m_oldTextures}) : QStringList();
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setHidden(unusedOnly && !unused.contains(names.at(i)));
    }
}

// Offers only the files of m_patches, the ones in m_patchesDir; the rows of m_dPatches are not
// touched. Nothing moves before the question is confirmed, and the move itself happens in the redo
// of the pushed step.
void EdtTextu::RemoveUnusedPatches()
{
    QStringList files;
    QStringList names;
    // The names without extension are what the textures are searched for; the full row text goes
    // into files, since that is what names the file on disk.
    for (int i = 0; i < m_patches->count(); ++i)
        names << WithoutExtension(m_patches->item(i)->text());
    const QStringList unused = UnusedPatches(names, {m_state.textures, m_oldTextures});
    for (int i = 0; i < m_patches->count(); ++i)
        if (unused.contains(names.at(i)))
            files << m_patches->item(i)->text();
    if (files.isEmpty()) {
        tell(QStringLiteral("Every new patch is used by a texture"));
        return;
    }
    if (!m_services.messages.confirm(
            QStringLiteral("No texture uses these %1 patches of %2:\n\n%3\n\nMove them to the "
                           "trash?")
                .arg(files.size())
                .arg(m_patchesDir, ListedFaults(files))))
        return;
    // To the desktop's trash, never deleted outright, as a step of the
    // history: the undo brings the files back from there.
    auto trashed = std::make_shared<QHash<QString, QString>>();
    // Copied so that a later undo or redo works on the directory the question was about, even if
    // m_patchesDir has changed by then.
    const QString directory = m_patchesDir;
    // Fills trashed with original path and place in the trash for each file that went. A file that
    // could not be moved is not entered, so the undo does not look for it.
    auto redo = [this, files, directory, trashed] {
        QStringList kept;
        for (const QString& file : files) {
            const QString path = PathJoin(directory, file);
            QString into;
            if (MoveToDesktopTrash(path, &into))
                trashed->insert(path, into);
            else
                kept << file;
        }
        // The files on disk have changed but no texture has, so applyState does not run for this
        // step and the patch lists must be refilled by hand.
        refillPatchLists();
        if (!kept.isEmpty())
            m_services.messages.error(
                QStringLiteral("These patches could not go to the trash and stay:\n\n%1")
                    .arg(ListedFaults(kept)));
        tell(QStringLiteral("Moved %1 unused patches to the trash").arg(trashed->size()));
    };
    auto undo = [this, trashed] {
        QStringList lost;
        for (auto it = trashed->cbegin(); it != trashed->cend(); ++it) {
            // QFile::rename does not overwrite: if a file of that name has meanwhile appeared in
            // the patch directory, the trashed one stays where it is and is reported as lost.
            if (QFile::rename(it.value(), it.key())) {
                // The trash's note of where the file came from goes with it.
                const QFileInfo in(it.value());
                // The desktop trash keeps files and their notes in sibling directories:
                // files/P.lmp has its note at info/P.lmp.trashinfo. A note that is not there is no
                // error, so the result is not looked at.
                QFile::remove(in.absolutePath() + QStringLiteral("/../info/") + in.fileName() +
                              QStringLiteral(".trashinfo"));
            } else {
                lost << it.key();
            }
        }
        // Emptied so that a following redo starts anew and its count covers only the files moved
        // that time.
        trashed->clear();
        refillPatchLists();
        if (!lost.isEmpty())
            m_services.messages.error(
                QStringLiteral("These patches cannot come back from the trash:\n\n%1")
                    .arg(ListedFaults(lost)));
        else
            tell(QStringLiteral("The unused patches are back"));
    };
    // The push runs redo at once; this is where the files really go.
    m_undo.push(new FileCommand(QStringLiteral("Remove unused patches"), redo, undo));
}

// Reads the WADs on the first call and answers from m_mapUses afterwards, so the first caller pays
// for the reading. The reference points into that cache and holds only while the cache is left as
// it is.
const QList<EdtTextu::MapUse>& EdtTextu::mapUses()
{
    if (m_mapUses)
        return *m_mapUses;
    QList<MapUse> uses;
    QStringList wads;
    const QString levels =
        ExistingPath(PathJoin(m_context.dataDirectory, QStringLiteral("levels")));
    // An empty path must not reach QDir, which would take it for the program's working directory
    // and list the WADs there.
    if (!levels.isEmpty())
        for (const QString& file :
             QDir(levels).entryList({QStringLiteral("*.wad")}, QDir::Files, QDir::Name))
            wads << PathJoin(levels, file);
    // The game's WAD comes after those of the data directory, and ShowLevels lists the levels in
    // this same order.
    if (!m_context.gameDirectory.isEmpty())
        if (const GameWad game = FindGameWad(m_context.gameDirectory); game.found())
            wads << game.path;
    for (const QString& path : std::as_const(wads)) {
        QString error;
        const std::optional<WadFile> wad = WadFile::fromFile(path, &error);
        if (!wad)
            continue; // a WAD that cannot be read shows nothing
        for (const MapTextureUse& map : ReadMapTextures(*wad))
            uses.append({path, map});
    }
    m_mapUses = uses;
    return *m_mapUses;
}

QSet<QString> EdtTextu::texturesShownByMaps()
{
    QSet<QString> shown;
    for (const MapUse& map : mapUses())
        for (auto it = map.use.lines.cbegin(); it != map.use.lines.cend(); ++it)
            shown.insert(it.key());
    return shown;
}

// Goes by the open texture, not by the current row of the list, and needs no step of the history
// as it changes nothing.
void EdtTextu::ShowLevels()
{
    if (m_state.open < 0 || m_state.open >= m_state.textures.size())
        return;
    const QString name = m_state.textures.at(m_state.open).name;
    QList<TextureLevel> levels;
    // The textures of a level are keyed in upper case, so the name is raised before the lookup,
    // while the messages show it as it is written in the list.
    for (const MapUse& map : mapUses())
        if (const auto it = map.use.lines.constFind(name.toUpper()); it != map.use.lines.cend())
            levels.append({map.wad, map.use.map, *it});
    if (levels.isEmpty()) {
        tell(QStringLiteral("No level of the data directory or of the game shows %1").arg(name));
        return;
    }
    auto* dialog = new TextureLevels(name, levels, this);
    // open() returns at once and the dialog lives on after this method. Without this attribute
    // every closed dialog would remain as a child of the window until the window goes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// Not const because the first call may fill the cache of mapUses.
QStringList EdtTextu::UnusedNewTextures()
{
    return UnusedTextures(m_state.textures, texturesShownByMaps());
}

void EdtTextu::RemoveUnusedTextures()
{
    const QStringList unused = UnusedNewTextures();
    if (unused.isEmpty()) {
        tell(QStringLiteral("Every new texture is shown by a level"));
        return;
    }
    if (!m_services.messages.confirm(
            QStringLiteral("No level of the data directory or of the game shows these %1 new "
                           "textures:\n\n%2\n\nRemove them from the list? (Undo brings them "
                           "back.)")
                .arg(unused.size())
                .arg(ListedFaults(unused))))
        return;
    // current() instead of m_state, here and in the other edits: the selected patch is asked from
    // m_composed, and the undo state should match what is on the screen.
    State after = current();
    // The open texture is remembered by name, as its index no longer fits once rows before it are
    // gone.
    const QString open = after.open >= 0 && after.open < after.textures.size()
                             ? after.textures.at(after.open).name
                             : QString();
    // From the end upwards, so that a removal does not shift the rows still to be checked. The
    // loop stops before row 0: the first texture stays in the list.
    for (int i = int(after.textures.size()) - 1; i > 0; --i)
        if (unused.contains(after.textures.at(i).name))
            after.textures.removeAt(i);
    after.open = -1;
    // No early exit: if several rows bear the name, the last one is opened, the same choice
    // lastNamed makes. If none is left, open stays -1 and the selection is dropped below.
    for (int i = 0; i < after.textures.size(); ++i)
        if (!open.isEmpty() && after.textures.at(i).name == open)
            after.open = i;
    if (after.open < 0)
        after.selected = -1;
    change(after, QStringLiteral("Remove %1 unused textures").arg(unused.size()));
}

QStringList EdtTextu::textureNames() const
{
    // The game's names too: a copy named like one of them would take its
    // place in the game.
    QStringList names;
    for (const QList<SetTexture>* list : {&m_state.textures, &m_oldTextures})
        for (const SetTexture& texture : *list)
            names.append(texture.name);
    return names;
}

// Each refusal comes before a state is made, so a rejected name leaves no step. Only the new
// textures are searched for a clash: taking the name of one of the game's textures is allowed
// here. The row keeps its index, so open needs no correction.
void EdtTextu::RenameTexture(int row, const QString& name)
{
    // An unchanged name ends here, otherwise ending an edit without typing would add an empty step
    // to the history.
    if (row < 0 || row >= m_state.textures.size() || name == m_state.textures.at(row).name)
        return;
    if (!FitsTextureName(name)) {
        m_services.messages.error(
            QStringLiteral("%1 cannot name a texture: a name is 1 to 8 characters, begins with a "
                           "letter and holds no blank, '#' or ';'.")
                .arg(name));
        return;
    }
    const int other = lastNamed(name);
    if (other >= 0 && other != row) {
        m_services.messages.error(QStringLiteral("A new texture is named %1 already.").arg(name));
        return;
    }
    State after = current();
    const QString old = after.textures.at(row).name;
    after.textures[row].name = name;
    change(after, QStringLiteral("Rename texture %1 to %2").arg(old, name));
}

void EdtTextu::DuplicateTexture()
{
    const int row = m_texuNew->currentRow();
    if (row < 0 || row >= m_state.textures.size())
        return;
    State after = current();
    SetTexture copy = after.textures.at(row).detached();
    // The names are gathered before the copy is inserted, so the original's own name is among them
    // and the copy gets a different one.
    copy.name = UniqueTextureName(copy.name, textureNames());
    after.textures.insert(row + 1, copy);
    // The rows behind the copy move down by one. With texture 4 open and row 2 duplicated, the
    // copy is row 3 and the open texture becomes 5; if row 2 itself is open, the original stays
    // open.
    if (after.open > row)
        ++after.open;
    change(after, QStringLiteral("Duplicate texture %1").arg(copy.name));
    // Must follow change(), which applies the state at once: only then does the row exist, and
    // showRows has by then set the current row to the open texture.
    m_texuNew->setCurrentRow(row + 1);
}

void EdtTextu::DeleteTexture()
{
    const int row = m_texuNew->currentRow();
    if (row < 0 || row >= m_state.textures.size())
        return;
    State after = current();
    const QString name = after.textures.takeAt(row).name;
    // Deleting the open texture closes it. Deleting one above it moves its index up: with 6 open
    // and row 2 deleted, 5 is open.
    if (after.open == row) {
        after.open = -1;
        after.selected = -1;
    } else if (after.open > row) {
        --after.open;
    }
    change(after, QStringLiteral("Delete texture %1").arg(name));
    // The list is already shorter here. Deleting row 4 of five rows leaves four, so row 3 becomes
    // current; after the last texture the result is -1, no current row.
    m_texuNew->setCurrentRow(std::min(row, int(m_texuNew->count()) - 1));
}

void EdtTextu::SortTextures()
{
    // order.at(i) is the present index of the texture that belongs in row i, so a list already
    // sorted gives 0, 1, 2 and so on, and then no step is made.
    const QList<int> order = SortedTextureOrder(m_state.textures);
    bool sorted = true;
    for (int i = 0; i < order.size(); ++i)
        sorted = sorted && order.at(i) == i;
    if (sorted)
        return;
    State after = current();
    after.textures.clear();
    for (const int i : order)
        after.textures.append(m_state.textures.at(i));
    // Finds where the open texture went: with the order 2, 0, 1 and texture 0 open, the new index
    // is 1. The same texture stays open, so its selected patch is kept.
    after.open = m_state.open < 0 ? -1 : int(order.indexOf(m_state.open));
    change(after, QStringLiteral("Sort textures"));
}

void EdtTextu::NewFromPatch()
{
    const QString patch = m_composed->CurrentPatchName();
    const QSize size = m_composed->CurrentPatchSize();
    // QSize counts as empty when either side is zero or less, so a texture without an area is not
    // made.
    if (patch.isEmpty() || size.isEmpty())
        return;
    const QString name = UniqueTextureName(patch.toUpper(), textureNames());
    // Tested after the name was made unique, since that result is what gets used. A patch may have
    // a name that no texture can bear, one beginning with a digit for example.
    if (!FitsTextureName(name)) {
        m_services.messages.error(
            QStringLiteral("%1 cannot name a texture: a texture's name begins with a letter.")
                .arg(name));
        return;
    }
    State after = current();
    SetTexture texture;
    texture.name = name;
    texture.width = size.width();
    texture.height = size.height();
    SetPatch placed;
    placed.name = patch;
    texture.patches.append(placed);
    after.textures.append(texture);
    after.open = int(after.textures.size()) - 1;
    after.selected = -1;
    change(after, QStringLiteral("New texture %1 from patch %2").arg(name, patch));
}

// Takes the texture out of the list and queues it in toOther. No file is touched yet: saveOtherSet
// writes the queue. As the queue is part of the state, an undo before saving takes the texture out
// of it and puts it back in its row.
void EdtTextu::MoveToOtherSet()
{
    const int row = m_texuNew->currentRow();
    if (row < 0 || row >= m_state.textures.size())
        return;
    State after = current();
    const SetTexture moved = after.textures.takeAt(row);
    after.toOther.append(moved.detached());
    if (after.open == row) {
        after.open = -1;
        after.selected = -1;
    } else if (after.open > row) {
        --after.open;
    }
    change(after, QStringLiteral("Move texture %1 to %2").arg(moved.name, m_otherSection));
}

// The text is also set as the accessible description, so that a screen reader gets the same
// message.
void EdtTextu::tell(const QString& text)
{
    m_status->setText(text);
    m_status->setAccessibleDescription(text);
}

QString EdtTextu::StatusText() const
{
    return m_status->text();
}

// Merges the queued textures into the other set's file. True means written or nothing to do, false
// that an error was shown; written is set only when textures were really moved, and the queue
// itself is not emptied here.
bool EdtTextu::saveOtherSet(QString* written)
{
    if (m_state.toOther.isEmpty())
        return true;
    const QString path = PathForWrite(PathJoin(m_context.sectionDirectory, m_otherTextureFile));
    TextureSet other;
    QString error;
    // A file that does not exist is an empty set to begin with, but one that cannot be read stops
    // the save, or its textures would be overwritten by the moved ones alone.
    if (QFileInfo(path).isFile() && !ReadTextureSet(path, &other, &error)) {
        m_services.messages.error(error);
        return false;
    }
    // A texture of the same name there takes the moved one's place.
    for (const SetTexture& moved : std::as_const(m_state.toOther)) {
        int at = -1;
        // Searched from the end and without regard to case, so the last of several equal names is
        // replaced. Textures appended in this loop are found too: of two moved ones with the same
        // name, the later one remains.
        for (int i = int(other.textures.size()) - 1; i >= 0 && at < 0; --i)
            if (other.textures.at(i).name.compare(moved.name, Qt::CaseInsensitive) == 0)
                at = i;
        if (at >= 0)
            other.textures[at] = moved;
        else
            other.textures.append(moved);
    }
    // The last three characters are exchanged, so NAME.txt is kept as NAME.bak; this counts on a
    // three-letter extension. With no file there yet, the backup path is empty.
    const QString backup = QFileInfo(path).isFile()
                               ? PathForWrite(path.left(path.size() - 3) + QStringLiteral("bak"))
                               : QString();
    if (!WriteTextureSetFile(path, other, backup, &error)) {
        m_services.messages.error(error);
        return false;
    }
    // Reached only after the file was written, so a failed write leaves the section as it was.
    keepSectionPointing(m_otherSection, m_otherTextureFile);
    *written = QStringLiteral("; %1 moved into %2").arg(m_state.toOther.size()).arg(path);
    return true;
}

} // namespace winzarv
