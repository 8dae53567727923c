#pragma once
// The levels editor: the LEVELS section, one level name and level WAD per
// row. The level name is chosen with the episode and mission scroll bars, which
// show it in the name box, or typed into the box; the selected level WAD is
// handed to level editors and builders.

#include "editors/section/SectionEditor.h"

class QScrollBar;

namespace winzarv {

class LevelView;
class SectionListView;

class EdtLevel : public SectionEditor
{
    Q_OBJECT
public:
    EdtLevel(Services& services, const EditorContext& context, QWidget* parent = nullptr);

    // The level name the scroll bars hold: MAP01..MAP32 or E1M1..E3M9.
    QString ChosenLevel() const;

protected:
    void LoadIdentRows() override;

private:
    void EpisodeChanged(int value);
    void ShowChosenLevel();
    void NewLevel();
    static NewEntryVariant LevelVariant();
    void SetLevel();
    void ShowLevelPicture();
    void RunOnSelected(void (ExternalTools::*run)(const QString&, const QString&));

    SectionListView* LevelLst;
    QComboBox* Ident;
    QScrollBar* CntEpisode;
    QScrollBar* CntMission;
    QLabel* Episode;
    QLabel* Mission;
    LevelView* LevelPic;
};

} // namespace winzarv
