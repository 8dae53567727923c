#include "editors/texture/EdtTextu.h"

#include "editors/texture/ComposedTexture.h"
#include "editors/texture/EdtTextuParts.h"
#include "platform/AtomicFile.h"
#include "platform/ChooserService.h"
#include "platform/FileOps.h"
#include "platform/GameDirectory.h"
#include "platform/MessageService.h"
#include "platform/ui/FixedFont.h"
#include "platform/WholeFile.h"
#include "shared/directive/DirectiveFile.h"
#include "shared/services/Chooser.h"
#include "shared/services/ExternalTools.h"
#include "shared/services/Services.h"
#include "shared/textures/TextureChecks.h"
#include "shared/textures/TextureEditing.h"
#include "wad/TextureComposition.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QUndoCommand>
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
    void setDirectory(const QString& directory) { m_directory = directory; }

protected:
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

// The patch files a patch list shows: bitmaps, and the PNG files of an
// extraction with -png.
const QStringList PatchExtensions{QStringLiteral(".bmp"), QStringLiteral(".png")};

bool IsBitmapName(const QString& fileName)
{
    return fileName.endsWith(PatchExtensions.first(), Qt::CaseInsensitive);
}

bool IsPatchFileName(const QString& fileName)
{
    for (const QString& extension : PatchExtensions)
        if (fileName.endsWith(extension, Qt::CaseInsensitive))
            return true;
    return false;
}

// A name the definition file's words cannot hold.
bool UnfitForDefinitions(const QString& name)
{
    for (const QChar c : name)
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('#') ||
            c == QLatin1Char(';'))
            return true;
    return false;
}

// The directive file with `line` added to [section]: after the last line of
// the section's last block that is not blank, or in a new section at the end
// of the file. Every other byte stays as it was.
QByteArray WithSectionLine(const QByteArray& data, const QString& section, const QByteArray& line)
{
    const QByteArray header = '[' + section.toLatin1() + ']';
    const QByteArray end = data.contains("\r\n") || !data.contains('\n') ? "\r\n" : "\n";
    qsizetype insertAt = -1; // just after the line end of the line to follow
    bool inSection = false;
    qsizetype at = 0;
    while (at < data.size()) {
        qsizetype next = data.indexOf('\n', at);
        next = next < 0 ? data.size() : next + 1;
        const QByteArray text = data.mid(at, next - at).trimmed();
        if (text.startsWith('[') && text.indexOf(']', 2) >= 2)
            inSection = text.toUpper().startsWith(header);
        if (inSection && !text.isEmpty())
            insertAt = next;
        at = next;
    }
    QByteArray out = data;
    if (insertAt < 0) {
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += end;
        return out + header + end + line + end;
    }
    QByteArray added = line + end;
    if (insertAt > 0 && out.at(insertAt - 1) != '\n')
        added = end + line;
    return out.insert(insertAt, added);
}

// The same texture as read: the save gives it back in the lines it had.
bool SameAsRead(const SetTexture& texture, const SetTexture& read)
{
    if (texture.name != read.name || texture.width != read.width || texture.height != read.height ||
        texture.patches.size() != read.patches.size())
        return false;
    for (qsizetype i = 0; i < texture.patches.size(); ++i) {
        const SetPatch& a = texture.patches.at(i);
        const SetPatch& b = read.patches.at(i);
        if (a.name != b.name || a.x != b.x || a.y != b.y)
            return false;
    }
    return true;
}

const QString NudgeText = QStringLiteral("Nudge patches");

