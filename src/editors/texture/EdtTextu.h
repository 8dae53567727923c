#pragma once
// The texture composer: the new textures of one texture set (TEXTUREn.TXT in
// the work directory), the game's old textures (OLDTEXn.TXT), the new and
// old patch bitmaps, and the composed texture. It keeps the creation-
// directive file listing the definition file in [TEXTUREn].

#include "editors/EditorWindow.h"

#include <QStringList>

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
    explicit EdtTextu(Services& services, QWidget* parent = nullptr);

    ComposedTexture* composed() const { return m_composed; }
    bool isModified() const { return m_modified; }

    // One texture list: its rows «NAME W H» in the list box and, at the same
    // index, the PatchRecords of each row.
    struct TextureList
    {
        QListWidget* box = nullptr;
        QStringList records;
        void add(const QString& row, const QString& patchRecords);
        void clear();
    };

    void ReadTextureFile(const QString& file, TextureList& list);
    bool SaveTextureFile(const QString& file);
    void OpenTexture(const QString& name, int width, int height, const QString& records);
    void StoreTexture();
    void PutTexture(const QString& name, const QString& row, const QString& records);

    void done(int result) override;

private:
    void buildControls();
    void whichSet(const QString& caption);
    void patchDirectories(const QString& workDirectory);
    void load(const QString& wadInfo);
    void keepDirectivePointing(const QString& wadInfo);
    void newTexture();
    void openSelected();
    void addOldTexture();
    void addTextures();
    void addPatch();
    void fillPatchList(QListWidget* list, const QString& directory);
    void patchClicked(QListWidget* list, const QString& directory, QListWidgetItem* item);
    QString textureFilePath() const;
    void setModified();

    Services& m_services;
    QString m_textureSection = QStringLiteral("TEXTURE0");
    QString m_textureFile = QStringLiteral("TEXTURE0.TXT");
    QString m_oldTextureFile = QStringLiteral("OLDTEX0.TXT");
    QString m_patchesDir;
    QString m_dPatchesDir;
    bool m_modified = false;

    TextureList m_newTextures;
    TextureList m_oldTextures;
    QLineEdit* m_texuName = nullptr;
    QListWidget* m_texuLst = nullptr;
    QListWidget* m_patches = nullptr;
    QListWidget* m_dPatches = nullptr;
    ComposedTexture* m_composed = nullptr;
};

} // namespace winzarv
