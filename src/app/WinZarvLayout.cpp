// Building the main window: its controls at their places (the menu bar is
// made from the table of commands, WinZarvCommands.cpp).

#include "app/Panel3D.h"
#include "app/PathLabel.h"
#include "app/WinZarv.h"
#include "platform/ui/CaptionLabel.h"
#include "platform/ui/ThemeColours.h"
#include "platform/ui/Twips.h"
#include "shared/ui/DirListBox.h"
#include "shared/ui/DriveListBox.h"
#include "shared/ui/FileListBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace winzarv {

namespace {

// Builds the main window's fixed-size client area, connects its widgets and colours them for a
// light or dark theme. createControls runs the create methods in turn, and they store their
// widgets in members that connectControls, arrangeTabOrder and applyColours use later without a
// null check, so these three have to run after it. The object names given here matter beyond this
// code: createCommands finds its buttons by them with findChild, so it too needs the controls to
// exist first. Colours depend on m_darkPalette, which applyColours sets before it asks
// lockCaptionColour for the panel captions.
const QColor LightGrey(192, 192, 192);
const QColor DarkGrey(128, 128, 128);
const QColor DarkRed(128, 0, 0);
const QColor ChannelColours[3] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 255)};

// Changes one role in a copy of the widget's palette and sets the copy back, so roles painted
// earlier keep their colours. For a plain child widget the Window role shows only with
// setAutoFillBackground(true), which is why the client, the lines and ColView turn it on.
void paint(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// The name of a member of a control array: indexed("Cmd", 3) gives "Cmd(3)".
QString indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name), QString::number(index));
}

PathLabel* pathLabel(const char* name, QWidget* parent, const QString& title)
{
    auto* label = new PathLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTitle(title);
    return label;
}

// Makes a button of the common size, 1455 by 375 twips, at a position relative to its parent. It
// connects nothing: the name is the handle by which a command can claim the button. CmdColDf is
// smaller and is therefore made by hand.
QPushButton* button(const QString& name, const QString& caption, int left, int top, QWidget* parent)
{
    auto* push = new QPushButton(caption, parent);
    push->setObjectName(name);
    PlaceTwips(push, left, top, 1455, 375);
    return push;
}

// QPixmap reports no error for a resource it cannot load: the result is a null pixmap and the
// label stays blank.
QPixmap picture(const char* resource)
{
    return QPixmap(QLatin1String(resource));
}

} // namespace

void WinZarv::createControls()
{
    // The client comes first because the create methods below pass m_client, or a panel standing
    // on it, as the parent of what they make.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("Client"));
    // The controls stand at absolute places with no layout to move them, so the area has a fixed
    // size. A control placed beyond 8970 by 6060 twips would be cut off.
    m_client->setFixedSize(Twips(8970), Twips(6060));
    m_client->setAutoFillBackground(true);
    paint(m_client, QPalette::Window, LightGrey);
    setCentralWidget(m_client);

    // Sibling widgets made later lie above earlier ones, so the lines are made first and stay
    // beneath the controls.
    createDecoration();
    createTitle();
    createPanels();
    createSourceFrame();
    createColourPanel();
    createButtons();
    createRunIndicator();
}

