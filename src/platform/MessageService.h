#pragma once
// The one way the program asks or tells the user something in a message box.
// Logic hands a MessageRequest to a MessageService; the window program uses
// the QMessageBox-backed service, tests use ScriptedMessageService.

#include <QList>
#include <QString>

namespace winzarv {

enum class MessageIcon
{
    None,
    Stop,
    Exclamation,
    Question,
    Information
};
enum class MessageButtons
{
    Ok,
    OkCancel,
    YesNo
};
enum class MessageAnswer
{
    Ok,
    Cancel,
    Yes,
    No,
    // Closed without a button (Escape, the window's close command) where the
    // request asked for it to mean none of its buttons.
    Dismissed
};

struct MessageRequest
{
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    MessageAnswer defaultAnswer = MessageAnswer::Ok;
    // Escape and the close command answer Dismissed rather than the button
    // that would otherwise stand for them (Cancel, No): for a question whose
    // every button acts, such as saving or dropping the edits on closing.
    bool dismissable = false;
};

class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual MessageAnswer show(const MessageRequest& request) = 0;

    // The program's standard refusal: stop icon, OK, title "Error".
    void error(const QString& text);
    // The standard confirmation before destroying something: exclamation icon,
    // OK and Cancel, Cancel the default, title "Warning". True on OK.
    bool confirm(const QString& text);
    // A question whose safe answer is No (replace a file, write over
    // another's change): Yes and No, No the default, title "Warning". True on
    // Yes.
    bool agree(const QString& text, MessageIcon icon = MessageIcon::Question);
};

// Records every box and answers it from a queue of scripted answers. With the
// queue empty it answers with the box's default button.
class ScriptedMessageService : public MessageService
{
public:
    MessageAnswer show(const MessageRequest& request) override;

    void queueAnswer(MessageAnswer answer) { m_answers.append(answer); }
    const QList<MessageRequest>& shown() const { return m_shown; }
    void clear()
    {
        m_shown.clear();
        m_answers.clear();
    }

private:
    QList<MessageRequest> m_shown;
    QList<MessageAnswer> m_answers;
};

} // namespace winzarv
