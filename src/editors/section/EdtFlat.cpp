/*
 * Builds the editor window of the FLATS section from the controls that SectionEditor makes, and
 * adds the preview and the names of known flats. The constructor keeps the order make, lay out,
 * connect, load, so that loading meets complete controls. The list and the picture meet in the
 * function given to ConnectPictureParts, which shows the selected entry's bitmap, while
 * FlatVariant sets how a new entry is made.
 */
#include "editors/section/EdtFlat.h"

#include "editors/section/SectionControls.h"
#include "shared/ui/IdentBox.h"
#include "wad/PictureFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace winzarv {

EdtFlat::EdtFlat(Services& services, const EditorContext& context, QWidget* parent)
    : SectionEditor(services, context, QStringLiteral("FLATS"), RowForm::NoOffsets, parent)
{
    setObjectName(QStringLiteral("EdtFlat"));
    setWindowTitle(QStringLiteral("Edit Flats"));
    // The base class makes the controls under the object names given here. Those the class needs
    // by name are kept in members; the buttons are used only in this constructor.
    const PictureParts parts = MakePictureParts(QStringLiteral("FlatLst"),
                                                QStringLiteral("FlatPic"), QStringLiteral("Ident"));
    FlatLst = parts.list;
    Ident = parts.ident;
    ERepeat = parts.repeat;
    FlatPic = parts.picture;

    auto* frame = new QGroupBox(QStringLiteral("FLAT"), this);
    frame->setObjectName(QStringLiteral("FrameFlat"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(FlatPic, 0, Qt::AlignCenter);
    // A flat is 64 by 64 pixels.
    FlatPic->setFixedSize(64, 64);
    // 96 pixels leave 32 in each direction around the 64 pixel picture for the frame's title and
    // margins.
    frame->setMinimumSize(96, 96);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Ident, 0, 0, 1, 2);
    // The list spans rows 1 to 7 beside the preview and the buttons; the exit button stands alone
    // in row 8.
    layout->addWidget(FlatLst, 1, 0, 7, 1);
    layout->addWidget(frame, 1, 1);
    layout->addWidget(ERepeat, 2, 1);
    layout->addWidget(parts.identButton, 3, 1);
    layout->addWidget(parts.newButton, 4, 1);
    layout->addWidget(parts.replaceButton, 5, 1);
    layout->addWidget(parts.forget, 6, 1, Qt::AlignCenter);
    layout->addWidget(parts.saveButton, 7, 1);
    layout->addWidget(parts.exitButton, 8, 1);
    // Extra width goes to the column of the list, as the preview has a fixed size.
    layout->setColumnStretch(0, 1);
    resize(460, 380);

    ConnectPictureParts(
        parts,
        [this] { ShowEntryPicture(FlatLst, FlatPic); },
        FlatVariant(), true);
    // Loading starts here and not in the base constructor, where a virtual call such as
    // LoadIdentRows would not yet reach this class.
    EditorLoad();
}

void EdtFlat::LoadIdentRows()
{
    // An animation is listed by its first and last flat only: NUKAGE1 and NUKAGE3 have rows,
    // NUKAGE2 has none. The last row holds the text for an unidentified flat.
    static const char* const rows[][2] = {
        {"F_SKY1", "Display Sky texture"}, {"NUKAGE1", "Anim start (DOOM)"},
        {"NUKAGE3", "Anim stop (DOOM)"},   {"FWATER1", "Anim start (DOOM)"},
        {"FWATER4", "Anim stop (DOOM)"},   {"SWATER1", "Anim start (DOOM)"},
        {"SWATER4", "Anim stop (DOOM)"},   {"LAVA1", "Anim start (DOOM)"},
        {"LAVA4", "Anim stop (DOOM)"},     {"BLOOD1", "Anim start (DOOM)"},
        {"BLOOD3", "Anim stop (DOOM)"},    {"RROCK05", "Anim start (DOOM)"},
        {"RROCK08", "Anim stop (DOOM)"},   {"SLIME01", "Anim start (DOOM2)"},
        {"SLIME04", "Anim stop (DOOM2)"},  {"SLIME05", "Anim start (DOOM2)"},
        {"SLIME08", "Anim stop (DOOM2)"},  {"SLIME09", "Anim start (DOOM2)"},
        {"SLIME12", "Anim stop (DOOM2)"},  {"FLTWAWA1", "Anim start (HT)"},
        {"FLTWAWA3", "Anim stop (HT)"},    {"FLTSLUD1", "Anim start (HT)"},
        {"FLTSLUD3", "Anim stop (HT)"},    {"FLTTELE1", "Anim start (HT)"},
        {"FLTTELE4", "Anim stop (HT)"},    {"FLTFLWW1", "Anim start (HT)"},
        {"FLTFLWW3", "Anim stop (HT)"},    {"FLTLAVA1", "Anim start (HT)"},
        {"FLTLAVA4", "Anim stop (HT)"},    {"FLATHUH1", "Anim start (HT)"},
        {"FLATHUH4", "Anim stop (HT)"},    {"########", "Unidentified Flat"},
    };
    for (const auto& row : rows)
        AddIdentRow(Ident, QLatin1String(row[0]), QLatin1String(row[1]));
    Ident->setCurrentIndex(0);
}

// Sets three fields and leaves the others at their defaults. It is static and uses nothing of the
// object, so the constructor can call it at any point.
SectionEditor::NewEntryVariant EdtFlat::FlatVariant()
{
    NewEntryVariant variant;
    variant.pattern = PictureFilePattern();
    variant.noFileMakesRepeat = true;
    variant.selectNewRow = true;
    return variant;
}

} // namespace winzarv
