// The parts the picture editors of a section share: the list, picture and
// buttons, the picture of the selected entry, its offsets on the scroll bars
// and in the zoomable preview, and Crop.

#include "editors/section/SectionEditor.h"

#include "editors/section/OffsetFrame.h"
#include "editors/section/SectionControls.h"
#include "platform/AtomicFile.h"
#include "platform/FileOps.h"
#include "platform/WholeFile.h"
#include "shared/ui/IdentBox.h"
#include "shared/ui/OffsetPreview.h"
#include "shared/ui/PictureBox.h"
#include "wad/PictureFile.h"
#include "wad/PictureFileCrop.h"
#include "wad/PngFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

namespace winzarv {

// Finds the file of the selected entry and hands it to ShowPicture together with m_shownFile, the
// member that ShowPreview, CropSelected and ChangeOffsets later work from. It therefore has to run
// before them for a newly selected entry. With nothing selected, the label and m_shownFile stay as
// they are.
void SectionEditor::ShowEntryPicture(SectionListView* list, QLabel* picture)
{
    SectionEntry entry;
    if (!SelectedEntry(list, &entry))
        return;
    const QString file = entry.fileOrName();
    // A repeat row has no picture of its own: its path stays empty, which also skips the search
    // for a PNG below.
    QString path = entry.repeat ? QString() : EntryFile(entry, QStringLiteral(".bmp"));
    // Without a bitmap, the PNG file of a picture extracted as PNG, or the
    // PNG lump a row names with its extension.
    if (!path.isEmpty() && !FileExists(ExistingPath(path))) {
        // An entry whose file is TITLE is looked up as TITLE.png, while one named title.PNG is
        // taken as it stands and gets no second extension.
        const QString png = WorkPath(file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)
                                         ? file
                                         : file + QStringLiteral(".png"));
        // The PNG replaces the path only when it exists. Otherwise the .bmp path goes on to
        // ShowPicture, although no such file was found.
        if (FileExists(ExistingPath(png)))
            path = png;
    }
    QString error;
    ShowPicture(picture, m_shownFile, path, &error);
    if (!error.isEmpty())
        Report(error);
}

// Sets only the bars for which the row has a value. With NoOffset the bar keeps the number it
// showed before, and ShowPreview falls back on that same number, so frame and preview agree.
void SectionEditor::ShowRowOffsets(const SectionEntry& entry, OffsetFrame* frame)
{
    if (entry.x != NoOffset)
        frame->SetOfsX->setValue(entry.x);
    if (entry.y != NoOffset)
        frame->SetOfsY->setValue(entry.y);
}

// Writes both numbers of the frame into the row, so an entry that had no offsets has them
// afterwards. Equal values add no undo step, as ChangeEntry, reached through ChangeOffsets,
// returns when no field differs.
void SectionEditor::ApplyOffsets(SectionListView* list, const OffsetFrame* frame)
{
    SectionEntry entry;
    int row = -1;
    if (!SelectedEntry(list, &entry, &row))
        return;
    entry.x = frame->X();
    entry.y = frame->Y();
    ChangeOffsets(list, row, entry, QStringLiteral("Apply offsets"));
}

// New rows start at 0, 0 instead of NoOffset, so selecting one makes ShowRowOffsets set both bars
// to 0 and not leave the numbers of the entry shown before.
SectionEditor::NewEntryVariant SectionEditor::PictureWithOffsetsVariant()
{
    NewEntryVariant variant;
    variant.pattern = PictureFilePattern();
    variant.noFileMakesRepeat = true;
    variant.x = 0;
    variant.y = 0;
    variant.selectNewRow = true;
    return variant;
}

void SectionEditor::NewPictureWithOffsets(SectionListView* list, QComboBox* nameBox)
{
    NewEntryFromFile(list, nameBox, QString(), PictureWithOffsetsVariant());
}

// Only makes the controls. ConnectPictureParts gives most of them their behaviour, and
// PictureButtonRow lays out the buttons, so an editor calls this one first.
SectionEditor::PictureParts SectionEditor::MakePictureParts(const QString& list,
                                                            const QString& picture,
                                                            const QString& identCaption)
{
    PictureParts parts;
    parts.list = MakeList(list, PictureFilePattern());
    parts.ident = MakeIdentBox(QStringLiteral("Ident"), this);
    MakeFilteredNameBox(parts.ident);
    parts.repeat = new QCheckBox(QStringLiteral("Repeat previous entry"), this);
    parts.repeat->setObjectName(QStringLiteral("ERepeat"));
    parts.picture = new ClickablePicture(picture, this);
    parts.identButton = MakeButton(QStringLiteral("CmdIdent"), identCaption);
    parts.newButton = MakeButton(QStringLiteral("CmdNew"), QStringLiteral("New"));
    // The lambda captures this copy of the pointer by value, because the local parts is gone by
    // the time the button is used.
    SectionListView* shown = parts.list;
    parts.replaceButton = MakeReplaceButton({shown}, [shown] { return shown; });
    parts.saveButton = MakeButton(QStringLiteral("CmdSave"), QStringLiteral("Save"));
    parts.exitButton = MakeButton(QStringLiteral("Exit"), QStringLiteral("Done"));
    parts.forget = MakeForget();
    return parts;
}