// The program's name, the author's picture and the game's sign.
void WinZarv::createTitle()
{
    Info[0] = new QLabel(QStringLiteral("WinZarv 3.1"), m_client);
    Info[0]->setObjectName(QStringLiteral("Info(0)"));
    QFont large = Info[0]->font();
    large.setPointSize(12);
    large.setBold(true);
    Info[0]->setFont(large);
    PlaceTwips(Info[0], 300, 180);
    Info[2] = new QLabel(QStringLiteral("by"), m_client);
    Info[2]->setObjectName(QStringLiteral("Info(2)"));
    PlaceTwips(Info[2], 540, 720);

    // A plain label, which has no clicked signal: connectControls installs the window's event
    // filter on it to receive its mouse events. The hand cursor, tool tip and accessible texts
    // tell the user that it can be clicked.
    Sleep0 = new QLabel(m_client);
    Sleep0->setObjectName(QStringLiteral("Sleep(0)"));
    Sleep0->setPixmap(picture(":/winzarv/sleep.png"));
    Sleep0->setCursor(Qt::PointingHandCursor);
    Sleep0->setToolTip(QStringLiteral("Author"));
    Sleep0->setAccessibleName(QStringLiteral("Author"));
    Sleep0->setAccessibleDescription(QStringLiteral("A click shows the author box"));
    PlaceTwips(Sleep0, 1020, 600, 510, 510);
    DoomOk = new QLabel(m_client);
    DoomOk->setObjectName(QStringLiteral("DoomOk"));
    DoomOk->setPixmap(picture(":/winzarv/doom-ok.png"));
    DoomOk->setAccessibleName(QStringLiteral("Game found: the Doom directory is usable"));
    PlaceTwips(DoomOk, 2220, 180, 480, 480);
    DoomBad = new QLabel(m_client);
    DoomBad->setObjectName(QStringLiteral("DoomBad"));
    DoomBad->setPixmap(picture(":/winzarv/doom-bad.png"));
    DoomBad->setAccessibleName(QStringLiteral("No game: the Doom directory is not usable"));
    PlaceTwips(DoomBad, 2220, 180, 480, 480);
    // Both signs occupy the same 480 by 480 place, so while both are visible the bad one covers
    // the good one.
    DoomBad->raise();
}

// "RUNNING", blinking while the tool runs, and the timer that polls the run.
void WinZarv::createRunIndicator()
{
    ZarvonRun = new QLabel(QStringLiteral("RUNNING"), m_client);
    ZarvonRun->setObjectName(QStringLiteral("ZarvonRun"));
    QFont bold = ZarvonRun->font();
    bold.setBold(true);
    ZarvonRun->setFont(bold);
    PlaceTwips(ZarvonRun, 4380, 2280, 915, 195);
    ZarvonRun->hide();
    // The timer is only made here, neither given an interval nor started; its timeout goes to
    // ZarvonTimeTick.
    ZarvonTime = new QTimer(this);
    ZarvonTime->setObjectName(QStringLiteral("ZarvonTime"));
}

void WinZarv::createPanels()
{
    // The children of a panel are placed relative to the panel, not to the client: ZvnDoom at left
    // 180 in a panel at 5160 stands 5340 twips from the client's left edge.
    Panel[0] = new Panel3D(QStringLiteral("Doom Directory"), Panel3D::CaptionPlace::Top, m_client);
    PlaceTwips(Panel[0], 5160, 60, 3495, 1155);
    // The same label is kept twice: by name, and in m_pathLabels for the loops and connections
    // that go by number. The order is fixed as 0 game, 1 data, 2 target, and connectControls ties
    // each number to its chooser.
    m_pathLabels[0] = pathLabel("ZvnDoom", Panel[0], QStringLiteral("Doom Directory"));
    ZvnDoom = m_pathLabels[0];
    PlaceTwips(ZvnDoom, 180, 420, 3075, 255);
    LockDoom = new QCheckBox(QStringLiteral("Lock"), Panel[0]);
    // Both boxes read just "Lock", so the accessible name has to say which directory is meant.
    LockDoom->setAccessibleName(QStringLiteral("Lock Doom Directory"));
    PlaceTwips(LockDoom, 120, 780, 735, 255);

    Panel[1] = new Panel3D(QStringLiteral("Data Directory"), Panel3D::CaptionPlace::Top, m_client);
    PlaceTwips(Panel[1], 5160, 3720, 3495, 1455);
    m_pathLabels[1] = pathLabel("ZvnData", Panel[1], QStringLiteral("Data Directory"));
    ZvnData = m_pathLabels[1];
    PlaceTwips(ZvnData, 180, 420, 3075, 255);
    LockData = new QCheckBox(QStringLiteral("Lock"), Panel[1]);
    LockData->setAccessibleName(QStringLiteral("Lock Data Directory"));
    PlaceTwips(LockData, 120, 1080, 735, 255);
    CmdWadinfo =
        button(QStringLiteral("CmdWadinfo"), QStringLiteral("wadinfo.txt"), 1800, 900, Panel[1]);

    Panel[2] = new Panel3D(QStringLiteral("Target Wad"), Panel3D::CaptionPlace::Left, m_client);
    PlaceTwips(Panel[2], 1740, 5280, 4755, 675);
    m_pathLabels[2] = pathLabel("ZvnTWad", Panel[2], QStringLiteral("Target Wad"));
    ZvnTWad = m_pathLabels[2];
    PlaceTwips(ZvnTWad, 1260, 240, 3315, 255);

    for (int i = 0; i < 3; ++i)
        Panel[i]->setObjectName(indexed("Panel", i));
    LockDoom->setObjectName(QStringLiteral("LockDoom"));
    LockData->setObjectName(QStringLiteral("LockData"));
}

