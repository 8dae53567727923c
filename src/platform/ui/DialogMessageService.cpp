#include "platform/ui/DialogMessageService.h"

#include <algorithm>
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace winzarv {

namespace {

QMessageBox::Icon iconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton buttonOf(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok:
        return QMessageBox::Ok;
    case MessageAnswer::Cancel:
        return QMessageBox::Cancel;
    case MessageAnswer::Yes:
        return QMessageBox::Yes;
    case MessageAnswer::No:
        return QMessageBox::No;
    case MessageAnswer::Dismissed:
        break;
    }
    return QMessageBox::Ok;
}

struct ButtonSet
{
    QMessageBox::StandardButtons buttons;
    MessageAnswer escape; // what closing the box without a button means
};

ButtonSet buttonSetOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel:
        return {QMessageBox::Ok | QMessageBox::Cancel, MessageAnswer::Cancel};
    case MessageButtons::YesNo:
        return {QMessageBox::Yes | QMessageBox::No, MessageAnswer::No};
    case MessageButtons::Ok:
        break;
    }
    return {QMessageBox::Ok, MessageAnswer::Ok};
}

// The window manager cuts a title wider than the box ("Fatal Error" over a
// one-word message shows as "F… r"). The box is made wide enough for the title
// in the title-bar font, for which the application font made bold (as most
// window managers draw titles) stands in, plus the frame's buttons.
void fitTitle(QMessageBox& box)
{
    constexpr int frameButtons = 120;
    constexpr int widest = 800; // a longer title is cut rather than the box made huge
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || box.windowTitle().isEmpty())
        return;
    QFont font = QApplication::font();
    font.setBold(true);
    const int width =
        std::min(QFontMetrics(font).horizontalAdvance(box.windowTitle()) + frameButtons, widest);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

std::unique_ptr<QMessageBox> DialogMessageService::createBox(const MessageRequest& request,
                                                             QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(iconOf(request.icon));
    box->setWindowTitle(request.title);
    box->setTextFormat(Qt::PlainText);
    box->setText(request.text);
    const ButtonSet set = buttonSetOf(request.buttons);
    box->setStandardButtons(set.buttons);
    QAbstractButton* defaultButton = box->button(buttonOf(request.defaultAnswer));
    if (!defaultButton) // a default that is not one of the buttons: the first
        defaultButton = box->buttons().value(0);
    box->setDefaultButton(qobject_cast<QPushButton*>(defaultButton));
    if (request.dismissable) {
        // Escape clicks the escape button, and the close command takes it as
        // the answer: a hidden button of no standard kind stands for neither.
        QPushButton* none = box->addButton(QString(), QMessageBox::RejectRole);
        none->setObjectName(QStringLiteral("Dismissed"));
        none->hide();
        box->setEscapeButton(none);
    } else {
        box->setEscapeButton(box->button(buttonOf(set.escape)));
    }
    // Last: QMessageBox builds its layout anew when its icon or texts change.
    fitTitle(*box);
    return box;
}

MessageAnswer DialogMessageService::answerOf(const QMessageBox& box)
{
    if (box.clickedButton() && box.clickedButton() == box.escapeButton() &&
        box.standardButton(box.escapeButton()) == QMessageBox::NoButton)
        return MessageAnswer::Dismissed;
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        break;
    }
    return box.standardButton(box.escapeButton()) == QMessageBox::Cancel ? MessageAnswer::Cancel
           : box.standardButton(box.escapeButton()) == QMessageBox::No   ? MessageAnswer::No
                                                                         : MessageAnswer::Ok;
}

MessageAnswer DialogMessageService::show(const MessageRequest& request)
{
    // Over the window the user works in: an editor or a box hides the main
    // window or lies above it, and a box whose parent is hidden opens at the
    // corner of the screen.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    if (!parent && m_parent && m_parent->isVisible())
        parent = m_parent;
    const std::unique_ptr<QMessageBox> box = createBox(request, parent);
    box->exec();
    return answerOf(*box);
}

} // namespace winzarv
