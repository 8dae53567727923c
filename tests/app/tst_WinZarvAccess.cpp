// The main window as people reach it without a mouse or without sight: what
// a screen reader reads through the accessibility interface, the tab order
// and the keys of every control, the menus' letters, the colours of a light
// and of a dark palette, and a Source Wad list that follows its directory.

#include "../common/PersonInput.h"
#include "app/Panel3D.h"
#include "platform/ui/CaptionLabel.h"
#include "platform/ui/ThemeColours.h"
#include "WinZarvFixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// Drives the main window the way a person without a mouse or without sight would, and compares
// what a screen reader would hear, where the focus lands and which colours are drawn. Each test
// builds a fixture of its own, stores settings or queues chooser answers on it, starts the window,
// then sends keys and looks controls up by object name. The helpers turn a widget into its spoken
// name or its background colour and supply the dark palettes. The one state that outlives a test
// is the application's palette, which cleanup() sets back, so no test may count on a palette left
// by another.
QString AccessibleName(QWidget* widget)
{
    // Qt gives a null interface for a widget it cannot describe. The marker text then shows up in
    // the failed comparison, next to the name that was expected, where a null pointer would end
    // the whole run.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// The Fusion style's dark palette, as a dark desktop theme hands it to Qt.
QPalette DarkPalette()
{
    // setColor() without a group writes the role for all groups at once. Each Disabled line
    // therefore has to follow the general line of its role: the other way round, white would
    // overwrite the grey 127 and disabled captions would look enabled.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// Adwaita's dark colours, as the gtk3 platform theme reads them.
QPalette AdwaitaDarkPalette()
{
    // Starts from the Fusion colours, so roles not named here, such as Highlight and Button, keep
    // those. Setting WindowText again replaces the inherited disabled grey as well, which is why
    // its Disabled colour is given a second time after it.
    QPalette dark = DarkPalette();
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xec));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x91, 0x91, 0x90));
    dark.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xec));
    return dark;
}

// The colour a panel's caption is drawn on.
QColor BackgroundOf(QWidget* widget)
{
    // Uses the widget's own background role, since a widget need not be painted with the Window
    // colour. The colour comes from the widget's current group, so a disabled widget answers with
    // its disabled colour.
    return widget->palette().color(widget->backgroundRole());
}

} // namespace

// QtTest runs the private slots in the order of their declaration, calls cleanup() after each one
// and after each data row, and pairs a slot with the one of the same name ending in _data.
class TestWinZarvAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void screenReaderReadsEveryCaption();
    void captionNamesFollowTheState();
    void tabReachesEveryControlInOrder();
    void scrollBarsMoveByArrowsAndPages();
    void pathLabelsOpenTheirChooserByKey();
    void sourceWadPickedWithKeysAlone();
    void everyMenuCommandHasItsOwnLetter();
    void lightPaletteKeepsTheWindowsColours();
    void darkPaletteCaptionsAreReadable_data();
    void darkPaletteCaptionsAreReadable();
    void themeChangeWhileRunning();
    void sourceListFollowsItsDirectory();
};

// Runs after a failed test too. themeChangeWhileRunning() shows why it is needed: it expects a
// black caption before it sets any palette, and it comes right after the rows that leave a dark
// palette on the application.
void TestWinZarvAccess::cleanup()
{
    QApplication::setPalette(QApplication::style()->standardPalette());
}

