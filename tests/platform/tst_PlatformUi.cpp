// The widget side of the platform layer, with real widgets offscreen and a
// private D-Bus daemon standing in for the desktop's session bus.

#include "../common/TestFiles.h"
#include "platform/ui/DialogMessageService.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/QtSoundPlayer.h"
#include "platform/ui/SessionManagerRestart.h"

#include <atomic>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>

using namespace winzarv;
using winzarv::test::WriteTestFile;

namespace {

// Stand-ins for the session managers and for logind: each counts its calls
// and takes the request, or refuses it when told to.
struct Answering
{
    // Atomic because the slots run in the server thread while the test reads the values from the
    // main thread. The plain refuse flag is set before the objects move to that thread and is only
    // read afterwards.
    std::atomic<int> calls{0};
    std::atomic<bool> allowSave{false};
    bool refuse = false;
    // Counts the call; true when it is to be refused.
    bool refused()
    {
        ++calls;
        return refuse;
    }
};

// The D-Bus error name of a refusal. The restart test looks for its last part in lastError(), so
// the two must agree.
const QString Inhibited = QStringLiteral("org.example.Session.Inhibited");

// The class info sets the interface name under which the slots are exported, and the slot names
// become the D-Bus method names; a change to either makes the call miss. QDBusContext supplies
// sendErrorReply for the call being handled.
class FakeGnome : public QObject, protected QDBusContext, public Answering
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
public Q_SLOTS:
    void Reboot()
    {
        // An accepted call just returns, and QtDBus then sends an empty reply. The error reply
        // takes the place of that one.
        if (refused())
            sendErrorReply(Inhibited, QStringLiteral("A program refused to end"));
    }
};

// Stands for the prompt only. The test also puts org.kde.ksmserver on the bus before it expects
// this one to be asked.
class FakeKde : public QObject, protected QDBusContext, public Answering
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.LogoutPrompt")
public Q_SLOTS:
    void promptReboot()
    {
        if (refused())
            sendErrorReply(Inhibited, QStringLiteral("A program refused to end"));
    }
};

// The interface is spelled org.xfce.Session.Manager, with one more dot than the service name
// org.xfce.SessionManager registered in the test.
class FakeXfce : public QObject, protected QDBusContext, public Answering
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.xfce.Session.Manager")
public Q_SLOTS:
    void Restart(bool allowSaveArg)
    {
        // Kept before the refusal is decided, so the argument is known whichever way the call
        // ends.
        allowSave = allowSaveArg;
        if (refused())
            sendErrorReply(Inhibited, QStringLiteral("A program refused to end"));
    }
};

// Present on the bus only to prove that it is left alone: the test expects its count to stay 0 in
// each row.
class FakeLogin : public QObject, protected QDBusContext, public Answering
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public Q_SLOTS:
    void Reboot(bool)
    {
        if (refused())
            sendErrorReply(Inhibited, QStringLiteral("A program refused to end"));
    }
};

} // namespace

// Lets QTest hold the type in a data column and hand it back through QFETCH.
Q_DECLARE_METATYPE(MessageRequest)

class TestPlatformUi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messageBox_data();
    void messageBox();
    void showAnswersFromTheBox();
    void helpOpensAtContents();
    void helpWithUnreadableFile();
    void helpIsAWindowOfItsOwnWholeOnTheScreen();
    void restartGoesThroughTheSessionManager_data();
    void restartGoesThroughTheSessionManager();
    void restartWithoutBusSaysSo();
    void unplayableSoundPlaysNothing();
};

