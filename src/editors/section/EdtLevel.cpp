/*
 * Lets the user pick a level name with two scroll bars and keep it as a LEVELS entry together with
 * the WAD that holds the level. A change of either bar passes through ChosenLevel and
 * ShowChosenLevel into the name box, where New Level finds its name, while Set Level renames the
 * selected entry straight from the bars. Selecting a row updates the name box and the picture but
 * leaves the bars alone. The tool buttons share RunOnSelected, which finds the selected entry's
 * WAD and starts an outside program on it.
 */
#include "editors/section/EdtLevel.h"

#include "editors/section/SectionControls.h"
#include "platform/FileOps.h"
#include "shared/ui/IdentBox.h"
#include "shared/ui/LevelView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace winzarv {

EdtLevel::EdtLevel(Services& services, const EditorContext& context, QWidget* parent)
    : SectionEditor(services, context, QStringLiteral("LEVELS"), RowForm::NameAndFile, parent),
      LevelLst(MakeList(QStringLiteral("LevelLst"), QStringLiteral("*.wad"))),
      Ident(MakeIdentBox(QStringLiteral("Ident"), this)),
      CntEpisode(new QScrollBar(Qt::Horizontal, this)),
      CntMission(new QScrollBar(Qt::Horizontal, this)), Episode(new QLabel(this)),
      Mission(new QLabel(this)), LevelPic(new LevelView(this))
{
    setObjectName(QStringLiteral("EdtLevel"));
    setWindowTitle(QStringLiteral("Levels"));
    MakeFilteredNameBox(Ident);

    auto* frameSel = new QGroupBox(QStringLiteral("Level Selection"), this);
    frameSel->setObjectName(QStringLiteral("FrameSel"));
    CntEpisode->setObjectName(QStringLiteral("CntEpisode"));
    CntMission->setObjectName(QStringLiteral("CntMission"));
    Episode->setObjectName(QStringLiteral("Episode"));
    Mission->setObjectName(QStringLiteral("Mission"));
    // Episode 0 stands for DOOM II with its MAP names, 1 to 3 for the episodes of the E#M# names.
    // The mission maximum set here is provisional: EpisodeChanged switches it between 32 and 9.
    // The bars are not connected yet, so setting the ranges runs no handler.
    CntEpisode->setRange(0, 3);
    CntMission->setRange(1, 9);
    // A click beside the slider moves by one level, as an arrow does. Qt's default page step of 10
    // would throw either bar from one end to the other or close to it.
    for (QScrollBar* bar : {CntEpisode, CntMission}) {
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setMinimumWidth(120);
    }
    auto* sel = new QGridLayout(frameSel);
    sel->addWidget(Episode, 0, 0);
    sel->addWidget(CntEpisode, 0, 1);
    sel->addWidget(Mission, 1, 0);
    sel->addWidget(CntMission, 1, 1);

    QPushButton* newLevel = MakeButton(QStringLiteral("Cmd(0)"), QStringLiteral("New Level"));
    QPushButton* setLevel = MakeButton(QStringLiteral("Cmd(1)"), QStringLiteral("Set Level"));
    auto* frameLev = new QGroupBox(QStringLiteral("Level Edition"), this);
    frameLev->setObjectName(QStringLiteral("FrameLev"));
    QPushButton* custom = MakeButton(QStringLiteral("CmdEdit(0)"), QStringLiteral("Custom Editor"));
    QPushButton* windeu = MakeButton(QStringLiteral("CmdEdit(1)"), QStringLiteral("WinDEU"));
    QPushButton* doomcad = MakeButton(QStringLiteral("CmdEdit(2)"), QStringLiteral("DoomCAD"));
    QPushButton* nodes = MakeButton(QStringLiteral("CmdNodes"), QStringLiteral("Build Nodes"));
    QPushButton* reject = MakeButton(QStringLiteral("CmdReject"), QStringLiteral("Build Reject"));
    QPushButton* play = MakeButton(QStringLiteral("CmdPlay"), QStringLiteral("Play"));
    play->setToolTip(QStringLiteral("Play the selected level in the game engine"));
    auto* lev = new QVBoxLayout(frameLev);
    lev->addWidget(custom);
    lev->addWidget(nodes);
    lev->addWidget(reject);
    lev->addWidget(play);
    ClickablePicture* forget = MakeForget();
    QPushButton* exitButton = MakeButton(QStringLiteral("Exit"), QStringLiteral("Done"));

    auto* right = new QVBoxLayout;
    right->addWidget(frameSel);
    right->addWidget(newLevel);
    right->addWidget(setLevel);
    right->addWidget(MakeReplaceButton({LevelLst}, [this] { return LevelLst; }));
    right->addWidget(frameLev);
    right->addWidget(windeu);
    right->addWidget(doomcad);
    right->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(forget);
    bottom->addStretch();
    bottom->addWidget(exitButton);
    auto* left = new QVBoxLayout;
    left->addWidget(Ident);
    left->addWidget(LevelLst, 1);
    left->addLayout(bottom);
    LevelPic->setObjectName(QStringLiteral("LevelPic"));
    LevelPic->setToolTip(QStringLiteral("The selected level: its walls, two-sided lines and "
                                        "things, with their counts"));
    LevelPic->setMinimumSize(280, 240);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(LevelPic, 2);
    layout->addLayout(right);
    resize(900, 460);

    connect(CntEpisode, &QScrollBar::valueChanged, this, &EdtLevel::EpisodeChanged);
    connect(CntMission, &QScrollBar::valueChanged, this, [this](int value) {
        Mission->setText(QStringLiteral("Mission ") + QString::number(value));
        ShowChosenLevel();
    });
    // This also runs when a selection is cleared, and ShowLevelPicture then empties the picture.
    // The scroll bars keep their values, so Set Level can give the newly selected entry the name
    // chosen before.
    connect(LevelLst->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] {
                IdentifySelected(LevelLst, Ident);
                ShowLevelPicture();
            });
    connect(LevelLst, &SectionListView::deletePressed, this,
            [this] { ForgetEntry(LevelLst, QStringLiteral(".WAD")); });
    connect(forget, &ClickablePicture::clicked, this,
            [this] { ForgetEntry(LevelLst, QStringLiteral(".WAD")); });
    connect(newLevel, &QPushButton::clicked, this, &EdtLevel::NewLevel);
    connect(setLevel, &QPushButton::clicked, this, &EdtLevel::SetLevel);
    // A dropped file is taken with the same variant as New Level uses, so both ways of adding a
    // level follow one set of rules.
    AcceptFileDrops(LevelLst, [](const QString&) { return LevelVariant(); });
    connect(custom, &QPushButton::clicked, this,
            [this] { RunOnSelected(&ExternalTools::RunEditor); });
    connect(windeu, &QPushButton::clicked, this,
            [this] { RunOnSelected(&ExternalTools::RunWinDEU); });
    connect(doomcad, &QPushButton::clicked, this,
            [this] { RunOnSelected(&ExternalTools::RunDoomCAD); });
    connect(nodes, &QPushButton::clicked, this,
            [this] { RunOnSelected(&ExternalTools::RunNodes); });
    connect(reject, &QPushButton::clicked, this,
            [this] { RunOnSelected(&ExternalTools::RunReject); });
    connect(play, &QPushButton::clicked, this,
            [this] { RunOnSelected(&ExternalTools::RunPlayLevel); });
    connect(exitButton, &QPushButton::clicked, this, &EdtLevel::reject);

    EditorLoad();
    // The window opens on the game's first level: MAP01 in DOOM II, E1M1 in
    // DOOM and HERETIC; for a game not known, on the form of the section's
    // levels. Each step runs its handling so that the labels and the name
    // box show it.
    bool doom2 = context.game == GameKind::Doom2;
    // One entry in the MAP form is enough to choose DOOM II here. A section without such an entry,
    // or an empty one, opens on E1M1.
    if (context.game == GameKind::Unknown) {
        for (const SectionEntry& entry : model()->entries())
            doom2 = doom2 || entry.name.startsWith(QLatin1String("MAP"));
    }
    // QScrollBar emits valueChanged only when its value really changes, so each bar is first moved
    // off its target. For DOOM II the episode goes 0, 1, 0 and ends with a mission maximum of 32;
    // otherwise it stays at 0 and then goes to 1, which sets the maximum to 9. The mission goes 1,
    // 2, 1. Setting just the final values would leave the labels empty where the bar already stood
    // there.
    CntEpisode->setValue(doom2 ? 1 : 0);
    CntEpisode->setValue(doom2 ? 0 : 1);
    CntMission->setValue(2);
    CntMission->setValue(1);
}

