#pragma once
// The About box: the program's usage notes and three answers. SUCKS and
// SCREWS mark the box as answered ("Warned" = "ok"), so that start-up stops
// showing it; RULES asks for a restart of the computer.

#include <QDialog>

class QLabel;
class QPushButton;

namespace winzarv {

struct Services;

class AboutInfo : public QDialog
{
    Q_OBJECT
public:
    explicit AboutInfo(Services& services, QWidget* parent = nullptr);

    QPushButton* const Command1; // RULES
    QPushButton* const Command3; // SUCKS
    QPushButton* const Command2; // SCREWS

private:
    QLabel* addLabel(const char* name, const QString& text, const QColor& color, int left, int top,
                     bool large);
    void Command1Click();
    void Command2Click();
    void Command3Click();

    Services& m_services;
};

} // namespace winzarv