void WinZarv::createSourceFrame()
{
    FrameSWad = new QGroupBox(QStringLiteral("Source Wad"), m_client);
    FrameSWad->setObjectName(QStringLiteral("FrameSWad"));
    PlaceTwips(FrameSWad, 120, 1320, 4095, 2295);
    ZvnSWad = new FileListBox(FrameSWad);
    ZvnSWad->setObjectName(QStringLiteral("ZvnSWad"));
    ZvnSWad->setAccessibleName(QStringLiteral("Source Wad files"));
    ZvnSWad->setPattern(QStringLiteral("*.wad"));
    ZvnSWad->setToolTip(QStringLiteral(
        "Click a WAD, or drop one here, to make it the source WAD; Delete removes it"));
    ZvnSWad->setAcceptsFileDrops(true);
    PlaceTwips(ZvnSWad, 120, 420, 1695, 1785);
    ZvnSDir = new DirListBox(FrameSWad);
    ZvnSDir->setObjectName(QStringLiteral("ZvnSDir"));
    ZvnSDir->setAccessibleName(QStringLiteral("Source Wad directory"));
    PlaceTwips(ZvnSDir, 1920, 180, 2055, 1605);
    ZvnSDriv = new DriveListBox(FrameSWad);
    ZvnSDriv->setObjectName(QStringLiteral("ZvnSDriv"));
    ZvnSDriv->setAccessibleName(QStringLiteral("Source Wad drive"));
    PlaceTwips(ZvnSDriv, 1920, 1860, 2055, 315);
    // Until a stored directory is read the lists show the home directory.
    const QString home = QDir::homePath();
    // These first paths are set before connectControls has joined the lists to each other, so each
    // of the three is set by hand and ZvnSDirChange does not run for them.
    ZvnSDir->setPath(home);
    ZvnSWad->setPath(home);
    ZvnSDriv->showDriveOf(home);
}

void WinZarv::createColourPanel()
{
    Panel3D1 =
        new Panel3D(QStringLiteral("Transparent Color"), Panel3D::CaptionPlace::Top, m_client);
    Panel3D1->setObjectName(QStringLiteral("Panel3D1"));
    PlaceTwips(Panel3D1, 5520, 1440, 3135, 1395);
    // The starting colour is written out in four places that have to agree: these texts, the
    // scroll bars' values, ColView's paint and its accessible name. The bars are not yet
    // connected, so setting their values updates none of the others.
    const char* designValues[3] = {"0", "255", "255"};
    const char* channels[3] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        ColScroll[i] = new QScrollBar(Qt::Horizontal, Panel3D1);
        ColScroll[i]->setObjectName(indexed("ColScroll", i));
        ColScroll[i]->setRange(0, 255);
        ColScroll[i]->setValue(i == 0 ? 0 : 255);
        // Left and Right move by one, Page Down and Page Up by sixteen, down
        // and up (a scroll bar's controls are inverted unless told not to).
        ColScroll[i]->setFocusPolicy(Qt::StrongFocus);
        ColScroll[i]->setInvertedControls(false);
        ColScroll[i]->setPageStep(16);
        ColScroll[i]->setAccessibleName(QLatin1String(channels[i]));
        // One row per channel, 300 twips apart: the bars stand at 360, 660 and 960, and their
        // values 60 lower, at 420, 720 and 1020.
        PlaceTwips(ColScroll[i], 1260, 360 + 300 * i, 1275, 240);
        ColValue[i] = new QLabel(QLatin1String(designValues[i]), Panel3D1);
        ColValue[i]->setObjectName(indexed("ColValue", i));
        ColValue[i]->setAccessibleName(QLatin1String(channels[i]) + QStringLiteral(" value"));
        PlaceTwips(ColValue[i], 2640, 420 + 300 * i, 375, 195);
    }
    ColView = new QLabel(Panel3D1);
    ColView->setObjectName(QStringLiteral("ColView"));
    ColView->setAccessibleName(QStringLiteral("Transparent color: red 0, green 255, blue 255"));
    ColView->setAutoFillBackground(true);
    ColView->setFrameStyle(QFrame::Box | QFrame::Plain);
    paint(ColView, QPalette::Window, QColor(0, 255, 255));
    PlaceTwips(ColView, 120, 300, 915, 615);
    CmdColDf = new QPushButton(QStringLiteral("Default"), Panel3D1);
    CmdColDf->setObjectName(QStringLiteral("CmdColDf"));
    PlaceTwips(CmdColDf, 180, 960, 795, 315);
}

