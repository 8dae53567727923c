#pragma once
// The composed texture of the texture composer: the open texture with its
// patches drawn in list order, the drawing area with its zoom and the parts
// of patches outside the texture shown dimmed around its frame, the size
// scroll bars, the patch preview, placing patches with the mouse, the moves,
// the typed position of the selected patch, reordering and removing patches,
// and the redraw.
//
// It shows a texture it is given and does not change it itself: every edit
// the user makes is handed out as the texture it would give (edited()), and
// the window, which keeps the undo history, shows that texture back.
//
// Written by job: ComposedTexture.cpp (its controls and commands),
// ComposedTextureShown.cpp (the texture shown, its size and patch list),
// ComposedTextureRedraw.cpp (the patches' pictures and the redraw),
// ComposedTexturePlacing.cpp (the patch to place, the presses that pick and
// place) and ComposedTextureEditing.cpp (the patches selected, dragged,
// nudged, copied and reordered).

#include "shared/textures/TextureSet.h"

#include <memory>
#include <optional>
#include <QColor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QTableWidget;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QSpinBox;

namespace winzarv {

class MessageService;
class PictureBox;
struct GamePatches;

class ComposedTexture : public QWidget
{
    Q_OBJECT
public:
    ComposedTexture(MessageService& messages, QColor transparent, QWidget* parent = nullptr);

    // The directories a patch's picture file is looked for in, in order.
    void SetPatchDirectories(const QStringList& directories);
    // The game's WAD, where a patch that no directory holds is drawn from,
    // as the build and the engines take it.
    void SetGameWad(const QString& path);
    bool HasGameWad() const { return !m_gameWad.isEmpty(); }
    // The width of a patch's picture, from its file or the game's WAD;
    // nullopt when it is found nowhere.
    std::optional<int> PatchWidth(const QString& name);
    // Shows a texture (none with nullptr) with a patch selected (-1: none).
    // The caller redraws.
    void ShowTexture(const SetTexture* texture, int selected);
    bool HasTexture() const { return m_hasTexture; }
    const SetTexture& Texture() const { return m_texture; }
    QString TextureName() const;
    // The size drawn: the texture's own, 4096 by 4096 at most.
    int TextureWidth() const;
    int TextureHeight() const;
    int PatchCount() const { return static_cast<int>(m_texture.patches.size()); }
    const SetPatch& Patch(int i) const { return m_texture.patches.at(i); }
    // The picture file of a patch; empty when none was found.
    QString PatchFile(int i) const { return m_files.value(i); }
    int SelectedPatch() const { return m_selectedPatch; }
    // Every patch selected, in drawing order (the selected one among them).
    QList<int> SelectedPatches() const;
    // The patch drawn topmost at a pixel of the texture, -1 when none is.
    int PatchAt(QPoint pixel);

    // The grid of the drawing area, in pixels (0: off); placing and dragging
    // snap to it.
    int GridStep() const;
    void SetGridStep(int step);

    // The clipboard: the selected patches with their offsets as patch lines
    // of a definition file; a paste adds the patches of such lines to the
    // open texture, at their offsets, as one edit.
    void CopyPatches();
    void CutPatches();
    void PastePatches();
    // Places the patch to place at 0,0, or at the pointer when it is over
    // the drawing area (`atPointer`), snapped to the grid.
    void PlaceCurrentPatch(bool atPointer);
    // Draws the selected patch one place earlier (-1) or later (+1).
    void ReorderSelected(int step);

    void RedrawTexture();
    bool SetCurrentPatch(const QString& name, const QString& file);
    const QString& CurrentPatchName() const { return m_currentName; }
    const QString& CurrentPatchFile() const { return m_currentFile; }
    // The size of the patch to place; empty when none is chosen.
    QSize CurrentPatchSize() const;
    // Adds patches at a position, as one edit.
    void PlacePatches(const QStringList& names, QPoint at);

    void StartDrag(int x, int y);
    void DragMove(int x, int y);
    QPoint EndDrag();
    bool Placing() const;

    // The commands of the drawing area's context menu.
    void SetMenuActions(const QList<QAction*>& actions) { m_menuActions = actions; }
    // The commands on patches, with their keys: copy, cut, paste, the two
    // places, earlier and later.
    const QList<QAction*>& PatchActions() const { return m_patchActions; }

    int Zoom() const;
    void SetZoom(int zoom);

