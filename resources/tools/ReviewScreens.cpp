// Opens every window, box and chooser of the program on a real X server, saves
// a picture of each and reports texts that do not fit their controls. Run it
// with resources/tools/review-screens.sh OUTDIR, which prepares the game and
// data directories and the X server (build target winzarv_review_screens).
//
// winzarv_review_screens GAMEDIR DATADIR OUTDIR
// winzarv_review_screens --screen FILE.png (a picture of the whole screen)
//   GAMEDIR holds DOOM2.WAD, DATADIR is what `zarvon -extract`, -dmtex and
//   -dmpatch wrote there. DATADIR is only read: every question that would
//   delete or save something is answered Cancel.

#include "app/WinZarv.h"
#include "platform/DesktopServices.h"
#include "platform/IniFile.h"
#include "platform/ProgramRunner.h"
#include "platform/ui/DialogMessageService.h"
#include "platform/ui/HelpWindow.h"
#include "shared/services/Services.h"
#include "shared/services/Settings.h"
#include "shared/ui/DialogChooser.h"
#include "shared/ui/DirListBox.h"
#include "shared/ui/GetDir.h"

#include <cstdio>
#include <functional>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QQueue>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

using namespace winzarv;

namespace {

// Flushed after each line, so that the log reaches up to the last step even if the program hangs
// or crashes in the middle of the run.
void Log(const QString& text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// Keeps the event loop turning instead of sleeping, so that windows are painted and the timers of
// ModalScript go on firing. The 20 ms limit one pass; a handler that opens a modal window can make
// the whole call last much longer than asked.
void Wait(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The marks of the shortcut letters are not drawn as characters and would make a text seem wider
// than it is on the screen.
QString Plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Texts wider or taller than the control that shows them.
void ReportCutTexts(QWidget* top)
{
    for (QLabel* label : top->findChildren<QLabel*>()) {
        // Visibility is asked relative to the window, so only controls hidden within it are left
        // out. A label that shows a picture has no text to measure.
        if (!label->isVisibleTo(top) || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        const QRect room = label->contentsRect();
        // The width of a wrapped label is given and only its height can run short, so it is asked
        // how high it would be at that width.
        if (label->wordWrap()) {
            if (label->heightForWidth(room.width()) > room.height())
                Log(QStringLiteral("  CUT label %1 (wrapped, needs %2 px high, has %3)")
                        .arg(label->objectName())
                        .arg(label->heightForWidth(room.width()))
                        .arg(room.height()));
        } else {
            // A label with a buddy draws its "&" as the underline of the next letter.
            const int flags = label->buddy() ? Qt::TextShowMnemonic : 0;
            const QSize need = label->fontMetrics().size(flags, label->text());
            if (need.width() > room.width() || need.height() > room.height())
                Log(QStringLiteral("  CUT label %1 \"%2\": needs %3x%4, has %5x%6")
                        .arg(label->objectName(), label->text())
                        .arg(need.width())
                        .arg(need.height())
                        .arg(room.width())
                        .arg(room.height()));
        }
    }
    for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(top) || button->text().isEmpty())
            continue;
        int need = button->fontMetrics().horizontalAdvance(Plain(button->text()));
        // A push button is granted only 6 pixels beside its text, less than styles usually ask
        // for. For other buttons the sum cancels out to the full width of the size hint, which
        // includes the box of a check box. With a text of 50 and a hint of 72, a push button needs
        // 56 and a check box 72.
        need += qobject_cast<QPushButton*>(button) ? 6 : button->sizeHint().width() - need;
        // Up to 4 missing pixels in height are tolerated: a button with a hint of 26 passes at 22
        // and is reported at 21.
        if (need > button->width() || button->sizeHint().height() > button->height() + 4)
            Log(QStringLiteral("  CUT button %1 \"%2\": needs %3x%4, has %5x%6")
                    .arg(button->objectName(), Plain(button->text()))
                    .arg(need)
                    .arg(button->sizeHint().height())
                    .arg(button->width())
                    .arg(button->height()));
    }
    for (QGroupBox* group : top->findChildren<QGroupBox*>()) {
        // The 16 pixels stand for the space a frame needs beside its title.
        const int need = group->fontMetrics().horizontalAdvance(group->title()) + 16;
        if (group->isVisibleTo(top) && need > group->width())
            Log(QStringLiteral("  CUT frame %1 \"%2\"").arg(group->objectName(), group->title()));
    }
    for (QListView* list : top->findChildren<QListView*>()) {
        if (!list->isVisibleTo(top) || !list->model())
            continue;
        int wider = 0;
        QString example;
        // Rows are counted under the root index and read from the model column, because a view may
        // show just one branch and one column of its model.
        for (int i = 0; i < list->model()->rowCount(list->rootIndex()); ++i) {
            const QString text =
                list->model()->index(i, list->modelColumn(), list->rootIndex()).data().toString();
            const int need = list->fontMetrics().horizontalAdvance(text) + 6;
            // Measured against the viewport, which leaves out the list's border and a visible
            // scroll bar.
            if (need > list->viewport()->width()) {
                // Only the first row that is too wide is kept as the example, so that a long list
                // gives one line in the log.
                if (!wider)
                    example = text;
                ++wider;
            }
        }
        if (wider)
            Log(QStringLiteral("  WIDE list %1: %2 of %3 rows wider than the list, e.g. \"%4\"")
                    .arg(list->objectName())
                    .arg(wider)
                    .arg(list->model()->rowCount(list->rootIndex()))
                    .arg(example));
    }
}

class Camera
{
public:
    explicit Camera(QString outDir) : m_outDir(std::move(outDir)) {}

    // A window with its frame when a window manager draws one.
    void shoot(QWidget* window, const QString& name)
    {
        Log(QStringLiteral("%1: %2 \"%3\" %4x%5")
                .arg(name, QString::fromLatin1(window->metaObject()->className()),
                     window->windowTitle())
                .arg(window->width())
                .arg(window->height()));
        // The text of a message box goes into the log too, where it can be read without opening
        // the picture.
        if (auto* box = qobject_cast<QMessageBox*>(window))
            Log(QStringLiteral("  text \"%1\"").arg(box->text()));
        ReportCutTexts(window);
        QPixmap picture;
        const QRect frame = window->frameGeometry();
        // The two rectangles differ only when a window manager has added a frame. The frame is not
        // part of the widget, so it has to be read from the screen, along with anything that
        // covers the window at that moment. Without a frame the widget paints itself into the
        // picture.
        if (frame != window->geometry())
            picture = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(),
                                                   frame.height());
        else
            picture = window->grab();
        // A leading "-" marks a picture for the review only, not for the documentation.
        const QString file =
            name.startsWith(QLatin1Char('-')) ? QStringLiteral("review/") + name.mid(1) : name;
        // Saving a picture does not create directories. The name "-about" ends up as
        // review/about.png and "about" as about.png; a name used again replaces the earlier
        // picture.
        QDir(m_outDir).mkpath(QStringLiteral("review"));
        picture.save(QDir(m_outDir).filePath(file + QStringLiteral(".png")));
    }

private:
    QString m_outDir;
};

// Answers the modal windows one after the other: waits until the next one
// is shown and painted, prepares it, waits until it is ready, takes its
// picture and answers it. The answers run from the event loop, so that an
// answer may open the next modal window.
class ModalScript : public QObject
{
public:
    struct Step
    {
        QString name; // picture name; a leading "-" for the review only
        std::function<void(QWidget*)> answer;
        // Both may be left out, and tick tests them before calling. The answer is called untested
        // and has to be given in every step.
        std::function<void(QWidget*)> prepare = {};
        std::function<bool(QWidget*)> ready = {};
    };