// A new texture's name typed in its row (F2): the editor shows the name
// alone, and what is typed goes to the composer as a rename, never into the
// row's text.
class RenameDelegate : public QStyledItemDelegate
{
public:
    RenameDelegate(EdtTextu* window, QObject* parent)
        : QStyledItemDelegate(parent), m_window(window)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override
    {
        auto* line = new QLineEdit(parent);
        line->setObjectName(QStringLiteral("TexuRename"));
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
        static_cast<QLineEdit*>(editor)->setText(
            index.data(Qt::DisplayRole).toString().section(QLatin1Char(' '), 0, 0));
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const QString name = static_cast<QLineEdit*>(editor)->text().trimmed().toUpper();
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
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                key->modifiers() == Qt::NoModifier) {
                // A row being renamed has its own editor, which takes Enter
                // before the list.
                m_enter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_enter;
};

// One step of the undo history: the composer's state before and after it.
class StateCommand : public QUndoCommand
{
public:
    StateCommand(EdtTextu* window, EdtTextu::State before, EdtTextu::State after,
                 const QString& text)
        : QUndoCommand(text), m_window(window), m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    void redo() override { m_window->applyState(m_after); }
    void undo() override { m_window->applyState(m_before); }
    // Nudges by the arrow keys one after the other on the same texture are
    // one step: ten presses are undone at once.
    int id() const override { return text() == NudgeText ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const StateCommand*>(other);
        if (next->m_before.open != m_after.open)
            return false;
        m_after = next->m_after;
        return true;
    }

private:
    EdtTextu* m_window;
    EdtTextu::State m_before;
    EdtTextu::State m_after;
};

} // namespace

EdtTextu::EdtTextu(Services& services, const EditorContext& context, QWidget* parent)
    : EditorWindow(parent), m_services(services), m_context(context)
{
    setObjectName(QStringLiteral("EdtTextu"));
    setWindowTitle(QStringLiteral("Texture"));
    const QString n = QString::number(context.textureList == 2 ? 2 : 1);
    m_textureSection = QStringLiteral("TEXTURE") + n;
    m_textureFile = QStringLiteral("TEXTURE") + n + QStringLiteral(".TXT");
    m_oldTextureFile = QStringLiteral("OLDTEX") + n + QStringLiteral(".TXT");
    const QString other = QString::number(context.textureList == 2 ? 1 : 2);
    m_otherSection = QStringLiteral("TEXTURE") + other;
    m_otherTextureFile = QStringLiteral("TEXTURE") + other + QStringLiteral(".TXT");
    buildControls();
    buildActions();
    load();
}

EdtTextu::~EdtTextu()
{
    // The history is emptied as it goes; nothing is to be drawn then.
    m_undo.disconnect();
}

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
    m_texuNew->setEditTriggers(QAbstractItemView::EditKeyPressed);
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
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    struct ListCommand
    {
        const char* name;
        const char* caption;
        const char* tip;
        void (EdtTextu::*run)();
    };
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
    columns->addWidget(m_composed, 1);
    columns->addLayout(patches);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(m_status);

    connect(m_texuName, &QLineEdit::returnPressed, this, &EdtTextu::newTexture);
    connect(m_texuFilter, &QLineEdit::textChanged, this, &EdtTextu::applyFilter);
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
    connect(m_patches, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { patchClicked(m_patches, m_patchesDir, item); });
    connect(m_dPatches, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { patchClicked(m_dPatches, m_dPatchesDir, item); });
    for (QListWidget* list : {m_patches, m_dPatches})
        list->installEventFilter(
            new EnterFilter(list, [this] { m_composed->PlaceCurrentPatch(false); }));
    connect(m_patches, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        ExternalTools(m_services).RunEditBmp(PathJoin(m_patchesDir, item->text()));
    });
    connect(m_composed, &ComposedTexture::edited, this, &EdtTextu::composedEdited);
    connect(m_composed, &ComposedTexture::currentPatchChanged, this, &EdtTextu::showPatchUse);
    connect(m_composed, &ComposedTexture::filesDropped, this, &EdtTextu::filesDropped);
    // Every step of the history, done, undone or redone, shows its texture
    // drawn anew. The drawing lets pending events run, so it comes once the
    // step is in the history.
    connect(&m_undo, &QUndoStack::indexChanged, m_composed, &ComposedTexture::RedrawTexture);
}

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
    for (QAction* action : {m_undoAction, m_redoAction, save})
        addAction(action);
    // The same by the mouse: the context menu of the texture, of its patch
    // list and of the new textures.
    m_composed->SetMenuActions({m_undoAction, m_redoAction, exportPng});
    for (QWidget* widget : {m_composed->findChild<QWidget*>(QStringLiteral("LPatches")),
                            static_cast<QWidget*>(m_texuNew)}) {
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
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, entry.run);
        m_texuNew->addAction(action);
    }
    auto* levels = new QAction(QStringLiteral("&Levels..."), this);
    levels->setObjectName(QStringLiteral("ActTexLevels"));
    levels->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(levels, &QAction::triggered, this, &EdtTextu::ShowLevels);
    addAction(levels);
    auto* fromPatch = new QAction(QStringLiteral("&New from Patch"), this);
    fromPatch->setObjectName(QStringLiteral("ActNewFromPatch"));
    fromPatch->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    connect(fromPatch, &QAction::triggered, this, &EdtTextu::NewFromPatch);
    addAction(fromPatch);
    auto* filter = new QShortcut(QKeySequence::Find, this);
    connect(filter, &QShortcut::activated, this, [this] {
        m_texuFilter->setFocus(Qt::ShortcutFocusReason);
        m_texuFilter->selectAll();
    });
    // The patch lists place what they show: Insert at 0,0, Shift+Insert at
    // the pointer, as on the texture.
    for (QAction* action : m_composed->PatchActions())
        if (action->objectName().startsWith(QLatin1String("ActPlace"))) {
            m_patches->addAction(action);
            m_dPatches->addAction(action);
        }
}

