#include "editors/texture/ComposedTexture.h"

#include "editors/texture/PictureBox.h"
#include "editors/texture/TextureDrawing.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/ui/FixedFont.h"
#include "platform/WholeFile.h"
#include "shared/textures/TextureChecks.h"
#include "wad/Palette.h"
#include "wad/Picture.h"
#include "wad/PictureFile.h"
#include "wad/PngFile.h"
#include "wad/WadFile.h"

#include <algorithm>
#include <cstring>
#include <QAction>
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
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

namespace winzarv {

namespace {

constexpr int MinHeight = 8;
constexpr int MaxHeight = 128;
constexpr int MinWidthExponent = 2;
constexpr int MaxWidthExponent = 9;
constexpr int MaxZoom = 8;
// The room around the texture for the parts of patches outside it: what the
// farthest patch needs, in steps of 16 pixels, within these bounds.
constexpr int MarginStep = 16;
constexpr int MaxMargin = 1024;
// The largest texture drawn whole; a file may name larger ones (up to 32767),
// which are drawn cut to this.
constexpr int MaxDrawn = 4096;

// The patch files, in the order a patch's file is looked for in a directory:
// a bitmap before a PNG file (the pictures of an extraction with -png).
const QStringList PatchExtensions{QStringLiteral(".bmp"), QStringLiteral(".png")};

// The width exponent the composer shows a width with: the next power of two,
// 4 at least and 512 at most.
int WidthExponent(int width)
{
    int k = 1;
    while (k < MaxWidthExponent && (1 << k) < width)
        ++k;
    return std::max(k, MinWidthExponent);
}

// The moving copy shows the patch as it will be drawn: pixels of the
// transparent colour let the texture below show through.
QPixmap MovingCopy(const QImage& patch, QRgb transparent, int zoom)
{
    QImage copy = ToTextureImage(patch).convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < copy.height(); ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(copy.scanLine(row));
        for (int col = 0; col < copy.width(); ++col) {
            if ((line[col] & 0x00FFFFFF) == (transparent & 0x00FFFFFF))
                line[col] = 0;
        }
    }
    if (zoom > 1)
        copy = copy.scaled(copy.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return QPixmap::fromImage(copy);
}

QSpinBox* PositionBox(const QString& name, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(-32768, 32767);
    // The position changes when the number is entered, not at every digit.
    box->setKeyboardTracking(false);
    box->setEnabled(false);
    return box;
}

} // namespace

// The game's WAD and its palette, for the patches found only there.
struct GamePatches
{
    std::optional<WadFile> wad;
    std::optional<Palette> palette;
};

ComposedTexture::ComposedTexture(MessageService& messages, QColor transparent, QWidget* parent)
    : QWidget(parent), m_messages(messages), m_transparent(transparent.rgb() | 0xFF000000)
{
    buildControls();
    ShowTexture(nullptr, -1);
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
    m_bmpImg->setBackground(m_transparent);
    m_bmpImg->setSizesToImage(true);
    m_bmpImg->setFixedSize(0, 0);
    previewArea->setWidget(m_bmpImg);
    auto* patchLayout = new QVBoxLayout(patchPic);
    patchLayout->addWidget(previewArea);

    auto* texVisu = new QGroupBox(QStringLiteral("Texture"), this);
    texVisu->setObjectName(QStringLiteral("TexVisu"));
    m_texArea = new QScrollArea(texVisu);
    m_texArea->setObjectName(QStringLiteral("TexArea"));
    m_texArea->setWidgetResizable(false);
    m_texArea->setAlignment(Qt::AlignCenter);
    m_texArea->setMinimumSize(320, 200);
    m_texImg = new PictureBox;
    m_texImg->setObjectName(QStringLiteral("TexImg"));
    m_texImg->setBackground(m_transparent);
    m_texImg->setMouseTracking(true);
    m_texImg->setAcceptsFiles(true);
    m_texImg->setToolTip(QStringLiteral("The texture; drop picture files here to add them as "
                                        "patches. Ctrl+wheel, + and - zoom."));
    m_texArea->setWidget(m_texImg);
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
    m_texHeight->setToolTip(QStringLiteral("Height of the texture"));
    m_texWidth = new QScrollBar(Qt::Horizontal, texVisu);
    m_texWidth->setObjectName(QStringLiteral("TexWidth"));
    m_texWidth->setRange(MinWidthExponent, MaxWidthExponent);
    m_texWidth->setSingleStep(1);
    m_texWidth->setPageStep(2);
    m_texWidth->setValue(MaxWidthExponent);
    m_texWidth->setToolTip(QStringLiteral("Width of the texture, a power of two"));

    // The size reads width x height.
    m_texWidth1 = new QLabel(QStringLiteral("512"), texVisu);
    m_texWidth1->setObjectName(QStringLiteral("TexWidth1"));
    auto* times = new QLabel(QStringLiteral("x"), texVisu);
    times->setObjectName(QStringLiteral("Info(6)"));
    m_texHeight1 = new QLabel(QStringLiteral("128"), texVisu);
    m_texHeight1->setObjectName(QStringLiteral("TexHeight1"));
    m_texPos = new QLabel(QStringLiteral("0,0"), texVisu);
    m_texPos->setObjectName(QStringLiteral("TexPos"));
    m_zoom = new QSpinBox(texVisu);
    m_zoom->setObjectName(QStringLiteral("TexZoom"));
    m_zoom->setRange(1, MaxZoom);
    m_zoom->setSuffix(QStringLiteral("x"));
    m_zoom->setToolTip(QStringLiteral("Zoom of the texture (Ctrl+wheel, + and -)"));
    auto* zoomLabel = new QLabel(QStringLiteral("&Zoom"), texVisu);
    zoomLabel->setBuddy(m_zoom);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_texWidth1);
    sizeRow->addWidget(times);
    sizeRow->addWidget(m_texHeight1);
    sizeRow->addStretch();
    sizeRow->addWidget(zoomLabel);
    sizeRow->addWidget(m_zoom);
    sizeRow->addStretch();
    sizeRow->addWidget(m_texPos);
    auto* visuLayout = new QGridLayout(texVisu);
    visuLayout->addWidget(m_texArea, 0, 0);
    visuLayout->addWidget(m_texHeight, 0, 1);
    visuLayout->addWidget(m_texWidth, 1, 0);
    visuLayout->addLayout(sizeRow, 2, 0);
    visuLayout->setColumnStretch(0, 1);
    visuLayout->setRowStretch(0, 1);
    visuLayout->setColumnMinimumWidth(0, (1 << MaxWidthExponent) + 2 * MarginStep + 8);
    visuLayout->setRowMinimumHeight(0, MaxHeight + 2 * MarginStep + 8);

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
    m_lPatches->setToolTip(QStringLiteral("The patches of the texture, drawn from the first to "
                                          "the last. Delete removes one, Space puts it on top."));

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
    m_patchX = PositionBox(QStringLiteral("PatchX"), this);
    m_patchX->setToolTip(QStringLiteral("X of the selected patch"));
    m_patchY = PositionBox(QStringLiteral("PatchY"), this);
    m_patchY->setToolTip(QStringLiteral("Y of the selected patch"));
    for (QSpinBox* box : {m_patchX, m_patchY})
        box->installEventFilter(this);
    auto* position = new QGridLayout;
    auto* xLabel = new QLabel(QStringLiteral("&X"), this);
    xLabel->setBuddy(m_patchX);
    auto* yLabel = new QLabel(QStringLiteral("&Y"), this);
    yLabel->setBuddy(m_patchY);
    position->addWidget(xLabel, 0, 0);
    position->addWidget(m_patchX, 0, 1);
    position->addWidget(yLabel, 1, 0);
    position->addWidget(m_patchY, 1, 1);
    buttons->addLayout(position);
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
    m_texBare = new QLabel(this);
    m_texBare->setObjectName(QStringLiteral("TexBare"));
    m_texBare->setWordWrap(true);
    m_texBare->setPalette(darkRed);
    m_texBare->hide();
    buttons->addStretch();

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(m_texName);
    listColumn->addWidget(patchesLabel);
    listColumn->addWidget(m_lPatches);
    listColumn->addWidget(m_texBare);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(patchPic, 0, 0);
    layout->addWidget(texVisu, 0, 1);
    layout->setColumnStretch(1, 1);
    // The texture takes most of the height; the patch list the rest.
    layout->setRowStretch(0, 3);
    layout->setRowStretch(1, 1);
    auto* listRow = new QHBoxLayout;
    listRow->addLayout(listColumn, 1);
    listRow->addLayout(buttons);
    layout->addLayout(listRow, 1, 0, 1, 2);

