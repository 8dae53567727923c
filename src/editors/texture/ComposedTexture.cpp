#include "editors/texture/ComposedTexture.h"

#include "editors/texture/PictureBox.h"
#include "editors/texture/TextureDrawing.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/ui/FixedFont.h"
#include "platform/WholeFile.h"
#include "shared/textures/TextureChecks.h"
#include "shared/textures/TextureEditing.h"
#include "wad/Palette.h"
#include "wad/Picture.h"
#include "wad/PictureFile.h"
#include "wad/PngFile.h"
#include "wad/WadFile.h"

#include <algorithm>
#include <cstring>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

namespace winzarv {

namespace {

// The room the drawing area keeps for a texture of the common sizes.
constexpr int MaxHeight = 128;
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

// The moving copy shows the patch as it will be drawn: pixels of the
// transparent colour let the texture below show through.
QPixmap MovingCopy(const QImage& patch, QRgb transparent, int zoom)
{
    QImage copy = ClearedOfColour(ToTextureImage(patch), transparent);
    if (zoom > 1)
        copy = copy.scaled(copy.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return QPixmap::fromImage(copy);
}

// The X and Y of a patch typed in its row: a number box over the int16
// range of the lump.
class OffsetDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override
    {
        auto* box = new QSpinBox(parent);
        box->setObjectName(QStringLiteral("PatchOffsetEditor"));
        box->setRange(MinPatchOffset, MaxPatchOffset);
        box->setFrame(false);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QSpinBox*>(editor)->setValue(index.data(Qt::EditRole).toInt());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        auto* box = static_cast<QSpinBox*>(editor);
        box->interpretText();
        model->setData(index, box->value(), Qt::EditRole);
    }
};

QSpinBox* SizeBox(const QString& name, const QString& what, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, MaxTextureSize);
    box->setSpecialValueText(QStringLiteral("0"));
    box->setKeyboardTracking(false);
    box->setAccessibleName(QStringLiteral("Texture ") + what.toLower());
    box->setToolTip(what + QStringLiteral(" of the texture, 1 to 32767: type it and press Enter"));
    return box;
}

QSpinBox* PositionBox(const QString& name, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(MinPatchOffset, MaxPatchOffset);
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
    m_texImg->setFocusPolicy(Qt::StrongFocus);
    m_texImg->setAccessibleName(QStringLiteral("Texture"));
    m_texImg->setToolTip(QStringLiteral(
        "The texture. A click selects the patch under the pointer (Ctrl+click: several), a "
        "drag moves them; the arrow keys move them by 1 pixel, by 8 with Shift; Delete removes "
        "them. Drop picture files here to add them as patches. Ctrl+wheel, + and - zoom."));
    m_texArea->setWidget(m_texImg);
    m_bmpMove = new QLabel(m_texImg);
    m_bmpMove->setObjectName(QStringLiteral("BMPmove"));
    m_bmpMove->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_bmpMove->hide();

    m_texHeight = new QScrollBar(Qt::Vertical, texVisu);
    m_texHeight->setObjectName(QStringLiteral("TexHeight"));
    // Every size the build takes, 1 to 32767, by the bars and typed; the
    // arrows step 1, a click on the bar 8.
    m_texHeight->setRange(MinTextureSize, MaxTextureSize);
    m_texHeight->setSingleStep(1);
    m_texHeight->setPageStep(8);
    m_texHeight->setValue(MaxHeight);
    m_texHeight->setToolTip(QStringLiteral("Height of the texture"));
    m_texHeight->setAccessibleName(QStringLiteral("Texture height"));
    m_texWidth = new QScrollBar(Qt::Horizontal, texVisu);
    m_texWidth->setObjectName(QStringLiteral("TexWidth"));
    m_texWidth->setRange(MinTextureSize, MaxTextureSize);
    m_texWidth->setSingleStep(1);
    m_texWidth->setPageStep(8);
    m_texWidth->setValue(1 << MaxWidthExponent);
    m_texWidth->setToolTip(QStringLiteral("Width of the texture"));
    m_texWidth->setAccessibleName(QStringLiteral("Texture width"));

    // The size reads width x height.
    m_texWidth1 = SizeBox(QStringLiteral("TexWidth1"), QStringLiteral("Width"), texVisu);
    auto* times = new QLabel(QStringLiteral("x"), texVisu);
    times->setObjectName(QStringLiteral("Info(6)"));
    m_texHeight1 = SizeBox(QStringLiteral("TexHeight1"), QStringLiteral("Height"), texVisu);
    m_sizeWarning = new QLabel(texVisu);
    m_sizeWarning->setObjectName(QStringLiteral("TexSizeWarning"));
    m_sizeWarning->setWordWrap(true);
    QPalette warningColour = m_sizeWarning->palette();
    warningColour.setColor(QPalette::WindowText, QColor(128, 0, 0));
    m_sizeWarning->setPalette(warningColour);
    m_texPos = new QLabel(QStringLiteral("0,0"), texVisu);
    m_texPos->setObjectName(QStringLiteral("TexPos"));
    m_zoom = new QSpinBox(texVisu);
    m_zoom->setObjectName(QStringLiteral("TexZoom"));
    m_zoom->setRange(1, MaxZoom);
    m_zoom->setSuffix(QStringLiteral("x"));
    m_zoom->setToolTip(QStringLiteral("Zoom of the texture (Ctrl+wheel, + and -)"));
    auto* zoomLabel = new QLabel(QStringLiteral("&Zoom"), texVisu);
    zoomLabel->setBuddy(m_zoom);
    m_grid = new QComboBox(texVisu);
    m_grid->setObjectName(QStringLiteral("TexGrid"));
    m_grid->addItem(QStringLiteral("Off"), 0);
    for (const int step : {8, 16, 32, 64})
        m_grid->addItem(QString::number(step), step);
    m_grid->setAccessibleName(QStringLiteral("Grid"));
    m_grid->setToolTip(QStringLiteral("A grid over the texture, which placed and dragged patches "
                                      "snap to (Ctrl+G: the next size)"));
    auto* gridLabel = new QLabel(QStringLiteral("&Grid"), texVisu);
    gridLabel->setBuddy(m_grid);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_texWidth1);
    sizeRow->addWidget(times);
    sizeRow->addWidget(m_texHeight1);
    sizeRow->addStretch();
    sizeRow->addWidget(zoomLabel);
    sizeRow->addWidget(m_zoom);
    sizeRow->addWidget(gridLabel);
    sizeRow->addWidget(m_grid);
    sizeRow->addStretch();
    sizeRow->addWidget(m_texPos);
    auto* visuLayout = new QGridLayout(texVisu);
    visuLayout->addWidget(m_texArea, 0, 0);
    visuLayout->addWidget(m_texHeight, 0, 1);
    visuLayout->addWidget(m_texWidth, 1, 0);
    visuLayout->addLayout(sizeRow, 2, 0);
    visuLayout->addWidget(m_sizeWarning, 3, 0, 1, 2);
    visuLayout->setColumnStretch(0, 1);
    visuLayout->setRowStretch(0, 1);
    visuLayout->setColumnMinimumWidth(0, (1 << MaxWidthExponent) + 2 * MarginStep + 8);
    visuLayout->setRowMinimumHeight(0, MaxHeight + 2 * MarginStep + 8);

