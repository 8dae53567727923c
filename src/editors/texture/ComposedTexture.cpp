/*
 * Builds the widget in which a texture is composed from patches: a preview of one patch, a
 * zoomable canvas, a table of the patches, and boxes for size and position. The constructor makes
 * the controls, connects them, and then shows the state without a texture. Several controls lead
 * to one handler: two bars and two boxes to sizeChanged, and buttons, menu actions and keys to
 * ReorderSelected. Zoom and grid live in their own controls, and the canvas follows the change
 * signals of these. The event filter decides which keys the number boxes and the table give up.
 */
#include "editors/texture/ComposedTexture.h"

#include "editors/texture/ComposedTextureParts.h"
#include "editors/texture/PictureBox.h"
#include "platform/ui/FixedFont.h"
#include "shared/textures/TextureEditing.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

namespace winzarv {

namespace {

// The X and Y of a patch typed in its row: a number box over the int16
// range of the lump.
class OffsetDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The view asks for a box for each edit and passes the parent that owns it. The range keeps
    // numbers the lump cannot hold from ever reaching the table.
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
        // A cell whose content is not a number opens as 0, which is what toInt() returns then.
        static_cast<QSpinBox*>(editor)->setValue(index.data(Qt::EditRole).toInt());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        auto* box = static_cast<QSpinBox*>(editor);
        // Takes the typed text over as the value before it is read. A text left unfinished, such
        // as a lone minus sign, goes back to the last valid number.
        box->interpretText();
        // A new number makes the table emit cellChanged, which buildControls connects to
        // cellEdited; that is how an edit in a row leaves the delegate.
        model->setData(index, box->value(), Qt::EditRole);
    }
};

// The range begins at 0, one below the smallest size in the tooltip, so the box can show 0 where
// the scroll bars, which start at MinTextureSize, cannot.
QSpinBox* SizeBox(const QString& name, const QString& what, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, MaxTextureSize);
    box->setSpecialValueText(QStringLiteral("0"));
    // Without this, typing 128 would send 1, 12 and 128 to sizeChanged, each as a size of its own.
    // Now the value is sent on Enter, on leaving the box or on a step of its arrows.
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
    // Disabled from the start, since no patch is selected yet.
    box->setEnabled(false);
    return box;
}

} // namespace

// The transparent colour is kept as opaque ARGB: the OR sets the top byte to 0xFF and leaves red,
// green and blue alone. ShowTexture comes after buildControls, because the pointers to the
// controls are set only there.
ComposedTexture::ComposedTexture(MessageService& messages, QColor transparent, QWidget* parent)
    : QWidget(parent), m_messages(messages), m_transparent(transparent.rgb() | 0xFF000000)
{
    buildControls();
    ShowTexture(nullptr, -1);
}

