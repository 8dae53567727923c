#include "editors/texture/ComposedTexture.h"

#include "editors/texture/PictureBox.h"
#include "editors/texture/TextureDrawing.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/ui/FixedFont.h"
#include "shared/textures/TextureDefinitions.h"
#include "wad/PngFile.h"

#include <algorithm>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace winzarv {

namespace {

constexpr int MinHeight = 8;
constexpr int MaxHeight = 128;
constexpr int MinWidthExponent = 2;
constexpr int MaxWidthExponent = 9;

// The moving copy shows the patch as it will be drawn: cyan pixels let the
// texture below show through.
QPixmap MovingCopy(const QImage& patch)
{
    QImage copy = ToTextureImage(patch).convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < copy.height(); ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(copy.scanLine(row));
        for (int col = 0; col < copy.width(); ++col) {
            if ((line[col] & 0x00FFFFFF) == (TransparentCyan & 0x00FFFFFF))
                line[col] = 0;
        }
    }
    return QPixmap::fromImage(copy);
}

} // namespace

ComposedTexture::ComposedTexture(MessageService& messages, QWidget* parent)
    : QWidget(parent), m_messages(messages)
{
    m_patches.reserve(11);
    buildControls();
    m_texImg->resizeImage(TextureWidth(), TextureHeight());
}