void TestPlatformUi::messageBox_data()
{
    QTest::addColumn<MessageRequest>("request");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("defaultButton");
    // The single button is wrapped in StandardButtons because a column takes only its exact type,
    // and a lone QMessageBox::Ok is a StandardButton. Two buttons joined with | already have the
    // flags type.
    QTest::newRow("error") << MessageRequest{"No Wad creation directive", "Error",
                                             MessageIcon::Stop, MessageButtons::Ok,
                                             MessageAnswer::Ok}
                           << QMessageBox::Critical << QMessageBox::StandardButtons(QMessageBox::Ok)
                           << QMessageBox::Ok;
    // The tags in the file name must appear as typed. Qt's automatic text format could take them
    // for markup and show E1 in bold, which is why the test also asks for PlainText.
    QTest::newRow("file deletion")
        << MessageRequest{"/w/<b>E1</b>.WAD", "File Deletion", MessageIcon::Question,
                          MessageButtons::OkCancel, MessageAnswer::Cancel}
        << QMessageBox::Question << (QMessageBox::Ok | QMessageBox::Cancel) << QMessageBox::Cancel;
    QTest::newRow("rules") << MessageRequest{"So you're a shameless fan of MicroSOB? ",
                                             "Keep smiling.", MessageIcon::Question,
                                             MessageButtons::YesNo, MessageAnswer::No}
                           << QMessageBox::Question << (QMessageBox::Yes | QMessageBox::No)
                           << QMessageBox::No;
    QTest::newRow("addition, no icon")
        << MessageRequest{"xdg-open %FILE%", "Addition to ZARVON.INI", MessageIcon::None,
                          MessageButtons::Ok, MessageAnswer::Ok}
        << QMessageBox::NoIcon << QMessageBox::StandardButtons(QMessageBox::Ok) << QMessageBox::Ok;
    QTest::newRow("exclamation, information")
        << MessageRequest{"Lucky", "Lucky Bastard!", MessageIcon::Information, MessageButtons::Ok,
                          MessageAnswer::Ok}
        << QMessageBox::Information << QMessageBox::StandardButtons(QMessageBox::Ok)
        << QMessageBox::Ok;
    // With a text as short as "Disk", a box sized by its content alone could cut off the title, so
    // this row puts the width check to work.
    QTest::newRow("title wider than text")
        << MessageRequest{"Disk", "Fatal Error", MessageIcon::Stop, MessageButtons::Ok,
                          MessageAnswer::Ok}
        << QMessageBox::Critical << QMessageBox::StandardButtons(QMessageBox::Ok)
        << QMessageBox::Ok;
}

void TestPlatformUi::messageBox()
{
    QFETCH(MessageRequest, request);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::StandardButton, defaultButton);
    // createBox only builds the box, so its properties can be read without a modal loop waiting
    // for an answer.
    const auto box = DialogMessageService::createBox(request, nullptr);
    QCOMPARE(box->windowTitle(), request.title);
    QCOMPARE(box->text(), request.text);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->icon(), icon);
    QCOMPARE(box->standardButtons(), buttons);
    // defaultButton() gives the push button itself; standardButton() turns it back into the enum
    // value the row holds.
    QCOMPARE(box->standardButton(box->defaultButton()), defaultButton);
    // Wide enough for the whole title and the frame's buttons, also once
    // shown (QMessageBox fixes its size then).
    const int titleWidth =
        QFontMetrics(QApplication::font()).horizontalAdvance(request.title) + 120;
    QVERIFY2(box->sizeHint().width() >= titleWidth,
             qPrintable(QString::number(box->sizeHint().width())));
    // show() returns at once, unlike exec(), so the width can be read after Qt has laid out the
    // box.
    box->show();
    QVERIFY2(box->width() >= titleWidth, qPrintable(QString::number(box->width())));
}

// show() runs the real modal box; a timer answers it as a user would.
void TestPlatformUi::showAnswersFromTheBox()
{
    DialogMessageService service;
    // Must be called before the box opens, since show() and confirm() block until they are
    // answered. The timer fires inside the box's own event loop and waits there until the box is
    // the active modal widget. The key is captured by value because the timer fires after this
    // lambda has returned.
    auto answerWith = [](int key) {
        QTimer::singleShot(0, [key] {
            QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key(key));
        });
    };
    answerWith(Qt::Key_Return);
    QCOMPARE(service.confirm("Deleting Old Pwad"), false); // Cancel is the default
    // Escape answers No although Yes is the default here, so it is not the same as pressing Enter.
    answerWith(Qt::Key_Escape);
    QCOMPARE(
        service.show({"q", "t", MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes}),
        MessageAnswer::No);
    answerWith(Qt::Key_Return);
    QCOMPARE(
        service.show({"q", "t", MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes}),
        MessageAnswer::Yes);
    // Enter would choose Cancel in this box, so the other answer is reached by clicking OK itself.
    QTimer::singleShot(0, [] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        box->button(QMessageBox::Ok)->click();
    });
    QVERIFY(service.confirm("Deleting Old Pwad"));

    // A question whose buttons both act: Escape and the close command answer
    // neither, Enter and the buttons as usual.
    const MessageRequest closing{
        "Save file /d/TEXTURE1.TXT ?", "Warning",         MessageIcon::Stop,
        MessageButtons::OkCancel,      MessageAnswer::Ok, true};
    // The final true in closing is what changes Escape: the earlier questions, which leave it out,
    // answered No to the same key. A caller that sets it must handle Dismissed besides the two
    // buttons.
    answerWith(Qt::Key_Escape);
    QCOMPARE(service.show(closing), MessageAnswer::Dismissed);
    // Closes the widget as the window's close command would, without a key or a button.
    QTimer::singleShot(0, [] {
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        QApplication::activeModalWidget()->close();
    });
    QCOMPARE(service.show(closing), MessageAnswer::Dismissed);
    answerWith(Qt::Key_Return);
    QCOMPARE(service.show(closing), MessageAnswer::Ok);
    // Clicking Cancel must still come back as Cancel and not as Dismissed, so that a caller can
    // tell a choice from a closed box.
    QTimer::singleShot(0, [] {
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QCOMPARE(box->buttons().size(), 3); // the hidden one of Escape
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    });
    QCOMPARE(service.show(closing), MessageAnswer::Cancel);
}

