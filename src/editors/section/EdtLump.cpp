#include "editors/section/EdtLump.h"

#include "editors/section/SectionControls.h"
#include "platform/AtomicFile.h"
#include "platform/FileOps.h"
#include "platform/WholeFile.h"
#include "shared/directive/SectionModel.h"
#include "shared/services/Chooser.h"
#include "shared/services/Services.h"
#include "shared/ui/IdentBox.h"

#include <cstring>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QPushButton>

namespace winzarv {

EdtLump::EdtLump(Services& services, const EditorContext& context, QWidget* parent)
    : SectionEditor(services, context, QStringLiteral("LUMPS"), RowForm::NameOnly, parent),
      LumpLst(MakeList(QStringLiteral("LumpLst"), QStringLiteral("*.lmp"))),
      Ident(MakeIdentBox(QStringLiteral("Ident"), this))
{
    setObjectName(QStringLiteral("EdtLump"));
    setWindowTitle(QStringLiteral("Edit Lumps"));
    MakeFilteredNameBox(Ident);
    Ident->setEditText(QStringLiteral("HELP"));

    QPushButton* edit = MakeButton(QStringLiteral("CmdEdit"), QStringLiteral("Edit"));
    QPushButton* newLump = MakeButton(QStringLiteral("CmdNewLump"), QStringLiteral("New Lump"));
    QPushButton* replace = MakeReplaceButton({LumpLst}, [this] { return LumpLst; });
    ClickablePicture* forget = MakeForget();
    QPushButton* exitButton = MakeButton(QStringLiteral("Exit"), QStringLiteral("Done"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(Ident, 0, 0);
    layout->addWidget(LumpLst, 1, 0, 5, 1);
    layout->addWidget(edit, 1, 1);
    layout->addWidget(newLump, 2, 1);
    layout->addWidget(replace, 3, 1);
    layout->addWidget(forget, 4, 1, Qt::AlignCenter);
    layout->addWidget(exitButton, 5, 1, Qt::AlignBottom);
    layout->setColumnStretch(0, 1);
    resize(420, 340);

    connect(LumpLst->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { IdentifySelected(LumpLst, Ident); });
    connect(LumpLst, &QAbstractItemView::doubleClicked, this, &EdtLump::Edit);
    connect(LumpLst, &SectionListView::deletePressed, this,
            [this] { ForgetEntry(LumpLst, QStringLiteral(".LMP")); });
    connect(forget, &ClickablePicture::clicked, this,
            [this] { ForgetEntry(LumpLst, QStringLiteral(".LMP")); });
    connect(edit, &QPushButton::clicked, this, &EdtLump::Edit);
    connect(newLump, &QPushButton::clicked, this, &EdtLump::NewLump);
    AcceptFileDrops(LumpLst, [](const QString&) {
        NewEntryVariant variant;
        variant.pattern = QStringLiteral("*.lmp");
        variant.selectNewRow = true;
        return variant;
    });
    connect(exitButton, &QPushButton::clicked, this, &EdtLump::reject);
    EditorLoad();
}

void EdtLump::LoadIdentRows()
{
    static const char* const rows[][2] = {
        {"PLAYPAL", "Color palette"},
        {"COLORMAP", "Mapping of colors"},
        {"DEMO#", "Game Demo"},
        {"DMXGUS", "GUS sound card INI"},
        {"GENMIDI", "MIDI config."},
        {"ENDOOM", "End Screen of DOOM"},
        {"ENDTEXT", "End Screen of Heretic"},
        {"LOADING", "First Screen of Heretic"},
        {"AUTOPAGE", "table (HT)"},
        {"SNDCURVE", "Sound mapping (HT)"},
        {"TINTTAB", "table (HT)"},
        {"#######", "Unknown lump"},
    };
    // The box keeps the text it was made with ("HELP") until an entry is
    // identified: adding the first row must not select it.
    const QString text = Ident->currentText();
    for (const auto& row : rows)
        AddIdentRow(Ident, QLatin1String(row[0]), QLatin1String(row[1]));
    Ident->setCurrentIndex(-1);
    Ident->setEditText(text);
}

void EdtLump::Edit()
{
    SectionEntry entry;
    if (!SelectedEntry(LumpLst, &entry))
        return;
    IdentifyEntry(Ident, entry.name);
    const QString path = EntryFile(entry, QStringLiteral(".lmp"));
    if (path.isEmpty())
        return;
    const QString& name = entry.name;
    if (name == QLatin1String("ENDTEXT") || name == QLatin1String("LOADING") ||
        name == QLatin1String("AUTOPAGE")) {
        m_tools.RunEditTed(path);
    } else if (name == QLatin1String("DMXGUS")) {
        OpenDmxGus(path, EntryFile(entry, QStringLiteral(".txt")));
    }
}

// DMXGUS holds the GUS patch table as text lines ended by line feeds; the
// text editor gets it with CR LF line ends. Bytes after the last line feed
// are not a complete line and are left out.
void EdtLump::OpenDmxGus(const QString& lumpPath, const QString& textPath)
{
    const QString found = ExistingPath(lumpPath);
    QByteArray bytes;
    if (const int code = ReadFileBytes(found.isEmpty() ? lumpPath : found, &bytes); code != 0) {
        Report(QStringLiteral("Cannot read %1: %2")
                   .arg(lumpPath, QString::fromLocal8Bit(std::strerror(code))));
        return;
    }
    QByteArray text;
    qsizetype start = 0;
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n', start)) {
        text += bytes.mid(start, end - start) + "\r\n";
        start = end + 1;
    }
    const QString outPath = PathForWrite(textPath);
    QString error;
    if (!AtomicFile::write(outPath, text, &error)) {
        Report(error);
        return;
    }
    m_tools.RunEditText(outPath);
}

// A new lump's data is the entry name + ".lmp": the chosen lump is copied
// under the entry's name, so that MYPAL.LMP chosen for PLAYPAL becomes
// PLAYPAL's data; a name another row has already gets a file of its own
// ("PLAYPAL = PLAYPAL~2"). The name is checked before a file is chosen.
void EdtLump::NewLump()
{
    const QString name = GetEntryName(Ident, m_services.messages);
    if (name.isEmpty())
        return;
    if (name.contains(QLatin1Char('/'))) {
        Report(QStringLiteral("The name %1 cannot be a file name").arg(name));
        return;
    }
    const QString source =
        AskFile(m_services.chooser, QStringLiteral("."), QStringLiteral("*.lmp"), true);
    if (!FileExists(source))
        return;
    SectionEntry entry = NewEntry(name);
    // The name itself, or, when a row already keeps its data there, NAME~2,
    // NAME~3... as the tool names the files of repeated names.
    const QString part = FreeFilePart(entry.name, QStringLiteral(".LMP"), -1);
    QString error;
    if (!CopyFileReplacing(source, WorkPath(part + QStringLiteral(".LMP")), &error,
                           m_context.dataDirectory)) {
        Report(error);
        return;
    }
    if (part != entry.name)
        entry.file = part;
    AddEntry(LumpLst, entry, true, QStringLiteral("New %1").arg(entry.name));
}

} // namespace winzarv
