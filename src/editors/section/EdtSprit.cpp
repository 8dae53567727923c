/*
 * Builds the form for SPRITES entries and keeps two readings of a sprite's name beside its
 * picture: the frame letter and the viewing angle. Selecting an entry runs ShowSprite, which hands
 * the name to ShowFrameAndViewpoint to set the caption and one radio button. The phase scroll bar
 * leads to the same caption through PhaseChanged, and a caption change leads on to
 * PhaseDescription, which words it. ViewArti is shared state: while it is checked, PhaseChanged
 * holds the bar at 0, so it has to be checked before the bar is moved there. The offset presets
 * are worked out from the size of the shown picture.
 */
#include "editors/section/EdtSprit.h"

#include "editors/section/OffsetFrame.h"
#include "editors/section/SectionControls.h"
#include "shared/ui/IdentBox.h"
#include "shared/ui/OffsetPreview.h"
#include "shared/ui/PictureBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace winzarv {

namespace {

// Where each viewpoint button stands in the 3 by 3 grid: the centre (all
// angles), then from the top counter-clockwise around it.
constexpr int ViewCells[9][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}, {2, 0},
                                 {2, 1}, {2, 2}, {1, 2}, {0, 2}};

// Accepts 0 to 8 and not 9, because the digit is used unchecked as an index into ViewP, which has
// nine buttons; id 9 in the button group is the artifact button.
bool IsViewDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('8');
}

} // namespace

EdtSprit::EdtSprit(Services& services, const EditorContext& context, QWidget* parent)
    : SectionEditor(services, context, QStringLiteral("SPRITES"), RowForm::Full, parent),
      FrameOfs(new OffsetFrame(QStringLiteral("Sprite Offset"),
                               {QStringLiteral("Normal"), QStringLiteral("Weapon")}, this)),
      Phase(new QScrollBar(Qt::Horizontal, this)),
      PhaseNam(new CaptionLabel(QStringLiteral("A"), this)),
      PhaseInfo(new QLabel(QStringLiteral("Moving"), this)),
      ViewArti(new QRadioButton(QStringLiteral("Artifact "), this)),
      m_viewGroup(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("EdtSprit"));
    setWindowTitle(QStringLiteral("Edit Sprites"));
    const PictureParts parts = MakePictureParts(QStringLiteral("SprtLst"),
                                                QStringLiteral("SprtPic"), QStringLiteral("Ident"));
    SprtLst = parts.list;
    Ident = parts.ident;
    ERepeat = parts.repeat;
    SprtPic = parts.picture;

    // This needs both the parts made above and FrameOfs, and it yields the frame and preview that
    // are laid out below.
    const OffsetPictureParts shown = MakeOffsetPicture(
        parts, FrameOfs, QStringLiteral("SPRITE"), QStringLiteral("the sprite's picture file"));
    QGroupBox* frameSprt = shown.frame;
    frameSprt->setObjectName(QStringLiteral("FrameSprt"));
    Preview = shown.preview;
    Preview->setObjectName(QStringLiteral("SprtPreview"));

    auto* framePhase = new QGroupBox(QStringLiteral("Phase"), this);
    framePhase->setObjectName(QStringLiteral("FramePhase"));
    Phase->setObjectName(QStringLiteral("Phase"));
    // Position 0 is kept for artifacts. Frames start at 1, so 1 is A and 26 is Z; the last four
    // positions give the characters that follow Z in ASCII, ending with ^ at 30.
    Phase->setRange(0, 30);
    Phase->setSingleStep(1);
    Phase->setPageStep(1);
    PhaseNam->setObjectName(QStringLiteral("PhaseNam"));
    PhaseInfo->setObjectName(QStringLiteral("PhaseInfo"));
    auto* phaseLayout = new QGridLayout(framePhase);
    phaseLayout->addWidget(Phase, 0, 0, 1, 2);
    phaseLayout->addWidget(PhaseNam, 1, 0);
    phaseLayout->addWidget(PhaseInfo, 1, 1);

    auto* frameView = new QGroupBox(QStringLiteral("Viewpoint"), this);
    frameView->setObjectName(QStringLiteral("FrameView"));
    auto* viewLayout = new QGridLayout(frameView);
    for (int i = 0; i < 9; ++i) {
        auto* button = new QRadioButton(frameView);
        button->setObjectName(QStringLiteral("ViewP(%1)").arg(i));
        button->setToolTip(i == 0 ? QStringLiteral("The sprite is seen from every angle")
                                  : QStringLiteral("The angle the sprite is seen from"));
        ViewP.append(button);
        // The group id equals the index in ViewP, which is also the angle digit in a sprite name.
        // ViewCells is indexed the same way, so the three must keep one order: angle 1 goes to row
        // 0, column 1, the top centre.
        m_viewGroup->addButton(button, i);
        viewLayout->addWidget(button, ViewCells[i][0], ViewCells[i][1]);
    }
    ViewArti->setObjectName(QStringLiteral("ViewArti(0)"));
    // Sharing the group makes the artifact button and the nine angles exclude one another, so
    // checking an angle is what releases the artifact state that PhaseChanged tests.
    m_viewGroup->addButton(ViewArti, 9);
    viewLayout->addWidget(ViewArti, 3, 0, 1, 3);
    // Checked before any signal is connected, so this starting choice triggers no handler.
    ViewP[0]->setChecked(true);

    QHBoxLayout* buttons = PictureButtonRow(parts, shown.crop);
    auto* layout = new QGridLayout(this);
    layout->addWidget(Ident, 0, 0);
    layout->addWidget(SprtLst, 1, 0, 4, 1);
    layout->addWidget(frameSprt, 0, 1, 2, 2);
    layout->addWidget(FrameOfs, 2, 1, 1, 2);
    layout->addWidget(framePhase, 3, 1);
    layout->addWidget(frameView, 3, 2);
    layout->addWidget(ERepeat, 4, 1, 1, 2);
    layout->addLayout(buttons, 5, 0, 1, 3);
    layout->setColumnStretch(0, 1);
    // The room the window gains goes to the preview.
    layout->setRowStretch(1, 1);
    resize(860, 640);

    ConnectPictureParts(
        parts, [this] { ShowSprite(); }, PictureWithOffsetsVariant(), false);
    connect(FrameOfs, &OffsetFrame::presetClicked, this, &EdtSprit::PresetOffsets);
    connect(Phase, &QScrollBar::valueChanged, this, &EdtSprit::PhaseChanged);
    connect(PhaseNam, &CaptionLabel::captionChanged, this, &EdtSprit::PhaseDescription);
    // The signal clicked comes from the user and not from setChecked, and the button is already
    // checked when it arrives. PhaseChanged therefore accepts 0 here instead of moving the bar on
    // to 1.
    connect(ViewArti, &QRadioButton::clicked, this, [this] { Phase->setValue(0); });
    // Stays last, when the widgets and connections exist. A virtual call made while this
    // constructor runs reaches the overrides of EdtSprit, but not those of a class derived from
    // it.
    EditorLoad();
}

