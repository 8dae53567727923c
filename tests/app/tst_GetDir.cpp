// The chooser dialog and the chooser service of the window program.

#include "platform/ui/CaptionLabel.h"
#include "shared/services/Chooser.h"
#include "shared/ui/DialogChooser.h"
#include "shared/ui/DirListBox.h"
#include "shared/ui/DriveListBox.h"
#include "shared/ui/FileListBox.h"
#include "shared/ui/GetDir.h"
#include "WinZarvFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// A dialog loaded as AskDirectory or AskFile load it, shown but not run.
struct LoadedDialog
{
    // Mode, start and pattern are all set before show(), so a test can read the lists and the path
    // line as soon as the constructor returns.
    LoadedDialog(bool fileMode, const QString& start, const QString& pattern = QString())
    {
        dialog.IsFile->setChecked(fileMode);
        dialog.Result->setCaption(start);
        // In directory mode the pattern argument is not used and the file list keeps its own.
        if (fileMode)
            dialog.Files->setPattern(pattern);
        dialog.show();
    }
    // The names come in the order the list shows them, so comparing with a QStringList checks the
    // order as well as the contents.
    QStringList files() const
    {
        QStringList names;
        for (int i = 0; i < dialog.Files->count(); ++i)
            names << dialog.Files->item(i)->text();
        return names;
    }
    GetDir dialog;
};

// Picks a file as a user would, with a real click at the middle of the item's rectangle. The click
// goes to the viewport because an item view receives its mouse events there and visualItemRect()
// is given in viewport coordinates. A name that is not listed fails the check before first() is
// called on an empty list.
void pick(FileListBox* list, const QString& name)
{
    const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.first()).center());
}

} // namespace

// Tests the dialog in two ways: directly through LoadedDialog, where its widgets can be read at
// leisure, and through a chooser service, where the call blocks in a modal dialog and a timer has
// to act as the user.
class TestGetDir : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init() before each test function and each data row, so no test sees files or
    // directories left by another.
    void init();
    void layout();
    void modes();
    void cancelReturnsTheStart_data();
    void cancelReturnsTheStart();
    void newDirectoryWithEnter();
    void nameLimits();
    void pickingAFileFillsNewFile();
    void startingFileShowsItsDirectoryAndDrive();
    void patternMatchesWithoutRegardToCase();
    void currentDirectoryStartShowsTheLastChoice();
    void fileInADirectoryListsThatDirectory();
    void badStartsKeepTheListsUsable();

private:
    // Replaced by each init(). Assigning the new directory destroys the old QTemporaryDir, which
    // removes its tree from the disk.
    std::unique_ptr<QTemporaryDir> m_root;
    // Gives the absolute path of a name below the temporary root. Nothing is created, so it also
    // serves for paths that are meant not to exist.
    QString dir(const QString& name) const { return m_root->filePath(name); }
};

void TestGetDir::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    // mkpath() makes wads and wads/sub in one call. The directory must be there before the files
    // are written into it.
    QDir().mkpath(dir(QStringLiteral("wads/sub")));
    // The spelling is mixed on purpose of the checks below: one upper-case and one lower-case WAD,
    // which "*.wad" must both find, and a text file which it must leave out.
    writeFile(dir(QStringLiteral("wads/DOOM.WAD")), "IWAD");
    writeFile(dir(QStringLiteral("wads/mine.wad")), "PWAD");
    writeFile(dir(QStringLiteral("wads/readme.txt")), "text");
}

void TestGetDir::layout()
{
    GetDir dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral(" "));
    QCOMPARE(dialog.size(), QSize(363, 261));
    QCOMPARE(dialog.NewFile->text(), QStringLiteral(" "));
    QCOMPARE(dialog.Result->caption(), QStringLiteral(" "));
    QCOMPARE(dialog.SelectFD->text(), QStringLiteral("Nothing"));
    QVERIFY(dialog.IsFile->isHidden());
    // Looks the widgets up by object name, including the indexed "Info(0)" and "Info(1)". The name
    // doubles as the failure message, so a missing widget is reported by name.
    for (const char* name : {"SelectFD", "Info(0)", "Info(1)", "NewFile", "NewDir", "Files",
                             "Direc", "Driv", "CmdOkay", "CmdCancel", "Result", "IsFile"})
        QVERIFY2(dialog.findChild<QWidget*>(QLatin1String(name)), name);
}