    explicit ModalScript(Camera& camera) : m_camera(camera)
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::tick);
        // Modal windows run their own event loops, in which this timer goes on firing. That is how
        // the script works while the code that opened the window is still waiting for it.
        m_timer.start(40);
    }

    // Call this before the action that opens the window. That action may not return until the
    // window is answered, and with an empty queue a message box or chooser would be treated as
    // unexpected.
    void expect(Step step) { m_steps.enqueue(std::move(step)); }
    // True as soon as the last step has left the queue; its answer may still be waiting in the
    // event loop.
    bool done() const { return m_steps.isEmpty(); }

private:
    void tick()
    {
        QWidget* window = QApplication::activeModalWidget();
        // Between the picture and its answer the window is still open, and must not be taken for
        // the next one.
        if (!window || m_answering)
            return;
        if (m_steps.isEmpty()) {
            // A box nobody expected: its picture for the review, then the
            // answer of its Escape key (Cancel where it offers one); a
            // chooser is cancelled.
            if (!qobject_cast<QMessageBox*>(window) && !qobject_cast<GetDir*>(window))
                return;
            m_steps.enqueue({QStringLiteral("-extra-%1").arg(++m_extras), [](QWidget* w) {
                                 auto* box = qobject_cast<QMessageBox*>(w);
                                 // A box may have no escape button; it is then rejected like any
                                 // other dialog.
                                 if (box && box->escapeButton())
                                     box->escapeButton()->click();
                                 else if (auto* dialog = qobject_cast<QDialog*>(w))
                                     dialog->reject();
                             }});
        }
        // A window not seen before starts the sequence again: the clock is reset and the window
        // gets 400 ms to appear and paint itself.
        if (window != m_current) {
            m_current = window;
            m_prepared = false;
            m_clock.start();
            return;
        }
        if (m_clock.elapsed() < 400)
            return;
        Step& step = m_steps.head();
        if (!m_prepared) {
            // Set before the call, so that a tick arriving while prepare runs an event loop does
            // not prepare the window twice.
            m_prepared = true;
            // From here the clock measures the time since the preparation. A step without one
            // still passes the 300 ms below, which makes about 700 ms from the first sight of the
            // window to its picture.
            m_clock.start();
            if (step.prepare) {
                step.prepare(window);
                return;
            }
        }
        // Asked again at every tick with no limit of its own, so the condition has to come true at
        // some point.
        if (step.ready && !step.ready(window))
            return;
        if (m_clock.elapsed() < 300)
            return;
        // Taken off the queue before it is answered: the answer may open the next modal window,
        // and the ticks that run then must find the next step at the head.
        Step taken = m_steps.dequeue();
        m_camera.shoot(window, taken.name);
        // Forgotten on purpose, so that a window still open after its answer is seen as new and
        // gets the next step.
        m_current = nullptr;
        m_answering = true;
        QPointer<QWidget> target(window);
        QTimer::singleShot(0, this, [this, taken, target] {
            // Cleared before the answer and not after it, because the answer may block in the next
            // modal window, which the ticks have to handle meanwhile. The guarded pointer covers a
            // window that was deleted before this call came.
            m_answering = false;
            if (target)
                taken.answer(target);
        });
    }

    Camera& m_camera;
    QQueue<Step> m_steps;
    QTimer m_timer;
    // A guarded pointer turns null when its window is deleted, so a later window created at the
    // same address is not mistaken for the old one.
    QPointer<QWidget> m_current;
    QElapsedTimer m_clock;
    bool m_prepared = false;
    bool m_answering = false;
    int m_extras = 0;
};

