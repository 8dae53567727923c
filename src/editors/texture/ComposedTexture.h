#pragma once
// The composed texture of the texture composer: the patches of the open
// texture with their positions and bitmap files, the drawing area at one
// screen pixel per texture pixel, the size scroll bars, the patch preview,
// placing patches with the mouse, the one-pixel moves, reordering and
// removing patches, and the redraw.

#include <optional>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace winzarv {

class MessageService;
class PictureBox;

struct PatchPlacement
{
    QString name;
    int x = 0;
    int y = 0;
    QString file; // full path of the bitmap; empty when it was not found
};

class ComposedTexture : public QWidget
{
    Q_OBJECT
public:
    explicit ComposedTexture(MessageService& messages, QWidget* parent = nullptr);

    // Clears the patch list, no patch selected. The size stays.
    void EmptyTexture();
    void SetTextureName(const QString& name);
    QString TextureName() const;
    // Sets the scroll bars (clamped to their ranges: height 8..128, width
    // exponent 2..9); a change resizes and redraws the drawing area.
    void SetScrollSize(int height, int widthExponent);
    int TextureWidth() const;
    int TextureHeight() const;

    void AddPatch(const QString& name, int x, int y, const QString& file);
    void RemovePatch(int i);
    void PutOnTop(int i);
    int PatchCount() const { return static_cast<int>(m_patches.size()); }
    const PatchPlacement& Patch(int i) const { return m_patches.at(i); }
    int SelectedPatch() const { return m_selectedPatch; }

    // The PatchRecords of the composed texture, one per patch in list order.
    QString EncodePatches() const;

    void SetTextureSize();
    void RedrawTexture();
    bool SetCurrentPatch(const QString& name, const QString& file);
    const QString& CurrentPatchName() const { return m_currentName; }
    const QString& CurrentPatchFile() const { return m_currentFile; }

    void StartDrag(int x, int y);
    void DragMove(int x, int y);
    QPoint EndDrag();
    bool Placing() const;

    // The drawn texture as it stands in the drawing area.
    const QImage& TextureImage() const;
    // Time the last full redraw spent drawing, the pauses for pending events
    // left out (for the benchmark and for profiling).
    qint64 LastRedrawDrawingNs() const { return m_lastDrawingNs; }

Q_SIGNALS:
    // Every change of the composed texture (patches, positions, size).
    void modified();
    void redrawFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void moveSelected(int index);
    void patchListKey(int key);
    void drawingAreaPressed(QPoint pixel, Qt::MouseButton button);
    void previewMoved(QPoint pixel, Qt::MouseButtons buttons);
    void changed();
    void requestRedraw();
    void updateRowTip(int i);
    std::optional<QImage> LoadBitmap(const QString& file);

    struct CachedBitmap
    {
        QDateTime modified;
        qint64 size = -1;
        std::optional<QImage> image; // nullopt: the file is not a readable picture
    };

    MessageService& m_messages;
    QList<PatchPlacement> m_patches;
    int m_selectedPatch = -1;
    QString m_currentName;
    QString m_currentFile;
    QPoint m_grab;
    bool m_redrawStale = false;
    qint64 m_lastDrawingNs = 0;
    QHash<QString, CachedBitmap> m_bitmaps;

    QLabel* m_texName = nullptr;
    PictureBox* m_bmpImg = nullptr;
    PictureBox* m_texImg = nullptr;
    QLabel* m_bmpMove = nullptr;
    QScrollBar* m_texHeight = nullptr;
    QScrollBar* m_texWidth = nullptr;
    QLabel* m_texHeight1 = nullptr;
    QLabel* m_texWidth1 = nullptr;
    QLabel* m_texPos = nullptr;
    QListWidget* m_lPatches = nullptr;
    QPushButton* m_cmdRedraw = nullptr;
    QLabel* m_texRedrawing = nullptr;
};

} // namespace winzarv