// The two modes are opposites in which entry box they show: NewDir for a directory, NewFile for a
// file.
void TestGetDir::modes()
{
    LoadedDialog directory(false, dir(QStringLiteral("wads")));
    QCOMPARE(directory.dialog.SelectFD->text(), QStringLiteral("Select a Directory"));
    QVERIFY(directory.dialog.NewFile->isHidden());
    QVERIFY(!directory.dialog.NewDir->isHidden());
    QCOMPARE(directory.dialog.Direc->path(), dir(QStringLiteral("wads")));
    QCOMPARE(directory.dialog.Files->path(), dir(QStringLiteral("wads")));
    // Okay in directory mode returns the list's directory.
    directory.dialog.CmdOkay->click();
    // Result carries data both ways: the start goes in as its caption, and after Okay the choice
    // is read back from the same caption.
    QVERIFY(directory.dialog.chosen());
    QCOMPARE(directory.dialog.Result->caption(), dir(QStringLiteral("wads")));

    LoadedDialog file(true, dir(QStringLiteral("wads/DOOM.WAD")), QStringLiteral("*.wad"));
    QCOMPARE(file.dialog.SelectFD->text(), QStringLiteral("Select a File"));
    QVERIFY(!file.dialog.NewFile->isHidden());
    QVERIFY(file.dialog.NewDir->isHidden());
}

void TestGetDir::cancelReturnsTheStart_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("start");

    // Starts are relative to the temporary root, which does not exist yet under a fixed name; the
    // test function makes them absolute. The mode travels as an int and is cast back there.
    QTest::newRow("directory") << int(ChooserMode::Directory) << "wads";
    QTest::newRow("file") << int(ChooserMode::File) << "wads/DOOM.WAD";
    QTest::newRow("file, current directory") << int(ChooserMode::File) << ".";
    QTest::newRow("directory, current directory") << int(ChooserMode::Directory) << ".";
}

void TestGetDir::cancelReturnsTheStart()
{
    QFETCH(int, mode);
    QFETCH(QString, start);

    // "." has to reach the chooser unchanged, as dir() would turn it into a path below the
    // temporary root.
    const QString startPath = start == QLatin1String(".") ? start : dir(start);
    DialogChooser chooser;
    // The click must be arranged before choose(), which does not return until the dialog is
    // closed. Comparing the recorded name afterwards proves that a GetDir did appear and that the
    // start was not simply handed back.
    const auto clicked = clickInNextDialog(QStringLiteral("CmdCancel"));
    QCOMPARE(chooser.choose(ChooserMode(mode), startPath, QStringLiteral("*.wad")), startPath);
    QCOMPARE(*clicked, QStringLiteral("GetDir"));
}

void TestGetDir::newDirectoryWithEnter()
{
    LoadedDialog loaded(false, dir(QStringLiteral("wads")));
    QLineEdit* newDir = loaded.dialog.NewDir;
    newDir->clear();
    QTest::keyClicks(newDir, QStringLiteral("NEWWADS"));
    QTest::keyClick(newDir, Qt::Key_Return);
    // The name is typed as NEWWADS but the directory is made as newwads. The new directory also
    // becomes the current one of the list.
    QVERIFY(QFileInfo(dir(QStringLiteral("wads/newwads"))).isDir());
    QCOMPARE(loaded.dialog.Direc->path(), dir(QStringLiteral("wads/newwads")));
    // The box is emptied after use, which is what lets the second Enter below test the empty case.
    QCOMPARE(newDir->text(), QString());
    QVERIFY(loaded.dialog.isVisible()); // Enter made a directory, it did not close the dialog

    // Enter on an empty box does nothing.
    QTest::keyClick(newDir, Qt::Key_Return);
    QCOMPARE(loaded.dialog.Direc->path(), dir(QStringLiteral("wads/newwads")));
}

void TestGetDir::nameLimits()
{
    LoadedDialog loaded(false, dir(QStringLiteral("wads")));
    loaded.dialog.NewDir->clear();
    QTest::keyClicks(loaded.dialog.NewDir, QStringLiteral("ABCDEFGHIJ"));
    QCOMPARE(loaded.dialog.NewDir->text(), QStringLiteral("ABCDEFGH"));

    LoadedDialog file(true, dir(QStringLiteral("wads/DOOM.WAD")), QStringLiteral("*.wad"));
    file.dialog.NewFile->clear();
    // The file name box takes names past the 8 + 3 of DOS.
    QTest::keyClicks(file.dialog.NewFile, QStringLiteral("freedoom-episode-two.wad"));
    QCOMPARE(file.dialog.NewFile->text(), QStringLiteral("freedoom-episode-two.wad"));

    // Typed after the box's design blank, a name keeps all 12 characters and
    // no blank.
    file.dialog.NewFile->setText(QStringLiteral(" "));
    // end(false) puts the cursor behind the blank without selecting it, so the typed name follows
    // the blank instead of replacing it.
    file.dialog.NewFile->end(false);
    QTest::keyClicks(file.dialog.NewFile, QStringLiteral("TRIAL123.WAD"));
    QCOMPARE(file.dialog.NewFile->text(), QStringLiteral("TRIAL123.WAD"));
    file.dialog.CmdOkay->click();
    // No TRIAL123.WAD exists in the tree: file mode accepts a name that is still to be created and
    // joins it to the directory shown.
    QCOMPARE(file.dialog.Result->caption(), dir(QStringLiteral("wads/TRIAL123.WAD")));
}