void Click(QWidget* window, const char* name)
{
    // Searches the whole tree of children by object name. A missing button is logged and the run
    // goes on.
    auto* button = window->findChild<QAbstractButton*>(QLatin1String(name));
    if (button)
        button->click();
    else
        Log(QStringLiteral("  no button %1 in %2").arg(QLatin1String(name), window->objectName()));
}

// The answer of a message box by its standard button.
std::function<void(QWidget*)> Answer(QMessageBox::StandardButton which)
{
    return [which](QWidget* window) {
        // If the window is no message box or lacks the button, nothing happens and it stays open.
        // tick then sees it as new and gives it the next step, or closes it as an extra one.
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->button(which))
            box->button(which)->click();
    };
}

// Made before the QApplication exists, which works because Answer only stores the value of the
// button and touches no widget.
const auto Ok = Answer(QMessageBox::Ok);
const auto Cancel = Answer(QMessageBox::Cancel);

std::function<void(QWidget*)> Press(const char* name)
{
    // Only the pointer is stored, and it is used when the step is answered, so the name must live
    // that long. String literals do.
    return [name](QWidget* window) { Click(window, name); };
}

void Reject(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

// Selects the first row of a list that begins with one of the texts.
void SelectRow(QWidget* window, const char* list, const QStringList& starts, bool doubleClick)
{
    auto* box = window->findChild<QListView*>(QLatin1String(list));
    if (!box || !box->model()) {
        Log(QStringLiteral("  NO list %1").arg(QLatin1String(list)));
        return;
    }
    QAbstractItemModel* model = box->model();
    // The order of the texts is their priority: with TROOA1 and POSSA1, a row TROOA1 is taken even
    // if POSSA1 stands above it, and the second text is tried only when the first is not found.
    for (const QString& start : starts) {
        for (int i = 0; i < model->rowCount(box->rootIndex()); ++i) {
            const QModelIndex index = model->index(i, box->modelColumn(), box->rootIndex());
            if (!index.data().toString().startsWith(start))
                continue;
            box->setCurrentIndex(index);
            box->scrollTo(index, QAbstractItemView::PositionAtCenter);
            // Setting the current index does not send the click signals, so they are sent by hand
            // for the handlers connected to them.
            Q_EMIT box->clicked(index);
            if (doubleClick)
                Q_EMIT box->doubleClicked(index);
            return;
        }
    }
}

// Bundles what one WinZarv window works with. It is created before the window in each scenario and
// therefore outlives it, as locals are destroyed in reverse order.
struct Session
{
    Session(const QString& root, const QString& programDirectory)
        : settings(QDir(root).filePath(QStringLiteral("winzarv.ini"))),
          programs(programDirectory), services{settings, messages, chooser, programs,        sound,
                                               help,     restart,  root,    programDirectory}
    {
    }
    Settings settings;
    DialogMessageService messages;
    DialogChooser chooser;
    ProgramRunner programs;
    RecordingSoundPlayer sound;
    WidgetHelpViewer help;
    // Never the real restart request.
    RecordingSessionRestart restart;
    // Declared last, because members are built in the order of declaration and this one is put
    // together from those above.
    Services services;
};

void WriteIni(const QString& file, const char* section, const char* key, const QString& value)
{
    QString error;
    IniFile::write(file, QLatin1String(section), QLatin1String(key), value, &error);
}

// Steps for the modal windows an action opens have to be queued beforehand, as the call may not
// come back until they are answered.
void Trigger(QWidget* window, const char* action)
{
    if (auto* item = window->findChild<QAction*>(QLatin1String(action)))
        item->trigger();
    else
        Log(QStringLiteral("no menu item %1").arg(QLatin1String(action)));
}

void Finish(ModalScript& script, const char* what)
{
    QElapsedTimer clock;
    clock.start();
    // Waits in slices of 50 ms, at most about 20 s in all, and leaves early once the queue is
    // empty. Running out of time is only logged, so the remaining scenarios still get their turn.
    while (!script.done() && clock.elapsed() < 20000)
        Wait(50);
    if (!script.done())
        Log(QStringLiteral("%1: a window that was expected did not come").arg(QLatin1String(what)));
}

// The first start on an empty data directory: the About box and its answers,
// the author box, the help, the refusals and confirmations, a run of a
// stand-in tool with its reports.
void FirstStart(const QString& game, const QString& root, const QString& binDir, Camera& camera)
{
    const QString data = QDir(root).filePath(QStringLiteral("empty"));
    QDir().mkpath(data);
    const QString ini = QDir(root).filePath(QStringLiteral("winzarv.ini"));
    const QString target = QDir(data).filePath(QStringLiteral("NEW.WAD"));
    // The target file exists from the start, so that building has an old PWAD to ask about; the
    // step box-deleting-old-pwad below counts on it.
    QFile::copy(QDir(game).filePath(QStringLiteral("DOOM2.WAD")), target);
    const QString tool = QDir(root).filePath(QStringLiteral("stand-in-tool"));
    {
        // The inner block ends the life of the file object, so that the script is closed before
        // anything tries to run it.
        QFile script(tool);
        script.open(QIODevice::WriteOnly);
        // The three seconds leave time for what happens during the run: 500 ms of waiting, then
        // two refusals of roughly 750 ms each, about 2 s together. After that the script leaves an
        // error and a warning in its working directory for the reports.
        script.write("#!/bin/sh\nsleep 3\n"
                     "printf 'Error: *** Bad lump ***\\r\\nWarning: ** Odd size **\\r\\n' "
                     "> error.txt\nprintf 'zarvon output\\r\\n' > output.txt\n");
        script.close();
        // A newly created file is not executable, and the script could not be started without this
        // permission.
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    // Written before the Session is made on the same winzarv.ini, so that the window starts with
    // these settings.
    WriteIni(ini, "Directory", "Doom", game);
    WriteIni(ini, "Directory", "Wads", game);
    WriteIni(ini, "Directory", "Data", data);
    WriteIni(ini, "Settings", "Target", target);
    WriteIni(ini, "Extern", "Zarvon", tool);
    WriteIni(ini, "Extern", "EditText", QStringLiteral("notepad %FILE%"));

    Session session(root, binDir);
    ModalScript script(camera);
    WinZarv window(session.services);
    // The session had to exist before the window, so the parent of the message boxes can only be
    // set now.
    session.messages.setParent(&window);
    // Queued before startUp, since the About box appears during the start and not after it.
    script.expect({QStringLiteral("about"), Press("Command3")});
    window.startUp();
    Finish(script, "about");
    window.show();
    Wait(600);
    camera.shoot(&window, QStringLiteral("-main-first-start"));

    // The About box is opened three times to go through its answers: Command2 leads to one box,
    // Command1 to the question about the rules. Answered with No, the question ends there; with
    // Yes, three more boxes follow and must be queued in this order.
    script.expect({QStringLiteral("-about"), Press("Command2")});
    script.expect({QStringLiteral("box-screws"), Ok});
    Trigger(&window, "M_About");
    script.expect({QStringLiteral("-about"), Press("Command1")});
    script.expect({QStringLiteral("-box-rules-no"), Answer(QMessageBox::No)});
    Trigger(&window, "M_About");
    script.expect({QStringLiteral("-about"), Press("Command1")});
    script.expect({QStringLiteral("box-rules"), Answer(QMessageBox::Yes)});
    script.expect({QStringLiteral("-box-thrilled"), Ok});
    script.expect({QStringLiteral("-box-lucky"), Ok});
    script.expect({QStringLiteral("-box-frag"), Ok});
    Trigger(&window, "M_About");
    Finish(script, "about answers");

    script.expect({QStringLiteral("author"), Press("Exit")});
    Trigger(&window, "M_Author");
    Finish(script, "author");

    Trigger(&window, "M_help");
    Wait(800);
    // The help window is not modal and goes unnoticed by ModalScript, so it is looked up among the
    // top-level windows and closed here.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<HelpWindow*>(top) && top->isVisible()) {
            camera.shoot(top, QStringLiteral("help"));
            top->close();
        }
    }

    script.expect({QStringLiteral("box-deleting-old-pwad"), Ok});
    script.expect({QStringLiteral("box-no-directive"), Ok});
    Trigger(&window, "M_BuildP");
    script.expect({QStringLiteral("-box-no-target"), Ok});
    Trigger(&window, "M_Check2");
    script.expect({QStringLiteral("-box-no-source-check"), Ok});
    Trigger(&window, "M_Check");
    Finish(script, "refusals");

    // A run of the stand-in tool: refusals while it runs, then its reports.
    Click(&window, "LockData");
    Click(&window, "Cmd(2)");
    Wait(500);
    camera.shoot(&window, QStringLiteral("-main-running"));
    script.expect({QStringLiteral("-box-already-running"), Ok});
    Click(&window, "Cmd(2)");
    script.expect({QStringLiteral("-box-wait"), Ok});
    Trigger(&window, "M_Edit(0)");
    Finish(script, "while running");
    // Queued without a new action: these boxes come by themselves when the tool ends, and Finish
    // waits long enough for the rest of its three seconds.
    script.expect({QStringLiteral("box-fatal-error"), Ok});
    script.expect({QStringLiteral("-box-warning"), Ok});
    script.expect({QStringLiteral("-box-command-not-found"), Ok});
    Finish(script, "reports");
    script.expect({QStringLiteral("-box-last-command"), Ok});
    Trigger(&window, "M_Zarvon");
    Finish(script, "last command");

    SelectRow(&window, "ZvnSWad", {QStringLiteral("DOOM2")}, false);
    script.expect({QStringLiteral("-box-addition"), Ok});
    script.expect({QStringLiteral("-box-command-not-found-nwt"), Ok});
    Trigger(&window, "M_NWT");
    Finish(script, "new wad tool");
    window.close();
}