void EdtSprit::LoadIdentRows()
{
    // Which games have the sprite: HERETIC's, DOOM's, or both.
    enum Games
    {
        // Each game is one bit and Both is their union (1 | 2 = 3), so a single AND tells whether
        // a row belongs to the wanted set.
        Heretic = 1,
        Doom = 2,
        Both = 3
    };
    // The order here is the order in the box. The pattern of eight # signs comes last and is
    // marked Both, so it closes the list for either game.
    static const struct
    {
        const char* pattern;
        const char* description;
        int games;
    } rows[] = {
        {"GAUN#0", "Gauntlets (HT)", Heretic},
        {"PLAY####", "Player", Both},
        {"CHKN####", "Chicken", Heretic},
        {"IMPX####", "Flying devil", Heretic},
        {"MUMM####", "Mummy", Heretic},
        {"KNIG##", "Knight", Heretic},
        {"WZRD####", "Wizard", Heretic},
        {"HEAD####", "Cacodemon", Both},
        {"ARTI####", "Artifact", Heretic},
        {"SARG####", "Demons", Doom},
        {"TROO####", "Imps", Doom},
        {"POSS####", "Soldiers", Doom},
        {"SPOS####", "Sergeants", Doom},
        {"CPOS####", "chaingun dudes", Doom},
        {"SKUL####", "flying skulls", Doom},
        {"CYBR####", "Cyber demons", Doom},
        {"VILE####", "Arch vile", Doom},
        {"SPID####", "Spider Boss", Doom},
        {"FATT####", "Mancubus", Doom},
        {"BOSS####", "Barons of Hell", Doom},
        {"SKEL####", "Revenants", Doom},
        {"########", "Unidentified sprite", Both},
    };
    // The rows of the game the main WAD is of; every row when it is unknown.
    const GameKind game = context().game;
    // Doom and Doom2 share one set of rows. Any other kind gives the mask 3, which lets all 22
    // rows through, against 10 for Heretic and 15 for Doom.
    const int shown = game == GameKind::Heretic                           ? Heretic
                      : game == GameKind::Doom || game == GameKind::Doom2 ? Doom
                                                                          : Both;
    for (const auto& row : rows) {
        if (row.games & shown)
            AddIdentRow(Ident, QLatin1String(row.pattern), QLatin1String(row.description));
    }
    // The first row depends on the game: Player for Doom, Gauntlets for Heretic or an unknown
    // game.
    Ident->setCurrentIndex(0);
}