// Connects the parts of MakePictureParts. The callback show runs at every change of the selection,
// and the undo steps depend on that: they clear the selection and set it again to have the
// controls show the changed entry.
void SectionEditor::ConnectPictureParts(const PictureParts& parts,
                                        const std::function<void()>& show,
                                        const NewEntryVariant& newVariant, bool paintOnClick)
{
    SectionListView* list = parts.list;
    QComboBox* ident = parts.ident;
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [show] { show(); });
    connect(list, &QAbstractItemView::doubleClicked, this, [this, list, ident, show] {
        show();
        IdentifySelected(list, ident);
    });
    connect(parts.identButton, &QPushButton::clicked, this,
            [this, list, ident] { IdentifySelected(list, ident); });
    // The Delete key in the list and a click on the forget picture take the same way. ForgetEntry
    // asks before the file goes too, and removes the row even when the answer is Cancel.
    connect(list, &SectionListView::deletePressed, this,
            [this, list] { ForgetEntry(list, QStringLiteral(".BMP")); });
    connect(parts.forget, &ClickablePicture::clicked, this,
            [this, list] { ForgetEntry(list, QStringLiteral(".BMP")); });
    QComboBox* nameBox = parts.ident;
    connect(parts.newButton, &QPushButton::clicked, this, [this, list, nameBox, newVariant] {
        NewEntryFromFile(list, nameBox, QString(), newVariant);
    });
    // Every dropped file gets the same variant as the New button, whatever its path.
    AcceptFileDrops(list, [newVariant](const QString&) { return newVariant; });
    connect(parts.saveButton, &QPushButton::clicked, this, &SectionEditor::SaveEditor);
    // The signal is clicked and not toggled, since ShowOffsetPictureEntry calls setChecked() for
    // each entry it shows. With toggled, merely selecting a row could run SetRepeatMark.
    connect(parts.repeat, &QCheckBox::clicked, this,
            [this, list](bool on) { SetRepeatMark(list, on); });
    // m_shownFile is read when the click comes, not when the connection is made, so the paint
    // program gets the picture shown at that moment.
    const auto paint = [this] { m_tools.RunEditBmp(m_shownFile); };
    if (paintOnClick)
        connect(parts.picture, &ClickablePicture::clicked, this, paint);
    else
        connect(parts.picture, &ClickablePicture::doubleClicked, this, paint);
    connect(parts.exitButton, &QPushButton::clicked, this, &SectionEditor::reject);
}

// Keeps parts in m_previewParts and, through MakeOffsetPreview, the list and the frame in members
// as well. ShowOffsetPictureEntry and CropSelected read those members, so this must run before
// either, and an editor holds one such preview at a time.
SectionEditor::OffsetPictureParts SectionEditor::MakeOffsetPicture(const PictureParts& parts,
                                                                   OffsetFrame* offsets,
                                                                   const QString& title,
                                                                   const QString& what)
{
    OffsetPictureParts made;
    m_previewParts = parts;
    made.frame = new QGroupBox(title, this);
    auto* frameLayout = new QHBoxLayout(made.frame);
    frameLayout->addWidget(parts.picture, 0, Qt::AlignLeft | Qt::AlignTop);
    parts.picture->setFixedSize(64, 64);
    made.preview = MakeOffsetPreview(parts.list, offsets);
    frameLayout->addWidget(made.preview, 1);
    made.frame->setMinimumSize(360, 260);
    made.crop = MakeButton(QStringLiteral("CmdCrop"), QStringLiteral("&Crop"));
    made.crop->setToolTip(QStringLiteral("Cut the transparent border off %1, moving its offsets "
                                         "so that it stands where it stood")
                              .arg(what));
    SectionListView* list = parts.list;
    connect(offsets->CmdApply, &QPushButton::clicked, this,
            [this, list, offsets] { ApplyOffsets(list, offsets); });
    connect(made.crop, &QPushButton::clicked, this, &SectionEditor::CropSelected);
    return made;
}