// A start on the data directory extracted from freedoom2.wad: the main
// window, the chooser in both modes and every editor.
QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    // The disabled colours must follow the general ones, because setting a colour without naming a
    // group sets it for all groups and would overwrite them.
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

void OnFreedoomData(const QString& game, const QString& data, const QString& root,
                    const QString& binDir, Camera& camera)
{
    const QString ini = QDir(root).filePath(QStringLiteral("winzarv.ini"));
    // With this entry no About box is expected at the start. FirstStart leaves it out and queues a
    // step for that box.
    WriteIni(ini, "Settings", "Warned", QStringLiteral("ok"));
    WriteIni(ini, "Directory", "Doom", game);
    WriteIni(ini, "Directory", "Wads", game);
    WriteIni(ini, "Directory", "Data", data);
    WriteIni(ini, "Settings", "Target", QDir(data).filePath(QStringLiteral("NEW.WAD")));
    WriteIni(ini, "Extern", "Zarvon", QStringLiteral("zarvon.pif"));

    Session session(root, binDir);
    ModalScript script(camera);
    WinZarv window(session.services);
    session.messages.setParent(&window);
    window.startUp();
    window.show();
    Wait(800);
    SelectRow(&window, "ZvnSWad", {QStringLiteral("DOOM2")}, false);
    Wait(200);
    camera.shoot(&window, QStringLiteral("main-window"));
    // The same in a dark theme: every caption and picture must stay readable.
    const QPalette light = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    Wait(200);
    camera.shoot(&window, QStringLiteral("-main-dark"));
    QApplication::setPalette(light);
    Wait(200);
    // Puts the captions of the menus into the log, with "--" for a separator. Each entry of the
    // menu bar has to own a menu here.
    for (QAction* menu : window.menuBar()->actions()) {
        QStringList items;
        for (QAction* item : menu->menu()->actions())
            items << (item->isSeparator() ? QStringLiteral("--") : item->text());
        Log(QStringLiteral("menu \"%1\": \"%2\"").arg(menu->text(), items.join("\", \"")));
    }

    // Both choosers are left by rejecting them, so no new directory or file is chosen and the
    // following pictures keep their data.
    script.expect({QStringLiteral("chooser-directory"), Reject});
    Trigger(&window, "M_SetData");
    Finish(script, "directory chooser");
    // Capturing by reference is possible because the step is used up, or dropped with the local
    // script, before this function ends.
    script.expect({QStringLiteral("chooser-file"), Reject, [&](QWidget* dialog) {
                       // Shows the WAD files of the game directory.
                       if (auto* direc = dialog->findChild<DirListBox*>(QStringLiteral("Direc")))
                           direc->setPath(game);
                   }});
    Trigger(&window, "M_SetPwad");
    Finish(script, "file chooser");

    // In a step the answer is written before the preparation but runs after it: MAP07 is selected
    // first, then the picture is taken, and only then are the buttons clicked.
    script.expect({QStringLiteral("editor-levels"),
                   [](QWidget* w) {
                       Click(w, "CmdEdit(1)");
                       Click(w, "CmdEdit(2)");
                       Click(w, "Exit");
                   },
                   [](QWidget* w) { SelectRow(w, "LevelLst", {QStringLiteral("MAP07")}, false); }});
    Trigger(&window, "M_Edit(0)");
    Finish(script, "levels");

    script.expect({QStringLiteral("editor-lumps"),
                   [](QWidget* w) {
                       auto* list = w->findChild<QListView*>(QStringLiteral("LumpLst"));
                       QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
                       // The key event goes straight to the list, so the list does not need the
                       // focus, and the call returns only after the key has been handled. Exit
                       // therefore comes after the question about the deletion.
                       QApplication::sendEvent(list, &del);
                       Click(w, "Exit");
                   },
                   [](QWidget* w) { SelectRow(w, "LumpLst", {QStringLiteral("DEMO1")}, false); }});
    script.expect({QStringLiteral("box-file-deletion"), Cancel});
    script.expect({QStringLiteral("box-save-file"), Cancel});
    Trigger(&window, "M_Edit(1)");
    Finish(script, "lumps");

    script.expect(
        {QStringLiteral("editor-sounds"),
         [](QWidget* w) {
             // The two boxes queued after this step belong to these clicks, first the one for
             // Cmd(0) and then the one for the double click on a piece of music, so both orders
             // have to stay alike.
             Click(w, "Cmd(0)");
             SelectRow(w, "MusLst", {QStringLiteral("D_")}, true);
             Click(w, "Exit");
         },
         [](QWidget* w) { SelectRow(w, "SoundLst", {QStringLiteral("DSPISTOL")}, false); }});
    script.expect({QStringLiteral("box-replace-hash"), Ok});
    script.expect({QStringLiteral("-box-play-music"), Ok});
    Trigger(&window, "M_Edit(2)");
    Finish(script, "sounds");

    script.expect({QStringLiteral("editor-flats"), Press("Exit"), [](QWidget* w) {
                       SelectRow(w, "FlatLst", {QStringLiteral("NUKAGE1")}, false);
                   }});
    Trigger(&window, "M_Edit(7)");
    Finish(script, "flats");

    script.expect(
        {QStringLiteral("editor-sprites"), Press("Exit"), [](QWidget* w) {
             SelectRow(w, "SprtLst", {QStringLiteral("TROOA1"), QStringLiteral("POSSA1")}, false);
         }});
    Trigger(&window, "M_Edit(5)");
    Finish(script, "sprites");

    script.expect({QStringLiteral("editor-graphics"), Press("Exit"),
                   [](QWidget* w) { SelectRow(w, "GrphLst", {QStringLiteral("STBAR")}, false); }});
    Trigger(&window, "M_Edit(4)");
    Finish(script, "graphics");

    // This editor needs the fourth part of a step: the picture waits until the TexRedrawing
    // control is hidden. If the control cannot be found, the step does not count as ready either.
    script.expect({QStringLiteral("editor-texture"), Press("Exit"),
                   [](QWidget* w) {
                       SelectRow(w, "TexuNew",
                                 {QStringLiteral("BIGDOOR2"), QStringLiteral("STARTAN3")}, true);
                   },
                   [](QWidget* w) {
                       auto* busy = w->findChild<QWidget*>(QStringLiteral("TexRedrawing"));
                       return busy && !busy->isVisible();
                   }});
    Trigger(&window, "M_Edit(3)");
    Finish(script, "texture");

    // The largest pictures of the game in the same windows, for the review.
    script.expect(
        {QStringLiteral("-editor-sprites-large"), Press("Exit"), [](QWidget* w) {
             SelectRow(w, "SprtLst", {QStringLiteral("SPIDA1D1"), QStringLiteral("CYBRA1")}, false);
         }});
    Trigger(&window, "M_Edit(5)");
    script.expect({QStringLiteral("-editor-graphics-large"), Press("Exit"), [](QWidget* w) {
                       SelectRow(w, "GrphLst", {QStringLiteral("TITLEPIC")}, false);
                   }});
    Trigger(&window, "M_Edit(4)");
    script.expect(
        {QStringLiteral("-editor-texture-wide"), Press("Exit"),
         [](QWidget* w) {
             // The blank after the name keeps longer names out: "SKY1 " matches the row of SKY1
             // but not one that begins with SKY10.
             SelectRow(w, "TexuNew", {QStringLiteral("SKY1 "), QStringLiteral("SKY3 ")}, true);
         },
         [](QWidget* w) {
             auto* busy = w->findChild<QWidget*>(QStringLiteral("TexRedrawing"));
             return busy && !busy->isVisible();
         }});
    Trigger(&window, "M_Edit(3)");
    // One wait is enough for the three editors, as each step was queued directly before its own
    // action.
    Finish(script, "large pictures");
    window.close();
}

