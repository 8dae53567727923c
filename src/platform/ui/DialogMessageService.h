#pragma once
// The message service of the window program: a modal QMessageBox with the
// requested icon, buttons, default button and title, the text shown as
// plain text (a file name is never read as markup).

#include "platform/MessageService.h"

#include <memory>
#include <QPointer>
#include <QWidget>

class QMessageBox;

namespace winzarv {

class DialogMessageService : public MessageService
{
public:
    explicit DialogMessageService(QWidget* parent = nullptr) : m_parent(parent) {}

    // The window the boxes are centred on and modal to.
    void setParent(QWidget* parent) { m_parent = parent; }

    MessageAnswer show(const MessageRequest& request) override;

    // The box for a request, not yet shown.
    static std::unique_ptr<QMessageBox> createBox(const MessageRequest& request, QWidget* parent);
    // The answer a box closed with (its escape button's when it was closed
    // without a button).
    static MessageAnswer answerOf(const QMessageBox& box);

private:
    QPointer<QWidget> m_parent;
};

} // namespace winzarv
