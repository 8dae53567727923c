#include "editors/texture/EdtTextu.h"

#include "editors/texture/ComposedTexture.h"
#include "platform/AtomicFile.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/ui/FixedFont.h"
#include "platform/WholeFile.h"
#include "shared/directive/DirectiveFile.h"
#include "shared/services/Chooser.h"
#include "shared/services/ExternalTools.h"
#include "shared/services/Services.h"
#include "shared/textures/TextureDefinitions.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QUndoCommand>
#include <QUrl>
#include <QVBoxLayout>

namespace winzarv {

namespace {

// A list with the name a screen reader says for it.
QListWidget* NamedList(const QString& name, const QString& spoken, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setAccessibleName(spoken);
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

QString WithoutExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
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

// Faults one per line, at most ten of them; the rest are counted.
QString ListedFaults(const QStringList& faults)
{
    constexpr qsizetype Shown = 10;
    QString text = faults.mid(0, Shown).join(QLatin1Char('\n'));
    if (faults.size() > Shown)
        text += QStringLiteral("\nand %1 more").arg(faults.size() - Shown);
    return text;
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
    m_texuNew = NamedList(QStringLiteral("TexuNew"), QStringLiteral("New textures"), this);
    m_texuNew->setToolTip(QStringLiteral("The new textures; a double click opens one"));
    m_texuOld = NamedList(QStringLiteral("TexuOld"), QStringLiteral("Game textures"), this);
    m_texuOld->setToolTip(QStringLiteral("The game's textures"));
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
    m_patches = new PatchFileList(QStringLiteral("Patches"), QStringLiteral("New patches"), this);
    m_patches->setToolTip(QStringLiteral("The new patches; a click picks one to place, a drag "
                                         "onto the texture places it there, a double click "
                                         "opens it in the paint program"));
    m_dPatches =
        new PatchFileList(QStringLiteral("DPatches"), QStringLiteral("Game patches"), this);
    m_dPatches->setToolTip(QStringLiteral("The game's patches; a click picks one to place, a drag "
                                          "onto the texture places it there"));
    for (QListWidget* list : {m_patches, m_dPatches}) {
        // Room for a whole file name, «WWWWWWWW.BMP», beside the scroll bar.
        list->setMinimumWidth(
            list->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWW.BMP")) +
            list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    auto* cmdAddP = NamedButton(QStringLiteral("CmdAddP"), QStringLiteral("Add Patch"),
                                QStringLiteral("Copy a picture file into the new patches"), this);
    m_composed = new ComposedTexture(m_services.messages, m_context.transparent, this);

    auto* textures = new QVBoxLayout;
    textures->addWidget(m_texuName);
    textures->addWidget(new QLabel(QStringLiteral("New Textures"), this));
    textures->addWidget(m_texuNew);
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
    auto* history = new QHBoxLayout;
    history->addWidget(cmdUndo);
    history->addWidget(cmdRedo);
    patches->addLayout(history);
    patches->addWidget(m_cmdExport);
    patches->addWidget(cmdSave);
    patches->addWidget(exit);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(textures);
    layout->addWidget(m_composed, 1);
    layout->addLayout(patches);

    connect(m_texuName, &QLineEdit::returnPressed, this, &EdtTextu::newTexture);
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
    connect(m_patches, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { patchClicked(m_patches, m_patchesDir, item); });
    connect(m_dPatches, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { patchClicked(m_dPatches, m_dPatchesDir, item); });
    connect(m_patches, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        ExternalTools(m_services).RunEditBmp(PathJoin(m_patchesDir, item->text()));
    });
    connect(m_composed, &ComposedTexture::edited, this, &EdtTextu::composedEdited);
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

    keepDirectivePointing();
    m_set = TextureSet();
    m_fileBytes.clear();
    readTextureFile(textureFilePath(), &m_set, true, &m_fileBytes);
    m_state = State{m_set.textures, -1, -1};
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
}

void EdtTextu::keepDirectivePointing()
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
    if (const DirectiveSection* section = document.section(m_textureSection)) {
        for (const DirectiveEntry& entry : section->entries)
            if (entry.name.compare(m_textureFile, Qt::CaseInsensitive) == 0 ||
                entry.file.compare(m_textureFile, Qt::CaseInsensitive) == 0)
                return;
    }
    QByteArray directive;
    if (!ReadWholeFile(wadInfo, &directive, &error)) {
        m_services.messages.error(error);
        return;
    }
    if (!AtomicFile::write(wadInfo,
                           WithSectionLine(directive, m_textureSection, m_textureFile.toLatin1()),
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
    *set = TextureSet::parse(text);
    if (bytes)
        *bytes = text;
    if (!tellRefused)
        return true;
    // The tool's own reading of the same bytes: what -make would stop at.
    const QStringList faults = TextureDefinitionFaults(text);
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
    }
    return faults;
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
    if (m_state.open >= 0 && m_state.open < m_texuNew->count())
        m_texuNew->setCurrentRow(m_state.open);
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
    // A texture of that name, listed or not, becomes an empty texture 128 by
    // 128; the open texture of that name keeps what it has.
    const int listed = lastNamed(name);
    if (listed >= 0 && listed == m_state.open) {
        m_texuNew->setCurrentRow(listed);
        return;
    }
    State after = current();
    SetTexture texture;
    if (listed >= 0)
        texture = after.textures.at(listed);
    texture.name = name;
    texture.width = 128;
    texture.height = 128;
    texture.patches.clear();
    if (listed >= 0) {
        after.textures[listed] = texture;
        after.open = listed;
    } else {
        after.textures.append(texture);
        after.open = int(after.textures.size()) - 1;
    }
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
    if (!CopyFileReplacing(source, target, &error)) {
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
    m_undo.setClean();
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
    m_composed->RedrawTexture();
    const QString start =
        m_context.dataDirectory.isEmpty() ? m_context.sectionDirectory : m_context.dataDirectory;
    QString file = AskFile(m_services.chooser, start, QStringLiteral("*.png"), false);
    // Okay with no name typed gives the directory joined with a blank.
    if (file.isEmpty() || file == start || QFileInfo(file).isDir() ||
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
    if (!m_composed->ExportImage().save(&buffer, "PNG"))
        m_services.messages.error(
            QStringLiteral("Cannot write %1: the picture cannot be made").arg(path));
    else if (!AtomicFile::write(path, png, &error))
        m_services.messages.error(error);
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
        // A save that fails keeps the window open, so the edits are not lost
        // with it; the failure has been reported.
        if (m_services.messages.show(question) == MessageAnswer::Ok &&
            !SaveTextureFile(textureFilePath()))
            return;
    }
    QDialog::done(result);
}

} // namespace winzarv
