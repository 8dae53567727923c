// The texture the composed texture shows: its patch list and size, the
// selection, and the edits of its size and patches handed out as the texture
// they give.

#include "editors/texture/ComposedTexture.h"

#include "editors/texture/ComposedTextureParts.h"
#include "editors/texture/PictureBox.h"
#include "shared/textures/TextureEditing.h"

#include <algorithm>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <utility>

namespace winzarv {

// Copies the given texture and refills the list, the size controls and the marks from it; a null
// pointer means that no texture is open and leaves an empty one. Drawing the patches is left to
// RedrawTexture.
void ComposedTexture::ShowTexture(const SetTexture* texture, int selected)
{
    m_hasTexture = texture != nullptr;
    m_texture = texture ? *texture : SetTexture();
    m_selectedPatch = selected;
    // Filled again below, one entry for each patch in order, so that a patch, its row and its file
    // share one index.
    m_files.clear();
    // A group move leaves its rows in m_keepSelection before its edit goes out. They are taken
    // once and emptied, so that the next texture shown does not inherit them.
    QList<int> selection = std::exchange(m_keepSelection, {});
    if (selection.isEmpty() && selected >= 0)
        selection = {selected};
    {
        // The blocker silences the table itself but not its model or selection model, which go on
        // emitting; m_filling stays true for the whole refill.
        const QSignalBlocker blocker(m_lPatches);
        m_filling = true;
        m_lPatches->clearSelection();
        m_lPatches->setRowCount(PatchCount());
        for (int i = 0; i < PatchCount(); ++i) {
            m_files.append(findPatchFile(Patch(i).name));
            auto* name = new QTableWidgetItem(Patch(i).name);
            name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            m_lPatches->setItem(i, 0, name);
            for (int column : {1, 2}) {
                auto* offset = new QTableWidgetItem;
                offset->setData(Qt::EditRole, column == 1 ? Patch(i).x : Patch(i).y);
                offset->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_lPatches->setItem(i, column, offset);
            }
            // Needs all three cells of the row in place, so it comes after them.
            updateRowTip(i);
        }
        m_selection.clear();
        // NoUpdate moves the current cell without selecting it; which rows are selected is left to
        // the loop below.
        if (selected >= 0 && selected < PatchCount())
            m_lPatches->setCurrentCell(selected, 0, QItemSelectionModel::NoUpdate);
        // Rows kept from before the edit may lie past the end of the new list and are dropped
        // here.
        for (const int row : std::as_const(selection))
            if (row >= 0 && row < PatchCount()) {
                m_lPatches->selectionModel()->select(m_lPatches->model()->index(row, 0),
                                                     QItemSelectionModel::Select |
                                                         QItemSelectionModel::Rows);
                m_selection.append(row);
            }
        m_filling = false;
    }
    m_texName->setText(m_texture.name);
    showSize();
    showSelection();
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_texHeight, m_texWidth, m_texHeight1, m_texWidth1})
        control->setEnabled(m_hasTexture);
    // The running redraw looks at this after it has let events run, and begins again with the new
    // patches.
    if (m_redrawing)
        m_redrawStale = true;
}

void ComposedTexture::showSize()
{
    // Without the blockers a control that clamps a value to its own range would pass the clamped
    // size to sizeChanged, and merely showing an oversized texture would count as an edit.
    const QSignalBlocker heightBlocker(m_texHeight);
    const QSignalBlocker widthBlocker(m_texWidth);
    const QSignalBlocker heightBoxBlocker(m_texHeight1);
    const QSignalBlocker widthBoxBlocker(m_texWidth1);
    if (m_hasTexture) {
        m_texHeight->setValue(m_texture.height);
        m_texWidth->setValue(m_texture.width);
    }
    // A size the build refuses (0, or past 32767) shows as it was read; the
    // boxes show the nearest they hold.
    m_texWidth1->setValue(m_hasTexture ? m_texture.width : 0);
    m_texHeight1->setValue(m_hasTexture ? m_texture.height : 0);
    const QStringList warnings =
        m_hasTexture ? VanillaSizeWarnings(m_texture.width, m_texture.height) : QStringList();
    m_sizeWarning->setText(warnings.join(QLatin1Char('\n')));
    m_sizeWarning->setAccessibleName(warnings.join(QStringLiteral("; ")));
    m_sizeWarning->setVisible(!warnings.isEmpty());
    // A texture keeps the size it was read with until the user changes it;
    // the drawing area is as large.
    if (m_texImg->image().size() != QSize(TextureWidth(), TextureHeight()))
        m_texImg->resizeImage(TextureWidth(), TextureHeight());
}