// Looks each control up by its object name and compares the name its accessibility interface
// gives. The path labels must speak both their role and their current path, so those expected
// texts are put together from the fixture's directories.
void TestWinZarvAccess::screenReaderReadsEveryCaption()
{
    WadsFixture f;
    f.startWindow();
    // The name is a QString because some rows hold paths known only at run time. A control whose
    // caption or start value changes needs its row here changed with it; the colour row, for one,
    // carries the start colour 0, 255, 255.
    const struct
    {
        const char* control;
        QString name;
    } expected[] = {
        {"Panel(0)", "DOOM2 directory"},
        {"Panel(1)", "Data Directory"},
        {"Panel(2)", "Target Wad"},
        {"Panel3D1", "Transparent Color"},
        {"FrameSWad", "Source Wad"},
        {"LockDoom", "Lock Doom Directory"},
        {"LockData", "Lock Data Directory"},
        {"PicPng", "Extract pictures as PNG"},
        {"DoomOk", "Game found: the Doom directory is usable"},
        {"DoomBad", "No game: the Doom directory is not usable"},
        {"Sleep(0)", "Author"},
        {"ZvnDoom", "Doom Directory: " + f.gameDirectory()},
        {"ZvnData", "Data Directory: " + f.dataDirectory()},
        {"ZvnTWad", "Target Wad: " + f.target()},
        {"ColScroll(0)", "Red"},
        {"ColScroll(1)", "Green"},
        {"ColScroll(2)", "Blue"},
        {"ColView", "Transparent color: red 0, green 255, blue 255"},
        {"CmdBuild", "Build WAD"},
        {"ZvnSWad", "Source Wad files"},
        {"ZvnSDir", "Source Wad directory"},
    };
    for (const auto& row : expected)
        QCOMPARE(AccessibleName(f.find<QWidget>(QLatin1String(row.control))), row.name);
    // On Linux Qt reads a combo box by its current text; its own name is
    // what the property holds.
    QCOMPARE(f.find<QWidget>("ZvnSDriv")->accessibleName(), "Source Wad drive");
    // The role matters as well as the name: as a grouping, the panel's caption is announced as the
    // heading of the controls inside it.
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(f.find<Panel3D>("Panel(1)"));
    QCOMPARE(panel->role(), QAccessible::Grouping);
    // The two locks read apart although both show "Lock".
    QCOMPARE(f.find<QCheckBox>("LockDoom")->text(), f.find<QCheckBox>("LockData")->text());
    // Every command button says what it does where the pointer rests, and
    // the screen reader reads it as the button's description.
    for (QPushButton* button : f.window->findChildren<QPushButton*>()) {
        // The stop button is the one command button left out of the tool tip rule.
        if (button->objectName() == QLatin1String("CmdStop"))
            continue;
        QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
        // Compared with the live tool tip and not with a fixed text, so a tool tip can be reworded
        // without touching this test, as long as the description says the same.
        QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Description),
                 button->toolTip());
    }
}

// Names must be worked out again when the state changes, not just once at the start. The window
// begins without a Doom directory, gets one through the menu, and then has its colour changed by a
// key.
void TestWinZarvAccess::captionNamesFollowTheState()
{
    WadsFixture f;
    // Stored before startWindow(), so that the window comes up with an empty Doom directory and
    // the panel with its "Bad" caption.
    f.store(QStringLiteral("Directory"), QStringLiteral("Doom"), QString());
    f.startWindow();
    auto* panel = f.find<Panel3D>("Panel(0)");
    QCOMPARE(AccessibleName(panel), "Bad Doom directory");
    // The answer has to be queued first, because the chooser is asked while the menu command is
    // still being carried out.
    f.chooser.queueResult(f.gameDirectory());
    QVERIFY(person::PickFromMenu(f.window.get(), f.find<QAction>("M_SetDoom")));
    QCOMPARE(AccessibleName(panel), "DOOM2 directory");
    QCOMPARE(AccessibleName(f.find<QWidget>("ZvnDoom")), "Doom Directory: " + f.gameDirectory());
    // The colour as the person sets it with the keys.
    QVERIFY(person::Activate(f.window.get()));
    // Red starts at 0, so one press of the Right key makes it 1 while green and blue stay at 255.
    // The spoken text of the colour field has to follow at once.
    f.find<QScrollBar>("ColScroll(0)")->setFocus(Qt::TabFocusReason);
    person::Press(Qt::Key_Right);
    QCOMPARE(AccessibleName(f.find<QWidget>("ColView")),
             "Transparent color: red 1, green 255, blue 255");
}