    connect(m_texHeight, &QScrollBar::valueChanged, this, &ComposedTexture::sizeChanged);
    connect(m_texWidth, &QScrollBar::valueChanged, this, &ComposedTexture::sizeChanged);
    connect(m_zoom, &QSpinBox::valueChanged, this, [this](int zoom) {
        m_texImg->setZoom(zoom);
        if (Placing())
            placeMovingCopy(m_movingAt);
    });
    connect(m_texImg, &PictureBox::zoomWheel, this,
            [this](int steps) { m_zoom->setValue(m_zoom->value() + steps); });
    const QList<std::pair<QKeySequence, int>> zoomKeys{{QKeySequence(Qt::Key_Plus), 1},
                                                       {QKeySequence(Qt::Key_Equal), 1},
                                                       {QKeySequence(Qt::Key_Minus), -1},
                                                       {QKeySequence(QKeySequence::ZoomIn), 1},
                                                       {QKeySequence(QKeySequence::ZoomOut), -1}};
    for (const auto& [keys, step] : zoomKeys) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this,
                [this, step] { m_zoom->setValue(m_zoom->value() + step); });
    }
    connect(m_patchX, &QSpinBox::valueChanged, this, &ComposedTexture::typedPosition);
    connect(m_patchY, &QSpinBox::valueChanged, this, &ComposedTexture::typedPosition);
    connect(m_cmdRedraw, &QPushButton::clicked, this, &ComposedTexture::RedrawTexture);
    connect(m_lPatches, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_selectedPatch = m_lPatches->row(item);
        showSelection();
    });
    connect(m_lPatches, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int row = m_lPatches->row(item);
        if (row >= 0 && row < PatchCount())
            SetCurrentPatch(Patch(row).name, PatchFile(row));
    });
    connect(m_bmpImg, &PictureBox::pressed, this,
            [this](QPoint pixel, Qt::MouseButton) { StartDrag(pixel.x(), pixel.y()); });
    connect(m_bmpImg, &PictureBox::moved, this, &ComposedTexture::previewMoved);
    connect(m_bmpImg, &PictureBox::released, this, &ComposedTexture::previewReleased);
    connect(m_texImg, &PictureBox::moved, this, [this](QPoint pixel, Qt::MouseButtons) {
        if (Placing())
            DragMove(pixel.x(), pixel.y());
    });
    connect(m_texImg, &PictureBox::pressed, this, &ComposedTexture::drawingAreaPressed);
    connect(m_texImg, &PictureBox::keyPressed, this, [this](int key) {
        if (key == Qt::Key_Delete)
            removePatch(m_selectedPatch);
    });
    m_texImg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_texImg, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // The right button that cancels a placing opens no menu.
        if (std::exchange(m_placingCancelled, false) || m_menuActions.isEmpty())
            return;
        QMenu::exec(m_menuActions, m_texImg->mapToGlobal(at), nullptr, m_texImg);
    });
    connect(m_texImg, &PictureBox::filesDropped, this, [this](const QList<QUrl>& files, QPoint at) {
        if (m_hasTexture)
            Q_EMIT filesDropped(files, at);
    });
}