void ComposedTexture::showSelection()
{
    // A row without a size gets no mark: value() gives an empty size even for a row past the end
    // of the list.
    QList<QRect> marks;
    if (m_hasTexture) {
        const QList<QSize> sizes = patchSizes();
        for (const int row : SelectedPatches())
            if (!sizes.value(row).isEmpty())
                marks.append(QRect(QPoint(Patch(row).x, Patch(row).y), sizes.value(row)));
    }
    m_texImg->setMarks(marks);
    // An index kept across a removal can lie past the end of the shorter list, so it is tested
    // against the count too.
    const bool designated = m_selectedPatch >= 0 && m_selectedPatch < PatchCount();
    // With x set and y still that of the former patch, a typedPosition raised here would move the
    // patch.
    const QSignalBlocker xBlocker(m_patchX);
    const QSignalBlocker yBlocker(m_patchY);
    m_patchX->setEnabled(designated);
    m_patchY->setEnabled(designated);
    m_patchX->setValue(designated ? Patch(m_selectedPatch).x : 0);
    m_patchY->setValue(designated ? Patch(m_selectedPatch).y : 0);
}

QString ComposedTexture::TextureName() const
{
    return m_texture.name;
}

int ComposedTexture::TextureWidth() const
{
    // The size drawn, not the size stored: a width of 0 is drawn as 1 and one of 5000 as 4096,
    // while m_texture keeps its number. 0 comes back only with no texture open.
    return m_hasTexture ? std::clamp(m_texture.width, 1, MaxDrawn) : 0;
}

int ComposedTexture::TextureHeight() const
{
    return m_hasTexture ? std::clamp(m_texture.height, 1, MaxDrawn) : 0;
}

// Leaves m_texture as it is: the changed copy goes out by the signal, and the widget shows it once
// ShowTexture is called with it.
void ComposedTexture::edit(const SetTexture& after, int selected, const QString& what)
{
    if (m_hasTexture)
        Q_EMIT edited(after, selected, what);
}

void ComposedTexture::sizeChanged()
{
    // Only the dimension whose bar or box moved changes; the other keeps its
    // size.
    SetTexture after = m_texture;
    // sender() names the control only while its signal runs this slot. Called directly, nothing
    // matches and the equal sizes below end the call.
    if (sender() == m_texHeight)
        after.height = m_texHeight->value();
    else if (sender() == m_texWidth)
        after.width = m_texWidth->value();
    else if (sender() == m_texHeight1)
        after.height = m_texHeight1->value();
    else if (sender() == m_texWidth1)
        after.width = m_texWidth1->value();
    if (after.width == m_texture.width && after.height == m_texture.height)
        return;
    edit(after, m_selectedPatch, QStringLiteral("Size"));
}

void ComposedTexture::removePatch(int i)
{
    if (i < 0 || i >= PatchCount())
        return;
    removePatches({i});
}

// Indices outside the list are dropped first, so that the selection and the caption follow the
// rows really removed: {2, 9} on five patches counts as one. After several, no patch is selected.
void ComposedTexture::removePatches(const QList<int>& indices)
{
    QList<int> rows;
    for (const int i : indices)
        if (i >= 0 && i < PatchCount())
            rows.append(i);
    if (rows.isEmpty())
        return;
    // The selection stays where it was, as after a removal of one row.
    edit(WithoutPatches(m_texture, rows), rows.size() == 1 ? m_selectedPatch : -1,
         rows.size() == 1 ? QStringLiteral("Remove patch") : QStringLiteral("Remove patches"));
}

