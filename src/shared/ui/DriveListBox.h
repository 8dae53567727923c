#pragma once
// The drive list of a Linux machine: its mount points. The "drive" of a path
// is the mount point that holds it.

#include <QComboBox>

namespace winzarv {

class DriveListBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    // The mount point shown.
    QString drive() const;
    // Shows the mount point that holds path, without announcing a choice.
    void showDriveOf(const QString& path);
    // Reads the mount points again.
    void refresh();

    static QString driveOf(const QString& path);

Q_SIGNALS:
    // The user picked a mount point.
    void driveChosen(const QString& drive);

private:
    int indexOfDrive(const QString& drive) const;
};

} // namespace winzarv
