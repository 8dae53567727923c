// The texture composer's state and its history: every change a step that
// keeps the whole state before and after it, the rows shown from the state,
// the texture opened, and the textures made new or taken from the old set.

#include "editors/texture/EdtTextu.h"

#include "editors/texture/ComposedTexture.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "shared/services/Chooser.h"
#include "shared/services/Services.h"
#include "shared/textures/TextureEditing.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUndoCommand>

namespace winzarv {

namespace {

const QString NudgeText = QStringLiteral("Nudge patches");

// One step of the undo history: the composer's state before and after it.
class StateCommand : public QUndoCommand
{
public:
    StateCommand(EdtTextu* window, EdtTextu::State before, EdtTextu::State after,
                 const QString& text)
        : QUndoCommand(text), m_window(window), m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    void redo() override { m_window->applyState(m_after); }
    void undo() override { m_window->applyState(m_before); }
    // Nudges by the arrow keys one after the other on the same texture are
    // one step: ten presses are undone at once.
    int id() const override { return text() == NudgeText ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const StateCommand*>(other);
        if (next->m_before.open != m_after.open)
            return false;
        m_after = next->m_after;
        return true;
    }

private:
    EdtTextu* m_window;
    EdtTextu::State m_before;
    EdtTextu::State m_after;
};

} // namespace

EdtTextu::State EdtTextu::current() const
{
    State state = m_state;
    state.selected = m_composed->SelectedPatch();
    return state;
}

void EdtTextu::applyState(const State& state)
{
    m_state = state;
    showRows();
    const bool open = state.open >= 0 && state.open < state.textures.size();
    m_composed->ShowTexture(open ? &m_state.textures.at(state.open) : nullptr, state.selected);
    m_cmdExport->setEnabled(open);
}

void EdtTextu::showRows()
{
    while (m_texuNew->count() > m_state.textures.size())
        delete m_texuNew->takeItem(m_texuNew->count() - 1);
    for (int i = 0; i < m_state.textures.size(); ++i) {
        const QString row = m_state.textures.at(i).row();
        if (i < m_texuNew->count()) {
            if (m_texuNew->item(i)->text() != row)
                m_texuNew->item(i)->setText(row);
        } else {
            m_texuNew->addItem(row);
        }
    }
    // What each row is, against the file as saved and the game's textures:
    // a colour, and the same in words for the tooltip and a screen reader.
    QHash<QString, const SetTexture*> saved;
    for (const SetTexture& texture : std::as_const(m_savedTextures))
        saved.insert(texture.name.toUpper(), &texture);
    QHash<QString, const SetTexture*> game;
    for (const SetTexture& texture : std::as_const(m_oldTextures))
        game.insert(texture.name.toUpper(), &texture);
    const QPalette colours = m_texuNew->palette();
    for (int i = 0; i < m_state.textures.size(); ++i) {
        const SetTexture& texture = m_state.textures.at(i);
        const TextureStatus status = StatusOf(texture, saved.value(texture.name.toUpper()),
                                              game.value(texture.name.toUpper()));
        QListWidgetItem* item = m_texuNew->item(i);
        QColor colour = colours.color(QPalette::Text);
        if (status == TextureStatus::Changed || status == TextureStatus::Added)
            colour = QColor(0, 0, 192);
        else if (status == TextureStatus::Game)
            colour = colours.color(QPalette::Disabled, QPalette::Text);
        else if (status == TextureStatus::Replaces)
            colour = QColor(160, 0, 0);
        item->setForeground(colour);
        item->setToolTip(winzarv::StatusText(status));
        item->setData(Qt::AccessibleTextRole,
                      texture.row() + QStringLiteral(", ") + winzarv::StatusText(status));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    if (m_state.open >= 0 && m_state.open < m_texuNew->count())
        m_texuNew->setCurrentRow(m_state.open);
    applyFilter();
}

void EdtTextu::change(const State& after, const QString& what)
{
    m_undo.push(new StateCommand(this, current(), after, what));
}

void EdtTextu::composedEdited(const SetTexture& after, int selected, const QString& what)
{
    if (m_state.open < 0 || m_state.open >= m_state.textures.size())
        return;
    State next = current();
    next.textures[next.open] = after;
    next.selected = selected;
    change(next, what);
}

int EdtTextu::lastNamed(const QString& name) const
{
    for (int i = int(m_state.textures.size()) - 1; i >= 0; --i)
        if (m_state.textures.at(i).name == name)
            return i;
    return -1;
}

void EdtTextu::openSelected()
{
    const int row = m_texuNew->currentRow();
    if (row < 0 || row >= m_state.textures.size())
        return;
    // Opening changes nothing: it is no step of the history.
    State state = current();
    state.open = row;
    state.selected = -1;
    applyState(state);
    m_composed->RedrawTexture();
}

void EdtTextu::newTexture()
{
    const QString text = m_texuName->text();
    if (text.size() < 2)
        return;
    const QString name = text.left(8).toUpper();
    m_texuName->setText(name);
    // The name of a listed texture opens it as it stands: typing a name never
    // empties a texture. A name not listed yet becomes an empty texture 128
    // by 128.
    if (const int listed = lastNamed(name); listed >= 0) {
        m_texuNew->setCurrentRow(listed);
        if (listed != m_state.open)
            openSelected();
        return;
    }
    State after = current();
    SetTexture texture;
    texture.name = name;
    texture.width = 128;
    texture.height = 128;
    after.textures.append(texture);
    after.open = int(after.textures.size()) - 1;
    after.selected = -1;
    change(after, QStringLiteral("New texture %1").arg(name));
}

void EdtTextu::addOldTexture()
{
    const int index = m_texuOld->currentRow();
    if (index < 0 || index >= m_oldTextures.size())
        return;
    const SetTexture old = m_oldTextures.at(index).detached();
    State after = current();
    const int listed = lastNamed(old.name);
    if (listed >= 0 && !SameComposition(after.textures.at(listed), old) &&
        !m_services.messages.agree(
            QStringLiteral("The new texture %1 differs from the game's. Replace it with the "
                           "game's texture?")
                .arg(old.name)))
        return;
    if (listed >= 0) {
        // The row keeps its place and the lines around it in the file.
        SetTexture& texture = after.textures[listed];
        texture.width = old.width;
        texture.height = old.height;
        texture.patches = old.patches;
        if (listed == after.open)
            after.selected = -1;
    } else {
        after.textures.append(old);
    }
    change(after, QStringLiteral("Add old texture %1").arg(old.name));
}

void EdtTextu::addTextures()
{
    const QString file =
        AskFile(m_services.chooser, QStringLiteral("."), QStringLiteral("*.txt"), true);
    if (!FileExists(file))
        return;
    TextureSet added;
    if (!readTextureFile(file, &added, true) || added.textures.isEmpty())
        return;
    State after = current();
    for (const SetTexture& texture : added.textures)
        after.textures.append(texture.detached());
    change(after, QStringLiteral("Add textures"));
}

} // namespace winzarv
