// The composed texture's patches as a person handles them: selected in the
// list and on the texture (the patch drawn under the pointer), dragged on
// the grid, nudged by the arrow keys, typed in their rows, copied and
// pasted, placed by keys and reordered. Each edit goes out as the texture it
// gives, to the window's history.

#include "editors/texture/ComposedTexture.h"
#include "editors/texture/PictureBox.h"
#include "shared/textures/TextureEditing.h"

#include <algorithm>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>
#include <utility>

namespace winzarv {

// Row numbers in the patch list are patch indices, so the sort puts the result in drawing order
// whatever order the rows were picked in. With no rows recorded, the one selected patch stands in
// if its index is still in range; otherwise the list is empty.
QList<int> ComposedTexture::SelectedPatches() const
{
    QList<int> rows = m_selection;
    if (rows.isEmpty() && m_selectedPatch >= 0 && m_selectedPatch < PatchCount())
        rows.append(m_selectedPatch);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ComposedTexture::selectionFromList()
{
    // Filling the list can change its selection too, and taking that over would lose the selection
    // meant to be kept.
    if (m_filling)
        return;
    m_selection.clear();
    for (const QModelIndex& index : m_lPatches->selectionModel()->selectedRows())
        m_selection.append(index.row());
    std::sort(m_selection.begin(), m_selection.end());
    const int current = m_lPatches->currentRow();
    // The current row need not be a selected one, as after a Ctrl+click that deselects it. With
    // rows 2 and 5 selected and row 4 current, the selected patch becomes 2; with no row selected
    // it becomes -1.
    m_selectedPatch = m_selection.contains(current) ? current : m_selection.value(0, -1);
    showSelection();
}

void ComposedTexture::cellEdited(int row, int column)
{
    if (m_filling || row < 0 || row >= PatchCount() || column < 1)
        return;
    // Column 1 holds x and the other editable column y. The typed value is clamped before the
    // comparison below, so a number out of range that clamps to the present offset makes no edit.
    const int value = std::clamp(m_lPatches->item(row, column)->data(Qt::EditRole).toInt(),
                                 MinPatchOffset, MaxPatchOffset);
    SetTexture after = m_texture;
    (column == 1 ? after.patches[row].x : after.patches[row].y) = value;
    if (after.patches[row].x == Patch(row).x && after.patches[row].y == Patch(row).y)
        return;
    // Set before edit(), since the window shows the edited texture back and the rows to select
    // again must be known by then.
    m_keepSelection = SelectedPatches();
    edit(after, row, QStringLiteral("Move patch"));
}

// A patch without a picture still gets an entry, an invalid size, so that sizes[i] stays the size
// of patch i.
QList<QSize> ComposedTexture::patchSizes()
{
    QList<QSize> sizes;
    for (int i = 0; i < PatchCount(); ++i) {
        // A patch found only in the game's WAD has the size it is drawn with.
        const std::optional<QImage> image = patchImage(i);
        sizes.append(image ? image->size() : QSize());
    }
    return sizes;
}

int ComposedTexture::PatchAt(QPoint pixel)
{
    // The qualified name is needed because this method hides the free function. The callback
    // compares colours without their alpha bits, and a pixel in the transparent colour does not
    // count as part of the patch, so a press there can reach the patch drawn beneath.
    return winzarv::PatchAt(m_texture, patchSizes(), pixel, [this](int patch, QPoint at) {
        const std::optional<QImage> image = patchImage(patch);
        return image && (image->pixel(at) & 0x00FFFFFF) != (m_transparent & 0x00FFFFFF);
    });
}

int ComposedTexture::GridStep() const
{
    return m_grid->currentData().toInt();
}

void ComposedTexture::SetGridStep(int step)
{
    const int index = m_grid->findData(step);
    // A step the list does not offer selects the first entry.
    m_grid->setCurrentIndex(index < 0 ? 0 : index);
}

void ComposedTexture::CopyPatches()
{
    const QList<int> rows = SelectedPatches();
    if (!m_hasTexture || rows.isEmpty())
        return;
    QList<SetPatch> patches;
    for (const int row : rows)
        patches.append(Patch(row));
    QGuiApplication::clipboard()->setText(PatchesToText(patches));
}

void ComposedTexture::CutPatches()
{
    CopyPatches();
    removePatches(SelectedPatches());
}

void ComposedTexture::PastePatches()
{
    if (!m_hasTexture)
        return;
    const QList<SetPatch> pasted = PatchesFromText(QGuiApplication::clipboard()->text());
    if (pasted.isEmpty())
        return;
    SetTexture after = m_texture;
    QList<int> added;
    for (const SetPatch& patch : pasted) {
        // The index is taken before the append. Pasting two patches into a texture of three gives
        // 3 and 4: they are drawn last, over the others, and patch 3 becomes the selected one.
        added.append(int(after.patches.size()));
        after.patches.append(patch);
    }
    m_keepSelection = added;
    edit(after, added.first(), QStringLiteral("Paste patches"));
}

void ComposedTexture::PlaceCurrentPatch(bool atPointer)
{
    if (!m_hasTexture || m_currentFile.isEmpty())
        return;
    QPoint at(0, 0);
    if (atPointer && m_pointerOver)
        at = QPoint(Snapped(m_pointer.x(), GridStep()), Snapped(m_pointer.y(), GridStep()));
    PlacePatches({m_currentName}, at);
}

void ComposedTexture::ReorderSelected(int step)
{
    if (m_selectedPatch < 0 || m_selectedPatch >= PatchCount())
        return;
    const int to = m_selectedPatch + step;
    // The first patch cannot go earlier nor the last one later; the order does not wrap round.
    if (to < 0 || to >= PatchCount())
        return;
    edit(ReorderedPatch(m_texture, m_selectedPatch, to), to,
         step < 0 ? QStringLiteral("Draw patch earlier") : QStringLiteral("Draw patch later"));
}

void ComposedTexture::canvasMoved(QPoint pixel, Qt::MouseButtons buttons)
{
    m_pointer = pixel;
    m_pointerOver = true;
    if (Placing()) {
        DragMove(pixel.x(), pixel.y());
        return;
    }
    if (!m_moving || !(buttons & Qt::LeftButton))
        return;
    // The patch pressed on lands on the grid; the others keep their places
    // beside it.
    const SetPatch& grabbed = m_dragBase.patches.at(m_selectedPatch);
    // The target is worked out from the texture before the drag and the whole way from the press,
    // so rounding to the grid does not add up from move to move. With the patch at x 10, the press
    // at 50 and the pointer at 73, x is 33 before snapping; if that snaps to 32, every dragged
    // patch moves by 22.
    const QPoint to(Snapped(grabbed.x + pixel.x() - m_dragFrom.x(), GridStep()),
                    Snapped(grabbed.y + pixel.y() - m_dragFrom.y(), GridStep()));
    const QPoint delta = to - QPoint(grabbed.x, grabbed.y);
    m_texPos->setText(QStringLiteral("%1,%2").arg(to.x()).arg(to.y()));
    showDragged(MovedPatches(m_dragBase, m_dragIndices, delta));
}

void ComposedTexture::showDragged(const SetTexture& texture)
{
    // Shown while the drag goes on; the edit comes at the release.
    m_texture.patches = texture.patches;
    showSelection();
    // A redraw pauses for pending events, so a mouse move can arrive in the middle of one. It then
    // marks the picture stale instead of starting a second redraw inside the first.
    if (m_redrawing)
        m_redrawStale = true;
    else
        RedrawTexture();
}

void ComposedTexture::canvasReleased(QPoint, Qt::MouseButton button)
{
    if (!m_moving || button != Qt::LeftButton)
        return;
    m_moving = false;
    const SetTexture moved = m_texture;
    // The texture from before the drag is put back first, so the edit starts from it and the whole
    // drag counts as one change. Dragging alters offsets only, so both textures have the same
    // patches at the same indices, and a press without a move ends below with no edit.
    m_texture = m_dragBase;
    bool changed = false;
    for (int i = 0; i < PatchCount(); ++i)
        changed =
            changed || moved.patches.at(i).x != Patch(i).x || moved.patches.at(i).y != Patch(i).y;
    if (!changed)
        return;
    m_keepSelection = m_dragIndices;
    edit(moved, m_selectedPatch,
         m_dragIndices.size() == 1 ? QStringLiteral("Move patch") : QStringLiteral("Move patches"));
}

void ComposedTexture::canvasKey(int key, Qt::KeyboardModifiers modifiers)
{
    const int step = modifiers & Qt::ShiftModifier ? 8 : 1;
    // Delete with Ctrl held is ignored here as well.
    if (modifiers & Qt::ControlModifier)
        return; // the commands' keys (Ctrl+Up, Ctrl+Down)
    switch (key) {
    case Qt::Key_Left:
        nudge({-step, 0});
        break;
    case Qt::Key_Right:
        nudge({step, 0});
        break;
    case Qt::Key_Up:
        nudge({0, -step});
        break;
    case Qt::Key_Down:
        nudge({0, step});
        break;
    case Qt::Key_Delete:
        removePatches(SelectedPatches());
        break;
    default:
        break;
    }
}

// All selected patches shift by the same delta, without snapping to the grid, and each key press
// is an edit of its own.
void ComposedTexture::nudge(QPoint delta)
{
    const QList<int> rows = SelectedPatches();
    if (!m_hasTexture || rows.isEmpty())
        return;
    m_keepSelection = rows;
    edit(MovedPatches(m_texture, rows, delta), m_selectedPatch, QStringLiteral("Nudge patches"));
}

} // namespace winzarv