// Walks the whole tab ring once forwards and takes one step back. The order is part of what is
// tested, so a control added to the window must be put in the list at its place.
void TestWinZarvAccess::tabReachesEveryControlInOrder()
{
    WadsFixture f;
    // Tab skips disabled controls, and the locks disable several command buttons. With a lock
    // still set, the names reached would be fewer than the names listed.
    f.startUnlocked();
    QVERIFY(person::Activate(f.window.get()));
    const QStringList order{"Cmd(0)",     "Cmd(1)",       "ZvnDoom",      "LockDoom",
                            "ZvnSWad",    "ZvnSDir",      "ZvnSDriv",     "ColScroll(0)",
                            "ColScroll(1)", "ColScroll(2)", "CmdColDf",   "Cmd(3)",
                            "Cmd(2)",     "Cmd(5)",       "Cmd(4)",       "CmdExtract",
                            "PicPng",     "ZvnData",    "LockData",     "CmdWadinfo",   "Cmd(7)",
                            "CmdJoin",    "CmdBuild",     "Cmd(6)",       "ZvnTWad",
                            "CmdApp"};
    // The Source Wad list has the focus at the start.
    QCOMPARE(QApplication::focusWidget()->objectName(), "ZvnSWad");
    f.find<QWidget>("Cmd(0)")->setFocus(Qt::TabFocusReason);
    QStringList reached;
    // The name is taken before Tab is pressed, so the first entry is Cmd(0) itself. With 26 names
    // in the list, the 26th Tab leaves CmdApp and must come round to Cmd(0) again, which is
    // checked after the loop.
    for (int i = 0; i < order.size(); ++i) {
        reached.append(QApplication::focusWidget()->objectName());
        person::Press(Qt::Key_Tab);
    }
    QCOMPARE(reached, order);
    QCOMPARE(QApplication::focusWidget()->objectName(), "Cmd(0)"); // round again
    // Back with Shift+Tab.
    person::Press(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), "CmdApp");
}

// Works the colour bars with keys alone and reads the numbers beside them. The steps are 1 for an
// arrow key and 16 for a page key.
void TestWinZarvAccess::scrollBarsMoveByArrowsAndPages()
{
    WinZarvFixture f;
    f.storeUsualSettings();
    f.startWindow();
    QVERIFY(person::Activate(f.window.get()));
    // From the Default button back into the blue bar.
    f.find<QWidget>("CmdColDf")->setFocus(Qt::TabFocusReason);
    person::Press(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), "ColScroll(2)");
    person::Press(Qt::Key_Left);
    person::Press(Qt::Key_PageDown);
    // Blue starts at 255: Left makes it 254, and PageDown takes 16 more away, which gives 238.
    QCOMPARE(f.find<QLabel>("ColValue(2)")->text(), "238");
    person::Press(Qt::Key_Backtab);
    person::Press(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), "ColScroll(0)");
    person::Press(Qt::Key_PageUp);
    person::Press(Qt::Key_Right);
    // Red starts at 0: PageUp adds 16 and Right adds 1, which gives 17. PageUp raises the value
    // here and PageDown lowers it.
    QCOMPARE(f.find<QLabel>("ColValue(0)")->text(), "17");
    person::Press(Qt::Key_End);
    QCOMPARE(f.find<QLabel>("ColValue(0)")->text(), "255");
    // The colour goes to the tool and is stored at the end.
    f.window->close();
    // Read after the window was closed, since that is when the colours are stored. Red is 255 from
    // the End key, blue still 238 from the earlier steps.
    QCOMPARE(f.stored("Transparent", "Red"), "255");
    QCOMPARE(f.stored("Transparent", "Blue"), "238");
}