void ComposedTexture::buildControls()
{
    auto* patchPic = new QGroupBox(QStringLiteral("Patch"), this);
    patchPic->setObjectName(QStringLiteral("PatchPic"));
    auto* previewArea = new QScrollArea(patchPic);
    previewArea->setWidgetResizable(false);
    previewArea->setMinimumSize(140, 140);
    m_bmpImg = new PictureBox;
    m_bmpImg->setObjectName(QStringLiteral("BmpImg"));
    m_bmpImg->setSizesToImage(true);
    m_bmpImg->setFixedSize(0, 0);
    previewArea->setWidget(m_bmpImg);
    auto* patchLayout = new QVBoxLayout(patchPic);
    patchLayout->addWidget(previewArea);

    auto* texVisu = new QGroupBox(QStringLiteral("Texture"), this);
    texVisu->setObjectName(QStringLiteral("TexVisu"));
    m_texImg = new PictureBox(texVisu);
    m_texImg->setObjectName(QStringLiteral("TexImg"));
    m_texImg->setMouseTracking(true);
    m_bmpMove = new QLabel(m_texImg);
    m_bmpMove->setObjectName(QStringLiteral("BMPmove"));
    m_bmpMove->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_bmpMove->hide();

    m_texHeight = new QScrollBar(Qt::Vertical, texVisu);
    m_texHeight->setObjectName(QStringLiteral("TexHeight"));
    m_texHeight->setRange(MinHeight, MaxHeight);
    m_texHeight->setSingleStep(1);
    m_texHeight->setPageStep(16);
    m_texHeight->setValue(MaxHeight);
    m_texWidth = new QScrollBar(Qt::Horizontal, texVisu);
    m_texWidth->setObjectName(QStringLiteral("TexWidth"));
    m_texWidth->setRange(MinWidthExponent, MaxWidthExponent);
    m_texWidth->setSingleStep(1);
    m_texWidth->setPageStep(2);
    m_texWidth->setValue(MaxWidthExponent);

    m_texHeight1 = new QLabel(QStringLiteral("128"), texVisu);
    m_texHeight1->setObjectName(QStringLiteral("TexHeight1"));
    auto* times = new QLabel(QStringLiteral("x"), texVisu);
    times->setObjectName(QStringLiteral("Info(6)"));
    m_texWidth1 = new QLabel(QStringLiteral("512"), texVisu);
    m_texWidth1->setObjectName(QStringLiteral("TexWidth1"));
    m_texPos = new QLabel(QStringLiteral("0,0"), texVisu);
    m_texPos->setObjectName(QStringLiteral("TexPos"));

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_texHeight1);
    sizeRow->addWidget(times);
    sizeRow->addWidget(m_texWidth1);
    sizeRow->addStretch();
    sizeRow->addWidget(m_texPos);
    auto* visuLayout = new QGridLayout(texVisu);
    visuLayout->addWidget(m_texImg, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    visuLayout->addWidget(m_texHeight, 0, 1);
    visuLayout->addWidget(m_texWidth, 1, 0);
    visuLayout->addLayout(sizeRow, 2, 0);
    visuLayout->setColumnStretch(0, 1);
    // The frame has room for the largest texture, so sizes change without
    // the window jumping.
    visuLayout->setColumnMinimumWidth(0, 1 << MaxWidthExponent);
    visuLayout->setRowMinimumHeight(0, MaxHeight);

    m_texName = new QLabel(this);
    m_texName->setObjectName(QStringLiteral("TexName"));
    auto* patchesLabel = new QLabel(QStringLiteral("Patches in Texture"), this);
    m_lPatches = new QListWidget(this);
    m_lPatches->setObjectName(QStringLiteral("LPatches"));
    m_lPatches->setFont(FixedPitchFont());
    QPalette grey = m_lPatches->palette();
    grey.setColor(QPalette::Base, QColor(192, 192, 192));
    m_lPatches->setPalette(grey);
    m_lPatches->installEventFilter(this);

    auto* buttons = new QVBoxLayout;
    const QStringList captions{QStringLiteral("Up"), QStringLiteral("Dn"), QStringLiteral("Lft"),
                               QStringLiteral("Rgt"), QStringLiteral("Put on top")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* move = new QPushButton(captions.at(i), this);
        move->setObjectName(QStringLiteral("CmdMove(%1)").arg(i));
        move->setAutoDefault(false);
        connect(move, &QPushButton::clicked, this, [this, i] { moveSelected(i); });
        buttons->addWidget(move);
    }
    m_cmdRedraw = new QPushButton(QStringLiteral("Redraw"), this);
    m_cmdRedraw->setObjectName(QStringLiteral("CmdRedraw"));
    m_cmdRedraw->setAutoDefault(false);
    buttons->addWidget(m_cmdRedraw);
    m_texRedrawing = new QLabel(QStringLiteral("Redrawing"), this);
    m_texRedrawing->setObjectName(QStringLiteral("TexRedrawing"));
    QPalette darkRed = m_texRedrawing->palette();
    darkRed.setColor(QPalette::WindowText, QColor(128, 0, 0));
    m_texRedrawing->setPalette(darkRed);
    m_texRedrawing->hide();
    buttons->addWidget(m_texRedrawing);
    buttons->addStretch();

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(m_texName);
    listColumn->addWidget(patchesLabel);
    listColumn->addWidget(m_lPatches);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(patchPic, 0, 0);
    layout->addWidget(texVisu, 0, 1);
    auto* listRow = new QHBoxLayout;
    listRow->addLayout(listColumn, 1);
    listRow->addLayout(buttons);
    layout->addLayout(listRow, 1, 0, 1, 2);

    connect(m_texHeight, &QScrollBar::valueChanged, this, [this](int value) {
        m_texHeight1->setText(QString::number(value));
        SetTextureSize();
    });
    connect(m_texWidth, &QScrollBar::valueChanged, this, [this](int value) {
        m_texWidth1->setText(QString::number(1 << value));
        SetTextureSize();
    });
    connect(m_cmdRedraw, &QPushButton::clicked, this, &ComposedTexture::RedrawTexture);
    connect(m_lPatches, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_selectedPatch = m_lPatches->row(item); });
    connect(m_lPatches, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int row = m_lPatches->row(item);
        if (row >= 0 && row < PatchCount())
            SetCurrentPatch(m_patches.at(row).name, m_patches.at(row).file);
    });
    connect(m_bmpImg, &PictureBox::pressed, this,
            [this](QPoint pixel, Qt::MouseButton) { StartDrag(pixel.x(), pixel.y()); });
    connect(m_bmpImg, &PictureBox::moved, this, &ComposedTexture::previewMoved);
    connect(m_texImg, &PictureBox::moved, this, [this](QPoint pixel, Qt::MouseButtons) {
        if (Placing())
            DragMove(pixel.x(), pixel.y());
    });
    connect(m_texImg, &PictureBox::pressed, this, &ComposedTexture::drawingAreaPressed);
    connect(m_texImg, &PictureBox::keyPressed, this, [this](int key) {
        if (key == Qt::Key_Delete && m_selectedPatch >= 0 && m_selectedPatch < PatchCount()) {
            RemovePatch(m_selectedPatch);
            RedrawTexture();
        }
    });
}