// Makes all the controls, lays them out and connects them last. The starting values are set before
// the connections exist, so they do not run sizeChanged on a half-built widget.
void ComposedTexture::buildControls()
{
    auto* patchPic = new QGroupBox(QStringLiteral("Patch"), this);
    patchPic->setObjectName(QStringLiteral("PatchPic"));
    auto* previewArea = new QScrollArea(patchPic);
    // The scroll area leaves the size of its content alone, because the picture box takes its size
    // from its image. It starts at 0 by 0, so nothing shows before a patch is chosen.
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
    // Qt otherwise reports moves only while a button is held; canvasMoved is to hear of the
    // pointer without one too.
    m_texImg->setMouseTracking(true);
    m_texImg->setAcceptsFiles(true);
    // The canvas takes the focus by click and by Tab. Its arrow keys and the shortcuts of the
    // patch actions reach it only while it has the focus.
    m_texImg->setFocusPolicy(Qt::StrongFocus);
    m_texImg->setAccessibleName(QStringLiteral("Texture"));
    m_texImg->setToolTip(QStringLiteral(
        "The texture. A click selects the patch under the pointer (Ctrl+click: several), a "
        "drag moves them; the arrow keys move them by 1 pixel, by 8 with Shift; Delete removes "
        "them. Drop picture files here to add them as patches. Ctrl+wheel, + and - zoom."));
    m_texArea->setWidget(m_texImg);
    // The copy that moves with the pointer is a child of the canvas, so its place is in canvas
    // coordinates. It lets mouse events through; otherwise it would take the moves and the release
    // meant for the canvas below it.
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
    // The width is given as a power of two: an exponent of 8 would make it 256.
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
    // Each item carries its step in pixels as data, with 0 for no grid, so the step does not
    // depend on the wording of the caption.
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
    // Leaves room for a texture of the starting width with a margin on both sides; a larger or
    // zoomed one is scrolled. The row below does the same for the height.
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
    // A double click is left out on purpose of these triggers: it shows the patch of the row in
    // the preview, connected below.
    m_lPatches->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::SelectedClicked);
    // The table does not take ownership of a column's delegate, so each is given the table as its
    // parent. Column 0, the name, keeps the default delegate.
    m_lPatches->setItemDelegateForColumn(1, new OffsetDelegate(m_lPatches));
    m_lPatches->setItemDelegateForColumn(2, new OffsetDelegate(m_lPatches));
    // Tab leaves the table for the next control instead of going from cell to cell.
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
    // The index is what moveSelected receives: 0 for Up, 1 for Dn, 2 for Lft, 3 for Rgt and 4 for
    // Put on top. Reordering the captions would therefore change what each button does.
    for (int i = 0; i < captions.size(); ++i) {
        auto* move = new QPushButton(captions.at(i), this);
        move->setObjectName(QStringLiteral("CmdMove(%1)").arg(i));
        // Enter completes a number typed in the boxes. In a dialog, an auto-default button could
        // be clicked by that same Enter.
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
    // The step is -1 for earlier and 1 for later, the same calls that the Ctrl+Up and Ctrl+Down
    // actions make.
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
    // These four boxes pass their keys through eventFilter, which leaves the shortcuts of the menu
    // actions to those actions.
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

    // All four size controls end in one slot. Setting one of them from code emits the signal as
    // well when its value changes, so a handler that copies a size from bar to box can be entered
    // again unless signals are blocked.
    connect(m_texHeight, &QScrollBar::valueChanged, this, &ComposedTexture::sizeChanged);
    connect(m_texWidth, &QScrollBar::valueChanged, this, &ComposedTexture::sizeChanged);
    connect(m_texHeight1, &QSpinBox::valueChanged, this, &ComposedTexture::sizeChanged);
    connect(m_texWidth1, &QSpinBox::valueChanged, this, &ComposedTexture::sizeChanged);
    // The canvas gets its new zoom first, and a copy being placed is then put again at its
    // remembered point, as the old place belonged to the old scale.
    connect(m_zoom, &QSpinBox::valueChanged, this, [this](int zoom) {
        m_texImg->setZoom(zoom);
        if (Placing())
            placeMovingCopy(m_movingAt);
    });
    // The steps go through the zoom box, which clamps them: at MaxZoom a further step up changes
    // nothing and emits nothing.
    connect(m_texImg, &PictureBox::zoomWheel, this,
            [this](int steps) { m_zoom->setValue(m_zoom->value() + steps); });
    // On many keyboards plus is the shifted equals key, so the plain equals key zooms in as well.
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
    // Row and patch share one index. The check keeps a row that has no patch behind it from being
    // looked up.
    connect(m_lPatches, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0 && row < PatchCount())
            SetCurrentPatch(Patch(row).name, PatchFile(row));
    });
    connect(m_grid, &QComboBox::currentIndexChanged, this,
            [this] { m_texImg->setGrid(GridStep()); });
    // Goes round the items of the box: of the five, index 4 (64) gives 5 % 5 = 0, which is Off
    // again. Changing the index also updates the canvas through the connection above.
    auto* nextGrid = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this);
    connect(nextGrid, &QShortcut::activated, this,
            [this] { m_grid->setCurrentIndex((m_grid->currentIndex() + 1) % m_grid->count()); });
    // A drag can start in the preview. The press hands over the pixel that was grabbed, and the
    // moves and the release keep coming from the preview box, which has the mouse until then.
    connect(m_bmpImg, &PictureBox::pressed, this,
            [this](QPoint pixel, Qt::MouseButton) { StartDrag(pixel.x(), pixel.y()); });
    connect(m_bmpImg, &PictureBox::moved, this, &ComposedTexture::previewMoved);
    connect(m_bmpImg, &PictureBox::released, this, &ComposedTexture::previewReleased);
    connect(m_texImg, &PictureBox::moved, this, &ComposedTexture::canvasMoved);
    connect(m_texImg, &PictureBox::released, this, &ComposedTexture::canvasReleased);
    connect(m_texImg, &PictureBox::pressed, this, &ComposedTexture::drawingAreaPressed);
    connect(m_texImg, &PictureBox::keyPressed, this, &ComposedTexture::canvasKey);
    m_texImg->setContextMenuPolicy(Qt::CustomContextMenu);
    // The exchange stands first in the condition, so the mark is read and cleared even when there
    // are no actions. One cancelled placing thus holds back one menu and not the next.
    connect(m_texImg, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // The right button that cancels a placing opens no menu.
        if (std::exchange(m_placingCancelled, false) || m_menuActions.isEmpty())
            return;
        // The signal gives the point in coordinates of the canvas, while the menu opens at a point
        // of the screen.
        QMenu::exec(m_menuActions, m_texImg->mapToGlobal(at), nullptr, m_texImg);
    });
    // Dropped files are passed on only while a texture is open, as there is otherwise nothing to
    // add patches to.
    connect(m_texImg, &PictureBox::filesDropped, this, [this](const QList<QUrl>& files, QPoint at) {
        if (m_hasTexture)
            Q_EMIT filesDropped(files, at);
    });
    // Comes last because it adds its actions to the canvas and the table, which must exist by
    // then.
    buildPatchActions();
}