// The order counts here. The bars are set first, because ShowPreview takes a missing offset from
// them, and ShowEntryPicture comes before ShowPreview, which reads the file from m_shownFile. With
// nothing selected it returns false and leaves shown untouched; shown may be null.
bool SectionEditor::ShowOffsetPictureEntry(SectionEntry* shown)
{
    SectionEntry entry;
    if (!SelectedEntry(m_previewParts.list, &entry))
        return false;
    ShowRowOffsets(entry, m_previewFrame);
    m_previewParts.repeat->setChecked(entry.repeat);
    ShowEntryPicture(m_previewParts.list, m_previewParts.picture);
    ShowPreview(entry);
    IdentifyEntry(m_previewParts.ident, entry.name);
    if (shown)
        *shown = entry;
    return true;
}

// The layout comes back without a parent, so the caller has to add it to a layout of its own.
QHBoxLayout* SectionEditor::PictureButtonRow(const PictureParts& parts, QPushButton* crop)
{
    auto* buttons = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{parts.identButton, parts.newButton, parts.replaceButton,
                                         parts.forget, crop, parts.saveButton, parts.exitButton})
        buttons->addWidget(w);
    return buttons;
}

// Ties the scroll bars and the preview together in both directions. Bars that move set the point
// in the preview, and a point that moves sets the bars; m_barsFromPreview keeps the second from
// starting the first again.
OffsetPreview* SectionEditor::MakeOffsetPreview(SectionListView* list, OffsetFrame* frame)
{
    auto* preview = new OffsetPreview(this);
    preview->setToolTip(QStringLiteral("The picture with its offset point: drag the crosshair or "
                                       "type the offsets to move it (Ctrl+wheel, + and - zoom)"));
    m_preview = preview;
    m_previewList = list;
    m_previewFrame = frame;
    // While the preview itself moves the bars, this must do nothing: a signal from the first bar
    // could otherwise hand back the new X with the old Y.
    const auto barsMoved = [this] {
        if (!m_barsFromPreview)
            m_preview->setOffsets(QPoint(m_previewFrame->X(), m_previewFrame->Y()));
    };
    connect(frame->SetOfsX, &QScrollBar::valueChanged, this, barsMoved);
    connect(frame->SetOfsY, &QScrollBar::valueChanged, this, barsMoved);
    // The bars follow at every step, but the row changes here only outside a drag, as with the
    // keyboard. During a drag eventFilter applies the offsets once, at the release.
    connect(preview, &OffsetPreview::offsetsChanged, this, [this](QPoint offsets) {
        m_barsFromPreview = true;
        m_previewFrame->SetOffsets(offsets.x(), offsets.y());
        m_barsFromPreview = false;
        if (!m_previewDragging)
            ApplyPreviewOffsets();
    });
    preview->canvas()->installEventFilter(this);
    return preview;
}

// Makes a whole drag of the crosshair one undo step instead of one for each pixel. The filter only
// watches: the event still goes on to the base class and from there to the canvas.
bool SectionEditor::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    // The type is tested before the cast, as only press and release events are sure to be a
    // QMouseEvent at that point.
    if (m_preview && watched == m_preview->canvas() &&
        (press || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (press) {
            // A filter runs before the canvas handles the event, so the flag is already up if the
            // press itself moves the point.
            m_previewDragging = true;
        } else if (m_previewDragging) {
            m_previewDragging = false;
            ApplyPreviewOffsets();
        }
    }
    return EditorWindow::eventFilter(watched, event);
}

// Takes the point from the preview into the selected row. A click that moves nothing adds no step
// when the row already holds these offsets.
void SectionEditor::ApplyPreviewOffsets()
{
    SectionEntry entry;
    int row = -1;
    if (!SelectedEntry(m_previewList, &entry, &row))
        return;
    const QPoint offsets = m_preview->offsets();
    entry.x = offsets.x();
    entry.y = offsets.y();
    ChangeOffsets(m_previewList, row, entry, QStringLiteral("Move offset point"));
}

void SectionEditor::ShowPreview(const SectionEntry& entry)
{
    QImage image;
    if (!m_shownFile.isEmpty()) {
        const QString path = ExistingPath(m_shownFile);
        QString error;
        // A file ReadPictureFile cannot read is tried with the formats of QImage. If that fails as
        // well, the image is null, as it is for an entry without a file.
        if (const auto read = ReadPictureFile(path, &error))
            image = *read;
        else
            image = QImage(path);
    }
    m_preview->setPicture(image, m_context.transparent.rgb());
    // Each coordinate falls back by itself: with the X bar at 12, a row that has no X and a Y of 5
    // is shown at 12, 5.
    m_preview->setOffsets(QPoint(entry.x != NoOffset ? entry.x : m_previewFrame->X(),
                                 entry.y != NoOffset ? entry.y : m_previewFrame->Y()));
}