void ComposedTexture::EmptyTexture()
{
    m_lPatches->clear();
    m_patches.clear();
    m_patches.reserve(11);
    m_selectedPatch = -1;
    requestRedraw();
}

void ComposedTexture::SetTextureName(const QString& name)
{
    m_texName->setText(name);
}

QString ComposedTexture::TextureName() const
{
    return m_texName->text();
}

void ComposedTexture::SetScrollSize(int height, int widthExponent)
{
    m_texHeight->setValue(std::clamp(height, MinHeight, MaxHeight));
    m_texWidth->setValue(std::clamp(widthExponent, MinWidthExponent, MaxWidthExponent));
}

int ComposedTexture::TextureWidth() const
{
    return 1 << m_texWidth->value();
}

int ComposedTexture::TextureHeight() const
{
    return m_texHeight->value();
}

void ComposedTexture::AddPatch(const QString& name, int x, int y, const QString& file)
{
    m_lPatches->addItem(name);
    m_patches.append(PatchPlacement{name, x, y, file});
    updateRowTip(PatchCount() - 1);
    changed();
}

void ComposedTexture::RemovePatch(int i)
{
    if (i < 0 || i >= PatchCount())
        return;
    delete m_lPatches->takeItem(i);
    m_patches.removeAt(i);
    changed();
}

void ComposedTexture::PutOnTop(int i)
{
    if (i < 0 || i >= PatchCount())
        return;
    const PatchPlacement patch = m_patches.at(i);
    RemovePatch(i);
    AddPatch(patch.name, patch.x, patch.y, patch.file);
}

QString ComposedTexture::EncodePatches() const
{
    QString records;
    for (const PatchPlacement& patch : m_patches)
        records += EncodePatchRecord(patch.name, patch.x, patch.y);
    return records;
}

void ComposedTexture::SetTextureSize()
{
    changed();
    m_texImg->resizeImage(TextureWidth(), TextureHeight());
    RedrawTexture();
}

void ComposedTexture::RedrawTexture()
{
    // A redraw asked for while one runs is dropped: the running one finishes.
    if (!m_texRedrawing->isHidden())
        return;
    m_texRedrawing->show();
    QElapsedTimer total;
    total.start();
    qint64 paused = 0;
    m_redrawStale = false;
    m_texImg->clearImage();
    QPointer<ComposedTexture> self(this);
    // The list may change while pending events run: it is read afresh at
    // every step.
    for (int i = 0; i < PatchCount(); ++i) {
        const PatchPlacement patch = m_patches.at(i);
        if (!patch.file.isEmpty() && SetCurrentPatch(patch.name, patch.file)) {
            DrawTransparent(m_texImg->image(), m_bmpImg->image(), patch.x, patch.y,
                            TransparentCyan);
            m_texImg->update();
        }
        QElapsedTimer pause;
        pause.start();
        QCoreApplication::processEvents();
        paused += pause.nsecsElapsed();
        if (!self)
            return;
        if (m_redrawStale) {
            // The texture changed under the running redraw (a patch removed,
            // moved or the size changed): start over so the picture matches.
            m_redrawStale = false;
            m_texImg->clearImage();
            i = -1;
        }
    }
    m_lastDrawingNs = total.nsecsElapsed() - paused;
    m_texRedrawing->hide();
    Q_EMIT redrawFinished();
}

std::optional<QImage> ComposedTexture::LoadBitmap(const QString& file)
{
    const QFileInfo info(file);
    CachedBitmap& cached = m_bitmaps[file];
    if (cached.size == info.size() && cached.modified == info.lastModified())
        return cached.image;
    cached.size = info.size();
    cached.modified = info.lastModified();
    // Errors are reported once for each version of the file, not at every
    // redraw.
    if (IsPngFile(file)) {
        // A patch extracted as PNG: its transparent pixels are those of alpha
        // 0, which the drawing keys on as the transparent colour. Its grAb
        // offsets play no part, as a bitmap has none: a patch lies with its
        // top-left corner at its position.
        QFile in(file);
        QString why;
        std::optional<PngImage> png;
        if (in.open(QIODevice::ReadOnly))
            png = DecodePng(in.readAll(), &why);
        else
            why = in.errorString();
        if (!png) {
            cached.image.reset();
            m_messages.error(QStringLiteral("Cannot read the bitmap %1: %2").arg(file, why));
            return std::nullopt;
        }
        cached.image = KeyedTextureImage(png->image, TransparentCyan);
        return cached.image;
    }
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull()) {
        cached.image.reset();
        m_messages.error(
            QStringLiteral("Cannot read the bitmap %1: %2").arg(file, reader.errorString()));
        return std::nullopt;
    }
    cached.image = ToTextureImage(image);
    return cached.image;
}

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
    return true;
}