void WinZarv::createButtons()
{
    struct Place
    {
        const char* caption;
        int left;
        int top;
    };
    // A row's position is the button's number, both in Cmd and in its object name, so reordering
    // the rows would put captions on other commands' buttons. The numbers do not follow the
    // screen: Cmd(3) at left 5280 stands to the left of Cmd(2) at 6960.
    const Place places[8] = {
        {"Restore IWAD", 3360, 120}, {"Merge PWAD", 3360, 720},    {"Old Textures", 6960, 3060},
        {"Old Patches", 5280, 3060}, {"WAD Contents", 1680, 3960}, {"Wasted Space", 60, 3960},
        {"Check PWAD", 60, 5400},    {"Restore PWAD", 60, 4620},
    };
    for (int i = 0; i < 8; ++i) {
        Cmd[i] = button(indexed("Cmd", i), QLatin1String(places[i].caption), places[i].left,
                        places[i].top, m_client);
    }
    CmdExtract = button(QStringLiteral("CmdExtract"), QStringLiteral("Extract Entries"), 3360, 3960,
                        m_client);
    // The box is not connected here. As a command without a menu item it would be served by
    // createCommands through its name, and showTicks sets its tick from the state.
    PicPng = new QCheckBox(QStringLiteral("PNG"), m_client);
    PicPng->setObjectName(QStringLiteral("PicPng"));
    PicPng->setAccessibleName(QStringLiteral("Extract pictures as PNG"));
    PlaceTwips(PicPng, 4350, 3540, 780, 255);
    CmdBuild =
        button(QStringLiteral("CmdBuild"), QStringLiteral("Build WAD"), 3360, 4620, m_client);
    CmdJoin = button(QStringLiteral("CmdJoin"), QStringLiteral("Join PWADs"), 1680, 4620, m_client);
    CmdApp =
        button(QStringLiteral("CmdApp"), QStringLiteral("Sprites+Flats"), 6960, 5400, m_client);
}

// Thin grey lines that frame the groups of the window: eight boxes of four
// lines each (coordinates in pixels: left, top, right, bottom).
void WinZarv::createDecoration()
{
    const int boxes[8][4] = {
        {4, 4, 212, 84},    {218, 4, 328, 80},    {346, 198, 570, 236}, {0, 258, 330, 340},
        {0, 354, 110, 392}, {458, 354, 570, 392}, {286, 146, 362, 174}, {1, 1, 596, 402},
    };
    // Runs on across the boxes, so the lines are numbered 0 to 31, four to a box: the left side of
    // the third box is 2 * 4 + 2 = 10. Line1 needs room for all 32.
    int index = 0;
    for (const auto& box : boxes) {
        const int left = box[0], top = box[1], right = box[2], bottom = box[3];
        const QRect sides[4] = {
            QRect(left, top, right - left + 1, 1), QRect(left, bottom, right - left + 1, 1),
            QRect(left, top, 1, bottom - top + 1), QRect(right, top, 1, bottom - top + 1)};
        for (const QRect& side : sides) {
            // A QFrame without a frame style draws no border, so the filled background of the thin
            // widget is itself the line.
            auto* line = new QFrame(m_client);
            line->setObjectName(indexed("Line1", index));
            line->setAutoFillBackground(true);
            paint(line, QPalette::Window, DarkGrey);
            line->setGeometry(side);
            Line1[index++] = line;
        }
    }
}

