/*
 * Builds the window that lists the textures of one definition file, lets them be composed from
 * patches and saves them. The constructor settles the file names, makes the controls, hangs the
 * actions on them and then loads, and each step needs the one before. An edit made in the drawing
 * area comes back as a signal, and a step in the undo history makes the area draw itself again.
 * Closing passes through done, which asks about unsaved changes and can keep the window open.
 */
#include "editors/texture/EdtTextu.h"

#include "editors/texture/ComposedTexture.h"
#include "editors/texture/EdtTextuParts.h"
#include "platform/FileOps.h"
#include "platform/GameDirectory.h"
#include "platform/MessageService.h"
#include "platform/ui/FixedFont.h"
#include "shared/services/ExternalTools.h"
#include "shared/services/Services.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QVBoxLayout>

namespace winzarv {

using composer::ListedFaults;
using composer::WithoutExtension;

namespace {

QListWidget* NamedList(const QString& name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    return list;
}

// A list of patch files that a row can be dragged from, as from a file
// manager: dropped on the texture, the patch is placed where it lands.
class PatchFileList : public QListWidget
{
public:
    PatchFileList(const QString& name, const QString& spoken, QWidget* parent) : QListWidget(parent)
    {
        setObjectName(name);
        setAccessibleName(spoken);
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
    }
    // Must be set before a row is dragged, since the rows hold bare file names; load does it for
    // both lists.
    void setDirectory(const QString& directory) { m_directory = directory; }

protected:
    // Replaces the list's own drag data with file URLs, so that a drop target sees the same thing
    // as a drag from a file manager. The drag that asked for the object takes ownership of it.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        QList<QUrl> urls;
        for (const QListWidgetItem* item : items)
            urls << QUrl::fromLocalFile(PathJoin(m_directory, item->text()));
        auto* files = new QMimeData;
        files->setUrls(urls);
        return files;
    }

private:
    QString m_directory;
};

QPushButton* NamedButton(const QString& name, const QString& caption, const QString& tip,
                         QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    // Enter belongs to the name box; no button takes it as the default.
    button->setAutoDefault(false);
    return button;
}

// A new texture's name typed in its row (F2): the editor shows the name
// alone, and what is typed goes to the composer as a rename, never into the
// row's text.
class RenameDelegate : public QStyledItemDelegate
{
public:
    // The parent is the list the delegate serves, which deletes it; the window is only called
    // back.
    RenameDelegate(EdtTextu* window, QObject* parent)
        : QStyledItemDelegate(parent), m_window(window)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override
    {
        auto* line = new QLineEdit(parent);
        line->setObjectName(QStringLiteral("TexuRename"));
        // A texture name in a WAD has room for eight characters.
        line->setMaxLength(8);
        return line;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Once, when the editor opens: the view asks again when the row
        // changes, which must not take back what is being typed.
        if (editor->property("filled").toBool())
            return;
        editor->setProperty("filled", true);
        // The row shows the size after the name: a row reading STONE2 128 128 puts only STONE2
        // into the editor.
        static_cast<QLineEdit*>(editor)->setText(
            index.data(Qt::DisplayRole).toString().section(QLatin1Char(' '), 0, 0));
    }
    // Leaves the model alone. The typed text is trimmed and put in capitals, and even an empty
    // name is passed on, so it is for RenameTexture to judge it.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const QString name = static_cast<QLineEdit*>(editor)->text().trimmed().toUpper();
        // The row number is copied now because a model index does not outlast a rebuild of the
        // rows. With the window as the context of the queued call, the call is dropped if the
        // window goes first.
        const int row = index.row();
        // After the editor has gone: the rename shows the rows anew.
        QMetaObject::invokeMethod(
            m_window, [window = m_window, row, name] { window->RenameTexture(row, name); },
            Qt::QueuedConnection);
    }

private:
    EdtTextu* m_window;
};

// The keys of a list the composer gives a meaning: Enter opens or places,
// the rest are the commands' own shortcuts.
class EnterFilter : public QObject
{
public:
    EnterFilter(QObject* parent, std::function<void()> enter)
        : QObject(parent), m_enter(std::move(enter))
    {
    }
    // Watches key presses only; Enter together with Shift, Ctrl or Alt goes on to the list like
    // every other key.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                key->modifiers() == Qt::NoModifier) {
                // A row being renamed has its own editor, which takes Enter
                // before the list.
                m_enter();
                // True ends the event here, so neither the list nor the dialog around it acts on
                // the same key press.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Called without a test, so it must hold a function.
    std::function<void()> m_enter;
};

} // namespace