QString EdtTextu::textureFilePath() const
{
    return PathJoin(m_context.sectionDirectory, m_textureFile);
}

void EdtTextu::load()
{
    // The patch directories are siblings of the section directory
    // ("textures") in the data directory.
    auto locate = [&](const QString& name) {
        const QString base =
            m_context.dataDirectory.isEmpty()
                ? QDir::cleanPath(m_context.sectionDirectory + QStringLiteral("/.."))
                : m_context.dataDirectory;
        const QString dir = PathJoin(base, name);
        const QString existing = ExistingPath(dir);
        return existing.isEmpty() ? dir : existing;
    };
    m_patchesDir = locate(QStringLiteral("patches"));
    m_dPatchesDir = locate(QStringLiteral("oldpatch"));
    static_cast<PatchFileList*>(m_patches)->setDirectory(m_patchesDir);
    static_cast<PatchFileList*>(m_dPatches)->setDirectory(m_dPatchesDir);
    fillPatchList(m_patches, m_patchesDir);
    fillPatchList(m_dPatches, m_dPatchesDir);
    m_composed->SetPatchDirectories({m_patchesDir, m_dPatchesDir});
    m_composed->SetGameWad(m_context.gameDirectory.isEmpty()
                               ? QString()
                               : FindGameWad(m_context.gameDirectory).path);

    keepDirectivePointing();
    m_set = TextureSet();
    m_fileBytes.clear();
    readTextureFile(textureFilePath(), &m_set, true, &m_fileBytes);
    m_state = State{m_set.textures, -1, -1, {}};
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
    m_undo.clear();
    m_undo.setClean();
    watchPatchDirectories();
}

void EdtTextu::watchPatchDirectories()
{
    // Patches a paint program or a file manager puts into the patch
    // directories show at once, and the open texture draws them.
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
                &EdtTextu::refillPatchLists);
    }
    QStringList watched;
    for (const QString& dir : {m_patchesDir, m_dPatchesDir, m_context.dataDirectory})
        if (!dir.isEmpty() && DirExists(dir))
            watched.append(dir);
    const QStringList old = m_watcher->directories();
    for (const QString& dir : watched)
        if (!old.contains(dir))
            m_watcher->addPath(dir);
}

void EdtTextu::refillPatchLists()
{
    for (QListWidget* list : {m_patches, m_dPatches}) {
        const QString current = list->currentItem() ? list->currentItem()->text() : QString();
        const QSignalBlocker blocker(list);
        fillPatchList(list, list == m_patches ? m_patchesDir : m_dPatchesDir);
        const QList<QListWidgetItem*> found = list->findItems(current, Qt::MatchExactly);
        if (!found.isEmpty())
            list->setCurrentItem(found.first());
    }
    watchPatchDirectories();
    applyPatchFilter();
    // A patch file that came (or went) changes what the open texture draws.
    m_composed->ShowTexture(m_state.open >= 0 && m_state.open < m_state.textures.size()
                                ? &m_state.textures.at(m_state.open)
                                : nullptr,
                            m_composed->SelectedPatch());
    m_composed->RedrawTexture();
}

