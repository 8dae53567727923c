/*
 * Shows the one SOUNDS section as three lists, for PC speaker sounds, wave sounds and musics, and
 * lets the user add, play, convert and remove entries. Each list sees the shared model through a
 * filter on the entry name, so view rows must be turned into entry rows before the model is read.
 * The PC and wave lists share one name box and the musics have their own. Adding runs through
 * NewEntry and Variant by a command number, and m_chosenList remembers which list Delete and
 * Replace act on.
 */
#include "editors/section/EdtSound.h"

#include "editors/section/SectionControls.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "shared/services/Services.h"
#include "shared/ui/IdentBox.h"
#include "wad/SoundFile.h"
#include "wad/SoundWave.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>

namespace winzarv {

namespace {

// Shared by the label and the drawing, so that the wave fills the label without scaling.
constexpr QSize WaveSize(160, 40);

QLabel* MakeTitle(const QString& name, const QString& caption, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

// Which list shows an entry: DP names the PC speaker sounds, D_ and MUS the
// musics, every other name a wave sound.
enum class SoundKind
{
    PcSpeaker,
    Wave,
    Music,
};

SoundKind KindOf(const QString& name)
{
    // The prefixes are compared with case and the first match decides, so every name belongs to
    // exactly one kind. DPPISTOL is a PC speaker sound, D_E1M1 and MUS_E1M1 are musics, and
    // DSPISTOL falls through to the waves.
    if (name.startsWith(QLatin1String("DP")))
        return SoundKind::PcSpeaker;
    if (name.startsWith(QLatin1String("D_")) || name.startsWith(QLatin1String("MUS")))
        return SoundKind::Music;
    return SoundKind::Wave;
}

// The entries of one kind, in file order.
class SoundKindFilter : public QSortFilterProxyModel
{
public:
    SoundKindFilter(SectionModel* model, SoundKind kind, QObject* parent)
        : QSortFilterProxyModel(parent), m_model(model), m_kind(kind)
    {
        // Both members are set before the source is attached, because filterAcceptsRow reads them
        // as soon as the proxy maps its rows.
        setSourceModel(model);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override
    {
        // The row is one of the source model, not of the filtered list, so it can index the
        // entries directly.
        return KindOf(m_model->entry(row).name) == m_kind;
    }

private:
    // The same object as sourceModel(), kept with its own type for entry(). The filter does not
    // own it.
    SectionModel* m_model;
    SoundKind m_kind;
};

} // namespace

EdtSound::EdtSound(Services& services, const EditorContext& context, QWidget* parent)
    : SectionEditor(services, context, QStringLiteral("SOUNDS"), RowForm::NameAndFile, parent),
      PcLst(MakeList(QStringLiteral("PcLst"), QStringLiteral("*.txt"),
                     new SoundKindFilter(model(), SoundKind::PcSpeaker, this))),
      SoundLst(MakeList(QStringLiteral("SoundLst"), SoundFilePattern(),
                        new SoundKindFilter(model(), SoundKind::Wave, this))),
      MusLst(MakeList(QStringLiteral("MusLst"), QStringLiteral("*.mus"),
                      new SoundKindFilter(model(), SoundKind::Music, this))),
      Ident(MakeIdentBox(QStringLiteral("Ident"), this)),
      MusicIdent(MakeIdentBox(QStringLiteral("MusicIdent"), this)), WavePic(new QLabel(this)),
      PlayInfo(new QLabel(this))
{
    setObjectName(QStringLiteral("EdtSound"));
    setWindowTitle(QStringLiteral("Edit Sounds"));
    MakeFilteredNameBox(Ident);
    MakeFilteredNameBox(MusicIdent);

    // A caption's position is its command number, used in the button's object name and passed to
    // NewEntry. Position 3 converts an existing entry and goes to MusToMidi instead, so 0, 1, 2
    // and 4 reach Variant. Moving a caption means changing Variant and NewEntry with it.
    static const char* const captions[] = {"New PC snd", "New Sound", "New Music", "MUS to MIDI",
                                           "New MIDI"};
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        QPushButton* button =
            MakeButton(QStringLiteral("Cmd(%1)").arg(i), QLatin1String(captions[i]));
        buttons->addWidget(button);
        if (i == 3)
            connect(button, &QPushButton::clicked, this, &EdtSound::MusToMidi);
        else
            connect(button, &QPushButton::clicked, this, [this, i] { NewEntry(i); });
    }
    QPushButton* exitButton = MakeButton(QStringLiteral("Exit"), QStringLiteral("Done"));
    buttons->addStretch();
    buttons->addWidget(exitButton);

    auto* layout = new QGridLayout(this);
    layout->addWidget(
        MakeTitle(QStringLiteral("Info(0)"), QStringLiteral("PC speaker Sounds"), this), 0, 0);
    layout->addWidget(MakeTitle(QStringLiteral("Info(2)"), QStringLiteral("Wave Sounds"), this), 0,
                      1);
    layout->addWidget(
        MakeTitle(QStringLiteral("Info(1)"), QStringLiteral("Musics (MUS format)"), this), 0, 2);
    layout->addWidget(PcLst, 1, 0);
    layout->addWidget(SoundLst, 1, 1);
    layout->addWidget(MusLst, 1, 2);
    layout->addWidget(Ident, 2, 0, 1, 2);
    layout->addWidget(MusicIdent, 2, 2);
    layout->addLayout(buttons, 3, 0, 1, 3);
    QPushButton* play = MakeButton(QStringLiteral("CmdPlay"), QStringLiteral("&Play"));
    play->setToolTip(QStringLiteral("Play the selected wave sound"));
    QPushButton* remove = MakeButton(QStringLiteral("CmdDelete"), QStringLiteral("&Delete"));
    remove->setToolTip(QStringLiteral("Remove the selected entry of the list chosen last"));
    WavePic->setObjectName(QStringLiteral("WavePic"));
    WavePic->setFixedSize(WaveSize);
    WavePic->setFrameShape(QFrame::Box);
    WavePic->setToolTip(QStringLiteral("The wave of the selected sound"));
    PlayInfo->setObjectName(QStringLiteral("PlayInfo"));
    PlayInfo->setWordWrap(true);
    auto* playRow = new QHBoxLayout;
    playRow->addWidget(play);
    playRow->addWidget(remove);
    playRow->addWidget(MakeReplaceButton({PcLst, SoundLst, MusLst}, [this] {
        // The list chosen last, or the one list with a row selected.
        if (m_chosenList && m_chosenList->selectedEntryRow() >= 0)
            return m_chosenList;
        // Several lists can hold a selection at once, as AfterLoad selects a row in each list that
        // has one. The order here then decides: PC speaker, wave, music.
        for (SectionListView* list : {PcLst, SoundLst, MusLst})
            if (list->selectedEntryRow() >= 0)
                return list;
        // No list has a selected row. The result may be null if no list has been chosen so far.
        return m_chosenList;
    }));
    playRow->addWidget(WavePic);
    playRow->addWidget(PlayInfo, 1);
    layout->addLayout(playRow, 4, 0, 1, 3);
    resize(720, 380);

    connect(PcLst->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { IdentifySelected(PcLst, Ident); });
    connect(SoundLst->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { IdentifySelected(SoundLst, Ident); });
    // The index belongs to the filtered list, so EntryPath turns it into an entry row first.
    connect(PcLst, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        m_tools.RunEditText(EntryPath(PcLst, index, QStringLiteral(".txt")));
    });
    // A double click plays as Play does, and says so, or why it cannot.
    connect(SoundLst, &QAbstractItemView::doubleClicked, this, &EdtSound::PlaySelected);
    connect(MusLst, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        PlayMusic(model()->entry(MusLst->entryRowOf(index)));
    });
    connect(play, &QPushButton::clicked, this, &EdtSound::PlaySelected);
    // Without a chosen list nothing happens. The extension passed on follows the list, since each
    // kind keeps its data in a different sort of file.
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_chosenList)
            ForgetEntry(m_chosenList, m_chosenList == PcLst     ? QStringLiteral(".TXT")
                                      : m_chosenList == SoundLst ? QStringLiteral(".WAV")
                                                                 : QStringLiteral(".MUS"));
    });
    connect(SoundLst->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &EdtSound::ShowWave);
    // A mouse press chooses the list even when it lands on the row that is already current, which
    // gives no currentChanged. The second connection covers moves by keyboard; its focus test
    // keeps selections made by code in an unfocused list, such as those of AfterLoad, from
    // changing what Delete acts on.
    for (SectionListView* list : {PcLst, SoundLst, MusLst}) {
        connect(list, &QAbstractItemView::pressed, this, [this, list] { m_chosenList = list; });
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, list] {
                    if (list->hasFocus())
                        m_chosenList = list;
                });
    }
    connect(PcLst, &SectionListView::deletePressed, this,
            [this] { ForgetEntry(PcLst, QStringLiteral(".TXT")); });
    connect(SoundLst, &SectionListView::deletePressed, this,
            [this] { ForgetEntry(SoundLst, QStringLiteral(".WAV")); });
    connect(MusLst, &SectionListView::deletePressed, this,
            [this] { ForgetEntry(MusLst, QStringLiteral(".MUS")); });
    connect(exitButton, &QPushButton::clicked, this, &EdtSound::reject);
    AcceptFileDrops(PcLst, [this](const QString&) { return Variant(0); });
    AcceptFileDrops(SoundLst, [this](const QString&) { return Variant(1); });
    // A MIDI file dropped on the musics is converted, as New MIDI does.
    AcceptFileDrops(MusLst, [this](const QString& file) {
        // The numbers are those of Variant: SONG.MID and song.mid give 4, a dropped .mus file
        // gives 2.
        return Variant(file.endsWith(QLatin1String(".mid"), Qt::CaseInsensitive) ? 4 : 2);
    });
    // Loading comes after the connections, so that selections made during it fill the name box and
    // the wave picture.
    EditorLoad();
}