// Top to bottom, left to right, a group at a time: the two game WAD buttons,
// the game panel, the source WAD lists, the colour, the old textures, the
// tool buttons, the data panel, the build buttons, the target WAD.
void WinZarv::arrangeTabOrder()
{
    QWidget* const order[] = {Cmd[0],   Cmd[1],       ZvnDoom,      LockDoom,     ZvnSWad,  ZvnSDir,
                              ZvnSDriv, ColScroll[0], ColScroll[1], ColScroll[2], CmdColDf, Cmd[3],
                              Cmd[2],   Cmd[5],       Cmd[4],       CmdExtract,   PicPng,   ZvnData,
                              LockData, CmdWadinfo,   Cmd[7],       CmdJoin,      CmdBuild, Cmd[6],
                              ZvnTWad,  CmdApp};
    // Each call puts one widget after its predecessor, so the pairs have to be linked from first
    // to last; 26 widgets make 25 pairs.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    // The focus starts on the source WAD list although it is fifth in the tab order.
    ZvnSWad->setFocus();
}

// Reads m_darkPalette as applyColours last set it. The tick is passed in, so the same rule serves
// both the game and the data panel.
QColor WinZarv::lockCaptionColour(bool ticked) const
{
    if (!m_darkPalette)
        return ticked ? LightGrey : DarkRed;
    const QPalette theme = palette();
    const QColor window = theme.color(QPalette::Window);
    const QColor text = theme.color(QPalette::WindowText);
    // A ticked lock marks an inactive panel: the theme's greyed text. A
    // cleared one is red, lightened until it reads on the theme's window.
    if (ticked)
        return ReadableOn(theme.color(QPalette::Disabled, QPalette::WindowText), window,
                          InactiveContrast, text);
    return ReadableOn(QColor(255, 0, 0), window, TextContrast, text);
}

void WinZarv::applyColours()
{
    // Setting a palette makes Qt send palette change events, so a handler of these could call back
    // into this method. The flag turns such a nested call into a no-op.
    if (m_applyingColours)
        return;
    m_applyingColours = true;
    const QPalette theme = palette();
    // Has to be set before the captions are coloured, since lockCaptionColour chooses its branch
    // by it.
    m_darkPalette = IsDarkPalette(theme);
    const QColor window = m_darkPalette ? theme.color(QPalette::Window) : LightGrey;
    const QColor text = theme.color(QPalette::WindowText);
    paint(m_client, QPalette::Window, window);
    for (Panel3D* panel : {Panel[0], Panel[1], Panel[2], Panel3D1})
        panel->setEngraved(!m_darkPalette);
    const QColor caption = m_darkPalette ? text : QColor(Qt::black);
    Panel[2]->setCaptionColor(caption);
    Panel3D1->setCaptionColor(caption);
    // The captions follow the locks held in the state, not the check boxes, so the state has to be
    // up to date before this runs.
    Panel[0]->setCaptionColor(lockCaptionColour(m_state.doomLocked()));
    Panel[1]->setCaptionColor(lockCaptionColour(m_state.dataLocked()));
    for (int i = 0; i < 3; ++i) {
        // The plain channel colours serve the light window; in a dark theme each is first adapted
        // to the window colour it stands on.
        paint(ColValue[i], QPalette::WindowText,
              m_darkPalette ? ReadableOn(ChannelColours[i], window, TextContrast, text)
                            : ChannelColours[i]);
    }
    paint(ZarvonRun, QPalette::WindowText,
          m_darkPalette ? ReadableOn(QColor(255, 0, 0), window, TextContrast, text) : DarkRed);
    // The path labels: white on dark grey, or the theme's text on its base.
    const QColor pathBackground = m_darkPalette ? theme.color(QPalette::Base) : DarkGrey;
    // Measured against the label's own background rather than the window's, because that is what
    // the text is drawn on.
    const QColor pathText =
        m_darkPalette ? ReadableOn(theme.color(QPalette::Text), pathBackground, TextContrast, text)
                      : QColor(Qt::white);
    for (PathLabel* label : m_pathLabels)
        label->setColours(pathBackground, pathText);
    // The only place that clears the flag: a return added between here and the setting of it would
    // make every later call do nothing.
    m_applyingColours = false;
}