void EdtTextu::keepDirectivePointing()
{
    keepSectionPointing(m_textureSection, m_textureFile);
}

void EdtTextu::keepSectionPointing(const QString& sectionName, const QString& fileName)
{
    const QString wadInfo = m_context.directiveFile;
    if (wadInfo.isEmpty() || !FileExists(wadInfo))
        return;
    DirectiveDocument document;
    QString error;
    if (!ReadDirectiveFile(wadInfo, &document, &error)) {
        m_services.messages.error(error);
        return;
    }
    // A file that lists the definition file already is left as it is.
    if (const DirectiveSection* section = document.section(sectionName)) {
        for (const DirectiveEntry& entry : section->entries)
            if (entry.name.compare(fileName, Qt::CaseInsensitive) == 0 ||
                entry.file.compare(fileName, Qt::CaseInsensitive) == 0)
                return;
    }
    QByteArray directive;
    if (!ReadWholeFile(wadInfo, &directive, &error)) {
        m_services.messages.error(error);
        return;
    }
    if (!AtomicFile::write(wadInfo, WithSectionLine(directive, sectionName, fileName.toLatin1()),
                           &error))
        m_services.messages.error(error);
}

bool EdtTextu::readTextureFile(const QString& file, TextureSet* set, bool tellRefused,
                               QByteArray* bytes)
{
    const QString path = ExistingPath(file);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QByteArray text;
    QString error;
    if (!ReadWholeFile(path, &text, &error)) {
        m_services.messages.error(error);
        return false;
    }
    // The faults are what -make would stop at in the same bytes.
    QStringList faults;
    *set = TextureSet::parse(text, &faults);
    if (bytes)
        *bytes = text;
    if (!tellRefused)
        return true;
    if (!faults.isEmpty()) {
        MessageRequest warning;
        warning.text = QStringLiteral("zarvon -make refuses these lines of %1:\n\n%2\n\n"
                                      "They are kept as they are; mend them before you build.")
                           .arg(path, ListedFaults(faults));
        warning.title = QStringLiteral("Warning");
        warning.icon = MessageIcon::Exclamation;
        m_services.messages.show(warning);
    }
    return true;
}

QStringList EdtTextu::refusedTextures() const
{
    QStringList faults;
    for (qsizetype i = 0; i < m_state.textures.size(); ++i) {
        const SetTexture& texture = m_state.textures.at(i);
        // A texture kept as read keeps its lines; what they hold was told
        // when the file was opened.
        if (i < m_set.textures.size() && SameAsRead(texture, m_set.textures.at(i)))
            continue;
        faults +=
            TextureSizeFaults(texture.name, texture.width, texture.height, texture.patches.size());
        // Where no game's WAD is known, a patch the directories lack may be
        // the game's: the build tells.
        if (m_composed->HasGameWad())
            faults += MissingPatchFaults(texture, patchWidths());
    }
    return faults;
}

PatchWidthLookup EdtTextu::patchWidths() const
{
    ComposedTexture* composed = m_composed;
    return [composed](const QString& name) { return composed->PatchWidth(name); };
}

void EdtTextu::fillPatchList(QListWidget* list, const QString& directory)
{
    list->clear();
    const bool exists = DirExists(directory);
    list->setEnabled(exists);
    if (!exists)
        return;
    // Without QDir::CaseSensitive the patterns match "*.BMP" as well.
    QStringList patterns;
    for (const QString& extension : PatchExtensions)
        patterns << QLatin1Char('*') + extension;
    const QStringList files =
        QDir(directory).entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // A patch that has a bitmap is listed by its bitmap alone, the file its
    // texture draws.
    QSet<QString> bitmaps;
    for (const QString& file : files)
        if (IsBitmapName(file))
            bitmaps.insert(WithoutExtension(file).toUpper());
    for (const QString& file : files)
        if (IsBitmapName(file) || !bitmaps.contains(WithoutExtension(file).toUpper()))
            list->addItem(file);
}

void EdtTextu::patchClicked(QListWidget* list, const QString& directory, QListWidgetItem* item)
{
    if (!item || !list->isEnabled())
        return;
    m_composed->SetCurrentPatch(WithoutExtension(item->text()), PathJoin(directory, item->text()));
}

