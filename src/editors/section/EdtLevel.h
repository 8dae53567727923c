#pragma once
// The levels editor: the LEVELS section, one level name and level WAD per
// row. The level name is chosen with the episode and mission scroll bars; the
// selected level WAD is handed to level editors and builders.

#include "editors/section/SectionEditor.h"

class QScrollBar;

namespace winzarv {

class SectionListWidget;

class EdtLevel : public SectionEditor
{
    Q_OBJECT
public:
    explicit EdtLevel(Services& services, QWidget* parent = nullptr);

    // The level name the scroll bars hold: MAP01..MAP32 or E1M1..E3M9.
    QString ChosenLevel() const;

protected:
    QListWidget* sectionList() const override;
    void LoadIdentRows() override;

private:
    void EpisodeChanged(int value);
    void NewLevel();
    void SetLevel();
    void RunOnSelected(void (ExternalTools::*run)(const QString&, const QString&));

    SectionListWidget* LevelLst;
    QComboBox* Ident;
    QScrollBar* CntEpisode;
    QScrollBar* CntMission;
    QLabel* Episode;
    QLabel* Mission;
};

} // namespace winzarv
