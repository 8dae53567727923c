#pragma once
// The author box: how to reach the people who make WinZarv.

#include <QDialog>

class QPushButton;

namespace winzarv {

class AuthorInfo : public QDialog
{
    Q_OBJECT
public:
    explicit AuthorInfo(QWidget* parent = nullptr);

    QPushButton* const Exit;
};

} // namespace winzarv