    m_texName = new QLabel(this);
    m_texName->setObjectName(QStringLiteral("TexName"));
    auto* patchesLabel = new QLabel(QStringLiteral("Patches in Texture"), this);
    m_lPatches = new QTableWidget(0, 3, this);
    m_lPatches->setObjectName(QStringLiteral("LPatches"));
    m_lPatches->setAccessibleName(QStringLiteral("Patches in Texture"));
    m_lPatches->setHorizontalHeaderLabels(
        {QStringLiteral("Patch"), QStringLiteral("X"), QStringLiteral("Y")});
    m_lPatches->verticalHeader()->hide();
    m_lPatches->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_lPatches->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lPatches->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lPatches->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::SelectedClicked);
    m_lPatches->setItemDelegateForColumn(1, new OffsetDelegate(m_lPatches));
    m_lPatches->setItemDelegateForColumn(2, new OffsetDelegate(m_lPatches));
    m_lPatches->setTabKeyNavigation(false);
    m_lPatches->setFont(FixedPitchFont());
    QPalette grey = m_lPatches->palette();
    grey.setColor(QPalette::Base, QColor(192, 192, 192));
    m_lPatches->setPalette(grey);
    m_lPatches->installEventFilter(this);
    m_lPatches->setToolTip(QStringLiteral(
        "The patches of the texture, drawn from the first to the last, with their X and Y (F2 "
        "types them). Delete removes the selected ones, Space puts one on top, Ctrl+Up and "
        "Ctrl+Down draw it earlier or later."));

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
    const QList<std::tuple<QString, QString, QString, int>> order{
        {QStringLiteral("CmdEarlier"), QStringLiteral("Earlier"),
         QStringLiteral("Draw the selected patch one place earlier, under the one before it "
                        "(Ctrl+Up)"),
         -1},
        {QStringLiteral("CmdLater"), QStringLiteral("Later"),
         QStringLiteral("Draw the selected patch one place later, over the one after it "
                        "(Ctrl+Down)"),
         1}};
    for (const auto& [name, caption, tip, step] : order) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, step] { ReorderSelected(step); });
        buttons->addWidget(button);
    }
    m_patchX = PositionBox(QStringLiteral("PatchX"), this);
    m_patchX->setToolTip(QStringLiteral("X of the selected patch"));
    m_patchY = PositionBox(QStringLiteral("PatchY"), this);
    m_patchY->setToolTip(QStringLiteral("Y of the selected patch"));
    for (QSpinBox* box : {m_patchX, m_patchY, m_texWidth1, m_texHeight1})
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
    connect(m_texHeight1, &QSpinBox::valueChanged, this, &ComposedTexture::sizeChanged);
    connect(m_texWidth1, &QSpinBox::valueChanged, this, &ComposedTexture::sizeChanged);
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
    connect(m_lPatches, &QTableWidget::itemSelectionChanged, this,
            &ComposedTexture::selectionFromList);
    connect(m_lPatches, &QTableWidget::cellChanged, this, &ComposedTexture::cellEdited);
    connect(m_lPatches, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0 && row < PatchCount())
            SetCurrentPatch(Patch(row).name, PatchFile(row));
    });
    connect(m_grid, &QComboBox::currentIndexChanged, this,
            [this] { m_texImg->setGrid(GridStep()); });
    auto* nextGrid = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this);
    connect(nextGrid, &QShortcut::activated, this,
            [this] { m_grid->setCurrentIndex((m_grid->currentIndex() + 1) % m_grid->count()); });
    connect(m_bmpImg, &PictureBox::pressed, this,
            [this](QPoint pixel, Qt::MouseButton) { StartDrag(pixel.x(), pixel.y()); });
    connect(m_bmpImg, &PictureBox::moved, this, &ComposedTexture::previewMoved);
    connect(m_bmpImg, &PictureBox::released, this, &ComposedTexture::previewReleased);
    connect(m_texImg, &PictureBox::moved, this, &ComposedTexture::canvasMoved);
    connect(m_texImg, &PictureBox::released, this, &ComposedTexture::canvasReleased);
    connect(m_texImg, &PictureBox::pressed, this, &ComposedTexture::drawingAreaPressed);
    connect(m_texImg, &PictureBox::keyPressed, this, &ComposedTexture::canvasKey);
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
    buildPatchActions();
}

