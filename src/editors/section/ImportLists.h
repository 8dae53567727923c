#pragma once
// The drive, directory and file lists of the graphics editor's outside-file
// chooser. Drives are the mount points of the machine; the directory list
// shows the path's parent ("..") and sub-directories; the file list shows the
// files of its path that match its pattern, without regard to case.

#include <QComboBox>
#include <QListWidget>

namespace winzarv {

class DriveList : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);
    // Selects the mount point that holds the path.
    void ShowDriveOf(const QString& path);
    QString Drive() const;

Q_SIGNALS:
    void driveChanged(const QString& drive);
};

class DirectoryList : public QListWidget
{
    Q_OBJECT
public:
    explicit DirectoryList(QWidget* parent = nullptr);
    const QString& Path() const { return m_path; }
    void SetPath(const QString& path);

Q_SIGNALS:
    void pathChanged(const QString& path);

private:
    void Enter(QListWidgetItem* item);
    QString m_path;
};

class FileList : public QListWidget
{
    Q_OBJECT
public:
    FileList(QString pattern, QWidget* parent = nullptr);
    const QString& Path() const { return m_path; }
    void SetPath(const QString& path);
    void Refresh();
    // The selected file name, empty when none.
    QString SelectedFile() const;

Q_SIGNALS:
    void deletePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_path;
    QString m_pattern;
};

} // namespace winzarv