// The services are kept by reference and have to outlive the window.
EdtTextu::EdtTextu(Services& services, const EditorContext& context, QWidget* parent)
    : EditorWindow(parent), m_services(services), m_context(context)
{
    setObjectName(QStringLiteral("EdtTextu"));
    setWindowTitle(QStringLiteral("Texture"));
    // Any list number but 2 counts as 1. For 2 the window edits TEXTURE2.TXT, reads the game's
    // textures from OLDTEX2.TXT and names TEXTURE1 as the other set.
    const QString n = QString::number(context.textureList == 2 ? 2 : 1);
    m_textureSection = QStringLiteral("TEXTURE") + n;
    m_textureFile = QStringLiteral("TEXTURE") + n + QStringLiteral(".TXT");
    m_oldTextureFile = QStringLiteral("OLDTEX") + n + QStringLiteral(".TXT");
    const QString other = QString::number(context.textureList == 2 ? 1 : 2);
    m_otherSection = QStringLiteral("TEXTURE") + other;
    m_otherTextureFile = QStringLiteral("TEXTURE") + other + QStringLiteral(".TXT");
    // The actions are added to widgets made by buildControls, and load fills those widgets and
    // clears the history, so the three calls cannot change places.
    buildControls();
    buildActions();
    load();
}

// The members are destroyed before the child widgets, so m_composed still exists when the undo
// stack empties itself and its signal would start a redraw.
EdtTextu::~EdtTextu()
{
    // The history is emptied as it goes; nothing is to be drawn then.
    m_undo.disconnect();
}