void TestPlatformUi::helpOpensAtContents()
{
    QTemporaryDir tmp;
    const QString html = tmp.filePath("winzarv-help.html");
    // The paragraphs before the heading push it well below the top, so a view left at the start is
    // noticed. Those after it leave enough to scroll for the heading to come to the top of the
    // view.
    QByteArray body = "<html><body><h1>WinZarv</h1>";
    for (int i = 0; i < 200; ++i)
        body += "<p>Introduction line " + QByteArray::number(i) + "</p>";
    body += "<h2 id=\"contents\">Contents</h2><p><a href=\"#build\">Build</a></p>";
    for (int i = 0; i < 200; ++i)
        body += "<p>More " + QByteArray::number(i) + "</p>";
    body += "<h2><a name=\"build\"></a>Build</h2></body></html>";
    QVERIFY(WriteTestFile(html, body));

    WidgetHelpViewer viewer;
    viewer.showContents(html);
    HelpWindow* window = viewer.window();
    QVERIFY(window && window->isVisible());
    // The scroll range depends on the laid-out size, so the window has to be on the screen before
    // the position is read.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTextBrowser* browser = window->browser();
    QVERIFY(browser->toPlainText().contains("Introduction line 199"));
    // The value depends on fonts and window size, so it is taken from the first opening and used
    // as the measure for the button below.
    const int atContents = browser->verticalScrollBar()->value();
    QVERIFY(atContents > 0);

    // Scrolling away first makes the click prove something; otherwise the view would already be at
    // the expected place.
    browser->verticalScrollBar()->setValue(0);
    // The button is found by its object name, so HelpWindow has to keep the name HelpContents.
    window->findChild<QPushButton*>("HelpContents")->click();
    QCOMPARE(browser->verticalScrollBar()->value(), atContents);

    // A second request reuses the window.
    viewer.showContents(html);
    QCOMPARE(viewer.window(), window);
}

void TestPlatformUi::helpWithUnreadableFile()
{
    HelpWindow window;
    QString error;
    // A file that can't be read gives false and a message with its name; the caller learns of the
    // failure from these.
    QVERIFY(!window.openContents("/nonexistent/winzarv-help.html", &error));
    QVERIFY(error.contains("winzarv-help.html"));
}