void ComposedTexture::putOnTop(int i)
{
    if (i < 0 || i >= PatchCount())
        return;
    SetTexture after = m_texture;
    // Patches are drawn in list order, so the last one covers the others: with A, B, C and i = 0
    // the list becomes B, C, A.
    after.patches.append(after.patches.takeAt(i));
    edit(after, m_selectedPatch, QStringLiteral("Put patch on top"));
}

// All the names go into one edit and to the same position, each over the one before. Appending
// leaves the indices of the present patches as they were, so the selection still fits.
void ComposedTexture::PlacePatches(const QStringList& names, QPoint at)
{
    if (!m_hasTexture || names.isEmpty())
        return;
    SetTexture after = m_texture;
    for (const QString& name : names) {
        SetPatch patch;
        patch.name = name;
        patch.x = std::clamp(at.x(), MinPatchOffset, MaxPatchOffset);
        patch.y = std::clamp(at.y(), MinPatchOffset, MaxPatchOffset);
        after.patches.append(patch);
    }
    edit(after, m_selectedPatch, QStringLiteral("Add patch"));
}

// Index 0 to 3 moves by one pixel up, down, left or right, and 4 puts the patch on top; the tables
// below hold nothing for other values. Index 2, for instance, gives -1, 0.
void ComposedTexture::moveSelected(int index)
{
    if (m_selectedPatch < 0 || m_selectedPatch >= PatchCount())
        return;
    if (index == 4) {
        putOnTop(m_selectedPatch);
        return;
    }
    // The selected patches move together, as the arrow keys move them.
    const int dx[] = {0, 0, -1, 1};
    const int dy[] = {-1, 1, 0, 0};
    const QList<int> rows = SelectedPatches();
    // Set before the edit goes out, since ShowTexture may run within the signal and takes the rows
    // from here.
    m_keepSelection = rows;
    edit(MovedPatches(m_texture, rows, {dx[index], dy[index]}), m_selectedPatch,
         rows.size() == 1 ? QStringLiteral("Move patch") : QStringLiteral("Move patches"));
}

void ComposedTexture::typedPosition()
{
    if (m_selectedPatch < 0 || m_selectedPatch >= PatchCount())
        return;
    const SetPatch& patch = Patch(m_selectedPatch);
    if (patch.x == m_patchX->value() && patch.y == m_patchY->value())
        return;
    SetTexture after = m_texture;
    after.patches[m_selectedPatch].x = m_patchX->value();
    after.patches[m_selectedPatch].y = m_patchY->value();
    edit(after, m_selectedPatch, QStringLiteral("Move patch"));
}

// The current row can be unselected, as after a Ctrl click, and the keys then do nothing. Delete
// takes the whole selection, the other key only the current row.
void ComposedTexture::patchListKey(int key)
{
    const int row = m_lPatches->currentRow();
    if (row < 0 || row >= PatchCount() || !m_lPatches->item(row, 0)->isSelected())
        return;
    if (key == Qt::Key_Delete)
        removePatches(SelectedPatches());
    else
        putOnTop(row);
}

void ComposedTexture::updateRowTip(int i)
{
    // A file found in the patch directories comes before the game's WAD, which is asked only when
    // there is none.
    const SetPatch& patch = Patch(i);
    const QString file = PatchFile(i);
    const QString tip =
        QStringLiteral("%1,%2  %3")
            .arg(QString::number(patch.x), QString::number(patch.y),
                 !file.isEmpty()                     ? file
                 : gamePatch(patch.name).has_value() ? QStringLiteral("(drawn from the game's WAD)")
                                                     : QStringLiteral("(no bitmap found)"));
    for (int column = 0; column < 3; ++column)
        m_lPatches->item(i, column)->setToolTip(tip);
}

} // namespace winzarv
