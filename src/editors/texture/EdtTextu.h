#pragma once
// The texture composer: the new textures of one texture set (TEXTUREn.TXT in
// the section directory), the game's old textures (OLDTEXn.TXT), the new and
// old patch pictures, and the composed texture. It keeps the creation-
// directive file listing the definition file in [TEXTUREn].
//
// What it needs of the main window comes once, as the editor context, when it
// opens. Every change (a texture made, added or emptied, a patch added,
// moved, removed or reordered, a size changed) is a step of its undo history,
// and the definition file keeps every line nobody changed.
//
// Written by job: EdtTextu.cpp (the window's controls and commands, opening
// and closing), EdtTextuFiles.cpp (the definition file, the patch
// directories, the directive file, files dropped, the PNG export),
// EdtTextuHistory.cpp (the state, its history, the rows shown, new and old
// textures added) and EdtTextuLists.cpp (the lists as a person manages them).

#include "editors/EditorWindow.h"
#include "shared/textures/TextureChecks.h"
#include "shared/textures/TextureSet.h"
#include "wad/MapTextures.h"

#include <optional>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QUndoStack>
#include <QUrl>

class QAction;
class QCheckBox;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace winzarv {

struct Services;
class ComposedTexture;

class EdtTextu : public EditorWindow
{
    Q_OBJECT
public:
    EdtTextu(Services& services, const EditorContext& context, QWidget* parent = nullptr);

    const EditorContext& context() const override { return m_context; }
    ~EdtTextu() override;

    ComposedTexture* composed() const { return m_composed; }
    bool isModified() const { return !m_undo.isClean(); }
    QUndoStack& undoStack() { return m_undo; }
    // The path of the definition file the composer writes.
    QString textureFilePath() const;

    bool SaveTextureFile(const QString& file);
    // Writes the composed texture as a PNG file chosen by the user.
    void ExportPng();

    void done(int result) override;

    // What the undo history steps between: the new textures, the open one
    // and its selected patch.
    struct State
    {
        QList<SetTexture> textures;
        int open = -1;
        int selected = -1;
        // Textures moved to the other set, written into its file at Save.
        QList<SetTexture> toOther;
    };
    void applyState(const State& state);

    // The commands of the new textures' list, by their keys (F2, Ctrl+D,
    // Delete ...) and its context menu.
    void RenameTexture(int row, const QString& name);
    void DuplicateTexture();
    void DeleteTexture();
    void SortTextures();
    void NewFromPatch();
    void MoveToOtherSet();
    // Patches and textures in use: the textures that use the patch to place,
    // the patch lists narrowed to the patches no texture uses, and the new
    // textures to those no map of the data directory or the game shows; the
    // unused new patches go to the trash, the unused new textures out of the
    // list (a step of the history).
    QString PatchUseText() const;
    void RemoveUnusedPatches();
    void RemoveUnusedTextures();
    QStringList UnusedNewTextures();
    // Opens the levels that show the open texture, the lines that show it
    // marked in their picture (Ctrl+L).
    void ShowLevels();
    // The status line: what the last save or export wrote.
    QString StatusText() const;

private:
    void buildControls();
    void buildActions();
    void load();
    void keepDirectivePointing();
    // Reads a definition file; with `tellRefused` the lines the tool would
    // refuse are told in one box (the set keeps them as they are).
    bool readTextureFile(const QString& file, TextureSet* set, bool tellRefused,
                         QByteArray* bytes = nullptr);
    // Whether the definition file is no longer what was read or last saved
    // (a text editor changed it), and the user does not want it written over.
    bool keepsOutsideChanges(const QString& path);
    // What the tool's build would refuse of the textures a save writes anew.
    QStringList refusedTextures() const;
    PatchWidthLookup patchWidths() const;
    void newTexture();
    void openSelected();
    void addOldTexture();
    void addTextures();
    void addPatch();
    void filesDropped(const QList<QUrl>& files, QPoint at);
    bool copyIntoPatches(const QString& source);
    void fillPatchList(QListWidget* list, const QString& directory);
    void patchClicked(QListWidget* list, const QString& directory, QListWidgetItem* item);
    void composedEdited(const SetTexture& after, int selected, const QString& what);
    void change(const State& after, const QString& what);
    State current() const;
    // The index of the last new texture of that name, -1 when none.
    int lastNamed(const QString& name) const;
    void showRows();
    void applyFilter();
    void showPatchUse();
    void applyPatchFilter();
    QSet<QString> texturesShownByMaps();
    struct MapUse
    {
        QString wad;
        MapTextureUse use;
    };
    const QList<MapUse>& mapUses();
    void refillPatchLists();
    void watchPatchDirectories();
    void tell(const QString& text);
    bool saveOtherSet(QString* written);
    void keepSectionPointing(const QString& section, const QString& file);
    // The names a new texture made by a copy must not take.
    QStringList textureNames() const;

    Services& m_services;
    EditorContext m_context;
    QString m_textureSection;
    QString m_textureFile;
    QString m_oldTextureFile;
    QString m_otherSection; // the other set's section and file
    QString m_otherTextureFile;
    QString m_patchesDir;
    QString m_dPatchesDir;

    TextureSet m_set; // the file read: its lines before the first texture, its line end
    QByteArray m_fileBytes; // the definition file as read or last saved; empty when none was
    State m_state;
    QList<SetTexture> m_oldTextures;
    QList<SetTexture> m_savedTextures; // as read or last saved
    QUndoStack m_undo;

    QLineEdit* m_texuName = nullptr;
    QLineEdit* m_texuFilter = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_patchUse = nullptr;
    QCheckBox* m_patchUnused = nullptr;
    QCheckBox* m_texuUnused = nullptr;
    std::optional<QList<MapUse>> m_mapUses; // read once, when first asked
    QPushButton* m_cmdMoveSet = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    QListWidget* m_texuNew = nullptr;
    QListWidget* m_texuOld = nullptr;
    QListWidget* m_texuLst = nullptr;
    QListWidget* m_patches = nullptr;
    QListWidget* m_dPatches = nullptr;
    QPushButton* m_cmdExport = nullptr;
    ComposedTexture* m_composed = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
};

} // namespace winzarv