void WinZarv::connectControls()
{
    // When the chosen drive cannot be opened, the drive box goes back to the drive of the
    // directory still listed, so the two lists do not disagree.
    connect(ZvnSDriv, &DriveListBox::driveChosen, this, [this](const QString& drive) {
        if (!ZvnSDir->setPath(drive))
            ZvnSDriv->showDriveOf(ZvnSDir->path());
    });
    connect(ZvnSDir, &DirListBox::pathChanged, this, &WinZarv::ZvnSDirChange);
    // A click, or a move of the selection with the keyboard.
    connect(ZvnSWad, &QListWidget::itemClicked, this, [this] { ZvnSWadClick(); });
    // Both signals are needed: a click on the row already selected changes no selection, and a
    // keyboard move is no click. A click on a new row emits both, so ZvnSWadClick can run twice
    // for one choice and has to tolerate that.
    connect(ZvnSWad, &QListWidget::itemSelectionChanged, this, [this] { ZvnSWadClick(); });
    connect(ZvnSWad, &FileListBox::deletePressed, this, &WinZarv::ZvnSWadDelete);
    // A WAD dropped from a file manager is chosen as a click chooses it: the
    // lists move to its directory and it is picked there.
    connect(ZvnSWad, &FileListBox::filesDropped, this, [this](const QStringList& files) {
        // Takes only the first of several dropped files, and relies on the signal never carrying
        // an empty list, for which first() is not valid.
        const QFileInfo wad(files.first());
        if (ZvnSDir->path() != wad.absolutePath())
            ZvnSDir->setPath(wad.absolutePath());
        // The directory has to be changed before this, since the name alone does not say where the
        // file lies: for "/wads/a.wad" the lists go to "/wads" and then "a.wad" is picked.
        ZvnSWad->setFileName(wad.fileName());
        ZvnSWadClick();
    });
    // QCheckBox emits clicked for the user's action but not for setChecked, so code can set the
    // lock boxes without running these handlers.
    connect(LockDoom, &QCheckBox::clicked, this, &WinZarv::LockDoomClick);
    connect(LockData, &QCheckBox::clicked, this, &WinZarv::LockDataClick);
    for (int i = 0; i < 3; ++i) {
        // Unlike clicked, valueChanged also fires when code sets a different value, so the handler
        // runs then too. The index is captured by value because the loop variable is gone when the
        // signal comes.
        connect(ColScroll[i], &QScrollBar::valueChanged, this,
                [this, i](int value) { ColScrollChange(i, value); });
    }
    connect(ZarvonTime, &QTimer::timeout, this, &WinZarv::ZarvonTimeTick);
    connect(m_pathLabels[0], &PathLabel::activated, this, &WinZarv::SetDoomDirectory);
    connect(m_pathLabels[1], &PathLabel::activated, this, &WinZarv::SetDataDirectory);
    connect(m_pathLabels[2], &PathLabel::activated, this, &WinZarv::SetTargetPwad);
    // A directory dropped from a file manager on the game or data path is
    // taken as the chooser's choice would be.
    m_pathLabels[0]->setAcceptsDirectoryDrops(true);
    m_pathLabels[1]->setAcceptsDirectoryDrops(true);
    connect(m_pathLabels[0], &PathLabel::directoryDropped, this, &WinZarv::ZvnDoomChange);
    connect(m_pathLabels[1], &PathLabel::directoryDropped, this, &WinZarv::ZvnDataChange);
    // The labels are of different classes, so the casts give the list one element type. Their
    // events pass through this window's eventFilter before the labels handle them.
    for (QObject* watched : {static_cast<QObject*>(ZvnDoom), static_cast<QObject*>(ZvnData),
                             static_cast<QObject*>(ZvnTWad), static_cast<QObject*>(Sleep0)})
        watched->installEventFilter(this);
}

} // namespace winzarv
