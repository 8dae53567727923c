#pragma once
// The sounds and musics editor: the one SOUNDS section shown as three lists,
// told apart by the names (DP: PC speaker sounds, D_ and MUS: musics, all
// the rest: wave sounds), and gathered again when saving.

#include "editors/section/SectionEditor.h"

namespace winzarv {

class SectionListWidget;

class EdtSound : public SectionEditor
{
    Q_OBJECT
public:
    explicit EdtSound(Services& services, QWidget* parent = nullptr);

protected:
    QListWidget* sectionList() const override;
    void LoadIdentRows() override;
    void AfterLoad() override;
    QStringList RowsToSave() const override;

private:
    void NewEntry(int command);
    void MusToMidi();
    void PlayMusic(const QString& row);
    QString EntryPath(const QString& row, const QString& ext) const;

    SectionListWidget* PcLst;
    SectionListWidget* SoundLst;
    SectionListWidget* MusLst;
    QComboBox* Ident;
    QComboBox* MusicIdent;
};

} // namespace winzarv