void ComposedTexture::SetPatchDirectories(const QStringList& directories)
{
    m_directories = directories;
}

void ComposedTexture::SetGameWad(const QString& path)
{
    m_gameWad = path;
    m_game.reset();
    m_gamePatches.clear();
}

std::optional<QImage> ComposedTexture::gamePatch(const QString& name)
{
    const QString key = name.toUpper();
    if (const auto found = m_gamePatches.constFind(key); found != m_gamePatches.cend())
        return *found;
    if (!m_game) {
        auto game = std::make_shared<GamePatches>();
        QString error;
        if (!m_gameWad.isEmpty())
            game->wad = WadFile::fromFile(m_gameWad, &error);
        if (game->wad)
            if (const std::optional<QByteArray> playpal = game->wad->find(QStringLiteral("PLAYPAL")))
                game->palette = Palette::fromPlaypal(*playpal, &error);
        m_game = game;
    }
    std::optional<QImage> image;
    if (m_game->wad && m_game->palette) {
        QString error;
        const std::optional<QByteArray> lump = m_game->wad->find(key);
        const std::optional<DoomPicture> picture =
            lump ? DecodePicture(*lump, &error) : std::nullopt;
        if (picture)
            image = ToTextureImage(PictureToImage(*picture, *m_game->palette, m_transparent));
    }
    m_gamePatches.insert(key, image);
    return image;
}