// A path label takes the focus like a button, and both Return and Space open its chooser. The
// directory label is reached by stepping back from its lock, the target label by setting the focus
// on it.
void TestWinZarvAccess::pathLabelsOpenTheirChooserByKey()
{
    WadsFixture f;
    f.startWindow();
    QVERIFY(person::Activate(f.window.get()));
    const QString other = f.path("other");
    // The directory must exist before it is offered, because the window does not take one that is
    // missing.
    QDir().mkpath(other);
    f.chooser.queueResult(other);
    f.find<QWidget>("LockData")->setFocus(Qt::TabFocusReason);
    person::Press(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), "ZvnData");
    person::Press(Qt::Key_Return);
    QCOMPARE(f.chooser.calls().size(), 1);
    QCOMPARE(f.find<CaptionLabel>("ZvnData")->caption(), other);
    // Unlike the directory, this file need not exist: a target WAD is something still to be built,
    // so its path is stored as it was chosen.
    f.chooser.queueResult(f.path("wads/NEW.WAD"));
    f.find<QWidget>("ZvnTWad")->setFocus(Qt::TabFocusReason);
    person::Press(Qt::Key_Space);
    QCOMPARE(f.chooser.calls().size(), 2);
    QCOMPARE(f.chooser.calls()[1].pattern, "*.wad");
    QCOMPARE(f.stored("Settings", "Target"), f.path("wads/NEW.WAD"));
}

// Into a sub-directory of the Source Wad lists, a WAD picked and a command
// run on it, with Tab, the arrows, Enter and the menu letters alone.
void TestWinZarvAccess::sourceWadPickedWithKeysAlone()
{
    WadsFixture f;
    // Written before the window starts, so the sub-directory is already in the directory list when
    // the Down key looks for it.
    QVERIFY(writeFile(f.path("wads/more/EXTRA.WAD"), "PWAD"));
    f.startWindow();
    QVERIFY(person::Activate(f.window.get()));
    QCOMPARE(QApplication::focusWidget()->objectName(), "ZvnSWad");
    person::Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), "ZvnSDir");
    person::Press(Qt::Key_Down); // the sub-directory below the open one
    person::Press(Qt::Key_Return);
    auto* files = f.find<FileListBox>("ZvnSWad");
    // Opening a directory moves the file list there and stores the new place at once, without
    // waiting for the window to close.
    QCOMPARE(files->path(), f.path("wads/more"));
    QCOMPARE(f.stored("Directory", "Wads"), f.path("wads/more"));
    person::Press(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), "ZvnSWad");
    person::Press(Qt::Key_Down);
    QCOMPARE(files->fileName(), "EXTRA.WAD");
    f.pick("M_Unused");
    QVERIFY(f.waitForIdle());
    // Only the last two arguments are compared, so the options ahead of them may change. They are
    // recorded by the tool's run, hence the wait before they are read.
    QCOMPARE(f.recordedArguments().mid(f.recordedArguments().size() - 2),
             (QStringList{"-unused", f.path("wads/more/EXTRA.WAD")}));
}

void TestWinZarvAccess::everyMenuCommandHasItsOwnLetter()
{
    WinZarvFixture f;
    f.storeUsualSettings();
    f.startWindow();
    QStringList menuLetters;
    // A letter must be unique on the bar, but an item's letter only within its own menu, which is
    // why itemLetters starts empty for each menu. Each entry of the bar is expected to open a
    // menu; a plain command there would have no menu to walk through.
    for (QAction* menuAction : f.window->menuBar()->actions()) {
        const QChar letter = person::MnemonicOf(menuAction->text());
        QVERIFY2(!letter.isNull(), qPrintable(menuAction->text()));
        QVERIFY2(!menuLetters.contains(letter), qPrintable(menuAction->text()));
        menuLetters.append(letter);
        QStringList itemLetters;
        for (QAction* item : menuAction->menu()->actions()) {
            if (item->isSeparator())
                continue;
            const QChar itemLetter = person::MnemonicOf(item->text());
            QVERIFY2(!itemLetter.isNull(), qPrintable(item->text()));
            QVERIFY2(!itemLetters.contains(itemLetter), qPrintable(item->text()));
            itemLetters.append(itemLetter);
        }
    }
    // And a letter picks its command: Se&lect, then N for NONE, then L&umps.
    QVERIFY(person::PickFromMenu(f.window.get(), f.find<QAction>("M_SelNone")));
    // NONE clears the items, and the letter then ticks number 5 alone. Number 2 staying clear
    // shows that the key press reached no other item.
    QVERIFY(!f.find<QAction>("M_Select(5)")->isChecked());
    QVERIFY(person::PickFromMenu(f.window.get(), f.find<QAction>("M_Select(5)")));
    QVERIFY(f.find<QAction>("M_Select(5)")->isChecked());
    QVERIFY(!f.find<QAction>("M_Select(2)")->isChecked());
}

