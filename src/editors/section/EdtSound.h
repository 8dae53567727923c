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
    // How New makes an entry of command 0 to 4 (the caption's order).
    NewEntryVariant Variant(int command) const;
    void MusToMidi();
    void PlayMusic(const SectionEntry& entry);
    // Play: the selected wave sound, or the reason nothing is heard.
    void PlaySelected();
    void ShowWave();
    QString EntryPath(const SectionListView* list, const QModelIndex& index,
                      const QString& ext) const;

    SectionListView* PcLst;
    SectionListView* SoundLst;
    SectionListView* MusLst;
    QComboBox* Ident;
    QComboBox* MusicIdent;
    QLabel* WavePic;
    QLabel* PlayInfo;
    // The list chosen in last: Delete removes its selected entry.
    SectionListView* m_chosenList = nullptr;
};

} // namespace winzarv