std::optional<QImage> ComposedTexture::patchImage(int i)
{
    const QString file = PatchFile(i);
    return file.isEmpty() ? gamePatch(Patch(i).name) : LoadBitmap(file);
}

std::optional<int> ComposedTexture::PatchWidth(const QString& name)
{
    const QString file = findPatchFile(name);
    const std::optional<QImage> image = file.isEmpty() ? gamePatch(name) : LoadBitmap(file);
    if (!image)
        return std::nullopt;
    return image->width();
}

QString ComposedTexture::findPatchFile(const QString& name) const
{
    for (const QString& dir : m_directories) {
        if (dir.isEmpty())
            continue;
        for (const QString& extension : PatchExtensions) {
            const QString file = ExistingPath(PathJoin(dir, name + extension));
            if (!file.isEmpty())
                return file;
        }
    }
    return QString();
}

void ComposedTexture::ShowTexture(const SetTexture* texture, int selected)
{
    m_hasTexture = texture != nullptr;
    m_texture = texture ? *texture : SetTexture();
    m_selectedPatch = selected;
    m_files.clear();
    m_lPatches->clear();
    for (int i = 0; i < PatchCount(); ++i) {
        m_files.append(findPatchFile(Patch(i).name));
        m_lPatches->addItem(Patch(i).name);
        updateRowTip(i);
    }
    if (selected >= 0 && selected < PatchCount())
        m_lPatches->setCurrentRow(selected);
    m_texName->setText(m_texture.name);
    showSize();
    showSelection();
    for (QWidget* control : std::initializer_list<QWidget*>{m_texHeight, m_texWidth})
        control->setEnabled(m_hasTexture);
    if (m_redrawing)
        m_redrawStale = true;
}

void ComposedTexture::showSize()
{
    const QSignalBlocker heightBlocker(m_texHeight);
    const QSignalBlocker widthBlocker(m_texWidth);
    if (m_hasTexture) {
        m_texHeight->setValue(std::clamp(m_texture.height, MinHeight, MaxHeight));
        m_texWidth->setValue(WidthExponent(m_texture.width));
    }
    m_texWidth1->setText(QString::number(m_hasTexture ? m_texture.width : 0));
    m_texHeight1->setText(QString::number(m_hasTexture ? m_texture.height : 0));
    // A texture keeps the size it was read with until the user changes it;
    // the drawing area is as large.
    if (m_texImg->image().size() != QSize(TextureWidth(), TextureHeight()))
        m_texImg->resizeImage(TextureWidth(), TextureHeight());
}