void ComposedTexture::buildPatchActions()
{
    struct Command
    {
        QString name;
        QString caption;
        QKeySequence keys;
        QString tip;
        std::function<void()> run;
    };
    const QList<Command> commands{
        {QStringLiteral("ActCopyPatches"), QStringLiteral("&Copy Patches"), QKeySequence::Copy,
         QStringLiteral("Copy the selected patches with their offsets (Ctrl+C)"),
         [this] { CopyPatches(); }},
        {QStringLiteral("ActCutPatches"), QStringLiteral("Cu&t Patches"), QKeySequence::Cut,
         QStringLiteral("Copy the selected patches and remove them (Ctrl+X)"),
         [this] { CutPatches(); }},
        {QStringLiteral("ActPastePatches"), QStringLiteral("&Paste Patches"), QKeySequence::Paste,
         QStringLiteral("Add the patches copied, at their offsets, to the open texture (Ctrl+V)"),
         [this] { PastePatches(); }},
        {QStringLiteral("ActPlaceAtZero"), QStringLiteral("Place at &0,0"),
         QKeySequence(Qt::Key_Insert),
         QStringLiteral("Place the patch shown in the preview at 0,0 (Insert)"),
         [this] { PlaceCurrentPatch(false); }},
        {QStringLiteral("ActPlaceAtPointer"), QStringLiteral("Place at Poi&nter"),
         QKeySequence(Qt::SHIFT | Qt::Key_Insert),
         QStringLiteral("Place the patch shown in the preview where the pointer is over the "
                        "texture (Shift+Insert)"),
         [this] { PlaceCurrentPatch(true); }},
        {QStringLiteral("ActEarlier"), QStringLiteral("Draw &Earlier"),
         QKeySequence(Qt::CTRL | Qt::Key_Up),
         QStringLiteral("Draw the selected patch one place earlier (Ctrl+Up)"),
         [this] { ReorderSelected(-1); }},
        {QStringLiteral("ActLater"), QStringLiteral("Draw &Later"),
         QKeySequence(Qt::CTRL | Qt::Key_Down),
         QStringLiteral("Draw the selected patch one place later (Ctrl+Down)"),
         [this] { ReorderSelected(1); }},
    };
    for (const Command& command : commands) {
        auto* action = new QAction(command.caption, this);
        action->setObjectName(command.name);
        action->setShortcut(command.keys);
        action->setToolTip(command.tip);
        // The keys act where patches are: on the texture and in its patch
        // list. Elsewhere Ctrl+C and Ctrl+V copy and paste text.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, command.run);
        m_patchActions.append(action);
    }
    m_texImg->addActions(m_patchActions);
    m_lPatches->addActions(m_patchActions);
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
    QList<int> selection = std::exchange(m_keepSelection, {});
    if (selection.isEmpty() && selected >= 0)
        selection = {selected};
    {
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
            updateRowTip(i);
        }
        m_selection.clear();
        if (selected >= 0 && selected < PatchCount())
            m_lPatches->setCurrentCell(selected, 0, QItemSelectionModel::NoUpdate);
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
    if (m_redrawing)
        m_redrawStale = true;
}