void EdtSound::LoadIdentRows()
{
    // PC speaker and wave names share this table because their lists share the Ident box. The
    // narrower DS patterns stand before DS######, and the row of wildcards alone comes last.
    static const char* const sounds[][2] = {
        {"DP######", "Doom PC sound"},
        {"DSDB####", "Double shotgun"},
        {"DSPOS###", "Former humans"},
        {"DSBG####", "Imps"},
        {"DSDM####", "Demons"},
        {"DSSGT###", "Demons"},
        {"DSCYB###", "Cyberdemon"},
        {"DSSKE###", "Revenant"},
        {"DSPE####", "Pain Elemental"},
        {"DSBS####", "Baby spider"},
        {"DSVI####", "Archvile"},
        {"DSBOS###", "Final DOOM2 boss"},
        {"DS######", "Doom Wave sound"},
        {"IMP###", "Red Flying Imp"},
        {"MUM###", "Mummy"},
        {"KGT###", "Knight"},
        {"WIZ###", "Wizard"},
        {"HED###", "Devil Head"},
        {"PLR###", "Player"},
        {"CHIC###", "Chicken"},
        {"#######", "Heretic sound"},
    };
    static const char* const musics[][2] = {
        {"D_E#M#", "Doom Music (Episode/Mission)"},
        {"D_######", "Doom2 Music"},
        {"MUS_E#M#", "Heretic Music (Episode/Mission)"},
        {"MUS_TITL", "Heretic Title"},
        {"MUS_INTR", "Heretic Intro"},
        {"MUS_CPTD", "Heretic "},
    };
    for (const auto& row : sounds)
        AddIdentRow(Ident, QLatin1String(row[0]), QLatin1String(row[1]));
    Ident->setCurrentIndex(0);
    for (const auto& row : musics)
        AddIdentRow(MusicIdent, QLatin1String(row[0]), QLatin1String(row[1]));
    MusicIdent->setCurrentIndex(0);
}

