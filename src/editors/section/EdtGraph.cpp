/*
 * Builds the editor window of the GRAPHICS section: the entry list with an offset preview on one
 * side, and a browser of outside bitmaps to copy in or out. A chosen drive goes to the directory
 * list, whose pathChanged signal then sets the file list and the drive box, so the directory list
 * leads the other two. OutsideFile reads the choice from the file list for the preview, the
 * painting, the deletion and the import. Import copies a file over the entry's bitmap and changes
 * the entry; export only writes to the directory shown and leaves the section as it is.
 */
#include "editors/section/EdtGraph.h"

#include "editors/section/OffsetFrame.h"
#include "editors/section/SectionControls.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "shared/directive/Identification.h"
#include "shared/services/Services.h"
#include "shared/ui/DirListBox.h"
#include "shared/ui/DriveListBox.h"
#include "shared/ui/FileListBox.h"
#include "shared/ui/IdentBox.h"
#include "shared/ui/OffsetPreview.h"
#include "shared/ui/PictureBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace winzarv {

// The order of the three preset captions matches the numbers in PresetOffsets: None is 0, Normal
// is 1 and Face is 2. Each control made here has the window as its parent, which deletes it.
EdtGraph::EdtGraph(Services& services, const EditorContext& context, QWidget* parent)
    : SectionEditor(services, context, QStringLiteral("GRAPHICS"), RowForm::Full, parent),
      FrameOfs(new OffsetFrame(
          QStringLiteral("Picture Offset"),
          {QStringLiteral("None"), QStringLiteral("Normal"), QStringLiteral("Face")}, this)),
      ImportDrive(new DriveListBox(this)), ImportDirec(new DirListBox(this)),
      ImportFile(new FileListBox(this))
{
    setObjectName(QStringLiteral("EdtGraph"));
    setWindowTitle(QStringLiteral("Graphic"));
    const PictureParts parts = MakePictureParts(
        QStringLiteral("GrphLst"), QStringLiteral("GraphPic"), QStringLiteral("Identify"));
    GrphLst = parts.list;
    Ident = parts.ident;
    ERepeat = parts.repeat;
    GraphPic = parts.picture;
    ImportDrive->setObjectName(QStringLiteral("ImportDrive"));
    ImportDirec->setObjectName(QStringLiteral("ImportDirec"));
    ImportFile->setObjectName(QStringLiteral("ImportFile"));
    // Only bitmaps are listed, because import and export both copy to a .bmp name without
    // converting anything.
    ImportFile->setPattern(QStringLiteral("*.bmp"));
    // The arrows follow the layout: the outside files stand to the right of these buttons, so
    // "<---" copies into the section and "--->" out of it.
    QPushButton* replace = MakeButton(QStringLiteral("CmdReplace"), QStringLiteral("<---"));
    QPushButton* exportButton = MakeButton(QStringLiteral("CmdExport"), QStringLiteral("--->"));

    const OffsetPictureParts shown = MakeOffsetPicture(
        parts, FrameOfs, QStringLiteral("Picture"), QStringLiteral("the picture file"));
    QGroupBox* picFrame = shown.frame;
    picFrame->setObjectName(QStringLiteral("PicFrame"));
    Preview = shown.preview;
    Preview->setObjectName(QStringLiteral("GraphPreview"));
    // Room for a full screen picture (320 by 200).
    picFrame->setMinimumSize(420, 260);

    auto* frameExtern = new QGroupBox(this);
    frameExtern->setObjectName(QStringLiteral("FrameExtern"));
    auto* externLayout = new QGridLayout(frameExtern);
    externLayout->addWidget(ImportDrive, 0, 0, 1, 2);
    externLayout->addWidget(ImportDirec, 1, 0);
    externLayout->addWidget(ImportFile, 1, 1);
    auto* copyButtons = new QVBoxLayout;
    copyButtons->addWidget(replace);
    copyButtons->addWidget(exportButton);
    copyButtons->addStretch();

    QHBoxLayout* buttons = PictureButtonRow(parts, shown.crop);
    auto* copyRow = new QHBoxLayout;
    copyRow->addLayout(copyButtons);
    copyRow->addWidget(frameExtern, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(picFrame);
    right->addWidget(FrameOfs);
    right->addWidget(ERepeat);
    right->addLayout(copyRow, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(Ident);
    left->addWidget(GrphLst, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    resize(900, 700);

    ConnectPictureParts(
        parts, [this] { ShowOffsetPictureEntry(); }, PictureWithOffsetsVariant(), false);
    connect(FrameOfs, &OffsetFrame::presetClicked, this, &EdtGraph::PresetOffsets);
    connect(replace, &QPushButton::clicked, this, &EdtGraph::ImportBitmap);
    connect(exportButton, &QPushButton::clicked, this, &EdtGraph::ExportBitmap);
    // A drive that cannot be read shows the directory list's drive again.
    connect(ImportDrive, &DriveListBox::driveChosen, this, [this](const QString& drive) {
        if (!ImportDirec->setPath(drive))
            ImportDrive->showDriveOf(ImportDirec->path());
    });
    // The one place that keeps the file list and the drive box in step with the directory,
    // whatever changed it. It is connected before the setPath call further down, so that the first
    // directory goes this way too.
    connect(ImportDirec, &DirListBox::pathChanged, this, [this](const QString& path) {
        ImportFile->setPath(path);
        ImportDrive->showDriveOf(path);
    });
    // A double click sends a click first, so the file is already shown when the paint program is
    // started on it.
    connect(ImportFile, &QListWidget::itemClicked, this, &EdtGraph::PreviewOutsideFile);
    connect(ImportFile, &QListWidget::itemDoubleClicked, this, [this] {
        // The paint program gets the outside file itself, not a copy in the data directory.
        if (!OutsideFile().isEmpty())
            m_tools.RunEditBmp(OutsideFile());
    });
    connect(ImportFile, &FileListBox::deletePressed, this, [this] {
        if (OutsideFile().isEmpty())
            return;
        AskDeleteFile(m_services.messages, OutsideFile());
        // The list is read again whatever the user answered, so it shows what is on the disk.
        ImportFile->refresh();
    });
    // A new name or identification forgets the outside file chosen.
    connect(Ident, &QComboBox::editTextChanged, ImportFile, &QListWidget::clearSelection);
    // editTextChanged stays silent when the user picks the row already shown, while activated is
    // sent then too.
    connect(Ident, &QComboBox::activated, ImportFile, &QListWidget::clearSelection);

    // The outside lists start in the user's home directory: the program's
    // own run directory holds nothing a user picks.
    ImportDirec->setPath(QDir::homePath());
    // Loading comes last, when every control exists and is connected. The base constructor could
    // not do it, as LoadIdentRows would not yet reach this class there.
    EditorLoad();
}

// The rows come from the shared table of graphics patterns, so a new identification is added there
// and not here.
void EdtGraph::LoadIdentRows()
{
    for (const IdentPattern& row : GraphicsIdentPatterns())
        AddIdentRow(Ident, QLatin1String(row.pattern), QLatin1String(row.info));
    Ident->setCurrentIndex(0);
}

// Puts a preset on the scroll bars of the offset frame; the entry itself is not changed here. Any
// number other than 0 and 1 counts as Face.
void EdtGraph::PresetOffsets(int preset)
{
    // The size is that of the picture now in GraphPic, which can be an outside file after
    // PreviewOutsideFile.
    const QSize size = PictureSizeInPixels(GraphPic);
    if (preset == 0)
        FrameOfs->SetOffsets(0, 0);
    else if (preset == 1)
        FrameOfs->SetOffsets(size.width() / 2, size.height() - 5);
    else
        FrameOfs->SetOffsets(0, -2);
}

// An empty result means that no file is chosen. The empty name must not be joined to the path, or
// the directory alone would pass for a chosen file in the callers' isEmpty() tests.
QString EdtGraph::OutsideFile() const
{
    const QString file = ImportFile->fileName();
    return file.isEmpty() ? QString() : PathJoin(ImportFile->path(), file);
}

// The outside file takes the place of the entry's picture in GraphPic, but the selected row of
// GrphLst stays, so an import still knows its target.
void EdtGraph::PreviewOutsideFile()
{
    QString error;
    ShowPicture(GraphPic, m_shownFile, OutsideFile(), &error);
    if (!error.isEmpty())
        Report(error);
}

// True means that the caller may write: either there is no such file, and no question is asked, or
// the user answered OK. Every other answer counts as a refusal.
bool EdtGraph::ConfirmOverwrite(const QString& target)
{
    if (!FileExists(target))
        return true;
    return m_services.messages.show(
               {QStringLiteral("Overwrite file ") + target + QStringLiteral(" ?"),
                QStringLiteral("Warning"), MessageIcon::Stop, MessageButtons::OkCancel,
                MessageAnswer::Cancel}) == MessageAnswer::Ok;
}

// Copies the chosen outside file to the selected entry's bitmap and then updates the entry.
// Without a selected entry or an existing outside file it does nothing and shows no message.
void EdtGraph::ImportBitmap()
{
    SectionEntry entry;
    int row = -1;
    if (!SelectedEntry(GrphLst, &entry, &row))
        return;
    const QString source = OutsideFile();
    if (source.isEmpty() || !FileExists(source))
        return;
    const QString target = EntryFile(entry, QStringLiteral(".bmp"));
    // EntryFile gives no path for a row that the build refuses; the message takes the reason from
    // RowRefusal.
    if (target.isEmpty()) {
        Report(QStringLiteral("%1 is not changed: the build refuses its row, as %2.")
                   .arg(entry.name, RowRefusal(entry)));
        return;
    }
    if (ConfirmOverwrite(target)) {
        QString error;
        // A failed copy returns before the entry is touched, so a repeat mark is not removed for a
        // picture that never arrived.
        if (!CopyFileReplacing(source, target, &error, m_context.dataDirectory)) {
            Report(error);
            return;
        }
    }
    // The entry now has a picture of its own.
    entry.repeat = false;
    // entry is a local copy, so the cleared repeat mark reaches the list only through this call.
    ChangeEntry(GrphLst, row, entry, QStringLiteral("Import %1").arg(entry.name));
}

// Copies the selected entry's bitmap into the directory shown in the file list. No outside file
// has to be chosen, since only the list's path is used.
void EdtGraph::ExportBitmap()
{
    SectionEntry entry;
    if (!SelectedEntry(GrphLst, &entry))
        return;
    const QString source = EntryFile(entry, QStringLiteral(".bmp"));
    if (source.isEmpty())
        return;
    if (!FileExists(source)) {
        Report(QStringLiteral("File ") + source + QStringLiteral(" Does not exist"));
        return;
    }
    // The target is named after fileOrName() of the entry: for TITLEPIC it is TITLEPIC.bmp in the
    // shown directory.
    const QString target =
        PathJoin(ImportFile->path(), entry.fileOrName() + QStringLiteral(".bmp"));
    if (!ConfirmOverwrite(target))
        return;
    QString error;
    if (!CopyFileReplacing(source, target, &error))
        Report(error);
    // Runs after a failed copy too, so the list follows the disk in both cases.
    ImportFile->refresh();
}

} // namespace winzarv