// The main window stands partly off the right of the screen; the help opens
// as a top-level window with its title, whole on that screen, over it, and
// Escape pressed where the focus is closes it.
void TestPlatformUi::helpIsAWindowOfItsOwnWholeOnTheScreen()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("winzarv-help.txt");
    QVERIFY(WriteTestFile(file, "WinZarv help\n"));
    QWidget main;
    main.setWindowTitle("Zarvon for Windoze ");
    const QRect room = main.screen()->availableGeometry();
    // The window starts 200 pixels before the right edge and is 598 wide, so most of it lies
    // outside. On a screen 800 wide from 0, right() is 799 and the window covers 599 to 1196, with
    // 397 columns off the screen. Help placed at the same spot would be cut off too.
    main.setGeometry(room.right() - 200, room.top() + 40, 598, 404);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    WidgetHelpViewer viewer(&main);
    viewer.showContents(file);
    HelpWindow* help = viewer.window();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QVERIFY(help->isWindow());
    // The viewer was given main, yet the help window is not its child.
    QCOMPARE(help->parentWidget(), nullptr);
    QCOMPARE(help->windowType(), Qt::Window);
    QCOMPARE(help->windowTitle(), "WinZarv Help");
    QCOMPARE(help->screen(), main.screen());
    // Checks the frame and not just the content, so the title bar and borders must fit as well. On
    // failure the message gives the room first and then the help window; the numbered places put
    // the arguments in that order.
    QVERIFY2(room.contains(help->frameGeometry()),
             qPrintable(QString("room %7,%8 %5x%6 %1,%2 %3x%4").arg(help->frameGeometry().x())
                            .arg(help->frameGeometry().y()).arg(help->width()).arg(help->height()).arg(room.width()).arg(room.height()).arg(room.x()).arg(room.y())));
    QVERIFY(help->frameGeometry().intersects(main.frameGeometry()));

    // A widget has the keyboard focus only in an active window, so activation has to be complete
    // before focusWidget() is asked for.
    help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    QVERIFY(QApplication::focusWidget());
    // The key goes to the focused widget and not straight to the window, so this also shows that
    // the widget doesn't keep Escape for itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!help->isVisible());
}

// Needed for the result column below and for fetching it.
Q_DECLARE_METATYPE(RestartRequest)

// The request goes to the session manager that runs, never to logind (whose
// stand-in is on the bus in every row); with none, it says so.
void TestPlatformUi::restartGoesThroughTheSessionManager_data()
{
    // "gnome", "kde", "xfce"; "gnome-name-only" and "kde-prompt-only": a
    // name on the bus without the rest of the session manager
    QTest::addColumn<QStringList>("running");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<RestartRequest>("result");
    QTest::addColumn<QString>("asked");
    QTest::newRow("none") << QStringList{} << false << RestartRequest::NoSessionManager
                          << QString();
    QTest::newRow("GNOME") << QStringList{"gnome"} << false << RestartRequest::Asked
                           << "org.gnome.SessionManager";
    QTest::newRow("KDE Plasma") << QStringList{"kde"} << false << RestartRequest::Asked
                                << "org.kde.LogoutPrompt";
    QTest::newRow("Xfce, saving allowed")
        << QStringList{"xfce"} << false << RestartRequest::Asked << "org.xfce.SessionManager";
    QTest::newRow("KDE's prompt without its session")
        << QStringList{"kde-prompt-only"} << false << RestartRequest::NoSessionManager << QString();
    // The asked service stays empty after a refusal although the manager did get the call; only a
    // request that was accepted names one.
    QTest::newRow("GNOME refuses")
        << QStringList{"gnome"} << true << RestartRequest::Refused << QString();
    // The GNOME name has no object behind it, so the call to it fails and the search goes on to
    // Xfce. A name on the bus is thus not enough to end the search.
    QTest::newRow("a name without the request, then Xfce")
        << QStringList{"gnome-name-only", "xfce"} << false << RestartRequest::Asked
        << "org.xfce.SessionManager";
}