void TestGetDir::pickingAFileFillsNewFile()
{
    LoadedDialog loaded(true, dir(QStringLiteral("wads/DOOM.WAD")), QStringLiteral("*.wad"));
    // The click only fills NewFile; the full path is read from Result after Okay.
    pick(loaded.dialog.Files, QStringLiteral("mine.wad"));
    QCOMPARE(loaded.dialog.NewFile->text(), QStringLiteral("mine.wad"));
    loaded.dialog.CmdOkay->click();
    QCOMPARE(loaded.dialog.Result->caption(), dir(QStringLiteral("wads/mine.wad")));

    // Through the service, as AskFile uses it.
    DialogChooser chooser;
    // The timer has to be started first, since it fires inside the event loop that the modal
    // dialog runs during choose().
    QTimer::singleShot(50, [this] {
        auto* dialog = qobject_cast<GetDir*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        pick(dialog->Files, QStringLiteral("mine.wad"));
        dialog->CmdOkay->click();
    });
    QCOMPARE(chooser.choose(ChooserMode::File, dir(QStringLiteral("wads/DOOM.WAD")),
                            QStringLiteral("*.wad")),
             dir(QStringLiteral("wads/mine.wad")));
}

void TestGetDir::startingFileShowsItsDirectoryAndDrive()
{
    const QString shm = QStringLiteral("/dev/shm");
    // The start says doom.wad while the file on disk is DOOM.WAD. The list must select it
    // regardless of case and report the spelling on disk.
    LoadedDialog loaded(true, dir(QStringLiteral("wads/doom.wad")), QStringLiteral("*.wad"));
    QCOMPARE(loaded.dialog.Direc->path(), dir(QStringLiteral("wads")));
    QCOMPARE(loaded.dialog.Files->fileName(), QStringLiteral("DOOM.WAD"));
    QCOMPARE(loaded.dialog.Driv->drive(), DriveListBox::driveOf(dir(QStringLiteral("wads"))));

    // A file on another mount point shows that mount point.
    if (!QFileInfo(shm).isDir() ||
        QStorageInfo(shm).rootPath() == QStorageInfo(m_root->path()).rootPath())
        QSKIP("no second mount point to start on");
    // Made inside /dev/shm so that the start lies on that mount point; Qt replaces the XXXXXX with
    // a unique ending.
    QTemporaryDir other(shm + QStringLiteral("/getdir-XXXXXX"));
    writeFile(other.filePath(QStringLiteral("OTHER.WAD")), "PWAD");
    LoadedDialog elsewhere(true, other.filePath(QStringLiteral("OTHER.WAD")),
                           QStringLiteral("*.wad"));
    QCOMPARE(elsewhere.dialog.Direc->path(), other.path());
    QCOMPARE(elsewhere.dialog.Driv->drive(), QStorageInfo(shm).rootPath());
}

void TestGetDir::patternMatchesWithoutRegardToCase()
{
    LoadedDialog loaded(true, dir(QStringLiteral("wads/DOOM.WAD")), QStringLiteral("*.wad"));
    QCOMPARE(loaded.files(), (QStringList{"DOOM.WAD", "mine.wad"}));
    // A semicolon separates patterns, and a new pattern refills the list at once. "*.TXT" comes
    // first here, yet readme.txt is still listed last, so the order follows the names and not the
    // patterns.
    loaded.dialog.Files->setPattern(QStringLiteral("*.TXT;*.wad"));
    QCOMPARE(loaded.files(), (QStringList{"DOOM.WAD", "mine.wad", "readme.txt"}));
}

