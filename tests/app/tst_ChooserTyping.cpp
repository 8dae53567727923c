// The chooser driven by typed keys: paths typed or pasted into the file name
// box, long names, type-ahead in the lists, the folder the caller opens it
// in, and the path line that shows the directory listed.

#include "platform/ui/CaptionLabel.h"
#include "shared/services/Chooser.h"
#include "shared/ui/DialogChooser.h"
#include "shared/ui/DirListBox.h"
#include "shared/ui/DriveListBox.h"
#include "shared/ui/FileListBox.h"
#include "shared/ui/GetDir.h"
#include "WinZarvFixture.h"

#include <functional>
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// Runs the steps on the chooser once it is open, as the person in front of
// it; a failed check closes it with Cancel.
void WhenOpen(std::function<void(GetDir*)> steps)
{
    QTimer::singleShot(50, [steps] {
        auto* dialog = qobject_cast<GetDir*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        steps(dialog);
        if (dialog->isVisible())
            dialog->CmdCancel->click();
    });
}

void TypeInto(QWidget* widget, const QString& text)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
    QCOMPARE(QApplication::focusWidget(), widget);
    person::Type(text);
}

void ClearNameBox(GetDir* dialog)
{
    QTest::mouseClick(dialog->NewFile, Qt::LeftButton);
    person::Press(Qt::Key_A, Qt::ControlModifier);
    person::Press(Qt::Key_Backspace);
}

} // namespace

