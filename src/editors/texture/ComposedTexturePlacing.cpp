// The patch to place on the composed texture: chosen, its moving copy
// following the pointer over the drawing area and placed where the button is
// let go, and the presses of the drawing area and the preview that pick and
// place patches.

#include "editors/texture/ComposedTexture.h"

#include "editors/texture/PictureBox.h"
#include "editors/texture/TextureDrawing.h"
#include "platform/FileOps.h"
#include "shared/textures/TextureEditing.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QScrollArea>
#include <QTableWidget>

namespace winzarv {

namespace {

// The moving copy shows the patch as it will be drawn: pixels of the
// transparent colour let the texture below show through.
QPixmap MovingCopy(const QImage& patch, QRgb transparent, int zoom)
{
    QImage copy = ClearedOfColour(ToTextureImage(patch), transparent);
    if (zoom > 1)
        copy = copy.scaled(copy.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return QPixmap::fromImage(copy);
}

} // namespace

bool ComposedTexture::SetCurrentPatch(const QString& name, const QString& file)
{
    const QString path = QFileInfo::exists(file) ? file : ExistingPath(file);
    if (file.isEmpty() || path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    const std::optional<QImage> image = LoadBitmap(path);
    if (!image)
        return false;
    m_currentName = name;
    m_currentFile = file;
    m_grab = QPoint(0, 0);
    m_bmpImg->setImage(*image);
    Q_EMIT currentPatchChanged(name);
    return true;
}

QSize ComposedTexture::CurrentPatchSize() const
{
    return m_currentFile.isEmpty() ? QSize() : m_bmpImg->image().size();
}

void ComposedTexture::StartDrag(int x, int y)
{
    // Nothing to place before a patch has been chosen, nor with no texture open.
    if (m_currentFile.isEmpty() || m_bmpImg->image().isNull() || !m_hasTexture)
        return;
    m_grab = QPoint(x, y);
    m_bmpMove->setPixmap(MovingCopy(m_bmpImg->image(), m_transparent, Zoom()));
    placeMovingCopy(QPoint(-x, -y));
    m_bmpMove->show();
    m_bmpMove->raise();
}

void ComposedTexture::placeMovingCopy(QPoint position)
{
    m_movingAt = position;
    if (m_bmpMove->pixmap().size() != m_bmpImg->image().size() * Zoom())
        m_bmpMove->setPixmap(MovingCopy(m_bmpImg->image(), m_transparent, Zoom()));
    m_bmpMove->resize(m_bmpImg->image().size() * Zoom());
    m_bmpMove->move(m_texImg->pointOf(position));
}

void ComposedTexture::DragMove(int x, int y)
{
    const int nx = Snapped(x - m_grab.x(), GridStep());
    const int ny = Snapped(y - m_grab.y(), GridStep());
    placeMovingCopy(QPoint(nx, ny));
    m_texPos->setText(QStringLiteral("%1,%2").arg(QString::number(nx), QString::number(ny)));
}

QPoint ComposedTexture::EndDrag()
{
    m_bmpMove->hide();
    m_bmpMove->clear();
    return m_movingAt;
}

bool ComposedTexture::Placing() const
{
    return !m_bmpMove->isHidden();
}

void ComposedTexture::drawingAreaPressed(QPoint pixel, Qt::MouseButton button,
                                         Qt::KeyboardModifiers modifiers)
{
    if (!Placing()) {
        if (button != Qt::LeftButton || !m_hasTexture)
            return;
        // The topmost patch under the pointer is selected, the list follows;
        // Ctrl adds it to the selection or takes it out. A press on a
        // selected patch keeps the selection, so that a drag moves them all.
        const int hit = PatchAt(pixel);
        const bool control = modifiers & Qt::ControlModifier;
        QList<int> selection = SelectedPatches();
        if (control) {
            if (hit < 0)
                return;
            if (selection.contains(hit))
                selection.removeAll(hit);
            else
                selection.append(hit);
        } else if (hit < 0 || !selection.contains(hit)) {
            selection = hit < 0 ? QList<int>{} : QList<int>{hit};
        }
        {
            const QSignalBlocker blocker(m_lPatches);
            m_lPatches->clearSelection();
            for (const int row : std::as_const(selection))
                m_lPatches->selectionModel()->select(m_lPatches->model()->index(row, 0),
                                                     QItemSelectionModel::Select |
                                                         QItemSelectionModel::Rows);
            if (hit >= 0 && selection.contains(hit))
                m_lPatches->setCurrentCell(hit, 0, QItemSelectionModel::NoUpdate);
        }
        selectionFromList();
        if (hit >= 0 && selection.contains(hit)) {
            m_selectedPatch = hit;
            showSelection();
            m_moving = true;
            m_dragFrom = pixel;
            m_dragBase = m_texture;
            m_dragIndices = SelectedPatches();
        }
        return;
    }
    if (button != Qt::LeftButton) {
        EndDrag();
        m_placingCancelled = button == Qt::RightButton;
        return;
    }
    DragMove(pixel.x(), pixel.y());
    drop(EndDrag());
}

void ComposedTexture::drop(QPoint position)
{
    PlacePatches({m_currentName}, position);
}

void ComposedTexture::previewMoved(QPoint pixel, Qt::MouseButtons buttons)
{
    // While the button pressed on the preview is held the pointer belongs to
    // the preview; the moving copy follows it over the drawing area anyway.
    if (!Placing() || buttons == Qt::NoButton)
        return;
    const QPoint at = m_texImg->mapFromGlobal(m_bmpImg->mapToGlobal(m_bmpImg->pointOf(pixel)));
    if (m_texImg->rect().contains(at))
        DragMove(m_texImg->pixelAt(at).x(), m_texImg->pixelAt(at).y());
}

void ComposedTexture::previewReleased(QPoint pixel, Qt::MouseButton button)
{
    // The button pressed on the preview released over the drawing area drops
    // the patch there; released elsewhere, the patch waits for a click.
    if (!Placing() || button != Qt::LeftButton)
        return;
    const QPoint at = m_texImg->mapFromGlobal(m_bmpImg->mapToGlobal(m_bmpImg->pointOf(pixel)));
    const QPoint inView = m_texImg->mapTo(m_texArea->viewport(), at);
    if (!m_texImg->rect().contains(at) || !m_texArea->viewport()->rect().contains(inView))
        return;
    const QPoint texel = m_texImg->pixelAt(at);
    DragMove(texel.x(), texel.y());
    drop(EndDrag());
}

} // namespace winzarv