EdtTextu::State EdtTextu::current() const
{
    State state = m_state;
    state.selected = m_composed->SelectedPatch();
    return state;
}

void EdtTextu::applyState(const State& state)
{
    m_state = state;
    showRows();
    const bool open = state.open >= 0 && state.open < state.textures.size();
    m_composed->ShowTexture(open ? &m_state.textures.at(state.open) : nullptr, state.selected);
    m_cmdExport->setEnabled(open);
}

void EdtTextu::showRows()
{
    while (m_texuNew->count() > m_state.textures.size())
        delete m_texuNew->takeItem(m_texuNew->count() - 1);
    for (int i = 0; i < m_state.textures.size(); ++i) {
        const QString row = m_state.textures.at(i).row();
        if (i < m_texuNew->count()) {
            if (m_texuNew->item(i)->text() != row)
                m_texuNew->item(i)->setText(row);
        } else {
            m_texuNew->addItem(row);
        }
    }
    // What each row is, against the file as saved and the game's textures:
    // a colour, and the same in words for the tooltip and a screen reader.
    QHash<QString, const SetTexture*> saved;
    for (const SetTexture& texture : std::as_const(m_savedTextures))
        saved.insert(texture.name.toUpper(), &texture);
    QHash<QString, const SetTexture*> game;
    for (const SetTexture& texture : std::as_const(m_oldTextures))
        game.insert(texture.name.toUpper(), &texture);
    const QPalette colours = m_texuNew->palette();
    for (int i = 0; i < m_state.textures.size(); ++i) {
        const SetTexture& texture = m_state.textures.at(i);
        const TextureStatus status = StatusOf(texture, saved.value(texture.name.toUpper()),
                                              game.value(texture.name.toUpper()));
        QListWidgetItem* item = m_texuNew->item(i);
        QColor colour = colours.color(QPalette::Text);
        if (status == TextureStatus::Changed || status == TextureStatus::Added)
            colour = QColor(0, 0, 192);
        else if (status == TextureStatus::Game)
            colour = colours.color(QPalette::Disabled, QPalette::Text);
        else if (status == TextureStatus::Replaces)
            colour = QColor(160, 0, 0);
        item->setForeground(colour);
        item->setToolTip(winzarv::StatusText(status));
        item->setData(Qt::AccessibleTextRole,
                      texture.row() + QStringLiteral(", ") + winzarv::StatusText(status));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    if (m_state.open >= 0 && m_state.open < m_texuNew->count())
        m_texuNew->setCurrentRow(m_state.open);
    applyFilter();
}

void EdtTextu::change(const State& after, const QString& what)
{
    m_undo.push(new StateCommand(this, current(), after, what));
}

void EdtTextu::composedEdited(const SetTexture& after, int selected, const QString& what)
{
    if (m_state.open < 0 || m_state.open >= m_state.textures.size())
        return;
    State next = current();
    next.textures[next.open] = after;
    next.selected = selected;
    change(next, what);
}

int EdtTextu::lastNamed(const QString& name) const
{
    for (int i = int(m_state.textures.size()) - 1; i >= 0; --i)
        if (m_state.textures.at(i).name == name)
            return i;
    return -1;
}

void EdtTextu::openSelected()
{
    const int row = m_texuNew->currentRow();
    if (row < 0 || row >= m_state.textures.size())
        return;
    // Opening changes nothing: it is no step of the history.
    State state = current();
    state.open = row;
    state.selected = -1;
    applyState(state);
    m_composed->RedrawTexture();
}

void EdtTextu::newTexture()
{
    const QString text = m_texuName->text();
    if (text.size() < 2)
        return;
    const QString name = text.left(8).toUpper();
    m_texuName->setText(name);
    // The name of a listed texture opens it as it stands: typing a name never
    // empties a texture. A name not listed yet becomes an empty texture 128
    // by 128.
    if (const int listed = lastNamed(name); listed >= 0) {
        m_texuNew->setCurrentRow(listed);
        if (listed != m_state.open)
            openSelected();
        return;
    }
    State after = current();
    SetTexture texture;
    texture.name = name;
    texture.width = 128;
    texture.height = 128;
    after.textures.append(texture);
    after.open = int(after.textures.size()) - 1;
    after.selected = -1;
    change(after, QStringLiteral("New texture %1").arg(name));
}

void EdtTextu::addOldTexture()
{
    const int index = m_texuOld->currentRow();
    if (index < 0 || index >= m_oldTextures.size())
        return;
    const SetTexture old = m_oldTextures.at(index).detached();
    State after = current();
    const int listed = lastNamed(old.name);
    if (listed >= 0 && !SameComposition(after.textures.at(listed), old) &&
        !m_services.messages.agree(
            QStringLiteral("The new texture %1 differs from the game's. Replace it with the "
                           "game's texture?")
                .arg(old.name)))
        return;
    if (listed >= 0) {
        // The row keeps its place and the lines around it in the file.
        SetTexture& texture = after.textures[listed];
        texture.width = old.width;
        texture.height = old.height;
        texture.patches = old.patches;
        if (listed == after.open)
            after.selected = -1;
    } else {
        after.textures.append(old);
    }
    change(after, QStringLiteral("Add old texture %1").arg(old.name));
}

void EdtTextu::addTextures()
{
    const QString file =
        AskFile(m_services.chooser, QStringLiteral("."), QStringLiteral("*.txt"), true);
    if (!FileExists(file))
        return;
    TextureSet added;
    if (!readTextureFile(file, &added, true) || added.textures.isEmpty())
        return;
    State after = current();
    for (const SetTexture& texture : added.textures)
        after.textures.append(texture.detached());
    change(after, QStringLiteral("Add textures"));
}

bool EdtTextu::copyIntoPatches(const QString& source)
{
    // The new-patch directory is made when it is missing: it is where the
    // tool looks for the new patches.
    if (!DirExists(m_patchesDir) && !QDir().mkpath(m_patchesDir)) {
        m_services.messages.error(QStringLiteral("Cannot create the directory ") + m_patchesDir);
        return false;
    }
    QString error;
    const QString target = PathForWrite(PathJoin(m_patchesDir, FileNamePart(source)));
    if (SameFile(source, target))
        return true;
    if (!CopyFileReplacing(source, target, &error, m_context.dataDirectory)) {
        m_services.messages.error(error);
        return false;
    }
    return true;
}

void EdtTextu::addPatch()
{
    const QString file =
        AskFile(m_services.chooser, QStringLiteral("."), QStringLiteral("*.bmp;*.png"), true);
    const QString source = ExistingPath(file);
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return;
    copyIntoPatches(source);
    fillPatchList(m_patches, m_patchesDir);
}

void EdtTextu::filesDropped(const QList<QUrl>& files, QPoint at)
{
    QStringList names;
    for (const QUrl& url : files) {
        const QString source = url.toLocalFile();
        const QString fileName = FileNamePart(source);
        if (source.isEmpty() || !QFileInfo(source).isFile())
            continue;
        if (!IsPatchFileName(fileName)) {
            m_services.messages.error(
                QStringLiteral("%1 is no picture file (.bmp or .png): it cannot be a patch.")
                    .arg(fileName));
            continue;
        }
        const QString name = WithoutExtension(fileName);
        if (name.size() > 8 || UnfitForDefinitions(name)) {
            m_services.messages.error(
                QStringLiteral("The patch name %1 is longer than 8 characters or holds a blank, "
                               "'#' or ';'. Rename the file.")
                    .arg(name));
            continue;
        }
        // A patch taken from the patch directories is placed as it is.
        const bool inPlace = SameFile(source, PathJoin(m_patchesDir, fileName)) ||
                             SameFile(source, PathJoin(m_dPatchesDir, fileName));
        if (!inPlace) {
            const QString target = ExistingPath(PathJoin(m_patchesDir, fileName));
            if (!target.isEmpty() &&
                !m_services.messages.agree(
                    QStringLiteral("Replace the patch file %1 ?").arg(target)))
                continue;
            if (!copyIntoPatches(source))
                continue;
        }
        names.append(name);
    }
    if (names.isEmpty())
        return;
    fillPatchList(m_patches, m_patchesDir);
    m_composed->PlacePatches(names, at);
}

bool EdtTextu::SaveTextureFile(const QString& file)
{
    const QString path = PathForWrite(file);
    QString backup;
    if (QFileInfo(path).isFile() && path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        backup = PathForWrite(path.left(path.size() - 3) + QStringLiteral("bak"));
    // A texture the build refuses is not written: the save stops, and the
    // edits stay in the composer to be mended.
    if (const QStringList refused = refusedTextures(); !refused.isEmpty()) {
        m_services.messages.error(QStringLiteral("%1 is not saved: zarvon -make would refuse "
                                                 "it.\n\n%2")
                                      .arg(path, ListedFaults(refused)));
        return false;
    }
    if (keepsOutsideChanges(path))
        return false;

    TextureSet set = m_set;
    set.textures = m_state.textures;
    QString error;
    if (!WriteTextureSetFile(path, set, backup, &error)) {
        m_services.messages.error(error);
        return false;
    }
    QString readError;
    if (!ReadWholeFile(path, &m_fileBytes, &readError))
        m_fileBytes.clear();
    QString moved;
    if (!saveOtherSet(&moved))
        return false;
    m_savedTextures = m_state.textures;
    m_undo.setClean();
    showRows();
    tell(QStringLiteral("Saved %1 textures to %2%3").arg(m_state.textures.size()).arg(path, moved));
    return true;
}

bool EdtTextu::keepsOutsideChanges(const QString& path)
{
    if (m_fileBytes.isEmpty() || !SameFile(path, textureFilePath()) ||
        !FileChangedFrom(path, m_fileBytes))
        return false;
    return !m_services.messages.agree(
        path + QStringLiteral(" was changed by another program after the composer read it.\n\n"
                              "Saving writes the textures as the composer holds them: the "
                              "changes made outside are lost (the file as it is now is kept as "
                              "its .bak).\n\nSave anyway?"),
        MessageIcon::Exclamation);
}

void EdtTextu::ExportPng()
{
    if (!m_composed->HasTexture())
        return;
    // The rule of -texpng: a texture larger than a picture of it is made is
    // not written.
    const SetTexture& texture = m_composed->Texture();
    if (!TextureFitsPicture(texture.width, texture.height)) {
        m_services.messages.error(
            TextureTooLargeText(texture.name, texture.width, texture.height) + QLatin1Char('.'));
        return;
    }
    m_composed->RedrawTexture();
    // The chooser offers NAME.PNG where -texpng writes its pictures,
    // textures/png of the data directory (made when missing).
    const QString base =
        m_context.dataDirectory.isEmpty() ? m_context.sectionDirectory : m_context.dataDirectory;
    const QString pngDir =
        PathJoin(PathJoin(base, QStringLiteral("textures")), QStringLiteral("png"));
    const QString directory =
        DirExists(pngDir) || QDir().mkpath(pngDir) ? ExistingPath(pngDir) : base;
    const QString offered =
        PathJoin(directory, m_composed->TextureName().toUpper() + QStringLiteral(".PNG"));
    QString file = AskFile(m_services.chooser, offered, QStringLiteral("*.png"), false);
    // Cancel gives the name offered back; Okay with no name typed gives the
    // directory joined with a blank.
    if (!m_services.chooser.lastChosen() || file.isEmpty() || QFileInfo(file).isDir() ||
        QFileInfo(file).fileName().trimmed().isEmpty())
        return;
    if (!file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        file += QStringLiteral(".png");
    const QString path = PathForWrite(file);
    if (QFileInfo::exists(path) &&
        !m_services.messages.agree(QStringLiteral("Replace %1 ?").arg(path)))
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    const QImage image = m_composed->ExportImage();
    if (!image.save(&buffer, "PNG"))
        m_services.messages.error(
            QStringLiteral("Cannot write %1: the picture cannot be made").arg(path));
    else if (!AtomicFile::write(path, png, &error))
        m_services.messages.error(error);
    else
        tell(QStringLiteral("Wrote %1 (%2 x %3)").arg(path).arg(image.width()).arg(image.height()));
}

void EdtTextu::done(int result)
{
    if (isModified()) {
        MessageRequest question;
        question.text = QStringLiteral("Save file ") + textureFilePath() + QStringLiteral(" ?");
        question.title = QStringLiteral("Warning");
        question.icon = MessageIcon::Stop;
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
    QDialog::done(result);
}

} // namespace winzarv