void ComposedTexture::showSelection()
{
    const bool designated = m_selectedPatch >= 0 && m_selectedPatch < PatchCount();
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
    return m_hasTexture ? std::clamp(m_texture.width, 1, MaxDrawn) : 0;
}

int ComposedTexture::TextureHeight() const
{
    return m_hasTexture ? std::clamp(m_texture.height, 1, MaxDrawn) : 0;
}

void ComposedTexture::edit(const SetTexture& after, int selected, const QString& what)
{
    if (m_hasTexture)
        Q_EMIT edited(after, selected, what);
}

void ComposedTexture::sizeChanged()
{
    SetTexture after = m_texture;
    after.width = 1 << m_texWidth->value();
    after.height = m_texHeight->value();
    // Only the dimension whose bar moved changes; the other keeps its size.
    if (sender() == m_texHeight)
        after.width = m_texture.width;
    else
        after.height = m_texture.height;
    edit(after, m_selectedPatch, QStringLiteral("Size"));
}

void ComposedTexture::removePatch(int i)
{
    if (i < 0 || i >= PatchCount())
        return;
    SetTexture after = m_texture;
    after.patches.removeAt(i);
    edit(after, m_selectedPatch, QStringLiteral("Remove patch"));
}

void ComposedTexture::putOnTop(int i)
{
    if (i < 0 || i >= PatchCount())
        return;
    SetTexture after = m_texture;
    after.patches.append(after.patches.takeAt(i));
    edit(after, m_selectedPatch, QStringLiteral("Put patch on top"));
}

void ComposedTexture::PlacePatches(const QStringList& names, QPoint at)
{
    if (!m_hasTexture || names.isEmpty())
        return;
    SetTexture after = m_texture;
    for (const QString& name : names) {
        SetPatch patch;
        patch.name = name;
        patch.x = at.x();
        patch.y = at.y();
        after.patches.append(patch);
    }
    edit(after, m_selectedPatch, QStringLiteral("Add patch"));
}

void ComposedTexture::RedrawTexture()
{
    // A redraw asked for while one runs is dropped: the running one finishes.
    if (m_redrawing)
        return;
    m_redrawing = true;
    m_texRedrawing->show();
    QElapsedTimer total;
    total.start();
    qint64 paused = 0;
    QPointer<ComposedTexture> self(this);
    QImage outside;
    int margin = 0;
    auto start = [&] {
        m_redrawStale = false;
        m_texImg->clearImage();
        // The room the patches outside the texture need.
        int overhang = 0;
        for (int i = 0; i < PatchCount(); ++i) {
            const std::optional<QImage> image = patchImage(i);
            if (!image)
                continue;
            const SetPatch& patch = Patch(i);
            overhang =
                std::max({overhang, -patch.x, -patch.y, patch.x + image->width() - TextureWidth(),
                          patch.y + image->height() - TextureHeight()});
        }
        margin = m_hasTexture
                     ? std::min(MaxMargin, (overhang + MarginStep - 1) / MarginStep * MarginStep)
                     : 0;
        margin = std::max(margin, m_hasTexture ? MarginStep : 0);
        outside = QImage(TextureWidth() + 2 * margin, TextureHeight() + 2 * margin,
                         QImage::Format_ARGB32);
        outside.fill(0);
    };
    start();
    // The list may change while pending events run: it is read afresh at
    // every step.
    for (int i = 0; i < PatchCount(); ++i) {
        if (const std::optional<QImage> image = patchImage(i)) {
            const SetPatch& patch = Patch(i);
            DrawTransparent(m_texImg->image(), *image, patch.x, patch.y, m_transparent);
            DrawTransparent(outside, *image, patch.x + margin, patch.y + margin, m_transparent);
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
            start();
            i = -1;
        }
    }
    m_texImg->setOutside(margin, outside);
    // What the engines will draw wrong: the columns no patch covers.
    const QStringList bare =
        m_hasTexture ? UncoveredColumnWarnings(m_texture, [this](const QString& name) {
            return PatchWidth(name);
        })
                     : QStringList();
    m_texBare->setText(bare.join(QLatin1Char('\n')));
    m_texBare->setVisible(!bare.isEmpty());
    if (Placing())
        placeMovingCopy(m_movingAt);
    m_lastDrawingNs = total.nsecsElapsed() - paused;
    m_redrawing = false;
    m_texRedrawing->hide();
    Q_EMIT redrawFinished();
}