// Makes one action for each command and adds it to both the canvas and the patch list, so that
// caption, keys and effect are the same in either place.
void ComposedTexture::buildPatchActions()
{
    struct Command
    {
        QString name;
        QString caption;
        // Built from a standard key such as Copy, this holds the platform's first binding for it;
        // the other rows name their keys outright.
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
    // A shortcut with the widget context fires only while a widget that has the action holds the
    // focus, so leaving out one of these two calls would leave that widget without the keys.
    m_texImg->addActions(m_patchActions);
    m_lPatches->addActions(m_patchActions);
}

int ComposedTexture::Zoom() const
{
    return m_zoom->value();
}

// Goes through the box, so a number outside 1 to MaxZoom is clamped, and the canvas follows by the
// change signal. Setting the present zoom again does nothing.
void ComposedTexture::SetZoom(int zoom)
{
    m_zoom->setValue(zoom);
}

// Handles two separate matters: shortcuts pressed in a number box, and the Delete and Space keys
// in the patch table. Whatever matches neither goes on to the base class.
bool ComposedTexture::eventFilter(QObject* watched, QEvent* event)
{
    // A typed position or size is a step of the texture's history once
    // entered: the number boxes leave the keys of undo and redo to the history, which
    // their text editing would otherwise take.
    if ((watched == m_patchX || watched == m_patchY || watched == m_texWidth1 ||
         watched == m_texHeight1) &&
        event->type() == QEvent::ShortcutOverride) {
        // Qt asks the focused widget with ShortcutOverride before it runs a shortcut, and a box
        // that accepts keeps the key for its text. Stopping the event here means the box never
        // accepts, so the action gets its key. The combination includes the modifiers, so Ctrl+Z
        // and a plain Z stay apart.
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* action : std::as_const(m_menuActions))
            if (action->shortcuts().contains(pressed))
                return true;
    }
    // Returning true keeps the key from the table, which would otherwise use Space for its own
    // selection after patchListKey has acted.
    if (watched == m_lPatches && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Space) {
            patchListKey(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace winzarv
