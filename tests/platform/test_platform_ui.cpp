// The widget side of the platform layer, with real widgets offscreen and a
// private D-Bus daemon standing in for logind.

#include "platform/ui/DialogMessageService.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/LogindRestart.h"
#include "platform/ui/QtSoundPlayer.h"

#include <atomic>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>

using namespace winzarv;

namespace {

// Answers the logind Reboot call the way a refusing session does.
class RefusingLogin : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    // The slot runs on the server thread while the test reads these two members from its own, so
    // both are atomic.
    std::atomic<int> calls{0};
    std::atomic<bool> interactive{false};

public Q_SLOTS:
    // Qt exports the slot under its own name and derives the D-Bus signature from its parameters,
    // so renaming it or changing bool would stop the caller's Reboot call from matching.
    void Reboot(bool interactiveArg)
    {
        // Counted before the reply goes out, so a caller released by the error already sees the
        // new count.
        ++calls;
        interactive = interactiveArg;
        // Works only inside a call that came in over D-Bus. It also marks the reply as sent, so Qt
        // adds no empty success reply when the slot returns.
        sendErrorReply(QStringLiteral("org.freedesktop.login1.OperationInProgress"),
                       QStringLiteral("An application refused to end"));
    }
};

} // namespace

// Lets a MessageRequest travel in a QTest data column, which stores its values by meta-type.
Q_DECLARE_METATYPE(MessageRequest)

class TestPlatformUi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest pairs the two by name: messageBox_data fills the table, then messageBox runs once for
    // each row.
    void messageBox_data();
    void messageBox();
    void showAnswersFromTheBox();
    void helpOpensAtContents();
    void helpWithUnreadableFile();
    void helpIsAWindowOfItsOwnWholeOnTheScreen();
    void rebootRefusalReturns();
    void rebootWithoutBusReturns();
    void unplayableSoundPlaysNothing();
};

void TestPlatformUi::messageBox_data()
{
    // Each row below must stream its values in this column order and with exactly these types.
    // That is why a lone Ok is wrapped in StandardButtons: the bare enumerator has the type of the
    // defaultButton column.
    QTest::addColumn<MessageRequest>("request");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("defaultButton");
    QTest::newRow("error") << MessageRequest{"No Wad creation directive", "Error",
                                             MessageIcon::Stop, MessageButtons::Ok,
                                             MessageAnswer::Ok}
                           << QMessageBox::Critical << QMessageBox::StandardButtons(QMessageBox::Ok)
                           << QMessageBox::Ok;
    // The path holds markup on purpose: with the plain text format checked in messageBox, the tags
    // appear as typed instead of turning E1 bold.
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
    // A box sized by its text alone would fit "Disk" and cut off "Fatal Error"; the width checks
    // in messageBox guard against that.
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
    // The box is built without being run, so its properties can be compared with no modal loop
    // waiting for an answer.
    const auto box = DialogMessageService::createBox(request, nullptr);
    QCOMPARE(box->windowTitle(), request.title);
    QCOMPARE(box->text(), request.text);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->icon(), icon);
    QCOMPARE(box->standardButtons(), buttons);
    // defaultButton() gives a widget pointer, which standardButton() turns back into the
    // enumerator that the row names.
    QCOMPARE(box->standardButton(box->defaultButton()), defaultButton);
    // Wide enough for the whole title and the frame's buttons, also once
    // shown (QMessageBox fixes its size then).
    const int titleWidth =
        QFontMetrics(QApplication::font()).horizontalAdvance(request.title) + 120;
    // For a title 80 pixels wide the limit is 200. The size hint is checked first because showing
    // the box may settle on another width.
    QVERIFY2(box->sizeHint().width() >= titleWidth,
             qPrintable(QString::number(box->sizeHint().width())));
    box->show();
    QVERIFY2(box->width() >= titleWidth, qPrintable(QString::number(box->width())));
}