// Crops the file first and records the step afterwards. The bytes are read before and after the
// cut, so that Undo can write the old ones back and Redo the new ones.
void SectionEditor::CropSelected()
{
    SectionEntry entry;
    int row = -1;
    if (!SelectedEntry(m_previewList, &entry, &row))
        return;
    const QString path = m_shownFile.isEmpty() ? QString() : ExistingPath(m_shownFile);
    if (entry.repeat || path.isEmpty()) {
        Report(QStringLiteral("%1 has no picture file to crop.").arg(entry.name));
        return;
    }
    QByteArray before;
    QString error;
    if (!ReadWholeFile(path, &before, &error)) {
        Report(error);
        return;
    }
    // An entry without offsets of its own stands at 0, 0 until cropped.
    const QPoint offsets(entry.x != NoOffset ? entry.x : 0, entry.y != NoOffset ? entry.y : 0);
    const auto result = CropPictureFile(path, m_context.transparent.rgb(), offsets, &error,
                                        m_context.dataDirectory);
    if (!result) {
        Report(error);
        return;
    }
    // Nothing was cut off, so neither the row nor the undo history is touched.
    if (!result->changed)
        return;
    QByteArray after;
    if (!ReadWholeFile(path, &after, &error)) {
        Report(error);
        return;
    }
    entry.x = result->offsets.x();
    entry.y = result->offsets.y();
    // A PNG keeps the offsets the row now has in its grAb chunk.
    if (const std::optional<QByteArray> grabbed = BytesWithOffsets(after, entry);
        grabbed && *grabbed != after) {
        // When this write fails, after keeps the cropped bytes read from the file, and the step
        // recorded below still matches what is on disk.
        if (!AtomicFile::write(path, *grabbed, &error, m_context.dataDirectory))
            Report(error);
        else
            after = *grabbed;
    }
    // The last argument says that the file already holds these bytes: FileCommand skips its write
    // on the first redo, which the push runs at once, and writes on later ones.
    ChangeFileAndEntry(m_previewList, row, path, before, after, entry,
                       QStringLiteral("Crop %1").arg(entry.name), true);
}

// An empty result tells both callers to leave the bytes of the file alone. That is so for data
// that is not PNG and for a row lacking either offset, since the chunk is written from both.
std::optional<QByteArray> SectionEditor::BytesWithOffsets(const QByteArray& bytes,
                                                          const SectionEntry& entry)
{
    if (!IsPngData(bytes) || entry.x == NoOffset || entry.y == NoOffset)
        return std::nullopt;
    QString error;
    return PngWithGrab(bytes, QPoint(entry.x, entry.y), &error);
}

// The row is the entry's offsets, and a PNG file of its own in the data
// directory says the same in its grAb chunk: both change in one step, which
// Undo takes back whole. A file that cannot be written is reported and the
// row changes alone, as the build then reads it.
void SectionEditor::ChangeOffsets(SectionListView* list, int row, const SectionEntry& changed,
                                  const QString& what)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const SectionEntry& current = m_model->entry(row);
    // The file shown is the selected entry's picture file, found inside the
    // data directory (EntryFile); none for a repeat row or a row the build
    // refuses.
    const QString path = m_shownFile.isEmpty() || current.repeat || row != list->selectedEntryRow()
                             ? QString()
                             : ExistingPath(m_shownFile);
    QByteArray before;
    QString error;
    // The tests run from left to right and the file is read last, which fills before. An unchanged
    // or refused row goes to ChangeEntry without its file being touched; there the first is
    // dropped and the second reported.
    if (path.isEmpty() || changed.sameFields(current) || !RowRefusal(changed).isEmpty() ||
        !IsPngFile(path) || !ReadWholeFile(path, &before, &error)) {
        ChangeEntry(list, row, changed, what);
        return;
    }
    const std::optional<QByteArray> after = BytesWithOffsets(before, changed);
    // When the chunk already says the same, only the row changes and no file step enters the
    // history.
    if (!after || *after == before) {
        ChangeEntry(list, row, changed, what);
        return;
    }
    // Written under the data directory's rule: a link leading out of it is
    // replaced by the file, never written through.
    if (!AtomicFile::write(path, *after, &error, m_context.dataDirectory)) {
        Report(error);
        ChangeEntry(list, row, changed, what);
        return;
    }
    ChangeFileAndEntry(list, row, path, before, *after, changed, what, true);
}

} // namespace winzarv
