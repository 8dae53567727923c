#include "platform/MessageService.h"

namespace winzarv {

void MessageService::error(const QString& text)
{
    show({text, QStringLiteral("Error"), MessageIcon::Stop, MessageButtons::Ok, MessageAnswer::Ok});
}

bool MessageService::confirm(const QString& text)
{
    return show({text, QStringLiteral("Warning"), MessageIcon::Exclamation,
                 MessageButtons::OkCancel, MessageAnswer::Cancel}) == MessageAnswer::Ok;
}

bool MessageService::agree(const QString& text, MessageIcon icon)
{
    return show({text, QStringLiteral("Warning"), icon, MessageButtons::YesNo,
                 MessageAnswer::No}) == MessageAnswer::Yes;
}

MessageAnswer ScriptedMessageService::show(const MessageRequest& request)
{
    m_shown.append(request);
    return m_answers.isEmpty() ? request.defaultAnswer : m_answers.takeFirst();
}

} // namespace winzarv