void ComposedTexture::showSize()
{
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
    QList<QRect> marks;
    if (m_hasTexture) {
        const QList<QSize> sizes = patchSizes();
        for (const int row : SelectedPatches())
            if (!sizes.value(row).isEmpty())
                marks.append(QRect(QPoint(Patch(row).x, Patch(row).y), sizes.value(row)));
    }
    m_texImg->setMarks(marks);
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
    // Only the dimension whose bar or box moved changes; the other keeps its
    // size.
    SetTexture after = m_texture;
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
        patch.x = std::clamp(at.x(), MinPatchOffset, MaxPatchOffset);
        patch.y = std::clamp(at.y(), MinPatchOffset, MaxPatchOffset);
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
    return ClearedOfColour(TextureImage(), m_transparent);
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

bool ComposedTexture::eventFilter(QObject* watched, QEvent* event)
{
    // A typed position or size is a step of the texture's history once
    // entered: the number boxes leave the keys of undo and redo to the history, which
    // their text editing would otherwise take.
    if ((watched == m_patchX || watched == m_patchY || watched == m_texWidth1 ||
         watched == m_texHeight1) &&
        event->type() == QEvent::ShortcutOverride) {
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
    if (row < 0 || row >= PatchCount() || !m_lPatches->item(row, 0)->isSelected())
        return;
    if (key == Qt::Key_Delete)
        removePatches(SelectedPatches());
    else
        putOnTop(row);
}

void ComposedTexture::updateRowTip(int i)
{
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
