/*
 * Edits the PATCHES section with a picture list, a preview and an offset frame that the base class
 * largely builds and wires. The constructor takes the shared parts, lays them out, connects them
 * and loads the section last. What is particular to patches is the identification table and the
 * two offset presets, which are worked out from the size of the picture shown.
 */
#include "editors/section/EdtPatch.h"

#include "editors/section/OffsetFrame.h"
#include "editors/section/SectionControls.h"
#include "shared/ui/IdentBox.h"
#include "shared/ui/OffsetPreview.h"
#include "shared/ui/PictureBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace winzarv {

EdtPatch::EdtPatch(Services& services, const EditorContext& context, QWidget* parent)
    : SectionEditor(services, context, QStringLiteral("PATCHES"), RowForm::Full, parent),
      FrameOfs(new OffsetFrame(QStringLiteral("Patch Offset"),
                               {QStringLiteral("None"), QStringLiteral("Normal")}, this))
{
    setObjectName(QStringLiteral("EdtPatch"));
    setWindowTitle(QStringLiteral("Edit Patches"));
    // The parts come ready made; the members keep pointers to those used later, such as PatchPic,
    // which PresetOffsets measures.
    const PictureParts parts = MakePictureParts(QStringLiteral("PatchLst"),
                                                QStringLiteral("PatchPic"), QStringLiteral("Ident"));
    PatchLst = parts.list;
    Ident = parts.ident;
    ERepeat = parts.repeat;
    PatchPic = parts.picture;

    const OffsetPictureParts shown = MakeOffsetPicture(parts, FrameOfs, QStringLiteral("PATCH"),
                                                       QStringLiteral("the patch's picture file"));
    QGroupBox* frame = shown.frame;
    frame->setObjectName(QStringLiteral("FramePatch"));
    Preview = shown.preview;
    Preview->setObjectName(QStringLiteral("PatchPreview"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(Ident, 0, 0, 1, 2);
    layout->addWidget(PatchLst, 1, 0, 9, 1);
    layout->addWidget(frame, 1, 1);
    layout->addWidget(FrameOfs, 2, 1);
    layout->addWidget(ERepeat, 3, 1);
    layout->addWidget(parts.identButton, 4, 1);
    layout->addWidget(parts.newButton, 5, 1);
    layout->addWidget(parts.replaceButton, 6, 1);
    layout->addWidget(shown.crop, 7, 1);
    layout->addWidget(parts.forget, 8, 1, Qt::AlignCenter);
    layout->addWidget(parts.saveButton, 9, 1);
    layout->addWidget(parts.exitButton, 10, 1);
    layout->setColumnStretch(0, 1);
    resize(760, 640);

    // The connections are made before EditorLoad, so a selection made during the load already
    // reaches the handlers.
    ConnectPictureParts(
        parts, [this] { ShowOffsetPictureEntry(); }, PictureWithOffsetsVariant(), false);
    connect(FrameOfs, &OffsetFrame::presetClicked, this, &EdtPatch::PresetOffsets);
    EditorLoad();
}

void EdtPatch::LoadIdentRows()
{
    // The last row is eight wildcards wide and stands behind the named forms.
    static const char* const rows[][2] = {
        {"P#_START", "Start of the patches"}, {"P#_END", "End of the patches"},
        {"SW1#####", "Switch, off"},          {"SW2#####", "Switch, on"},
        {"DOOR####", "Door"},                 {"########", "Wall patch"},
    };
    for (const auto& row : rows)
        AddIdentRow(Ident, QLatin1String(row[0]), QLatin1String(row[1]));
    Ident->setCurrentIndex(0);
}

// None: the top-left corner; Normal: the middle of the bottom line, as a
// patch used as a sprite stands.
void EdtPatch::PresetOffsets(int preset)
{
    // The preset number follows the order of the captions given to OffsetFrame: 0 is None and 1 is
    // Normal. For Normal, a picture of 64 by 72 gives x = 32 and y = 72 - 5 = 67, five less than
    // the height. The halving drops a remainder, so a width of 35 gives 17.
    const QSize size = PictureSizeInPixels(PatchPic);
    if (preset == 0)
        FrameOfs->SetOffsets(0, 0);
    else
        FrameOfs->SetOffsets(size.width() / 2, size.height() - 5);
}

} // namespace winzarv