// Sets the light palette itself, before the window is built, so the exact colours do not depend on
// the desktop the test runs on.
void TestWinZarvAccess::lightPaletteKeepsTheWindowsColours()
{
    QApplication::setPalette(QStyleFactory::create("Fusion")->standardPalette());
    WadsFixture f;
    f.startWindow();
    auto* doom = f.find<Panel3D>("Panel(0)");
    QCOMPARE(BackgroundOf(f.find<QWidget>("Client")), QColor(192, 192, 192));
    // While the lock is set, the caption has the same grey as the background and is readable only
    // through its engraved edges. Clearing the lock turns it dark red.
    QCOMPARE(doom->captionColor(), QColor(192, 192, 192));
    QVERIFY(doom->engraved());
    f.unlock("LockDoom");
    QCOMPARE(doom->captionColor(), QColor(128, 0, 0));
    QCOMPARE(f.find<Panel3D>("Panel(2)")->captionColor(), QColor(Qt::black));
    QCOMPARE(f.find<QLabel>("ColValue(0)")->palette().color(QPalette::WindowText),
             QColor(255, 0, 0));
    QCOMPARE(f.find<QLabel>("ColValue(2)")->palette().color(QPalette::WindowText),
             QColor(0, 0, 255));
    auto* path = f.find<QWidget>("ZvnData");
    QCOMPARE(path->palette().color(QPalette::Window), QColor(128, 128, 128));
    QCOMPARE(path->palette().color(QPalette::WindowText), QColor(Qt::white));
}

void TestWinZarvAccess::darkPaletteCaptionsAreReadable_data()
{
    // The column names are the names QFETCH asks for, so the two must be changed together. Each
    // row runs the whole test on a new window.
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("dark Fusion") << DarkPalette();
    QTest::newRow("Adwaita dark") << AdwaitaDarkPalette();
}

