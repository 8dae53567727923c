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

namespace winzarv {

namespace {

QLabel* MakeTitle(const QString& name, const QString& caption, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

void AppendReversed(QStringList* rows, const QListWidget* list)
{
    for (int i = list->count() - 1; i >= 0; --i)
        rows->append(list->item(i)->text());
}

} // namespace

EdtSound::EdtSound(Services& services, QWidget* parent)
    : SectionEditor(services, QStringLiteral("SOUNDS"), 5, parent),
      PcLst(new SectionListWidget(QStringLiteral("PcLst"), this)),
      SoundLst(new SectionListWidget(QStringLiteral("SoundLst"), this)),
      MusLst(new SectionListWidget(QStringLiteral("MusLst"), this)),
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

    connect(PcLst, &QListWidget::itemSelectionChanged, this,
            [this] { IdentifySelected(PcLst, Ident); });
    connect(SoundLst, &QListWidget::itemSelectionChanged, this,
            [this] { IdentifySelected(SoundLst, Ident); });
    connect(PcLst, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_tools.RunEditText(EntryPath(item->text(), QStringLiteral(".txt")));
    });
    connect(SoundLst, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_tools.PlayWave(EntryPath(item->text(), QStringLiteral(".wav")));
    });
    connect(MusLst, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { PlayMusic(item->text()); });
    connect(PcLst, &SectionListWidget::deletePressed, this,
            [this] { ForgetEntry(PcLst, QStringLiteral(".TXT")); });
    connect(SoundLst, &SectionListWidget::deletePressed, this,
            [this] { ForgetEntry(SoundLst, QStringLiteral(".WAV")); });
    connect(MusLst, &SectionListWidget::deletePressed, this,
            [this] { ForgetEntry(MusLst, QStringLiteral(".MUS")); });
    connect(exitButton, &QPushButton::clicked, this, &EdtSound::reject);
}

QListWidget* EdtSound::sectionList() const
{
    return SoundLst;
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

// The section comes in one list; the PC speaker sounds and the musics are
// moved out of it, walking from the last row up (so those two lists show
// their rows in reverse file order and the gathering on save restores it).
void EdtSound::AfterLoad()
{
    for (int i = SoundLst->count() - 1; i >= 0; --i) {
        const QString row = SoundLst->item(i)->text();
        QListWidget* target = nullptr;
        if (row.startsWith(QLatin1String("DP")))
            target = PcLst;
        else if (row.startsWith(QLatin1String("D_")) || row.startsWith(QLatin1String("MUS")))
            target = MusLst;
        if (target) {
            target->addItem(row);
            delete SoundLst->takeItem(i);
        }
    }
    for (QListWidget* list :
         {static_cast<QListWidget*>(SoundLst), static_cast<QListWidget*>(MusLst),
          static_cast<QListWidget*>(PcLst)}) {
        if (list->count() > 0)
            list->setCurrentRow(0);
    }
}

QStringList EdtSound::RowsToSave() const
{
    QStringList rows;
    for (int i = 0; i < SoundLst->count(); ++i)
        rows.append(SoundLst->item(i)->text());
    AppendReversed(&rows, MusLst);
    AppendReversed(&rows, PcLst);
    return rows;
}

void EdtSound::NewEntry(int command)
{
    NewEntryVariant variant;
    variant.nameFirst = true;
    QComboBox* box = Ident;
    QListWidget* list = SoundLst;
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
    NewEntryFromFile(list, box, variant);
}

void EdtSound::MusToMidi()
{
    DirectiveEntry entry;
    if (SelectedEntry(MusLst, &entry))
        m_tools.RunMus2Midi(WorkPath(entry.file + QStringLiteral(".mus")));
}

void EdtSound::PlayMusic(const QString& row)
{
    const DirectiveEntry entry = ParseEntryLine(row);
    const QString midi = WorkPath(entry.file + QStringLiteral(".mid"));
    if (FileExists(midi)) {
        m_tools.RunPlayMidi(midi);
        return;
    }
    m_services.messages.show(
        {QStringLiteral("MUS file ") + entry.file + QStringLiteral(" must be converted to MIDI"),
         QStringLiteral("WinZarv"), MessageIcon::None, MessageButtons::Ok, MessageAnswer::Ok});
}

QString EdtSound::EntryPath(const QString& row, const QString& ext) const
{
    return WorkPath(ParseEntryLine(row).file + ext);
}

} // namespace winzarv