void EdtLevel::LoadIdentRows()
{
    // The two fixed names MAP31 and MAP32 stand ahead of the wider MAP## pattern that covers the
    // same form.
    static const char* const rows[][2] = {
        {"E1M#", "Doom/HT Episode 1"}, {"E2M#", "Doom/HT Episode 2"}, {"E3M#", "Doom/HT Episode 3"},
        {"MAP31", "Doom2 Wolf level"}, {"MAP32", "Doom2 Keen level"}, {"MAP##", "Doom2 level"},
    };
    for (const auto& row : rows)
        AddIdentRow(Ident, QLatin1String(row[0]), QLatin1String(row[1]));
    Ident->setCurrentIndex(0);
}

void EdtLevel::EpisodeChanged(int value)
{
    if (value == 0) {
        CntMission->setMaximum(32);
        Episode->setText(QStringLiteral("DOOM II"));
    } else {
        // Lowering the maximum brings a higher mission down to 9.
        CntMission->setMaximum(9);
        Episode->setText(QStringLiteral("Episode") + QString::number(value));
    }
    // This call is needed even though a clamped mission has already run ShowChosenLevel through
    // its own signal: going from E1M5 to E2M5 leaves the mission bar untouched. Going from MAP20
    // to episode 2 clamps the mission to 9 and shows E2M9 both times.
    ShowChosenLevel();
}