// Checks contrast ratios and not fixed colours, so the dark shades may be tuned as long as they
// stay readable.
void TestWinZarvAccess::darkPaletteCaptionsAreReadable()
{
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    WadsFixture f;
    f.startWindow();
    auto* doom = f.find<Panel3D>("Panel(0)");
    auto* data = f.find<Panel3D>("Panel(1)");
    const QColor window = BackgroundOf(doom);
    QCOMPARE(window, palette.color(QPalette::Window));
    // Engraving relies on a caption in the panel's own grey, as on a light palette. On a dark one
    // the caption must carry a readable colour itself.
    QVERIFY(!doom->engraved());
    const auto contrast = [&](const QColor& colour) { return ContrastRatio(colour, window); };
    // Locked: greyed, at least 3:1. Cleared: red, at least 4.5:1.
    QVERIFY2(contrast(doom->captionColor()) >= 3.0,
             qPrintable(QString::number(contrast(doom->captionColor()))));
    f.unlock("LockData");
    QVERIFY2(contrast(data->captionColor()) >= 4.5,
             qPrintable(QString::number(contrast(data->captionColor()))));
    // Contrast alone would let white pass. The red part must be more than twice the green one, so
    // white fails with 255 against 510.
    QVERIFY(data->captionColor().red() > 2 * data->captionColor().green());
    for (const char* title : {"Panel(2)", "Panel3D1"})
        QVERIFY(contrast(f.find<Panel3D>(QLatin1String(title))->captionColor()) >= 4.5);
    for (const char* label : {"ColValue(0)", "ColValue(1)", "ColValue(2)", "ZarvonRun"}) {
        auto* widget = f.find<QLabel>(QLatin1String(label));
        QVERIFY2(contrast(widget->palette().color(QPalette::WindowText)) >= 4.5, label);
    }
    // These labels have a Window colour of their own, so their text is measured against that and
    // not against the panel.
    for (const char* label : {"ZvnDoom", "ZvnData", "ZvnTWad"}) {
        auto* widget = f.find<QWidget>(QLatin1String(label));
        QVERIFY2(ContrastRatio(widget->palette().color(QPalette::WindowText),
                               widget->palette().color(QPalette::Window)) >= 4.5,
                 label);
    }
    for (const char* text : {"Info(0)", "Info(2)"}) {
        auto* widget = f.find<QLabel>(QLatin1String(text));
        QVERIFY2(ContrastRatio(widget->palette().color(QPalette::WindowText), BackgroundOf(widget)) >=
                     4.5,
                 text);
    }
    // What is drawn: the caption's pixels stand out from the panel's.
    const QImage shot = doom->grab().toImage();
    // Looks for one pixel of exactly the caption's colour in the upper half of the panel, where
    // the caption stands, and stops at the first. This catches a caption that reports a good
    // colour but is painted in another. The Doom panel is still locked here, so the colour is the
    // greyed one.
    bool captionDrawn = false;
    for (int y = 0; y < shot.height() / 2 && !captionDrawn; ++y) {
        for (int x = 0; x < shot.width() && !captionDrawn; ++x)
            captionDrawn = shot.pixelColor(x, y) == doom->captionColor();
    }
    QVERIFY(captionDrawn);
}

// Changes the palette under an open window, to dark and back to light. The comparisons after each
// change wait and try again, so a repaint that comes through the event loop is also accepted.
void TestWinZarvAccess::themeChangeWhileRunning()
{
    WadsFixture f;
    f.startWindow();
    auto* target = f.find<Panel3D>("Panel(2)");
    QCOMPARE(target->captionColor(), QColor(Qt::black));
    QApplication::setPalette(DarkPalette());
    QTRY_COMPARE(target->captionColor(), QColor(Qt::white));
    QApplication::setPalette(QStyleFactory::create("Fusion")->standardPalette());
    QTRY_COMPARE(target->captionColor(), QColor(Qt::black));
    QCOMPARE(BackgroundOf(f.find<QWidget>("Client")), QColor(192, 192, 192));
}

void TestWinZarvAccess::sourceListFollowsItsDirectory()
{
    WadsFixture f;
    f.startUnlocked();
    auto* list = f.find<FileListBox>("ZvnSWad");
    // Reads the list anew at each call. QTRY_COMPARE calls it again and again, so it sees the rows
    // as they change.
    const auto names = [list] {
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown.append(list->item(i)->text());
        return shown;
    };
    QCOMPARE(names(), (QStringList{"SOURCE.WAD", "TARGET.WAD"}));
    // Another program writes a WAD there, then removes the target.
    QVERIFY(writeFile(f.path("wads/NEW.WAD"), "PWAD"));
    // The notice that the directory changed comes through the event loop, so the list cannot be
    // right at once. The new file must also be sorted in, ahead of SOURCE.WAD.
    QTRY_COMPARE(names(), (QStringList{"NEW.WAD", "SOURCE.WAD", "TARGET.WAD"}));
    QFile::remove(f.target());
    QTRY_COMPARE(names(), (QStringList{"NEW.WAD", "SOURCE.WAD"}));
    // The picked source WAD stays picked.
    QCOMPARE(list->fileName(), "SOURCE.WAD");
}

// The test class is declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestWinZarvAccess)
#include "tst_WinZarvAccess.moc"
