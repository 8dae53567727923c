#include "editors/section/EdtSound.h"

#include "editors/section/SectionControls.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "shared/services/Services.h"
#include "shared/ui/IdentBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>

namespace winzarv {

namespace {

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
        setSourceModel(model);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override
    {
        return KindOf(m_model->entry(row).name) == m_kind;
    }

private:
    SectionModel* m_model;
    SoundKind m_kind;
};

} // namespace

EdtSound::EdtSound(Services& services, const EditorContext& context, QWidget* parent)
    : SectionEditor(services, context, QStringLiteral("SOUNDS"), RowForm::NameAndFile, parent),
      PcLst(MakeList(QStringLiteral("PcLst"), QStringLiteral("*.txt"),
                     new SoundKindFilter(model(), SoundKind::PcSpeaker, this))),
      SoundLst(MakeList(QStringLiteral("SoundLst"), QStringLiteral("*.wav"),
                        new SoundKindFilter(model(), SoundKind::Wave, this))),
      MusLst(MakeList(QStringLiteral("MusLst"), QStringLiteral("*.mus"),
                      new SoundKindFilter(model(), SoundKind::Music, this))),
      Ident(MakeIdentBox(QStringLiteral("Ident"), this)),
      MusicIdent(MakeIdentBox(QStringLiteral("MusicIdent"), this))
{
    setObjectName(QStringLiteral("EdtSound"));
    setWindowTitle(QStringLiteral("Edit Sounds"));
    MakeFilteredNameBox(Ident);
    MakeFilteredNameBox(MusicIdent);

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
    resize(720, 380);

    connect(PcLst->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { IdentifySelected(PcLst, Ident); });
    connect(SoundLst->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { IdentifySelected(SoundLst, Ident); });
    connect(PcLst, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        m_tools.RunEditText(EntryPath(PcLst, index, QStringLiteral(".txt")));
    });
    connect(SoundLst, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        m_tools.PlayWave(EntryPath(SoundLst, index, QStringLiteral(".wav")));
    });
    connect(MusLst, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        PlayMusic(model()->entry(MusLst->entryRowOf(index)));
    });
    connect(PcLst, &SectionListView::deletePressed, this,
            [this] { ForgetEntry(PcLst, QStringLiteral(".TXT")); });
    connect(SoundLst, &SectionListView::deletePressed, this,
            [this] { ForgetEntry(SoundLst, QStringLiteral(".WAV")); });
    connect(MusLst, &SectionListView::deletePressed, this,
            [this] { ForgetEntry(MusLst, QStringLiteral(".MUS")); });
    connect(exitButton, &QPushButton::clicked, this, &EdtSound::reject);
    EditorLoad();
}

void EdtSound::LoadIdentRows()
{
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
        if (list->model()->rowCount() > 0) {
            list->selectEntryRow(-1);
            list->selectEntryRow(list->entryRowOf(list->model()->index(0, 0)));
        }
    }
}

void EdtSound::NewEntry(int command)
{
    NewEntryVariant variant;
    QComboBox* box = Ident;
    SectionListView* list = SoundLst;
    switch (command) {
    case 0:
        variant.pattern = QStringLiteral("*.txt");
        variant.nameCheck = [](const QString& name) {
            return name.startsWith(QLatin1String("DP"));
        };
        list = PcLst;
        break;
    case 1:
        variant.pattern = QStringLiteral("*.wav");
        variant.nameCheck = [](const QString& name) {
            return !name.startsWith(QLatin1String("DP"));
        };
        break;
    case 2:
        variant.pattern = QStringLiteral("*.mus");
        box = MusicIdent;
        list = MusLst;
        break;
    default:
        variant.pattern = QStringLiteral("*.mid");
        variant.convertMidi = true;
        box = MusicIdent;
        list = MusLst;
        break;
    }
    NewEntryFromFile(list, box, QString(), variant);
}

void EdtSound::MusToMidi()
{
    SectionEntry entry;
    if (SelectedEntry(MusLst, &entry))
        m_tools.RunMus2Midi(WorkPath(entry.fileOrName() + QStringLiteral(".mus")));
}

void EdtSound::PlayMusic(const SectionEntry& entry)
{
    const QString midi = WorkPath(entry.fileOrName() + QStringLiteral(".mid"));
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
    return WorkPath(model()->entry(list->entryRowOf(index)).fileOrName() + ext);
}

} // namespace winzarv