// Makes the widgets, lays them out and connects them, in that order. The Tab key follows the order
// in which they are made, so moving a line here also moves its widget in the focus chain.
void EdtTextu::buildControls()
{
    m_texuName = new QLineEdit(QStringLiteral("Texture"), this);
    m_texuName->setObjectName(QStringLiteral("TexuName"));
    m_texuName->setToolTip(QStringLiteral("Name of a new texture: type it and press Enter"));
    m_texuName->setAccessibleName(QStringLiteral("Name of a new texture"));
    m_texuNew = NamedList(QStringLiteral("TexuNew"), this);
    m_texuNew->setToolTip(QStringLiteral(
        "The new textures; Enter or a double click opens one. F2 renames, Ctrl+D duplicates, "
        "Delete removes it. Blue: changed or added, not saved yet; grey: as the game has it; "
        "dark red: in place of the game's texture of that name."));
    m_texuNew->setAccessibleName(QStringLiteral("New Textures"));
    // Only the platform's edit key opens the name editor, which leaves the double click free to
    // open the texture.
    m_texuNew->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // A view does not own its delegate; the parent given here deletes it.
    m_texuNew->setItemDelegate(new RenameDelegate(this, m_texuNew));
    m_texuFilter = new QLineEdit(this);
    m_texuFilter->setObjectName(QStringLiteral("TexuFilter"));
    m_texuFilter->setPlaceholderText(QStringLiteral("Filter"));
    m_texuFilter->setClearButtonEnabled(true);
    m_texuFilter->setAccessibleName(QStringLiteral("Filter textures"));
    m_texuFilter->setToolTip(
        QStringLiteral("Shows only the textures whose row holds every word typed here (Ctrl+F)"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("TexStatus"));
    m_status->setAccessibleName(QStringLiteral("Status"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setWordWrap(true);
    m_texuOld = NamedList(QStringLiteral("TexuOld"), this);
    m_texuOld->setToolTip(QStringLiteral("The game's textures"));
    m_texuOld->setAccessibleName(QStringLiteral("Doom Textures"));
    for (QListWidget* list : {m_texuNew, m_texuOld}) {
        // The font comes before the measuring, since the width is taken from the list's own
        // metrics.
        list->setFont(FixedPitchFont());
        // Room for the widest row, «NAMENAME 512 128».
        list->setMinimumWidth(
            list->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWW 1024 128")) + 24);
    }
    auto* cmdOld =
        NamedButton(QStringLiteral("CmdOld"), QStringLiteral("Add Old Tex"),
                    QStringLiteral("Copy the selected game texture into the new ones"), this);
    auto* cmdAdd = NamedButton(QStringLiteral("CmdAdd"), QStringLiteral("Add Textures"),
                               QStringLiteral("Add the textures of another definition file"), this);
    auto* cmdSave = NamedButton(QStringLiteral("CmdSave"), QStringLiteral("Save"),
                                QStringLiteral("Write the new textures (Ctrl+S)"), this);
    auto* exit = NamedButton(QStringLiteral("Exit"), QStringLiteral("Done"),
                             QStringLiteral("Close the composer"), this);
    auto* cmdUndo = NamedButton(QStringLiteral("CmdUndo"), QStringLiteral("Undo"),
                                QStringLiteral("Undo the last change (Ctrl+Z)"), this);
    auto* cmdRedo = NamedButton(QStringLiteral("CmdRedo"), QStringLiteral("Redo"),
                                QStringLiteral("Redo the change undone (Ctrl+Shift+Z)"), this);
    m_cmdExport = NamedButton(QStringLiteral("CmdExport"), QStringLiteral("Export PNG"),
                              QStringLiteral("Write the composed texture as a PNG file"), this);
    // Both patch lists have to be of this class: load casts them back to it without a check.
    m_patches = new PatchFileList(QStringLiteral("Patches"), QStringLiteral("New Patches"), this);
    m_patches->setToolTip(QStringLiteral("The new patches; a click picks one to place, a drag "
                                         "onto the texture places it there, a double click "
                                         "opens it in the paint program"));
    m_dPatches =
        new PatchFileList(QStringLiteral("DPatches"), QStringLiteral("Doom Patches"), this);
    m_dPatches->setToolTip(QStringLiteral("The game's patches; a click picks one to place, a drag "
                                          "onto the texture places it there"));
    for (QListWidget* list : {m_patches, m_dPatches}) {
        // Room for a whole file name, «WWWWWWWW.BMP», beside the scroll bar.
        list->setMinimumWidth(
            list->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWW.BMP")) +
            list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12);
        // The width set above already holds a whole file name, so sideways scrolling would only
        // cost a row of height.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // One button of the grid under the new textures. A null run means that the loop leaves the
    // button unconnected and it gets its handler separately.
    struct ListCommand
    {
        const char* name;
        const char* caption;
        const char* tip;
        void (EdtTextu::*run)();
    };
    // Rename has to stay first: the code after the loop connects the first button by its place,
    // not by its name.
    const ListCommand listCommands[] = {
        {"CmdRename", "Rename", "Rename the selected new texture in its row (F2)", nullptr},
        {"CmdDuplicate", "Duplicate",
         "Copy the selected new texture under a name of its own (Ctrl+D)",
         &EdtTextu::DuplicateTexture},
        {"CmdDelTex", "Delete", "Remove the selected new texture (Delete in the list)",
         &EdtTextu::DeleteTexture},
        {"CmdSort", "Sort", "Sort the new textures by name", &EdtTextu::SortTextures},
        {"CmdNewFromPatch", "New from Patch",
         "A new texture the size of the patch shown in the preview, holding it at 0,0 "
         "(Ctrl+Shift+N)",
         &EdtTextu::NewFromPatch},
    };
    QList<QPushButton*> listButtons;
    for (const ListCommand& command : listCommands) {
        auto* button =
            NamedButton(QString::fromLatin1(command.name), QString::fromLatin1(command.caption),
                        QString::fromLatin1(command.tip), this);
        if (command.run)
            connect(button, &QPushButton::clicked, this, command.run);
        listButtons.append(button);
    }
    connect(listButtons.first(), &QPushButton::clicked, this, [this] {
        // Does nothing without a current row. The button has just taken the focus, so the list
        // gets it back before the editor opens in the row.
        if (QListWidgetItem* item = m_texuNew->currentItem()) {
            m_texuNew->setFocus();
            m_texuNew->editItem(item);
        }
    });
    auto* cmdLevels = NamedButton(QStringLiteral("CmdTexLevels"), QStringLiteral("Levels..."),
                                  QStringLiteral("Open the levels that show the open texture, its "
                                                 "lines marked (Ctrl+L)"),
                                  this);
    connect(cmdLevels, &QPushButton::clicked, this, &EdtTextu::ShowLevels);
    listButtons.append(cmdLevels);
    // The caption names the target: with TEXTURE1 open the button reads To TEXTURE2.
    m_cmdMoveSet = NamedButton(QStringLiteral("CmdMoveSet"), QStringLiteral("To ") + m_otherSection,
                               QStringLiteral("Move the selected new texture into ") +
                                   m_otherTextureFile + QStringLiteral(", written at Save"),
                               this);
    connect(m_cmdMoveSet, &QPushButton::clicked, this, &EdtTextu::MoveToOtherSet);
    listButtons.append(m_cmdMoveSet);
    m_patchUse = new QLabel(this);
    m_patchUse->setObjectName(QStringLiteral("PatchUse"));
    m_patchUse->setWordWrap(true);
    m_patchUse->setToolTip(QStringLiteral("The textures that use the patch shown in the preview"));
    m_patchUnused = new QCheckBox(QStringLiteral("&Unused patches only"), this);
    m_patchUnused->setObjectName(QStringLiteral("PatchUnused"));
    m_patchUnused->setToolTip(
        QStringLiteral("Show only the patches that no new texture and no game texture uses"));
    auto* cmdRemoveUnusedPatches =
        NamedButton(QStringLiteral("CmdRemoveUnusedPatches"), QStringLiteral("Remove Unused"),
                    QStringLiteral("Move the new patches that no texture uses to the trash"), this);
    m_texuUnused = new QCheckBox(QStringLiteral("Unused textures o&nly"), this);
    m_texuUnused->setObjectName(QStringLiteral("TexuUnused"));
    m_texuUnused->setToolTip(QStringLiteral(
        "Show only the new textures that no level of the data directory or of the game shows"));
    auto* cmdRemoveUnusedTex =
        NamedButton(QStringLiteral("CmdRemoveUnusedTex"), QStringLiteral("Remove Unused"),
                    QStringLiteral("Remove the new textures that no level shows"), this);
    connect(m_patchUnused, &QCheckBox::toggled, this, &EdtTextu::applyPatchFilter);
    connect(cmdRemoveUnusedPatches, &QPushButton::clicked, this, &EdtTextu::RemoveUnusedPatches);
    connect(m_texuUnused, &QCheckBox::toggled, this, &EdtTextu::applyFilter);
    connect(cmdRemoveUnusedTex, &QPushButton::clicked, this, &EdtTextu::RemoveUnusedTextures);
    auto* cmdAddP = NamedButton(QStringLiteral("CmdAddP"), QStringLiteral("Add Patch"),
                                QStringLiteral("Copy a picture file into the new patches"), this);
    m_composed = new ComposedTexture(m_services.messages, m_context.transparent, this);

    auto* textures = new QVBoxLayout;
    textures->addWidget(m_texuName);
    textures->addWidget(m_texuFilter);
    textures->addWidget(new QLabel(QStringLiteral("New Textures"), this));
    textures->addWidget(m_texuNew);
    auto* listGrid = new QGridLayout;
    // Two buttons to a row: button 4 lands in row 2, column 0, and the seventh stands alone in the
    // last row.
    for (int i = 0; i < listButtons.size(); ++i)
        listGrid->addWidget(listButtons.at(i), i / 2, i % 2);
    textures->addLayout(listGrid);
    auto* unusedTextures = new QHBoxLayout;
    unusedTextures->addWidget(m_texuUnused);
    unusedTextures->addWidget(cmdRemoveUnusedTex);
    textures->addLayout(unusedTextures);
    textures->addWidget(new QLabel(QStringLiteral("Doom Textures"), this));
    textures->addWidget(m_texuOld);
    textures->addWidget(cmdOld);
    textures->addWidget(cmdAdd);

    auto* patches = new QVBoxLayout;
    patches->addWidget(new QLabel(QStringLiteral("New Patches"), this));
    patches->addWidget(m_patches);
    patches->addWidget(cmdAddP);
    patches->addWidget(new QLabel(QStringLiteral("Doom Patches"), this));
    patches->addWidget(m_dPatches);
    patches->addWidget(m_patchUse);
    auto* unusedPatches = new QHBoxLayout;
    unusedPatches->addWidget(m_patchUnused);
    unusedPatches->addWidget(cmdRemoveUnusedPatches);
    patches->addLayout(unusedPatches);
    auto* history = new QHBoxLayout;
    history->addWidget(cmdUndo);
    history->addWidget(cmdRedo);
    patches->addLayout(history);
    patches->addWidget(m_cmdExport);
    patches->addWidget(cmdSave);
    patches->addWidget(exit);

    auto* columns = new QHBoxLayout;
    columns->addLayout(textures);
    // Only the composed texture has a stretch, so it takes the width gained when the window grows
    // and the side columns keep theirs.
    columns->addWidget(m_composed, 1);
    columns->addLayout(patches);
    auto* layout = new QVBoxLayout(this);
    // The stretch gives spare height to the columns and leaves the status line as tall as its
    // text.
    layout->addLayout(columns, 1);
    layout->addWidget(m_status);

    connect(m_texuName, &QLineEdit::returnPressed, this, &EdtTextu::newTexture);
    connect(m_texuFilter, &QLineEdit::textChanged, this, &EdtTextu::applyFilter);
    // The list owns its filter, and the filter lives as long as the list does.
    m_texuNew->installEventFilter(new EnterFilter(m_texuNew, [this] { openSelected(); }));
    connect(m_texuNew, &QListWidget::itemDoubleClicked, this, &EdtTextu::openSelected);
    connect(cmdOld, &QPushButton::clicked, this, &EdtTextu::addOldTexture);
    connect(cmdAdd, &QPushButton::clicked, this, &EdtTextu::addTextures);
    connect(cmdAddP, &QPushButton::clicked, this, &EdtTextu::addPatch);
    connect(cmdSave, &QPushButton::clicked, this, [this] { SaveTextureFile(textureFilePath()); });
    connect(m_cmdExport, &QPushButton::clicked, this, &EdtTextu::ExportPng);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdUndo, &QPushButton::clicked, &m_undo, &QUndoStack::undo);
    connect(cmdRedo, &QPushButton::clicked, &m_undo, &QUndoStack::redo);
    // The stack reports only changes, and it starts empty, so the buttons are switched off by hand
    // below; the actions in buildActions need the same.
    connect(&m_undo, &QUndoStack::canUndoChanged, cmdUndo, &QWidget::setEnabled);
    connect(&m_undo, &QUndoStack::canRedoChanged, cmdRedo, &QWidget::setEnabled);
    cmdUndo->setEnabled(false);
    cmdRedo->setEnabled(false);
    // A click or the arrow keys pick the patch to place; Enter places it at
    // 0,0.
    connect(m_patches, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { patchClicked(m_patches, m_patchesDir, item); });
    connect(m_dPatches, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { patchClicked(m_dPatches, m_dPatchesDir, item); });
    // Also sent with a null item when the list loses its current row, as on clearing, so
    // patchClicked has to cope with having no item.
    connect(m_patches, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { patchClicked(m_patches, m_patchesDir, item); });
    connect(m_dPatches, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { patchClicked(m_dPatches, m_dPatchesDir, item); });
    for (QListWidget* list : {m_patches, m_dPatches})
        list->installEventFilter(
            new EnterFilter(list, [this] { m_composed->PlaceCurrentPatch(false); }));
    // Only the new patches open in the paint program; the list of the game's patches has no such
    // connection.
    connect(m_patches, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        ExternalTools(m_services).RunEditBmp(PathJoin(m_patchesDir, item->text()));
    });
    // The composed texture hands out the changed texture without keeping it, so an edit that is
    // not taken up here has no effect.
    connect(m_composed, &ComposedTexture::edited, this, &EdtTextu::composedEdited);
    connect(m_composed, &ComposedTexture::currentPatchChanged, this, &EdtTextu::showPatchUse);
    connect(m_composed, &ComposedTexture::filesDropped, this, &EdtTextu::filesDropped);
    // Every step of the history, done, undone or redone, shows its texture
    // drawn anew. The drawing lets pending events run, so it comes once the
    // step is in the history.
    connect(&m_undo, &QUndoStack::indexChanged, m_composed, &ComposedTexture::RedrawTexture);
}

// Makes the shortcuts and context menus. The undo and redo actions exist once and are shared by
// the window and the menus, so their enabled state agrees everywhere.
void EdtTextu::buildActions()
{
    m_undoAction = new QAction(QStringLiteral("&Undo"), this);
    m_undoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    m_redoAction = new QAction(QStringLiteral("&Redo"), this);
    m_redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    auto* save = new QAction(QStringLiteral("&Save"), this);
    save->setShortcut(QKeySequence::Save);
    auto* exportPng = new QAction(QStringLiteral("&Export PNG..."), this);
    connect(m_undoAction, &QAction::triggered, &m_undo, &QUndoStack::undo);
    connect(m_redoAction, &QAction::triggered, &m_undo, &QUndoStack::redo);
    connect(&m_undo, &QUndoStack::canUndoChanged, m_undoAction, &QAction::setEnabled);
    connect(&m_undo, &QUndoStack::canRedoChanged, m_redoAction, &QAction::setEnabled);
    m_undoAction->setEnabled(false);
    m_redoAction->setEnabled(false);
    connect(save, &QAction::triggered, this, [this] { SaveTextureFile(textureFilePath()); });
    connect(exportPng, &QAction::triggered, this, &EdtTextu::ExportPng);
    // A shortcut works only while its action belongs to a widget. On the window these three serve
    // all of it; the PNG export has no key and is needed only in the menus.
    for (QAction* action : {m_undoAction, m_redoAction, save})
        addAction(action);
    // The same by the mouse: the context menu of the texture, of its patch
    // list and of the new textures.
    m_composed->SetMenuActions({m_undoAction, m_redoAction, exportPng});
    // The patch list is found by its object name and used without a test, so the name here must
    // match the one the composed texture gives it.
    for (QWidget* widget : {m_composed->findChild<QWidget*>(QStringLiteral("LPatches")),
                            static_cast<QWidget*>(m_texuNew)}) {
        // The menu is made of the widget's own actions in the order they were added, which puts
        // these three above the list commands added below.
        widget->setContextMenuPolicy(Qt::ActionsContextMenu);
        widget->addActions({m_undoAction, m_redoAction, exportPng});
    }

    // The new textures' own commands, in its context menu with their keys.
    struct ListAction
    {
        const char* name;
        const char* caption;
        QKeySequence keys;
        void (EdtTextu::*run)();
    };
    // An empty key sequence leaves the command to the menu alone.
    const ListAction listActions[] = {
        {"ActDuplicate", "&Duplicate", QKeySequence(Qt::CTRL | Qt::Key_D),
         &EdtTextu::DuplicateTexture},
        {"ActDelTex", "De&lete Texture", QKeySequence(Qt::Key_Delete), &EdtTextu::DeleteTexture},
        {"ActSort", "S&ort by Name", QKeySequence(), &EdtTextu::SortTextures},
        {"ActMoveSet", "&Move to Other Set", QKeySequence(), &EdtTextu::MoveToOtherSet},
    };
    for (const ListAction& entry : listActions) {
        auto* action = new QAction(QString::fromLatin1(entry.caption), m_texuNew);
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setShortcut(entry.keys);
        // The key counts only while the list itself has the focus. With the window's reach, Delete
        // pressed in another list could remove a texture.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, entry.run);
        m_texuNew->addAction(action);
    }
    auto* levels = new QAction(QStringLiteral("&Levels..."), this);
    levels->setObjectName(QStringLiteral("ActTexLevels"));
    levels->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(levels, &QAction::triggered, this, &EdtTextu::ShowLevels);
    // Unlike the list commands, this one is added to the window and works whichever list has the
    // focus.
    addAction(levels);
    auto* fromPatch = new QAction(QStringLiteral("&New from Patch"), this);
    fromPatch->setObjectName(QStringLiteral("ActNewFromPatch"));
    fromPatch->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    connect(fromPatch, &QAction::triggered, this, &EdtTextu::NewFromPatch);
    addAction(fromPatch);
    auto* filter = new QShortcut(QKeySequence::Find, this);
    connect(filter, &QShortcut::activated, this, [this] {
        m_texuFilter->setFocus(Qt::ShortcutFocusReason);
        // With the old words selected, typing replaces them.
        m_texuFilter->selectAll();
    });
    // The patch lists place what they show: Insert at 0,0, Shift+Insert at
    // the pointer, as on the texture.
    for (QAction* action : m_composed->PatchActions())
        if (action->objectName().startsWith(QLatin1String("ActPlace"))) {
            // The actions are picked by the start of their object name, so one renamed in the
            // composed texture would drop out of both lists unnoticed. They are shared, not
            // copied, and stay with their owner.
            m_patches->addAction(action);
            m_dPatches->addAction(action);
        }
}

// Finds the directories, fills the lists, reads both texture files and starts a new history. The
// patch sources are set before the first texture is shown, since showing one looks up the files of
// its patches.
void EdtTextu::load()
{
    // The patch directories are siblings of the section directory
    // ("textures") in the data directory.
    auto locate = [&](const QString& name) {
        // Without a data directory the parent of the section directory serves: data/textures/.. is
        // cleaned to data, and the patches are looked for in data/patches.
        const QString base =
            m_context.dataDirectory.isEmpty()
                ? QDir::cleanPath(m_context.sectionDirectory + QStringLiteral("/.."))
                : m_context.dataDirectory;
        const QString dir = PathJoin(base, name);
        const QString existing = ExistingPath(dir);
        // A directory that does not exist yet still gives its path, so the fields are filled
        // either way.
        return existing.isEmpty() ? dir : existing;
    };
    m_patchesDir = locate(QStringLiteral("patches"));
    m_dPatchesDir = locate(QStringLiteral("oldpatch"));
    static_cast<PatchFileList*>(m_patches)->setDirectory(m_patchesDir);
    static_cast<PatchFileList*>(m_dPatches)->setDirectory(m_dPatchesDir);
    fillPatchList(m_patches, m_patchesDir);
    fillPatchList(m_dPatches, m_dPatchesDir);
    // The order decides between equal names: the search stops at the first file found, so a new
    // patch hides the game's patch of the same name.
    m_composed->SetPatchDirectories({m_patchesDir, m_dPatchesDir});
    // The WAD is the last source, asked for patches that neither directory holds. An empty path
    // means that none is opened.
    m_composed->SetGameWad(m_context.gameDirectory.isEmpty()
                               ? QString()
                               : FindGameWad(m_context.gameDirectory).path);

    keepDirectivePointing();
    // Set and bytes are emptied before the read, so that nothing of an earlier load remains if the
    // read adds nothing.
    m_set = TextureSet();
    m_fileBytes.clear();
    readTextureFile(textureFilePath(), &m_set, true, &m_fileBytes);
    m_state = State{m_set.textures, -1, -1, {}};
    // A second copy of the textures as they were read, apart from the one in m_state.
    m_savedTextures = m_set.textures;
    TextureSet old;
    // The game's textures are not built: what the tool thinks of their file
    // is not the user's concern.
    readTextureFile(PathJoin(m_context.sectionDirectory, m_oldTextureFile), &old, false);
    m_oldTextures = old.textures;
    m_texuOld->clear();
    for (const SetTexture& texture : m_oldTextures)
        m_texuOld->addItem(texture.row());
    applyState(m_state);
    // Cleared after the state is applied, so that Undo cannot go back behind the loaded textures;
    // this point then counts as the saved one.
    m_undo.clear();
    m_undo.setClean();
    watchPatchDirectories();
}

// QDialog brings accepting, rejecting and closing here. Returning without the base call keeps the
// window open, which is how a dismissed question or a failed save stops the closing.
void EdtTextu::done(int result)
{
    if (isModified()) {
        MessageRequest question;
        question.text = QStringLiteral("Save file ") + textureFilePath() + QStringLiteral(" ?");
        question.title = QStringLiteral("Warning");
        question.icon = MessageIcon::Stop;
        // Cancel here means closing without saving: it passes both tests below and reaches the
        // base call. Staying in the window is the third answer, given by dismissing the box.
        question.buttons = MessageButtons::OkCancel;
        // Enter saves: no key press drops the edits.
        question.defaultAnswer = MessageAnswer::Ok;
        // Escape (or closing the box) answers neither: the window stays
        // open with its edits.
        question.dismissable = true;
        const MessageAnswer answer = m_services.messages.show(question);
        if (answer == MessageAnswer::Dismissed)
            return;
        // A save that fails keeps the window open, so the edits are not lost
        // with it; the failure has been reported.
        if (answer == MessageAnswer::Ok && !SaveTextureFile(textureFilePath()))
            return;
    }
    // Reached with nothing to save, after a successful save, or when the user has chosen to drop
    // the edits.
    QDialog::done(result);
}

} // namespace winzarv