void TestPlatformUi::restartGoesThroughTheSessionManager()
{
    QFETCH(QStringList, running);
    QFETCH(bool, refuse);
    QFETCH(RestartRequest, result);
    QFETCH(QString, asked);
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed");
    QProcess bus;
    // Without forking, the daemon stays the child process that can be killed below. It prints its
    // address on standard output, and that line is how both connections find it.
    bus.start(daemon, {"--session", "--nofork", "--print-address"});
    QVERIFY(bus.waitForStarted());
    QVERIFY(bus.waitForReadyRead(10000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    // Runs on each way out, including the early return of a failed check, so no daemon is left
    // behind.
    const auto stopBus = qScopeGuard([&bus] {
        bus.kill();
        bus.waitForFinished();
    });

    // The stand-ins answer from their own thread while the request blocks.
    QThread serverThread;
    serverThread.start();
    FakeGnome gnome;
    FakeKde kde;
    FakeXfce xfce;
    FakeLogin login;
    const QList<QObject*> fakes{&gnome, &kde, &xfce, &login};
    // Set while the objects still belong to this thread, before a call can reach them.
    gnome.refuse = kde.refuse = xfce.refuse = login.refuse = refuse;
    for (QObject* fake : fakes)
        fake->moveToThread(&serverThread);
    QDBusConnection server = QDBusConnection::connectToBus(address, "server");
    QVERIFY(server.isConnected());
    // Takes a service name and, if an object is given, exports it at the path. With a null object
    // the name is on the bus but nothing there answers, and the path is not used.
    const auto offer = [&server](const char* service, const char* path, QObject* object) {
        return server.registerService(QLatin1String(service)) &&
               (!object || server.registerObject(QLatin1String(path), object,
                                                 QDBusConnection::ExportAllSlots));
    };
    QVERIFY(offer("org.freedesktop.login1", "/org/freedesktop/login1", &login));
    if (running.contains("gnome"))
        QVERIFY(offer("org.gnome.SessionManager", "/org/gnome/SessionManager", &gnome));
    if (running.contains("gnome-name-only"))
        QVERIFY(offer("org.gnome.SessionManager", "", nullptr));
    if (running.contains("kde")) {
        // This name marks the KDE session as running; the request itself goes to the prompt
        // registered next.
        QVERIFY(offer("org.kde.ksmserver", "", nullptr));
        QVERIFY(offer("org.kde.LogoutPrompt", "/LogoutPrompt", &kde));
    }
    // The prompt's name alone is no running session.
    if (running.contains("kde-prompt-only"))
        QVERIFY(offer("org.kde.LogoutPrompt", "/LogoutPrompt", &kde));
    if (running.contains("xfce"))
        QVERIFY(offer("org.xfce.SessionManager", "/org/xfce/SessionManager", &xfce));

    {
        // The block ends the restart object before its connection is closed below.
        SessionManagerRestart restart(QDBusConnection::connectToBus(address, "client"));
        QCOMPARE(restart.requestReboot(), result);
        QCOMPARE(restart.askedService(), asked);
        // The error text is empty exactly when the request was taken; both other results must
        // explain themselves.
        QCOMPARE(restart.lastError().isEmpty(), result == RestartRequest::Asked);
        if (refuse)
            QVERIFY2(restart.lastError().contains("Inhibited"), qPrintable(restart.lastError()));
    }
    QCOMPARE(login.calls.load(), 0);
    // Exactly one call, also when it was refused: a refusal must not be tried again.
    QCOMPARE(gnome.calls.load(), running.contains("gnome") ? 1 : 0);
    QCOMPARE(kde.calls.load(), running.contains("kde") ? 1 : 0);
    QCOMPARE(xfce.calls.load(), running.contains("xfce") ? 1 : 0);
    // Xfce takes a flag with the request, and it has to be true so that the session may be saved.
    if (running.contains("xfce"))
        QVERIFY(xfce.allowSave.load());

    QDBusConnection::disconnectFromBus("client");
    QDBusConnection::disconnectFromBus("server");
    QThread* mainThread = thread();
    for (QObject* fake : fakes)
        QMetaObject::invokeMethod(
            fake, [fake, mainThread] { fake->moveToThread(mainThread); },
            Qt::BlockingQueuedConnection);
    serverThread.quit();
    // Destroying a QThread that is still running ends the program, so its end is awaited here.
    serverThread.wait();
}

// The connection can't be made, so this needs no daemon. The result is the same as for a bus
// without a session manager, and the reason is in the error text.
void TestPlatformUi::restartWithoutBusSaysSo()
{
    SessionManagerRestart restart(
        QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none"));
    QCOMPARE(restart.requestReboot(), RestartRequest::NoSessionManager);
    QVERIFY(!restart.lastError().isEmpty());
}

void TestPlatformUi::unplayableSoundPlaysNothing()
{
    QTemporaryDir tmp;
    const QString bad = tmp.filePath("bad.wav");
    // It begins like a wave file but has no valid content after that, so the fault shows only when
    // the player tries to read it.
    QVERIFY(WriteTestFile(bad, "RIFF this is not a wave file at all"));
    QtSoundPlayer player;
    player.playWave(tmp.filePath("missing.wav"));
    // A missing file must leave the player idle as soon as playWave() returns, so there is no
    // waiting here.
    QVERIFY(!player.isBusy());
    player.playWave(bad);
    // A file that exists may first be taken up and fail later in the event loop, so the player
    // gets up to ten seconds to become idle.
    QTRY_VERIFY_WITH_TIMEOUT(!player.isBusy(), 10000);
}

// Creates the QApplication that the widgets need.
QTEST_MAIN(TestPlatformUi)
#include "tst_PlatformUi.moc"