// No game directory, and help without its file beside the program.
void WithoutHelpFile(const QString& root, Camera& camera)
{
    // The temporary directory also serves as the program directory. It holds no help file, which
    // is what the last step is about.
    Session session(root, root);
    ModalScript script(camera);
    WinZarv window(session.services);
    session.messages.setParent(&window);
    // No game directory is entered, only the mark that keeps the About box away. The window exists
    // already, but the entry is written before startUp.
    WriteIni(QDir(root).filePath(QStringLiteral("winzarv.ini")), "Settings", "Warned",
             QStringLiteral("ok"));
    window.startUp();
    window.show();
    Wait(600);
    camera.shoot(&window, QStringLiteral("-main-no-game"));
    script.expect({QStringLiteral("-box-help-not-found"), Ok});
    Trigger(&window, "M_help");
    Finish(script, "help not found");
    window.close();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // A fixed style gives controls the same look whatever desktop is running, so that pictures and
    // reported sizes can be compared between runs.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/winzarv/winzarv-64.png")));
    // Has to come before the test for three paths, which would turn this shorter call away with
    // the usage text.
    if (argc == 3 && qstrcmp(argv[1], "--screen") == 0) // the whole screen, as it is now
        return QApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[2]))
                   ? 0
                   : 1;
    if (argc < 4) {
        std::fprintf(stderr, "usage: winzarv_review_screens GAMEDIR DATADIR OUTDIR\n");
        return 2;
    }
    const QString game = QString::fromLocal8Bit(argv[1]);
    const QString data = QString::fromLocal8Bit(argv[2]);
    const QString out = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(out);
    const QString binDir = QCoreApplication::applicationDirPath();
    Camera camera(out);
    // Each scenario gets a directory of its own and with it a winzarv.ini of its own, so no
    // setting is carried over into the next. All three are removed when main ends.
    QTemporaryDir first, second, third;
    QDir::setCurrent(first.path());
    FirstStart(game, first.path(), binDir, camera);
    QDir::setCurrent(second.path());
    OnFreedoomData(game, data, second.path(), binDir, camera);
    QDir::setCurrent(third.path());
    WithoutHelpFile(third.path(), camera);
    // The exit code says only that the run came to its end. Texts that were cut and windows that
    // did not come are found in the log.
    return 0;
}