// The PC speaker list is selected last: the identification box shows its
// first entry.
void EdtSound::AfterLoad()
{
    for (SectionListView* list : {SoundLst, MusLst, PcLst}) {
        // An empty list is passed over, so with no PC speaker sounds the box keeps the first wave
        // entry.
        if (list->model()->rowCount() > 0) {
            // The selection is cleared first because selectionChanged is not emitted for a row
            // that is selected already, and the box and the wave would then not be refreshed.
            list->selectEntryRow(-1);
            // Row 0 of the view can be any row of the section. If a wave entry comes first and a
            // PC speaker entry second, row 0 of PcLst is entry row 1.
            list->selectEntryRow(list->entryRowOf(list->model()->index(0, 0)));
        }
    }
}

SectionEditor::NewEntryVariant EdtSound::Variant(int command) const
{
    NewEntryVariant variant;
    switch (command) {
    case 0:
        variant.pattern = QStringLiteral("*.txt");
        // This is the same DP test as in KindOf, so an entry that passes it appears in the PC
        // speaker list. The wave command below uses the opposite test.
        variant.nameCheck = [](const QString& name) {
            return name.startsWith(QLatin1String("DP"));
        };
        break;
    case 1:
        variant.pattern = SoundFilePattern();
        variant.nameCheck = [](const QString& name) {
            return !name.startsWith(QLatin1String("DP"));
        };
        break;
    case 2:
        variant.pattern = QStringLiteral("*.mus");
        break;
    // Reached with command 4, from the New MIDI button or a dropped .mid file. The chosen file is
    // a MIDI file that has to be converted for the entry, which convertMidi asks for.
    default:
        variant.pattern = QStringLiteral("*.mid");
        variant.convertMidi = true;
        break;
    }
    return variant;
}