    // The drawn texture as it stands in the drawing area, and the same with
    // the pixels no patch covers transparent (what an export writes).
    const QImage& TextureImage() const;
    QImage ExportImage() const;
    QRgb TransparentColour() const { return m_transparent; }
    // Time the last full redraw spent drawing, the pauses for pending events
    // left out (for the benchmark and for profiling).
    qint64 LastRedrawDrawingNs() const { return m_lastDrawingNs; }

Q_SIGNALS:
    // The user changed the open texture: `after` is the texture it gives.
    void edited(const SetTexture& after, int selected, const QString& what);
    void filesDropped(const QList<QUrl>& files, QPoint at);
    void redrawFinished();
    // The patch to place changed (a list picked it, or the patch table).
    void currentPatchChanged(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildPatchActions();
    void moveSelected(int index);
    void nudge(QPoint delta);
    void canvasKey(int key, Qt::KeyboardModifiers modifiers);
    void canvasMoved(QPoint pixel, Qt::MouseButtons buttons);
    void canvasReleased(QPoint pixel, Qt::MouseButton button);
    void selectionFromList();
    void cellEdited(int row, int column);
    void showDragged(const SetTexture& texture);
    QList<QSize> patchSizes();
    void typedPosition();
    void sizeChanged();
    void patchListKey(int key);
    void drawingAreaPressed(QPoint pixel, Qt::MouseButton button,
                            Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void previewMoved(QPoint pixel, Qt::MouseButtons buttons);
    void previewReleased(QPoint pixel, Qt::MouseButton button);
    void drop(QPoint position);
    void edit(const SetTexture& after, int selected, const QString& what);
    void removePatch(int i);
    void removePatches(const QList<int>& indices);
    void putOnTop(int i);
    void showSelection();
    void showSize();
    void updateRowTip(int i);
    QString findPatchFile(const QString& name) const;
    std::optional<QImage> LoadBitmap(const QString& file);
    // The picture patch i is drawn with: its file, else the game's WAD.
    std::optional<QImage> patchImage(int i);
    std::optional<QImage> gamePatch(const QString& name);
    void placeMovingCopy(QPoint position);

    struct CachedBitmap
    {
        QDateTime modified;
        qint64 size = -1;
        std::optional<QImage> image; // nullopt: the file is not a readable picture
    };

    MessageService& m_messages;
    QRgb m_transparent;
    QStringList m_directories;
    bool m_hasTexture = false;
    SetTexture m_texture;
    QStringList m_files;
    int m_selectedPatch = -1;
    QList<int> m_selection;     // every row selected
    QList<int> m_keepSelection; // the selection an edit of our own gives
    bool m_filling = false;     // the patch list is being filled
    // Patches dragged on the drawing area: the press, the texture before,
    // the patches moving.
    bool m_moving = false;
    QPoint m_dragFrom;
    SetTexture m_dragBase;
    QList<int> m_dragIndices;
    QPoint m_pointer; // the last pixel of the drawing area under the pointer
    bool m_pointerOver = false;
    QList<QAction*> m_patchActions;
    QString m_currentName;
    QString m_currentFile;
    QPoint m_grab;
    QPoint m_movingAt;
    bool m_placingCancelled = false; // by the button that also asks for the menu
    QList<QAction*> m_menuActions;
    bool m_redrawStale = false;
    bool m_redrawing = false;
    qint64 m_lastDrawingNs = 0;
    QHash<QString, CachedBitmap> m_bitmaps;
    QString m_gameWad;
    std::shared_ptr<const GamePatches> m_game; // read when a patch first needs it
    QHash<QString, std::optional<QImage>> m_gamePatches;

    QLabel* m_texName = nullptr;
    PictureBox* m_bmpImg = nullptr;
    PictureBox* m_texImg = nullptr;
    QScrollArea* m_texArea = nullptr;
    QLabel* m_bmpMove = nullptr;
    QScrollBar* m_texHeight = nullptr;
    QScrollBar* m_texWidth = nullptr;
    QSpinBox* m_texHeight1 = nullptr;
    QSpinBox* m_texWidth1 = nullptr;
    QLabel* m_sizeWarning = nullptr;
    QLabel* m_texPos = nullptr;
    QSpinBox* m_zoom = nullptr;
    QSpinBox* m_patchX = nullptr;
    QSpinBox* m_patchY = nullptr;
    QTableWidget* m_lPatches = nullptr;
    QComboBox* m_grid = nullptr;
    QPushButton* m_cmdRedraw = nullptr;
    QLabel* m_texRedrawing = nullptr;
    QLabel* m_texBare = nullptr; // the columns no patch covers, which the engines draw wrong
};

} // namespace winzarv