void EdtSprit::ShowSprite()
{
    // The name is used only if the call reports success; otherwise the phase and viewpoint keep
    // what they showed before.
    SectionEntry entry;
    if (ShowOffsetPictureEntry(&entry))
        ShowFrameAndViewpoint(entry.name);
}

// A sprite name is a 4-letter prefix and one or two frame-angle pairs
// (TROOA1, TROOA2A8); the first pair wins. Angle 0 is "all angles".
void EdtSprit::ShowFrameAndViewpoint(const QString& rawName)
{
    if (rawName.isEmpty())
        return;
    const QString name = rawName.toUpper();
    // Artifact names are recognised by their prefix alone, and their frame and angle characters
    // are not read.
    if (name.left(4) == QLatin1String("ARTI")) {
        SelectArtifact();
        return;
    }
    // These defaults, frame A seen from all angles, stand when no pair has a usable digit, as in a
    // name that still holds # signs.
    QChar frame = QLatin1Char('A');
    int view = 0;
    // The second pair is read first so that the first can overwrite it. TROOA2A8 gives A and 8
    // here, then A and 2 below. The second pair survives only if the first has no digit from 0 to
    // 8.
    if (name.size() >= 8 && IsViewDigit(name[7])) {
        frame = name[6];
        view = name[7].digitValue();
    }
    // A name too short to hold one full pair leaves the caption and the viewpoint unchanged.
    if (name.size() < 6)
        return;
    if (IsViewDigit(name[5])) {
        frame = name[4];
        view = name[5].digitValue();
    }
    PhaseNam->setCaption(QString(frame));
    ViewP[view]->setChecked(true);
}

void EdtSprit::SelectArtifact()
{
    // The button has to be checked before the bar moves: with it unchecked, PhaseChanged would
    // answer 0 by setting 1 and the caption would become A.
    ViewArti->setChecked(true);
    Phase->setValue(0);
}

// Turns a bar position into the caption. The setValue calls in here re-enter this method, but the
// recursion ends because a scroll bar emits nothing when its value stays the same.
void EdtSprit::PhaseChanged(int value)
{
    if (ViewArti->isChecked()) {
        // Undoes any move of the bar while an artifact is selected: a drag to 5 comes back to 0
        // and the caption is a dash.
        Phase->setValue(0);
        PhaseNam->setCaption(QStringLiteral("-"));
    } else if (value == 0) {
        // Position 0 has no letter outside artifacts, so the bar moves to 1 and the nested call
        // sets the caption to A.
        Phase->setValue(1);
    } else {
        // 64 is the code just before A, so 1 gives A and 8 gives H.
        PhaseNam->setCaption(QString(QChar(64 + value)));
    }
}

void EdtSprit::PhaseDescription(const QString& caption)
{
    const QChar c = caption.isEmpty() ? QChar() : caption.at(0).toUpper();
    QString info = QStringLiteral("Dying");
    if (c == QLatin1Char('-'))
        info = QStringLiteral("Artifact");
    else if (c >= QLatin1Char('A') && c <= QLatin1Char('D'))
        info = QStringLiteral("Moving");
    else if (c >= QLatin1Char('E') && c <= QLatin1Char('G'))
        info = QStringLiteral("Firing");
    else if (c == QLatin1Char('H'))
        info = QStringLiteral("Wounded");
    PhaseInfo->setText(info);
}

// The index follows the order of the names given to FrameOfs in the constructor: 0 is Normal, 1 is
// Weapon. For a picture of 40 by 60, Normal gives 20, 55 and Weapon gives -140, -90. Results
// beyond the bars' ranges are clamped, so a Normal height of 300 gives 200 and not 295.
void EdtSprit::PresetOffsets(int preset)
{
    const QSize size = PictureSizeInPixels(SprtPic);
    const int w = size.width();
    const int h = size.height();
    if (preset == 0)
        FrameOfs->SetOffsets(w / 2, h - 5);
    else
        FrameOfs->SetOffsets(w / 2 - 160, h - 150);
}

} // namespace winzarv