// show() runs the real modal box; a timer answers it as a user would.
void TestPlatformUi::showAnswersFromTheBox()
{
    DialogMessageService service;
    // Must be called before the box is opened, since show() and confirm() block. The zero timer
    // fires inside the box's own event loop, and QTRY_VERIFY keeps polling until the box is the
    // active modal widget.
    auto answerWith = [](int key) {
        QTimer::singleShot(0, [key] {
            QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key(key));
        });
    };
    answerWith(Qt::Key_Return);
    QCOMPARE(service.confirm("Deleting Old Pwad"), false); // Cancel is the default
    // Yes is the default here, so a No can only come from Escape being treated as a refusal. The
    // same request answered with Return then gives Yes.
    answerWith(Qt::Key_Escape);
    QCOMPARE(
        service.show({"q", "t", MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes}),
        MessageAnswer::No);
    answerWith(Qt::Key_Return);
    QCOMPARE(
        service.show({"q", "t", MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes}),
        MessageAnswer::Yes);
    // Return would choose Cancel, so the true result of confirm needs a click on Ok itself. The
    // cast is checked before use because the wait accepts any modal widget.
    QTimer::singleShot(0, [] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        box->button(QMessageBox::Ok)->click();
    });
    QVERIFY(service.confirm("Deleting Old Pwad"));
}

void TestPlatformUi::helpOpensAtContents()
{
    QTemporaryDir tmp;
    QFile html(tmp.filePath("winzarv-help.html"));
    QVERIFY(html.open(QIODevice::WriteOnly));
    // 200 paragraphs before the heading push it far below the first view, and 200 after it leave
    // room to scroll it to the top instead of stopping at the end of the range.
    QByteArray body = "<html><body><h1>WinZarv</h1>";
    for (int i = 0; i < 200; ++i)
        body += "<p>Introduction line " + QByteArray::number(i) + "</p>";
    body += "<h2 id=\"contents\">Contents</h2><p><a href=\"#build\">Build</a></p>";
    for (int i = 0; i < 200; ++i)
        body += "<p>More " + QByteArray::number(i) + "</p>";
    body += "<h2><a name=\"build\"></a>Build</h2></body></html>";
    html.write(body);
    // Closing writes out the buffered bytes before the viewer opens the file by name.
    html.close();

    WidgetHelpViewer viewer;
    viewer.showContents(html.fileName());
    HelpWindow* window = viewer.window();
    QVERIFY(window && window->isVisible());
    // The scroll position is read only after the window is exposed and has its real size.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTextBrowser* browser = window->browser();
    QVERIFY(browser->toPlainText().contains("Introduction line 199"));
    const int atContents = browser->verticalScrollBar()->value();
    QVERIFY(atContents > 0);

    // Back to the top first, so the button has to scroll by itself to reach the same position
    // again.
    browser->verticalScrollBar()->setValue(0);
    window->findChild<QPushButton*>("HelpContents")->click();
    QCOMPARE(browser->verticalScrollBar()->value(), atContents);

    // A second request reuses the window.
    viewer.showContents(html.fileName());
    QCOMPARE(viewer.window(), window);
}

void TestPlatformUi::helpWithUnreadableFile()
{
    HelpWindow window;
    QString error;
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
    QFile text(file);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("WinZarv help\n");
    text.close();
    QWidget main;
    main.setWindowTitle("Zarvon for Windoze ");
    // The available geometry leaves out panels and docks, so "whole on the screen" means the
    // usable part.
    const QRect room = main.screen()->availableGeometry();
    // On a screen spanning x 0 to 1919 the window starts at 1719 and reaches 2316, so only 201 of
    // its 598 columns are visible. Help placed at the same spot without correction would run off
    // the edge.
    main.setGeometry(room.right() - 200, room.top() + 40, 598, 404);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    // The viewer is given the main window, yet the help window must not become its child: the
    // checks below want a null parent and a plain window type.
    WidgetHelpViewer viewer(&main);
    viewer.showContents(file);
    HelpWindow* help = viewer.window();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QVERIFY(help->isWindow());
    QCOMPARE(help->parentWidget(), nullptr);
    QCOMPARE(help->windowType(), Qt::Window);
    QCOMPARE(help->windowTitle(), "WinZarv Help");
    QCOMPARE(help->screen(), main.screen());
    // The frame counts too, so the title bar must also be on the screen. In the message each arg()
    // fills the lowest number left, so the room, though printed first, takes the last four values.
    QVERIFY2(room.contains(help->frameGeometry()),
             qPrintable(QString("room %7,%8 %5x%6 %1,%2 %3x%4").arg(help->frameGeometry().x())
                            .arg(help->frameGeometry().y()).arg(help->width()).arg(help->height()).arg(room.width()).arg(room.height()).arg(room.x()).arg(room.y())));
    QVERIFY(help->frameGeometry().intersects(main.frameGeometry()));

    // focusWidget() is null while no window of the application is active, so activation has to
    // come first. The key goes to the focused child, as real typing would, and must still close
    // the window.
    help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    QVERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!help->isVisible());
}