// The name box shows the chosen level in its identification row, so that
// New Level takes the name it shows.
void EdtLevel::ShowChosenLevel()
{
    // A bar moved before the identification rows are loaded leaves the box as it is.
    if (Ident->count() == 0)
        return;
    const QString level = ChosenLevel();
    // This has to come before currentIndex is read, since the description is taken from the row
    // that is current after the identification.
    IdentifyEntry(Ident, level);
    const int row = Ident->currentIndex();
    // The name takes 8 columns and a space follows, so the description starts at column 9. The
    // text written below keeps the same columns: MAP07 is padded with three spaces, then come the
    // separating space and the description. With no current row the description is empty.
    const QString info = row >= 0 ? Ident->itemText(row).mid(9) : QString();
    Ident->setEditText(level.leftJustified(8, QLatin1Char(' ')) + QLatin1Char(' ') + info);
}

QString EdtLevel::ChosenLevel() const
{
    const int e = CntEpisode->value();
    const int m = CntMission->value();
    // The MAP form pads the mission to two digits and the episode form does not: mission 7 gives
    // MAP07 with episode 0 and E2M7 with episode 2. The bar ranges keep the numbers valid, so
    // there is no check here.
    if (e == 0)
        return QStringLiteral("MAP%1").arg(m, 2, 10, QLatin1Char('0'));
    return QStringLiteral("E%1M%2").arg(QString::number(e), QString::number(m));
}

SectionEditor::NewEntryVariant EdtLevel::LevelVariant()
{
    NewEntryVariant variant;
    variant.pattern = QStringLiteral("*.wad");
    return variant;
}

void EdtLevel::NewLevel()
{
    NewEntryFromFile(LevelLst, Ident, QString(), LevelVariant());
}

void EdtLevel::SetLevel()
{
    // The new name comes from the bars, not from text typed into the name box. With the bars at
    // E1M2, an entry MAP01 without a file part becomes name E1M2 with file part MAP01.
    SectionEntry entry;
    int row = -1;
    if (!SelectedEntry(LevelLst, &entry, &row))
        return;
    // The entry keeps its file part, written out when the line gave none:
    // the level WAD is still the one of the old name.
    if (entry.file.isEmpty())
        entry.file = entry.name;
    entry.name = ChosenLevel();
    entry.exactName = false;
    ChangeEntry(LevelLst, row, entry, QStringLiteral("Set Level %1").arg(entry.name));
}

void EdtLevel::RunOnSelected(void (ExternalTools::*run)(const QString&, const QString&))
{
    // The member pointer selects which ExternalTools call is made, so the checks for a selection
    // and a path are written once for all six buttons.
    SectionEntry entry;
    if (!SelectedEntry(LevelLst, &entry))
        return;
    // An empty path means the entry gives no usable file name; the tool is then not started.
    const QString path = EntryFile(entry, QStringLiteral(".wad"));
    if (!path.isEmpty())
        (m_tools.*run)(path, entry.name);
}

// The level WAD of the selected entry, drawn; a row without one (or none
// selected) leaves the picture empty, a WAD that holds no level says why.
void EdtLevel::ShowLevelPicture()
{
    SectionEntry entry;
    if (!SelectedEntry(LevelLst, &entry) || entry.repeat) {
        LevelPic->clear();
        return;
    }
    const QString path = ExistingPath(EntryFile(entry, QStringLiteral(".WAD")));
    // The old picture has to be cleared on this way out too, or it would stay on screen beside an
    // entry whose WAD is absent.
    if (!FileExists(path)) {
        LevelPic->clear();
        return;
    }
    LevelPic->showLevelFile(path);
}

} // namespace winzarv