std::optional<QImage> ComposedTexture::LoadBitmap(const QString& file)
{
    const QFileInfo info(file);
    // A patch whose file went away stays listed and is not drawn.
    if (!info.isFile())
        return std::nullopt;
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
        QByteArray bytes;
        QString why;
        std::optional<PngImage> png;
        if (const int code = ReadFileBytes(file, &bytes); code == 0)
            png = DecodePng(bytes, &why);
        else
            why = QString::fromLocal8Bit(std::strerror(code));
        if (!png) {
            cached.image.reset();
            m_messages.error(QStringLiteral("Cannot read the bitmap %1: %2").arg(file, why));
            return std::nullopt;
        }
        cached.image = KeyedTextureImage(png->image, m_transparent);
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
    const int nx = x - m_grab.x();
    const int ny = y - m_grab.y();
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

int ComposedTexture::Zoom() const
{
    return m_zoom->value();
}

void ComposedTexture::SetZoom(int zoom)
{
    m_zoom->setValue(zoom);
}

const QImage& ComposedTexture::TextureImage() const
{
    return m_texImg->image();
}

QImage ComposedTexture::ExportImage() const
{
    QImage image = TextureImage().convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < image.height(); ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = 0; col < image.width(); ++col)
            if ((line[col] & 0x00FFFFFF) == (m_transparent & 0x00FFFFFF))
                line[col] = 0;
    }
    return image;
}

void ComposedTexture::drawingAreaPressed(QPoint pixel, Qt::MouseButton button)
{
    if (!Placing())
        return;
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

void ComposedTexture::moveSelected(int index)
{
    if (m_selectedPatch < 0 || m_selectedPatch >= PatchCount())
        return;
    if (index == 4) {
        putOnTop(m_selectedPatch);
        return;
    }
    SetTexture after = m_texture;
    SetPatch& patch = after.patches[m_selectedPatch];
    const int dx[] = {0, 0, -1, 1};
    const int dy[] = {-1, 1, 0, 0};
    patch.x += dx[index];
    patch.y += dy[index];
    edit(after, m_selectedPatch, QStringLiteral("Move patch"));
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

bool ComposedTexture::eventFilter(QObject* watched, QEvent* event)
{
    // A typed position is a step of the texture's history once entered: the
    // position boxes leave the keys of undo and redo to the history, which
    // their text editing would otherwise take.
    if ((watched == m_patchX || watched == m_patchY) && event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* action : std::as_const(m_menuActions))
            if (action->shortcuts().contains(pressed))
                return true;
    }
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
        removePatch(row);
    else
        putOnTop(row);
}

void ComposedTexture::updateRowTip(int i)
{
    const SetPatch& patch = Patch(i);
    const QString file = PatchFile(i);
    m_lPatches->item(i)->setToolTip(
        QStringLiteral("%1,%2  %3")
            .arg(QString::number(patch.x), QString::number(patch.y),
                 !file.isEmpty()                  ? file
                 : gamePatch(patch.name).has_value() ? QStringLiteral("(drawn from the game's WAD)")
                                                     : QStringLiteral("(no bitmap found)")));
}

} // namespace winzarv