void EdtSound::NewEntry(int command)
{
    // Commands 0 and 1 read their name from the box shared by the PC speaker and wave lists; the
    // music commands 2 and 4 read it from the music box.
    QComboBox* box = command >= 2 ? MusicIdent : Ident;
    SectionListView* list = command == 0 ? PcLst : command == 1 ? SoundLst : MusLst;
    NewEntryFromFile(list, box, QString(), Variant(command));
}

void EdtSound::MusToMidi()
{
    // Works on the selected music and does nothing without one. PlayMusic looks for the entry's
    // file with the extension .mid.
    SectionEntry entry;
    if (SelectedEntry(MusLst, &entry))
        m_tools.RunMus2Midi(EntryFile(entry, QStringLiteral(".mus")));
}

void EdtSound::PlayMusic(const SectionEntry& entry)
{
    // A music is played through its MIDI file; the MUS data itself is not handed to a player. If
    // there is no such file yet, the message names the MUS file to convert.
    const QString midi = EntryFile(entry, QStringLiteral(".mid"));
    if (FileExists(midi)) {
        m_tools.RunPlayMidi(midi);
        return;
    }
    m_services.messages.show({QStringLiteral("MUS file ") + entry.fileOrName() +
                                  QStringLiteral(" must be converted to MIDI"),
                              QStringLiteral("WinZarv"), MessageIcon::None, MessageButtons::Ok,
                              MessageAnswer::Ok});
}

QString EdtSound::EntryPath(const SectionListView* list, const QModelIndex& index,
                            const QString& ext) const
{
    // The list that produced the index must be passed with it, because each list filters the
    // section differently and the same view row means another entry in another list.
    return EntryFile(model()->entry(list->entryRowOf(index)), ext);
}

void EdtSound::PlaySelected()
{
    SectionEntry entry;
    // A missing selection is mentioned in the label alone, without the Report used for a sound
    // that fails to play.
    if (!SelectedEntry(SoundLst, &entry)) {
        PlayInfo->setText(QStringLiteral("Select a wave sound to play."));
        return;
    }
    const QString file = EntryFile(entry, QStringLiteral(".wav"));
    // An empty path means the build refuses the row, and RowRefusal supplies the cause. Otherwise
    // PlayWave is tried and its answer is used as the reason; an empty reason means that the sound
    // is playing.
    const QString reason =
        file.isEmpty() ? QStringLiteral("%1 is not played: the build refuses its row, as %2.")
                             .arg(entry.name, RowRefusal(entry))
                       : m_tools.PlayWave(file);
    if (reason.isEmpty()) {
        PlayInfo->setText(QStringLiteral("Playing %1").arg(entry.name));
        return;
    }
    PlayInfo->setText(reason);
    Report(reason);
}

void EdtSound::ShowWave()
{
    SectionEntry entry;
    QString reason;
    if (SelectedEntry(SoundLst, &entry)) {
        const QString path = ExistingPath(EntryFile(entry, QStringLiteral(".wav")));
        // A failed read fills reason and falls through to the clearing below, so the wave of the
        // sound selected before does not stay on screen.
        if (const auto sound = ReadSoundForWave(path, &reason)) {
            WavePic->setPixmap(QPixmap::fromImage(DrawSoundWave(sound->samples, WaveSize)));
            WavePic->setToolTip(QStringLiteral("The wave of %1: %2 samples at %3 Hz")
                                    .arg(entry.name)
                                    .arg(sound->samples.size())
                                    .arg(sound->rate));
            return;
        }
    }
    WavePic->setPixmap(QPixmap());
    // With nothing selected the reason is still empty and the general text returns. After a failed
    // read the tool tip tells why there is no wave.
    WavePic->setToolTip(reason.isEmpty() ? QStringLiteral("The wave of the selected sound")
                                         : reason);
}

} // namespace winzarv
