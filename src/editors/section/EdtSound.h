#pragma once
// The sounds and musics editor: the one SOUNDS section shown as three lists,
// told apart by the names (DP: PC speaker sounds, D_ and MUS: musics, all
// the rest: wave sounds), each in file order.

#include "editors/section/SectionEditor.h"

namespace winzarv {

class SectionListView;

class EdtSound : public SectionEditor
{
    Q_OBJECT
public:
    EdtSound(Services& services, const EditorContext& context, QWidget* parent = nullptr);

protected:
    void LoadIdentRows() override;
    void AfterLoad() override;

private:
    void NewEntry(int command);
    void MusToMidi();
    void PlayMusic(const SectionEntry& entry);
    QString EntryPath(const SectionListView* list, const QModelIndex& index,
                      const QString& ext) const;

    SectionListView* PcLst;
    SectionListView* SoundLst;
    SectionListView* MusLst;
    QComboBox* Ident;
    QComboBox* MusicIdent;
};

} // namespace winzarv