class TestChooserTyping : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QDir().mkpath(path(QStringLiteral("wads/sub/deeper")));
        QDir().mkpath(path(QStringLiteral("data/sprites")));
        QDir().mkpath(path(QStringLiteral("data/sounds")));
        writeFile(path(QStringLiteral("wads/DOOM.WAD")), "IWAD");
        writeFile(path(QStringLiteral("wads/mine.wad")), "PWAD");
        writeFile(path(QStringLiteral("wads/sub/inner.wad")), "PWAD");
        writeFile(path(QStringLiteral("data/sprites/TROOA1.BMP")), "BM");
    }

    void typedPathsGoThere()
    {
        DialogChooser chooser;
        QStringList listed;
        QString lineShown;
        bool openAfterDirectory = false;
        WhenOpen([&](GetDir* dialog) {
            // A directory, absolute: listed, the dialog stays.
            ClearNameBox(dialog);
            person::Type(path(QStringLiteral("wads/sub")));
            person::Press(Qt::Key_Return);
            openAfterDirectory = dialog->isVisible();
            listed << dialog->Direc->path() << dialog->Files->path();
            lineShown = dialog->Result->text();
            QCOMPARE(dialog->NewFile->text(), QString());
            // A relative one, then a name longer than 12 characters.
            person::Type(QStringLiteral("deeper"));
            person::Press(Qt::Key_Return);
            listed << dialog->Direc->path();
            person::Type(QStringLiteral("a-new-target-wad.wad"));
            person::Press(Qt::Key_Return);
        });
        QCOMPARE(
            AskFile(chooser, path(QStringLiteral("wads/DOOM.WAD")), QStringLiteral("*.wad"), false),
            path(QStringLiteral("wads/sub/deeper/a-new-target-wad.wad")));
        QVERIFY(openAfterDirectory);
        QCOMPARE(listed,
                 (QStringList{path(QStringLiteral("wads/sub")), path(QStringLiteral("wads/sub")),
                              path(QStringLiteral("wads/sub/deeper"))}));
        QCOMPARE(lineShown, path(QStringLiteral("wads/sub")));
    }

    // Enter or Okay with no name in the box (emptied, or by going to a typed
    // directory) chooses no file: the dialog stays, and the target is never
    // set to a directory or to a file named " ".
    void noNameChoosesNothing()
    {
        DialogChooser chooser;
        QList<bool> open;
        WhenOpen([&](GetDir* dialog) {
            ClearNameBox(dialog);
            QTest::mouseClick(dialog->CmdOkay, Qt::LeftButton);
            open << dialog->isVisible();
            person::Type(QStringLiteral("../wads/sub"));
            person::Press(Qt::Key_Return);
            person::Press(Qt::Key_Return);
            open << dialog->isVisible();
            person::Press(Qt::Key_Escape);
        });
        const QString start = path(QStringLiteral("data/NEW.WAD"));
        QCOMPARE(AskFile(chooser, start, QStringLiteral("*.wad"), false), start);
        QCOMPARE(open, (QList<bool>{true, true}));
    }

    // A new file's name (a target not built yet) is offered in the name box:
    // Okay takes it, Cancel gives nothing, told apart from the offer.
    void newFileNameIsOffered()
    {
        DialogChooser chooser;
        const QString suggested = path(QStringLiteral("data/NEW.WAD"));
        QString offered;
        WhenOpen([&](GetDir* dialog) {
            offered = dialog->NewFile->text();
            QTest::mouseClick(dialog->CmdOkay, Qt::LeftButton);
        });
        QCOMPARE(AskNewFile(chooser, suggested, QStringLiteral("*.wad")), suggested);
        QCOMPARE(offered, QStringLiteral("NEW.WAD"));
        WhenOpen([&](GetDir*) { person::Press(Qt::Key_Escape); });
        QCOMPARE(AskNewFile(chooser, suggested, QStringLiteral("*.wad")), QString());
    }

    void pastedFilePathIsChosen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("absolute") << "@/wads/sub/inner.wad"
                                  << "wads/sub/inner.wad";
        QTest::newRow("relative") << "sub/inner.wad"
                                  << "wads/sub/inner.wad";
        QTest::newRow("up and back") << "../wads/./mine.wad"
                                     << "wads/mine.wad";
        QTest::newRow("missing directory stays open") << "nowhere/x.wad"
                                                      << "";
    }

    void pastedFilePathIsChosen()
    {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        typed.replace(QLatin1Char('@'), m_root->path());
        DialogChooser chooser;
        bool stayed = false;
        WhenOpen([&](GetDir* dialog) {
            ClearNameBox(dialog);
            QApplication::clipboard()->setText(typed);
            person::Press(Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(dialog->NewFile->text(), typed);
            person::Press(Qt::Key_Return);
            stayed = dialog->isVisible();
        });
        const QString start = path(QStringLiteral("wads/DOOM.WAD"));
        const QString result = AskFile(chooser, start, QStringLiteral("*.wad"), true);
        QCOMPARE(result, chosen.isEmpty() ? start : path(chosen));
        QCOMPARE(stayed, chosen.isEmpty());
    }

    void typeAheadInTheLists()
    {
        DialogChooser chooser;
        QString rowOfDirectory;
        QString lineAfterEnter;
        QString nameAfterTyping;
        WhenOpen([&](GetDir* dialog) {
            TypeInto(dialog->Direc, QStringLiteral("su"));
            rowOfDirectory = dialog->Direc->currentItem()->data(Qt::UserRole).toString();
            person::Press(Qt::Key_Return);
            lineAfterEnter = dialog->Result->text();
            QCOMPARE(dialog->Files->path(), path(QStringLiteral("wads/sub")));
            // Back up, then pick a file by its first letters.
            QVERIFY(dialog->Direc->setPath(path(QStringLiteral("wads"))));
            dialog->Files->setFocus();
            person::Type(QStringLiteral("mi"));
            nameAfterTyping = dialog->NewFile->text();
            QTest::mouseClick(dialog->CmdOkay, Qt::LeftButton);
        });
        QCOMPARE(
            AskFile(chooser, path(QStringLiteral("wads/DOOM.WAD")), QStringLiteral("*.wad"), true),
            path(QStringLiteral("wads/mine.wad")));
        QCOMPARE(rowOfDirectory, path(QStringLiteral("wads/sub")));
        QCOMPARE(lineAfterEnter, path(QStringLiteral("wads/sub")));
        QCOMPARE(nameAfterTyping, QStringLiteral("mine.wad"));
    }

    void opensInTheCallersFolder()
    {
        DialogChooser chooser;
        QStringList opened;
        auto note = [&](GetDir* dialog) {
            opened << dialog->Direc->path() << dialog->Result->text();
        };
        // The start names nothing: the section's folder.
        WhenOpen(note);
        QCOMPARE(AskFile(chooser, QStringLiteral("."), QStringLiteral("*.bmp"), true,
                         path(QStringLiteral("data/sprites"))),
                 QStringLiteral("."));
        // A start that exists wins over the folder.
        WhenOpen(note);
        AskFile(chooser, path(QStringLiteral("wads/mine.wad")), QStringLiteral("*.wad"), true,
                path(QStringLiteral("data/sprites")));
        // A folder that does not exist: the last directory chosen (none yet:
        // home), as without one.
        WhenOpen(note);
        AskDirectory(chooser, QStringLiteral("."), path(QStringLiteral("data/music")));
        QCOMPARE(
            opened,
            (QStringList{path(QStringLiteral("data/sprites")), path(QStringLiteral("data/sprites")),
                         path(QStringLiteral("wads")), path(QStringLiteral("wads/mine.wad")),
                         QDir::homePath(), QDir::homePath()}));

        ScriptedChooserService scripted;
        AskFile(scripted, QStringLiteral("."), QStringLiteral("*.wav"), true,
                path(QStringLiteral("data/sounds")));
        QCOMPARE(scripted.calls().last().openIn, path(QStringLiteral("data/sounds")));
    }

    void pathLineFollowsTheListAndCancelKeepsTheStart()
    {
        GetDir dialog;
        dialog.IsFile->setChecked(false);
        dialog.Result->setCaption(path(QStringLiteral("wads")));
        dialog.show();
        QCOMPARE(dialog.Result->text(), path(QStringLiteral("wads")));
        QVERIFY(dialog.Direc->setPath(path(QStringLiteral("wads/sub/deeper"))));
        QCOMPARE(dialog.Result->text(), path(QStringLiteral("wads/sub/deeper")));
        dialog.CmdCancel->click();
        QCOMPARE(dialog.Result->caption(), path(QStringLiteral("wads")));
        // Escape is a Cancel too.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(dialog.Direc->setPath(path(QStringLiteral("wads/sub"))));
        QCOMPARE(dialog.Result->text(), path(QStringLiteral("wads/sub")));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.chosen());
        QCOMPARE(dialog.Result->caption(), path(QStringLiteral("wads")));
    }

    // A directory typed or pasted into the path box and Enter: chosen at
    // once, whatever its length. One that does not exist is said on the path
    // line and the dialog stays; the new-directory box keeps its limit and
    // says what it is.
    void typedDirectoryIsChosen()
    {
        DialogChooser chooser;
        QStringList said;
        bool openAfterMissing = false;
        WhenOpen([&](GetDir* dialog) {
            QCOMPARE(dialog->NewDir->placeholderText(), QStringLiteral("New directory"));
            QCOMPARE(dialog->NewDir->maxLength(), 8);
            // Alt+P, the path box's letter, reaches it from the keyboard.
            person::Press(Qt::Key_P, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), dialog->PathBox);
            person::Type(path(QStringLiteral("nowhere")));
            person::Press(Qt::Key_Return);
            openAfterMissing = dialog->isVisible();
            said << dialog->Result->text();
            person::Press(Qt::Key_A, Qt::ControlModifier);
            person::Type(path(QStringLiteral("wads/sub/deeper")));
            person::Press(Qt::Key_Return);
        });
        QCOMPARE(AskDirectory(chooser, path(QStringLiteral("data"))),
                 path(QStringLiteral("wads/sub/deeper")));
        QVERIFY(openAfterMissing);
        QCOMPARE(said,
                 QStringList{QStringLiteral("No directory ") + path(QStringLiteral("nowhere"))});
    }

    // A double click on a file chooses it, as a click and Okay do.
    void doubleClickChoosesTheFile()
    {
        DialogChooser chooser;
        WhenOpen([&](GetDir* dialog) {
            const QList<QListWidgetItem*> mine =
                dialog->Files->findItems(QStringLiteral("mine.wad"), Qt::MatchFixedString);
            QCOMPARE(mine.size(), 1);
            person::DoubleClickRow(dialog->Files, dialog->Files->row(mine.first()));
        });
        QCOMPARE(
            AskFile(chooser, path(QStringLiteral("wads/DOOM.WAD")), QStringLiteral("*.wad"), true),
            path(QStringLiteral("wads/mine.wad")));
    }

    // What a screen reader says for each box and list of the dialog (the
    // drive box says the drive shown, as a combo box does under Linux).
    void boxesAndListsHaveNames()
    {
        GetDir dialog;
        const std::pair<QWidget*, const char*> named[] = {{dialog.NewFile, "File name"},
                                                          {dialog.NewDir, "New directory"},
                                                          {dialog.PathBox, "Path"},
                                                          {dialog.Files, "Files"},
                                                          {dialog.Direc, "Directories"}};
        for (const auto& [widget, name] : named) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(accessible);
            QCOMPARE(accessible->text(QAccessible::Name), QLatin1String(name));
        }
    }

private:
    QString path(const QString& name) const { return m_root->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_root;
};

QTEST_MAIN(TestChooserTyping)
#include "tst_ChooserTyping.moc"
