/*
 * Builds a modal dialog of fixed size with coloured text and three buttons, and carries out what
 * each button answers. The constructor places the texts through addLabel and then connects the
 * buttons to the click handlers. Two handlers record the answer with markWarned before they close
 * the box, while Command1Click leads the user through messages and a restart request and leaves
 * that record alone. Settings, messages and the restart are reached through the Services
 * reference, so that object must outlive the dialog.
 */
#include "app/AboutInfo.h"

#include "platform/DesktopServices.h"
#include "platform/MessageService.h"
#include "platform/ui/Twips.h"
#include "shared/services/Services.h"
#include "shared/services/Settings.h"

#include <QLabel>
#include <QPushButton>

namespace winzarv {

namespace {

const QColor Teal(0, 128, 128);
const QColor DarkRed(128, 0, 0);
const QColor Red(255, 0, 0);
const QColor LightGrey(192, 192, 192);

// Runs ahead of accept() in both handlers that call it, so the value is already written when the
// dialog ends. Escape goes to QDialog's reject() instead and writes nothing.
void markWarned(Services& services)
{
    services.settings.WriteIni(QStringLiteral("Settings"), QStringLiteral("Warned"),
                               QStringLiteral("ok"));
}

} // namespace

AboutInfo::AboutInfo(Services& services, QWidget* parent)
    : QDialog(parent), Command1(new QPushButton(QStringLiteral("RULES"), this)),
      Command3(new QPushButton(QStringLiteral("SUCKS"), this)),
      Command2(new QPushButton(QStringLiteral("SCREWS"), this)), m_services(services)
{
    setObjectName(QStringLiteral("AboutInfo"));
    setWindowTitle(QStringLiteral("About WinZarv"));
    setModal(true);
    // Comes before the labels because addLabel measures each text with the font the label has at
    // that moment; a later change of font would leave those sizes stale.
    UseDialogFont(this);
    setFixedSize(Twips(5340), Twips(3975));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    addLabel("Label2", QStringLiteral("Windoze DLLs are"), DarkRed, 1140, 240, true);
    addLabel("Label4", QStringLiteral("STINKING SHITBAGS"), Red, 540, 540, true);
    addLabel("Label3",
             QStringLiteral("There is still no way for this program to access directly WAD "
                            "internal data, like sounds, graphics and patch."),
             Teal, 240, 1080, false);
    addLabel("Label5",
             QStringLiteral("If you want to edit textures, first extract all the old textures "
                            "and old patches by using the two relevant commands in the Extract "
                            "menu."),
             LightGrey, 300, 1560, false);
    addLabel("Label6",
             QStringLiteral("That will waste 4 megs on your disk, and the texture display will "
                            "be slow. You are running Microsloth Windoze. Keep Smiling. "),
             Teal, 240, 2220, false);
    addLabel("Label1", QStringLiteral("MicroSloth"), Red, 1740, 3000, true);

    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3->setObjectName(QStringLiteral("Command3"));
    // The three buttons share one row with equal gaps: 420 + 1335 = 1755, and the next starts at
    // 1980, 225 twips on; 1980 + 1335 = 3315 leaves 225 again before 3540.
    PlaceTwips(Command1, 420, 3480, 1335, 375);
    PlaceTwips(Command3, 1980, 3480, 1335, 375);
    PlaceTwips(Command2, 3540, 3480, 1335, 375);
    // SCREWS comes first and has the focus.
    setTabOrder(Command2, Command1);
    // The resulting tab order is Command2, Command1, Command3, which differs from the order on
    // screen, where Command2 stands last.
    setTabOrder(Command1, Command3);
    // As the default button it also answers the Enter key, so Enter shows its message and writes
    // the mark.
    Command2->setDefault(true);
    Command2->setFocus();
    connect(Command1, &QPushButton::clicked, this, &AboutInfo::Command1Click);
    connect(Command2, &QPushButton::clicked, this, &AboutInfo::Command2Click);
    connect(Command3, &QPushButton::clicked, this, &AboutInfo::Command3Click);
}

// Positions are in twips. The dialog is the label's parent and deletes it, so the returned pointer
// must not be deleted by a caller.
QLabel* AboutInfo::addLabel(const char* name, const QString& text, const QColor& color, int left,
                            int top, bool large)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    // Starts from the label's present palette so that only the text colour changes.
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
    if (large) {
        QFont font = label->font();
        font.setPointSizeF(13.5);
        font.setBold(true);
        label->setFont(font);
        label->move(Twips(left), Twips(top));
        // Has to follow setFont, since the size is computed from the font in use; measured
        // earlier, the larger bold text would be cut off.
        label->adjustSize();
    } else {
        label->setWordWrap(true);
        // Leaves the same margin on the right as on the left: for left = 240 that is 5340 - 480 =
        // 4860 twips. The 5340 must stay equal to the width given to setFixedSize.
        const int width = Twips(5340) - 2 * Twips(left);
        label->setGeometry(Twips(left), Twips(top), width, label->heightForWidth(width));
    }
    return label;
}

void AboutInfo::Command3Click()
{
    markWarned(m_services);
    accept();
}

void AboutInfo::Command2Click()
{
    m_services.messages.show({QStringLiteral("Use Unix, Linux, System7 or OS/2 Warp!"),
                              QStringLiteral("MicroSloth is screwing YOU"),
                              MessageIcon::Exclamation, MessageButtons::Ok, MessageAnswer::Ok});
    markWarned(m_services);
    accept();
}

// Each way through ends in accept(), and none calls markWarned. Answering No skips straight to the
// final accept().
void AboutInfo::Command1Click()
{
    const MessageAnswer answer = m_services.messages.show(
        {QStringLiteral("So you're a shameless fan of MicroSOB? "), QStringLiteral("Keep smiling."),
         MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No});
    if (answer == MessageAnswer::Yes) {
        m_services.messages.show(
            {QStringLiteral("then prepare for the ULTIMATE Windoze experience!"),
             QStringLiteral("You must be thrilled!"), MessageIcon::Stop, MessageButtons::Ok,
             MessageAnswer::Ok});
        // The session manager asks the user and lets every program save or
        // object; the restart, if it comes, comes from it.
        const RestartRequest request = m_services.restart.requestReboot();
        // The request has been handed on, so the box closes at once and the closing messages,
        // which assume that no restart is coming, are skipped.
        if (request == RestartRequest::Asked) {
            accept();
            return;
        }
        // Only this result gets an explanation. Any other result except Asked goes directly to the
        // two messages below, which this case shows as well.
        if (request == RestartRequest::NoSessionManager)
            m_services.messages.show(
                {QStringLiteral("No session manager of the desktop answered the request to "
                                "restart the computer, so it was not restarted. WinZarv "
                                "restarts it only through the session, which lets the other "
                                "programs save their work."),
                 QStringLiteral("WinZarv"), MessageIcon::Information, MessageButtons::Ok,
                 MessageAnswer::Ok});
        m_services.messages.show({QStringLiteral("You were saved by a rotten Windoze application."),
                                  QStringLiteral("Lucky Bastard!"), MessageIcon::Information,
                                  MessageButtons::Ok, MessageAnswer::Ok});
        m_services.messages.show({QStringLiteral("Sooner or later, I'll frag you!"),
                                  QStringLiteral("Be screwing you..."), MessageIcon::Exclamation,
                                  MessageButtons::Ok, MessageAnswer::Ok});
    }
    accept();
}

} // namespace winzarv