void TestPlatformUi::rebootRefusalReturns()
{
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed");
    QProcess bus;
    // Without forking, the daemon stays the child process that kill() ends below. It prints its
    // address on standard output, and that line also shows that the bus is ready.
    bus.start(daemon, {"--session", "--nofork", "--print-address"});
    QVERIFY(bus.waitForStarted());
    QVERIFY(bus.waitForReadyRead(10000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();

    // The stand-in answers from its own thread while the request blocks.
    QThread serverThread;
    serverThread.start();
    RefusingLogin login;
    // Calls are delivered in the thread the object belongs to. Left in this thread, the slot could
    // not run while requestReboot blocks here.
    login.moveToThread(&serverThread);
    QDBusConnection server = QDBusConnection::connectToBus(address, "server");
    QVERIFY(server.isConnected());
    QVERIFY(server.registerService("org.freedesktop.login1"));
    // Name and object are both registered before the client calls, otherwise the error would come
    // from the bus and not from the slot.
    QVERIFY(
        server.registerObject("/org/freedesktop/login1", &login, QDBusConnection::ExportAllSlots));

    {
        // The scope ends the client object before its connection is dropped below.
        LogindRestart restart(QDBusConnection::connectToBus(address, "client"),
                              "org.freedesktop.login1");
        restart.requestReboot();
        QCOMPARE(login.calls.load(), 1);
        QVERIFY(login.interactive.load());
        QVERIFY(restart.lastError().contains("OperationInProgress"));
    }
    server.unregisterObject("/org/freedesktop/login1");
    QDBusConnection::disconnectFromBus("client");
    QDBusConnection::disconnectFromBus("server");
    QThread* mainThread = thread();
    // An object can only be moved away from the thread it lives in, so the move runs there, and
    // the blocking call waits until it is done. This must precede quit(), since a stopped event
    // loop would never run it and this thread would hang.
    QMetaObject::invokeMethod(
        &login, [&login, mainThread] { login.moveToThread(mainThread); },
        Qt::BlockingQueuedConnection);
    serverThread.quit();
    // Destroying a QThread that still runs aborts the program, so the end is waited for.
    serverThread.wait();
    bus.kill();
    bus.waitForFinished();
}

void TestPlatformUi::rebootWithoutBusReturns()
{
    // No socket exists at this path, so the restart object gets a connection that never opened and
    // must report that instead of hanging.
    LogindRestart restart(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none"),
                          "org.freedesktop.login1");
    restart.requestReboot();
    QVERIFY(!restart.lastError().isEmpty());
}

void TestPlatformUi::unplayableSoundPlaysNothing()
{
    QTemporaryDir tmp;
    QFile bad(tmp.filePath("bad.wav"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // Starts with the RIFF tag but has no valid header after it, so the name and first bytes look
    // right and only decoding can fail.
    bad.write("RIFF this is not a wave file at all");
    bad.close();
    QtSoundPlayer player;
    player.playWave(tmp.filePath("missing.wav"));
    QVERIFY(!player.isBusy());
    player.playWave(bad.fileName());
    // A missing file must leave the player idle at once, while a broken one may be found out later
    // in the event loop, hence the polling.
    QTRY_VERIFY_WITH_TIMEOUT(!player.isBusy(), 10000);
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestPlatformUi)
#include "test_platform_ui.moc"