void ComposedTexture::StartDrag(int x, int y)
{
    // Nothing to place before a patch has been chosen.
    if (m_currentFile.isEmpty() || m_bmpImg->image().isNull())
        return;
    m_grab = QPoint(x, y);
    m_bmpMove->setPixmap(MovingCopy(m_bmpImg->image()));
    m_bmpMove->resize(m_bmpImg->image().size());
    m_bmpMove->move(-x, -y);
    m_bmpMove->show();
    m_bmpMove->raise();
}

void ComposedTexture::DragMove(int x, int y)
{
    const int nx = x - m_grab.x();
    const int ny = y - m_grab.y();
    m_bmpMove->move(nx, ny);
    m_texPos->setText(QStringLiteral("%1,%2").arg(QString::number(nx), QString::number(ny)));
}

QPoint ComposedTexture::EndDrag()
{
    const QPoint position = m_bmpMove->pos();
    m_bmpMove->hide();
    m_bmpMove->clear();
    return position;
}

bool ComposedTexture::Placing() const
{
    return !m_bmpMove->isHidden();
}

const QImage& ComposedTexture::TextureImage() const
{
    return m_texImg->image();
}

void ComposedTexture::drawingAreaPressed(QPoint pixel, Qt::MouseButton button)
{
    if (!Placing())
        return;
    if (button != Qt::LeftButton) {
        EndDrag();
        return;
    }
    DragMove(pixel.x(), pixel.y());
    const QPoint position = EndDrag();
    AddPatch(m_currentName, position.x(), position.y(), m_currentFile);
    // Only the new patch is drawn: it is last, so it lies on top.
    DrawTransparent(m_texImg->image(), m_bmpImg->image(), position.x(), position.y(),
                    TransparentCyan);
    m_texImg->update();
}

void ComposedTexture::previewMoved(QPoint pixel, Qt::MouseButtons buttons)
{
    // While the button pressed on the preview is held the pointer belongs to
    // the preview; the moving copy follows it over the drawing area anyway.
    if (!Placing() || buttons == Qt::NoButton)
        return;
    const QPoint at = m_texImg->mapFromGlobal(m_bmpImg->mapToGlobal(pixel));
    if (m_texImg->rect().contains(at))
        DragMove(at.x(), at.y());
}

void ComposedTexture::moveSelected(int index)
{
    if (m_selectedPatch < 0 || m_selectedPatch >= PatchCount())
        return;
    if (index == 4) {
        PutOnTop(m_selectedPatch);
    } else {
        PatchPlacement& patch = m_patches[m_selectedPatch];
        const int dx[] = {0, 0, -1, 1};
        const int dy[] = {-1, 1, 0, 0};
        patch.x += dx[index];
        patch.y += dy[index];
        updateRowTip(m_selectedPatch);
        changed();
    }
    RedrawTexture();
}

bool ComposedTexture::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lPatches && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Space) {
            patchListKey(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ComposedTexture::patchListKey(int key)
{
    const int row = m_lPatches->currentRow();
    if (row < 0 || row >= PatchCount() || !m_lPatches->item(row)->isSelected())
        return;
    if (key == Qt::Key_Delete)
        RemovePatch(row);
    else
        PutOnTop(row);
    RedrawTexture();
}

void ComposedTexture::changed()
{
    requestRedraw();
    Q_EMIT modified();
}

void ComposedTexture::requestRedraw()
{
    if (!m_texRedrawing->isHidden())
        m_redrawStale = true;
}

void ComposedTexture::updateRowTip(int i)
{
    const PatchPlacement& patch = m_patches.at(i);
    m_lPatches->item(i)->setToolTip(
        QStringLiteral("%1,%2  %3")
            .arg(QString::number(patch.x), QString::number(patch.y),
                 patch.file.isEmpty() ? QStringLiteral("(no bitmap found)") : patch.file));
}

} // namespace winzarv