// The calls on the one chooser build on each other: nothing chosen yet, then a choice in wads,
// then a start of "." that must open there. Their order cannot be changed.
void TestGetDir::currentDirectoryStartShowsTheLastChoice()
{
    DialogChooser chooser;
    QString shownAtFirst;
    QTimer::singleShot(50, [&shownAtFirst] {
        auto* dialog = qobject_cast<GetDir*>(QApplication::activeModalWidget());
        shownAtFirst = dialog->Direc->path();
        dialog->CmdCancel->click();
    });
    QCOMPARE(AskFile(chooser, QStringLiteral("."), QStringLiteral("*.wad"), true),
             QStringLiteral("."));
    // With no earlier choice, "." opens on the home directory, though Cancel still returns "."
    // itself.
    QCOMPARE(shownAtFirst, QDir::homePath());

    QTimer::singleShot(50, [] {
        auto* dialog = qobject_cast<GetDir*>(QApplication::activeModalWidget());
        pick(dialog->Files, QStringLiteral("mine.wad"));
        dialog->CmdOkay->click();
    });
    QCOMPARE(AskFile(chooser, dir(QStringLiteral("wads/DOOM.WAD")), QStringLiteral("*.wad"), true),
             dir(QStringLiteral("wads/mine.wad")));

    QString shownNext;
    QTimer::singleShot(50, [&shownNext] {
        auto* dialog = qobject_cast<GetDir*>(QApplication::activeModalWidget());
        shownNext = dialog->Direc->path();
        dialog->CmdCancel->click();
    });
    // The place remembered from AskFile also serves AskDirectory, so both modes share it.
    QCOMPARE(AskDirectory(chooser, QStringLiteral(".")), QStringLiteral("."));
    QCOMPARE(shownNext, dir(QStringLiteral("wads")));

    // The scripted chooser of the tests is told the same place: a new
    // file's name chosen elsewhere than offered (an export) counts as well,
    // Cancel does not.
    ScriptedChooserService scripted;
    // A single result is queued, for the first call alone. It lies in wads/sub while the start
    // offered was in data, so the second call shows which of the two is remembered, and the third
    // that the second changed nothing.
    scripted.queueResult(dir(QStringLiteral("wads/sub/new.png")));
    AskFile(scripted, dir(QStringLiteral("data/MYWALL.PNG")), QStringLiteral("*.png"), false);
    AskFile(scripted, QStringLiteral("."), QStringLiteral("*.bmp"), true);
    QCOMPARE(scripted.calls().last().openIn, dir(QStringLiteral("wads/sub")));
    AskFile(scripted, QStringLiteral("."), QStringLiteral("*.bmp"), true);
    QCOMPARE(scripted.calls().last().openIn, dir(QStringLiteral("wads/sub")));
    QCOMPARE(ChooserService::directoryShown(ChooserMode::File, QStringLiteral("."),
                                            scripted.calls().last().openIn),
             dir(QStringLiteral("wads/sub")));
}

void TestGetDir::badStartsKeepTheListsUsable()
{
    LoadedDialog missing(false, dir(QStringLiteral("no/such/dir")));
    // Only a non-empty path is required here; which directory a missing or empty start falls back
    // to is left open.
    QVERIFY(!missing.dialog.Direc->path().isEmpty());
    LoadedDialog empty(false, QString());
    QVERIFY(!empty.dialog.Direc->path().isEmpty());

    // An unreadable directory is shown without sub-directories; the lists stay usable.
    const QString locked = dir(QStringLiteral("wads/sub"));
    // With write permission alone, an ordinary user can neither list the directory nor enter it.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    LoadedDialog unreadable(false, locked);
    QCOMPARE(unreadable.dialog.Direc->path(), locked);
    // Full owner permissions are given back so that the temporary tree can be removed afterwards.
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(unreadable.dialog.Direc->setPath(dir(QStringLiteral("wads"))));

    // A drive that cannot be read leaves the lists where they were.
    LoadedDialog drive(false, dir(QStringLiteral("wads")));
    // The signal is emitted by hand because a directory that does not exist cannot be picked from
    // the list of drives.
    Q_EMIT drive.dialog.Driv->driveChosen(dir(QStringLiteral("not-mounted")));
    QCOMPARE(drive.dialog.Direc->path(), dir(QStringLiteral("wads")));
}

// A file to be chosen in a given directory (a picture to export into the
// data directory): the lists and the path line show that directory, not its
// parent, and the file picked there is the choice.
void TestGetDir::fileInADirectoryListsThatDirectory()
{
    DialogChooser chooser;
    QString listed, pathLine;
    QStringList files;
    // Capturing by reference works because choose() blocks until the dialog closes, so the locals
    // outlive the call. What the widgets show is copied out here, while the dialog is still open.
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<GetDir*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        listed = dialog->Direc->path();
        pathLine = dialog->Result->text();
        for (int i = 0; i < dialog->Files->count(); ++i)
            files << dialog->Files->item(i)->text();
        pick(dialog->Files, QStringLiteral("mine.wad"));
        dialog->CmdOkay->click();
    });
    QCOMPARE(
        chooser.choose(ChooserMode::File, dir(QStringLiteral("wads")), QStringLiteral("*.wad")),
        dir(QStringLiteral("wads/mine.wad")));
    QCOMPARE(listed, dir(QStringLiteral("wads")));
    QCOMPARE(pathLine, dir(QStringLiteral("wads")));
    QCOMPARE(files, (QStringList{"DOOM.WAD", "mine.wad"}));
}

// QTEST_MAIN creates a QApplication, which widgets need. The .moc file is included below because
// the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestGetDir)
#include "tst_GetDir.moc"
