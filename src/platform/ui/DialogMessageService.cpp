#include "platform/ui/DialogMessageService.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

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
    box->setEscapeButton(box->button(buttonOf(set.escape)));
    return box;
}

MessageAnswer DialogMessageService::answerOf(const QMessageBox& box)
{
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
    const std::unique_ptr<QMessageBox> box = createBox(request, m_parent);
    box->exec();
    return answerOf(*box);
}

} // namespace winzarv
